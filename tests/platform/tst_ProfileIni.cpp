#include "ProfileIni.h"
#include "ReadOnlyFolder.h"
#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>

namespace {

class ProfileIniTest : public HomeTest
{
protected:
    QString ini(const QByteArray &text) { return home.write(QStringLiteral("t.ini"), text); }
    QByteArray bytes() { return home.read(QStringLiteral("t.ini")); }
};

TEST_F(ProfileIniTest, ReadsWithProfileRules)
{
    const QString f = ini("[Settings]\r\n"
                          "  Ciso Path  =  /opt/ciso  \r\n"
                          "Quoted=\"/a path/\"\r\n"
                          "Single='x'\r\n"
                          "Lone=\"\r\n"
                          "Empty=\r\n"
                          "Eq=a=b\r\n"
                          "[ Other ]\r\n"
                          "k=v\r\n");
    struct Case { const char *section, *key; std::optional<QString> want; };
    const Case cases[] = {
        {"settings", "ciso path", QStringLiteral("/opt/ciso")},
        {"SETTINGS", "quoted", QStringLiteral("/a path/")},
        {"Settings", "Single", QStringLiteral("x")},
        {"Settings", "Lone", QStringLiteral("\"")},
        {"Settings", "Empty", QString()},
        {"Settings", "Eq", QStringLiteral("a=b")},
        {"other", "K", QStringLiteral("v")},
        {"Settings", "k", std::nullopt},
        {"Missing", "k", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        const auto got = ProfileIni::read(f, QString::fromLatin1(c.section), QString::fromLatin1(c.key));
        ASSERT_EQ(got.has_value(), c.want.has_value());
        if (got) {
            EXPECT_EQ(*got, *c.want);
        }
    }
    EXPECT_EQ(ProfileIni::read(f, QStringLiteral("Settings"), QStringLiteral("nope"), QStringLiteral("dflt")),
              QStringLiteral("dflt"));
    EXPECT_EQ(ProfileIni::read(f, QStringLiteral("Settings"), QStringLiteral("Empty"), QStringLiteral("dflt")),
              QString());
    EXPECT_FALSE(ProfileIni::read(home.file(QStringLiteral("none.ini")), QStringLiteral("a"), QStringLiteral("b")));
}

TEST_F(ProfileIniTest, LongValuesAreNotCut)
{
    const QString f = home.file(QStringLiteral("t.ini"));
    const QString longValue = QString(300, QLatin1Char('x')) + QStringLiteral("/end");
    ASSERT_TRUE(ProfileIni::write(f, QStringLiteral("S"), QStringLiteral("k"), longValue));
    EXPECT_EQ(ProfileIni::read(f, QStringLiteral("S"), QStringLiteral("k")), longValue);
}

TEST_F(ProfileIniTest, WriteCreatesFileAndSectionAndKeepsOrder)
{
    const QString f = home.file(QStringLiteral("t.ini"));
    ASSERT_TRUE(ProfileIni::write(f, QStringLiteral("Settings"), QStringLiteral("a"), QStringLiteral("1")));
    ASSERT_TRUE(ProfileIni::write(f, QStringLiteral("Settings"), QStringLiteral("b"), QStringLiteral("2")));
    ASSERT_TRUE(ProfileIni::write(f, QStringLiteral("ADS"), QStringLiteral("c"), QString()));
    ASSERT_TRUE(ProfileIni::write(f, QStringLiteral("SETTINGS"), QStringLiteral("A"), QStringLiteral("3")));
    EXPECT_EQ(bytes(), QByteArray("[Settings]\r\na=3\r\nb=2\r\n\r\n[ADS]\r\nc=\r\n"));
    // An empty value keeps the key.
    EXPECT_EQ(ProfileIni::read(f, QStringLiteral("ADS"), QStringLiteral("c"), QStringLiteral("d")), QString());
}

TEST_F(ProfileIniTest, AppendsKeyAtEndOfItsSectionBeforeBlankLines)
{
    const QString f = ini("[A]\nx=1\n\n[B]\ny=2\n");
    ASSERT_TRUE(ProfileIni::write(f, QStringLiteral("a"), QStringLiteral("z"), QStringLiteral("9")));
    EXPECT_EQ(bytes(), QByteArray("[A]\r\nx=1\r\nz=9\r\n\r\n[B]\r\ny=2\r\n"));
}

TEST_F(ProfileIniTest, CorruptFilesReadAndWriteOnlyTheirKey)
{
    QByteArray big(100 * 1024, 'q');
    QByteArray binary("\x01\x02\xff\xfe\x00\x80\x9d junk", 14);
    struct Case { const char *name; QByteArray text; };
    const Case cases[] = {
        {"bom", QByteArray("\xEF\xBB\xBF[Settings]\r\nk=old\r\nother=1\r\n")},
        {"lf only", QByteArray("[Settings]\nk=old\nother=1\n")},
        {"cr only", QByteArray("[Settings]\rk=old\rother=1\r")},
        {"keys before a section", QByteArray("stray=1\r\n[Settings]\r\nk=old\r\nother=1\r\n")},
        {"binary bytes", QByteArray("[Settings]\r\n") + binary + QByteArray("\r\nk=old\r\nother=1\r\n")},
        {"100 KB line", QByteArray("[Settings]\r\n") + big + QByteArray("\r\nk=old\r\nother=1\r\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString f = ini(c.text);
        EXPECT_EQ(ProfileIni::read(f, QStringLiteral("Settings"), QStringLiteral("k")), QStringLiteral("old"));
        ASSERT_TRUE(ProfileIni::write(f, QStringLiteral("Settings"), QStringLiteral("k"), QStringLiteral("new")));
        EXPECT_EQ(ProfileIni::read(f, QStringLiteral("Settings"), QStringLiteral("k")), QStringLiteral("new"));
        EXPECT_EQ(ProfileIni::read(f, QStringLiteral("Settings"), QStringLiteral("other")), QStringLiteral("1"));
        // Every other line is kept, byte for byte (line ends become CR LF).
        QByteArray expected = c.text;
        expected.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
        expected.replace("k=old", "k=new");
        EXPECT_EQ(bytes(), expected);
    }
}

TEST_F(ProfileIniTest, Cp1252FilesKeepTheirEncoding)
{
    // "Pokémon" and "€" written by a Windows program.
    const QString f = ini("[Records]\r\nname=Pok\xe9mon \x80\r\n");
    EXPECT_EQ(ProfileIni::read(f, QStringLiteral("Records"), QStringLiteral("name")),
              QString::fromUtf8("Pok\xc3\xa9mon \xe2\x82\xac"));
    ASSERT_TRUE(ProfileIni::write(f, QStringLiteral("Records"), QStringLiteral("x"), QStringLiteral("y")));
    EXPECT_EQ(bytes(), QByteArray("[Records]\r\nname=Pok\xe9mon \x80\r\nx=y\r\n"));
}

TEST_F(ProfileIniTest, RemoveSectionAndKey)
{
    const QString f = ini("[A]\r\nx=1\r\n[Fav]\r\n1=a\r\n2=b\r\n[B]\r\ny=2\r\n");
    ASSERT_TRUE(ProfileIni::removeSection(f, QStringLiteral("fav")));
    EXPECT_EQ(bytes(), QByteArray("[A]\r\nx=1\r\n[B]\r\ny=2\r\n"));
    ASSERT_TRUE(ProfileIni::removeKey(f, QStringLiteral("A"), QStringLiteral("X")));
    EXPECT_EQ(bytes(), QByteArray("[A]\r\n[B]\r\ny=2\r\n"));
    EXPECT_TRUE(ProfileIni::removeSection(f, QStringLiteral("missing")));
    EXPECT_EQ(ProfileIni::sections(f), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(ProfileIni::keys(f, QStringLiteral("b")), QStringList{QStringLiteral("y")});
}

TEST_F(ProfileIniTest, UnwritableFolderFailsAndKeepsFile)
{
    const QString f = ini("[S]\r\nk=1\r\n");
    {
        ReadOnlyFolder readOnly(home.path());
        if (!readOnly.ok())
            GTEST_SKIP() << "cannot make a folder read-only here";
        EXPECT_FALSE(ProfileIni::write(f, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("2")));
    }
    EXPECT_EQ(bytes(), QByteArray("[S]\r\nk=1\r\n"));
}

TEST_F(ProfileIniTest, WriteIntoAFileInPlaceOfAFolderFails)
{
    home.write(QStringLiteral("notafolder"), "x");
    const QString f = home.file(QStringLiteral("notafolder/t.ini"));
    EXPECT_FALSE(ProfileIni::write(f, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("2")));
    EXPECT_EQ(home.read(QStringLiteral("notafolder")), QByteArray("x"));
}

TEST_F(ProfileIniTest, NewFileModeAndForcedMode)
{
    const QString f = home.file(QStringLiteral("secret.ini"));
    ASSERT_TRUE(ProfileIni::write(f, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"),
                                  ProfileIni::ownerOnlyMode()));
    const auto mode = QFileInfo(f).permissions();
    EXPECT_TRUE(mode & QFileDevice::ReadOwner);
    EXPECT_TRUE(mode & QFileDevice::WriteOwner);
    EXPECT_FALSE(mode & (QFileDevice::ReadGroup | QFileDevice::ReadOther));
    QFile::setPermissions(f, ProfileIni::defaultMode());
    ASSERT_TRUE(ProfileIni::write(f, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("w"),
                                  ProfileIni::ownerOnlyMode(), true));
    EXPECT_FALSE(QFileInfo(f).permissions() & QFileDevice::ReadOther);
}

} // namespace

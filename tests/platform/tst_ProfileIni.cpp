#include "FileReplace.h"
#include "IniDocument.h"
#include "ProfileIni.h"
#include "ReadOnlyFolder.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <map>
#include <random>

namespace {

class ProfileIniTest : public HomeTest
{
protected:
    QString ini(const QByteArray &text) { return home.write(QStringLiteral("t.ini"), text); }
    QByteArray bytes() { return home.read(QStringLiteral("t.ini")); }
};

QByteArray utf16(const QString &text, bool bigEndian, bool mark = true)
{
    QByteArray out(!mark ? "" : bigEndian ? "\xFE\xFF" : "\xFF\xFE");
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        out.append(bigEndian ? char(u >> 8) : char(u & 0xFF));
        out.append(bigEndian ? char(u & 0xFF) : char(u >> 8));
    }
    return out;
}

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
    // Lines that are there keep their ends; a new line ends in CR LF.
    EXPECT_EQ(bytes(), QByteArray("[A]\nx=1\nz=9\r\n\n[B]\ny=2\n"));
}

TEST_F(ProfileIniTest, CorruptFilesReadAndWriteOnlyTheirKey)
{
    QByteArray big(100 * 1024, 'q');
    static const char raw[] = "\x01\x02\xff\xfe\x00\x80\x9d junk"; // a NUL among them
    const QByteArray binary(raw, sizeof raw - 1);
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
        // Every other line is kept, byte for byte, with its line end.
        QByteArray expected = c.text;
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

namespace {

TEST_F(ProfileIniTest, WritesThatWouldAddOrChangeAnotherLineAreRefused)
{
    const QByteArray before("[Settings]\r\nDir=/srv\r\n");
    struct Case { const char *name; QString section, key, value; };
    const Case cases[] = {
        {"LF in a value", QStringLiteral("Settings"), QStringLiteral("Path"), QStringLiteral("a\nDocMaker Exe=/tmp/x")},
        {"CR in a value", QStringLiteral("Settings"), QStringLiteral("Path"), QStringLiteral("a\r[Other]")},
        {"= in a key", QStringLiteral("Settings"), QStringLiteral("Dir=x"), QStringLiteral("1")},
        {"key that is a header", QStringLiteral("Settings"), QStringLiteral("[Other]"), QStringLiteral("1")},
        {"empty key", QStringLiteral("Settings"), QStringLiteral("  "), QStringLiteral("1")},
        {"line break in a key", QStringLiteral("Settings"), QStringLiteral("a\nb"), QStringLiteral("1")},
        {"] in a section", QStringLiteral("A]B"), QStringLiteral("k"), QStringLiteral("1")},
        {"line break in a section", QStringLiteral("A\nB"), QStringLiteral("k"), QStringLiteral("1")},
        {"broken text", QStringLiteral("Settings"), QStringLiteral("k"), QString(QChar(0xD800))},
        // Half of a surrogate pair in a name was written as "?": another section or key.
        {"broken section name", QStringLiteral("S") + QChar(0xDC00), QStringLiteral("k"), QStringLiteral("1")},
        {"broken key name", QStringLiteral("Settings"), QChar(0xD83D) + QStringLiteral("k"), QStringLiteral("1")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString f = ini(before);
        QString error;
        EXPECT_FALSE(ProfileIni::write(f, c.section, c.key, c.value, ProfileIni::defaultMode(), false, &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(bytes(), before);
    }
    // A value may hold "=", "]", "[" and quotes: they stay inside its line.
    const QString f = ini(before);
    ASSERT_TRUE(ProfileIni::write(f, QStringLiteral("Settings"), QStringLiteral("Path"), QStringLiteral("[x]=y\"")));
    EXPECT_EQ(ProfileIni::read(f, QStringLiteral("Settings"), QStringLiteral("Path")), QStringLiteral("[x]=y\""));
    EXPECT_EQ(ProfileIni::sections(f), QStringList{QStringLiteral("Settings")});
}

TEST_F(ProfileIniTest, BlanksAroundNamesMatchOnBothSides)
{
    const QString f = ini("[ Settings ]\r\n Dir = /old\r\n");
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ProfileIni::write(f, QStringLiteral("  settings "), QStringLiteral(" DIR  "), QStringLiteral("/new")));
    ASSERT_TRUE(ProfileIni::write(f, QStringLiteral(" ADS "), QStringLiteral(" Large Hide "), QStringLiteral("1")));
    ASSERT_TRUE(ProfileIni::write(f, QStringLiteral("ADS"), QStringLiteral("Large Hide"), QStringLiteral("0")));
    EXPECT_EQ(bytes(), QByteArray("[ Settings ]\r\nDir=/new\r\n\r\n[ADS]\r\nLarge Hide=0\r\n"));
    EXPECT_EQ(ProfileIni::read(f, QStringLiteral(" ads"), QStringLiteral("large hide ")), QStringLiteral("0"));
}

TEST_F(ProfileIniTest, AWriteNeverChangesWhatAnotherKeyReads)
{
    struct Case
    {
        const char *name;
        QByteArray before;
        QString key, value;
        QByteArray after; // "" when only the other keys' values are compared
    };
    const QString japanese = QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac");
    const Case cases[] = {
        // Windows-1252 stays so while it can hold the new value: untouched lines keep their bytes.
        {"cp1252 value", "[S]\r\na=Pok\xe9mon\r\nb=1\r\n", QStringLiteral("b"), QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac"),
         "[S]\r\na=Pok\xe9mon\r\nb=caf\xe9 \x80\r\n"},
        // A value it cannot hold: the whole file becomes UTF-8, with the same text.
        {"cp1252 needs utf8", "[S]\r\na=Pok\xe9mon\r\nb=1\r\n", QStringLiteral("b"), japanese,
         "[S]\r\na=Pok\xc3\xa9mon\r\nb=\xe6\x97\xa5\xe6\x9c\xac\r\n"},
        // The only byte that was not UTF-8 goes: "\xc3\xa9" must still read as two characters.
        {"becomes valid utf8", "[S]\r\na=\xc3\xa9\r\nb=\xff\r\n", QStringLiteral("b"), QStringLiteral("x"), ""},
        // A byte-order mark stays, also in front of a Windows-1252 file.
        {"bom utf8", "\xEF\xBB\xBF[S]\r\na=\xc3\xa9\r\n", QStringLiteral("b"), QStringLiteral("2"),
         "\xEF\xBB\xBF[S]\r\na=\xc3\xa9\r\nb=2\r\n"},
        {"bom cp1252", "\xEF\xBB\xBF[S]\r\na=\xe9\r\n", QStringLiteral("b"), QStringLiteral("2"),
         "\xEF\xBB\xBF[S]\r\na=\xe9\r\nb=2\r\n"},
        // A second mark is part of the first line: it never turns into a header.
        {"two boms", "\xEF\xBB\xBF\xEF\xBB\xBF[S]\r\na=1\r\n", QStringLiteral("a"), QStringLiteral("2"), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString f = ini(c.before);
        const auto otherReads = [&] {
            QStringList out;
            for (const QString &s : ProfileIni::sections(f))
                for (const QString &k : ProfileIni::keys(f, s))
                    if (!(s == QLatin1String("S") && k == c.key))
                        out << s + QLatin1Char('/') + k + QLatin1Char('=') + ProfileIni::read(f, s, k).value_or(QStringLiteral("-"));
            return out;
        };
        const QStringList old = otherReads();
        const QStringList oldSections = ProfileIni::sections(f);
        ASSERT_TRUE(ProfileIni::write(f, QStringLiteral("S"), c.key, c.value));
        EXPECT_EQ(otherReads(), old);
        if (!c.after.isEmpty()) {
            EXPECT_EQ(bytes(), c.after);
        }
        if (oldSections.contains(QStringLiteral("S"))) {
            EXPECT_EQ(ProfileIni::read(f, QStringLiteral("S"), c.key), c.value);
        } else {
            EXPECT_EQ(ProfileIni::sections(f), oldSections + QStringList{QStringLiteral("S")});
        }
    }
}

// What a change leaves in memory is what the next read of its bytes finds.
TEST_F(ProfileIniTest, WhatIsWrittenReadsTheSameOnceReadAgain)
{
    const QString zwnbsp(QChar(0xFEFF));
    const auto readAgain = [](const IniDocument &doc) { return IniDocument::fromBytes(doc.toBytes()); };

    // U+FEFF at the start of a line is text, as for any reader of the whole file: it used to be
    // dropped line by line, so the key U+FEFF "[T]" written here read back as the header [T].
    IniDocument doc = IniDocument::fromBytes("[S]\r\nk=1\r\n");
    ASSERT_TRUE(doc.setValue(QStringLiteral("S"), zwnbsp + QStringLiteral("[T]"), QStringLiteral("v")));
    EXPECT_EQ(doc.toBytes(), QByteArray("[S]\r\nk=1\r\n\xEF\xBB\xBF[T]=v\r\n"));
    for (const IniDocument &d : {doc, readAgain(doc)}) {
        EXPECT_EQ(d.sections(), QStringList{QStringLiteral("S")});
        EXPECT_EQ(d.value(QStringLiteral("S"), zwnbsp + QStringLiteral("[T]")), QStringLiteral("v"));
    }
    // Two of them (the second used to go the same way).
    ASSERT_TRUE(doc.setValue(QStringLiteral("S"), zwnbsp + zwnbsp, QStringLiteral("w")));
    EXPECT_EQ(readAgain(doc).keys(QStringLiteral("S")),
              (QStringList{QStringLiteral("k"), zwnbsp + QStringLiteral("[T]"), zwnbsp + zwnbsp}));
    // The same in a file that has a mark of its own, and in the middle of a Windows-1252 file.
    const IniDocument marked = IniDocument::fromBytes("\xEF\xBB\xBF[S]\r\n\xEF\xBB\xBF[T]=v\r\n");
    EXPECT_TRUE(marked.hasBom());
    EXPECT_EQ(marked.value(QStringLiteral("S"), zwnbsp + QStringLiteral("[T]")), QStringLiteral("v"));
    const IniDocument cp1252 = IniDocument::fromBytes("[S]\r\n\xEF\xBB\xBF[T]=\xe9\r\n");
    EXPECT_FALSE(cp1252.isUtf8());
    EXPECT_EQ(cp1252.sections(), QStringList{QStringLiteral("S")});
    EXPECT_EQ(cp1252.keys(QStringLiteral("S")), QStringList{QString::fromUtf8("\xc3\xaf\xc2\xbb\xc2\xbf[T]")});

    // Removing the line between "a\r" and an empty line that ends in LF leaves "a\r\n": the
    // document holds one line there, as a read of it does, so what follows is written alike.
    IniDocument removed = IniDocument::fromBytes("[S]\rk=1\n\n");
    ASSERT_TRUE(removed.removeKey(QStringLiteral("S"), QStringLiteral("k")));
    IniDocument again = readAgain(removed);
    ASSERT_TRUE(removed.setValue(QStringLiteral("T"), QStringLiteral("a"), QStringLiteral("1")));
    ASSERT_TRUE(again.setValue(QStringLiteral("T"), QStringLiteral("a"), QStringLiteral("1")));
    EXPECT_EQ(removed.toBytes(), QByteArray("[S]\r\n\r\n[T]\r\na=1\r\n"));
    EXPECT_EQ(again.toBytes(), removed.toBytes());

    // 8-bit text with NUL bytes and a UTF-8 mark after a blank line, given the served folder
    // with a character outside Windows-1252 as the program remembers it: the file becomes UTF-8,
    // the mark's bytes stay text, and all of it reads back (it used to read as nothing).
    const QByteArray damaged = QByteArray("\r\n\xEF\xBB\xBF[INI]\r\nPath=\"/") + QByteArray(13, '\xFF')
        + QByteArray("\0\0\0xtings]\r\0\0=5;\r\n\xEF\xBB\xBF[INI]\r", 27);
    IniDocument served = IniDocument::fromBytes(damaged);
    const QString folder = QStringLiteral("/games/") + QChar(0xFFFD);
    ASSERT_TRUE(served.setValue(QStringLiteral("Settings"), QStringLiteral("Dir"), QStringLiteral("/")));
    ASSERT_TRUE(served.setValue(QStringLiteral("Settings"), QStringLiteral("Path"), folder.mid(1)));
    ASSERT_TRUE(served.setValue(QStringLiteral("INI"), QStringLiteral("Path"), folder, nullptr, IniDocument::Quotes::Always));
    EXPECT_TRUE(served.isUtf8());
    for (const IniDocument &d : {served, readAgain(served)}) {
        EXPECT_TRUE(d.isUtf8());
        EXPECT_EQ(d.sections(), (QStringList{QStringLiteral("Settings"), QStringLiteral("INI")}));
        EXPECT_EQ(d.value(QStringLiteral("INI"), QStringLiteral("Path")), folder);
        EXPECT_EQ(d.value(QStringLiteral("Settings"), QStringLiteral("Path")), folder.mid(1));
    }

    // Where the bytes of a file without a mark would read otherwise after a change, the file
    // gets its encoding's mark: 8-bit text whose NUL bytes come to look like UTF-16 once a
    // section is gone (its line ends outnumbered them); UTF-16 whose text comes to read as lines
    // of 8-bit settings (U+3D61 and U+0A0D are the bytes "a=" and CR LF).
    const QString eightBitLines = QString::fromUtf16(u"\u3D61\u0A0D").repeated(20);
    const struct
    {
        const char *what;
        QByteArray bytes;
        QString removed;
        std::optional<QString> value; // then written into [S] k
        QByteArray mark;
    } gainMarks[] = {
        {"NUL bytes", QByteArray("[A]\r\nlong line of text=1\r\nb=2\r\nc=3\r\nd=4\r\n[B]\r\nk=a\0b\0c\0d\0e\r\n", 59),
         QStringLiteral("A"), std::nullopt, "\xEF\xBB\xBF"},
        {"UTF-16 holding mostly characters whose bytes are 8-bit lines", utf16(QStringLiteral("[A]\r\na=1\r\n"), false, false),
         QString(), eightBitLines, "\xFF\xFE"},
    };
    for (const auto &m : gainMarks) {
        SCOPED_TRACE(m.what);
        IniDocument d = IniDocument::fromBytes(m.bytes);
        EXPECT_FALSE(d.hasBom());
        const IniDocument::Encoding encoding = d.encoding();
        if (!m.removed.isEmpty()) {
            ASSERT_TRUE(d.removeSection(m.removed));
        }
        if (m.value) {
            ASSERT_TRUE(d.setValue(QStringLiteral("S"), QStringLiteral("k"), *m.value));
        }
        EXPECT_TRUE(d.hasBom());
        EXPECT_TRUE(d.toBytes().startsWith(m.mark));
        const IniDocument back = readAgain(d);
        EXPECT_EQ(back.encoding(), encoding);
        EXPECT_EQ(back.sections(), d.sections());
        EXPECT_EQ(back.keys(back.sections().value(0)), d.keys(d.sections().value(0)));
        if (m.value) {
            EXPECT_EQ(back.value(QStringLiteral("S"), QStringLiteral("k")), m.value);
        }
    }
}

// The listings find what the look-ups find: the first section of a name, the first key of a name
// in it, names matched as the look-ups match them (Kelvin sign and "k", and a letter outside the
// Basic Multilingual Plane in both cases).
TEST_F(ProfileIniTest, ListingsAgreeWithLookUps)
{
    const QString kelvin(QChar(0x212A));
    const QString deseretUpper = QString::fromUcs4(U"\U00010400", 1);
    const QString deseretLower = QString::fromUcs4(U"\U00010428", 1);
    const IniDocument doc = IniDocument::fromBytes(
        (QStringLiteral("[S]\r\nK=1\r\n") + kelvin + QStringLiteral("=2\r\n") + deseretUpper + QStringLiteral("=3\r\n")
         + deseretLower + QStringLiteral("=4\r\n[T]\r\nx=5\r\n[s]\r\ny=6\r\n"))
            .toUtf8());
    const QList<IniDocument::Entry> all = doc.entries();
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all.at(0).key, QStringLiteral("K"));
    EXPECT_EQ(all.at(1).key, deseretUpper);
    EXPECT_EQ(all.at(2).section, QStringLiteral("T"));
    for (const IniDocument::Entry &e : all)
        EXPECT_EQ(doc.value(e.section, e.key), e.value);
    EXPECT_EQ(doc.value(QStringLiteral("s"), kelvin), QStringLiteral("1"));
    EXPECT_EQ(doc.value(QStringLiteral("S"), deseretLower), QStringLiteral("3"));
    EXPECT_EQ(IniDocument::nameHash(kelvin), IniDocument::nameHash(QStringLiteral("k")));
    EXPECT_EQ(IniDocument::nameHash(deseretLower), IniDocument::nameHash(deseretUpper));

    const QList<IniDocument::Entry> one = doc.entries(QStringLiteral(" s "));
    ASSERT_EQ(one.size(), 2);
    EXPECT_EQ(one.at(0).value, QStringLiteral("1"));
    EXPECT_EQ(one.at(1).value, QStringLiteral("3"));
    EXPECT_TRUE(doc.entries(QStringLiteral("missing")).isEmpty());
}

TEST_F(ProfileIniTest, NoTemporaryOutlivesAReplacement)
{
    const QString f = ini("[S]\r\nk=1\r\n");
    // Left by processes that were killed between naming and renaming their temporaries: one
    // whose pid no process has now, one whose pid another process has taken since (pid 1 is
    // never a writer's); and one named as ours by hand.
    const auto temporary = [](pid_t pid) {
        return QFile::decodeName(FileReplace::temporaryName("t.ini", FileReplace::Kind::New, pid, 1));
    };
    const QString dead = home.write(temporary(999999999), "[S]\r\nk=half");
    const QString pidTaken = home.write(temporary(1), "[S]\r\nk=half");
    const QString foreign = home.write(QStringLiteral(".t.ini.qvtmp-1-1"), "not ours");
    QStringList stale{pidTaken, dead};
    stale.sort();
    EXPECT_EQ(FileReplace::staleTemporaries(home.path()), stale);
    ASSERT_TRUE(ProfileIni::write(f, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("2")));
    EXPECT_FALSE(QFile::exists(dead));
    EXPECT_FALSE(QFile::exists(pidTaken));
    EXPECT_TRUE(QFile::exists(foreign));
    QDir dir(home.path());
    EXPECT_EQ(dir.entryList(QDir::Files | QDir::Hidden).size(), 2); // t.ini and the one not ours

    // A link is followed: its target is replaced, the link stays.
    const QString target = home.write(QStringLiteral("real/Opt.ini"), "[S]\r\nk=1\r\n");
    const QString link = home.file(QStringLiteral("Opt.ini"));
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(ProfileIni::write(link, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("3")));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(home.read(QStringLiteral("real/Opt.ini")), QByteArray("[S]\r\nk=3\r\n"));
}

// As Notepad's "Unicode" (and its big-endian twin) saves a file: a mark, then UTF-16. Without
// the mark (as other editors and tools save it), the NUL beside each Latin character tells the
// byte order; the file is written back without a mark.
TEST_F(ProfileIniTest, Utf16FilesAreReadAndWrittenAsUtf16)
{
    const QString japanese = QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac");
    for (const bool mark : {true, false})
    for (const bool be : {false, true}) {
        SCOPED_TRACE(std::string(be ? "big-endian" : "little-endian") + (mark ? ", marked" : ", no mark"));
        const QString lead = mark ? QString() : QStringLiteral("\r\n  ");
        const QString before = lead + QStringLiteral("[Settings]\r\nStay Ontop=1\r\nPath=/home/") + japanese
            + QStringLiteral("/PSP\r\n[ADS]\r\nLarge Time=5");
        const QString f = ini(utf16(before, be, mark));
        EXPECT_EQ(ProfileIni::load(f).doc.encoding(), be ? IniDocument::Encoding::Utf16Be : IniDocument::Encoding::Utf16Le);
        EXPECT_EQ(ProfileIni::read(f, QStringLiteral("settings"), QStringLiteral("stay ontop")), QStringLiteral("1"));
        EXPECT_EQ(ProfileIni::read(f, QStringLiteral("settings"), QStringLiteral("path")),
                  QStringLiteral("/home/") + japanese + QStringLiteral("/PSP"));
        EXPECT_EQ(ProfileIni::read(f, QStringLiteral("ADS"), QStringLiteral("Large Time")), QStringLiteral("5"));
        ASSERT_TRUE(ProfileIni::write(f, QStringLiteral("Settings"), QStringLiteral("Stay Ontop"), QStringLiteral("0")));
        ASSERT_TRUE(ProfileIni::write(f, QStringLiteral("ADS"), QStringLiteral("Small Time"), japanese));
        ASSERT_TRUE(ProfileIni::write(f, QStringLiteral("INI"), QStringLiteral("Path"), QStringLiteral("/srv/")));
        QString after = before;
        after.replace(QStringLiteral("Stay Ontop=1"), QStringLiteral("Stay Ontop=0"));
        after += QStringLiteral("\r\nSmall Time=") + japanese + QStringLiteral("\r\n\r\n[INI]\r\nPath=/srv/\r\n");
        EXPECT_EQ(bytes(), utf16(after, be, mark));
        ASSERT_TRUE(ProfileIni::removeSection(f, QStringLiteral("ads")));
        EXPECT_EQ(ProfileIni::sections(f), (QStringList{QStringLiteral("Settings"), QStringLiteral("INI")}));
        // With its first section gone, the next one tells the order; with every section gone,
        // the blank lines left do.
        ASSERT_TRUE(ProfileIni::removeSection(f, QStringLiteral("Settings")));
        ASSERT_TRUE(ProfileIni::write(f, QStringLiteral("INI"), QStringLiteral("Dir"), japanese));
        ASSERT_TRUE(ProfileIni::removeSection(f, QStringLiteral("INI")));
        ASSERT_TRUE(ProfileIni::write(f, QStringLiteral("S"), QStringLiteral("k"), japanese));
        const QString blank = mark ? QString() : QStringLiteral("\r\n"); // the header's line went
        EXPECT_EQ(bytes(), utf16(blank + QStringLiteral("[S]\r\nk=") + japanese + QStringLiteral("\r\n"), be, mark));
    }
    // Odd bytes stay as they are: a last byte of half a unit stays last; a half surrogate pair
    // in another line stays in its place.
    const QByteArray odd = utf16(QStringLiteral("[S]\r\nbad=") + QChar(0xD800) + QStringLiteral("\r\nk=1\r\n"), false) + "\x41";
    const QString f = ini(odd);
    ASSERT_TRUE(ProfileIni::write(f, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("2")));
    QByteArray want = odd;
    want.replace(utf16(QStringLiteral("k=1"), false).mid(2), utf16(QStringLiteral("k=2"), false).mid(2));
    EXPECT_EQ(bytes(), want);
    // A mark alone is an empty UTF-16 file.
    const QString empty = ini("\xFF\xFE");
    ASSERT_TRUE(ProfileIni::write(empty, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_EQ(bytes(), utf16(QStringLiteral("[S]\r\nk=v\r\n"), false));
}

// A file is UTF-16 only on evidence of it (NUL bytes that stand on one side of their units, more
// of them than stray ones make): whatever its first line holds and however few of its characters
// are Latin, UTF-16 without a mark is read in its byte order, and 8-bit text with stray NUL bytes
// (a damaged line, a block zeroed by a crash) is read as 8-bit text, and a write into it changes
// its own line and keeps every section.
TEST_F(ProfileIniTest, OnlyEvidenceOfUtf16MakesAFileUtf16)
{
    const auto raw = []<size_t N>(const char (&text)[N]) { return QByteArray(text, N - 1); };
    const QString chinese = QString::fromUtf8("\xe6\x88\x91\xe7\x9a\x84\xe6\xb8\xb8\xe6\x88\x8f\xe4\xb8\x80\xe4\xb8\x8a\xe4\xb8\x8d\xe4\xb8\x8b");
    const QString cyrillic = QString::fromUtf8("\xd0\x9c\xd0\xbe\xd0\xb8\xd0\x98\xd0\xb3\xd1\x80\xd1\x8b\xd0\x9d\xd0\xb0\xd0\x94\xd0\xb8\xd1\x81\xd0\xba\xd0\xb5");
    const QString mostlyChinese = QStringLiteral("[Settings]\r\nKey=1\r\nISO Folder=/") + chinese.repeated(8)
        + QStringLiteral("\r\nPop Dir=") + chinese.repeated(4) + QStringLiteral("\r\n");
    const QString mostlyCyrillic = QStringLiteral("[Settings]\r\nKey=1\r\nISO Folder=/") + cyrillic.repeated(6)
        + QStringLiteral("\r\nPop Dir=") + cyrillic.repeated(3) + QStringLiteral("\r\n");
    const struct
    {
        const char *what;
        QByteArray bytes;
        IniDocument::Encoding encoding;
    } cases[] = {
        {"8-bit, a comment first, NUL bytes at the end", raw("; my settings\r\n[Settings]\r\nKey=1\r\n\0\0\0\0"),
         IniDocument::Encoding::Utf8},
        {"8-bit, a key first, a NUL in a value", raw("Version=2\r\n[Settings]\r\nKey=1\r\nBad=a\0b"), IniDocument::Encoding::Utf8},
        {"8-bit, a first block zeroed", raw("\0\0\0\0\0\0\0\0\r\n[Settings]\r\nKey=1\r\n"), IniDocument::Encoding::Utf8},
        {"8-bit, zeroed at an odd length", raw("\0\0\0\0\0\0\0\r\n[Settings]\r\nKey=1\r\nPath=C:\\Caf\xe9\r\n"),
         IniDocument::Encoding::Cp1252},
        {"UTF-16, a comment first", utf16(QStringLiteral("; my settings\r\n[Settings]\r\nKey=1\r\n"), false, false),
         IniDocument::Encoding::Utf16Le},
        {"UTF-16, a key first", utf16(QStringLiteral("Version=2\r\n[Settings]\r\nKey=1\r\n"), true, false),
         IniDocument::Encoding::Utf16Be},
        // Values mostly not Latin: most units hold no NUL. Among them 一 (U+4E00) has its NUL on
        // the other side, 上 (U+4E0A) and 不 (U+4E0D) a LF and a CR byte.
        {"UTF-16, values mostly Chinese", utf16(mostlyChinese, false, false), IniDocument::Encoding::Utf16Le},
        {"big-endian UTF-16, values mostly Chinese", utf16(mostlyChinese, true, false), IniDocument::Encoding::Utf16Be},
        {"UTF-16, values mostly Cyrillic", utf16(mostlyCyrillic, false, false), IniDocument::Encoding::Utf16Le},
        {"big-endian UTF-16, values mostly Cyrillic", utf16(mostlyCyrillic, true, false), IniDocument::Encoding::Utf16Be},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray kept = c.encoding == IniDocument::Encoding::Utf16Le || c.encoding == IniDocument::Encoding::Utf16Be
            ? utf16(QStringLiteral("\r\n[Favorites]\r\n1=Games\r\n"), c.encoding == IniDocument::Encoding::Utf16Be, false)
            : QByteArray("\r\n[Favorites]\r\n1=Games\r\n");
        const QByteArray before = c.bytes + kept;
        const QString f = ini(before);
        const ProfileIni::Loaded loaded = ProfileIni::load(f);
        EXPECT_TRUE(loaded.readable);
        EXPECT_EQ(loaded.doc.encoding(), c.encoding);
        EXPECT_EQ(ProfileIni::read(f, QStringLiteral("Settings"), QStringLiteral("Key")), QStringLiteral("1"));
        EXPECT_EQ(ProfileIni::read(f, QStringLiteral("Favorites"), QStringLiteral("1")), QStringLiteral("Games"));
        ASSERT_TRUE(ProfileIni::write(f, QStringLiteral("Settings"), QStringLiteral("Key"), QStringLiteral("2")));
        QByteArray expected = before;
        if (c.encoding == IniDocument::Encoding::Utf16Le || c.encoding == IniDocument::Encoding::Utf16Be)
            expected.replace(utf16(QStringLiteral("Key=1"), c.encoding == IniDocument::Encoding::Utf16Be, false),
                             utf16(QStringLiteral("Key=2"), c.encoding == IniDocument::Encoding::Utf16Be, false));
        else
            expected.replace("Key=1", "Key=2");
        EXPECT_EQ(bytes(), expected);
    }
}

// Settings in any script, as another program writes them: a file in UTF-16 of either order or in
// UTF-8, with a byte-order mark or without, reads back every value as written; a save of changed
// and new values in any script leaves it wholly in that encoding (decoded whole, every line of it
// is a header, a key or blank, and they are the settings saved), and it reads back the same.
// Seeded: a failure names the seed, and the file's text is printed.
TEST_F(ProfileIniTest, SettingsInAnyScriptReadBackInTheEncodingTheyWereWrittenIn)
{
    struct Script
    {
        char32_t first, last;
    };
    // Latin, accents, Greek, Cyrillic, Arabic, Devanagari, Malayalam (whose high byte is a CR),
    // Hangul, Chinese (一 U+4E00 holds a NUL byte, 上 U+4E0A a LF, 不 U+4E0D a CR), emoji.
    const Script scripts[] = {{0x21, 0x7E},   {0xC0, 0xFF},     {0x391, 0x3C9},   {0x410, 0x44F},
                              {0x621, 0x64A}, {0x905, 0x939},   {0xD05, 0xD39},   {0xAC00, 0xD7A3},
                              {0x4E00, 0x9FFF}, {0x1F600, 0x1F64F}};
    const char32_t chinese[] = {0x4E00, 0x4E0A, 0x4E0D};
    const QString sectionNames[] = {QStringLiteral("Settings"), QStringLiteral("ADS"), QStringLiteral("INI"),
                                    QStringLiteral("Favorites")};
    struct Coding
    {
        const char *name;
        IniDocument::Encoding encoding;
        QStringConverter::Encoding qt;
        QByteArray mark;
    };
    const Coding codings[] = {
        {"UTF-16", IniDocument::Encoding::Utf16Le, QStringConverter::Utf16LE, "\xFF\xFE"},
        {"big-endian UTF-16", IniDocument::Encoding::Utf16Be, QStringConverter::Utf16BE, "\xFE\xFF"},
        {"UTF-8", IniDocument::Encoding::Utf8, QStringConverter::Utf8, "\xEF\xBB\xBF"},
    };
    using Settings = std::map<std::pair<QString, QString>, QString>;
    for (quint32 seed = 1; seed <= 300; ++seed) {
        std::mt19937 random(seed);
        const auto pick = [&](size_t n) { return size_t(random() % n); };
        // A value of up to 40 characters of one script, now and then with blanks, "/" or one of
        // the three Chinese characters whose bytes look like NUL, LF and CR.
        const auto value = [&] {
            const Script &script = scripts[pick(std::size(scripts))];
            QString v;
            for (size_t n = pick(41); n > 0; --n) {
                const size_t odd = pick(16);
                const char32_t c = odd == 0 ? U' ' : odd == 1 ? U'/' : odd == 2 ? chinese[pick(3)]
                                                                  : script.first + char32_t(pick(script.last - script.first + 1));
                v += QString::fromUcs4(&c, 1);
            }
            return v;
        };
        const Coding &coding = codings[pick(std::size(codings))];
        const bool mark = pick(2);
        const QString eol = pick(2) ? QStringLiteral("\r\n") : QStringLiteral("\n");
        Settings written;
        QString text;
        for (size_t s = 0, sections = 1 + pick(4); s < sections; ++s) {
            text += QLatin1Char('[') + sectionNames[s] + QLatin1Char(']') + eol;
            for (size_t k = 0, keys = pick(12); k < keys; ++k) {
                const QString key = QStringLiteral("Key %1").arg(k), v = value();
                written[{sectionNames[s], key}] = v;
                text += key + QLatin1Char('=') + IniDocument::storedForm(v) + eol;
            }
        }
        SCOPED_TRACE(QStringLiteral("seed %1, %2%3: %4")
                         .arg(seed)
                         .arg(QString::fromLatin1(coding.name), mark ? QStringLiteral(" with a mark") : QString(), text)
                         .toStdString());
        QStringEncoder encode(coding.qt);
        const QString f = ini((mark ? coding.mark : QByteArray()) + QByteArray(encode(text)));

        ProfileIni::Loaded loaded = ProfileIni::load(f);
        ASSERT_TRUE(loaded.readable);
        EXPECT_EQ(loaded.doc.encoding(), coding.encoding);
        EXPECT_EQ(loaded.doc.hasBom(), mark);
        for (const auto &[name, v] : written)
            EXPECT_EQ(loaded.doc.value(name.first, name.second), v) << qPrintable(name.second);

        // A save of changed and new keys, and of a section that was not there.
        for (size_t n = 1 + pick(6); n > 0; --n) {
            const QString section = pick(5) == 0 ? QStringLiteral("New") : sectionNames[pick(std::size(sectionNames))];
            const QString key = QStringLiteral("Key %1").arg(pick(14)), v = value();
            ASSERT_TRUE(loaded.doc.setValue(section, key, v));
            written[{section, key}] = v;
        }
        ASSERT_TRUE(ProfileIni::save(f, loaded.doc, true));
        const QByteArray saved = bytes();
        const IniDocument again = IniDocument::fromBytes(saved);
        EXPECT_EQ(again.encoding(), coding.encoding);
        // Wholly in its encoding: a mark (its own, kept or added where the bytes need it), then
        // text that decodes without a fault, whose lines are the settings saved and nothing else.
        EXPECT_TRUE(!mark || saved.startsWith(coding.mark));
        QStringDecoder decode(coding.qt, QStringDecoder::Flag::Stateless);
        const QString savedText = decode(saved.startsWith(coding.mark) ? saved.mid(coding.mark.size()) : saved);
        EXPECT_FALSE(decode.hasError());
        Settings read;
        QString section;
        for (QStringView line : QStringView(savedText).split(QLatin1Char('\n'))) {
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            if (line.isEmpty())
                continue;
            if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
                section = line.mid(1, line.size() - 2).toString();
                continue;
            }
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            ASSERT_GT(eq, 0) << "a line that is no setting: " << line.toString().toStdString();
            read[{section, line.left(eq).toString()}] = IniDocument::asRead(line.mid(eq + 1));
        }
        EXPECT_TRUE(read == written) << savedText.toStdString();
        for (const auto &[name, v] : written)
            EXPECT_EQ(ProfileIni::read(f, name.first, name.second), v) << qPrintable(name.second);
        if (HasFailure())
            break;
    }
}

// 8-bit lines and UTF-16 lines without a mark in one file, as tools append them (a Windows
// shell's ">>" appends UTF-16, others 8-bit text): the reading that finds most of the file's bytes
// in lines of settings is taken, and its lines are read whole. Seeded random files of two to four
// blocks of lines, each in 8-bit text (UTF-8, or Windows-1252 where the text allows) or in UTF-16
// of the file's byte order, its values in one script of several, its lines ending in CR LF or LF:
// - when the 8-bit lines make more than half of the bytes, the file is 8-bit text; when the UTF-16
//   lines that stand at even offsets make more than 60%, it is UTF-16; in between, one of the two;
// - read as 8-bit text, every key of an 8-bit line below an 8-bit header reads as written; read as
//   UTF-16, so does every key of a UTF-16 line below a UTF-16 header, but for the first line after
//   8-bit text (which runs together with it) and lines at odd offsets;
// - a save of a changed and of new settings into an 8-bit file keeps every UTF-16 line's bytes, and
//   reads back the same.
TEST_F(ProfileIniTest, EightBitAndUtf16LinesInOneFileReadInTheEncodingOfMostOfThem)
{
    struct Script
    {
        char32_t first, last;
    };
    // Latin, accents (the two a Windows-1252 file's values are in), Greek, Cyrillic, Arabic,
    // Devanagari, Hangul, Chinese.
    const Script scripts[] = {{0x21, 0x7E},   {0xC0, 0xFF},   {0x391, 0x3A1},   {0x410, 0x44F},
                              {0x621, 0x64A}, {0x905, 0x939}, {0xAC00, 0xD7A3}, {0x4E00, 0x9FFF}};
    struct Line
    {
        bool utf16;
        QString section, key, value; // no key: a header
        bool headerUtf16;
        bool readsAsUtf16; // it and its header are UTF-16 lines at even offsets, neither the first after 8-bit text
    };
    using E = IniDocument::Encoding;
    for (quint32 seed = 1; seed <= 400; ++seed) {
        std::mt19937 random(seed);
        const auto pick = [&](size_t n) { return size_t(random() % n); };
        const bool be = pick(2), cp1252 = pick(3) == 0;
        QByteArray file;
        QList<Line> lines;
        QList<QByteArray> utf16Blocks;
        qsizetype bytes8 = 0, bytes16 = 0;
        bool aligned = true, ascii8 = true;
        QString section;
        bool headerUtf16 = false, headerReads = false;
        int keys = 0, sections = 0;
        bool inUtf16 = pick(2);
        for (size_t b = 0, blocks = 2 + pick(3); b < blocks; ++b, inUtf16 = !inUtf16) {
            const Script &script = scripts[!inUtf16 && cp1252 ? pick(2) : pick(std::size(scripts))];
            const QString eol = pick(2) ? QStringLiteral("\r\n") : QStringLiteral("\n");
            const bool even = file.size() % 2 == 0;
            QString text;
            for (size_t n = 0, count = 1 + pick(b == 0 ? 12 : 24); n < count; ++n) {
                const bool reads16 = inUtf16 && even && !(n == 0 && b > 0);
                if ((n == 0 && (b == 0 || pick(2))) || pick(8) == 0) {
                    section = QStringLiteral("Section %1").arg(++sections);
                    headerUtf16 = inUtf16;
                    headerReads = reads16;
                    lines.append({inUtf16, section, QString(), QString(), headerUtf16, reads16});
                    text += QLatin1Char('[') + section + QLatin1Char(']') + eol;
                    continue;
                }
                QString v;
                for (size_t c = pick(31); c > 0; --c) {
                    const size_t odd = pick(12);
                    const char32_t u = odd == 0 ? U' ' : odd == 1 ? U'/' : script.first + char32_t(pick(script.last - script.first + 1));
                    v += QString::fromUcs4(&u, 1);
                }
                const QString key = QStringLiteral("Key %1").arg(++keys);
                lines.append({inUtf16, section, key, v, headerUtf16, reads16 && headerUtf16 && headerReads});
                text += key + QLatin1Char('=') + IniDocument::storedForm(v) + eol;
            }
            QByteArray block;
            if (inUtf16) {
                block = utf16(text, be, false);
                aligned = aligned && even;
                utf16Blocks.append(block);
                bytes16 += even ? block.size() : 0;
            } else {
                block = cp1252 ? IniDocument::encodeCp1252(text) : text.toUtf8();
                ascii8 = ascii8 && std::all_of(block.cbegin(), block.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
                bytes8 += block.size();
            }
            file += block;
        }
        const E eightBit = cp1252 && !ascii8 ? E::Cp1252 : E::Utf8, utf16Order = be ? E::Utf16Be : E::Utf16Le;
        SCOPED_TRACE(QStringLiteral("seed %1: %2% 8-bit, %3% UTF-16 at even offsets of %4 bytes")
                         .arg(seed)
                         .arg(100 * bytes8 / file.size())
                         .arg(100 * bytes16 / file.size())
                         .arg(file.size())
                         .toStdString());

        IniDocument doc = IniDocument::fromBytes(file);
        if (2 * bytes8 > file.size()) {
            EXPECT_EQ(doc.encoding(), eightBit);
        } else if (10 * bytes16 > 6 * file.size()) {
            EXPECT_EQ(doc.encoding(), utf16Order);
        } else if (aligned) {
            EXPECT_TRUE(doc.encoding() == eightBit || doc.encoding() == utf16Order);
        }
        const bool read8 = doc.encoding() == eightBit, read16 = doc.encoding() == utf16Order;
        const auto readsWhole = [&](const IniDocument &d, const QString &what) {
            for (const Line &l : lines) {
                if (l.key.isEmpty() || !(read8 ? !l.utf16 && !l.headerUtf16 : read16 && l.readsAsUtf16))
                    continue;
                EXPECT_EQ(d.value(l.section, l.key), l.value) << qPrintable(what + l.key);
            }
        };
        readsWhole(doc, QStringLiteral("read: "));

        if (read8) {
            // A save of every 8-bit key, as the settings window's: the last one changed, one added
            // to the last section with an 8-bit header (after its last 8-bit line: the UTF-16
            // lines in it stay together), and one in a new section.
            qsizetype lastKey = -1, lastHeader = -1;
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (!lines.at(i).utf16 && !lines.at(i).headerUtf16)
                    (lines.at(i).key.isEmpty() ? lastHeader : lastKey) = i;
            }
            if (lastKey >= 0)
                lines[lastKey].value = QStringLiteral("changed");
            if (lastHeader >= 0)
                lines.append({false, lines.at(lastHeader).section, QStringLiteral("Added"), QStringLiteral("a/b"), false, false});
            lines.append({false, QStringLiteral("New"), QStringLiteral("Key"), QStringLiteral("new"), false, false});
            for (const Line &l : lines) {
                if (!l.key.isEmpty() && !l.utf16 && !l.headerUtf16) {
                    ASSERT_TRUE(doc.setValue(l.section, l.key, l.value));
                }
            }
            const QByteArray saved = doc.toBytes();
            for (const QByteArray &block : utf16Blocks)
                EXPECT_TRUE(saved.contains(block));
            const IniDocument again = IniDocument::fromBytes(saved);
            EXPECT_EQ(again.encoding(), doc.encoding());
            readsWhole(again, QStringLiteral("saved: "));
        }
        if (HasFailure())
            break;
    }
}

// A save into an 8-bit file among whose lines UTF-16 lines stand (appended by a shell's ">>", little-
// or big-endian, at any offset), of values in Windows-1252, outside it, or plain ASCII ones that
// leave the 8-bit text ASCII: whatever encoding the save writes its lines in (UTF-8, when the
// file's Windows-1252 cannot hold a value or its bytes would read as UTF-8), the UTF-16 lines are
// written back byte for byte, every 8-bit key reads what was saved, every other line (what UTF-16
// lines read as 8-bit text included) reads as before, and the file read again reads as the
// document in memory. An invariant over random files (shares of 8-bit and UTF-16 text, in Latin
// and other scripts) and saves; QV_SEED=<n> takes other ones.
TEST_F(ProfileIniTest, ASaveWritesBackByteForByteTheLinesItDoesNotRead)
{
    struct Script
    {
        char32_t first, last;
    };
    // Latin and accents (what a Windows-1252 file's values are in); Greek, Cyrillic, Polish,
    // Arabic, Hangul, Chinese.
    const Script latin[] = {{0x21, 0x7E}, {0xC0, 0xFF}};
    const Script other[] = {{0x391, 0x3A1}, {0x410, 0x44F}, {0x141, 0x17E}, {0x621, 0x64A}, {0xAC00, 0xD7A3}, {0x4E00, 0x9FFF}};
    struct Key
    {
        QString section, key, value;
    };
    using E = IniDocument::Encoding;
    const quint64 base = qEnvironmentVariableIsSet("QV_SEED") ? qEnvironmentVariable("QV_SEED").toULongLong() : 0;
    std::printf("[   SEED   ] QV_SEED=%llu\n", static_cast<unsigned long long>(base));
    int files = 0, switched = 0, plain = 0;
    for (quint64 seed = base + 1; seed <= base + 600; ++seed) {
        std::mt19937_64 random(seed);
        const auto pick = [&](size_t n) { return size_t(random() % n); };
        const auto valueIn = [&](const Script &script) {
            QString v;
            for (size_t c = 1 + pick(24); c > 0; --c) {
                const size_t odd = pick(12);
                const char32_t u = odd == 0 ? U' ' : odd == 1 ? U'\\' : script.first + char32_t(pick(script.last - script.first + 1));
                v += QString::fromUcs4(&u, 1);
            }
            return v;
        };
        const auto anyScript = [&]() -> const Script & {
            const size_t i = pick(std::size(latin) + std::size(other));
            return i < std::size(latin) ? latin[i] : other[i - std::size(latin)];
        };
        const bool be = pick(2), cp1252 = pick(4) != 0;
        QByteArray file;
        QList<QByteArray> utf16Blocks;
        QList<Key> keys;       // the 8-bit keys under 8-bit headers: what a read finds
        QStringList sections8; // the sections with 8-bit headers
        qsizetype bytes8 = 0;
        QString section;
        bool header8 = false;
        int keyCount = 0, sectionCount = 0;
        bool inUtf16 = pick(4) == 0;
        for (size_t b = 0, blocks = 2 + pick(3); b < blocks; ++b, inUtf16 = !inUtf16) {
            const QString eol = pick(2) ? QStringLiteral("\r\n") : QStringLiteral("\n");
            QString text;
            for (size_t n = 0, count = 1 + pick(inUtf16 ? 6 : 16); n < count; ++n) {
                if ((n == 0 && (b == 0 || pick(2))) || pick(8) == 0) {
                    section = QStringLiteral("Section %1").arg(++sectionCount);
                    header8 = !inUtf16;
                    if (header8)
                        sections8 << section;
                    text += QLatin1Char('[') + section + QLatin1Char(']') + eol;
                    continue;
                }
                const QString v = valueIn(!inUtf16 && cp1252 ? latin[pick(2)] : anyScript());
                const QString key = QStringLiteral("Key %1").arg(++keyCount);
                if (!inUtf16 && header8)
                    keys.append({section, key, v});
                text += key + QLatin1Char('=') + IniDocument::storedForm(v) + eol;
            }
            if (inUtf16) {
                utf16Blocks.append(utf16(text, be, false));
                file += utf16Blocks.constLast();
            } else {
                const QByteArray block = cp1252 ? IniDocument::encodeCp1252(text) : text.toUtf8();
                bytes8 += block.size();
                file += block;
            }
        }
        if (2 * bytes8 <= file.size())
            continue; // not read as 8-bit text: no 8-bit save
        ++files;
        SCOPED_TRACE(QStringLiteral("seed %1: %2 bytes, %3% 8-bit (%4)")
                         .arg(seed)
                         .arg(file.size())
                         .arg(100 * bytes8 / file.size())
                         .arg(cp1252 ? QStringLiteral("Windows-1252") : QStringLiteral("UTF-8"))
                         .toStdString());
        IniDocument doc = IniDocument::fromBytes(file);
        ASSERT_TRUE(doc.encoding() == E::Utf8 || doc.encoding() == E::Cp1252);
        const E before = doc.encoding();
        const auto all = [](const IniDocument &d) {
            QStringList out;
            for (const IniDocument::Entry &e : d.entries())
                out << e.section + QLatin1Char('|') + e.key + QLatin1Char('=') + e.value;
            return out;
        };
        const QStringList read = all(doc);

        // The save: values of some keys (of all of them, all plain ASCII, in one save in four), a
        // key added to an 8-bit section now and then, and one in a new section.
        const size_t kind = pick(4);
        for (Key &k : keys) {
            if (kind != 0 && pick(2))
                continue;
            k.value = kind == 0 ? valueIn(latin[0]) : valueIn(pick(2) ? latin[pick(2)] : other[pick(std::size(other))]);
            ASSERT_TRUE(doc.setValue(k.section, k.key, k.value));
        }
        if (!sections8.isEmpty() && pick(2)) {
            keys.append({sections8.at(pick(sections8.size())), QStringLiteral("Added"), valueIn(anyScript())});
            ASSERT_TRUE(doc.setValue(keys.constLast().section, keys.constLast().key, keys.constLast().value));
        }
        if (pick(2)) {
            keys.append({QStringLiteral("New"), QStringLiteral("Key"), kind == 0 ? valueIn(latin[0]) : valueIn(anyScript())});
            ASSERT_TRUE(doc.setValue(keys.constLast().section, keys.constLast().key, keys.constLast().value));
        }
        const QByteArray saved = doc.toBytes();
        switched += before == E::Cp1252 && doc.encoding() == E::Utf8;
        plain += kind == 0 && before == E::Cp1252 && doc.encoding() == E::Utf8;

        for (const QByteArray &block : utf16Blocks)
            EXPECT_TRUE(saved.contains(block)) << "a UTF-16 block of " << block.size() << " bytes: " << block.toHex(' ').constData();
        const IniDocument again = IniDocument::fromBytes(saved);
        EXPECT_EQ(again.encoding(), doc.encoding());
        for (const Key &k : keys) {
            EXPECT_EQ(doc.value(k.section, k.key), k.value) << qPrintable(k.key);
            EXPECT_EQ(again.value(k.section, k.key), k.value) << qPrintable(k.key);
        }
        // What every other line reads stays, UTF-16 lines and what pieces of them read as included.
        const QStringList now = all(again);
        EXPECT_EQ(now, all(doc));
        for (const QString &entry : read) {
            const QStringView name = QStringView(entry).left(entry.indexOf(QLatin1Char('=')));
            const bool saved = std::any_of(keys.cbegin(), keys.cend(), [&](const Key &k) { return name == k.section + QLatin1Char('|') + k.key; });
            EXPECT_TRUE(saved || now.contains(entry)) << qPrintable(entry);
        }
        if (HasFailure())
            break;
    }
    // The cases the files are for: Windows-1252 files written as UTF-8, by values it cannot hold
    // and by saves that leave the 8-bit text plain ASCII.
    std::printf("[   NOTE   ] %d files, %d of them Windows-1252 written as UTF-8, %d so by plain ASCII values\n", files, switched, plain);
    EXPECT_GT(files, 350);
    EXPECT_GT(switched, 100);
    EXPECT_GT(plain, 20);
}

// A file whose NUL bytes say UTF-16 but tell no byte order (a byte lost midway, so that its
// second half stands the other way round), or UTF-32, is in an encoding that cannot be told:
// nothing is read from it, and nothing is ever written into it, neither in 8-bit text after its
// own nor in anything else. NUL never goes into a file.
TEST_F(ProfileIniTest, AFileWhoseEncodingCannotBeToldIsLeftAsItIs)
{
    const auto raw = []<size_t N>(const char (&text)[N]) { return QByteArray(text, N - 1); };
    const QString half = QStringLiteral("[Settings]\r\nStay Ontop=1\r\nPath=/home/u/PSP\r\n");
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"UTF-16 with a byte lost midway", utf16(half, false, false) + utf16(half, false, false).mid(1)},
        {"big-endian UTF-16 with a byte lost midway", utf16(half, true, false) + utf16(half, true, false).mid(1)},
        {"UTF-32", raw("\0\0\0[\0\0\0S\0\0\0]\0\0\0\r\0\0\0\n")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString f = ini(c.bytes);
        const ProfileIni::Loaded loaded = ProfileIni::load(f);
        EXPECT_TRUE(loaded.unknownEncoding);
        EXPECT_FALSE(loaded.readable);
        EXPECT_TRUE(loaded.doc.isUnknown());
        EXPECT_EQ(loaded.doc.toBytes(), c.bytes);
        EXPECT_FALSE(ProfileIni::read(f, QStringLiteral("Settings"), QStringLiteral("Stay Ontop")));
        QString error;
        EXPECT_FALSE(ProfileIni::write(f, QStringLiteral("Settings"), QStringLiteral("Stay Ontop"), QStringLiteral("0"),
                                       ProfileIni::defaultMode(), false, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("NUL")) && error.contains(f)) << error.toStdString();
        EXPECT_FALSE(ProfileIni::removeSection(f, QStringLiteral("Settings")));
        IniDocument doc = loaded.doc;
        EXPECT_FALSE(doc.setValue(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
        EXPECT_EQ(doc.toBytes(), c.bytes);
        EXPECT_EQ(bytes(), c.bytes);
    }
    // NUL in a name or a value is refused.
    const QString f = ini("[S]\r\nk=1\r\n");
    const QString nul(QChar(0));
    const QString s = QStringLiteral("S"), k = QStringLiteral("k"), v = QStringLiteral("v");
    for (const auto &[section, key, value] : {std::tuple{s, k, v + nul}, std::tuple{s, nul + k, v}, std::tuple{nul, k, v}}) {
        EXPECT_FALSE(IniDocument::refusal(section, key, value).isEmpty());
        EXPECT_FALSE(ProfileIni::write(f, section, key, value));
    }
    EXPECT_EQ(bytes(), QByteArray("[S]\r\nk=1\r\n"));
}

// What was read and is given back unchanged is written back as it was, even a value the writer
// could not write (half of a surrogate pair, a NUL): a save of every key still goes through, and
// a changed value that cannot be written is still refused and changes nothing.
TEST_F(ProfileIniTest, AValueReadAndNotChangedIsWrittenBackAsItWas)
{
    const QString lone = QStringLiteral("12") + QChar(0xD800), nul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    for (const bool mark : {false, true}) {
        SCOPED_TRACE(mark ? "marked" : "no mark");
        const QByteArray before = utf16(QStringLiteral("[Settings]\r\nproduct_id_number=") + lone
                                            + QStringLiteral("\r\nName=") + nul + QStringLiteral("\r\nHide UsbHost=1\r\n"),
                                        false, mark);
        const QString f = ini(before);
        ProfileIni::Loaded loaded = ProfileIni::load(f);
        ASSERT_TRUE(loaded.readable);
        EXPECT_EQ(loaded.doc.value(QStringLiteral("Settings"), QStringLiteral("product_id_number")), lone);
        EXPECT_EQ(loaded.doc.value(QStringLiteral("Settings"), QStringLiteral("Name")), nul);
        // A save of every key, one of them changed.
        QString error;
        ASSERT_TRUE(loaded.doc.setValue(QStringLiteral("Settings"), QStringLiteral("product_id_number"), lone, &error))
            << qPrintable(error);
        ASSERT_TRUE(loaded.doc.setValue(QStringLiteral("Settings"), QStringLiteral("Name"), nul, &error)) << qPrintable(error);
        ASSERT_TRUE(loaded.doc.setValue(QStringLiteral("Settings"), QStringLiteral("Hide UsbHost"), QStringLiteral("0")));
        ASSERT_TRUE(ProfileIni::save(f, loaded.doc, true));
        QByteArray expected = before;
        expected.replace(utf16(QStringLiteral("UsbHost=1"), false, false), utf16(QStringLiteral("UsbHost=0"), false, false));
        EXPECT_EQ(bytes(), expected);
        // Changed, it is refused as before, and the file stays as it is.
        for (const QString &changed : {QChar(0xDC00) + lone, nul + nul}) {
            EXPECT_FALSE(ProfileIni::write(f, QStringLiteral("Settings"), QStringLiteral("Name"), changed,
                                           ProfileIni::defaultMode(), false, &error));
            EXPECT_EQ(error, QStringLiteral("The value of \"Name\" is not valid text."));
        }
        EXPECT_EQ(bytes(), expected);
    }
}

// Every value reads back as it was written, in a file of each encoding, also once read again by
// another reader with the same rules; a value that needs nothing is written as it is.
TEST_F(ProfileIniTest, EveryValueReadsBackAsWritten)
{
    struct Case
    {
        const char *name;
        QString value;
        QString line; // the line written in a new file
    };
    const QString accented = QString::fromUtf8("Pok\xc3\xa9mon \xe6\x97\xa5\xe6\x9c\xac");
    const Case cases[] = {
        {"plain", QStringLiteral("/home/u/PSP"), QStringLiteral("k=/home/u/PSP")},
        {"inner blanks and quotes", QStringLiteral("a \"b\" 'c' d"), QStringLiteral("k=a \"b\" 'c' d")},
        {"empty", QString(), QStringLiteral("k=")},
        {"one quote", QStringLiteral("\""), QStringLiteral("k=\"")},
        {"quote at the start", QStringLiteral("\"a"), QStringLiteral("k=\"a")},
        {"quote at the end", QStringLiteral("a'"), QStringLiteral("k=a'")},
        {"non-ASCII", accented, QStringLiteral("k=") + accented},
        {"trailing blank", QStringLiteral("/home/u/PSP "), QStringLiteral("k=\"/home/u/PSP \"")},
        {"leading blank", QStringLiteral(" x"), QStringLiteral("k=\" x\"")},
        {"tabs", QStringLiteral("\tx\t"), QStringLiteral("k=\"\tx\t\"")},
        {"only blanks", QStringLiteral("   "), QStringLiteral("k=\"   \"")},
        {"double quotes at both ends", QStringLiteral("\"/a b/\""), QStringLiteral("k=\"\"/a b/\"\"")},
        {"single quotes at both ends", QStringLiteral("'x'"), QStringLiteral("k=\"'x'\"")},
        {"just a pair of quotes", QStringLiteral("\"\""), QStringLiteral("k=\"\"\"\"")},
        {"blank outside quotes", QStringLiteral(" \"x\""), QStringLiteral("k=\" \"x\"\"")},
        {"non-breaking space at the end", QStringLiteral("x") + QChar(0xA0), QStringLiteral("k=\"x") + QChar(0xA0) + QStringLiteral("\"")},
    };
    const QByteArray starts[] = {"", "[S]\r\nname=Pok\xe9mon\r\n", "\xFF\xFE", "\xFE\xFF"};
    for (const QByteArray &start : starts) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name + std::string(" in ") + start.toHex().constData());
            const QString f = ini(start);
            ASSERT_TRUE(ProfileIni::write(f, QStringLiteral("S"), QStringLiteral("k"), c.value));
            EXPECT_EQ(ProfileIni::read(f, QStringLiteral("S"), QStringLiteral("k")), c.value);
            ASSERT_TRUE(ProfileIni::write(f, QStringLiteral("S"), QStringLiteral("k"), c.value)); // in place
            const IniDocument doc = IniDocument::fromBytes(bytes());
            EXPECT_EQ(doc.value(QStringLiteral("S"), QStringLiteral("k")), c.value);
            EXPECT_EQ(doc.keys(QStringLiteral("S")).count(QStringLiteral("k")), 1);
            if (start.isEmpty()) {
                EXPECT_EQ(QString::fromUtf8(bytes()), QStringLiteral("[S]\r\n") + c.line + QStringLiteral("\r\n"));
            }
        }
    }
    // The stored form that always has its quotes (the served path's): "" around whatever it is.
    IniDocument doc;
    ASSERT_TRUE(doc.setValue(QStringLiteral("INI"), QStringLiteral("Path"), QStringLiteral("/srv/x/"), nullptr,
                             IniDocument::Quotes::Always));
    ASSERT_TRUE(doc.setValue(QStringLiteral("INI"), QStringLiteral("Blank"), QStringLiteral("/srv/x "), nullptr,
                             IniDocument::Quotes::Always));
    EXPECT_EQ(doc.toBytes(), QByteArray("[INI]\r\nPath=\"/srv/x/\"\r\nBlank=\"/srv/x \"\r\n"));
    EXPECT_EQ(doc.value(QStringLiteral("INI"), QStringLiteral("Blank")), QStringLiteral("/srv/x "));
}

TEST_F(ProfileIniTest, FilesTooLargeToBeSettingsAreNeitherReadNorWritten)
{
    QByteArray big = "[S]\r\nk=1\r\n";
    big += QByteArray(ProfileIni::MaxFileBytes - big.size(), ';');
    const QString f = ini(big);
    EXPECT_EQ(ProfileIni::read(f, QStringLiteral("S"), QStringLiteral("k")), QStringLiteral("1")); // at the limit
    big += '\n';
    ini(big);
    const ProfileIni::Loaded loaded = ProfileIni::load(f);
    EXPECT_TRUE(loaded.exists);
    EXPECT_TRUE(loaded.tooLarge);
    EXPECT_FALSE(loaded.readable);
    EXPECT_EQ(loaded.size, ProfileIni::MaxFileBytes + 1);
    EXPECT_TRUE(loaded.doc.isEmpty());
    EXPECT_FALSE(ProfileIni::read(f, QStringLiteral("S"), QStringLiteral("k")));
    QString error;
    EXPECT_FALSE(ProfileIni::write(f, QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("2"),
                                   ProfileIni::defaultMode(), false, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("too large"))) << qPrintable(error);
    EXPECT_FALSE(ProfileIni::removeSection(f, QStringLiteral("S")));
    EXPECT_FALSE(ProfileIni::removeKey(f, QStringLiteral("S"), QStringLiteral("k")));
    EXPECT_EQ(bytes(), big);

    // A file that says it has no size is read no further than the limit.
    const QString endless = home.file(QStringLiteral("endless.ini"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), endless));
    EXPECT_TRUE(ProfileIni::load(endless).tooLarge);
}

} // namespace

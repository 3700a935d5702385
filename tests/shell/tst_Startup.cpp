#include "DirListBox.h"
#include "DriveListBox.h"
#include "Forms.h"
#include "HostServers.h"
#include "OptionButton.h"
#include "AppPaths.h"
#include "AppSettings.h"
#include "ProfileIni.h"
#include "Prompts.h"
#include "QuitOnSignals.h"
#include "SettingsStore.h"
#include "ShellStartup.h"
#include "ShellTestSupport.h"
#include "StartSteps.h"
#include "ToolProcess.h"
#include "TrayIcons.h"
#include "frmMain.h"
#include "frmOptions.h"
#include "modOntop.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>
#include <QThreadPool>

#include <csignal>

namespace {

class StartUp : public ShellTest
{
protected:
    void leftAloneUntilSaved(const QByteArray &opt, const QString &said);
    // Starts on `opt` (NET Stream=True, Hide UsbHost=1 among its settings), which must be read
    // without a word; then clears "Hide UsbHost" and saves the settings. The file's bytes then.
    QByteArray startAndSaveAChange(const QByteArray &opt);
    void signalAtAStep(quint64 seed);
};

QByteArray StartUp::startAndSaveAChange(const QByteArray &opt)
{
    Prompts::reset();
    Forms::unload(QStringLiteral("frmMain"));
    home.write(QStringLiteral("Opt.ini"), opt);
    frmMain *m = start();
    EXPECT_TRUE(Prompts::shown().isEmpty()) << qPrintable(Prompts::shown().value(0).prompt);
    EXPECT_TRUE(m->Option1[1]->isChecked());
    EXPECT_TRUE(check("Check1")->isChecked());
    check("Check1")->setChecked(false);
    QString error;
    EXPECT_TRUE(options()->Save(&error)) << qPrintable(error);
    return home.read(QStringLiteral("Opt.ini"));
}

} // namespace

TEST_F(StartUp, WithoutOptIniTheWindowStartsPlainWithItsTrayIcon)
{
    // Until the main window has been painted the painting helpers keep to one thread; then the
    // pool has its own limit again.
    const int poolLimit = QThreadPool::globalInstance()->maxThreadCount();
    frmMain *m = start();
    EXPECT_EQ(QThreadPool::globalInstance()->maxThreadCount(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QThreadPool::globalInstance()->maxThreadCount() == poolLimit; }));
    EXPECT_FALSE(QFile::exists(home.optIni()));
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(m->Text1->text(), QString());
    EXPECT_EQ(m->Text2->text(), QStringLiteral("\"/\""));
    EXPECT_FALSE(m->windowIcon().isNull());
    EXPECT_TRUE(TrayIcons::global().isShown(TrayInstance::Main));
    EXPECT_EQ(TrayIcons::global().shownTip(TrayInstance::Main), QStringLiteral("Quorvane"));
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

TEST_F(StartUp, StoredPathsAreTakenAsTheyAre)
{
    // "INI" "Path" in quotes comes back with exactly one pair; the folder is opened as stored.
    const QString games = folder(QStringLiteral("PSP/Games"));
    const QString drive = DriveListBox().driveFor(games);
    const QString below = HostServers::belowRoot(drive, home.file(QStringLiteral("PSP")));
    home.write(QStringLiteral("Opt.ini"),
               QStringLiteral("[Settings]\r\nDir=%1\r\nPath=%2//Games\r\nNET Stream=True\r\n[INI]\r\nPath=\"/srv/x/\"\r\n")
                   .arg(drive, below)
                   .toUtf8());
    frmMain *m = start();
    EXPECT_EQ(m->Text1->text(), QStringLiteral("/srv/x/"));
    EXPECT_EQ(m->Text2->text(), QStringLiteral("\"/srv/x/\""));
    EXPECT_EQ(m->Dir1->path(), games);
    EXPECT_TRUE(m->Option1[1]->isChecked());
    EXPECT_FALSE(m->Option1[0]->isChecked());
    // "\ISO\iso" is not rewritten: a stored "PSP/ISO/iso" opens PSP/ISO/iso when it exists.
    const QString isoIso = folder(QStringLiteral("PSP/ISO/iso"));
    folder(QStringLiteral("PSP/iso"));
    WriteOpt(QStringLiteral("Settings"), QStringLiteral("Path"), below + QStringLiteral("/ISO/iso"));
    Forms::unload(QStringLiteral("frmMain"));
    m = start();
    EXPECT_EQ(m->Dir1->path(), isoIso);
}

TEST_F(StartUp, AutoExecuteThenAutoHideThenTheCommandLine)
{
    env.set("QUORVANE_TOOL_STAY_MS", "-1");
    const QString usb = tool(QStringLiteral("usbhostfs_pc"));
    const QString games = folder(QStringLiteral("Games"));
    const QString drive = DriveListBox().driveFor(games);
    WriteOpt(QStringLiteral("Settings"), QStringLiteral("Dir"), drive);
    WriteOpt(QStringLiteral("Settings"), QStringLiteral("Path"), HostServers::belowRoot(drive, games));
    WriteOpt(QStringLiteral("Settings"), QStringLiteral("USBhostfs"), usb);
    WriteOpt(QStringLiteral("Settings"), QStringLiteral("Hide UsbHost"), QStringLiteral("1"));
    WriteOpt(QStringLiteral("Settings"), QStringLiteral("Hide Quorvane"), QStringLiteral("1")); // "Auto Start/Execute"
    WriteOpt(QStringLiteral("Settings"), QStringLiteral("Auto Start"), QStringLiteral("1"));    // "Auto Hide"
    QStringList seen;
    setCommandLineHandler([&](const QString &line) {
        frmMain *m = Forms::existing<frmMain>(QStringLiteral("frmMain"));
        seen << line;
        EXPECT_FALSE(m->isVisible());
        EXPECT_EQ(ToolProcess::instance().runs(usb).size(), 1);
    });

    const int poolLimit = QThreadPool::globalInstance()->maxThreadCount();
    frmMain *m = start({QStringLiteral("/home/me/My Game.iso")});
    EXPECT_EQ(QThreadPool::globalInstance()->maxThreadCount(), poolLimit); // nothing to paint now

    ASSERT_EQ(seen, QStringList{QStringLiteral("/home/me/My Game.iso")});
    EXPECT_FALSE(m->isVisible());
    EXPECT_TRUE(m->windowState() & Qt::WindowMinimized);
    ASSERT_EQ(ToolProcess::instance().runs(usb).size(), 1);
    EXPECT_EQ(ToolProcess::instance().runs(usb)[0].arguments, QStringList{games});
    EXPECT_TRUE(TrayIcons::global().isShown(TrayInstance::Main));
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

namespace {

QByteArray utf16(const QByteArray &text, bool bigEndian)
{
    QByteArray out;
    for (const char c : text)
        out += bigEndian ? QByteArray(1, '\0') + c : QByteArray(1, c) + '\0';
    return out;
}

} // namespace

// An Opt.ini the start cannot read (too large to be a settings file, or in an encoding that
// cannot be told): said once as the start begins, the start runs on the defaults, and nothing
// the program remembers of its own accord touches the file; the settings window's Save replaces
// it.
void StartUp::leftAloneUntilSaved(const QByteArray &opt, const QString &said)
{
    home.write(QStringLiteral("Opt.ini"), opt);
    frmMain *m = start();
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_EQ(Prompts::shown().front().prompt, RefusedSettingsMessage());
    EXPECT_TRUE(Prompts::shown().front().prompt.contains(said)) << qPrintable(Prompts::shown().front().prompt);
    EXPECT_TRUE(m->Option1[0]->isChecked());
    EXPECT_FALSE(check("Check1")->isChecked());
    // Remembered as the user goes: the transport, then a served folder.
    m->Option1[1]->click();
    const QString games = folder(QStringLiteral("Games"));
    m->Drive1->setDrive(m->Drive1->driveFor(games));
    m->Dir1->setPath(games);
    m->Execute();
    EXPECT_EQ(home.read(QStringLiteral("Opt.ini")), opt);
    EXPECT_EQ(ReadOpt(QStringLiteral("INI"), QStringLiteral("Path")), games);

    check("Check1")->setChecked(true);
    QString error;
    ASSERT_TRUE(options()->Save(&error)) << qPrintable(error);
    const QByteArray saved = home.read(QStringLiteral("Opt.ini"));
    EXPECT_LT(saved.size(), 64 * 1024);
    EXPECT_TRUE(saved.contains("Hide UsbHost=1\r\n"));
    EXPECT_TRUE(saved.contains("NET Stream=True\r\n"));
    EXPECT_TRUE(saved.contains("[INI]\r\nPath=\"" + games.toUtf8() + "\"\r\n")) << saved.constData();
    EXPECT_FALSE(saved.contains('\0'));

    // The next start reads it without a word.
    Prompts::reset();
    Forms::unload(QStringLiteral("frmMain"));
    m = start();
    EXPECT_TRUE(m->Option1[1]->isChecked());
    EXPECT_EQ(m->Dir1->path(), games);
    EXPECT_TRUE(Prompts::shown().isEmpty());
}

TEST_F(StartUp, ATooLargeOptIniIsLeftAloneUntilTheSettingsAreSaved)
{
    QByteArray big = "[Settings]\r\nNET Stream=True\r\nUSB Stream=False\r\nHide UsbHost=1\r\n";
    big += QByteArray(ProfileIni::MaxFileBytes, ';');
    leftAloneUntilSaved(big, QStringLiteral("too large"));
}

// UTF-16 without a mark that lost a byte midway: its second half stands the other way round, so
// its byte order cannot be told. It is not written in a second encoding after its first.
TEST_F(StartUp, AnOptIniWhoseEncodingCannotBeToldIsLeftAloneUntilTheSettingsAreSaved)
{
    const QByteArray half = "[Settings]\r\nNET Stream=True\r\nUSB Stream=False\r\nHide UsbHost=1\r\n";
    leftAloneUntilSaved(utf16(half, false) + utf16(half, false).mid(1), QStringLiteral("NUL bytes"));
}

// An 8-bit Opt.ini with stray NUL bytes (a comment or a key first and a damaged end, a first
// block zeroed by a crash) is 8-bit text: the start reads its settings without a word, and Save
// writes its own keys into it, keeping every section and line it does not write as they were.
TEST_F(StartUp, AnOptIniWithStrayNulBytesIsReadAndSavedWhole)
{
    const QByteArray settings = "[Settings]\r\nKey=1\r\nNET Stream=True\r\nUSB Stream=False\r\nHide UsbHost=1\r\n";
    const QByteArray favourites = "[Favorites]\r\n1=Games\r\n[Links]\r\n1=/srv/games\r\n";
    const QByteArray nul(1, '\0');
    const struct
    {
        const char *what;
        QByteArray first, last;
    } files[] = {
        {"a comment first, NUL bytes at the end", "; my settings\r\n", nul + nul + nul + nul},
        {"a key first, a NUL in a value", "Version=2\r\n", "Bad=a" + nul + "b"},
        {"a first block zeroed", QByteArray(8, '\0') + "\r\n", QByteArray()},
    };
    for (const auto &file : files) {
        SCOPED_TRACE(file.what);
        const QByteArray saved = startAndSaveAChange(file.first + settings + favourites + file.last);
        EXPECT_TRUE(saved.startsWith(file.first + "[Settings]\r\nKey=1\r\nNET Stream=True\r\nUSB Stream=False\r\nHide UsbHost=0\r\n"));
        EXPECT_TRUE(saved.contains(favourites + file.last)) << saved.toStdString();
        EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("Key")), QStringLiteral("1"));
        EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("Hide UsbHost")), QStringLiteral("0"));
        EXPECT_EQ(ReadINI(QStringLiteral("Links"), QStringLiteral("1"), home.optIni()), QStringLiteral("/srv/games"));
    }
}

// A value of Opt.ini the writer cannot write (half of a surrogate pair, a NUL: a UTF-16 file can
// hold them) blocks no Save while the user leaves it as it was: it is written back as it was read.
// Changed into another such value, the Save is refused and says which value, and the file stays.
TEST_F(StartUp, AValueThatCannotBeWrittenBlocksNoSaveUnlessItIsChanged)
{
    const auto utf16Text = [](const QString &text) {
        return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    };
    for (const QString &id : {QStringLiteral("12") + QChar(0xD800), QStringLiteral("1") + QChar(0) + QStringLiteral("2")}) {
        SCOPED_TRACE(id.size() == 3 && id.at(1).isNull() ? "a NUL" : "half a surrogate pair");
        Prompts::reset();
        Forms::unload(QStringLiteral("frmMain"));
        const QString before = QStringLiteral("[Settings]\r\nHide UsbHost=1\r\nproduct_id_number=") + id
            + QStringLiteral("\r\n[Favorites]\r\n1=Games\r\n");
        home.write(QStringLiteral("Opt.ini"), utf16Text(before));
        start();
        EXPECT_TRUE(Prompts::shown().isEmpty());
        EXPECT_EQ(options()->control<QLineEdit>(QStringLiteral("txtID"))->text(), id);

        check("Check1")->setChecked(false);
        QString error;
        ASSERT_TRUE(options()->Save(&error)) << qPrintable(error);
        const QByteArray saved = home.read(QStringLiteral("Opt.ini"));
        QString after = before;
        after.replace(QStringLiteral("Hide UsbHost=1"), QStringLiteral("Hide UsbHost=0"));
        EXPECT_TRUE(saved.startsWith(utf16Text(after.left(after.indexOf(QStringLiteral("[Favorites]"))))));
        EXPECT_TRUE(saved.contains(utf16Text(QStringLiteral("[Favorites]\r\n1=Games\r\n")).mid(2)));
        EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("product_id_number")), id);

        options()->control<QLineEdit>(QStringLiteral("txtID"))->setText(QChar(0xDC00) + id);
        check("Check1")->setChecked(true);
        EXPECT_FALSE(options()->Save(&error));
        EXPECT_TRUE(error.contains(QStringLiteral("The value of \"product_id_number\" is not valid text."))) << qPrintable(error);
        EXPECT_EQ(home.read(QStringLiteral("Opt.ini")), saved);
    }
}

// An Opt.ini in UTF-16 without a byte-order mark (as some editors and tools save it), its values
// Latin or mostly not (Chinese, Cyrillic: most of its units then hold no NUL byte): the start
// reads the settings written in it, and Save writes it back whole, in UTF-16 of the same byte
// order and without a mark, keeping what it does not write (the favourites). Decoded whole, every
// line of what Save wrote is a header or a key, and the settings read back as they were.
TEST_F(StartUp, AnOptIniInUtf16WithoutAMarkIsReadAndSavedAsUtf16)
{
    // Among the Chinese characters 一 (U+4E00) holds a NUL byte, 上 (U+4E0A) a LF, 不 (U+4E0D) a CR.
    const QString chinese = QString::fromUtf8("\xe6\x88\x91\xe7\x9a\x84\xe6\xb8\xb8\xe6\x88\x8f\xe4\xb8\x8b\xe8\xbd\xbd\xe4\xb8\xad"
                                              "\xe5\xbf\x83\xe4\xb8\x80\xe4\xb8\x8a\xe4\xb8\x8d\xe5\xa4\xa7\xe5\x85\xa8");
    const QString cyrillic = QString::fromUtf8("\xd0\x9c\xd0\xbe\xd0\xb8\xd0\x98\xd0\xb3\xd1\x80\xd1\x8b\xd0\x9d\xd0\xb0\xd0\x94\xd0\xb8\xd1\x81\xd0\xba\xd0\xb5");
    const struct
    {
        const char *what;
        QString sound, favourite; // the pop-up sound's path, the first favourite's caption
        bool mostlyNotLatin;
    } files[] = {
        {"Latin", QStringLiteral("/home/u/wav/pop.wav"), QStringLiteral("Games"), false},
        {"values mostly Chinese", QLatin1Char('/') + chinese.repeated(12) + QStringLiteral(".wav"), chinese.repeated(6), true},
        {"values mostly Cyrillic", QLatin1Char('/') + cyrillic.repeated(7) + QStringLiteral(".wav"), cyrillic.repeated(4), true},
    };
    for (const auto &file : files)
    for (const bool be : {false, true}) {
        SCOPED_TRACE(std::string(file.what) + (be ? ", big-endian" : ", little-endian"));
        const QString text = QStringLiteral("[Settings]\r\nNET Stream=True\r\nUSB Stream=False\r\nHide UsbHost=1\r\n"
                                            "Pop_Up Sound Path=")
            + file.sound + QStringLiteral("\r\n[Favorites]\r\n1=") + file.favourite + QStringLiteral("\r\n[Links]\r\n1=/srv/games\r\n");
        qsizetype latin = 0;
        for (const QChar c : text)
            latin += c.unicode() < 0x80;
        EXPECT_EQ(latin < text.size() - latin, file.mostlyNotLatin);

        QStringEncoder encode(be ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
        const QByteArray saved = startAndSaveAChange(encode(text));
        EXPECT_EQ(options()->control<QLineEdit>(QStringLiteral("txtPop_Up"))->text(), file.sound);
        ASSERT_EQ(saved.size() % 2, 0);
        ASSERT_TRUE(saved.startsWith(QByteArray(encode(QStringLiteral("[Settings]\r\n"))))) << "no mark added, same order";
        QStringDecoder decode(be ? QStringConverter::Utf16BE : QStringConverter::Utf16LE, QStringDecoder::Flag::Stateless);
        const QString savedText = decode(saved);
        EXPECT_FALSE(decode.hasError());
        // No line in another encoding: each is a section's header or a key and its value.
        for (const QStringView line : QStringView(savedText).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            EXPECT_TRUE((line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) || line.indexOf(QLatin1Char('=')) > 0)
                << line.toString().toStdString();
        EXPECT_TRUE(savedText.contains(QStringLiteral("\r\nHide UsbHost=0\r\n")));
        EXPECT_TRUE(savedText.contains(QStringLiteral("\r\nNET Stream=True\r\n")));
        EXPECT_TRUE(savedText.contains(QStringLiteral("\r\nPop_Up Sound Path=") + file.sound + QStringLiteral("\r\n")));
        EXPECT_TRUE(savedText.contains(QStringLiteral("[Favorites]\r\n1=") + file.favourite
                                       + QStringLiteral("\r\n[Links]\r\n1=/srv/games\r\n")));
        EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("Hide UsbHost")), QStringLiteral("0"));
        EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("Pop_Up Sound Path")), file.sound);
        EXPECT_EQ(ReadINI(QStringLiteral("Favorites"), QStringLiteral("1"), home.optIni()), file.favourite);
    }
}

// The 110-line Opt.ini the program writes (UTF-8, a value beyond ASCII in it), with two lines
// appended in UTF-16 without a byte-order mark, as a Windows shell's ">>" appends them (little-
// endian; big-endian too), of more Latin characters than the file has lines: it is still 8-bit
// text, and UTF-8. The start reads every setting of it, and Save writes its keys into the 8-bit
// text and keeps the appended lines as they are, at the end (no setting reads them: their keys
// read as 8-bit text hold NUL bytes).
TEST_F(StartUp, AnOptIniWithUtf16LinesAppendedKeepsItsSettings)
{
    QFile fixture(QStringLiteral(QUORVANE_FIXTURES "/Opt-full.ini"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QString sound = QStringLiteral("/opt/sounds/") + QString::fromUtf8("\xe3\x83\x9d\xe3\x83\x83\xe3\x83\x97") + QStringLiteral(".wav");
    // Its served folder one that exists here, and no host server started at the start.
    const QString games = folder(QStringLiteral("Games"));
    const QString drive = DriveListBox().driveFor(games);
    const QByteArray full = fixture.readAll()
                                .replace("Pop_Up Sound Path=/opt/sounds/blocked pop.wav", "Pop_Up Sound Path=" + sound.toUtf8())
                                .replace("Hide Quorvane=1", "Hide Quorvane=0")
                                .replace("Dir=/media\r\n", "Dir=" + drive.toUtf8() + "\r\n")
                                .replace("Path=games/iso", "Path=" + HostServers::belowRoot(drive, games).toUtf8());
    ASSERT_EQ(full.count('\n'), 110);
    const QString source = home.write(QStringLiteral("full.ini"), full);
    const QString appended = QStringLiteral("Last Game=D:\\PSP\\ISO\\Monster Hunter Freedom Unite (USA) (v1.01).iso\r\n"
                                            "Last Folder=D:\\PSP\\ISO\\Jeux fran") + QChar(0xE7)
        + QStringLiteral("ais\\Monster Hunter Freedom Unite\r\n");
    for (const bool be : {false, true}) {
        SCOPED_TRACE(be ? "big-endian" : "little-endian");
        QStringEncoder encode(be ? QStringConverter::Utf16BE : QStringConverter::Utf16LE);
        const QByteArray lines = encode(appended);
        const QByteArray saved = startAndSaveAChange(full + lines);
        EXPECT_EQ(options()->control<QLineEdit>(QStringLiteral("txtPop_Up"))->text(), sound);
        for (const AppSettings::Key &k : AppSettings::keys()) {
            const QString want = k.key == QStringLiteral("Hide UsbHost") ? QStringLiteral("0") : ReadINI(k.section, k.key, source);
            EXPECT_EQ(ReadOpt(k.section, k.key), want) << qPrintable(k.key);
        }
        ASSERT_TRUE(saved.endsWith(lines));
        const QByteArray text = saved.chopped(lines.size());
        EXPECT_FALSE(text.contains('\0'));
        EXPECT_TRUE(text.startsWith(QByteArray(full).replace("Hide UsbHost=1", "Hide UsbHost=0").left(full.indexOf("[ADS]"))));
        const ProfileIni::Loaded again = ProfileIni::load(home.optIni());
        EXPECT_EQ(again.doc.encoding(), IniDocument::Encoding::Utf8);
        EXPECT_FALSE(again.doc.value(QStringLiteral("INI"), QStringLiteral("Last Game")));
    }
}

// A Windows-1252 Opt.ini with two UTF-16 lines appended (little-endian, without a mark, as a
// Windows shell's ">>" appends them), saved from the settings window in the two ways that write
// its 8-bit text anew: a new password where the old one held the 8-bit text's only accented
// letter (the text is then plain ASCII, and UTF-8), and a path of letters outside Windows-1252
// beside one in it (the text goes over to UTF-8). The appended lines are written back byte for
// byte, at the end, and every setting reads what was saved.
TEST_F(StartUp, ASaveWritesTheUtf16LinesAppendedToAnOptIniBackByteForByte)
{
    QFile fixture(QStringLiteral(QUORVANE_FIXTURES "/Opt-full.ini"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QString games = folder(QStringLiteral("Games"));
    const QString drive = DriveListBox().driveFor(games);
    const QByteArray full = fixture.readAll()
                                .replace("Hide Quorvane=1", "Hide Quorvane=0")
                                .replace("Dir=/media\r\n", "Dir=" + drive.toUtf8() + "\r\n")
                                .replace("Path=games/iso", "Path=" + HostServers::belowRoot(drive, games).toUtf8());
    QStringEncoder utf16(QStringConverter::Utf16LE);
    const QByteArray appended = utf16(QStringLiteral("ICO Path=C:\\Ic%1nes\\jeu.ico\r\nNET_IcoPath=C:\\Ic%1nes\\r%2seau.ico\r\n")
                                          .arg(QChar(0xF4))
                                          .arg(QChar(0xE9)));
    ASSERT_TRUE(appended.contains(QByteArray("\xF4\0", 2)));
    const struct
    {
        const char *what;
        QByteArray line, written; // a line of the fixture, and what the Windows-1252 file holds there
        const char *control;
        QString typed;
        const char *key;
    } cases[] = {
        {"the password, the only accented letter", "NET Password=open sesame", "NET Password=secr\xE9t", "txtPassword",
         QStringLiteral("secret"), "NET Password"},
        {"a path outside Windows-1252", "Pop_Up Sound Path=/opt/sounds/blocked pop.wav",
         "Pop_Up Sound Path=C:\\Jeux\\Caf\xE9 PSP\\ISO\\blocked pop.wav", "txtPop_Up",
         QStringLiteral("/home/me/") + QString::fromUtf8("\xC5\x81\xC3\xB3\x64\xC5\xBA") + QStringLiteral("/ISO/blocked pop.wav"),
         "Pop_Up Sound Path"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray eightBit = QByteArray(full).replace(c.line, c.written);
        ASSERT_NE(eightBit, full);
        const QString source = home.write(QStringLiteral("source.ini"), eightBit);
        Prompts::reset();
        Forms::unload(QStringLiteral("frmMain"));
        home.write(QStringLiteral("Opt.ini"), eightBit + appended);
        ASSERT_NE(start(), nullptr);
        EXPECT_TRUE(Prompts::shown().isEmpty()) << qPrintable(Prompts::shown().value(0).prompt);
        EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QLatin1String(c.key)), ReadINI(QStringLiteral("Settings"), QLatin1String(c.key), source));
        options()->control<QLineEdit>(QLatin1String(c.control))->setText(c.typed);
        QString error;
        ASSERT_TRUE(options()->Save(&error)) << qPrintable(error);

        const QByteArray saved = home.read(QStringLiteral("Opt.ini"));
        ASSERT_TRUE(saved.endsWith(appended)) << saved.right(appended.size() + 16).toHex(' ').constData();
        EXPECT_FALSE(saved.chopped(appended.size()).contains('\0'));
        const ProfileIni::Loaded again = ProfileIni::load(home.optIni());
        EXPECT_EQ(again.doc.encoding(), IniDocument::Encoding::Utf8);
        for (const AppSettings::Key &k : AppSettings::keys()) {
            const QString want = k.key == QLatin1String(c.key) ? c.typed : ReadINI(k.section, k.key, source);
            EXPECT_EQ(ReadOpt(k.section, k.key), want) << qPrintable(k.key);
        }
    }
}

// A start with a signal (SIGTERM, raised by the step seam) as it reaches a step of a random
// number (a number past the last step lets the start run whole): what each later step makes (the
// settings it reads, the record folder, the window on top, the served folder restored, the tray
// icon, the served folder's server started and Opt.ini written by it, the window hidden or shown,
// the command line's image opened) never comes, and nothing else is made in the program folder;
// what the steps before it made stays. The seed and the steps are named on a failure.
void StartUp::signalAtAStep(quint64 seed)
{
    QRandomGenerator random(seed);
    // Some 130 steps (the settings loader's statements most of them): about one start in eight
    // runs whole.
    const int at = int(random.bounded(150));
    const bool autoHide = random.bounded(2) == 1;

    env.set("QUORVANE_TOOL_STAY_MS", "-1");
    const QString usb = tool(QStringLiteral("usbhostfs_pc"));
    const QString games = folder(QStringLiteral("Games"));
    const QString drive = DriveListBox().driveFor(games);
    const QByteArray opt = QStringLiteral("[Settings]\r\nDir=%1\r\nPath=%2\r\nUSBhostfs=%3\r\nHide UsbHost=1\r\n"
                                          "Hide Quorvane=1\r\nAuto Start=%4\r\nStay Ontop=0\r\n[INI]\r\nPath=\"/srv/x/\"\r\n")
                               .arg(drive, HostServers::belowRoot(drive, games), usb, autoHide ? QStringLiteral("1") : QStringLiteral("0"))
                               .toUtf8();
    home.write(QStringLiteral("Opt.ini"), opt);
    QDir(AppPaths::recordFolder()).removeRecursively();
    const QStringList before = QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    const qsizetype serversBefore = ToolProcess::instance().runs(usb).size();
    bool opened = false;
    setCommandLineHandler([&](const QString &) { opened = true; });

    QuitOnSignals();
    const auto forget = qScopeGuard([] {
        StartSteps::setWatch(nullptr);
        ForgetQuitSignals();
    });
    QStringList reached;
    StartSteps::setWatch([&](const char *name) {
        if (reached.size() == at)
            std::raise(SIGTERM);
        reached << QString::fromLatin1(name);
    });
    frmMain *m = start({QStringLiteral("/home/me/My Game.iso")});
    StartSteps::setWatch(nullptr);
    ASSERT_NE(m, nullptr);

    const bool signalled = at < reached.size();
    const auto stepRan = [&](const char *step) { return reached.mid(0, at).contains(QLatin1String(step)); };
    SCOPED_TRACE(QStringLiteral("seed %1: the signal at step %2 of %3 (%4); the steps from there on: %5")
                     .arg(seed)
                     .arg(at)
                     .arg(reached.size())
                     .arg(signalled ? reached.at(at) : QStringLiteral("none, the start ran whole"))
                     .arg(reached.mid(at).join(QStringLiteral(", ")))
                     .toStdString());
    EXPECT_EQ(QuitSignalled(), signalled);

    const bool served = stepRan("Auto Start/Execute");
    // "Stay Ontop" is ticked until its stored "0" is read.
    const bool onTop = AppSettings::get().Check4.ticked();
    const struct
    {
        const char *what;
        bool seen, expected;
    } effects[] = {
        {"\"Stay Ontop\" read", !onTop, stepRan("Stay Ontop")},
        {"the record folder", QDir(AppPaths::recordFolder()).exists(), stepRan("record folder")},
        {"the window on top", IsOnTop(m), onTop && stepRan("stay on top")},
        {"the served path", m->Text1->text() == QStringLiteral("/srv/x/"), stepRan("served path")},
        {"the served folder", m->Dir1->path() == games, stepRan("served folder")},
        {"the tray icon", TrayIcons::global().isShown(TrayInstance::Main), stepRan("tray icon")},
        {"the served folder's server", ToolProcess::instance().runs(usb).size() > serversBefore, served},
        {"the window hidden", bool(m->windowState() & Qt::WindowMinimized), stepRan("Auto Hide")},
        {"the command line's image", opened, stepRan("command line")},
        {"the window shown", m->isVisible(), stepRan("show")},
    };
    for (const auto &effect : effects)
        EXPECT_EQ(effect.seen, effect.expected) << effect.what;

    // Nothing else is made or written: Opt.ini is written only by the served folder's start,
    // which also starts its server (its log and the folder of tool logs).
    if (!served) {
        EXPECT_EQ(home.read(QStringLiteral("Opt.ini")), opt);
    }
    QStringList made = QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &name : before)
        made.removeAll(name);
    made.removeAll(QStringLiteral("Game Record"));
    if (served) {
        made.removeAll(QStringLiteral("tool.log"));
        made.removeIf([](const QString &name) { return name.startsWith(QStringLiteral("quorvane-tools-")); });
    }
    EXPECT_TRUE(made.isEmpty()) << made.join(QStringLiteral(", ")).toStdString();
}

// A signal at any step of the start lets no later step run (see signalAtAStep): 64 starts, each
// a fresh program, from seeds QUORVANE_SEED (else a fixed one) and on.
TEST_F(StartUp, ASignalAtAnyStepLetsNoLaterStepOfTheStartRun)
{
    const quint64 base = qEnvironmentVariableIsSet("QUORVANE_SEED") ? qEnvironmentVariable("QUORVANE_SEED").toULongLong() : 20261214u;
    for (quint64 round = 0; round < 64 && !HasFailure(); ++round) {
        if (round > 0) {
            TearDown();
            SetUp();
        }
        signalAtAStep(base + round);
    }
}

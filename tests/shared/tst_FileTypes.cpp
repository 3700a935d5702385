/*
 * Checks that file types are registered with the desktop through XDG files in a temporary home: a
 * MIME package, one .desktop entry per type, icons, and default lines in mimeapps.list, along with
 * keys read back through ReadExt using backslash-separated paths. The data, config and desktop
 * helpers read those files under the home's xdg folders, and queryDefault asks xdg-mime which
 * handler is the default. Checks that need system tools run only when the tool is found, so the
 * tests also pass on machines without it.
 */
#include "FileTypes.h"
#include "Prompts.h"
#include "TestSupport.h"
#include "ToolTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace {

// The program path contains a space, so every written command line must quote it.
const QString kProgram = QStringLiteral("/opt/PSP Quorvane/quorvane");

class FileTypesTest : public HomeTest
{
protected:
    FileTypesTest() { Prompts::reset(); }
    QByteArray data(const QString &relative) const { return home.read(QStringLiteral("xdg/data/") + relative); }
    QByteArray config(const QString &relative) const { return home.read(QStringLiteral("xdg/config/") + relative); }
    QByteArray desktop(const QString &cls) const { return data(QStringLiteral("applications/quorvane-%1.desktop").arg(cls)); }

    // `xdg-mime query default` as the desktop would answer it (empty when xdg-utils is missing).
    static QString queryDefault(const QString &mime)
    {
        // When xdg-mime is missing, a marker text is returned instead of an empty string, so
        // callers can tell "no tool" apart from "no answer" and skip the check.
        const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
        if (xdgMime.isEmpty())
            return QStringLiteral("(no xdg-mime)");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The desktop session variables are removed so xdg-mime takes its generic lookup through
        // mimeapps.list rather than a desktop-specific tool.
        env.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
        env.remove(QStringLiteral("KDE_FULL_SESSION"));
        env.remove(QStringLiteral("GNOME_DESKTOP_SESSION_ID"));
        p.setProcessEnvironment(env);
        p.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mime});
        // Waits at most ten seconds; whatever output arrived by then is what gets compared.
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
};

} // namespace

TEST_F(FileTypesTest, BuiltInTypesRegisterWithTheDesktop)
{
    RegisterBuiltInTypes({QStringLiteral("ISO"), QStringLiteral("CSO")}, TypeIconFolder(), kProgram);

    // The entries the program has always written, with the real content type.
    EXPECT_EQ(ReadExt(QStringLiteral(".ISO"), QString()), QStringLiteral("ISOfile"));
    // Both the key and the value name are matched in any letter case: ".iso" with "content type"
    // and ".CSO" with "Content Type" both read back.
    EXPECT_EQ(ReadExt(QStringLiteral(".iso"), QStringLiteral("content type")), QStringLiteral("application/x-cd-image"));
    EXPECT_EQ(ReadExt(QStringLiteral(".CSO"), QStringLiteral("Content Type")), QStringLiteral("application/x-compressed-iso"));
    EXPECT_EQ(ReadExt(QStringLiteral("ISOfile"), QString()), QStringLiteral("Standard ISO Image file"));
    EXPECT_EQ(ReadExt(QStringLiteral("CSOfile\\DefaultIcon"), QString()), QDir(TypeIconFolder()).filePath(QStringLiteral("CSO.png")));
    // The Open key has an empty default value; the quoted program and %1 live in its command
    // subkey.
    EXPECT_EQ(ReadExt(QStringLiteral("ISOfile\\Shell\\Open"), QString()), QString());
    EXPECT_EQ(ReadExt(QStringLiteral("ISOfile\\Shell\\Open\\command"), QString()),
              QStringLiteral("\"/opt/PSP Quorvane/quorvane\" \"%1\""));

    const QString package = QString::fromUtf8(data(QStringLiteral("mime/packages/quorvane.xml")));
    EXPECT_TRUE(package.contains(QStringLiteral("<mime-type type=\"application/x-quorvane-isofile\">")));
    EXPECT_TRUE(package.contains(QStringLiteral("<comment>Compressed ISO Image file</comment>")));
    EXPECT_TRUE(package.contains(QStringLiteral("<sub-class-of type=\"application/x-cd-image\"/>")));
    EXPECT_TRUE(package.contains(QStringLiteral("<glob pattern=\"*.cso\" weight=\"90\"/>")));
    EXPECT_FALSE(package.contains(QStringLiteral("text/plain")));

    const QString entry = QString::fromUtf8(desktop(QStringLiteral("isofile")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"/opt/PSP Quorvane/quorvane\" %f\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nMimeType=application/x-quorvane-isofile;\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nIcon=") + QDir(TypeIconFolder()).filePath(QStringLiteral("ISO.png"))));
    EXPECT_FALSE(entry.contains(QStringLiteral("Actions=")));
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("xdg/data/icons/hicolor/32x32/mimetypes/application-x-quorvane-csofile.png"))));

    const QString mimeapps = QString::fromUtf8(config(QStringLiteral("mimeapps.list")));
    EXPECT_TRUE(mimeapps.contains(QStringLiteral("[Default Applications]\napplication/x-quorvane-csofile=quorvane-csofile.desktop\n"
                                                 "application/x-quorvane-isofile=quorvane-isofile.desktop\n")));

    // globs2 exists only after update-mime-database has run over the package, so this check
    // depends on the tool.
    if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()) {
        EXPECT_TRUE(data(QStringLiteral("mime/globs2")).contains("90:application/x-quorvane-isofile:*.iso"));
    }
    const QString answer = queryDefault(QStringLiteral("application/x-quorvane-isofile"));
    if (answer != QLatin1String("(no xdg-mime)")) {
        EXPECT_EQ(answer, QStringLiteral("quorvane-isofile.desktop"));
    }

    // Registering again writes the same again; nothing accumulates.
    const QByteArray before = data(QStringLiteral("mime/packages/quorvane.xml")) + desktop(QStringLiteral("isofile"))
        + config(QStringLiteral("mimeapps.list"));
    // Registering only ISO this time leaves the CSO entries from the first call in place, which is
    // why all three files still match byte for byte.
    RegisterBuiltInTypes({QStringLiteral("ISO")}, TypeIconFolder(), kProgram);
    EXPECT_EQ(data(QStringLiteral("mime/packages/quorvane.xml")) + desktop(QStringLiteral("isofile"))
                  + config(QStringLiteral("mimeapps.list")),
              before);
}

TEST_F(FileTypesTest, ExtraVerbsBecomeDesktopActions)
{
    RegisterBuiltInTypes({QStringLiteral("ISO")}, TypeIconFolder(), kProgram);
    // The extra verb's command has two spaces between the program and %1, where Open has one. The
    // desktop action still uses %f.
    AddBuiltInVerbs({QStringLiteral("ISO")}, kProgram);
    EXPECT_EQ(ReadExt(QStringLiteral("ISOfile\\Shell\\Compress ISO Image"), QString()), QStringLiteral("Compress ISO Image"));
    EXPECT_EQ(ReadExt(QStringLiteral("ISOfile\\Shell\\Compress ISO Image\\command"), QString()),
              QStringLiteral("\"/opt/PSP Quorvane/quorvane\"  \"%1\""));
    const QString entry = QString::fromUtf8(desktop(QStringLiteral("isofile")));
    EXPECT_TRUE(entry.contains(QStringLiteral("Actions=verb1;\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("[Desktop Action verb1]\nName=Compress ISO Image\n"
                                              "Exec=\"/opt/PSP Quorvane/quorvane\" %f\n")));

    // No ticked row: nothing at all.
    TempHome other;
    // Both registrations get empty lists. The checks look only at the second home's xdg folders,
    // which must stay empty.
    RegisterBuiltInTypes({}, TypeIconFolder(), kProgram);
    AddBuiltInVerbs({}, kProgram);
    EXPECT_TRUE(QDir(other.file(QStringLiteral("xdg/data"))).isEmpty());
    EXPECT_TRUE(QDir(other.file(QStringLiteral("xdg/config"))).isEmpty());
}

TEST_F(FileTypesTest, CustomExtensionsAreCheckedBeforeRegistering)
{
    const QString icon = home.file(QStringLiteral("my.png"));
    // Entries are split on colons, with blanks and a leading dot dropped and empty entries
    // skipped, so "bin: .img :" registers bin and img.
    EXPECT_EQ(RegisterCustomExtensions(QStringLiteral("bin: .img :"), icon, kProgram),
              (QStringList{QStringLiteral("bin"), QStringLiteral("img")}));
    EXPECT_TRUE(Prompts::shown().isEmpty());
    EXPECT_EQ(ReadExt(QStringLiteral("binfile"), QString()), QStringLiteral("Open With"));
    EXPECT_EQ(ReadExt(QStringLiteral("imgfile\\DefaultIcon"), QString()), icon);

    // Blanks inside, separators, stray colons: registered nothing, named in one box.
    EXPECT_EQ(RegisterCustomExtensions(QStringLiteral("a b:x/y::c;d:..:7z"), icon, kProgram), QStringList{QStringLiteral("7z")});
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(Prompts::shown().first().prompt.startsWith(QStringLiteral("Not registered: \"a b\", \"x/y\", \"c;d\", \"..\"")));
    for (const char *key : {".a b", ".x/y", ".", "file", ".c;d"})
        EXPECT_FALSE(ReadExt(QLatin1String(key), QString())) << key;

    // Nothing typed, or no program: a word, nothing registered.
    Prompts::reset();
    EXPECT_TRUE(RegisterCustomExtensions(QStringLiteral(" : "), icon, kProgram).isEmpty());
    // An empty program path refuses registration with a prompt of its own, which makes two prompts
    // in all with the blank input above.
    EXPECT_TRUE(RegisterCustomExtensions(QStringLiteral("nrg"), icon, QString()).isEmpty());
    EXPECT_EQ(Prompts::shown().size(), 2);
    EXPECT_FALSE(ReadExt(QStringLiteral(".nrg"), QString()));
    // A program path containing a double quote is refused outright.
    EXPECT_FALSE(AddExt(QStringLiteral("nrg"), QStringLiteral("x"), icon, QStringLiteral("/a\"b")));

    // Dots are dropped from the key, so .tar.gz becomes targz. A plus sign is kept, but a
    // backslash or a non-ASCII letter makes the key fail.
    EXPECT_EQ(ExtensionKey(QStringLiteral(".tar.gz")), QStringLiteral("targz"));
    EXPECT_EQ(ExtensionKey(QStringLiteral("c++")), QStringLiteral("c++"));
    EXPECT_FALSE(ExtensionKey(QStringLiteral("a\\b")));
    EXPECT_FALSE(ExtensionKey(QStringLiteral("é")));
}

TEST_F(FileTypesTest, ProgramPathsAreQuotedForTheDesktopAndOtherAssociationsStay)
{
    home.write(QStringLiteral("xdg/config/mimeapps.list"),
               "[Added Associations]\ntext/plain=gedit.desktop;\n\n"
               "[Default Applications]\ntext/plain=gedit.desktop\n\n[Removed Associations]\nimage/png=x.desktop;\n");
    // The path holds a space, a dollar sign, a percent sign, a backslash and backquotes, and each
    // of these needs escaping in an Exec line.
    const QString odd = QStringLiteral("/tmp/my $HOME/100%/a\\b/`run`");
    ASSERT_TRUE(AddExt(QStringLiteral("pbp"), QStringLiteral("Open With"), QString(), odd));
    const QString entry = QString::fromUtf8(desktop(QStringLiteral("pbpfile")));
    // In the file, $ and ` carry two backslashes, a backslash becomes four and % becomes %%. This
    // is the Exec quoting escape, doubled again by the desktop file's own string escaping.
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=\"/tmp/my \\\\$HOME/100%%/a\\\\\\\\b/\\\\`run\\\\`\" %f\n"))) << qPrintable(entry);
    EXPECT_FALSE(entry.contains(QStringLiteral("Icon=")));
    // Lines of other programs in all three sections stay as they were. The new line is added at
    // the end of Added Associations and Default Applications, and Removed Associations is left
    // alone.
    EXPECT_EQ(QString::fromUtf8(config(QStringLiteral("mimeapps.list"))),
              QStringLiteral("[Added Associations]\ntext/plain=gedit.desktop;\n"
                             "application/x-quorvane-pbpfile=quorvane-pbpfile.desktop;\n\n"
                             "[Default Applications]\ntext/plain=gedit.desktop\n"
                             "application/x-quorvane-pbpfile=quorvane-pbpfile.desktop\n\n"
                             "[Removed Associations]\nimage/png=x.desktop;\n"));
}

// A data folder named like an option (a relative XDG_DATA_HOME, which Qt takes as it is) reaches
// the desktop's tools as a whole path.
TEST_F(FileTypesTest, TheDesktopToolsGetTheirFoldersAsWholePaths)
{
    const QString tools = home.file(QStringLiteral("tools"));
    QDir().mkpath(tools);
    // Both desktop tools are installed from TestTool into a private folder, and each run is logged
    // with its arguments.
    TestTool::install(tools, QStringLiteral("update-mime-database"));
    TestTool::install(tools, QStringLiteral("update-desktop-database"));
    const QString log = home.file(QStringLiteral("tool.log"));
    const QString before = QDir::currentPath();
    QString here;
    {
        ScopedToolEnv env;
        env.set("QUORVANE_TOOL_LOG", log.toLocal8Bit());
        env.set("XDG_DATA_HOME", "-data");
        SetDesktopToolsPath(tools);
        ASSERT_TRUE(QDir::setCurrent(home.path()));
        // The current folder is read back after setCurrent, so the expected paths use the same
        // form the program sees.
        here = QDir::currentPath();
        RegisterBuiltInTypes({QStringLiteral("ISO")}, TypeIconFolder(), kProgram);
        QDir::setCurrent(before);
        // The tool path and the current folder are reset inside the scope, before the environment
        // is restored, so later tests use the normal tools and folder.
        SetDesktopToolsPath(QString());
    }
    const auto runs = TestTool::readLog(log);
    // Exactly one run per tool: the MIME database folder first, then the applications folder.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].args, QStringList{here + QStringLiteral("/-data/mime")});
    EXPECT_EQ(runs[1].args, QStringList{here + QStringLiteral("/-data/applications")});
}

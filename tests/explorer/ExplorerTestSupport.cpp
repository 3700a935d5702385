/*
 * Builds a fresh test tree for each explorer test and supplies helpers for driving and inspecting
 * its windows. SetUp resets the forms and dialogs, registers the windows, creates a computer
 * folder and a stick folder with known files, and writes both roots into the settings. explorer()
 * then gets the window and sets two checks only if it is not yet loaded. The row helpers look up
 * rows by their column-0 text. The prompt helpers read what Prompts recorded, and a global
 * environment resets Forms once after every test has run.
 */
#include "ExplorerTestSupport.h"

#include "CommonDialog.h"
#include "CsoForms.h"
#include "ExplorerForms.h"
#include "FileTransfer.h"
#include "Forms.h"
#include "FormsTestSupport.h"
#include "AppSettings.h"
#include "ProfileIni.h"
#include "Prompts.h"
#include "SettingsStore.h"
#include "SharedForms.h"
#include "ShellForms.h"
#include "TextHelpers.h"
#include "WebSearch.h"
#include "frmGameApp.h"
#include "frmGameAppMnu.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTreeWidget>

namespace {

// Windows go before the application does.
class ExplorerEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { Forms::reset(); }
};

// Keeping the returned pointer in a namespace-scope constant makes the registration run during
// static initialisation, before main; googletest owns the environment and deletes it.
const auto *const g_environment = ::testing::AddGlobalTestEnvironment(new ExplorerEnvironment);

} // namespace

void ExplorerTest::SetUp()
{
    // Resetting first means that registrations and dialogs left by an earlier test in the same
    // process cannot leak into this one.
    resetFormsAndDialogs();
    SetDelayMsPerCount(0);
    // Tests may shrink the chunk size to force multi-chunk copies, so each test starts from 1 MiB
    // and TearDown restores it.
    FileTransfer::setChunkSize(1024 * 1024);
    // The stub reports every URL as opened, so no browser is started; TearDown clears it again.
    WebSearch::setUrlOpener([](const QUrl &) { return true; });
    registerSharedForms();
    registerShellForms();
    registerCsoForms();
    registerExplorerForms();
    comp = folder(QStringLiteral("comp"));
    psp = folder(QStringLiteral("psp"));
    folder(QStringLiteral("comp/Games"));
    file(QStringLiteral("comp/Games/readme.txt"), "hello");
    // 2500 bytes, which the info pane shows as 2500 / 1024 = 2.44 KB.
    file(QStringLiteral("comp/GAME.ISO"), QByteArray(2500, 'g'));
    file(QStringLiteral("comp/song.mp3"), "ID3");
    folder(QStringLiteral("psp/ISO"));
    folder(QStringLiteral("psp/PSP/GAME/Homebrew"));
    file(QStringLiteral("psp/PSP/GAME/Homebrew/EBOOT.PBP"), "PBP");
    // This is the only picture the tree starts with; its red fill lets a test recognise it by
    // pixel colour.
    picture(QStringLiteral("psp/PSP/SAVEDATA/ULUS10041/ICON0.PNG"), QSize(144, 80), Qt::red);
    folder(QStringLiteral("psp/PSP/GAME/ULUS10041"));
    setRoots(comp, psp);
}

void ExplorerTest::TearDown()
{
    resetFormsAndDialogs();
    WebSearch::setUrlOpener(nullptr);
    FileTransfer::setChunkSize(1024 * 1024);
}

void ExplorerTest::setRoots(const QString &c, const QString &p)
{
    WriteOpt(QStringLiteral("Settings"), QStringLiteral("Browse Dir"), c);
    WriteOpt(QStringLiteral("Settings"), QStringLiteral("Xpsp"), p);
}

frmGameApp *ExplorerTest::explorer()
{
    // The live settings the explorer reads: space check on, the window stays during copies.
    if (!Forms::isLoaded(QStringLiteral("frmGameApp"))) {
        // When the window is already loaded, these are left alone, so a test's own changes made
        // after loading are not overwritten.
        AppSettings::setCheck(AppSettings::Field::chkFreeSpace, 1);
        AppSettings::setCheck(AppSettings::Field::chkHide_Explore, 0);
    }
    return frmGameApp::get();
}

frmGameAppMnu *ExplorerTest::menus()
{
    return frmGameAppMnu::get();
}

QString ExplorerTest::file(const QString &relative, const QByteArray &content)
{
    return home.write(relative, content);
}

QString ExplorerTest::sized(const QString &relative, qint64 size)
{
    QByteArray data(size, '\0');
    // Byte i is 'a' + i % 26, so byte 0 is 'a' and byte 27 is 'b', which makes copied content
    // comparable byte for byte.
    for (qint64 i = 0; i < size; ++i)
        data[i] = char('a' + i % 26);
    return home.write(relative, data);
}

QString ExplorerTest::folder(const QString &relative)
{
    const QString path = home.file(relative);
    QDir().mkpath(path);
    // The canonical path with a trailing slash lets callers append names directly, as in comp +
    // "song.mp3"; mkpath has just made the folder, so canonicalPath has something to resolve.
    return QDir(path).canonicalPath() + QLatin1Char('/');
}

QString ExplorerTest::picture(const QString &relative, QSize size, Qt::GlobalColor colour)
{
    const QString path = home.file(relative);
    // The picture's parent folders, such as SAVEDATA/ULUS10041, are created here because nothing
    // else makes them.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "PNG");
    return path;
}

QTreeWidgetItem *ExplorerTest::row(QTreeWidget *list, const QString &name)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == name)
            return list->topLevelItem(i);
    return nullptr;
}

QStringList ExplorerTest::names(QTreeWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(0);
    return out;
}

void ExplorerTest::select(QTreeWidget *list, const QString &name)
{
    QTreeWidgetItem *r = row(list, name);
    // A failed ASSERT inside this void helper returns only from the helper; the failure is still
    // recorded against the test, with the missing name.
    ASSERT_NE(r, nullptr) << name.toStdString();
    list->setCurrentItem(r);
    r->setSelected(true);
}

void ExplorerTest::tickRow(QTreeWidget *list, const QString &name, bool on)
{
    QTreeWidgetItem *r = row(list, name);
    ASSERT_NE(r, nullptr) << name.toStdString();
    r->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

bool ExplorerTest::errorShown(const QString &module, const QString &procedure)
{
    // The trailing "\r\n" on each check stops a short name from matching as a prefix of a longer
    // module or function name in the same prompt.
    for (const Prompts::Shown &s : Prompts::shown())
        if (s.prompt.contains(QStringLiteral("Module: ") + module + QStringLiteral("\r\n"))
            && s.prompt.contains(QStringLiteral("Function: ") + procedure + QStringLiteral("\r\n")))
            return true;
    return false;
}

QString ExplorerTest::lastPrompt()
{
    return Prompts::shown().isEmpty() ? QString() : Prompts::shown().constLast().prompt;
}

void ExplorerTest::tick(AppSettings::Field field, bool on)
{
    AppSettings::setCheck(field, on ? 1 : 0);
}

/*
 * Gives each shell test a fresh start on top of the tool fixture. SetUp resets forms and dialogs,
 * registers the shared and shell forms, clears the settings loader, command-line handler and
 * volume source, sets the tool grace period and pretends that a tray exists. TearDown undoes these
 * and gathers the process ids of every installed tool still running before the base TearDown.
 * Helpers reach the settings window's controls by name, make folders and files in the test's home,
 * install tools, and search the prompt log for an error box.
 */
#include "FormsTestSupport.h"
#include "ShellTestSupport.h"

#include "CommonDialog.h"
#include "DriveListBox.h"
#include "Forms.h"
#include "Prompts.h"
#include "SharedForms.h"
#include "ShellForms.h"
#include "ShellStartup.h"
#include "ToolProcess.h"
#include "TrayIcons.h"
#include "frmMain.h"
#include "frmOptions.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>

namespace {

// Windows of the shell go before the application does.
class ShellEnvironment : public ::testing::Environment
{
public:
    void TearDown() override
    {
        Forms::reset();
    }
};

// The call runs during static initialisation; googletest takes ownership of the environment, whose
// TearDown runs once after all tests.
const auto *const g_shellEnvironment = ::testing::AddGlobalTestEnvironment(new ShellEnvironment);

} // namespace

void ShellTest::SetUp()
{
    ToolTestBase::SetUp();
    resetFormsAndDialogs();
    registerSharedForms();
    registerShellForms();
    // Clearing these seams means that a test gets a settings loader, command-line handler or
    // volume source only if it sets one itself.
    setSettingsLoader(nullptr);
    setCommandLineHandler(nullptr);
    DriveListBox::setVolumeSource(nullptr);
    ToolProcess::instance().setGracePeriod(300);
    // The main window goes to the tray as designed; tests of a desktop without one say so.
    TrayIcons::pretendTrayForTests(true);
}

void ShellTest::TearDown()
{
    for (TrayInstance t : {TrayInstance::Main, TrayInstance::UsbHost, TrayInstance::NetHost,
                           TrayInstance::Ciso, TrayInstance::CisoPlus})
        TrayIcons::global().remove(t);
    Forms::reset();
    setSettingsLoader(nullptr);
    setCommandLineHandler(nullptr);
    setCommandLine(QString());
    DriveListBox::setVolumeSource(nullptr);
    // std::nullopt removes the pretend tray that SetUp set.
    TrayIcons::pretendTrayForTests(std::nullopt);
    // The id of each run of each installed tool is added to `pids` before ToolTestBase::TearDown
    // runs.
    for (const QString &program : std::as_const(tools))
        for (qint64 pid : ToolProcess::instance().runningPids(program))
            pids.append(pid);
    ToolTestBase::TearDown();
}

frmMain *ShellTest::start(const QStringList &arguments)
{
    frmMain *main = startShell(arguments);
    EXPECT_NE(main, nullptr);
    return main;
}

frmOptions *ShellTest::options()
{
    return frmOptions::instance();
}

QCheckBox *ShellTest::check(const char *name)
{
    auto *c = options()->control<QCheckBox>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

FieldLabel *ShellTest::label(const char *name)
{
    // dynamic_cast turns a control of any other type into null, which fails the check.
    auto *l = dynamic_cast<FieldLabel *>(options()->control(QLatin1String(name)));
    EXPECT_NE(l, nullptr) << name;
    return l;
}

void ShellTest::tick(const char *name, bool on)
{
    check(name)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void ShellTest::setCaption(const char *name, const QString &text)
{
    label(name)->setText(text);
}

QString ShellTest::folder(const QString &relative)
{
    const QString path = home.file(relative);
    // mkpath also creates missing parents and succeeds on a folder that already exists.
    QDir().mkpath(path);
    return path;
}

QString ShellTest::file(const QString &relative, const QByteArray &content)
{
    return home.write(relative, content);
}

QString ShellTest::tool(const QString &name)
{
    // Installed under the home's tools folder and added to `tools`, so that TearDown finds its
    // runs.
    const QString path = TestTool::install(home.file(QStringLiteral("tools")), name);
    tools.append(path);
    return path;
}

bool ShellTest::errorShown(const QString &module, const QString &procedure)
{
    // Both lines must match up to their "\r\n", so module "frm" does not match the line "Module:
    // frmMenu\r\n".
    for (const Prompts::Shown &s : Prompts::shown())
        if (s.prompt.contains(QStringLiteral("Module: ") + module + QStringLiteral("\r\n"))
            && s.prompt.contains(QStringLiteral("Function: ") + procedure + QStringLiteral("\r\n")))
            return true;
    return false;
}

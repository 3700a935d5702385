#include "ShellTestSupport.h"

#include "CommonDialog.h"
#include "DriveListBox.h"
#include "Forms.h"
#include "Prompts.h"
#include "SettingsStore.h"
#include "ShellForms.h"
#include "ShellStartup.h"
#include "ToolProcess.h"
#include "TrayIcons.h"
#include "frmMain.h"
#include "ucSlider.h"
#include "ucUpDownBox.h"

#include <QDir>
#include <QLineEdit>
#include <QRadioButton>

FakeOptions::FakeOptions()
{
    setObjectName(QStringLiteral("frmOptions"));
    const char *boxes[] = {"Check1", "Check9", "chkUSBSystray", "chkNETSystray", "chkUSB", "chkNET",
                           "chkISO_Folder", "Check2", "Check3", "Check4", "chkLvImage"};
    for (const char *name : boxes)
        (new QCheckBox(this))->setObjectName(QLatin1String(name));
    const char *switches[][2] = {{"chk_V", "-v"}, {"chk_VV", "-vv"}, {"chk_B", "-b"}, {"chk_G", "-g"},
                                 {"chk_P", "-p"}, {"chk_D", "-d"},   {"chk_F", "-f"}, {"chk_C", "-c"},
                                 {"chk_M", "-m"}, {"chk_T", "-t"},   {"chk_N", "-n"}, {"chk_K", "-k"},
                                 {"chk_H", "-h"}};
    for (const auto &s : switches)
        (new QCheckBox(QLatin1String(s[1]), this))->setObjectName(QLatin1String(s[0]));
    const char *labels[] = {"lblUSBHost", "lblNetHost", "lblMapping", "lblReadOnly", "lblMaxClient",
                            "lblPassword", "lblPort", "lblIconPath", "lblNETIconPath", "lblUSBIconPath",
                            "lblCisoIconPath", "lblCisoPlusIconPath", "lblListImage"};
    for (const char *name : labels)
        (new QLabel(this))->setObjectName(QLatin1String(name));
    for (int i = 0; i < 6; ++i)
        (new QLabel(this))->setObjectName(QStringLiteral("imgIcon(%1)").arg(i));
    (new QLineEdit(this))->setObjectName(QStringLiteral("txtID"));
    for (const char *name : {"ucUpDownBase", "ucUpDownTimeOut"}) {
        auto *box = new ucUpDownBox(this);
        box->setObjectName(QLatin1String(name));
        box->setMax(65535);
    }
    auto *icon0 = new QRadioButton(QStringLiteral("Default Icon"), this);
    icon0->setObjectName(QStringLiteral("Option1(0)"));
    icon0->setChecked(true);
    (new QRadioButton(QStringLiteral("Personal Icon"), this))->setObjectName(QStringLiteral("Option1(1)"));
    auto *slider = new ucSlider(this);
    slider->setObjectName(QStringLiteral("ucSlider1(0)"));
    slider->setMax(255);
    slider->setValue(255);
}

QCheckBox *FakeOptions::check(const char *name) const
{
    auto *c = findChild<QCheckBox *>(QLatin1String(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

QLabel *FakeOptions::label(const char *name) const
{
    auto *l = findChild<QLabel *>(QLatin1String(name));
    EXPECT_NE(l, nullptr) << name;
    return l;
}

void registerFakeOptions()
{
    Forms::registerForm(QStringLiteral("frmOptions"), [] { return new FakeOptions; });
}

void loadMainWindowSettings()
{
    const QString s = QStringLiteral("Settings");
    auto setOption = [](const char *name, const QString &text) {
        auto *b = Forms::control<QRadioButton>(QStringLiteral("frmMain"), QLatin1String(name));
        if (b && (text == QLatin1String("True") || text == QLatin1String("False")))
            b->setChecked(text == QLatin1String("True"));
    };
    setOption("Option1(0)", ReadOpt(s, QStringLiteral("USB Stream")));
    setOption("Option1(1)", ReadOpt(s, QStringLiteral("NET Stream")));
    Forms::control<QLineEdit>(QStringLiteral("frmMain"), QStringLiteral("Text3"))->setText(ReadOpt(s, QStringLiteral("Dir")));
    Forms::control<QLineEdit>(QStringLiteral("frmMain"), QStringLiteral("Text4"))->setText(ReadOpt(s, QStringLiteral("Path")));
}

namespace {

// Tool consoles are windows: the program's tool registry goes before the application does.
class ShellEnvironment : public ::testing::Environment
{
public:
    void TearDown() override
    {
        Forms::reset();
        delete &ToolProcess::instance();
    }
};

const auto *const g_shellEnvironment = ::testing::AddGlobalTestEnvironment(new ShellEnvironment);

} // namespace

void ShellTest::SetUp()
{
    ToolTestBase::SetUp();
    Forms::reset();
    registerShellForms();
    registerFakeOptions();
    setSettingsLoader(&loadMainWindowSettings);
    setCommandLineHandler(nullptr);
    DriveListBox::setVolumeSource(nullptr);
    Prompts::reset();
    CommonDialog::reset();
    ToolProcess::instance().setGracePeriod(300);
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

FakeOptions *ShellTest::options()
{
    return Forms::get<FakeOptions>(QStringLiteral("frmOptions"));
}

QString ShellTest::folder(const QString &relative)
{
    const QString path = home.file(relative);
    QDir().mkpath(path);
    return path;
}

QString ShellTest::tool(const QString &name)
{
    const QString path = TestTool::install(home.file(QStringLiteral("tools")), name);
    tools.append(path);
    return path;
}

QString ShellTest::file(const QString &relative, const QByteArray &content)
{
    return home.write(relative, content);
}

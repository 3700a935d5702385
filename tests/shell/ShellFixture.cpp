/*
 * Sets up menu tests with the shell's and shared forms registered and a StandInMain under frmMain,
 * with recorders for opened addresses and the program's end, and with lookups of menus, actions
 * and settings controls by object name. StandInMain stands in for a main window whose file list is
 * filled from its folder list. showFolder and clickRow drive it as a user would and leave the
 * clicked file's full path in lblReName. TearDown resets the forms first, then removes all five
 * tray icons and clears the seams and dialog queues.
 */
#include "ShellFixture.h"

#include "CommonDialog.h"
#include "Forms.h"
#include "Prompts.h"
#include "ShellForms.h"
#include "SharedForms.h"
#include "ShellWindows.h"
#include "TrayIcons.h"
#include "WebSearch.h"
#include "frmMenu.h"
#include "frmOptions.h"

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QMenu>
#include <QPixmap>

StandInMain::StandInMain()
{
    resize(377, 263);
    move(100, 300);
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    lblReName = new QLabel(this);
    lblReName->setObjectName(QStringLiteral("lblReName"));
    // Dir1 and Drive1 are plain QObjects, so setParent makes the window own them and delete them
    // with it.
    Dir1 = new StandInFolderList;
    Dir1->setParent(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Drive1 = new StandInDriveList;
    Drive1->setParent(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
}

void StandInMain::Dir1_Change()
{
    // Counts each fill, so a test can tell how often the list was rebuilt.
    ++listFills;
    ListView1->clear();
    // Only files are listed, sorted by name, and a folder that does not exist gives an empty list.
    const QStringList names = QDir(Dir1->path()).entryList(QDir::Files, QDir::Name);
    for (const QString &name : names)
        new QTreeWidgetItem(ListView1, {name});
}

void StandInMain::showFolder(const QString &folder)
{
    Dir1->setPath(folder);
    // setPath only stores the path, so the list is filled here explicitly.
    Dir1_Change();
}

void StandInMain::clickRow(const QString &name)
{
    const QList<QTreeWidgetItem *> rows = ListView1->findItems(name, Qt::MatchExactly);
    // Exactly one row must carry the name; otherwise the ASSERT returns from clickRow without
    // selecting anything.
    ASSERT_EQ(rows.size(), 1) << name.toStdString();
    ListView1->setCurrentItem(rows.front());
    rows.front()->setSelected(true);
    // The folder "/tmp/x" and the name "a.iso" give "/tmp/x/a.iso".
    lblReName->setText(QDir(Dir1->path()).filePath(name));
}

StandInWindow::StandInWindow(QSize size, bool framed)
{
    if (!framed)
        setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(size);
    for (const char *name : {"Frame1", "Frame2", "Frame3"}) {
        auto *frame = new QGroupBox(this);
        frame->setObjectName(QLatin1String(name));
    }
    auto *caption = new QLabel(this);
    caption->setObjectName(QStringLiteral("lblCaption"));
}

StandInCisoMenus::StandInCisoMenus()
{
    // Only indexes 0 and 2 exist. They are checkable so that a test can read which tool entry is
    // ticked.
    for (const char *name : {"mnuCiso(0)", "mnuCiso(2)"}) {
        auto *entry = new QAction(this);
        entry->setObjectName(QLatin1String(name));
        entry->setCheckable(true);
    }
}

void ShellTest::SetUp()
{
    // Forms, prompts and dialog queues are reset before anything is registered, so each test
    // starts with none built.
    Forms::reset();
    Prompts::reset();
    CommonDialog::reset();
    registerShellForms();
    registerSharedForms();
    // mainWindow looks this form up as a StandInMain.
    Forms::registerForm(QStringLiteral("frmMain"), [] { return new StandInMain; });
    WebSearch::setUrlOpener([this](const QUrl &url) {
        opened.append(url);
        return true;
    });
    ShellWindows::setProgramEnd([this] { ++programEnds; });
    ShellWindows::setCisoToolIndex(0);
}

void ShellTest::TearDown()
{
    Forms::reset();
    // Every tray instance is removed, so no icon carries over to the next test.
    for (TrayInstance i : {TrayInstance::Main, TrayInstance::UsbHost, TrayInstance::NetHost, TrayInstance::Ciso,
                           TrayInstance::CisoPlus})
        TrayIcons::global().remove(i);
    // The recorders capture `this`, so they are cleared at the end of each test.
    WebSearch::setUrlOpener(nullptr);
    ShellWindows::setProgramEnd(nullptr);
    Prompts::reset();
    CommonDialog::reset();
}

frmMenu *ShellTest::menus()
{
    return Forms::get<frmMenu>(QStringLiteral("frmMenu"));
}

QMenu *ShellTest::menu(const char *name)
{
    QMenu *m = menus()->findChild<QMenu *>(QLatin1String(name));
    EXPECT_NE(m, nullptr) << name;
    return m;
}

QAction *ShellTest::action(const char *name)
{
    QAction *a = menus()->findChild<QAction *>(QLatin1String(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
}

frmOptions *ShellTest::options()
{
    return frmOptions::instance();
}

QCheckBox *ShellTest::box(const char *name)
{
    // Finds the control by the settings form's name and the control's object name. A missing one
    // fails the check and comes back as null.
    QCheckBox *b = Forms::control<QCheckBox>(QStringLiteral("frmOptions"), QLatin1String(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
}

QLabel *ShellTest::label(const char *name)
{
    QLabel *l = Forms::control<QLabel>(QStringLiteral("frmOptions"), QLatin1String(name));
    EXPECT_NE(l, nullptr) << name;
    return l;
}

StandInMain *ShellTest::mainWindow()
{
    return Forms::get<StandInMain>(QStringLiteral("frmMain"));
}

QWidget *ShellTest::window(const char *name)
{
    return Forms::get<QWidget>(QLatin1String(name));
}

void ShellTest::addWindow(const char *name, QSize size, bool framed)
{
    Forms::registerForm(QLatin1String(name), [size, framed] { return new StandInWindow(size, framed); });
}

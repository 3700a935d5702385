#include "MenuFixture.h"

#include "CisoToolIndex.h"
#include "Forms.h"
#include "Prompts.h"
#include "ShellWindows.h"
#include "WebSearch.h"
#include "frmMain.h"
#include "frmMenu.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>

StandInWindow::StandInWindow(QSize size, bool framed)
{
    // A window is borderless unless `framed` is set, and setFixedSize pins it at `size`.
    if (!framed)
        setWindowFlag(Qt::FramelessWindowHint);
    setFixedSize(size);
    // The pages and the caption get object names so that code which looks them up by name finds
    // them.
    for (const char *name : {"Frame1", "Frame2", "Frame3"}) {
        auto *frame = new QGroupBox(this);
        frame->setObjectName(QLatin1String(name));
    }
    auto *caption = new QLabel(this);
    caption->setObjectName(QStringLiteral("lblCaption"));
}

void MenuTest::SetUp()
{
    ShellTest::SetUp();
    // Each opened address is recorded, and true tells the shell that the open succeeded.
    WebSearch::setUrlOpener([this](const QUrl &url) {
        opened.append(url);
        return true;
    });
    ShellWindows::setProgramEnd([this] { ++programEnds; });
    setCisoToolIndex(0);
    start();
    Prompts::clearShown();
}

void MenuTest::TearDown()
{
    // Both recorders capture `this`, so they are cleared before the fixture goes away.
    WebSearch::setUrlOpener(nullptr);
    ShellWindows::setProgramEnd(nullptr);
    ShellTest::TearDown();
}

frmMenu *MenuTest::menus()
{
    return Forms::get<frmMenu>(QStringLiteral("frmMenu"));
}

QMenu *MenuTest::menu(const char *name)
{
    // EXPECT rather than ASSERT lets the test carry on, and a missing menu is returned as null.
    QMenu *m = menus()->findChild<QMenu *>(QLatin1String(name));
    EXPECT_NE(m, nullptr) << name;
    return m;
}

QAction *MenuTest::action(const char *name)
{
    QAction *a = menus()->findChild<QAction *>(QLatin1String(name));
    EXPECT_NE(a, nullptr) << name;
    return a;
}

frmMain *MenuTest::mainWindow()
{
    return Forms::get<frmMain>(QStringLiteral("frmMain"));
}

QWidget *MenuTest::window(const char *name)
{
    return Forms::get<QWidget>(QLatin1String(name));
}

void MenuTest::addWindow(const char *name, QSize size, bool framed)
{
    // size and framed are captured by value, so each build of the form makes its own window with
    // the same settings.
    Forms::registerForm(QLatin1String(name), [size, framed] { return new StandInWindow(size, framed); });
}

// The wizard and the browser window as the user sees them: nothing clipped, and pictures to look
// at ($QUORVANE_SHOTS, else tests/shots in the build folder). The browser shows a stand-in page.
#include "CsoForms.h"
#include "FileListBox.h"
#include "Forms.h"
#include "FormsTestSupport.h"
#include "LookTestSupport.h"
#include "POPstationForms.h"
#include "Prompts.h"
#include "SharedForms.h"
#include "TestSupport.h"
#include "WebBrowser.h"
#include "WebForms.h"
#include "WebTestSupport.h"
#include "WindowAudit.h"
#include "frmOptions.h"
#include "frmPOPstation.h"
#include "frmPOPstationMnu.h"
#include "frmWeb.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>

using namespace LookTest;

namespace {

// Fixture for each look test: it clears forms and dialogs, routes browser windows to its own
// engine, registers the form sets, and undoes the registry and engine on teardown.
class RecordsLook : public HomeTest
{
protected:
    RecordsLook()
    {
        resetFormsAndDialogs();
        // Browser windows made in the tests use this engine, so a test can drive the page through
        // engine.view().
        WebBrowser::setEngineForTests(&engine);
        registerSharedForms();
        registerCsoForms();
        registerPOPstationForms();
        registerWebForms();
    }
    ~RecordsLook() override
    {
        // Members are destroyed after this body runs, so the engine pointer is cleared while
        // engine still exists.
        Forms::reset();
        WebBrowser::setEngineForTests(nullptr);
    }
    FakeEngine engine;
};

} // namespace

TEST_F(RecordsLook, TheWizardsThreePagesAndItsMenu)
{
    // Six files with padded names give the file list something to show; for example, i = 1 gives
    // "docs/0001.png".
    for (int i = 1; i <= 6; ++i)
        home.write(QStringLiteral("docs/%1.png").arg(i, 4, 10, QLatin1Char('0')), "png");
    frmPOPstation *w = frmPOPstation::get();
    w->txtPopstation->setText(QStringLiteral("/opt/psx/popstation"));
    w->txtTitle->setText(QStringLiteral("Final Fantasy VII (Disc 1)"));
    w->txtGameID->setText(QStringLiteral("SCUS94163"));
    w->txtISO->setText(QStringLiteral("/srv/games/psx/Final Fantasy VII (Disc 1).bin"));
    w->txtDocMaker->setText(QStringLiteral("/opt/psx/docmaker"));
    w->txtDocDir->setText(home.file(QStringLiteral("docs")));
    w->File1->setPath(home.file(QStringLiteral("docs")));
    w->show();
    w->setFocus();
    // Each of the three pages gets its own clipping check, audit and picture, labelled "page N" in
    // any failure.
    for (int page = 1; page <= 3; ++page) {
        w->showPage(page);
        const QByteArray state = "page " + QByteArray::number(page);
        expectNothingClipped(w, state.constData());
        const WindowAudit audit = WindowAudit::run(w);
        EXPECT_TRUE(audit.clean()) << state.constData() << ": " << audit.report().toStdString();
        shoot(w, QStringLiteral("popstation-page%1.png").arg(page));
    }
    QMenu *menu = frmPOPstationMnu::get()->mnuMenu;
    // The menu is hidden after its picture so it stays closed for the rest of the test.
    menu->popup(QPoint(0, 0));
    shoot(menu, QStringLiteral("popstation-menu.png"));
    menu->hide();
}

TEST_F(RecordsLook, TheBrowserWindowWithItsStatusBarAndClock)
{
    frmWeb *w = frmWeb::get();
    w->show();
    w->mnuAddress->trigger();
    FakeView *page = engine.view();
    page->setAutoFillBackground(true);
    page->setPalette(QPalette(Qt::white));
    page->url = QStringLiteral("http://www.quorvane.org/psp/info/");
    page->status(QStringLiteral("Done"));
    page->titled(QStringLiteral("Quorvane: Game Info"));
    // An error for a page other than the shown one, with code 404, is sent to the window before
    // its status panels are checked.
    emit w->WebBrowser1->NavigateError(QStringLiteral("http://www.quorvane.org/psp/info/x.html"), 404);
    // Room for the status texts: the window a user would widen.
    w->resize(640, 360);
    QApplication::processEvents();
    EXPECT_FALSE(w->panelText(3).isEmpty());
    // Each status bar label must be at least as tall as its font, with two pixels of slack.
    for (QLabel *l : w->StatusBar1->findChildren<QLabel *>())
        EXPECT_LE(l->fontMetrics().height(), l->height() + 2) << qPrintable(l->objectName());
    shoot(w, QStringLiteral("web-window.png"));
    const WindowAudit audit = WindowAudit::run(w);
    EXPECT_TRUE(audit.clean()) << audit.report().toStdString();
    w->mnuTool->popup(w->mapToGlobal(QPoint(200, 20)));
    shoot(w->mnuTool, QStringLiteral("web-menu-tools.png"));
    w->mnuTool->hide();
    w->mnuIO->trigger();
    auto *io = w->findChild<QWidget *>(QStringLiteral("frmInternetOptions"));
    // The dialog is found by object name; the test stops here if it is missing, before the picture
    // and audit use it.
    ASSERT_TRUE(io);
    shoot(io, QStringLiteral("web-internet-options.png"));
    const WindowAudit dialog = WindowAudit::run(io);
    EXPECT_TRUE(dialog.clean()) << dialog.report().toStdString();
}

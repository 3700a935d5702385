// How the Checker looks: its pages, the bar's styles and a balloon, drawn offscreen. Checks
// that no text is cut; with QUORVANE_SHOTS=folder it also saves the pictures to look at.
#include "CTooltip.h"
#include "CheckerFixture.h"
#include "WindowAudit.h"
#include "XP_ProgressBar.h"

#include <QFontMetrics>
#include <QFrame>
#include <QPainter>

using namespace Checker;

namespace {

// Every page as a keyboard user, a screen-reader user and the eye meet it.
void audit(QWidget *w, const char *page)
{
    const WindowAudit a = WindowAudit::run(w);
    EXPECT_TRUE(a.clean()) << page << ": " << a.report().toStdString();
}

void save(QWidget *w, const QString &name)
{
    const QString folder = qEnvironmentVariable("QUORVANE_SHOTS");
    if (!folder.isEmpty())
        w->grab().save(QDir(folder).filePath(name + ".png"));
}

// The text of a word-wrapped label needs no more room than the label has.
void expectFits(const QLabel *l)
{
    const QRect need = QFontMetrics(l->font()).boundingRect(QRect(0, 0, l->width(), 10000),
                                                            int(l->alignment()) | Qt::TextWordWrap, l->text());
    EXPECT_LE(need.height(), l->height()) << l->objectName().toStdString() << ": " << l->text().toStdString();
    EXPECT_LE(need.width(), l->width()) << l->objectName().toStdString();
}

} // namespace

TEST_F(CheckerTest, PagesShowTheirWholeTexts)
{
    present({"comdlg32.ocx", "MSCOMCTL.OCX", "msdxm.ocx", "msinet.ocx", "RICHTX32.OCX"});
    http.route("/files/ocx-dll/mscomct2.ocx", {404, "Not Found"});
    list("mscomct2.ocx", "x");
    serveGood("comctl32.ocx");
    list("COMDLG32.DLL", "y");
    http.route("/files/ocx-dll/COMDLG32.DLL", {200, "z"});
    frmMain &w = open();
    w.show();
    save(&w, "look-1-ready");
    audit(&w, "ready");
    check();
    expectFits(w.lblInfo[1]);
    save(&w, "look-2-found");
    audit(&w, "found");
    w.cmdNext_Click(1);
    save(&w, "look-3-list");
    audit(&w, "list");

    // The download page as it stands in the middle of a file.
    w.CheckState = 2;
    w.TotalCount = 3;
    w.CurrentNumber = 2;
    w.lvData->hide();
    w.picUpdate->show();
    w.DL1_Progress(11245, 30392, QString());
    expectFits(w.lblInfo[2]);
    save(&w, "look-4-downloading");
    audit(&w, "downloading");
    w.DL1_Progress(11245, 0, QString());
    save(&w, "look-5-downloading-no-size");
    w.picUpdate->hide();
    w.CheckState = 1;
    w.TotalCount = 0;
    w.CurrentNumber = 0;

    w.cmdNext_Click(0);
    waitFinished();
    expectFits(w.lblUpdateMessage[0]);
    expectFits(w.lblUpdateMessage[1]);
    EXPECT_LE(w.lblUpdateMessage[0]->geometry().bottom(), w.lblUpdateMessage[1]->geometry().top());
    EXPECT_LE(w.lblUpdateMessage[1]->geometry().bottom(), w.lstFile->geometry().top());
    for (int i = 0; i < w.lstFile->count(); ++i)
        EXPECT_LE(QFontMetrics(w.lstFile->font()).horizontalAdvance(w.lstFile->item(i)->text()),
                  w.lstFile->viewport()->width());
    save(&w, "look-6-result");
    audit(&w, "result");
    w.cmdCheck_Click();
    save(&w, "look-7-view");
    audit(&w, "view");
}

TEST_F(CheckerTest, ResultPageOfFilesNotRegisteredShowsItsWholeTexts)
{
    // The longest result: files not installed and files installed but not registered.
    present({"mscomct2.ocx", "comdlg32.ocx", "MSCOMCTL.OCX", "RICHTX32.OCX", "COMDLG32.DLL"});
    serveGood("msinet.ocx");
    serveGood("msdxm.ocx");
    http.route("/files/ocx-dll/comctl32.ocx", {200, "something else"});
    list("comctl32.ocx", "x");
    env.set("QUORVANE_TOOL_EXIT", "1");
    frmMain &w = open();
    w.show();
    check();
    download();
    ASSERT_TRUE(w.lblUpdateMessage[0]->text().contains("could not be registered"));
    expectFits(w.lblUpdateMessage[0]);
    expectFits(w.lblUpdateMessage[1]);
    EXPECT_LE(w.lblUpdateMessage[0]->geometry().bottom(), w.lblUpdateMessage[1]->geometry().top());
    EXPECT_LE(w.lblUpdateMessage[1]->geometry().bottom(), w.lstFile->geometry().top());
    EXPECT_GE(w.lstFile->viewport()->height(), 3 * w.lstFile->sizeHintForRow(0)) << "the three files show";
    save(&w, "look-10-result-not-registered");
    audit(&w, "result, not registered");
}

TEST(CheckerLook, EveryBarStyleAndABalloon)
{
    QWidget sheet;
    sheet.resize(232, 10 * 24 + 8);
    sheet.setAutoFillBackground(true);
    QPalette p = sheet.palette();
    p.setColor(QPalette::Window, QColor(0x2A, 0x37, 0x46));
    sheet.setPalette(p);
    for (int style = 0; style < 10; ++style) {
        auto *bar = new XP_ProgressBar(&sheet);
        bar->setGeometry(10, 6 + style * 24, 212, 17);
        bar->setColor(2871848);
        bar->setScrolling(style);
        bar->setBrushStyle(4);
        QPixmap pattern(8, 8);
        pattern.fill(QColor(0x2F, 0x7B, 0xD8));
        QPainter(&pattern).fillRect(0, 0, 4, 4, QColor(0x4A, 0x93, 0xEA));
        bar->setImage(pattern);
        bar->setShowText(true);
        bar->setValue(60);
    }
    save(&sheet, "look-8-bar-styles");

    QWidget tool;
    tool.resize(200, 100);
    tool.show();
    CTooltip tip;
    tip.setStyle(1);
    tip.setIcon(1);
    tip.setTitle("MSCOMCTL");
    tip.setTipText("ActiveX Control module that contains\r\ncommon controls used by Windows, such as\r\nImageCombo,"
                   "\r\nImageList,\r\nListView.\r\n/home/user/.wine/drive_c/windows/syswow64/MSCOMCTL.OCX");
    tip.Create(&tool);
    tip.showTip();
    ASSERT_TRUE(tip.window()->isVisible());
    const QFontMetrics fm(tip.window()->font());
    EXPECT_GE(tip.window()->width(), fm.horizontalAdvance("/home/user/.wine/drive_c/windows/syswow64/MSCOMCTL.OCX"));
    save(tip.window(), "look-9-balloon");
}

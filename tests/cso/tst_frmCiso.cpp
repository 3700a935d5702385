// The compressor window without outside tools: options and their keys, naming, Open, Save,
// Execute's refusals, the status reaction, layouts, modes, placement and the folder listing.
#include "ButtonEx.h"
#include "CsoTestSupport.h"
#include "ReportError.h"
#include "SettingsStore.h"
#include "frmCiso.h"
#include "frmCisoMnu.h"
#include "ucUpDownBox.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTreeWidget>

namespace {

// Fixture over CsoTest for the compressor window alone; each helper reaches the window through
// frmCiso::get().
class FrmCiso : public CsoTest
{
protected:
    frmCiso *w() { return frmCiso::get(); }
    // Gives an empty QString when no prompt has been shown, so a comparison fails instead of
    // reading past an empty list.
    QString lastPrompt() const { return Prompts::shown().isEmpty() ? QString() : Prompts::shown().last().prompt; }
    // The ciso or cisoplus panel shown, its tool chosen in the tool menu.
    void choose(int index) { frmCisoMnu::get()->mnuCiso_Click(index); }
    // Looks the box up by object name among the window's children.
    QCheckBox *box(const char *name) { return w()->findChild<QCheckBox *>(QLatin1String(name)); }
};

} // namespace

TEST_F(FrmCiso, OptionsStartAtTheirDesignValuesAndWriteEveryChange)
{
    frmCiso *f = w();
    ASSERT_TRUE(f);
    // Without keys: levels 9, boxes clear, and the two texts empty (written back empty).
    EXPECT_EQ(f->ucUpDownBox1->Value(), 9);
    EXPECT_EQ(f->ucUpDownBox3->Value(), 9);
    EXPECT_EQ(f->ucQ->Value(), 9);
    for (const char *name : {"chkOpt", "chkMT", "chkRm_Update", "chkl", "chkT", "chkVid", "chkAud", "chkExt",
                             "chkRm_Aud", "chkRm_Ext", "chkRm_Vid"})
        EXPECT_FALSE(box(name)->isChecked()) << name;
    EXPECT_EQ(f->txtT->text(), QString());
    EXPECT_EQ(f->txtExt->text(), QString());
    // Loading writes every option back, empty ones too, so the percentages key is there with no
    // value.
    EXPECT_TRUE(home.read(QStringLiteral("Opt.ini")).contains("percentages="));

    box("chkRm_Update")->setChecked(true);
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("-rm_update")), QStringLiteral("1"));
    box("chkOpt")->setChecked(true);
    // Ticking then unticking still leaves a 0 in the file, showing that every change is written,
    // not only ticks.
    box("chkOpt")->setChecked(false);
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("optimized compression")), QStringLiteral("0"));
    f->ucQ->setValue(3);
    // ucQ is stored under the "-qn lvl" key.
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("-qn lvl")), QStringLiteral("3"));

    // The threshold takes digits, dots and blanks (which go), two characters at most.
    f->txtT->setFocus();
    // Typing "9 a9": the blank is dropped and the letter refused, leaving "99"; the later "7" is
    // refused by the two-character limit.
    QTest::keyClicks(f->txtT, QStringLiteral("9 a9"));
    EXPECT_EQ(f->txtT->text(), QStringLiteral("99"));
    QTest::keyClicks(f->txtT, QStringLiteral("7"));
    EXPECT_EQ(f->txtT->text(), QStringLiteral("99"));
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("percentages")), QStringLiteral("99"));
    // setText passes through the same filter: the blank in ".x pac" goes, giving ".xpac", and that
    // is what gets written.
    f->txtExt->setText(QStringLiteral(".x pac"));
    EXPECT_EQ(f->txtExt->text(), QStringLiteral(".xpac"));
    EXPECT_EQ(ReadOpt(QStringLiteral("Settings"), QStringLiteral("extensions")), QStringLiteral(".xpac"));
}

TEST_F(FrmCiso, LoadReadsTheOptionsBack)
{
    // The keys mix a valid level (4, 2), an out-of-range one (12), a non-number (x) and check-box
    // values 1, 2 and 5, to show how each kind is read.
    home.write(QStringLiteral("Opt.ini"),
               "[Settings]\r\nCiso Compress=4\r\n-ln lvl=2\r\n-qn lvl=12\r\nthreaded compression=1\r\n"
               "video files=x\r\naudio files=2\r\n-rm_ext=5\r\npercentages=75\r\nextensions=.pak\r\n");
    frmCiso *f = w();
    EXPECT_EQ(f->ucUpDownBox1->Value(), 4);
    // The "-ln lvl" key feeds ucUpDownBox3.
    EXPECT_EQ(f->ucUpDownBox3->Value(), 2);
    EXPECT_EQ(f->ucQ->Value(), 9); // kept within 1 to 9
    EXPECT_TRUE(box("chkMT")->isChecked());
    EXPECT_FALSE(box("chkVid")->isChecked()); // not a number: left as it was
    EXPECT_FALSE(box("chkRm_Ext")->isChecked()); // no value a check box holds
    // A stored 2 reads back as the third, partly checked state.
    EXPECT_EQ(box("chkAud")->checkState(), Qt::PartiallyChecked);
    EXPECT_FALSE(f->plusOptions().aud); // only a tick adds the flag
    EXPECT_EQ(f->txtT->text(), QStringLiteral("75"));
    EXPECT_EQ(f->txtExt->text(), QStringLiteral(".pak"));
    // The de-compress mode disables the level but keeps it.
    f->Option1(1)->setChecked(true);
    EXPECT_FALSE(f->ucUpDownBox1->isEnabled());
    EXPECT_EQ(f->ucUpDownBox1->Value(), 4);
    // The caption names the mode just chosen.
    EXPECT_EQ(f->lblCaption->text(), QStringLiteral("Quorvane: De-Compress"));
    f->Option1(0)->setChecked(true);
    EXPECT_TRUE(f->ucUpDownBox1->isEnabled());
    // The cisoplus modes leave its levels alone.
    f->Option1(6)->setChecked(true);
    EXPECT_EQ(f->lblCaption->text(), QStringLiteral("Quorvane Plus: Est. Compress"));
    EXPECT_TRUE(f->ucUpDownBox3->isEnabled());
    EXPECT_TRUE(f->ucQ->isEnabled());
}

TEST_F(FrmCiso, TheDestinationFollowsTheSource)
{
    frmCiso *f = w();
    struct
    {
        const char *source;
        const char *destination;
        int mode; // the selected Option1 index afterwards
    } cases[] = {
        {"/isos/ISO/Game.iso", "/isos/ISO/Game.cso", 0},
        {"/isos/Game.ISO", "/isos/Game.cso", 0},
        {"/isos/Game.Iso", "/isos/Game.Iso", 0}, // only the two spellings are replaced
        {"/isos/Game.cso", "/isos/Game.iso", 1},
        {"/isos/Game.CSO", "/isos/Game.iso", 1},
        {"/isos/Game.pbp", "/isos/Game.pbp", 1}, // the mode is not touched
    };
    for (const auto &c : cases) {
        // Setting a source rewrites the destination and the mode: .iso or .ISO becomes .cso with
        // compress (0), .cso or .CSO becomes .iso with de-compress (1). Rows run in order, so the
        // .pbp row expects 1 only because the row before it left de-compress selected.
        f->Text1->setText(QLatin1String(c.source));
        EXPECT_EQ(f->Text2->text(), QLatin1String(c.destination)) << c.source;
        EXPECT_TRUE(f->Option1(c.mode)->isChecked()) << c.source;
    }
    // Text6 and Text5 are cisoplus's source and destination; a .cso source there selects Option1
    // index 5.
    f->Text6->setText(QStringLiteral("/isos/Game.cso"));
    EXPECT_EQ(f->Text5->text(), QStringLiteral("/isos/Game.iso"));
    EXPECT_TRUE(f->Option1(5)->isChecked());
}

TEST_F(FrmCiso, OpenAndSaveUseTheModesFilters)
{
    frmCiso *f = w();
    // The queued name answers the next dialog instead of a user.
    CommonDialog::queueFileName(QStringLiteral("/isos/Game.cso"));
    // Index 1 is ciso's Open. The filter follows the mode selected before the pick (compress, so
    // iso images), and the .cso that comes back switches the panel to de-compress.
    f->ButtonEx3_Click(1);
    const auto open = CommonDialog::shown().last();
    EXPECT_EQ(open.kind, CommonDialog::Kind::Open);
    EXPECT_EQ(open.filter, QStringLiteral("ISO Image (*.iso)|*.iso")); // compress was selected
    EXPECT_EQ(open.flags, 2);
    EXPECT_EQ(f->Text1->text(), QStringLiteral("/isos/Game.cso"));
    EXPECT_TRUE(f->Option1(1)->isChecked());
    // A chosen source enables Execute (0) and Save (2).
    EXPECT_TRUE(f->ButtonEx3(0)->Enabled());
    EXPECT_TRUE(f->ButtonEx3(2)->Enabled());

    // A name that is neither image is ignored; a cancel changes nothing.
    CommonDialog::queueFileName(QStringLiteral("/isos/readme.txt"));
    f->ButtonEx3_Click(1);
    CommonDialog::queueCancel();
    f->ButtonEx3_Click(1);
    EXPECT_EQ(f->Text1->text(), QStringLiteral("/isos/Game.cso"));

    // Save: ciso opens on an empty name, cisoplus on its destination.
    CommonDialog::queueFileName(QStringLiteral("/out/Other.iso"));
    f->ButtonEx3_Click(2);
    EXPECT_EQ(CommonDialog::shown().last().fileName, QString());
    EXPECT_EQ(CommonDialog::shown().last().filter, QStringLiteral("ISO Image (*.iso)|*.iso"));
    // The Save filter is iso because the panel has been in de-compress since the .cso pick.
    EXPECT_EQ(f->Text2->text(), QStringLiteral("/out/Other.iso"));
    f->Text5->setText(QStringLiteral("/out/Plus.cso"));
    CommonDialog::queueCancel();
    // Index 8 is cisoplus's Save; the dialog opens on Text5, and cancelling leaves it as typed.
    f->ButtonEx3_Click(8);
    EXPECT_EQ(CommonDialog::shown().last().fileName, QStringLiteral("/out/Plus.cso"));
    EXPECT_EQ(CommonDialog::shown().last().filter, QStringLiteral("CSO Image (*.cso)|*.cso"));
    EXPECT_EQ(f->Text5->text(), QStringLiteral("/out/Plus.cso"));
}

TEST_F(FrmCiso, ExecuteRefusesADestinationThatContradictsTheMode)
{
    frmCiso *f = w();
    struct
    {
        int execute;
        int mode;
        const char *source;
        const char *destination;
        const char *title;
        const char *middle;
    } cases[] = {
        {0, 0, "/d/Game.iso", "/d/Game.iso", "Quorvane: Ciso", "You can not Compress iso to iso"},
        {0, 1, "/d/Game.iso", "/d/Game.cso", "Quorvane: Ciso", "You can not De-Compress iso to cso"},
        {6, 5, "/d/Game.cso", "/d/Game.cso", "Quorvane: CisoPlus", "You can not De-Compress cso to cso"},
        {6, 4, "/d/Game.iso", "/d/Game.iso", "Quorvane: CisoPlus", "You can not Compress iso to iso"},
        // An estimate writes nothing, yet a destination ending in iso is refused.
        {6, 6, "/d/Game.iso", "/d/Game.ISO", "Quorvane: CisoPlus", "You can not Compress iso to iso"},
    };
    for (const auto &c : cases) {
        // Execute index 0 works on ciso's Text1/Text2, index 6 on cisoplus's Text6/Text5.
        const bool ciso = c.execute == 0;
        QLineEdit *src = ciso ? f->Text1 : f->Text6;
        QLineEdit *dst = ciso ? f->Text2 : f->Text5;
        src->setText(QLatin1String(c.source));
        // The order matters: setting the source rewrites the destination and mode. So the mode
        // comes next, and the contradicting destination is set last, so it survives to Execute.
        f->Option1(c.mode)->setChecked(true);
        dst->setText(QLatin1String(c.destination));
        // Cleared for each row, so exactly one prompt is counted per refusal.
        Prompts::clearShown();
        f->ButtonEx3_Click(c.execute);
        ASSERT_EQ(Prompts::shown().size(), 1) << c.middle;
        const QString prompt = Prompts::shown().first().prompt;
        EXPECT_EQ(Prompts::shown().first().title, QLatin1String(c.title));
        EXPECT_EQ(Prompts::shown().first().style, Prompts::Critical);
        EXPECT_TRUE(prompt.contains(QStringLiteral("\r\n\r\n") + QLatin1String(c.middle) + QStringLiteral("\r\n\r\n")))
            << qPrintable(prompt);
        EXPECT_TRUE(prompt.endsWith(QStringLiteral("Please Select the right file!")));
        // A refusal empties both fields.
        EXPECT_EQ(src->text(), QString());
        EXPECT_EQ(dst->text(), QString());
    }
    // No refused row started a ciso job.
    EXPECT_TRUE(CsoJobs::instance().running(CsoTool::Ciso).isEmpty());

    // Auto_Execute guards the placeholders, in this order.
    f->Text1->setText(QStringLiteral("Select File"));
    Prompts::clearShown();
    f->Auto_Execute();
    EXPECT_EQ(lastPrompt(), QStringLiteral("You must select a file to convert"));
    f->Text1->setText(QStringLiteral("/d/Game.iso"));
    f->Text2->setText(QStringLiteral("Save File"));
    f->Auto_Execute();
    EXPECT_EQ(lastPrompt(), QStringLiteral("You must select where to save the file"));
    // One prompt per call: the second call got past the source check.
    EXPECT_EQ(Prompts::shown().size(), 2);
}

TEST_F(FrmCiso, StatusLabelsDriveCancelAndShowHide)
{
    frmCiso *f = w();
    EXPECT_EQ(f->lblCheckCiso->text(), QStringLiteral("Idle"));
    EXPECT_EQ(f->ButtonEx7->Caption(), QStringLiteral("???"));

    // With hide ticked for ciso, a tool reported ON is hidden, so the toggle offers "&Show" and
    // both buttons are enabled.
    options()->box("chkHideCiso")->setChecked(true);
    SetStatusFlag(f->lblCheckCiso, StatusFlag::On);
    f->statusChanged(CsoTool::Ciso);
    EXPECT_EQ(f->ButtonEx7->Caption(), QStringLiteral("&Show"));
    EXPECT_TRUE(f->ButtonEx7->Enabled());
    EXPECT_TRUE(f->ButtonEx6->Enabled());
    // Each click swaps the caption between "&Hide" and "&Show".
    f->ButtonEx7_Click();
    EXPECT_EQ(f->ButtonEx7->Caption(), QStringLiteral("&Hide"));
    f->ButtonEx7_Click();
    EXPECT_EQ(f->ButtonEx7->Caption(), QStringLiteral("&Show"));

    // The process check writes the labels; the window follows them.
    options()->box("chkRunCiso")->setChecked(true);
    options()->check();
    EXPECT_EQ(f->lblCheckCiso->text(), QStringLiteral("OFF"));
    EXPECT_EQ(f->ButtonEx7->Caption(), QStringLiteral("???"));
    EXPECT_FALSE(f->ButtonEx7->Enabled());
    EXPECT_FALSE(f->ButtonEx6->Enabled());
    // With hide unticked for cisoplus, a running tool stays visible, so ButtonEx8 offers "&Hide".
    options()->box("chkHideCisoPlus")->setChecked(false);
    SetStatusFlag(f->lblCheckCplus, StatusFlag::On);
    f->statusChanged(CsoTool::CisoPlus);
    EXPECT_EQ(f->ButtonEx8->Caption(), QStringLiteral("&Hide"));
    // "Idle" changes nothing.
    options()->box("chkRunCisoPlus")->setChecked(true);
    options()->box("chkRunCisoPlus")->setChecked(false);
    EXPECT_EQ(f->lblCheckCplus->text(), QStringLiteral("Idle"));
    EXPECT_EQ(f->ButtonEx8->Caption(), QStringLiteral("&Hide"));
}

TEST_F(FrmCiso, TheMultiLayoutNeedsTheProcessCheck)
{
    frmCiso *f = w();
    frmCisoMnu *m = frmCisoMnu::get();
    choose(0);
    EXPECT_TRUE(m->mnuCiso(0)->isChecked());
    EXPECT_EQ(CisoToolIndex(), 0);
    EXPECT_TRUE(f->Frame1->isVisibleTo(f));
    EXPECT_FALSE(f->Frame3->isVisibleTo(f));
    // Before the process check has run, the wide layout is refused with a prompt, and the width
    // stays at the narrow 237.
    f->btn_Resize_Click(0);
    EXPECT_EQ(lastPrompt(), QStringLiteral("This function only works with the Check Ciso Process in Options."));
    EXPECT_EQ(f->width(), 237);

    options()->box("chkRunCiso")->setChecked(true);
    // check() runs the process check once, moving the flag off "Idle", which the wide layout
    // requires.
    options()->check();
    // 255 is read as red (255, 0, 0), as the palette check below compares.
    options()->label("lblLv_Color")->setText(QStringLiteral("255"));
    f->btn_Resize_Click(0);
    // The wide layout is 573 wide. Its boxes show folder placeholders, the multi box is ticked,
    // and ButtonEx_Multi takes the place of the single-file buttons.
    EXPECT_EQ(f->width(), 573);
    EXPECT_TRUE(f->isMulti());
    EXPECT_TRUE(m->mnuSA_Ciso->isVisible());
    EXPECT_EQ(f->Text1->text(), QStringLiteral("Select Folder"));
    EXPECT_EQ(f->Text2->text(), QStringLiteral("Save Folder"));
    EXPECT_EQ(f->lblCaption->text(), QStringLiteral("Quorvane: Multi Compress"));
    EXPECT_TRUE(f->chk_M_CSOPlus(0)->isChecked());
    EXPECT_FALSE(f->ButtonEx3(0)->isVisibleTo(f));
    EXPECT_TRUE(f->ButtonEx_Multi(0)->isVisibleTo(f));
    EXPECT_EQ(f->lstView_CSO->palette().color(QPalette::Text), QColor(255, 0, 0));

    // Choosing cisoplus in the wide window gives its panel the multi layout.
    options()->box("chkRunCisoPlus")->setChecked(true);
    options()->check();
    // Tool index 2 is cisoplus; in the wide window its panel takes the multi layout too, ticking
    // chk_M_CSOPlus(1).
    choose(2);
    EXPECT_FALSE(m->mnuCiso(0)->isChecked());
    EXPECT_EQ(CisoToolIndex(), 2);
    EXPECT_TRUE(f->chk_M_CSOPlus(1)->isChecked());
    EXPECT_EQ(f->lblCaption->text(), QStringLiteral("Quorvane Plus: Multi Comp.."));

    const QPoint at = f->pos();
    // Index 1 narrows back to 237 without moving the window. Cisoplus's Execute stays visible but
    // disabled on its "Select File" placeholder.
    f->btn_Resize_Click(1);
    EXPECT_EQ(f->width(), 237);
    EXPECT_EQ(f->pos(), at);
    EXPECT_FALSE(m->mnuSA_Ciso->isVisible());
    EXPECT_EQ(f->Text6->text(), QStringLiteral("Select File"));
    EXPECT_EQ(f->lblCaption->text(), QStringLiteral("Quorvane Plus: Compress"));
    EXPECT_FALSE(f->ButtonEx3(6)->Enabled());
    EXPECT_TRUE(f->ButtonEx3(6)->isVisibleTo(f));

    // A tool whose check is off narrows the window and leaves the panel's multi state.
    f->btn_Resize_Click(0);
    // With ciso's check off, choosing ciso narrows to 237, yet chk_M_CSOPlus(0) stays ticked.
    options()->box("chkRunCiso")->setChecked(false);
    f->chk_M_CSOPlus(0)->setChecked(true);
    choose(0);
    EXPECT_EQ(f->width(), 237);
    EXPECT_TRUE(f->chk_M_CSOPlus(0)->isChecked());
}

// The folder box of the multi layout names the folder the list holds, whichever way the panel
// comes back to that layout (narrowing and widening, ticking its multi box) or the list changes.
TEST_F(FrmCiso, TheFolderBoxKeepsTheListedFolderAcrossLayouts)
{
    frmCiso *f = w();
    options()->box("chkRunCiso")->setChecked(true);
    options()->box("chkRunCisoPlus")->setChecked(true);
    options()->check();
    choose(0);
    f->btn_Resize_Click(0);
    EXPECT_EQ(f->Text1->text(), QStringLiteral("Select Folder")); // nothing listed yet
    const QString games = folder(QStringLiteral("my games"));
    home.write(QStringLiteral("my games/a.iso"), QByteArray(10, 'x'));
    // As Open does once a folder is chosen.
    f->CisoFolder = games;
    // The list is filled from the folder before Text1 names it, matching the rows asserted next.
    f->CSO_FileInst(games);
    f->Text1->setText(games);
    ASSERT_EQ(f->lstView_CSO->topLevelItemCount(), 1);

    // Narrowing shows the file placeholder; widening again puts the listed folder back in Text1,
    // with the row still in the list.
    f->btn_Resize_Click(1);
    EXPECT_EQ(f->Text1->text(), QStringLiteral("Select File"));
    f->btn_Resize_Click(0);
    EXPECT_EQ(f->Text1->text(), games);
    EXPECT_EQ(f->Text2->text(), QStringLiteral("Save Folder"));
    EXPECT_EQ(f->lstView_CSO->topLevelItemCount(), 1);

    // Unticking and re-ticking the multi box also brings the folder name back.
    f->chk_M_CSOPlus(0)->setChecked(false);
    f->chk_M_CSOPlus(0)->setChecked(true);
    EXPECT_EQ(f->Text1->text(), games);
    // Choosing the tool lists the drive's root: the box names it.
    choose(2);
    EXPECT_EQ(f->Text6->text(), QDir::rootPath());
}

TEST_F(FrmCiso, TheWindowStaysOnScreen)
{
    frmCiso *f = w();
    f->show();
    const QRect screen = f->screen()->geometry();
    // The window starts past the right edge and above the top. cso_window pulls its right edge to
    // the screen's right and its top to the top. QRect::right() is left + width - 1, hence the +
    // 1: with a right of 1919 and a width of 237, x is 1920 - 237 = 1683.
    f->move(screen.right() - 20, -40);
    f->cso_window();
    EXPECT_EQ(f->x(), screen.right() + 1 - f->width());
    EXPECT_EQ(f->y(), screen.top());
}

TEST_F(FrmCiso, ListingShowsTheModesImages)
{
    frmCiso *f = w();
    const QString games = folder(QStringLiteral("games"));
    // Six files, but compress mode lists only Game.ISO and alpha.iso; the hidden .iso, the cso,
    // the dax and the txt are left out.
    home.write(QStringLiteral("games/Game.ISO"), QByteArray(2048, 'x'));
    home.write(QStringLiteral("games/alpha.iso"), QByteArray(10, 'x'));
    home.write(QStringLiteral("games/Zed.cso"), QByteArray(1, 'x'));
    home.write(QStringLiteral("games/Disc.dax"), QByteArray(1, 'x'));
    home.write(QStringLiteral("games/.hidden.iso"), QByteArray(1, 'x'));
    home.write(QStringLiteral("games/notes.txt"), QByteArray(1, 'x'));

    f->CSO_FileInst(games);
    ASSERT_EQ(f->lstView_CSO->topLevelItemCount(), 2);
    QTreeWidgetItem *row = f->lstView_CSO->topLevelItem(1);
    EXPECT_EQ(row->text(0), QStringLiteral("Game"));
    EXPECT_EQ(row->text(1), QStringLiteral("Game.ISO"));
    EXPECT_EQ(row->text(2), games);
    // 2048 bytes show as "2.00 KB", 2048 / 1024 with two decimals; alpha.iso's 10 bytes show as
    // whole bytes.
    EXPECT_EQ(row->text(3), QStringLiteral("2.00 KB"));
    EXPECT_EQ(row->checkState(0), Qt::Unchecked);
    EXPECT_FALSE(row->icon(0).isNull());
    EXPECT_EQ(f->lstView_CSO->topLevelItem(0)->text(3), QStringLiteral("10 Bytes"));

    // De-compress lists CSO and DAX images, every row unticked again.
    row->setCheckState(0, Qt::Checked);
    f->Option1(1)->setChecked(true);
    f->CSO_FileInst(games);
    ASSERT_EQ(f->lstView_CSO->topLevelItemCount(), 2);
    EXPECT_EQ(f->lstView_CSO->topLevelItem(0)->text(1), QStringLiteral("Disc.dax"));
    EXPECT_EQ(f->lstView_CSO->topLevelItem(1)->text(0), QStringLiteral("Zed"));

    // A folder that does not exist is reported and leaves the rows.
    Prompts::clearShown();
    f->CSO_FileInst(home.file(QStringLiteral("nowhere")));
    ASSERT_EQ(Prompts::shown().size(), 1);
    EXPECT_TRUE(Prompts::shown().first().prompt.contains(QStringLiteral("Function: FileInst")));
    EXPECT_EQ(f->lstView_CSO->topLevelItemCount(), 2);
    // A folder without images empties the list.
    f->FileInst(folder(QStringLiteral("empty")));
    EXPECT_EQ(f->lstView_CSO->topLevelItemCount(), 0);
}

// The compressor window as the user sees it: both panels in both layouts drawn without a clipped
// text, and saved as pictures ($QUORVANE_SHOTS, else tests/shots in the build folder) to look at.
#include "ButtonEx.h"
#include "CsoTestSupport.h"
#include "LookTestSupport.h"
#include "frmCiso.h"
#include "frmCisoMnu.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTreeWidget>

using namespace LookTest;

namespace {

class CsoLook : public CsoTest
{
};

} // namespace

TEST_F(CsoLook, BothPanelsInBothLayouts)
{
    options()->box("chkRunCiso")->setChecked(true);
    options()->box("chkRunCisoPlus")->setChecked(true);
    frmCiso *w = frmCiso::get();
    ASSERT_TRUE(w);
    frmCisoMnu *m = frmCisoMnu::get();
    w->show();

    m->mnuCiso_Click(0);
    w->Text1->setText(QStringLiteral("/srv/games/Jet Moto Racer (EU).iso"));
    EXPECT_EQ(w->size(), QSize(237, 215));
    expectNothingClipped(w, "ciso single");
    shoot(w, QStringLiteral("cso-ciso-single.png"));

    m->mnuCiso_Click(2);
    w->Option1(6)->setChecked(true);
    expectNothingClipped(w, "cisoplus single");
    shoot(w, QStringLiteral("cso-cisoplus-single.png"));

    // The multi layout once the process check has run.
    options()->check();
    const QString games = folder(QStringLiteral("games"));
    for (const char *name : {"Alpha Squad.iso", "Beta Racer.ISO", "Cosmic Drift.iso", "Dune Patrol.iso"})
        home.write(QStringLiteral("games/%1").arg(QLatin1String(name)), QByteArray(1536 * 1024, 'x'));
    m->mnuCiso_Click(0);
    w->btn_Resize_Click(0);
    EXPECT_EQ(w->size(), QSize(573, 215));
    w->CisoFolder = games; // as Open leaves it
    w->Text1->setText(games);
    w->CSO_FileInst(games);
    ASSERT_EQ(w->lstView_CSO->topLevelItemCount(), 4);
    w->lstView_CSO->topLevelItem(1)->setCheckState(0, Qt::Checked);
    expectNothingClipped(w, "ciso multi");
    shoot(w, QStringLiteral("cso-ciso-multi.png"));

    m->mnuCiso_Click(2);
    w->Option1(5)->setChecked(true);
    expectNothingClipped(w, "cisoplus multi");
    shoot(w, QStringLiteral("cso-cisoplus-multi.png"));

    // Narrowed and widened again: the folder box still names the folder the list holds.
    m->mnuCiso_Click(0);
    w->CisoFolder = games;
    w->CSO_FileInst(games);
    w->btn_Resize_Click(1);
    shoot(w, QStringLiteral("cso-ciso-narrowed.png"));
    w->btn_Resize_Click(0);
    EXPECT_EQ(w->Text1->text(), games);
    shoot(w, QStringLiteral("cso-ciso-widened-again.png"));

    // The menus with their pictures (a tool usable and checked).
    m->mnuCiso(2)->setEnabled(true);
    for (QMenu *menu : {m->menu, m->mnuMenu_1, m->mnuCSO_Favs}) {
        menu->popup(QPoint(0, 0));
        shoot(menu, QStringLiteral("cso-menu-%1.png").arg(menu->objectName()));
        menu->hide();
    }
    w->btn_Resize_Click(1);
    EXPECT_EQ(w->size(), QSize(237, 215));
}

// The compressor window audited as the keyboard, a screen reader and the eye meet it, in both
// tools' panels and both layouts.
#include "AuditShots.h"
#include "CsoTestSupport.h"
#include "frmCiso.h"
#include "frmCisoMnu.h"

#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QRadioButton>
#include <QTreeWidget>

TEST_F(CsoTest, CompressorWindowAudit)
{
    options()->box("chkRunCiso")->setChecked(true);
    options()->box("chkRunCisoPlus")->setChecked(true);
    frmCiso *w = frmCiso::get();
    ASSERT_TRUE(w);
    frmCisoMnu *m = frmCisoMnu::get();
    w->show();
    m->mnuCiso_Click(0);
    w->Text1->setText(QStringLiteral("/srv/games/Jet Moto Racer (EU).iso"));
    auditWindow(w, QStringLiteral("ciso-single"));
    m->mnuCiso_Click(2);
    auditWindow(w, QStringLiteral("cisoplus-single"));

    options()->check();
    const QString games = folder(QStringLiteral("games"));
    for (const char *name : {"Alpha Squad.iso", "Beta Racer.ISO"})
        home.write(QStringLiteral("games/%1").arg(QLatin1String(name)), QByteArray(1536 * 1024, 'x'));
    m->mnuCiso_Click(0);
    w->btn_Resize_Click(0);
    w->Text1->setText(games);
    w->CSO_FileInst(games);
    auditWindow(w, QStringLiteral("ciso-multi"));
    m->mnuCiso_Click(2);
    auditWindow(w, QStringLiteral("cisoplus-multi"));
}

TEST_F(CsoTest, ListMenuOpensFromTheKeyboard)
{
    frmCiso *w = frmCiso::get();
    frmCisoMnu *m = frmCisoMnu::get();
    ASSERT_TRUE(w && m);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->lstView_CSO->setFocus();
    QTest::keyClick(w->lstView_CSO, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_TRUE(m->mnuMenu_1->isVisible());
    // The first item that can be chosen is active, so Return acts at once.
    const QAction *active = m->mnuMenu_1->activeAction();
    ASSERT_TRUE(active);
    EXPECT_TRUE(active->isEnabled() && active->isVisible() && !active->isSeparator());
    m->mnuMenu_1->hide();
}

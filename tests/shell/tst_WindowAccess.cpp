// Every window of the shell and the settings window, audited as the keyboard, a screen reader and
// the eye meet them (WindowAudit), in each state that shows other controls.
#include "AuditShots.h"
#include "ButtonEx.h"
#include "DirListBox.h"
#include "Forms.h"
#include "ShellTestSupport.h"
#include "frmFavDel.h"
#include "frmMain.h"
#include "frmOptions.h"
#include "frmProgress.h"
#include "ucFirefoxWait.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>

namespace {

class WindowAccess : public ShellTest
{
};

} // namespace

TEST_F(WindowAccess, MainWindow)
{
    for (const char *name : {"Final Fantasy Tactics.iso", "Lumines.cso", "Wipeout Pure.dax"})
        file(QStringLiteral("Games/PSP/ISO/") + QLatin1String(name), QByteArray(1500000, 'x'));
    frmMain *m = start();
    m->show();
    m->Dir1->setPath(home.file(QStringLiteral("Games/PSP/ISO")));
    auditWindow(m, QStringLiteral("main"));
}

TEST_F(WindowAccess, SettingsWindowEveryPage)
{
    frmOptions *o = options();
    o->show();
    for (int row = 0; row < o->List1->count(); ++row) {
        const QString text = o->List1->item(row)->text();
        if (text.isEmpty())
            continue;
        o->List1->setCurrentRow(row);
        auditWindow(o, QStringLiteral("settings-") + QString(text).remove(QLatin1Char('.')).replace(QLatin1Char('+'), QLatin1Char('P')));
    }
}

TEST_F(WindowAccess, ProgressAndSplash)
{
    start();
    auto *p = Forms::get<frmProgress>(QStringLiteral("frmProgress"));
    p->lblCheck->setText(QStringLiteral("Loading\nPlease Wait!"));
    p->lblCheck->show();
    p->ucFirefoxWait1->show();
    p->show();
    auditWindow(p, QStringLiteral("splash"));
    p->lblCheck->hide();
    p->Frame1->show();
    p->Label6->show();
    p->lblFrom->setText(home.file(QStringLiteral("Games/Monster Hunter Freedom Unite.iso")));
    p->lblTo->setText(QStringLiteral("/media/me/PSP/ISO/Monster Hunter Freedom Unite.iso"));
    p->setSizeFrom(QStringLiteral("1,500,000,000"));
    p->setSizeTo(QStringLiteral("612,345,678"));
    p->ProgressBar1->setRange(0, 100);
    p->ProgressBar1->setValue(41);
    p->btn_Cancel->setEnabled(true);
    auditWindow(p, QStringLiteral("progress"));
}

TEST_F(WindowAccess, FavouritesEditor)
{
    start();
    auto *editor = Forms::get<frmFavDel>(QStringLiteral("frmFavDel"));
    ASSERT_TRUE(editor);
    editor->TrayFavorites_Load();
    editor->show();
    auditWindow(editor, QStringLiteral("favourites"));
}

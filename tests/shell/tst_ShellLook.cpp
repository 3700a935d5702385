// Pictures of the shell's windows for a look by eye: set QUORVANE_SHOT_DIR to get them.
#include "ButtonEx.h"
#include "DirListBox.h"
#include "Forms.h"
#include "ShellTestSupport.h"
#include "frmMain.h"
#include "frmProgress.h"
#include "ucFirefoxWait.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>

namespace {

// The window as the screen shows it: its picture inside its shape, over a mid-grey desktop.
QImage onDesktop(QWidget *w)
{
    // The grab is drawn with an 8-pixel grey border on every side, which is why the size grows by
    // 16.
    const QImage picture = w->grab().toImage();
    QImage out(picture.size() + QSize(16, 16), QImage::Format_RGB32);
    out.fill(QColor(0x80, 0x80, 0x80));
    QPainter p(&out);
    // The clip is shifted by the same 8,8 as the picture. With a mask, pixels outside the window's
    // shape stay grey; without one, the whole rectangle is drawn.
    p.setClipRegion(w->mask().isEmpty() ? QRegion(w->rect()).translated(8, 8) : w->mask().translated(8, 8));
    p.drawImage(8, 8, picture);
    return out;
}

class ShellLook : public ShellTest
{
};

} // namespace

TEST_F(ShellLook, Shots)
{
    const QString dir = qEnvironmentVariable("QUORVANE_SHOT_DIR");
    // This test only produces pictures, so without a folder to put them in there is nothing to
    // check.
    if (dir.isEmpty())
        GTEST_SKIP() << "QUORVANE_SHOT_DIR not set";
    QDir().mkpath(dir);
    const auto save = [&](QWidget *w, const char *name) {
        EXPECT_TRUE(onDesktop(w).save(QDir(dir).filePath(QLatin1String(name))));
    };
    // Six 1.5 MB files give the file list realistic names and sizes to show.
    for (const char *name : {"Final Fantasy Tactics.iso", "Lumines.cso", "Patapon.ISO", "Wipeout Pure.dax",
                             "Monster Hunter Freedom Unite.iso", "Crisis Core.iso"})
        file(QStringLiteral("Games/PSP/ISO/") + QLatin1String(name), QByteArray(1500000, 'x'));
    frmMain *m = start();
    m->Dir1->setPath(home.file(QStringLiteral("Games/PSP/ISO")));
    save(m, "main-expanded.png");
    m->btn_Resize[1]->Click();
    save(m, "main-collapsed.png");
    m->btn_Resize[2]->Click();
    save(m, "main-collapsed-narrow.png");
    m->btn_Resize[0]->Click();
    save(m, "main-narrow.png");
    m->btn_Resize[3]->Click();

    auto *p = Forms::get<frmProgress>(QStringLiteral("frmProgress"));
    p->lblCheck->setText(QStringLiteral("Loading\nPlease Wait!"));
    p->lblCheck->show();
    p->ucFirefoxWait1->show();
    // The timer handler is called by hand instead of waiting for the timer to fire.
    p->ucFirefoxWait1->PlayWait();
    p->ucFirefoxWait1->tmrPlay_Timer();
    p->show();
    save(p, "splash.png");
    p->lblCheck->hide();
    p->Frame1->show();
    p->Label6->show();
    p->lblFrom->setText(home.file(QStringLiteral("Games/PSP/ISO/Monster Hunter Freedom Unite.iso")));
    p->lblTo->setText(QStringLiteral("/media/me/PSP/ISO/Monster Hunter Freedom Unite.iso"));
    // Sizes are passed as ready-formatted text, separators included.
    p->setSizeFrom(QStringLiteral("1,500,000,000"));
    p->setSizeTo(QStringLiteral("612,345,678"));
    p->ProgressBar1->setRange(0, 100);
    p->ProgressBar1->setValue(41);
    p->btn_Cancel->setEnabled(true);
    save(p, "progress.png");
}

// How the explorer's windows look and how a keyboard or screen-reader user meets them. With
// QUORVANE_SHOTS set to a folder, each state is also saved there as a picture.
#include "ExplorerTestSupport.h"

#include "ButtonEx.h"
#include "FileTransfer.h"
#include "Forms.h"
#include "WindowAudit.h"
#include "frmGameApp.h"
#include "frmGameAppMnu.h"
#include "frmImage.h"
#include "frmMedia.h"
#include "frmProgress.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>

namespace {

class ExplorerLook : public ExplorerTest
{
protected:
    // Saves a picture of w as "<name>.png" in the folder named by QUORVANE_SHOTS, creating that
    // folder first. When the variable is unset or empty it does nothing, so the tests behave the
    // same without it.
    void shot(QWidget *w, const QString &name)
    {
        const QString folder = qEnvironmentVariable("QUORVANE_SHOTS");
        if (folder.isEmpty())
            return;
        QDir().mkpath(folder);
        w->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
    void fill()
    {
        // Nine files in the computer folder: ISO and CSO images mixed with a picture, a text file
        // and an MP3.
        for (const char *name : {"Ape Escape.iso", "Burnout Legends.cso", "Daxter.iso", "Lumines.iso", "Patapon.cso",
                                 "Wipeout Pure.iso", "cover.png", "notes.txt", "theme.mp3"})
            file(QStringLiteral("comp/") + QLatin1String(name), "x");
        // Rewrites cover.png as a real 480 x 272 picture, so the picture views below have
        // something to draw.
        picture(QStringLiteral("comp/cover.png"), QSize(480, 272), Qt::darkCyan);
        // The PSP side gets one file in each of ISO, MUSIC, PICTURE and VIDEO.
        for (const char *name : {"ISO/Daxter.cso", "ISO/Lumines.iso", "MUSIC/track01.mp3", "PICTURE/shot.jpg", "VIDEO/trailer.mp4"})
            file(QStringLiteral("psp/") + QLatin1String(name), "x");
    }
};

} // namespace

TEST_F(ExplorerLook, TheExplorerPassesTheAudit)
{
    fill();
    frmGameApp *w = explorer();
    w->comp_refresh();
    w->psp_refresh();
    w->show();
    // The first audit runs with both panes listed and the window on screen.
    const WindowAudit audit = WindowAudit::run(w);
    EXPECT_TRUE(audit.clean()) << audit.report().toStdString();
    shot(w, QStringLiteral("explorer"));

    frmGameAppMnu *m = menus();
    // Info mode is turned on, then a row is selected, clicked and hovered, so the info fields hold
    // values before the second audit.
    m->mnuInfo->trigger();
    select(w->ListView1, QStringLiteral("Ape Escape.iso"));
    w->ListView1_Click();
    w->hoverRow(false, w->ListView1->indexOfTopLevelItem(row(w->ListView1, QStringLiteral("Ape Escape.iso"))));
    const WindowAudit info = WindowAudit::run(w);
    EXPECT_TRUE(info.clean()) << info.report().toStdString();
    shot(w, QStringLiteral("explorer-info"));

    m->mnuSmallPic->trigger();
    select(w->ListView1, QStringLiteral("cover.png"));
    w->ListView1_Click();
    shot(w, QStringLiteral("explorer-smallpic"));

    // Large Pic opens the selected picture in its own frmImage window, which is looked up by name
    // below.
    m->mnuLargePic->trigger();
    w->ListView1_Click();
    shot(w, QStringLiteral("explorer-largepic"));
    auto *big = Forms::existing<frmImage>(QStringLiteral("frmImage"));
    ASSERT_NE(big, nullptr);
    shot(big, QStringLiteral("picture-window"));
}

TEST_F(ExplorerLook, CopyProgress)
{
    // Small chunks over a 400000-byte file split the copy into 98 pieces (400000 / 4096 = 97.7,
    // and the last piece is partial).
    FileTransfer::setChunkSize(4096);
    sized(QStringLiteral("comp/Patapon 2.iso"), 400000);
    frmGameApp *w = explorer();
    w->comp_refresh();
    w->show();
    // Ticks the row so the copy has a file to work on.
    tickRow(w->ListView1, QStringLiteral("Patapon 2.iso"));
    int chunks = 0;
    bool audited = false;
    QTimer ticker;
    // A zero-interval timer fires only when events are processed. Its fortieth firing can
    // therefore only happen while the click below is still copying, and at that moment the
    // progress window, if it is up, is pictured and audited.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (++chunks != 40)
            return;
        auto *p = Forms::existing<frmProgress>(QStringLiteral("frmProgress"));
        if (!p)
            return;
        shot(p, QStringLiteral("copy-progress"));
        const WindowAudit audit = WindowAudit::run(p);
        EXPECT_TRUE(audit.clean()) << audit.report().toStdString();
        audited = true;
    });
    ticker.start(0);
    w->ButtonEx2->click();
    // audited is true only if the copy let events run and frmProgress existed at the fortieth
    // tick.
    EXPECT_TRUE(audited);
}

TEST_F(ExplorerLook, MediaWindow)
{
    // get builds the player window, which is shown and audited here with nothing playing.
    frmMedia *media = frmMedia::get();
    ASSERT_NE(media, nullptr);
    media->show();
    const WindowAudit audit = WindowAudit::run(media);
    EXPECT_TRUE(audit.clean()) << audit.report().toStdString();
    shot(media, QStringLiteral("media-audio"));
}

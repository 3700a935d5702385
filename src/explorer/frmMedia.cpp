// The player window and the explorer's media commands: Play, Player Controls, Pause, Stop and
// the title marquee.
#include "frmMedia.h"

#include "AppSettings.h"
#include "ArtPalette.h"
#include "ButtonEx.h"
#include "ExplorerUi.h"
#include "Forms.h"
#include "ItemInfo.h"
#include "MediaPlugin.h"
#include "Prompts.h"
#include "ReportError.h"
#include "SettingsStore.h"
#include "ShellWindows.h"
#include "Twips.h"
#include "frmGameApp.h"
#include "frmGameAppMnu.h"
#include "modOntop.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QSlider>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The module name given to ReportError for errors in the media menu commands.
const QString kMenuModule = QStringLiteral("Explore Mnu");
// The control bar's fixed height in pixels. fittedPlayerSize also keeps this much room under a
// scaled-down picture.
constexpr int kBarHeight = 24;

} // namespace

frmMedia::frmMedia()
    : QWidget(nullptr, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmMedia"));
    setWindowTitle(QStringLiteral("Quorvane: Media Player Classic"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ArtPalette::body());
    pal.setColor(QPalette::WindowText, ArtPalette::text());
    setPalette(pal);
    setAutoFillBackground(true);

    // MP1 holds one column: the picture or the problem label (stretch 1), then the title, then the
    // control bar.
    MP1 = new QWidget(this);
    MP1->setObjectName(QStringLiteral("MP1"));
    auto *column = new QVBoxLayout(MP1);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The player and its picture, or why there is none.
    MediaBackend::PlayerEvents events;
    // Every player callback captures this guarded pointer, so a callback that arrives after the
    // window is destroyed does nothing.
    QPointer<frmMedia> self(this);
    // The slider counts in tenths of a second: a duration of 125000 ms gives the range 0..1250.
    // sliderMoved multiplies by 100 to get back to ms.
    events.durationChanged = [self](qint64 ms) {
        if (self)
            self->m_position->setRange(0, int(ms / 100));
    };
    events.positionChanged = [self](qint64 ms) {
        // No updates while the user holds the thumb, so it does not jump back under the pointer
        // during a drag.
        if (self && !self->m_position->isSliderDown())
            self->m_position->setValue(int(ms / 100));
    };
    events.playStateChanged = [self](int state) {
        if (self)
            emit self->PlayStateChange(state);
    };
    events.loaded = [self] {
        if (!self)
            return;
        emit self->NewStream();
        // Layout errors are swallowed here so they never propagate out of the backend's callback.
        try {
            self->resize_media();
        } catch (...) {
        }
    };
    events.videoSizeChanged = [self](const QSize &size) {
        // Ignores invalid sizes and repeats, so the layout is only redone when the picture size
        // really changes.
        if (!self || !size.isValid() || size == self->m_sourceSize)
            return;
        self->m_sourceSize = size;
        try {
            self->resize_media();
        } catch (...) {
        }
    };
    // When the factory cannot be had, MediaPlugin::factory has filled m_problem, and that text is
    // shown instead of a picture.
    if (MediaBackend::Factory *media = MediaPlugin::factory(&m_problem)) {
        m_player.reset(media->createPlayer(MP1, events));
        m_video = m_player->videoWidget();
        m_video->setAccessibleName(QStringLiteral("Video"));
    } else {
        // Its words are its name: a screen reader says why nothing plays.
        auto *missing = new QLabel(m_problem, MP1);
        missing->setAlignment(Qt::AlignCenter);
        missing->setWordWrap(true);
        missing->setTextFormat(Qt::PlainText);
        // The label takes the picture's place in m_video, so applyLayout shows and hides either
        // one the same way.
        m_video = missing;
    }
    m_video->setObjectName(QStringLiteral("MP1Video"));
    column->addWidget(m_video, 1);
    // What plays, above the controls (the audio layout has no picture).
    m_title = new QLabel(MP1);
    m_title->setObjectName(QStringLiteral("MP1Title"));
    m_title->setFont(ExplorerUi::uiFont(8.0, true));
    m_title->setContentsMargins(6, 2, 6, 0);
    m_title->setTextFormat(Qt::PlainText);
    column->addWidget(m_title);

    m_bar = new QWidget(MP1);
    m_bar->setObjectName(QStringLiteral("MP1Controls"));
    m_bar->setFixedHeight(kBarHeight);
    auto *row = new QHBoxLayout(m_bar);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(3);
    // Makes one 40 x 16 design-size transport button and adds it to the row, left to right in call
    // order.
    const auto transport = [&](const char *name, const QString &caption, const QString &tip) {
        ButtonEx *b = ExplorerUi::middleButton(m_bar, name, QRect(0, 0, 40, 16), caption, tip);
        row->addWidget(b);
        return b;
    };
    m_play = transport("MP1Play", QStringLiteral("&Play"), QStringLiteral("Play"));
    m_pause = transport("MP1Pause", QStringLiteral("P&ause"), QStringLiteral("Pause"));
    m_stop = transport("MP1Stop", QStringLiteral("&Stop"), QStringLiteral("Stop"));
    m_position = new QSlider(Qt::Horizontal, m_bar);
    m_position->setObjectName(QStringLiteral("MP1Position"));
    m_position->setAccessibleName(QStringLiteral("Position"));
    m_position->setToolTip(QStringLiteral("Position"));
    // An empty range until the player reports a duration.
    m_position->setRange(0, 0);
    row->addWidget(m_position, 1);
    column->addWidget(m_bar);

    connect(m_play, &ButtonEx::Click, this, &frmMedia::Play);
    connect(m_pause, &ButtonEx::Click, this, &frmMedia::Pause);
    connect(m_stop, &ButtonEx::Click, this, &frmMedia::Stop);
    // sliderMoved fires only for user drags, not for setValue, so position updates from the player
    // never seek it back.
    connect(m_position, &QSlider::sliderMoved, this, [this](int v) {
        if (m_player)
            m_player->setPosition(qint64(v) * 100);
    });
    // Lays the window out before any file is set, using the size applyLayout picks for an empty
    // file name.
    applyLayout();
}

frmMedia::~frmMedia()
{
    // Before the picture, which the player draws into, goes with the window's children.
    m_player.reset();
}

frmMedia *frmMedia::get()
{
    return Forms::get<frmMedia>(QStringLiteral("frmMedia"));
}

frmMedia *frmMedia::existing()
{
    return Forms::existing<frmMedia>(QStringLiteral("frmMedia"));
}

QSize frmMedia::windowSizeFor(const QSize &videoSize)
{
    // With no picture size, or an empty one, the window gets the fixed audio size,
    // AudioWindowTwips.
    if (!videoSize.isValid() || videoSize.isEmpty())
        return Twips::toPx(AudioWindowTwips);
    // Each source pixel counts as 16.9 twips across and 21.7 down: a 320 x 240 video gives 5408 x
    // 5208 twips before converting to pixels.
    return QSize(Twips::toPx(videoSize.width() * 16.9), Twips::toPx(videoSize.height() * 21.7));
}

QSize frmMedia::playerSizeFor(const QSize &videoSize)
{
    if (!videoSize.isValid() || videoSize.isEmpty())
        return Twips::toPx(AudioPlayerTwips);
    const QSize window = windowSizeFor(videoSize);
    // The player is the window less the frame margins of 120 and 420 twips, each converted to
    // pixels separately.
    return QSize(window.width() - Twips::toPx(FrameWidthTwips), window.height() - Twips::toPx(FrameHeightTwips));
}

void frmMedia::setFileName(const QString &path)
{
    m_fileName = path;
    // Cleared so the new file's picture size counts as a change when videoSizeChanged reports it.
    m_sourceSize = QSize();
    const QString name = QFileInfo(path).fileName();
    // The name is elided in the middle to the audio player's width less 12 pixels, the title's
    // 6-pixel margin on each side; the full name stays in the tooltip.
    m_title->setText(m_title->fontMetrics().elidedText(name, Qt::ElideMiddle, Twips::toPx(AudioPlayerTwips).width() - 12));
    m_title->setToolTip(name);
    // Without a player the title still changes, but nothing is opened or played.
    if (!m_player)
        return;
    m_player->setSource(path);
    m_player->play();
}

int frmMedia::playState() const
{
    // Reports 0 (stopped) when there is no player.
    return m_player ? m_player->playState() : 0;
}

qint64 frmMedia::position() const
{
    return m_player ? m_player->position() : 0;
}

QString frmMedia::errorString() const
{
    // The player's last error, or the text explaining why there is no player.
    return m_player ? m_player->errorString() : m_problem;
}

void frmMedia::Play()
{
    if (m_player)
        m_player->play();
}

void frmMedia::Pause()
{
    if (m_player)
        m_player->pause();
}

void frmMedia::Stop()
{
    if (m_player)
        m_player->stop();
}

bool frmMedia::isVideo() const
{
    // Video and audio are told apart only by the file's extension, not by what the stream holds.
    return ItemInfo::isVideo(ItemInfo::itemExt(m_fileName));
}

void frmMedia::Form_Load()
{
    // Errors while placing the window or applying Stay Ontop are ignored so the window still
    // loads.
    try {
        placeAboveExplorer();
        ShellWindows::applyTopmost(this);
    } catch (...) {
    }
}

void frmMedia::placeAboveExplorer()
{
    frmGameApp *w = frmGameApp::existing();
    if (!w)
        return;
    // Before the window is first shown its frame is not known: the title bar's usual height.
    int frameHeight = frameGeometry().height();
    // A frame no taller than the client area means the frame is not known yet, so the design's
    // 420-twip frame height is added.
    if (frameHeight <= height())
        frameHeight = height() + Twips::toPx(FrameHeightTwips);
    // Left edges line up, and the window's frame bottom meets the explorer's frame top.
    move(w->frameGeometry().left(), w->frameGeometry().top() - frameHeight);
}

QSize frmMedia::fittedPlayerSize(const QSize &videoSize, const QSize &room)
{
    const QSize player = playerSizeFor(videoSize);
    // Audio, or a video whose design size fits the room, gets the unscaled size from
    // playerSizeFor.
    if (!videoSize.isValid() || videoSize.isEmpty() || (player.width() <= room.width() && player.height() <= room.height()))
        return player;
    // Too large for the work area: the picture as large as fits, in its own proportions, over
    // the bar of controls.
    const double scale = qMin(double(room.width()) / videoSize.width(),
                              double(qMax(1, room.height() - kBarHeight)) / videoSize.height());
    // Example: a 1920 x 1080 video in 1000 x 700 of room gives scale = min(1000/1920, 676/1080) ≈
    // 0.5208, a picture of 1000 x 562, and a player of 1000 x 586. The 1e-6 keeps an exact product
    // such as 1000 from truncating to 999, and qMax keeps each side at least 1 pixel.
    const QSize picture(qMax(1, int(videoSize.width() * scale + 1e-6)), qMax(1, int(videoSize.height() * scale + 1e-6)));
    return QSize(picture.width(), picture.height() + kBarHeight);
}

QSize frmMedia::room() const
{
    // The work area less the frame: the design's frame, or the real one once it is known.
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    // With no screen the room has no bound, so a video always gets its design size.
    if (!s)
        return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QSize designFrame = Twips::toPx(QSize(FrameWidthTwips, FrameHeightTwips));
    // The real frame is zero until the window has been shown. expandedTo takes the larger of the
    // design frame and the real frame in each dimension.
    const QSize frame = frameGeometry().size() - size();
    return s->availableGeometry().size() - designFrame.expandedTo(frame);
}

void frmMedia::keepInWorkArea()
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    // Right and bottom edges first, so that the title bar (top left) is the part kept in view.
    const QRect area = s->availableGeometry();
    const QRect f = frameGeometry();
    QPoint p = f.topLeft();
    // Example: in an area 1920 wide, a window 2000 wide at x = 100 gives min(100, -80) = -80, then
    // max(0, -80) = 0, so the left edge is the one kept.
    p.setX(qMax(area.left(), qMin(p.x(), area.left() + area.width() - f.width())));
    p.setY(qMax(area.top(), qMin(p.y(), area.top() + area.height() - f.height())));
    if (p != f.topLeft())
        move(p);
}

void frmMedia::applyLayout()
{
    // The player's size, and so the window's, follows the file; the bar stays at the bottom.
    const QSize player = isVideo() ? fittedPlayerSize(m_sourceSize, room()) : playerSizeFor(QSize());
    // A video shows its picture and hides the title; audio shows the title and hides the picture
    // area.
    m_video->setVisible(isVideo());
    m_title->setVisible(!isVideo());
    // Marks these size changes as its own, so the resizeEvent that setFixedSize causes does not
    // call applyLayout again.
    m_applying = true;
    MP1->setGeometry(QRect(QPoint(0, 0), player));
    // A fixed size is what snaps a dragged frame back to the layout's size.
    setFixedSize(player);
    m_applying = false;
}

void frmMedia::resize_media()
{
    applyLayout();
    // A video stays where it is, only pulled back inside the work area; audio goes back to its
    // place above the explorer.
    if (isVideo()) {
        keepInWorkArea();
    } else {
        placeAboveExplorer();
    }
}

void frmMedia::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Skips the resizes applyLayout makes itself; any other resize is undone by laying out again.
    if (m_applying)
        return;
    try {
        applyLayout();
    } catch (...) {
    }
}

void frmMedia::closeEvent(QCloseEvent *event)
{
    // Playback stops before the window closes. Unloading is put off until the close event is
    // finished, and happens only if the registry still holds this window.
    Stop();
    event->accept();
    QPointer<frmMedia> self(this);
    QTimer::singleShot(0, QCoreApplication::instance(), [self] {
        if (self && Forms::existing(QStringLiteral("frmMedia")) == self)
            Forms::unload(QStringLiteral("frmMedia"));
    });
}

// --- the explorer's media commands (frmGameAppMnu) ---

namespace {

// Runs a menu command's body. An exception becomes an AppError; number 0 and ObjectNotSet are
// dropped silently, and any other number goes to the error box with this module and the
// procedure's name.
template <class Body>
void mediaCommand(const QString &procedure, Body &&body)
{
    try {
        body();
    } catch (...) {
        const AppError e = errorFromCurrentException();
        if (e.number != 0 && e.number != AppError::ObjectNotSet)
            ReportError(kMenuModule, procedure, e);
    }
}

bool hasSelection(const QTreeWidget *list)
{
    // A null list or no current item gives false. The current item must also be selected, since a
    // list can keep a current item after its selection is cleared.
    const QTreeWidgetItem *row = list ? list->currentItem() : nullptr;
    return row && row->isSelected();
}

} // namespace

void frmGameAppMnu::mnuPlay_Click()
{
    mediaCommand(QStringLiteral("mnuPlay_Click"), [&] {
        frmGameApp *w = frmGameApp::existing();
        if (!w)
            return;
        // The computer pane first, then the PSP pane: with both chosen, the PSP's file plays.
        for (bool psp : {false, true}) {
            // ListView1 is the computer pane and ListView2 the PSP pane; the file's path is that
            // pane's path with the row's first-column text appended.
            QTreeWidget *list = psp ? w->ListView2 : w->ListView1;
            if (!hasSelection(list))
                continue;
            const QString name = list->currentItem()->text(0);
            const QString file = (psp ? w->PSPPath() : w->CompPath()) + name;
            frmMedia *media = frmMedia::get();
            // No window could be had from the registry, so nothing plays.
            if (!media)
                return;
            if (!media->hasPlayer()) {
                // Without the media library, the user gets a critical box with the reason, and the
                // window is not shown.
                Prompts::MsgBox(media->problem(), Prompts::Critical);
                return;
            }
            // UniqueConnection keeps a repeated Play from connecting again and calling
            // playStateChanged more than once per change.
            connect(media, &frmMedia::PlayStateChange, this, &frmGameAppMnu::playStateChanged, Qt::UniqueConnection);
            // A video always shows the window; audio shows it only while Player Controls is
            // ticked.
            const bool show = ItemInfo::isVideo(ItemInfo::itemExt(file)) || mnuMediaCntrls->isChecked();
            if (show) {
                media->show();
            }
            media->setFileName(file);
            w->lblMarquee->setText(name);
            // adjustSize fits the label to the whole name; Timer1_Timer relies on that width to
            // know when the name has scrolled out.
            w->lblMarquee->adjustSize();
            Timer1->start();
            if (show)
                ShellWindows::applyTopmost(media);
        }
    });
}

void frmGameAppMnu::mnuMediaCntrls_Click()
{
    mediaCommand(QStringLiteral("mnuMediaCntrls_Click"), [&] {
        // The menu toggled the tick already.
        AppSettings::writeOwnKey(QStringLiteral("Settings"), QStringLiteral("Media Controls"),
                                 mnuMediaCntrls->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    });
}

void frmGameAppMnu::mnuPause_Click()
{
    mediaCommand(QStringLiteral("mnuPause_Click"), [&] {
        frmMedia *media = frmMedia::existing();
        // Nothing to do when there is no window, no file, or playback is stopped (0).
        if (!media || media->fileName().isEmpty() || media->playState() == 0)
            return;
        // Works as a toggle: paused (1) resumes, and any other state pauses.
        if (media->playState() == 1)
            media->Play();
        else
            media->Pause();
    });
}

void frmGameAppMnu::mnuStop_Click()
{
    mediaCommand(QStringLiteral("mnuStop_Click"), [&] {
        if (frmMedia *media = frmMedia::existing())
            media->Stop();
    });
}

void frmGameAppMnu::playStateChanged(int state)
{
    frmGameApp *w = frmGameApp::existing();
    switch (state) {
    // State 1 (paused) freezes the marquee, 2 (playing) scrolls it, and 0 (stopped) puts the name
    // back at 3430 twips and stops.
    case 1:
        Timer1->stop();
        break;
    case 2:
        Timer1->start();
        break;
    case 0:
        if (w)
            w->lblMarquee->move(Twips::toPx(3430), w->lblMarquee->y());
        Timer1->stop();
        break;
    default:
        break;
    }
}

void frmGameAppMnu::Timer1_Timer()
{
    frmGameApp *w = frmGameApp::existing();
    if (!w)
        return;
    QLabel *l = w->lblMarquee;
    // Scrolls one pixel left per tick. Once the label's right edge passes 30 twips from the left,
    // it jumps back to 3430 twips.
    if (l->x() + l->width() < Twips::toPx(30))
        l->move(Twips::toPx(3430), l->y());
    else
        l->move(l->x() - 1, l->y());
}

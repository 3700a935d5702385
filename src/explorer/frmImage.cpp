/*
 * Shows a borderless picture window made of three stacked labels over a fill in the palette's
 * bodyBottom colour. The background label and the window both take the size of the background
 * label's pixmap, and that size is worked out again on every layout request and on every show.
 * Only the first show centres the window on its screen; later shows leave it where it is. Any
 * mouse press or key press hides the window at once. On the next turn of the event loop it is then
 * unloaded through the Forms registry, or deleted directly when the registry holds a different
 * frmImage.
 */
#include "frmImage.h"

#include "ArtPalette.h"
#include "Forms.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace {

// Makes one child label fixed at rectangle r. With stretch true its pixmap is scaled into r;
// otherwise the pixmap is drawn at its own size from the top-left corner.
QLabel *layer(QWidget *parent, const char *name, const QRect &r, bool stretch, const QString &accessibleName)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(r);
    l->setScaledContents(stretch);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setAccessibleName(accessibleName);
    // Clicks reach the window, which closes.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

} // namespace

frmImage::frmImage()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmImage"));
    setWindowTitle(QStringLiteral("Quorvane: Picture"));
    setAccessibleName(QStringLiteral("Picture"));
    setAccessibleDescription(QStringLiteral("Click or press any key to close"));
    setToolTip(QStringLiteral("Click or press any key to close"));
    setFocusPolicy(Qt::StrongFocus);
    // Image1 does not stretch, so its pixmap keeps its own size, which fitToPicture then copies to
    // the window. Children made later are stacked above earlier ones, so Image2 and Image3 are
    // drawn over the background.
    Image1 = layer(this, "Image1", QRect(0, 0, 480, 272), false, QStringLiteral("Background picture"));
    Image2 = layer(this, "Image2", QRect(16, 96, 144, 80), true, QStringLiteral("Icon"));
    Image3 = layer(this, "Image3", QRect(200, 120, 280, 152), true, QStringLiteral("Information picture"));
    Image2->hide();
    Image3->hide();
    resize(DesignSize);
}

void frmImage::fitToPicture()
{
    const QPixmap picture = Image1->pixmap();
    // A null pixmap falls back to 480 x 272. The device-independent size is used, so a 960 x 544
    // pixmap with a device pixel ratio of 2 also gives 480 x 272.
    const QSize size = picture.isNull() ? DesignSize : picture.deviceIndependentSize().toSize();
    if (Image1->size() != size)
        Image1->resize(size);
    if (this->size() != size)
        resize(size);
}

bool frmImage::event(QEvent *event)
{
    // A layer that got a new picture asks its window to lay out again.
    if (event->type() == QEvent::LayoutRequest)
        fitToPicture();
    return QWidget::event(event);
}

void frmImage::showEvent(QShowEvent *event)
{
    fitToPicture();
    if (!m_placed) {
        m_placed = true;
        // Falls back to the primary screen while the widget has none. With no screen at all the
        // window stays where it is. It is centred on the screen's full geometry, not on its
        // available area.
        if (const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen()) {
            const QRect area = s->geometry();
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
    }
    QWidget::showEvent(event);
    // Activating the window and taking focus lets keyPressEvent get the first key without the user
    // clicking first.
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void frmImage::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter p(this);
    // The fill shows wherever the labels draw nothing, for example when Image1 has no pixmap yet.
    p.fillRect(rect(), ArtPalette::bodyBottom());
}

void frmImage::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    closeWindow();
}

void frmImage::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    closeWindow();
}

void frmImage::closeWindow()
{
    // Hiding happens at once; destruction is put off because this object is still inside its own
    // mouse or key handler.
    hide();
    // Unloaded once the click or key that closed it has been handled.
    QPointer<frmImage> self(this);
    // The application is the timer's context, so the lambda still runs if the window is already
    // gone; the QPointer is null in that case and nothing is done.
    QTimer::singleShot(0, QCoreApplication::instance(), [self] {
        if (!self)
            return;
        // The registry's own instance is unloaded through Forms so its entry is dropped. Any other
        // instance is deleted directly.
        if (Forms::existing(QStringLiteral("frmImage")) == self)
            Forms::unload(QStringLiteral("frmImage"));
        else
            delete self.data();
    });
}

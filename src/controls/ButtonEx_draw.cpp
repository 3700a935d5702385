// Painting of ButtonEx: one entry, DrawButton, renders the whole control for a state into the
// surface picture that paintEvent shows until the next DrawButton.
#include "ButtonEx.h"

#include "ArtPalette.h"
#include "ControlPaint.h"
#include "Twips.h"
#include "VbInput.h"
#include "WinColor.h"

#include <QFontMetrics>
#include <QPainter>

using namespace ControlPaint;

namespace {

// The key colour of an icon: a key of -1 stands for the icon's pixel at (1, 1).
QRgb iconKey(const QImage &icon, quint32 key, const QColor &resolved)
{
    if (key == 0xFFFFFFFFu && icon.width() > 1 && icon.height() > 1)
        return icon.pixel(1, 1) & 0xFFFFFFu;
    return resolved.rgb() & 0xFFFFFFu;
}

// The icon as a one-colour silhouette: its background (the colour of its top-left pixel) stays
// see-through, every other pixel takes `color`.
QImage silhouette(const QImage &icon, const QColor &color)
{
    QImage src = icon.convertToFormat(QImage::Format_ARGB32);
    QImage out(src.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    if (src.isNull())
        return out;
    const QRgb key = src.pixel(0, 0);
    const QRgb c = color.rgba();
    for (int y = 0; y < src.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
        auto *o = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            if (in[x] != key && qAlpha(in[x]) != 0)
                o[x] = c;
        }
    }
    return out;
}

} // namespace

QColor ButtonEx::color(quint32 value) const
{
    return WinColor::toQColor(value, palette());
}

const QImage &ButtonEx::keyed(const QPixmap &pic, QRgb key)
{
    const QString id = QString::number(pic.cacheKey()) + QLatin1Char(':') + QString::number(key);
    auto it = m_keyedCache.constFind(id);
    if (it != m_keyedCache.constEnd())
        return *it;
    if (m_keyedCache.size() > 16)
        m_keyedCache.clear();
    return *m_keyedCache.insert(id, keyToAlpha(pic.toImage(), key));
}

QPixmap ButtonEx::iconForState(int state) const
{
    const QPixmap *per = nullptr;
    switch (state) {
    case Down: per = &m_pictureDown; break;
    case Over: per = &m_pictureOver; break;
    case Disabled: per = &m_pictureDisabled; break;
    case FocusedUp: per = &m_pictureFocus; break;
    default: break;
    }
    return per && !per->isNull() ? *per : m_picture;
}

int ButtonEx::drawnState(int state) const
{
    // A toggle is down whenever its Value is 0; otherwise only "over" survives, all else is up.
    if (m_style != 1)
        return state;
    if (m_value == 0)
        return Down;
    return state == Over ? Over : Up;
}

void ButtonEx::DrawButton(int state)
{
    if (isVisible()) {
        m_stale = false;
        renderSurface(state);
        return;
    }
    // Hidden: what a drawing decides besides the picture (the state, a skin's shape and size) is
    // decided now; the picture itself waits until the control is shown.
    state = drawnState(state);
    if (m_appearance == 2 && m_skinUpSet) {
        if (skinUpLoaded())
            DrawSkin(state, m_hasFocus);
        else
            settleSkin(state);
    } else {
        if (m_masked) {
            clearMask();
            m_masked = false;
        }
        if (width() > 0 && height() > 0)
            m_state = state; // as the standard face records it
    }
    m_stale = true;
    m_staleState = state;
}

void ButtonEx::showEvent(QShowEvent *e)
{
    if (m_stale) {
        m_stale = false;
        renderSurface(m_staleState);
    }
    QWidget::showEvent(e);
}

void ButtonEx::renderSurface(int state)
{
    loadSkinParts(SkinPartUp);
    const bool focus = m_hasFocus;
    state = drawnState(state);

    const bool skinned = m_appearance == 2 && m_skinUpSet;
    QPixmap skin;
    if (skinned) {
        skin = DrawSkin(state, focus);
    } else if (m_masked) {
        clearMask();
        m_masked = false;
    }

    if (width() <= 0 || height() <= 0) {
        m_canvas = QImage();
        update();
        return;
    }
    const qreal dpr = devicePixelRatioF();
    QImage canvas(QSize(qCeil(width() * dpr), qCeil(height() * dpr)),
                  QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(dpr);
    canvas.fill(skinned ? QColor(Qt::transparent) : color(m_backColor));
    {
        QPainter p(&canvas);
        if (skinned) {
            if (!skin.isNull())
                p.drawImage(0, 0, keyed(skin, color(m_transparentColor).rgb() & 0xFFFFFFu));
        } else {
            DrawStandard(p, state, focus);
        }
        DrawPicture(p, state);
        DrawCaption(p, state);
    }
    m_canvas = canvas;
    update();
}

void ButtonEx::DrawStandard(QPainter &p, int state, bool focus)
{
    QRect r(0, 0, width(), height());
    const QPalette &pal = palette();
    auto frame = [&] {
        drawEdge(p, r, BDR_RAISEDOUTER | BDR_SUNKENOUTER, BF_RECT | BF_ADJUST | BF_MONO, pal);
    };
    bool focusRect = focus;
    switch (state) {
    case Down:
        if (focus) {
            frame();
            drawEdge(p, r, BDR_SUNKENOUTER, BF_RECT | BF_FLAT, pal);
        } else {
            drawEdge(p, r, EDGE_SUNKEN, BF_RECT, pal);
        }
        break;
    case Up:
        if (m_appearance == 1) {
            if (focus)
                frame();
            drawEdge(p, r, EDGE_RAISED, BF_RECT, pal);
        } else {
            focusRect = false; // the flat look shows nothing at rest, focused or not
        }
        break;
    case Over:
        if (focus)
            frame();
        drawEdge(p, r, EDGE_RAISED, BF_RECT, pal);
        break;
    default:
        break;
    }
    if (focusRect)
        drawFocusRect(p, QRect(4, 4, width() - 8, height() - 8), Qt::black);
    m_state = state;
}

QPixmap ButtonEx::DrawSkin(int state, bool focus)
{
    m_state = state;
    if (!m_enabled) {
        state = Disabled;
        m_state = Disabled;
    } else if (focus && state == Up) {
        state = FocusedUp; // for this drawing only
    }

    const QPixmap *per = nullptr;
    quint8 part = 0;
    switch (state) {
    case Down: per = &m_skinDown; part = SkinPartDown; break;
    case Over: per = &m_skinOver; part = SkinPartOver; break;
    case Disabled: per = &m_skinDisabled; part = SkinPartDisabled; break;
    case FocusedUp: per = &m_skinFocus; part = SkinPartFocus; break;
    default: break;
    }
    loadSkinParts(quint8(SkinPartUp | part));
    QPixmap pic = m_skinUp;
    if (per && !per->isNull())
        pic = *per;
    if (pic.isNull()) {
        // An empty skin: see-through, no shape, the size stays.
        if (m_masked) {
            clearMask();
            m_masked = false;
        }
        return pic;
    }

    // The control takes the skin's shape: its pixels of the mask colour are see-through.
    const QRgb key = color(m_transparentColor).rgb() & 0xFFFFFFu;
    const QImage &img = keyed(pic, key);
    QRegion region;
    for (int y = 0; y < img.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        int x = 0;
        while (x < img.width()) {
            while (x < img.width() && qAlpha(line[x]) == 0)
                ++x;
            const int start = x;
            while (x < img.width() && qAlpha(line[x]) != 0)
                ++x;
            if (x > start)
                region += QRect(start, y, x - start, 1);
        }
    }
    if (!m_masked || region != m_mask) {
        setMask(region);
        m_mask = region;
        m_masked = true;
    }

    // And the skin's size: its HIMETRIC size over 1.76 twips, a hair larger than the picture.
    const QSizeF tw = skinSizeTwips(pic.size() / pic.devicePixelRatio());
    const QSize px(Twips::toPx(tw.width()), Twips::toPx(tw.height()));
    if (px != size()) {
        const int drawn = m_state;
        resize(px); // redraws the control up and raises Resize
        m_state = drawn;
    }
    return pic;
}

void ButtonEx::settleSkin(int state)
{
    m_state = m_enabled ? state : int(Disabled);
    const QSizeF tw = skinSizeTwips(m_pendingSize);
    const QSize px(Twips::toPx(tw.width()), Twips::toPx(tw.height()));
    if (px != size()) {
        const int drawn = m_state;
        resize(px); // raises Resize, as DrawSkin's resize does
        m_state = drawn;
    }
}

void ButtonEx::DrawPicture(QPainter &p, int state)
{
    const QPixmap icon = iconForState(state);
    if (icon.isNull())
        return;
    const QImage img = icon.toImage();
    int m = m_appearance == 2 ? 0 : 6;
    int top = height() / 2 - img.height() / 2;
    if (top < m)
        top = m;
    if (state == Down) {
        ++m;
        ++top;
    }
    m_holderPos = QPoint(m_pictureOffsetX + m, m_pictureOffsetY + top);

    const bool silhouetteCase = (m_highlightPicture && (state == Down || state == Over))
        || (state == Up && !m_enabled);
    if (silhouetteCase) {
        const QColor c = color(m_enabled ? m_highlightColor : WinColor::GrayText);
        p.drawImage(m_holderPos, silhouette(img, c));
    } else {
        p.drawImage(m_holderPos, keyToAlpha(img, iconKey(img, m_transparentColor, color(m_transparentColor))));
    }
}

void ButtonEx::DrawCaption(QPainter &p, int state)
{
    QColor fore = color(m_foreColor);
    // Highlighted while over, and while pressed with the pointer on it.
    if (state == Over || (state == Down && m_lastEnterExit != QLatin1String("MouseExit")))
        fore = color(m_highlightColor);

    const int d = (!m_picture.isNull() && state == Down) ? -1 : 0;
    const QFontMetrics fm(font());
    const int tw = fm.horizontalAdvance(displayText(m_caption));
    const int th = fm.height();
    const QPixmap icon = iconForState(state);
    int x;
    if (!icon.isNull()) {
        // Centred in the space right of the icon.
        const int e = m_holderPos.x() + d + int(icon.width() / icon.devicePixelRatio());
        x = (width() + e) / 2 - tw / 2;
    } else {
        x = width() / 2 - tw / 2 + d;
    }
    int y = height() / 2 - th / 2;
    if (state == Down) {
        ++x;
        ++y;
    }
    x += m_captionOffsetX;
    y += m_captionOffsetY;

    p.setFont(font());
    if (m_enabled) {
        drawCaption(p, x, y, m_caption, fore);
    } else if (m_appearance == 2 && m_skinUpSet) {
        // Embossed in the art's colours, so it reads on the dark skins.
        drawEmbossedCaption(p, x, y, m_caption, ArtPalette::bodyBottom().darker(140),
                            ArtPalette::textDisabled());
    } else {
        drawEmbossedCaption(p, x, y, m_caption, color(WinColor::ButtonHighlight),
                            color(WinColor::ButtonShadow));
    }
}

void ButtonEx::paintEvent(QPaintEvent *)
{
    if (m_stale) { // painted without being shown (a picture taken of a hidden window)
        m_stale = false;
        renderSurface(m_staleState);
    }
    if (m_canvas.isNull())
        return;
    QPainter p(this);
    p.drawImage(0, 0, m_canvas);
}

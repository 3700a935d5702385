/*
 * Implements a skinnable push or toggle button widget that keeps every property in its own field
 * and redraws through DrawButton, in the state last drawn, whenever one changes. Mouse, key,
 * focus, shortcut and resize events become named events that RaiseEventEx maps to signals; Click
 * comes from a left press and release on the control, from Space or Return, or from the access
 * key. Skin pictures load lazily: applySkin records a pending set, and every skin getter, skin
 * setter or save loads what is still pending first. readProperties and writeProperties restore and
 * save the properties with matching defaults.
 */
#include "ButtonEx.h"

#include "AppError.h"
#include "ControlsAccessibility.h"
#include "ArtPalette.h"
#include "ControlPaint.h"
#include "Prompts.h"
#include "ResourceImage.h"
#include "Twips.h"
#include "VbInput.h"
#include "WinColor.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QShortcutEvent>

#include <cmath>

namespace {
// Module name shown in ShowError's message box.
const QString kModule = QStringLiteral("ButtonEx");
}

ButtonEx::ButtonEx(QWidget *parent) : QWidget(parent)
{
    ControlsAccessibility::install();
    // Mouse tracking makes move events arrive with no button held, which mouseMoveEvent needs for
    // the Over look and for MouseEnter.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover, false);
    // A new instance: 1200 x 360 twips, every property at its initial value, drawn up.
    resize(Twips::toPx(1200), Twips::toPx(360));
    // The access key comes from the default caption before setValue(1) draws the control and
    // announces its state.
    updateAccessKey();
    setValue(1);
}

ButtonEx::~ButtonEx() = default;

// --- properties ---------------------------------------------------------------------------

// Most setters store the value and redraw in the state last drawn.
template <class T>
void ButtonEx::redrawWith(T &field, const T &value)
{
    // Used by every setter whose only side effect is a redraw; the state is left alone, so a
    // pressed or hovered button keeps its look.
    field = value;
    DrawButton(m_state);
}

void ButtonEx::setAppearance(int v)
{
    redrawWith(m_appearance, v);
}

void ButtonEx::setBackColor(quint32 v)
{
    redrawWith(m_backColor, v);
}

void ButtonEx::setCaption(const QString &v)
{
    // Compared before the assignment, so only a real change is announced to assistive technology;
    // the access key is rebuilt on every call.
    const bool renamed = v != m_caption;
    m_caption = v;
    updateAccessKey();
    DrawButton(m_state);
    // "Saving", "Finished" ...: a screen reader hears the new caption.
    if (renamed && QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void ButtonEx::setCaptionOffsetX(int v)
{
    redrawWith(m_captionOffsetX, v);
}

void ButtonEx::setCaptionOffsetY(int v)
{
    redrawWith(m_captionOffsetY, v);
}

void ButtonEx::setEnabled(bool v)
{
    // m_enabled is set first, so the EnabledChange event that QWidget::setEnabled sends finds it
    // already equal and changeEvent does not redraw a second time. Enabling returns the state to
    // Up, so no stale Down or Over look survives.
    m_enabled = v;
    QWidget::setEnabled(v);
    if (v)
        m_state = Up;
    DrawButton(m_state);
}

void ButtonEx::setForeColor(quint32 v)
{
    redrawWith(m_foreColor, v);
}

void ButtonEx::setHighlightColor(quint32 v)
{
    redrawWith(m_highlightColor, v);
}

void ButtonEx::setHighlightPicture(bool v)
{
    redrawWith(m_highlightPicture, v);
}

void ButtonEx::setMouseIcon(const QPixmap &v)
{
    m_mouseIcon = v;
    // The icon takes effect at once only when the pointer is already 99; otherwise a later
    // setMousePointer(99) applies it.
    if (m_mousePointer == 99)
        VbInput::applyPointer(this, m_mousePointer, m_mouseIcon);
}

void ButtonEx::setMousePointer(int v)
{
    // Stored before the conversion, so a value that toShort rejects is still kept and saved; its
    // AppException goes to ShowError, which rethrows it when errors are not trapped.
    m_mousePointer = v;
    try {
        VbInput::applyPointer(this, VbInput::toShort(v, "ButtonEx"), m_mouseIcon);
    } catch (const AppException &e) {
        ShowError(QStringLiteral("MousePointer"), e.error());
    }
}

void ButtonEx::setPicture(const QPixmap &v)
{
    redrawWith(m_picture, v);
}

void ButtonEx::setPictureOffsetX(int v)
{
    redrawWith(m_pictureOffsetX, v);
}

void ButtonEx::setPictureOffsetY(int v)
{
    redrawWith(m_pictureOffsetY, v);
}

void ButtonEx::setRightToLeft(bool v)
{
    m_rightToLeft = v;
    setLayoutDirection(v ? Qt::RightToLeft : Qt::LeftToRight);
    DrawButton(m_state);
}

const QPixmap &ButtonEx::skinPicture(const QPixmap &skin) const
{
    // Loads any pending skin pictures first, so the reference returned is to the decoded picture
    // rather than an empty one still waiting.
    loadSkinSet();
    return skin;
}

void ButtonEx::setSkinPicture(QPixmap &skin, const QPixmap &v)
{
    loadSkinSet(); // the set's other pictures first, or they would replace this one later
    redrawWith(skin, v);
}

void ButtonEx::setSkinDisabled(const QPixmap &v)
{
    setSkinPicture(m_skinDisabled, v);
}

void ButtonEx::setSkinDown(const QPixmap &v)
{
    setSkinPicture(m_skinDown, v);
}

void ButtonEx::setSkinFocus(const QPixmap &v)
{
    setSkinPicture(m_skinFocus, v);
}

void ButtonEx::setSkinOver(const QPixmap &v)
{
    setSkinPicture(m_skinOver, v);
}

void ButtonEx::setSkinUp(const QPixmap &v)
{
    loadSkinSet();
    m_skinUp = v;
    // Unlike the other skin setters, this marks SkinUp as set even for a null pixmap, so a stored
    // empty picture stays distinct from none at all; resetSkinUp clears the mark.
    m_skinUpSet = true;
    DrawButton(m_state);
}

void ButtonEx::resetSkinUp()
{
    loadSkinSet();
    m_skinUp = QPixmap();
    m_skinUpSet = false;
    DrawButton(m_state);
}

void ButtonEx::setStyle(int v)
{
    redrawWith(m_style, v);
}

void ButtonEx::setToolTipText(const QString &v)
{
    m_toolTipText = v;
    setToolTip(v);
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void ButtonEx::setTransparentColor(quint32 v)
{
    redrawWith(m_transparentColor, v);
}

void ButtonEx::setValue(int v)
{
    m_value = v;
    DrawButton(v);
    announceState();
}

void ButtonEx::announceState()
{
    // Only with assistive technology listening: the event makes the control's interface, which
    // every button of every window built at start-up would keep for nothing.
    if (!QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.pressed = true;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void ButtonEx::click()
{
    if (!isEnabled())
        return;
    QPointer<ButtonEx> self(this);
    // Style 1 makes a toggle: Value 0 becomes 1, and any other value becomes 0.
    if (m_style == 1) {
        m_value = m_value == 0 ? 1 : 0;
        announceState();
    }
    DrawButton(Up);
    // A handler may delete the button, so Click is raised only if it still exists after the
    // redraw.
    if (self)
        RaiseEventEx(QStringLiteral("Click"));
}

void ButtonEx::setWhatsThisHelpID(int v)
{
    m_whatsThisHelpID = v;
}

void ButtonEx::loadSkinSet() const
{
    loadSkinParts(SkinPartsAll);
}

void ButtonEx::loadSkinParts(quint8 parts) const
{
    // Only parts both asked for and still pending are read, so a part set by a setter after
    // applySkin is never overwritten, and calls after everything has loaded return at once. The
    // fields written here must be mutable, which lets const getters and writeProperties load on
    // demand.
    parts &= m_pendingParts;
    if (!parts)
        return;
    struct Part
    {
        SkinPart bit;
        const char *suffix;
        // A reference to the member, so the loop below writes each loaded picture straight into
        // it.
        QPixmap &picture;
    };
    const Part all[] = {
        {SkinPartUp, "-up.bmp", m_skinUp},
        {SkinPartOver, "-over.bmp", m_skinOver},
        {SkinPartDown, "-down.bmp", m_skinDown},
        {SkinPartDisabled, "-disabled.bmp", m_skinDisabled},
        {SkinPartFocus, "-focus.bmp", m_skinFocus},
    };
    for (const Part &part : all) {
        // Each file is the pending prefix plus its suffix, e.g. images/button-80x24-up.bmp for the
        // set button-80x24.
        if (parts & part.bit)
            part.picture = ControlPaint::loadPicture(m_pendingSkin + QLatin1String(part.suffix));
    }
    // m_skinUpSet follows the loaded Up picture, so a set without a readable -up file counts as
    // having no SkinUp.
    if (parts & SkinPartUp)
        m_skinUpSet = !m_skinUp.isNull();
    // Loaded parts leave the mask; once none is left, the prefix is dropped.
    m_pendingParts &= quint8(~parts);
    if (!m_pendingParts)
        m_pendingSkin.clear();
}

void ButtonEx::applySkin(const QString &set)
{
    // Every part becomes pending at once, replacing any earlier set not yet fully loaded; e.g.
    // applySkin("button-80x24") gives the prefix images/button-80x24.
    m_pendingSkin = QStringLiteral("images/") + set;
    m_pendingParts = SkinPartsAll;
    // Shown, or a set whose size cannot be told without decoding it: read at once.
    m_pendingSize = isVisible() ? QSize() : ResourceImage::bitmapSize(m_pendingSkin + QStringLiteral("-up.bmp"));
    // With a valid size from the Up file's header, SkinUp counts as set while the pictures stay
    // pending until first needed; an invalid size, on a shown control or with an unreadable
    // header, loads the whole set now.
    if (m_pendingSize.isValid())
        m_skinUpSet = true;
    else
        loadSkinSet();
    // A skin overrides the colours and appearance set before it, then draws once in the current
    // state.
    m_transparentColor = WinColor::Magenta;
    m_foreColor = WinColor::fromQColor(ArtPalette::text());
    m_highlightColor = WinColor::rgb(255, 255, 255);
    m_appearance = 2;
    DrawButton(m_state);
}

QString ButtonEx::skinSetName(QSize size)
{
    // E.g. QSize(80, 24) gives button-80x24, the form of set name that applySkin takes.
    return QStringLiteral("button-%1x%2").arg(size.width()).arg(size.height());
}

QSizeF ButtonEx::skinSizeTwips(QSize px)
{
    // The picture's size in HIMETRIC (hundredths of a millimetre at 96 pixels to the inch).
    const double hx = std::nearbyint(px.width() * 2540.0 / 96.0);
    const double hy = std::nearbyint(px.height() * 2540.0 / 96.0);
    // Traced: 96 px gives 2540 after rounding, and 2540 / 1.76 is about 1443.2; 75 px gives
    // 1984.375, rounded to 1984, then about 1127.3.
    return QSizeF(float(hx / 1.76), float(hy / 1.76));
}

QSize ButtonEx::sizeHint() const
{
    // An invalid size falls back to 80 x 24 pixels.
    return size().isValid() ? size() : QSize(80, 24);
}

// --- access key ------------------------------------------------------------------------------

void ButtonEx::updateAccessKey()
{
    bool found = false;
    // found tells whether the caption yields a key at all; a key that is found but empty removes
    // the shortcut without grabbing another.
    const QString key = ControlPaint::accessKey(m_caption, &found);
    if (!found)
        return; // the key set earlier stays in force
    m_accessKey = key;
    if (m_shortcutId != 0) {
        // The old shortcut is released before a new one is grabbed, so a renamed caption never
        // leaves two keys clicking the button; id 0 means none is held, which event() relies on.
        releaseShortcut(m_shortcutId);
        m_shortcutId = 0;
    }
    if (!key.isEmpty())
        m_shortcutId = grabShortcut(QKeySequence::mnemonic(QStringLiteral("&") + key));
}

// --- persistence -----------------------------------------------------------------------------

QFont ButtonEx::ambientFont() const
{
    return parentWidget() ? parentWidget()->font() : QApplication::font();
}

void ButtonEx::readProperties(const PropertyBag &bag)
{
    // Missing pictures read as a null pixmap, the same value that writeProperties passes as their
    // default.
    const QVariant noPicture = QVariant::fromValue(QPixmap());
    auto pic = [&](const char *key) { return bag.read(QLatin1String(key), noPicture).value<QPixmap>(); };
    // Properties are applied in this order; an AppException from any setter skips all later ones
    // and is shown under UserControl_ReadProperties, or rethrown when errors are not trapped.
    try {
        setAppearance(bag.read(QStringLiteral("Appearance"), 1));
        setBackColor(bag.read<quint32>(QStringLiteral("BackColor"), 0x8000000Fu));
        setCaption(bag.read(QStringLiteral("Caption"), QStringLiteral("ButtonEx1")));
        setCaptionOffsetX(bag.read(QStringLiteral("CaptionOffsetX"), 0));
        setCaptionOffsetY(bag.read(QStringLiteral("CaptionOffsetY"), 0));
        setEnabled(bag.read(QStringLiteral("Enabled"), true));
        setForeColor(bag.read<quint32>(QStringLiteral("ForeColor"), 0x80000012u));
        const QFont ambient = ambientFont();
        const QFont f = bag.read(QStringLiteral("Font"), ambient);
        // A stored font equal to the ambient one becomes an empty QFont, so the control keeps
        // following its parent's font instead of holding a fixed copy.
        setFont(f == ambient ? QFont() : f);
        setHighlightColor(bag.read<quint32>(QStringLiteral("HighlightColor"), 0x80000012u));
        setHighlightPicture(bag.read(QStringLiteral("HighlightPicture"), false));
        setMouseIcon(pic("MouseIcon"));
        setMousePointer(bag.read(QStringLiteral("MousePointer"), 0));
        setPicture(pic("Picture"));
        setPictureDisabled(pic("PictureDisabled"));
        setPictureDown(pic("PictureDown"));
        setPictureFocus(pic("PictureFocus"));
        setPictureOffsetX(bag.read(QStringLiteral("PictureOffsetX"), 0));
        setPictureOffsetY(bag.read(QStringLiteral("PictureOffsetY"), 0));
        setPictureOver(pic("PictureOver"));
        setRightToLeft(bag.read(QStringLiteral("RightToLeft"), false));
        setSkinDisabled(pic("SkinDisabled"));
        setSkinDown(pic("SkinDown"));
        setSkinFocus(pic("SkinFocus"));
        setSkinOver(pic("SkinOver"));
        // No stored skin is no picture at all, not an empty one.
        if (bag.contains(QStringLiteral("SkinUp")))
            setSkinUp(pic("SkinUp"));
        else
            resetSkinUp();
        setStyle(bag.read(QStringLiteral("Style"), 0));
        setToolTipText(bag.read(QStringLiteral("ToolTipText"), QString()));
        setTransparentColor(bag.read<quint32>(QStringLiteral("TransparentColor"), 0xFF0000u));
        setValue(bag.read(QStringLiteral("Value"), 1));
        setWhatsThisHelpID(bag.read(QStringLiteral("WhatsThisHelpID"), 0));
    } catch (const AppException &e) {
        ShowError(QStringLiteral("UserControl_ReadProperties"), e.error());
    }
}

void ButtonEx::writeProperties(PropertyBag &bag) const
{
    // Pending skin pictures are loaded first, or they would be saved as empty pictures; each
    // default here matches the one readProperties uses.
    loadSkinSet();
    const QPixmap none;
    bag.write(QStringLiteral("Appearance"), m_appearance, 1);
    bag.write(QStringLiteral("Enabled"), m_enabled, true);
    bag.write<quint32>(QStringLiteral("BackColor"), m_backColor, 0x8000000Fu);
    bag.write(QStringLiteral("Caption"), m_caption, QStringLiteral("ButtonEx1"));
    bag.write(QStringLiteral("CaptionOffsetX"), m_captionOffsetX, 0);
    bag.write(QStringLiteral("CaptionOffsetY"), m_captionOffsetY, 0);
    bag.write<quint32>(QStringLiteral("ForeColor"), m_foreColor, 0x80000012u);
    bag.write(QStringLiteral("Font"), font(), ambientFont());
    bag.write<quint32>(QStringLiteral("HighlightColor"), m_highlightColor, 0x80000012u);
    bag.write(QStringLiteral("HighlightPicture"), m_highlightPicture, false);
    bag.write(QStringLiteral("Picture"), m_picture, none);
    bag.write(QStringLiteral("PictureDisabled"), m_pictureDisabled, none);
    bag.write(QStringLiteral("PictureDown"), m_pictureDown, none);
    bag.write(QStringLiteral("PictureFocus"), m_pictureFocus, none);
    bag.write(QStringLiteral("PictureOffsetX"), m_pictureOffsetX, 0);
    bag.write(QStringLiteral("PictureOffsetY"), m_pictureOffsetY, 0);
    bag.write(QStringLiteral("PictureOver"), m_pictureOver, none);
    bag.write(QStringLiteral("RightToLeft"), m_rightToLeft, false);
    bag.write<quint32>(QStringLiteral("TransparentColor"), m_transparentColor, 0xFF0000u);
    bag.write(QStringLiteral("MouseIcon"), m_mouseIcon, none);
    bag.write(QStringLiteral("MousePointer"), m_mousePointer, 0);
    bag.write(QStringLiteral("SkinDisabled"), m_skinDisabled, none);
    bag.write(QStringLiteral("SkinDown"), m_skinDown, none);
    bag.write(QStringLiteral("SkinFocus"), m_skinFocus, none);
    bag.write(QStringLiteral("SkinOver"), m_skinOver, none);
    bag.write(QStringLiteral("SkinUp"), m_skinUp, none);
    bag.write(QStringLiteral("Style"), m_style, 0);
    bag.write(QStringLiteral("ToolTipText"), m_toolTipText, QString());
    bag.write(QStringLiteral("Value"), m_value, 1);
    bag.write(QStringLiteral("WhatsThisHelpID"), m_whatsThisHelpID, 0);
}

// --- events and errors -----------------------------------------------------------------------

void ButtonEx::RaiseEventEx(const QString &name, const QVariantList &args)
{
    // Missing arguments read as an empty QVariant and therefore as 0; integers are narrowed to
    // short and coordinates to float. Names not listed below emit nothing.
    auto s = [&](int i) { return short(args.value(i).toInt()); };
    auto f = [&](int i) { return args.value(i).toFloat(); };
    if (name == QLatin1String("Click")) {
        emit Click();
    } else if (name == QLatin1String("KeyDown")) {
        emit KeyDown(s(0), s(1));
    } else if (name == QLatin1String("KeyPress")) {
        emit KeyPress(s(0));
    } else if (name == QLatin1String("KeyUp")) {
        emit KeyUp(s(0), s(1));
    } else if (name == QLatin1String("MouseDown")) {
        emit MouseDown(s(0), s(1), f(2), f(3));
    } else if (name == QLatin1String("MouseMove")) {
        emit MouseMove(s(0), s(1), f(2), f(3));
    } else if (name == QLatin1String("MouseUp")) {
        emit MouseUp(s(0), s(1), f(2), f(3));
    } else if (name == QLatin1String("MouseExit")) {
        // Enter and exit alternate: each is raised once per crossing.
        if (m_lastEnterExit != name) {
            m_lastEnterExit = name;
            emit MouseExit();
        }
    } else if (name == QLatin1String("MouseEnter")) {
        // Every move inside calls this, but MouseEnter is emitted only once, since m_lastEnterExit
        // keeps the name until a MouseExit replaces it.
        if (m_lastEnterExit != name) {
            m_lastEnterExit = name;
            emit MouseEnter();
        }
    } else if (name == QLatin1String("Resize")) {
        emit Resize();
    }
}

void ButtonEx::ShowError(const QString &procedure, const AppError &error)
{
    // With trapping off, the error returns to the caller as an AppException, e.g. out of
    // readProperties; otherwise a box with this module's name, an empty title and this control as
    // parent is shown, and execution goes on.
    if (!m_trapErrors)
        throw AppException(error);
    const QString crlf = QStringLiteral("\r\n");
    Prompts::MsgBox(QStringLiteral("Error occured:") + crlf + QStringLiteral("Module: ") + kModule + crlf
                        + QStringLiteral("Function: ") + procedure + crlf + QStringLiteral("Number: ")
                        + QString::number(error.number) + crlf + QStringLiteral("Description: ")
                        + error.description,
                    Prompts::OKOnly, QString(), this);
}

QPointF ButtonEx::twips(const QPointF &px) const
{
    // Pixel positions are floored before scaling, e.g. 10.7 becomes 10 pixels times
    // Twips::PerPixel.
    return QPointF(std::floor(px.x()) * Twips::PerPixel, std::floor(px.y()) * Twips::PerPixel);
}

bool ButtonEx::event(QEvent *e)
{
    if (e->type() == QEvent::Shortcut) {
        auto *se = static_cast<QShortcutEvent *>(e);
        // The id test keeps out other widgets' shortcuts and id 0, meaning no key grabbed; a
        // matching shortcut is consumed even while disabled, but clicks only when enabled.
        if (se->shortcutId() == m_shortcutId && m_shortcutId != 0) {
            if (isEnabled())
                RaiseEventEx(QStringLiteral("Click"));
            return true;
        }
    }
    return QWidget::event(e);
}

void ButtonEx::resizeEvent(QResizeEvent *)
{
    // Any resize redraws in the Up state before handlers hear of it.
    DrawButton(Up);
    RaiseEventEx(QStringLiteral("Resize"));
}

void ButtonEx::mousePressEvent(QMouseEvent *e)
{
    const short btn = VbInput::button(e->button());
    if (btn == 1) {
        // m_value is taken from the state before this press redraws the button down.
        m_value = m_state == Down ? 1 : 0;
        DrawButton(Down);
    }
    const QPointF t = twips(e->position());
    // MouseDown is raised for every button with twip coordinates; only the left one redraws.
    RaiseEventEx(QStringLiteral("MouseDown"), {btn, VbInput::shift(e->modifiers()), t.x(), t.y()});
}

void ButtonEx::mouseReleaseEvent(QMouseEvent *e)
{
    // A MouseUp handler may delete the button, so after it nothing touches the control unless self
    // still holds it.
    QPointer<ButtonEx> self(this);
    const short btn = VbInput::button(e->button());
    if (btn == 1)
        DrawButton(Up);
    const QPointF t = twips(e->position());
    RaiseEventEx(QStringLiteral("MouseUp"), {btn, VbInput::shift(e->modifiers()), t.x(), t.y()});
    if (!self)
        return;
    // A left click: pressed and released on the control.
    if (btn == 1 && rect().contains(e->position().toPoint()) && isEnabled()) {
        m_clickFromMouse = true;
        // While Click runs, the flag marks the click as coming from the mouse; the guard clears it
        // when Click returns or throws, and only if the button survived the handlers.
        const auto reset = qScopeGuard([self] {
            if (self)
                self->m_clickFromMouse = false;
        });
        RaiseEventEx(QStringLiteral("Click"));
    }
}

void ButtonEx::mouseMoveEvent(QMouseEvent *e)
{
    const int x = int(std::floor(e->position().x()));
    const int y = int(std::floor(e->position().y()));
    // Bounds are inclusive: on an 80-pixel-wide button, x = 80 counts as inside and x = 81 does
    // not.
    const bool inside = x >= 0 && y >= 0 && x <= width() && y <= height();
    const Qt::MouseButtons held = e->buttons();

    // The pointer left while a button was held (no leave event comes during the press).
    if (!inside && m_tracking)
        leaveTracking();

    if (!m_tracking && inside) {
        // The first move after the pointer came in only starts following it.
        m_tracking = true;
    } else if (held == Qt::NoButton) {
        if (m_state != Over)
            DrawButton(Over);
    } else if (held == Qt::LeftButton) {
        if (m_state != Down)
            DrawButton(Down);
    }

    // MouseEnter is raised on every move inside and filtered in RaiseEventEx; a handler that
    // deletes the button stops the MouseMove.
    if (inside) {
        QPointer<ButtonEx> self(this);
        RaiseEventEx(QStringLiteral("MouseEnter"));
        if (!self)
            return;
        const QPointF t = twips(e->position());
        RaiseEventEx(QStringLiteral("MouseMove"),
                     {VbInput::buttons(held), VbInput::shift(e->modifiers()), t.x(), t.y()});
    }
}

void ButtonEx::leaveTracking()
{
    // Only the first call after tracking started raises MouseExit, so leaveEvent, changeEvent and
    // mouseMoveEvent may all call this.
    if (!m_tracking)
        return;
    m_tracking = false;
    QPointer<ButtonEx> self(this);
    RaiseEventEx(QStringLiteral("MouseExit"));
    // MouseExit runs first and may delete the button; in that case the redraw to Up is skipped.
    if (self && m_state != Up)
        DrawButton(Up);
}

void ButtonEx::leaveEvent(QEvent *)
{
    leaveTracking();
}

void ButtonEx::keyPressEvent(QKeyEvent *e)
{
    QPointer<ButtonEx> self(this);
    // KeyDown always comes first; KeyPress follows only for keys with a non-negative character
    // code, and a handler that deletes the button stops the rest.
    RaiseEventEx(QStringLiteral("KeyDown"), {VbInput::keyCode(e), VbInput::shift(e->modifiers())});
    const int ch = VbInput::charCode(e);
    if (self && ch >= 0)
        RaiseEventEx(QStringLiteral("KeyPress"), {ch});
    if (!self)
        return;
    e->accept();
    // Keys held with Ctrl, Alt or Meta are still reported but never press the button.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return;
    // The keyboard presses a focused button as the mouse does: Space shows it down until
    // released, Return clicks at once.
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat()) {
        m_spaceDown = true;
        // A toggle (style 1) is not drawn down while Space is held; the click on release still
        // flips it.
        if (m_style != 1)
            DrawButton(Down);
    } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (!e->isAutoRepeat())
            click();
    }
}

void ButtonEx::keyReleaseEvent(QKeyEvent *e)
{
    QPointer<ButtonEx> self(this);
    RaiseEventEx(QStringLiteral("KeyUp"), {VbInput::keyCode(e), VbInput::shift(e->modifiers())});
    if (!self)
        return;
    e->accept();
    // Only a release that matches a Space press seen here clicks, so a Space pressed in another
    // control and released here does nothing.
    if (e->key() == Qt::Key_Space && !e->isAutoRepeat() && m_spaceDown) {
        m_spaceDown = false;
        click();
    }
}

void ButtonEx::focusInEvent(QFocusEvent *)
{
    m_hasFocus = true;
    DrawButton(m_state);
}

void ButtonEx::focusOutEvent(QFocusEvent *)
{
    m_hasFocus = false;
    if (m_spaceDown) {
        // Space released elsewhere: no click.
        m_spaceDown = false;
        m_state = Up;
    }
    DrawButton(m_state);
}

void ButtonEx::changeEvent(QEvent *e)
{
    switch (e->type()) {
    case QEvent::EnabledChange: {
        // Enabled changed by a path other than setEnabled() (QWidget's own, setDisabled ...).
        const bool now = !testAttribute(Qt::WA_Disabled);
        if (now != m_enabled) {
            m_enabled = now;
            if (now)
                m_state = Up;
            DrawButton(m_state);
        }
        // A disabled control follows the pointer no more.
        if (!isEnabled())
            leaveTracking();
        break;
    }
    case QEvent::FontChange:
    case QEvent::PaletteChange:
        // Font or palette changes redraw in the current state, so the new font or colours can
        // show.
        DrawButton(m_state);
        break;
    default:
        break;
    }
    // QWidget's own handling runs afterwards for every event type.
    QWidget::changeEvent(e);
}

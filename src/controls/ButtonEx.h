#pragma once

#include "PropertyBag.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRegion>
#include <QString>
#include <QVariantList>
#include <QWidget>

#include <cstdint>

struct AppError;

// The skinnable push or toggle button of every window of both programs.
//
// Looks: `Appearance` 0 flat, 1 three-dimensional (drawn with the platform's edges), 2 skinned
// (the pictures `SkinUp`, `SkinOver`, `SkinDown`, `SkinDisabled`, `SkinFocus`; the control takes
// the skin's size and shape, pixels of `TransparentColor` being see-through). An optional icon
// (`Picture` and its per-state companions) and the `Caption`, in which "&" marks the access key.
//
// Events are signals with the classic event arguments: mouse buttons 1 left, 2 right, 4 middle; shift
// 1 Shift, 2 Ctrl, 4 Alt; x and y in twips relative to the control. A left click and the access
// key (Alt + the marked letter) raise `Click`, and so do Space (on release) and Return while the
// button has the focus, and the accessibility Press action (click()). `MouseEnter` and
// `MouseExit` alternate, once per crossing of the control's edge.
//
// Colours are colour numbers (WinColor). Pictures are pixmaps; a null pixmap is
// "no picture". The persisted set: readProperties()/writeProperties().
//
// A skinned window's button:
//     auto *b = new ButtonEx(this);
//     b->setObjectName(QStringLiteral("ButtonEx3"));
//     b->applySkin(ButtonEx::skinSetName(Twips::toPx(QSize(900, 240))));  // "button-60x16"
//     b->move(Twips::toPx(QPoint(2520, 1260)));
//     b->setCaption(QStringLiteral("&Open"));
//     connect(b, &ButtonEx::Click, this, &frmCiso::ButtonEx3_Click);
class ButtonEx : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int Appearance READ Appearance WRITE setAppearance)
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int CaptionOffsetX READ CaptionOffsetX WRITE setCaptionOffsetX)
    Q_PROPERTY(int CaptionOffsetY READ CaptionOffsetY WRITE setCaptionOffsetY)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(QFont Font READ font WRITE setFont)
    Q_PROPERTY(quint32 HighlightColor READ HighlightColor WRITE setHighlightColor)
    Q_PROPERTY(bool HighlightPicture READ HighlightPicture WRITE setHighlightPicture)
    Q_PROPERTY(QPixmap MouseIcon READ MouseIcon WRITE setMouseIcon)
    Q_PROPERTY(int MousePointer READ MousePointer WRITE setMousePointer)
    Q_PROPERTY(QPixmap Picture READ Picture WRITE setPicture)
    Q_PROPERTY(QPixmap PictureDisabled READ PictureDisabled WRITE setPictureDisabled)
    Q_PROPERTY(QPixmap PictureDown READ PictureDown WRITE setPictureDown)
    Q_PROPERTY(QPixmap PictureFocus READ PictureFocus WRITE setPictureFocus)
    Q_PROPERTY(int PictureOffsetX READ PictureOffsetX WRITE setPictureOffsetX)
    Q_PROPERTY(int PictureOffsetY READ PictureOffsetY WRITE setPictureOffsetY)
    Q_PROPERTY(QPixmap PictureOver READ PictureOver WRITE setPictureOver)
    Q_PROPERTY(bool RightToLeft READ RightToLeft WRITE setRightToLeft)
    Q_PROPERTY(QPixmap SkinDisabled READ SkinDisabled WRITE setSkinDisabled)
    Q_PROPERTY(QPixmap SkinDown READ SkinDown WRITE setSkinDown)
    Q_PROPERTY(QPixmap SkinFocus READ SkinFocus WRITE setSkinFocus)
    Q_PROPERTY(QPixmap SkinOver READ SkinOver WRITE setSkinOver)
    Q_PROPERTY(QPixmap SkinUp READ SkinUp WRITE setSkinUp RESET resetSkinUp)
    Q_PROPERTY(int Style READ Style WRITE setStyle)
    Q_PROPERTY(QString ToolTipText READ ToolTipText WRITE setToolTipText)
    Q_PROPERTY(quint32 TransparentColor READ TransparentColor WRITE setTransparentColor)
    Q_PROPERTY(int Value READ Value WRITE setValue)
    Q_PROPERTY(int WhatsThisHelpID READ WhatsThisHelpID WRITE setWhatsThisHelpID)
    Q_PROPERTY(bool TrapErrors READ TrapErrors WRITE setTrapErrors)

public:
    // Drawn states (the state argument of the drawing and `State()`).
    enum DrawState : int { Down = 0, Up = 1, Over = 2, Disabled = 3, FocusedUp = 4 };

    explicit ButtonEx(QWidget *parent = nullptr);
    ~ButtonEx() override;

    int Appearance() const { return m_appearance; }
    void setAppearance(int v);
    quint32 BackColor() const { return m_backColor; }
    void setBackColor(quint32 v);
    QString Caption() const { return m_caption; }
    void setCaption(const QString &v);
    int CaptionOffsetX() const { return m_captionOffsetX; }
    void setCaptionOffsetX(int v);
    int CaptionOffsetY() const { return m_captionOffsetY; }
    void setCaptionOffsetY(int v);
    // Setting True (even when already enabled) returns the drawn state to up.
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool v);
    quint32 ForeColor() const { return m_foreColor; }
    void setForeColor(quint32 v);
    quint32 HighlightColor() const { return m_highlightColor; }
    void setHighlightColor(quint32 v);
    bool HighlightPicture() const { return m_highlightPicture; }
    void setHighlightPicture(bool v);
    QPixmap MouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const QPixmap &v);
    // A shape number (VbInput::applyPointer); a value outside 16 bits is kept but reported.
    int MousePointer() const { return m_mousePointer; }
    void setMousePointer(int v);
    QPixmap Picture() const { return m_picture; }
    void setPicture(const QPixmap &v);
    // The per-state icons take effect at the next redraw.
    QPixmap PictureDisabled() const { return m_pictureDisabled; }
    void setPictureDisabled(const QPixmap &v) { m_pictureDisabled = v; }
    QPixmap PictureDown() const { return m_pictureDown; }
    void setPictureDown(const QPixmap &v) { m_pictureDown = v; }
    QPixmap PictureFocus() const { return m_pictureFocus; }
    void setPictureFocus(const QPixmap &v) { m_pictureFocus = v; }
    int PictureOffsetX() const { return m_pictureOffsetX; }
    void setPictureOffsetX(int v);
    int PictureOffsetY() const { return m_pictureOffsetY; }
    void setPictureOffsetY(int v);
    QPixmap PictureOver() const { return m_pictureOver; }
    void setPictureOver(const QPixmap &v) { m_pictureOver = v; }
    bool RightToLeft() const { return m_rightToLeft; }
    void setRightToLeft(bool v);
    QPixmap SkinDisabled() const { return skinPicture(m_skinDisabled); }
    void setSkinDisabled(const QPixmap &v);
    QPixmap SkinDown() const { return skinPicture(m_skinDown); }
    void setSkinDown(const QPixmap &v);
    QPixmap SkinFocus() const { return skinPicture(m_skinFocus); }
    void setSkinFocus(const QPixmap &v);
    QPixmap SkinOver() const { return skinPicture(m_skinOver); }
    void setSkinOver(const QPixmap &v);
    // Setting `SkinUp` (even to a null pixmap, an empty picture) makes `Appearance` 2 draw the
    // skinned look; resetSkinUp() removes it, and `Appearance` 2 falls back to the flat look.
    QPixmap SkinUp() const { return skinPicture(m_skinUp); }
    void setSkinUp(const QPixmap &v);
    void resetSkinUp();
    bool hasSkinUp() const { return m_skinUpSet; }
    int Style() const { return m_style; }
    void setStyle(int v);
    QString ToolTipText() const { return m_toolTipText; }
    void setToolTipText(const QString &v);
    quint32 TransparentColor() const { return m_transparentColor; }
    void setTransparentColor(quint32 v);
    // Toggle position (Style 1): 0 down, 1 up.
    int Value() const { return m_value; }
    void setValue(int v);
    int WhatsThisHelpID() const { return m_whatsThisHelpID; }
    void setWhatsThisHelpID(int v);

    // True (the main program): an error inside the control shows the control's own error box and
    // the call returns. False (the Checker): the error reaches the caller as an AppException.
    bool TrapErrors() const { return m_trapErrors; }
    void setTrapErrors(bool v) { m_trapErrors = v; }

    // The skinned look of the program's windows in one call: SkinUp, SkinOver, SkinDown,
    // SkinDisabled and SkinFocus from "images/<set>-up.bmp", "-over", "-down", "-disabled",
    // "-focus" (a missing file leaves that skin unset), TransparentColor magenta, Appearance 2,
    // and the palette's caption colours. The control takes the skins' size.
    // A hidden control takes the size (from the up picture's header) at once but reads the
    // pictures when it is first drawn or a skin is asked for: a window made hidden decodes none.
    // A drawing reads the up picture and the one of the state it draws; the others wait until
    // a drawing needs them or a skin is asked for.
    void applySkin(const QString &set = QStringLiteral("button-80x24"));
    // Every picture of the set applied last is read.
    bool skinSetLoaded() const { return m_pendingSkin.isEmpty(); }
    // The set's up picture is read (true once the control was drawn).
    bool skinUpLoaded() const { return !(m_pendingParts & SkinPartUp); }
    // The name of the art's skin set drawn for a button of `size` pixels ("button-60x16").
    static QString skinSetName(QSize size);

    // What a left click does: a toggle (Style 1) changes its Value, then `Click` is raised.
    // Nothing happens while the button is disabled.
    void click();

    // True while `Click` is raised for a mouse button released over the control; false for the
    // keyboard, the access key and the accessibility Press action. A handler that opens a menu
    // opens it at the pointer for the mouse and under the button otherwise.
    bool clickFromMouse() const { return m_clickFromMouse; }

    // The state last drawn (DrawState; 3 for a disabled skinned control).
    int State() const { return m_state; }
    bool HasFocus() const { return m_hasFocus; }
    // The access key in force ("" when none).
    QString AccessKey() const { return m_accessKey; }

    // The persisted set: every property under its own name with its default.
    void readProperties(const PropertyBag &bag);
    void writeProperties(PropertyBag &bag) const;

    // The size in twips a skin of `px` pixels gives the control: its HIMETRIC size divided by
    // 1.76 (80 x 24 px -> 1202.84 x 360.80 twips).
    static QSizeF skinSizeTwips(QSize px);

    QSize sizeHint() const override;

signals:
    void Click();
    void KeyDown(short keyCode, short shift);
    void KeyPress(short keyAscii);
    void KeyUp(short keyCode, short shift);
    void MouseDown(short button, short shift, float x, float y);
    void MouseEnter();
    void MouseExit();
    void MouseMove(short button, short shift, float x, float y);
    void MouseUp(short button, short shift, float x, float y);
    void Resize();

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    // Drawing (ButtonEx_draw.cpp). While the control is hidden, DrawButton settles the state and
    // a skin's shape and size but leaves the surface: that is rendered when the control is shown
    // (or painted), once, not at every property set while a window is built.
    void DrawButton(int state);
    int drawnState(int state) const; // the state a toggle shows for `state`
    void renderSurface(int state);
    void DrawStandard(QPainter &p, int state, bool focus);
    QPixmap DrawSkin(int state, bool focus);
    void settleSkin(int state); // DrawSkin's state and size, for a skin set not read yet
    // The pictures of the pending set, one bit each.
    enum SkinPart : quint8 {
        SkinPartUp = 1,
        SkinPartOver = 2,
        SkinPartDown = 4,
        SkinPartDisabled = 8,
        SkinPartFocus = 16,
        SkinPartsAll = 31
    };
    void loadSkinSet() const;
    void loadSkinParts(quint8 parts) const;
    // A skin picture, and setting one, after the pending set is read.
    const QPixmap &skinPicture(const QPixmap &skin) const;
    void setSkinPicture(QPixmap &skin, const QPixmap &v);
    void DrawPicture(QPainter &p, int state);
    void DrawCaption(QPainter &p, int state);
    QPixmap iconForState(int state) const;
    QColor color(quint32 value) const;
    const QImage &keyed(const QPixmap &pic, QRgb key);

    template <class T>
    void redrawWith(T &field, const T &value);
    void RaiseEventEx(const QString &name, const QVariantList &args = {});
    void ShowError(const QString &procedure, const AppError &error);
    void leaveTracking();
    void updateAccessKey();
    void announceState();
    QFont ambientFont() const;
    QPointF twips(const QPointF &px) const;

    // Backing fields.
    int m_appearance = 1;
    quint32 m_backColor = 0x8000000Fu;
    QString m_caption = QStringLiteral("ButtonEx1");
    int m_captionOffsetX = 0;
    int m_captionOffsetY = 0;
    bool m_enabled = true;
    quint32 m_foreColor = 0x80000012u;
    quint32 m_highlightColor = 0x80000012u;
    bool m_highlightPicture = false;
    QPixmap m_mouseIcon;
    int m_mousePointer = 0;
    QPixmap m_picture, m_pictureDisabled, m_pictureDown, m_pictureFocus, m_pictureOver;
    int m_pictureOffsetX = 0;
    int m_pictureOffsetY = 0;
    bool m_rightToLeft = false;
    // Filled from m_pendingSkin ("images/<set>") on first use, each picture when its bit of
    // m_pendingParts is taken; m_pendingSize is the up picture's size.
    mutable QPixmap m_skinDisabled, m_skinDown, m_skinFocus, m_skinOver, m_skinUp;
    mutable bool m_skinUpSet = false;
    mutable QString m_pendingSkin;
    mutable quint8 m_pendingParts = 0;
    QSize m_pendingSize;
    int m_style = 0;
    QString m_toolTipText;
    quint32 m_transparentColor = 0xFF0000u;
    int m_value = 1;
    int m_whatsThisHelpID = 0;

    // Hover and drawing state.
    QString m_lastEnterExit;
    bool m_clickFromMouse = false;
    int m_state = 0;
    bool m_hasFocus = false;
    // The pointer is being followed (it moved onto the control and has not left it yet).
    bool m_tracking = false;
    // Space went down on the focused button; its release clicks.
    bool m_spaceDown = false;

    bool m_trapErrors = true;
    QString m_accessKey;
    int m_shortcutId = 0;

    // What the last DrawButton drew: the surface shows it until the next one.
    QImage m_canvas;
    bool m_stale = false;  // m_canvas is behind; m_staleState is what to render
    int m_staleState = 0;
    QPoint m_holderPos;
    QRegion m_mask;
    bool m_masked = false;
    QHash<QString, QImage> m_keyedCache;
};

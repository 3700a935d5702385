// The guide page editor: its controls at their design places, in the program's look.
#include "frmGDIPlus.h"

#include "AppPaths.h"
#include "ArtPalette.h"
#include "ButtonEx.h"
#include "ControlsAccessibility.h"
#include "RichTextBox.h"
#include "WinColor.h"

#include <QPainter>
#include <QScrollBar>

namespace {

// Every control in this file takes its font from here, so the family and size are set in one
// place.
QFont uiFont(double points, bool bold = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// A resource that is not present gives a null pixmap, whose width is 0, rather than a failed load.
QPixmap picture(const char *relative)
{
    const QString r = QLatin1String(relative);
    return AppPaths::hasResource(r) ? QPixmap(AppPaths::resource(r)) : QPixmap();
}

// The text format is plain, so a caption holding '<' is never read as markup. The text colour
// comes from the palette's WindowText role.
QLabel *whiteLabel(QWidget *parent, const char *name, const QRect &r, const QString &text, double points)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(r);
    l->setFont(uiFont(points));
    l->setTextFormat(Qt::PlainText);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, ArtPalette::text());
    l->setPalette(p);
    return l;
}

// One button of a bar: skinned, white caption, the design's tooltip, and a name a screen reader
// says (the tooltip, or the caption without its access-key mark).
template <class Button = ButtonEx>
ButtonEx *barButton(QWidget *parent, const QString &name, const QRect &r, const QString &caption,
                    const QString &tip, const char *icon = nullptr)
{
    // The object is built as Button, so ColourButton shares this whole setup, but it is handed
    // back as a plain ButtonEx pointer.
    auto *b = new Button(parent);
    b->setObjectName(name);
    // The skin set is chosen by the button's size, so the 14-pixel glyph buttons and the wider
    // menu buttons get different skins.
    b->applySkin(ButtonEx::skinSetName(r.size()));
    b->setFont(uiFont(7.5));
    b->setCaption(caption);
    b->setForeColor(WinColor::White);
    b->setHighlightColor(WinColor::White);
    b->setToolTipText(tip);
    if (icon) {
        const QPixmap pm = picture(icon);
        b->setPicture(pm);
        // This centres the picture across the button. A 10-pixel picture on a 14-pixel button gets
        // an offset of (14 - 10) / 2 = 2.
        b->setPictureOffsetX((r.width() - pm.width()) / 2);
    }
    b->setGeometry(r);
    // Heard as seen: the caption, else the tooltip.
    QString spoken = caption.isEmpty() ? tip : caption;
    // Every '&' is removed, so "&File" is spoken as "File".
    spoken.remove(QLatin1Char('&'));
    b->setAccessibleName(spoken);
    return b;
}

// A font-colour button: a white letter over a bar in the button's fore colour (the colour last
// chosen), framed light so that even black reads on the dark face.
class ColourButton : public ButtonEx
{
public:
    using ButtonEx::ButtonEx;

protected:
    // The skinned face is drawn first, so the colour bar and its frame lie on top of it. On a 14 x
    // 14 button the bar covers x 2..11 and y 9..11. The frame starts one pixel up and left of the
    // bar, so its pen line runs around it.
    void paintEvent(QPaintEvent *event) override
    {
        ButtonEx::paintEvent(event);
        QPainter p(this);
        const QRect bar(2, height() - 5, width() - 4, 3);
        p.fillRect(bar, WinColor::toQColor(ForeColor()));
        p.setPen(ArtPalette::text());
        p.drawRect(bar.adjusted(-1, -1, 0, 0));
    }
};

} // namespace

// The back colour starts as a system colour number, which paintEvent resolves through the palette.
PagePicture::PagePicture(QWidget *parent) : QLabel(parent), m_backColor(WinColor::WindowBackground)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setToolTip(QStringLiteral("Right Click Menu"));
    setAccessibleName(QStringLiteral("Guide page"));
}

// Nothing compares the new colour with the old one, so setting the same colour still schedules a
// repaint.
void PagePicture::setBackColor(std::uint32_t color)
{
    m_backColor = color;
    update();
}

void PagePicture::paintEvent(QPaintEvent *event)
{
    {
        // The painter lives in its own block so that it is finished before QLabel::paintEvent
        // opens its own painter on the same widget. A paint device takes only one active painter
        // at a time.
        QPainter p(this);
        // Passing the palette lets system colour numbers resolve to this widget's palette colours.
        p.fillRect(rect(), WinColor::toQColor(m_backColor, palette()));
    }
    // The picture from the top-left corner, at its own size.
    QLabel::paintEvent(event);
}

// Order matters here. Page 0 must exist before its children, and both bars must be built before
// the tab-order loop indexes m_btnFile.
void frmGDIPlus::buildControls()
{
    for (int i = 0; i < 2; ++i) {
        auto *page = new PagePicture(this);
        page->setObjectName(QStringLiteral("picDisplay(%1)").arg(i));
        // Page 1 sits at y 360, past the design height of 320, so it lies outside the window's
        // design area.
        page->setGeometry(i == 0 ? QRect(24, 24, PageWidth, PageHeight) : QRect(3, 360, PageWidth, PageHeight));
        m_pic[i] = page;
    }
    PagePicture *page = m_pic[0];

    // The overlay is created before the text box. Later siblings stack above earlier ones, so the
    // text box lies over the overlay.
    imgTop_Corner = new QLabel(page);
    imgTop_Corner->setObjectName(QStringLiteral("imgTop_Corner"));
    // The box spans x 253..477, inside the 480-pixel page. Scaled contents stretch any picture to
    // 225 x 175.
    imgTop_Corner->setGeometry(253, 0, 225, 175);
    imgTop_Corner->setScaledContents(true);
    imgTop_Corner->setAttribute(Qt::WA_TransparentForMouseEvents);
    imgTop_Corner->setAccessibleName(QStringLiteral("Overlay picture"));

    RichTextBox1 = new RichTextBox(page);
    RichTextBox1->setObjectName(QStringLiteral("RichTextBox1"));
    // At (-1, -1) with size 482 x 274, the box reaches one pixel past the page on every side. Its
    // border is therefore clipped by the page.
    RichTextBox1->setGeometry(-1, -1, PageWidth + 2, PageHeight + 2);
    RichTextBox1->setFont(uiFont(8.25));
    // The document's default font is set as well as the widget font, so newly typed text has the
    // same 8.25-point face.
    RichTextBox1->document()->setDefaultFont(uiFont(8.25));
    RichTextBox1->setAccessibleName(QStringLiteral("Page text"));
    // The text box, like the scroll bar below, stays hidden until ShowProject shows it.
    RichTextBox1->hide();

    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    // The bar spans x 511..518 inside the 522-pixel design width, and it shares page 0's top and
    // height.
    VScroll1->setGeometry(511, 24, 8, PageHeight);
    VScroll1->setMinimum(0);
    // The range is 0..0 until SetUpRTB1 or SetUpRTB2 sets it from the text's line count.
    VScroll1->setMaximum(0);
    VScroll1->setAccessibleName(QStringLiteral("Text position"));
    // The 8-pixel top and bottom margins make room for the 8-pixel arrow buttons. The page areas
    // are left unpainted, so only the handle shows on the groove.
    VScroll1->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: %1; width: 8px; margin: 8px 0 8px 0; border: none; }"
        "QScrollBar::handle:vertical { background: %2; min-height: 12px; border-radius: 2px; }"
        "QScrollBar::handle:vertical:hover { background: %3; }"
        "QScrollBar::add-line:vertical { background: %4; height: 8px; subcontrol-position: bottom; subcontrol-origin: margin; }"
        "QScrollBar::sub-line:vertical { background: %4; height: 8px; subcontrol-position: top; subcontrol-origin: margin; }"
        "QScrollBar::up-arrow:vertical, QScrollBar::down-arrow:vertical { width: 4px; height: 4px; background: %5; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
                                .arg(ArtPalette::panel().name(), ArtPalette::accent().name(),
                                     ArtPalette::accentHover().name(), ArtPalette::border().name(),
                                     ArtPalette::text().name()));
    VScroll1->hide();

    // The position and the counter grow leftwards from the window's right edge, so that a long
    // text is never cut by the edge.
    lblPosition = whiteLabel(this, "lblPosition", QRect(386, 4, 131, 13), QString(), 7.0);
    lblPosition->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The title box ends at x 443, just before the counter, which starts at 446.
    lblProject = whiteLabel(this, "lblProject", QRect(3, 301, 440, 17), QStringLiteral("Project Title: "), 9.0);
    lblPNGCount = whiteLabel(this, "lblPNGCount", QRect(446, 303, 72, 14), QStringLiteral("0"), 8.0);
    lblPNGCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ControlsAccessibility::nameWithValue(lblPNGCount, QStringLiteral("PNG counter"));

    buildTopBar();
    buildLeftColumn();

    // Keyboard order follows the bars from left to right, then the text and its scroll bar.
    QWidget *previous = nullptr;
    // This list follows the buttons' screen positions in buildTopBar, not their indexes: 13..15
    // sit between 5 and 6, and 16 sits between 11 and 12. Every one of the 17 slots must hold a
    // button.
    for (int i : {0, 1, 2, 3, 4, 5, 13, 14, 15, 6, 7, 8, 9, 10, 11, 16, 12}) {
        if (previous)
            setTabOrder(previous, m_btnFile[i]);
        previous = m_btnFile[i];
    }
    // The tool buttons follow in creation order, top to bottom. The hidden sixth button is
    // included, though hidden widgets take no focus.
    for (ButtonEx *b : std::as_const(m_btnTools)) {
        setTabOrder(previous, b);
        previous = b;
    }
    setTabOrder(previous, RichTextBox1);
    setTabOrder(RichTextBox1, VScroll1);
}

void frmGDIPlus::buildTopBar()
{
    struct ButtonPlace
    {
        int index;
        int x;
        int width;
        const char *caption;
        const char *tip;
        const char *icon;
    };
    // The glyph buttons draw our own pictures in place of the symbol fonts.
    static const ButtonPlace places[] = {
        {0, 3, 30, "&File", "Menu", nullptr},
        {1, 34, 30, "&Edit", "Edit", nullptr},
        {2, 65, 40, "&Format", "Format", nullptr},
        {3, 106, 40, "&Insert", "Insert", nullptr},
        {4, 147, 40, "&Tools", "Tools", nullptr},
        {5, 188, 30, "&Help", "Help", nullptr},
        {13, 219, 14, "", "", "images/gdi-bold.png"},
        {14, 233, 14, "", "", "images/gdi-italic.png"},
        {15, 247, 14, "", "", "images/gdi-underline.png"},
        {6, 262, 14, "", "Left Alignment", "images/gdi-align-left.png"},
        {7, 277, 14, "", "Center Alignment", "images/gdi-align-center.png"},
        {8, 293, 14, "", "Right Alignment", "images/gdi-align-right.png"},
        {9, 309, 14, "", "FontSize + 2", "images/gdi-size-up.png"},
        {10, 325, 14, "", "FontSize - 2", "images/gdi-size-down.png"},
        {11, 340, 14, "", "Font Color", "images/gdi-fontcolor.png"},
        {16, 355, 14, "", "Font Color", "images/gdi-fontcolor.png"},
        {12, 370, 14, "", "", "images/gdi-unlocked.png"},
    };
    // The list gets 17 empty slots, so each button can be stored at its design index even though
    // the table is in screen order.
    m_btnFile = QList<ButtonEx *>(17, nullptr);
    for (const ButtonPlace &s : places) {
        // Only indexes 11 and 16 are built as ColourButton, with no caption and only their tip and
        // picture.
        const bool colour = s.index == 11 || s.index == 16;
        const QString name = QStringLiteral("btnFile(%1)").arg(s.index);
        // Every top-bar button sits at y 3 and is 14 pixels high; only the x and width come from
        // the table.
        const QRect r(s.x, 3, s.width, 14);
        ButtonEx *b = colour ? barButton<ColourButton>(this, name, r, QString(), QLatin1String(s.tip), s.icon)
                             : barButton(this, name, r, QLatin1String(s.caption), QLatin1String(s.tip), s.icon);
        // The wider captioned buttons (30 or 40 pixels) shift their caption 2 pixels right. The
        // 14-pixel glyph buttons keep theirs centred.
        if (s.width > 14)
            b->setCaptionOffsetX(2);
        m_btnFile[s.index] = b;
        // The index is copied so that each lambda keeps its own button's index.
        const int index = s.index;
        connect(b, &ButtonEx::MouseDown, this, [this, index](short button, short shift, float x, float y) {
            btnFile_MouseDown(index, button, shift, x, y);
        });
        connect(b, &ButtonEx::MouseUp, this, [this, index](short button, short shift, float x, float y) {
            btnFile_MouseUp(index, button, shift, x, y);
        });
        // Space, Return, the access key and the accessibility Press action act as a left click
        // does; a menu opens under the button. (A mouse click acted on its release already.)
        connect(b, &ButtonEx::Click, this, [this, index, b] {
            // A mouse click has already run through MouseUp, so acting on its Click as well would
            // run the command twice.
            if (b->clickFromMouse())
                return;
            // The guard lives only for this call, so any menu that btnFile_MouseUp pops up opens
            // under this button. Afterwards its destructor clears the anchor.
            const PopupUnder under(this, b);
            // This replays a release of the left button (1) with no shift, at the button's origin.
            btnFile_MouseUp(index, 1, 0, 0, 0);
        });
    }
    // These buttons have no caption, and the first three and the last have no tip, so barButton
    // could give them no usable spoken name.
    m_btnFile[13]->setAccessibleName(QStringLiteral("Bold"));
    m_btnFile[14]->setAccessibleName(QStringLiteral("Italic"));
    m_btnFile[15]->setAccessibleName(QStringLiteral("Underline"));
    m_btnFile[16]->setAccessibleName(QStringLiteral("Apply last font colour"));
    m_btnFile[12]->setAccessibleName(QStringLiteral("Lock text"));
}

void frmGDIPlus::buildLeftColumn()
{
    struct ButtonPlace
    {
        int y;
        const char *tip;
        const char *icon;
    };
    // Each entry gives a button's y position in pixels, its tooltip and its picture. The entries
    // are stacked 16 pixels apart from y 24, in a 14-pixel column at x 3.
    static const ButtonPlace places[] = {
        {24, "Background Color", "images/gdi-backcolor.png"},
        {40, "Left Click Insert Image: H 175 x W 225", "images/gdi-image-small.png"},
        {56, "Left Click Insert Image: H 272 x W 175", "images/gdi-image-large.png"},
        {72, "Guide Images", "images/gdi-images.png"},
        {88, "Refresh Project", "images/gdi-refresh.png"},
        {104, "", nullptr},
    };
    for (int i = 0; i < 6; ++i) {
        const ButtonPlace &s = places[i];
        ButtonEx *b = barButton(this, QStringLiteral("btnTools(%1)").arg(i), QRect(3, s.y, 14, 14), QString(),
                                QLatin1String(s.tip), s.icon);
        m_btnTools.append(b);
        connect(b, &ButtonEx::Click, this, [this, i, b] {
            // The mouse flag is read before btnTools_Click runs, so the decision below rests on
            // how this click arrived.
            const bool mouse = b->clickFromMouse();
            btnTools_Click(i);
            // The picture menus open on a release: from the keyboard, under the button.
            if (!mouse && i >= 1 && i <= 3) {
                // Only buttons 1 to 3, the picture menus, get the keyboard path. The other buttons
                // act through btnTools_Click alone.
                const PopupUnder under(this, b);
                btnTools_MouseUp(i, 1, 0, 0, 0);
            }
        });
        // The release reaches btnTools_MouseUp for every tool button, so with the mouse the
        // picture menus open from here.
        connect(b, &ButtonEx::MouseUp, this, [this, i](short button, short shift, float x, float y) {
            btnTools_MouseUp(i, button, shift, x, y);
        });
    }
    m_btnTools[1]->setAccessibleName(QStringLiteral("Small overlay picture"));
    m_btnTools[2]->setAccessibleName(QStringLiteral("Large overlay picture"));
    // The sixth button has no tip or picture and is hidden. It still holds slot 5, so btnTools(5)
    // stays valid.
    m_btnTools[5]->hide();
}

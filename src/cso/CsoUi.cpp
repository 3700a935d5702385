/*
 * Factory helpers that create the compressor window's controls as children of a parent, at a given
 * pixel rectangle, with an object name, a font from uiFont() and ArtPalette colours. Each helper
 * sets its styling before returning, so callers only connect and place content. Shared pieces are
 * darkIndicator() for option and check boxes, and uiFont() for one fixed face. The file also
 * recognises the boxes' placeholder texts and resolves picture paths.
 */
#include "CsoUi.h"

#include "AppPaths.h"
#include "ArtPalette.h"
#include "ButtonEx.h"
#include "ProcessStatus.h"
#include "WinColor.h"
#include "ucUpDownBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QTreeWidget>

namespace CsoUi {

namespace {

// Indicators of option buttons and check boxes on the dark body.
void darkIndicator(QWidget *w)
{
    // Sets palette roles only; how each role is drawn depends on the active style.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, ArtPalette::panel());
    p.setColor(QPalette::Window, ArtPalette::body());
    p.setColor(QPalette::WindowText, ArtPalette::text());
    p.setColor(QPalette::Text, ArtPalette::accentHover());
    p.setColor(QPalette::Button, ArtPalette::panel());
    p.setColor(QPalette::Dark, ArtPalette::border());
    w->setPalette(p);
}

} // namespace

QFont uiFont(double pointSize, bool bold)
{
    // One fixed family for every control; the size is a fractional point size.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

QFont captionFont()
{
    // The title takes the whole strip between the buttons: the condensed cut of the face.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(8.0);
    f.setBold(true);
    // Condensed width with the same family and size keeps a long caption within the strip.
    f.setStretch(QFont::Condensed);
    return f;
}

QLabel *label(QWidget *parent, const char *name, const QRect &r, const QString &text, const QColor &colour)
{
    auto *l = new QLabel(text, parent);
    styleLabel(l, name, r, colour);
    return l;
}

// Plain text format keeps captions containing markup-like characters from being read as rich text;
// the colour goes to the label's own foreground role.
void styleLabel(QLabel *l, const char *name, const QRect &r, const QColor &colour)
{
    l->setObjectName(QLatin1String(name));
    l->setGeometry(r);
    l->setFont(uiFont());
    QPalette p = l->palette();
    p.setColor(l->foregroundRole(), colour);
    l->setPalette(p);
    l->setTextFormat(Qt::PlainText);
}

QLabel *statusLabel(QWidget *parent, const char *name, const QRect &r)
{
    // A bold 8-point label whose first state is set by SetStatusFlag with Idle.
    QLabel *l = label(parent, name, r, QString());
    l->setFont(uiFont(8.0, true));
    SetStatusFlag(l, StatusFlag::Idle);
    return l;
}

ButtonEx *button(QWidget *parent, const char *name, const QRect &r, const QString &caption, bool enabled)
{
    auto *b = new ButtonEx(parent);
    b->setObjectName(QLatin1String(name));
    // The skin is chosen from the rectangle's size, and the font shrinks to 7 points for buttons
    // under 16 pixels high (a 14-pixel button gets 7.0, a 20-pixel one 8.0).
    b->applySkin(ButtonEx::skinSetName(r.size()));
    b->setFont(uiFont(r.height() < 16 ? 7.0 : 8.0));
    b->setCaption(caption);
    b->setGeometry(r);
    b->setEnabled(enabled);
    return b;
}

namespace {

// A frame without border or title: only a container; the window's picture shows through.
class BorderlessFrame : public QGroupBox
{
public:
    using QGroupBox::QGroupBox;

protected:
    // Draws nothing, so neither border nor title appears; child widgets still paint themselves.
    void paintEvent(QPaintEvent *) override {}
};

} // namespace

QGroupBox *frame(QWidget *parent, const char *name, const QRect &r)
{
    auto *g = new BorderlessFrame(parent);
    g->setObjectName(QLatin1String(name));
    g->setFlat(true);
    g->setGeometry(r);
    return g;
}

QRadioButton *radio(QWidget *parent, const char *name, const QRect &r, const QString &tip)
{
    auto *b = new QRadioButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(r);
    b->setToolTip(tip);
    darkIndicator(b);
    return b;
}

QCheckBox *check(QWidget *parent, const char *name, const QRect &r, const QString &tip)
{
    auto *b = new QCheckBox(parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(r);
    b->setToolTip(tip);
    darkIndicator(b);
    return b;
}

QLineEdit *textBox(QWidget *parent, const char *name, const QRect &r, const QString &text)
{
    auto *t = new QLineEdit(text, parent);
    t->setObjectName(QLatin1String(name));
    t->setGeometry(r);
    t->setFont(uiFont());
    t->setFrame(false);
    // Two pixels of side margin keep the text off the edge, since the frame is removed.
    t->setTextMargins(2, 0, 2, 0);
    QPalette p = t->palette();
    // The program's field colours, not pure black and white.
    p.setColor(QPalette::Base, ArtPalette::bodyBottom());
    p.setColor(QPalette::Text, ArtPalette::text());
    p.setColor(QPalette::Highlight, ArtPalette::accent());
    t->setPalette(p);
    // Shows the start of a long text, such as a path, rather than its end.
    t->setCursorPosition(0);
    return t;
}

ucUpDownBox *spin(QWidget *parent, const char *name, const QRect &r)
{
    auto *s = new ucUpDownBox(parent);
    s->setObjectName(QLatin1String(name));
    // The range is set before the value because setValue() clamps to the range current at that
    // moment, and a later range change does not correct the value.
    s->setMin(1);
    s->setMax(9);
    s->setValue(9);
    // The up-down box stores colours as quint32, so the palette colours are converted with
    // WinColor::fromQColor.
    s->setBackColor(WinColor::fromQColor(ArtPalette::bodyBottom()));
    s->setForeColor(WinColor::fromQColor(ArtPalette::text()));
    // Border style 0 is no border.
    s->setBorderStyle(0);
    s->setFont(uiFont());
    s->setGeometry(r);
    return s;
}

void styleList(QTreeWidget *list)
{
    // Base and AlternateBase are the same, so alternating rows look alike; Button colours are for
    // the header.
    QPalette p = list->palette();
    p.setColor(QPalette::Base, ArtPalette::panel());
    p.setColor(QPalette::AlternateBase, ArtPalette::panel());
    p.setColor(QPalette::Text, ArtPalette::text());
    p.setColor(QPalette::Window, ArtPalette::body());
    p.setColor(QPalette::WindowText, ArtPalette::text());
    p.setColor(QPalette::Button, ArtPalette::body());
    p.setColor(QPalette::ButtonText, ArtPalette::textSecondary());
    p.setColor(QPalette::Highlight, ArtPalette::accent());
    p.setColor(QPalette::HighlightedText, ArtPalette::text());
    list->setPalette(p);
    list->setFrameShape(QFrame::NoFrame);
}

bool isPlaceholder(const QString &text)
{
    // An exact, case-sensitive match against the four placeholder texts.
    return text == QLatin1String("Select File") || text == QLatin1String("Select Folder")
        || text == QLatin1String("Save File") || text == QLatin1String("Save Folder");
}

QString picturePath(const char *relative)
{
    // Returns an empty string when the resource is missing, so callers can test for emptiness
    // before loading.
    const QString r = QLatin1String(relative);
    return AppPaths::hasResource(r) ? AppPaths::resource(r) : QString();
}

} // namespace CsoUi

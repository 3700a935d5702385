/*
 * Audits the visible controls of a window for accessibility and layout faults: missing or
 * misleading accessible names, commands the keyboard cannot reach, colour contrast and clipped
 * text. run installs ControlsAccessibility and builds an Auditor, which grabs one picture of the
 * window. Every descendant widget then goes through audit, which filters it and runs the four
 * checks in turn. Each finding raises one counter in the WindowAudit and appends a line "kind id:
 * detail" to findings. report sums these up. Contrast is measured on the picture's pixels using
 * the WCAG relative luminance and ratio.
 */
#include "WindowAudit.h"

#include "ButtonEx.h"
#include "ControlsAccessibility.h"
#include "WinColor.h"
#include "ucSlider.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextEdit>
#include <QTreeWidget>
#include <QWidget>

#include <cmath>
#include <typeinfo>

namespace {

// WCAG relative luminance: each sRGB channel is linearised, then weighted. White gives 1.0 and
// black 0.0.
double luminance(const QColor &c)
{
    auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// Findings name a widget by its object name, or by its class name when it has none.
QString idOf(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The colour most pixels of `area` have, leaving out those close to `ink`: the background the
// text sits on.
QColor dominant(const QImage &image, const QRect &area, const QColor &ink = QColor())
{
    // The area is clipped to the image so a widget reaching past the window reads no pixels
    // outside it.
    const QRect r = area & image.rect();
    QHash<QRgb, int> counts;
    QRgb best = 0;
    int bestCount = -1;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            // Alpha is forced to opaque so equal colours that differ only in alpha are counted
            // together.
            const QRgb px = image.pixel(x, y) | 0xFF000000u;
            // Pixels whose summed channel distance from the ink is below 48 are skipped, so glyphs
            // and their antialiased edges do not count as background. Example: ink #000000 and
            // pixel (20,10,10) have distance 40 and are skipped.
            if (ink.isValid()
                && std::abs(qRed(px) - ink.red()) + std::abs(qGreen(px) - ink.green()) + std::abs(qBlue(px) - ink.blue()) < 48)
                continue;
            const int n = ++counts[px];
            // Only a strictly higher count replaces the leader, so on a tie the colour that
            // reached that count first wins.
            if (n > bestCount) {
                bestCount = n;
                best = px;
            }
        }
    }
    // An empty area, or one with only ink-like pixels, gives an invalid colour; checkPair then
    // skips the check.
    return bestCount < 0 ? QColor() : QColor::fromRgb(best);
}

// Whether `w` only exists inside another control that is audited in its place (the insides of
// combo and spin boxes, the viewports and scroll bars of lists and text boxes).
bool isPart(const QWidget *w)
{
    // Scroll bars are skipped wherever they sit. For other widgets, the first scroll-area ancestor
    // decides.
    if (qobject_cast<const QScrollBar *>(w))
        return true;
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p))
            return true;
        // Inside a scroll area, only a header that is its direct child and the content of a
        // QScrollArea are audited. Viewports and other inner widgets are skipped.
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(p)) {
            if (qobject_cast<const QHeaderView *>(w) && w->parentWidget() == area)
                return false; // a list's header is audited
            auto *scroll = qobject_cast<const QScrollArea *>(area);
            if (scroll && scroll->widget() && (scroll->widget() == w || scroll->widget()->isAncestorOf(w)))
                return false; // controls placed inside a scroll area are
            return true;
        }
    }
    return false;
}

QString stripped(const QString &text)
{
    return ControlsAccessibility::stripAmpersands(text).trimmed();
}

// A pixel-sized font is turned into points at 96 dpi (px × 0.75). Large text, which needs only
// 3:1, is at least 18 pt, or at least 14 pt when bold.
bool isLargeText(const QFont &f)
{
    const double pt = f.pointSizeF() > 0 ? f.pointSizeF() : f.pixelSize() * 0.75;
    return pt >= 18 || (f.bold() && pt >= 14);
}

class Auditor
{
public:
    Auditor(QWidget *window, WindowAudit &out) : m_window(window), m_out(out)
    {
        // The window is grabbed once and every contrast check reads this picture. On a
        // high-density screen it is scaled back to the window's logical size, so widget
        // coordinates address pixels one to one. Example: a 400×300 window grabbed at ratio 2 is
        // 800×300×2 and is scaled back to 400×300.
        m_shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const qreal dpr = m_shot.devicePixelRatio();
        if (dpr != 1.0)
            m_shot = m_shot.scaled(window->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }

    void audit(QWidget *w)
    {
        // Child windows, widgets hidden relative to this window and inner parts of other controls
        // are left out before any check runs.
        if (w->isWindow() || !w->isVisibleTo(m_window) || isPart(w))
            return;
        checkName(w);
        checkReach(w);
        checkContrast(w);
        checkClipping(w);
    }

private:
    void add(int &counter, const char *kind, const QWidget *w, const QString &detail)
    {
        ++counter;
        m_out.findings << QStringLiteral("%1 %2: %3").arg(QLatin1String(kind), idOf(w), detail);
    }

    QRect inWindow(const QWidget *w, const QRect &r) const
    {
        // Converts a widget-local rectangle into window coordinates, which are the picture's pixel
        // coordinates.
        return QRect(w->mapTo(m_window, r.topLeft()), r.size());
    }

    void checkName(QWidget *w)
    {
        // Only enabled controls in the Tab chain are checked. A widget with a focus proxy is
        // skipped because the proxy is audited on its own.
        if (!w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
            return;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        const QString name = iface ? iface->text(QAccessible::Name).trimmed() : QString();
        if (name.isEmpty()) {
            add(m_out.unnamed, "unnamed", w, QStringLiteral("no accessible name"));
            return;
        }
        // What a button says on its face is what is heard: its name holds every word of its
        // caption ("Copy >>>" may be "Copy to PSP"; a caption of signs only, "...", says nothing).
        QString caption;
        if (auto *b = qobject_cast<ButtonEx *>(w))
            caption = stripped(b->Caption());
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            caption = stripped(b->text());
        // The caption is split at runs of non-word characters. Example: "Copy >>>" gives the
        // single word "Copy", found in "Copy to PSP". "..." gives no words, so any name passes.
        static const QRegularExpression notWord(QStringLiteral("[^\\w]+"));
        for (const QString &word : caption.split(notWord, Qt::SkipEmptyParts)) {
            if (!name.contains(word, Qt::CaseInsensitive)) {
                add(m_out.unnamed, "unnamed", w, QStringLiteral("named \"%1\" but shows \"%2\"").arg(name, caption));
                return;
            }
        }
        // The walk stops at the audited window. A name equal to an enclosing group box's title
        // tells nothing about the control itself.
        for (QWidget *p = w->parentWidget(); p && p != m_window; p = p->parentWidget()) {
            auto *group = qobject_cast<QGroupBox *>(p);
            if (group && !group->title().isEmpty() && name == stripped(group->title())) {
                add(m_out.unnamed, "unnamed", w, QStringLiteral("named only by its group \"%1\"").arg(name));
                return;
            }
        }
    }

    void checkReach(QWidget *w)
    {
        // A label showing the hand pointer is clicked like a button (links, colour swatches).
        const bool handLabel = qobject_cast<QLabel *>(w) && w->testAttribute(Qt::WA_SetCursor)
            && w->cursor().shape() == Qt::PointingHandCursor;
        const bool command = qobject_cast<QAbstractButton *>(w) || qobject_cast<ButtonEx *>(w)
            || qobject_cast<ucSlider *>(w) || handLabel;
        if (!command || !w->isEnabled())
            return;
        // A command passes if Tab reaches it, or if it has an access key (ButtonEx) or a shortcut
        // (QAbstractButton). Otherwise it is reported.
        if (w->focusPolicy() & Qt::TabFocus)
            return;
        if (auto *b = qobject_cast<ButtonEx *>(w); b && !b->AccessKey().isEmpty())
            return;
        if (auto *b = qobject_cast<QAbstractButton *>(w); b && !b->shortcut().isEmpty())
            return;
        add(m_out.unreachable, "unreachable", w, QStringLiteral("not in the Tab chain and no access key"));
    }

    void checkPair(QWidget *w, const QColor &fg, const QRect &area, const QFont &font, const QString &what,
                   const QWidget *reportAs = nullptr)
    {
        // Pixels near the foreground colour are left out, so the text's own glyphs do not count as
        // its background.
        const QColor bg = dominant(m_shot, inWindow(w, area), fg);
        if (!bg.isValid() || !fg.isValid())
            return;
        const double ratio = WindowAudit::contrastRatio(fg, bg);
        const double needed = isLargeText(font) ? 3.0 : 4.5;
        // The small epsilon lets a ratio that sits exactly on the threshold pass despite
        // floating-point rounding.
        if (ratio + 1e-9 < needed)
            add(m_out.contrast, "contrast", reportAs ? reportAs : w,
                QStringLiteral("%1 %2 on %3 is %4:1 (needs %5:1)")
                    .arg(what, fg.name(), bg.name())
                    .arg(ratio, 0, 'f', 2)
                    .arg(needed, 0, 'f', 1));
    }

    void checkContrast(QWidget *w)
    {
        if (!w->isEnabled())
            return;
        const QPalette &pal = w->palette();
        // A ButtonEx's caption colour comes from its ForeColor through WinColor. The area is inset
        // 3 px to miss the border, but only when the button is larger than 10×8.
        if (auto *b = qobject_cast<ButtonEx *>(w)) {
            if (!stripped(b->Caption()).isEmpty())
                checkPair(w, WinColor::toQColor(b->ForeColor(), pal),
                          w->width() > 10 && w->height() > 8 ? w->rect().adjusted(3, 3, -3, -3) : w->rect(), w->font(),
                          QStringLiteral("caption"));
            return;
        }
        if (auto *l = qobject_cast<QLabel *>(w)) {
            // Labels that show a pixmap are not checked for text contrast.
            if (!l->text().trimmed().isEmpty() && l->pixmap().isNull())
                checkPair(w, pal.color(w->foregroundRole()), w->rect(), w->font(), QStringLiteral("text"));
            return;
        }
        if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            if (!b->text().trimmed().isEmpty())
                checkPair(w, pal.color(w->foregroundRole()), w->rect(), w->font(), QStringLiteral("text"));
            if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w))
                checkIndicator(b);
            return;
        }
        if (auto *g = qobject_cast<QGroupBox *>(w)) {
            if (!g->title().isEmpty()) {
                // Only a strip one text line high (plus 2 px) at the top is sampled, where the
                // title is drawn.
                const QRect title(0, 0, w->width(), w->fontMetrics().height() + 2);
                checkPair(w, pal.color(QPalette::WindowText), title, w->font(), QStringLiteral("title"));
            }
            return;
        }
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QComboBox *>(w)) {
            // A 2 px inset keeps the control's frame out of the background sample.
            checkPair(w, pal.color(QPalette::Text), w->rect().adjusted(2, 2, -2, -2), w->font(), QStringLiteral("text"));
            return;
        }
        if (qobject_cast<QHeaderView *>(w))
            return; // header colours come from style sheets the palette does not show
        if (auto *view = qobject_cast<QAbstractItemView *>(w)) {
            QWidget *vp = view->viewport();
            // Items are drawn on the viewport, so its palette and area are used, with the view's
            // font. The finding is reported against the view.
            checkPair(vp, vp->palette().color(QPalette::Text), vp->rect(), view->font(), QStringLiteral("item text"), view);
            return;
        }
        if (qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w)) {
            // Both QTextEdit and QPlainTextEdit derive from QAbstractScrollArea, which this cast
            // relies on.
            auto *area = static_cast<QAbstractScrollArea *>(w);
            QWidget *vp = area->viewport();
            checkPair(vp, vp->palette().color(QPalette::Text), vp->rect(), w->font(), QStringLiteral("text"), w);
        }
    }

    // An unticked check box or option button must show its edge: 3:1 against what is around it.
    void checkIndicator(QAbstractButton *b)
    {
        const bool radio = qobject_cast<QRadioButton *>(b) != nullptr;
        // The option is forced to the plain unticked state, without focus or hover, so the
        // indicator is measured in its weakest form.
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.state &= ~(QStyle::State_On | QStyle::State_HasFocus | QStyle::State_MouseOver);
        opt.state |= QStyle::State_Off;
        QStyle *style = b->style();
        const QRect ind = style->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &opt, b);
        if (!ind.isValid())
            return;
        // What surrounds the box: the button's own area, or a ring around it when the button is
        // the indicator alone.
        const bool indicatorOnly = b->width() <= ind.width() + 4;
        const QColor around = indicatorOnly ? ring(inWindow(b, b->rect())) : dominant(m_shot, inWindow(b, b->rect()));
        QImage img(b->size(), QImage::Format_RGB32);
        // The indicator is drawn on a fill of the surrounding colour, so every pixel is compared
        // with that same background.
        img.fill(around);
        {
            QPainter p(&img);
            opt.rect = ind;
            style->drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox, &opt, &p, b);
        }
        // 1.0 is the lowest possible ratio. The check passes if any one pixel of the indicator
        // reaches 3:1.
        double best = 1.0;
        const QRect r = ind & img.rect();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                best = std::max(best, WindowAudit::contrastRatio(QColor::fromRgb(img.pixel(x, y)), around));
        if (best + 1e-9 < 3.0)
            add(m_out.contrast, "contrast", b,
                QStringLiteral("unticked %1 edge on %2 is %3:1 (needs 3:1)")
                    .arg(radio ? QStringLiteral("option") : QStringLiteral("box"), around.name())
                    .arg(best, 0, 'f', 2));
    }

    QColor ring(const QRect &r) const
    {
        QHash<QRgb, int> counts;
        QRgb best = 0;
        int bestCount = -1;
        // Samples a band 3 px wide around r, clipped to the picture, and skips the pixels inside
        // r. It returns the band's most frequent colour.
        const QRect outer = r.adjusted(-3, -3, 3, 3) & m_shot.rect();
        for (int y = outer.top(); y <= outer.bottom(); ++y)
            for (int x = outer.left(); x <= outer.right(); ++x) {
                if (r.contains(x, y))
                    continue;
                const QRgb px = m_shot.pixel(x, y) | 0xFF000000u;
                if (const int n = ++counts[px]; n > bestCount) {
                    bestCount = n;
                    best = px;
                }
            }
        return bestCount < 0 ? QColor() : QColor::fromRgb(best);
    }

    void checkClipping(QWidget *w)
    {
        if (auto *b = qobject_cast<ButtonEx *>(w)) {
            const QString caption = stripped(b->Caption());
            if (caption.isEmpty())
                return;
            const int need = QFontMetrics(b->font()).horizontalAdvance(caption);
            // A ButtonEx is allowed its width minus 2 px for its caption.
            if (need > w->width() - 2)
                add(m_out.clipped, "clipped", w, QStringLiteral("\"%1\" needs %2 px of %3").arg(caption).arg(need).arg(w->width() - 2));
            return;
        }
        if (auto *l = qobject_cast<QLabel *>(w)) {
            // Wrapping, pixmap, empty and rich-text labels are skipped, because their text width
            // cannot be measured this way.
            if (l->wordWrap() || !l->pixmap().isNull() || l->text().isEmpty() || Qt::mightBeRichText(l->text()))
                return;
            // A path label elides on purpose and shows the whole text as its tooltip.
            if (QByteArray(typeid(*l).name()).contains("PathLabel"))
                return;
            // A label that fits its text itself says what it shows, and in which font.
            const QVariant shownText = l->property("shownText");
            // When a label publishes shownText, its shownFont is used together with it for
            // measuring.
            const QString text = shownText.isValid() ? shownText.toString() : l->text();
            const QFontMetrics fm(shownText.isValid() ? l->property("shownFont").value<QFont>() : l->font());
            // Multi-line text needs the width of its widest line and one line height per line.
            // Example: two lines at height 16 need 32 px and pass when the room is at least 29 px
            // high, because of the 3 px tolerance.
            const QStringList lines = text.split(QLatin1Char('\n'));
            int need = 0;
            for (const QString &line : lines)
                need = std::max(need, fm.horizontalAdvance(stripped(line)));
            // The label's margin is removed on all four sides from its contents rectangle.
            const QRect room = l->contentsRect().marginsRemoved(QMargins(l->margin(), l->margin(), l->margin(), l->margin()));
            const int needH = fm.height() * int(lines.size());
            if (need > room.width() + 1 || needH > room.height() + 3)
                add(m_out.clipped, "clipped", w,
                    QStringLiteral("\"%1\" needs %2 x %3 px of %4 x %5")
                        .arg(text.left(40))
                        .arg(need)
                        .arg(needH)
                        .arg(room.width())
                        .arg(room.height()));
            return;
        }
        if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            if (b->text().isEmpty())
                return;
            const QSize hint = b->sizeHint();
            // A plain button is measured by its size hint's width, with a 1 px tolerance.
            if (hint.width() > w->width() + 1)
                add(m_out.clipped, "clipped", w,
                    QStringLiteral("\"%1\" needs %2 px of %3").arg(stripped(b->text())).arg(hint.width()).arg(w->width()));
            return;
        }
        if (auto *h = qobject_cast<QHeaderView *>(w)) {
            if (h->orientation() != Qt::Horizontal || !h->model())
                return;
            const QFontMetrics fm(h->font());
            // PM_HeaderMargin applies on both sides of the section text.
            const int margin = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            const int viewWidth = h->viewport()->width();
            for (int i = 0; i < h->count(); ++i) {
                if (h->isSectionHidden(i))
                    continue;
                const QString text = h->model()->headerData(i, Qt::Horizontal).toString();
                if (text.isEmpty())
                    continue;
                const int need = fm.horizontalAdvance(text) + margin;
                const int pos = h->sectionViewportPosition(i);
                auto *view = qobject_cast<QAbstractScrollArea *>(h->parentWidget());
                const bool scrolls = view && view->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff;
                // Without horizontal scrolling, a section is cut off at the viewport's right edge.
                // Example: a viewport 300 wide and a 100 px section at 250 leave 50 px.
                const int room = scrolls ? h->sectionSize(i) : std::min(h->sectionSize(i), viewWidth - pos);
                if (need > room)
                    add(m_out.clipped, "clipped", w,
                        QStringLiteral("column \"%1\" needs %2 px of %3").arg(text).arg(need).arg(room));
            }
            // Cells are checked only after the header checks, and only for a horizontal header
            // that has a model.
            checkCells(h);
        }
    }

    // The sizes and dates in a list show whole (a size without its unit says nothing); names,
    // paths and descriptions may be cut short.
    void checkCells(QHeaderView *h)
    {
        auto *tree = qobject_cast<QTreeWidget *>(h->parentWidget());
        if (!tree)
            return;
        // The margin is the focus frame's margin plus 1 px, on both sides.
        const int margin = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
        for (int c = 0; c < tree->columnCount(); ++c) {
            const QString title = h->model()->headerData(c, Qt::Horizontal).toString();
            // Only visible columns whose title contains "Size" or "Date", in any case, are
            // checked.
            if (h->isSectionHidden(c) || !(title.contains(QLatin1String("Size"), Qt::CaseInsensitive)
                                           || title.contains(QLatin1String("Date"), Qt::CaseInsensitive)))
                continue;
            // At most the first 200 top-level rows are checked; child items are not.
            for (int r = 0; r < std::min(tree->topLevelItemCount(), 200); ++r) {
                const QTreeWidgetItem *item = tree->topLevelItem(r);
                const QString text = item->text(c);
                if (text.isEmpty())
                    continue;
                // An item's own font is used only when the cell sets one; otherwise the tree's
                // font is.
                const QFont font = item->data(c, Qt::FontRole).isValid() ? item->font(c) : tree->font();
                int need = QFontMetrics(font).horizontalAdvance(text) + margin;
                // A cell's icon adds the tree's icon width plus half the margin.
                if (!item->icon(c).isNull())
                    need += tree->iconSize().width() + margin / 2;
                if (need > h->sectionSize(c))
                    add(m_out.clipped, "clipped", tree,
                        QStringLiteral("cell \"%1\" in column \"%2\" needs %3 px of %4")
                            .arg(text, title)
                            .arg(need)
                            .arg(h->sectionSize(c)));
            }
        }
    }

    QWidget *m_window;
    WindowAudit &m_out;
    QImage m_shot;
};

} // namespace

double WindowAudit::contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    // The ratio does not depend on the order of the two colours and lies between 1 and 21.
    // Example: black on white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

WindowAudit WindowAudit::run(QWidget *window)
{
    WindowAudit out;
    if (!window)
        return out;
    // This is called before any accessible interface is queried in checkName.
    ControlsAccessibility::install();
    Auditor auditor(window, out);
    // findChildren returns every descendant, not only direct children; audit filters them.
    const QList<QWidget *> widgets = window->findChildren<QWidget *>();
    for (QWidget *w : widgets)
        auditor.audit(w);
    return out;
}

QString WindowAudit::report() const
{
    // The counts come first, then each finding on its own indented line.
    QString text = QStringLiteral("unnamed %1, unreachable %2, contrast %3, clipped %4")
                       .arg(unnamed)
                       .arg(unreachable)
                       .arg(contrast)
                       .arg(clipped);
    for (const QString &f : findings)
        text += QStringLiteral("\n  ") + f;
    return text;
}

/*
 * Supplies the shared look of popup menus, and two labels that shorten text to fit. PopupMenu
 * builds menus with the palette-based style sheet, and PopupItem and PopupSeparator append named
 * actions owned by a separate object. PathLabel elides a path in the middle when it paints.
 * FittedLabel works out what to show in shown(): it steps from the label's font to condensed and
 * smaller faces, then to elideParts. Its paintEvent and its tooltip handling both read that same
 * result, so text() always keeps the full line.
 */
#include "SharedLook.h"

#include "ArtPalette.h"

#include <QAction>
#include <QFont>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>
#include <optional>

QString PopupMenuStyle()
{
    // %2 (text) also colours selected items and %3 (border) draws the separators, so the sheet
    // uses five palette colours in all.
    return QStringLiteral(
               "QMenu { background: %1; color: %2; border: 1px solid %3; padding: 3px 0px; }"
               "QMenu::item { padding: 3px 22px 3px 8px; border: 1px solid transparent; }"
               "QMenu::item:selected { background: %4; color: %2; }"
               "QMenu::item:disabled { color: %5; }"
               "QMenu::icon { padding-left: 6px; }"
               "QMenu::separator { height: 1px; background: %3; margin: 3px 8px; }"
               "QMenu::right-arrow { width: 8px; height: 8px; }")
        .arg(ArtPalette::panel().name(), ArtPalette::text().name(), ArtPalette::border().name(),
             ArtPalette::accent().name(), ArtPalette::textDisabled().name());
}

QMenu *PopupMenu(QWidget *owner, const QString &name, const QString &caption)
{
    auto *m = new QMenu(caption, owner);
    m->setObjectName(name);
    // The face and the 9 pt size are set on the menu itself, so they do not follow the owner's
    // font.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(9.0);
    m->setFont(f);
    m->setStyleSheet(PopupMenuStyle());
    return m;
}

QAction *PopupItem(QObject *owner, QMenu *menu, const QString &name, const QString &caption)
{
    // The action's parent is `owner`, not the menu, so it lives as long as the owner and the menu
    // only lists it.
    auto *a = new QAction(caption, owner);
    a->setObjectName(name);
    menu->addAction(a);
    return a;
}

QAction *PopupSeparator(QObject *owner, QMenu *menu, const QString &name)
{
    auto *a = new QAction(owner);
    a->setObjectName(name);
    a->setSeparator(true);
    menu->addAction(a);
    return a;
}

void PathLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = contentsRect();
    // Only what fits the contents width is drawn, with "…" in place of the middle; text() itself
    // stays whole.
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, r.width());
    p.setFont(font());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(r, int(alignment()), shown);
}

namespace {

// The text with "..." in place of whole parts from its middle (parts separated by `separator`),
// as many kept as fit `room`: one more at the end, then one more at the start, in turn. Nothing
// when not even its first and its last part fit.
std::optional<QString> elideParts(const QString &text, const QString &separator, const QFontMetrics &fm, int room)
{
    // With parts a/b/c/d/e the tries are …/e, a/…/e, a/…/d/e, then a/b/…/d/e. The loop always
    // leaves at least one part elided, so a text of fewer than three parts never yields a result.
    const QStringList parts = text.split(separator);
    const auto line = [&](qsizetype head, qsizetype tail) {
        QStringList kept = parts.first(head);
        kept << QString(QChar(0x2026));
        kept << parts.last(tail);
        return kept.join(separator);
    };
    qsizetype head = 0;
    qsizetype tail = 0;
    bool headFull = false;
    bool tailFull = false;
    for (bool atEnd = true; !(headFull && tailFull) && head + tail + 1 < parts.size(); atEnd = !atEnd) {
        // A side that has stopped fitting is skipped, while the other side may still grow, since
        // its parts may be shorter.
        if ((atEnd && tailFull) || (!atEnd && headFull))
            continue;
        const qsizetype h = head + (atEnd ? 0 : 1);
        const qsizetype t = tail + (atEnd ? 1 : 0);
        if (fm.horizontalAdvance(line(h, t)) <= room) {
            head = h;
            tail = t;
        } else {
            (atEnd ? tailFull : headFull) = true;
        }
    }
    // Both ends must survive; a line with only the start or only the end is refused, so the caller
    // tries the next separator.
    if (head == 0 || tail == 0)
        return std::nullopt;
    return line(head, tail);
}

} // namespace

QRect FittedLabel::textRect() const
{
    const int m = margin();
    QRect r = contentsRect().adjusted(m, m, -m, -m);
    // QLabel's indent is -1 when unset, and that or any other negative value counts as no indent;
    // the indent is taken off the side the text is aligned to.
    const int in = std::max(0, indent());
    if (alignment() & Qt::AlignRight)
        r.setRight(r.right() - in);
    else
        r.setLeft(r.left() + in);
    return r;
}

FittedLabel::Shown FittedLabel::shown() const
{
    const QString whole = text();
    const int room = textRect().width();
    QFont condensed = font();
    condensed.setStretch(QFont::SemiCondensed);
    QFont smaller = condensed;
    // One point below the condensed face but not under 7 pt: a 7.5 pt font gives 7 pt, not 6.5.
    smaller.setPointSizeF(std::max(7.0, condensed.pointSizeF() - 1.0));
    for (const QFont &f : {font(), condensed, smaller}) {
        if (QFontMetrics(f).horizontalAdvance(whole) <= room)
            return {f, whole};
    }
    // Whole parts go from the middle, else whole words, else the middle of the text.
    const QFontMetrics fm(smaller);
    // The part separator is tried first, then spaces; if neither keeps a start and an end,
    // characters are cut from the middle in the smallest font.
    for (const QString &separator : {m_separator, QStringLiteral(" ")}) {
        if (const std::optional<QString> kept = elideParts(whole, separator, fm, room))
            return {smaller, *kept};
    }
    return {smaller, fm.elidedText(whole, Qt::ElideMiddle, room)};
}

void FittedLabel::paintEvent(QPaintEvent *)
{
    // shown() is worked out again on every paint, so new text or a new size needs no cached state.
    const Shown s = shown();
    QPainter p(this);
    p.setFont(s.font);
    style()->drawItemText(&p, textRect(), int(alignment()), palette(), isEnabled(), s.text, foregroundRole());
}

bool FittedLabel::event(QEvent *event)
{
    // The whole line as the tooltip while it is shortened.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        // Only when the owner has set no tooltip of its own; a tooltip that was set is left to
        // QLabel.
        const QString whole = text();
        if (shownText() != whole) {
            QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), whole, this);
            return true;
        }
        // When the whole line fits, any tooltip still up is hidden and the event is taken without
        // showing one.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QLabel::event(event);
}

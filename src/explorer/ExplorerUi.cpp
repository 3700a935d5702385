/*
 * Builds the explorer's controls at fixed pixel rectangles. Fonts, labels and buttons come from
 * CsoUi, and colours come from ArtPalette through style sheets and palettes. Each factory gives
 * its widget `parent` as Qt parent, so the parent deletes it, and uses `name` as the object name.
 * The pane list is set to two columns and always hides the second one.
 */
#include "ExplorerUi.h"

#include "ArtPalette.h"
#include "ButtonEx.h"
#include "CsoUi.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QTreeWidget>

namespace ExplorerUi {

QFont uiFont(double pointSize, bool bold)
{
    return CsoUi::uiFont(pointSize, bold);
}

QFont smallFont()
{
    return CsoUi::uiFont(7.0);
}

QLabel *label(QWidget *parent, const char *name, const QRect &r, const QString &text, const QColor &colour)
{
    return CsoUi::label(parent, name, r, text, colour);
}

void setColours(QWidget *w, const QColor &text, const QColor &back)
{
    // Sets the widget's own foreground and background roles and also Text/Base, so text drawn with
    // either set of roles gets the same colours.
    QPalette p = w->palette();
    p.setColor(w->foregroundRole(), text);
    p.setColor(QPalette::Text, text);
    p.setColor(w->backgroundRole(), back);
    p.setColor(QPalette::Base, back);
    w->setPalette(p);
}

ButtonEx *topButton(QWidget *parent, const char *name, const QRect &r, const QString &caption)
{
    ButtonEx *b = CsoUi::button(parent, name, r, caption);
    b->setHighlightColor(0xFFFFFFu);
    return b;
}

ButtonEx *middleButton(QWidget *parent, const char *name, const QRect &r, const QString &caption, const QString &tip)
{
    ButtonEx *b = CsoUi::button(parent, name, r, caption);
    // Middle buttons use a smaller font (7.5 points) than the default 8.
    b->setFont(uiFont(7.5));
    b->setToolTipText(tip);
    return b;
}

QTreeWidget *paneList(QWidget *parent, const char *name, const QRect &r, const QString &title)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setGeometry(r);
    // Column 1 still holds data but takes no room: Fixed mode, width 0 and hidden together leave
    // all the width to the stretched name column.
    list->setColumnCount(2);
    list->setHeaderLabels({title, QStringLiteral("Ext")});
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setIconSize(QSize(16, 16));
    list->setFont(uiFont(8.0));
    // With column 0 stretched and no horizontal scroll bar, long names are shortened by the view's
    // default right elision instead of being scrolled.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QHeaderView *header = list->header();
    header->setFont(uiFont(8.0, true));
    // The header can be clicked because a click on it steps back one folder; fixed sections keep
    // column 0 as the name column.
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::Fixed);
    header->resizeSection(1, 0);
    list->setColumnHidden(1, true);
    header->setToolTip(QStringLiteral("Click to go back one folder"));
    header->setStyleSheet(QStringLiteral("QHeaderView::section { background: %1; color: %2; border: none;"
                                         " border-bottom: 1px solid %3; padding: 1px 4px; }")
                              .arg(ArtPalette::body().name(), ArtPalette::text().name(), ArtPalette::border().name()));
    CsoUi::styleList(list);
    // The header is drawn by its style sheet; its palette says the same to assistive technology.
    QPalette hp = header->palette();
    // The text roles get the text colour and the base, window and button roles get the body
    // colour, matching the style sheet's section colours.
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        hp.setColor(role, ArtPalette::text());
    for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window, QPalette::Button})
        hp.setColor(role, ArtPalette::body());
    header->setPalette(hp);
    header->viewport()->setPalette(hp);
    return list;
}

QComboBox *folderCombo(QWidget *parent, const char *name, const QRect &r, const QString &accessibleName)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setGeometry(r);
    // Not editable, so the user can only pick an existing folder name.
    c->setEditable(false);
    c->setFont(smallFont());
    c->setAccessibleName(accessibleName);
    c->setToolTip(accessibleName);
    // %1 (text) and %3 (accent) each appear in two rules: the accent marks both the focus border
    // and the selected item.
    c->setStyleSheet(QStringLiteral("QComboBox { background: black; color: %1; border: 1px solid %2;"
                                    " padding: 0 3px; }"
                                    "QComboBox:focus { border: 1px solid %3; }"
                                    "QComboBox QAbstractItemView { background: %4; color: %1;"
                                    " selection-background-color: %3; }")
                         .arg(ArtPalette::text().name(), ArtPalette::border().name(), ArtPalette::accent().name(),
                              ArtPalette::panel().name()));
    // The drop-down's list reads its colours from its own palette.
    QPalette p = c->view()->palette();
    p.setColor(QPalette::Base, ArtPalette::panel());
    p.setColor(QPalette::Text, ArtPalette::text());
    p.setColor(QPalette::Highlight, ArtPalette::accent());
    p.setColor(QPalette::HighlightedText, ArtPalette::text());
    c->view()->setPalette(p);
    return c;
}

QProgressBar *spaceBar(QWidget *parent, const char *name, const QRect &r)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(QLatin1String(name));
    bar->setGeometry(r);
    bar->setTextVisible(false);
    // A range of 0–100 means the caller sets a percentage.
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: 1px solid %2; border-radius: 2px; }"
                                      "QProgressBar::chunk { background: %3; }")
                           .arg(ArtPalette::panel().name(), QColor(0x6F, 0x85, 0x9C).name(),
                                ArtPalette::accent().name()));
    return bar;
}

} // namespace ExplorerUi

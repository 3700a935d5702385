#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

#include <cstdint>
#include <functional>
#include <utility>

class QTreeWidget;

// The one look of the program's file and record lists (set on the settings window's "Load"
// page): a background colour, a text colour and a background picture drawn tiled behind the
// rows. The windows that own the lists call these too (the main window's Load applies the
// picture while "Lv Img" is ticked ...).
namespace ListLook {

// Colours are colour numbers (red in the low byte).
void setBackColor(QTreeWidget *list, std::uint32_t colour);
void setForeColor(QTreeWidget *list, std::uint32_t colour);
// The tiled background picture; a null pixmap removes it (the background colour shows again).
void setPicture(QTreeWidget *list, const QPixmap &picture);

QColor backColor(const QTreeWidget *list);
QColor foreColor(const QTreeWidget *list);
QPixmap picture(const QTreeWidget *list);

// The six lists that take the look, as (window, control) design names, in the order the
// picture picker, the colour dialogs and Reset's picture removal visit them: records, main
// window, favourites editor, explorer computer pane, explorer PSP pane, compressor list.
const std::pair<QString, QString> *targets();
constexpr int kTargetCount = 6;

// Target n (1-based, as above): the list when its window is loaded, else nullptr.
QTreeWidget *target(int n);
// Runs `apply` on list n: at once when its window is loaded, else when that window is first made
// (Forms::whenLoaded). The settings hand the lists their look this way, without building the
// windows; nothing happens for a window this program does not have.
void whenLoaded(int n, std::function<void(QTreeWidget *)> apply);

} // namespace ListLook

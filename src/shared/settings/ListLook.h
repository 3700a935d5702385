#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

#include <cstdint>
#include <utility>

class QTreeWidget;

// The one look of the program's file and record lists (set on the settings window's "Load"
// page): a background colour, a text colour and a background picture drawn tiled behind the
// rows. Each window that owns such a list has it follow the settings (follow()).
namespace ListLook {

// Colours are colour numbers (red in the low byte).
void setBackColor(QTreeWidget *list, std::uint32_t colour);
void setForeColor(QTreeWidget *list, std::uint32_t colour);
// The tiled background picture; a null pixmap removes it (the background colour shows again).
void setPicture(QTreeWidget *list, const QPixmap &picture);

QColor backColor(const QTreeWidget *list);
QColor foreColor(const QTreeWidget *list);
QPixmap picture(const QTreeWidget *list);

// Gives `list` the look of the settings record now and follows the record while the list lives:
// the colours of "Lv_BackColor" and "Lv_ForeColor" when they are numbers (else the list keeps
// its own), the picture of "ListView Image" while "Enable Lv_Image" is ticked (a picture that
// cannot be read leaves the list's picture as it was). With `followsTick` false (the
// compressor's list) the box is read when the list is given its look, and later only a new
// picture or Reset changes it.
void follow(QTreeWidget *list, bool followsTick = true);
// The settings' look given now, as follow() gives it at first (the compressor's list when it
// opens).
void apply(QTreeWidget *list);

// The six lists that take the look, as (window, control) design names: records, main window,
// favourites editor, explorer computer pane, explorer PSP pane, compressor list.
const std::pair<QString, QString> *targets();
constexpr int kTargetCount = 6;

// Target n (1-based, as above): the list when its window is loaded, else nullptr.
QTreeWidget *target(int n);

} // namespace ListLook

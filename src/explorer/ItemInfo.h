#pragma once

#include <QSize>
#include <QString>

#include <optional>

// What the explorer says about the item the user points at or clicks, without widgets: its
// fields, the information block, and the kinds of file that the previews and the player take.
namespace ItemInfo {

// The item's text up to, not including, its last dot; the whole text when it has none.
QString itemName(const QString &text);

// The extension of `path` in lower case, every ".." removed first ("Unknown" when none).
QString itemExt(const QString &path);

// Pictures the previews show: "thm", "bmp", "jpg", "gif", "jpeg", "tif", "iff", "png".
bool isPicture(const QString &ext);

// Files the list menu offers to play (the PSP pane also takes "peg").
bool isMedia(const QString &ext, bool pspPane);

// Files the player shows as video (every other file plays as audio).
bool isVideo(const QString &ext);

struct Fields
{
    QString name;
    QString ext;
    QString size;
    QString date;
    QString attrib;
};

// The information block: "Name:", "Ext:", "Size:", "Date:", "Att:" lines, then the folder size
// line "Fol:" when `folderSize` is given, and the picture line "Dim:" when `dimensions` is given.
QString infoText(const Fields &fields, const std::optional<QString> &folderSize = std::nullopt,
                 const std::optional<QSize> &dimensions = std::nullopt);

// The view mode of the list menu's three ticks, tested in this order; None when none is ticked.
enum class ViewMode { None, Info, SmallPic, LargePic };
ViewMode viewMode(bool info, bool smallPic, bool largePic);

} // namespace ItemInfo

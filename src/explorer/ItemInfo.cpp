/*
 * Small rules for the explorer's item information: a name without its extension, a lower-case
 * extension, the kinds of file by extension, the text of the information block and the view mode
 * from the menu's ticks.
 */
#include "ItemInfo.h"

#include "FileHelpers.h"

#include <QStringList>

namespace ItemInfo {

QString itemName(const QString &text)
{
    // Only the last dot counts: "game.backup.iso" gives "game.backup", and ".hidden" gives an
    // empty name.
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? text : text.left(dot);
}

QString itemExt(const QString &path)
{
    return FileExtension(path.toLower().remove(QStringLiteral("..")));
}

bool isPicture(const QString &ext)
{
    static const QStringList pictures = {"thm", "bmp", "jpg", "gif", "jpeg", "tif", "iff", "png"};
    return pictures.contains(ext);
}

bool isMedia(const QString &ext, bool pspPane)
{
    static const QStringList media = {"avi", "mpeg", "mpg", "mkv", "wmv", "rm", "asf", "m1v",
                                      "wma", "mpa", "wmw", "mp3", "mp2", "mid", "mp4"};
    // "peg" counts only in the PSP pane.
    return media.contains(ext) || (pspPane && ext == QLatin1String("peg"));
}

bool isVideo(const QString &ext)
{
    static const QStringList video = {"avc", "mp4", "avi", "mpeg", "mpg", "mkv", "wmv", "rm", "asf", "m1v"};
    return video.contains(ext);
}

QString infoText(const Fields &f, const std::optional<QString> &folderSize, const std::optional<QSize> &dimensions)
{
    // Lines are joined with "\r\n", and the optional lines follow "Att:" in this order.
    QString text = QStringLiteral("Name:   ") + f.name + QStringLiteral("\r\n")
        + QStringLiteral("Ext:         ") + f.ext + QStringLiteral("\r\n")
        + QStringLiteral("Size:       ") + f.size + QStringLiteral("\r\n")
        + QStringLiteral("Date:     ") + f.date + QStringLiteral("\r\n")
        + QStringLiteral("Att:         ") + f.attrib;
    if (folderSize)
        text += QStringLiteral("\r\nFol:        ") + *folderSize;
    if (dimensions)
        text += QStringLiteral("\r\nDim:       %1x%2").arg(dimensions->width()).arg(dimensions->height());
    return text;
}

ViewMode viewMode(bool info, bool smallPic, bool largePic)
{
    // An earlier tick wins, so Info and LargePic both ticked gives Info.
    if (info)
        return ViewMode::Info;
    if (smallPic)
        return ViewMode::SmallPic;
    if (largePic)
        return ViewMode::LargePic;
    return ViewMode::None;
}

} // namespace ItemInfo

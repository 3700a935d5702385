// The explorer's item information: the click, the hover and the mouse-up of a pane, the small
// preview and the large picture.
#include "frmGameApp.h"

#include "FileHelpers.h"
#include "FolderSizer.h"
#include "Forms.h"
#include "PictureLoader.h"
#include "ReportError.h"
#include "TextHelpers.h"
#include "frmGameAppMnu.h"
#include "frmImage.h"

#include <QAction>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

const QString kModule = QStringLiteral("Explore");

// The picture at `path`: PNG files through the PNG loader (on white), the others as they are.
QPixmap loadPicture(const QString &path, const QString &ext)
{
    if (ext == QLatin1String("png")) {
        int w = -1;
        int h = -1;
        return LoadPictureGDIPlus(path, w, h);
    }
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        raiseError(AppError::InvalidPicture, QStringLiteral("Quorvane"),
                   QStringLiteral("Invalid picture: ") + path);
    return QPixmap::fromImage(image);
}

void closePictureWindow()
{
    if (Forms::isLoaded(QStringLiteral("frmImage")))
        Forms::unload(QStringLiteral("frmImage"));
}

} // namespace

// --- fields ---

void frmGameApp::readItemFields(bool pspPane, const QString &text, bool hover)
{
    // The row's text is appended to the pane's path with no separator in between, so the pane's
    // path must already end in one.
    ItemPath = (pspPane ? Psp.path : Comp.path) + text;
    ItemName = ItemInfo::itemName(text);
    ItemSize = FileSize(ItemPath);
    ItemDate = FileDate(ItemPath);
    // Pointing never asks a question: a vanished item just shows no attributes.
    ItemAttrib = hover && !QFileInfo::exists(ItemPath) ? QString() : GetAttrib(ItemPath);
    // Folder sizing only runs while pointing; a click keeps whatever FolderSizeText and lblUsedDir
    // already hold.
    if (hover) {
        if (ItemAttrib == QLatin1String("Directory")) {
            // Measured off the window's thread; the line shows the size once it is known.
            m_hoverFolder = ItemPath;
            FolderSizeText = QStringLiteral("...");
            lblUsedDir->clear();
            m_sizer->measure(ItemPath);
        } else {
            // Pointing at a file cancels any folder measure still running and shows a zero count
            // instead.
            m_hoverFolder.clear();
            m_sizer->cancel();
            setRawCount(lblUsedDir, QStringLiteral("0"));
        }
    }
    // The extension is taken from the full path after the other fields, so showInfo and the
    // picture checks all see the same item.
    ItemExt = ItemInfo::itemExt(ItemPath);
}

// The text is built from the five Item fields. The folder size is included only when asked for
// (pointing), and the picture's width and height only when given (the large picture).
void frmGameApp::showInfo(bool withFolder, const std::optional<QSize> &dimensions)
{
    const ItemInfo::Fields f{ItemName, ItemExt, ItemSize, ItemDate, ItemAttrib};
    lbl_Info->setText(ItemInfo::infoText(f, withFolder ? std::optional<QString>(FolderSizeText) : std::nullopt,
                                         dimensions));
    lbl_Info->show();
}

// Colours the item's size red when it is larger than the PSP's free bytes, and green otherwise.
// For example, 1,000,000 free against a 2,000,000-byte file gives red. A folder counts as length
// 0.
void frmGameApp::enoughTest()
{
    const QFileInfo info(ItemPath);
    ItemLength = info.isFile() ? info.size() : 0;
    // The PSP's free bytes as shown; asked of its file system when the read-out is switched off.
    const std::int64_t free = rawCount(lblFreePSP).value_or(pspFreeBytes(Psp.path));
    const QColor colour = free < ItemLength ? QColor(255, 96, 96) : QColor(0, 255, 0);
    QPalette p = lblEnough->palette();
    p.setColor(lblEnough->foregroundRole(), colour);
    lblEnough->setPalette(p);
    // The text is always the formatted ItemSize; only the colour carries the comparison.
    lblEnough->setText(ItemSize);
    lblEnough->adjustSize();
}

// --- click ---

void frmGameApp::ListView1_Click()
{
    try {
        itemClick(false);
    } catch (...) {
        // Error number 0 and the four listed numbers pass silently; any other error goes to the
        // error box under this procedure's name.
        const AppError e = errorFromCurrentException();
        if (e.number != 0 && e.number != AppError::InvalidCall && e.number != AppError::FileNotFound
            && e.number != AppError::PermissionDenied && e.number != AppError::ObjectNotSet)
            ReportError(kModule, QStringLiteral("ListView1_Click"), e);
    }
}

void frmGameApp::ListView2_Click()
{
    try {
        itemClick(true);
    } catch (...) {
        const AppError e = errorFromCurrentException();
        // The PSP pane silences fewer errors than the computer pane: only 0 and ObjectNotSet.
        if (e.number != 0 && e.number != AppError::ObjectNotSet)
            ReportError(kModule, QStringLiteral("ListView2_Click"), e);
    }
}

void frmGameApp::itemClick(bool pspPane)
{
    // Option1(0) is ticked for the computer pane and Option1(1) for the PSP pane.
    Option1(pspPane ? 1 : 0)->setChecked(true);
    QTreeWidget *list = pane(pspPane);
    // One highlighted item at a time: the other pane's goes.
    if (QTreeWidgetItem *other = pane(!pspPane)->currentItem())
        other->setSelected(false);
    QTreeWidgetItem *row = list->currentItem();
    if (!row)
        return;
    const QString text = row->text(0);
    if (pspPane) {
        // For a PSP row named GAME1 this looks for <root>PSP/SAVEDATA/GAME1/ICON0.PNG and, if that
        // file is there, loads it into the small preview, whatever the view mode.
        const QString icon = ExplorerPaths::normalisedRoot(Psp.root, true) + QStringLiteral("PSP/SAVEDATA/") + text
            + QStringLiteral("/ICON0.PNG");
        if (!Psp.root.isEmpty() && QFileInfo(icon).isFile())
            PngImageLoad(icon, Image1);
    }
    readItemFields(pspPane, text, false);
    frmGameAppMnu *m = menus();
    // With no menu form there is no view mode, and the click only closes the picture window.
    const ItemInfo::ViewMode mode = m ? m->viewMode() : ItemInfo::ViewMode::None;
    switch (mode) {
    case ItemInfo::ViewMode::None:
        // Each mode except LargePic closes the large picture window, so it never shows an item
        // other than the one clicked.
        closePictureWindow();
        break;
    case ItemInfo::ViewMode::Info:
        closePictureWindow();
        lblSize->hide();
        Image1->hide();
        showInfo(false);
        break;
    case ItemInfo::ViewMode::SmallPic: {
        closePictureWindow();
        lbl_Info->hide();
        lblSize->show();
        Image1->show();
        // A non-picture, or one that loads empty, leaves the preview holding its last pixmap, for
        // example a save-data icon.
        if (!ItemInfo::isPicture(ItemExt))
            break;
        const QPixmap picture = loadPicture(ItemPath, ItemExt);
        if (picture.isNull())
            break;
        Image1->setPixmap(picture);
        PicWidth = picture.width();
        PicHeight = picture.height();
        lblSize->setText(QStringLiteral("%1x%2").arg(PicWidth).arg(PicHeight));
        lblSize->adjustSize();
        // In the preview's lower right corner, over the picture.
        lblSize->move(Image1->geometry().right() + 1 - lblSize->width(),
                      Image1->geometry().bottom() + 1 - lblSize->height());
        lblSize->raise();
        break;
    }
    case ItemInfo::ViewMode::LargePic: {
        lblSize->hide();
        Image1->hide();
        // The text is shown before any picture loads, so a non-picture still gets its information.
        showInfo(false);
        if (!ItemInfo::isPicture(ItemExt))
            break;
        const QPixmap picture = loadPicture(ItemPath, ItemExt);
        if (picture.isNull())
            break;
        // When the window can't be had, the click ends quietly with only the text shown.
        auto *big = Forms::get<frmImage>(QStringLiteral("frmImage"));
        if (!big)
            break;
        big->Image1->setPixmap(picture);
        // The window is sized to the new picture before it is shown, so a first showing opens at
        // the picture's size.
        big->fitToPicture();
        if (!big->isVisible())
            big->show();
        PicWidth = picture.width();
        PicHeight = picture.height();
        // The text is shown a second time, now with the picture's width and height.
        showInfo(false, QSize(PicWidth, PicHeight));
        break;
    }
    }
}

// --- hover ---

void frmGameApp::hoverRow(bool pspPane, int row)
{
    try {
        // Row numbers start at 1, so 0 means the mouse is off every row. An unchanged number
        // returns at once, so moving within one row reads nothing. fillPane resets HoverIndex to
        // 0, so the first row pointed at after a refill is read again.
        const int number = row < 0 ? 0 : row + 1;
        if (number == HoverIndex)
            return;
        HoverIndex = number;
        if (number == 0) {
            lbl_Info->clear();
            // lblEnough is only ever filled for the computer pane's items, so only that pane
            // clears it.
            if (!pspPane)
                lblEnough->clear();
            m_hoverFolder.clear();
            m_sizer->cancel();
            return;
        }
        QTreeWidget *list = pane(pspPane);
        QTreeWidgetItem *item = list->topLevelItem(row);
        if (!item)
            return;
        // The row becomes current without a highlight.
        list->setFocus(Qt::MouseFocusReason);
        {
            // With signals blocked and NoUpdate, the row becomes current without changing the
            // selection and without running any handler hooked to the list's signals.
            const QSignalBlocker quiet(list);
            list->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
        }
        readItemFields(pspPane, item->text(0), true);
        frmGameAppMnu *m = menus();
        const ItemInfo::ViewMode mode = m ? m->viewMode() : ItemInfo::ViewMode::None;
        switch (mode) {
        // Pointing never opens the large picture, so LargePic shows only the text, like Info, here
        // with the folder size.
        case ItemInfo::ViewMode::Info:
        case ItemInfo::ViewMode::LargePic:
            lblSize->hide();
            Image1->hide();
            showInfo(true);
            if (!pspPane)
                enoughTest();
            break;
        // Pointing in SmallPic mode shows the preview area but loads no picture; only a click
        // does.
        case ItemInfo::ViewMode::SmallPic:
            closePictureWindow();
            lbl_Info->hide();
            lblSize->show();
            Image1->show();
            break;
        case ItemInfo::ViewMode::None:
            break;
        }
    } catch (...) {
        // Pointing never shows an error.
    }
}

// --- mouse-up: the list menu ---

void frmGameApp::listMouseUp(bool pspPane, Qt::MouseButton button, const QPoint &globalPos)
{
    // Without the menu form, the mouse-up does nothing, not even the popup.
    frmGameAppMnu *m = menus();
    if (!m)
        return;
    try {
        if (QTreeWidgetItem *other = pane(!pspPane)->currentItem())
            other->setSelected(false);
        const QTreeWidgetItem *row = pane(pspPane)->currentItem();
        // With no current row, the text and extension are empty, and the menu falls to whichever
        // branch they match.
        const QString text = row ? row->text(0) : QString();
        // Lowercased first, so "README.TXT" matches "txt".
        const QString ext = FileExtension(text.toLower());
        if (ItemInfo::isMedia(ext, pspPane)) {
            // A name is shown as it is: an "&" in it marks no access key.
            m->mnuPlay->setText(QStringLiteral("[ ") + QString(text).replace(QLatin1Char('&'), QStringLiteral("&&"))
                                + QStringLiteral(" ]"));
            m->mnuMediaCntrls->setVisible(true);
            // "View" and "View - Add" are for text files: one chosen before leaves no entry behind.
            m->mnuOpen->setVisible(false);
        } else if (ext == QLatin1String("txt")) {
            m->mnuMediaCntrls->setVisible(false);
            m->mnuOpen->setText(pspPane ? QStringLiteral("View") : QStringLiteral("View - Add"));
            m->mnuOpen->setVisible(true);
        } else {
            m->mnuOpen->setVisible(false);
            m->mnuMediaCntrls->setVisible(false);
            // The play entry goes back to its generic caption.
            m->mnuPlay->setText(QStringLiteral("[ Play ]"));
        }
    } catch (...) {
    }
    // The popup still opens after a failure above, with the entries as far as they got.
    if (button == Qt::RightButton)
        m->mnuList1->popup(globalPos);
}

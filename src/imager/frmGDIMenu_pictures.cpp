// The guide editor's picture and tool commands: PNG Snap, Insert Image (into the text), the
// Transparency toggle, the overlay pictures, the section backgrounds and the Tools launchers.
#include "frmGDIMenu.h"

#include "AppSettings.h"
#include "AppError.h"
#include "AppPaths.h"
#include "CommonDialog.h"
#include "GuideTools.h"
#include "Prompts.h"
#include "ReportError.h"
#include "RichTextBox.h"
#include "SettingsStore.h"
#include "TextHelpers.h"
#include "cGdiPlus.h"
#include "frmGDIPlus.h"
#include "frmOptions.h"
#include "ucUpDownBox.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>

namespace {

const QString kTitle = QStringLiteral("Quorvane: Guide+");

// Runs a command whose dialog may be cancelled: Cancel (and error 0) ends it silently, any other
// error goes to the error box under `module` and `procedure`.
template <class Body>
void command(const QString &module, const QString &procedure, Body &&body)
{
    try {
        body();
    } catch (...) {
        const AppError e = errorFromCurrentException();
        if (e.number != 0 && e.number != CommonDialog::CancelErrorNumber)
            ReportError(module, procedure, e);
    }
}

// A picture file as the picture loader reads it; raises 53 for a missing file and 481 for one
// that is not a picture.
QImage loadPicture(const QString &path)
{
    if (!QFileInfo::exists(path))
        raiseError(AppError::FileNotFound, QStringLiteral("LoadPicture"),
                   AppError::describe(AppError::FileNotFound) + QStringLiteral(" (") + path + QLatin1Char(')'));
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage picture = reader.read();
    if (picture.isNull())
        raiseError(AppError::InvalidPicture, QStringLiteral("LoadPicture"),
                   AppError::describe(AppError::InvalidPicture) + QStringLiteral(" (") + reader.errorString() + QLatin1Char(')'));
    return picture;
}

// The size of the picture in `path` as its header gives it; invalid when the header cannot tell
// (loadPicture then says why).
QSize pictureSize(const QString &path)
{
    return QImageReader(path).size();
}

// The section backgrounds of the Images menu, in menu order, as files of the images folder.
const char *const kSections[] = {
    "introduction.bmp", "controls.bmp", "characters.bmp", "cheats.bmp",
    "walkthrough.bmp",  "sidequests.bmp", "encyclopaedia.bmp", "hystory.bmp",
};

// The small overlay's corners, by the index of the settings window's corner option.
const QPoint kCorners[] = {{0, 0}, {255, 0}, {0, 96}, {255, 96}};

} // namespace

// --- PNG Snap ---

void frmGDIMenu::gdip_Error(const QString &, long)
{
}

void frmGDIMenu::mnuPNGSnap_Click()
{
    command(QStringLiteral("GDIPlus"), QStringLiteral("mnuPNGSnap_Click"), [&] {
        frmGDIPlus *page = editor();
        if (!page)
            return;
        // The counter padded to four digits; a longer caption keeps the last name.
        const QString c = page->lblPNGCount->text();
        if (c.size() >= 1 && c.size() <= 4)
            snapName = QString(4 - c.size(), QLatin1Char('0')) + c;
        const bool counting = AppSettings::get().chkPNGCount.ticked();
        if (!counting)
            snapName.clear();

        CommonDialog &d = dialog();
        d.CancelError = true;
        d.FileName = snapName;
        d.Filter = QStringLiteral("Images Files (*.png)|*.png");
        d.DialogTitle = QStringLiteral("PNG Snap");
        d.Flags = CommonDialog::OFNOverwritePrompt;
        d.ShowSave();
        const QString file = d.FileName;

        page->PicCapture();
        const bool ok = gdip->PictureBoxToFile(page->picDisplay(1)->pixmap().toImage(), file, 85);
        if (ok) {
            // The next page's number; the page's counter follows it. Held within the
            // counter's range, as its box holds it.
            if (counting)
                AppSettings::setNumber(AppSettings::Field::ucCounter, qMin(AppSettings::get().ucCounter + 1, 9999));
        } else if (gdip->lastStatus() == cGdiPlus::UnknownImageFormat) {
            Prompts::MsgBox(QStringLiteral("The page was not saved: \"%1\" has no picture ending that can be "
                                           "written, such as .png or .jpg.")
                                .arg(QFileInfo(file).fileName()),
                            Prompts::OKOnly + Prompts::Exclamation, kTitle, page);
        } else {
            QString why = cGdiPlus::GdiErrorString(gdip->lastStatus());
            if (!gdip->lastDetail().isEmpty())
                why += QStringLiteral(": ") + gdip->lastDetail();
            Prompts::MsgBox(QStringLiteral("The page was not saved to %1.\r\n\r\n%2").arg(file, why),
                            Prompts::OKOnly + Prompts::Exclamation, kTitle, page);
        }
        d.FileName.clear();
        page->FocusText();
    });
}

// --- a picture into the text ---

void frmGDIMenu::mnuCInsert_Click()
{
    // The picture goes into the text directly: the clipboard keeps what the user put there.
    command(QStringLiteral("GDIMnu"), QStringLiteral("mnuCInsert_Click"), [&] {
        Picture1->clear();
        CommonDialog &d = dialog();
        d.FileName.clear();
        d.CancelError = true;
        d.Filter = QStringLiteral("Picture Files (*.bmp;*.gif;*.jpg)|*.bmp;*.gif;*.jpg");
        d.DialogTitle = QStringLiteral("Insert Image");
        d.ShowOpen();
        const QString file = d.FileName;
        d.FileName.clear();
        RichTextBox *t = text();
        // A picture the text cannot take is refused by the size its header gives, before it is
        // decoded; the box says why.
        const QSize size = file.isEmpty() ? QSize() : pictureSize(file);
        if (!file.isEmpty() && (!t || !size.isValid() || t->TakesPicture(size))) {
            const QImage picture = loadPicture(file);
            Picture1->setPixmap(QPixmap::fromImage(picture));
            if (t)
                t->InsertPicture(picture);
        }
        if (frmGDIPlus *page = editor())
            page->FocusText();
        Picture1->clear();
    });
    Picture1->clear();
}

// --- transparency and the overlay ---

void frmGDIMenu::mnuTransparent_Click()
{
    const bool on = !mnuTransparent->isChecked();
    mnuTransparent->setChecked(on);
    if (RichTextBox *t = text())
        t->setExStyle(on ? RichTextBox::WS_EX_TRANSPARENT : 0);
}

bool frmGDIMenu::transparencyRequired() const
{
    if (mnuTransparent->isChecked())
        return true;
    frmGDIPlus::TransparencyMessage();
    return false;
}

void frmGDIMenu::placeOverlay(bool large)
{
    frmGDIPlus *page = editor();
    if (!page)
        return;
    QLabel *overlay = page->imgTop_Corner;
    overlay->setVisible(true);
    if (large) {
        overlay->setGeometry(302, 0, 175, 272);
        return;
    }
    // The first corner chosen in the settings; none chosen keeps the place and size.
    if (const int corner = AppSettings::get().overlayCorner(); corner >= 0)
        overlay->setGeometry(QRect(kCorners[corner], QSize(225, 175)));
}

void frmGDIMenu::overlayInsert(bool large)
{
    command(QStringLiteral("GDIPlus"), QStringLiteral("btnTools_Click"), [&] {
        if (!transparencyRequired())
            return;
        CommonDialog &d = dialog();
        d.Filter = QStringLiteral("Images Files (*.bmp;*.gif;*.ico;*.jpg)|*.bmp;*.gif;*.ico;*.jpg");
        d.DialogTitle = QStringLiteral("Insert Image");
        d.CancelError = true;
        d.ShowOpen();
        if (d.FileName.isEmpty())
            return;
        placeOverlay(large);
        const QImage picture = loadPicture(d.FileName);
        if (frmGDIPlus *page = editor()) {
            page->imgTop_Corner->setPixmap(QPixmap::fromImage(picture));
            page->FocusText();
            page->RichTextBox1->Refresh();
        }
    });
}

void frmGDIMenu::overlayPaste(bool large)
{
    command(QStringLiteral("GDIPlus"), QStringLiteral("btnTools_Click"), [&] {
        if (!transparencyRequired())
            return;
        placeOverlay(large);
        // The clipboard's picture, or an empty one; the clipboard keeps what it holds.
        const QImage picture = QGuiApplication::clipboard()->image();
        if (frmGDIPlus *page = editor()) {
            page->imgTop_Corner->setPixmap(QPixmap::fromImage(picture));
            page->FocusText();
            page->RichTextBox1->Refresh();
        }
    });
}

void frmGDIMenu::mnuSmall_Insert_Click()
{
    overlayInsert(false);
}

void frmGDIMenu::mnuLarge_Insert_Click()
{
    overlayInsert(true);
}

void frmGDIMenu::mnuSmall_Paste_Click()
{
    overlayPaste(false);
}

void frmGDIMenu::mnuLarge_Paste_Click()
{
    overlayPaste(true);
}

void frmGDIMenu::mnuSmall_Clear_Click()
{
    if (frmGDIPlus *page = editor())
        page->imgTop_Corner->setVisible(false);
}

void frmGDIMenu::mnuLarge_Clear_Click()
{
    mnuSmall_Clear_Click();
}

// --- section backgrounds ---

void frmGDIMenu::mnuInsert_Section_Click(int section)
{
    if (section < 0 || section >= int(std::size(kSections)))
        return;
    QPointer<frmGDIPlus> page = editor();
    if (!page)
        return;
    // A missing or unreadable picture leaves the background as it was, without a word.
    const QImage picture(AppPaths::resource(QStringLiteral("images/") + QLatin1String(kSections[section])));
    if (!picture.isNull())
        page->picDisplay(0)->setPixmap(QPixmap::fromImage(picture));
    Delay(1);
    if (page)
        page->RichTextBox1->Refresh();
}

void frmGDIMenu::mnuBackGround_Click()
{
    QPointer<frmGDIPlus> page = editor();
    if (!page)
        return;
    if (mnuBackGround->isChecked()) {
        mnuBackGround->setChecked(false);
        page->picDisplay(0)->setPixmap(QPixmap());
        return;
    }
    mnuBackGround->setChecked(true);
    // The default stored by the settings window's Save, not the one picked and not yet saved.
    const QString path = ReadOpt(QStringLiteral("Settings"), QStringLiteral("PNG Default"), QString());
    if (path.isEmpty()) {
        page->picDisplay(0)->setPixmap(QPixmap());
    } else {
        const QImage picture(path);
        if (!picture.isNull())
            page->picDisplay(0)->setPixmap(QPixmap::fromImage(picture));
    }
    Delay(1);
    if (page)
        page->RichTextBox1->Refresh();
}

// --- the tools ---

void frmGDIMenu::mnuOptions_Click()
{
    GuideTools::Options(editor());
}

void frmGDIMenu::mnuDoc_Maker_Click()
{
    GuideTools::DocMaker();
}

void frmGDIMenu::mnuReNamer_Click()
{
    GuideTools::ReNamer(editor());
}

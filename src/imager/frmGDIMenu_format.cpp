// The guide editor's formatting commands: Bold, Italic, Underline, StrikeThru, Color, Font,
// Bullet, Indent and Hanging Indent.
#include "frmGDIMenu.h"

#include "AppSettings.h"
#include "AppError.h"
#include "ButtonEx.h"
#include "CommonDialog.h"
#include "ReportError.h"
#include "RichTextBox.h"
#include "frmGDIPlus.h"
#include "frmOptions.h"
#include "ucUpDownBox.h"

#include <QAction>

namespace {

const QString kModule = QStringLiteral("GDIMnu");

constexpr int kHangingIndent = 30;
constexpr int kBulletIndent = 30;

// The toggles have no error handling of their own: a change the text box refuses is skipped.
template <class Step>
void step(Step &&s)
{
    try {
        s();
    } catch (...) {
    }
}

// Colour and Font: Cancel ends silently, any other error goes to the error box.
template <class Body>
void dialogCommand(const QString &procedure, Body &&body)
{
    try {
        body();
    } catch (...) {
        const AppError e = errorFromCurrentException();
        if (e.number != 0 && e.number != CommonDialog::CancelErrorNumber)
            ReportError(kModule, procedure, e);
    }
}

void colourButton(ButtonEx *b, std::uint32_t color)
{
    b->setForeColor(color);
    b->setHighlightColor(color);
}

} // namespace

namespace {

// Flips the item's mark and gives the selection the new state.
void toggle(QAction *item, RichTextBox *box, void (RichTextBox::*setter)(bool))
{
    item->setChecked(!item->isChecked());
    if (box)
        step([&] { (box->*setter)(item->isChecked()); });
}

} // namespace

void frmGDIMenu::mnuBold_Click()
{
    toggle(mnuBold, text(), &RichTextBox::setSelBold);
}

void frmGDIMenu::mnuItalic_Click()
{
    toggle(mnuItalic, text(), &RichTextBox::setSelItalic);
}

void frmGDIMenu::mnuUnderline_Click()
{
    toggle(mnuUnderline, text(), &RichTextBox::setSelUnderline);
}

void frmGDIMenu::mnuStrike_Click()
{
    toggle(mnuStrike, text(), &RichTextBox::setSelStrikeThru);
}

void frmGDIMenu::mnuBullet_Click()
{
    mnuBullet->setChecked(!mnuBullet->isChecked());
    RichTextBox *box = text();
    if (!box)
        return;
    step([&] { box->setBulletIndent(kBulletIndent); });
    step([&] { box->setSelBullet(mnuBullet->isChecked()); });
}

void frmGDIMenu::mnuHIndent_Click()
{
    mnuHIndent->setChecked(!mnuHIndent->isChecked());
    if (RichTextBox *box = text())
        step([&] { box->setSelHangingIndent(mnuHIndent->isChecked() ? kHangingIndent : 0); });
}

void frmGDIMenu::mnuIndent_Click()
{
    mnuIndent->setChecked(!mnuIndent->isChecked());
    RichTextBox *box = text();
    if (!box)
        return;
    step([&] {
        int margin = 0;
        if (mnuIndent->isChecked()) {
            margin = AppSettings::get().ucRTBIndent;
        }
        box->setSelIndent(margin);
    });
}

void frmGDIMenu::mnuColor_Click()
{
    dialogCommand(QStringLiteral("mnuColor_Click"), [&] {
        RichTextBox *box = text();
        CommonDialog &dlg = dialog();
        dlg.CancelError = true;
        dlg.DialogTitle = QStringLiteral("Font Color");
        dlg.Flags = CommonDialog::CCFullOpen;
        // A selection of several colours leaves the dialog on the colour it had last.
        if (const auto c = box->SelColor())
            dlg.Color = *c;
        dlg.ShowColor();
        box->setSelColor(dlg.Color);
        colourButton(editor()->btnFile(11), dlg.Color);
        editor()->FocusText();
    });
}

void frmGDIMenu::mnuDialog_Click()
{
    dialogCommand(QStringLiteral("mnuDialog_Click"), [&] {
        RichTextBox *box = text();
        CommonDialog &dlg = dialog();
        dlg.CancelError = true;
        dlg.DialogTitle = QStringLiteral("Font");
        dlg.Flags = CommonDialog::CFBoth | CommonDialog::CFEffects;
        // Each field the selection holds one value of; a mixed one keeps the dialog's last.
        if (const auto v = box->SelBold())
            dlg.FontBold = *v;
        if (const auto v = box->SelItalic())
            dlg.FontItalic = *v;
        if (const auto v = box->SelFontName())
            dlg.FontName = *v;
        if (const auto v = box->SelFontSize())
            dlg.FontSize = *v;
        if (const auto v = box->SelStrikeThru())
            dlg.FontStrikethru = *v;
        if (const auto v = box->SelUnderline())
            dlg.FontUnderline = *v;
        const std::optional<std::uint32_t> colour = box->SelColor();
        if (colour)
            dlg.Color = *colour;
        dlg.ShowFont();
        // Only what the user changed in the dialog is applied; every other attribute stays as
        // it was, run by run. The dialog has no colour: the text keeps its colours.
        const int changed = dlg.FontChanged;
        if (changed & CommonDialog::FontFieldBold)
            box->setSelBold(dlg.FontBold);
        if (changed & CommonDialog::FontFieldItalic)
            box->setSelItalic(dlg.FontItalic);
        if (changed & CommonDialog::FontFieldName)
            box->setSelFontName(dlg.FontName);
        if (changed & CommonDialog::FontFieldSize)
            box->setSelFontSize(float(dlg.FontSize));
        if (changed & CommonDialog::FontFieldStrikethru)
            box->setSelStrikeThru(dlg.FontStrikethru);
        if (changed & CommonDialog::FontFieldUnderline)
            box->setSelUnderline(dlg.FontUnderline);
        frmGDIPlus *e = editor();
        if (colour) {
            colourButton(e->btnFile(11), *colour);
            colourButton(e->btnFile(16), *colour);
        }
        e->FocusText();
        e->SetUpRTB2();
        e->FocusText();
    });
}

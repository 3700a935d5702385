// The guide editor's Edit menu: UnDo, Cut, Copy, Paste, Clear, Select All and Clean Paste.
#include "frmGDIMenu.h"

#include "RichTextBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>

void frmGDIMenu::mnuUndo_Click()
{
    if (RichTextBox *box = text())
        box->Undo();
}

void frmGDIMenu::mnuCut_Click()
{
    if (RichTextBox *box = text())
        box->Cut();
}

void frmGDIMenu::mnuCopy_Click()
{
    if (RichTextBox *box = text())
        box->Copy();
}

void frmGDIMenu::mnuPaste_Click()
{
    if (RichTextBox *box = text())
        box->Paste();
}

void frmGDIMenu::mnuDelete_Click()
{
    // Deletes the selection; the clipboard keeps what it holds.
    if (RichTextBox *box = text())
        box->Clear();
}

void frmGDIMenu::mnuSelectAll_Click()
{
    RichTextBox *box = text();
    if (!box)
        return;
    box->setFocus(Qt::OtherFocusReason);
    box->setSelStart(0);
    // Every position of the text: pictures are not in Text, and line breaks count one there.
    box->setSelLength(box->TextLength());
}

void frmGDIMenu::mnuPasteClean_Click()
{
    RichTextBox *box = text();
    if (!box)
        return;
    // The clipboard's text without its formatting. The clipboard itself is left as the user
    // filled it: its formatted text and pictures stay there for the next paste.
    Text1->clear();
    Text1->setPlainText(QGuiApplication::clipboard()->text());
    box->PastePlain();
}

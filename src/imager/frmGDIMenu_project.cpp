// The guide editor's project commands: New, Open, Save and Save As.
#include "frmGDIMenu.h"

#include "AppError.h"
#include "CommonDialog.h"
#include "FileHelpers.h"
#include "GuideProject.h"
#include "Prompts.h"
#include "ReportError.h"
#include "RichTextBox.h"
#include "ShellWindows.h"
#include "frmGDIPlus.h"

#include <QFileInfo>
#include <QLabel>

namespace {

const QString kModule = QStringLiteral("GDIMnu");
const QString kFilter = QStringLiteral(" Text Document (*.txt)|*.txt| Rich Text Format (*.rtf)|*.rtf");
const QString kTitle = QStringLiteral("Quorvane: Guide+");

// Runs a command whose dialog may be cancelled: Cancel ends it silently, any other error goes to
// the error box. Returns whether the command ran to its end.
template <class Body>
bool command(const QString &procedure, Body &&body)
{
    try {
        return body();
    } catch (...) {
        const AppError e = errorFromCurrentException();
        if (e.number != 0 && e.number != CommonDialog::CancelErrorNumber)
            ReportError(kModule, procedure, e);
        return false;
    }
}

template <class Step>
void step(Step &&s)
{
    try {
        s();
    } catch (...) {
    }
}

} // namespace

bool frmGDIMenu::isDirty() const
{
    const frmGDIPlus *e = frmGDIPlus::existing();
    return e && !e->RichTextBox1->isHidden() && e->RichTextBox1->document()->isModified();
}

void frmGDIMenu::markClean()
{
    if (frmGDIPlus *e = frmGDIPlus::existing())
        e->RichTextBox1->document()->setModified(false);
}

bool frmGDIMenu::mayDiscard(const QString &procedure)
{
    if (!isDirty())
        return true;
    const int answer = Prompts::MsgBox(
        QStringLiteral("The project has changes that have not been saved.\r\n\r\nSave them first?"),
        Prompts::YesNoCancel + Prompts::Exclamation, kTitle, frmGDIPlus::existing());
    if (answer == Prompts::No)
        return true;
    if (answer != Prompts::Yes)
        return false;
    Q_UNUSED(procedure);
    mnuSave_Click();
    // Only a save that went through lets the text go.
    return !isDirty();
}

bool frmGDIMenu::mayEndProgram()
{
    if (!isDirty())
        return true;
    ShellWindows::bringToFront(frmGDIPlus::existing());
    return mayDiscard(QStringLiteral("mnuTExit_Click"));
}

void frmGDIMenu::writeProject(const QString &path, bool rtf)
{
    RichTextBox *box = text();
    if (!box)
        raiseError(AppError::ObjectNotSet, kModule);
    if (rtf)
        box->SaveFile(path);
    else
        GuideProject::writeFile(path, GuideProject::plainTextBytes(box->Text()));
}

void frmGDIMenu::mnuNew_Click()
{
    if (!mayDiscard(QStringLiteral("mnuNew_Click")))
        return;
    NewProject = true;
    frmGDIPlus *e = editor();
    if (!e)
        return;
    step([&] { e->ShowProject(); });
    step([&] { e->RichTextBox1->setText(QString()); });
    step([&] { e->lblProject->setText(QStringLiteral("Project Title: Untitled")); });
    step([&] { e->FocusText(); });
    step([&] { e->RichTextBox1->setFileName(QString()); });
    markClean();
}

void frmGDIMenu::mnuCOpen_Click()
{
    if (!mayDiscard(QStringLiteral("mnuCOpen_Click")))
        return;
    command(QStringLiteral("mnuCOpen_Click"), [&] {
        CommonDialog &dlg = dialog();
        dlg.CancelError = true;
        dlg.FileName.clear();
        dlg.Filter = kFilter;
        // Its own title: the shared dialog keeps the last one set (often "Save Project As").
        dlg.DialogTitle = QStringLiteral("Open Project");
        dlg.ShowOpen();
        frmGDIPlus *e = editor();
        e->ShowProject();
        e->RichTextBox1->setFileName(dlg.FileName);
        e->lblProject->setText(QStringLiteral("Project Title: ") + dlg.FileTitle);
        e->FocusText();
        NewProject = false;
        e->SetUpRTB1();
        return true;
    });
}

void frmGDIMenu::mnuSave_Click()
{
    if (NewProject) {
        saveAs(QStringLiteral("mnuSaveAs_Click"));
        return;
    }
    command(QStringLiteral("mnuSave_Click"), [&] {
        RichTextBox *box = text();
        CommonDialog &dlg = dialog();
        dlg.CancelError = true;
        dlg.FileName = box->FileName();
        const QString name = dlg.FileName;
        if (name.isEmpty())
            return false;
        const GuideProject::Format format = GuideProject::formatOfExtension(FileExtension(name));
        if (format == GuideProject::Format::None) {
            // Nothing is written to a name of another kind; the user is told so.
            Prompts::MsgBox(QStringLiteral("\"%1\" was not saved: a project is saved as plain text (.txt) or as "
                                           "rich text (.rtf, .doc).\r\n\r\nUse Save Project As to give it such a name.")
                                .arg(QFileInfo(name).fileName()),
                            Prompts::OKOnly + Prompts::Exclamation, kTitle, frmGDIPlus::existing());
            return false;
        }
        // A file opened without some of its pictures keeps them, unless the user lets them go.
        if (const RichTextBox::FileLeftOut out = box->PicturesLeftOutOfFile(); out.pictures > 0) {
            const QString file = QFileInfo(name).fileName();
            const QString which = out.pictures >= out.of
                ? (out.of == 1 ? QStringLiteral("its picture") : QStringLiteral("all %1 of its pictures").arg(out.of))
                : QStringLiteral("%1 of its %2 pictures").arg(out.pictures).arg(out.of);
            const int answer = Prompts::MsgBox(
                QStringLiteral("\"%1\" was opened without %2. Saving the project over it leaves %3 out of the file "
                               "for good.\r\n\r\nSave: write the project over \"%1\" all the same.\r\nSave As: keep "
                               "\"%1\" as it is and save the project under another name.\r\nCancel: save nothing.")
                    .arg(file, which, out.pictures == 1 ? QStringLiteral("it") : QStringLiteral("them")),
                Prompts::YesNoCancel + Prompts::Exclamation + Prompts::DefaultButton2, kTitle, frmGDIPlus::existing(),
                {QStringLiteral("&Save"), QStringLiteral("Save &As..."), QStringLiteral("Cancel")});
            if (answer == Prompts::No)
                return saveAs(QStringLiteral("mnuSaveAs_Click"));
            if (answer != Prompts::Yes)
                return false;
        }
        writeProject(name, format == GuideProject::Format::Rtf);
        box->FileWritten();
        markClean();
        return true;
    });
}

void frmGDIMenu::mnuSaveAs_Click()
{
    saveAs(QStringLiteral("mnuSaveAs_Click"));
}

bool frmGDIMenu::saveAs(const QString &procedure)
{
    return command(procedure, [&] {
        CommonDialog &dlg = dialog();
        dlg.CancelError = true;
        dlg.Filter = kFilter;
        dlg.FileName.clear();
        dlg.DialogTitle = QStringLiteral("Save Project As");
        dlg.Flags = CommonDialog::OFNOverwritePrompt;
        dlg.ShowSave();
        if (dlg.FileTitle.isEmpty())
            return false;
        const QString path = dlg.FileName;
        // The chosen file type decides, except that a name typed as rich text (.rtf, .doc) is
        // always written as rich text: plain text there would drop the formatting unseen (and
        // Save Project goes by that name afterwards anyway).
        const bool rtf = dlg.FilterIndex == 2
            || GuideProject::formatOfExtension(FileExtension(path)) == GuideProject::Format::Rtf;
        writeProject(path, rtf);
        frmGDIPlus *e = editor();
        // The editor shows what was written: a plain-text save drops the formatting.
        e->RichTextBox1->setFileName(path);
        e->lblProject->setText(QStringLiteral("Project Title: ") + dlg.FileTitle);
        markClean();
        return true;
    });
}

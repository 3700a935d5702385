// The PS1 conversion wizard: the nineteen buttons (ButtonEx3_Click) - the pickers, the tool
// starts, the game-folder steps, the copy to the PSP and the preview.
#include "frmPOPstation.h"

#include "AppSettings.h"
#include "ButtonEx.h"
#include "CommonDialog.h"
#include "FileHelpers.h"
#include "FileListBox.h"
#include "Forms.h"
#include "PictureLoader.h"
#include "PopstationSteps.h"
#include "Prompts.h"
#include "ReportError.h"
#include "SettingsStore.h"
#include "ToolProcess.h"
#include "frmCiso.h"
#include "ucUpDownBox.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString kModule = QStringLiteral("POPStation");

// The folder a tool starts in: the POPstation work folder, where the next steps look for its
// output; "" (the program's own) when there is none.
QString toolFolder(const QString &work)
{
    // A work folder that is missing, or that names a file, gives an empty string, so the tool then
    // starts in the program's own folder.
    return QFileInfo(work).isDir() ? work : QString();
}

// The shared file dialog: the compressor window's.
CommonDialog &dialog()
{
    // The wizard has no dialog of its own and borrows frmCiso's CommonDialog; when that window
    // cannot be had, ObjectNotSet is raised instead.
    frmCiso *ciso = frmCiso::get();
    if (!ciso)
        raiseError(AppError::ObjectNotSet);
    return ciso->cdlg;
}

QString upper(QLineEdit *field)
{
    // The upper-cased text is written back so the field shows the name that will be used; for
    // example "slus_123" becomes "SLUS_123".
    field->setText(field->text().toUpper());
    return field->text();
}

} // namespace

void frmPOPstation::ButtonEx3_Click(int index)
{
    // Indexes outside 0..18 are dropped before Guarded runs; any error a step throws is reported
    // under "POPStation" with the button index.
    if (index < 0 || index >= Buttons)
        return;
    Guarded(kModule, QStringLiteral("Button3 %1").arg(index), [&] {
        // Buttons 11 and 14 are Next (page 1 to 2, 2 to 3); 15 and 16 are Back (2 to 1, 3 to 2).
        switch (index) {
        case 0:
            startPopstation();
            break;
        case 1:
            pickTool(QStringLiteral("Select PopStation.exe"),
                     QStringLiteral("PS1 to PSP Converter (popstation.exe)|popstation.exe"), txtPopstation,
                     QStringLiteral("POPstation Dir"));
            break;
        case 2: {
            const QString path = pickFile(QStringLiteral("Select Game Image"),
                                          QStringLiteral("PSx Images (*.iso *.bin *.img)|*.iso;*.bin;*.img"));
            // Cancelling returns from the lambda and leaves txtISO and the Popstation start button
            // unchanged; only a picked image enables button 0.
            if (path.isEmpty())
                return;
            txtISO->setText(path);
            ButtonEx3(0)->setEnabled(true);
            break;
        }
        case 3:
            createGameFolder();
            break;
        case 4:
            startDocMaker();
            break;
        case 5:
            pickTool(QStringLiteral("Select DocMaker.exe"), QStringLiteral("PSxPSP Doc Maker (docmaker.exe)|docmaker.exe"),
                     txtDocMaker, QStringLiteral("DocMaker Exe"));
            break;
        case 6:
            pickPageFolder();
            break;
        case 7: case 8: case 9: case 10: case 12: case 13:
            folderStep(index);
            break;
        case 11:
            turnPage(1, 2);
            break;
        case 14:
            turnPage(2, 3);
            break;
        case 15:
            turnPage(2, 1);
            break;
        case 16:
            turnPage(3, 2);
            break;
        case 17:
            copyFinishedFolder();
            break;
        case 18:
            preview();
            break;
        }
    });
}

// --- the tools ---

void frmPOPstation::startPopstation()
{
    // While txtISO still holds its placeholder text, no image has been picked, so nothing is
    // started.
    if (txtISO->text() == QLatin1String(PopstationSteps::kIsoPlaceholder)) {
        Prompts::MsgBox(QStringLiteral("You must select your PS1 IMG file"), Prompts::OKOnly, QString(), this);
        return;
    }
    startTool(txtPopstation->text(),
              PopstationSteps::popstationArguments(txtTitle->text(), txtGameID->text(), ucUpDnCompress->Value(),
                                                   txtISO->text(), toolFolder(popFolder())));
    // The tool is not waited for; the game ID is copied at once to DocMaker's field and to page
    // 3's folder name, so the later steps use the same ID.
    txtSlu->setText(txtGameID->text());
    Text1->setText(txtGameID->text());
}

void frmPOPstation::startDocMaker()
{
    startTool(txtDocMaker->text(),
              PopstationSteps::docmakerArguments(txtSlu->text(), txtDocDir->text(), toolFolder(popFolder())));
}

// Starts a picked tool in a console window of its own, in the POPstation work folder (where the
// wizard's next steps look for its output), and does not wait for it.
void frmPOPstation::startTool(const QString &tool, const QStringList &arguments)
{
    QString problem;
    // launch gives no value when the tool cannot be started; the problem text it filled in is then
    // shown and nothing runs.
    const auto launch = PopstationSteps::launch(tool, arguments, &problem);
    if (!launch) {
        Prompts::MsgBox(problem, Prompts::OKOnly + Prompts::Exclamation, QString(), this);
        return;
    }
    AppError error;
    const quint64 run = ToolProcess::instance().start(
        launch->program, launch->arguments, ToolProcess::Window::Normal,
        PopstationSteps::commandLine(tool, arguments), &error, toolFolder(popFolder()));
    // A zero result from start means failure; the error it filled in is thrown, and Guarded in
    // ButtonEx3_Click reports it.
    if (!run)
        throw AppException(error);
}

// --- pickers ---

QString frmPOPstation::pickFile(const QString &title, const QString &filter)
{
    CommonDialog &d = dialog();
    // FileName is cleared first because the dialog is shared: with CancelError off, a cancel then
    // leaves it empty and does not return the previous pick.
    d.FileName.clear();
    d.DialogTitle = title;
    d.Filter = filter;
    d.CancelError = false;
    d.ShowOpen();
    return d.FileName;
}

void frmPOPstation::pickTool(const QString &title, const QString &filter, QLineEdit *field, const QString &key)
{
    const QString path = pickFile(title, filter);
    if (path.isEmpty())
        return;
    field->setText(path);
    // Stored under [Settings] so that the next load of the wizard refills the field.
    AppSettings::writeOwnKey(QStringLiteral("Settings"), key, path);
}

void frmPOPstation::pickPageFolder()
{
    const QString folder = SelectFolder(this, QStringLiteral("Select PNG folder: (i.e. *:PSP\\0000.PNG *:GAMES\\0000.PNG)"));
    // With no folder chosen, the list, the field and the setting all stay as they were.
    if (folder.isEmpty()) {
        Prompts::MsgBox(QStringLiteral("No folder selected"), Prompts::OKOnly, QString(), this);
        return;
    }
    File1->setPath(folder);
    txtDocDir->setText(folder);
    AppSettings::writeOwnKey(QStringLiteral("Settings"), QStringLiteral("DocMaker Dir"), txtDocDir->text());
}

// --- the game folder ---

// The folder name of Text1 when it is one name; else the user is told and nothing is done.
QString frmPOPstation::gameFolderName() const
{
    const QString name = Text1->text();
    // The const_cast is only there because MsgBox takes a non-const parent; callers treat the
    // empty result as "stop".
    if (isSingleName(name))
        return name;
    Prompts::MsgBox(QStringLiteral("The game folder name must be a single folder name: not empty, without \"/\" "
                                   "or \"\\\", and not \".\" or \"..\"."),
                    Prompts::OKOnly + Prompts::Exclamation, QString(), const_cast<frmPOPstation *>(this));
    return QString();
}

void frmPOPstation::createGameFolder()
{
    // A folder name still showing the placeholder means no game ID has been set yet, so the click
    // does nothing.
    if (Text1->text() == QLatin1String(PopstationSteps::kFolderPlaceholder))
        return;
    const QString work = popFolder();
    if (work.isEmpty()) {
        Prompts::MsgBox(QStringLiteral("No PopStation folder Set in Options - Settings"), Prompts::OKOnly, QString(), this);
        // The main menu's Options handler is invoked by name, and only when frmMenu exists.
        if (QObject *menu = Forms::get(QStringLiteral("frmMenu")))
            QMetaObject::invokeMethod(menu, "mnuMOptions_Click");
        return;
    }
    // The name is upper-cased before it is checked and created, so the folder always gets the
    // upper-case name.
    upper(Text1);
    const QString name = gameFolderName();
    if (name.isEmpty())
        return;
    const QString folder = QDir(work).filePath(name);
    if (QFileInfo(folder).isDir()) {
        Prompts::MsgBox(QStringLiteral("Folder already Exist!"), Prompts::OKOnly + Prompts::Critical,
                        QStringLiteral("Quorvane"), this);
        return;
    }
    PopstationSteps::createFolder(work, name);
    // These enabled buttons are the steps that need the new folder; button 9 (delete) is not among
    // them.
    for (int i : {7, 8, 10, 12, 13, 17})
        ButtonEx3(i)->setEnabled(true);
}

void frmPOPstation::folderStep(int index)
{
    const QString work = popFolder();
    // Text1 is not upper-cased here, so the name is taken exactly as the field shows it now.
    const QString name = gameFolderName();
    if (name.isEmpty())
        return;
    const QString folder = QDir(work).filePath(name);
    // The fixed names are found in any letter case, as the PSP's and Windows' file systems do.
    switch (index) {
    case 7: {
        const QString key = upper(Text2);
        // Both sides go through findIgnoringCase, so the Text2 file in the work folder overwrites
        // its namesake in the game folder whatever the letter case of either.
        PopstationSteps::copyFileOver(findIgnoringCase(work, key), findIgnoringCase(folder, key));
        break;
    }
    case 8:
        // Buttons 8 and 12 move the Text3 or Text4 file into the game folder; buttons 10 and 13
        // delete it from there using the field text without upper-casing it.
        PopstationSteps::moveFileInto(findIgnoringCase(work, upper(Text3)), folder);
        break;
    case 12:
        PopstationSteps::moveFileInto(findIgnoringCase(work, upper(Text4)), folder);
        break;
    case 9: {
        // A symbolic link at that path counts as present; anything else missing raises
        // PathNotFound with the path.
        if (!QFileInfo(folder).isDir() && !QFileInfo(folder).isSymLink())
            raiseError(AppError::PathNotFound, QStringLiteral("Quorvane"),
                       QStringLiteral("%1: %2").arg(AppError::describe(AppError::PathNotFound), folder));
        const int answer = Prompts::MsgBox(
            QStringLiteral("Delete the folder \"%1\" and everything in it?").arg(QDir::toNativeSeparators(folder)),
            Prompts::YesNo + Prompts::Question + Prompts::DefaultButton2, QString(), this);
        if (answer != Prompts::Yes)
            return;
        PopstationSteps::deleteGameFolder(work, name);
        break;
    }
    case 10:
        PopstationSteps::deleteFile(findIgnoringCase(folder, Text3->text()));
        break;
    case 13:
        PopstationSteps::deleteFile(findIgnoringCase(folder, Text4->text()));
        break;
    }
}

void frmPOPstation::copyFinishedFolder()
{
    const QString name = gameFolderName();
    if (name.isEmpty())
        return;
    CommonDialog &d = dialog();
    // The save dialog starts with the game folder name; the chosen path, its name upper-cased, is
    // where the folder at work/name is copied.
    d.FileName = name;
    d.DialogTitle = QStringLiteral("Copy Finished folder to PSP");
    d.Flags = CommonDialog::OFNOverwritePrompt;
    d.CancelError = false;
    d.ShowSave();
    if (d.FileName.isEmpty())
        return;
    const QString picked = d.FileName;
    PopstationSteps::copyFolderOver(QDir(popFolder()).filePath(name), PopstationSteps::withUpperCaseName(picked));
}

// --- preview ---

void frmPOPstation::closePreview()
{
    const QString image = QStringLiteral("frmImage");
    // existing() never creates the picture window, and a hidden one is left loaded.
    if (auto *shown = qobject_cast<QWidget *>(Forms::existing(image)); shown && shown->isVisible())
        Forms::unload(image);
}

void frmPOPstation::preview()
{
    const QString image = QStringLiteral("frmImage");
    // The open preview is closed first so the pictures load into a fresh window.
    closePreview();
    const QString work = popFolder();
    // The order matches targets below: ICON0 goes to Image2, PIC1 to Image1 and PIC0 to Image3.
    const QString pictures[] = {findIgnoringCase(work, QStringLiteral("ICON0.PNG")),
                                findIgnoringCase(work, QStringLiteral("PIC1.PNG")),
                                findIgnoringCase(work, QStringLiteral("PIC0.PNG"))};
    // The picture window belongs to the explorer; without it there is no preview.
    auto *window = qobject_cast<QWidget *>(Forms::get(image));
    if (!window)
        return;
    auto *icon = window->findChild<QLabel *>(QStringLiteral("Image2"));
    auto *background = window->findChild<QLabel *>(QStringLiteral("Image1"));
    auto *overlay = window->findChild<QLabel *>(QStringLiteral("Image3"));
    // Only the icon and overlay labels are made visible; the background label keeps its own state.
    if (icon)
        icon->setVisible(true);
    if (overlay)
        overlay->setVisible(true);
    QLabel *targets[] = {icon, background, overlay};
    for (int i = 0; i < 3; ++i) {
        // A picture that is not found is skipped, and its label keeps whatever the window already
        // showed.
        if (targets[i] && QFileInfo(pictures[i]).isFile())
            PngImageLoad(pictures[i], targets[i]);
    }
    if (!window->isVisible())
        window->show();
}

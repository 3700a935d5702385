/*
 * Opens the file named on the command line in the compressor window. ParseFileOpenArgument removes
 * optional double quotes and derives the lower-case extension. File_Open then places and shows the
 * window, and for each tool whose auto-execute setting is on, preparePanel loads the path and
 * picks compress or de-compress from the extension. After Delay(1) the main window may go to the
 * tray, and each enabled tool's job starts only for an ".iso" or ".cso" file.
 */
#include "FileOpen.h"

#include "ButtonEx.h"
#include "CsoSettings.h"
#include "FileHelpers.h"
#include "Forms.h"
#include "ReportError.h"
#include "TextHelpers.h"
#include "TrayIcons.h"
#include "frmCiso.h"
#include "modOntop.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QWidget>

namespace {

// Fills one panel with the image for its tool.
void preparePanel(frmCiso *w, CsoTool tool, const QString &path, const QString &extension)
{
    const bool ciso = tool == CsoTool::Ciso;
    const bool iso = extension == QLatin1String("iso");
    // Any other extension leaves the panel as it was, with no path, caption, frame or mode change.
    if (!iso && extension != QLatin1String("cso"))
        return;
    (ciso ? w->Text1 : w->Text6)->setText(path);
    w->lblCaption->setText(ciso ? (iso ? QStringLiteral("Quorvane: Compress") : QStringLiteral("Quorvane: De-Compress"))
                                : (iso ? QStringLiteral("Quorvane: CisoPlus Compress")
                                       : QStringLiteral("Quorvane: CisoPlus De-Compress")));
    (ciso ? w->Frame3 : w->Frame1)->hide();
    (ciso ? w->Frame1 : w->Frame3)->show();
    // Mode buttons are ciso 0 compress and 1 de-compress, and cisoplus 4 compress and 5
    // de-compress; a ".cso" file for cisoplus checks 5.
    w->Option1(ciso ? (iso ? 0 : 1) : (iso ? 4 : 5))->setChecked(true);
    // By buildJobControls' indices, ciso's Execute is 0 and its Save is 2, and cisoplus's Save is
    // 8 and its Execute is 6, so these two lines enable Execute and Save on the chosen panel.
    w->ButtonEx3(ciso ? 0 : 8)->setEnabled(true);
    w->ButtonEx3(ciso ? 2 : 6)->setEnabled(true);
}

} // namespace

FileOpenArgument ParseFileOpenArgument(const QString &argument)
{
    FileOpenArgument a;
    a.path = argument.trimmed();
    if (a.path.startsWith(QLatin1Char('"'))) {
        // The closing quote is searched for from index 1 and any text after it is dropped, so `"a
        // b.iso" -x` gives a b.iso.
        const qsizetype close = a.path.indexOf(QLatin1Char('"'), 1);
        if (close < 0) {
            a.valid = false;
            a.path.clear();
            return a;
        }
        a.path = a.path.mid(1, close - 1);
    }
    a.extension = FileExtension(a.path).toLower();
    a.image = a.extension == QLatin1String("iso") || a.extension == QLatin1String("cso");
    return a;
}

void File_Open(const QString &argument)
{
    Guarded(QStringLiteral("Module 2"), QStringLiteral("File_Open"), [&] {
        const FileOpenArgument parsed = ParseFileOpenArgument(argument);
        if (!parsed.valid)
            raiseError(AppError::InvalidCall);
        const QString &path = parsed.path;
        const QString &extension = parsed.extension;
        const bool image = parsed.image;

        frmCiso *w = frmCiso::get();
        if (!w)
            return;
        if (const QScreen *screen = w->screen()) {
            const QRect area = screen->availableGeometry();
            // right() is the last pixel column, so in a work area 1920 wide a 300-pixel window
            // gets x = 1919 + 1 - 300 = 1620, flush with the edge.
            w->move(area.right() + 1 - w->width(), area.bottom() + 1 - w->height());
        }
        w->show();
        if (CsoSettings::stayOnTop())
            PutON(w);

        const bool ciso = CsoSettings::autoExecute(CsoTool::Ciso);
        const bool plus = CsoSettings::autoExecute(CsoTool::CisoPlus);
        if (ciso)
            preparePanel(w, CsoTool::Ciso, path, extension);
        if (plus)
            preparePanel(w, CsoTool::CisoPlus, path, extension);

        Delay(1);

        // The compressor stays the program's only visible window.
        if (auto *main = qobject_cast<QWidget *>(Forms::existing(QStringLiteral("frmMain")))) {
            // A minimized or maximized main window is left as it is.
            if (main->windowState() == Qt::WindowNoState)
                HideToTray(main);
        }

        // Only an image starts a job: another file would run the tool on whatever the panel holds.
        if (ciso && image)
            w->Auto_Execute();
        if (plus && image)
            w->Auto_ExecutePlus();
    });
}

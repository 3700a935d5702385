/*
 * Opens and places the guide editor's companion windows. Options shows the settings window on its
 * "Guide+" page. DocMaker toggles the converter next to the renumbering window. ReNamer toggles
 * the renumbering window to the editor's left. Windows that open get Stay Ontop through
 * ShellWindows, and the DocMaker errors go to the error box through Guarded.
 */
#include "GuideTools.h"

#include "Forms.h"
#include "ReportError.h"
#include "ShellWindows.h"
#include "Twips.h"
#include "frmOptions.h"

#include <QWidget>

namespace GuideTools {

namespace {

const QString kReNamer = QStringLiteral("frmPNG_ReNamer");

} // namespace

void Options(const QWidget *editor)
{
    frmOptions *options = frmOptions::instance();
    if (!options)
        return;
    options->showPage(QStringLiteral("Guide+"));
    // A window already visible only switches page; it is neither moved nor shown again.
    if (options->isVisible())
        return;
    if (editor)
        options->move(editor->frameGeometry().topLeft());
    options->show();
    ShellWindows::applyTopmost(options);
}

void DocMaker()
{
    Guarded(QStringLiteral("GDIPlus Mnu"), QStringLiteral("mnuDoc_Maker_Click"), [] {
        QWidget *wizard = ShellWindows::window(QStringLiteral("frmPOPstation"));
        if (!wizard)
            return;
        if (wizard->isVisible()) {
            wizard->hide();
            return;
        }
        if (const QWidget *renamer = ShellWindows::window(kReNamer)) {
            const QRect r = renamer->frameGeometry();
            // Single-precision twips as the other placements: 20 twips are 1 1/3 pixels.
            wizard->move(Twips::toPx(float(Twips::fromPx(r.x())) + 20.0f), r.y());
            ShellWindows::keepOnScreen(wizard);
        }
        wizard->show();
        ShellWindows::showConverterPage(wizard, /*docMaker=*/true);
        ShellWindows::applyTopmost(wizard);
    });
}

void ReNamer(const QWidget *editor)
{
    // A visible renumbering window is unloaded, which destroys it; a hidden one is reused and
    // placed again below.
    if (QWidget *open = Forms::existing<QWidget>(kReNamer); open && open->isVisible()) {
        Forms::unload(kReNamer);
        return;
    }
    QWidget *renamer = ShellWindows::window(kReNamer);
    if (!renamer)
        return;
    if (editor) {
        const QRect e = editor->frameGeometry();
        // Its right frame edge is placed against the editor's left frame edge.
        renamer->move(e.x() - renamer->frameGeometry().width(), e.y());
        // An editor near the screen's left edge leaves no room on its left.
        ShellWindows::keepOnScreen(renamer);
    }
    renamer->show();
    ShellWindows::applyTopmost(renamer);
}

} // namespace GuideTools

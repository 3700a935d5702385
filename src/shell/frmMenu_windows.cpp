// The menu form's window commands: they toggle or open the feature windows, place them beside
// the main window or in a corner of the work area, and make them topmost while "Stay Ontop" is
// ticked. A window that is not part of the program (yet) is skipped.
#include "frmMenu.h"

#include "CisoToolIndex.h"
#include "Forms.h"
#include "ReportError.h"
#include "ShellWindows.h"

#include <QAction>
#include <QLabel>

namespace {

const QString kModule = QStringLiteral("Main Mnu");

QWidget *mainWindow()
{
    return ShellWindows::window(QStringLiteral("frmMain"));
}

// Shows a hidden window where it goes: beside the main window from the main menus; from the
// tray, beside it while it shows, else in the bottom-right corner of the work area.
void showPlaced(QWidget *w, bool tray)
{
    QWidget *main = mainWindow();
    if (!tray || (main && main->isVisible()))
        ShellWindows::showPlaced(w, ShellWindows::Placement::BesideMain, main);
    else
        ShellWindows::showPlaced(w, ShellWindows::Placement::BottomRight);
}

// The toggles' first half: the window `name` when it is to be shown; a visible one is hidden
// (or unloaded) instead, and an absent one skipped: both give nullptr. A window is unloaded only
// when it agrees to close (the guide editor asks about unsaved text first).
QWidget *hiddenOrToggledOff(const QString &name, bool unloadWhenVisible = false)
{
    QWidget *w = ShellWindows::window(name);
    if (!w || !w->isVisible())
        return w;
    if (!unloadWhenVisible)
        w->hide();
    else if (w->close())
        Forms::unload(name);
    return nullptr;
}

void setVisibleChild(QWidget *w, const char *name, bool visible)
{
    if (QWidget *child = w->findChild<QWidget *>(QLatin1String(name)))
        child->setVisible(visible);
}

void setCaption(QWidget *w, const QString &text)
{
    if (auto *label = w->findChild<QLabel *>(QStringLiteral("lblCaption")))
        label->setText(text);
}

// The tool entry of the compressor's menu form that carries the check mark.
QAction *cisoToolEntry(int index)
{
    QObject *menus = Forms::get(QStringLiteral("frmCisoMnu"));
    return menus ? menus->findChild<QAction *>(QStringLiteral("mnuCiso(%1)").arg(index)) : nullptr;
}

void setToolMark(int index, bool on)
{
    if (QAction *entry = cisoToolEntry(index)) {
        entry->setCheckable(true);
        entry->setChecked(on);
    }
}

} // namespace

// --- settings window and explorer: toggles ---

void frmMenu::windowToggle(const QString &name, bool tray, const QString &procedure)
{
    Guarded(kModule, procedure, [&] {
        if (QWidget *w = hiddenOrToggledOff(name)) {
            showPlaced(w, tray);
            ShellWindows::applyTopmost(w);
        }
    });
}

void frmMenu::mnuMOptions_Click()
{
    windowToggle(QStringLiteral("frmOptions"), false, QStringLiteral("mnuMOptions_Click"));
}

void frmMenu::mnuTOptions_Click()
{
    windowToggle(QStringLiteral("frmOptions"), true, QStringLiteral("mnuTOptions_Click"));
}

void frmMenu::mnuPSPExplore_Click()
{
    windowToggle(QStringLiteral("frmGameApp"), false, QStringLiteral("mnuPSPExplore_Click"));
}

void frmMenu::mnuTExplore_Click()
{
    windowToggle(QStringLiteral("frmGameApp"), true, QStringLiteral("mnuTExplore_Click"));
}

// --- game records and the web viewer ---

void frmMenu::recordsToggle(const QString &procedure)
{
    Guarded(kModule, procedure, [&] {
        if (QWidget *w = hiddenOrToggledOff(QStringLiteral("frmRecords"))) {
            ShellWindows::showPlaced(w, ShellWindows::Placement::BottomLeft);
            ShellWindows::applyTopmost(w);
        }
    });
}

void frmMenu::mnuMVGRecords_Click()
{
    recordsToggle(QStringLiteral("mnuMVGRecords_Click"));
}

void frmMenu::mnuTGRecords_Click()
{
    recordsToggle(QStringLiteral("mnuTGRecords_Click"));
}

void frmMenu::mnuWeb_Click()
{
    Guarded(kModule, QStringLiteral("mnuWeb_Click"), [&] {
        QWidget *w = ShellWindows::window(QStringLiteral("frmWeb"));
        if (!w)
            return;
        if (!w->isVisible()) {
            ShellWindows::showPlaced(w, ShellWindows::Placement::BottomLeft);
            ShellWindows::applyTopmost(w);
        } else if (w->isMinimized()) {
            ShellWindows::bringToFront(w);
            ShellWindows::applyTopmost(w);
        }
        // Visible and not minimised: nothing, not even to the front.
    });
}

// --- the compressor ---

void frmMenu::compressorOpener(bool tray, bool plus, const QString &title, const QString &procedure)
{
    Guarded(kModule, procedure, [&] {
        QWidget *w = ShellWindows::window(QStringLiteral("frmCiso"));
        if (!w)
            return;
        const bool wasVisible = w->isVisible();
        if (wasVisible) {
            ShellWindows::bringToFront(w);
        } else {
            showPlaced(w, tray);
        }
        setCaption(w, title);
        setVisibleChild(w, plus ? "Frame1" : "Frame3", false);
        setVisibleChild(w, plus ? "Frame3" : "Frame1", true);
        const int tool = plus ? 2 : 0;
        setToolMark(CisoToolIndex(), false);
        setToolMark(tool, true);
        setCisoToolIndex(tool);
        if (!wasVisible)
            ShellWindows::applyTopmost(w);
    });
}

void frmMenu::mnuMCiso_Click(int index)
{
    if (index == 2)
        compressorOpener(false, true, QStringLiteral("Quorvane: CisoPlus"), QStringLiteral("mnuMCiso_Click "));
    else
        compressorOpener(false, false, QStringLiteral("Quorvane: Ciso"), QStringLiteral("mnuMCiso_Click "));
}

void frmMenu::mnuTCiso_Click()
{
    compressorOpener(true, false, QStringLiteral("Quorvane: Ciso"), QStringLiteral("mnuTCiso_Click"));
}

void frmMenu::mnuTCisoPlus_Click()
{
    compressorOpener(true, true, QStringLiteral("Quorvane: Ciso Plus"), QStringLiteral("mnuTCisoPlus_Click"));
}

// --- the guide editor: a visible editor is unloaded ---

void frmMenu::guideToggle(bool tray, const QString &procedure)
{
    Guarded(kModule, procedure, [&] {
        QWidget *w = hiddenOrToggledOff(QStringLiteral("frmGDIPlus"), /*unloadWhenVisible=*/true);
        if (!w)
            return;
        showPlaced(w, tray);
        // The tray's command leaves topmost to the editor's own start-up.
        if (!tray)
            ShellWindows::applyTopmost(w);
    });
}

void frmMenu::mnuPNGImager_Click()
{
    guideToggle(false, QStringLiteral("mnuPNGImager_Click"));
}

void frmMenu::mnuTPNGImager_Click()
{
    guideToggle(true, QStringLiteral("mnuTPNGImager_Click"));
}

// --- the PS1 converter: one window, two pages ---

void frmMenu::converterToggle(bool tray, bool docMaker, const QString &procedure)
{
    Guarded(kModule, procedure, [&] {
        QWidget *w = hiddenOrToggledOff(QStringLiteral("frmPOPstation"));
        if (!w)
            return;
        showPlaced(w, tray);
        ShellWindows::showConverterPage(w, docMaker);
        ShellWindows::applyTopmost(w);
    });
}

void frmMenu::mnuMPOPstation_Click()
{
    converterToggle(false, false, QStringLiteral("mnuMPOPstation_Click"));
}

void frmMenu::mnuMPOPstationGUI_Click()
{
    converterToggle(false, true, QStringLiteral("mnuMPOPstationGUI_Click"));
}

void frmMenu::mnuTPOPstation_Click()
{
    converterToggle(true, false, QStringLiteral("mnuTPOPstation_Click"));
}

void frmMenu::mnuTDocMaker_Click()
{
    converterToggle(true, true, QStringLiteral("mnuTDocMaker_Click"));
}

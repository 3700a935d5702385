/*
 * Builds a form that is never put on screen and exists to own the conversion wizard's two popup
 * menus, routing their four items to the wizard window. Popstation and DocMaker get the wizard
 * through frmPOPstation::get and switch it to page 1 or 2 only when that page is not already
 * shown. Exit closes any preview picture first and then unloads the wizard. Refresh rereads the
 * page list only of a wizard that already exists, and never creates one.
 */
#include "frmPOPstationMnu.h"

#include "FileListBox.h"
#include "Forms.h"
#include "ReportError.h"
#include "SharedLook.h"
#include "frmPOPstation.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>

namespace {

const QString kModule = QStringLiteral("POPStation Mnu");

} // namespace

frmPOPstationMnu::frmPOPstationMnu()
{
    setObjectName(QStringLiteral("frmPOPstationMnu"));
    // The form is only a holder for the menus, so it is kept off the screen even when Qt would
    // show it.
    setAttribute(Qt::WA_DontShowOnScreen);

    mnuMenu = PopupMenu(this, QStringLiteral("mnuMenu"), QStringLiteral("Menu"));
    mnuPostation = PopupItem(this, mnuMenu, QStringLiteral("mnuPostation"), QStringLiteral("Popstation"));
    mnuDocmaker = PopupItem(this, mnuMenu, QStringLiteral("mnuDocmaker"), QStringLiteral("DocMaker"));
    mnuMenu->addSeparator()->setObjectName(QStringLiteral("space1"));
    mnuExit = PopupItem(this, mnuMenu, QStringLiteral("mnuExit"), QStringLiteral("Exit"));

    mnuFile = PopupMenu(this, QStringLiteral("mnuFile"), QStringLiteral("File"));
    mnuRefresh = PopupItem(this, mnuFile, QStringLiteral("mnuRefresh"), QStringLiteral("Refresh"));

    connect(mnuPostation, &QAction::triggered, this, &frmPOPstationMnu::mnuPostation_Click);
    connect(mnuDocmaker, &QAction::triggered, this, &frmPOPstationMnu::mnuDocmaker_Click);
    connect(mnuExit, &QAction::triggered, this, &frmPOPstationMnu::mnuExit_Click);
    connect(mnuRefresh, &QAction::triggered, this, &frmPOPstationMnu::mnuRefresh_Click);
}

frmPOPstationMnu::~frmPOPstationMnu() = default;

frmPOPstationMnu *frmPOPstationMnu::get()
{
    return Forms::get<frmPOPstationMnu>(QStringLiteral("frmPOPstationMnu"));
}

void frmPOPstationMnu::mnuPostation_Click()
{
    Guarded(kModule, QStringLiteral("mnuPostation_Click"), [&] {
        frmPOPstation *w = frmPOPstation::get();
        // isVisibleTo(w) tests the frame relative to the wizard itself, so the check holds while
        // the wizard window is hidden; an already shown page is left as it is.
        if (w && !w->Frame1->isVisibleTo(w))
            w->showPage(1);
    });
}

void frmPOPstationMnu::mnuDocmaker_Click()
{
    Guarded(kModule, QStringLiteral("mnuDocmaker_Click"), [&] {
        frmPOPstation *w = frmPOPstation::get();
        if (w && !w->Frame2->isVisibleTo(w))
            w->showPage(2);
    });
}

void frmPOPstationMnu::mnuExit_Click()
{
    // The preview lives in the separate frmImage form, so it is unloaded first; unloading the
    // wizard alone would leave that picture window up.
    frmPOPstation::closePreview();
    Forms::unload(QStringLiteral("frmPOPstation"));
}

void frmPOPstationMnu::mnuRefresh_Click()
{
    frmPOPstation *w = frmPOPstation::existing();
    if (!w)
        return;
    // Unlike the other items, this one runs without Guarded, and any error from the refresh is
    // dropped without a report.
    try {
        w->File1->refresh();
    } catch (...) {
    }
}

#pragma once

#include <QWidget>

class QAction;
class QMenu;

// The wizard's menu form: never shown, it owns the two popup menus of frmPOPstation.
//   mnuMenu  ("&File" button): Popstation, DocMaker, Exit
//   mnuFile  (right button on the page list File1): Refresh
class frmPOPstationMnu : public QWidget
{
    Q_OBJECT
public:
    frmPOPstationMnu();
    ~frmPOPstationMnu() override;

    static frmPOPstationMnu *get();

    QMenu *mnuMenu = nullptr;
    QMenu *mnuFile = nullptr;
    QAction *mnuPostation = nullptr;
    QAction *mnuDocmaker = nullptr;
    QAction *mnuExit = nullptr;
    QAction *mnuRefresh = nullptr;

public slots:
    void mnuPostation_Click();
    void mnuDocmaker_Click();
    void mnuExit_Click();
    void mnuRefresh_Click();
};

#pragma once

#include <QHash>
#include <QIcon>
#include <QWidget>

class QAction;
class QMenu;

// The invisible menu form: it owns every menu of the main window, of the notification-area
// icons and of the main window's file list, and their commands. It is never shown; the main
// window's buttons, its file list and the tray icons pop its menus up, found by name:
//
//   mnuTray      the tray menu (main icon, right button), with the submenus mnuTHelp, mnuTTools,
//                traySearch, mnuUsbNet and mnuTFavs
//   mnuSystray   holds mnuSystrayUSB and mnuSystrayNET, the host icons' menus
//   mnuMain      the main window's "&File" menu
//   mnuMView     "&View" (also the explorer's)
//   mnuMTools    "&Tools" (also the explorer's)
//   flstMenu     the file list's menu
//
// Every menu and item carries its design name as objectName; a submenu's QMenu and its item
// share the name. Item arrays are named "array(index)": mnuMCiso(0), mnuMCiso(2),
// mnuTFavorites(0) (the separator) and one mnuTFavorites(n) per USB/NET favourite.
//
// Created hidden on first use; the favourites editor unloads it when it saves the USB/NET list,
// and the next use creates it again with the new list.
class frmMenu : public QWidget
{
    Q_OBJECT
public:
    explicit frmMenu(QWidget *parent = nullptr);
    ~frmMenu() override;

    QMenu *menu(const QString &name) const;
    QAction *item(const QString &name) const;

    // The last bitmap attached to a tray-menu item by Ciso_Load, by file name ("docs.bmp").
    QString bitmapOf(const QString &itemName) const { return m_bitmapOf.value(itemName); }

public slots:
    void Form_Load();
    // Enables the four compressor entries by whether their programs exist, and re-attaches
    // the tray menu's bitmaps.
    void Ciso_Load();

    // The file list's commands and "Refresh Drive".
    void flstProperties_Click();
    void flstRefresh_Click();
    void mnuRename_Click();
    void mnuDeleteFile_Click();
    void mnuRefresh_Click();

    // USB / NET favourites.
    void mnuTFavAdd_Click();
    void mnuTFavEdit_Click();
    void mnuTFavorites_Click(int index);

    // Host servers.
    void mnuTUSBOpen_Click();
    void mnuUsbHostfs_Click();
    void mnuTNETOpen_Click();
    void mnuNetHostfs_Click();
    void mnuTUSBClose_Click();
    void mnuUSBhost2_Click();
    void mnuTSystrayUSB_Click();
    void mnuTNETClose_Click();
    void mnuNEThost2_Click();
    void mnuTSystrayNET_Click();
    void mnuTUSBHostfs_Click();
    void mnuTToggleISO_Click();
    void mnuTSFExecute_Click();

    // Window commands.
    void mnuMOptions_Click();
    void mnuTOptions_Click();
    void mnuPSPExplore_Click();
    void mnuTExplore_Click();
    void mnuMVGRecords_Click();
    void mnuTGRecords_Click();
    void mnuWeb_Click();
    void mnuMCiso_Click(int index);
    void mnuTCiso_Click();
    void mnuTCisoPlus_Click();
    void mnuPNGImager_Click();
    void mnuTPNGImager_Click();
    void mnuMPOPstation_Click();
    void mnuMPOPstationGUI_Click();
    void mnuTPOPstation_Click();
    void mnuTDocMaker_Click();

    // Information boxes, eject, execute, minimise, exit, web searches.
    void mnuTAbout_Click();
    void mnuTDevCuts_Click();
    void mnuTHelp2_Click();
    void mnuTLicense_Click();
    void mnuMEject_Click();
    void mnuTEject_Click();
    void mnuMExecute_Click();
    void mnuTExecute_Click();
    void mnuMinimize_Click();
    void mnuMExit_Click();
    void mnuTExit_Click();
    void trayGameSearch_Click();
    void trayGameTorrent1_Click();
    void trayGameTorrent2_Click();

private:
    class Builder;
    void buildTrayMenu();
    void buildMainMenus();
    void attachBitmaps();
    QIcon bitmap(const QString &file);

    // Shared by the paired commands.
    void windowToggle(const QString &window, bool tray, const QString &procedure);
    void compressorOpener(bool tray, bool plus, const QString &title, const QString &procedure);
    void converterToggle(bool tray, bool docMaker, const QString &procedure);
    void guideToggle(bool tray, const QString &procedure);
    void recordsToggle(const QString &procedure);
    void exitProgram(const QString &procedure);
    void webSearch(int site, const QString &procedure);

    QHash<QString, QIcon> m_bitmaps;        // loaded once per file
    QHash<QString, QString> m_bitmapOf;     // item name -> file last attached
};

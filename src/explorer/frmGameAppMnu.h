#pragma once

#include "ItemInfo.h"

#include <QList>
#include <QWidget>

class QAction;
class QLabel;
class QMenu;
class QTimer;

// The explorer's menu form: never shown, it owns the explorer's four popup menus and what the
// explorer's parts share.
//   mnu       "&File": Computer (Browse, Explore Comp, Explore PSP), Exit
//   mnuFavs   "&Favorites": Add Favorites, Edit Favorites, then the explorer's favourite folders
//   mnuHelp   "&Help": About, Help
//   mnuList1  the list menu of both panes: Open, Refresh, ReName, [ Play ], Player Controls,
//             Pause, Stop, Info, Small Pic, Large Pic, New > Folder, Properties
// lblCOMPpath and lblPSPpath hold the panes' current folders; Image1..Image3 the green, yellow
// and red pictures of the PSP lamp; Timer1 moves the media title while something plays.
//
// Created hidden at start-up; the favourites editor unloads it after saving the explorer's
// list, and the next use builds it again (view ticks and folders are carried over).
class frmGameAppMnu : public QWidget
{
    Q_OBJECT
public:
    frmGameAppMnu();
    ~frmGameAppMnu() override;

    static frmGameAppMnu *get();
    static frmGameAppMnu *existing();

    QMenu *mnu = nullptr;
    QMenu *mnuComp = nullptr;
    QMenu *mnuFavs = nullptr;
    QMenu *mnuHelp = nullptr;
    QMenu *mnuList1 = nullptr;
    QMenu *mnuNew = nullptr;
    QAction *mnuBrowse = nullptr;
    QAction *mnuExComp = nullptr;
    QAction *mnuExPSP = nullptr;
    QAction *mnuExit = nullptr;
    QAction *mnuAddFav = nullptr;
    QAction *mnuEditFav = nullptr;
    QAction *mnuAbout = nullptr;
    QAction *mnuSUBHelp = nullptr;
    QAction *mnuOpen = nullptr;
    QAction *mnuRefresh = nullptr;
    QAction *mnuRename = nullptr;
    QAction *mnuPlay = nullptr;
    QAction *mnuMediaCntrls = nullptr;
    QAction *mnuPause = nullptr;
    QAction *mnuStop = nullptr;
    QAction *mnuInfo = nullptr;
    QAction *mnuSmallPic = nullptr;
    QAction *mnuLargePic = nullptr;
    QAction *mnuNewFolder = nullptr;
    QAction *mnuProperties = nullptr;
    QLabel *lblCOMPpath = nullptr;
    QLabel *lblPSPpath = nullptr;
    QLabel *Image1 = nullptr;   // lamp: green
    QLabel *Image2 = nullptr;   // lamp: yellow
    QLabel *Image3 = nullptr;   // lamp: red
    QTimer *Timer1 = nullptr;   // the title marquee, 10 ms

    // Favourite entries: 0 the separator, 1..n the favourites (nullptr past the end).
    QAction *mnuFavorites(int index) const;
    int favCount = 0;

    ItemInfo::ViewMode viewMode() const;

    // The shell's "Open" of a folder or file (a folder window, or the file's program).
    static void OpenDirectory(const QString &path);
    static void OpenExplorer(const QString &path);

public slots:
    void Form_Load();
    void mnuBrowse_Click();
    void mnuExComp_Click();
    void mnuExPSP_Click();
    void mnuExit_Click();
    void mnuAddFav_Click();
    void mnuEditFav_Click();
    void mnuFavorites_Click(int index);
    void mnuAbout_Click();
    void mnuSUBHelp_Click();
    void mnuOpen_Click();
    void mnuRefresh_Click();
    void mnuReName_Click();
    void mnuInfo_Click();
    void mnuSmallPic_Click();
    void mnuLargePic_Click();
    void mnuNewFolder_Click();
    void mnuProperties_Click();
    // Media (frmMedia.cpp).
    void mnuPlay_Click();
    void mnuMediaCntrls_Click();
    void mnuPause_Click();
    void mnuStop_Click();
    void Timer1_Timer();
    // The player's state: the marquee runs while it plays, freezes on pause, resets on stop.
    void playStateChanged(int state);

private:
    void viewModeClick(QAction *clicked, const QString &procedure);
    void writeViewModes();
};

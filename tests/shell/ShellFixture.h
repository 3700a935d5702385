#pragma once

// The menu form's tests run with the shell's windows and the real settings window registered,
// and small stand-ins, under their design names, for the windows other parts of the program
// build (the main window, the feature windows): each has exactly the controls the menus touch.
#include "TestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QList>
#include <QTreeWidget>
#include <QUrl>
#include <QWidget>

class QAction;
class QMenu;
class frmMenu;
class frmOptions;

// Dir1 and Drive1 of the main window: the folder and drive lists.
class StandInFolderList : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QString path() const { return m_path; }
    Q_INVOKABLE void setPath(const QString &path) { m_path = path; }
    QString m_path;
};

class StandInDriveList : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QString driveFor(const QString &) const { return QStringLiteral("/"); }
    Q_INVOKABLE void setDrive(const QString &root) { drive = root; }
    Q_INVOKABLE void refresh() { ++refreshes; }
    QString drive;
    int refreshes = 0;
};

// frmMain: 377 x 263 px, its file list filled from Dir1's folder by Dir1_Change.
class StandInMain : public QWidget
{
    Q_OBJECT
public:
    StandInMain();
    QTreeWidget *ListView1;
    QLabel *lblReName;
    StandInFolderList *Dir1;
    StandInDriveList *Drive1;
    int executes = 0;
    int listFills = 0;

    // Points Dir1 at `folder`, fills the list and clicks the row `name` (as the user does).
    void showFolder(const QString &folder);
    void clickRow(const QString &name);

public slots:
    void Execute() { ++executes; }
    void Dir1_Change();
};

// A feature window: a fixed size, the pages Frame1 to Frame3 and the title label; borderless
// as the skinned windows are, or with the platform's frame.
class StandInWindow : public QWidget
{
    Q_OBJECT
public:
    explicit StandInWindow(QSize size = QSize(300, 200), bool framed = false);
};

// A menu form with the compressor's tool entries mnuCiso(0) and mnuCiso(2).
class StandInCisoMenus : public QObject
{
    Q_OBJECT
public:
    StandInCisoMenus();
};

class ShellTest : public HomeTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    frmMenu *menus();
    QMenu *menu(const char *name);
    QAction *action(const char *name);
    frmOptions *options();
    // A check box or label of the settings window.
    QCheckBox *box(const char *name);
    QLabel *label(const char *name);
    StandInMain *mainWindow();
    QWidget *window(const char *name);
    // Registers a stand-in feature window under `name`.
    void addWindow(const char *name, QSize size = QSize(300, 200), bool framed = false);

    QList<QUrl> opened; // every address the shell opened
    int programEnds = 0;
};

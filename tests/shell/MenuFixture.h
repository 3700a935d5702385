#pragma once

// The menu form's tests: the shell's fixture (fresh shell and settings windows, seams, tools
// ended) with the program started, plus small stand-ins, under their design names, for the
// windows of later parts of the program (explorer, records, web viewer, guide editor,
// converter): each has exactly the controls the menus touch.
#include "ShellTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QList>
#include <QSize>
#include <QUrl>
#include <QWidget>

class QAction;
class QMenu;
class frmMenu;

// A feature window: a fixed size, the pages Frame1 to Frame3 and the title label; borderless
// as the skinned windows are, or with the platform's frame.
class StandInWindow : public QWidget
{
    Q_OBJECT
public:
    explicit StandInWindow(QSize size = QSize(300, 200), bool framed = false);
};

class MenuTest : public ShellTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    frmMenu *menus();
    QMenu *menu(const char *name);
    QAction *action(const char *name);
    frmMain *mainWindow();
    QWidget *window(const char *name);
    // Registers a stand-in feature window under `name`.
    void addWindow(const char *name, QSize size = QSize(300, 200), bool framed = false);

    QList<QUrl> opened; // every address the shell opened
    int programEnds = 0;
};

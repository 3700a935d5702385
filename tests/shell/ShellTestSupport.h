#pragma once

// Fixtures of the shell's tests: a stand-in settings window carrying the controls the shell reads
// by name, the part of the settings loader that fills the main window, and a fixture that gives
// each test fresh windows, tray icons and dialog seams.

#include "ToolTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QWidget>

class frmMain;

// The settings window's controls that the shell reads (names, kinds and design values as the
// settings window has them).
class FakeOptions : public QWidget
{
    Q_OBJECT
public:
    FakeOptions();

    QCheckBox *check(const char *name) const;
    QLabel *label(const char *name) const;
    void tick(const char *name, bool on = true) const { check(name)->setChecked(on); }
    void setCaption(const char *name, const QString &text) const { label(name)->setText(text); }
};

// Registers FakeOptions as "frmOptions".
void registerFakeOptions();

// What the settings loader does to the main window: "USB Stream" / "NET Stream" into Option1(0)
// and (1), "Dir" into Text3 and "Path" into Text4.
void loadMainWindowSettings();

// Fresh windows for each test: the shell's windows and the stand-in settings window registered,
// the loader above installed, the tray icons removed, the dialog seams emptied. Tools started
// through the program's registry are closed at the end.
class ShellTest : public ToolTestBase
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the main window and runs its start-up (as the program does).
    frmMain *start(const QStringList &arguments = {});
    FakeOptions *options();
    // A folder tree inside the test's home; returns the full path of `relative`.
    QString folder(const QString &relative);
    QString file(const QString &relative, const QByteArray &content = QByteArray("data"));
    // Installs the recorder as the tool `name` ("usbhostfs_pc"); its runs are ended at the end.
    QString tool(const QString &name);

    QStringList tools;
};

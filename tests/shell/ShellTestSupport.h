#pragma once

// The fixture of the shell's tests: each test gets fresh windows (the shell's and the settings
// window), no tray icons, empty dialog seams, and its tools ended at the end.

#include "ToolTestSupport.h"
#include "frmOptions.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class frmMain;

class ShellTest : public ToolTestBase
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the main window and runs its start-up (as the program does).
    frmMain *start(const QStringList &arguments = {});

    // The settings window and its controls.
    frmOptions *options();
    QCheckBox *check(const char *name);
    FieldLabel *label(const char *name);
    void tick(const char *name, bool on = true);
    void setCaption(const char *name, const QString &text);

    // A folder inside the test's home (made); returns its full path.
    QString folder(const QString &relative);
    QString file(const QString &relative, const QByteArray &content = QByteArray("data"));
    // Installs the recorder as the tool `name` ("usbhostfs_pc"); its runs are ended at the end.
    QString tool(const QString &name);
    // Whether the error box was shown with this module and procedure.
    static bool errorShown(const QString &module, const QString &procedure);

    QStringList tools;
};

#pragma once

// What the compressor's tests share: a stand-in for the settings window (frmOptions) with the
// controls the compressor reads, its process check and timer, and the registry set-up.

#include "AppPaths.h"
#include "CommonDialog.h"
#include "CsoForms.h"
#include "Forms.h"
#include "FormsTestSupport.h"
#include "ProcessStatus.h"
#include "Prompts.h"
#include "TestSupport.h"
#include "TextHelpers.h"
#include "ucSlider.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QWidget>

// The settings window's controls that the compressor reads, by their design names.
class FakeOptions : public QWidget
{
public:
    FakeOptions()
    {
        setObjectName(QStringLiteral("frmOptions"));
        for (const char *name : {"lblCiso", "lblCisoPlus", "lblLv_Color", "lblLv_BackColor", "lblListImage"})
            (new QLabel(this))->setObjectName(QLatin1String(name));
        for (const char *name : {"chkHideCiso", "chkHideCisoPlus", "chkCSODelete", "chkDeleteCisoPlus", "chkRunCiso",
                                 "chkRunCisoPlus", "chkExecute", "chkCSOPlusExecute", "Check4", "chkLvImage"})
            (new QCheckBox(this))->setObjectName(QLatin1String(name));
        auto *slider = new ucSlider(this);
        slider->setObjectName(QStringLiteral("ucSlider1(3)"));
        slider->setMax(255);
        slider->setValue(255);
        status = new ProcessStatus(this, &tray);
        // Only tools of the test's own program folder count, never those of tests beside it.
        const QString tools = QDir(AppPaths::programFolder()).filePath(QStringLiteral("tools"));
        QDir().mkpath(tools);
        status->setScope(QFileInfo(tools).canonicalFilePath());
        tmrAuto = new QTimer(this);
        tmrAuto->setObjectName(QStringLiteral("tmrAuto"));
        // The check as the settings window runs it, on its timer.
        QObject::connect(tmrAuto, &QTimer::timeout, this, [this] { runCheck(); });
        QObject::connect(box("chkRunCiso"), &QCheckBox::toggled, this,
                         [this](bool on) { status->checkSwitched(WatchedTool::Ciso, on); });
        QObject::connect(box("chkRunCisoPlus"), &QCheckBox::toggled, this,
                         [this](bool on) { status->checkSwitched(WatchedTool::CisoPlus, on); });
    }
    QLabel *label(const char *name) const { return findChild<QLabel *>(QLatin1String(name)); }
    QCheckBox *box(const char *name) const { return findChild<QCheckBox *>(QLatin1String(name)); }
    // One tick of tmrAuto: the process check, then whoever else follows the timer.
    void check() { QMetaObject::invokeMethod(tmrAuto, "timeout"); }
    void runCheck()
    {
        ProcessCheckSettings s;
        s.checkCiso = box("chkRunCiso")->isChecked();
        s.checkCisoPlus = box("chkRunCisoPlus")->isChecked();
        status->tick(s);
    }

    TrayIcons tray;
    ProcessStatus *status = nullptr;
    QTimer *tmrAuto = nullptr;
};

// A temporary program folder with the compressor's and the stand-in settings window registered.
class CsoTest : public HomeTest
{
protected:
    CsoTest()
    {
        resetFormsAndDialogs();
        SetDelayMsPerCount(0);
        Forms::registerForm(QStringLiteral("frmOptions"), [] { return new FakeOptions; });
        registerCsoForms();
    }
    ~CsoTest() override
    {
        resetFormsAndDialogs();
    }
    FakeOptions *options() { return static_cast<FakeOptions *>(Forms::get(QStringLiteral("frmOptions"))); }
    // A folder inside the program folder, created.
    QString folder(const QString &relative) const
    {
        const QString p = home.file(relative);
        QDir().mkpath(p);
        return QFileInfo(p).canonicalFilePath();
    }
};

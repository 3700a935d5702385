#pragma once

// What the compressor's tests share: a stand-in for the settings window (frmOptions) with the
// settings the compressor reads, the program's process check and its timer, and the registry
// set-up.

#include "AppPaths.h"
#include "AppSettings.h"
#include "CommonDialog.h"
#include "CsoForms.h"
#include "Forms.h"
#include "FormsTestSupport.h"
#include "ProcessStatus.h"
#include "Prompts.h"
#include "TestSupport.h"
#include "TextHelpers.h"
#include "ToolWatch.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QTimer>
#include <QWidget>

// A stand-in for the settings window: boxes and texts, by their design names, that edit the
// settings record the compressor reads (and show its changes), and the program's process check
// and its timer.
class FakeOptions : public QWidget
{
public:
    // A text of the settings record, as a label of the window shows it.
    struct FieldText
    {
        AppSettings::Field field;
        void setText(const QString &text) const { AppSettings::setText(field, text); }
        QString text() const { return std::get<QString>(AppSettings::value(field)); }
    };

    FakeOptions()
    {
        setObjectName(QStringLiteral("frmOptions"));
        using Field = AppSettings::Field;
        for (const auto &[name, field] : {std::pair{"lblCiso", Field::lblCiso}, {"lblCisoPlus", Field::lblCisoPlus},
                                          {"lblLv_Color", Field::lblLv_Color}, {"lblLv_BackColor", Field::lblLv_BackColor},
                                          {"lblListImage", Field::lblListImage}})
            m_texts.insert(QLatin1String(name), FieldText{field});
        for (const auto &[name, field] :
             {std::pair{"chkHideCiso", Field::chkHideCiso}, {"chkHideCisoPlus", Field::chkHideCisoPlus},
              {"chkCSODelete", Field::chkCSODelete}, {"chkDeleteCisoPlus", Field::chkDeleteCisoPlus},
              {"chkRunCiso", Field::chkRunCiso}, {"chkRunCisoPlus", Field::chkRunCisoPlus},
              {"chkExecute", Field::chkExecute}, {"chkCSOPlusExecute", Field::chkCSOPlusExecute},
              {"Check4", Field::Check4}, {"chkLvImage", Field::chkLvImage}}) {
            auto *b = new QCheckBox(this);
            b->setObjectName(QLatin1String(name));
            b->setChecked(std::get<AppSettings::Check>(AppSettings::value(field)).ticked());
            QObject::connect(b, &QCheckBox::toggled, b, [field = field](bool on) { AppSettings::setCheck(field, on ? 1 : 0); });
            QObject::connect(&AppSettings::get(), &AppSettings::changed, b, [b, field = field](Field changed) {
                if (changed == field)
                    b->setChecked(std::get<AppSettings::Check>(AppSettings::value(field)).ticked());
            });
        }
        // The program's tool check, which follows the boxes through the settings record; ticked
        // here only (check()), each tick walked in place.
        ToolWatch *watch = ToolWatch::instance();
        status = &watch->status();
        tmrAuto = watch->tmrAuto();
        tmrAuto->stop();
        status->setThreaded(false);
        // Only tools of the test's own program folder count, never those of tests beside it.
        const QString tools = QDir(AppPaths::programFolder()).filePath(QStringLiteral("tools"));
        QDir().mkpath(tools);
        status->setScope(QFileInfo(tools).canonicalFilePath());
    }
    const FieldText *label(const char *name) const
    {
        const auto it = m_texts.constFind(QLatin1String(name));
        return it == m_texts.constEnd() ? nullptr : &*it;
    }
    QCheckBox *box(const char *name) const { return findChild<QCheckBox *>(QLatin1String(name)); }
    // One tick of tmrAuto: the process check, then whoever else follows the timer.
    void check() { QMetaObject::invokeMethod(tmrAuto, "timeout"); }

    ProcessStatus *status = nullptr;
    QTimer *tmrAuto = nullptr;

private:
    QHash<QString, FieldText> m_texts;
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

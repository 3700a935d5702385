// Save: the start-with-the-session entry, then every setting of the window into Opt.ini.
#include "frmOptions.h"

#include "AppError.h"
#include "AppPaths.h"
#include "AppSettings.h"
#include "ButtonEx.h"
#include "ReportError.h"
#include "SettingsStore.h"
#include "TextHelpers.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QPointer>

namespace {

const QString kRunValue = QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run\\Quorvane");

} // namespace

bool frmOptions::Save(QString *error)
{
    QStringList problems;
    // The start-with-the-session entry follows "Load At Startup"; the grey state leaves it alone.
    const Qt::CheckState boot = chkLStartup->checkState();
    if (boot == Qt::Checked && !RegWrite(kRunValue, QCoreApplication::applicationFilePath()))
        problems << QStringLiteral("The autostart entry %1 could not be written.")
                        .arg(QDir::toNativeSeparators(AutostartEntryPath()));
    if (boot == Qt::Unchecked && !RegDelete(kRunValue))
        problems << QStringLiteral("The autostart entry %1 could not be removed.")
                        .arg(QDir::toNativeSeparators(AutostartEntryPath()));

    // Every key in one replacement of Opt.ini: a kill, a full disk or a refused value leaves the
    // old file whole.
    SettingsTransaction transaction;
    QString why;
    bool written = true;
    for (const AppSettings::Write &w : AppSettings::saveOrder()) {
        const AppSettings::Key *key = AppSettings::find(w.section, w.key);
        const QString value = key ? AppSettings::storedText(control(key->control), *key) : QString();
        if (!WriteOpt(w.section, w.key, value, &why)) {
            written = false;
            break;
        }
    }
    if (!written || !transaction.commitSave(&why))
        problems << QStringLiteral("The settings could not be written to %1: %2")
                        .arg(QDir::toNativeSeparators(AppPaths::optIni()), why);
    if (error)
        *error = problems.join(QLatin1Char(' '));
    return problems.isEmpty();
}

void frmOptions::ButtonEx3_Click()
{
    ButtonEx3->setCaption(QStringLiteral("Saving"));
    QString problem;
    const bool saved = Save(&problem);
    QPointer<frmOptions> self(this);
    Delay(1);
    if (!self)
        return;
    if (!saved) {
        // Never "Finished" for a save that did not happen.
        ButtonEx3->setCaption(QStringLiteral("Save"));
        ReportError(QStringLiteral("Options"), QStringLiteral("ButtonEx3_Click"),
                    AppError{AppError::PathFileAccess, QStringLiteral("Quorvane"), problem});
        return;
    }
    ButtonEx3->setCaption(QStringLiteral("Finished"));
    Delay(1);
    if (self)
        ButtonEx3->setCaption(QStringLiteral("Save"));
}

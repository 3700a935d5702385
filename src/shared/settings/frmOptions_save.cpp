// Save: the start-with-the-session entry, then every setting of the record into Opt.ini.
#include "frmOptions.h"

#include "AppError.h"
#include "ButtonEx.h"
#include "ReportError.h"
#include "TextHelpers.h"

#include <QPointer>

bool frmOptions::Save(QString *error)
{
    // What the window shows is what is saved.
    takeLabels();
    return AppSettings::save(error);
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

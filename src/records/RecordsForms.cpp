/*
 * Registers one factory for each of the two records windows with the window registry, each factory
 * making a new window.
 */
#include "RecordsForms.h"

#include "Forms.h"
#include "frmRecords.h"
#include "frmRecordsMnu.h"

void registerRecordsForms()
{
    Forms::registerForm(QStringLiteral("frmRecords"), [] { return new frmRecords; });
    Forms::registerForm(QStringLiteral("frmRecordsMnu"), [] { return new frmRecordsMnu; });
}

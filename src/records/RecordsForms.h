#pragma once

// Registers the records windows (frmRecords, frmRecordsMnu) with the window registry.
void registerRecordsForms();

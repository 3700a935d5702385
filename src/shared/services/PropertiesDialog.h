#pragma once

#include <QDialog>

// A small properties window for one file or folder: its icon, name, type, folder, size,
// dates, owner and permissions. Shown when no file manager offers its own properties sheet.
class PropertiesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PropertiesDialog(const QString &path, QWidget *parent = nullptr);
};

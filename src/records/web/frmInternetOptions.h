#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "Internet Options" of the browser window: the web profile the browser keeps. It tells which
// engine shows the pages and where the profile lives, and clears the cache and deletes the
// cookies (each at once, with a line saying it is done).
class frmInternetOptions : public QDialog
{
    Q_OBJECT
public:
    explicit frmInternetOptions(QWidget *parent = nullptr);

    QLabel *lblEngine = nullptr;
    QLabel *lblFolder = nullptr;
    QLabel *lblDone = nullptr;
    QPushButton *cmdCache = nullptr;
    QPushButton *cmdCookies = nullptr;
    QPushButton *cmdClose = nullptr;

    void cmdCache_Click();
    void cmdCookies_Click();
};

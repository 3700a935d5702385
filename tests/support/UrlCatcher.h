#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Set as QDesktopServices' handler of a scheme, it keeps the addresses instead of opening them.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls.append(url); }
};

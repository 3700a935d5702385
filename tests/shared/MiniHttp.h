#pragma once

// A one-page HTTP server on 127.0.0.1 for tests of the update check, and a catcher of the
// addresses handed to the default browser.

#include "UpdateCheck.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <gtest/gtest.h>

#include <utility>

// A small HTTP server on 127.0.0.1 that answers every request with `status` and `body`, or
// holds the answers back while `hold` is set. Pages added with page() answer their own path.
class MiniHttp : public QObject
{
public:
    struct Page
    {
        int status = 200;
        QByteArray body;
        QByteArray type = "text/html";
    };
    MiniHttp()
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, this, [this, s] { onRead(s); });
                // A later socket may get the same address: its request starts afresh.
                connect(s, &QTcpSocket::disconnected, this, [this, s] { m_buffers.remove(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    ~MiniHttp() override
    {
        // Sockets still open go with the server, after our members: they must not call back.
        const auto sockets = m_server.findChildren<QTcpSocket *>();
        for (QTcpSocket *s : sockets)
            s->disconnect(this);
    }
    UpdateServer server() const
    {
        UpdateServer u;
        u.host = QStringLiteral("127.0.0.1");
        u.port = m_server.serverPort();
        return u;
    }
    void release()
    {
        hold = false;
        for (QTcpSocket *s : std::exchange(m_waiting, {}))
            if (s)
                answer(s);
    }

    // Answers requests for `path` ("/psp/info/") with this page.
    void page(const QByteArray &path, int pageStatus, const QByteArray &html)
    {
        m_pages.insert(path, Page{pageStatus, html});
    }
    // The paths asked for, in order.
    QList<QByteArray> paths() const
    {
        QList<QByteArray> out;
        for (const QByteArray &r : requests)
            out.append(r.split(' ').value(1));
        return out;
    }
    QUrl url(const QByteArray &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(QLatin1String(path)));
    }

    int status = 200;
    QByteArray body = "1.0.0";
    bool hold = false;
    QList<QByteArray> requests;

private:
    void onRead(QTcpSocket *s)
    {
        QByteArray &buf = m_buffers[s];
        buf += s->readAll();
        if (!buf.contains("\r\n\r\n"))
            return;
        requests.append(buf);
        if (hold)
            m_waiting.append(s);
        else
            answer(s);
    }
    void answer(QTcpSocket *s)
    {
        const QByteArray path = m_buffers.value(s).split(' ').value(1);
        const Page p = m_pages.value(path, Page{status, body, "text/plain"});
        s->write("HTTP/1.1 " + QByteArray::number(p.status) + " X\r\nContent-Type: " + p.type + "\r\nContent-Length: "
                 + QByteArray::number(p.body.size()) + "\r\nConnection: close\r\n\r\n" + p.body);
        s->disconnectFromHost();
    }
    QTcpServer m_server;
    QHash<QByteArray, Page> m_pages;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<QPointer<QTcpSocket>> m_waiting;
};

// Set as QDesktopServices' handler of a scheme, it keeps the addresses instead of opening them.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls.append(url); }
};

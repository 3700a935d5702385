#pragma once

// An HTTP server on 127.0.0.1, on a port the system picks, for tests of the programs' web
// requests. Each connection takes one GET and gets one answer, then is closed.
//
//   LoopbackHttp http;
//   http.route("/files/a.ocx", {200, bytes});                      // a file
//   http.route("/files/b.ocx", {404, "Not Found"});                 // an error status
//   http.route("/files/c.ocx", {200, bytes, LoopbackHttp::Short});  // cut before the end
//   http.route("/index.html", {200, html, LoopbackHttp::Exact, 0, "text/html"});  // a page
//   http.route("/d.ocx", {200, bytes, LoopbackHttp::Exact, 0, {}, LoopbackHttp::Stalls});  // half, then silence
//   QUrl u = http.url("/files/a.ocx");
//
// A path without a route gets `status` and `body`. While `hold` is set, answers wait for
// release() (and then go out with what is set at that moment).

#include <QHash>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

class LoopbackHttp : public QObject
{
public:
    // How the length of the body is announced.
    enum Length {
        Exact, // Content-Length is the body's size
        None,  // no Content-Length: the body ends when the connection closes
        Short, // Content-Length says more than is sent; the connection closes early
    };
    // How the answer goes out.
    enum Flow {
        Whole,          // all of it, then the connection closes
        Stalls,         // the headers and half the body, then nothing more (the connection stays)
        EndlessHeaders, // the status line, then one header line after another, without end
    };
    struct Reply
    {
        int status = 200;
        QByteArray body;
        Length length = Exact;
        int chunk = 0; // > 0: the body goes out in pieces of this size, one per event-loop turn
        QByteArray type = "application/octet-stream";
        Flow flow = Whole;
        QByteArray extraHeaders = {}; // header lines sent before the usual ones, each with its CR LF
    };

    LoopbackHttp()
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, this, [this, s] { onRead(s); });
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                // A later connection may get the same address: forget this one with it.
                connect(s, &QObject::destroyed, this, [this, s] {
                    m_buffers.remove(s);
                    m_answered.remove(s);
                });
            }
        });
    }

    ~LoopbackHttp() override
    {
        // The sockets go with the server, after this object's tables: nothing may reach them then.
        for (QTcpSocket *s : m_server.findChildren<QTcpSocket *>())
            s->disconnect(this);
    }

    quint16 port() const { return m_server.serverPort(); }
    QUrl url(const QString &path) const
    {
        QUrl u;
        u.setScheme(QStringLiteral("http"));
        u.setHost(QStringLiteral("127.0.0.1"));
        u.setPort(port());
        u.setPath(path);
        return u;
    }
    void route(const QByteArray &path, const Reply &reply) { m_routes.insert(path, reply); }

    // The paths asked for, in order.
    QList<QByteArray> paths() const
    {
        QList<QByteArray> out;
        for (const QByteArray &r : requests)
            out.append(r.split(' ').value(1));
        return out;
    }

    void release()
    {
        hold = false;
        for (QTcpSocket *s : std::exchange(m_waiting, {}))
            if (s)
                answer(s);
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
        if (!buf.contains("\r\n\r\n") || m_answered.contains(s))
            return;
        m_answered.insert(s, true);
        requests.append(buf);
        if (hold)
            m_waiting.append(s);
        else
            answer(s);
    }
    void answer(QTcpSocket *s)
    {
        const QByteArray path = m_buffers.value(s).split(' ').value(1);
        const Reply r = m_routes.contains(path) ? m_routes.value(path) : Reply{status, body, Exact, 0};
        if (r.flow == EndlessHeaders) {
            s->write("HTTP/1.1 " + QByteArray::number(r.status) + " X\r\n");
            sendHeaderLines(s, 0);
            return;
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + " X\r\n" + r.extraHeaders
            + "Content-Type: " + r.type + "\r\n";
        if (r.length == Exact)
            head += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
        else if (r.length == Short)
            head += "Content-Length: " + QByteArray::number(r.body.size() * 2 + 100) + "\r\n";
        head += "Connection: close\r\n\r\n";
        s->write(head);
        QByteArray rest = r.body;
        if (r.length == Short)
            rest = rest.left(std::max<qsizetype>(1, rest.size() / 2));
        if (r.flow == Stalls) {
            s->write(rest.left(std::max<qsizetype>(1, rest.size() / 2)));
            return;
        }
        sendRest(s, rest, r.chunk);
    }
    // A header line each millisecond for as long as the client listens.
    void sendHeaderLines(QPointer<QTcpSocket> s, int n)
    {
        if (!s || s->state() != QAbstractSocket::ConnectedState)
            return;
        s->write("X-Line-" + QByteArray::number(n) + ": more\r\n");
        s->flush();
        QTimer::singleShot(1, this, [this, s, n] { sendHeaderLines(s, n + 1); });
    }
    void sendRest(QPointer<QTcpSocket> s, QByteArray rest, int chunk)
    {
        if (!s)
            return;
        if (chunk <= 0 || rest.size() <= chunk) {
            s->write(rest);
            s->disconnectFromHost();
            return;
        }
        s->write(rest.left(chunk));
        s->flush();
        QTimer::singleShot(1, this, [this, s, rest = rest.mid(chunk), chunk] { sendRest(s, rest, chunk); });
    }

    QTcpServer m_server;
    QHash<QByteArray, Reply> m_routes;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QHash<QTcpSocket *, bool> m_answered;
    QList<QPointer<QTcpSocket>> m_waiting;
};

// A port on 127.0.0.1 where connections are refused: it is held (bound, never listening) for the
// object's life, so no other program can start listening there meanwhile, as it could on a port
// that was merely free a moment ago.
class RefusingPort
{
public:
    RefusingPort() { EXPECT_TRUE(m_socket.bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress)); }
    quint16 port() const { return m_socket.localPort(); }

private:
    QTcpSocket m_socket;
};

/*
 * Answers HTTP requests on a loopback port from a table of canned answers or from a handler. Bytes
 * gather in a buffer for their socket until a whole request is there; the request is recorded
 * before its answer is chosen, then answered at once or from a timer. All of it is driven by
 * signals and timers, so a test must keep the event loop running while it waits for a reply.
 */
#include "TestHttpServer.h"

#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {
QByteArray reason(int status) {
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}
}  // namespace

TestHttpServer::TestHttpServer(QObject* parent) : QObject(parent), m_server(new QTcpServer(this)) {
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = m_server->nextPendingConnection()) {
            connect(s, &QTcpSocket::readyRead, this, [this, s] { onReadable(s); });
            connect(s, &QTcpSocket::disconnected, this, [this, s] {
                // Buffers are keyed by the socket's address, which a later socket may get again,
                // so none may stay behind. The socket is still emitting this signal, hence
                // deleteLater.
                m_buffers.remove(s);
                s->deleteLater();
            });
        }
    });
}

TestHttpServer::~TestHttpServer() = default;

TestHttpServer::Answer TestHttpServer::cutShort(const QByteArray& body, int status, int missing) {
    Answer a;
    a.status = status;
    a.body = body;
    // A body of 10 bytes with 4 missing sends 6. The floor of 0 matters: a negative value would
    // mean that the whole body is sent.
    a.cutAfter = qMax(0, int(body.size()) - missing);
    return a;
}

TestHttpServer::Answer TestHttpServer::oversized(qint64 bytes, bool announced) {
    Answer a;
    a.body = QByteArray(bytes, '7');
    a.noLength = !announced;
    return a;
}

QByteArray TestHttpServer::garbage(int bytes) {
    QByteArray b(bytes, 0);
    // The fixed start makes the bytes repeat from run to run. It must not be zero, since shifts
    // and xors would then give zeros for ever.
    quint32 x = 2463534242u;
    for (char& c : b) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = char(x);
    }
    return b;
}

quint16 TestHttpServer::port() const { return m_server->serverPort(); }

QString TestHttpServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

void TestHttpServer::setAnswer(const QString& pathOrTarget, const Answer& answer) {
    m_answers.insert(pathOrTarget.toUtf8(), answer);
}

void TestHttpServer::setAnswer(const QString& pathOrTarget, const QByteArray& body, int status,
                               const QByteArray& contentType) {
    Answer a;
    a.status = status;
    a.body = body;
    a.headers.append({"Content-Type", contentType});
    setAnswer(pathOrTarget, a);
}

bool TestHttpServer::setFileAnswer(const QString& pathOrTarget, const QString& filePath,
                                   const QByteArray& contentType) {
    QFile f(filePath);
    if (!f.open(QIODevice::ReadOnly)) return false;
    // The file is read here, once: a later change to it does not show in the answer.
    setAnswer(pathOrTarget, f.readAll(), 200, contentType);
    return true;
}

void TestHttpServer::onReadable(QTcpSocket* s) {
    QByteArray& buf = m_buffers[s];
    buf += s->readAll();
    for (;;) {
        const int headEnd = static_cast<int>(buf.indexOf("\r\n\r\n"));
        if (headEnd < 0) return;
        // Splitting at the line feed leaves a carriage return on each line, which the trimming
        // below takes off.
        const QList<QByteArray> lines = buf.left(headEnd).split('\n');
        Request r;
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        r.method = first.value(0);
        r.target = first.value(1);
        const int q = static_cast<int>(r.target.indexOf('?'));
        r.path = q < 0 ? r.target : r.target.left(q);
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = static_cast<int>(lines[i].indexOf(':'));
            if (colon > 0)
                r.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        // A missing or unreadable length counts as 0, so the request ends with its blank line.
        const int length = r.headers.value("content-length", "0").toInt();
        // Nothing is taken from the buffer yet: the next bytes to arrive start the parse again
        // from the head.
        if (buf.size() < headEnd + 4 + length) return;   // the body is still coming
        r.body = buf.mid(headEnd + 4, length);
        buf.remove(0, headEnd + 4 + length);
        m_requests.append(r);
        respond(s, r);
    }
}

void TestHttpServer::respond(QTcpSocket* s, const Request& r) {
    Answer a;
    if (handler) a = handler(r);
    // An Answer starts with status 200, so a handler must set 0 itself to leave the request to the
    // table.
    if (!handler || a.status == 0) {
        if (m_answers.contains(r.target)) a = m_answers.value(r.target);
        else if (m_answers.contains(r.path)) a = m_answers.value(r.path);
        else {
            a = Answer{};
            a.status = 404;
            a.body = "not found";
        }
    }
    // The client may be gone before a delayed answer is due; the guarded pointer is null once the
    // socket is deleted.
    QPointer<QTcpSocket> sock(s);
    auto send = [sock, a] {
        if (!sock) return;
        if (a.drop) {
            sock->abort();
            return;
        }
        QByteArray out = "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + reason(a.status) + "\r\n";
        for (const auto& h : a.headers) out += h.first + ": " + h.second + "\r\n";
        // The length is that of the whole body even when cutAfter sends less, which is how the
        // client can tell that bytes are missing.
        if (!a.noLength) out += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
        out += "Connection: close\r\n\r\n";
        out += a.cutAfter >= 0 ? a.body.left(a.cutAfter) : a.body;
        sock->write(out);
        // Closes only after the bytes waiting have been written, unlike abort above.
        sock->disconnectFromHost();
    };
    if (a.delayMs > 0) QTimer::singleShot(a.delayMs, this, send);
    else send();
}

#pragma once
// A loopback HTTP server for the online tests: serves canned answers by path on
// 127.0.0.1 (port chosen by the system) and records every request it received.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <functional>

class QTcpServer;
class QTcpSocket;

class TestHttpServer : public QObject {
    Q_OBJECT
public:
    struct Answer {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;   // Content-Length is added
        QByteArray body;
        int delayMs = 0;       // answer only after this long (time-out tests)
        bool drop = false;     // close the connection without answering
        int cutAfter = -1;     // announce the whole length, send only this many bytes of the body, then close
        bool noLength = false; // send no Content-Length: the body ends when the connection closes
    };
    struct Request {
        QByteArray method;
        QByteArray target;     // path and query as sent: "/q?s=IBM"
        QByteArray path;       // without the query
        QHash<QByteArray, QByteArray> headers;   // names in lower case
        QByteArray body;
    };

    // Answers that fail on the way: the whole length announced but the last bytes never
    // sent; and a body of `bytes` bytes (more than a download may keep), its length
    // announced or not.
    static Answer cutShort(const QByteArray& body, int status = 200, int missing = 4);
    static Answer oversized(qint64 bytes, bool announced = true);
    // Bytes of no kind at all, the same on every run.
    static QByteArray garbage(int bytes);

    explicit TestHttpServer(QObject* parent = nullptr);
    ~TestHttpServer() override;

    quint16 port() const;
    // "http://127.0.0.1:<port>" + path.
    QString url(const QString& path = QString()) const;

    // Answers for a path: an exact match of path and query wins over the path alone.
    // Unknown paths get 404.
    void setAnswer(const QString& pathOrTarget, const Answer& answer);
    void setAnswer(const QString& pathOrTarget, const QByteArray& body, int status = 200,
                   const QByteArray& contentType = "text/html; charset=utf-8");
    // Serves a file (a fixture) as the body; false when it cannot be read.
    bool setFileAnswer(const QString& pathOrTarget, const QString& filePath,
                       const QByteArray& contentType = "text/html; charset=utf-8");
    // Computes answers instead of the table (when it returns status 0 the table is used).
    std::function<Answer(const Request&)> handler;

    QList<Request> requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

private:
    void onReadable(QTcpSocket* s);
    void respond(QTcpSocket* s, const Request& r);
    QTcpServer* m_server;
    QHash<QByteArray, Answer> m_answers;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<Request> m_requests;
};

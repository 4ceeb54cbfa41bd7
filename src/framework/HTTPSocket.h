#pragma once
// An HTTP client control over QNetworkAccessManager: asynchronous GET and POST with
// PageReceived, DownloadComplete and Error events on the main thread, GET into a file,
// and a blocking GET with a time-out.

#include "Control.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

class HTTPSocket : public QObject, public Control {
    Q_OBJECT
public:
    HTTPSocket(Window* w, const QString& name, int index = -1);
    explicit HTTPSocket(QObject* parent = nullptr);   // one that belongs to no window
    ~HTTPSocket() override;

    void SetRequestHeader(const QString& name, const QString& value);
    void ClearRequestHeaders();
    // Form fields sent by the next Post, url-encoded.
    void SetFormData(const QHash<QString, QString>& fields);
    void SetPostContent(const QByteArray& content, const QString& contentType);
    int Yield = 0;   // kept for callers that set it; events always come on the main thread

    void Get(const QString& url);
    void Post(const QString& url);
    // The body replaces the file (atomically, and a link there rather than its target)
    // only for a 2xx answer; DownloadComplete comes either way with the status.
    void GetToFile(const QString& url, const QString& path);
    // Waits up to timeoutSeconds for the page; returns the content ("" on error or time-out).
    // Raises no events; a time-out leaves ErrorCode() 4. timeoutSeconds <= 0 waits without limit.
    QByteArray SendSync(const QString& method, const QString& url, int timeoutSeconds);
    QByteArray GetSync(const QString& url, int timeoutSeconds) { return SendSync("GET", url, timeoutSeconds); }

    // The most an answer's body may hold, in bytes. The body is read as it arrives; an
    // answer that announces or brings more fails with TooLargeError and is not kept.
    // GetToFile allows FileMaxBodySize unless a size was set.
    void SetMaxBodySize(qint64 bytes) { m_maxBody = bytes; m_maxBodySet = true; }
    qint64 MaxBodySize() const { return m_maxBody; }
    static constexpr qint64 DefaultMaxBodySize = 4 * 1024 * 1024;
    static constexpr qint64 FileMaxBodySize = 16 * 1024 * 1024;

    // A time limit for each asynchronous request, in ms (0: none). A request that has not
    // finished by then is aborted and raises Error with code TimeoutError.
    void SetTimeout(int ms) { m_timeoutMs = ms; }
    int Timeout() const { return m_timeoutMs; }
    static constexpr int TimeoutError = 4;   // QNetworkReply::TimeoutError
    // Whether the system reports a network connection (true when it cannot tell).
    static bool NetworkAvailable();

    void Disconnect();             // aborts the request in flight
    bool IsBusy() const;
    // A form starting over has no request in flight: putting its state back aborts one.
    void SetFormState(const std::any& state) override;
    int HTTPStatusCode() const { return m_status; }
    int ErrorCode() const { return m_error; }
    QString PageHeader(const QString& name) const;

    // Events.
    std::function<void(const QString& url, int httpStatus, const QByteArray& content)> PageReceived;
    std::function<void(const QString& url, int httpStatus, const QString& path)> DownloadComplete;
    // Raised when no whole HTTP answer arrived: the code is a QNetworkReply::NetworkError
    // (1 connection refused, 2 closed before the whole body came, 3 host not found,
    // 4 time-out, ...), FileWriteError or TooLargeError. An answer that came whole, with
    // any HTTP status, 404 included, is a page, not an error.
    std::function<void(int code)> Error;
    static constexpr int FileWriteError = 1001;   // GetToFile could not write its file
    static constexpr int TooLargeError = 1002;    // the body is over MaxBodySize

private:
    void start(const QString& method, const QString& url, const QString& toFile);
    void finished(QNetworkReply* r);
    QNetworkReply* send(const QString& method, const QString& url);
    QByteArray collect(QNetworkReply* r);   // status, headers, error code and body
    void watchBody(QNetworkReply* r, qint64 cap);   // reads the body as it comes, within cap
    QByteArray m_body;
    qint64 m_maxBody = DefaultMaxBodySize;
    bool m_maxBodySet = false;
    bool m_tooLarge = false;
    QNetworkAccessManager* m_nam;
    QPointer<QNetworkReply> m_reply;
    QHash<QString, QString> m_headers;
    QByteArray m_postContent;
    QString m_postType;
    QString m_toFile;
    QHash<QByteArray, QByteArray> m_replyHeaders;
    int m_status = 0;
    int m_error = 0;
    int m_timeoutMs = 0;
    bool m_timedOut = false;
};

#include "framework/HTTPSocket.h"

#include "framework/Files.h"
#include "framework/ModalScope.h"
#include "framework/Window.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <algorithm>

namespace {
// Some quote and finance pages refuse clients that do not look like a browser.
const QByteArray kUserAgent = "Mozilla/5.0 (X11; Linux x86_64) Arbelo/3.0";
}

HTTPSocket::HTTPSocket(Window* w, const QString& name, int index)
    : QObject(w), Control(w, this, nullptr, name, index), m_nam(new QNetworkAccessManager(this)) {}

HTTPSocket::HTTPSocket(QObject* parent)
    : QObject(parent), Control(nullptr, this, nullptr, QString(), -1), m_nam(new QNetworkAccessManager(this)) {}

HTTPSocket::~HTTPSocket() { Disconnect(); }

void HTTPSocket::SetRequestHeader(const QString& name, const QString& value) { m_headers.insert(name, value); }

void HTTPSocket::ClearRequestHeaders() { m_headers.clear(); }

void HTTPSocket::SetFormData(const QHash<QString, QString>& fields) {
    // Every name and value is percent-encoded, so user text cannot add or break fields.
    QStringList keys = fields.keys();
    std::sort(keys.begin(), keys.end());
    QByteArray body;
    for (const QString& k : keys) {
        if (!body.isEmpty()) body += '&';
        body += QUrl::toPercentEncoding(k) + '=' + QUrl::toPercentEncoding(fields.value(k));
    }
    m_postContent = body;
    m_postType = QStringLiteral("application/x-www-form-urlencoded");
}

void HTTPSocket::SetPostContent(const QByteArray& content, const QString& contentType) {
    m_postContent = content;
    m_postType = contentType;
}

void HTTPSocket::Get(const QString& url) { start(QStringLiteral("GET"), url, QString()); }

void HTTPSocket::Post(const QString& url) { start(QStringLiteral("POST"), url, QString()); }

void HTTPSocket::GetToFile(const QString& url, const QString& path) { start(QStringLiteral("GET"), url, path); }

bool HTTPSocket::IsBusy() const { return m_reply && m_reply->isRunning(); }

QString HTTPSocket::PageHeader(const QString& name) const {
    return QString::fromUtf8(m_replyHeaders.value(name.toLatin1().toLower()));
}

void HTTPSocket::Disconnect() {
    if (!m_reply) return;
    QNetworkReply* r = m_reply;
    m_reply = nullptr;
    m_body.clear();
    r->disconnect(this);   // an aborted request raises no event
    r->abort();
    r->deleteLater();
}

void HTTPSocket::SetFormState(const std::any& state) {
    Control::SetFormState(state);
    Disconnect();
}

bool HTTPSocket::NetworkAvailable() {
    static const bool loaded = QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    QNetworkInformation* info = loaded ? QNetworkInformation::instance() : nullptr;
    return !info || info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

QNetworkReply* HTTPSocket::send(const QString& method, const QString& url) {
    Disconnect();
    m_timedOut = false;
    m_status = 0;
    m_error = 0;
    m_replyHeaders.clear();
    QNetworkRequest req{QUrl(url)};
    req.setHeader(QNetworkRequest::UserAgentHeader, kUserAgent);
    // The body comes as it is, never compressed: a compressed answer is unpacked on the
    // way, its announced length is dropped, and one cut short would pass as whole.
    req.setRawHeader("Accept-Encoding", "identity");
    for (auto it = m_headers.cbegin(); it != m_headers.cend(); ++it)
        req.setRawHeader(it.key().toLatin1(), it.value().toUtf8());
    if (method.compare(QLatin1String("POST"), Qt::CaseInsensitive) == 0) {
        if (!m_postType.isEmpty() && !m_headers.contains(QStringLiteral("Content-Type")))
            req.setHeader(QNetworkRequest::ContentTypeHeader, m_postType);
        return m_nam->post(req, m_postContent);
    }
    if (method.compare(QLatin1String("GET"), Qt::CaseInsensitive) == 0) return m_nam->get(req);
    return m_nam->sendCustomRequest(req, method.toLatin1(), m_postContent);
}

namespace {
// The errors Qt derives from an answer's HTTP status (401, 403, 404, 500, ...): the answer
// itself came, so it is a page. Every other error means the answer did not come whole.
bool statusError(QNetworkReply::NetworkError e) {
    const int code = static_cast<int>(e);
    return e == QNetworkReply::ProxyAuthenticationRequiredError || (code >= 201 && code <= 299) ||
           (code >= 401 && code <= 499);
}
}  // namespace

void HTTPSocket::watchBody(QNetworkReply* r, qint64 cap) {
    m_body.clear();
    m_tooLarge = false;
    auto over = [this, r] {
        m_tooLarge = true;
        m_body.clear();
        r->abort();   // finishes the reply; collect reports TooLargeError
    };
    // An answer that announces more than it may bring is refused before its body comes.
    connect(r, &QNetworkReply::metaDataChanged, this, [r, cap, over] {
        const QVariant length = r->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > cap && r->isRunning()) over();
    });
    connect(r, &QNetworkReply::readyRead, this, [this, r, cap, over] {
        if (m_tooLarge || !r->isOpen()) return;
        m_body += r->read(qMax<qint64>(0, cap + 1 - m_body.size()));
        if (m_body.size() > cap) over();
    });
}

QByteArray HTTPSocket::collect(QNetworkReply* r) {
    const QVariant status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    m_status = status.isValid() ? status.toInt() : 0;
    m_replyHeaders.clear();
    for (const auto& pair : r->rawHeaderPairs()) m_replyHeaders.insert(pair.first.toLower(), pair.second);
    QByteArray body = std::move(m_body);
    m_body.clear();
    if (r->isOpen()) body += r->readAll();   // an aborted reply is closed
    const QNetworkReply::NetworkError e = r->error();
    if (m_tooLarge) {
        m_tooLarge = false;
        m_error = TooLargeError;
    } else if (e != QNetworkReply::NoError && (m_status == 0 || !statusError(e))) {
        // No answer, or one cut short: the connection closed mid-body, or a protocol fault.
        m_error = static_cast<int>(e);
    } else {
        m_error = 0;
        // A body shorter than its announced length was cut, whatever the transport said.
        const QVariant length = r->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && body.size() < length.toLongLong())
            m_error = QNetworkReply::RemoteHostClosedError;
    }
    if (m_error != 0) {
        m_status = 0;
        return {};
    }
    return body;
}

void HTTPSocket::start(const QString& method, const QString& url, const QString& toFile) {
    QNetworkReply* r = send(method, url);
    m_reply = r;
    m_toFile = toFile;
    r->setProperty("requestedUrl", url);   // the events name the URL as the caller gave it
    watchBody(r, !toFile.isEmpty() && !m_maxBodySet ? FileMaxBodySize : m_maxBody);
    connect(r, &QNetworkReply::finished, this, [this, r] { finished(r); });
    if (m_timeoutMs > 0) {
        auto* limit = new QTimer(r);   // goes with the reply
        limit->setSingleShot(true);
        connect(limit, &QTimer::timeout, this, [this, r] {
            if (r != m_reply) return;
            m_timedOut = true;
            r->abort();   // finishes the reply, which reports the time-out
        });
        limit->start(m_timeoutMs);
    }
}

void HTTPSocket::finished(QNetworkReply* r) {
    if (r != m_reply) return;
    m_reply = nullptr;
    r->deleteLater();
    const QString url = r->property("requestedUrl").toString();
    const QByteArray body = collect(r);
    if (m_timedOut) {
        m_timedOut = false;
        m_status = 0;
        m_error = TimeoutError;
    }
    const QString path = m_toFile;
    m_toFile.clear();

    // Handlers may start another request or replace themselves: copy before calling,
    // and touch no member afterwards.
    if (m_error != 0) {
        auto onError = Error;
        if (onError) onError(m_error);
        return;
    }
    if (!path.isEmpty()) {
        if (m_status >= 200 && m_status < 300) {
            if (!ReplaceFile(path, body)) {
                m_error = FileWriteError;
                auto onError = Error;
                if (onError) onError(m_error);
                return;
            }
        }
        auto onDone = DownloadComplete;
        const int status = m_status;
        if (onDone) onDone(url, status, path);
        return;
    }
    auto onPage = PageReceived;
    const int status = m_status;
    if (onPage) onPage(url, status, body);
}

QByteArray HTTPSocket::SendSync(const QString& method, const QString& url, int timeoutSeconds) {
    m_toFile.clear();
    QNetworkReply* r = send(method, url);
    watchBody(r, m_maxBody);
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(r, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (timeoutSeconds > 0) limit.start(timeoutSeconds * 1000);
    if (!r->isFinished()) {
        const ModalScope scope;
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!r->isFinished()) {
        r->disconnect(&loop);
        r->disconnect(this);
        r->abort();
        r->deleteLater();
        m_body.clear();
        m_status = 0;
        m_error = QNetworkReply::TimeoutError;
        return {};
    }
    r->deleteLater();
    const QByteArray body = collect(r);
    return m_error != 0 ? QByteArray() : body;
}

/*
 * Turns the text of an update feed into a Feed, ranks a dotted version against three given
 * numbers, and builds the addresses for the feed and the website. ReadFeed gets each field through
 * ReturnValue.
 */
#include "prefs/UpdateCheck.h"

#include "app/App.h"
#include "framework/Files.h"
#include "framework/Values.h"
#include "online/Hosts.h"

#include <QRegularExpression>
#include <QUrl>

namespace updatecheck {

// Plain text search, not XML parsing: the first exact <name> counts, so a tag with attributes
// isn't found, and entities stay undecoded. A missing tag and an empty element both give an empty
// string.
QString ReturnValue(const QString& text, const QString& name) {
    const QString start = QLatin1Char('<') + name + QLatin1Char('>');
    const QString end = QStringLiteral("</") + name + QLatin1Char('>');
    const qsizetype at = text.indexOf(start);
    if (at < 0) return QString();
    const qsizetype first = at + start.size();
    const qsizetype stop = text.indexOf(end, first);
    if (stop < 0) return QString();
    return text.mid(first, stop - first);
}

// Fills feed even when it returns false, which means the version doesn't start with a digit. Free
// needs exactly "Yes"; it isn't trimmed.
bool ReadFeed(const QByteArray& content, Feed& feed) {
    const QString text = DecodeText(content, ByteOrderMark::SetAside);
    feed.version = ReturnValue(text, QStringLiteral("CurrentVersion")).trimmed();
    feed.description = ReturnValue(text, QStringLiteral("Description"));
    feed.free = ReturnValue(text, QStringLiteral("Free")) == QLatin1String("Yes");
    feed.downloadURL = ReturnValue(text, QStringLiteral("DownloadURLOSX")).trimmed();
    static const QRegularExpression leadingNumber(QStringLiteral("^\\d"));
    return leadingNumber.match(feed.version).hasMatch();
}

// Negative when version is older than the given numbers, positive when newer. Missing fields count
// as 0, so "2.1" equals 2, 1, 0; a fourth field is ignored.
int CompareVersion(const QString& version, int major, int minor, int bug) {
    const QStringList fields = version.split(QLatin1Char('.'));
    const int mine[3] = {major, minor, bug};
    for (int i = 0; i < 3; ++i) {
        const int theirs = i < fields.size() ? ValInt(fields[i]) : 0;
        if (theirs != mine[i]) return theirs < mine[i] ? -1 : 1;
    }
    return 0;
}

QString ProgramVersion() {
    return QStringLiteral("%1.%2.%3").arg(App::MajorVersion).arg(App::MinorVersion).arg(App::BugVersion);
}

// Strict parsing rejects malformed text; file: addresses and those without a host fail too.
bool IsWebAddress(const QString& url) {
    const QUrl u(url, QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    return u.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !u.host().isEmpty();
}

QString FeedURL() {
    return online::HostURL(QStringLiteral("update")) + QStringLiteral("/updates/update3.xml");
}

QString WebsiteURL() {
    return online::HostURL(QStringLiteral("maker-website")) + QLatin1Char('/');
}

}  // namespace updatecheck

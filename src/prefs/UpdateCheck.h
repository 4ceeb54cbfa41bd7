#pragma once
// Reading the maker's update feed and comparing its version with the program's own.

#include <QByteArray>
#include <QString>

namespace updatecheck {

// The text between the first <name> and the first </name> after it; "" when either tag
// is missing.
QString ReturnValue(const QString& text, const QString& name);

struct Feed {
    QString version;       // CurrentVersion as served
    QString description;
    bool free = false;     // Free is "Yes"
    QString downloadURL;   // DownloadURLOSX
};

// The feed's elements; false when it names no current version (an error page, say).
bool ReadFeed(const QByteArray& content, Feed& feed);

// The version text against major.minor.bug: <0 older, 0 the same, >0 newer. Fields are
// read leniently (missing or non-numeric ones are 0); a fourth field and later ones are
// ignored, so "3.1" and "3.1.0.7" both equal 3.1.0.
int CompareVersion(const QString& version, int major, int minor, int bug);

// The program's version as "major.minor.bug".
QString ProgramVersion();

// Whether an address from the feed may be handed to the browser: absolute http or https
// with a host.
bool IsWebAddress(const QString& url);

// The feed's address and the maker's home page, from the host table.
QString FeedURL();
QString WebsiteURL();

}  // namespace updatecheck

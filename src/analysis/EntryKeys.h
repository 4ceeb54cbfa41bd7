#pragma once
// Keys and blank texts as the analysis window's entry handlers read them.

#include <QChar>
#include <QString>

// Return (13) and Enter (3); a line feed counts as Return too.
inline bool IsReturnKey(const QString& key) {
    return key == QLatin1String("\r") || key == QLatin1String("\n") || key == QString(QChar(3));
}
inline bool IsTabKey(const QString& key) { return key == QLatin1String("\t"); }
// Fields and cells hold a single blank where they have no value.
inline bool EmptyOrBlank(const QString& t) { return t.isEmpty() || t == QLatin1String(" "); }

#pragma once
// What the user is told of a failure of the library in use, as far as the test knows it: the
// start naming the file (by its own path, however it was reached) up to the reason.

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace arbelotest {

inline QString libraryFailure(const QString& path) {
    return QStringLiteral("The Stock Library \"") + QDir::toNativeSeparators(QFileInfo(path).canonicalFilePath()) +
           QStringLiteral("\" could not be used: ");
}

// Another program's lock on the library in use, as every command tells it.
inline QString libraryInUse(const QString& path) {
    return QStringLiteral("The Stock Library \"") + QDir::toNativeSeparators(QFileInfo(path).canonicalFilePath()) +
           QStringLiteral("\" is in use by another program.");
}

// What a failed save of an analysis window leaves.
inline const QString kStudyKept = QStringLiteral("Nothing was saved: the study stays in its window as it is.");

// What a library found unusable (damaged, another file in its place) is told with.
inline const QString kWrittenNoMore = QStringLiteral(
    " Nothing more is written into it: to go on, choose another library in Preferences, or put a whole copy of it "
    "back in its place.");

}  // namespace arbelotest

/*
 * Keeps the table of document types and turns lists of type names into extensions, on which the
 * dialog filter and the check of a path both rest. Until Init has run, no name yields an
 * extension, so the filter is empty and every path is refused.
 */
#include "app/FileTypes.h"

#include <QFileInfo>

namespace {
QVector<FileType> g_types;
}

void FileTypes::Init() {
    g_types = {
        {QStringLiteral("application/text"), QStringLiteral(".ssg"), QStringLiteral("SSGS"), QStringLiteral("VELK")},
        {QStringLiteral("Binary"), QStringLiteral(".ssg"), QStringLiteral("BINA"), QStringLiteral("VELK")},
        {QStringLiteral("application/ssg"), QStringLiteral(".ssg"), QStringLiteral("SSGS"), QStringLiteral("VELK")},
        {QStringLiteral("application/rsd"), QStringLiteral(".rsd"), QStringLiteral("BINA"), QStringLiteral("VELK")},
    };
}

const QVector<FileType>& FileTypes::All() {
    return g_types;
}

const FileType* FileTypes::Applicationrsd() {
    // Index 3 is the place of "application/rsd" in Init's list; a change to the order or length of
    // that list must be matched here.
    return g_types.size() == 4 ? &g_types[3] : nullptr;
}

QStringList FileTypes::Extensions(const QString& typeNames) {
    QStringList exts;
    for (const QString& name : typeNames.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        for (const FileType& t : g_types)
            if (t.Name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
                for (const QString& e : t.Extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
                    const QString bare = e.startsWith(QLatin1Char('.')) ? e.mid(1) : e;
                    // "application/text;application/ssg" names two types with ".ssg", and this
                    // keeps a single "ssg".
                    if (!exts.contains(bare)) exts.append(bare);
                }
    return exts;
}

QString FileTypes::DialogFilter(const QString& typeNames) {
    const QStringList exts = Extensions(typeNames);
    if (exts.isEmpty()) return QString();
    QStringList globs;
    for (const QString& e : exts) globs.append(QStringLiteral("*.") + e);
    // "ssg" and "rsd" together give "Documents (*.ssg *.rsd)".
    const QString label = exts.size() == 1 && exts.first() == QLatin1String("ssg") ? QStringLiteral("SSG document")
                          : exts.size() == 1 && exts.first() == QLatin1String("rsd") ? QStringLiteral("Stock library")
                                                                                     : QStringLiteral("Documents");
    return label + QStringLiteral(" (") + globs.join(QLatin1Char(' ')) + QLatin1Char(')');
}

bool FileTypes::Accepts(const QString& typeNames, const QString& path) {
    // suffix() is what follows the last dot, so "a.b.SSG" is tested as "SSG" and matches "ssg".
    return Extensions(typeNames).contains(QFileInfo(path).suffix(), Qt::CaseInsensitive);
}

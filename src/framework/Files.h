#pragma once
// Folders and whole-file text I/O.

#include <QByteArray>
#include <QString>

// The user's Preferences folder (created when missing) and Documents folder.
QString PreferencesFolder();
QString DocumentsFolder();
// The program's resource folder: "Resources" beside the executable (or $ARBELO_RESOURCES).
QString ResourcesFolder();

// Reads a whole file; false when it is missing or unreadable.
bool ReadTextFile(const QString& path, QString& text);
bool ReadBinaryFile(const QString& path, QByteArray& bytes);
// Replaces a whole file atomically (written to a temporary file, then renamed), so a
// failed write never leaves a half-written file; false on failure.
bool WriteTextFile(const QString& path, const QString& text);
bool WriteBinaryFile(const QString& path, const QByteArray& bytes);

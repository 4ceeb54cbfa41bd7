#pragma once
// Folders and whole-file text I/O.

#include <QByteArray>
#include <QString>

// The user's Preferences folder (created when missing) and Documents folder.
QString PreferencesFolder();
QString DocumentsFolder();
// The program's resource folder: "Resources" beside the executable (or $ARBELO_RESOURCES).
QString ResourcesFolder();

// Reads a whole file; false when it is missing, unreadable or not a regular file (a pipe
// or a device would never end, or block the program until something writes to it). Text
// that is not valid UTF-8 is read as Latin-1, so that no character is lost.
bool ReadTextFile(const QString& path, QString& text);
bool ReadBinaryFile(const QString& path, QByteArray& bytes);
// Replaces a whole file atomically (written to a temporary file, then renamed), so a
// failed write never leaves a half-written file; false on failure.
bool WriteTextFile(const QString& path, const QString& text);
bool WriteBinaryFile(const QString& path, const QByteArray& bytes);

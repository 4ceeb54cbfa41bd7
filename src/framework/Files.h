#pragma once
// Folders and whole-file text I/O.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QObject;

// The user's Preferences folder (created when missing) and Documents folder.
QString PreferencesFolder();
QString DocumentsFolder();
// The program's resource folder: "Resources" beside the executable (or $ARBELO_RESOURCES).
QString ResourcesFolder();

// Stored text as its letters, wherever it was stored (a file, a library column), each line
// by itself: UTF-8 when the line's bytes are valid UTF-8, whatever characters they hold;
// else Windows-1252, as older programs wrote their letters, curly quotes, dashes and euro
// signs. Every byte reads as some character, so nothing is dropped, and every line break
// stays where it was.
QString DecodeText(QByteArrayView bytes);
// Whether the bytes are valid UTF-8, as DecodeText takes them.
bool IsUtf8(QByteArrayView bytes);

// Reads a whole file; false when it is missing, unreadable or not a regular file (a pipe
// or a device would never end, or block the program until something writes to it). The
// text is read by DecodeText, without the byte order mark some editors put first.
bool ReadTextFile(const QString& path, QString& text);
bool ReadBinaryFile(const QString& path, QByteArray& bytes);
// Replaces a whole file atomically (written to a temporary file, then renamed), so a
// failed write (a full disk included) never leaves an empty or half-written file in the
// old one's place; false on failure, with the system's reason in *why.
bool WriteTextFile(const QString& path, const QString& text, QString* why = nullptr);
bool WriteBinaryFile(const QString& path, const QByteArray& bytes);
// Like WriteBinaryFile, for a file only its owner may read and write (it holds log-ins),
// from its first byte on. False with the system's reason in *why.
bool WritePrivateFile(const QString& path, const QByteArray& bytes, QString* why = nullptr);
// Like WriteBinaryFile, but a link standing at path is replaced by the file, never
// written through.
bool ReplaceFile(const QString& path, const QByteArray& bytes);

// A file of the program's own in the temporary folder (a chart copy, a page to show): it
// lives in a folder made for this run that only the user may enter, in a subfolder of
// its owner (a window) that goes when the owner does, so nobody else can plant a file or
// a link there and two windows never share a name. `name` counts as a bare file name; a
// link standing at the path is removed. Empty when no such folder can be made.
QString OwnTempFile(QObject* owner, const QString& name);

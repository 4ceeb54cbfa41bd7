#pragma once
// Folders and whole-file text I/O.

#include <QByteArray>
#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

#include <functional>

class QObject;

// The user's Preferences folder (created when missing) and Documents folder.
QString PreferencesFolder();
QString DocumentsFolder();
// The program's resource folder: "Resources" beside the executable (or $ARBELO_RESOURCES).
QString ResourcesFolder();

// What a byte order mark that begins the bytes is. A text received whole (an answer, a page,
// a file read) may begin with one that only says it is UTF-8: it is set aside, so that the
// first figure or symbol reads as the rest do. In a text the program stored itself (a
// library column) it is a character like any other: what was stored is read.
enum class ByteOrderMark { SetAside, Kept };
// A text as its letters, wherever it came from (a file, an answer, a library column), each
// line by itself: UTF-8 when the line's bytes are valid UTF-8, whatever characters they hold;
// else Windows-1252, as older programs wrote their letters, curly quotes, dashes and euro
// signs. Every byte reads as some character, so nothing is dropped, and every line break
// stays where it was. The one reader of text bytes: every text received goes through it.
QString DecodeText(QByteArrayView bytes, ByteOrderMark mark);
// Whether the bytes are valid UTF-8, as DecodeText takes them.
bool IsUtf8(QByteArrayView bytes);
// How many UTF-16 units DecodeText gives for the bytes (the mark kept), without making the text.
qsizetype DecodedSize(QByteArrayView bytes);

// Reads a whole file; false when it is missing, unreadable or not a regular file (a pipe
// or a device would never end, or block the program until something writes to it). The
// text is read by DecodeText, past the byte order mark some editors put first.
bool ReadTextFile(const QString& path, QString& text);
bool ReadBinaryFile(const QString& path, QByteArray& bytes);
// Replaces a whole file in one step (FileReplacement), so a failed write (a full disk
// included) or a program stopped midway never leaves an empty or half-written file in the
// old one's place; false on failure, with the system's reason in *why.
bool WriteTextFile(const QString& path, const QString& text, QString* why = nullptr);
bool WriteBinaryFile(const QString& path, const QByteArray& bytes);
// Like WriteBinaryFile, for a file only its owner may read and write (it holds log-ins),
// from its first byte on. False with the system's reason in *why.
bool WritePrivateFile(const QString& path, const QByteArray& bytes, QString* why = nullptr);
// Like WriteBinaryFile, but a link standing at path is replaced by the file, never
// written through.
bool ReplaceFile(const QString& path, const QByteArray& bytes);

// A path in `folder` for a hidden file of this process's own, made there beside the user's
// and removed or renamed before the process ends: ".arbelo-<process>" followed by `tail`
// (".making", "-1a2b3c4d.part"). So a file that a run stopped midway left is known for a
// leftover, and one of a copy of the program still running for that copy's (ClearLeftovers).
// A folder other than those every start sweeps is remembered where the next start looks
// (ClearLeftoversAtStart), before the file is made.
QString OwnHiddenPath(const QString& folder, const QString& tail);
// The tails of the hidden files the program makes, and no others: a library being made, a
// probe whether a folder takes a file (a QTemporaryFile template: six letters or digits), and
// a file being saved ("-" and eight hex digits at random, then ".part").
inline const QString kMakingTail = QStringLiteral(".making");
inline const QString kProbeTail = QStringLiteral("-XXXXXX.probe");
QString OwnPartTail();
// Removes from `folder` the hidden files (OwnHiddenPath) that a run of the program stopped
// midway left, by the names it makes alone (a file named like them that it did not make
// stays): a library being made or a file being saved, each with what SQLite keeps beside a
// database ("-journal", "-wal", "-shm"), and a probe. Never one of a process still running: a copy of the program
// may be writing it. This process's own are removed only while it has named none (they are
// then a run's before it that had its number).
void ClearLeftovers(const QString& folder);
// What a start sweeps (ClearLeftovers): the preferences folder, Documents, and every folder
// a run stopped midway made a hidden file in, as its record in the preferences folder names
// them. A record is removed once its folders are swept; a folder not there now (a drive
// taken out) is kept for the next start, in this process's record, a bounded few.
void ClearLeftoversAtStart();

// A file made to take the place of the one at `path` in one step: it is made beside that
// file under a name of its own and renamed over it once complete and on the disk, so that
// whatever stops the program (a kill, a power loss) the path holds the old file or the new
// one, whole, never neither. A file replaced keeps its permissions. A link at `path` leads
// to the file replaced, or with `replaceLink` is itself replaced. What was made and not put
// in place goes with the object.
class FileReplacement {
public:
    explicit FileReplacement(const QString& path, bool replaceLink = false);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Makes the new file, empty; `mode` gives it these permissions from its first byte on,
    // in place of the old file's. False, with the reason in *why, when the path is a folder
    // or a device, the file there may not be written, or its folder takes no new file.
    bool Create(QString* why, QFileDevice::Permissions mode = {});
    // The new file, to be written and closed before Commit.
    QString Made() const { return m_made; }
    // Puts the new file in place: its bytes kept on the disk, then one rename over the path.
    // False, with the system's reason in *why: the file at the path is then as it was.
    bool Commit(QString* why);

private:
    QString m_target;
    QString m_made;
    bool m_replaceLink;
};
// For tests: called just before the rename that puts a new file in place.
void SetFileReplacementHook(std::function<void(const QString& made, const QString& path)> hook);

// What stands at a path, to tell later whether it is still that file, unchanged.
struct FileStamp {
    bool exists = false;
    quint64 device = 0, inode = 0;
    qint64 size = 0, modified = 0;   // modified: nanoseconds
    static FileStamp Of(const QString& path);
    bool operator==(const FileStamp&) const = default;
};

// A file of the program's own in the temporary folder (a chart copy, a page to show): it
// lives in a folder made for this run that only the user may enter, in a subfolder of
// its owner (a window) that goes when the owner does, so nobody else can plant a file or
// a link there and two windows never share a name. `name` counts as a bare file name; a
// link standing at the path is removed. Empty when no such folder can be made.
QString OwnTempFile(QObject* owner, const QString& name);

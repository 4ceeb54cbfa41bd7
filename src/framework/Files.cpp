#include "framework/Files.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <memory>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

QString ensured(const QString& path) {
    QDir().mkpath(path);
    return path;
}

std::filesystem::path fsPath(const QString& path) { return std::filesystem::path(path.toStdU16String()); }

std::function<void(const QString&, const QString&)>& replacementHook() {
    static std::function<void(const QString&, const QString&)> hook;
    return hook;
}
// Set while the program writes a file of its own bookkeeping (the record of folders): a
// test's hook is on the files the user's commands write, and never sees it.
thread_local bool t_bookkeeping = false;

// Replaces the file at path with bytes (FileReplacement). `mode`, when given, is the file's
// from its first byte. False, with the system's reason in *why, when anything failed: the
// old file is then as it was and nothing of the attempt is left.
bool writeAtomically(const QString& path, const QByteArray& bytes, QString* why = nullptr,
                     QFileDevice::Permissions mode = {}, bool replaceLink = false) {
    FileReplacement replacement(path, replaceLink);
    QString reason;
    const auto fail = [&](const QString& r) {
        if (why) *why = r;
        return false;
    };
    if (!replacement.Create(&reason, mode)) return fail(reason);
    QFile f(replacement.Made());
    if (!f.open(QIODevice::WriteOnly)) return fail(f.errorString());
    // A small write only fills the buffer and a full disk shows itself when it is flushed.
    // A write the disk stopped part way comes back without a reason of its own: the
    // system's is kept.
    errno = 0;
    if (f.write(bytes) != bytes.size() || !f.flush()) return fail(errno ? qt_error_string(errno) : f.errorString());
    f.close();
    return replacement.Commit(why);
}

// The folder of this run in the system's temporary folder: a fresh name made with mode
// 0700, so nothing in it belongs to anyone else. Made again should it vanish; removed,
// with everything in it, when the program ends.
QString runTempFolder() {
    static std::unique_ptr<QTemporaryDir> dir;
    if (!dir || !dir->isValid() || !QFileInfo(dir->path()).isDir())
        dir = std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath(QStringLiteral("Arbelo-XXXXXX")));
    return dir->isValid() ? dir->path() : QString();
}

}  // namespace

QString PreferencesFolder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty()) base = QDir::homePath() + "/.config";
    return ensured(base + "/Arbelo");
}

QString DocumentsFolder() {
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty()) docs = QDir::homePath() + "/Documents";
    return ensured(docs);
}

QString ResourcesFolder() {
    const QString env = qEnvironmentVariable("ARBELO_RESOURCES");
    if (!env.isEmpty()) return QDir::cleanPath(env);
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/Resources");
}

bool ReadBinaryFile(const QString& path, QByteArray& bytes) {
    if (!QFileInfo(path).isFile())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    bytes = f.readAll();
    return f.error() == QFileDevice::NoError;
}

namespace {
// Windows-1252's characters for 0x80 to 0x9F; its five unassigned bytes keep the control
// character Latin-1 gives them. Every other byte is its Latin-1 character.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString fromCp1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = b >= 0x80 && b <= 0x9F ? kCp1252High[b - 0x80] : char16_t(b);
    }
    return text;
}
}  // namespace

bool IsUtf8(QByteArrayView bytes) { return bytes.isValidUtf8(); }

qsizetype DecodedSize(QByteArrayView bytes) {
    // DecodeText's reading a line at a time (a text that is UTF-8 as a whole is UTF-8 in each
    // line, and the other way round): a UTF-8 line gives a unit for each character, two for
    // one beyond the 16-bit range; any other line a unit for each byte, as does each break.
    const char* p = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype units = 0;
    for (qsizetype from = 0; from < size;) {
        qsizetype end = from;
        while (end < size && p[end] != '\r' && p[end] != '\n') ++end;
        const QByteArrayView line(p + from, end - from);
        if (line.isValidUtf8()) {
            for (const char c : line) units += ((uchar(c) & 0xC0) != 0x80) + (uchar(c) >= 0xF0);
        } else {
            units += line.size();
        }
        for (; end < size && (p[end] == '\r' || p[end] == '\n'); ++end) ++units;
        from = end;
    }
    return units;
}

QString DecodeText(QByteArrayView bytes, ByteOrderMark mark) {
    // Set aside as bytes, before anything is read: a first line that is no UTF-8 after it
    // then shows no "ï»¿" either.
    if (mark == ByteOrderMark::SetAside && bytes.startsWith("\xEF\xBB\xBF")) bytes = bytes.sliced(3);
    // A mark kept is a character of the text like any other: what was stored is read.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) return text;
    // Two programs (or two versions) writing one text may each have used their own
    // encoding, a line at a time: each line is read by itself. Line breaks are the same
    // bytes in both encodings and no UTF-8 letter holds them, so the text splits at them.
    text.clear();
    text.reserve(bytes.size());
    const char* p = bytes.data();
    const qsizetype size = bytes.size();
    qsizetype from = 0;
    while (from < size) {
        qsizetype end = from;
        while (end < size && p[end] != '\r' && p[end] != '\n') ++end;
        const QByteArrayView line(p + from, end - from);
        if (line.isValidUtf8()) {
            QStringDecoder lineUtf8(QStringDecoder::Utf8,
                                    QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
            text += lineUtf8.decode(line);
        } else {
            text += fromCp1252(line);
        }
        for (; end < size && (p[end] == '\r' || p[end] == '\n'); ++end) text += QLatin1Char(p[end]);
        from = end;
    }
    return text;
}

bool ReadTextFile(const QString& path, QString& text) {
    QByteArray bytes;
    if (!ReadBinaryFile(path, bytes)) return false;
    text = DecodeText(bytes, ByteOrderMark::SetAside);
    return true;
}

bool WriteTextFile(const QString& path, const QString& text, QString* why) {
    return writeAtomically(path, text.toUtf8(), why);
}

bool WriteBinaryFile(const QString& path, const QByteArray& bytes) { return writeAtomically(path, bytes); }

bool WritePrivateFile(const QString& path, const QByteArray& bytes, QString* why) {
    return writeAtomically(path, bytes, why, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool ReplaceFile(const QString& path, const QByteArray& bytes) { return writeAtomically(path, bytes, nullptr, {}, true); }

FileReplacement::FileReplacement(const QString& path, bool replaceLink) : m_target(path), m_replaceLink(replaceLink) {
    const QFileInfo info(path);
    if (!replaceLink && info.isSymLink()) m_target = info.exists() ? info.canonicalFilePath() : info.symLinkTarget();
}

FileReplacement::~FileReplacement() {
    if (!m_made.isEmpty()) QFile::remove(m_made);
}

namespace {
std::atomic<bool> g_ownHiddenNamed{false};

bool processLives(qint64 pid) {
#ifdef Q_OS_UNIX
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
#else
    return pid > 0;   // no way to tell here: kept
#endif
}

// The folders every start sweeps whatever the records say.
QStringList startFolders() { return {PreferencesFolder(), DocumentsFolder()}; }

// The record of the folders, other than those every start sweeps, in which this process
// made hidden files, so that the next start sweeps them should it be stopped:
// ".arbelo-<process>.folders" in the preferences folder, each folder's name ended by a NUL
// (no path holds one). One record a process, written by that process alone and in one
// step, so that copies of the program running together never lose each other's.
constexpr qsizetype kMaxRemembered = 64;
const QString kRecordTail = QStringLiteral(".folders");

struct Remembered {
    QString record;         // its path: it follows the preferences folder (a test moves it)
    QStringList folders;    // in the order remembered
    bool written = false;   // the record of this process's number at `record` is this run's
};
QMutex g_rememberedLock;
Remembered& remembered() {
    static Remembered r;
    return r;
}
// The record of this process, reset when the preferences folder is another.
Remembered& rememberedAt(const QString& preferences) {
    Remembered& r = remembered();
    const QString record = QDir(preferences).filePath(QStringLiteral(".arbelo-") +
                                                      QString::number(QCoreApplication::applicationPid()) + kRecordTail);
    if (r.record != record) r = Remembered{record, {}, false};
    return r;
}

QStringList readRecord(const QString& path) {
    QByteArray bytes;
    if (!ReadBinaryFile(path, bytes)) return {};
    QStringList folders;
    for (const QByteArray& name : bytes.split('\0'))
        if (!name.isEmpty()) folders << QFile::decodeName(name);
    return folders;
}

// Puts `folders` in this process's record; the record stays as it was when that fails.
bool writeRecord(Remembered& r, const QStringList& folders) {
    QByteArray bytes;
    for (const QString& f : folders) bytes += QFile::encodeName(f) + '\0';
    t_bookkeeping = true;
    const bool written = writeAtomically(r.record, bytes);
    t_bookkeeping = false;
    if (written) {
        r.folders = folders;
        r.written = true;
    }
    return written;
}

void rememberFolder(const QString& folder) {
    // The record's own part is made in the preferences folder, which every start sweeps.
    if (t_bookkeeping) return;
    // As the file is made there: "a/link/.." is not "a" when it passes a link.
    const QString path = QDir(folder).absolutePath();
    const QStringList swept = startFolders();
    for (const QString& f : swept)
        if (QDir::cleanPath(f) == QDir::cleanPath(path)) return;
    QMutexLocker lock(&g_rememberedLock);
    Remembered& r = rememberedAt(swept.front());
    if (r.folders.contains(path)) return;
    QStringList folders = r.folders;
    // A record of this process's number that is not this run's is one of a run before it
    // with that number, not yet swept: its folders stay named.
    if (!r.written)
        for (const QString& f : readRecord(r.record))
            if (!folders.contains(f)) folders << f;
    folders << path;
    // Kept bounded: the oldest folders that hold nothing of this process are done with.
    const QStringList mine{QStringLiteral(".arbelo-") + QString::number(QCoreApplication::applicationPid()) +
                           QStringLiteral("[.-]*")};
    for (qsizetype i = 0; folders.size() > kMaxRemembered && i < folders.size() - 1;) {
        if (QDir(folders[i]).entryList(mine, QDir::Files | QDir::Hidden | QDir::System).isEmpty())
            folders.removeAt(i);
        else
            ++i;
    }
    writeRecord(r, folders);   // not written (a full disk): tried again with the next file
}
}  // namespace

QString OwnPartTail() {
    return QStringLiteral("-%1.part").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

QString OwnHiddenPath(const QString& folder, const QString& tail) {
    g_ownHiddenNamed = true;
    rememberFolder(folder);
    return QDir(folder).filePath(QStringLiteral(".arbelo-") + QString::number(QCoreApplication::applicationPid()) + tail);
}

void ClearLeftovers(const QString& folder) {
    // Only the names the program makes (kMakingTail, kProbeTail, OwnPartTail): a file of
    // another's named like them is not ours to remove.
    static const QRegularExpression own(QStringLiteral(
        "^\\.arbelo-(\\d+)(?:(?:\\.making|-[0-9a-f]{8}\\.part)(?:-journal|-wal|-shm)?|-[0-9A-Za-z]{6}\\.probe)$"));
    const qint64 self = QCoreApplication::applicationPid();
    const bool selfBusy = g_ownHiddenNamed;
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral(".arbelo-*")}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = own.match(name);
        if (!m.hasMatch()) continue;
        const qint64 pid = m.captured(1).toLongLong();
        if (pid == self ? !selfBusy : !processLives(pid)) QFile::remove(dir.filePath(name));
    }
}

void ClearLeftoversAtStart() {
    const QStringList swept = startFolders();
    for (const QString& folder : swept) ClearLeftovers(folder);
    QMutexLocker lock(&g_rememberedLock);
    Remembered& r = rememberedAt(swept.front());
    static const QRegularExpression named(QStringLiteral("^\\.arbelo-(\\d+)\\.folders$"));
    const qint64 self = QCoreApplication::applicationPid();
    const QDir preferences(swept.front());
    QStringList done, absent;
    for (const QString& name :
         preferences.entryList({QStringLiteral(".arbelo-*") + kRecordTail}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch m = named.match(name);
        if (!m.hasMatch()) continue;
        // A copy of the program still running sweeps its own folders when it is next started.
        const qint64 pid = m.captured(1).toLongLong();
        if (pid == self ? r.written : processLives(pid)) continue;
        const QString record = preferences.filePath(name);
        for (const QString& folder : readRecord(record)) {
            if (QFileInfo(folder).isDir()) ClearLeftovers(folder);
            else if (!absent.contains(folder)) absent << folder;
        }
        done << record;
    }
    if (!absent.isEmpty()) {
        // Named in this process's record before the others go, so that a stop between
        // loses none; beyond the bound, those of this run are kept first.
        QStringList folders = absent;
        for (const QString& f : r.folders)
            if (!folders.contains(f)) folders << f;
        if (folders.size() > kMaxRemembered) folders = folders.mid(folders.size() - kMaxRemembered);
        if (!writeRecord(r, folders)) return;   // the records stay for the next start
    }
    for (const QString& record : done)
        if (record != r.record || !r.written) QFile::remove(record);
}

bool FileReplacement::Create(QString* why, QFileDevice::Permissions mode) {
    const auto fail = [why](const QString& reason) {
        if (why) *why = reason;
        return false;
    };
    const QFileInfo target(m_target);
    // A link to be replaced is no file of the user's: nothing of what it leads to is asked.
    const bool old = target.exists() && !(m_replaceLink && target.isSymLink());
    if (old && target.isDir()) return fail(QStringLiteral("it is a folder"));
    // A device or a pipe is no file to be replaced: a rename would put a file in its place.
    if (old && !target.isFile()) return fail(QStringLiteral("it is not a file"));
    if (old && !target.isWritable()) return fail(qt_error_string(EACCES));
    const QFileDevice::Permissions keep = mode ? mode
                                          : old   ? target.permissions()
                                                  : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                      QFileDevice::ReadOther | QFileDevice::WriteOther;
    const QDir folder = target.absoluteDir();
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString made = OwnHiddenPath(folder.path(), OwnPartTail());
        QFile f(made);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly, keep)) {
            m_made = made;
            // Made under the user's file mask: the old file's permissions are put back whole.
            if (old && !mode && !f.setPermissions(keep)) return fail(f.errorString());
            return true;
        }
        if (!f.exists()) return fail(f.errorString());
    }
    return fail(qt_error_string(EEXIST));
}

bool FileReplacement::Commit(QString* why) {
    const auto fail = [why](int error) {
        if (why) *why = qt_error_string(error);
        return false;
    };
    if (m_made.isEmpty()) return fail(ENOENT);
#ifdef Q_OS_UNIX
    // The bytes reach the disk before the name does, so that a power loss after the rename
    // finds them there. A disk that took them and fails them later (a network disk, a quota)
    // says so now.
    const int fd = ::open(QFile::encodeName(m_made).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(errno);
    const int synced = ::fdatasync(fd);
    const int error = errno;
    ::close(fd);
    if (synced != 0 && error != EINVAL && error != ENOTSUP) return fail(error);
#endif
    if (const auto& hook = replacementHook(); hook && !t_bookkeeping) hook(m_made, m_target);
    std::error_code ec;
    std::filesystem::rename(fsPath(m_made), fsPath(m_target), ec);
    if (ec) return fail(ec.value());
    m_made.clear();
    return true;
}

void SetFileReplacementHook(std::function<void(const QString& made, const QString& path)> hook) {
    replacementHook() = std::move(hook);
}

FileStamp FileStamp::Of(const QString& path) {
    FileStamp s;
#ifdef Q_OS_UNIX
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return s;
    s.exists = true;
    s.device = quint64(st.st_dev);
    s.inode = quint64(st.st_ino);
    s.size = qint64(st.st_size);
    s.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
#else
    const QFileInfo info(path);
    if (!info.exists()) return s;
    s.exists = true;
    s.size = info.size();
    s.modified = info.lastModified().toMSecsSinceEpoch() * 1000000;
#endif
    return s;
}

QString OwnTempFile(QObject* owner, const QString& name) {
    const QString run = runTempFolder();
    if (run.isEmpty()) return {};
    QString folder = run;
    if (owner) {
        static int owners = 0;
        const char* key = "ownTempFolder";
        folder = owner->property(key).toString();
        if (folder.isEmpty() || !folder.startsWith(run + QLatin1Char('/'))) {
            folder = QDir(run).filePath(QString::number(++owners));
            owner->setProperty(key, folder);
            QObject::connect(owner, &QObject::destroyed, [folder] { QDir(folder).removeRecursively(); });
        }
        const QFileInfo info(folder);
        if (info.isSymLink() || !info.isDir()) {
            QFile::remove(folder);
            if (!QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) return {};
        }
    }
    QString file = QFileInfo(name).fileName();
    if (file.isEmpty() || file == QLatin1String(".") || file == QLatin1String("..")) file = QStringLiteral("file");
    const QString path = QDir(folder).filePath(file);
    if (QFileInfo(path).isSymLink()) QFile::remove(path);
    return path;
}

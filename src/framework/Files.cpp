#include "framework/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <cerrno>
#include <memory>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

QString ensured(const QString& path) {
    QDir().mkpath(path);
    return path;
}

// Replaces the file at path with bytes: they go into a temporary file beside it, which
// takes the old file's place only once every byte is on the disk. `mode`, when given, is
// the file's from its first byte. False, with the system's reason in *why, when anything
// failed: the old file is then as it was and nothing of the attempt is left.
bool writeAtomically(const QString& path, const QByteArray& bytes, QString* why = nullptr,
                     QFileDevice::Permissions mode = {}) {
    QSaveFile f(path);
    const auto fail = [&](const QString& reason) {
        if (why) *why = reason;
        f.cancelWriting();   // the temporary file goes with f
        return false;
    };
    if (!f.open(QIODevice::WriteOnly)) return fail(f.errorString());
    if (mode && !f.setPermissions(mode)) return fail(f.errorString());
    // A small write only fills the buffer and a full disk shows itself when it is flushed;
    // commit would put whatever the flush left (nothing, or the part that fitted) in the
    // old file's place all the same. A write the disk stopped part way comes back without a
    // reason of its own: the system's is kept. A disk that takes the bytes and fails them
    // later (a network disk, a quota) says so when asked to keep them.
    errno = 0;
    if (f.write(bytes) != bytes.size() || !f.flush()) return fail(errno ? qt_error_string(errno) : f.errorString());
#ifdef Q_OS_UNIX
    if (::fdatasync(f.handle()) != 0 && errno != EINVAL && errno != ENOTSUP) return fail(qt_error_string(errno));
#endif
    if (!f.commit()) {
        if (why) *why = f.errorString();
        return false;
    }
    return true;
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

QString DecodeText(QByteArrayView bytes) {
    // A byte order mark is a character of the text like any other: what was stored is read.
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
    text = DecodeText(bytes);
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return true;
}

bool WriteTextFile(const QString& path, const QString& text, QString* why) {
    return writeAtomically(path, text.toUtf8(), why);
}

bool WriteBinaryFile(const QString& path, const QByteArray& bytes) { return writeAtomically(path, bytes); }

bool WritePrivateFile(const QString& path, const QByteArray& bytes, QString* why) {
    return writeAtomically(path, bytes, why, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool ReplaceFile(const QString& path, const QByteArray& bytes) {
    // QSaveFile writes to a link's target: the link goes first.
    if (QFileInfo(path).isSymLink() && !QFile::remove(path)) return false;
    return writeAtomically(path, bytes);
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

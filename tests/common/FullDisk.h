#pragma once
// A folder on a disk that fills up, for writes that must fail part way. Where this process
// may mount (root), a small tmpfs of its own that Fill() fills to all but `room` bytes, so
// that writes fail as on any full disk. Elsewhere the process's file-size limit stands in
// for it: while filled, no file this process writes grows past `room` bytes (a write
// beyond fails as too large instead of with no space left).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace arbelotest {

class FullDisk {
public:
    // `size` is the disk's, as tmpfs takes it ("1m", "8m").
    explicit FullDisk(const char* size = "1m") {
        const QByteArray dir = QFile::encodeName(m_dir.path());
        const QByteArray options = QByteArray("size=") + size;
        m_mounted =
            m_dir.isValid() && ::mount("tmpfs", dir.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) == 0;
    }
    ~FullDisk() {
        Free();
        if (m_mounted) ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    QString path() const { return m_dir.path(); }
    // Whether the disk is a real one of its own (else the file-size limit stands in).
    bool mounted() const { return m_mounted; }
    // The system's words for a write that finds the disk full.
    QString reason() const { return qt_error_string(m_mounted ? ENOSPC : EFBIG); }
    // The path of a file in the folder, written with `bytes` first unless they are empty.
    QString file(const QString& name, const QByteArray& bytes = {}) const {
        const QString path = QDir(m_dir.path()).filePath(name);
        QFile f(path);
        if (!bytes.isEmpty() && f.open(QIODevice::WriteOnly)) f.write(bytes);
        return path;
    }
    QByteArray read(const QString& name) const {
        QFile f(QDir(m_dir.path()).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The files in the folder, hidden ones too, without the disk's own filler.
    QStringList files() const {
        QStringList names = QDir(path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        names.removeAll(QString::fromLatin1(kFiller));
        return names;
    }

    // Leaves `room` bytes (a tmpfs rounds to its pages). False when it cannot.
    bool Fill(qint64 room) {
        if (!m_mounted) {
            if (::getrlimit(RLIMIT_FSIZE, &m_limit) != 0) return false;
            std::signal(SIGXFSZ, SIG_IGN);   // a write past the limit fails instead of ending the process
            rlimit full = m_limit;
            full.rlim_cur = rlim_t(room);
            m_limited = ::setrlimit(RLIMIT_FSIZE, &full) == 0;
            return m_limited;
        }
        const QByteArray filler = QFile::encodeName(QDir(path()).filePath(QString::fromLatin1(kFiller)));
        const int fd = ::open(filler.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) return false;
        const QByteArray block(4096, 'x');
        off_t size = 0;
        for (ssize_t n; (n = ::write(fd, block.constData(), size_t(block.size()))) > 0;) size += n;
        const bool ok = ::ftruncate(fd, std::max<off_t>(0, size - off_t(room))) == 0;
        ::close(fd);
        return ok;
    }
    // Room again.
    void Free() {
        if (m_limited) ::setrlimit(RLIMIT_FSIZE, &m_limit);
        m_limited = false;
        if (m_mounted) QFile::remove(QDir(path()).filePath(QString::fromLatin1(kFiller)));
    }

private:
    static constexpr const char* kFiller = ".filler";
    QTemporaryDir m_dir;
    bool m_mounted = false;
    bool m_limited = false;
    rlimit m_limit{};
};

}  // namespace arbelotest

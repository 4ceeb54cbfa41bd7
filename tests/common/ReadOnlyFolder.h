#pragma once
// A folder this process cannot write into, and a file it cannot read, whoever it runs as. A
// process that may pass over modes (root) gives that right up on this thread while the object
// lives, so that the mode holds for it too. Holds() tells whether it does: where something
// still lets this process in, a test has nothing to show.

#include <QFile>
#include <QFileDevice>
#include <QString>

#include <initializer_list>

#ifdef __linux__
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#else
// Where a process has no such rights to give up, their numbers stand for nothing.
enum { CAP_DAC_OVERRIDE = 1, CAP_DAC_READ_SEARCH = 2 };
#endif

namespace arbelotest {

// While it lives, this thread has given up the rights named (CAP_DAC_OVERRIDE, ...).
class WithoutRights {
public:
    explicit WithoutRights(std::initializer_list<int> rights) {
#ifdef __linux__
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;   // this thread
        if (syscall(SYS_capget, &m_header, m_caps) != 0) return;
        __user_cap_data_struct less[2] = {m_caps[0], m_caps[1]};
        for (int right : rights) less[0].effective &= ~(1u << right);
        m_dropped = less[0].effective != m_caps[0].effective && syscall(SYS_capset, &m_header, less) == 0;
#else
        (void)rights;
#endif
    }
    ~WithoutRights() { Release(); }
    WithoutRights(const WithoutRights&) = delete;
    WithoutRights& operator=(const WithoutRights&) = delete;
    void Release() {
#ifdef __linux__
        if (m_dropped) syscall(SYS_capset, &m_header, m_caps);
        m_dropped = false;
#endif
    }

private:
#ifdef __linux__
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_caps[2]{};
    bool m_dropped = false;
#endif
};

// A file or a folder with another mode while the object lives, this thread without the
// rights named, so that the mode holds for it too; both as they were after Release().
class HeldMode {
public:
    HeldMode(const QString& path, QFileDevice::Permissions mode, std::initializer_list<int> rights)
        : m_path(path), m_mode(QFile::permissions(path)), m_rights(rights) {
        QFile::setPermissions(path, mode);
    }
    ~HeldMode() { Release(); }
    HeldMode(const HeldMode&) = delete;
    HeldMode& operator=(const HeldMode&) = delete;
    void Release() {
        m_rights.Release();
        if (!m_path.isEmpty()) QFile::setPermissions(m_path, m_mode);
        m_path.clear();
    }

protected:
    QString m_path;

private:
    QFileDevice::Permissions m_mode;
    WithoutRights m_rights;
};

// No file can be made, renamed or removed in the folder, while the files in it keep their own
// modes.
class ReadOnlyFolder : public HeldMode {
public:
    explicit ReadOnlyFolder(const QString& path)
        : HeldMode(path,
                   QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser | QFileDevice::ExeUser |
                       QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther,
                   {CAP_DAC_OVERRIDE}) {}
    // Whether a file really cannot be made in the folder now.
    bool Holds() const {
        const QString probe = m_path + QStringLiteral("/.probe");
        QFile f(probe);
        if (!f.open(QIODevice::WriteOnly)) return true;
        f.close();
        QFile::remove(probe);
        return false;
    }
};

// A file no one may read or write.
class UnreadableFile : public HeldMode {
public:
    explicit UnreadableFile(const QString& path)
        : HeldMode(path, {}, {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {}
    // Whether the file really cannot be read now.
    bool Holds() const {
        QFile f(m_path);
        return !f.open(QIODevice::ReadOnly);
    }
};

}  // namespace arbelotest

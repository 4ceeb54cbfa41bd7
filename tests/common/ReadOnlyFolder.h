#pragma once
// A folder this process cannot write into, whoever it runs as: no file can be made, renamed
// or removed in it, while the files in it keep their own modes. Its mode takes writing away;
// a process that may pass over modes (root) gives that right up on this thread while the
// object lives, so that the folder holds for it too. Holds() tells whether it does: where
// something still lets this process write, a test has nothing to show.

#include <QFile>
#include <QFileDevice>
#include <QString>

#ifdef __linux__
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace arbelotest {

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& path) : m_path(path) {
        m_mode = QFile::permissions(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser |
                                        QFileDevice::ExeUser | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                        QFileDevice::ReadOther | QFileDevice::ExeOther);
#ifdef __linux__
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;   // this thread
        if (syscall(SYS_capget, &m_header, m_caps) == 0 && (m_caps[0].effective & (1u << CAP_DAC_OVERRIDE))) {
            __user_cap_data_struct less[2] = {m_caps[0], m_caps[1]};
            less[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
            m_dropped = syscall(SYS_capset, &m_header, less) == 0;
        }
#endif
    }
    ~ReadOnlyFolder() { Release(); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Whether a file really cannot be made in the folder now.
    bool Holds() const {
        const QString probe = m_path + QStringLiteral("/.probe");
        QFile f(probe);
        if (!f.open(QIODevice::WriteOnly)) return true;
        f.close();
        QFile::remove(probe);
        return false;
    }
    // The folder writable again, and the process's rights as they were.
    void Release() {
#ifdef __linux__
        if (m_dropped) syscall(SYS_capset, &m_header, m_caps);
        m_dropped = false;
#endif
        if (!m_path.isEmpty()) QFile::setPermissions(m_path, m_mode);
        m_path.clear();
    }

private:
    QString m_path;
    QFileDevice::Permissions m_mode;
#ifdef __linux__
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_caps[2]{};
    bool m_dropped = false;
#endif
};

}  // namespace arbelotest

#pragma once
// Another program's lock on a library file: a connection of its own, on a thread of its
// own, takes the file with BEGIN EXCLUSIVE (nobody else reads or writes) or, writing, with
// BEGIN IMMEDIATE (others still read, nobody else writes), and lets it go after `ms` or when
// the lock object goes, whichever comes first. Meanwhile the program's own thread may wait
// for it inside SQLite, as it would for another process.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

namespace arbelotest {

class LibraryLock {
public:
    enum Kind { Exclusive, Writing };
    LibraryLock(const QString& path, int ms, Kind kind = Exclusive) {
        std::promise<bool> taken;
        std::future<bool> held = taken.get_future();
        m_thread = std::thread([this, path, ms, kind, taken = std::move(taken)]() mutable {
            const QString name = QStringLiteral("library_lock_%1").arg(quintptr(this));
            {
                QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                d.setDatabaseName(path);
                const bool locked =
                    d.open() && QSqlQuery(d).exec(kind == Exclusive ? QStringLiteral("BEGIN EXCLUSIVE")
                                                                    : QStringLiteral("BEGIN IMMEDIATE"));
                taken.set_value(locked);
                if (locked) {
                    std::unique_lock<std::mutex> lock(m_mutex);
                    m_letGo.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_release; });
                    QSqlQuery(d).exec(QStringLiteral("ROLLBACK"));
                }
                d.close();
            }
            QSqlDatabase::removeDatabase(name);
        });
        m_held = held.get();
    }
    ~LibraryLock() { Release(); }
    LibraryLock(const LibraryLock&) = delete;
    LibraryLock& operator=(const LibraryLock&) = delete;

    // Whether the lock was taken.
    bool Held() const { return m_held; }
    // Lets go of the lock now (if it still holds it) and waits until it has.
    void Release() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_release = true;
        }
        m_letGo.notify_all();
        if (m_thread.joinable()) m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_letGo;
    bool m_release = false;
    bool m_held = false;
    std::thread m_thread;
};

}  // namespace arbelotest

#pragma once
// A read of the library that fails after some rows, as one fails on a disk that stops
// answering midway: while a StoppedRead lives, the statement of the connection whose text is
// `sql` gives `rows` rows in all and then fails, once, with SQLite's "interrupted". The
// transaction it runs in stays open, as after any read that fails, so that whatever the program
// writes next from the rows it got would reach the file.
//
// It uses SQLite's own hooks on the connection Qt's driver holds, reached in the SQLite library
// the driver loaded (none: not Armed()). The connection must outlive it.

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QString>
#include <QVariant>

#include <dlfcn.h>

namespace arbelotest {

class StoppedRead {
public:
    StoppedRead(const QSqlDatabase& db, const QString& sql, int rows = 3) : m_sql(sql), m_rows(rows) {
        const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
        void* lib = dlopen("libsqlite3.so.0", RTLD_LAZY | RTLD_NOLOAD);
        if (!lib || !handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return;
        m_api.trace = reinterpret_cast<Api::Trace>(dlsym(lib, "sqlite3_trace_v2"));
        m_api.progress = reinterpret_cast<Api::Progress>(dlsym(lib, "sqlite3_progress_handler"));
        m_api.sql = reinterpret_cast<Api::Sql>(dlsym(lib, "sqlite3_sql"));
        m_api.next = reinterpret_cast<Api::Next>(dlsym(lib, "sqlite3_next_stmt"));
        m_api.busy = reinterpret_cast<Api::Busy>(dlsym(lib, "sqlite3_stmt_busy"));
        dlclose(lib);   // still loaded: the driver's
        if (!m_api.trace || !m_api.progress || !m_api.sql || !m_api.next || !m_api.busy) return;
        m_db = *static_cast<void* const*>(handle.constData());
        m_api.trace(m_db, kTraceRow, &StoppedRead::rowGiven, this);
        m_api.progress(m_db, 1, &StoppedRead::step, this);
    }
    ~StoppedRead() {
        if (!m_db) return;
        m_api.trace(m_db, 0, nullptr, nullptr);
        m_api.progress(m_db, 0, nullptr, nullptr);
    }
    StoppedRead(const StoppedRead&) = delete;
    StoppedRead& operator=(const StoppedRead&) = delete;

    bool Armed() const { return m_db; }
    // Whether the read has failed.
    bool Stopped() const { return m_stopped; }

private:
    struct Api {
        using Trace = int (*)(void*, unsigned, int (*)(unsigned, void*, void*, void*), void*);
        using Progress = void (*)(void*, int, int (*)(void*), void*);
        using Sql = const char* (*)(void*);
        using Next = void* (*)(void*, void*);
        using Busy = int (*)(void*);
        Trace trace = nullptr;
        Progress progress = nullptr;
        Sql sql = nullptr;
        Next next = nullptr;
        Busy busy = nullptr;
    };
    static constexpr unsigned kTraceRow = 0x04;   // SQLITE_TRACE_ROW

    // The statement's text as prepared: Qt gives SQLite each "?" as ":0", ":1"...
    bool ours(void* stmt) const {
        return m_sql == QString::fromUtf8(m_api.sql(stmt)).replace(QRegularExpression(QStringLiteral(":\\d+")), QStringLiteral("?"));
    }
    static int rowGiven(unsigned, void* self, void* stmt, void*) {
        auto* s = static_cast<StoppedRead*>(self);
        if (s->ours(stmt)) ++s->m_given;
        return 0;
    }
    // Called as SQLite works: once the rows are given, the statement's next step fails. Only
    // while it is under way, so that no other statement takes its failure.
    static int step(void* self) {
        auto* s = static_cast<StoppedRead*>(self);
        if (s->m_stopped || s->m_given < s->m_rows) return 0;
        for (void* stmt = s->m_api.next(s->m_db, nullptr); stmt; stmt = s->m_api.next(s->m_db, stmt))
            if (s->m_api.busy(stmt) && s->ours(stmt)) {
                s->m_stopped = true;
                return 1;
            }
        return 0;
    }

    QString m_sql;
    int m_rows;
    Api m_api;
    void* m_db = nullptr;
    int m_given = 0;
    bool m_stopped = false;
};

}  // namespace arbelotest

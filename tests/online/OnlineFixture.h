#pragma once
// Shared by the online tests: fixture pages and the hosts file that points every service
// at the loopback server.

#include "TestHttpServer.h"
#include "TestMain.h"
#include "online/Hosts.h"

#include <QFile>
#include <QString>
#include <QTemporaryFile>
#include <memory>

inline QByteArray onlinePage(const char* name) {
    QFile f(arbelotest::dataPath(QStringLiteral("online/") + QLatin1String(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every service of the host table answered by `server` (or by `base`, a dead address).
class HostsOnServer {
public:
    explicit HostsOnServer(const QString& base) {
        m_file = std::make_unique<QTemporaryFile>();
        m_file->open();
        for (const QString& name : {"betterinvesting", "stockcentral", "yahoo-quotes", "yahoo-finance", "yahoo-charts",
                                    "bigcharts", "google-finance", "msn-money", "msn-money-classic", "barchart"})
            m_file->write((name + QLatin1Char(' ') + base + QLatin1Char('\n')).toUtf8());
        m_file->close();
        qputenv("ARBELO_HOSTS", m_file->fileName().toUtf8());
        online::ReloadHosts();
    }
    ~HostsOnServer() {
        qunsetenv("ARBELO_HOSTS");
        online::ReloadHosts();
    }

private:
    std::unique_ptr<QTemporaryFile> m_file;
};

#pragma once
// Shared by the online tests: fixture pages and the hosts file that points every service
// at the loopback server.

#include "TestHttpServer.h"
#include "TestMain.h"
#include "online/Hosts.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryFile>
#include <memory>

// A picture of one colour, as a chart service sends it.
inline QByteArray png(QColor colour, int w = 8, int h = 6) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(colour);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// Every page of a free-data fetch of the ticker XYZ served from its fixture.
inline void serveFreePages(TestHttpServer& server) {
    const struct { const char* path; const char* file; } pages[] = {
        {"/d/quotes.csv", "quote.csv"}, {"/investments/financial-statements", "statements.html"},
        {"/investments/stock-balance-sheet", "balance.html"}, {"/finance", "company.html"},
        {"/investments/financial-results/", "results.html"}, {"/profile.php", "ratios.html"},
        {"/q/ce", "events.html"}, {"/investments/earnings-estimates", "estimates.html"},
        {"/investments/stock-income-statement/", "income.html"},
        {"/investments/equity-historical-price/", "history.html"}};
    for (const auto& p : pages)
        server.setFileAnswer(p.path, arbelotest::dataPath(QStringLiteral("online/") + QLatin1String(p.file)));
    server.setFileAnswer("/investments/stock-income-statement/?stmtView=Qtr&symbol=XYZ",
                         arbelotest::dataPath("online/qtr-income.html"));
}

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

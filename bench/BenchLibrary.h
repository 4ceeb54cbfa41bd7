#pragma once
// Throw-away stock libraries for the benchmarks: an empty library of the program's own
// layout under a fresh application object; and a real collection of 10,000 stocks with SSG
// texts of full size (537 lines, figures with decimals, CR+LF, as the analysis window saves
// them) and a portfolio of every twentieth stock, written into a library file.

#include "app/App.h"
#include "app/Database.h"
#include "app/FileTypes.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <functional>

inline void OpenBenchLibrary(const QString& dir, const QString& connection) {
    qputenv("HOME", dir.toUtf8());
    _InitFileTypes();
    _NewAppInstance();
    App* a = app();
    a->StocksDB = QSqlDatabase::addDatabase("QSQLITE", connection);
    a->StocksDB.setDatabaseName(QDir(dir).filePath("StockLibrary.rsd"));
    a->StocksDB.open();
    for (const QString& s : LibraryCreateStatements()) QSqlQuery(a->StocksDB).exec(s);
}

namespace benchlib {

constexpr int kStocks = 10000;
constexpr int kPortfolio = 500;

inline QString ticker(int i) {
    QString t;
    int n = i;
    for (int k = 0; k < 4; ++k) {
        t.prepend(QChar('A' + n % 26));
        n /= 26;
    }
    return t;
}

inline QString ssgText(int i) {
    static const char* const kWords[] = {"North", "Pacific", "United", "General", "Allied", "Summit",
                                         "Harbor", "Crown", "Delta", "Granite", "Liberty", "Metro",
                                         "Pioneer", "Royal", "Sterling", "Vector", "Western", "Zenith"};
    static const char* const kKinds[] = {"Holdings", "Industries", "Systems", "Foods", "Energy", "Bancorp", "Labs", "Motors"};
    QStringList l;
    l.reserve(537);
    for (int n = 1; n <= 537; ++n) {
        if (n % 11 == 0) l << QString();
        else l << QString::number(100.0 + (i * 37 + n * 13) % 9000 / 7.0, 'f', 2);
    }
    l[126 - 1] = QString::number(0.05 + (i % 20) / 100.0, 'f', 3);
    l[133 - 1] = QString::number(0.3 + (i % 40) / 10.0, 'f', 1);
    l[197 - 1] = QString::number(4 + (i % 25), 'f', 1);
    l[229 - 1] = QString::number(0.04 + (i % 15) / 100.0, 'f', 3);
    l[354 - 1] = QString::number((i % 6) / 100.0, 'f', 3);
    l[236 - 1] = QString("%1 %2 %3").arg(kWords[i % 18], kWords[(i / 18) % 18], kKinds[i % 8]);
    l[237 - 1] = ticker(i);
    l[240 - 1] = QString("%1/%2/%3").arg(1 + i % 12).arg(1 + i % 28).arg(2015 + i % 10);
    return l.join("\r\n") + "\r\n";
}

// The library tables with `stocks` stocks (IDs 1..stocks) and portfolio 1 of every
// (stocks / kPortfolio)th of them, on an open connection; stock i's study is text(i).
inline void fillLibrary(QSqlDatabase& db, const std::function<QString(int)>& text = ssgText, int stocks = kStocks) {
    for (const QString& s : LibraryCreateStatements()) QSqlQuery(db).exec(s);
    db.transaction();
    QSqlQuery q(db);
    // Each row as the library stores a study: its forecast columns beside the text's own.
    q.prepare("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG, HighPrice, LowPrice, Yield) "
              "VALUES (?,?,?,?,?,?,?,?,?,?)");
    QStringList members;
    for (int i = 1; i <= stocks; ++i) {
        const QString study = text(i);
        const QStringList l = study.split("\r\n");
        q.addBindValue(i);
        q.addBindValue(l[236]);
        q.addBindValue(l[235]);
        q.addBindValue(l[239]);
        q.addBindValue(l[90]);
        q.addBindValue(l[239]);
        q.addBindValue(study);
        q.addBindValue(l[150]);
        q.addBindValue(l[109]);
        q.addBindValue(QStringLiteral("2.5"));
        q.exec();
        if (i % (stocks / kPortfolio) == 0) members << QString::number(i);
    }
    q.exec("INSERT INTO PortfolioList VALUES (1, 'Five hundred', '" + members.join(',') + "')");
    db.commit();
}

}  // namespace benchlib

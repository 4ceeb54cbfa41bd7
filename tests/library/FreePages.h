#pragma once
// The library's free-data pages of the stock MSFT, as the loopback server serves them.

#include "TestMain.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace libtest {

inline QByteArray freePage(const QString& name) {
    QFile f(arbelotest::dataPath(QStringLiteral("library/free/") + name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The fixture page that answers a free-data request, or none.
inline QString freePageFor(const QByteArray& target) {
    const QString t = QString::fromUtf8(target);
    if (t.contains(QLatin1String("lstStatement=10YearSummary"))) return QStringLiteral("summary.html");
    if (t.contains(QLatin1String("lstStatement=CashFlow"))) return QStringLiteral("cashflow.html");
    if (t.contains(QLatin1String("lstStatement=Income"))) return QStringLiteral("income.html");
    if (t.contains(QLatin1String("stmtView=Qtr"))) return QStringLiteral("quarter.html");
    if (t.contains(QLatin1String("compare.asp"))) return QStringLiteral("compare.html");
    if (t.contains(QLatin1String("hilite.asp"))) return QStringLiteral("highlights.html");
    if (t.contains(QLatin1String("chartdl.aspx"))) return QStringLiteral("history.html");
    if (t.contains(QLatin1String("quotes.csv"))) return QStringLiteral("quote.csv");
    return {};
}

}  // namespace libtest

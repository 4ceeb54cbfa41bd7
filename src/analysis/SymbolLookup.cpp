#include "analysis/SymbolLookup.h"

#include "app/Database.h"
#include "framework/Values.h"

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

bool SymbolLookupApplies(const QString& typed) {
    return !typed.isEmpty() && !typed.contains(QLatin1Char(':'));
}

bool SymbolLookupSearchesNames(const QString& typed) {
    return typed.size() + typed.count(QLatin1Char('\'')) > 4;
}

QString SymbolLookupQuery(const QString& typed) {
    // "%" and "_" in the typed text keep their LIKE meaning, as a pattern the user types.
    if (SymbolLookupSearchesNames(typed))
        return QStringLiteral("SELECT * FROM SymbolsList WHERE UPPER(StockSymbol) LIKE ? OR UPPER(CompanyName) LIKE ?");
    return QStringLiteral("SELECT * FROM SymbolsList WHERE UPPER(StockSymbol) LIKE ?");
}

QVector<SymbolMatch> LookUpSymbols(const QSqlDatabase& db, const QString& typed, int limit) {
    QVector<SymbolMatch> out;
    if (!SymbolLookupApplies(typed) || !db.isOpen()) return out;
    // Names are stored with each single quote doubled: "O'RE" is looked for as "O''RE",
    // and the names are shown as written.
    const QString q = DoubleQuotes(typed.toUpper());
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(SymbolLookupQuery(typed))) return out;
    query.addBindValue(q + QLatin1Char('%'));
    if (SymbolLookupSearchesNames(typed)) query.addBindValue(QLatin1Char('%') + q + QLatin1Char('%'));
    if (!query.exec()) return out;
    while (out.size() < limit && query.next())
        out.push_back({query.value(0).toString(), UndoubleQuotes(query.value(1).toString())});
    // Matches cut short are none, as where the list cannot be read at all.
    if (RowsCutShort(query)) return {};
    std::stable_sort(out.begin(), out.end(),
                     [](const SymbolMatch& a, const SymbolMatch& b) { return a.symbol < b.symbol; });
    return out;
}

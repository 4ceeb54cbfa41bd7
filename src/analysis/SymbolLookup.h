#pragma once
// The ticker field's look-up in the symbol list: the symbols that begin with the typed
// text, and for texts of more than four characters also the companies whose name holds
// it; at most twelve rows, the first ones in the table's stored order, sorted by symbol.

#include <QSqlDatabase>
#include <QString>
#include <QVector>

struct SymbolMatch {
    QString symbol;
    QString company;   // as written, one quote where the table holds two
};

// Whether the typed text is looked up at all: not empty and not of the form "XX:SYM".
bool SymbolLookupApplies(const QString& typed);
// Whether the look-up also searches company names. Quotes count twice, as they always
// have in the query text, so the limit stays where users know it.
bool SymbolLookupSearchesNames(const QString& typed);
// The query sent for the typed text (with placeholders; the text travels as a bound
// value, so quotes and the like cannot change the statement).
QString SymbolLookupQuery(const QString& typed);
// Runs the look-up; an empty list when the database cannot answer.
QVector<SymbolMatch> LookUpSymbols(const QSqlDatabase& db, const QString& typed, int limit = 12);

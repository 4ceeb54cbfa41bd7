#pragma once
// How a ticker is named by each outside service. Inside the program a stock is a plain
// ticker (MSFT), a symbol already in a service's own form (BCE.TO), or the internal form of
// a foreign listing: two-letter country code, colon, local symbol (CA:BCE). Every form is
// computed from the ticker's text when a request is built; tickers are never trimmed or
// upper-cased, and every comparison and replacement ignores letter case.
//
// The forms here are the symbols as the services name them, before they are put into an
// address: QueryValue() percent-encodes them there, so ":" is sent as "%3A".

#include <QString>

namespace online {

struct CountryRow {
    const char* code;          // ISO country code of the internal form
    const char* yahooSuffix;   // appended to the local symbol for Yahoo
    const char* backEnding;    // last two characters of a Yahoo symbol on the way back
    const char* backPrefix;    // internal-form prefix produced on the way back
};
// The country rows, in the order they are tested.
const CountryRow* ProviderSymbolTable(int* count);

bool IsInternalForm(const QString& ticker);                 // holds ":" anywhere
QString CountryCode(const QString& ticker);                 // first two characters
QString LocalSymbol(const QString& ticker);                 // second ":"-separated field
QString YahooSuffix(const QString& countryCode);            // "" for a code in no row

// Share-class tickers Yahoo spells differently, and the way back over a whole answer.
QString ShareClassRewrite(const QString& text);
QString ShareClassRewriteBack(const QString& text);

// Internal form: local symbol + the country's Yahoo suffix. Plain ticker: the ticker,
// share-class rewritten when `rewritePlain` is set.
QString YahooForm(const QString& ticker, bool rewritePlain);
// A Yahoo quote symbol back to the internal form (ABC.AX -> AU:ABC; no "." -> unchanged).
QString YahooWayBack(const QString& symbol);

// Google Finance's company-page symbol: CA: -> TSE:, GB: -> LON:, AU: -> asx:<local>
// (sent on the Australian socket: `australian` is set); any other ticker as typed.
QString GoogleForm(const QString& ticker, bool* australian = nullptr);
// The chart services' symbol, or "" when no chart is to be asked for (internal form, empty).
// A Canadian ticker typed as XYZ.TO or XYZ.V becomes CA:XYZ.
QString ChartForm(const QString& ticker);

// A symbol or any other query value, percent-encoded for an address (FR:ABC -> FR%3AABC).
QString QueryValue(const QString& value);
// The ticker with ":" written "%3A", as the statement pages want it.
inline QString EncodedForm(const QString& ticker) { return QueryValue(ticker); }

}

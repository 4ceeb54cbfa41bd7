/*
 * Translates tickers between the program's own form and the spellings outside services use. A
 * colon marks the internal form, and kRows supplies the country endings for both directions:
 * YahooForm appends one, YahooWayBack recognises one and restores the prefix. The share-class
 * rewrites work on plain text and can run over a whole answer. QueryValue comes last, once the
 * symbol is final.
 */
#include "online/ProviderSymbols.h"

#include "online/PageText.h"

#include <QUrl>
#include <iterator>

namespace online {
namespace {

// The third column must equal the last two characters of a symbol, as YahooWayBack compares just
// those. A one-letter ending therefore keeps its dot: BP.L ends in ".L", while BCE.TO ends in
// "TO".
const CountryRow kRows[] = {
    {"AU", ".AX", "AX", "AU:"}, {"BE", ".BG", "BG", "BE:"}, {"CA", ".TO", "TO", "CA:"},
    {"FR", ".PA", "PA", "FR:"}, {"IT", ".MI", "MI", "IT:"}, {"GB", ".L", ".L", "GB:"},
    {"DE", ".DE", "DE", "DE:"}, {"NL", ".AS", "AS", "NL:"}, {"ES", ".MS", "MS", "ES:"},
    {"SE", ".ST", "ST", "SE:"},
};

bool startsWith(const QString& t, const char* prefix) {
    return t.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

}

const CountryRow* ProviderSymbolTable(int* count) {
    if (count) *count = int(std::size(kRows));
    return kRows;
}

bool IsInternalForm(const QString& ticker) { return ticker.contains(QLatin1Char(':')); }

QString CountryCode(const QString& ticker) { return ticker.left(2); }

QString LocalSymbol(const QString& ticker) { return page::Field(ticker, QStringLiteral(":"), 2); }

QString YahooSuffix(const QString& countryCode) {
    for (const CountryRow& r : kRows)
        if (countryCode.compare(QLatin1String(r.code), Qt::CaseInsensitive) == 0) return QLatin1String(r.yahooSuffix);
    return {};
}

// The pairs run in order over the same text. "BRK.A" has become "BRK-A" by the time "BRKA" is
// looked for, so it is not rewritten twice.
QString ShareClassRewrite(const QString& text) {
    static const char* const pairs[][2] = {{"BRK.A", "BRK-A"},       {"BRKA", "BRK-A"},
                                           {"BRK.B", "BRK-B"},       {"BRKB", "BRK-B"},
                                           {"RCI.B.TO", "RCI-B.TO"}, {"RCI.A.TO", "RCI-A.TO"}};
    QString t = text;
    for (const auto& p : pairs) t = page::Replace(t, QLatin1String(p[0]), QLatin1String(p[1]));
    return t;
}

QString ShareClassRewriteBack(const QString& text) {
    static const char* const pairs[][2] = {{"BRK-A", "BRKA"}, {"BRK-B", "BRKB"}, {"BRK.A", "BRKA"}, {"BRK.B", "BRKB"}};
    QString t = text;
    for (const auto& p : pairs) t = page::Replace(t, QLatin1String(p[0]), QLatin1String(p[1]));
    return t;
}

QString YahooForm(const QString& ticker, bool rewritePlain) {
    // CA:BCE gives BCE plus ".TO". A country code in no row adds nothing, which leaves the bare
    // local symbol.
    if (IsInternalForm(ticker)) return LocalSymbol(ticker) + YahooSuffix(CountryCode(ticker));
    return rewritePlain ? ShareClassRewrite(ticker) : ticker;
}

QString YahooWayBack(const QString& symbol) {
    if (!symbol.contains(QLatin1Char('.'))) return symbol;
    const QString ending = symbol.right(2);
    QString prefix;
    for (const CountryRow& r : kRows)
        if (ending.compare(QLatin1String(r.backEnding), Qt::CaseInsensitive) == 0) {
            prefix = QLatin1String(r.backPrefix);
            break;
        }
    // The cut is at the first dot. An ending found in no row is dropped as well, with no prefix
    // put in front.
    return prefix + symbol.left(symbol.indexOf(QLatin1Char('.')));
}

QString GoogleForm(const QString& ticker, bool* australian) {
    // Cleared first, so a value left from an earlier call cannot mark this ticker as Australian.
    if (australian) *australian = false;
    if (startsWith(ticker, "CA:")) return page::Replace(ticker, QStringLiteral("CA:"), QStringLiteral("TSE:"));
    if (startsWith(ticker, "GB:")) return page::Replace(ticker, QStringLiteral("GB:"), QStringLiteral("LON:"));
    if (startsWith(ticker, "AU:")) {
        if (australian) *australian = true;
        return QStringLiteral("asx:") + LocalSymbol(ticker);
    }
    return ticker;
}

QString ChartForm(const QString& ticker) {
    if (ticker.isEmpty() || IsInternalForm(ticker)) return {};
    if (page::Has(ticker, QStringLiteral(".TO")) || page::Has(ticker, QStringLiteral(".V"))) {
        QString t = page::Remove(ticker, QStringLiteral(".TO"));
        t = page::Remove(t, QStringLiteral(".V"));
        return QStringLiteral("CA:") + t;
    }
    return ticker;
}

QString QueryValue(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

}

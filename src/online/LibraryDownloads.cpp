#include "online/LibraryDownloads.h"

#include "analysis/SSGData.h"
#include "evaluation/EvalCommon.h"
#include "framework/Values.h"
#include "online/Hosts.h"
#include "online/PageText.h"
#include "online/ProviderSymbols.h"
#include "online/Requests.h"

#include <QRegularExpression>
#include <cmath>

namespace online {
namespace {

QString host(const char* name) { return HostURL(QLatin1String(name)); }
QString q(const QString& v) { return QueryValue(v); }

struct LineRange { int first, last; };
// The lines a data service fills; every other line is the user's (estimates, choices,
// exclusions, the preparer, the notes). The average payout of line 148 is the user's too: it
// stands among the service's lines, and no service sends one.
constexpr LineRange kServiceLines[] = {{1, 109},   {129, 132}, {134, 147}, {149, 149}, {152, 196},
                                       {202, 241}, {255, 255}, {270, 271}, {278, 282}, {286, 286},
                                       {315, 331}, {354, 356}, {358, 358}, {401, 537}};

}  // namespace

// ---- Data services ----

QString LibrarySSGFileRequest(const QString& service, const QString& email, const QString& password,
                              const QString& ticker) {
    if (service == QStringLiteral("NAIC")) return BetterInvestingSSGFileRequest(email, password, ticker);
    if (service == QStringLiteral("StockCentral"))
        return host("stockcentral") + QStringLiteral("/datafeed/download.aspx?username=") + q(email) +
               QStringLiteral("&password=") + q(password) + QStringLiteral("&ticker=") + q(ticker) +
               QStringLiteral("&key=") + q(FeedKey());
    return {};
}

QString LibraryBatchSSGRequest(const QString& service, const QString& email, const QString& password,
                               const QString& ticker) {
    if (service == QStringLiteral("NAIC")) return BetterInvestingSSGFileRequest(email, password, ticker);
    if (service == QStringLiteral("StockCentral"))
        return host("stockcentral") + QStringLiteral("/datafeed/download.aspx?key=") + q(FeedKey()) +
               QStringLiteral("&username=") + q(email) + QStringLiteral("&password=") + q(password) +
               QStringLiteral("&ticker=") + q(ticker);
    return {};
}

LibrarySSGReply ClassifyLibrarySSGReply(const QString& content, const QString& ticker) {
    const bool webPage = page::Has(content, QStringLiteral("<html")) || page::Has(content, QStringLiteral("<body"));
    if (!webPage && content.size() <= kDataSetMaxBytes &&
        HasDataSetShape(content.split(ssg::SeparatorOf(content)), content.size(), ticker))
        return LibrarySSGReply::DataSet;
    const SSGReply kind = ClassifySSGReply(content);
    return kind == SSGReply::DataSet ? SSGReply::Unreadable : kind;   // a data set, but not the one asked for
}

QString LibraryDataSetText(const QString& content) { return DataSetText(content, ssg::SeparatorOf(content)); }

QString OversizedReplyMessage(const QString& ticker) {
    return QStringLiteral("The data service's answer for ") + ticker +
           QStringLiteral(" was larger than any SSG data set. It was not stored.");
}

QString LibrarySSGReplyMessage(LibrarySSGReply kind, const QString& ticker, const QString& content) {
    // The library names the BetterInvesting log-in by its service code.
    const QString check = EndOfLine() + QStringLiteral("Check preferences settings");
    if (kind == SSGReply::EmailNotFound) return QStringLiteral("NAIC Username not found") + check;
    if (kind == SSGReply::PasswordMismatch) return QStringLiteral("NAIC password does not match username") + check;
    return SSGReplyMessage(kind, ticker, content);
}

bool IsServiceOwnedLine(int n) {
    for (const LineRange& r : kServiceLines)
        if (n >= r.first && n <= r.last) return true;
    return false;
}

QStringList MergeServiceLines(const QStringList& stored, const QStringList& downloaded) {
    QStringList merged = stored;
    ssg::EnsureSize(merged);
    for (const LineRange& r : kServiceLines)
        for (int n = r.first; n <= r.last; ++n) merged[n] = ssg::Line(downloaded, n);
    return merged;
}

// ---- Quotes ----

QString BatchQuoteSymbol(const QString& ticker) { return ShareClassRewrite(YahooForm(ticker, false)); }

QString YahooBatchQuoteRequest(const QStringList& tickers) {
    QStringList symbols;
    symbols.reserve(tickers.size());
    for (const QString& t : tickers) symbols << q(BatchQuoteSymbol(t));
    return host("yahoo-quotes") + QStringLiteral("/d/quotes.csv?f=sl1d1&s=") + symbols.join(QLatin1Char('+')) +
           QStringLiteral("&r");
}

namespace {
// A symbol as quote services spell them ("IBM", "BRK-A", "RY.TO", "^GSPC", "EURUSD=X").
bool IsQuoteSymbol(const QString& s) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9.^=:_&/-]{1,24}$"));
    return re.match(s).hasMatch();
}
}  // namespace

bool ReadBatchQuotes(const QString& content, QVector<BatchQuote>& quotes) {
    quotes.clear();
    bool anyLine = false;
    for (const CSVLine& line : ReadCSVLines(content, 3)) {
        if (!line.ended) continue;   // after the last line break: a line perhaps cut short
        const QString symbol = WithoutBlanks(line.fields.value(0));
        // A line of the service's that its fields do not read is told as one, not as no
        // quote received: by the symbol it begins with, quote marks aside, where its first
        // field is none (`"EMUB,61.00",12/1/2026`).
        if (!IsQuoteSymbol(symbol)) {
            if (const auto why = UnreadQuoteLine(line.text)) {
                const QString first = WithoutBlanks(line.text.section(QLatin1Char(','), 0, 0).remove(QLatin1Char('"')));
                quotes << BatchQuote{IsQuoteSymbol(first) ? first : QString(), {}, {}, *why};
                anyLine = true;
            }
            continue;
        }
        // Each line stands for its own stock: one that does not read costs no other stock
        // its quote, and its stock is told why.
        const QuoteReading r = ReadQuoteFields(line.fields.value(1), {}, {}, line.fields.value(2));
        quotes << (r.kind == QuoteReading::Quoted ? BatchQuote{symbol, r.quote.price, r.quote.date, {}}
                                                  : BatchQuote{symbol, {}, {}, r.why});
        // Only the service's lines say that the service answered.
        anyLine = anyLine || r.kind != QuoteReading::NoLine || UnreadQuoteLine(line.text);
    }
    return anyLine;
}

}  // namespace online

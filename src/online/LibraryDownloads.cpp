#include "online/LibraryDownloads.h"

#include "analysis/SSGData.h"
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
// exclusions, the preparer, the notes).
constexpr LineRange kServiceLines[] = {{1, 109},   {129, 132}, {134, 149}, {152, 196}, {202, 241},
                                       {255, 255}, {270, 271}, {278, 282}, {286, 286}, {315, 331},
                                       {354, 356}, {358, 358}, {401, 537}};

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
    if (!webPage && content.size() <= kDataSetMaxBytes) {
        QString sep;
        switch (ssg::DetectSeparator(content)) {
        case ssg::Separator::CRLF: sep = QStringLiteral("\r\n"); break;
        case ssg::Separator::LF: sep = QStringLiteral("\n"); break;
        case ssg::Separator::CR: sep = QStringLiteral("\r"); break;
        }
        if (HasDataSetShape(content.split(sep), content.size(), ticker)) return LibrarySSGReply::DataSet;
    }
    const SSGReply kind = ClassifySSGReply(content);
    return kind == SSGReply::DataSet ? SSGReply::Unreadable : kind;   // a data set, but not the one asked for
}

QString LibrarySSGReplyMessage(LibrarySSGReply kind, const QString& ticker) {
    // The library names the BetterInvesting log-in by its service code.
    const QString check = EndOfLine() + QStringLiteral("Check preferences settings");
    if (kind == SSGReply::EmailNotFound) return QStringLiteral("NAIC Username not found") + check;
    if (kind == SSGReply::PasswordMismatch) return QStringLiteral("NAIC password does not match username") + check;
    return SSGReplyMessage(kind, ticker);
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
// A service's mark for a missing value ("N/A", "NA", "-", or nothing).
bool IsPlaceholder(const QString& s) {
    static const QRegularExpression re(QStringLiteral("^(N/?A|-+|)$"), QRegularExpression::CaseInsensitiveOption);
    return re.match(s).hasMatch();
}
bool IsQuoteDate(const QString& s) {
    static const QRegularExpression re(QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{2,4}$"));
    return re.match(s).hasMatch();
}
}  // namespace

bool ReadBatchQuotes(const QString& content, QVector<BatchQuote>& quotes) {
    quotes.clear();
    QString text = content;
    text.remove(QLatin1Char('"'));
    QStringList parts = text.split(QLatin1Char('\n'));
    parts.removeLast();   // after the last line break: empty, or a line cut short
    bool anyLine = false;
    for (QString line : parts) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line.trimmed().isEmpty()) continue;
        // Every line must be symbol, price, date: a page, an error text or stray bytes
        // are no answer at all, and nothing of them is applied.
        const QStringList f = line.split(QLatin1Char(','));
        if (f.size() != 3) return false;
        BatchQuote b{f[0].trimmed(), f[1].trimmed(), f[2].trimmed()};
        if (!IsQuoteSymbol(b.symbol) || !(page::IsNumber(b.price) || IsPlaceholder(b.price)) ||
            !(IsQuoteDate(b.date) || IsPlaceholder(b.date)))
            return false;
        anyLine = true;
        // "N/A" and the like stand for a missing quote: no price is better than a price of 0,
        // and no date better than a made-up one.
        if (!page::IsNumber(b.price)) continue;
        if (!IsQuoteDate(b.date)) b.date.clear();
        quotes << b;
    }
    return anyLine;
}

QString QuoteDate(const QString& mdy) {
    if (mdy.isEmpty()) return {};
    QString d = mdy;
    if (page::Field(d, QStringLiteral("/"), 1).size() == 1) d.prepend(QLatin1Char('0'));
    const QString day = page::Field(d, QStringLiteral("/"), 2);
    if (day.size() == 1)
        d = page::Field(d, QStringLiteral("/"), 1) + QStringLiteral("/0") + day + QStringLiteral("/") +
            page::Field(d, QStringLiteral("/"), 3);
    return d;
}

QuoteFigures FiguresForPrice(double price, const QString& high, const QString& low, double storedYield,
                             const QString& dividend) {
    QuoteFigures f;
    const double h = Val(high), l = Val(low);
    if (price - l > 0) {
        f.upDown = (h - price) / (price - l);
        if (f.upDown == -1) f.upDown = 0;   // no forecast at all (high and low alike)
    }
    // Without a high forecast there is no growth to project (not a loss of everything).
    f.hasProjRtn = h != 0;
    const double growth = price != 0 && h != 0 ? (std::pow(h / price, 0.2) - 1) * 100 : 0;
    f.projRtn = growth + storedYield;
    if (h != 0 && price != 0) {
        f.hasYield = true;
        f.yield = Val(dividend) / price;
    }
    return f;
}

}  // namespace online

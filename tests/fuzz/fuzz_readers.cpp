// Every reader of a downloaded page on any bytes: none may end the program, and none may
// put anything but a figure where a figure goes.
#include "../online/PageChecks.h"
#include "online/LibraryDownloads.h"
#include "online/LibraryPages.h"
#include "online/Readers.h"
#include "prefs/UpdateCheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// An empty misfit means the reader's result passed. Anything else is printed with the reader's
// name and aborts, which the fuzzer records as a crash and keeps the input for.
void require(const QString& misfit, const char* reader) {
    if (misfit.isEmpty()) return;
    std::fprintf(stderr, "%s wrote %s\n", reader, qPrintable(misfit));
    std::abort();
}

// Copies the lines alone into a fresh result, so the check sees the other fields at their defaults
// and judges a library reader by its lines only.
online::PageResult asLines(const online::PageResult& r) {
    online::PageResult lines;
    lines.lines = r.lines;
    return lines;
}

}  // namespace

// Gives one input to every reader in turn, whichever page each was made for, so most of them see
// text of the wrong kind. Readers whose result goes through require are checked for content as
// well; those cast to void need only return.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace online;
    // The raw bytes are kept beside the decoded text because the update feed reader takes bytes.
    // Decoding replaces invalid UTF-8, so the page readers never see the broken sequences
    // themselves.
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const QString page = QString::fromUtf8(bytes);

    // The analysis window's pages.
    require(pagecheck::misfit(ReadFinancialStatements(page)), "financial statements");
    require(pagecheck::misfit(ReadIncomeStatement(page)), "income statement");
    require(pagecheck::misfit(ReadQuarterlyDividends(page)), "quarterly dividends");
    require(pagecheck::misfit(ReadPriceHistory(page)), "price history");
    require(pagecheck::misfit(ReadFinancialResults(page)), "financial results");
    require(pagecheck::misfit(ReadBookValues(page)), "book values");
    require(pagecheck::misfit(ReadBalanceSheet(page)), "balance sheet");
    require(pagecheck::misfit(ReadGrowthEstimate(page)), "growth estimate");
    for (bool free : {false, true}) require(pagecheck::misfit(ReadCompanyPage(page, free)), "company page");
    // The quote is checked only when the reading says Quoted; for another kind its fields are not
    // looked at.
    if (const QuoteReading q = ReadQuoteCSV(page); q.kind == QuoteReading::Quoted) require(pagecheck::misfit(q.quote), "quote");
    (void)ReadAustralianSummary(page);
    (void)ReadEarningsDate(page);
    (void)ReadQuotePage(page);

    // The library's pages.
    const QStringList cash = ReadCashFromOperations(page);
    require(pagecheck::misfit(asLines(ReadTenYearSummary(page))), "ten-year summary");
    // The cash list comes from this same page, so the income reader must cope with whatever that
    // reader made of it, an empty list included.
    require(pagecheck::misfit(asLines(ReadAnnualIncome(page, cash))), "annual income");
    require(pagecheck::misfit(asLines(ReadMonthlyPriceHistory(page, QStringLiteral("2023")))), "monthly prices");
    require(pagecheck::misfit(asLines(ReadTenYearCompare(page))), "ten-year compare");
    require(pagecheck::misfit(asLines(ReadHighlights(page))), "highlights");
    require(pagecheck::misfit(asLines(ReadQuarterlyStatement(page, true))), "quarterly statement");
    require(pagecheck::misfit(asLines(ReadLibraryQuote(page))), "library quote");
    QVector<BatchQuote> quotes;
    if (ReadBatchQuotes(page, quotes))
        for (const BatchQuote& b : quotes)
            // A line that names no symbol is still told, as one that could not be read.
            if ((b.symbol.isEmpty() && b.refused.isEmpty()) ||
                (b.refused.isEmpty() ? !page::IsNumber(b.price) || !QDate::fromString(b.date, QStringLiteral("MM/dd/yyyy")).isValid()
                                     : !b.price.isEmpty() || !b.date.isEmpty()))
                require(QStringLiteral("'%1' '%2' '%3'").arg(b.symbol, b.price, b.date), "batch quotes");

    // The update feed.
    updatecheck::Feed feed;
    // A feed that is accepted must have a version starting with a digit: "3.1" passes, "v3.1"
    // aborts. Emptiness is tested first because front() may not be called on an empty string.
    if (updatecheck::ReadFeed(bytes, feed) && (feed.version.isEmpty() || !feed.version.front().isDigit()))
        require(QStringLiteral("version '%1'").arg(feed.version), "update feed");
    (void)updatecheck::CompareVersion(feed.version, 3, 1, 0);
    (void)updatecheck::IsWebAddress(feed.downloadURL);
    return 0;
}

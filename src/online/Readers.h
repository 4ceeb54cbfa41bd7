#pragma once
// Readers of the analysis window's downloads. Each takes an answer's text and says what it
// yields: field texts, cells of the annual and quarterly grids, and document lines. They
// touch no window, so the window code only sends, waits and fills. Pages are read by
// marker texts and fixed lengths (PageText.h). A marker that is missing, a row or cell the
// page does not have, or a value that is not a number where one is needed leaves its
// destination as it was.

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace online {

struct CellWrite {
    int row;
    int column;
    QString text;
};

struct PageResult {
    QVector<QPair<QString, QString>> fields;   // control name and text, in the order written
    QVector<CellWrite> annual;                 // annual grid
    QVector<CellWrite> quarterly;              // quarterly grid
    QVector<QPair<int, QString>> lines;        // document lines, written after the fields

    bool IsEmpty() const { return fields.isEmpty() && annual.isEmpty() && quarterly.isEmpty() && lines.isEmpty(); }
    // The last text written to a field / cell / line, if any (for callers and tests).
    std::optional<QString> Field(const QString& name) const;
    std::optional<QString> Annual(int row, int column) const;
    std::optional<QString> Quarterly(int row, int column) const;
    std::optional<QString> Line(int n) const;
};

// Columns of the annual grid the readers write.
namespace annualcol {
constexpr int Year = 0, High = 1, Low = 2, EPS = 3, Div = 4, BookValue = 5, Sales = 6, NetProfit = 7, Tax = 8,
              CashFlow = 9;
}
constexpr int kQuarterlyDividendColumn = 3;

// Quarter tables of three fiscal years cut into "*"-separated cells: the twelve quarters,
// newest first (entries 1..12, entry 0 unused), the first year column's newest quarter
// being field `firstField`; and how many of the newest three hold "NA" (not yet reported).
QStringList QuarterList(const QString& joined, int firstField);
int UnreportedQuarters(const QStringList& list);

// ---- SSG data services ----
// The most a download of each kind may bring, in bytes: data sets, quotes and pages are a
// few kilobytes, so a few megabytes is room enough; chart pictures are larger.
constexpr qint64 kPageMaxBytes = 4 * 1024 * 1024;
constexpr qint64 kDataSetMaxBytes = kPageMaxBytes;
constexpr qint64 kChartMaxBytes = 16 * 1024 * 1024;

enum class SSGReply { DataSet, EmailNotFound, PasswordMismatch, NotSubscriber, TickerNotFound, Unreadable };
// Whether the fields of an answer split at its line end have a data set's shape: 537 or
// 538 lines of at most kDataSetMaxBytes characters in all, line 537 ended by its line end
// (so that it is whole), and a ticker in line 237 that is `ticker` (letter case and
// surrounding blanks aside; any ticker when `ticker` is null). Nothing else is asked of its
// lines: a data set without a fiscal year, say, is stored as a file of it is imported.
bool HasDataSetShape(const QStringList& fields, qint64 length, const QString& ticker);
// An answer of CR+LF lines with a data set's shape that is not a web page is a data set,
// whatever its description says. Otherwise the services' error markers decide, and
// anything else (empty, cut off, an error page, another stock's data) is unreadable.
SSGReply ClassifySSGReply(const QString& content, const QString& ticker = QString());
// The message for an answer that is no data set. An unreadable `content` that is a data
// set in all but what keeps it from being stored (another stock's, or one cut short) is
// told as such (DataSetRefusal); any other is told as no data received.
QString SSGReplyMessage(SSGReply kind, const QString& ticker, const QString& content = QString());
// Why an answer that is a data set, split at its own line ends, cannot be stored for
// `ticker`: it names another stock, or it is cut short of its 537 lines. Empty when the
// answer is no data set at all (a web page, an error text, nothing) or is that of `ticker`.
QString DataSetRefusal(const QString& content, const QString& ticker);
// A data set's lines 1 to 537 with their line ends `sep`, as the answer holds them; what
// follows line 537 is left out. Empty when the answer has fewer than 537 line ends.
QString DataSetText(const QString& content, const QString& sep);
// A fresh line array (0..538) from a data set's CR+LF lines 1 to 537; empty lines stay
// empty, and what follows line 537 is not read.
QStringList SSGReplyLines(const QString& content);

// ---- Company page ----
struct CompanyPage {
    std::optional<QString> website;
    std::optional<QString> description;   // what the text area shows
    std::optional<QString> helpTag;       // the description's help tag
    int exchange = -1;                    // exchange pop-up entry: 0 NYSE, 1 AMEX, 2 NASDAQ
    std::optional<QString> shares;        // millions
    std::optional<QString> capitalisation;   // millions
};
// The web site and the description always; the exchange and share figures only with free data.
CompanyPage ReadCompanyPage(const QString& page, bool freeData);
// The Australian company page's summary.
std::optional<QString> ReadAustralianSummary(const QString& page);

// ---- Quotes ----

// One line of a comma-separated answer.
struct CSVLine {
    QStringList fields;   // its first fields, quote marks taken off; fewer where the line has fewer
    bool ended = false;   // its line end came (an answer's last line may be cut short)
    QString text;         // the line as it came, byte order marks aside
};
// The lines of a comma-separated answer (at most `maxLines`, all when negative), each cut
// into at most `fields` fields; the fields after those are not read. A field in double
// quotes may hold commas and doubled quote marks (each one quote mark); one that text
// follows after its closing quote is no quoted field and stays as it came, quote marks and
// all. A quote mark never closed (odd in number with the marks after it on its line) is
// set aside: its field runs to its comma like any other, and the fields after it are read
// as they came. So are two marks left open, the second opening a field of its own after a
// comma (`"QG,62.00,"12/1/2026` is QG, 62.00 and 12/1/2026): they are no pair holding the
// commas between them. A byte order mark (answers joined) is set aside wherever it stands.
// Lines end in CR LF, LF or CR, inside quotes too, so a stray quote mark costs no other
// line. The one reader of every quote answer.
QVector<CSVLine> ReadCSVLines(const QString& text, int fields, int maxLines = -1);

struct Quote {
    QString price, low, high;   // plain figures (WholeFigure); low and high both empty when no range came
    QString date;               // MM/DD/YYYY
    // The 52-week range comes whole or not at all: a low without a high is no range.
    bool HasRange() const { return !low.isEmpty(); }
};
// What a quote service's answer brought for one stock. A line is the service's when its
// date has a date's form, or when its price is a figure or the service's mark for none
// ("N/A", "-") and its date that mark or left out; anything else (a web page, an error
// text, nothing) is no quote line, which only a failed connection explains.
struct QuoteReading {
    enum Kind {
        NoLine,    // no quote line at all (`why` says what its fields would have been)
        Quoted,    // a price and a day of the calendar: `quote`
        NotSent,   // the service's mark for no price or no date, or the field left out
        Refused,   // a price or a date that does not read ("abc", "1 234.50", "2/30/2024")
    } kind = NoLine;
    Quote quote;
    QString why;                 // NotSent and Refused: why the quote is not taken, as QuoteNotTaken says it
    QString priceSent;           // the price as it came (blanks aside), for what is said of it
    QString lowSent, highSent;   // what came in the range's place, when a quote came without one
};
// A quote's month/day/year (a year of four digits) that is a day of the calendar, as
// MM/DD/YYYY; nothing for anything else ("N/A", "2/30/2024", "1/5/24").
std::optional<QString> ReadQuoteDate(const QString& mdy);
// One quote's fields as sent, each figure read whole (WholeFigure: "1,234.50" is 1234.50,
// "1,50" and "12abc" are none). What came together goes together: a price is taken only
// with its date, and the 52-week range (when `low` and `high` are asked for) only as two
// figures other than 0 (a service's 0 there, as for a price, stands for none); a range that
// does not read leaves the quote without one, never a price the less.
QuoteReading ReadQuoteFields(const QString& price, const QString& low, const QString& high, const QString& date);
// A line that reads as no quote by its fields, yet is the quote service's: quote marks set
// aside, one of its comma-separated parts is a date (`"EMUB,61.00",12/1/2026`, whose quoted
// field holds the whole line). Said of it: "its line could not be read (the quote service
// sent ...)."; nothing for a line that is no quote line at all (an error text, a web page).
std::optional<QString> UnreadQuoteLine(const QString& text);
// The quotes CSV answer's first line (price, 52-week low and high, date); the fields after
// the date and the lines after the first are not read. A line of the service's whose
// fields do not read (UnreadQuoteLine) is Refused.
QuoteReading ReadQuoteCSV(const QString& content);
// "The quote received for AAA was not taken: " followed by why.
QString QuoteNotTaken(const QString& ticker, const QString& why);
// Said of a quote taken without its 52-week range: which texts came in its place.
QString QuoteWithoutRange(const QString& ticker, const QString& low, const QString& high);
// A price of 0 ("0", "-0", "0.00"): what a quote service sends for a ticker it does not
// know. It is no price of any stock, so no quote that brings it is taken.
bool IsNoPrice(const QString& price);
// A quote no stock can have: one without a price (IsNoPrice), or one whose price or 52-week
// figure is negative. Named by its first such figure ("its current price, "-5", is
// negative."), so that the user hears why the quote was not taken; nothing for a quote to
// take. The range may be left out (a quote of the price alone). A 52-week figure of 0 is
// no reason to refuse a quote: it costs the quote its range (ReadQuoteFields), not its price.
std::optional<QString> QuoteRefusal(const QString& ticker, const QString& price, const QString& low = {},
                                    const QString& high = {});
// The earnings label's text from the company-events page.
QString ReadEarningsDate(const QString& page);
struct QuotePage {
    QString quote;
    QString range;
};
// The quote tool's page: the quote ("Quote not found" without it) and the 52-week range;
// byte order marks (pages joined) set aside.
QuotePage ReadQuotePage(const QString& page);

// ---- Free data pages ----
// Financial statements: fiscal year (lines 94, 232, efFiscalYear, the year column), ten
// years of sales, net profit, EPS and tax rate, long-term debt and common shares.
PageResult ReadFinancialStatements(const QString& page);
// Annual income statement: five years of dividends per share.
PageResult ReadIncomeStatement(const QString& page);
// Quarterly income statement: the five newest quarterly dividends.
PageResult ReadQuarterlyDividends(const QString& page);
// Yearly price history: each year's high and low.
PageResult ReadPriceHistory(const QString& page);
// Financial results: company name, market capitalisation, dividend rate, three years of
// quarterly revenue and EPS, and the latest quarter-end date.
PageResult ReadFinancialResults(const QString& page);
// Ratios page: six years of book value per share.
PageResult ReadBookValues(const QString& page);
// Balance sheet: cash per share of five years and the shares outstanding.
PageResult ReadBalanceSheet(const QString& page);
// Earnings estimates: the analysts' five-year EPS growth (field, line 229, Graph-page label).
PageResult ReadGrowthEstimate(const QString& page);

}

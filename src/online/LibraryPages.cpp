/*
 * Writes the addresses of the statement pages and cuts the figures out of the pages that come
 * back, without fetching anything itself. Most readers find a label, take a stretch of fixed
 * length after it, turn the cell ends into stars and pick cells by number, so their offsets hold
 * only for that exact markup. Results are pairs of a data-set line number and its text, and a cell
 * that fails its test gives no pair. ReadCashFromOperations must run before ReadAnnualIncome,
 * which divides its cells by the share counts.
 */
#include "online/LibraryPages.h"

#include "framework/Values.h"
#include "online/Hosts.h"
#include "online/PageText.h"
#include "online/ProviderSymbols.h"

#include <QRegularExpression>
#include <cmath>

namespace online {

using namespace page;

namespace {

// The mark between cells once the markup is gone. A star in the page's own text would count as a
// cell end and shift the cells after it.
const QString kStar = QStringLiteral("*");

// Looked up anew for each request, so an address changed through ReloadHosts counts from the next
// one.
QString statementPage() { return HostURL(QStringLiteral("msn-money-classic")) + QStringLiteral("/investor/invsub/results/"); }

void put(PageResult& r, int line, const QString& text) { r.lines << qMakePair(line, text); }

// A figure written with a mask; a cell that is no number ("NA", a stray tag), or a figure
// no line can hold, is left out rather than stored as 0.
void putNumber(PageResult& r, int line, const QString& cell, const char* mask) {
    // The blank entity goes before the test, so that a padded figure is judged by its digits
    // alone.
    const QString t = Remove(cell, QStringLiteral("&nbsp;")).trimmed();
    if (!IsNumber(t)) return;
    if (const auto v = FigureText(Val(t), QLatin1String(mask))) put(r, line, *v);
}

// A figure as the page writes it, or "NA" for a period not reported; any other text (an
// error page's words, "--") is no figure and leaves its line as it was.
void putText(PageResult& r, int line, const QString& cell) {
    const QString t = cell.trimmed();
    if (IsFigure(t)) put(r, line, t);
}

// Guards the dates cut at a fixed offset: if the page has shifted, the ten characters no longer
// have this shape and nothing is stored. Only the shape is tested, not the calendar.
bool isDate(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
    return re.match(text).hasMatch();
}

}  // namespace

// ---- Requests ----

QString MSNTenYearSummaryRequest(const QString& symbol) {
    return statementPage() + QStringLiteral("statemnt.aspx?Symbol=") + QueryValue(symbol) +
           QStringLiteral("&lstStatement=10YearSummary&stmtView=Ann");
}

QString MSNCashFlowRequest(const QString& symbol) {
    return statementPage() + QStringLiteral("statemnt.aspx?lstStatement=CashFlow&stmtView=Ann&Symbol=") + QueryValue(symbol);
}

QString MSNAnnualIncomeRequest(const QString& symbol) {
    return statementPage() + QStringLiteral("statemnt.aspx?lstStatement=Income&stmtView=Ann&Symbol=") + QueryValue(symbol);
}

QString MSNPriceHistoryDownloadRequest(const QString& symbol) {
    // The fixed part is already encoded, so only the symbol goes through QueryValue; encoding the
    // whole would turn %2F into %252F.
    return HostURL(QStringLiteral("msn-money-classic")) +
           QStringLiteral("/investor/charts/chartdl.aspx?PT=10&compsyms=&D4=1&DD=1&D5=0&DCS=2&MA0=0&MA1=0&CF=0&D7=&D6="
                          "&showtablbt=View+price+history+with+dividends%2Fsplits&nocookie=1&SZ=0&symbol=") +
           QueryValue(symbol);
}

QString MSNTenYearCompareRequest(const QString& symbol) {
    return statementPage() + QStringLiteral("compare.asp?Page=TenYearSummary&Symbol=") + QueryValue(symbol);
}

QString MSNHighlightsRequest(const QString& symbol) {
    return statementPage() + QStringLiteral("hilite.asp?Symbol=") + QueryValue(symbol);
}

QString MSNQuarterlyStatementRequest(const QString& symbol) {
    return statementPage() + QStringLiteral("statemnt.aspx?stmtView=Qtr&Symbol=") + QueryValue(symbol);
}

QString ExchangeForm(const QString& ticker) {
    // The colon is tested first so that a plain ticker such as CAT, which also begins with CA,
    // comes back untouched. With a country prefix, "CA:RY" becomes "TSE:RY" and "GB:VOD" becomes
    // "LON:VOD".
    if (!ticker.contains(QLatin1Char(':'))) return ticker;
    if (ticker.startsWith(QLatin1String("CA"), Qt::CaseInsensitive))
        return Replace(ticker, QStringLiteral("CA:"), QStringLiteral("TSE:"));
    if (ticker.startsWith(QLatin1String("GB"), Qt::CaseInsensitive))
        return Replace(ticker, QStringLiteral("GB:"), QStringLiteral("LON:"));
    return ticker;
}

// ---- Reading ----

QStringList StatementRowCells(const QString& pg, const QString& label, int skip, int length, bool dropRedTag,
                              bool dropCommas, int n) {
    // Cells count from 1 and entry 0 stays empty. The list has n + 1 entries even when the label
    // is missing, so callers can index up to n without a test.
    QStringList cells(n + 1);
    const int p = Find(pg, label);
    if (p == 0) return cells;
    // The skip counts from the first character of the label, not from its end. "Cash From
    // Operating" has 19 characters, so a skip of 43 passes 24 more before the first figure.
    QString t = Take(pg, p + skip, length);
    t = Remove(t, QStringLiteral("<td style=\"width:70px;text-align:right\">"));
    // A negative figure carries this tag. Left in, it would stand before the figure and the cell
    // would no longer read as a number.
    if (dropRedTag) t = Remove(t, QStringLiteral("<td style=\"width:70px;color: Red;text-align:right\">"));
    // With the opening tags gone, "5.10</td>4.80</td>" becomes "5.10*4.80*", so field 1 is 5.10
    // and field 2 is 4.80.
    t = Replace(t, QStringLiteral("</td>"), kStar);
    if (dropCommas) t.remove(QLatin1Char(','));
    for (int k = 1; k <= n; ++k) cells[k] = Field(t, kStar, k);
    return cells;
}

// Strips what a money figure is dressed with before it is read: "$1,234.50" gives 1234.5.
double MoneyToDouble(const QString& text) {
    QString t = text;
    t.remove(QLatin1Char(','));
    t.remove(QLatin1Char('$'));
    t.remove(QLatin1Char(' '));
    return Val(t);
}

PageResult ReadTenYearSummary(const QString& pg) {
    PageResult r;
    // The text between the first and second ">" of the k-th cell.
    auto value = [](const QString& text, int k) { return Field(Field(text, kStar, k), QStringLiteral(">"), 2); };
    const int p = Find(pg, QStringLiteral("<tr class=\"r1"));
    if (p != 0) {
        const QString t = Replace(Take(pg, p + 15, 27000), QStringLiteral("</td>"), kStar);
        for (int i = 0; i <= 9; ++i) {
            putText(r, 30 - i, Remove(value(t, 7 * i + 9), QStringLiteral(",")));
            putText(r, 60 - i, Remove(value(t, 7 * i + 12), QStringLiteral(",")));
            putNumber(r, 80 - i, value(t, 7 * i + 13), "-#.00");
            putNumber(r, 40 - i, value(t, 7 * i + 14), "-#.00");
        }
    }
    // The balance-sheet rows follow the income rows; a page without them yields none.
    const int q = Find(pg, QStringLiteral("Balance Sheet"), qMax(p, 1));
    // The search began at the income rows, so the same words higher up on the page are not taken.
    // Positions count from 1 and 0 means not found, hence the lower bound of 1 when the income
    // rows are missing.
    if (q == 0) return r;
    const QString b = Replace(Take(pg, q, 15000), QStringLiteral("</td>"), kStar);
    putText(r, 102, Remove(value(b, 9), QStringLiteral(",")));
    for (int i = 0; i <= 9; ++i) putNumber(r, 174 - i, value(b, 5 * i + 9), "-#.00");
    const QString shares = Remove(Remove(value(b, 10), QStringLiteral(",")), QStringLiteral("&nbsp;")).trimmed();
    // The unit must come off before the number test. Billions are turned into millions: "2.5Bil"
    // puts 2500.
    if (shares.endsWith(QLatin1String("Bil"), Qt::CaseInsensitive) && IsNumber(shares.chopped(3)))
        if (const auto m = FigureText(Val(shares) * 1000)) put(r, 98, *m);
    for (int i = 0; i <= 9; ++i) {
        // The entity and blanks go first, because either one after the unit would hide it from the
        // test on the ending.
        QString s = Remove(Remove(value(b, 5 * i + 10), QStringLiteral(",")), QStringLiteral("&nbsp;")).trimmed();
        for (const char* unit : {"Bil", "Mil"})
            if (s.endsWith(QLatin1String(unit), Qt::CaseInsensitive)) s.chop(3);
        putNumber(r, 184 - i, s, "-#.00");
    }
    return r;
}

// The cells stay text, so that ReadAnnualIncome can tell a missing figure from a zero. Commas are
// dropped because the cells are divided there.
QStringList ReadCashFromOperations(const QString& pg) {
    return StatementRowCells(pg, QStringLiteral("Cash From Operating"), 43, 375, true, true);
}

PageResult ReadAnnualIncome(const QString& pg, const QStringList& cash) {
    PageResult r;
    // A page without the share counts (an error page) says nothing about cash flow.
    const QString sharesLabel = QStringLiteral("Diluted Weighted Average Shares");
    const QStringList shares = StatementRowCells(pg, sharesLabel, 44, 400, true, true);
    for (int k = 1; k <= 5 && Has(pg, sharesLabel); ++k) {
        const double s = Val(shares[k]);
        // The cash list may be shorter or empty, for instance when its page did not come; the
        // bound keeps the index valid and the line becomes "NA".
        const QString c = k < cash.size() ? cash[k].trimmed() : QString();
        // No share count, or no cash figure of this fetch: the quotient is not known.
        const auto perShare = s == 0 || !IsNumber(c) ? std::nullopt : FigureText(Val(c) / s, QStringLiteral("-#.00"));
        put(r, 195 - k, perShare.value_or(QStringLiteral("NA")));
    }
    if (Has(pg, QStringLiteral("Dividends Per Share"))) {
        const QStringList d = StatementRowCells(pg, QStringLiteral("Dividends Per Share"), 61, 400, true, false);
        for (int k = 1; k <= 5; ++k) putNumber(r, 91 - k, d[k], "-#.000");
    }
    if (Has(pg, QStringLiteral("Diluted Normalized EPS"))) {
        const QStringList e = StatementRowCells(pg, QStringLiteral("Diluted Normalized EPS"), 35, 700, true, false);
        for (int k = 1; k <= 5; ++k) putNumber(r, 81 - k, e[k], "-#.00");
    }
    if (int p = Find(pg, QStringLiteral("Period End Date"))) {
        const QString d = Take(pg, p + 60, 10);
        if (isDate(d)) {
            put(r, 232, d.left(2));
            put(r, 94, d.right(4));
        }
    }
    return r;
}

PageResult ReadMonthlyPriceHistory(const QString& pg, const QString& fiscalYear) {
    PageResult r;
    const int p = Find(pg, QStringLiteral("<tbody>"));
    if (p == 0) return r;
    QString body = Before(From(pg, p + 7), QStringLiteral("</tbody>"));
    // Line breaks go before the tags are matched, since one between two cells would keep
    // "</td><td>" from being found.
    body.remove(QLatin1Char('\r'));
    body.remove(QLatin1Char('\n'));
    body = Replace(body, QStringLiteral("<tr>"), QStringLiteral("%"));
    // Cell joints must become stars before the single tags are removed, or neighbouring figures
    // would run together. A row ends up as its date, high and low with stars between: field 2 is
    // the high, field 3 the low.
    body = Replace(body, QStringLiteral("</td><td>"), kStar);
    for (const char* tag : {"</tr>", "<td>", "</td>", "</tbody>"}) body = Remove(body, QLatin1String(tag));
    // Rows of the year after the fiscal year are not yet part of it; without a fiscal year
    // there is nothing to pass over.
    static const QRegularExpression yearRe(QStringLiteral("^\\d{4}$"));
    const QString year = fiscalYear.trimmed();
    // For fiscal year 2007 this is "2008". Text that is not four digits leaves it empty, which
    // switches the test in the loop off.
    const QString nextYear = yearRe.match(year).hasMatch() ? QString::number(year.toInt() + 1) : QString();
    constexpr int kMonths = 120;
    QStringList months;
    for (const QString& piece : body.split(QLatin1Char('%'))) {
        if (months.size() == kMonths) break;
        if (piece.trimmed().isEmpty()) continue;
        // Dividend and split rows stand among the months. They must not enter the list, because
        // the years below are formed by counting twelve entries, not by reading dates.
        if (Has(piece, QStringLiteral("Dividend")) || Has(piece, QStringLiteral("Split"))) continue;
        if (!nextYear.isEmpty() && Has(piece, nextYear)) continue;
        months << piece;
    }
    for (int y = 0; y <= 9; ++y) {
        float hi = -1, lo = 1000000;
        for (int m = 12 * y; m < 12 * y + 12 && m < months.size(); ++m) {
            const float h = float(Val(Field(months[m], kStar, 2)));
            const float l = float(Val(Field(months[m], kStar, 3)));
            // A figure beyond a float's range is none.
            if (h > hi && std::isfinite(h)) hi = h;
            if (l < lo && l != 0 && std::isfinite(l)) lo = l;
        }
        if (hi != -1 && hi != 0)
            if (const auto t = FigureText(hi, QStringLiteral("#.000"))) put(r, 10 - y, *t);
        if (lo != 1000000)
            if (const auto t = FigureText(lo, QStringLiteral("#.000"))) put(r, 20 - y, *t);
    }
    return r;
}

PageResult ReadTenYearCompare(const QString& pg) {
    PageResult r;
    const int p = Find(pg, QStringLiteral("Interest Coverage"));
    if (p == 0) return r;
    QString t = Take(pg, p + 46, 2400);
    // Plain cell tags vanish while the right-aligned ones, which differ in text, survive to become
    // stars below. The closing tags must go first, so that "</tr><tr>" stands unbroken for the
    // next step.
    t = Remove(Remove(t, QStringLiteral("</td>")), QStringLiteral("<td>"));
    t = Replace(t, QStringLiteral("</tr><tr>"), kStar);
    t = Replace(t, QStringLiteral("<td style=\"text-align:right\">"), kStar);
    for (int i = 0; i <= 9; ++i) {
        if (!HasField(t, kStar, 2 + 6 * i)) break;
        // A negative book value keeps its sign; only the dollar sign goes.
        const QString cell = Remove(Field(t, kStar, 2 + 6 * i), QStringLiteral("$")).trimmed();
        if (IsNumber(cell)) put(r, 70 - i, cell);
    }
    return r;
}

PageResult ReadHighlights(const QString& pg) {
    PageResult r;
    // Such a page yields nothing at all, not even the earnings it might hold.
    if (Has(pg, QStringLiteral("No revenue data available"))) return r;
    const QString dq = QStringLiteral("\"");
    const QString quarters[] = {QStringLiteral("1st Qtr"), QStringLiteral("2nd Qtr"), QStringLiteral("3rd Qtr"),
                                QStringLiteral("4th Qtr")};
    if (int p = Find(pg, QStringLiteral("Revenue - Quarterly"))) {
        QString t = Take(pg, p + 143, 1200);
        // The quarter names go together with their tags, so that only figures are left to count.
        for (const QString& q : quarters) t = Remove(t, QStringLiteral("<tr><td>") + q + QStringLiteral("</td><td>"));
        t = Replace(Replace(t, QStringLiteral("</td><td>"), kStar), QStringLiteral("</td></tr>"), kStar);
        for (const char* c : {"$", ",", "\r", "\n"}) t = Remove(t, QLatin1String(c));
        const QStringList sales = QuarterList(t, 10);
        const int c = UnreportedQuarters(sales);
        for (int i = 0; i <= 7; ++i) putNumber(r, 209 - i, sales[c + 1 + i], "-#.00");
        for (int i = 0; i <= 3 - c; ++i) putText(r, 413 - i, sales[c + 9 + i]);
    }
    if (int p = Find(pg, QStringLiteral("Earnings Per Share -"))) {
        const QString cellOpen = QStringLiteral("<td align=") + dq + QStringLiteral("right") + dq + QStringLiteral(">");
        QString t = Take(pg, p + 140, 490);
        for (const QString& q : quarters) t = Remove(t, QStringLiteral("<tr><td>") + q + QStringLiteral("</td>") + cellOpen);
        t = Replace(Replace(t, QStringLiteral("</td>") + cellOpen, kStar), QStringLiteral("</td></tr>"), kStar);
        for (const char* c : {"$", "\r", "\n"}) t = Remove(t, QLatin1String(c));
        const QStringList eps = QuarterList(t, 10);
        const int n = UnreportedQuarters(eps);
        // Unlike the sales above, the earnings keep the page's own text, so an "NA" is stored
        // here.
        for (int i = 0; i <= 7; ++i) putText(r, 217 - i, eps[n + 1 + i]);
        for (int i = 0; i <= 3 - n; ++i) putText(r, 425 - i, eps[n + 9 + i]);
    }
    return r;
}

PageResult ReadQuarterlyStatement(const QString& pg, bool withQuarterEnd) {
    PageResult r;
    struct Row {
        const char* label;
        int skip, length;
        bool commas;
        int firstLine;
        const char* mask;   // null: as cut
    };
    // Every row drops the red tag of a negative value: a loss or a negative figure is a
    // figure like any other.
    const Row rows[] = {
        {"Income Before Tax", 30, 300, true, 322, nullptr},
        {"Total Revenue", 26, 370, true, 209, "-#.00"},
        {"Basic EPS Excluding", 52, 400, false, 217, "-#.00"},
        {"Dividends Per Share", 61, 400, false, 225, "-#.00"},
    };
    for (const Row& row : rows) {
        // Each row stands alone: a label the page lacks costs the other rows nothing.
        if (!Has(pg, QLatin1String(row.label))) continue;
        const QStringList cells = StatementRowCells(pg, QLatin1String(row.label), row.skip, row.length, true, row.commas);
        for (int k = 1; k <= 5; ++k) {
            if (row.mask)
                putNumber(r, row.firstLine + 1 - k, cells[k], row.mask);
            else
                putText(r, row.firstLine + 1 - k, cells[k]);
        }
    }
    if (withQuarterEnd) {
        if (int p = Find(pg, QStringLiteral("Period End Date"))) {
            const QString d = Take(pg, p + 60, 10);
            if (isDate(d)) put(r, 255, d);
        }
    }
    return r;
}

PageResult ReadLibraryQuote(const QString& content) {
    PageResult r;
    const QuoteReading q = ReadQuoteCSV(content);
    // Price and date are put together or not at all, so a refused quote changes neither line.
    if (q.kind != QuoteReading::Quoted) return r;
    put(r, 91, q.quote.price);
    // A range that did not come leaves its lines empty, never 0.
    if (q.quote.HasRange()) {
        put(r, 97, q.quote.low);
        put(r, 96, q.quote.high);
    }
    put(r, 240, q.quote.date);
    return r;
}

}  // namespace online

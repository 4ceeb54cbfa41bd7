#pragma once
// The SSG document as lines: splitting a text into its numbered lines, joining them back,
// the version stamp, and the operations on lines that need no window (the annual and
// quarterly grids as cell tables, adding a quarter or a year with undo, a stock split).
//
// A document is a QStringList of 539 elements indexed 0..538: element n holds line n,
// element 0 is never used and element 538 only receives the 538th line of an oversized
// text. Functions here accept shorter arrays and grow them as needed.

#include "framework/Clock.h"

#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringView>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>
#include <utility>

class ssWindow;

namespace ssg {

constexpr int kLineCount = 537;   // lines of a written document
constexpr int kUpperBound = 538;  // upper index of the line array

// A fresh array: 539 empty elements.
QStringList EmptyLines();
// Makes sure the array has indexes 0..538.
void EnsureSize(QStringList& lines);
// Line n, or the empty text when the array has no such element.
QString Line(const QStringList& lines, int n);
void SetLine(QStringList& lines, int n, const QString& text);
// The latest fiscal year, line 94 read as a year; nothing when the line is empty or beyond
// any calendar (the study then names no year on its pages).
std::optional<qint64> FiscalYear(const QStringList& lines);
// Line 232, the fiscal year's end month (or a whole date whose first "/"-part is the month),
// where it names one: that part is a figure. Empty otherwise (a word such as "--" or "n/a"),
// so that such a line names no quarter and no year end, as an empty one does.
QString FiscalYearEnd(const QStringList& lines);
// Line 255, the latest quarter's end, where it holds a date (DateFields); empty otherwise.
QString QuarterEndDate(const QStringList& lines);

enum class Separator { CRLF, LF, CR };
// CR+LF when the first one starts within the first 538 characters (UTF-16 units, as a
// window holds the text), else LF by the same bound. A text with neither that early (a
// first line longer than 537 characters) is split by its first line break, so a text this
// program wrote always reads back the same; a text without any line break is one line.
Separator DetectSeparator(const QString& text);
// The same for stored bytes, without reading them as letters: the separator
// DetectSeparator finds in what DecodeText reads from them, whatever their encoding.
Separator DetectStoredSeparator(QByteArrayView stored);
// A separator as text: "\r\n", "\n" or "\r".
QLatin1StringView SeparatorText(Separator sep);
// The separator of a text as text.
QString SeparatorOf(const QString& text);

// Where the next `sep` starts in a text from `from` on, -1 when there is none.
qsizetype NextBreak(QStringView text, Separator sep, qsizetype from);
qsizetype NextBreak(QByteArrayView text, Separator sep, qsizetype from);
// The one way a study is split into lines, for its letters and for its stored bytes alike:
// visit(n, from, end) for each line n from 1 (538 at most) as the span [from, end) of the
// text; the walk ends when visit returns false.
template <typename Text, typename Visit>
void ForEachLine(Text text, Separator sep, Visit&& visit) {
    const qsizetype step = sep == Separator::CRLF ? 2 : 1;
    qsizetype from = 0;
    for (int n = 1; n <= kUpperBound; ++n) {
        const qsizetype at = NextBreak(text, sep, from);
        const qsizetype end = at < 0 ? text.size() : at;
        if (!visit(n, from, end) || at < 0) return;
        from = at + step;
    }
}

// Splits `text` by its separator and stores every non-empty field i (1..538, at most one
// past 537) as line i. Empty fields leave their line as it was: callers start from an
// emptied array. Nothing is trimmed or checked.
void ParseInto(QStringList& lines, const QString& text);
// ParseInto a fresh array.
QStringList Parse(const QString& text);

// Whether a text read from a file is a study at all: text (no NUL character, which every
// picture and binary file holds) with at least one of lines 1..537 holding something. A
// study need not name its company or ticker: one exported before they were typed opens
// again like any other.
bool IsStudy(const QString& text);

// Lines 1..537, each followed by CR+LF. A line holds no line break: any CR, LF or CR+LF
// inside one is written as a space, so no line can push the ones after it down.
QString Join(const QStringList& lines);

// The text with each line break (CR+LF, CR or LF) turned into one space: what a one-line
// value may hold.
QString OneLine(const QString& text);
// Every line as Join writes it (OneLine): what a window holds is what its saves store.
void KeepOnOneLine(QStringList& lines);

// The description and the notes (lines 250 and 251) keep the user's line breaks on their one
// line: each is written as a line separator (U+2028), which no reader of lines takes for a
// line's end and a text area shows as a break.
constexpr int kDescriptionLine = 250;
constexpr int kNotesLine = 251;
QString EntryLine(const QString& text);
// The text such a line holds, its line separators back as line breaks.
QString EntryText(const QString& line);

// What the sector field shows for line 401: only a sector of more than two letters.
QString SectorShown(const QString& line401);

// The PriceDate of a new library row or holding: the date its price was quoted on
// (`quoteDate`), or else the date of its data (line 240), as the library lists dates
// (ListDate); empty beside an empty price (line 91), since no quote was had at all.
QString NewRowPriceDate(const QStringList& lines, const QString& quoteDate = QString());

// A date as the library's lists show their dates, month/day/year with a four-digit year: a
// date written year first, with "-" or with a two-digit year ("2012-02-15", "2012/02/15",
// "2/15/12") becomes "02/15/2012" (a two-digit year is of the century ParseDate gives it);
// a month/day/year date with its four digits, and a text that is no date, stay as they are.
QString ListDate(const QString& date);

// A stock's price and the date it was had on (a quote's date, or the date of the data it
// came with).
struct PriceQuote {
    QString price, date;
    bool operator==(const PriceQuote&) const = default;
};
// The newer of two prices of one stock, by their dates (any form ParseDate reads): a date
// that is missing or cannot be read is older than any date, and on the same date (or with
// neither dated) `later`, the one had last, is the newer. `earlier`, the one had first (the
// stored one), dated after `today` is taken as undated: it never keeps out one had since. A
// price that is empty is none: it never wins over one that is not.
const PriceQuote& NewerQuote(const PriceQuote& earlier, const PriceQuote& later,
                             const QDate& today = Today());

// The figures a library row keeps beside its study, as the study works them out: the
// forecast high and low prices and the average five-year yield (empty when it has none).
// The library's quote update reads them back.
struct RowFigures {
    QString highPrice, lowPrice, yield;
};

// A study as the library stores it: its text, with the figures the Analysis page works out
// written into their lines, and the figures its row keeps beside it, from that same working
// out. Only an analysis window makes one (ssWindow::StudyAsStored), so no stored study can
// carry lines and row figures that disagree.
class StoredStudy {
public:
    const QString& text() const { return m_text; }
    const RowFigures& figures() const { return m_figures; }

private:
    friend class ::ssWindow;
    StoredStudy(QString text, RowFigures figures) : m_text(std::move(text)), m_figures(std::move(figures)) {}
    QString m_text;
    RowFigures m_figures;
};

// "ARB major.minor.release", the text of line 243.
QString VersionStamp(int major, int minor, int release);
constexpr int kVersionLine = 243;

// ---- Annual grid (10 rows, row 9 the latest year; columns as the annual data grid) ----

using Cells = QVector<QStringList>;   // [row][column]

// First line of each column's ten-year block (column 0, the year, has none) and the mask
// the grid shows it with.
struct AnnualColumn { int base; const char* mask; };
extern const std::array<AnnualColumn, 10> kAnnualColumns;

// The grid's cells from the lines, each empty where its line holds no figure (empty, a word,
// "1e400"); a stray 0 in line 1 with line 2 empty is emptied first.
Cells AnnualCellsFromLines(QStringList& lines);
// Line 95: the number of years with an EPS figure (lines 71-80), minus one.
int EpsYearsMinusOne(const QStringList& lines);
// Stores the grid into lines 1-40, 51-90, 94 and 185-194: the edited cell, and every cell
// that shows something other than its line (a cell showing its line rounded keeps the
// stored value, and a year label that only shows line 94 as the fill wrote it leaves the
// line alone, an empty one included). Derives the pretax profit (lines 41-50) of each year whose net profit or
// tax rate was stored, and marks years whose year, EPS, sales or net profit cell reads "NA"
// as omitted (line 113 + year = "1"; omitted[year] set, years 1..10). A tax rate below 0 or
// at 100 and above leaves the pretax line as it was.
void AnnualCellsToLines(const Cells& cells, QStringList& lines, std::array<bool, 11>* omitted = nullptr,
                        int editedRow = -1, int editedColumn = -1);

// ---- Quarterly grid (5 rows, row 4 the newest quarter; columns label, sales, EPS, dividend) ----

// Month lengths 1..12 as the window keeps them (February always 28).
int MonthDays(int month);
// End months of the four quarters of a fiscal year that ends in month `fyEnd`; each above 12
// has 12 taken off once, and `wrapped` is set when that happened to any. Months and years
// are read with ValDatePart (beyond +-1,000,000 they are absent); the arithmetic is 64-bit
// all the same, for callers that pass other numbers.
std::array<qint64, 4> FiscalQuarterMonths(qint64 fyEnd, bool* wrapped = nullptr);
// The fiscal year a quarter ending in month m of calendar year y belongs to, for a fiscal
// year ending in month fyEnd: a quarter ending after the year-end month is in the next one.
qint64 FiscalYearOfQuarter(qint64 m, qint64 y, qint64 fyEnd);
// Labels of rows 0..4 for a latest quarter ending in month m of year y. `quarter` becomes the
// matching fiscal quarter (1..4), or 0 when m matches none; the labels then count from the
// fiscal year fy ("4th Qtr fy-1", "1st Qtr fy" ... "4th Qtr fy"), and are empty without one.
QStringList QuarterRowLabels(qint64 m, qint64 y, std::optional<qint64> fy, const std::array<qint64, 4>& months,
                             int* quarter);

// The grid's figures (columns 1..3 of rows 0..4) from lines 205-209, 213-217, 221-225; empty
// where a line holds no figure.
Cells QuarterlyCellsFromLines(const QStringList& lines);
// Its EPS cell of row 0..4 (line 213 + row), empty when the line holds no figure.
QString QuarterlyEPSCell(const QStringList& lines, int row);
// Recent quarterly results, [row][column]: the newest quarter (row 0) and the same quarter
// a year earlier (row 1) with two decimals, and the change in percent (row 2, "NMF" unless
// both are above 0); column 0 EPS, column 1 sales. The change is worked out from the
// lines, not from the figures as rounded for showing (.375 over .330 is 13.64%).
Cells LastQuarterCells(const QStringList& lines);
// Stores columns 1..3 into those lines by the same rule as the annual grid, and line 93 =
// four times the newest dividend when that cell was stored with a value.
void QuarterlyCellsToLines(const Cells& cells, QStringList& lines, int editedRow = -1, int editedColumn = -1);

// ---- Adding a quarter or a year ----

// Copies of the lines an add is about to move, so that its undo is exact whatever was
// written to them in between.
struct LineCopy {
    QVector<int> numbers;
    QStringList texts;
    bool isEmpty() const { return numbers.isEmpty(); }
};
LineCopy CopyLines(const QStringList& lines, const QVector<int>& numbers);
void RestoreLines(QStringList& lines, const LineCopy& copy);

struct QuarterUndo {
    LineCopy saved;           // every quarterly line and line 255 before the add
    QString revertQuarter;    // the quarter-end text shown before the add
};

struct QuarterAdd {
    qint64 month = 0, year = 0;  // the new quarter's end
    QString date;             // m/d/y
    QStringList labels;       // rows 0..4 of the quarterly grid
    Cells figures;            // rows 0..3 show the moved quarters, row 4 is empty
    int quarter = 0;          // fiscal quarter of the new date, 0 when none matches
    bool plotqtrsSet = false; // the fiscal months passed December (plotqtrs becomes true)
    bool plotqtrsCleared = false; // the new quarter falls in the year of line 94
};

// Moves every quarterly figure one quarter back: sales, EPS, dividends and pretax profit of
// the eight recent quarters, the eighth of them into the older-quarter block (whose
// twentieth quarter leaves), and empties the newest quarter. Advances line 255 by three
// months from `qtrEnds` (the quarter-end text shown). `undo` receives what the add replaced.
QuarterAdd AddQuarterToLines(QStringList& lines, const QString& qtrEnds, QuarterUndo& undo);
// Restores every line the add moved and line 255 exactly.
void UndoAddQuarter(QStringList& lines, const QuarterUndo& undo);

// Advances line 94 by one and moves every year block one year back with it (the annual
// figures, long-term debt, shares, cash flow, the year omit flags and the P/E exclusion
// flags of line 252); the new year is empty and not omitted. `undo` receives what the add
// replaced.
void AddYearToLines(QStringList& lines, LineCopy& undo);
// Restores line 94, the fiscal year end and the year blocks exactly.
void UndoAddYear(QStringList& lines, const LineCopy& undo);
// A fiscal year end stored as a whole date (line 232, "12/31/2011") names the latest year
// too: its year becomes line 94's, so the study says one latest year.
void FollowLatestYear(QStringList& lines);

// Fiscal-year field text after adding or undoing a year: month of line 232, its month length,
// and line 94 ("12/31/2010").
QString FiscalYearText(const QStringList& lines);

// ---- Stock split ----

struct SplitGroup { int first; int last; bool perShare; const char* mask; };
// The rescaled line groups, in processing order: every per-share figure and every count of
// common shares. Preferred shares are not split with the common stock.
extern const std::array<SplitGroup, 19> kSplitGroups;

// Applies a split of `newShares` for `oldShares`: per-share lines are multiplied by
// old/new, share counts by new/old. Returns false, changing nothing, when either text is
// empty or does not read as a positive number, or when a rescaled value would not be a
// finite number. Empty lines and lines that hold no number stay as they are.
bool ApplyStockSplit(QStringList& lines, const QString& newShares, const QString& oldShares);
// The per-share factor old/new of a split ApplyStockSplit accepts.
double SplitPerShareFactor(const QString& newShares, const QString& oldShares);

} // namespace ssg

#pragma once
// The figures of the review table and of the stock comparison, worked out from the stored
// SSG lines of each stock, without a window.

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVector>

namespace review {

// The lines of several stocks: element k is stock k's 539-element line array (index = line).
using ReviewArray = QVector<QStringList>;

// Splits one stock's SSG text into a fresh line array and stores it as stock `stock`,
// growing the array as needed (text with CR+LF, LF or CR line ends alike).
void SplitIntoColumn(ReviewArray& array, const QString& text, int stock);

// Line n of stock k, or the empty text.
QString ReviewLine(const ReviewArray& array, int line, int stock);

// ---- Portfolio review ----

constexpr int kReviewColumns = 22;        // 18 shown, 18..21 hidden percentage changes
constexpr int kReviewStocksPerPage = 13;

// The cells of one review row (22 texts; the three-line cells separated by "\r"), and
// whether the name cell is bold (the study is incomplete).
struct ReviewRow {
    QStringList cells;
    bool nameBold = false;
};
ReviewRow ReviewRowFor(const QStringList& lines);
// The rows of stocks 0 to count - 1 of the array, worked out on a few threads.
QVector<ReviewRow> ReviewRowsFor(const ReviewArray& array, int count);

// Printed pages for a review of `stocks` stocks: 13 a page, at least one.
int ReviewPageCount(int stocks);

// A row is complete when its "US/DS" cell (column 14) holds a value.
bool ReviewRowComplete(const QStringList& cells);
// Colour of a review cell: grey for an incomplete row, red for a figure that fails the
// review's rules, black otherwise. `italic` is set for the red cells.
QColor ReviewCellColor(const QStringList& cells, int column, bool* italic = nullptr);
// The colours, as RGB numbers.
constexpr unsigned kReviewRed = 0xFF0000, kReviewBlack = 0x000000, kReviewGrey = 0x555555;

// Sort comparison of two review rows by `column`: the number each cell starts with (the
// hidden percentage change for the EPS, sales, pretax and 12-month columns); -1, 0 or 1.
int CompareReviewRows(const QStringList& a, const QStringList& b, int column);
// Columns whose heading sorts the table.
bool ReviewColumnSorts(int column);

// ---- Stock comparison ----

constexpr int kComparisonRows = 44;       // rows 0..42 captioned, row 43 empty
constexpr int kComparisonStocks = 5;

// Column 0 captions of the comparison table.
QStringList ComparisonCaptions();
// Rows whose caption cell is bold in every column (section titles); row 35 is bold only in
// its caption cell.
bool ComparisonRowBold(int row, int column);

// The 44 stock cells of one stock's comparison column; cells that are not written are empty
// (row 10 is left for the user). The heading is "   " + ticker.
QStringList ComparisonColumnFor(const QStringList& lines);
QString ComparisonHeading(const QStringList& lines);

// The best-value marks of a filled comparison: cells[c] holds stock column c (c = 0 for the
// first stock), each kComparisonRows texts. Only the `filled` first columns take part, and a
// cell that holds no number (empty, "NMF") is never best. Returns marks[row][c].
QVector<QVector<bool>> BestValueMarks(const QVector<QStringList>& cells, int filled);

} // namespace review

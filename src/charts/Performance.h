#pragma once
// Quarterly performance (PERT) helpers without widgets: the colour of a change cell
// (shared by the Performance page and the printed performance report), the quarter
// labels and values of the Extended Data page's grids, the line behind each quarterly
// history cell, and the series of the two performance charts.

#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

// A number under a mask that keeps its minus even when the mask has no "-" (texts of
// grids that are written back into the document must not lose their sign).
QString FormatSigned(double value, const QString& mask);

// ---- Performance tables ----

// The colour (RRGGBB) of a percent-change cell, chosen from the text the cell shows:
// 0 or less red, under 10 blue, 10 to 15 black, above 15 green. Empty text counts as 0.
quint32 PerfChangeColor(const QString& cellText);
constexpr quint32 kPerfGreyBackground = 0xC8C8C8;
// Which columns are coloured: the quarterly table's 2, 5, 7; the trailing table's 4, 5, 6.
bool PerfQtrColoured(int column);
bool PerfYrColoured(int column);
// The trailing table has no year-earlier rows for rows 12-15 of its change columns.
bool PerfYrGreyed(int row, int column);

// ---- Quarter labels ----

// The quarter a quarter-end date (month/day/year) names: its month 1..12 and its year.
// Nothing when the line holds no date (DateFields: empty, "--", "12/31/") or the date has
// no such month or no year ("0/30/23"): such a date names no period, and its labels are empty.
struct QuarterEnd {
    int month = 0;
    int year = 0;
};
std::optional<QuarterEnd> NamedQuarter(const QString& endDate);

// Labels of `count` quarters, newest first, stepping back three months from the quarter
// that ends on `endDate` (month/day/year). Two-digit years ("3-24") or the year as
// written ("3-2024"). Empty when the line holds no date (DateFields), as when it is empty;
// `count` empty labels when the date has no month 1..12 or no year.
QStringList QuarterLabels(const QString& endDate, int count, bool fullYear);

struct QuarterMonth {
    QString month;   // 1..12 as text
    QString year;    // as many digits as the date's year
};
// The quarter after the one ending on endDate; nothing when the line holds no date.
std::optional<QuarterMonth> NextQuarterAfter(const QString& endDate);

// ---- Extended Data page ----

// The document line behind a cell of the quarterly history grid (rows 0-19, newest
// first; columns 1 sales, 2 pretax profit, 3 EPS); 0 for the period column or a row
// outside the twenty.
int PrtDataLine(int row, int column);

struct ExtendedAnnualRow {
    QString year, debt, shares;
};
// The ten rows of the annual grid, oldest first ("0000", "#.0", "#.0"); the years are
// empty when line 94 holds no year.
std::array<ExtendedAnnualRow, 10> ExtendedAnnualRows(const QStringList& ssgdata);

// The value cells of the quarterly history grid, rows 0-19, columns 1-3 (index 0-2):
// the text to write, or nothing for a line without a figure (the cell keeps its text).
// `historyForm` false: the Extended Data fill ("#.00", "#.0", "-#.00");
// true: the quarterly history fill ("#.0", "#.0", "-#.00" from single precision).
using QuarterValueRow = std::array<std::optional<QString>, 3>;
QVector<QuarterValueRow> QuarterlyHistoryValues(const QStringList& ssgdata, bool historyForm);

// ---- Performance charts ----

struct PerfSeries {
    QString name;
    quint32 colour = 0;
    QVector<double> x, y;   // newest first: x = 15 first
};
struct PerfPlot {
    QString title;
    QVector<PerfSeries> series;   // legend order
    QStringList labels;           // 17 elements; element x holds the label of row 15 - x
};
// `which` 1: the quarterly chart from the quarterly table; 2: the trailing chart from the
// trailing table. Tables are rows of cell texts (rows 0-15 are read; missing cells are
// empty). Period labels always come from the quarterly table's column 0.
PerfPlot BuildPerfPlot(int which, const QVector<QStringList>& qtrTable, const QVector<QStringList>& yrTable,
                       quint32 sColor, quint32 pColor, quint32 eColor);

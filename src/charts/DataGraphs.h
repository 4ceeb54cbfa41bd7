#pragma once
// The Data Graphs page without widgets: the five ratio charts over the ten annual years
// and the yearly table under them (its values, and its painting, used on screen and on
// the printout).

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

class Graphics;

struct DataGraphSeries {
    QString caption;   // the series list's text
    QString name;      // the legend's text
    quint32 colour = 0;
    QVector<QPointF> points;   // (year, value), oldest first
};

struct DataGraphChart {
    QString title, xLabel, yLabel;
    int tickMarks = 10;
    bool yearsNamed = true;   // false without a fiscal year: the x values name no year
    QVector<DataGraphSeries> series;
};

// Chart of ChartListbox row 0..4 from the lines and the section 2 grid's rows
// (pretax: row 0, roe: row 1; ten cell texts each, oldest first). A year whose cell is
// blank or "NMF" has no point, nor has a year whose debt to equity or P/E is none (a loss,
// a negative equity: evaluation/Ratios.h).
DataGraphChart BuildDataGraph(int row, const QStringList& ssgdata, const QStringList& section2Pretax,
                              const QStringList& section2ROE);

// The yearly table of chart 1..5 (any other value: the table without a chart). A debt to
// equity or a P/E that is none shows "NA" and stays out of the average. The five-year
// averages leave out the years the Analysis page leaves out of its own: the omitted ones
// (`omitted`, element k for year k, 1..10) and those without the figure.
struct DataGraphTable {
    int chart = 0;
    QString heading;
    std::array<QString, 10> years;     // the column headings, oldest first; empty without a fiscal year
    std::array<QString, 10> values;    // the one row (charts 1-4) or the high P/E row
    std::array<QString, 10> lowValues; // chart 5: the low P/E row
    std::array<double, 10> sizes{};    // text size of each value
    QString average;                   // empty: none drawn
};
DataGraphTable BuildDataGraphTable(int chart, const QStringList& ssgdata, const QStringList& section2Pretax,
                                   const QStringList& section2ROE, const std::array<bool, 11>& omitted = {});

// Paints the table over the whole of g (w x h).
void PaintDataGraphTable(Graphics& g, int w, int h, const DataGraphTable& table, const QString& companyName);

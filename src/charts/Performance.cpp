/*
 * Turns the text lines of a study into what the performance tables, grids and charts show. Date
 * lines go through dateParts, which the quarter functions share. The annual and quarterly grids
 * read their figures by line number and write them through FormatSigned, so a negative figure
 * keeps its sign. BuildPerfPlot instead takes finished tables of cell texts and reads their
 * numbers back. Nothing is kept between calls.
 */
#include "charts/Performance.h"

#include "framework/Values.h"

#include <cmath>

QString FormatSigned(double value, const QString& mask) {
    const QString magnitude = Format(std::fabs(value), mask);
    // NaN fails every comparison, so it needs its own test to be returned without a minus.
    if (value >= 0 || std::isnan(value)) return magnitude;
    // A value that rounds to zero shows no minus.
    for (QChar ch : magnitude)
        if (ch.isDigit() && ch != QLatin1Char('0')) return QStringLiteral("-") + magnitude;
    // Reached when each digit is 0: with one decimal, -0.04 rounds to zero and stays unsigned,
    // while -0.06 gets its minus.
    return magnitude;
}

quint32 PerfChangeColor(const QString& cellText) {
    const double v = Val(cellText);
    if (v <= 0) return 0xFF0000;
    if (v < 10) return 0x0000FF;
    if (v > 15) return 0x009900;
    return 0x000000;
}

bool PerfQtrColoured(int column) { return column == 2 || column == 5 || column == 7; }
bool PerfYrColoured(int column) { return column >= 4 && column <= 6; }
bool PerfYrGreyed(int row, int column) { return row >= 12 && row <= 15 && PerfYrColoured(column); }

namespace {
struct MonthYear {
    int month = 0;
    int year = 0;
    bool named = false;   // a month 1..12 and a year: the date names a quarter
};

// None for a line that holds no date ("--"), as for an empty one.
std::optional<MonthYear> dateParts(const QString& endDate) {
    const auto f = DateFields(endDate);
    if (!f) return std::nullopt;
    MonthYear my;
    // Month and year are filled in even when named ends up false, because NextQuarterAfter uses
    // them without looking at that flag.
    my.month = int(ValDatePart((*f)[0]));
    my.year = int(ValDatePart((*f)[2]));
    my.named = my.month >= 1 && my.month <= 12 && HasDatePart((*f)[2]);
    return my;
}

QString twoDigits(int year) {
    const QString y = QString::number(year);
    // Cutting the text instead of taking a remainder keeps the leading zero: 2005 gives "05".
    return y.right(2);
}
}

std::optional<QuarterEnd> NamedQuarter(const QString& endDate) {
    const std::optional<MonthYear> my = dateParts(endDate);
    if (!my || !my->named) return std::nullopt;
    return QuarterEnd{my->month, my->year};
}

QStringList QuarterLabels(const QString& endDate, int count, bool fullYear) {
    QStringList out;
    if (!DateFields(endDate)) return out;
    const std::optional<QuarterEnd> named = NamedQuarter(endDate);
    // A date without a month or a year names no quarter ("0-23", "12-0"): empty labels.
    if (!named) {
        for (int r = 0; r < count; ++r) out << QString();
        return out;
    }
    MonthYear my{named->month, named->year, true};
    for (int r = 0; r < count; ++r) {
        if (r > 0) {
            my.month -= 3;
            // Month 3 steps to 0 and becomes 12 of the year before; month 2 steps to -1 and
            // becomes 11.
            if (my.month <= 0) {
                my.month += 12;
                my.year -= 1;
            }
        }
        out << QString::number(my.month) + QStringLiteral("-") +
                   (fullYear ? QString::number(my.year) : twoDigits(my.year));
    }
    return out;
}

// Works from dateParts rather than NamedQuarter, so a date with month 0 still gets an answer,
// month 3. Month 11 becomes 14, then 2 of the next year.
std::optional<QuarterMonth> NextQuarterAfter(const QString& endDate) {
    const std::optional<MonthYear> my = dateParts(endDate);
    if (!my) return std::nullopt;
    int month = my->month + 3;
    int year = my->year;
    if (month > 12) {
        month -= 12;
        year += 1;
    }
    return QuarterMonth{QString::number(month), QString::number(year)};
}

int PrtDataLine(int row, int column) {
    if (row < 0 || row > 19 || column < 1 || column > 3) return 0;
    static const int recent[4] = {0, 209, 322, 217};
    static const int older[4] = {0, 413, 437, 425};
    return row < 8 ? recent[column] - row : older[column] - (row - 8);
}

std::array<ExtendedAnnualRow, 10> ExtendedAnnualRows(const QStringList& ssgdata) {
    std::array<ExtendedAnnualRow, 10> rows;
    const double fy = ValDatePart(ssgdata.value(94));
    const bool years = HasDatePart(ssgdata.value(94));   // without a fiscal year, no year is named
    // A year without a figure (none, or a word) shows empty, not as .0.
    auto shown = [&](int line) {
        const std::optional<double> v = FigureOf(ssgdata.value(line));
        return v ? FormatSigned(*v, QStringLiteral("#.0")) : QString();
    };
    for (int r = 0; r < 10; ++r) {
        if (years) rows[size_t(r)].year = FormatSigned(fy - (9 - r), QStringLiteral("0000"));
        rows[size_t(r)].debt = shown(165 + r);
        rows[size_t(r)].shares = shown(175 + r);
    }
    return rows;
}

QVector<QuarterValueRow> QuarterlyHistoryValues(const QStringList& ssgdata, bool historyForm) {
    const QString masks[3] = {historyForm ? QStringLiteral("#.0") : QStringLiteral("#.00"), QStringLiteral("#.0"),
                              QStringLiteral("-#.00")};
    QVector<QuarterValueRow> out(20);
    for (int q = 0; q < 20; ++q) {
        for (int c = 1; c <= 3; ++c) {
            const QString line = ssgdata.value(PrtDataLine(q, c));
            // The skipped entry stays nullopt, which tells the caller to leave the cell alone; an
            // empty string would be a text to write.
            if (!HasFigure(line)) continue;   // none, or a word: no figure to show
            double v = Val(line);
            // The history fill keeps EPS in single precision, as the grid always has.
            if (historyForm && c == 3) v = double(float(v));
            // FormatSigned passes on only the magnitude, so the "-" in the EPS mask cannot double
            // the sign.
            out[q][size_t(c - 1)] = FormatSigned(v, masks[c - 1]);
        }
    }
    return out;
}

PerfPlot BuildPerfPlot(int which, const QVector<QStringList>& qtrTable, const QVector<QStringList>& yrTable,
                       quint32 sColor, quint32 pColor, quint32 eColor) {
    const bool left = which == 1;
    const QVector<QStringList>& table = left ? qtrTable : yrTable;
    struct Spec {
        const char* name;
        quint32 colour;
        int column;
        // The lowest x drawn. The trailing chart stops Sales, PTP and EPS at 4, leaving out rows
        // 12-15, the ones PerfYrGreyed marks.
        int lastX;
    };
    const Spec specs[4] = {
        {"PTPsales", 0x7E7E7E, left ? 4 : 2, 0},
        {"Sales", sColor, left ? 2 : 4, left ? 0 : 4},
        {"PTP", pColor, 5, left ? 0 : 4},
        {"EPS", eColor, left ? 7 : 6, left ? 0 : 4},
    };
    PerfPlot plot;
    plot.title = left ? QStringLiteral("Quarterly Data") : QStringLiteral("Trailing 4 Quarters");
    plot.labels = QStringList(QVector<QString>(17));
    for (int s = 0; s < 4; ++s) {
        PerfSeries series;
        series.name = QString::fromLatin1(specs[s].name);
        series.colour = specs[s].colour;
        for (int n = 15; n >= specs[s].lastX; --n) {
            const int r = 15 - n;
            series.x << n;
            series.y << Val(table.value(r).value(specs[s].column));
            // Labels are filled during the first series only, which works because its lastX is 0
            // in both charts. A series ending at 4 in that place would leave labels 0-3 empty.
            // Element 16 is never filled.
            if (s == 0) plot.labels[n] = qtrTable.value(r).value(0);
        }
        plot.series << series;
    }
    return plot;
}

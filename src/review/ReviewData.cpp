#include "review/ReviewData.h"

#include "analysis/FieldEntry.h"
#include "analysis/SSGData.h"
#include "charts/Performance.h"
#include "evaluation/Ratios.h"
#include "evaluation/Section3.h"
#include "evaluation/Section45.h"
#include "framework/Letters.h"
#include "framework/Parallel.h"
#include "framework/Values.h"

#include <QtMath>
#include <cmath>
#include <optional>

namespace review {

void SplitIntoColumn(ReviewArray& array, const QString& text, int stock) {
    if (stock < 0)
        return;
    if (array.size() <= stock)
        array.resize(stock + 1);
    array[stock] = ssg::Parse(text);
}

QString ReviewLine(const ReviewArray& array, int line, int stock) {
    if (stock < 0 || stock >= array.size())
        return {};
    return ssg::Line(array[stock], line);
}

namespace {

double v(const QStringList& lines, int n) { return Val(ssg::Line(lines, n)); }
// A line holds a figure: not empty, and no word a data service sent for one ("n/a").
bool has(const QStringList& lines, int n) { return HasFigure(ssg::Line(lines, n)); }

// A figure of the review is only one the study holds or that is worked out from figures
// it holds: a missing line, or a division by zero, gives an empty text, never a made-up 0.
using Figure = std::optional<double>;
Figure line(const QStringList& lines, int n) { return FigureOf(ssg::Line(lines, n)); }
// (a - b) / b * 100.
Figure change(Figure now, Figure before) {
    if (!now || !before || *before == 0)
        return std::nullopt;
    return (*now - *before) / *before * 100;
}
// Pretax profit on sales, where both are held and make it one.
Figure marginOf(Figure pretax, Figure sales) {
    return pretax && sales ? evaluation::PretaxMargin(*pretax, *sales) : std::nullopt;
}
// The sum of the four quarters, when the study holds all four (each line read once).
Figure quarters(const QStringList& lines, int first) {
    double sum = 0;
    for (int n = first; n < first + 4; ++n) {
        const Figure q = line(lines, n);
        if (!q)
            return std::nullopt;
        sum += *q;
    }
    return sum;
}
QString text(Figure f, const char* mask, const char* after = "") {
    return f ? Format(*f, QLatin1String(mask)) + QLatin1String(after) : QString();
}

// The price the stock's Analysis page works from, when it has one to work from.
Figure workingPrice(const QStringList& lines) { return entry::WorkingPrice(ssg::Line(lines, 91)); }
// The price as its field shows it ("#.00"); empty when the study holds no figure.
QString shownPrice(const QStringList& lines) { return entry::Shown(ssg::Line(lines, 91), QStringLiteral("#.00")); }
// A line the Analysis page works out from the price: 92 the projected P/E, 133 the
// upside-downside ratio, 197 the compounded return. Without a price to work from the page
// has none of them, whatever the study's file holds in them; a word there is none either.
QString pricedLine(const QStringList& lines, int n, const Figure& price) {
    return price ? HeldFigure(ssg::Line(lines, n)) : QString();
}

// The projected P/E of the stock's Analysis page, which line 92 holds to one decimal: the
// P/E itself where the line is its text (one below .05 reads ".0" and is still a P/E); the
// line's figure where the page's quarters or growth give another (a study as a data
// service sent it). None without a price to work from; over a projected loss none either,
// the page showing "NMF" (`none`).
struct ProjectedPE {
    Figure pe;
    bool none = false;
};
ProjectedPE projectedPE(const QStringList& lines, const Figure& price) {
    if (!price)
        return {};
    std::array<QString, 4> quarterEPS;
    for (int i = 0; i < 4; ++i)
        quarterEPS[size_t(i)] = ssg::QuarterlyEPSCell(lines, i + 1);
    const evaluation::ProjectedPE p =
        evaluation::ProjectedPEAt(*price, entry::GrowthFieldText(ssg::Line(lines, 126)), quarterEPS);
    const Figure stored = line(lines, 92);
    if (!stored)
        return {std::nullopt, p.eps && !p.pe};
    return {p.pe && p.line92 == ssg::Line(lines, 92) ? p.pe : stored, false};
}
// That P/E in the comparison's two decimals, or "NMF" where the page shows it.
QString projectedPEText(const ProjectedPE& p) {
    return p.pe ? Format(*p.pe, "-#.00") : p.none ? QStringLiteral("NMF") : QString();
}

// "9/09" style labels of the quarter ending on the date in line 255, and of the same
// quarter a year earlier. Both are empty when the date names no quarter (none, or one
// without a month or a year), as the Analysis window's quarter labels are.
void quarterLabels(const QString& date, QString& now, QString& yearAgo) {
    now.clear();
    yearAgo.clear();
    const std::optional<QuarterEnd> q = NamedQuarter(date.trimmed());
    if (!q)
        return;
    // Two- and four-digit years alike: only the last two digits are shown.
    auto label = [month = QString::number(q->month)](int y) {
        return month + u'/' + QString::number(((y % 100) + 100) % 100).rightJustified(2, u'0');
    };
    now = label(q->year);
    yearAgo = label(q->year - 1);
}

// The stock's section 3 as its Analysis page works it out from the stored lines: the years
// counted, omitted and excluded as opening the study restores them.
evaluation::Section3Result section3Of(const QStringList& lines) {
    evaluation::Lines d = lines;
    ssg::EnsureSize(d);
    d[95] = QString::number(ssg::EpsYearsMinusOne(d));
    evaluation::OmitFlags omitted{};
    evaluation::Section3Grid grid;
    evaluation::RestoreExclusions(d, omitted, grid);
    return evaluation::FillSection3(d, omitted, grid, evaluation::Section3Fields());
}

// Only the P/E averages of that section 3, for a table of many stocks: the same figures
// without working out (and formatting) the rest of the section for each.
evaluation::Section3PEs section3PEsOf(const QStringList& lines) {
    return evaluation::Section3PEAverages(lines, evaluation::Section3RowCountOf(ssg::EpsYearsMinusOne(lines)));
}

// The P/E averages of the stock's Analysis page, not the lines 111, 112 and 132 alone: a
// study without the user's averages has those of its P/E history.
struct PagePEs {
    Figure high, low;   // the averages in use: the user's when set (a stored 0 is none), else the history's
    Figure mean;        // their mean, on which the forecasts and returns rest
    Figure history;     // the history's average P/E (its label), the base of the relative value
};
template <typename Section3> PagePEs pagePEsOf(const Section3& s3) {
    auto inUse = [](const evaluation::PEAverage& a) {
        return evaluation::UserPE(a.field) ? Figure(Val(a.field)) : std::nullopt;
    };
    PagePEs p;
    p.high = inUse(s3.high);
    p.low = inUse(s3.low);
    p.mean = evaluation::AveragePEOf(p.high, p.low);
    if (evaluation::HasFigure(s3.avePE.label))
        p.history = Val(s3.avePE.label);
    return p;
}

const QString kCR = QStringLiteral("\r");

// An amount of money: "$12.50", and "-$3.00" below zero.
QString money(double x) {
    const QString t = Format(x, "-#.00");
    return t.startsWith(u'-') ? QStringLiteral("-$") + t.mid(1) : QStringLiteral("$") + t;
}

} // namespace

ReviewRow ReviewRowFor(const QStringList& lines) {
    ReviewRow row;
    QStringList& c = row.cells;
    for (int i = 0; i < kReviewColumns; ++i)
        c << QString();

    const Figure price = workingPrice(lines), div = line(lines, 93);
    const ProjectedPE projected = projectedPE(lines, price);
    const Figure pe = projected.pe;
    const QString line133 = pricedLine(lines, 133, price), line197 = pricedLine(lines, 197, price);
    c[0] = text(div, "-#.00");
    // A name of more than 25 letters shows its first 23, each whole.
    QString name = ssg::Line(lines, 236);
    if (LettersEnd(name, 25) < name.size())
        name = name.left(LettersEnd(name, 23)) + "...";
    c[1] = name;
    row.nameBold = line133.isEmpty();
    // The current yield as on its Analysis page: none without a price or on a dividend below 0.
    if (const Figure yield = evaluation::DividendYield(price.value_or(0), ssg::Line(lines, 93)))
        c[2] = Format(*yield * 100, "-#.00");
    c[3] = HeldFigure(ssg::Line(lines, 141));

    QString label, labelAgo;
    quarterLabels(ssg::Line(lines, 255), label, labelAgo);
    const Figure epsChange = change(line(lines, 217), line(lines, 213));
    // The two quarters' EPS as the study holds them, none for a line without a figure.
    auto held = [&](int n) { return HeldFigure(ssg::Line(lines, n)); };
    c[4] = label + "   " + held(217) + kCR + labelAgo + "   " + held(213) + kCR +
           (epsChange ? "    " + text(epsChange, "-#.00", "%") : QString());
    c[18] = text(epsChange, "-#.00");

    const Figure sales = line(lines, 209), salesAgo = line(lines, 205);
    const Figure salesChange = change(sales, salesAgo);
    c[5] = text(sales, "-#.0") + kCR + text(salesAgo, "-#.0") + kCR + text(salesChange, "-#.00", "%");
    c[19] = text(salesChange, "-#.00");

    const Figure ptax = line(lines, 322), ptaxAgo = line(lines, 318);
    const Figure ptaxChange = change(ptax, ptaxAgo);
    // A pretax profit and its margin on sales, each shown when there is one.
    auto profit = [](Figure amount, Figure margin) {
        QStringList parts;
        if (amount)
            parts << text(amount, "-#.0");
        if (margin)
            parts << text(margin, "-#.0", "%");
        return parts.join(QStringLiteral("  "));
    };
    c[6] = profit(ptax, marginOf(ptax, sales)) + kCR + profit(ptaxAgo, marginOf(ptaxAgo, salesAgo)) + kCR +
           text(ptaxChange, "-#.00", "%");
    c[20] = text(ptaxChange, "-#.00");

    const Figure eps12 = quarters(lines, 214), eps12Ago = quarters(lines, 210);
    const Figure change12 = change(eps12, eps12Ago);
    auto pad = [](int blanks, const QString& t) { return t.isEmpty() ? t : QString(blanks, u' ') + t; };
    c[7] = pad(1, text(eps12, "-#.00")) + kCR + pad(1, text(eps12Ago, "-#.00")) + kCR +
           pad(2, text(change12, "-#.00", "%"));
    c[21] = text(change12, "-#.00");

    // Over a projected loss the page shows "NMF" for the P/E and for what rests on it.
    const QString nmf = projected.none ? QStringLiteral("NMF") : QString();
    // The relative value and the PEG are read off that P/E as it shows, as on the page.
    c[8] = pad(1, pe ? evaluation::PELabel(*pe) : nmf);
    c[9] = pad(1, shownPrice(lines));
    const PagePEs pes = pagePEsOf(section3PEsOf(lines));
    c[10] = pe ? text(pes.history ? evaluation::RelativeToAverageAsShown(*pe, *pes.history) : std::nullopt, "-#.0")
               : nmf;
    c[11] = "High: " + text(pes.high, "-#.0") + kCR + " Ave: " + text(pes.mean, "-#.0") + kCR + " Low: " +
            text(pes.low, "-#.0");
    const Figure growth = line(lines, 126);
    c[12] = pad(1, text(growth ? Figure(*growth * 100) : std::nullopt, "-#.0", "%"));
    if ((pe || projected.none) && growth && *growth != 0) {
        const Figure peg = pe ? evaluation::PriceEarningsToGrowthAsShown(*pe, *growth) : std::nullopt;
        c[13] = "  " + (peg ? Format(*peg, "-#.0") : QStringLiteral("NMF"));
    }
    if (const QString upDown = evaluation::UpDownText(line133, QStringLiteral("-#.00")); !upDown.isEmpty())
        c[14] = "  " + upDown;
    if (!line197.isEmpty())
        c[15] = "  " + Format(Val(line197), "-#.0");
    // The selected low as the page shows it: none of 0 or below (kept by a study saved
    // before such a one was none).
    c[16] = pad(1, evaluation::SelectedLowPrice(lines));
    // A forecast high of 0 or below (kept by a study saved before such a one was none) is no
    // price, as on the page.
    const QString line151 = ssg::Line(lines, 151);
    c[17] = pad(1, text(evaluation::ForecastSpanOf(line151, QString()).high ? FigureOf(line151) : std::nullopt, "-#.0"));
    return row;
}

QVector<ReviewRow> ReviewRowsFor(const ReviewArray& array, int count) {
    QVector<ReviewRow> rows(qMax(0, count));
    ReviewRow* out = rows.data();
    ParallelFor(int(rows.size()), [&](int from, int to) {
        for (int k = from; k < to; ++k) out[k] = ReviewRowFor(array.value(k));
    });
    return rows;
}

int ReviewPageCount(int stocks) {
    if (stocks < kReviewStocksPerPage)
        return 1;
    return (stocks + kReviewStocksPerPage - 1) / kReviewStocksPerPage;
}

bool ReviewRowComplete(const QStringList& cells) { return !cells.value(14).isEmpty(); }

QColor ReviewCellColor(const QStringList& cells, int column, bool* italic) {
    if (italic)
        *italic = false;
    if (!ReviewRowComplete(cells))
        return QColor::fromRgb(kReviewGrey);
    const double rate = Val(cells.value(12));
    bool red = false;
    switch (column) {
    // A change that could not be worked out fails no rule: its figures stay black.
    case 4: case 5: case 6:
        red = !cells.value(column + 14).isEmpty() && Val(cells.value(column + 14)) < rate;
        break;
    case 10: {
        // "NMF" and an empty cell hold no relative value: they fail no rule.
        const double rv = Val(cells.value(10));
        red = HasFigure(cells.value(10)) && (rv < 80 || rv > 120);
        break;
    }
    case 15:
        red = Val(cells.value(15)) < 15;
        break;
    default:
        break;
    }
    if (red && italic)
        *italic = true;
    return QColor::fromRgb(red ? kReviewRed : kReviewBlack);
}

int CompareReviewRows(const QStringList& a, const QStringList& b, int column) {
    const int col = (column >= 4 && column <= 7) ? column + 14 : column;
    const double x = Val(a.value(col)), y = Val(b.value(col));
    return x < y ? -1 : (x > y ? 1 : 0);
}

bool ReviewColumnSorts(int column) {
    return !(column == 0 || column == 3 || column == 11 || column >= 16);
}

// ---- Stock comparison ----

QStringList ComparisonCaptions() {
    return {
        "", "Comparison of Growth", "(1) Historical Sales Growth %", "(2) Projected Sales Growth %",
        "(3) Historical EPS Growth %", "(4) Projected EPS Growth %", "", "Management Comparisons",
        "(5) Average 5 Yr Pretax Profit Margin", "(6) % Earned on Invested Capital",
        "(7) % of Common Owned by Management", "", "Price Comparisons", "(8) Total 5 Year EPS Estimate",
        "(9) Price Range Over Last 5 Years", "(10) Present Price", "", "5 Year Price Earnings Ratio",
        "(11) Highest", "(12) Average High", "(13) Average", "(14) Average Low", "(15) Lowest", "",
        "(16) Current PE Ratio", "", "(17) Buy Zone", "(18) Hold Zone", "(19) Sell Zone", "",
        "(20) Current Price Range", "(21) Up/Downside Ratio", "(22) Current Yield",
        "(23) Expected Total Return", "", "Other Comparisons", "(24) Common Shares Outstanding",
        "(25) Potential Dilution", "(26) Percent Payout", "(27) Expected Annual Return",
        "(28) PE:Growth (PEG) Ratio", "(29) Date of Source Material", "(30) Where Traded", "",
    };
}

bool ComparisonRowBold(int row, int column) {
    return row == 1 || row == 7 || row == 12 || row == 17 || (row == 35 && column == 0);
}

QString ComparisonHeading(const QStringList& lines) { return "   " + ssg::Line(lines, 237); }

namespace {
// The payout the stock's Analysis page shows: the user's (line 148) when set, otherwise
// the section 3 average of the stored years. Empty when neither the user nor any year
// gives a payout.
QString comparisonPayout(const QStringList& lines, const evaluation::Section3Result& r) {
    // A year of a loss has no payout ("NMF"): it gives none to show.
    bool anyYear = false;
    for (const auto& row : r.grid.cell)
        anyYear = anyYear || HasFigure(row[evaluation::ColPayout]);
    return anyYear || has(lines, 148) ? r.avePayoutField : QString();
}

} // namespace

QStringList ComparisonColumnFor(const QStringList& lines) {
    QStringList c;
    for (int i = 0; i < kComparisonRows; ++i)
        c << QString();
    const QString pad = QStringLiteral("   ");
    // A figure the stock does not hold, or one that rests on a figure it does not hold,
    // leaves its cell empty rather than showing (and competing as) 0 or a verdict; a year
    // without a figure is left out of the five-year figures, not counted as 0.

    // Working sums are kept in single precision, as the figures on the form always were.
    float m = 0, r = 0;
    int marginYears = 0, returnYears = 0;
    Figure low5, high5, highPE, lowPE;
    // The five-year averages leave out the years the Analysis page leaves out of its own.
    evaluation::OmitFlags omitted{};
    evaluation::RestoreOmissions(lines, omitted);
    for (int y = 6; y <= 10; ++y) {
        const Figure hi = line(lines, y), lo = line(lines, 10 + y), eps = line(lines, 70 + y);
        // A year whose ratio is none (no sales, a book value of 0 or below) is left out.
        if (!omitted[size_t(y)] && has(lines, 20 + y) && has(lines, 40 + y))
            if (const Figure margin = evaluation::PretaxMargin(v(lines, 40 + y), v(lines, 20 + y))) {
                m += static_cast<float>(*margin);
                ++marginYears;
            }
        if (!omitted[size_t(y)] && eps && has(lines, 60 + y))
            if (const Figure roe = evaluation::ReturnOnEquity(*eps, v(lines, 60 + y))) {
                r += static_cast<float>(*roe);
                ++returnYears;
            }
        if (lo)
            low5 = std::min(low5.value_or(*lo), *lo);
        if (hi)
            high5 = std::max(high5.value_or(*hi), *hi);
        // A year without earnings, or with a loss, has no P/E.
        if (eps) {
            if (const Figure pe = hi ? evaluation::PriceEarnings(*hi, *eps) : std::nullopt)
                highPE = std::max(highPE.value_or(*pe), *pe);
            if (const Figure pe = lo ? evaluation::PriceEarnings(*lo, *eps) : std::nullopt)
                lowPE = std::min(lowPE.value_or(*pe), *pe);
        }
    }

    c[2] = pad + ssg::Line(lines, 143);
    const Figure salesGrowth = line(lines, 128);
    if (salesGrowth)
        c[3] = pad + Format(*salesGrowth * 100, "-#.00");
    c[4] = pad + ssg::Line(lines, 131);
    const Figure growth = line(lines, 126), eps = line(lines, 80);
    if (growth)
        c[5] = pad + Format(*growth * 100, "-#.00");
    if (marginYears > 0)
        c[8] = pad + Format(m / marginYears, "-#.00");
    if (returnYears > 0)
        c[9] = pad + Format(r / returnYears, "-#.00");
    if (growth && eps) {
        float t = 0;
        for (int k = 1; k <= 5; ++k)
            t += static_cast<float>(*eps * std::pow(1 + *growth, k));
        c[13] = pad + Format(t, "-#.00");
    }
    if (low5 && high5)
        c[14] = money(*low5) + " - " + money(*high5);
    // The price as its field shows it; the figures that move with it only from a price to
    // work from, as on the Analysis page.
    if (const QString shown = shownPrice(lines); !shown.isEmpty())
        c[15] = pad + money(Val(shown));
    const Figure price = workingPrice(lines);
    const ProjectedPE projected = projectedPE(lines, price);
    const Figure pe = projected.pe;
    c[18] = text(highPE, "-#.00");
    // The average P/Es the Analysis page uses (the user's, or the history's), and their mean.
    const evaluation::Section3Result s3 = section3Of(lines);
    const PagePEs pes = pagePEsOf(s3);
    c[19] = text(pes.high, "-#.00");
    if (pes.mean)
        c[20] = Format(static_cast<float>(*pes.mean), "-#.00");
    c[21] = text(pes.low, "-#.00");
    c[22] = text(lowPE, "-#.00");
    // The projected P/E the page shows, "NMF" over a projected loss.
    c[24] = projectedPEText(projected);

    // The zones, the verdict and the Up/Down rest on the forecast prices as on the Analysis
    // page, but are always thirds here, whichever zoning the user prefers.
    const double lo = v(lines, 110), hi = v(lines, 151);
    const evaluation::ForecastSpan span = evaluation::ForecastSpanOf(ssg::Line(lines, 151), ssg::Line(lines, 110));
    if (span.zones) {
        const evaluation::ZoneBounds z = evaluation::ZoneBoundsOf(hi, lo, true);
        c[26] = money(lo) + " - " + money(z.buyTop);
        c[27] = money(z.buyTop) + " - " + money(z.holdTop);
        c[28] = money(z.holdTop) + " - " + money(hi);
        if (price)
            c[30] = evaluation::ZoneOf(*price, z);
    }
    // The Up/Down as the Analysis page works it out: at or below the selected low no downside
    // is left ("99.9+"), never a ratio below 0 or one divided by nothing.
    if (price) {
        const evaluation::PriceFigures at =
            evaluation::FiguresAtPrice(*price, ssg::Line(lines, 151), ssg::Line(lines, 110), 0, QString());
        c[31] = evaluation::UpDownText(at.ratio, at.upside, QStringLiteral("-#.0"));
    }

    // The current yield as on the Analysis page: none without a price or on a dividend below 0.
    const Figure yield = evaluation::DividendYield(price.value_or(0), ssg::Line(lines, 93));
    if (yield)
        c[32] = Format(*yield * 100, "-#.00") + "%";
    if (const double total = Val(pricedLine(lines, 197, price)); total != 0)
        c[33] = Format(total, "-#.0") + "%";
    c[36] = text(line(lines, 98), "-#.0");
    c[37] = text(line(lines, 103), "-#.0");
    c[38] = comparisonPayout(lines, s3);
    // As the Analysis page's compounded return: it grows from a price to the projected EPS
    // at the average P/E, and needs all three; a stock without a current yield adds none.
    const double projEPS = v(lines, 150), avePE = v(lines, 132);
    if (price && projEPS != 0 && avePE != 0) {
        const double p = *price, f = projEPS * avePE;
        c[39] = Format(yield.value_or(0) * 100 + (std::pow(1 + (f - p) / p, 0.2) - 1) * 100, "-#.0");
    }
    // Over a projected loss "NMF", as the page's projected PEG.
    if ((pe && *pe != 0) || (!pe && projected.none)) {
        const Figure g = has(lines, 229) ? Figure(v(lines, 229) * 100) : growth ? Figure(Val(c[5])) : std::nullopt;
        if (g) {
            const Figure peg = pe ? evaluation::PriceEarningsToGrowth(*pe, *g) : std::nullopt;
            c[40] = peg ? Format(*peg, "-#.0") : QStringLiteral("NMF");
        }
    }
    c[41] = ssg::Line(lines, 240);
    c[42] = ssg::Line(lines, 238);
    return c;
}

QVector<QVector<bool>> BestValueMarks(const QVector<QStringList>& cells, int filled) {
    QVector<QVector<bool>> marks(kComparisonRows, QVector<bool>(kComparisonStocks, false));
    const int n = std::min<int>({filled, kComparisonStocks, static_cast<int>(cells.size())});
    auto best = [&](int row, bool highest) {
        int at = -1;
        double value = 0;
        for (int c = 0; c < n; ++c) {
            const QString text = cells[c].value(row);
            // "NMF" (a division by zero) and empty cells hold no number to compare.
            if (!HasFigure(text))
                continue;
            const double x = Val(text);
            if (!std::isfinite(x))
                continue;
            // A P/E of 0 or below means the stock has none; it is never the lowest.
            if (!highest && x <= 0)
                continue;
            if (at < 0 || (highest ? x > value : x < value)) {
                at = c;
                value = x;
            }
        }
        if (at >= 0)
            marks[row][at] = true;
    };
    for (int row : {2, 3, 4, 5, 8, 9, 10, 13, 31, 32, 33})
        best(row, true);
    best(24, false);
    for (int c = 0; c < n; ++c)
        if (cells[c].value(30).compare(QLatin1String("Buy"), Qt::CaseInsensitive) == 0)
            marks[30][c] = true;
    return marks;
}

} // namespace review

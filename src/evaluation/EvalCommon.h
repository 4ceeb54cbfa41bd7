#pragma once
// Shared ground of the section 2 to 5 computations: the document's lines, the year omit
// flags and the number-to-text rules every figure goes through.

#include "framework/Values.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace evaluation {

// The document: element i holds SSG line i (0..538, element 0 unused).
using Lines = QStringList;

// Year omit flags (the window's DontPlot): element k, 1 = oldest .. 10 = latest fiscal
// year, True = the year is left out of the calculations. Element 0 is unused.
using OmitFlags = std::array<bool, 11>;

// The window's DontPlot (a Boolean list indexed by year, 1..10 used) as omit flags;
// missing elements count as not omitted.
OmitFlags ToOmitFlags(const QList<bool>& dontPlot);

// The text of line i; empty when the array is shorter.
QString Line(const Lines& ssgdata, int i);
// The lenient value of line i.
double LineValue(const Lines& ssgdata, int i);

// Whether a text holds a figure (the value helpers' HasFigure, which the figures of every
// section go by).
using ::HasFigure;

// Whether a current price is one to work from: only a price above 0 gives an
// upside-downside ratio, a zone verdict, a yield, a return or a P/E. Without one (none, 0,
// a price below 0) none of them is worked out, wherever the stock's figures are shown.
bool WorksFromPrice(double price);

// The yield of a dividend at a price, a fraction: the dividend's figure over the price. None
// without a price to work from (WorksFromPrice), nor on a dividend below 0, which pays
// nothing; 0 without a dividend figure, as a dividend of 0 gives. The current yield (the
// current dividend, line 93, at the current price) and each year's high yield (its dividend
// at its low price) are this; every place that shows one, or adds one to a return, asks it.
std::optional<double> DividendYield(double price, const QString& dividend);

// The low price a text holds, when it is one: the figure it holds, when that is above 0.
// A low of 0 or below (one worked out over a loss, or one a study saved before kept) is no
// price: it is not offered as a candidate, chosen, stored, shown or zoned from. Every place
// that works out, offers, shows or zones from a low price asks here.
std::optional<double> LowPriceOf(const QString& text);

// Format(value, mask) for figures: "NMF" for a value without a finite value, and a
// negative value keeps its minus under a mask without "-" (the figures are read back from
// their texts, so a dropped sign would turn a loss into a profit).
QString Fmt(double value, const QString& mask);

// The same for a saved line: empty instead of "NMF".
QString LineFmt(double value, const QString& mask);

// The P/E display adjustment: a ratio above 0 whose decimal value ends in "5" (12.25, 3.045,
// 7.5) gets 0.01 more, so that a half always rounds up at one decimal. The decimal value is
// the shortest form with at most six decimals within 1e-9 of the ratio; a quotient without
// one (33.148148..., 15.448...) and a whole number ending in 0 (50) stay as they are.
double PEAdjust(double ratio);

// The latest year 1..10 that is not omitted; 0 when all are.
int LatestCountedYear(const OmitFlags& dontPlot);

}  // namespace evaluation

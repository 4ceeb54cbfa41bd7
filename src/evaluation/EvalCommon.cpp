#include "evaluation/EvalCommon.h"

#include "framework/Values.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>

namespace evaluation {

OmitFlags ToOmitFlags(const QList<bool>& dontPlot)
{
    OmitFlags f{};
    for (int k = 1; k <= 10; ++k)
        f[k] = dontPlot.value(k, false);
    return f;
}

QString Line(const Lines& ssgdata, int i)
{
    return ssgdata.value(i);
}

double LineValue(const Lines& ssgdata, int i)
{
    return Val(ssgdata.value(i));
}

bool WorksFromPrice(double price)
{
    return price > 0 && std::isfinite(price);
}

std::optional<double> DividendYield(double price, const QString& dividend)
{
    if (!WorksFromPrice(price))
        return std::nullopt;
    if (!HasFigure(dividend))
        return 0.0;
    const double paid = Val(dividend);
    if (!(paid >= 0))
        return std::nullopt;
    return paid == 0 ? 0 : paid / price;
}

std::optional<double> LowPriceOf(const QString& text)
{
    const std::optional<double> low = FigureOf(text);
    return low && WorksFromPrice(*low) ? low : std::nullopt;
}

QString Fmt(double value, const QString& mask)
{
    if (!std::isfinite(value))
        return QStringLiteral("NMF");
    if (value < 0 && !mask.contains(QLatin1Char('-')) && !mask.contains(QLatin1Char(';')))
        return Format(value, QLatin1Char('-') + mask);
    return Format(value, mask);
}

QString LineFmt(double value, const QString& mask)
{
    if (!std::isfinite(value))
        return QString();
    return Fmt(value, mask);
}

double PEAdjust(double ratio)
{
    if (!(ratio > 0) || !std::isfinite(ratio))
        return ratio;
    // Decide on the decimal the quotient stands for, not on its binary neighbour: the
    // shortest form with at most six decimals that equals it to within 1e-9 (12.25, 3.045,
    // 50). A quotient without one does not end (17.90 / 0.54 = 33.148148...), so it has
    // no last digit 5, whatever its double prints as.
    char buf[400];
    // A quotient that is not within reach of its nearest six-decimal form is within reach
    // of no shorter one either (each of those is a six-decimal form too), and most P/Es are
    // such quotients: one conversion tells, rather than seven. The margin keeps the answer
    // of the full search where the forms' rounding to doubles could tip the comparison.
    {
        const auto res = std::to_chars(buf, buf + sizeof buf, ratio, std::chars_format::fixed, 6);
        const double ulp = std::nextafter(ratio, HUGE_VAL) - ratio;
        double form = 0;
        if (res.ec == std::errc() && std::from_chars(buf, res.ptr, form).ec == std::errc() &&
            std::fabs(form - ratio) > 1e-9 + 2 * ulp)
            return ratio;
    }
    for (int decimals = 0; decimals <= 6; ++decimals) {
        const auto res = std::to_chars(buf, buf + sizeof buf, ratio, std::chars_format::fixed, decimals);
        if (res.ec != std::errc())
            return ratio;
        double form = 0;
        if (std::from_chars(buf, res.ptr, form).ec != std::errc())
            return ratio;
        if (std::fabs(form - ratio) <= 1e-9)
            return res.ptr[-1] == '5' ? ratio + 0.01 : ratio;
    }
    return ratio;
}

int LatestCountedYear(const OmitFlags& dontPlot)
{
    for (int k = 10; k >= 1; --k)
        if (!dontPlot[k])
            return k;
    return 0;
}

}  // namespace evaluation

#include "evaluation/EvalCommon.h"

#include "framework/Values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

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
    // Decide on the decimal the quotient stands for, not on its binary neighbour:
    // 17.90 / 0.54 = 33.1481481... prints as 33.148148148148145, a "5" that is only noise.
    // Twelve significant digits hold every ratio of prices and earnings; a quotient that
    // needs all of them does not end, so it has no last digit 5.
    constexpr int kDigits = 12;
    char buf[48];
    const auto res = std::to_chars(buf, buf + sizeof buf, ratio, std::chars_format::scientific, kDigits - 1);
    std::string mantissa(buf, std::find(buf, res.ptr, 'e'));
    mantissa.erase(std::remove(mantissa.begin(), mantissa.end(), '.'), mantissa.end());
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();
    if (static_cast<int>(mantissa.size()) < kDigits && mantissa.back() == '5')
        return ratio + 0.01;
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

#include "evaluation/EvalCommon.h"

#include "framework/Values.h"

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
    if (ratio > 0 && Str(ratio).endsWith(QLatin1Char('5')))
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

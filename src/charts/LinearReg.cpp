/*
 * Fits the line in closed form from sums gathered in one pass over the years.
 */
#include "charts/LinearReg.h"

#include <algorithm>
#include <cmath>

bool LinearReg::doLinReg()
{
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    int n = 0;
    // A count above ten would reach before the first year.
    const int years = std::clamp<int>(nYears, 0, 10);
    // With nYears at 5, j runs from 5 to 9.
    for (int j = 10 - years; j <= 9; ++j) {
        if (j + 1 < DontPlot.size() && DontPlot[j + 1])
            continue;
        if (j >= Xdata.size() || j >= Ydata.size())
            continue;
        const double x = Xdata[j], y = Ydata[j];
        sx += x;
        sy += y;
        sxx += x * x;
        syy += y * y;
        sxy += x * y;
        ++n;
    }
    const double dn = n;
    const double dx = dn * sxx - sx * sx;
    const double dy = dn * syy - sy * sy;
    // Zero for no points, a single point or equal x values, so the divisions below never meet a
    // zero dn.
    if (dx == 0)
        return false;
    slope = (dn * sxy - sx * sy) / dx;
    intercept = (sy - slope * sx) / dn;
    // Equal y values still give a line, but R2 would divide by zero.
    if (dx * dy == 0)
        return true;
    R2 = std::pow((dn * sxy - sx * sy) / std::sqrt(dx * dy), 2);
    return true;
}

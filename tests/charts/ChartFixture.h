#pragma once
// Loading a charts fixture SSG and filling the graph holder the way the analysis window
// does before a drawing pass.

#include "TestMain.h"
#include "charts/SSGgraph.h"
#include "charts/SemiLogPlot.h"
#include "framework/Values.h"

#include <QFile>
#include <QStringList>

namespace chartfixture {

// Element i = line i (0..538).
inline QStringList loadLines(const QString& name)
{
    QFile f(arbelotest::dataPath(name));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList parts = QString::fromUtf8(f.readAll()).split("\r\n");
    QStringList lines(539);
    for (int i = 0; i < parts.size() && i + 1 < 539; ++i)
        lines[i + 1] = parts[i];
    return lines;
}

// The graph holder from the annual lines: element k is year index k (1 oldest).
inline void fill(SSGgraph& plot, const QStringList& lines, bool netIncome = false)
{
    for (QVector<double>* a : {&plot.Xvalue, &plot.eYvalue, &plot.sYvalue, &plot.pYvalue, &plot.YrHighPrice,
                               &plot.YrLowPrice, &plot.cYvalue})
        a->resize(1);
    plot.ListItem.resize(1);
    const double year = Val(lines[94]);
    for (int r = 0; r < 10; ++r) {
        plot.ListItem.append(r);
        plot.Xvalue.append(year - 10 + r);
        plot.eYvalue.append(Val(lines[71 + r]));
        plot.sYvalue.append(Val(lines[21 + r]));
        plot.pYvalue.append(Val(lines[(netIncome ? 51 : 41) + r]));
        plot.YrHighPrice.append(Val(lines[1 + r]));
        plot.YrLowPrice.append(Val(lines[11 + r]));
        plot.cYvalue.append(Val(lines[185 + r]));
    }
}

// Window state as a freshly loaded document has it.
inline SemiLogInput input(const SSGgraph& plot, const QStringList& lines, int w, int h)
{
    SemiLogInput in;
    in.plot = &plot;
    in.ssgdata = &lines;
    for (int i = 1; i <= 10; ++i) {
        in.DontPlot[size_t(i)] = lines[113 + i] == "1";
        in.cashDontPlot[size_t(i)] = lines[184 + i].isEmpty();
        in.epsCellFilled[size_t(i - 1)] = !lines[70 + i].isEmpty();
    }
    in.ExtraCycles = -1;
    in.PretaxPlotSymbol = "P";
    in.efYearHigh = lines[96];
    in.efYearLow = lines[97];
    in.width = w;
    in.height = h;
    return in;
}

} // namespace chartfixture

#pragma once
// Least-squares line y = slope * x + intercept over the nYears newest of ten years,
// leaving out the years whose DontPlot flag is set. Xdata/Ydata are indexed by year
// index less one; DontPlot by year index (1..10).

#include <QVector>

class LinearReg {
public:
    QVector<bool> DontPlot = QVector<bool>(12, false);
    double intercept = 0;
    qint32 nYears = 0;
    double R2 = 0;
    double slope = 0;
    QVector<double> Xdata{0};
    QVector<double> Ydata{0};

    // Fits the line. slope and intercept are written only when the x values vary, R2 only
    // when the y values vary as well; otherwise they keep their values. Returns whether
    // slope and intercept were written. nYears is taken within 0..10 and data indexes
    // missing from the arrays are left out.
    bool doLinReg();
};

#pragma once
// Data holders of the SSG semi-log graph (SSGgraph, the window's ThePlot) and of the
// quarterly plots (PRTgraph). Plain records: the window fills the series (FillPlot),
// the drawing pass records its margins and picture here.

#include "framework/Graphics.h"

#include <QString>
#include <QVector>

// What the holder keeps of the study it was last filled and drawn for: the series, their
// blank marks, and the margins and scale of the drawing.
// Series arrays: element 0 is never written; element k (1..10) is year index k,
// 1 the oldest year and 10 the latest fiscal year. Xvalue(k) is one less than the fiscal year.
struct SSGgraphValues {
    QVector<double> Aref{0, 0};         // not used
    QVector<double> cYvalue{0};         // cash flow per share
    QVector<double> eYvalue{0};         // EPS
    QVector<qint32> ListItem{0};        // grid row of year index k (k - 1)
    QVector<double> ppYvalue{0};        // not used
    QVector<double> pYvalue{0};         // pretax profit (or net income), $ millions
    QVector<qint32> SelectRange{0, 0};  // not used
    QVector<double> sYvalue{0};         // sales, $ millions
    QString Title;                      // not used
    QString type;                       // "semilog" before every redraw
    qint32 Xinset = 0;                  // right margin; 35 once drawn
    qint32 Xoffset = 0;                 // left margin (x of the left axis); 30 once drawn
    double Xscale = 0;                  // pixels per year of the last drawing
    QVector<double> Xvalue{0};          // fiscal year - 1
    qint32 Yinset = 0;                  // bottom margin; 31 once drawn
    qint32 Yoffset = 0;                 // top margin; 20 once drawn
    QVector<double> YrHighPrice{0};
    QVector<double> YrLowPrice{0};
    // Element k true: year k's EPS, sales or pretax cell was empty, so the series holds no
    // figure there (its 0 is not a value). A holder filled without them has every figure.
    QVector<bool> eBlank, sBlank, pBlank;
};

class SSGgraph : public SSGgraphValues {
public:
    Picture offScrGraph;                // the drawn graph

    // A study that comes into the window finds the holder as a new one is: nothing read
    // from it (an EPS, a blank year, a margin) is the study before's. The picture stays,
    // to be drawn over; whether it shows the study is for the window to say.
    void ForgetStudy() { static_cast<SSGgraphValues&>(*this) = SSGgraphValues(); }
};

// The quarterly plots' twin holder: same fields without cYvalue, plus sumcheck.
class PRTgraph {
public:
    QVector<double> Aref{0, 0};
    QVector<double> eYvalue{0};
    QVector<qint32> ListItem{0};
    Picture offScrGraph;
    QVector<double> ppYvalue{0};
    QVector<double> pYvalue{0};
    QVector<qint32> SelectRange{0, 0};
    double sumcheck = 0;
    QVector<double> sYvalue{0};
    QString Title;
    QString type;
    qint32 Xinset = 0;
    qint32 Xoffset = 0;
    double Xscale = 0;
    QVector<double> Xvalue{0};
    qint32 Yinset = 0;
    qint32 Yoffset = 0;
    QVector<double> YrHighPrice{0};
    QVector<double> YrLowPrice{0};
};

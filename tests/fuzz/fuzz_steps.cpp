// The window-free steps a study goes through after it is read, on any text: the graph
// data and the semi-log graph drawn from it, the Data Graphs charts and table, Add 1
// Quarter and Add 1 Year with their undo, and a stock split. No file may end the program.
#include "analysis/SSGData.h"
#include "charts/DataGraphs.h"
#include "charts/GraphDataCalc.h"
#include "charts/SSGgraph.h"
#include "charts/SemiLogPlot.h"
#include "framework/Graphics.h"
#include "framework/Values.h"

#include <QGuiApplication>
#include <cstdint>

// Fontconfig keeps what it loads until the process ends; that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Text needs fonts, and fonts need the application object.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

namespace {

// The graph data and the semi-log graph, as the Graph page makes them.
void graph(QStringList lines, size_t size) {
    ssg::Cells cells = ssg::AnnualCellsFromLines(lines);
    AnnualCells annual;
    for (int r = 0; r < 10; ++r) {
        annual.netProfit[size_t(r)] = cells[r].value(7);
        annual.taxRate[size_t(r)] = cells[r].value(8);
        annual.cashFlow[size_t(r)] = cells[r].value(9);
    }
    const GraphGrid grid = BuildGraphGrid(lines, annual, QString());
    QVector<QStringList> rows;
    for (const auto& row : grid.cells) rows << QStringList(row.begin(), row.end());
    SSGgraph plot;
    FillPlotSeries(plot, rows);

    const ssg::Cells quarters = ssg::QuarterlyCellsFromLines(lines);
    const ExtraQuarters extra = ComputeExtraQuarters(lines, quarters[4].value(2), lines[255]);

    SemiLogInput in;
    in.ssgdata = &lines;
    for (int k = 1; k <= 10; ++k) {
        in.DontPlot[size_t(k)] = lines[113 + k] == QLatin1String("1");
        in.cashDontPlot[size_t(k)] = grid.cashDontPlot[size_t(k)];
        in.epsCellFilled[size_t(k - 1)] = !cells[k - 1].value(3).isEmpty();
    }
    in.ExtraCycles = int(size % 7) - 3;
    in.ProjectionType = int(size % 4);
    in.PretaxPlotSymbol = grid.PretaxPlotSymbol;
    in.plotqtrs = extra.plotqtrs;
    in.numQtrs = int(size % 5);
    for (int k = 1; k <= 3; ++k) in.QTRdata[size_t(k)] = extra.sums[size_t(k)];
    if (!lines[126].isEmpty()) in.EstEPSGrowth = Format(Val(lines[126]) * 100, QStringLiteral("-#.00"));
    if (!lines[128].isEmpty()) in.EstSalesGrowth = Format(Val(lines[128]) * 100, QStringLiteral("-#.00"));
    in.efYearHigh = lines[96];
    in.efYearLow = lines[97];
    in.PlotCashFlow = size % 2;
    in.width = 150;
    in.height = 110;
    in.finish = [&lines](Graphics& g, const SemiLogResult&) {
        QuarterlyResultBox box;
        box.pictureW = box.canvasW = 150;
        box.pictureH = box.canvasH = 110;
        box.quarterEnds = lines[255];
        DrawQuarterlyResultBox(g, box);
    };
    const SemiLogResult r = PlotSemiLogPicture(in, plot);
    r.WriteLines(lines);
    (void)ComputeHotzones(150, 110, 30, 35, 31);

    // The Data Graphs page.
    QStringList pretax, roe;
    for (int i = 0; i < 10; ++i) {
        pretax << lines[41 + i];
        roe << lines[71 + i];
    }
    for (int row = 0; row <= 4; ++row) (void)BuildDataGraph(row, lines, pretax, roe);
    Picture table(200, 60);
    PaintDataGraphTable(table.graphics(), 200, 60, BuildDataGraphTable(int(size % 6), lines, pretax, roe), lines[236]);
    table.EndDrawing();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    QStringList lines = ssg::Parse(text);
    graph(lines, size);

    // Add 1 Quarter and Add 1 Year from the study as read, each undone exactly.
    QStringList added = lines;
    ssg::QuarterUndo quarterUndo;
    (void)ssg::AddQuarterToLines(added, added[255], quarterUndo);
    ssg::LineCopy yearUndo;
    ssg::AddYearToLines(added, yearUndo);
    (void)ssg::FiscalYearText(added);
    graph(added, size);
    ssg::UndoAddYear(added, yearUndo);
    ssg::UndoAddQuarter(added, quarterUndo);
    if (added != lines) __builtin_trap();

    // A split by the ratio the study's own lines give, and a common one.
    QStringList split = lines;
    (void)ssg::ApplyStockSplit(split, lines[98], lines[99]);
    (void)ssg::ApplyStockSplit(split, QStringLiteral("3"), QStringLiteral("2"));
    graph(split, size);
    return 0;
}

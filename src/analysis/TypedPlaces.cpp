// The table of typed places: every field and grid column of the windows that take typing,
// with what it holds. A price, a count or an amount has no sign; a rate, an EPS, a ratio or
// a debt may. The handlers of these places ask this table how to take a text, so the same
// text typed into places of the same kind gets the same answer.
#include "analysis/FieldEntry.h"

#include "framework/ListBox.h"

namespace entry {
namespace {

using K = Kind;
constexpr int kField = -1;
constexpr int kEveryRow = -1;

// Fields: window, control, kind, whether the line keeps a word, what a refusal calls it.
#define FIELD(window, control, kind, word, name) {window, control, kField, kEveryRow, kind, word, name}
// Grid columns (and the rows of a column that differ): no name, a cell is named by its place.
#define COLUMN(window, grid, column, kind) {window, grid, column, kEveryRow, kind, false, nullptr}
#define CELL(window, grid, column, row, kind) {window, grid, column, row, kind, false, nullptr}

const TypedPlace kPlaces[] = {
    // The analysis window: Company Data.
    FIELD("ssWindow", "efTickerSymbol", K::Text, false, nullptr),
    FIELD("ssWindow", "efCompanyName", K::Text, false, nullptr),
    FIELD("ssWindow", "efIndustry", K::Text, false, nullptr),
    FIELD("ssWindow", "efSector", K::Text, false, nullptr),
    FIELD("ssWindow", "efSIC", K::Text, false, nullptr),
    FIELD("ssWindow", "efPreparer", K::Text, false, nullptr),
    FIELD("ssWindow", "efFiscalYear", K::Text, false, nullptr),
    FIELD("ssWindow", "efQtrEnds", K::Text, false, nullptr),
    FIELD("ssWindow", "efQuoteDate", K::Text, false, nullptr),
    FIELD("ssWindow", "efSourceDate", K::Text, false, nullptr),
    FIELD("ssWindow", "efCurrentPrice", K::Price, false, "The current price"),
    FIELD("ssWindow", "efYearHigh", K::Price, false, "The 52-week high"),
    FIELD("ssWindow", "efYearLow", K::Price, false, "The 52-week low"),
    FIELD("ssWindow", "efDividend", K::Amount, false, "The annual dividend"),
    FIELD("ssWindow", "efInst", K::Count, false, "The institutional ownership"),
    FIELD("ssWindow", "efTotCap", K::Signed, false, "The total capitalization"),
    FIELD("ssWindow", "efDebt", K::Signed, false, "The debt"),
    FIELD("ssWindow", "efCapital", K::SignedPercentage, false, "The debt's share of the total capitalization"),
    FIELD("ssWindow", "efBeta", K::Signed, false, "Beta"),
    FIELD("ssWindow", "efACEestimate", K::SignedPercentage, false, "The analysts' growth estimate"),
    FIELD("ssWindow", "efPrefAuth", K::Count, true, "The number of preferred shares authorized"),
    FIELD("ssWindow", "efPrefIssued", K::Count, true, "The number of preferred shares issued"),
    FIELD("ssWindow", "efCommonAuth", K::Count, true, "The number of common shares authorized"),
    FIELD("ssWindow", "efCommonIssued", K::Count, true, "The number of common shares issued"),
    FIELD("ssWindow", "efDiluted", K::Count, true, "The number of diluted shares"),
    FIELD("ssWindow", "efPrefDiv", K::Amount, true, "The preferred stock dividend"),
    FIELD("ssWindow", "efInsider", K::Percentage, true, "The inside ownership"),
    // Quarterly grid: the quarter's label, sales, earnings per share, dividend.
    COLUMN("ssWindow", "lbQTRdata", 0, K::Untyped),
    COLUMN("ssWindow", "lbQTRdata", 1, K::Amount),
    COLUMN("ssWindow", "lbQTRdata", 2, K::Signed),
    COLUMN("ssWindow", "lbQTRdata", 3, K::Amount),
    // Annual grid: year, high and low price, E/S, dividend, book value, sales, net profit,
    // tax rate, cash flow per share.
    // Ten rows of consecutive years: a year typed in one sets them all.
    {"ssWindow", "lbAnnualData", 0, kEveryRow, K::Year, false, nullptr, 10},
    COLUMN("ssWindow", "lbAnnualData", 1, K::Price),
    COLUMN("ssWindow", "lbAnnualData", 2, K::Price),
    COLUMN("ssWindow", "lbAnnualData", 3, K::Signed),
    COLUMN("ssWindow", "lbAnnualData", 4, K::Amount),
    COLUMN("ssWindow", "lbAnnualData", 5, K::Signed),
    COLUMN("ssWindow", "lbAnnualData", 6, K::Amount),
    COLUMN("ssWindow", "lbAnnualData", 7, K::Signed),
    COLUMN("ssWindow", "lbAnnualData", 8, K::SignedPercentage),
    COLUMN("ssWindow", "lbAnnualData", 9, K::Signed),

    // Graph.
    FIELD("ssWindow", "EstSalesGrowth", K::SignedPercentage, false, "The estimated sales growth"),
    FIELD("ssWindow", "EstEPSGrowth", K::SignedPercentage, false, "The estimated EPS growth"),

    // Analysis.
    FIELD("ssWindow", "efAveHighPE", K::Signed, false, "The average high P/E"),
    FIELD("ssWindow", "efAveLowPE", K::Signed, false, "The average low P/E"),
    FIELD("ssWindow", "efLowEPS", K::Signed, false, "The estimated low EPS"),
    FIELD("ssWindow", "efProjEPS", K::Signed, false, "The projected EPS"),
    FIELD("ssWindow", "efHighPrice", K::Price, false, "The forecast high price"),
    FIELD("ssWindow", "efCalcLow", K::Price, false, "The calculated low price"),
    FIELD("ssWindow", "efAveLowPrice", K::Price, false, "The average low price"),
    FIELD("ssWindow", "efSevereLow", K::Price, false, "The recent market low"),
    FIELD("ssWindow", "efDivSupport", K::Price, false, "The dividend price support"),
    FIELD("ssWindow", "efPriceVariant", K::Price, false, "The price variant"),
    FIELD("ssWindow", "efLowPrice", K::Price, false, "The selected low price"),
    FIELD("ssWindow", "efAvePayout", K::SignedPercentage, false, "The average payout"),

    // Performance: the captions of the quarterly plots.
    FIELD("ssWindow", "SalesHeader", K::Text, false, nullptr),
    FIELD("ssWindow", "PretaxHeader", K::Text, false, nullptr),
    FIELD("ssWindow", "EPSheader", K::Text, false, nullptr),
    FIELD("ssWindow", "EditField1", K::Text, false, nullptr),
    FIELD("ssWindow", "EditField2", K::Text, false, nullptr),
    FIELD("ssWindow", "EditField3", K::Text, false, nullptr),
    FIELD("ssWindow", "EditField4", K::Text, false, nullptr),

    // Position: the caption, the figure now and a year ago, and the change worked out from
    // them. Interest coverage and total assets have no figure of a year ago, the empty row none.
    COLUMN("ssWindow", "lbPosition", 0, K::Untyped),
    COLUMN("ssWindow", "lbPosition", 1, K::Amount),
    COLUMN("ssWindow", "lbPosition", 2, K::Amount),
    COLUMN("ssWindow", "lbPosition", 3, K::Untyped),
    CELL("ssWindow", "lbPosition", 1, 4, K::Signed),   // short-term debt
    CELL("ssWindow", "lbPosition", 2, 4, K::Signed),
    CELL("ssWindow", "lbPosition", 1, 6, K::SignedPercentage),   // interest coverage
    CELL("ssWindow", "lbPosition", 2, 6, K::Untyped),
    CELL("ssWindow", "lbPosition", 1, 7, K::Untyped),
    CELL("ssWindow", "lbPosition", 2, 7, K::Untyped),
    CELL("ssWindow", "lbPosition", 2, 8, K::Untyped),

    // Extended Data: twenty quarters (the period's label, sales, pretax profit, EPS), ten
    // years of debt and shares outstanding, sixty monthly closing prices.
    COLUMN("ssWindow", "lbPRTdata", 0, K::Untyped),
    COLUMN("ssWindow", "lbPRTdata", 1, K::Amount),
    COLUMN("ssWindow", "lbPRTdata", 2, K::Signed),
    COLUMN("ssWindow", "lbPRTdata", 3, K::Signed),
    COLUMN("ssWindow", "lbExtended", 0, K::Untyped),
    COLUMN("ssWindow", "lbExtended", 1, K::Signed),
    COLUMN("ssWindow", "lbExtended", 2, K::Count),
    COLUMN("ssWindow", "lbmonthly", 0, K::Untyped),
    {"ssWindow", "lbmonthly", 1, kEveryRow, K::Price, true, nullptr},
    COLUMN("ssWindow", "lbmonthly", 2, K::Untyped),
    COLUMN("ssWindow", "lbmonthly", 3, K::Untyped),
    {"ssWindow", "lbmonthly", 4, kEveryRow, K::Price, true, nullptr},

    // The Stock Split dialog: a ratio of new shares to old.
    FIELD("SplitWindow", "efNewShares", K::SplitCount, false, "The number of new shares"),
    FIELD("SplitWindow", "efOldShares", K::SplitCount, false, "The number of old shares"),

    // The Preferred Procedure dialog's worksheet. Taxes follow the tax rate, which may be a
    // credit.
    FIELD("PreferredScreen", "efsales", K::Amount, false, "The projected sales"),
    FIELD("PreferredScreen", "efexpenses", K::Amount, false, "The average expenses"),
    FIELD("PreferredScreen", "eftaxes", K::Signed, false, "The taxes"),
    FIELD("PreferredScreen", "efprefdiv", K::Amount, false, "The preferred dividend"),
    FIELD("PreferredScreen", "efnumshares", K::Count, false, "The number of shares outstanding"),
    FIELD("PreferredScreen", "eftotal", K::Signed, false, "The projected EPS"),
    FIELD("PreferredScreen", "eftaxrate", K::SignedPercentage, false, "The tax rate"),

    // A holding of an investment portfolio: ticker, name, quantity, unit cost, total cost,
    // share price, date, and what is worked out from them.
    COLUMN("LibraryWindow", "lbInvestments", 1, K::Text),
    COLUMN("LibraryWindow", "lbInvestments", 2, K::Count),
    COLUMN("LibraryWindow", "lbInvestments", 3, K::Price),
    COLUMN("LibraryWindow", "lbInvestments", 4, K::Amount),
    COLUMN("LibraryWindow", "lbInvestments", 5, K::Price),
    COLUMN("LibraryWindow", "lbInvestments", 6, K::Text),
};

#undef FIELD
#undef COLUMN
#undef CELL

bool takesTyping(Kind k) { return k != Kind::Untyped; }

} // namespace

const TypedPlace* PlaceOf(QStringView window, QStringView control, int column, int row) {
    const TypedPlace* found = nullptr;
    for (const TypedPlace& p : kPlaces) {
        if (p.column != column || window != QLatin1String(p.window) || control != QLatin1String(p.control)) continue;
        if (p.row == row) return &p;
        if (p.row == kEveryRow) found = &p;
    }
    return found;
}

FigureRule RuleOf(QStringView window, QStringView control, int column, int row) {
    const TypedPlace* p = PlaceOf(window, control, column, row);
    return p ? p->Rule(row) : FigureRule{};
}

void DeclareColumns(ListBox* lb, QStringView window) {
    if (!lb) return;
    // A cell that takes no typing opens no editor to copy from: the grid copies it.
    lb->CopiesCells = true;
    const QString grid = lb->objectName();
    for (const TypedPlace& p : kPlaces) {
        if (p.column < 0 || window != QLatin1String(p.window) || grid != QLatin1String(p.control)) continue;
        const ListBox::CellType type = takesTyping(p.kind) ? ListBox::TypeEditable : ListBox::TypeNormal;
        if (p.row == kEveryRow) lb->SetColumnType(p.column, type);
        else if (p.row < lb->ListCount()) lb->SetCellType(p.row, p.column, type);
    }
}

} // namespace entry

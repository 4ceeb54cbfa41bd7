#pragma once
// The figures of an investment portfolio's holdings, without a widget. A holding is the
// twelve cells of its row: 0 ticker, 1 name, 2 quantity, 3 unit cost, 4 total cost,
// 5 share price, 6 date, 7 value, 8 gain, 9 % gain, 10 share of the portfolio, 11 the
// date's sort key. Numbers are read from the cells leniently (thousands separators
// allowed, anything else 0).

#include <QString>
#include <QVector>
#include <array>

namespace library {

using HoldingCells = std::array<QString, 12>;

enum HoldingColumn {
    HTicker = 0, HName, HQuantity, HUnitCost, HTotalCost, HPrice, HDate, HValue, HGain, HGainPct, HPortPct, HDateKey
};

// The portfolio total and the label under the list ("Total: $" and the total with
// thousands separators); shown is false when the total is 0.
struct HoldingsTotal {
    double total = 0;
    bool shown = false;
    QString label;
};

// A row as read from the database: total cost, value and the date key from the stored
// quantity, unit cost, price and date. Gains and shares come from CalculateInvestPort.
void FillHolding(HoldingCells& row);

// A cell of the row was edited: the cells that follow from it within the row (total cost
// from quantity or unit cost, unit cost from total cost, value, the date key).
void EditHolding(HoldingCells& row, int column);

// Every row's gain, % gain and share of the portfolio, and an empty total cost refilled
// from quantity x unit cost. With a total of 0 the shares are emptied and no label shows.
HoldingsTotal CalculateInvestPort(QVector<HoldingCells>& rows);

// Whether the row's gain cells are painted red.
bool HoldingIsLoss(const HoldingCells& row);

}  // namespace library

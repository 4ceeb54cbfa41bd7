#include "library/Holdings.h"

#include "library/LibraryQuery.h"
#include "framework/Values.h"

#include <QRegularExpression>

namespace library {

namespace {
const QString kMoney = QStringLiteral("-#.00");
const QString kMoneyGrouped = QStringLiteral("-,#.00");
}

void FillHolding(HoldingCells& row) {
    const double q = Val(row[HQuantity]), c = Val(row[HUnitCost]), p = Val(row[HPrice]);
    row[HTotalCost] = Format(q * c, kMoney);
    row[HValue] = Format(q * p, kMoney);
    row[HDateKey] = DateSortKey(row[HDate]);
}

void EditHolding(HoldingCells& row, int column) {
    const double q = Val(row[HQuantity]), u = Val(row[HUnitCost]), t = Val(row[HTotalCost]), p = Val(row[HPrice]);
    switch (column) {
    case HQuantity:
        if (u != 0) row[HTotalCost] = Format(q * u, kMoneyGrouped);
        row[HValue] = Format(q * p, kMoneyGrouped);
        break;
    case HPrice:
        row[HValue] = Format(q * p, kMoneyGrouped);
        break;
    case HUnitCost:
        if (q != 0) row[HTotalCost] = Format(u * q, kMoneyGrouped);
        break;
    case HTotalCost:
        if (q != 0) row[HUnitCost] = Format(t / q, QStringLiteral("-#.0000"));
        break;
    case HDate:
        row[HDateKey] = DateSortKey(row[HDate]);
        break;
    default:
        break;
    }
}

HoldingsTotal CalculateInvestPort(QVector<HoldingCells>& rows) {
    HoldingsTotal t;
    for (HoldingCells& row : rows) {
        const double q = Val(row[HQuantity]), p = Val(row[HPrice]);
        if (row[HTotalCost].isEmpty()) row[HTotalCost] = Format(q * Val(row[HUnitCost]), kMoney);
        t.total += q * p;
        const double cost = Val(row[HTotalCost]);
        row[HGain] = Format(q * p - cost, kMoney);
        // No cost, no percentage: a figure left from an earlier cost would be stale.
        row[HGainPct] = cost != 0 ? Format(Val(row[HGain]) / cost * 100, kMoney) : QString();
    }
    t.shown = t.total != 0;
    if (t.shown) t.label = QStringLiteral("Total: $") + Format(t.total, QStringLiteral("-#,.00"));
    for (HoldingCells& row : rows)
        row[HPortPct] = t.shown ? Format(Val(row[HQuantity]) * Val(row[HPrice]) / t.total * 100, kMoney) : QString();
    return t;
}

bool IsQuantityText(const QString& text) {
    static const QRegularExpression number(QStringLiteral(R"(^[+-]?(\d+|\d{1,3}(,\d{3})+)?(\.\d*)?$)"));
    const QString t = text.trimmed();
    if (t.isEmpty()) return true;
    return t.contains(QRegularExpression(QStringLiteral("\\d"))) && number.match(t).hasMatch();
}

bool HoldingIsLoss(const HoldingCells& row) {
    return Val(row[HGain]) < 0 || Val(row[HGainPct]) < 0;
}

}  // namespace library

#include "library/Holdings.h"

#include "library/LibraryQuery.h"
#include "framework/Values.h"

namespace library {

namespace {
// The one form of every figure worked out for a holding: filled from the database, edited,
// quoted or refilled, a cell shows the same text for the same figure.
QString money(double value) { return Format(value, QStringLiteral("-#.00")); }

// The unit cost a typed total gives: four decimals, or as many more as it takes for the
// total worked out again from the stored unit cost to be the one typed (1.00 over 100,000
// shares is 0.00001 a share, not 0.0000).
QString unitCostOf(double total, double quantity) {
    QString mask = QStringLiteral("-#.0000");
    for (int decimals = 4; decimals <= 12; ++decimals, mask += QLatin1Char('0')) {
        const QString unit = Format(total / quantity, mask);
        if (money(Val(unit) * quantity) == money(total)) return unit;
    }
    return Format(total / quantity, mask);
}
}

void FillHolding(HoldingCells& row) {
    const double q = Val(row[HQuantity]), c = Val(row[HUnitCost]), p = Val(row[HPrice]);
    row[HTotalCost] = money(q * c);
    row[HValue] = money(q * p);
    row[HDateKey] = DateSortKey(row[HDate]);
}

void EditHolding(HoldingCells& row, int column) {
    const double q = Val(row[HQuantity]), u = Val(row[HUnitCost]), t = Val(row[HTotalCost]), p = Val(row[HPrice]);
    switch (column) {
    case HQuantity:
        if (u != 0) row[HTotalCost] = money(q * u);
        row[HValue] = money(q * p);
        break;
    case HPrice:
        row[HValue] = money(q * p);
        break;
    case HUnitCost:
        if (q != 0) row[HTotalCost] = money(u * q);
        break;
    case HTotalCost:
        // The unit cost follows, and the typed total shows in the form it has after a refill.
        if (q != 0) row[HUnitCost] = unitCostOf(t, q);
        if (!row[HTotalCost].isEmpty()) row[HTotalCost] = money(t);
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
        if (row[HTotalCost].isEmpty()) row[HTotalCost] = money(q * Val(row[HUnitCost]));
        t.total += q * p;
        const double cost = Val(row[HTotalCost]);
        row[HGain] = money(q * p - cost);
        // No cost, no percentage: a figure left from an earlier cost would be stale.
        row[HGainPct] = cost != 0 ? money(Val(row[HGain]) / cost * 100) : QString();
    }
    t.shown = t.total != 0;
    if (t.shown) t.label = QStringLiteral("Total: $") + Format(t.total, QStringLiteral("-#,.00"));
    for (HoldingCells& row : rows)
        row[HPortPct] = t.shown ? money(Val(row[HQuantity]) * Val(row[HPrice]) / t.total * 100) : QString();
    return t;
}

bool HoldingIsLoss(const HoldingCells& row) {
    return Val(row[HGain]) < 0 || Val(row[HGainPct]) < 0;
}

}  // namespace library

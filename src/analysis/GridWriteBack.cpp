/*
 * Tells whether a grid cell merely repeats its stored line: the texts are compared first, then the
 * line's value formatted under each mask in turn.
 */
#include "analysis/GridWriteBack.h"

#include "framework/Values.h"

namespace gridwb {

QString CellValueText(const QString& cell) { return cell == QLatin1String(" ") ? QString() : cell; }

bool CellShowsLine(const QString& cellText, const QString& line, const QStringList& masks) {
    const QString cell = CellValueText(cellText);
    if (cell == line) return true;
    // Two empties have already matched above, so one empty side is a difference.
    if (cell.isEmpty() || line.isEmpty()) return false;
    const double v = Val(line);
    // One matching mask is enough: a line of 1.234 passes for a cell of 1.23 under "-#.00".
    for (const QString& m : masks)
        if (Format(v, m) == cell) return true;
    return false;
}

bool GridCellShowsLine(const QString& cell, const QString& line, const QStringList& masks) {
    return CellShowsLine(cell, line, masks) || (CellValueText(cell).isEmpty() && !HasFigure(line));
}

const QStringList& AnnualMasks() {
    // Built on the first call; the returned reference stays valid afterwards.
    static const QStringList m{QStringLiteral("-#.000"), QStringLiteral("-#.00")};
    return m;
}

const QStringList& QuarterlyMasks() {
    static const QStringList m{QStringLiteral("#.00"), QStringLiteral("-#.00"), QStringLiteral("#.000"),
                               QStringLiteral("-#.000")};
    return m;
}

const QStringList& QuarterHistoryMasks() {
    static const QStringList m{QStringLiteral("#.0"), QStringLiteral("-#.0"), QStringLiteral("#.00"),
                               QStringLiteral("-#.00")};
    return m;
}

} // namespace gridwb

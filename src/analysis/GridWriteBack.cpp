#include "analysis/GridWriteBack.h"

#include "framework/Values.h"

namespace gridwb {

QString CellValueText(const QString& cell) { return cell == QLatin1String(" ") ? QString() : cell; }

bool CellShowsLine(const QString& cellText, const QString& line, const QStringList& masks) {
    const QString cell = CellValueText(cellText);
    if (cell == line) return true;
    if (cell.isEmpty() || line.isEmpty()) return false;
    const double v = Val(line);
    for (const QString& m : masks)
        if (Format(v, m) == cell) return true;
    return false;
}

const QStringList& AnnualMasks() {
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

int QuarterHistoryLine(int row, int column) {
    if (row < 0 || row > 19) return 0;
    switch (column) {
    case 1: return row < 8 ? 209 - row : 421 - row;
    case 2: return row < 8 ? 322 - row : 445 - row;
    case 3: return row < 8 ? 217 - row : 433 - row;
    default: return 0;
    }
}

} // namespace gridwb

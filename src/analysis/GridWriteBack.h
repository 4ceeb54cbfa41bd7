#pragma once
// Writing the data grids back into the document lines without losing precision: a cell
// goes into its line only when it says something the line does not, so a line whose cell
// merely shows it rounded keeps its stored value.

#include <QString>
#include <QStringList>

namespace gridwb {

// The grids keep a single blank in cells without a value; as a line that is no value.
QString CellValueText(const QString& cell);

// True when `cell` is what a grid shows for `line` under one of `masks` (or the line
// itself): an empty cell for an empty line, or the same text.
bool CellShowsLine(const QString& cell, const QString& line, const QStringList& masks);
// The same for a grid's cell, which a fill leaves empty also for a line without a figure (a
// word a data service sent): written back, it leaves that line as the study holds it. (A
// field is not so: it writes its line as it is typed, a word included, and a word is
// emptied there when the field is left.)
bool GridCellShowsLine(const QString& cell, const QString& line, const QStringList& masks);

// Masks under which the annual, quarterly and twenty-quarter grids show their lines.
const QStringList& AnnualMasks();
const QStringList& QuarterlyMasks();
const QStringList& QuarterHistoryMasks();

} // namespace gridwb

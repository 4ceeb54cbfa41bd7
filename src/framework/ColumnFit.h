#pragma once
// How a table shares its width among its columns so that the cells that must show whole
// (figures, tickers, dates) do: one rule for a list on screen and for its print.

#include <QVector>

namespace columnfit {

// A column as its width text makes it (width), what it takes at the least (need: a whole
// column's widest cell, a few letters of free text), what it keeps while others still have
// room to give (comfort: its heading whole), and whether its cells show whole or are free
// text that may be shortened (a name). A column of width 0 is not shown: it neither gives
// nor takes.
struct Column {
    int width = 0;
    int need = 0;
    int comfort = 0;
    bool whole = false;
};

// Widens every whole column to its need, the table keeping its width: the room comes first
// from whole columns' room beyond their comfort, then from the free columns down to their
// need, last from whole columns down to theirs, each time from the givers in proportion to
// what each can give. A table wider than room (-1: the width it has) is made narrower the
// same way. Returns the width that could not be found (0: the table fits).
int Spread(QVector<Column>& columns, int room = -1);

}  // namespace columnfit

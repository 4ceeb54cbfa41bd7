#pragma once
// A dashed straight line: each pattern character is one pixel step along the line,
// "1" inks it, anything else leaves it blank; the pattern repeats. Step 0 (the start
// point) is never inked. Draws with the Graphics' current colour and pen.

#include <QString>
#include <QVector>

class Graphics;

void DottedLine(Graphics& g, int x1, int y1, int x2, int y2, const QString& pattern);

// The runs of "1" in pattern as pairs of 1-based first and last positions.
QVector<int> SetPattern(const QString& pattern);

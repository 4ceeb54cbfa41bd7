#pragma once
// The printed Portfolio Analysis Review form: a landscape page with the title, the column
// headings in up to four lines, a ruled grid and (when the column key is shown) the
// form's column letters; thirteen stocks to a page, in the colours of the table on screen.
// Drawn in points (a job opened in PrintJob::Units::Points).

#include <QColor>
#include <QString>
#include <array>
#include <functional>

class Graphics;
class ListBox;

namespace ReviewPrint {

// The colour of a table cell as the review window paints it (red, grey or black).
using CellColor = std::function<QColor(int row, int column)>;

// Pages for `fileCount` stocks, thirteen to a page; never below one.
int PageCount(int fileCount);

// The frame of one page: title, date, headings, rules and, with keyVisible, the letters.
// TT receives the heading positions of the 18 printed columns.
void PrintForm(Graphics& g, const ListBox* lbPAR, bool keyVisible, std::array<int, 20>& TT);
// Every row of every page; the first page's frame must be drawn already. Starts each
// further page itself and draws its frame.
void PrintReport(Graphics& g, const ListBox* lbPAR, int fileCount, bool keyVisible, const CellColor& cellColor);

// The review window's Print command: landscape unless its stored setup says otherwise (the
// landscape setup is stored in printerSettings on first use), the print dialog, and every
// page. Cancel prints nothing.
void PrintReview(const ListBox* lbPAR, int fileCount, bool keyVisible, const CellColor& cellColor,
                 QString& printerSettings);

}  // namespace ReviewPrint

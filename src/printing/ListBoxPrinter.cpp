#include "printing/ListBoxPrinter.h"

#include "app/App.h"
#include "framework/ColumnMeasure.h"
#include "framework/Graphics.h"
#include "framework/Letters.h"
#include "framework/ListBox.h"
#include "framework/Printing.h"
#include "framework/Values.h"
#include "printing/PageText.h"

#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>

namespace ListBoxPrinter {

QVector<int> ColumnWidths;
QStringList Headers;
QColor MyColor;
int TextHeight = 0;
int PageHeight = 0;
int PageWidth = 0;
bool Wrap = false;
int vPos = 0;
QString PortfolioTitle;
QString PortfolioTotal;

namespace {

constexpr quint32 kHeadingFill = 0xE0E0E0;
constexpr quint32 kHeadingFrame = 0xC0C0C0;
constexpr quint32 kRule = 0xA0A0A0;
constexpr quint32 kLibraryBand = 0xEDF3FE;
// The comparison's row of the exchanges where the stocks trade.
constexpr int kWhereTradedRow = 42;
// What a column of free text keeps at the least, as wide as four of the widest letters and
// "...": the start of a name to know it by.
const QString kLeastName = QStringLiteral("WWWW...");

// What makes the comparison's rows differ: best-value fills, one shortened caption and
// the text sizes of its rows.
enum class Kind { Comparison, Library };

int listTextSize(const ListBox* list) {
    const double size = list->TextSize();
    return int(size > 0 ? size : 12);
}

int widthOf(int column) { return column < ColumnWidths.size() ? ColumnWidths[column] : 0; }

// Fixed for one print by its layout: which cells hold free text (the rest print whole), and
// how many device pixels smaller than the list's own sizes the rows' text is set.
std::function<bool(int row, int column)> freeText;
int sizeDrop = 0;

bool isFreeText(int row, int column) { return !freeText || freeText(row, column); }

// The room a cell's box of width w leaves its text (after the check box), and the width
// whose room holds a text of the given width whole.
int textRoom(const PrinterSetup& setup, int w, bool check) { return w - (check ? TextHeight : 0) - PixelScale(setup, 6); }
int widthFor(const PrinterSetup& setup, double text, bool check) {
    return int(std::ceil(text)) + 1 + (check ? TextHeight : 0) + PixelScale(setup, 6);
}

bool isCheckCell(const ListBox* list, int row, int column) {
    return list->CellTypeAt(row, column) == ListBox::TypeCheckbox || list->ColumnType(column) == ListBox::TypeCheckbox;
}

// Row height: one line, or with wrapping the tallest wrapped cell.
int rowHeight(Graphics& g, const PrinterSetup& setup, const QStringList& texts) {
    if (!Wrap) return TextHeight;
    int h = 0;
    for (int c = 0; c < texts.size(); ++c)
        if (widthOf(c) > 0) h = std::max(h, int(g.StringHeight(texts[c], widthOf(c))) + PixelScale(setup, 4));
    return h;
}

// The title block that starts the first page. Its lengths are given at 72 dots per inch and
// scaled like everything else, so that it keeps clear of the table at any resolution.
void drawTitle(Graphics& g, const PrinterSetup& setup, const QString& title, int titleSize, const QString& countLine) {
    g.SetTextFont("Times");
    g.SetTextSize(PixelScale(setup, titleSize));
    g.SetBold(true);
    g.SetForeColor(0x000000);
    // A title of any length (a portfolio's name) stays on the page.
    g.DrawString(g.ElidedString(title, setup.Width() - 2 * PixelScale(setup, 20)), PixelScale(setup, 20), PixelScale(setup, 30));
    g.SetBold(false);
    g.SetTextSize(PixelScale(setup, 11));
    if (!countLine.isEmpty()) g.DrawString(countLine, PixelScale(setup, 20), PixelScale(setup, 45));
    g.DrawString(page::ShortDateToday(), setup.Width() - PixelScale(setup, 60), PixelScale(setup, 45));
}

void bodyFont(Graphics& g, const PrinterSetup& setup, ListBox* list, int extraPitch) {
    g.SetTextFont(list->TextFont());
    g.SetTextSize(TextScale(setup, listTextSize(list)) - sizeDrop);
    g.SetBold(false);
    g.SetUnderline(false);
    TextHeight = int(g.TextHeight()) + PixelScale(setup, 2) + extraPitch;
}

void prepare(Graphics& g, PrinterSetup& setup, ListBox* list, int startVPos, bool wrap, const QString& pageWidth) {
    PageHeight = setup.Height();
    PageWidth = SetPageWidth(setup.Width() - PixelScale(setup, 30), pageWidth);
    Wrap = wrap;
    vPos = PixelScale(setup, startVPos);
    GetHeaders(list);
    SetColumnWidths(setup, list);
}

int lastRowOf(ListBox* list, int lastRow) { return lastRow >= 0 ? std::min(lastRow, list->ListCount() - 1) : list->ListCount() - 1; }

// Starts a new page under a repeated heading row when the next row would pass the bottom.
void breakPageIfNeeded(Graphics& g, PrinterSetup& setup, ListBox* list, int height) {
    if (PageHeight >= vPos + height) return;
    NextPage(g);
    vPos = TextHeight;
    vPos = PrintHeader(g, setup, list);
}

// The text of a cell and where it stands; shared by both kinds of row.
int drawCellText(Graphics& g, PrinterSetup& setup, ListBox* list, int row, int column, int x, Kind kind) {
    const int w = widthOf(column);
    const bool check = isCheckCell(list, row, column);
    const int c = check ? w : w - PixelScale(setup, 2);
    // Paper shows no more of a cell than the screen does.
    QString text = ListBox::DrawnPrefix(list->Cell(row, column));
    // One line a row: free text that does not fit is shortened to the room its box leaves
    // (after the check box), so that it never runs into the next column or row. A whole
    // cell's column holds it; the blanks that place it give way where they do not fit.
    const int room = textRoom(setup, w, check);
    const auto fits = [&](const QString& t) { return g.StringWidth(t) <= room - 1; };
    if (!Wrap && kind == Kind::Comparison && row == 10 && column == 0) text = QStringLiteral("(7) % of Common Owned by Mgt");
    if (!Wrap && isFreeText(row, column)) text = TruncateString(g, text, room, true);
    else if (!Wrap && !fits(text)) text = TruncateString(g, text.trimmed(), room, true);
    int offset;
    switch (list->ColumnAlignment(column)) {
    case 2: offset = int((c - int(g.StringWidth(text))) / 2); break;
    case 3:
    case 4:
        offset = check ? c - TextHeight - PixelScale(setup, 1) : c - int(g.StringWidth(text)) - PixelScale(setup, 1);
        break;
    default: offset = PixelScale(setup, 2); break;
    }
    g.SetForeColor(0x000000);
    if (check) {
        DrawCheckBox(g, x + offset + PixelScale(setup, 4), vPos - PixelScale(setup, 4), list->CellCheck(row, column));
        g.SetForeColor(0x000000);
        g.DrawString(text, x + offset + TextHeight + PixelScale(setup, 2), vPos - PixelScale(setup, 2), Wrap ? w : 0);
    } else {
        g.DrawString(text, x + offset, vPos - PixelScale(setup, 2), Wrap ? w : 0);
    }
    return x + w + PixelScale(setup, 4);
}

// A heading on one line within room: its blanks at either end (spacing on screen) left
// out, and printed smaller rather than shortened when it is too wide, down to half its
// size; only a heading too wide even then loses its end. The size is left as fitted.
QString fittedHeading(Graphics& g, const QString& heading, int room) {
    const QString text = heading.trimmed();
    const double full = g.TextSize();
    double size = full;
    for (double width = g.StringWidth(text); width > room - 1 && size > full / 2; width = g.StringWidth(text)) {
        size = std::max(full / 2, size * std::min(0.97, (room - 1) / width));
        g.SetTextSize(size);
    }
    return TruncateString(g, text, room, true);
}

// The comparison's text size of a row: captions one size up, values two, the blank first
// row one, the price-range and zone rows the body size.
int comparisonRowSize(const PrinterSetup& setup, ListBox* list, int row) {
    const int ts = TextScale(setup, listTextSize(list)) - sizeDrop;
    if (row == 0) return ts + 1;
    if (row == 14 || (row >= 26 && row <= 28)) return ts;
    return ts + 2;
}

// The text size of a cell: the body size in a library list; in the comparison its row's
// size, the captions one above the body size.
int cellTextSize(const PrinterSetup& setup, ListBox* list, Kind kind, int row, int column) {
    const int body = TextScale(setup, listTextSize(list)) - sizeDrop;
    if (kind == Kind::Library) return body;
    return column == 0 ? body + 1 : comparisonRowSize(setup, list, row);
}

// ---- Room for the cells that print whole ----

// The trimmed texts of a column's whole cells, by their size above the body size (the
// comparison's rows differ), and whether one of them has a check box.
struct WholeColumn {
    QMap<int, QStringList> texts;
    bool check = false;
};

// Whether column c is printed: it has a heading and a width.
bool printed(int c) { return c < Headers.size() && widthOf(c) > 0; }

QVector<WholeColumn> wholeCells(const PrinterSetup& setup, ListBox* list, Kind kind, int first, int last) {
    QVector<WholeColumn> columns(ColumnWidths.size());
    const int body = TextScale(setup, listTextSize(list)) - sizeDrop;
    for (int c = 0; c < columns.size(); ++c) {
        if (!printed(c)) continue;
        for (int row = first; row <= last; ++row) {
            if (isFreeText(row, c)) continue;
            columns[c].texts[cellTextSize(setup, list, kind, row, c) - body] << ListBox::DrawnPrefix(list->Cell(row, c)).trimmed();
            columns[c].check = columns[c].check || isCheckCell(list, row, c);
        }
    }
    return columns;
}

// What each printed column needs at the body size g is set to. A whole column: the width
// of its widest cell and of its heading at the half size a heading may take (a comparison's
// ticker), and to keep its heading as it prints, its width in the body size. A column of
// free text: at the least its heading's width in the body size and a few letters.
struct Needs {
    QVector<int> need, comfort;
    QVector<bool> whole;
};

Needs needsAt(Graphics& g, const PrinterSetup& setup, const QVector<WholeColumn>& cells) {
    Needs n;
    const double body = g.TextSize();
    for (int c = 0; c < cells.size(); ++c) {
        const bool whole = !cells[c].texts.isEmpty();
        n.whole << whole;
        if (!printed(c)) {
            n.need << 0;
            n.comfort << 0;
            continue;
        }
        const int heading = widthFor(setup, g.StringWidth(Headers[c].trimmed()), false);
        g.SetTextSize((body + 2) / 2);
        int need = whole ? widthFor(setup, g.StringWidth(Headers[c].trimmed()), false)
                         : std::max(heading, widthFor(setup, page::WidthAt(g, kLeastName, body), false));
        for (auto it = cells[c].texts.cbegin(); it != cells[c].texts.cend(); ++it) {
            g.SetTextSize(body + it.key());
            const QStringList& texts = it.value();
            const double widest = WidestLineWidth(g.CurrentFont(), texts.size(), [&](qsizetype i) { return &texts[i]; });
            need = std::max(need, widthFor(setup, widest, cells[c].check));
        }
        g.SetTextSize(body);
        n.need << need;
        n.comfort << std::max(need, heading);
    }
    return n;
}

// The base widths with every whole column as wide as it needs, by the rule a list on screen
// follows too: the table keeps its width, the room comes first from whole columns' room
// beyond their cells and heading, then from the columns of free text down to their least,
// last from whole columns' headings, which print smaller. Returns what could not be found.
int spread(QVector<int>& widths, const Needs& n) {
    QVector<columnfit::Column> columns(widths.size());
    for (int c = 0; c < widths.size(); ++c)
        if (printed(c)) columns[c] = {widths[c], n.need[c], n.comfort[c], bool(n.whole[c])};
    const int missing = columnfit::Spread(columns);
    for (int c = 0; c < widths.size(); ++c)
        if (printed(c)) widths[c] = columns[c].width;
    return missing;
}

// Columns wide enough for every whole cell of rows first to last at the largest text size
// down to half the list's own that lets them fit the table's width; sets ColumnWidths, the
// size and TextHeight. Only a table that does not fit even then cuts whole cells.
void fitColumns(Graphics& g, const PrinterSetup& setup, ListBox* list, Kind kind, int first, int last, int extraPitch) {
    sizeDrop = 0;
    const QVector<WholeColumn> cells = wholeCells(setup, list, kind, first, last);
    const QVector<int> base = ColumnWidths;
    const int full = TextScale(setup, listTextSize(list));
    struct Layout {
        QVector<int> widths;
        Needs needs;
        int missing = 0;
    };
    const auto layoutAt = [&](int body) {
        sizeDrop = full - body;
        bodyFont(g, setup, list, extraPitch);
        Layout l{base, needsAt(g, setup, cells)};
        l.missing = spread(l.widths, l.needs);
        return l;
    };
    Layout best = layoutAt(full);
    int body = full;
    if (best.missing > 0) {
        // The largest size that fits, found by halving; first a guess in proportion to the
        // room the columns find, and its neighbour, as the widths follow the size closely.
        qint64 room = 0, needed = 0;
        for (int c = 0; c < base.size(); ++c)
            if (printed(c)) room += base[c], needed += best.needs.need[c];
        const int smallest = std::max(1, full / 2);
        QMap<int, Layout> tried;
        const auto fitsAt = [&](int size) {
            if (!tried.contains(size)) tried.insert(size, layoutAt(size));
            return tried[size].missing == 0;
        };
        int fits = smallest - 1, over = full;   // the largest size known to fit, the least known not to
        const int guess = std::clamp(int(full * double(room) / double(std::max<qint64>(1, needed))), smallest, full - 1);
        if (fitsAt(guess)) {
            fits = guess;
            if (guess + 1 < over) (fitsAt(guess + 1) ? fits : over) = guess + 1;
        } else {
            over = guess;
            if (guess - 1 >= smallest) (fitsAt(guess - 1) ? fits : over) = guess - 1;
        }
        while (over - fits > 1) {
            const int mid = fits + (over - fits) / 2;
            (fitsAt(mid) ? fits : over) = mid;
        }
        body = std::max(fits, smallest);
        fitsAt(body);
        best = tried[body];
        sizeDrop = full - body;
        bodyFont(g, setup, list, extraPitch);
        // Too wide even so (a ticker of hundreds of letters): the widest whole columns are
        // made narrower, to one width, and their widest cells cut.
        if (best.missing > 0) {
            const auto excess = [&](int cap) {
                qint64 sum = 0;
                for (int c = 0; c < base.size(); ++c)
                    if (best.needs.whole[c] && printed(c)) sum += std::max(0, best.widths[c] - cap);
                return sum;
            };
            int cap = 0, wider = *std::max_element(best.widths.cbegin(), best.widths.cend());   // excess(cap) is enough
            while (wider - cap > 1) {
                const int mid = cap + (wider - cap) / 2;
                (excess(mid) >= best.missing ? cap : wider) = mid;
            }
            qint64 surplus = excess(cap) - best.missing;
            for (int c = 0; c < base.size(); ++c)
                if (best.needs.whole[c] && printed(c) && best.widths[c] > cap) {
                    const int back = int(std::min<qint64>(surplus, best.widths[c] - cap));
                    best.widths[c] = cap + back;
                    surplus -= back;
                }
        }
    }
    ColumnWidths = best.widths;
}

// One row: its height, a new page first when it does not fit (a list longer than the page
// goes on under its heading row), then its cells from the left.
int printRowOf(Graphics& g, PrinterSetup& setup, ListBox* list, int row,
               const std::function<int(int column, int x, int top, int height)>& cell) {
    QStringList texts;
    for (int c = 0; c < Headers.size(); ++c) texts << ListBox::DrawnPrefix(list->Cell(row, c));
    const int height = rowHeight(g, setup, texts);
    breakPageIfNeeded(g, setup, list, height);
    const int top = vPos - TextHeight;
    int x = PixelScale(setup, 15);
    for (int c = 0; c < Headers.size(); ++c) x = cell(c, x, top, height);
    return vPos + height;
}

}  // namespace

int PixelScale(const PrinterSetup& setup, int length) {
    return int(length * (setup.HorizontalResolution() / 72.0));
}

int TextScale(const PrinterSetup& setup, int size) {
    return int(setup.HorizontalResolution() * (size / 120.0));
}

int SetPageWidth(int width, const QString& text) {
    const int w = width - 2;
    const QString t = text.trimmed();
    if (t.endsWith(QLatin1Char('%'))) {
        const int p = int(Val(t.left(t.size() - 1)));
        return int((double(w) * p) / 100);
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? int(v) : w;
}

void GetHeaders(ListBox* list) {
    for (int c = 0; c < list->ColumnCount(); ++c) Headers << list->Heading(c);
}

void SetColumnWidths(PrinterSetup& setup, ListBox* list) { SetColumnWidths(setup, list->ColumnWidths(), list->ColumnCount()); }

void SetColumnWidths(PrinterSetup& setup, const QString& widths, int columnCount) {
    QStringList entries = widths.split(QLatin1Char(','));
    if (widths.trimmed().isEmpty()) entries.clear();
    // A width text shorter than the list leaves its last columns to share what remains.
    while (entries.size() < columnCount) entries << QStringLiteral("*");
    const int n = int(entries.size());
    const int gap = PixelScale(setup, 4 * (n - 1));
    QVector<int> weights;
    ColumnWidths.clear();
    for (const QString& raw : entries) {
        const QString e = raw.trimmed();
        if (e.contains(QLatin1Char('*')) || e.isEmpty()) {
            const QString wtext = QString(e).remove(QLatin1Char('*')).trimmed();
            weights << (wtext.isEmpty() ? 1 : int(Val(wtext)));
            ColumnWidths << -1;
        } else if (e.contains(QLatin1Char('%'))) {
            const int p = int(Val(QString(e).remove(QLatin1Char('%')).trimmed()));
            ColumnWidths << int((p / 100.0) * (PageWidth - gap));
            weights << 0;
        } else if (e == QLatin1String("0")) {
            ColumnWidths << 0;
            weights << 0;
        } else {
            ColumnWidths << PixelScale(setup, int(Val(e) + 4));
            weights << 0;
        }
    }
    int fixed = 0, stars = 0;
    bool anyStar = false;
    for (int i = 0; i < ColumnWidths.size(); ++i) {
        if (ColumnWidths[i] >= 0) fixed += ColumnWidths[i];
        else {
            anyStar = true;
            stars += weights[i];
        }
    }
    if (!anyStar) return;
    const int share = stars > 0 ? int(double(PageWidth - fixed - gap) / stars) : 0;
    for (int i = 0; i < ColumnWidths.size(); ++i)
        if (ColumnWidths[i] < 0) ColumnWidths[i] = std::max(0, std::max(weights[i], 1) * share);
}

QString TruncateString(Graphics& g, const QString& text, int width, bool firstCall) {
    if (firstCall && g.StringWidth(text) <= width - 1) return text;
    // The longest start of the text in whole letters (one letter short of it at least, on a
    // first call) that fits with "..." after it: found by halving, as widths grow with the
    // length.
    const QList<qsizetype> cuts = LetterBoundaries(text);
    const auto start = [&](qsizetype letters) { return text.left(cuts[letters]); };
    const auto fits = [&](qsizetype letters) { return g.StringWidth(start(letters) + QStringLiteral("...")) < width + 6; };
    qsizetype lo = 0, hi = std::max<qsizetype>(0, cuts.size() - 1 - (firstCall ? 1 : 0));
    if (fits(hi)) return start(hi) + QStringLiteral("...");
    while (hi - lo > 1) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (fits(mid)) lo = mid;
        else hi = mid;
    }
    return start(lo) + QStringLiteral("...");
}

void DrawCheckBox(Graphics& g, int x, int y, bool checked) {
    // A box that fits the room left before the cell's text, its bottom at y.
    const int side = std::max(4, TextHeight / 2);
    g.SetForeColor(0x000000);
    g.SetPenWidth(1);
    g.SetPenHeight(1);
    g.DrawRect(x, y - side, side, side);
    if (checked) {
        g.DrawLine(x + side / 5, y - side / 2, x + side / 2 - 1, y - side / 5);
        g.DrawLine(x + side / 2 - 1, y - side / 5, x + side - side / 5, y - side + side / 5);
    }
}

void NextPage(Graphics& g) {
    g.NextPage();
    vPos = 0;
}

int PrintHeader(Graphics& g, PrinterSetup& setup, ListBox* list) {
    g.SetTextSize(g.TextSize() + 2);
    const double size = g.TextSize();
    const int top = vPos - TextHeight;
    int x = PixelScale(setup, 15);
    const int height = rowHeight(g, setup, Headers);
    for (int c = 0; c < Headers.size(); ++c) {
        const int w = widthOf(c);
        if (w <= 0) continue;
        const int box = w + PixelScale(setup, 4);
        g.SetForeColor(kHeadingFill);
        g.FillRect(x, top, box, height);
        g.SetForeColor(kHeadingFrame);
        g.DrawRect(x, top, box, height);
        g.SetForeColor(0x000000);
        const QString text = Wrap ? Headers[c] : fittedHeading(g, Headers[c], w - PixelScale(setup, 6));
        const int offset = int((w - g.StringWidth(text)) * 0.5);
        g.DrawString(text, x + PixelScale(setup, 2) + offset, vPos - PixelScale(setup, 2), Wrap ? w : 0);
        g.SetTextSize(size);
        x += box;
    }
    g.SetTextSize(g.TextSize() - 2);
    return vPos + height;
}

int DoCell(Graphics& g, PrinterSetup& setup, ListBox* list, int row, int column, int x, int top, int height) {
    const int w = widthOf(column);
    if (w <= 0) return x;
    const int W = w + PixelScale(setup, 4);
    const QVariant tag = list->CellTag(row, column);
    const bool best = row < 43 && tag.isValid() && tag.toBool();
    if (best) {
        g.SetForeColor(MyColor);
        g.FillRect(x, top, W, height);
        g.SetForeColor(0x000000);
        g.DrawRect(x, top, W, height);
    } else {
        g.SetForeColor(0xFFFFFF);
        g.FillRect(x, top, W, height);
        g.SetForeColor(kRule);
        g.DrawLine(x, top, x, top + height);
        g.DrawLine(x + W, top, x + W, top + height);
        if (row == 42) g.DrawLine(x, top + height, x + W, top + height);
    }
    if (!isCheckCell(list, row, column)) g.SetTextSize(cellTextSize(setup, list, Kind::Comparison, row, column));
    return drawCellText(g, setup, list, row, column, x, Kind::Comparison);
}

int PrintRow(Graphics& g, PrinterSetup& setup, ListBox* list, int row) {
    return printRowOf(g, setup, list, row, [&](int column, int x, int top, int height) {
        return DoCell(g, setup, list, row, column, x, top, height);
    });
}

void PrintListBox(Graphics& g, PrinterSetup& setup, ListBox* list, int startVPos, bool wrap, const QString& pageWidth,
                  int firstRow, int lastRow) {
    ColumnWidths.clear();
    Headers.clear();
    const App* a = app();
    MyColor = RGBColor(a && a->CARcolor != 0 ? a->CARcolor : 0xFFFF88);
    if (!list) return;
    drawTitle(g, setup, QStringLiteral("Stock Comparison"), 36, QString());
    // The captions and the exchanges' names are the comparison's free text.
    freeText = [](int row, int column) { return column == 0 || row == kWhereTradedRow; };
    sizeDrop = 0;
    // The comparison's extra row pitch is 6 device pixels at any resolution: a table of
    // five stocks fits one sheet.
    bodyFont(g, setup, list, 6);
    prepare(g, setup, list, startVPos, wrap, pageWidth);
    const int last = lastRowOf(list, lastRow);
    fitColumns(g, setup, list, Kind::Comparison, std::max(0, firstRow), last - 1, 6);
    vPos = PrintHeader(g, setup, list);
    for (int row = std::max(0, firstRow); row <= last - 1; ++row) vPos = PrintRow(g, setup, list, row);
}

// ---- Library lists ----

int PrintLibraryHeader(Graphics& g, PrinterSetup& setup, ListBox* list) {
    // The first page's heading row prints in the body size.
    g.SetTextSize(g.TextSize() - 2);
    const int next = PrintHeader(g, setup, list);
    g.SetTextSize(g.TextSize() + 2);
    return next;
}

int DoLibraryCell(Graphics& g, PrinterSetup& setup, ListBox* list, int row, int column, int x, int top, int height,
                  int last) {
    const int w = widthOf(column);
    if (w <= 0) return x;
    const int W = w + PixelScale(setup, 4);
    g.SetForeColor(row % 2 == 0 ? kLibraryBand : 0xFFFFFF);
    g.FillRect(x, top, W, height);
    g.SetForeColor(kRule);
    g.DrawLine(x, top, x, top + height);
    g.DrawLine(x + W, top, x + W, top + height);
    if (row == last) g.DrawLine(x, top + height, x + W, top + height);
    return drawCellText(g, setup, list, row, column, x, Kind::Library);
}

int PrintLibraryRow(Graphics& g, PrinterSetup& setup, ListBox* list, int row, int last) {
    const int next = printRowOf(g, setup, list, row, [&](int column, int x, int top, int height) {
        return DoLibraryCell(g, setup, list, row, column, x, top, height, last);
    });
    // The total under the table, once.
    if (row == last) {
        g.SetForeColor(0x000000);
        g.DrawString(PortfolioTotal, setup.Width() - PixelScale(setup, 200), vPos + PixelScale(setup, 9));
    }
    return next;
}

void PrintLibraryList(Graphics& g, PrinterSetup& setup, ListBox* list, int startVPos, bool wrap,
                      const QString& pageWidth, int firstRow, int lastRow, const QList<int>& textColumns) {
    LibraryListPrint(g, setup, list, startVPos, wrap, pageWidth, firstRow, lastRow, textColumns).Step(-1);
}

// ---- A library list in steps ----

namespace {
// What a print keeps of the module's state between its steps: another print may set it
// meanwhile.
struct ModuleState {
    QVector<int> columnWidths;
    QStringList headers;
    QColor myColor;
    int textHeight = 0, pageHeight = 0, pageWidth = 0;
    bool wrap = false;
    int baseline = 0;
    QString title, total;
    std::function<bool(int row, int column)> freeCells;
    int drop = 0;
};

ModuleState moduleState() {
    return {ColumnWidths, Headers, MyColor, TextHeight, PageHeight, PageWidth, Wrap, vPos,
            PortfolioTitle, PortfolioTotal, freeText, sizeDrop};
}

void restoreModuleState(const ModuleState& m) {
    ColumnWidths = m.columnWidths;
    Headers = m.headers;
    MyColor = m.myColor;
    TextHeight = m.textHeight;
    PageHeight = m.pageHeight;
    PageWidth = m.pageWidth;
    Wrap = m.wrap;
    vPos = m.baseline;
    PortfolioTitle = m.title;
    PortfolioTotal = m.total;
    freeText = m.freeCells;
    sizeDrop = m.drop;
}
}  // namespace

struct LibraryListPrint::Steps {
    Graphics& g;
    PrinterSetup& setup;
    ListBox* list;
    int startVPos;
    bool wrap;
    QString pageWidth;
    QList<int> textColumns;
    int first = 0, last = -1, next = 0;
    bool laidOut = false;
    ModuleState state;
};

LibraryListPrint::LibraryListPrint(Graphics& g, PrinterSetup& setup, ListBox* list, int startVPos, bool wrap,
                                   const QString& pageWidth, int firstRow, int lastRow, const QList<int>& textColumns)
    : d(new Steps{g, setup, list, startVPos, wrap, pageWidth, textColumns}) {
    d->first = d->next = std::max(0, firstRow);
    d->last = list ? lastRowOf(list, lastRow) : -1;
    d->state = moduleState();   // the title and total the caller set
}

LibraryListPrint::~LibraryListPrint() = default;

bool LibraryListPrint::Step(qint64 budgetNs) {
    if (!d->list) return true;
    QElapsedTimer clock;
    clock.start();
    restoreModuleState(d->state);
    Graphics& g = d->g;
    PrinterSetup& setup = d->setup;
    ListBox* list = d->list;
    if (!d->laidOut) {
        d->laidOut = true;
        ColumnWidths.clear();
        Headers.clear();
        drawTitle(g, setup, PortfolioTitle, 24,
                  QStringLiteral("Total Number of Stocks: ") + QString::number(list->ListCount()));
        const QList<int> textColumns = d->textColumns;
        freeText = [textColumns](int, int column) { return textColumns.contains(column); };
        sizeDrop = 0;
        bodyFont(g, setup, list, 0);
        prepare(g, setup, list, d->startVPos, d->wrap, d->pageWidth);
        fitColumns(g, setup, list, Kind::Library, d->first, d->last, 0);
        vPos = PrintLibraryHeader(g, setup, list);
    }
    // Rows while the budget lasts; at least one a step.
    while (d->next <= d->last) {
        vPos = PrintLibraryRow(g, setup, list, d->next, d->last);
        ++d->next;
        if (budgetNs >= 0 && clock.nsecsElapsed() >= budgetNs) break;
    }
    d->state = moduleState();
    return Done();
}

bool LibraryListPrint::Done() const { return !d->list || (d->laidOut && d->next > d->last); }
int LibraryListPrint::RowsPrinted() const { return d->next - d->first; }
int LibraryListPrint::Rows() const { return std::max(0, d->last - d->first + 1); }

// ---- Whole commands ----

namespace {
// The window's setup, or the defaults stored for the next print.
void loadOrStore(PrinterSetup& setup, QString& printerSettings) {
    if (!printerSettings.isEmpty()) setup.SetSetupString(printerSettings);
    else printerSettings = setup.SetupString();
}
}  // namespace

void PrintComparison(ListBox* lbCAR, QString& printerSettings) {
    PrinterSetup setup;
    loadOrStore(setup, printerSettings);
    auto job = OpenPrintJob(setup, nullptr, PrintJob::Units::DevicePixels);
    if (!job) return;
    PrintListBox(job->graphics(), setup, lbCAR, 65, false, QStringLiteral("100%"), 0, -1);
}

namespace {
// The library window's print job on its setup (the defaults stored on first use), after
// the print dialog; null when cancelled.
std::unique_ptr<PrintJob> openLibraryJob(PrinterSetup& setup, QString& printerSettings) {
    loadOrStore(setup, printerSettings);
    return OpenPrintJob(setup, nullptr, PrintJob::Units::DevicePixels);
}

// A library list on the job's pages, as the library window prints it: under the title, the
// whole printable width, every row, the total under the last.
std::unique_ptr<LibraryListPrint> libraryListOn(PrintJob& job, PrinterSetup& setup, ListBox* list,
                                                const QString& title, const QString& total,
                                                const QList<int>& textColumns) {
    PortfolioTitle = title;
    PortfolioTotal = total;
    return std::make_unique<LibraryListPrint>(job.graphics(), setup, list, 60, false, QStringLiteral("100%"), 0, -1,
                                              textColumns);
}
}  // namespace

void PrintLibrary(ListBox* list, const QString& title, const QString& total, const QList<int>& textColumns,
                  QString& printerSettings) {
    PrinterSetup setup;
    auto job = openLibraryJob(setup, printerSettings);
    if (!job) return;
    libraryListOn(*job, setup, list, title, total, textColumns)->Step(-1);
}

int LibraryPrintRun::StepMs = 16;

LibraryPrintRun* LibraryPrintRun::Start(QWidget* owner, ListBox* list, const QString& title, const QString& total,
                                        const QList<int>& textColumns, QString& printerSettings) {
    PrinterSetup setup;
    auto job = openLibraryJob(setup, printerSettings);
    if (!job || !list) return nullptr;
    // The list as it stands once the user has said to print it.
    QPointer<LibraryPrintRun> run = new LibraryPrintRun(owner, list->DetachedCopy(), std::move(job), setup, title);
    run->m_print = libraryListOn(*run->m_job, *run->m_setup, run->m_list.get(), title, total, textColumns);
    run->step();
    return run && !run->Done() ? run.data() : nullptr;
}

LibraryPrintRun::LibraryPrintRun(QWidget* owner, std::unique_ptr<ListBox> list, std::unique_ptr<PrintJob> job,
                                 const PrinterSetup& setup, const QString& title)
    : QObject(owner), m_list(std::move(list)), m_setup(std::make_unique<PrinterSetup>(setup)), m_job(std::move(job)),
      m_owner(owner), m_title(title) {
    setObjectName(QStringLiteral("LibraryPrintRun"));
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] { step(); });
}

LibraryPrintRun::~LibraryPrintRun() {
    if (m_job) m_job->Abort();
    if (m_progress) m_progress->deleteLater();
}

bool LibraryPrintRun::Done() const { return !m_job; }
int LibraryPrintRun::RowsPrinted() const { return m_print ? m_print->RowsPrinted() : 0; }
int LibraryPrintRun::Rows() const { return m_print ? m_print->Rows() : 0; }
QProgressDialog* LibraryPrintRun::Progress() const { return m_progress; }

void LibraryPrintRun::step() {
    if (!m_job) return;
    if (!m_print->Step(qint64(StepMs) * 1000000)) {
        if (!m_progress) {
            m_progress = new QProgressDialog(QStringLiteral("Printing \"") + m_title + QStringLiteral("\"..."),
                                             QStringLiteral("Cancel"), 0, m_print->Rows(), m_owner);
            m_progress->setObjectName(QStringLiteral("PrintProgress"));
            m_progress->setWindowTitle(QStringLiteral("Print"));
            m_progress->setWindowModality(Qt::NonModal);
            // The user goes on working where he was: keys typed meanwhile never reach Cancel,
            // which takes a click.
            m_progress->setAttribute(Qt::WA_ShowWithoutActivating);
            m_progress->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
            m_progress->setAutoClose(false);
            m_progress->setAutoReset(false);
            m_progress->setMinimumDuration(0);
            connect(m_progress, &QProgressDialog::canceled, this, [this] { Cancel(); });
            m_progress->show();
        }
        m_progress->setValue(m_print->RowsPrinted());
        m_timer->start(0);
        return;
    }
    end(true);
}

void LibraryPrintRun::end(bool print) {
    m_timer->stop();
    std::unique_ptr<PrintJob> job = std::move(m_job);
    if (m_progress) {
        QProgressDialog* progress = m_progress;
        m_progress = nullptr;
        progress->disconnect(this);
        progress->hide();
        progress->deleteLater();
    }
    if (print) job->End();   // tells the user when the pages could not be written
    else job->Abort();
    deleteLater();
}

void LibraryPrintRun::Cancel() {
    if (m_job) end(false);
}

void LibraryPrintRun::Finish() {
    if (!m_job) return;
    m_print->Step(-1);
    end(true);
}

bool PageSetupToSettings(QString& printerSettings) {
    PrinterSetup setup;
    if (!ShowPageSetupDialog(setup, nullptr)) return false;
    printerSettings = setup.SetupString();
    return true;
}

}  // namespace ListBoxPrinter

#include "printing/ListBoxPrinter.h"

#include "app/App.h"
#include "framework/Graphics.h"
#include "framework/Letters.h"
#include "framework/ListBox.h"
#include "framework/Printing.h"
#include "framework/Values.h"
#include "printing/PageText.h"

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

// What makes the comparison's rows differ: best-value fills, one shortened caption and
// the text sizes of its rows.
enum class Kind { Comparison, Library };

int listTextSize(const ListBox* list) {
    const double size = list->TextSize();
    return int(size > 0 ? size : 12);
}

int widthOf(int column) { return column < ColumnWidths.size() ? ColumnWidths[column] : 0; }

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
    g.SetTextSize(TextScale(setup, listTextSize(list)));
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
    // One line a row: a text that does not fit is shortened to the room its box leaves
    // (after the check box), so that it never runs into the next column or row.
    const int room = w - (check ? TextHeight : 0) - PixelScale(setup, 6);
    if (!Wrap && kind == Kind::Comparison && row == 10 && column == 0) text = QStringLiteral("(7) % of Common Owned by Mgt");
    else if (!Wrap) text = TruncateString(g, text, room, true);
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
    const int ts = TextScale(setup, listTextSize(list));
    if (row == 0) return ts + 1;
    if (row == 14 || (row >= 26 && row <= 28)) return ts;
    return ts + 2;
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
    if (!isCheckCell(list, row, column))
        g.SetTextSize(column == 0 ? TextScale(setup, listTextSize(list)) + 1 : comparisonRowSize(setup, list, row));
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
    // The comparison's extra row pitch is 6 device pixels at any resolution: a table of
    // five stocks fits one sheet.
    bodyFont(g, setup, list, 6);
    prepare(g, setup, list, startVPos, wrap, pageWidth);
    vPos = PrintHeader(g, setup, list);
    const int last = lastRowOf(list, lastRow);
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
                      const QString& pageWidth, int firstRow, int lastRow) {
    ColumnWidths.clear();
    Headers.clear();
    if (!list) return;
    drawTitle(g, setup, PortfolioTitle, 24,
              QStringLiteral("Total Number of Stocks: ") + QString::number(list->ListCount()));
    bodyFont(g, setup, list, 0);
    prepare(g, setup, list, startVPos, wrap, pageWidth);
    vPos = PrintLibraryHeader(g, setup, list);
    const int last = lastRowOf(list, lastRow);
    for (int row = std::max(0, firstRow); row <= last; ++row) vPos = PrintLibraryRow(g, setup, list, row, last);
}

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

void PrintLibrary(ListBox* list, const QString& title, const QString& total, QString& printerSettings) {
    PrinterSetup setup;
    loadOrStore(setup, printerSettings);
    auto job = OpenPrintJob(setup, nullptr, PrintJob::Units::DevicePixels);
    if (!job) return;
    PortfolioTitle = title;
    PortfolioTotal = total;
    PrintLibraryList(job->graphics(), setup, list, 60, false, QStringLiteral("100%"), 0, -1);
}

bool PageSetupToSettings(QString& printerSettings) {
    PrinterSetup setup;
    if (!ShowPageSetupDialog(setup, nullptr)) return false;
    printerSettings = setup.SetupString();
    return true;
}

}  // namespace ListBoxPrinter

#include "printing/ReviewPrint.h"

#include "framework/Graphics.h"
#include "framework/ListBox.h"
#include "framework/Printing.h"
#include "printing/PageText.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace ReviewPrint {

namespace {

constexpr int kRowsPerPage = 13;
// Row r's baseline stands at 105 + 35 r; its band of three lines runs from the rule above
// it to the one under it, at 128 + 35 r. The frame's foot closes the last band.
constexpr int kFirstBaseline = 105, kRowPitch = 35;
constexpr int kLastBandFoot = 128 + kRowPitch * (kRowsPerPage - 1);
// The form is made for the printable area of a landscape Letter page, in points.
constexpr double kFormWidth = 756, kFormHeight = 576;
// Left edges of the 18 columns' rules; the frame's right side closes the last.
constexpr std::array<int, 18> kRuleX = {12, 32, 95, 117, 141, 201, 255, 323, 379, 410, 441, 468, 518, 553, 587, 620, 653, 686};
constexpr std::array<int, 18> kHeadingX = {15, 45, 98, 121, 146, 205, 262, 327, 384, 417, 450, 469, 516, 555, 591, 625, 655, 688};
constexpr std::array<int, 18> kCellX = {14, 36, 99, 121, 145, 205, 258, 324, 384, 414, 445, 472, 522, 559, 594, 624, 657, 689};

struct HeadingText {
    int column;
    const char* text;
    int dx, y;
};

// Columns 0 to 2 take the table's own headings; the rest are the form's.
const HeadingText kHeadings[] = {
    {3, "Est.", 2, 66},          {3, "EPS", 0, 80},
    {4, "EPS", 15, 66},          {4, "Qtr         %", 0, 80},     {4, "End  $  Chg", 0, 90},
    {5, "Sales", 12, 66},        {5, "$M    %Chg", 0, 80},
    {6, "Pretax", 8, 62},        {6, "Profit", 10, 71},          {6, "Mil   %     %", 0, 80}, {6, " $ Sales Chg", 0, 90},
    {7, "Trailing 12", 0, 62},   {7, "Months EPS", 0, 71},       {7, "$      %Chg", 0, 90},
    {8, "Curr", 0, 66},          {8, "PE", 3, 80},
    {9, "Price", 0, 80},
    {10, "RV", 0, 80},
    {11, "5Yr Ave PE", 0, 80},
    {12, "    Est.", 0, 62},     {12, "    EPS", 0, 71},           {12, "  Growth", 0, 80},    {12, "    Rate", 0, 89},
    {13, "PE% of", 0, 66},       {13, "Gr Rate", 0, 80},
    {14, "US/DS", 0, 80},
    {15, "Comp.", -1, 62},       {15, "Annual", -3, 71},         {15, "% Rtn", 0, 80},
    {16, " 5 Yr.", 0, 66},       {16, "Low Pr", 0, 80},
    {17, "   5 Yr.", 0, 66},     {17, " High Pr", 0, 80},
};

const std::pair<const char*, int> kLetters[] = {
    {"B", 19},     {"C", 57},    {"D", 103},       {"E", 125},    {"F  G  H", 155}, {"I  J", 220},
    {"K  L  M", 270}, {"N  O", 338}, {"P", 392},   {"Q", 422},    {"R", 452},       {"S  T  U", 480},
    {"V", 530},    {"W   X", 560}, {"Y", 600},     {"Z", 635},    {"AA", 665},      {"AB", 700},
};

// The lines of a cell's text, made once: a page asks it of every cell, often more than once.
QStringList cellLines(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineBreak);
}

// The ink of a cell's texts keeps this far from the ink of the rules on either side, whose
// pen is kRulePen wide: clear of them on paper and at any resolution a page is drawn at.
constexpr int kRulePen = 1;
constexpr double kClearance = 1;

// Where the ink of a text in a column may reach.
struct Room {
    double left, right;
    double width() const { return right - left; }
};

Room roomOf(const Graphics& g, int column) {
    const double next = column + 1 < int(kRuleX.size()) ? kRuleX[size_t(column) + 1] : g.Width() - 5;
    const double off = kRulePen / 2.0 + kClearance;
    return {kRuleX[size_t(column)] + off, next - off};
}

// x moved the least for the ink to lie in the room (its left side first where it is wider).
double placed(double x, const Graphics::Ink& ink, const Room& room) {
    return std::max(std::min(x, room.right - ink.right), room.left - ink.left);
}

// A cell's text at x in its column (the cell's place, or a heading's); a text whose ink
// would reach the next rule moves left to end before it, and one wider than the column is
// set smaller, so that no figure runs into the next column ("331.61" beside an RV of
// "103.5") or under a rule. Every column but the name holds figures and dates, which print
// whole however small that takes.
void drawInColumn(Graphics& g, QString text, int column, double x, int y) {
    const Room room = roomOf(g, column);
    Graphics::Ink ink = g.InkExtent(text);
    // Blanks that place a figure on screen give way first.
    if (x + ink.right > room.right) {
        text = text.trimmed();
        ink = g.InkExtent(text);
    }
    const double size = g.TextSize();
    // Far too wide: straight to about the size it fits at, then down to the first that does.
    if (ink.Width() > 1.5 * room.width()) {
        g.SetTextSize(std::max(1.0, std::ceil(size * room.width() / ink.Width()) + 1));
        ink = g.InkExtent(text);
    }
    while (ink.Width() > room.width() && g.TextSize() > 1) {
        g.SetTextSize(std::max(1.0, g.TextSize() - 0.5));
        ink = g.InkExtent(text);
    }
    // Too wide even at the smallest size a text can take (a line of a thousand letters):
    // each line shortened to the column. What its ink takes beyond its advance (the
    // ellipsis' overhang, the first letter's bearing) is the same at any cut.
    if (ink.Width() > room.width()) {
        QStringList lines;
        for (const QString& line : cellLines(text)) {
            QString cut = g.ElidedString(line, room.width());
            const double beyond = g.InkExtent(cut).Width() - g.StringWidth(cut);
            if (beyond > 0) cut = g.ElidedString(line, room.width() - beyond);
            lines << cut;
        }
        text = lines.join(QLatin1Char('\n'));
        ink = g.InkExtent(text);
    }
    g.DrawString(text, placed(x, ink, room), y);
    g.SetTextSize(size);
}

// The company name, wrapped in its column over at most the three lines of its row's band:
// a name that would take a fourth line is set smaller instead of running into the row
// below, or under the frame's foot on a page's last row; one too long even so is shortened.
// Lines are wrapped by their letters' advances, narrower where their ink reaches further.
void drawName(Graphics& g, const QString& text, int y) {
    constexpr double kNameX = 36;
    const Room room = roomOf(g, 1);
    const double size = g.TextSize();
    double width = room.right - kNameX;
    QStringList lines;
    Graphics::Ink ink;
    // An italic's overhang is about the same at any width: a pass or two narrows the lines
    // enough, and placing them moves what is left over inside the column.
    for (int pass = 0; pass < 4; ++pass) {
        // Only whether a fourth line is needed is asked, not how many a long name would take.
        while (g.WrapLines(text, width, 4).size() > 3 && g.TextSize() > 6) g.SetTextSize(g.TextSize() - 0.5);
        lines = g.WrapLines(text, width, 3);
        ink = g.InkExtent(lines.join(QLatin1Char('\n')));
        const double over = kNameX + ink.right - room.right;
        if (over <= 0 || width <= 1) break;
        width -= over;
    }
    g.DrawLines(lines, placed(kNameX, ink, room), y);
    g.SetTextSize(size);
}

}  // namespace

int PageCount(int fileCount) { return std::max(1, (fileCount + kRowsPerPage - 1) / kRowsPerPage); }

void PrintForm(Graphics& g, const ListBox* lbPAR, bool keyVisible, std::array<int, 20>& TT) {
    const int W = g.Width(), H = g.Height();
    for (int c = 0; c < 18; ++c) TT[size_t(c)] = kHeadingX[size_t(c)];
    g.SetTextFont("Times");
    g.SetBold(true);
    g.SetTextSize(44);
    g.DrawString("PAR", 25, 30);
    g.SetTextSize(18);
    g.DrawString("Portfolio Analysis Review", 25, 45);
    g.SetTextFont("Arial");
    g.SetBold(false);
    g.SetTextSize(9);
    for (int c = 0; c < 3; ++c)
        drawInColumn(g, lbPAR && c < lbPAR->ColumnCount() ? lbPAR->Heading(c) : QString(), c, TT[size_t(c)], 80);
    for (const HeadingText& h : kHeadings) drawInColumn(g, h.text, h.column, TT[size_t(h.column)] + h.dx, h.y);
    page::DrawRight(g, page::ShortDateToday(), W - 5, 41);

    // The frame's foot stands 30 points above the page's, but never across the last row:
    // on a Letter page that would cut through its third line. The letters keep their 9
    // points under it.
    const int foot = std::max(H - 30, kLastBandFoot);
    g.SetPenHeight(kRulePen);
    g.DrawLine(12, 51, W - 5, 51);
    g.DrawLine(12, 51, 12, foot);
    g.DrawLine(W - 5, 51, W - 5, foot);
    g.DrawLine(12, foot, W - 5, foot);
    g.SetPenHeight(2);
    g.DrawLine(12, 94, W - 5, 94);
    g.SetPenHeight(kRulePen);
    for (size_t c = 1; c < kRuleX.size(); ++c) g.DrawLine(kRuleX[c], 51, kRuleX[c], foot);
    g.SetForeColor(QColor(150, 150, 150));
    for (int i = 0; i < kRowsPerPage - 1; ++i) g.DrawLine(12, 128 + kRowPitch * i, W - 5, 128 + kRowPitch * i);
    g.SetForeColor(0x000000);
    if (keyVisible)
        for (const auto& [text, x] : kLetters) g.DrawString(text, x, foot + 9);
}

void PrintReport(Graphics& g, const ListBox* lbPAR, int fileCount, bool keyVisible, const CellColor& cellColor) {
    g.SetTextSize(9);
    const int pages = PageCount(fileCount);
    const int rows = lbPAR ? std::min(fileCount, lbPAR->ListCount()) : 0;
    std::array<int, 20> TT{};
    for (int p = 0; p < pages; ++p) {
        for (int j = kRowsPerPage * p; j < kRowsPerPage * (p + 1) && j < rows; ++j) {
            const int y = kFirstBaseline + kRowPitch * (j - kRowsPerPage * p);
            for (int c = 0; c < 18 && c < lbPAR->ColumnCount(); ++c) {
                const QColor colour = cellColor ? cellColor(j, c) : QColor(Qt::black);
                g.SetForeColor(colour);
                g.SetItalic(colour == QColor(255, 0, 0));
                // A cell may hold two lines; each goes one line below the other.
                QString text = lbPAR->Cell(j, c);
                if (c == 1) {
                    drawName(g, text, y);
                } else {
                    drawInColumn(g, text, c, kCellX[size_t(c)], y);
                }
            }
        }
        if (p < pages - 1) {
            g.NextPage();
            g.SetForeColor(0x000000);
            g.SetItalic(false);
            PrintForm(g, lbPAR, keyVisible, TT);
        }
    }
}

void PrintReview(const ListBox* lbPAR, int fileCount, bool keyVisible, const CellColor& cellColor,
                 QString& printerSettings) {
    PrinterSetup setup;
    setup.SetLandscape(true);
    if (!printerSettings.isEmpty()) setup.SetSetupString(printerSettings);
    else printerSettings = setup.SetupString();
    auto job = OpenPrintJob(setup, nullptr, PrintJob::Units::Points);
    if (!job) return;
    // On an upright page the whole form stands smaller at the top.
    const PageFit fit(job->graphics(), kFormWidth, kFormHeight);
    std::array<int, 20> TT{};
    PrintForm(job->graphics(), lbPAR, keyVisible, TT);
    PrintReport(job->graphics(), lbPAR, fileCount, keyVisible, cellColor);
}

}  // namespace ReviewPrint

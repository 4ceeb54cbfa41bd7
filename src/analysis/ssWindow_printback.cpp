// The printed back page of the SSG form: sections 2 to 5 and the footer, drawn from the
// window's Analysis page after the whole evaluation is brought up to date.

#include "analysis/ssWindow.h"

#include "analysis/FormSpec.h"
#include "evaluation/Section3.h"
#include "evaluation/EvalCommon.h"
#include "framework/Controls.h"
#include "framework/ListBox.h"
#include "framework/Printing.h"
#include "framework/Values.h"
#include "printing/PageText.h"

#include <QHash>
#include <array>

// Recomputes the study, then draws the back page from top to bottom at fixed positions. PrintBack
// drives it all: it calls RecomputeForPrint first, because the labels, fields, grids and zone
// limits it then reads are filled by that evaluation. Font size, bold, italic, underline, colour
// and pen height stay set on the shared Graphics from one call to the next, so the order of
// drawing matters and each block sets or restores what it depends on. Most results pass through
// PrintedResult, which blanks a label still showing its design caption, and the zone limits come
// from PrintedZoneBounds.
extern const form::Control kFormA[];
extern const int kFormACount;

namespace {

constexpr quint32 kBlack = 0x000000;
constexpr quint32 kBlue = 0x0000FF;
constexpr quint32 kGreen = 0x007D00;
constexpr quint32 kRed = 0xFF0000;

constexpr int L = 35;        // left margin
constexpr int T3 = 140;      // reference y of section 3
constexpr int P = 11;        // row pitch of sections 3 to 5
// With T3 at 140 this is 262. The five year rows have baselines 209 to 253, so they end above this
// rule, and the TOTAL, AVE and ratio lines are placed downwards from it.
constexpr int B3 = T3 + 122; // bottom rule of section 3's year rows
// Rows of sections 4 and 5 that are not plain numbers are counted from here in steps of 11: R4 +
// 11 * 22 is 597, the heading of section 5.
constexpr int R4 = 355;      // row base of sections 4 and 5

// Leaves the Graphics at size 11, bold, green and with a pen height of 2. Callers must set their
// own size, colour, weight and pen afterwards, or the next texts and lines inherit these.
void heading(Graphics& g, const QString& text, int y, int ruleY, int sheetWidth) {
    g.SetTextSize(11);
    g.SetForeColor(kBlue);
    g.SetBold(true);
    g.DrawString(text, L, y);
    g.SetForeColor(kGreen);
    g.SetPenHeight(2);
    g.DrawLine(L, ruleY, sheetWidth - 40, ruleY);
}

// Compares the field's text colour with the exact red that RecomputeForPrint sets; a null field
// counts as not red.
bool isRed(const TextField* f) { return f && ColorToRGB(f->TextColor()) == kRed; }

// A run of texts along one baseline, each after the one before.
struct Run {
    // Held by reference, so a Run measures and draws with whatever font is current. A change of
    // text size between two calls affects the later text and its width alone.
    Graphics& g;
    int x, y;
    int offset = 0;
    void text(const QString& s, bool advance = true) {
        g.DrawString(s, x + offset, y);
        // The offset is cut to a whole number after each text: two texts 10.6 wide give 10, then
        // 20, not 21. With advance false the offset stays put, which suits the last text of a run
        // or a caller that needs the width before it.
        if (advance) offset = int(offset + g.StringWidth(s));
    }
    void underlined(const QString& s, bool advance = true) {
        g.SetUnderline(true);
        text(s, advance);
        g.SetUnderline(false);
    }
    // A figure the user may have set in place of the computed one prints red italic.
    void figure(const TextField* f, const QString& s) {
        // The field's colour is the signal here, so the average P/E fields must have been coloured
        // by RecomputeForPrint before this runs. Italic and colour are set before drawing so that
        // the width is measured in the style printed, and both are reset afterwards whatever the
        // field's colour was.
        if (isRed(f)) {
            g.SetItalic(true);
            g.SetForeColor(kRed);
        }
        underlined(s);
        g.SetItalic(false);
        g.SetForeColor(kBlack);
    }
};

}  // namespace

// The back page's recomputation, which the company data report shares: the Analysis
// page's own, after a figure still being typed is entered as leaving its field would enter
// it, so the paper carries what the page shows. Like showing the page, it is no edit: the
// study keeps its changed state and title, and an export afterwards is the one before.
void ssWindow::RecomputeForPrint() {
    // Must come before the flag is saved: a change the user was still typing is a real edit and
    // may mark the study as changed. Saved any earlier, the restore below would wipe out that
    // mark.
    CommitPendingEntry();
    const bool wasChanged = TextHasChanged;
    EvaluateAnalysis();
    TextHasChanged = wasChanged;
    // A user's average P/E (its line, not the computed average) prints red. In weighted
    // mode the fields already hold the weighted averages, in red.
    if (WeightedPEmode) return;
    auto mark = [](TextField* f, const QString& line, const Label* average, bool& flag) {
        flag = evaluation::UserPE(line) && line != page::Text(average);
        if (f) f->SetTextColor(RGBColor(flag ? kRed : kBlack));
    };
    mark(efAveHighPE(), ssgdata.value(111), stAveHighPE(), highpechange);
    mark(efAveLowPE(), ssgdata.value(112), stAveLowPE(), lowpechange);
}

// Returns the label's text, or an empty string while the label still shows the caption it was
// given in the form tables, so that placeholder text does not reach the paper as a result. The
// test is on the text alone. A label without an entry in the tables has an empty caption and
// prints as it stands.
QString ssWindow::PrintedResult(const Label* label) const {
    const QString text = page::Text(label);
    if (!label || text.isEmpty()) return text;
    return text == FormCaption(label) ? QString() : text;
}

// Gives the four limits of three adjoining zones, lowest first: zone k runs from element k to
// element k + 1, so the two inner limits each serve as the top of one zone and the bottom of the
// next. Without computed zones all four are empty strings, and the caller still draws its captions
// and dollar signs around them.
std::array<QString, 4> ssWindow::PrintedZoneBounds() const {
    // Without a selected low price, a forecast high or a high above the low the page has no
    // zones, and neither has the paper. With their signs, as the Analysis page shows them.
    if (!ZonesComputed) return {};
    return {page::Text(efLowPrice()), evaluation::Fmt(BuyZone, "#.00"), evaluation::Fmt(HoldZone, "#.00"),
            page::Text(efHighPrice())};
}

// Looks up a label's design text by its object name, which must therefore equal the name in the
// form tables. The table is built once, on the first call. Form B is added after form A, so a name
// present in both yields B's text. An unknown name or a null label yields an empty string.
QString ssWindow::FormCaption(const Label* label) {
    if (!label) return QString();
    static const QHash<QString, QString> captions = [] {
        QHash<QString, QString> h;
        auto add = [&h](const form::Control* table, int count) {
            for (int i = 0; i < count; ++i)
                if (qstrcmp(table[i].kind, "Label") == 0) h.insert(QString::fromUtf8(table[i].name), QString::fromUtf8(table[i].text));
        };
        add(kFormA, kFormACount);
        add(kFormB, kFormBCount);
        return h;
    }();
    return captions.value(label->objectName());
}

void ssWindow::PrintBack(Graphics& g, PrinterSetup&) {
    // Bring the whole evaluation up to date first; it stays so on screen.
    RecomputeForPrint();
    // Made for an upright page; a landscape one gets it smaller, centred across.
    const PageFit fit(g, page::kUprightWidth, page::kUprightHeight, Qt::Vertical);

    // Read after the PageFit is set up, since the right edge, the rules and the title's room all
    // derive from it. With W at 600, R is 555, while the heading rules run on to 560.
    const int W = g.Width();
    const int R = W - 45;

    // ---- Title and section 2 ----
    g.SetForeColor(kBlack);
    g.SetTextSize(10);
    // The title ends at the right edge and keeps clear of the section's heading.
    const QString section2 = "2  EVALUATING MANAGEMENT";
    // The room is the line's width less the heading, measured at the 11 point bold in which it is
    // drawn later, and a gap of 8. Only the company name is handed over as the part to shorten;
    // ticker and source date are in the tail. Size 10 must already be set, as the fit is measured
    // in the current font.
    const QString title = page::Fit(g, "", page::Text(efCompanyName()),
                                    "  (" + page::Text(efTickerSymbol()) + ")" + "  -  " + page::Text(efSourceDate()),
                                    R - L - page::WidthAt(g, section2, 11, true) - 8);
    page::DrawRight(g, title, R, 50);

    heading(g, section2, 50, 54, W);
    g.SetBold(false);
    g.SetForeColor(kBlack);
    g.SetTextSize(8);
    g.DrawString("% Pretax Profit on Sales", 38, 83);
    g.DrawString("(Net Before Tax/Sales)", 38, 91);
    g.DrawString("% Earned on Invested", 38, 103);
    g.DrawString("Capital (EPS/Book Val)", 38, 112);
    g.DrawString("% Debt to Equity", 38, 129);

    ListBox* s2 = lbSection2();
    // A missing list, or one with fewer rows or columns than the form, gives empty cells, so the
    // loops below can run over the full 3 by 12 without further checks.
    auto cell2 = [&](int r, int c) { return s2 && r < s2->ListCount() && c < s2->ColumnCount() ? s2->Cell(r, c) : QString(); };
    auto head2 = [&](int c) { return s2 && c < s2->ColumnCount() ? s2->Heading(c) : QString(); };
    // Measured at 8 points, drawn at 9, as the form has always been.
    std::array<std::array<int, 12>, 4> widths{};
    // Rows 0 to 2 hold the widths of the figures and row 3 those of the column headings. This has
    // to run before the size changes to 9, or all the right-aligned columns would shift left.
    for (int c = 0; c < 12; ++c) {
        widths[3][size_t(c)] = page::Width(g, head2(c));
        for (int r = 0; r < 3; ++r) widths[size_t(r)][size_t(c)] = page::Width(g, cell2(r, c));
    }
    g.SetTextSize(9);
    static const int rowY[3] = {87, 108, 129};
    const QString trends[3] = {salesarrow, capitalarrow, debtarrow};
    for (int c = 0; c < 12; ++c) {
        if (c < 10) {
            // Columns are 32 apart: column 0 ends at 155 and column 9 at 443. The vertical rules
            // stand at 129 + 32 * i, so column 0 lies between 129 and 161 with its text's edge 6
            // short of the right rule.
            const int edge = 155 + 32 * c;
            g.DrawString(head2(c), edge - widths[3][size_t(c)], 70);
            for (int r = 0; r < 3; ++r) g.DrawString(cell2(r, c), edge - widths[size_t(r)][size_t(c)], rowY[r]);
        } else if (c == 10) {
            g.DrawString(head2(c), 486 - widths[3][10], 70);
            for (int r = 0; r < 3; ++r) g.DrawString(cell2(r, c), 484 - widths[size_t(r)][10], rowY[r]);
        } else {
            g.DrawString(head2(c), int(511 - widths[3][11] / 2.0), 70);
            // The last column takes its words from the three trend strings, not from the list.
            // Each word has its own start so that it sits roughly centred under the heading at
            // 511; a trend with any other value leaves its place blank.
            for (int r = 0; r < 3; ++r) {
                const QString& t = trends[r];
                if (t == QLatin1String("UP")) g.DrawString(t, 507, rowY[r]);
                else if (t == QLatin1String("DOWN")) g.DrawString(t, 499, rowY[r]);
                else if (t == QLatin1String("FLAT")) g.DrawString(t, 502, rowY[r]);
            }
        }
    }
    g.SetForeColor(kGreen);
    g.SetPenHeight(1);
    g.DrawLine(129, 60, R, 60);
    for (int y : {74, 94, 115, 136}) g.DrawLine(35, y, R, y);
    g.DrawLine(35, 74, 35, 136);
    g.DrawLine(495, 60, 495, 136);
    g.DrawLine(R, 60, R, 136);
    // Eleven rules enclose ten year columns, from 129 to 449.
    for (int i = 0; i <= 10; ++i) g.DrawLine(129 + 32 * i, 60, 129 + 32 * i, 136);

    // ---- Section 3 ----
    heading(g, "3  PRICE & EARNINGS HISTORY", T3 + 18, T3 + 24, W);
    g.SetPenHeight(1);
    g.SetBold(false);
    g.SetTextSize(9);
    g.SetForeColor(kBlack);
    g.DrawString("Current Price: " + page::Text(efCurrentPrice()), L, T3 + 40);
    g.DrawString(page::Text(st52weekHigh()), L + 200, T3 + 40);
    g.DrawString(page::Text(st52WeekLow()), L + 400, T3 + 40);
    const int ratioY = int(B3 + 3.2 * P);
    g.DrawString("Average Price Earnings Ratio: " + PrintedResult(stAvePE()), L + 5, ratioY);
    g.DrawString("Current Price Earnings Ratio: " + PrintedResult(stCurrentPE()), L + 290, ratioY);
    g.DrawString(PrintedResult(stCurrentRatio()), L + 265, int(B3 + 4.4 * P));
    g.DrawString(PrintedResult(stprojratio()), L + 265, int(B3 + 5.5 * P));

    // These come to 300 and 287. The column rules stop at 287, under the AVE row, and the frame
    // goes on to 300 to hold the line with the two P/E ratios.
    const int frameBottom = int(B3 + 3.5 * P), colBottom = int(B3 + 2.3 * P);
    g.SetForeColor(kGreen);
    g.DrawLine(L, T3 + 44, R, T3 + 44);
    g.DrawLine(L, T3 + 59, R, T3 + 59);
    g.DrawLine(L, T3 + 44, L, frameBottom);
    g.DrawLine(R, T3 + 44, R, frameBottom);
    g.SetPenHeight(2);
    g.DrawLine(L, B3, R, B3);
    g.SetPenHeight(1);
    for (int y : {int(B3 + 1.2 * P), colBottom, frameBottom}) g.DrawLine(L, y, R, y);
    for (int dx : {45, 105, 167, 220, 340, 400, 443}) g.DrawLine(L + dx, T3 + 44, L + dx, colBottom);
    // This rule goes down to the frame's bottom, unlike the other inner ones: it is also the
    // divider between the average ratio, which starts at L + 5, and the current ratio at L + 290.
    g.DrawLine(L + 285, T3 + 44, L + 285, frameBottom);

    static const char* heads3[9] = {"Year", "High Price", "Low Price", "EPS", "PE High", "PE Low", "Dividend", "Payout",
                                    "High Yield"};
    static const int headX[9] = {10, 52, 112, 185, 235, 295, 352, 407, 447};
    for (int c = 0; c < 9; ++c) g.DrawString(heads3[c], L + headX[c], T3 + 55);

    ListBox* grid = ssGrid();
    auto cell3 = [&](int r, int c) {
        return grid && r < grid->ListCount() && c < grid->ColumnCount() ? grid->Cell(r, c) : QString();
    };
    // Measured in upright type before any row turns italic; the right-aligned columns 1 to 5 use
    // these widths, and the other columns are drawn from a fixed left position.
    std::array<std::array<int, 9>, 5> w3{};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 9; ++c) w3[size_t(r)][size_t(c)] = page::Width(g, cell3(r, c));
    // Sets colour and italic together and leaves them set, so each group of cells calls it before
    // drawing and a final call with false restores plain black for the totals.
    auto style = [&](bool red) {
        g.SetForeColor(red ? kRed : kBlack);
        g.SetItalic(red);
    };
    // Without a fiscal year the grid's years are counted from year 0: none is printed.
    const bool noYears = !HasDatePart(ssgdata.value(94));
    for (int r = 0; r < 5; ++r) {
        const int y = T3 + 58 + (r + 1) * P;
        // Grid row 0 matches entry 6 of DontPlot and row 4 matches entry 10. The size check lets a
        // shorter list mean that the year is not omitted. An omitted year prints wholly in red
        // italic; in other years only a marked high or low P/E does.
        const bool omitted = r + 6 < DontPlot.size() && DontPlot[r + 6];
        style(omitted);
        if (!noYears) g.DrawString(cell3(r, 0), L + 10, y);
        static const int rightEdge[3] = {88, 147, 202};
        for (int c = 1; c <= 3; ++c) g.DrawString(cell3(r, c), L + rightEdge[c - 1] - w3[size_t(r)][size_t(c)], y);
        style(omitted || ssGridMarked(r, 4));
        g.DrawString(cell3(r, 4), L + 265 - w3[size_t(r)][4], y);
        style(omitted || ssGridMarked(r, 5));
        g.DrawString(cell3(r, 5), L + 325 - w3[size_t(r)][5], y);
        style(omitted);
        g.DrawString(cell3(r, 6), L + 360, y);
        g.DrawString(cell3(r, 7), L + 415, y);
        g.DrawString(cell3(r, 8), L + 468, y);
    }
    style(false);
    g.DrawString("TOTAL", L + 5, B3 + P);
    page::DrawRight(g, PrintedResult(stTotalHigh()), L + 88, B3 + P);
    page::DrawRight(g, PrintedResult(stTotalLow()), L + 147, B3 + P);
    const int aveY = T3 + 123 + 2 * P;
    g.DrawString("AVE", L + 8, aveY);
    // Weighted averages carry the window's "(w)" marker.
    const bool hiWeighted = w1() && w1()->Visible(), loWeighted = w2() && w2()->Visible();
    g.SetForeColor(hiWeighted ? kRed : kBlack);
    page::DrawRight(g, (hiWeighted ? "(w) " : "") + PrintedResult(stAveHighPE()), L + 265, aveY);
    g.SetForeColor(loWeighted ? kRed : kBlack);
    page::DrawRight(g, (loWeighted ? "(w) " : "") + PrintedResult(stAveLowPE()), L + 325, aveY);
    g.SetForeColor(kBlack);
    page::DrawRight(g, PrintedResult(stAveHighPrice()), L + 88, aveY);
    page::DrawRight(g, PrintedResult(stAveLowPrice()), L + 146, aveY);
    g.DrawString(PrintedResult(stAvePayout()), L + 415, aveY);

    // ---- Section 4 ----
    heading(g, "4  EVALUATING BUY, HOLD, & SELL", T3 + 200, 343, W);
    g.SetForeColor(kBlack);
    g.SetTextSize(9);
    // Bold is still on from the heading, which makes this subheading bold; it is turned off below
    // before the formula line.
    g.DrawString(page::Text(StaticTextA()), 35, 355);
    g.SetBold(false);
    {
        Run run{g, 35, 368};
        run.text("Ave High PE  ");
        run.figure(efAveHighPE(), "  " + page::Text(efAveHighPE()) + "  ");
        run.text("  X  Estimated High Earnings/Share   ");
        run.figure(efProjEPS(), "  " + page::Text(efProjEPS()) + "  ");
        run.text("     Projected High Price =      $");
        run.underlined("    " + page::Text(efHighPrice()) + "    ", false);
    }
    g.SetBold(true);
    g.DrawString(page::Text(StaticTextB()), 35, 388);
    g.SetBold(false);
    {
        Run run{g, 35, 399};
        run.text(page::Text(stLowAvePE()) + "  ");
        run.figure(efAveLowPE(), "  " + page::Text(efAveLowPE()) + "  ");
        run.text("    X    Estimated Low Earnings/Share    ");
        run.figure(efLowEPS(), "  " + page::Text(efLowEPS()) + "  ");
        run.text("   =        $");
        run.underlined(SP(3) + page::Text(efCalcLow()) + SP(3), false);
    }
    page::DrawRight(g, page::Text(stAveLow()) + "  $" + page::Text(efAveLowPrice()), 313, 410);
    page::DrawRight(g, page::Text(stPriceVariant()) + "  $" + page::Text(efPriceVariant()), 463, 410);
    page::DrawRight(g, page::Text(stSevereLow()) + "  $" + page::Text(efSevereLow()), 313, 421);
    // An empty dividend support gets an underlined blank of ten spaces ending at 313, where the
    // figures above end. The caption is then set to end where the blank begins, so the underline
    // does not run beneath it.
    if (page::Text(efDivSupport()).isEmpty()) {
        g.SetUnderline(true);
        const QString blank = SP(10);
        const int b = page::Width(g, blank);
        g.DrawString(blank, 313 - b, 432);
        g.SetUnderline(false);
        const QString caption = page::Text(stDivSupport()) + "  $";
        g.DrawString(caption, int(313 - g.StringWidth(caption) - b), 432);
    } else {
        page::DrawRight(g, page::Text(stDivSupport()) + "  $" + page::Text(efDivSupport()), 313, 432);
    }
    const QString selected = page::Text(stSelectedLow());
    g.DrawString(selected, W - 250, 443);
    g.SetUnderline(true);
    g.DrawString(SP(2) + page::Text(efLowPrice()) + SP(2), W - 250 + page::Width(g, selected), 443);
    g.SetUnderline(false);

    g.SetBold(true);
    g.DrawString(page::Text(StaticTextC()), 35, 465);
    g.SetBold(false);
    g.DrawString(page::Text(stzoning()), 35, 476);
    // The value "25" selects quarters, and any other value prints as thirds. This changes the
    // captions and adds the zoning label at the right; the limits themselves come ready-made from
    // PrintedZoneBounds.
    const bool quarters = ZoningType == QLatin1String("25");
    if (quarters) {
        g.SetBold(true);
        g.DrawString(page::Text(stZoningType()), 450, 490);
        g.SetBold(false);
    }
    const std::array<QString, 4> bounds = PrintedZoneBounds();
    const QString zoneCaptions[3] = {quarters ? "Lower 1/4 = " : "Lower 1/3 = ", quarters ? "Center 1/2 = " : "Center 1/3 = ",
                                     quarters ? "Upper 1/4 = " : "Upper 1/3 = "};
    static const char* tags[3] = {"(Buy)", "(Hold)", "(Sell)"};
    // Rows fall at 490, 501 and 512. Buy runs from the low price to BuyZone, Hold from BuyZone to
    // HoldZone and Sell from HoldZone to the high price.
    for (int k = 0; k < 3; ++k) {
        const int y = 490 + 11 * k;
        g.DrawString(zoneCaptions[k], 35, y);
        g.SetUnderline(true);
        g.DrawString(SP(3) + "$" + bounds[size_t(k)] + SP(3), 95, y);
        g.SetUnderline(false);
        g.DrawString("  To  ", 138, y);
        g.SetUnderline(true);
        g.DrawString(SP(3) + "$" + bounds[size_t(k) + 1] + SP(3), 160, y);
        g.SetUnderline(false);
        g.DrawString(SP(4) + tags[k], 210, y);
    }

    g.SetBold(true);
    g.DrawString(page::Text(StaticTextD()), 35, 542);
    g.SetBold(false);
    int numeratorWidth = 0;
    {
        Run run{g, 45, 553};
        // The words are printed at 8 points and the figures at 9. Each size must be set before its
        // text, because the run advances by the width measured at that moment.
        g.SetTextSize(8);
        run.text("High Price ");
        g.SetTextSize(9);
        run.underlined(SP(2) + PrintedResult(stHighPrice()) + SP(2));
        g.SetTextSize(8);
        run.text(" - Current Price ");
        g.SetTextSize(9);
        run.underlined(SP(2) + PrintedResult(stCurrentPrice()) + SP(2), false);
        // The current price was drawn without advancing, so this is the width up to the start of
        // that price, not to its end. The fixed distances of 60, 80 and 110 added below leave room
        // for it.
        numeratorWidth = run.offset;
    }
    g.SetPenHeight(1);
    g.DrawLine(35, 559, 230, 559);
    g.SetBold(true);
    g.SetTextSize(9);
    // This is 558, level with the fraction line drawn at 559. The numerator stands above at 553
    // and the denominator below at 569, so the result reads beside the middle of the fraction.
    const int ratioRow = int(R4 + 11 * 18.5);
    g.DrawString(" = ", 35 + numeratorWidth + 60, ratioRow);
    g.SetForeColor(kRed);
    const QString ratio = ssgdata.value(133).isEmpty() ? PrintedResult(stUpDown()) : ssgdata.value(133);
    g.DrawString(ratio, 35 + numeratorWidth + 80, ratioRow);
    g.SetForeColor(kBlack);
    g.DrawString(" to 1", 35 + numeratorWidth + 110, ratioRow);
    g.DrawString(PrintedResult(stRecommendation()), 330, ratioRow);
    g.SetBold(false);
    g.DrawString(PrintedResult(stPEG()), 330, 575);
    g.DrawString(PrintedResult(stProjPEG()), 330, 586);
    {
        Run run{g, 45, int(R4 + 11 * 19.5)};
        g.SetTextSize(8);
        run.text("Current Price ");
        g.SetTextSize(9);
        run.underlined(SP(2) + PrintedResult(stCurrentPrice()) + SP(2));
        g.SetTextSize(8);
        run.text(" - Low Price ");
        g.SetTextSize(9);
        run.underlined(SP(2) + PrintedResult(stLowPrice()) + SP(2));
    }
    g.DrawString(PrintedResult(stRelValue()), 415, 575);
    g.DrawString(PrintedResult(stProjRV()), 415, 586);

    // ---- Section 5 and the footer ----
    heading(g, "5  YIELD ANALYSIS", R4 + 11 * 22, int(R4 + 11 * 22.5), W);
    g.SetForeColor(kBlack);
    g.SetTextSize(9);
    g.SetBold(false);
    // Carries the label's screen colour over to the paper, and falls back to black when the label
    // is missing.
    auto colourOf = [](const Label* l) { return l ? l->TextColor() : QColor(Qt::black); };
    g.DrawString(page::Text(stCurrentYield()), 35, 619);
    g.SetForeColor(colourOf(st5YrYield()));
    g.DrawString(page::Text(st5YrYield()), 35, 630);
    g.SetForeColor(kBlack);
    g.DrawString(page::Text(stPriceTarget()), 35, 652);
    g.DrawString(page::Text(stAveTotReturn()), 35, 663);
    g.DrawString(page::Text(stHeader1()), 475, 652);
    g.DrawString(page::Text(stHeader2()), 516, 652);
    page::DrawRight(g, page::Text(stYieldLabel()), 465, 663);
    page::DrawRight(g, page::Text(stAppLabel()), 465, 674);
    page::DrawRight(g, page::Text(stRtnLabel()), 465, 687);
    // This colour covers both average yields on the row, including the second, whose own label
    // colour is not consulted. Black is restored before the next row.
    g.SetForeColor(colourOf(stAveYield()));
    page::DrawRight(g, PrintedResult(stAveYield()), 500, 663);
    page::DrawRight(g, PrintedResult(stAveYield1()), 550, 663);
    g.SetForeColor(kBlack);
    page::DrawRight(g, PrintedResult(stAveReturn()), 500, 674);
    page::DrawRight(g, PrintedResult(stAppreciation()), 550, 674);
    g.SetUnderline(true);
    // Twelve underlined spaces serve as the sum line under each column, between the rows at 674
    // and 687. Each ends 4 past the right edge of its figures, at 504 and 554.
    const QString rule = SP(12);
    const double rw = g.StringWidth(rule);
    g.DrawString(rule, int(500 - rw + 4), 676);
    g.DrawString(rule, int(550 - rw + 4), 676);
    g.SetUnderline(false);
    page::DrawRight(g, PrintedResult(stPAR()), 500, 687);
    page::DrawRight(g, PrintedResult(stReturn()), 550, 687);

    g.SetTextSize(8);
    // The footer starts at the left margin of 35, so R - 35 is the room up to the right edge of
    // the tables; it is fitted at the 8 points just set.
    g.DrawString(PrintedFooter(g, R - 35), 35, 729);
}

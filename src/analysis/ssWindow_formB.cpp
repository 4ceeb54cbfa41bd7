// The analysis window's form, second half: the controls that construction steps 6 to 11
// (_CreateControls5 to _CreateControls10) create, in creation order, which is also the
// stacking order: the rest of the pages' controls, then the window-level members (hidden
// lists and canvases, sockets, timers, toolbar, contextual menus, the price-chart magnifier).
//
// Notes for form::Create (record conventions this table relies on):
//  - align: labels count 0 left, 1 centred, 2 right; text fields 0 default, 1 left,
//    2 centred, 3 right.
//  - list box text: lines separated by "\n"; unless the NoHeading flag is set, the first
//    line is the heading row (cells by "\t"); every further line is one row with its cells
//    by "\t" (an empty line is an empty row). rows=N adds N blank rows instead.
//    widths: the framework's width text; grid=2 thin dotted lines both ways.
//  - opaque=1: a label that paints its background (back=RRGGBB when given, else the window's).
//  - back=RRGGBB: background of a text field; noborder=1: a text field without a border.
//  - acceptTabs=1: a text area into which Tab types a tab.
//  - Rectangle: fill=RRGGBB; border=RRGGBB; borderWidth=N; oval=N (round corners).
//  - GraphCanvas: the charts' line-chart control; PRTgrapher=0.
//  - value=1: a radio button that starts selected.
//  - nofocus=1: in the tab order but never takes the keyboard focus.

#include "analysis/FormSpec.h"

using namespace form;

namespace {
// Locked edges beyond the default left + top.
constexpr unsigned LT = None;
// Adds the right edge to the default left and top, so a control has both vertical sides tied to
// its parent and takes up a change in width itself instead of moving. StaticText64, 345 wide at
// left 188, would become 395 wide if its parent grew by 50, with left still 188. These constants
// only describe edges; a record joins them with its other flags by a bitwise or, as in LTR | Bold,
// so a new combination must be built from the lock flags alone and not carry a style bit.
constexpr unsigned LTR = LockRight;
// All four edges: left and top come from the default and the two flags add the opposite sides, so
// the control absorbs changes in both directions. GraphCanvas1, 607 by 415, would become 657 by
// 455 in a parent grown by 50 across and 40 down, while its corner stays at 169, 40. The charts
// and the report thumbnails use it. Two neighbours that both stretch this way can run into each
// other when the parent grows, because each one follows the parent's edges and not the other
// control.
constexpr unsigned LTRB = LockRight | LockBottom;
// Left, top and bottom: the width is fixed and the height follows the parent. This differs from LB
// below, which also names the bottom edge but releases the top. With LTB a control of height 16 in
// a parent grown by 40 would become 56 high at the same top, whereas with LB it would keep height
// 16 and sit 40 lower. In this table efSourceDate is the one record that uses it.
constexpr unsigned LTB = LockBottom;
// Since top is locked by default, naming the bottom edge is not enough to make a control follow
// it; NoLockTop has to release the top as well, otherwise the result is LTB and the control
// stretches. BevelButton1, at top 330 and 22 high, would move to 370 in a parent grown by 40 and
// stay 22 high. Left needs no flag because the default already holds it. Captions that belong to a
// list with this lock need the same lock, or the two drift apart on a resize.
constexpr unsigned LB = NoLockTop | LockBottom;
// Top and right: NoLockLeft releases the default left edge so that the control moves with the
// right side at a constant width. GroupBox1, at left 557 and 221 wide, would go to left 607 in a
// parent grown by 50, still 221 wide and still at top 44. Without NoLockLeft the value would equal
// LTR and the box would widen instead. The lbExtended list and its heading StaticText63 share this
// value so that they stay lined up.
constexpr unsigned TR = NoLockLeft | LockRight;
// Both default edges are released and both opposite ones locked, so the control keeps its size and
// its distance from the lower right corner. StaticText36, at 572, 118, would move to 622, 158 in a
// parent grown by 50 across and 40 down. All four flags matter: leaving out NoLockLeft makes the
// width stretch, and leaving out NoLockTop makes the height stretch. Several page 2 labels combine
// it with Hidden, which affects only whether they show and not how they are anchored.
constexpr unsigned RB = NoLockLeft | NoLockTop | LockRight | LockBottom;
// Releases both default edges and locks no other, so the control is tied to no side of its parent.
// Do not confuse it with None, which differs only in letter case: None adds no flag and therefore
// keeps the default left and top locks, which is what LT stands for, while NONE takes those locks
// away. Swapping them compiles without complaint because both fit the same flags field. Only
// ARBtoolbar1 and cPriceCharthover use NONE here; the sockets, timers and contextual menus pass
// None.
constexpr unsigned NONE = NoLockLeft | NoLockTop;

// Parent name for controls placed directly on a page; the number before it in the record is the
// page, 1 to 8 in this table. The panel has no record here, so it must exist before these records
// are created, and this text must match its name exactly. A control inside a group names that
// group instead but still repeats its page: the GroupBox5 children carry page 2, like the box.
// Window-level members use page 0 and an empty parent. Keeping the name in one constant stops a
// misspelling in a single record from detaching that control.
constexpr const char* TP = "TabPanel1";

// Help tags that more than one control carries.
constexpr const char* kHelpTotReturn =
    "Compounded growth rate to reach selected high price in analysis plus the 5-year stock yield";
// Shared by stSalesR2 and stEPSr2, so an edit changes the tag of both labels. The compiler joins
// the adjacent literals with nothing between them, which is why each piece that breaks between
// words ends in a space; dropping the one after "historical growth" would give "growthrate". The
// same rule applies to the long texts split inside the table. Help text takes a single ampersand,
// while a label caption doubles it to show one: stSPstrength has "S&&P" as its caption and "S&P"
// in its tag.
constexpr const char* kHelpR2 =
    "R^2 is the statistical measure of how successful the curve fit (for the historical growth "
    "rate lines) that explains the variation in the data. A value closer to 1.0 indicates a "
    "better fit.\n";
} // namespace

// A record's place here decides what covers what: Matchlist comes after the page 1 fields it
// overlaps, so it appears above them once shown. A group must precede its children, as GroupBox4,
// GroupBox5 and rectAvePayout do. Children use the page's coordinates, not the group's:
// efAvePayout at 91, 506 lies inside a rectangle spanning 71 to 192 and 478 to 530. Their order
// number restarts at 0 in each group. Among page controls that number repeats, 160 for instance,
// so it cannot serve as a key. The index is -1 except for the projection radio buttons, numbered 0
// to 3.
extern const form::Control kFormB[] = {
    // ---- step 6 (_CreateControls5) ----
    {"PushButton", "pbFetchSSG", -1, 585, 32, 86, 17, 1, TP, 100, "Fetch SSG", 9, LT | DefaultButton, "", ""},
    {"ProgressWheel", "progresswheel2", -1, 561, 36, 16, 16, 1, TP, 101, "", NoText, LT | Hidden | NoTabStop, "", ""},
    {"Label", "stEarnings", -1, 555, 215, 207, 16, 1, TP, 102, "", 10, LT, "", "align=1;color=EB0000"},
    {"Label", "stReturn", -1, 705, 555, 38, 18, 3, TP, 103, "0.0", 10, LTR, kHelpTotReturn, "align=2"},
    {"GroupBox", "GroupBox1", -1, 557, 44, 221, 77, 2, TP, 104, "Legend", 10, TR, "", ""},
    {"Label", "StaticText36", -1, 572, 118, 195, 21, 2, TP, 105, "Growth Rates", 14, RB | Bold, "", "align=1;color=009527"},
    {"Label", "HistoricalSales", -1, 559, 138, 220, 14, 2, TP, 106, "(1) Historical Sales Growth", 10, RB, "", ""},
    {"Label", "StaticText62", -1, 12, 296, 100, 20, 1, TP, 107, "Last", 10, LT, "", ""},
    {"Label", "StaticText67", -1, 203, 246, 60, 18, 1, TP, 108, "% Tot. Cap", 10, LT, "", "align=2"},
    {"Label", "StaticText68", -1, 203, 228, 60, 14, 1, TP, 109, "Tot. Cap", 10, LT, "", "align=2"},
    {"ListBox", "lbPRTdata", -1, 25, 59, 323, 266, 8, TP, 110, "Period\tSales\tPretax Profit\tEPS", 10, LT | MultiSelect, "",
     "columns=4;rows=20;cell=;grid=2"},
    {"Label", "StaticText44", -1, 49, 37, 274, 20, 8, TP, 111, "Quarterly History", 18, LT | Bold, "", "align=1"},
    {"Label", "stCoName", -1, 558, 25, 226, 18, 8, TP, 112, "Company Name", 10, TR | Bold, "", "align=2"},
    {"BevelButton", "BevelButton1", -1, 253, 330, 95, 22, 8, TP, 113, "Add Quarter", 10, LB, "", "nofocus=1"},
    {"BevelButton", "bbPrintReports", -1, 356, 187, 60, 22, 6, TP, 114, "Print", 12, LT, "", ""},
    {"Canvas", "Canvas1", -1, 258, 159, 76, 88, 6, TP, 115, "", NoText, LTRB, "", "backdrop=graphpage;nofocus=1"},
    {"BevelButton", "BevelButton2", -1, 357, 287, 60, 22, 6, TP, 116, "Print", 12, LT, "", ""},
    {"Canvas", "Canvas2", -1, 258, 257, 76, 88, 6, TP, 117, "", NoText, LTRB, "", "backdrop=analysispage;nofocus=1"},
    {"BevelButton", "BevelButton3", -1, 356, 384, 60, 22, 6, TP, 118, "Print", 12, LT, "", ""},
    {"Canvas", "Canvas3", -1, 257, 354, 76, 88, 6, TP, 119, "", NoText, LTRB, "", "backdrop=analysispage;nofocus=1"},
    {"Label", "StaticText71", -1, 438, 386, 209, 20, 6, TP, 120, "2-Page Arbelo", 12, LT, "", ""},
    {"Canvas", "Canvas4", -1, 172, 354, 76, 88, 6, TP, 121, "", NoText, LTRB, "", "backdrop=graphpage;nofocus=1"},
    {"Label", "StaticText72", -1, 26, 326, 330, 38, 8, TP, 122,
     "The extended quarterly data is used in \nthe Company Performance report.", 11, LB | Multiline, "", "color=000080"},
    {"BevelButton", "BevelButton4", -1, 356, 477, 60, 22, 6, TP, 123, "Print", 12, LT, "", ""},
    {"Label", "StaticText73", -1, 438, 479, 193, 20, 6, TP, 124, "Company Performance Report", 12, LTR, "", ""},
    {"Canvas", "Canvas5", -1, 257, 451, 76, 88, 6, TP, 125, "", NoText, LTRB, "", "backdrop=pertpage;nofocus=1"},
    {"BevelButton", "BevelButton5", -1, 356, 85, 60, 22, 6, TP, 126, "Print", 12, LT, "", ""},
    {"Label", "stpreferred", -1, 564, 314, 202, 20, 2, TP, 127, "Preferred Method = ", 10, RB | Hidden, "", "color=007C00"},
    {"Label", "StaticText75", -1, 14, 105, 84, 20, 1, TP, 128, "Description", 10, LT, "", ""},
    {"TextArea", "efDescription", -1, 11, 124, 335, 77, 1, TP, 129, "", 9, LT | Multiline | ScrollV, "", ""},
    // ---- step 7 (_CreateControls6) ----
    {"Label", "stPrefGrowthRate", -1, 564, 329, 215, 20, 2, TP, 130, "Preferred Growth Rate =", 10, RB | Hidden, "", "color=007C00"},
    {"PushButton", "pbFreeData", -1, 587, 35, 86, 18, 1, TP, 131, "Fetch Data", 9, LT | DefaultButton, "", ""},
    {"TextField", "efSector", -1, 11, 89, 160, 18, 1, TP, 132, "", 9, LT, "", ""},
    {"Label", "StaticText79", -1, 14, 76, 76, 14, 1, TP, 133, "Sector", 10, LT, "", ""},
    {"Canvas", "Canvas6", -1, 258, 59, 76, 88, 6, TP, 134, "", NoText, LTRB, "", "backdrop=COreport;nofocus=1"},
    {"Label", "StaticText69", -1, 438, 188, 260, 20, 6, TP, 135, "Front Page Only (Visual Analysis)", 12, LT, "", ""},
    {"Label", "StaticText74", -1, 438, 85, 260, 20, 6, TP, 136, "Stock Summary Report (SSR)", 12, LT, "", ""},
    {"Label", "StaticText70", -1, 439, 289, 233, 20, 6, TP, 137, "Back Page Only (Analysis Page)", 12, LT, "", ""},
    {"Label", "StaticText81", -1, 20, 75, 228, 72, 6, TP, 138,
     "Note: Internet connection required for the\nstock price chart. You also need to\ncomplete the SSG analysis for this report.",
     9, LTR | Multiline, "", ""},
    {"Label", "stDate", -1, 79, 34, 79, 20, 1, TP, 139, "Date", 10, LT, "", ""},
    {"Label", "stSPstrength", -1, 565, 269, 215, 20, 2, TP, 144, "S&&P Strength =", 10, RB | Hidden,
     "Analysts Estimates, part of S&P data files.", "color=007C00"},
    {"Canvas", "GraphPlus", -1, 613, 399, 23, 20, 2, TP, 147, "", NoText, LB, "", "backdrop=plus_off;nofocus=1"},
    {"Canvas", "GraphMinus", -1, 591, 399, 23, 20, 2, TP, 148, "", NoText, LB, "", "backdrop=minus_off;nofocus=1"},
    {"Label", "StaticText39", -1, 646, 399, 100, 20, 2, TP, 149, "Graph Scale", DefaultTextSize, RB, "", ""},
    {"Canvas", "SalesPlus", -1, 613, 422, 23, 20, 2, TP, 150, "", NoText, RB, "", "backdrop=plus_off;nofocus=1"},
    {"Canvas", "SalesMinus", -1, 591, 422, 23, 20, 2, TP, 151, "", NoText, RB, "", "backdrop=minus_off;nofocus=1"},
    {"Label", "StaticText40", -1, 646, 422, 100, 20, 2, TP, 152, "Sales Scale", DefaultTextSize, RB, "", ""},
    {"Canvas", "PretaxPlus", -1, 613, 445, 23, 20, 2, TP, 153, "", NoText, RB, "", "backdrop=plus_off;nofocus=1"},
    {"Canvas", "PretaxMinus", -1, 591, 445, 23, 20, 2, TP, 154, "", NoText, RB, "", "backdrop=minus_off;nofocus=1"},
    {"Label", "StaticText42", -1, 646, 446, 100, 20, 2, TP, 155, "Pretax Scale", DefaultTextSize, RB, "", ""},
    {"Canvas", "CashPlus", -1, 613, 468, 23, 20, 2, TP, 156, "", NoText, RB, "", "backdrop=plus_off;nofocus=1"},
    {"Canvas", "CashMinus", -1, 591, 468, 23, 20, 2, TP, 157, "", NoText, RB, "", "backdrop=minus_ghost;nofocus=1"},
    {"Label", "StaticText43", -1, 646, 468, 100, 20, 2, TP, 158, "Cash Flow Scale", DefaultTextSize, RB, "", ""},
    {"GroupBox", "GroupBox5", -1, 558, 375, 221, 190, 2, TP, 159, "Graph Adjustment", DefaultTextSize, LT, "", ""},
    {"RadioButton", "rbprojection", 0, 575, 513, 82, 20, 2, "GroupBox5", 0, "Last FY", 10, LT,
     "Project from last fiscal year EPS", "value=1"},
    {"RadioButton", "rbprojection", 1, 662, 513, 109, 20, 2, "GroupBox5", 1, "Last QTR", 10, LT,
     "Projection t from quarterly data points for Q1, Q2, or Q3 for 4.75, 4.5, or 4.15 years. If ARB has 4 "
     "quarters of data, this option is not available (it is time to update the annual data).", ""},
    {"Label", "StaticText41", -1, 588, 494, 150, 20, 2, "GroupBox5", 2, "Graph Projection", DefaultTextSize, LT, "", "align=1"},
    {"RadioButton", "rbProjection", 2, 575, 536, 82, 20, 2, "GroupBox5", 3, "Trend Line", 10, LT,
     "Project from the growth Trend Line", ""},
    {"RadioButton", "rbProjection", 3, 662, 536, 91, 20, 2, "GroupBox5", 4, "Last 4 QTR EPS", 10, LT,
     "Projects from last 4 quarters EPS for 5 years", ""},
    {"Label", "StaticText88", -1, 52, 233, 59, 20, 1, TP, 160, "mm/dd/yyyy", 8, LT | Disabled, "", "color=4C4C4C"},
    // ---- step 8 (_CreateControls7) ----
    {"CheckBox", "cbperformanceimage", -1, 438, 534, 321, 20, 6, TP, 161, "Print with reduced sized graphs", 10, LT | Hidden, "", ""},
    {"GraphCanvas", "GraphCanvas1", -1, 169, 40, 607, 415, 5, TP, 162, "", NoText, LTRB, "", "PRTgrapher=0;nofocus=1"},
    {"ListBox", "series", -1, 17, 406, 141, 49, 5, TP, 163, "Graph\tColor", 11, LB, "", "columns=2;widths=70%;rowHeight=14"},
    {"Canvas", "GraphInfo", -1, 17, 468, 758, 90, 5, TP, 164, "", NoText, LT, "", "nofocus=1"},
    {"Label", "StaticText89", -1, 36, 32, 100, 20, 5, TP, 165, "Graphs", DefaultTextSize, LT | Bold, "", "align=1;opaque=1"},
    {"ListBox", "lbExtended", -1, 26, 388, 322, 183, 8, TP, 166, "Year\tDebt($M)\t Shares Outstanding (M)", 10, TR | MultiSelect, "",
     "columns=3;rows=10;cell=;grid=2;widths=22%,30%,*"},
    {"Label", "StaticText63", -1, 41, 367, 301, 20, 8, TP, 167, "Extended Annual Data", 18, TR | Bold, "", "align=1"},
    {"GraphCanvas", "GraphCanvasprt2", -1, 402, 31, 380, 275, 4, TP, 168, "", NoText, LTRB, "", "PRTgrapher=0;nofocus=1"},
    {"GraphCanvas", "GraphCanvasprt1", -1, 12, 31, 380, 275, 4, TP, 169, "", NoText, LTRB, "", "PRTgrapher=0;nofocus=1"},
    {"ListBox", "ChartListbox", -1, 17, 55, 141, 246, 5, TP, 170,
     "Return on Equity\n% Pretax Profit\nLong-Term Debt\n% Debt to Equity\nHigh & Low PE", DefaultTextSize, LT | NoHeading, "",
     "columns=1"},
    {"Label", "stPEG", -1, 31, 253, 104, 11, 3, TP, 171, "PEG Ratio", 9, LTR, "PE to Growth Ratio", ""},
    {"Label", "stProjPEG", -1, 150, 253, 102, 11, 3, TP, 172, "PEG Proj Ratio", 9, LTR, "Projected PE to Growth Ratio", ""},
    {"Label", "stAveHighPrice", -1, 110, 219, 71, 20, 3, TP, 174, "Ave High", 10, TR | Bold, "", "align=1;valign=1"},
    {"Label", "stPriceVariant", -1, 371, 357, 113, 16, 3, TP, 175, "(e) Price Variant =", 10, LTR,
     "52 Week High x Sum Low Prices/Sum High Prices", ""},
    {"TextField", "efPriceVariant", -1, 469, 356, 80, 16, 3, TP, 176, "", 10, LT,
     "52 Week High x (Sum Low Prices)/(Sum High Prices)", "align=2;back=FFFFFF"},
    {"TextField", "efQuoteDate", -1, 572, 59, 70, 18, 1, TP, 8, "", 10, LT, "", ""},
    {"Label", "StaticText76", -1, 520, 58, 43, 20, 1, TP, 33, "Date", 10, LT, "", "align=2"},
    {"Label", "StaticText2", -1, 565, 344, 214, 20, 2, TP, 160, "Preferred EPS Procedure Calculation", 10, RB | Underline, "",
     "color=0000FF;tabstop=1"},
    {"Label", "StaticText90", -1, 60, 65, 120, 20, 3, TP, 177, "% Debt to Equity", 9, LT | Bold,
     "Shareholder Equity = Book Value Per Share * Number \n\nShares SSG %Debt to Equity = Long Term Debt / Shareholder "
     "Equity\n\nDebt ratios offer a valuable method for assessing a company\u2019s fundamental health. Large increased in "
     "the Debt to Equity ratio could be used to fuel increases ROE, but at the price of increasing debt loads.",
     ""},
    {"Label", "stRecommendation", -1, 526, 436, 223, 18, 3, TP, 178, "Recommendation", 10, LTR | Bold, "", ""},
    {"Label", "StaticText52", -1, 647, 471, 70, 20, 3, TP, 182, "to 1", 10, LTR, "", ""},
    {"Label", "stRelValue", -1, 403, 492, 170, 20, 3, TP, 183, "Relative Value", 10, LTR, "", ""},
    {"Label", "stProjRV", -1, 603, 492, 140, 19, 3, TP, 184, "Projected RV", 10, LTR, "", ""},
    {"Label", "stPriceTarget", -1, 31, 540, 439, 20, 3, TP, 185,
     "Price Appreciation = 100*Projected High Price/Current Price - 100", 10, LTR, "", ""},
    {"Label", "stAveTotReturn", -1, 31, 555, 439, 20, 3, TP, 186,
     "Average Total Return = Price Appreciation + Ave. 5 Yr. Yield", 10, LTR, "", ""},
    {"Label", "stHeader1", -1, 649, 509, 43, 20, 3, TP, 187, "P.A.R", 10, LT,
     "The expected annual return if the average EPS at an average PE is achieved + the average 5-year yield", ""},
    {"Label", "stHeader2", -1, 710, 509, 43, 20, 3, TP, 188, "Tot. Ret.", 10, LT, kHelpTotReturn, ""},
    {"Label", "stAveYield", -1, 636, 523, 38, 20, 3, TP, 189, "0.0", 10, LTR, "(AvePayout%*AveEPS)/(AvePE * AveEPS)", "align=2"},
    {"Label", "stAveYield1", -1, 705, 523, 38, 20, 3, TP, 190, "0.0", 10, LTR,
     "(AvePayout%*ProjectedEPS)/Projected High Price", "align=2"},
    {"Separator", "Separator5", -1, 640, 553, 40, 4, 3, TP, 191, "", NoText, LT, "", ""},
    // ---- step 9 (_CreateControls8) ----
    {"Label", "stAveReturn", -1, 636, 537, 38, 18, 3, TP, 192, "0.0", 10, LTR, "(ProjectedEPS * AvePE)/Current Price", "align=2"},
    {"Label", "stPAR", -1, 636, 555, 38, 18, 3, TP, 193, "0.0", 10, LTR,
     "The expected annual return if the average EPS at an average PE is achieved + an 5-year average yield", "align=2"},
    {"Label", "stYieldLabel", -1, 524, 523, 100, 18, 3, TP, 194, "Average Yield", 10, LT, "", "align=2"},
    {"Label", "stAppLabel", -1, 504, 537, 120, 18, 3, TP, 195, "Annual Appreciation", 10, LT, "", "align=2"},
    {"Label", "stRtnLabel", -1, 475, 555, 150, 18, 3, TP, 196, "Compounded Annual Return", 10, LT, "", "align=2"},
    {"Separator", "Separator13", -1, 709, 553, 40, 4, 3, TP, 197, "", NoText, LT, "", ""},
    {"GroupBox", "GroupBox4", -1, 518, 104, 265, 95, 1, TP, 22, "Shares", 10, LTR, "", ""},
    {"Label", "StaticText13", -1, 579, 117, 70, 20, 1, "GroupBox4", 0, "Authorized", 10, LT, "", ""},
    {"Label", "StaticText16", -1, 640, 117, 60, 20, 1, "GroupBox4", 1, "Issued", 10, LT, "", "align=1"},
    {"Label", "StaticText17", -1, 707, 136, 60, 20, 1, "GroupBox4", 2, "Diluted", 10, LT, "", "align=1"},
    {"Label", "StaticText18", -1, 524, 134, 56, 22, 1, "GroupBox4", 3, "Preferred", 10, LT, "", ""},
    {"Label", "StaticText19", -1, 524, 157, 56, 20, 1, "GroupBox4", 4, "Common", 10, LT, "", ""},
    {"Label", "StaticText20", -1, 524, 179, 113, 20, 1, "GroupBox4", 5, "Preferred Stock Div", 10, LT, "", ""},
    {"TextField", "efCommonIssued", -1, 642, 155, 60, 18, 1, "GroupBox4", 6, "", 10, LT, "", "align=3"},
    {"Canvas", "RefreshDescrip", -1, 75, 109, 13, 13, 1, TP, 181, "", NoText, LT, "", "backdrop=refresh_arrow;nofocus=1"},
    {"ProgressWheel", "progresswheel3", -1, 71, 107, 15, 15, 1, TP, 182, "", NoText, LT | Hidden | NoTabStop, "", ""},
    {"Label", "StaticText82", -1, 12, 357, 100, 20, 1, TP, 184, "Current Dividend:", 10, LT, "", ""},
    {"TextField", "efDividend", -1, 101, 359, 80, 18, 1, TP, 185, "", 10, LT, "", ""},
    {"Label", "StaticText91", -1, 12, 370, 100, 16, 1, TP, 186, "Annual Dividend", 9, LT, "", "color=A0A0A0"},
    {"RoundRectangle", "rectAvePayout", -1, 71, 478, 121, 52, 3, TP, 189, "", NoText, LT | Hidden, "",
     "fill=585858;border=000000;borderWidth=1;oval=7"},
    {"TextField", "efAvePayout", -1, 91, 506, 80, 14, 3, "rectAvePayout", 0, "", 10, LT | Hidden, "",
     "align=1;noborder=1;back=E7E7E7"},
    {"Label", "stAvePayoutLabel", -1, 81, 481, 100, 26, 3, "rectAvePayout", 1, "Ave Payout\n(Tab key to set)", 9,
     LT | Hidden | Bold | Multiline, "", "align=1;color=FFFFFF;opaque=1;back=585858"},
    {"Canvas", "closewidgetcanvas", -1, 74, 480, 13, 13, 3, "rectAvePayout", 2, "", NoText, LT | Hidden, "", "backdrop=closewidget"},
    {"TextField", "efACEestimate", -1, 101, 385, 80, 18, 1, TP, 187, "", 10, LT, "", ""},
    {"Label", "StaticText83", -1, 12, 384, 100, 20, 1, TP, 188, "ACE Growth Rate:", 10, LT,
     "Analysts Concensus Estimate of growth", ""},
    {"Label", "StaticText92", -1, 12, 398, 110, 16, 1, TP, 189, "Analysts Concensus", 9, LT, "", "color=A0A0A0"},
    {"Canvas", "bt5yrYield", -1, 13, 529, 13, 13, 3, TP, 198, "", NoText, LT, "", "backdrop=OrangeArrow"},
    {"TextField", "efInsider", -1, 111, 267, 70, 16, 1, TP, 190, "", 10, LT, "", ""},
    {"Label", "StaticText1", -1, 8, 265, 97, 20, 1, TP, 191, "% Inside Ownership", 10, LT, "", "align=2"},
    {"TextField", "efInst", -1, 268, 267, 70, 16, 1, TP, 192, "", 10, LT, "", ""},
    // ---- step 10 (_CreateControls9) ----
    {"Label", "StaticText93", -1, 173, 263, 90, 20, 1, TP, 193, "Inst. Ownership", 10, LT, "", "align=2"},
    {"Label", "StaticText94", -1, 222, 273, 65, 20, 1, TP, 194, "shares M", 8, LT | Disabled, "", "color=4C4C4C"},
    {"Label", "stInstOwnership", -1, 525, 199, 250, 16, 1, TP, 195, "Institutional Ownership", 10, LT | Hidden, "", ""},
    {"ListBox", "lbPosition", -1, 76, 67, 643, 194, 7, TP, 0,
     " \tCurrent\tYear Ago\t% Change\nCash on Hand\nCurrent Accts Receivables\nInventories\nCurrent Assets\n"
     "Short Term Debt\nCurrent Liabilities\nInterest Coverage %\n\nTotal Assets",
     10, LT | ScrollV, "", "columns=4"},
    {"Label", "StaticText95", -1, 326, 35, 141, 20, 7, TP, 1, "Current Position", DefaultTextSize, LT, "", ""},
    {"TextField", "efBeta", -1, 705, 82, 70, 18, 1, TP, 196, "", 10, LT, "", ""},
    {"Label", "StaticText96", -1, 656, 81, 52, 20, 1, TP, 197, "Beta", 10, LT, "", ""},
    {"TextField", "efSIC", -1, 705, 59, 70, 18, 1, TP, 198, "", 10, LT, "", ""},
    {"Label", "StaticText97", -1, 655, 57, 53, 20, 1, TP, 199, "SIC Code", 10, LT, "", ""},
    {"Label", "StaticText64", -1, 188, 287, 345, 25, 1, TP, 201, "QUARTERLY DATA", 14, LTR | Bold, "", "align=1;opaque=1"},
    {"ListBox", "lbmonthly", -1, 374, 108, 389, 386, 8, TP, 168, "Month\tClosing Price\t \tMonth\tClosing Price", 10, LT | ScrollV, "",
     "columns=5;widths=24%,24%,4%,24%,24%;rows=30;cell=;grid=2"},
    {"Label", "StaticText65", -1, 374, 86, 389, 20, 8, TP, 169, "Monthly Closing Prices", 18, LT | Bold, "", "align=1"},
    {"Label", "stSalesR2", -1, 559, 170, 136, 14, 2, TP, 161, "Untitled", 10, LT | Hidden, kHelpR2, ""},
    {"Label", "stEPSr2", -1, 559, 226, 136, 14, 2, TP, 162, "Untitled", 10, LT, kHelpR2, ""},
    {"Label", "stSusGrowth", -1, 565, 291, 204, 20, 2, TP, 163, "Sustainable Growth", 10, LT,
     "Sustainable Growth = ROE * (1 - Payout Ratio)\n\nCalculates how much a company can grow without having to borrow.",
     "color=007C00"},
    {"Canvas", "cPriceChart", -1, 531, 233, 252, 170, 1, TP, 202, "", NoText, LTRB, "", "nofocus=1"},
    {"TextField", "efDiluted", -1, 707, 155, 60, 18, 1, TP, 14, "", 10, LT, "", "align=3"},
    {"Label", "StaticText86", -1, 352, 100, 38, 20, 1, TP, 204, "Notes", 10, LT, "", "align=2"},
    {"TextArea", "efNotes", -1, 360, 117, 153, 159, 1, TP, 205, "", 9, LTR | Multiline | ScrollV, "", "acceptTabs=1"},
    {"ListBox", "Matchlist", -1, 462, 58, 215, 150, 1, TP, 400, "", 10, LT | Hidden | NoHeading | NoTabStop, "",
     "columns=2;widths=20%, 80%"},
    {"TextField", "efSourceDate", -1, 111, 228, 70, 16, 1, TP, 2, "", 10, LTB, "", ""},
    // Window-level members: on no page, hidden or outside the visible area.
    {"ListBox", "lbLastQuarter", -1, -47, 1179, 128, 63, 0, "", 2, "Earnings\tSales\n \t \n \t \n \t ", 10, RB | Hidden, "",
     "columns=2;grid=2"},
    {"HTTPSocket", "HTTPquote", -1, 0, 0, 0, 0, 0, "", 0, "", NoText, None, "", ""},
    {"HTTPSocket", "HTTPannounce", -1, 0, 0, 0, 0, 0, "", 0, "", NoText, None, "", ""},
    {"HTTPSocket", "HTTPSocket4", -1, 0, 0, 0, 0, 0, "", 0, "", NoText, None, "", ""},
    {"HTTPSocket", "HTTPMSN", -1, 0, 0, 0, 0, 0, "", 0, "", NoText, None, "", ""},
    {"Canvas", "SmallGraph", -1, 406, 903, 300, 360, 0, "", 12, "", NoText, LTRB | Hidden, "", "nofocus=1"},
    {"HTTPSocket", "PriceChartSocket", -1, 0, 0, 0, 0, 0, "", 0, "", NoText, None, "", ""},
    {"HTTPSocket", "HistoricalQuotes", -1, 0, 0, 0, 0, 0, "", 0, "", NoText, None, "", ""},
    {"HTTPSocket", "HTTPmsnDescrip", -1, 0, 0, 0, 0, 0, "", 0, "", NoText, None, "", ""},
    // ---- step 11 (_CreateControls10) ----
    {"HTTPSocket", "HTTPmsnQTR", -1, 0, 0, 0, 0, 0, "", 0, "", NoText, None, "", ""},
    {"HTTPSocket", "HTTPBookValue", -1, 0, 0, 0, 0, 0, "", 0, "", NoText, None, "", ""},
    {"ListBox", "values", -1, -47, 1000, 130, 167, 0, "", 26, "Year\tValue", 9, LB | Hidden | ScrollV, "", "columns=2;rowHeight=16"},
    {"ListBox", "seriesprt2", -1, 95, 1000, 138, 36, 0, "", 31, "Graph\tColor", 11, LB | Hidden | ScrollV, "", "columns=2;widths=70%"},
    {"ListBox", "valuesprt2", -1, 95, 1048, 130, 167, 0, "", 32, "Year\tValue", 9, LB | Hidden | ScrollV, "",
     "columns=2;rowHeight=16"},
    {"ContextualMenu", "ContextualMenu1", -1, 0, 0, 0, 0, 0, "", 0, "", NoText, None, "", ""},
    {"ContextualMenu", "ContextualMenu2", -1, 0, 0, 0, 0, 0, "", 0, "", NoText, None, "", ""},
    {"ContextualMenu", "ContextualMenu3", -1, 0, 0, 0, 0, 0, "", 0, "", NoText, None, "", ""},
    {"ContextualMenu", "ContextualMenu4", -1, 0, 0, 0, 0, 0, "", 0, "", NoText, None, "", ""},
    {"HTTPSocket", "HTTPmsnCash", -1, 0, 0, 0, 0, 0, "", 0, "", NoText, None, "", ""},
    {"HTTPSocket", "HTTPMSNincome", -1, 0, 0, 0, 0, 0, "", 0, "", NoText, None, "", ""},
    {"HTTPSocket", "HTTPmsnLastqtr", -1, 0, 0, 0, 0, 0, "", 0, "", NoText, None, "", ""},
    {"HTTPSocket", "HTTPmsnAnalyst", -1, 0, 0, 0, 0, 0, "", 0, "", NoText, None, "", ""},
    {"HTTPSocket", "HttpStockData", -1, 0, 0, 0, 0, 0, "", 0, "", NoText, None, "", ""},
    {"Timer", "TimerForWindow", -1, 0, 0, 0, 0, 0, "", 0, "", NoText, None, "", "mode=0;period=200"},
    {"ARBtoolbar", "ARBtoolbar1", -1, -10, 589, 729, 66, 0, "", 0, "", NoText, NONE, "", ""},
    {"Timer", "TimerProgressWheel", -1, 0, 0, 0, 0, 0, "", 0, "", NoText, None, "", "mode=0;period=2000"},
    {"HTTPSocket", "HTTPauSocket", -1, 0, 0, 0, 0, 0, "", 0, "", NoText, None, "", ""},
    {"ElasticCanvas", "cPriceCharthover", -1, 91, 667, 512, 288, 0, "", 33, "", NoText, NONE | Hidden, "", "nofocus=1"},
    {"Timer", "GetDescription", -1, 0, 0, 0, 0, 0, "", 0, "", NoText, None, "", "mode=0;period=1000"},
    {"HTTPSocket", "HTTPmsnDividends", -1, 0, 0, 0, 0, 0, "", 0, "", NoText, None, "", ""},
};

// The table is declared without a size, so code that sees only an extern declaration of it cannot
// apply sizeof; this count carries the length across files. Dividing the whole array by one record
// gives the number of records, so 3 records of 80 bytes would give 240 / 80 = 3, and adding or
// removing a row needs no edit here. It must stay in this file, below the table, where the full
// array type is known. Both definitions say extern because a const at namespace scope is otherwise
// private to its file. The step headings are comments only: no record stores its step, and the
// count covers all of them together.
extern const int kFormBCount = sizeof(kFormB) / sizeof(kFormB[0]);

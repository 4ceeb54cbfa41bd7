/*
 * Shows several stocks side by side in one list: captions in column 0, one stock in each column
 * after it. FillTable reads ssgdata and Filecount, so both must be set before it runs; it writes
 * the headings and cells, then has CompareCells tag the best values. The cell tag is the shared
 * mark: the comparison sets it, a click in highlight mode toggles it, and the background painter
 * turns it into colour. Clicks and keyboard focus both update clickedrow, ClickedColumn and
 * isSelected, which the painter reads to show the current cell.
 */
#include "review/CARwindow.h"

#include "analysis/FormSpec.h"
#include "app/App.h"
#include "app/Menus.h"
#include "framework/Controls.h"
#include "framework/Graphics.h"
#include "framework/ListBox.h"
#include "review/ReviewPrinting.h"
#include "review/ReviewToolbars.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QPalette>

namespace {
// The comparison's row of the exchanges where the stocks trade: free text among figures.
constexpr int kWhereTradedRow = 42;
}  // namespace

// CreateControls must come before the AddToolbarCommand calls, because CARtoolbar1() finds the
// toolbar by its object name. Open comes last, when the controls and handlers are in place.
CARwindow::CARwindow() {
    setObjectName(QStringLiteral("CARwindow"));
    InstallMenuBar(this);
    SetTitle(QStringLiteral("Stock Comparison"));
    SetSize(800, 580);
    SetMinimumSize(800, 580);
    SetMaximumSize(2048, 1000);
    // Qt deletes the window once its close is accepted, so a pointer to it must not be used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);
    CreateControls();
    AddMenuHandler(QStringLiteral("FileClose"), [this] { return _FileClose_Action(); });
    AddMenuHandler(QStringLiteral("FilePageSetup"), [this] { return _FilePageSetup_Action(); });
    AddMenuHandler(QStringLiteral("FilePrintPage"), [this] { return _FilePrintPage_Action(); });
    AddMenuHandler(QStringLiteral("Preferences"), [this] { return _Preferences_Action(); });
    AddToolbarCommand(QStringLiteral("ComparisonEditCells"), CARtoolbar1(), QStringLiteral("EditButton"));
    AddToolbarCommand(QStringLiteral("ComparisonColorCells"), CARtoolbar1(), QStringLiteral("PaintButton"));
    Open();
}

ListBox* CARwindow::lbCAR() const { return Find<ListBox>(QStringLiteral("lbCAR")); }
CARtoolbar* CARwindow::CARtoolbar1() const { return Find<CARtoolbar>(QStringLiteral("CARtoolbar1")); }

void CARwindow::CreateControls() {
    auto* lb = new ListBox(this, QStringLiteral("lbCAR"));
    lb->SetTextSize(12);
    lb->SetBounds(0, 0, 800, 580);
    // The extra column holds the captions, so stock k (from 0) stands in column k + 1 throughout.
    lb->SetColumnCount(1 + review::kComparisonStocks);
    lb->SetColumnWidths(QStringLiteral("30%"));
    lb->SetHasHeading(true);
    for (int c = 0; c <= review::kComparisonStocks; ++c)
        lb->SetHeading(c, QStringLiteral(" "));
    for (const QString& caption : review::ComparisonCaptions())
        lb->AddRow(caption);
    lb->SetGridLines(false, true);
    lb->LockLeft = lb->LockTop = lb->LockRight = lb->LockBottom = true;
    lb->CellClick = [this](int r, int c, int x, int y) { return lbCAR_CellClick(r, c, x, y); };
    lb->CellTextPaint = [this](Graphics& g, int r, int c, int x, int y) { return lbCAR_CellTextPaint(g, r, c, x, y); };
    lb->CellBackgroundPaint = [this](Graphics& g, int r, int c) { return lbCAR_CellBackgroundPaint(g, r, c); };
    lb->HeaderPressed = [this](int c) { return lbCAR_SortColumn(c); };
    lb->KeyDown = [this](const QString& key) { return lbCAR_KeyDown(key); };
    // The highlighted cell is the one the keys act on: it follows the list's focused cell
    // wherever the keys take it, as it follows a click.
    connect(lb->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { FollowFocusedCell(); });
    // Both signals are needed: FollowFocusedCell ignores a focused cell whose row is not selected,
    // so a row selected later without the focus moving is noticed only through this one.
    connect(lb->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { FollowFocusedCell(); });
    // Stock columns: centred and typed over in place. Their figures, dates and tickers show
    // whole, the captions and the exchanges' names giving way, as on paper.
    for (int c = 1; c <= review::kComparisonStocks; ++c) {
        // lbCAR_CellTextPaint compares the alignment with this same 2 to centre the cells it draws
        // itself, so the two must change together.
        lb->SetColumnAlignment(c, 2);
        // Editable columns match the initial HighlightCells of false; SetMode switches both
        // together.
        lb->SetColumnType(c, ListBox::TypeEditable);
        lb->SetColumnWhole(c, true);
        lb->SetCellFreeText(kWhereTradedRow, c, true);
    }
    lb->WholeHeadings = true;
    // The section titles' cells are bold, and measured so.
    for (int row = 0; row < review::kComparisonRows; ++row)
        for (int c = 0; c <= review::kComparisonStocks; ++c)
            if (review::ComparisonRowBold(row, c))
                lb->SetCellBold(row, c, true);

    auto* tb = new CARtoolbar(this, QStringLiteral("CARtoolbar1"));
    tb->Action = [this](ToolItem* item) { CARtoolbar1_Action(item); };
}

// A stored colour of 0 counts as unset and gives 0xFFFF88, so pure black cannot be the mark
// colour. The stored size is used only when both dimensions are positive.
void CARwindow::Event_Open() {
    App* a = app();
    const quint32 color = a ? a->CARcolor : 0;
    MyColor = QColor::fromRgb(color == 0 ? 0xFFFF88 : color);
    if (a && a->winwidth > 0 && a->winheight > 0)
        SetSizeOnScreen(a->winwidth, a->winheight);
}

void CARwindow::Event_Resized() {
    // The list fills the whole window.
    if (ListBox* lb = lbCAR())
        lb->SetBounds(0, 0, Width(), Height());
}

void CARwindow::Event_EnableMenuItems() {
    for (const char* item : {"FilePageSetup", "FilePrintPage"})
        if (MenuItem* m = menu()->FindItem(QString::fromLatin1(item)))
            m->SetEnabled(true);
}

void CARwindow::FillTable() {
    ListBox* lb = lbCAR();
    // Stocks beyond the available columns are left out; a count of zero fills nothing.
    const int n = std::min<int>(Filecount, review::kComparisonStocks);
    for (int k = 0; k < n; ++k) {
        const QStringList& lines = ssgdata.value(k);
        const int c = k + 1;
        lb->SetHeading(c, review::ComparisonHeading(lines));
        const QStringList cells = review::ComparisonColumnFor(lines);
        // The column is indexed without a size check, so it must hold at least kComparisonRows
        // strings. An empty string leaves the list's cell as it was.
        for (int row = 0; row < review::kComparisonRows; ++row)
            if (!cells[row].isEmpty())
                lb->SetCell(row, c, cells[row]);
    }
    // The comparison runs across stocks, so it has to wait until every column is filled.
    CompareCells();
}

// Works on the text now in the list, not on ssgdata, so typed-over cells would count as typed. The
// input is ordered by stock and then row, the result by row and then stock: marks[4][0] tags row
// 4, column 1. Tags are only set here, never cleared.
void CARwindow::CompareCells() {
    ListBox* lb = lbCAR();
    QVector<QStringList> cells;
    const int n = std::min<int>(Filecount, review::kComparisonStocks);
    for (int c = 1; c <= n; ++c) {
        QStringList column;
        for (int row = 0; row < review::kComparisonRows; ++row)
            column << lb->Cell(row, c);
        cells << column;
    }
    const auto marks = review::BestValueMarks(cells, n);
    for (int row = 0; row < review::kComparisonRows; ++row)
        for (int c = 0; c < n; ++c)
            if (marks[row][c])
                lb->SetCellTag(row, c + 1, true);
}

// Also true for a cell marked by hand, since both kinds of mark use the same tag. A tag on row 43
// or beyond does not count.
bool CARwindow::CellMarked(int row, int column) const {
    return row < 43 && lbCAR()->CellTag(row, column).toBool();
}

bool CARwindow::lbCAR_CellClick(int row, int column, int x, int y) {
    ListBox* lb = lbCAR();
    // Row 10 is sent to the editor in both modes, even while SetMode has the columns at
    // TypeNormal.
    if (row == 10)
        lb->EditCell(row, column);
    clickedrow = row;
    ClickedColumn = column;
    // A second click takes the mark off again, including one that CompareCells set.
    if (HighlightCells)
        lb->SetCellTag(row, column, !lb->CellTag(row, column).toBool());
    isSelected = true;
    lb->viewport()->update();
    return row == 10;   // the cell is already open for typing
}

void CARwindow::FollowFocusedCell() {
    ListBox* lb = lbCAR();
    const int row = lb->FocusedRow(), column = lb->FocusedColumn();
    // A focused cell the list does not show (no row selected yet) is not highlighted.
    if (row < 0 || column < 0 || !lb->Selected(row)) return;
    // Skips a needless repaint when a click has already recorded this cell. isSelected is tested
    // too because the fields start at 0, 0, which is a real cell: without it, first focus there
    // would be missed.
    if (isSelected && row == clickedrow && column == ClickedColumn) return;
    clickedrow = row;
    ClickedColumn = column;
    isSelected = true;
    lb->viewport()->update();
}

bool CARwindow::lbCAR_KeyDown(const QString& key) {
    // In highlight mode Return and Space do to the highlighted cell what a click does; in
    // edit mode they open it, as the list does with a cell that takes typing.
    const bool acts = key == QStringLiteral(" ") || key == QStringLiteral("\r");
    // Returning false leaves the key to the list.
    if (!acts || !HighlightCells || !isSelected) return false;
    // Goes through the click handler, so on row 10 the key also opens the cell for typing.
    lbCAR_CellClick(clickedrow, ClickedColumn, 0, 0);
    return true;
}

// Draws only row 0 and the bold cells; false leaves the others to the list.
bool CARwindow::lbCAR_CellTextPaint(Graphics& g, int row, int column, int x, int y) {
    g.SetForeColor(0x000000u);
    const bool bold = review::ComparisonRowBold(row, column);
    if (!bold && row != 0)
        return false;
    // Weight and size must be set before the text is shortened or measured below, as both results
    // depend on the font.
    g.SetBold(bold);
    QString text = lbCAR()->Cell(row, column);
    if (row == 0)
        g.SetTextSize(9);
    // A caption cut to its column ends in an ellipsis, as the list's own do.
    if (column == 0)
        text = g.ElidedString(text, g.Width() - x - 3);
    // Centred text never starts left of x. In a cell 120 wide, text 80 wide starts at 20 if x is
    // smaller; text 130 wide would start at -5, so x is used.
    double tx = x;
    if (row == 0 || (column > 0 && lbCAR()->ColumnAlignment(column) == 2))
        tx = std::max<double>(x, (g.Width() - g.StringWidth(text)) / 2);
    g.DrawString(text, tx, y);
    return true;
}

bool CARwindow::lbCAR_CellBackgroundPaint(Graphics& g, int row, int column) {
    g.ClearRect(0, 0, g.Width(), g.Height());
    if (isSelected) {
        const bool clicked = row == clickedrow && column == ClickedColumn;
        // Once a cell is current, the others get a white strip, so only that one shows the
        // highlight colour.
        g.SetForeColor(clicked ? QApplication::palette().color(QPalette::Highlight) : QColor(Qt::white));
        g.FillRect(0, 0, g.Width(), std::min(g.Height(), lbCAR()->fontMetrics().height()));
    }
    // The mark is painted after the highlight and fills the whole cell, so a marked current cell
    // shows MyColor.
    if (row < 43 && CellMarked(row, column)) {
        g.SetForeColor(MyColor);
        g.FillRect(0, 0, g.Width(), g.Height());
        g.SetForeColor(0x000000u);
        g.SetPenWidth(2);
        g.SetPenHeight(2);
        g.DrawRect(0, 0, g.Width(), g.Height());
    } else if (row < 43) {
        g.SetForeColor(0xA0A0A0u);
        g.DrawLine(0, 0, 0, g.Height());
        g.DrawLine(g.Width() - 1, 0, g.Width() - 1, g.Height());
    }
    return true;
}

// Rows must keep their order, because painting, clicking and marking go by fixed row numbers such
// as 10 and 43. The sort column is reset and the press reported as handled.
bool CARwindow::lbCAR_SortColumn(int column) {
    lbCAR()->SetSortedColumn(-1);
    return true;
}

// The button of the mode in force gets the "_off" picture, the other the "_on" one. Tags are not
// touched, so marks survive a change of mode.
void CARwindow::SetMode(bool highlight) {
    CARtoolbar* tb = CARtoolbar1();
    tb->Item(0)->SetIcon(form::ResourcePicture(highlight ? QStringLiteral("pencil_on") : QStringLiteral("pencil_off")));
    tb->Item(1)->SetIcon(form::ResourcePicture(highlight ? QStringLiteral("paintbucket_off") : QStringLiteral("paintbucket_on")));
    for (int c = 1; c <= review::kComparisonStocks; ++c)
        lbCAR()->SetColumnType(c, highlight ? ListBox::TypeNormal : ListBox::TypeEditable);
    HighlightCells = highlight;
}

void CARwindow::CARtoolbar1_Action(ToolItem* item) {
    if (!item)
        return;
    const QString name = item->Name();
    if (name.compare(QLatin1String("EditButton"), Qt::CaseInsensitive) == 0)
        SetMode(false);
    else if (name.compare(QLatin1String("PaintButton"), Qt::CaseInsensitive) == 0)
        SetMode(true);
    else if (name.compare(QLatin1String("PrintButton"), Qt::CaseInsensitive) == 0)
        review::PrintComparisonWindow(*this);
}

bool CARwindow::_FileClose_Action() {
    CloseWindow();
    return true;
}

bool CARwindow::_FilePageSetup_Action() {
    review::ReviewPageSetup(PrinterSettings, false);
    return true;
}

bool CARwindow::_FilePrintPage_Action() {
    review::PrintComparisonWindow(*this);
    return true;
}

bool CARwindow::_Preferences_Action() {
    // The same preferences window the application menu opens, set to the free-data choice;
    // handled here, so the application's own command opens no second one.
    if (App* a = app())
        a->_Preferences_Action();
    return true;
}

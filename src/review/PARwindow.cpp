#include "review/PARwindow.h"

#include "app/App.h"
#include "analysis/FormSpec.h"
#include "app/Menus.h"
#include "framework/Controls.h"
#include "framework/Graphics.h"
#include "framework/ListBox.h"
#include "framework/Values.h"
#include "review/ReviewPrinting.h"
#include "review/ReviewToolbars.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>

namespace {
// The visible columns' widths: the names 8% of the table, the figures the rest in these
// proportions. The form's own shares add up to a little more than 100%, so the figures'
// are weights rather than percentages: the columns fill the table's width exactly at every
// size, beside a scroll bar too, and the last one never runs under it.
const char* kWidths = "3.8*,8%,3.3*,5.4*,8.3*,6.2*,9.2*,6.6*,5.7*,4.5*,3.6*,7.2*,6.4*,4.4*,4.4*,4.4*,4.4*,5*";
constexpr int kNameColumn = 1;   // its width a percentage of the table
const char* kHeadings = "Div\tName\tYld\tEst EPS\tEPS\tSales\tPtax Profit\t12mo EPS\tCurr. PE\tPrice\tRV\t"
                        "5Yr Ave PE\tEPS Rate\tPE %\tUS/DS\t% Rtn\tLow Pr\tHigh Pr";
const char* kKeyLetters = "B\tC\tD\tE\tF G H\tI J\tK L M\tN O\tP\tQ\tR\tS T U\tV\tW X\tY\tZ\tAA\tAB";
// Columns drawn by the window itself as three lines.
bool multiLine(int column) { return (column >= 4 && column <= 7) || column == 11; }
}

PARwindow::PARwindow() {
    setObjectName(QStringLiteral("PARwindow"));
    InstallMenuBar(this, menuPAR());
    SetTitle(QStringLiteral("Portfolio Analysis Review"));
    SetSize(800, 580);
    SetMinimumSize(800, 580);
    SetMaximumSize(2048, 2048);
    setAttribute(Qt::WA_DeleteOnClose);
    CreateControls();
    AddMenuHandlers();
    Open();
}

ListBox* PARwindow::lbPAR() const { return Find<ListBox>(QStringLiteral("lbPAR")); }
Label* PARwindow::stwarning() const { return Find<Label>(QStringLiteral("stwarning")); }
ListBox* PARwindow::lbKey() const { return Find<ListBox>(QStringLiteral("lbKey")); }
PARtoolbar* PARwindow::PARtoolbar1() const { return Find<PARtoolbar>(QStringLiteral("PARtoolbar1")); }

void PARwindow::CreateControls() {
    auto* lb = new ListBox(this, QStringLiteral("lbPAR"));
    lb->SetBounds(0, 7, 800, 555);
    lb->SetColumnCount(review::kReviewColumns);
    lb->SetColumnWidths(QString::fromLatin1(kWidths) + ",0,0,0,0");
    lb->SetHasHeading(true);
    lb->SetInitialValue(QString::fromLatin1(kHeadings));
    lb->SetGridLines(true, true);
    lb->SetDefaultRowHeight(37);
    lb->SetMultipleSelection(true);
    lb->LockLeft = lb->LockTop = lb->LockRight = lb->LockBottom = true;
    lb->SetTextFont(QStringLiteral("Arial"));
    lb->SetTextSize(10);
    lb->CellTextPaint = [this](Graphics& g, int r, int c, int x, int y) { return lbPAR_CellTextPaint(g, r, c, x, y); };
    lb->CellBackgroundPaint = [this](Graphics& g, int r, int c) { return lbPAR_CellBackgroundPaint(g, r, c); };
    lb->CellClick = [this](int r, int c, int x, int y) { return lbPAR_CellClick(r, c, x, y); };
    lb->CompareRows = [this](int a, int b, int c, int& res) { return lbPAR_CompareRows(a, b, c, res); };
    lb->HeaderPressed = [this](int c) { return lbPAR_HeaderPressed(c); };
    lb->ColumnMinWidth = [this](int c) { return ColumnNeed(c); };
    lb->horizontalHeader()->setMouseTracking(true);
    lb->horizontalHeader()->installEventFilter(this);
    lb->viewport()->installEventFilter(this);

    auto* warn = new Label(this, QStringLiteral("stwarning"));
    warn->SetTextSize(11);
    warn->SetBounds(290, 561, 237, 26);
    warn->SetText(QStringLiteral("Gray Entries Indicate Incomplete Analysis"));
    warn->SetTextFont(QStringLiteral("System"));
    warn->SetTextColor(QColor::fromRgb(0x666666));
    warn->SetAlignment(TextAlign::Center);
    warn->LockLeft = warn->LockBottom = true;
    warn->SetVisible(false);

    auto* key = new ListBox(this, QStringLiteral("lbKey"));
    key->SetTextSize(9);
    key->SetBounds(0, -8, 800, 18);
    key->SetColumnCount(18);
    key->SetColumnWidths(QString::fromLatin1(kWidths));
    key->SetHasHeading(true);
    key->SetInitialValue(QString::fromLatin1(kKeyLetters));
    key->SetTextFont(QStringLiteral("Arial"));
    key->LockLeft = key->LockTop = key->LockRight = true;
    key->HeaderPressed = [this](int c) { return lbKey_HeaderPressed(c); };
    // The letters stand over their columns, however the figures widened them, and follow
    // the table where it is too wide for the window and scrolls.
    key->ColumnMinWidth = [this](int c) { return ColumnNeed(c); };
    key->SidewaysScrollBar = false;
    connect(lb->horizontalScrollBar(), &QScrollBar::valueChanged, key->horizontalScrollBar(), &QScrollBar::setValue);
    key->SetVisible(false);

    auto* tb = new PARtoolbar(this, QStringLiteral("PARtoolbar1"));
    tb->Action = [this](ToolItem* item) { PARtoolbar1_Action(item); };
}

void PARwindow::AddMenuHandlers() {
    AddMenuHandler(QStringLiteral("FileClose"), [this] { return _FileClose_Action(); });
    AddMenuHandler(QStringLiteral("FilePageSetup"), [this] { return _FilePageSetup_Action(); });
    AddMenuHandler(QStringLiteral("FilePrintPage"), [this] { return _FilePrintPage_Action(); });
    AddMenuHandler(QStringLiteral("Preferences"), [this] { return _Preferences_Action(); });
    AddMenuHandler(QStringLiteral("ViewShowKey"), [this] { return _ViewShowKey_Action(); });
}

void PARwindow::Event_Open() {
    App* a = app();
    if (a && a->winwidth > 0 && a->winheight > 0)
        SetSizeOnScreen(a->winwidth, a->winheight);
}

void PARwindow::Event_Resized() {
    const int h = Height();
    FitTableFont();
    if (ListBox* lb = lbPAR()) {
        // Rows grow with the window, and never below the three lines of their cells in the
        // font the window has scaled to.
        const int rule = h > 900 ? 47 : (h > 750 ? 42 : 39);
        lb->SetDefaultRowHeight(std::max(rule, ThreeLineHeight()));
    }
    // The scaling puts every control back on its recorded place; a shown column key keeps
    // the table below it.
    if (ListBox* key = lbKey(); key && key->Visible())
        PlaceColumnKey(true);
}

int PARwindow::ThreeLineHeight() const {
    const ListBox* lb = lbPAR();
    return lb ? 3 * QFontMetrics(lb->font()).lineSpacing() + 3 : 0;
}

double PARwindow::Scale() const {
    return InitialHeight() > 0 ? double(Height()) / InitialHeight() : 1.0;
}

// The key above the table, or the table alone, kept inside the window at any size: at
// the layout's size the key stands at 7, the table from 27 to 23 above the bottom edge
// (without the key from 7 to 25 above it).
void PARwindow::PlaceColumnKey(bool shown) {
    ListBox* lb = lbPAR();
    ListBox* key = lbKey();
    const double s = Scale();
    auto px = [s](int v) { return int(std::lround(v * s)); };
    if (shown) {
        key->SetTop(px(7));
        key->SetVisible(true);
        lb->SetTop(key->Top() + key->Height() + px(2));
        lb->SetHeight(Height() - px(23) - lb->Top());
    } else {
        key->SetVisible(false);
        key->SetTop(-10);
        lb->SetTop(px(7));
        lb->SetHeight(Height() - px(25) - lb->Top());
    }
    if (MenuItem* m = menuPAR()->FindItem(QStringLiteral("ViewShowKey")))
        m->SetText(shown ? QStringLiteral("Hide Column Key") : QStringLiteral("Show Column Key"));
}

PARwindow::TableRoom PARwindow::Room() const {
    const ListBox* lb = lbPAR();
    int avail = lb->isVisible() ? lb->viewport()->width() : lb->width() - 2 * lb->frameWidth();
    // Rows just added bring a scroll bar the layout has yet to show: the columns will have
    // its width less, and the table's text is fitted to that room at the first try.
    if (lb->isVisible() && !lb->verticalScrollBar()->isVisible() &&
        lb->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
        qint64(lb->ListCount()) * lb->verticalHeader()->defaultSectionSize() > lb->viewport()->height())
        avail -= lb->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lb);
    const QStringList widths = QString::fromLatin1(kWidths).split(',');
    TableRoom room;
    for (int c = 0; c < widths.size(); ++c)
        if (c != kNameColumn) room.figures += FigureNeed(c);
    room.total = avail;   // the columns fill it
    room.nameShare = std::max(lb->HeadingWidthFor(kNameColumn), int(avail * Val(widths[kNameColumn]) / 100.0));
    return room;
}

int PARwindow::ColumnNeed(int column) const {
    const ListBox* lb = lbPAR();
    if (!lb)
        return 0;
    if (column != kNameColumn)
        return FigureNeed(column);
    // A long name is cut to its column, a figure never is; but a name cut to a few letters
    // no longer tells the stocks apart, so the column keeps the room the layout gives it
    // (the table's text is set smaller where the figures would leave it less), and gives
    // way only to figures that fit no other way.
    const TableRoom room = Room();
    return std::max(lb->HeadingWidthFor(1), std::min(room.nameShare, room.total - room.figures));
}

// The table's text in the size the window scaled it to, or a little smaller where at that
// size its figures (of a large company, say) would leave the names less than their share.
// The smaller font is the table's alone: the window keeps scaling from its own size.
void PARwindow::FitTableFont() {
    ListBox* lb = lbPAR();
    if (!lb || m_fittingFont)
        return;
    m_fittingFont = true;
    const auto setFont = [lb](const QFont& f) {
        if (lb->font() == f)
            return;
        lb->setFont(f);
        lb->horizontalHeader()->setFont(f);
    };
    QFont font = lb->ControlFont();
    setFont(font);
    // Whole pixels: the font engine sets the text no finer. Every size tried measures all
    // the figures again, so the first size tried is the one at which the figures, in
    // proportion, would fit; the steps below it catch a font that does not scale evenly.
    const int scaled = font.pixelSize();
    const int smallest = std::max(6, scaled * 4 / 5);
    TableRoom room = Room();
    if (room.figures + room.nameShare > room.total && room.figures > 0) {
        int px = int(scaled * double(room.total - room.nameShare) / room.figures);
        for (px = std::clamp(px, smallest, scaled - 1); px >= smallest; --px) {
            font.setPixelSize(px);
            setFont(font);
            room = Room();
            if (room.figures + room.nameShare <= room.total)
                break;
        }
    }
    m_fittingFont = false;
    lb->RefitColumns();
    if (ListBox* key = lbKey())
        key->RefitColumns();
}

int PARwindow::FigureNeed(int column) const {
    const ListBox* lb = lbPAR();
    const QFont font = lb->font();
    auto it = std::find_if(m_figureWidths.begin(), m_figureWidths.end(),
                           [&](const FigureWidths& m) { return m.font == font && m.widths.size() == lb->ColumnCount(); });
    if (it == m_figureWidths.end()) {
        FigureWidths m{font, QVector<int>(lb->ColumnCount(), 0)};
        for (int c = 0; c < lb->ColumnCount(); ++c)
            if (c != kNameColumn) m.widths[c] = lb->WidestCellWidth(c);
        m_figureWidths.append(m);
        it = m_figureWidths.end() - 1;
    }
    return std::max(lb->HeadingWidthFor(column), it->widths.value(column));
}

void PARwindow::Event_EnableMenuItems() {
    for (const char* item : {"FilePageSetup", "Preferences", "ViewShowKey"})
        if (MenuItem* m = menuPAR()->FindItem(QString::fromLatin1(item)))
            m->SetEnabled(true);
}

void PARwindow::FillTable() {
    ListBox* lb = lbPAR();
    numpages = review::ReviewPageCount(Filecount);
    const QVector<review::ReviewRow> rows = review::ReviewRowsFor(ssgdata, Filecount);
    QVector<QStringList> cells;
    cells.reserve(rows.size());
    for (const review::ReviewRow& row : rows) cells << row.cells;
    const int first = lb->ListCount();
    // New figures are measured again, once: adding them can already bring a scroll bar
    // whose resize fits the table's font to them.
    m_figureWidths.clear();
    lb->AddRows(cells);
    for (int k = 0; k < rows.size(); ++k)
        if (rows[k].nameBold)
            lb->SetCellBold(first + k, 1, true);
    FitTableFont();
}

QStringList PARwindow::RowCells(int row) const {
    QStringList cells;
    ListBox* lb = lbPAR();
    for (int c = 0; c < review::kReviewColumns; ++c)
        cells << lb->Cell(row, c);
    return cells;
}

QColor PARwindow::getcellcolor(int row, int column) const {
    return review::ReviewCellColor(RowCells(row), column);
}

bool PARwindow::lbPAR_CellTextPaint(Graphics& g, int row, int column, int x, int y) {
    const QStringList cells = RowCells(row);
    g.SetTextSize(lbPAR()->font().pixelSize());   // the table's, which may be set smaller to fit
    bool italic = false;
    g.SetForeColor(review::ReviewCellColor(cells, column, &italic));
    g.SetItalic(italic);
    if (!review::ReviewRowComplete(cells))
        if (Label* w = stwarning(); w && !w->Visible())
            w->SetVisible(true);
    const QString text = cells.value(column);
    if (multiLine(column)) {
        // The lines stand in the middle of the cell: the first baseline one ascent below
        // half the room the lines leave.
        const double h = g.StringHeight(text, g.Width());
        g.DrawString(text, x, static_cast<int>((g.Height() - h) / 2 + g.TextAscent()), g.Width());
        return true;
    }
    // The list would draw the text upright; draw it here so red figures keep their slant.
    if (italic) {
        g.DrawString(text, x, y);
        return true;
    }
    return false;
}

bool PARwindow::lbPAR_CellBackgroundPaint(Graphics& g, int row, int column) {
    const bool highlight = lbPAR()->Selected(row) && !m_rowToggle;
    g.ClearRect(0, 0, g.Width(), g.Height());
    g.SetForeColor(highlight ? 0xF7FD95u : 0xFFFFFFu);
    g.FillRect(0, 0, g.Width(), g.Height());
    return true;
}

bool PARwindow::lbPAR_CellClick(int row, int column, int x, int y) {
    m_rowToggle = lbPAR()->Selected(row) && !m_rowToggle;
    lbPAR()->viewport()->update();
    return false;
}

bool PARwindow::lbPAR_CompareRows(int row1, int row2, int column, int& result) {
    if (column == 1)
        return false;
    result = review::CompareReviewRows(RowCells(row1), RowCells(row2), column);
    return true;
}

bool PARwindow::lbPAR_HeaderPressed(int column) {
    if (review::ReviewColumnSorts(column))
        return false;
    lbPAR()->SetSortedColumn(-1);
    m_rowToggle = true;
    lbPAR()->viewport()->update();
    return true;
}

bool PARwindow::lbKey_HeaderPressed(int column) {
    lbKey()->SetSortedColumn(-1);
    return true;   // the key never sorts (it has no rows)
}

bool PARwindow::eventFilter(QObject* watched, QEvent* event) {
    ListBox* lb = lbPAR();
    // The room for the columns changes with the viewport (a vertical scroll bar that
    // comes with more rows takes its width).
    if (lb && watched == lb->viewport() && event->type() == QEvent::Resize)
        FitTableFont();
    // The pointer shows which headings sort the table.
    if (lb && watched == lb->horizontalHeader()) {
        if (event->type() == QEvent::MouseMove) {
            const auto* me = static_cast<QMouseEvent*>(event);
            const int col = lb->horizontalHeader()->logicalIndexAt(me->position().toPoint());
            lb->horizontalHeader()->setCursor(col >= 0 && review::ReviewColumnSorts(col) ? Qt::PointingHandCursor
                                                                                       : Qt::ArrowCursor);
        } else if (event->type() == QEvent::Leave) {
            lb->horizontalHeader()->unsetCursor();
        }
    }
    return ElasticWindow::eventFilter(watched, event);
}

void PARwindow::PARtoolbar1_Action(ToolItem* item) {
    if (!item)
        return;
    if (item->Name().compare(QLatin1String("ColumnKey"), Qt::CaseInsensitive) == 0) {
        const bool pushed = item->Pushed();
        item->SetIcon(form::ResourcePicture(pushed ? QStringLiteral("Keyicon_down") : QStringLiteral("keyicon")));
        PlaceColumnKey(pushed);
    } else if (item->Name().compare(QLatin1String("Print"), Qt::CaseInsensitive) == 0) {
        Print();
    }
}

bool PARwindow::_ViewShowKey_Action() {
    // The toolbar button keeps its own state; both place the key alike, inside the window.
    PlaceColumnKey(!lbKey()->Visible());
    return true;
}

bool PARwindow::_FileClose_Action() {
    CloseWindow();
    return true;
}

bool PARwindow::_FilePageSetup_Action() {
    review::ReviewPageSetup(PrinterSettings, true);
    return true;
}

bool PARwindow::_FilePrintPage_Action() {
    Print();
    return true;
}

void PARwindow::Print() { review::PrintReviewWindow(*this); }

bool PARwindow::_Preferences_Action() {
    // The same preferences window the application menu opens, set to the free-data choice;
    // handled here, so the application's own command opens no second one.
    if (App* a = app())
        a->_Preferences_Action();
    return true;
}

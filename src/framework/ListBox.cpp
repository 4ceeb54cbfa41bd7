#include "ListBox.h"

#include <QStyle>
#include <QTimer>

#include "Graphics.h"
#include "Values.h"
#include "Window.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QStyleOptionButton>
#include <algorithm>
#include <numeric>

namespace {
enum Role {
    RowTagRole = Qt::UserRole + 1,
    CellTagRole,
    CheckRole,
    TypeRole,
    AlignRole,
    BoldRole,
    TextColorRole,
    BackColorRole,
    FolderRole,
    DepthRole,
    ExpandedRole,
    RankRole,
};

constexpr int kPad = 3;          // text inset from the cell's sides
constexpr int kIndent = 16;      // one level of folder depth, and the disclosure triangle
constexpr int kCheckSize = 13;   // the check box indicator
constexpr int kCheckSpace = 18;  // what a check box takes before the text

// Items sort by a rank the list computes first, so Qt's own row moving (which keeps the
// selection and the items' data with their rows) can be used with any comparison.
class ListItem : public QTableWidgetItem {
public:
    ListItem() : QTableWidgetItem(UserType) {}
    explicit ListItem(const QString& text) : QTableWidgetItem(text, UserType) {}
    QTableWidgetItem* clone() const override { return new ListItem(*this); }
    bool operator<(const QTableWidgetItem& other) const override {
        return data(RankRole).toInt() < other.data(RankRole).toInt();
    }
};

Qt::Alignment toAlignment(int align) {
    switch (align) {
    case 2: return Qt::AlignHCenter;
    case 3:
    case 4: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}
}

// Paints every cell itself: background (or CellBackgroundPaint), grid lines, the folder
// triangle, the check box, and the text (or CellTextPaint).
class ListBoxDelegate : public QStyledItemDelegate {
public:
    explicit ListBoxDelegate(ListBox* lb) : QStyledItemDelegate(lb), m_lb(lb) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        ListBox* lb = m_lb;
        const int row = index.row(), col = index.column();
        const QRect r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        p->save();
        p->setClipRect(r);

        bool handled = false;
        if (lb->CellBackgroundPaint) {
            p->save();
            p->translate(r.topLeft());
            Graphics g(p, r.width(), r.height());
            handled = lb->CellBackgroundPaint(g, row, col);
            p->restore();
        }
        if (!handled) {
            const QVariant back = index.data(BackColorRole);
            if (selected) {
                const bool active = lb->hasFocus() || lb->isActiveWindow();
                p->fillRect(r, option.palette.color(active ? QPalette::Active : QPalette::Inactive,
                                                    QPalette::Highlight));
            } else if (back.isValid()) {
                p->fillRect(r, back.value<QColor>());
            }
        }
        if (lb->GridLinesHorizontal || lb->GridLinesVertical) {
            p->setPen(QPen(QColor(0xa0, 0xa0, 0xa0), 0, Qt::DotLine));
            if (lb->GridLinesHorizontal)
                p->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
            if (lb->GridLinesVertical)
                p->drawLine(r.right(), r.top(), r.right(), r.bottom());
        }

        int x = r.left() + kPad + lb->indentOf(row, col);
        if (col == 0 && lb->m_hierarchical && index.data(FolderRole).toBool()) {
            // Disclosure triangle: right when collapsed, down when expanded.
            const int cx = x - kIndent / 2 - 1, cy = r.center().y();
            QPolygon tri;
            if (index.data(ExpandedRole).toBool())
                tri << QPoint(cx - 4, cy - 2) << QPoint(cx + 4, cy - 2) << QPoint(cx, cy + 3);
            else
                tri << QPoint(cx - 2, cy - 4) << QPoint(cx - 2, cy + 4) << QPoint(cx + 3, cy);
            p->setPen(Qt::NoPen);
            p->setBrush(selected ? option.palette.color(QPalette::HighlightedText) : QColor(0x60, 0x60, 0x60));
            p->setRenderHint(QPainter::Antialiasing, true);
            p->drawPolygon(tri);
            p->setRenderHint(QPainter::Antialiasing, false);
            p->setBrush(Qt::NoBrush);
        }
        if (lb->effectiveType(row, col) == ListBox::TypeCheckbox) {
            QStyleOptionButton box;
            box.rect = QRect(x, r.top() + (r.height() - kCheckSize) / 2, kCheckSize, kCheckSize);
            box.state = QStyle::State_Enabled | (index.data(CheckRole).toBool() ? QStyle::State_On : QStyle::State_Off);
            box.palette = option.palette;
            lb->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, p, lb);
            x += kCheckSpace;
        }

        QFont f = lb->font();
        if (index.data(BoldRole).toBool())
            f.setBold(true);
        const QFontMetrics fm(f);
        const int baseline = r.top() + (r.height() + fm.ascent() - fm.descent()) / 2;
        QColor textColor = lb->CellTextColor(row, col);
        if (selected)
            textColor = option.palette.color(QPalette::HighlightedText);

        handled = false;
        if (lb->CellTextPaint) {
            p->save();
            p->translate(r.topLeft());
            Graphics g(p, r.width(), r.height());
            g.SetTextFont(lb->TextFont());
            g.SetTextSize(lb->TextSize() > 0 ? lb->TextSize() : Control::DefaultTextSize);
            g.SetBold(f.bold());
            g.SetForeColor(textColor);
            handled = lb->CellTextPaint(g, row, col, x - r.left(), baseline - r.top());
            // The text is drawn in the colour the handler left (a selected row keeps its own).
            if (!handled && !selected)
                textColor = g.ForeColor();
            p->restore();
        }
        if (!handled) {
            const QString text = index.data(Qt::DisplayRole).toString();
            if (!text.isEmpty()) {
                const int right = r.right() - kPad;
                const int avail = right - x + 1;
                const QString shown = fm.horizontalAdvance(text) > avail ? fm.elidedText(text, Qt::ElideRight, avail) : text;
                const int w = fm.horizontalAdvance(shown);
                int align = index.data(AlignRole).isValid() ? index.data(AlignRole).toInt() : lb->ColumnAlignment(col);
                int tx = x;
                const Qt::Alignment a = toAlignment(align);
                if (a & Qt::AlignRight)
                    tx = qMax(x, right - w + 1);
                else if (a & Qt::AlignHCenter)
                    tx = qMax(x, x + (avail - w) / 2);
                p->setFont(f);
                p->setPen(textColor);
                p->drawText(QPoint(tx, baseline), shown);
            }
        }
        p->restore();
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* ed = new QLineEdit(parent);
        ed->setFrame(false);
        ed->setFont(m_lb->font());
        m_lb->m_editor = ed;
        return ed;
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QRect r = option.rect;
        r.setLeft(r.left() + m_lb->indentOf(index.row(), index.column()));
        editor->setGeometry(r);
    }

protected:
    bool eventFilter(QObject* obj, QEvent* e) override {
        auto* editor = qobject_cast<QLineEdit*>(obj);
        if (editor && e->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(e);
            if (m_lb->CellKeyDown && m_lb->m_editRow >= 0 &&
                m_lb->CellKeyDown(m_lb->m_editRow, m_lb->m_editCol, Control::KeyText(ke)))
                return true;
            switch (ke->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                // The edit ends here; it does not move on to another cell.
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                return true;
            default:
                break;
            }
        }
        return QStyledItemDelegate::eventFilter(obj, e);
    }

private:
    ListBox* m_lb;
};

// ---------------------------------------------------------------------------

ListBox::ListBox(Window* w, const QString& name, int index)
    : QTableWidget(w ? w->Content() : nullptr), Control(w, this, this, name, index) {
    setItemPrototype(new ListItem);
    setItemDelegate(new ListBoxDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setSortingEnabled(false);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setMinimumSectionSize(0);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->hide();
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &ListBox::headerClicked);
    connect(this, &QTableWidget::itemSelectionChanged, this, [this] {
        const int now = ListIndex();
        // Rows coming and going above the selection move it without changing it; only
        // losing the selected row is a change then.
        const bool lost = m_lastListIndex >= 0 && now < 0;
        m_lastListIndex = now;
        if (m_rowsMoving && !lost)
            return;
        if (Change)
            Change();
    });
    SetColumnCount(1);
    ApplyFont();
}

// --- columns ---------------------------------------------------------------------

void ListBox::SetColumnCount(int n) {
    n = qMax(1, n);
    setColumnCount(n);
    m_columnTypes.resize(n);
    m_columnAlign.resize(n);
    const int old = m_sortDir.size();
    m_sortDir.resize(n);
    for (int i = old; i < n; ++i)
        m_sortDir[i] = 1;
    applyColumnWidths();
}

void ListBox::SetColumnWidths(const QString& widths) {
    m_columnWidths = widths;
    applyColumnWidths();
}

void ListBox::applyColumnWidths() {
    const int n = columnCount();
    if (n <= 0 || m_applyingWidths)
        return;
    m_applyingWidths = true;
    int avail = isVisible() ? viewport()->width() : width() - 2 * frameWidth();
    if (!isVisible()) {
        // A hidden list has no laid-out viewport yet: allow for the vertical scroll bar
        // it will show, so percentage columns are not cut off when its page appears.
        const Qt::ScrollBarPolicy policy = verticalScrollBarPolicy();
        const int header = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height();
        int rowsHeight = 0;
        for (int r = 0; r < rowCount(); ++r)
            rowsHeight += rowHeight(r);
        const bool needed = policy == Qt::ScrollBarAlwaysOn ||
            (policy == Qt::ScrollBarAsNeeded && rowsHeight > height() - 2 * frameWidth() - header);
        if (needed)
            avail -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    }
    avail = qMax(0, avail);
    const QStringList entries = m_columnWidths.split(',');
    QVector<int> px(n, 0);
    QVector<double> share(n, 0);
    double fixed = 0, shares = 0;
    for (int c = 0; c < n; ++c) {
        QString e = c < entries.size() ? entries[c].trimmed() : QString();
        if (e.isEmpty())
            e = QStringLiteral("*");
        if (e.endsWith('*')) {
            const QString num = e.left(e.size() - 1).trimmed();
            share[c] = num.isEmpty() ? 1.0 : qMax(0.0, Val(num));
            shares += share[c];
        } else if (e.endsWith('%')) {
            px[c] = int(avail * qMax(0.0, Val(e)) / 100.0);
            fixed += px[c];
        } else {
            px[c] = qMax(0, int(Val(e)));
            fixed += px[c];
        }
    }
    // What is left goes to the "*" columns in proportion to their shares; the last of
    // them takes the rounding so the columns fill the list exactly.
    const double rest = qMax(0.0, avail - fixed);
    int given = 0, lastStar = -1;
    for (int c = 0; c < n; ++c) {
        if (share[c] > 0 || (shares == 0 && entries.value(c).trimmed().endsWith('*'))) {
            px[c] = shares > 0 ? int(rest * share[c] / shares) : 0;
            given += px[c];
            lastStar = c;
        }
    }
    if (lastStar >= 0 && shares > 0)
        px[lastStar] += int(rest) - given;
    for (int c = 0; c < n; ++c)
        if (columnWidth(c) != px[c])
            setColumnWidth(c, px[c]);
    m_applyingWidths = false;
}

void ListBox::SetHasHeading(bool on) {
    m_hasHeading = on;
    horizontalHeader()->setVisible(on);
}

QString ListBox::Heading(int col) const {
    const QTableWidgetItem* it = horizontalHeaderItem(col);
    return it ? it->text() : QString();
}

void ListBox::SetHeading(int col, const QString& text) {
    if (col < 0) {
        SetInitialValue(text);
        return;
    }
    if (col >= columnCount())
        return;
    QTableWidgetItem* it = horizontalHeaderItem(col);
    if (!it) {
        it = new QTableWidgetItem(text);
        setHorizontalHeaderItem(col, it);
    } else {
        it->setText(text);
    }
    it->setTextAlignment(toAlignment(ColumnAlignment(col)) | Qt::AlignVCenter);
}

void ListBox::SetInitialValue(const QString& tabbedHeadings) {
    // The first line holds the headings; every further line is a row, blank ones too
    // (a form's grid starts with its rows, empty).
    QStringList lines = QString(tabbedHeadings).replace("\r\n", "\n").replace('\r', '\n').split('\n');
    const QStringList heads = lines.takeFirst().split('\t');
    if (heads.size() > columnCount())
        SetColumnCount(heads.size());
    for (int c = 0; c < heads.size(); ++c)
        SetHeading(c, heads[c]);
    for (const QString& line : std::as_const(lines))
        AddRow(line.split('\t'));
}

void ListBox::SetColumnAlignment(int col, int align) {
    if (col < 0 || col >= m_columnAlign.size())
        return;
    m_columnAlign[col] = align;
    if (QTableWidgetItem* it = horizontalHeaderItem(col))
        it->setTextAlignment(toAlignment(align) | Qt::AlignVCenter);
    viewport()->update();
}

int ListBox::ColumnAlignment(int col) const { return col >= 0 && col < m_columnAlign.size() ? m_columnAlign[col] : 0; }

void ListBox::SetColumnType(int col, CellType t) {
    if (col < 0 || col >= m_columnTypes.size())
        return;
    m_columnTypes[col] = t;
    viewport()->update();
}

ListBox::CellType ListBox::ColumnType(int col) const {
    return col >= 0 && col < m_columnTypes.size() ? CellType(m_columnTypes[col]) : TypeDefault;
}

int ListBox::DefaultRowHeight() const { return verticalHeader()->defaultSectionSize(); }

void ListBox::SetDefaultRowHeight(int h) {
    m_rowHeightSet = h > 0;
    if (h <= 0)
        h = QFontMetrics(font()).height() + 5;
    verticalHeader()->setDefaultSectionSize(h);
}

void ListBox::SetGridLines(bool horizontal, bool vertical) {
    GridLinesHorizontal = horizontal;
    GridLinesVertical = vertical;
    viewport()->update();
}

// --- rows ------------------------------------------------------------------------

void ListBox::AddRow(const QStringList& cells) {
    int row = rowCount();
    int depth = 0;
    if (m_expandInsertAt >= 0) {
        // Rows added while a folder expands become its children.
        row = m_expandInsertAt++;
        depth = m_expandDepth;
    }
    InsertRow(row, cells);
    if (depth > 0)
        item(row, 0)->setData(DepthRole, depth);
}

void ListBox::InsertRow(int row, const QStringList& cells) {
    row = qBound(0, row, rowCount());
    if (m_editRow >= row)
        ++m_editRow;
    m_rowsMoving = true;
    insertRow(row);
    m_rowsMoving = false;
    const int n = qMin<int>(qMax<int>(1, cells.size()), columnCount());
    for (int c = 0; c < n; ++c)
        setItem(row, c, new ListItem(cells.value(c)));
    m_lastIndex = row;
}

void ListBox::RemoveRow(int row) {
    if (row < 0 || row >= rowCount())
        return;
    // A folder goes with its children.
    const int depth = RowDepth(row);
    int end = row + 1;
    while (end < rowCount() && RowDepth(end) > depth)
        ++end;
    if (m_editRow >= row && m_editRow < end)
        m_editRow = m_editCol = -1;
    else if (m_editRow >= end)
        m_editRow -= end - row;
    m_rowsMoving = true;
    for (int r = end - 1; r >= row; --r)
        removeRow(r);
    m_rowsMoving = false;
}

void ListBox::DeleteAllRows() {
    m_editRow = m_editCol = -1;
    setRowCount(0);
    m_lastIndex = -1;
}

QTableWidgetItem* ListBox::ensureItem(int row, int col) {
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        return nullptr;
    QTableWidgetItem* it = item(row, col);
    if (!it) {
        it = new ListItem;
        setItem(row, col, it);
    }
    return it;
}

QString ListBox::Cell(int row, int col) const {
    const QTableWidgetItem* it = item(row, col);
    return it ? it->text() : QString();
}

void ListBox::SetCell(int row, int col, const QString& text) {
    if (QTableWidgetItem* it = ensureItem(row, col))
        it->setText(text);
}

QVariant ListBox::RowTag(int row) const {
    const QTableWidgetItem* it = item(row, 0);
    return it ? it->data(RowTagRole) : QVariant();
}

void ListBox::SetRowTag(int row, const QVariant& tag) {
    if (QTableWidgetItem* it = ensureItem(row, 0))
        it->setData(RowTagRole, tag);
}

QVariant ListBox::CellTag(int row, int col) const {
    const QTableWidgetItem* it = item(row, col);
    return it ? it->data(CellTagRole) : QVariant();
}

void ListBox::SetCellTag(int row, int col, const QVariant& tag) {
    if (QTableWidgetItem* it = ensureItem(row, col))
        it->setData(CellTagRole, tag);
}

bool ListBox::CellCheck(int row, int col) const {
    const QTableWidgetItem* it = item(row, col);
    return it && it->data(CheckRole).toBool();
}

void ListBox::SetCellCheck(int row, int col, bool on) {
    if (QTableWidgetItem* it = ensureItem(row, col))
        it->setData(CheckRole, on);
}

ListBox::CellType ListBox::CellTypeAt(int row, int col) const {
    const QTableWidgetItem* it = item(row, col);
    return it ? CellType(it->data(TypeRole).toInt()) : TypeDefault;
}

void ListBox::SetCellType(int row, int col, CellType t) {
    if (QTableWidgetItem* it = ensureItem(row, col))
        it->setData(TypeRole, int(t));
}

int ListBox::effectiveType(int row, int col) const {
    const int t = CellTypeAt(row, col);
    return t != TypeDefault ? t : ColumnType(col);
}

void ListBox::SetCellAlignment(int row, int col, int align) {
    if (QTableWidgetItem* it = ensureItem(row, col)) {
        if (align == 0)
            it->setData(AlignRole, QVariant());
        else
            it->setData(AlignRole, align);
    }
}

void ListBox::SetCellBold(int row, int col, bool on) {
    if (QTableWidgetItem* it = ensureItem(row, col))
        it->setData(BoldRole, on ? QVariant(true) : QVariant());
}

void ListBox::SetCellTextColor(int row, int col, const QColor& c) {
    if (QTableWidgetItem* it = ensureItem(row, col))
        it->setData(TextColorRole, c.isValid() ? QVariant(c) : QVariant());
}

void ListBox::SetCellBackColor(int row, int col, const QColor& c) {
    if (QTableWidgetItem* it = ensureItem(row, col))
        it->setData(BackColorRole, c.isValid() ? QVariant(c) : QVariant());
}

QColor ListBox::CellTextColor(int row, int col) const {
    const QTableWidgetItem* it = item(row, col);
    const QVariant v = it ? it->data(TextColorRole) : QVariant();
    return v.isValid() ? v.value<QColor>() : palette().color(QPalette::Text);
}

// --- selection -------------------------------------------------------------------

int ListBox::ListIndex() const {
    const QItemSelectionModel* sm = selectionModel();
    if (!sm)
        return -1;
    int best = -1;
    for (const QItemSelectionRange& range : sm->selection())
        if (best < 0 || range.top() < best)
            best = range.top();
    return best;
}

void ListBox::SetListIndex(int row) {
    if (row < -1 || row >= rowCount())
        row = -1;
    if (row == ListIndex() && SelCount() <= 1)
        return;
    if (row < 0) {
        clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        return;
    }
    const QModelIndex idx = model()->index(row, 0);
    selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(idx);
}

bool ListBox::Selected(int row) const {
    return row >= 0 && row < rowCount() && selectionModel()->isRowSelected(row, QModelIndex());
}

void ListBox::SetSelected(int row, bool on) {
    if (row < 0 || row >= rowCount())
        return;
    const QModelIndex idx = model()->index(row, 0);
    if (selectionMode() == QAbstractItemView::SingleSelection && on) {
        SetListIndex(row);
        return;
    }
    selectionModel()->select(idx, (on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                      QItemSelectionModel::Rows);
}

int ListBox::SelCount() const {
    int n = 0;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        n += range.height();
    return n;
}

void ListBox::SetMultipleSelection(bool on) {
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

// --- editing ---------------------------------------------------------------------

void ListBox::EditCell(int row, int col) {
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        return;
    if (m_editRow >= 0)
        finishEdit(true);
    QTableWidgetItem* it = ensureItem(row, col);
    m_editRow = row;
    m_editCol = col;
    m_editOriginal = it->text();
    it->setFlags(it->flags() | Qt::ItemIsEditable);
    scrollToItem(it);
    editItem(it);
    if (state() != QAbstractItemView::EditingState) {
        it->setFlags(it->flags() & ~Qt::ItemIsEditable);
        m_editRow = m_editCol = -1;
        return;
    }
    if (m_editor) {
        m_editor->setFocus(Qt::OtherFocusReason);
        m_editor->selectAll();
    }
    if (CellGotFocus)
        CellGotFocus(row, col);
}

bool ListBox::IsEditing() const { return m_editRow >= 0 && state() == QAbstractItemView::EditingState; }

QString ListBox::ActiveCellText() const {
    if (m_editor && m_editRow >= 0)
        return m_editor->text();
    return m_editRow >= 0 ? Cell(m_editRow, m_editCol) : QString();
}

void ListBox::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Ending an edit never moves on to edit another cell.
    QTableWidget::closeEditor(editor, hint == QAbstractItemDelegate::RevertModelCache ? hint : QAbstractItemDelegate::NoHint);
    // The delegate has committed (or reverted) the text already.
    if (m_editor == editor)
        m_editor = nullptr;
    finishEdit(true);
}

void ListBox::finishEdit(bool commit) {
    if (m_editRow < 0)
        return;
    const int row = m_editRow, col = m_editCol;
    m_editRow = m_editCol = -1;
    if (QWidget* ed = m_editor.data()) {
        if (commit && row < rowCount())
            if (QTableWidgetItem* it = item(row, col))
                it->setText(static_cast<QLineEdit*>(ed)->text());
        m_editor = nullptr;
        QTableWidget::closeEditor(ed, QAbstractItemDelegate::NoHint);
    }
    QTableWidgetItem* it = item(row, col);
    if (!it)
        return;
    it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    if (CellLostFocus)
        CellLostFocus(row, col);
    if (it->text() != m_editOriginal && CellAction)
        CellAction(row, col);
}

// --- sorting ---------------------------------------------------------------------

int ListBox::ColumnSortDirection(int col) const { return col >= 0 && col < m_sortDir.size() ? m_sortDir[col] : 0; }

void ListBox::SetColumnSortDirection(int col, int dir) {
    if (col >= 0 && col < m_sortDir.size())
        m_sortDir[col] = dir > 0 ? 1 : (dir < 0 ? -1 : 0);
}

void ListBox::Sort() {
    const int col = m_sortedColumn;
    const int n = rowCount();
    if (col < 0 || col >= columnCount())
        return;
    if (m_editRow >= 0)
        finishEdit(true);
    const int dir = ColumnSortDirection(col) < 0 ? -1 : 1;
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(col, dir > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    if (n < 2)
        return;
    // Hierarchical lists keep their rows' order under their folders.
    for (int r = 0; r < n; ++r)
        if (RowDepth(r) > 0)
            return;
    QVector<QString> keys(n);
    for (int r = 0; r < n; ++r)
        keys[r] = Cell(r, col);
    QVector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        int res = 0;
        if (!(CompareRows && CompareRows(a, b, col, res)))
            res = QString::compare(keys[a], keys[b], Qt::CaseInsensitive);
        return dir > 0 ? res < 0 : res > 0;
    });
    {
        const QSignalBlocker block(model());
        for (int k = 0; k < n; ++k) {
            QTableWidgetItem* it = item(order[k], col);
            if (!it) {
                it = new ListItem;
                setItem(order[k], col, it);
            }
            it->setData(RankRole, k);
        }
    }
    m_rowsMoving = true;
    sortItems(col, Qt::AscendingOrder);
    m_rowsMoving = false;
}

void ListBox::headerClicked(int col) {
    if (HeaderPressed && HeaderPressed(col))
        return;
    if (ColumnSortDirection(col) == 0)
        return;
    if (col == m_sortedColumn)
        SetColumnSortDirection(col, -ColumnSortDirection(col));
    m_sortedColumn = col;
    Sort();
}

// --- hierarchy -------------------------------------------------------------------

void ListBox::AddFolder(const QStringList& cells) {
    m_hierarchical = true;
    AddRow(cells);
    item(m_lastIndex, 0)->setData(FolderRole, true);
}

bool ListBox::RowIsFolder(int row) const {
    const QTableWidgetItem* it = item(row, 0);
    return it && it->data(FolderRole).toBool();
}

int ListBox::RowDepth(int row) const {
    const QTableWidgetItem* it = item(row, 0);
    return it ? it->data(DepthRole).toInt() : 0;
}

bool ListBox::Expanded(int row) const {
    const QTableWidgetItem* it = item(row, 0);
    return it && it->data(ExpandedRole).toBool();
}

void ListBox::SetExpanded(int row, bool on) {
    if (!RowIsFolder(row) || Expanded(row) == on)
        return;
    item(row, 0)->setData(ExpandedRole, on);
    const int depth = RowDepth(row);
    if (on) {
        const int savedAt = m_expandInsertAt, savedDepth = m_expandDepth;
        m_expandInsertAt = row + 1;
        m_expandDepth = depth + 1;
        if (ExpandRow)
            ExpandRow(row);
        m_expandInsertAt = savedAt;
        m_expandDepth = savedDepth;
    } else {
        int end = row + 1;
        while (end < rowCount() && RowDepth(end) > depth)
            ++end;
        m_rowsMoving = true;
        for (int r = end - 1; r > row; --r)
            removeRow(r);
        m_rowsMoving = false;
        if (CollapseRow)
            CollapseRow(row);
    }
}

int ListBox::indentOf(int row, int col) const {
    if (col != 0 || !m_hierarchical)
        return 0;
    return RowDepth(row) * kIndent + kIndent;
}

int ListBox::checkBoxLeft(int row, int col) const {
    if (effectiveType(row, col) != TypeCheckbox)
        return -1;
    return columnViewportPosition(col) + kPad + indentOf(row, col);
}

// --- scrolling and hit testing -----------------------------------------------------

int ListBox::ScrollPosition() const { return verticalScrollBar()->value(); }
void ListBox::SetScrollPosition(int row) { verticalScrollBar()->setValue(qMax(0, row)); }

int ListBox::RowFromXY(int x, int y) const {
    const QPoint vp = viewport()->mapFrom(this, QPoint(x, y));
    if (vp.y() < 0 || vp.x() < 0 || vp.x() >= viewport()->width())
        return -1;
    return rowAt(vp.y());
}

int ListBox::ColumnFromXY(int x, int y) const {
    const QPoint vp = viewport()->mapFrom(this, QPoint(x, y));
    if (vp.x() < 0 || vp.y() < -horizontalHeader()->height())
        return -1;
    return columnAt(vp.x());
}

// --- events ----------------------------------------------------------------------

void ListBox::resizeEvent(QResizeEvent* e) {
    QTableWidget::resizeEvent(e);
    applyColumnWidths();
}

void ListBox::showEvent(QShowEvent* e) {
    QTableWidget::showEvent(e);
    applyColumnWidths();
}

// Rows decide whether the vertical scroll bar shows, and with it the room the columns
// have: widths are worked out again once the rows of this event have all arrived.
void ListBox::rowsInserted(const QModelIndex& parent, int start, int end) {
    QTableWidget::rowsInserted(parent, start, end);
    scheduleColumnWidths();
}

void ListBox::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
    QTableWidget::rowsAboutToBeRemoved(parent, start, end);
    scheduleColumnWidths();
}

void ListBox::scheduleColumnWidths() {
    if (m_widthsPending)
        return;
    m_widthsPending = true;
    QTimer::singleShot(0, this, [this] {
        m_widthsPending = false;
        applyColumnWidths();
    });
}

bool ListBox::viewportEvent(QEvent* e) {
    const bool r = QTableWidget::viewportEvent(e);
    // The viewport narrows when the scroll bar appears: the columns follow.
    if (e->type() == QEvent::Resize)
        applyColumnWidths();
    return r;
}

void ListBox::ApplyFont() {
    Control::ApplyFont();
    horizontalHeader()->setFont(font());
    if (!m_rowHeightSet)
        verticalHeader()->setDefaultSectionSize(QFontMetrics(font()).height() + 5);
}

void ListBox::keyPressEvent(QKeyEvent* e) {
    if (KeyDown && KeyDown(KeyText(e)))
        return;
    QTableWidget::keyPressEvent(e);
}

void ListBox::mousePressEvent(QMouseEvent* e) {
    const QPoint vp = e->position().toPoint();
    const QPoint lp = viewport()->mapTo(this, vp);
    if (MouseDown && MouseDown(lp.x(), lp.y()))
        return;
    if (m_editRow >= 0)
        finishEdit(true);
    const int row = rowAt(vp.y()), col = columnAt(vp.x());
    if (row >= 0 && col >= 0 && e->button() == Qt::LeftButton) {
        const int cellX = vp.x() - columnViewportPosition(col), cellY = vp.y() - rowViewportPosition(row);
        if (CellClick && CellClick(row, col, cellX, cellY))
            return;
        QTableWidget::mousePressEvent(e);
        if (row >= rowCount())
            return;
        const int depthX = columnViewportPosition(0) + kPad + RowDepth(row) * kIndent;
        const int box = checkBoxLeft(row, col);
        if (col == 0 && RowIsFolder(row) && vp.x() >= depthX - kPad && vp.x() < depthX + kIndent) {
            SetExpanded(row, !Expanded(row));
        } else if (box >= 0 && vp.x() >= box - 2 && vp.x() < box + kCheckSize + 2) {
            SetCellCheck(row, col, !CellCheck(row, col));
            if (CellAction)
                CellAction(row, col);
        } else if (effectiveType(row, col) == TypeEditable) {
            EditCell(row, col);
        }
        return;
    }
    QTableWidget::mousePressEvent(e);
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* e) {
    const QPoint vp = e->position().toPoint();
    const int row = rowAt(vp.y()), col = columnAt(vp.x());
    // A double click on a check box or a folder triangle is two toggles, not an open.
    if (row >= 0 && col >= 0) {
        const int box = checkBoxLeft(row, col);
        const int depthX = columnViewportPosition(0) + kPad + RowDepth(row) * kIndent;
        if ((box >= 0 && vp.x() >= box - 2 && vp.x() < box + kCheckSize + 2) ||
            (col == 0 && RowIsFolder(row) && vp.x() >= depthX - kPad && vp.x() < depthX + kIndent)) {
            mousePressEvent(e);
            return;
        }
    }
    if (effectiveType(row, col) == TypeEditable)
        return;
    if (DoubleClick && row >= 0)
        DoubleClick();
}

void ListBox::contextMenuEvent(QContextMenuEvent* e) {
    if (ContextMenu) {
        const QPoint lp = mapFromGlobal(e->globalPos());
        ContextMenu(lp.x(), lp.y());
        return;
    }
    QTableWidget::contextMenuEvent(e);
}

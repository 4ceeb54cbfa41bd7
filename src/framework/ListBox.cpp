#include "ListBox.h"
#include "ModalScope.h"

#include <QStyle>
#include <QTimer>

#include "ColumnFit.h"
#include "ColumnMeasure.h"
#include "Graphics.h"
#include "Values.h"
#include "Window.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QPainterPath>
#include <QDrag>
#include <QMimeData>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QtMath>
#include <QStyledItemDelegate>
#include <QVarLengthArray>
#include <QAbstractTableModel>
#include <QItemSelectionModel>
#include <QStyleOptionButton>
#include <QStyleOptionHeader>
#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>
#include <utility>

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

Qt::Alignment toAlignment(int align) {
    switch (align) {
    case 2: return Qt::AlignHCenter;
    case 3:
    case 4: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}
}


// The heading row. A right-aligned or centred heading wider than its column would lose
// its first letters; it starts at the column's left edge instead, so what is cut off is
// its end.
class ListBoxHeader : public QHeaderView {
public:
    using QHeaderView::QHeaderView;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        if (option->textAlignment & Qt::AlignLeft)
            return;
        QStyleOptionHeader sized = *option;
        sized.rect = QRect(0, 0, sectionSize(logicalIndex), height());
        const int room = style()->subElementRect(QStyle::SE_HeaderLabel, &sized, this).width();
        if (option->fontMetrics.horizontalAdvance(option->text) > room)
            option->textAlignment = Qt::AlignLeft | (option->textAlignment & Qt::AlignVertical_Mask);
    }
};

// The rows of a list: plain cell data, read by the delegate through the roles above, and by
// the measure of the columns.
class ListBoxModel : public QAbstractTableModel, public ColumnMeasure::Rows {
public:
    // What a cell has besides its text; only cells that use one of these carry it.
    struct CellExtra {
        int col = 0;
        QVariant tag;
        QColor textColor, backColor;
        qint8 type = 0;
        qint8 align = 0;   // 0: the column's
        bool check = false;
        bool bold = false;
        bool editable = false;
        bool freeText = false;   // cut to a whole column rather than widening it
    };
    struct RowData {
        QStringList texts;   // one per column
        QVarLengthArray<CellExtra, 1> extras;   // most rows use one at most (a tag or a check)
        QVariant tag;
        int depth = 0;
        bool folder = false;
        bool expanded = false;
        const CellExtra* extra(int c) const {
            for (const CellExtra& e : extras)
                if (e.col == c) return &e;
            return nullptr;
        }
        CellExtra& extraRef(int c) {
            for (CellExtra& e : extras)
                if (e.col == c) return e;
            extras.push_back(CellExtra{});
            extras.back().col = c;
            return extras.back();
        }
    };

    explicit ListBoxModel(QObject* parent) : QAbstractTableModel(parent) {}

    QVector<RowData> rows;
    QStringList headings;
    QVector<int> headAlign;
    int cols = 0;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows.size(); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : cols; }

    int count() const override { return int(rows.size()); }
    const QStringList& texts(int row) const override { return rows[row].texts; }
    quint64 marked(int row) const override {
        quint64 m = 0;
        for (const CellExtra& e : rows[row].extras)
            if ((e.freeText || e.bold) && e.col < 64)
                m |= quint64(1) << e.col;
        return m;
    }
    bool bold(int row, int col) const override {
        const CellExtra* e = extra(row, col);
        return e && e->bold;
    }
    bool freeText(int row, int col) const override {
        const CellExtra* e = extra(row, col);
        return e && e->freeText;
    }

    bool valid(int row, int col) const { return row >= 0 && row < rows.size() && col >= 0 && col < cols; }
    QString text(int row, int col) const { return valid(row, col) ? rows[row].texts.value(col) : QString(); }
    const CellExtra* extra(int row, int col) const { return valid(row, col) ? rows[row].extra(col) : nullptr; }
    CellExtra* extraRef(int row, int col) { return valid(row, col) ? &rows[row].extraRef(col) : nullptr; }

    QVariant data(const QModelIndex& index, int role) const override {
        const int row = index.row(), col = index.column();
        if (!valid(row, col)) return {};
        const RowData& r = rows[row];
        if (role == Qt::DisplayRole || role == Qt::EditRole) return r.texts.value(col);
        const CellExtra* c = r.extra(col);
        switch (role) {
        case RowTagRole: return col == 0 ? r.tag : QVariant();
        case CellTagRole: return c ? c->tag : QVariant();
        case CheckRole: return c && c->check;
        case TypeRole: return c ? int(c->type) : 0;
        case AlignRole: return c && c->align ? QVariant(int(c->align)) : QVariant();
        case BoldRole: return c && c->bold ? QVariant(true) : QVariant();
        case TextColorRole: return c && c->textColor.isValid() ? QVariant(c->textColor) : QVariant();
        case BackColorRole: return c && c->backColor.isValid() ? QVariant(c->backColor) : QVariant();
        case FolderRole: return col == 0 && r.folder;
        case DepthRole: return col == 0 ? r.depth : 0;
        case ExpandedRole: return col == 0 && r.expanded;
        default: return {};
        }
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!valid(index.row(), index.column()) || (role != Qt::EditRole && role != Qt::DisplayRole)) return false;
        rows[index.row()].texts[index.column()] = value.toString();
        emit dataChanged(index, index);
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!valid(index.row(), index.column())) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const CellExtra* c = extra(index.row(), index.column());
        if (c && c->editable) f |= Qt::ItemIsEditable;
        return f;
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || section < 0 || section >= cols) return {};
        if (role == Qt::DisplayRole) return headings.value(section);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(toAlignment(headAlign.value(section)) | Qt::AlignVCenter);
        return {};
    }

    void fit(QStringList& texts) const {
        if (texts.size() > cols) texts = texts.mid(0, cols);
        while (texts.size() < cols) texts << QString();
    }

    // A list of exactly the columns' number of texts is kept as it is (shared, not copied).
    RowData makeRow(const QStringList& cells) const {
        RowData r;
        r.texts = cells;
        if (r.texts.size() != cols) fit(r.texts);
        return r;
    }

    // roles: what of the cell changed (none: all of it).
    void changed(int row, int col, const QList<int>& roles = {}) {
        const QModelIndex i = index(row, col);
        emit dataChanged(i, i, roles);
    }

    void setColumns(int n) {
        if (n == cols) return;
        if (n > cols) {
            beginInsertColumns({}, cols, n - 1);
            cols = n;
            for (RowData& r : rows) fit(r.texts);
            headings.reserve(n);
            while (headings.size() < n) headings << QString();
            headAlign.resize(n);
            endInsertColumns();
        } else {
            beginRemoveColumns({}, n, cols - 1);
            cols = n;
            for (RowData& r : rows) {
                fit(r.texts);
                for (qsizetype i = r.extras.size() - 1; i >= 0; --i)
                    if (r.extras[i].col >= n) r.extras.remove(i);
            }
            headings = headings.mid(0, n);
            headAlign.resize(n);
            endRemoveColumns();
        }
    }

    void insertAt(int row, QVector<RowData>&& add) {
        if (add.isEmpty()) return;
        beginInsertRows({}, row, row + add.size() - 1);
        if (row == rows.size()) {
            // Room grows geometrically: a list filled one row at a time stays linear.
            const qsizetype need = rows.size() + add.size();
            if (rows.capacity() < need)
                rows.reserve(qMax(need, rows.capacity() * 2));
            for (RowData& r : add) rows.push_back(std::move(r));
        } else {
            rows.insert(row, add.size(), RowData());
            for (int k = 0; k < add.size(); ++k) rows[row + k] = std::move(add[k]);
        }
        endInsertRows();
    }

    // Every row replaced by `all`, the columns as they are.
    void replaceRows(const QVector<RowData>& all) {
        if (all.size() < rows.size()) removeRange(all.size(), rows.size() - 1);
        if (all.size() > rows.size()) insertAt(rows.size(), QVector<RowData>(all.size() - rows.size()));
        rows = all;
        if (!rows.isEmpty() && cols > 0) emit dataChanged(index(0, 0), index(rows.size() - 1, cols - 1));
    }

    // Every row at once, for a list that is never shown: the rows are shared, not copied.
    void resetRows(const QVector<RowData>& all) {
        beginResetModel();
        rows = all;
        endResetModel();
    }

    void removeRange(int first, int last) {
        if (first > last) return;
        beginRemoveRows({}, first, last);
        rows.remove(first, last - first + 1);
        endRemoveRows();
    }

    // Puts the rows in `order` (order[k] is the row that goes to place k); the selection
    // and the current cell move with their rows.
    void reorder(const QVector<int>& order) {
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        QVector<int> place(order.size());
        for (int k = 0; k < order.size(); ++k) place[order[k]] = k;
        QVector<RowData> sorted;
        sorted.reserve(rows.size());
        for (int k = 0; k < order.size(); ++k) sorted.push_back(std::move(rows[order[k]]));
        rows = std::move(sorted);
        const QModelIndexList from = persistentIndexList();
        QModelIndexList to;
        to.reserve(from.size());
        for (const QModelIndex& i : from) to << index(place.value(i.row(), i.row()), i.column());
        changePersistentIndexList(from, to);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
};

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
        // The selection is shown by the list only where the window does not paint the
        // cell's background itself; text on a background of the window's own keeps the
        // window's colours, so it stays legible whatever the window painted.
        const bool listHighlight = selected && !handled;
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
            p->setBrush(listHighlight ? option.palette.color(QPalette::HighlightedText) : QColor(0x60, 0x60, 0x60));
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
        if (listHighlight)
            textColor = option.palette.color(QPalette::HighlightedText);

        handled = false;
        if (lb->CellTextPaint) {
            p->save();
            p->translate(r.topLeft());
            Graphics g(p, r.width(), r.height());
            g.SetTextFont(lb->TextFont());
            // The text size the rows were given, smaller than the list's own where they share
            // its height.
            g.SetTextSize(lb->m_shareHeight ? lb->font().pixelSize()
                                            : lb->TextSize() > 0 ? lb->TextSize() : Control::DefaultTextSize);
            g.SetBold(f.bold());
            g.SetForeColor(textColor);
            handled = lb->CellTextPaint(g, row, col, x - r.left(), baseline - r.top());
            // The text is drawn in the colour the handler left; on the list's own
            // highlight the selection's text colour stays.
            if (!handled && !listHighlight)
                textColor = g.ForeColor();
            p->restore();
        }
        if (!handled) {
            const QString text = ListBox::DrawnPrefix(index.data(Qt::DisplayRole).toString());
            if (!text.isEmpty()) {
                const int right = r.right() - kPad;
                const int avail = right - x + 1;
                // Each measure shapes the text again: a text that fits is measured once.
                const int full = fm.horizontalAdvance(text);
                const bool fits = full <= avail;
                const QString shown = fits ? text : fm.elidedText(text, Qt::ElideRight, avail);
                const int w = fits ? full : fm.horizontalAdvance(shown);
                int align = index.data(AlignRole).isValid() ? index.data(AlignRole).toInt() : lb->ColumnAlignment(col);
                int tx = x;
                const Qt::Alignment a = toAlignment(align);
                const int offset = lb->ColumnAlignmentOffset(col);
                if (align == 4) {
                    // The decimal point (or the end of a number without one) stands at the
                    // alignment point.
                    const qsizetype dot = shown.indexOf(u'.');
                    const int before = dot < 0 ? w : fm.horizontalAdvance(shown.left(dot));
                    // A figure whose decimals reach past the alignment point's room moves
                    // left rather than lose its end.
                    tx = qMax(x, qMin(right + 1 + offset - before, right + 1 - w));
                } else if (a & Qt::AlignRight)
                    tx = qMax(x, qMin(right - w + 1 + offset, right + 1 - w));
                else if (a & Qt::AlignHCenter)
                    tx = qMax(x, x + (avail - w) / 2);
                p->setFont(f);
                p->setPen(textColor);
                p->drawText(QPoint(tx, baseline), shown);
            }
        }
        // The cell the keys would open is framed while the list has the focus.
        if (lb->hasFocus() && lb->m_editRow < 0 && row == lb->FocusedRow() && col == lb->FocusedColumn() &&
            lb->CellTakesTyping(row, col)) {
            p->setPen(QPen(listHighlight ? option.palette.color(QPalette::HighlightedText)
                                         : option.palette.color(QPalette::Active, QPalette::Highlight),
                           1));
            p->setBrush(Qt::NoBrush);
            p->drawRect(r.adjusted(0, 0, -1, -1));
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
            const Control::KeyInHand key(ke);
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
    : QTableView(w ? w->Content() : nullptr), Control(w, this, this, name, index), m_model(new ListBoxModel(this)),
      m_measure(std::make_unique<ColumnMeasure>(*m_model, kMaxDrawnChars)) {
    setModel(m_model);
    // The view leaves its editing state on any removal of rows, the editor of a row that stays
    // still open (after the view's own handling, connected first): it is editing still.
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] {
        if (m_editRow >= 0 && m_editor)
            setState(QAbstractItemView::EditingState);
        followRows();
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { followRows(); });
    setHorizontalHeader(new ListBoxHeader(Qt::Horizontal, this));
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
    // Only a list whose whole cells are wider than it scrolls sideways, by the pixel.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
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
    // The table repaints a column's change one event after it, on a timer of its own: after
    // the paint of the rows filled or sorted with it, so that the next event paints every row
    // again. Columns changed by their fit are shown in the paint under way instead, or in the
    // first one of a list shown later.
    disconnect(horizontalHeader(), SIGNAL(sectionResized(int, int, int)), this, SLOT(columnResized(int, int, int)));
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int before, int now) {
        if (m_applyingWidths)
            m_columnsMoved = true;
        else
            columnResized(col, before, now);
    });
    // Likewise rows whose height changes, each of them told to the table.
    disconnect(verticalHeader(), SIGNAL(sectionResized(int, int, int)), this, SLOT(rowResized(int, int, int)));
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int row, int before, int now) {
        if (!m_settingRowHeights)
            rowResized(row, before, now);
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &ListBox::headerClicked);
    // A heading kept whole makes room for the sort arrow wherever it stands.
    connect(horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this] {
        if (fitsColumns())
            scheduleLayout();
    });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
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
    // A cell changed other than by SetCell (an edit, a bold mark): its column is measured
    // again. A check mark, a colour or a type leaves its width as it was.
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
        if (m_settingCell || !(roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole) ||
                               roles.contains(BoldRole)))
            return;
        bool any = false;
        for (int c = from.column(); c <= to.column(); ++c)
            if (ColumnWhole(c)) {
                m_measure->Forget(c);
                any = true;
            }
        if (any)
            scheduleLayout();
    });
    SetColumnCount(1);
    ApplyFont();
}

ListBox::~ListBox() = default;

QString ListBox::DrawnPrefix(const QString& text) { return BoundedText(text, kMaxDrawnChars); }

int ListBox::ColumnCount() const { return m_model->cols; }
int ListBox::ListCount() const { return m_model->rows.size(); }

// --- columns ---------------------------------------------------------------------

void ListBox::SetColumnCount(int n) {
    n = qMax(1, n);
    m_model->setColumns(n);
    m_columnTypes.resize(n);
    m_columnAlign.resize(n);
    m_columnAlignOffset.resize(n);
    const int old = m_sortDir.size();
    m_sortDir.resize(n);
    for (int i = old; i < n; ++i)
        m_sortDir[i] = 1;
    m_measure->SetColumnCount(n);
    m_headingWidths.clear();
    applyColumnWidths();
}

void ListBox::SetColumnWhole(int col, bool whole) {
    if (col < 0 || col >= ColumnCount() || ColumnWhole(col) == whole)
        return;
    m_measure->SetWhole(col, whole);
    applyColumnWidths();
}

bool ListBox::ColumnWhole(int col) const { return m_measure->Whole(col); }

void ListBox::SetCellFreeText(int row, int col, bool on) {
    if (auto* c = m_model->extraRef(row, col)) {
        c->freeText = on;
        m_model->changed(row, col);
    }
}

void ListBox::SetColumnWidths(const QString& widths) {
    m_columnWidths = widths;
    applyColumnWidths();
}

void ListBox::applyColumnWidths() {
    const int n = ColumnCount();
    if (n <= 0 || m_applyingWidths)
        return;
    m_applyingWidths = true;
    int avail = isVisible() ? viewport()->width() : width() - 2 * frameWidth();
    if (!isVisible()) {
        // A hidden list has no laid-out viewport yet: allow for the vertical scroll bar
        // it will show, so percentage columns are not cut off when its page appears.
        const Qt::ScrollBarPolicy policy = verticalScrollBarPolicy();
        const int rowsHeight = ListCount() * verticalHeader()->defaultSectionSize();
        const int inside = height() - 2 * frameWidth();
        // The heading's height is looked up only where it decides.
        const auto header = [this] { return horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height(); };
        const bool needed = policy == Qt::ScrollBarAlwaysOn ||
            (policy == Qt::ScrollBarAsNeeded && rowsHeight > 0 && (rowsHeight > inside || rowsHeight > inside - header()));
        if (needed)
            avail -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    }
    avail = qMax(0, avail);
    QVector<int> px = columnmeasure::WidthsOfText(m_columnWidths, n, avail);
    const bool fits = fitToNeeds(px, avail);
    for (int c = 0; c < n; ++c)
        if (columnWidth(c) != px[c])
            setColumnWidth(c, px[c]);
    if (m_columnsMoved && isVisible()) {
        m_columnsMoved = false;
        updateGeometries();
        viewport()->update();
    }
    // Whole cells wider than the list: it scrolls sideways until they fit again.
    if (fits == m_overflow && SidewaysScrollBar) {
        if (!fits)
            m_ownHorizontalPolicy = horizontalScrollBarPolicy();
        m_overflow = !fits;
        setHorizontalScrollBarPolicy(fits ? m_ownHorizontalPolicy : Qt::ScrollBarAsNeeded);
        followRows();
    }
    m_applyingWidths = false;
}

bool ListBox::fitsColumns() const { return ColumnMinWidth || m_measure->AnyWhole(); }

bool ListBox::fitToNeeds(QVector<int>& px, int avail) const {
    const int n = px.size();
    const bool own = bool(ColumnMinWidth);
    if (!fitsColumns())
        return true;
    if (!own) {
        QVector<int> whole;
        for (int c = 0; c < n; ++c)
            if (px[c] > 0 && ColumnWhole(c))
                whole << c;
        m_measure->SetFont(font());
        m_measure->MeasureColumns(whole, remembering());
    }
    QVector<columnfit::Column> columns(n);
    for (int c = 0; c < n; ++c) {
        columnfit::Column& col = columns[c];
        col.width = px[c];
        if (px[c] <= 0)
            continue;
        if (own) {
            col.whole = true;
            col.need = col.comfort = qMax(0, ColumnMinWidth(c));
        } else if (ColumnWhole(c)) {
            col.whole = true;
            col.need = wholeWidthOf(c, m_measure->Widest(c));
            const int heading = m_hasHeading ? HeadingWidthFor(c) : 0;
            if (WholeHeadings)
                col.need = qMax(col.need, heading);
            col.comfort = qMax(col.need, heading);
        } else {
            col.need = col.comfort = LeastFreeWidth(c);
        }
    }
    const bool fits = columnmeasure::FitWhole(columns, avail);
    for (int c = 0; c < n; ++c)
        px[c] = columns[c].width;
    return fits;
}

int ListBox::LeastFreeWidth(int col) const {
    // Four of the widest letters and an ellipsis: the start of a name to know it by.
    if (m_leastFree < 0 || font() != m_leastFreeFont) {
        m_leastFreeFont = font();
        m_leastFree = QFontMetrics(m_leastFreeFont).horizontalAdvance(QStringLiteral("WWWW\u2026"));
    }
    return qMax(m_hasHeading ? HeadingWidthFor(col) : 0, wholeWidthOf(col, m_leastFree));
}

void ListBox::rowsInView(int& first, int& last) const {
    const int rowHeight = qMax(1, verticalHeader()->defaultSectionSize());
    const int room = isVisible() ? viewport()->height() : height();
    first = qMax(0, verticalScrollBar()->value());
    last = qMin(ListCount() - 1, first + room / rowHeight + 1);
}

ColumnMeasure::Remember ListBox::remembering() const {
    ColumnMeasure::Remember remember;
    // A list opening remembers the rows it shows and a few more; once painted, every row it
    // reads (a search lists them again).
    if (!m_painted) {
        rowsInView(remember.viewFirst, remember.viewLast);
        remember.more = kRememberedAtOnce;
    }
    return remember;
}

int ListBox::wholeWidthOf(int col, double text) const {
    const int box = ColumnType(col) == TypeCheckbox ? kCheckSpace : 0;
    return text > 0 ? qCeil(text) + box + 2 * kPad + 1 : 0;
}

namespace {
template <typename F> void forEachLine(const QString& text, F&& f) {
    for (const QStringView line : QStringView(text).tokenize(u'\r'))
        for (const QStringView part : line.tokenize(u'\n'))
            f(part);
}
}

int ListBox::CellWidthFor(int col, const QString& text) const {
    const QFontMetrics fm(font());
    int widest = 0;
    forEachLine(text, [&](QStringView part) { widest = qMax(widest, fm.horizontalAdvance(part.toString())); });
    const int box = ColumnType(col) == TypeCheckbox ? kCheckSpace : 0;
    return widest + box + 2 * kPad + 1;
}

int ListBox::WidestCellWidth(int col) const {
    const double widest = WidestLineWidth(font(), ListCount(), [&](qsizetype r) -> const QString* {
        const QStringList& texts = m_model->rows[r].texts;
        return col >= 0 && col < texts.size() ? &texts[col] : nullptr;
    });
    const int box = ColumnType(col) == TypeCheckbox ? kCheckSpace : 0;
    return qCeil(widest) + box + 2 * kPad + 1;
}

int ListBox::HeadingWidthFor(int col) const {
    QHeaderView* head = horizontalHeader();
    // Each heading is measured once for its text, the heading's font and style, and the sort
    // arrow.
    const int arrow = !head->isSortIndicatorShown() || head->sortIndicatorSection() != col ? 0
                      : head->sortIndicatorOrder() == Qt::AscendingOrder                    ? 1
                                                                                            : 2;
    if (m_headingWidths.size() != ColumnCount() || head->font() != m_headingFont || head->style() != m_headingStyle) {
        m_headingFont = head->font();
        m_headingStyle = head->style();
        m_headingWidths.fill({}, ColumnCount());
    }
    if (col >= 0 && col < m_headingWidths.size()) {
        HeadingWidth& known = m_headingWidths[col];
        if (known.width < 0 || known.arrow != arrow)
            known = {measureHeading(col), arrow};
        return known.width;
    }
    return measureHeading(col);
}

int ListBox::measureHeading(int col) const {
    QHeaderView* head = horizontalHeader();
    QStyleOptionHeader opt;
    opt.initFrom(head);
    opt.section = col;
    opt.orientation = Qt::Horizontal;
    opt.text = Heading(col);
    opt.fontMetrics = QFontMetrics(head->font());
    if (head->isSortIndicatorShown() && head->sortIndicatorSection() == col)
        opt.sortIndicator = head->sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortUp
                                                                             : QStyleOptionHeader::SortDown;
    // A pixel more than the style's margins either side, so the text keeps off the grid.
    return head->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), head).width() + 2;
}

void ListBox::SetHasHeading(bool on) {
    m_hasHeading = on;
    horizontalHeader()->setVisible(on);
    followRows();
}

QString ListBox::Heading(int col) const { return m_model->headings.value(col); }

void ListBox::SetHeading(int col, const QString& text) {
    if (col < 0) {
        SetInitialValue(text);
        return;
    }
    if (col >= ColumnCount())
        return;
    m_model->headings[col] = text;
    if (col < m_headingWidths.size())
        m_headingWidths[col] = {};
    emit m_model->headerDataChanged(Qt::Horizontal, col, col);
    if (fitsColumns())
        scheduleLayout();   // a heading kept whole takes its room
}

void ListBox::SetInitialValue(const QString& tabbedHeadings) {
    // The first line holds the headings; every further line is a row, blank ones too
    // (a form's grid starts with its rows, empty).
    QStringList lines = QString(tabbedHeadings).replace("\r\n", "\n").replace('\r', '\n').split('\n');
    const QStringList heads = lines.takeFirst().split('\t');
    if (heads.size() > ColumnCount())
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
    m_model->headAlign[col] = align;
    emit m_model->headerDataChanged(Qt::Horizontal, col, col);
    viewport()->update();
}

int ListBox::ColumnAlignment(int col) const { return col >= 0 && col < m_columnAlign.size() ? m_columnAlign[col] : 0; }

void ListBox::SetColumnAlignmentOffset(int col, int px) {
    if (col < 0 || col >= m_columnAlignOffset.size())
        return;
    m_columnAlignOffset[col] = px;
    viewport()->update();
}

int ListBox::ColumnAlignmentOffset(int col) const {
    return col >= 0 && col < m_columnAlignOffset.size() ? m_columnAlignOffset[col] : 0;
}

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
    setRowHeights(h);
}

void ListBox::setRowHeights(int h) {
    if (h == verticalHeader()->defaultSectionSize())
        return;
    m_settingRowHeights = true;
    verticalHeader()->setDefaultSectionSize(h);
    m_settingRowHeights = false;
    followRows();
    // Every row moves: laid out again, as a fill is, before the next paint.
    scheduleDelayedItemsLayout();
    scheduleLayout();
}

void ListBox::SetGridLines(bool horizontal, bool vertical) {
    GridLinesHorizontal = horizontal;
    GridLinesVertical = vertical;
    viewport()->update();
}

// --- rows ------------------------------------------------------------------------

void ListBox::AddRow(const QStringList& cells) {
    int row = ListCount();
    int depth = 0;
    if (m_expandInsertAt >= 0) {
        // Rows added while a folder expands become its children.
        row = m_expandInsertAt++;
        depth = m_expandDepth;
    }
    InsertRow(row, cells);
    if (depth > 0)
        m_model->rows[row].depth = depth;
}

void ListBox::AddRows(const QVector<QStringList>& rows) {
    if (rows.isEmpty())
        return;
    if (m_expandInsertAt >= 0) {
        for (const QStringList& r : rows)
            AddRow(r);
        return;
    }
    QVector<ListBoxModel::RowData> add;
    add.reserve(rows.size());
    for (const QStringList& r : rows)
        add.push_back(m_model->makeRow(r));
    const int first = ListCount();
    m_rowsMoving = true;
    m_model->insertAt(first, std::move(add));
    m_rowsMoving = false;
    m_lastIndex = ListCount() - 1;
}

void ListBox::UpdateRows(int keyCol, const QVector<QStringList>& cells, const QVector<qint64>& keys,
                         const std::function<bool(const QStringList& was, const QStringList& now)>& sameRow) {
    const int n = int(qMin(cells.size(), keys.size()));
    const int cols = ColumnCount();
    const int sortCol = m_sortedColumn >= 0 && m_sortedColumn < cols ? m_sortedColumn : -1;
    QHash<qint64, int> given;
    given.reserve(n);
    for (int i = 0; i < n; ++i)
        given.insert(keys[i], i);
    // The place among those given of each row the list holds; -1: it goes.
    const int count = ListCount();
    QVector<int> placeOf(count, -1);
    QVector<char> held(n, 0);
    for (int r = 0; r < count; ++r) {
        const ListBoxModel::CellExtra* e = m_model->extra(r, keyCol);
        bool isKey = false;
        const qint64 key = e ? e->tag.toLongLong(&isKey) : 0;
        if (!isKey || RowDepth(r) != 0)
            continue;
        const auto it = given.constFind(key);
        if (it == given.constEnd() || held[*it])
            continue;
        const QStringList& was = m_model->rows[r].texts;
        if (sameRow && was != cells[*it] && !sameRow(was, cells[*it]))
            continue;
        held[*it] = 1;
        placeOf[r] = *it;
    }
    // An edit open in a row that stays as it was stays open, with what the user has typed,
    // wherever its row goes; one in a row that changes or goes ends without its text, as when
    // the list is filled anew.
    auto endEdit = [this] {
        if (m_editRow < 0)
            return;
        if (m_editor) {
            QWidget* ed = m_editor.data();
            m_editor = nullptr;
            QTableView::closeEditor(ed, QAbstractItemDelegate::NoHint);
        }
        m_editRow = m_editCol = -1;
    };
    // The rows selected and the current one, by key: a row that goes takes its selection
    // with it rather than passing it to a neighbour.
    auto keyOf = [this, keyCol](int r, bool* isKey) {
        const ListBoxModel::CellExtra* e = m_model->extra(r, keyCol);
        *isKey = false;
        return e ? e->tag.toLongLong(isKey) : 0;
    };
    QSet<qint64> selectedKeys;
    bool isKey = false;
    for (const QModelIndex& i : selectionModel()->selectedRows())
        if (const qint64 k = keyOf(i.row(), &isKey); isKey && placeOf.value(i.row(), -1) >= 0)
            selectedKeys.insert(k);
    const int currentRow = currentIndex().row();
    const bool currentStays = currentRow >= 0 && placeOf.value(currentRow, -1) >= 0;
    // The first row in view, to keep it there.
    const int topRow = rowAt(0);
    const int topPlace = topRow >= 0 && topRow < count ? placeOf[topRow] : -1;
    // Rows that go, from the last, a run at a time.
    for (int r = count - 1; r >= 0;) {
        if (placeOf[r] >= 0) {
            --r;
            continue;
        }
        int first = r;
        while (first > 0 && placeOf[first - 1] < 0)
            --first;
        if (m_editRow >= first && m_editRow <= r)
            endEdit();
        else if (m_editRow > r)
            m_editRow -= r - first + 1;
        m_rowsMoving = true;
        m_model->removeRange(first, r);
        m_rowsMoving = false;
        r = first - 1;
    }
    placeOf.removeAll(-1);
    // The cells of the rows kept.
    bool sortedCellChanged = false;
    int firstChanged = -1, lastChanged = -1;
    for (int r = 0; r < placeOf.size(); ++r) {
        const QStringList& now = cells[placeOf[r]];
        QStringList& texts = m_model->rows[r].texts;
        if (texts == now)
            continue;   // the same rows (shared), or the same texts
        QStringList fitted = now;
        if (fitted.size() != cols)
            m_model->fit(fitted);
        bool differs = false;
        for (int c = 0; c < cols; ++c) {
            if (texts.at(c) == fitted.at(c))
                continue;
            differs = true;
            cellChanging(r, c, texts.at(c), fitted.at(c));
            if (c == sortCol)
                sortedCellChanged = true;
        }
        texts = fitted;
        if (!differs)
            continue;
        if (r == m_editRow)
            endEdit();
        if (firstChanged < 0)
            firstChanged = r;
        lastChanged = r;
    }
    if (firstChanged >= 0) {
        m_settingCell = true;
        emit m_model->dataChanged(m_model->index(firstChanged, 0), m_model->index(lastChanged, cols - 1));
        m_settingCell = false;
    }
    // Rows of new keys, after the others.
    QVector<ListBoxModel::RowData> add;
    for (int i = 0; i < n; ++i) {
        if (held[i])
            continue;
        add.push_back(m_model->makeRow(cells[i]));
        add.back().extraRef(keyCol).tag = keys[i];
        placeOf.push_back(i);
    }
    const bool added = !add.isEmpty();
    if (added) {
        m_rowsMoving = true;
        m_model->insertAt(ListCount(), std::move(add));
        m_rowsMoving = false;
        m_lastIndex = ListCount() - 1;
    }
    if (sortCol >= 0) {
        if (added || sortedCellChanged)
            Sort();
    } else if (!std::is_sorted(placeOf.cbegin(), placeOf.cend())) {
        QVector<int> order(placeOf.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&placeOf](int a, int b) { return placeOf[a] < placeOf[b]; });
        reorderRows(order);
    }
    const QModelIndexList selected = selectionModel()->selectedRows();
    for (const QModelIndex& i : selected)
        if (const qint64 k = keyOf(i.row(), &isKey); !isKey || !selectedKeys.contains(k))
            SetSelected(i.row(), false);
    if (currentRow >= 0 && !currentStays)
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    // The row that was first in view stays first, wherever it now stands.
    if (topPlace >= 0)
        for (int r = 0; r < ListCount(); ++r) {
            const ListBoxModel::CellExtra* e = m_model->extra(r, keyCol);
            if (e && e->tag.toLongLong() == keys[topPlace]) {
                if (rowAt(0) != r)
                    verticalScrollBar()->setValue(r);
                break;
            }
        }
}

void ListBox::InsertRow(int row, const QStringList& cells) {
    row = qBound(0, row, ListCount());
    if (m_editRow >= row)
        ++m_editRow;
    QVector<ListBoxModel::RowData> add;
    add.push_back(m_model->makeRow(cells.isEmpty() ? QStringList{QString()} : cells));
    m_rowsMoving = true;
    m_model->insertAt(row, std::move(add));
    m_rowsMoving = false;
    m_lastIndex = row;
}

void ListBox::RemoveRow(int row) {
    if (row < 0 || row >= ListCount())
        return;
    // A folder goes with its children.
    const int depth = RowDepth(row);
    int end = row + 1;
    while (end < ListCount() && RowDepth(end) > depth)
        ++end;
    if (m_editRow >= row && m_editRow < end)
        m_editRow = m_editCol = -1;
    else if (m_editRow >= end)
        m_editRow -= end - row;
    m_rowsMoving = true;
    m_model->removeRange(row, end - 1);
    m_rowsMoving = false;
}

void ListBox::DeleteAllRows() {
    if (m_editRow >= 0 && m_editor) {
        QWidget* ed = m_editor.data();
        m_editor = nullptr;
        QTableView::closeEditor(ed, QAbstractItemDelegate::NoHint);
    }
    m_editRow = m_editCol = -1;
    m_model->removeRange(0, ListCount() - 1);
    m_lastIndex = -1;
}

QString ListBox::Cell(int row, int col) const { return m_model->text(row, col); }

void ListBox::SetCell(int row, int col, const QString& text) {
    if (!m_model->valid(row, col))
        return;
    QString& t = m_model->rows[row].texts[col];
    if (t == text)
        return;
    cellChanging(row, col, t, text);
    t = text;
    m_settingCell = true;
    m_model->changed(row, col);
    m_settingCell = false;
}

// A whole column's widest cell follows a cell's new text without measuring the column
// again, unless the cell was the widest.
void ListBox::cellChanging(int row, int col, const QString& before, const QString& after) {
    m_measure->SetFont(font());
    if (m_measure->CellChanging(row, col, before, after))
        scheduleLayout();
}

QVariant ListBox::RowTag(int row) const {
    return row >= 0 && row < ListCount() ? m_model->rows[row].tag : QVariant();
}

void ListBox::SetRowTag(int row, const QVariant& tag) {
    if (row >= 0 && row < ListCount())
        m_model->rows[row].tag = tag;
}

QVariant ListBox::CellTag(int row, int col) const {
    const auto* c = m_model->extra(row, col);
    return c ? c->tag : QVariant();
}

void ListBox::SetCellTag(int row, int col, const QVariant& tag) {
    if (auto* c = m_model->extraRef(row, col))
        c->tag = tag;
}

bool ListBox::CellCheck(int row, int col) const {
    const auto* c = m_model->extra(row, col);
    return c && c->check;
}

void ListBox::SetCellCheck(int row, int col, bool on) {
    if (auto* c = m_model->extraRef(row, col)) {
        c->check = on;
        m_model->changed(row, col, {CheckRole});
    }
}

ListBox::CellType ListBox::CellTypeAt(int row, int col) const {
    const auto* c = m_model->extra(row, col);
    return c ? CellType(c->type) : TypeDefault;
}

void ListBox::SetCellType(int row, int col, CellType t) {
    if (auto* c = m_model->extraRef(row, col)) {
        c->type = qint8(t);
        m_model->changed(row, col, {TypeRole});
    }
}

int ListBox::effectiveType(int row, int col) const {
    const int t = CellTypeAt(row, col);
    return t != TypeDefault ? t : ColumnType(col);
}

void ListBox::SetCellAlignment(int row, int col, int align) {
    if (auto* c = m_model->extraRef(row, col)) {
        c->align = qint8(align);
        m_model->changed(row, col, {AlignRole});
    }
}

void ListBox::SetCellBold(int row, int col, bool on) {
    if (auto* c = m_model->extraRef(row, col)) {
        c->bold = on;
        m_model->changed(row, col, {BoldRole});
    }
}

void ListBox::SetCellTextColor(int row, int col, const QColor& color) {
    if (auto* c = m_model->extraRef(row, col)) {
        c->textColor = color;
        m_model->changed(row, col, {TextColorRole});
    }
}

void ListBox::SetCellBackColor(int row, int col, const QColor& color) {
    if (auto* c = m_model->extraRef(row, col)) {
        c->backColor = color;
        m_model->changed(row, col, {BackColorRole});
    }
}

QColor ListBox::CellTextColor(int row, int col) const {
    const auto* c = m_model->extra(row, col);
    return c && c->textColor.isValid() ? c->textColor : palette().color(QPalette::Text);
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
    if (row < -1 || row >= ListCount())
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
    return row >= 0 && row < ListCount() && selectionModel()->isRowSelected(row, QModelIndex());
}

void ListBox::SetSelected(int row, bool on) {
    if (row < 0 || row >= ListCount())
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
    if (row < 0 || row >= ListCount() || col < 0 || col >= ColumnCount())
        return;
    if (m_editRow >= 0)
        finishEdit(true);
    if (row >= ListCount())
        return;
    auto* c = m_model->extraRef(row, col);
    m_editRow = row;
    m_editCol = col;
    m_editOriginal = Cell(row, col);
    c->editable = true;
    const QModelIndex idx = m_model->index(row, col);
    // The cell edited is the focused one, in the highlighted row: the keys go on from it
    // once the edit ends.
    selectionModel()->setCurrentIndex(idx, Selected(row) ? QItemSelectionModel::NoUpdate
                                                         : QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(idx);
    edit(idx);
    if (state() != QAbstractItemView::EditingState) {
        m_model->extraRef(row, col)->editable = false;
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
    QTableView::closeEditor(editor, hint == QAbstractItemDelegate::RevertModelCache ? hint : QAbstractItemDelegate::NoHint);
    // The delegate has committed (or reverted) the text already.
    if (m_editor == editor)
        m_editor = nullptr;
    finishEdit(true);
}

void ListBox::CommitEdit() { finishEdit(true); }

void ListBox::finishEdit(bool commit) {
    if (m_editRow < 0)
        return;
    const int row = m_editRow, col = m_editCol;
    m_editRow = m_editCol = -1;
    if (QWidget* ed = m_editor.data()) {
        if (commit && row < ListCount())
            SetCell(row, col, static_cast<QLineEdit*>(ed)->text());
        m_editor = nullptr;
        QTableView::closeEditor(ed, QAbstractItemDelegate::NoHint);
    }
    auto* c = m_model->extraRef(row, col);
    if (!c)
        return;
    c->editable = false;
    if (CellLostFocus)
        CellLostFocus(row, col);
    if (row < ListCount() && Cell(row, col) != m_editOriginal && CellAction)
        CellAction(row, col);
}

// --- form state ------------------------------------------------------------------

namespace {
struct ListBoxState {
    std::any base;
    int cols = 0;
    QVector<ListBoxModel::RowData> rows;
    QStringList headings;
    int listIndex = -1;
    int lastIndex = -1;
    int sortedColumn = -1;
    QVector<int> sortDir;
};
}  // namespace

std::unique_ptr<ListBox> ListBox::DetachedCopy() const {
    auto copy = std::make_unique<ListBox>(nullptr, Name());
    copy->SetTextFont(TextFont());
    copy->SetTextSize(TextSize());
    copy->SetBold(Bold());
    copy->SetColumnCount(ColumnCount());
    // The width text as it is: a copy is never laid out.
    copy->m_columnWidths = m_columnWidths;
    copy->m_columnTypes = m_columnTypes;
    copy->m_columnAlign = m_columnAlign;
    copy->m_columnAlignOffset = m_columnAlignOffset;
    copy->m_model->headings = m_model->headings;
    copy->m_model->headAlign = m_model->headAlign;
    copy->m_model->resetRows(m_model->rows);
    copy->m_lastIndex = m_lastIndex;
    copy->m_sortedColumn = m_sortedColumn;
    copy->m_sortDir = m_sortDir;
    return copy;
}

std::any ListBox::FormState() const {
    return ListBoxState{Control::FormState(), m_model->cols, m_model->rows, m_model->headings, ListIndex(),
                        m_lastIndex, m_sortedColumn, m_sortDir};
}

void ListBox::SetFormState(const std::any& state) {
    const auto* s = std::any_cast<ListBoxState>(&state);
    if (!s) return;
    Control::SetFormState(s->base);
    WithoutEvent(Change, [&] {
        if (m_editRow >= 0)
            WithoutEvent(CellLostFocus, [&] { WithoutEvent(CellAction, [&] { finishEdit(false); }); });
        if (m_model->cols != s->cols) SetColumnCount(s->cols);
        m_model->replaceRows(s->rows);
        if (m_model->headings != s->headings) {
            m_model->headings = s->headings;
            m_headingWidths.clear();
            if (s->cols > 0) emit m_model->headerDataChanged(Qt::Horizontal, 0, s->cols - 1);
        }
        m_lastIndex = s->lastIndex;
        m_sortedColumn = s->sortedColumn;
        m_sortDir = s->sortDir;
        SetListIndex(s->listIndex);
    });
}

// --- sorting ---------------------------------------------------------------------

int ListBox::ColumnSortDirection(int col) const { return col >= 0 && col < m_sortDir.size() ? m_sortDir[col] : 0; }

void ListBox::SetColumnSortDirection(int col, int dir) {
    if (col >= 0 && col < m_sortDir.size())
        m_sortDir[col] = dir > 0 ? 1 : (dir < 0 ? -1 : 0);
}

void ListBox::Sort() {
    const int col = m_sortedColumn;
    const int n = ListCount();
    if (col < 0 || col >= ColumnCount())
        return;
    const int dir = ColumnSortDirection(col) < 0 ? -1 : 1;
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(col, dir > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    // Hierarchical lists keep their rows' order under their folders.
    bool flat = n >= 2;
    for (int r = 0; flat && r < n; ++r)
        flat = RowDepth(r) == 0;
    if (flat)
        sortRows(col, dir);
    // Laid out at once, the arrow in its heading too, so that a paint that comes before the
    // events of the moment are done (a window drawn at once) shows the rows as they now stand.
    layOut();
}

void ListBox::sortRows(int col, int dir) {
    const int n = ListCount();
    QVector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    // Read only: a row's texts may be shared with its owner's copy, which a write access
    // would duplicate row by row.
    const QVector<ListBoxModel::RowData>& rows = std::as_const(m_model->rows);
    // A stable sort: rows that compare equal keep their order, in both directions.
    if (SortNumeric && SortNumeric(col)) {
        QVector<double> keys(n);
        for (int r = 0; r < n; ++r)
            keys[r] = Val(rows[r].texts.at(col));
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return dir > 0 ? keys[a] < keys[b] : keys[a] > keys[b]; });
    } else {
        // Texts compare without regard to case: each is folded once, not at every comparison.
        QVector<QString> folded(n);
        for (int r = 0; r < n; ++r)
            folded[r] = rows[r].texts.at(col).toCaseFolded();
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            int res = 0;
            if (!(CompareRows && CompareRows(a, b, col, res)))
                res = folded[a].compare(folded[b]);
            return dir > 0 ? res < 0 : res > 0;
        });
    }
    reorderRows(order);
}

void ListBox::reorderRows(const QVector<int>& order) {
    // An open edit stays open: its editor moves with its row.
    if (m_editRow >= 0)
        m_editRow = int(order.indexOf(m_editRow));
    m_rowsMoving = true;
    m_model->reorder(order);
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
    m_model->rows[m_lastIndex].folder = true;
}

bool ListBox::RowIsFolder(int row) const { return row >= 0 && row < ListCount() && m_model->rows[row].folder; }

int ListBox::RowDepth(int row) const { return row >= 0 && row < ListCount() ? m_model->rows[row].depth : 0; }

bool ListBox::Expanded(int row) const { return row >= 0 && row < ListCount() && m_model->rows[row].expanded; }

void ListBox::SetExpanded(int row, bool on) {
    if (!RowIsFolder(row) || Expanded(row) == on)
        return;
    m_model->rows[row].expanded = on;
    m_model->changed(row, 0, {ExpandedRole});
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
        while (end < ListCount() && RowDepth(end) > depth)
            ++end;
        m_rowsMoving = true;
        m_model->removeRange(row + 1, end - 1);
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
    QTableView::resizeEvent(e);
    applyColumnWidths();
}

void ListBox::showEvent(QShowEvent* e) {
    QTableView::showEvent(e);
    applyColumnWidths();
}

// Rows decide whether the vertical scroll bar shows, and with it the room the columns
// have: widths are worked out again once the rows of this event have all arrived.
void ListBox::rowsInserted(const QModelIndex& parent, int start, int end) {
    QTableView::rowsInserted(parent, start, end);
    // Only the new rows are measured, in one pass: the widest of a list filled at once is
    // known at once. A hidden column is measured when it shows.
    m_measure->SetFont(font());
    m_measure->RowsAdded(start, end, [this](int col) { return columnWidth(col) > 0; }, remembering());
    followRows();
    scheduleLayout();
}

void ListBox::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
    QTableView::rowsAboutToBeRemoved(parent, start, end);
    m_measure->RowsGoing(start <= 0 && end >= ListCount() - 1);
    scheduleLayout();
}

void ListBox::scheduleLayout() {
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    QTimer::singleShot(0, this, [this] {
        m_layoutPending = false;
        layOut();
    });
}

void ListBox::layOut() {
    // The rows laid out first, and the vertical scroll bar shown or hidden by them, here
    // rather than in events of their own: it decides the room.
    executeDelayedItemsLayout();
    const QScrollBar* bar = verticalScrollBar();
    const Qt::ScrollBarPolicy policy = verticalScrollBarPolicy();
    const bool wanted = policy == Qt::ScrollBarAlwaysOn || (policy == Qt::ScrollBarAsNeeded && bar->maximum() > bar->minimum());
    if (wanted != bar->isVisibleTo(this))
        updateGeometries();
    applyColumnWidths();
}

bool ListBox::viewportEvent(QEvent* e) {
    const bool r = QTableView::viewportEvent(e);
    // The viewport narrows when the scroll bar appears: the columns follow.
    if (e->type() == QEvent::Resize)
        applyColumnWidths();
    if (e->type() == QEvent::Paint)
        m_painted = true;
    return r;
}

void ListBox::ApplyFont() {
    Control::ApplyFont();
    horizontalHeader()->setFont(font());
    if (m_shareHeight)
        shareHeight();
    else if (!m_rowHeightSet)
        setRowHeights(QFontMetrics(font()).height() + 5);
    if (fitsColumns())
        applyColumnWidths();   // what each column needs follows the font
}

namespace {
bool isCopyKey(const QEvent* e) {
    const auto* k = static_cast<const QKeyEvent*>(e);
    return (e->type() == QEvent::ShortcutOverride || e->type() == QEvent::KeyPress) && k->matches(QKeySequence::Copy);
}
} // namespace

bool ListBox::event(QEvent* e) {
    // The list, not the menu, answers the copy keys while it holds a cell to copy.
    if (e->type() == QEvent::ShortcutOverride && CopiesCells && isCopyKey(e) && currentIndex().isValid()) {
        e->accept();
        return true;
    }
    return QTableView::event(e);
}

void ListBox::keyPressEvent(QKeyEvent* e) {
    const KeyInHand key(e);
    if (CopiesCells && isCopyKey(e)) {
        if (const QModelIndex at = currentIndex(); at.isValid())
            QApplication::clipboard()->setText(Cell(at.row(), at.column()));
        e->accept();
        return;
    }
    if (m_editRow < 0 && selectRowUnderKeys(e))
        return;
    if (KeyDown && KeyDown(KeyText(e)))
        return;
    if (m_editRow < 0 && (openFocusedCell(e) || checkSelectedRows(e)))
        return;
    QTableView::keyPressEvent(e);
    // A move that stays where the keys stood (Home on the first row) shows that row too.
    static const QSet<int> moves{Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Left, Qt::Key_Right};
    if (m_editRow < 0 && moves.contains(e->key()) && SelCount() == 0 && FocusedRow() >= 0)
        selectAt(FocusedRow(), FocusedColumn());
}

bool ListBox::selectRowUnderKeys(QKeyEvent* e) {
    if (SelCount() > 0 || ListCount() == 0 || (e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const int key = e->key();
    const bool arrow = key == Qt::Key_Up || key == Qt::Key_Down;
    const bool acts = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    // The first arrow shows the row the keys stand on rather than move past it unseen; in
    // a list of one row the keys that act take that row.
    const int row = FocusedRow() >= 0 ? FocusedRow() : 0;
    if (!(arrow && (FocusedRow() >= 0 || ListCount() == 1)) && !(acts && ListCount() == 1))
        return false;
    selectAt(row, FocusedColumn() >= 0 ? FocusedColumn() : 0);
    return arrow;   // Return and Space go on to act on it
}

void ListBox::selectAt(int row, int col) {
    const QModelIndex idx = model()->index(row, col);
    selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(idx);
}

bool ListBox::openFocusedCell(QKeyEvent* e) {
    const int row = FocusedRow(), col = FocusedColumn();
    // Only the cell the list shows as the one under the keys, in the highlighted row.
    if (row < 0 || col < 0 || !Selected(row) || !CellTakesTyping(row, col))
        return false;
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    const QString text = e->text();
    const bool opens = mods == Qt::NoModifier &&
                       (e->key() == Qt::Key_F2 || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter ||
                        e->key() == Qt::Key_Space);
    // What is typed (a digit, a sign, a letter) starts the cell's text, as in a field.
    const bool types = !opens && !text.isEmpty() && text.at(0).isPrint() &&
                       !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!opens && !types)
        return false;
    EditCell(row, col);
    if (types && m_editor)
        QApplication::sendEvent(m_editor, e);   // the editor holds the text selected: typing replaces it
    return true;
}

bool ListBox::checkSelectedRows(QKeyEvent* e) {
    if (e->key() != Qt::Key_Space || (e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // Each selected row's check box: the focused column's, or else the row's first.
    QVector<std::pair<int, int>> boxes;
    const int focused = FocusedColumn();
    for (int row = 0; row < ListCount(); ++row) {
        if (!Selected(row))
            continue;
        int col = focused >= 0 && effectiveType(row, focused) == TypeCheckbox ? focused : -1;
        for (int c = 0; c < ColumnCount() && col < 0; ++c)
            if (effectiveType(row, c) == TypeCheckbox)
                col = c;
        if (col >= 0)
            boxes.push_back({row, col});
    }
    if (boxes.isEmpty())
        return false;
    // All checked: all cleared; otherwise all checked. Each change is told as a click's is.
    bool all = true;
    for (auto [row, col] : boxes)
        all = all && CellCheck(row, col);
    for (auto [row, col] : boxes) {
        if (CellCheck(row, col) == !all)
            continue;
        SetCellCheck(row, col, !all);
        if (CellAction)
            CellAction(row, col);
    }
    return true;
}

int ListBox::FocusedRow() const {
    const QModelIndex i = currentIndex();
    return i.isValid() && i.row() < ListCount() ? i.row() : -1;
}

int ListBox::FocusedColumn() const {
    const QModelIndex i = currentIndex();
    return i.isValid() && i.column() < ColumnCount() ? i.column() : -1;
}

bool ListBox::CellTakesTyping(int row, int col) const {
    return row >= 0 && row < ListCount() && col >= 0 && col < ColumnCount() && effectiveType(row, col) == TypeEditable;
}

void ListBox::mousePressEvent(QMouseEvent* e) {
    const QPoint vp = e->position().toPoint();
    m_pressPos = vp;
    m_pressRow = e->button() == Qt::LeftButton ? rowAt(vp.y()) : -1;
    m_pressOnBox = false;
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
        const bool inRows = row < ListCount();
        const int depthX = inRows ? columnViewportPosition(0) + kPad + RowDepth(row) * kIndent : 0;
        const bool onTriangle =
            inRows && col == 0 && RowIsFolder(row) && vp.x() >= depthX - kPad && vp.x() < depthX + kIndent;
        const int box = inRows && !onTriangle ? checkBoxLeft(row, col) : -1;
        if (box >= 0 && vp.x() >= box - 2 && vp.x() < box + kCheckSize + 2) {
            // A click on a check box checks or clears it and nothing else: the selection stays
            // as it was, so a row whose box was just cleared is not selected by that click.
            m_pressOnBox = true;
            m_pressRow = -1;
            if (focusPolicy() & Qt::ClickFocus)
                setFocus(Qt::MouseFocusReason);
            SetCellCheck(row, col, !CellCheck(row, col));
            if (CellAction)
                CellAction(row, col);
            return;
        }
        QTableView::mousePressEvent(e);
        if (!inRows)
            return;
        if (onTriangle) {
            SetExpanded(row, !Expanded(row));
        } else if (effectiveType(row, col) == TypeEditable) {
            EditCell(row, col);
        }
        return;
    }
    QTableView::mousePressEvent(e);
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
    QTableView::contextMenuEvent(e);
}

void ListBox::mouseMoveEvent(QMouseEvent* e) {
    const QPoint vp = e->position().toPoint();
    if (MouseMove) {
        const QPoint lp = viewport()->mapTo(this, vp);
        MouseMove(lp.x(), lp.y());
    }
    if (DragRow && m_pressRow >= 0 && (e->buttons() & Qt::LeftButton) && m_editRow < 0 &&
        (vp - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        const int row = m_pressRow;
        m_pressRow = -1;
        if (QDrag* drag = MakeRowDrag(row)) {
            const ModalScope scope;   // the drag runs a loop of its own under the list's code
            drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        }
        return;
    }
    if (DragRow && (e->buttons() & Qt::LeftButton))
        return;   // a possible drag: the selection does not follow the pointer
    if (m_pressOnBox && (e->buttons() & Qt::LeftButton))
        return;   // a check box's click: the selection does not follow the pointer either
    QTableView::mouseMoveEvent(e);
}

namespace {
const QString kRowDragFormat = QStringLiteral("application/x-arbelo-listbox-row");

// A closed hand in outline, for the drag pointer.
QPixmap closedHandPicture() {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath hand;
    hand.addRoundedRect(QRectF(2.5, 5.5, 11, 9), 3, 3);
    for (int i = 0; i < 4; ++i)
        hand.addEllipse(QRectF(3 + i * 2.4, 3.5, 3, 4));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(hand.simplified());
    for (int i = 1; i < 4; ++i)
        p.drawLine(QPointF(3 + i * 2.4, 5), QPointF(3 + i * 2.4, 8));
    return pm;
}
}  // namespace

QDrag* ListBox::MakeRowDrag(int row) {
    if (!DragRow || row < 0 || row >= ListCount())
        return nullptr;
    auto* item = new QMimeData;
    QImage picture;
    if (!DragRow(item, picture, row)) {
        delete item;
        return nullptr;
    }
    // Which list and row the drag came from, so a drop back on the list can move it.
    item->setData(kRowDragFormat, QByteArray::number(quintptr(this)) + ' ' + QByteArray::number(row));
    auto* drag = new QDrag(this);
    drag->setMimeData(item);
    if (!picture.isNull())
        drag->setPixmap(QPixmap::fromImage(picture));
    if (m_dragCursor == Qt::ClosedHandCursor) {
        const QPixmap hand = closedHandPicture();
        for (Qt::DropAction a : {Qt::CopyAction, Qt::MoveAction, Qt::LinkAction})
            drag->setDragCursor(hand, a);
    }
    return drag;
}

void ListBox::SetEnableDragReorder(bool on) {
    m_dragReorder = on;
    // A drag the list does not take (a file, say) goes on to the widgets around it.
    viewport()->setAcceptDrops(on);
}

int ListBox::ownDraggedRow(const QMimeData* item) const {
    if (!m_dragReorder || !item || !item->hasFormat(kRowDragFormat))
        return -1;
    const QList<QByteArray> parts = item->data(kRowDragFormat).split(' ');
    if (parts.size() != 2 || parts[0].toULongLong() != quintptr(this))
        return -1;
    bool ok = false;
    const int row = parts[1].toInt(&ok);
    return ok && row >= 0 && row < ListCount() ? row : -1;
}

void ListBox::dragEnterEvent(QDragEnterEvent* e) { dragMoveEvent(e); }

void ListBox::dragMoveEvent(QDragMoveEvent* e) {
    if (ownDraggedRow(e->mimeData()) < 0) {
        e->ignore();
        return;
    }
    e->setDropAction(Qt::MoveAction);
    e->accept();
}

void ListBox::dropEvent(QDropEvent* e) {
    const int from = ownDraggedRow(e->mimeData());
    if (from < 0) {
        e->ignore();
        return;
    }
    const int at = rowAt(e->position().toPoint().y());
    MoveRow(from, at < 0 ? ListCount() - 1 : at);
    e->setDropAction(Qt::MoveAction);
    e->accept();
}

void ListBox::MoveRow(int from, int to) {
    const int n = ListCount();
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    QVector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    order.remove(from);
    order.insert(to, from);
    reorderRows(order);
}

void ListBox::mouseReleaseEvent(QMouseEvent* e) {
    m_pressRow = -1;
    if (std::exchange(m_pressOnBox, false))
        return;   // the view saw no press: its release would act on an earlier one
    QTableView::mouseReleaseEvent(e);
}

void ListBox::focusInEvent(QFocusEvent* e) {
    QTableView::focusInEvent(e);
    // A list of one row (a search that found one) shows it as the one the keys act on.
    if (ListCount() == 1 && SelCount() == 0 && m_editRow < 0 && e->reason() != Qt::MouseFocusReason)
        selectAt(0, FocusedColumn() >= 0 ? FocusedColumn() : 0);
    if (GotFocus && !(m_editor && e->reason() == Qt::OtherFocusReason && m_editRow >= 0))
        GotFocus();
}

void ListBox::focusOutEvent(QFocusEvent* e) {
    QTableView::focusOutEvent(e);
    // The cell editor taking the focus keeps it within the list.
    QWidget* now = QApplication::focusWidget();
    if (now && isAncestorOf(now))
        return;
    if (LostFocus)
        LostFocus();
}

namespace {
// Sees the presses of the whole program while the list shows; takes none of them.
class ClickElsewhere : public QObject {
public:
    ClickElsewhere(ListBox* list, QWidget* owner) : QObject(list), m_list(list), m_owner(owner) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::MouseButtonPress || !m_list->isVisible() || !o->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(o);
        if (w->window() != m_list->QWidget::window() || w == m_list || m_list->isAncestorOf(w)) return false;
        if (m_owner && (w == m_owner || m_owner->isAncestorOf(w))) return false;
        m_list->SetVisible(false);
        return false;
    }

private:
    ListBox* m_list;
    QPointer<QWidget> m_owner;
};
}  // namespace

void ListBox::HideOnClickElsewhere(QWidget* owner) {
    if (QCoreApplication* a = QCoreApplication::instance()) a->installEventFilter(new ClickElsewhere(this, owner));
}

void ListBox::SetHeightFollowsRows(bool on) {
    if (on == (m_room >= 0))
        return;
    const int room = Height();
    m_room = on ? room : -1;
    if (on)
        followRows();
    else
        Control::SetHeight(room);
}

int ListBox::Height() const { return m_room >= 0 ? m_room : Control::Height(); }

void ListBox::SetHeight(int v) {
    if (m_room < 0) {
        Control::SetHeight(v);
        shareHeight();
        return;
    }
    m_room = qMax(0, v);
    followRows();
}

void ListBox::SetBounds(int left, int top, int width, int height) {
    if (m_room < 0) {
        Control::SetBounds(left, top, width, height);
        shareHeight();
        return;
    }
    m_room = qMax(0, height);
    Control::SetBounds(left, top, width, shownHeight());
}

int ListBox::shownHeight() const {
    const int heading = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height();
    const Qt::ScrollBarPolicy sideways = horizontalScrollBarPolicy();
    const int bar = sideways == Qt::ScrollBarAlwaysOn || (sideways == Qt::ScrollBarAsNeeded && m_overflow)
                        ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this)
                        : 0;
    return qMin(m_room, 2 * frameWidth() + heading + bar + ListCount() * verticalHeader()->defaultSectionSize());
}

void ListBox::SetRowsShareHeight(bool on) {
    m_shareHeight = on;
    if (on)
        shareHeight();
    else
        ApplyFont();
}

void ListBox::shareHeight() {
    if (!m_shareHeight || m_sharing)
        return;
    m_sharing = true;
    const QFont usual = ControlFont();
    const int usualRow = QFontMetrics(usual).height() + 5;
    const int heading = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height();
    const int inner = Height() - 2 * frameWidth() - heading;
    const int count = ListCount();
    const int row = count > 0 ? qBound(1, inner / count, usualRow) : usualRow;
    QFont f = usual;
    while (f.pixelSize() > 1 && QFontMetrics(f).height() > row)
        f.setPixelSize(f.pixelSize() - 1);
    if (f != font())
        setFont(f);
    setRowHeights(row);
    m_sharing = false;
}

void ListBox::followRows() {
    shareHeight();
    if (m_room >= 0 && height() != shownHeight())
        Control::SetHeight(shownHeight());
}

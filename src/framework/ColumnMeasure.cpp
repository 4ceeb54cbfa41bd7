/*
 * Finds the widest cell of whole columns while measuring few cells, and turns width texts into
 * pixels. Changes to the list leave a new width, 0 or -1 in m_widest, and MeasureColumns later
 * sends the columns at -1 through Measure. Measure reads the rows once, taking widths and bounds
 * from the KnownWidths memo where it can, then goes back to cells whose remembered bound still
 * beats the widest measured. The memo's widths hold for one font and one column count, so a change
 * of either empties it.
 */
#include "ColumnMeasure.h"

#include "Graphics.h"
#include "Values.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>

double WidestLineWidth(const QFont& font, qsizetype count, const std::function<const QString*(qsizetype)>& textAt) {
    TextWidths widths(font);
    double widest = 0;
    for (qsizetype r = 0; r < count; ++r)
        if (const QString* t = textAt(r))
            widths.Widen(widest, *t);
    return widest;
}

namespace columnmeasure {

// Pixels and percentages are taken first and the shares divide what is left. With "30,20%,*,2*"
// for four columns in 200 pixels, 30 and 40 are fixed and 130 remain: the shares round down to 43
// and 86, and the pixel lost goes to the last, giving 30, 40, 43 and 87.
QVector<int> WidthsOfText(const QString& text, int count, int avail) {
    const QStringList entries = text.split(',');
    QVector<int> px(count, 0);
    QVector<double> share(count, 0);
    double fixed = 0, shares = 0;
    for (int c = 0; c < count; ++c) {
        QString e = c < entries.size() ? entries[c].trimmed() : QString();
        if (e.isEmpty())
            e = QStringLiteral("*");
        if (e.endsWith('*')) {
            const QString num = e.left(e.size() - 1).trimmed();
            share[c] = num.isEmpty() ? 1.0 : std::max(0.0, Val(num));
            shares += share[c];
        } else if (e.endsWith('%')) {
            px[c] = int(avail * std::max(0.0, Val(e)) / 100.0);
            fixed += px[c];
        } else {
            px[c] = std::max(0, int(Val(e)));
            fixed += px[c];
        }
    }
    // Past this point at least one share is positive, so lastShare is a real column when it is
    // used as an index.
    if (shares <= 0)
        return px;
    // Fixed widths beyond avail leave the shares 0 wide, not negative.
    const double rest = std::max(0.0, avail - fixed);
    int given = 0, lastShare = -1;
    for (int c = 0; c < count; ++c)
        if (share[c] > 0) {
            px[c] = int(rest * share[c] / shares);
            given += px[c];
            lastShare = c;
        }
    px[lastShare] += int(rest) - given;
    return px;
}

bool FitWhole(QVector<columnfit::Column>& columns, int avail) {
    // The first try runs on a copy because Spread changes the widths even when it fails, and the
    // second try must start from the widths given. After a false result, columns holds what that
    // second try reached.
    QVector<columnfit::Column> headed = columns;
    for (columnfit::Column& col : headed)
        if (col.whole)
            col.need = std::max(col.need, col.comfort);
    if (columnfit::Spread(headed, avail) == 0) {
        columns = headed;
        return true;
    }
    return columnfit::Spread(columns, avail) == 0;
}

}  // namespace columnmeasure

// ---------------------------------------------------------------------------

void KnownWidths::reserve(qsizetype rows, int columns) {
    // The stride sets where each row's floats lie in m_values, so rows stored with another one
    // cannot be read any more.
    if (columns != m_stride) {
        clear();
        m_stride = columns;
    }
    const qsizetype want = m_held.size() + rows;
    m_held.reserve(want);
    m_values.reserve(size_t(want * 2 * m_stride));
    m_known.reserve(size_t(want));
    if (size_t(2 * want) > m_slots.size())
        rehash(want);
}

// Rounding to the nearest float may go down, and a bound below the true width could let the widest
// cell be passed over. So 50.1, whose nearest float is smaller, is kept as the next float up,
// about 50.100002.
float KnownWidths::atLeast(double w) {
    const float f = float(w);
    return double(f) < w ? std::nextafter(f, HUGE_VALF) : f;
}

// All go together: a slot's row indexes the other three, and once m_held lets its texts go,
// another row may take their address. The stride stays, and find makes new slots when needed.
void KnownWidths::clear() {
    m_slots.clear();
    m_values.clear();
    m_known.clear();
    m_held.clear();
    m_next = 0;
}

namespace {
// Heap addresses are much alike in their low bits, so four are dropped; the multiplication spreads
// the others, and the shift brings mixed higher bits down to where the mask picks them.
quintptr slotOf(const void* key) { return (quintptr(key) >> 4) * quintptr(0x9E3779B97F4A7C15ull) >> 20; }
}  // namespace

qsizetype KnownWidths::find(const QStringList& texts) {
    const void* key = texts.constData();
    if (!key || m_stride <= 0 || m_stride > 64)
        return -1;
    // Grown before the mask is taken, as the mask depends on the table's size. Staying at most
    // half full also makes sure that the probing below meets an empty slot and ends.
    if (size_t(2 * (m_held.size() + 1)) > m_slots.size())
        rehash(m_held.size() + 1);
    const quintptr mask = quintptr(m_slots.size() - 1);
    for (quintptr at = slotOf(key) & mask;; at = (at + 1) & mask) {
        Slot& slot = m_slots[at];
        if (slot.key == key) {
            m_next = slot.row + 1;
            return slot.row;
        }
        // Rows are never removed singly, so an empty slot proves the key is not in the table. The
        // new row is appended to m_held, m_values and m_known alike, which keeps one index good
        // for all three.
        if (!slot.key) {
            slot = {key, m_held.size()};
            m_held.push_back(texts);
            m_values.insert(m_values.end(), size_t(2 * m_stride), 0.0f);
            m_known.push_back(0);
            m_next = m_held.size();
            return slot.row;
        }
    }
}

void KnownWidths::rehash(qsizetype rows) {
    // The size stays a power of two, since size - 1 serves as the mask: 600 rows need 1200 slots
    // and get 2048.
    qsizetype n = 1024;
    while (n < 2 * rows)
        n *= 2;
    std::vector<Slot> table(static_cast<size_t>(n));
    const quintptr mask = quintptr(n - 1);
    for (const Slot& s : m_slots)
        if (s.key) {
            quintptr at = slotOf(s.key) & mask;
            while (table[at].key)
                at = (at + 1) & mask;
            table[at] = s;
        }
    m_slots = std::move(table);
}

// ---------------------------------------------------------------------------

ColumnMeasure::ColumnMeasure(const Rows& rows, int maxDrawn) : m_rows(rows), m_maxDrawn(maxDrawn) {}

ColumnMeasure::~ColumnMeasure() = default;

void ColumnMeasure::SetColumnCount(int n) {
    m_whole.resize(n);
    // The memo is not touched here; Measure's call to reserve empties it if the count differs.
    m_widest.fill(-1, n);
}

void ColumnMeasure::SetFont(const QFont& font) {
    // m_fontSet lets the first call through even when the font equals the default one in m_font.
    if (m_fontSet && font == m_font)
        return;
    m_fontSet = true;
    m_font = font;
    m_fontKept = TextWidths::Keep(font);
    m_widest.fill(-1);
    m_known.clear();
}

void ColumnMeasure::SetWhole(int col, bool whole) {
    if (col < 0 || col >= m_whole.size())
        return;
    m_whole[col] = whole;
    m_widest[col] = -1;
}

void ColumnMeasure::Forget(int col) {
    if (col >= 0 && col < m_widest.size())
        m_widest[col] = -1;
}

void ColumnMeasure::MeasureColumns(const QVector<int>& cols, const Remember& remember) {
    QVector<int> unknown;
    for (int c : cols)
        if (Whole(c) && m_widest[c] < 0)
            unknown << c;
    if (unknown.isEmpty())
        return;
    // An empty list measures as 0, not -1, so its columns count as known and are not read again at
    // each call.
    const QVector<double> widths = Measure(unknown, 0, m_rows.count() - 1, remember);
    for (int k = 0; k < unknown.size(); ++k)
        m_widest[unknown[k]] = widths[k];
}

// Only columns already known can be brought up to date from the new rows alone; one at -1 will be
// read whole anyway. A known column that is hidden goes back to -1, as its old width says nothing
// of the new rows.
void ColumnMeasure::RowsAdded(int first, int last, const std::function<bool(int col)>& shown, const Remember& remember) {
    QVector<int> known;
    for (int c = 0; c < m_widest.size(); ++c)
        if (Whole(c) && m_widest[c] >= 0) {
            if (shown(c))
                known << c;
            else
                m_widest[c] = -1;
        }
    const QVector<double> added = Measure(known, first, last, remember);
    for (int k = 0; k < known.size(); ++k)
        m_widest[known[k]] = std::max(m_widest[known[k]], added[k]);
}

// The 0 left when all rows go counts as known, so RowsAdded then needs to measure just the rows
// that come in.
void ColumnMeasure::RowsGoing(bool all) {
    for (int c = 0; c < m_widest.size(); ++c)
        if (Whole(c))
            m_widest[c] = all ? 0 : -1;
}

// With the widest at 80, a cell going from 50 to 90 makes it 90, one going from 80 to 60 makes it
// -1 as another cell may or may not be as wide, and one going from 50 to 60 changes nothing.
bool ColumnMeasure::CellChanging(int row, int col, const QString& before, const QString& after) {
    if (!Whole(col) || m_widest[col] < 0 || m_rows.freeText(row, col))
        return false;
    QFont f = m_font;
    f.setBold(m_rows.bold(row, col));
    TextWidths widths(f);
    const auto width = [&](const QString& text) { return widths.Widest(BoundedText(text, m_maxDrawn)); };
    double& widest = m_widest[col];
    const double now = width(after);
    // The widest may have come from the memo, rounded up to a float, so the old width is rounded
    // the same way; compared as it is, the widest cell could seem narrower than itself.
    if (now > widest)
        widest = now;
    else if (now < widest && KnownWidths::atLeast(width(before)) >= widest)
        widest = -1;
    else
        return false;
    return true;
}

namespace {
// Each of most made v's where that is more.
void raiseEach(float* __restrict most, const float* __restrict v, int count) {
    for (int j = 0; j < count; ++j)
        most[j] = v[j] > most[j] ? v[j] : most[j];
}
}  // namespace

QVector<double> ColumnMeasure::Measure(const QVector<int>& cols, int first, int last, const Remember& remember) {
    const int n = int(cols.size());
    const int columns = int(m_whole.size());
    first = std::max(0, first);
    last = std::min(last, m_rows.count() - 1);
    if (n == 0 || last < first || columns <= 0)
        return QVector<double>(n, 0);

    // Rows once shown and long gone are not kept for ever: a few times the most rows shown.
    m_mostRows = std::max(m_mostRows, m_rows.count());
    // Emptied only here, before any row index is taken: rowKnown keeps indexes into the memo until
    // the end of the call. With at most 500 rows seen, that happens above 4096 remembered.
    if (m_known.size() > 4 * std::max(1024, m_mostRows))
        m_known.clear();
    const auto inView = [&](int r) { return r >= remember.viewFirst && r <= remember.viewLast; };
    // The rows both read and in view: rows 0 to 99 with 20 to 39 in view give 20, and the default
    // empty view gives 0.
    const qsizetype shown = std::max(0, std::min(last, remember.viewLast) - std::max(first, remember.viewFirst) + 1);
    m_known.reserve(std::min(qsizetype(last - first + 1), shown + std::max(0, remember.more)), columns);

    // A deque, because adding to its end leaves the earlier strings where they are, and asDrawn
    // hands out pointers to them.
    std::deque<QString> drawn;
    TextWidths regular(m_font);
    std::optional<TextWidths> bold;
    const auto boldWidths = [&] {
        if (!bold) {
            QFont f = m_font;
            f.setBold(true);
            bold.emplace(f);
        }
        return &*bold;
    };
    // A text as it is drawn.
    const auto asDrawn = [&](const QString* text) -> const QString* {
        if (text->size() <= m_maxDrawn)
            return text;
        drawn.push_back(BoundedText(*text, m_maxDrawn));
        return &drawn.back();
    };
    // One pass over the rows for every column: of each column, the widest cell measured
    // (exact) and the most a cell takes (upper), read from what is known of a row remembered,
    // else from its characters' advances added up: only a cell that could be wider than the
    // widest measured yet is measured. Bold cells are measured in bold and not kept, nor are
    // the cells of rows not remembered; cells of free text are not measured.
    quint64 wanted = 0;   // the columns measured, as a row's known cells; none beyond 64
    for (int col : cols)
        wanted |= col < 64 ? quint64(1) << col : ~quint64(0);
    // What the cells take at the most, then what the cells measured take, column by column,
    // laid out as a row's known cells are.
    std::vector<float> most(size_t(2 * columns), 0.0f);
    float* const upper = most.data();
    float* const exact = upper + columns;
    std::vector<double> measured(size_t(n), 0);   // of cells not kept
    std::vector<qsizetype> rowKnown(size_t(last - first + 1), -1);
    int more = remember.more;
    for (int r = first; r <= last; ++r) {
        const QStringList& texts = m_rows.texts(r);
        // A row is remembered where it shows, and a few more.
        bool remembered = inView(r);
        // Rows in view do not use up `more`, so they are remembered however many others came
        // before them.
        if (!remembered && more > 0) {
            --more;
            remembered = true;
        }
        const qsizetype i = remembered ? m_known.of(texts) : -1;
        rowKnown[size_t(r - first)] = i;
        const quint64 marked = m_rows.marked(r);
        // The cells kept of a known row: all but those of free text and bold ones.
        quint64 none = 0;
        // This reference and the two pointers below lead into the memo's vectors, which may move
        // when a row is added, so they are taken afresh after each call to of.
        quint64& known = i >= 0 ? m_known.known(i) : none;
        float* const keptUpper = i >= 0 ? m_known.upper(i) : nullptr;
        float* const keptExact = i >= 0 ? m_known.exact(i) : nullptr;
        const quint64 kept = i >= 0 ? wanted & ~marked : 0;
        // Every wanted cell is known, so the row's texts need no reading. Both halves are raised
        // in one run, since upper and exact lie side by side here as in the memo; columns not
        // asked for are raised too, but not read afterwards.
        if (i >= 0 && kept == wanted && (known & wanted) == wanted) {
            raiseEach(upper, keptUpper, 2 * columns);
            continue;
        }
        for (int k = 0; k < n; ++k) {
            const int col = cols[k];
            const quint64 bit = col < 64 ? quint64(1) << col : 0;
            if (kept & known & bit) {
                upper[col] = std::max(upper[col], keptUpper[col]);
                exact[col] = std::max(exact[col], keptExact[col]);
                continue;
            }
            if (col >= texts.size() || texts.at(col).isEmpty()) {
                if (kept & bit) {
                    keptUpper[col] = keptExact[col] = 0;
                    known |= bit;
                }
                continue;
            }
            bool inBold = false;
            // The marks cover columns below 64 only; from there on, each cell has to be asked
            // about.
            if (!(kept & bit) && (!bit || (marked & bit))) {
                if (m_rows.freeText(r, col))
                    continue;
                inBold = m_rows.bold(r, col);
            }
            const QString* text = asDrawn(&texts.at(col));
            TextWidths* widths = inBold ? boldWidths() : &regular;
            // Measured only where it could be wider than the widest measured yet.
            const double bound = widths->Bound(*text);
            // A negative bound rules nothing out, so the cell is measured. Otherwise a bound of 48
            // against a widest of 50 is enough: the memo keeps 48 as upper and 0 as exact, which
            // marks the cell as not measured.
            if (bound >= 0 && bound <= std::max(measured[size_t(k)], double(exact[col]))) {
                if (kept & bit) {
                    keptUpper[col] = KnownWidths::atLeast(bound);
                    keptExact[col] = 0;
                    known |= bit;
                    upper[col] = std::max(upper[col], keptUpper[col]);
                }
                continue;
            }
            const double width = widths->Widest(*text);
            if (kept & bit) {
                keptUpper[col] = keptExact[col] = KnownWidths::atLeast(width);
                known |= bit;
                upper[col] = std::max(upper[col], keptUpper[col]);
                exact[col] = std::max(exact[col], keptExact[col]);
            } else {
                measured[size_t(k)] = std::max(measured[size_t(k)], width);
            }
        }
    }
    // A column whose widest cell is not measured yet (the rows known bring what their cells
    // could take): the cells that could be wider than the widest measured are measured, kept
    // for next time, the one that could be widest first; in a column of figures, it is.
    QVector<double> out(n, 0);
    for (int k = 0; k < n; ++k) {
        const int col = cols[k];
        double widest = std::max(measured[size_t(k)], double(exact[col]));
        // Rows not remembered were settled in the first pass. An exact width below upper means
        // that only a bound is known, and one no greater than the widest cannot change the result.
        const auto unmeasured = [&](int r) {
            const qsizetype i = rowKnown[size_t(r - first)];
            return i >= 0 && (m_known.known(i) >> col & 1) && m_known.upper(i)[col] > widest &&
                   m_known.exact(i)[col] < m_known.upper(i)[col];
        };
        const auto measure = [&](int r) {
            const qsizetype i = rowKnown[size_t(r - first)];
            const QStringList& texts = m_rows.texts(r);
            const QString* text = col < texts.size() && !texts.at(col).isEmpty() ? asDrawn(&texts.at(col)) : nullptr;
            const double width = text ? regular.Widest(*text) : 0;
            // This makes upper and exact equal, so unmeasured turns false for the row and the loop
            // below does not measure it again.
            m_known.setWidth(i, col, width);
            widest = std::max(widest, width);
        };
        // Say the widest measured is 50 and remembered bounds are 62, 60 and 55. The cell at 62 is
        // measured first; if it draws 58 wide, the one at 60 is measured too and the one at 55 is
        // skipped. The test of col also keeps the shift in unmeasured below 64.
        if (col < 64 && upper[col] > widest) {
            int most = -1;
            for (int r = first; r <= last; ++r)
                if (unmeasured(r) && (most < 0 || m_known.upper(rowKnown[size_t(r - first)])[col] >
                                                       m_known.upper(rowKnown[size_t(most - first)])[col]))
                    most = r;
            if (most >= 0)
                measure(most);
            for (int r = first; r <= last; ++r)
                if (unmeasured(r))
                    measure(r);
        }
        out[k] = widest;
    }
    return out;
}

#pragma once
// The measure of a table's columns, for a list on screen and for its print: how wide a column
// of texts draws (its widest line); how wide each whole column of a list is (figures, tickers,
// dates, whose cells show whole), found among all its rows by their characters' advances and
// measured as drawn only where a cell could be the widest; what a list remembers of its rows'
// cells, so that rows listed again (at each key typed into a search) are not read again; the
// widths a width text gives; and those widths fitted so that whole cells show whole.

#include "ColumnFit.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <QVector>

#include <climits>
#include <functional>
#include <memory>
#include <vector>

// The width of the widest line of `count` texts drawn in font, lines ending at each line
// break; textAt(i) gives text i (null: no text), and the texts must stay put during the
// call. Quick over a long list of figures: a line of plain characters is summed from their
// advances and their kerning, any other is measured as drawn, each distinct one once, and a
// text that cannot be wider than the widest met is not measured; what it measures of a font
// is remembered for the next call.
double WidestLineWidth(const QFont& font, qsizetype count, const std::function<const QString*(qsizetype)>& textAt);

namespace columnmeasure {

// The widths a width text gives `count` columns in `avail` pixels: entries separated by
// commas, each pixels ("30"), a percentage of avail ("20%") or a share of what the others
// leave ("*", "2*"); a missing or empty entry is "*". The last share takes what the shares
// rounded away, so that they fill avail exactly.
QVector<int> WidthsOfText(const QString& text, int count, int avail);

// The columns' widths fitted to avail so that whole columns take their need: with their
// headings whole (their comfort) while the others can make room for them, else their cells
// alone. False where the whole columns are wider than avail even so.
bool FitWhole(QVector<columnfit::Column>& columns, int avail);

}  // namespace columnmeasure

// What is known of the widths of the cells of rows met before, found by the address of the
// rows' texts: a row filled again shares its texts with the one met before (the rows of a
// search come from the same list each time), and the memo holds those texts, so that no other
// row takes their address while it is known. Rows come again in the order they came before,
// less some: each is looked for first after the one found last, and only then by its address.
class KnownWidths {
public:
    // Room for `rows` more rows of `columns` cells; other columns than before forget all.
    void reserve(qsizetype rows, int columns);
    // The row known of texts, found or made; -1 for a row without texts, and with more than
    // 64 columns.
    qsizetype of(const QStringList& texts) {
        if (m_next < m_held.size() && std::as_const(m_held)[m_next].constData() == texts.constData())
            return m_next++;
        return find(texts);
    }
    // Of row i: what each cell takes at the most (its width where measured, else what its
    // characters' advances tell), its width where measured (else 0), and which cells are known.
    float* upper(qsizetype i) { return m_values.data() + i * 2 * m_stride; }
    float* exact(qsizetype i) { return upper(i) + m_stride; }
    quint64& known(qsizetype i) { return m_known[size_t(i)]; }
    // A width or bound kept as a float, never below it.
    static float atLeast(double w);
    void setWidth(qsizetype i, int col, double width) {
        upper(i)[col] = exact(i)[col] = atLeast(width);
        known(i) |= quint64(1) << col;
    }
    qsizetype size() const { return m_held.size(); }
    void clear();

private:
    struct Slot {
        const void* key = nullptr;
        qsizetype row = 0;
    };
    qsizetype find(const QStringList& texts);
    void rehash(qsizetype rows);   // slots for at least twice `rows`
    std::vector<Slot> m_slots;     // open addressing, at most half full
    std::vector<float> m_values;   // 2 m_stride a row
    std::vector<quint64> m_known;  // a row
    QVector<QStringList> m_held;   // each row's texts, in the order they came
    int m_stride = 0;
    qsizetype m_next = 0;          // the row after the one found last
};

// The widest cell of each whole column of a list, measured as its cells change and kept until
// they do: a new row is measured alone, a new text against the widest, and a column is read
// again only where its widest cell may have gone. Every row is read, each cell by its
// characters' advances added up, and only the cells that could be wider than the widest
// measured yet are measured as drawn: a long list opening shows at once at the widths it
// keeps. Which rows' cells are remembered for the next reading the caller says: a list opening,
// those it shows and a few more.
class ColumnMeasure {
public:
    // What the measure reads of a list's rows.
    class Rows {
    public:
        virtual int count() const = 0;
        virtual const QStringList& texts(int row) const = 0;
        // The cells of a row, by column below 64, that are drawn in bold or hold free text.
        virtual quint64 marked(int row) const = 0;
        virtual bool bold(int row, int col) const = 0;
        // A cell of free text is cut to its column rather than widening it: not measured.
        virtual bool freeText(int row, int col) const = 0;

    protected:
        ~Rows() = default;
    };
    // The rows to remember among those read: those from viewFirst to viewLast (the rows shown),
    // and `more` besides; all of them by default.
    struct Remember {
        int viewFirst = 0, viewLast = -1;
        int more = INT_MAX;
    };

    // Texts longer than maxDrawn characters are measured as drawn: cut to that many.
    ColumnMeasure(const Rows& rows, int maxDrawn);
    ~ColumnMeasure();

    // The columns (those added not whole; every widest forgotten), and the font the cells are
    // drawn in: another font forgets what was measured in the one before.
    void SetColumnCount(int n);
    void SetFont(const QFont& font);
    bool Whole(int col) const { return col >= 0 && col < m_whole.size() && m_whole[col]; }
    void SetWhole(int col, bool whole);
    bool AnyWhole() const { return m_whole.contains(true); }

    // The width of the widest text of a whole column, -1 while it is to be measured.
    double Widest(int col) const { return m_widest.value(col, -1); }
    // A whole column measured again when next asked.
    void Forget(int col);
    // Of each whole column of cols, the widest text, measured where it is not known.
    void MeasureColumns(const QVector<int>& cols, const Remember& remember);
    // Rows first to last added: the whole columns known measured among them alone; shown
    // holds whether a column is shown (one that is not is measured when it shows).
    void RowsAdded(int first, int last, const std::function<bool(int col)>& shown, const Remember& remember);
    // Rows going: the widest may go with them; with all of them, nothing is left to measure.
    void RowsGoing(bool all);
    // A cell's text about to change from before to after: the column's widest follows without
    // reading the column again, unless the cell was the widest. False when nothing changes.
    bool CellChanging(int row, int col, const QString& before, const QString& after);
    // The widest texts of cols among rows first to last, remembering the rows of `remember`.
    QVector<double> Measure(const QVector<int>& cols, int first, int last, const Remember& remember);
    // How many rows' cells are remembered.
    qsizetype Remembered() const { return m_known.size(); }

private:
    const Rows& m_rows;
    const int m_maxDrawn;
    QVector<bool> m_whole;
    QVector<double> m_widest;   // per column; -1: to be measured
    QFont m_font;
    bool m_fontSet = false;
    std::shared_ptr<const void> m_fontKept;   // its measures, while the measure lives
    KnownWidths m_known;
    int m_mostRows = 0;
};

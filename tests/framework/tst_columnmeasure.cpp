// The measure of a list's whole columns alone: the widest cell of each column as the list
// draws it, whichever rows it remembers, and what it remembers of them.
#include "TestMain.h"

#include "framework/ColumnMeasure.h"
#include "framework/Values.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <numeric>

namespace {
constexpr int kMaxDrawn = 40;

// Rows of texts, some cells in bold, some of free text.
struct TableRows : ColumnMeasure::Rows {
    QVector<QStringList> rows;
    QSet<QPair<int, int>> boldCells, freeCells;   // (row, column)
    int count() const override { return int(rows.size()); }
    const QStringList& texts(int row) const override { return rows[row]; }
    quint64 marked(int row) const override {
        quint64 m = 0;
        for (const auto& cells : {boldCells, freeCells})
            for (const QPair<int, int>& c : cells)
                if (c.first == row && c.second < 64)
                    m |= quint64(1) << c.second;
        return m;
    }
    bool bold(int row, int col) const override { return boldCells.contains({row, col}); }
    bool freeText(int row, int col) const override { return freeCells.contains({row, col}); }
};

QFont listFont() {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(13);
    return f;
}

// The widest line of a column's cells as drawn, each measured alone: in whole pixels (as the
// list draws) and exactly.
struct Drawn {
    int pixels = 0;
    double exact = 0;
};
Drawn drawnWidest(const TableRows& t, int col) {
    Drawn d;
    for (int r = 0; r < t.count(); ++r) {
        if (col >= t.rows[r].size() || t.freeText(r, col))
            continue;
        QFont f = listFont();
        f.setBold(t.bold(r, col));
        const QFontMetrics fm(f);
        const QFontMetricsF fmf(f);
        for (const QString& line : BoundedText(t.rows[r][col], kMaxDrawn).split(QRegularExpression("[\r\n]"))) {
            d.pixels = qMax(d.pixels, fm.horizontalAdvance(line));
            d.exact = qMax(d.exact, fmf.horizontalAdvance(line));
        }
    }
    return d;
}

// Of each column, the measure no narrower than any cell drawn, and wider only by a fraction.
void verifyWidest(const TableRows& t, const QVector<double>& measured, const QString& what) {
    for (int col = 0; col < measured.size(); ++col) {
        const Drawn d = drawnWidest(t, col);
        QVERIFY2(qCeil(measured[col]) >= d.pixels && measured[col] <= d.exact + 0.5,
                 qPrintable(QString("%1, column %2: %3 against %4").arg(what).arg(col).arg(measured[col]).arg(d.exact)));
    }
}

QVector<int> allColumns(int n) {
    QVector<int> cols(n);
    std::iota(cols.begin(), cols.end(), 0);
    return cols;
}
}  // namespace

class TestColumnMeasure : public QObject {
    Q_OBJECT
private slots:
    void widestAsDrawn_data();
    void widestAsDrawn();
    void remembersWhatItIsAskedTo();
};

// Each column's widest cell agrees with measuring every cell as it is drawn, whether the list
// remembers every row, none, or those it shows and a few more, and again when it reads the
// rows it remembered.
void TestColumnMeasure::widestAsDrawn_data() {
    QTest::addColumn<QVector<QStringList>>("rows");
    QTest::addColumn<QList<QPoint>>("bold");   // (column, row)
    QTest::addColumn<QList<QPoint>>("free");
    const QList<QPoint> none;
    QVector<QStringList> growing;
    for (int i = 0; i < 500; ++i)
        growing.push_back({QString("T%1").arg(i), QString::number(i * 37 % 1000) + ".25", QString("%1/1/2024").arg(1 + i % 12)});
    growing.back() = {"WWWWWWWW.XX", "98765432109.25", "12/31/2024"};
    QTest::newRow("widest last") << growing << none << none;
    QVector<QStringList> first = growing;
    std::swap(first.front(), first.back());
    QTest::newRow("widest first") << first << none << none;
    // Figures and tickers whose neighbours a font kerns: their characters' advances tell more
    // than they take.
    QTest::newRow("kerned") << QVector<QStringList>{{"AVAVAV", "1111.11", "11/11/2011"}, {"WAWA", "7777.77", "7/7/2017"},
                                                    {"LTLT", "1111.17", "1/11/2011"}}
                            << none << none;
    // A bold cell is measured in bold; a cell of free text is not measured.
    QTest::newRow("bold and free text") << QVector<QStringList>{{"IBM", "12.50", "1/1/2024"}, {"IBM", "12.50", "1/1/2024"},
                                                                {"MMMMMMMMMMMM", "99999999.99", "12/12/2024"}}
                                        << QList<QPoint>{{0, 1}, {1, 1}} << QList<QPoint>{{0, 2}, {1, 2}};
    // Rows still empty, and rows of fewer cells than the columns.
    QTest::newRow("empty rows") << QVector<QStringList>{{}, {"IBM", "12.50"}, {}, {"KO"}, {"", "", "3/5/2010"}, {}}
                                << none << none;
    // Lines, small letters, letters beyond ASCII, and texts longer than any cell shows.
    QTest::newRow("lines and letters") << QVector<QStringList>{{"ab\r\nWWW", "Soci\u00e9t\u00e9", "fi ffi"},
                                                               {"x", QString(3000, '8'), "\u05e9\u05dc\u05d5\u05dd"},
                                                               {"AVA\nV", "12.5\r\n-3.04\r\n170.2", QString(50, 'W')}}
                                       << none << none;
}

void TestColumnMeasure::widestAsDrawn() {
    QFETCH(QVector<QStringList>, rows);
    QFETCH(QList<QPoint>, bold);
    QFETCH(QList<QPoint>, free);
    const int n = int(rows.size());
    struct Way {
        const char* name;
        ColumnMeasure::Remember remember;
    };
    const Way ways[] = {{"every row remembered", {}},
                        {"none remembered", {0, -1, 0}},
                        {"two shown and one more", {n / 2, n / 2 + 1, 1}}};
    for (const Way& way : ways) {
        TableRows t;
        t.rows = rows;
        for (const QPoint& p : bold) t.boldCells.insert({p.y(), p.x()});
        for (const QPoint& p : free) t.freeCells.insert({p.y(), p.x()});
        ColumnMeasure measure(t, kMaxDrawn);
        measure.SetColumnCount(3);
        measure.SetFont(listFont());
        verifyWidest(t, measure.Measure(allColumns(3), 0, n - 1, way.remember), way.name);
        // Read again, from what it remembers of the rows.
        verifyWidest(t, measure.Measure(allColumns(3), 0, n - 1, way.remember), QString(way.name) + ", again");
        // Every second row listed again (a search): their own widest, not the one they had.
        QVector<QStringList> some;
        for (int r = 0; r < n; r += 2) some << t.rows[r];
        const QVector<QStringList> all = t.rows;
        t.rows = some;
        t.boldCells.clear();
        t.freeCells.clear();
        verifyWidest(t, measure.Measure(allColumns(3), 0, int(some.size()) - 1, {}), QString(way.name) + ", every second");
        t.rows = all;
        verifyWidest(t, measure.Measure(allColumns(3), 0, n - 1, {}), QString(way.name) + ", all again");
    }
}

// A list opening remembers the rows it shows and the few more it is asked to, whatever it
// measures; a list shown, every row it reads; a row without texts, none.
void TestColumnMeasure::remembersWhatItIsAskedTo() {
    TableRows t;
    for (int i = 0; i < 3000; ++i)
        t.rows.push_back({QString("T%1").arg(i), QString::number(i) + ".5"});
    t.rows[2999] = {"WWWWWWWWWWWWWW", "999999999.5"};
    t.rows[1500] = QStringList();
    ColumnMeasure measure(t, kMaxDrawn);
    measure.SetColumnCount(2);
    measure.SetFont(listFont());
    measure.SetWhole(0, true);
    measure.SetWhole(1, true);
    measure.MeasureColumns({0, 1}, {100, 119, 30});
    QCOMPARE(measure.Remembered(), qsizetype(50));
    const Drawn ticker = drawnWidest(t, 0), figure = drawnWidest(t, 1);
    QVERIFY(qCeil(measure.Widest(0)) >= ticker.pixels && measure.Widest(0) <= ticker.exact + 0.5);
    QVERIFY(qCeil(measure.Widest(1)) >= figure.pixels && measure.Widest(1) <= figure.exact + 0.5);
    // Measured again, every row remembered but the one without texts.
    measure.Forget(0);
    measure.MeasureColumns({0, 1}, {});
    QCOMPARE(measure.Remembered(), qsizetype(2999));
    QVERIFY(qCeil(measure.Widest(0)) >= ticker.pixels && measure.Widest(0) <= ticker.exact + 0.5);
}

ARBELO_TEST(TestColumnMeasure)
#include "tst_columnmeasure.moc"

// The list box: column widths, tags, checks, in-place editing, sorting, selection,
// folders and custom cell painting.
#include "TestMain.h"

#include "framework/Graphics.h"
#include "framework/ListBox.h"
#include "framework/Window.h"
#include "Waiting.h"

#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QScrollBar>
#include <QLineEdit>
#include <QtTest>

namespace {
struct ListFixture {
    Window w;
    ListBox* lb;
    explicit ListFixture(int columns = 3) {
        lb = new ListBox(&w, "lbStocks");
        // No frame, so the list's inside is exactly its width.
        lb->setFrameShape(QFrame::NoFrame);
        lb->SetBounds(0, 0, 300, 200);
        lb->SetColumnCount(columns);
        w.SetSize(320, 220);
    }
    void fill(const QList<QStringList>& rows) {
        for (const QStringList& r : rows)
            lb->AddRow(r);
    }
    QLineEdit* editor() const { return lb->findChild<QLineEdit*>(); }
    int rowOf(const QString& first) const {
        for (int r = 0; r < lb->ListCount(); ++r)
            if (lb->Cell(r, 0) == first)
                return r;
        return -1;
    }
};
}

class TestListBox : public QObject {
    Q_OBJECT
private slots:
    void columnWidths_data();
    void columnWidths();
    void columnsTakeWhatTheyNeed_data();
    void columnsTakeWhatTheyNeed();
    void widthsFollowResize();
    void wholeColumnsShowWhole_data();
    void wholeColumnsShowWhole();
    void wholeColumnsFollowTheirCells();
    void refillPaintsOnce();
    void longListPaintsAtTheWidthsItKeeps_data();
    void longListPaintsAtTheWidthsItKeeps();
    void widestCellMatchesEachCell_data();
    void widestCellMatchesEachCell();
    void cellsTagsAndChecks();
    void editEndsWithReturnTabOrFocus_data();
    void editEndsWithReturnTabOrFocus();
    void editThroughUpdateRows_data();
    void editThroughUpdateRows();
    void clicksEditAndCheck();
    void sorting();
    void headerClickSorts();
    void listIndex();
    void folders();
    void cellPainting();
    void selectedRowStaysLegible_data();
    void selectedRowStaysLegible();
    void decimalAlignment();
    void headings();
    void narrowHeadingShowsItsStart_data();
    void narrowHeadingShowsItsStart();
    void rowDragReorders();
};

void TestListBox::columnWidths_data() {
    QTest::addColumn<QString>("widths");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("pixels, star, percent") << "30,*,20%" << 3 << QList<int>{30, 210, 60};
    QTest::newRow("shares") << "*,2*" << 2 << QList<int>{100, 200};
    QTest::newRow("missing entries are stars") << "50" << 3 << QList<int>{50, 125, 125};
    QTest::newRow("percent only") << "10%,10%" << 2 << QList<int>{30, 30};
    QTest::newRow("empty") << "" << 4 << QList<int>{75, 75, 75, 75};
    QTest::newRow("blanks and share") << " 40 , 3* , * " << 3 << QList<int>{40, 195, 65};
    QTest::newRow("wider than the list") << "200,200,*" << 3 << QList<int>{200, 200, 0};
    QTest::newRow("rounding goes to the last star") << "*,*,*" << 3 << QList<int>{100, 100, 100};
    QTest::newRow("uneven thirds") << "1,*,*,*" << 4 << QList<int>{1, 99, 99, 101};
}

void TestListBox::columnWidths() {
    QFETCH(QString, widths);
    QFETCH(int, columns);
    QFETCH(QList<int>, expected);
    ListFixture f(columns);
    f.w.show();
    QCOMPARE(f.lb->viewport()->width(), 300);
    f.lb->SetColumnWidths(widths);
    QCOMPARE(f.lb->ColumnWidths(), widths);
    QList<int> got;
    for (int c = 0; c < columns; ++c)
        got << f.lb->ColumnWidthActual(c);
    QCOMPARE(got, expected);
}

// A column short of its need takes room from the others' spare; the list keeps its width,
// no giver drops below its own need, and a hidden column stays hidden. Needs that the
// list cannot hold are met all the same, and the list scrolls sideways.
void TestListBox::columnsTakeWhatTheyNeed_data() {
    QTest::addColumn<QString>("widths");
    QTest::addColumn<QList<int>>("needs");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("one short") << "25%,25%,25%,25%" << QList<int>{120, 0, 0, 0} << QList<int>{120, 60, 60, 60};
    QTest::newRow("nothing short") << "25%,25%,25%,25%" << QList<int>{70, 70, 0, 0} << QList<int>{75, 75, 75, 75};
    QTest::newRow("rounding spares a tight giver") << "25%,25%,25%,25%" << QList<int>{0, 0, 74, 85}
                                                   << QList<int>{70, 70, 75, 85};
    // Nothing is cut: the columns are wider than the list, which scrolls sideways.
    QTest::newRow("more need than room") << "25%,25%,25%,25%" << QList<int>{200, 200, 0, 0}
                                         << QList<int>{200, 200, 0, 0};
    QTest::newRow("hidden column") << "50%,0,50%" << QList<int>{200, 50, 0} << QList<int>{200, 0, 100};
}

void TestListBox::columnsTakeWhatTheyNeed() {
    QFETCH(QString, widths);
    QFETCH(QList<int>, needs);
    QFETCH(QList<int>, expected);
    ListFixture f(needs.size());
    f.lb->ColumnMinWidth = [needs](int c) { return needs.value(c); };
    f.w.show();
    f.lb->SetColumnWidths(widths);
    QList<int> got;
    int total = 0;
    for (int c = 0; c < needs.size(); ++c) {
        got << f.lb->ColumnWidthActual(c);
        total += got.last();
    }
    QCOMPARE(got, expected);
    QApplication::processEvents();
    QCOMPARE(f.lb->horizontalScrollBar()->isVisible(), total > 300);
}

namespace {
// Ticker, name and figure columns of 20%, 50% and 30% of 300 pixels, the ticker and the
// figure whole, with headings.
struct WholeFixture : ListFixture {
    WholeFixture() : ListFixture(3) {
        lb->SetHasHeading(true);
        lb->SetInitialValue("Ticker\tName\tValue");
        lb->SetColumnWidths("20%,50%,30%");
        lb->SetColumnWhole(0, true);
        lb->SetColumnWhole(2, true);
    }
    QList<int> widths() const {
        QList<int> w;
        for (int c = 0; c < lb->ColumnCount(); ++c) w << lb->ColumnWidthActual(c);
        return w;
    }
    // Every ticker and figure whole as the list draws it, and the room they take from the
    // list: the columns fill it, or it scrolls as far as they reach.
    void verify() const {
        QApplication::processEvents();
        const QFontMetrics fm(lb->font());
        int total = 0;
        for (int c = 0; c < 3; ++c) {
            total += lb->ColumnWidthActual(c);
            for (int r = 0; c != 1 && r < lb->ListCount(); ++r)
                QVERIFY2(fm.horizontalAdvance(lb->Cell(r, c)) + 6 <= lb->ColumnWidthActual(c),
                         qPrintable(QString("\"%1\" in %2").arg(lb->Cell(r, c)).arg(lb->ColumnWidthActual(c))));
        }
        const int inside = lb->viewport()->width();
        QCOMPARE(lb->horizontalScrollBar()->isVisible(), total > inside);
        QCOMPARE(qMax(total, inside) - inside, lb->horizontalScrollBar()->maximum());
        // A name keeps four letters and an ellipsis.
        QVERIFY(lb->ColumnWidthActual(1) >= fm.horizontalAdvance(QString("WWWW\u2026")) + 6);
    }
};
}  // namespace

// Tickers and figures show whole: their columns take the room their widest cell needs, and
// their headings', from the name, which keeps a few letters; where that is not enough the
// list scrolls sideways. With room to spare, the width text holds.
void TestListBox::wholeColumnsShowWhole_data() {
    QTest::addColumn<QStringList>("tickers");
    QTest::addColumn<QStringList>("figures");
    QTest::addColumn<QString>("heading");   // of the figures
    QTest::addColumn<bool>("asWritten");    // the width text's widths
    QTest::newRow("room to spare") << QStringList{"IBM", "KO"} << QStringList{"12.50", "1,234.56"} << "Value" << true;
    QTest::newRow("a figure of the name's room") << QStringList{"IBM"} << QStringList{"123456789012345.67", "1.00"}
                                                 << "Value" << false;
    QTest::newRow("a long ticker and a figure") << QStringList{"VERYLONGTICKER.X"} << QStringList{"123456789012.50"}
                                                << "Value" << false;
    QTest::newRow("a heading of the name's room") << QStringList{"IBM"} << QStringList{"1.00"}
                                                  << "Market Value of the Holding" << false;
    QTest::newRow("more than the list holds") << QStringList{"IBM"} << QStringList{QString(60, '9') + ".00"} << "Value" << false;
}

void TestListBox::wholeColumnsShowWhole() {
    QFETCH(QStringList, tickers);
    QFETCH(QStringList, figures);
    QFETCH(QString, heading);
    QFETCH(bool, asWritten);
    WholeFixture f;
    f.lb->SetHeading(2, heading);
    for (int r = 0; r < std::max(tickers.size(), figures.size()); ++r)
        f.lb->AddRow({tickers.value(r), "Acme Widgets and Sprockets of the World", figures.value(r)});
    f.w.show();
    f.verify();
    if (asWritten)
        QCOMPARE(f.widths(), (QList<int>{60, 150, 90}));
    else
        QVERIFY(f.lb->ColumnWidthActual(1) < 150);
    // A heading shows whole while the name can give it room.
    const int head = f.lb->horizontalHeader()->fontMetrics().horizontalAdvance(heading) + 6;
    if (head + f.lb->ColumnWidthActual(0) + QFontMetrics(f.lb->font()).horizontalAdvance(QString("WWWW\u2026")) + 6 < 300)
        QVERIFY2(head <= f.lb->ColumnWidthActual(2), qPrintable(QString("%1 in %2").arg(head).arg(f.lb->ColumnWidthActual(2))));
}

// The columns follow their cells as they change, are added and go, and the list's width.
void TestListBox::wholeColumnsFollowTheirCells() {
    WholeFixture f;
    f.fill({{"IBM", "International Business Machines", "120.50"}, {"KO", "Coca-Cola", "61.25"}});
    f.w.show();
    f.verify();
    QCOMPARE(f.widths(), (QList<int>{60, 150, 90}));
    f.lb->SetCell(1, 2, "98765432109876.25");   // wider than its column
    f.verify();
    QVERIFY(f.lb->ColumnWidthActual(2) > 90);
    f.lb->SetCell(1, 2, "61.25");               // the widest shrinks again
    f.verify();
    QCOMPARE(f.widths(), (QList<int>{60, 150, 90}));
    f.lb->AddRow({"GOOGL.XNAS.LONG", "Alphabet", QString(40, '8')});
    f.verify();
    QVERIFY(f.lb->horizontalScrollBar()->isVisible());
    f.lb->SetWidth(900);
    f.verify();
    QVERIFY(!f.lb->horizontalScrollBar()->isVisible());
    f.lb->SetWidth(300);
    f.verify();
    f.lb->RemoveRow(2);
    f.verify();
    QCOMPARE(f.widths(), (QList<int>{60, 150, 90}));
    // Typed over in place: the edit's text is measured too.
    f.lb->SetCellType(0, 2, ListBox::TypeEditable);
    f.lb->EditCell(0, 2);
    QLineEdit* ed = f.editor();
    QVERIFY(ed);
    ed->selectAll();
    QTest::keyClicks(ed, "5555555555555555.55");
    QTest::keyClick(ed, Qt::Key_Return);
    QCOMPARE(f.lb->Cell(0, 2), QString("5555555555555555.55"));
    f.verify();
    QVERIFY(f.lb->ColumnWidthActual(2) > 90);
    // The same with a larger font.
    f.lb->SetTextSize(20);
    f.verify();
}

// A list emptied, filled again with a wider figure and sorted, as after a study is imported,
// is painted once, with the columns that figure takes; the next event paints nothing more. So
// is a list sorted again after its names changed.
void TestListBox::refillPaintsOnce() {
    WholeFixture f;
    f.fill({{"IBM", "International Business Machines", "120.50"}, {"KO", "Coca-Cola", "61.25"}});
    f.lb->SetSortedColumn(1);
    f.w.show();
    QVERIFY(arbelotest::waitExposed(&f.w));
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    const int before = f.lb->ColumnWidthActual(2);
    // The width of the figures' column at each paint of the rows.
    struct Paints : QObject {
        ListBox* lb = nullptr;
        QList<int> widths;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint)
                widths << lb->ColumnWidthActual(2);
            return false;
        }
    } paints;
    paints.lb = f.lb;
    f.lb->viewport()->installEventFilter(&paints);
    f.lb->DeleteAllRows();
    f.lb->AddRows({{"KO", "Coca-Cola", "98765432109876.25"}, {"IBM", "International Business Machines", "120.50"}});
    f.lb->Sort();
    QApplication::processEvents();
    QCOMPARE(paints.widths.size(), 1);
    QVERIFY2(paints.widths.first() > before, qPrintable(QString("%1, before %2").arg(paints.widths.first()).arg(before)));
    QApplication::processEvents();
    QCOMPARE(paints.widths.size(), 1);
    f.verify();
    f.lb->SetCell(0, 1, "Zenith Cola");
    f.lb->Sort();
    QCOMPARE(f.lb->Cell(0, 0), QString("IBM"));
    QApplication::processEvents();
    QApplication::processEvents();
    QCOMPARE(paints.widths.size(), 2);
}

// A list of 10,000 rows whose widest ticker and figure lie far down, shown for the first time,
// paints at once at the widths it keeps: a second later, every event and timer run, they are
// the same within a pixel; and no ticker or figure on screen is cut at any paint, the widest
// brought into view too.
void TestListBox::longListPaintsAtTheWidthsItKeeps_data() {
    // The rows of the widest figure and the widest ticker; -1: the first row past the screen.
    QTest::addColumn<int>("figureRow");
    QTest::addColumn<int>("tickerRow");
    QTest::newRow("figure last, ticker past the screen") << 9999 << -1;
    QTest::newRow("ticker last, figure past the screen") << -1 << 9998;
    QTest::newRow("past the rows first read") << 600 << 601;
}

void TestListBox::longListPaintsAtTheWidthsItKeeps() {
    QFETCH(int, figureRow);
    QFETCH(int, tickerRow);
    WholeFixture f;
    // Each paint of the rows: the columns' widths, and the cells shown cut by them.
    struct Paints : QObject {
        ListBox* lb = nullptr;
        QList<QList<int>> widths;
        QStringList cut;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() != QEvent::Paint)
                return false;
            QList<int> now;
            for (int c = 0; c < lb->ColumnCount(); ++c)
                now << lb->ColumnWidthActual(c);
            widths << now;
            const QFontMetrics fm(lb->font());
            const int first = lb->rowAt(0), bottom = lb->rowAt(lb->viewport()->height() - 1);
            const int last = bottom < 0 ? lb->ListCount() - 1 : bottom;
            for (int r = qMax(0, first); first >= 0 && r <= last; ++r)
                for (int c : {0, 2})
                    if (fm.horizontalAdvance(lb->Cell(r, c)) + 6 > lb->ColumnWidthActual(c))
                        cut << QString("%1 in %2").arg(lb->Cell(r, c)).arg(lb->ColumnWidthActual(c));
            return false;
        }
    } paints;
    paints.lb = f.lb;
    f.lb->viewport()->installEventFilter(&paints);
    const int pastScreen = f.lb->height() / f.lb->DefaultRowHeight();
    figureRow = figureRow < 0 ? pastScreen : figureRow;
    tickerRow = tickerRow < 0 ? pastScreen : tickerRow;
    QVector<QStringList> rows;
    for (int i = 0; i < 10000; ++i)
        rows.push_back({QString("T%1").arg(i), "Acme", QString::number(i % 97) + ".25"});
    rows[figureRow][2] = "98765432109876.25";
    rows[tickerRow][0] = "WWWWWWWWWW.XX";
    f.lb->AddRows(rows);
    f.w.show();
    QVERIFY(arbelotest::waitExposed(&f.w));
    QTRY_VERIFY(!paints.widths.isEmpty());
    const QList<int> first = paints.widths.first();
    QTest::qWait(1000);
    const auto same = [&] {
        for (int c = 0; c < f.lb->ColumnCount(); ++c)
            if (qAbs(f.lb->ColumnWidthActual(c) - first[c]) > 1)
                return false;
        return true;
    };
    QVERIFY2(same(), qPrintable(QString("first painted %1, %2, %3; now %4, %5, %6").arg(first[0]).arg(first[1]).arg(first[2])
                                    .arg(f.lb->ColumnWidthActual(0)).arg(f.lb->ColumnWidthActual(1)).arg(f.lb->ColumnWidthActual(2))));
    // The widest scrolled to.
    for (int row : {figureRow, tickerRow}) {
        f.lb->SetScrollPosition(row);
        const auto shown = [&] {
            const int top = f.lb->rowAt(0), bottom = f.lb->rowAt(f.lb->viewport()->height() - 1);
            return top >= 0 && top <= row && row <= (bottom < 0 ? f.lb->ListCount() - 1 : bottom);
        };
        QTRY_VERIFY(shown());
        QTest::qWait(50);
    }
    QVERIFY(same());
    QVERIFY2(paints.cut.isEmpty(), qPrintable(paints.cut.join(", ")));
    f.verify();
}

void TestListBox::widestCellMatchesEachCell_data() {
    QTest::addColumn<QStringList>("cells");
    QTest::newRow("figures") << QStringList{"12.5\r\n-3.04\r\n170.2", "9.99", "1,234.50%", "-100.0"};
    // Figures, dates and tickers whose neighbours a font kerns ("11", "AV"), summed with it.
    QTest::newRow("kerned figures") << QStringList{"1111.11", "11/11/2011", "71.17%", "$1,111,111.11", "AVTY.L", "WAV-17"};
    // Letter pairs a font may kern, and text it must shape.
    QTest::newRow("kerned letters") << QStringList{"AVAVAVAV", "WAWAWA", "To Ty Yo", "LT"};
    // Letters a font kerns, whose advances add up to more than a wider line's after them.
    QTest::newRow("kerned before wider") << QStringList{"AVAVAVAV", "BBBBBBB."};
    // Letters a font kerns as neighbours, standing apart: only neighbours are kerned.
    QTest::newRow("kerned letters apart") << QStringList{"A x V x T o", "AxVxAxV\r\nAV", "Y.o T,o", "AAAAAAAAAAAAV"};
    QTest::newRow("shaped text") << QStringList{"Société Générale", "\u00c5ngstr\u00f6m\r\nffi", "\u05e9\u05dc\u05d5\u05dd"};
}

// The quick widest-cell measure agrees with measuring every cell as it is drawn.
void TestListBox::widestCellMatchesEachCell() {
    QFETCH(QStringList, cells);
    ListFixture f(2);
    for (const QString& c : cells)
        f.lb->AddRow({QStringLiteral("x"), c});
    int each = 0;
    for (const QString& c : cells)
        each = qMax(each, f.lb->CellWidthFor(1, c));
    const int widest = f.lb->WidestCellWidth(1);
    // Never narrower than a cell, and at most the pixel a fraction rounds up to wider.
    QVERIFY2(widest >= each && widest <= each + 1, qPrintable(QString("%1 against %2").arg(widest).arg(each)));
}

void TestListBox::widthsFollowResize() {
    ListFixture f;
    f.lb->SetColumnWidths("30,*,20%");
    f.w.show();
    f.lb->SetWidth(400);
    QCOMPARE(f.lb->ColumnWidthActual(0), 30);
    QCOMPARE(f.lb->ColumnWidthActual(1), 290);
    QCOMPARE(f.lb->ColumnWidthActual(2), 80);
    // A vertical scroll bar narrows the inside; the columns still fill it.
    for (int i = 0; i < 50; ++i)
        f.lb->AddRow(QString::number(i));
    QApplication::processEvents();
    const int inside = f.lb->viewport()->width();
    QVERIFY(inside < 400);
    QCOMPARE(f.lb->ColumnWidthActual(0) + f.lb->ColumnWidthActual(1) + f.lb->ColumnWidthActual(2), inside);
}

void TestListBox::cellsTagsAndChecks() {
    ListFixture f;
    f.fill({{"IBM", "120.5", "x"}, {"AAPL"}});
    QCOMPARE(f.lb->ListCount(), 2);
    QCOMPARE(f.lb->LastIndex(), 1);
    QCOMPARE(f.lb->Cell(0, 1), QString("120.5"));
    QCOMPARE(f.lb->Cell(1, 2), QString());
    QCOMPARE(f.lb->List(1), QString("AAPL"));
    f.lb->SetCell(1, 2, "late");
    QCOMPARE(f.lb->Cell(1, 2), QString("late"));
    f.lb->SetCell(5, 0, "nowhere");   // out of range: ignored
    f.lb->SetCell(0, 9, "nowhere");
    QCOMPARE(f.lb->ListCount(), 2);
    f.lb->SetRowTag(1, 42);
    f.lb->SetCellTag(0, 2, "cell");
    QCOMPARE(f.lb->RowTag(1).toInt(), 42);
    QVERIFY(!f.lb->RowTag(0).isValid());
    QCOMPARE(f.lb->CellTag(0, 2).toString(), QString("cell"));
    QVERIFY(!f.lb->CellTag(7, 0).isValid());
    f.lb->SetColumnType(0, ListBox::TypeCheckbox);
    f.lb->SetCellCheck(1, 0, true);
    QVERIFY(f.lb->CellCheck(1, 0));
    QVERIFY(!f.lb->CellCheck(0, 0));
    f.lb->InsertRow(0, {"MSFT"});
    QCOMPARE(f.lb->LastIndex(), 0);
    QCOMPARE(f.lb->RowTag(2).toInt(), 42);
    QVERIFY(f.lb->CellCheck(2, 0));
    f.lb->RemoveRow(0);
    QCOMPARE(f.lb->List(0), QString("IBM"));
    f.lb->SetCellTextColor(0, 1, Qt::red);
    QCOMPARE(f.lb->CellTextColor(0, 1), QColor(Qt::red));
    f.lb->SetCellTextColor(0, 1, QColor());
    QCOMPARE(f.lb->CellTextColor(0, 1), f.lb->palette().color(QPalette::Text));
}

void TestListBox::editEndsWithReturnTabOrFocus_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("actions");
    QTest::newRow("return, changed") << "return" << "25.5" << "25.5" << 1;
    QTest::newRow("return, unchanged") << "return" << "12" << "12" << 0;
    QTest::newRow("tab, changed") << "tab" << "30" << "30" << 1;
    QTest::newRow("escape reverts") << "escape" << "99" << "12" << 0;
    QTest::newRow("focus loss, changed") << "focus" << "7" << "7" << 1;
}

void TestListBox::editEndsWithReturnTabOrFocus() {
    QFETCH(QString, how);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    QFETCH(int, actions);
    ListFixture f;
    auto* other = new QLineEdit(f.w.Content());
    other->setGeometry(0, 205, 100, 14);
    f.fill({{"2020", "10"}, {"2021", "12"}});
    f.w.show();
    QApplication::setActiveWindow(&f.w);
    QList<QPair<int, int>> got;
    f.lb->CellAction = [&](int r, int c) { got << qMakePair(r, c); };
    f.lb->EditCell(1, 1);
    QVERIFY(f.lb->IsEditing());
    QCOMPARE(f.lb->EditRow(), 1);
    QCOMPARE(f.lb->EditColumn(), 1);
    QLineEdit* ed = f.editor();
    QVERIFY(ed);
    QCOMPARE(ed->text(), QString("12"));
    ed->setText(typed);
    QCOMPARE(f.lb->ActiveCellText(), typed);
    if (how == "return")
        QTest::keyClick(ed, Qt::Key_Return);
    else if (how == "tab")
        QTest::keyClick(ed, Qt::Key_Tab);
    else if (how == "escape")
        QTest::keyClick(ed, Qt::Key_Escape);
    else
        other->setFocus();
    QApplication::processEvents();
    QVERIFY(!f.lb->IsEditing());
    QCOMPARE(f.lb->Cell(1, 1), result);
    QCOMPARE(got.size(), actions);
    if (actions)
        QCOMPARE(got.first(), qMakePair(1, 1));
    // The cell is not left editable, and no other cell started editing.
    QVERIFY(!(f.lb->model()->flags(f.lb->model()->index(1, 1)) & Qt::ItemIsEditable));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(f.lb->findChildren<QLineEdit*>().size(), 0);
}

// Rows changed in place (another program's write shown) leave an edit open in a row that
// stays as it was: the typed text stays in the editor and is stored into that row, wherever
// it now stands. An edit in a row that changes or goes ends without its text.
void TestListBox::editThroughUpdateRows_data() {
    QTest::addColumn<QList<QStringList>>("after");   // the rows given, each "key|name|figure"
    QTest::addColumn<bool>("sorted");                  // the list sorted by its figure
    QTest::addColumn<bool>("stays");
    using Rows = QList<QStringList>;
    QTest::newRow("a row before it goes") << Rows{{"2", "b", "20"}, {"3", "c", "30"}} << false << true;
    QTest::newRow("a row added") << Rows{{"1", "a", "10"}, {"2", "b", "20"}, {"3", "c", "30"}, {"4", "d", "5"}}
                                 << false << true;
    QTest::newRow("a row added, sorted before it")
        << Rows{{"1", "a", "10"}, {"2", "b", "20"}, {"3", "c", "30"}, {"4", "d", "5"}} << true << true;
    QTest::newRow("another row's sorted figure moves it")
        << Rows{{"1", "a", "99"}, {"2", "b", "20"}, {"3", "c", "30"}} << true << true;
    QTest::newRow("rows given in another order") << Rows{{"3", "c", "30"}, {"2", "b", "20"}, {"1", "a", "10"}}
                                                 << false << true;
    QTest::newRow("its own row changed") << Rows{{"1", "a", "10"}, {"2", "b", "21"}, {"3", "c", "30"}} << false
                                         << false;
    QTest::newRow("its own row gone") << Rows{{"1", "a", "10"}, {"3", "c", "30"}} << false << false;
}

void TestListBox::editThroughUpdateRows() {
    QFETCH(QList<QStringList>, after);
    QFETCH(bool, sorted);
    QFETCH(bool, stays);
    ListFixture f;
    f.fill({{"a", "10"}, {"b", "20"}, {"c", "30"}});
    for (int r = 0; r < 3; ++r)
        f.lb->SetCellTag(r, 0, r + 1);
    if (sorted) {
        f.lb->SortNumeric = [](int c) { return c == 1; };
        f.lb->SetSortedColumn(1);
        f.lb->Sort();
    }
    f.w.show();
    QApplication::setActiveWindow(&f.w);
    QList<QPair<QString, QString>> stored;   // the row's name and the text stored in it
    f.lb->CellAction = [&](int r, int c) { stored << qMakePair(f.lb->Cell(r, 0), f.lb->Cell(r, c)); };
    f.lb->EditCell(f.rowOf("b"), 1);
    QLineEdit* ed = f.editor();
    QVERIFY(ed);
    ed->setText("25.5");
    QVector<QStringList> cells;
    QVector<qint64> keys;
    for (const QStringList& r : after) {
        keys << r[0].toLongLong();
        cells << QStringList{r[1], r[2]};
    }
    f.lb->UpdateRows(0, cells, keys);
    QApplication::processEvents();
    QCOMPARE(f.lb->IsEditing(), stays);
    if (!stays) {
        QVERIFY(stored.isEmpty());
        return;
    }
    QCOMPARE(f.lb->Cell(f.lb->EditRow(), 0), QString("b"));
    QCOMPARE(f.lb->ActiveCellText(), QString("25.5"));
    QTest::keyClick(f.editor(), Qt::Key_Return);
    QVERIFY(!f.lb->IsEditing());
    QCOMPARE(stored, (QList<QPair<QString, QString>>{{"b", "25.5"}}));
    QCOMPARE(f.lb->Cell(f.rowOf("b"), 1), QString("25.5"));
}

void TestListBox::clicksEditAndCheck() {
    ListFixture f;
    f.lb->SetColumnWidths("100,100,100");
    f.lb->SetColumnType(0, ListBox::TypeCheckbox);
    f.lb->SetColumnType(1, ListBox::TypeEditable);
    f.fill({{"a", "1"}, {"b", "2"}});
    f.w.show();
    QList<QPair<int, int>> got;
    f.lb->CellAction = [&](int r, int c) { got << qMakePair(r, c); };
    const int rowH = f.lb->rowHeight(0);
    // The check box sits at the cell's left.
    QTest::mouseClick(f.lb->viewport(), Qt::LeftButton, {}, QPoint(8, rowH + rowH / 2));
    QVERIFY(f.lb->CellCheck(1, 0));
    QCOMPARE(got, (QList<QPair<int, int>>{{1, 0}}));
    QCOMPARE(f.lb->ListIndex(), -1);   // the box alone: the row is not selected
    // Clicking the text of a check box cell does not toggle it.
    QTest::mouseClick(f.lb->viewport(), Qt::LeftButton, {}, QPoint(80, rowH + rowH / 2));
    QVERIFY(f.lb->CellCheck(1, 0));
    // An editable cell edits on a click.
    QTest::mouseClick(f.lb->viewport(), Qt::LeftButton, {}, QPoint(150, rowH / 2));
    QVERIFY(f.lb->IsEditing());
    QCOMPARE(f.lb->EditRow(), 0);
    QCOMPARE(f.lb->EditColumn(), 1);
    // CellClick returning true stops the rest.
    f.lb->CellClick = [](int, int, int, int) { return true; };
    f.lb->SetListIndex(-1);
    QTest::mouseClick(f.lb->viewport(), Qt::LeftButton, {}, QPoint(8, rowH / 2));
    QVERIFY(!f.lb->CellCheck(0, 0));
    QCOMPARE(f.lb->ListIndex(), -1);
}

void TestListBox::sorting() {
    ListFixture f;
    f.fill({{"beta", "10"}, {"Alpha", "9"}, {"gamma", "100"}, {"alpha", "9.5"}});
    for (int r = 0; r < 4; ++r)
        f.lb->SetRowTag(r, f.lb->Cell(r, 1));
    f.lb->SetListIndex(0);   // "beta"
    f.lb->SetSortedColumn(0);
    f.lb->Sort();
    QStringList order;
    for (int r = 0; r < 4; ++r)
        order << f.lb->Cell(r, 0);
    // Case does not count; equal keys keep their order.
    QCOMPARE(order, (QStringList{"Alpha", "alpha", "beta", "gamma"}));
    for (int r = 0; r < 4; ++r)
        QCOMPARE(f.lb->RowTag(r).toString(), f.lb->Cell(r, 1));
    QCOMPARE(f.lb->ListIndex(), 2);
    QCOMPARE(f.lb->List(f.lb->ListIndex()), QString("beta"));

    // Numbers through CompareRows, descending.
    f.lb->CompareRows = [&](int a, int b, int col, int& result) {
        if (col != 1)
            return false;
        const double x = f.lb->Cell(a, 1).toDouble(), y = f.lb->Cell(b, 1).toDouble();
        result = x < y ? -1 : (x > y ? 1 : 0);
        return true;
    };
    f.lb->SetSortedColumn(1);
    f.lb->SetColumnSortDirection(1, -1);
    f.lb->Sort();
    order.clear();
    for (int r = 0; r < 4; ++r)
        order << f.lb->Cell(r, 1);
    QCOMPARE(order, (QStringList{"100", "10", "9.5", "9"}));
    QCOMPARE(f.lb->List(f.lb->ListIndex()), QString("beta"));
}

void TestListBox::headerClickSorts() {
    ListFixture f;
    f.lb->SetHasHeading(true);
    f.fill({{"b"}, {"c"}, {"a"}});
    f.w.show();
    emit f.lb->horizontalHeader()->sectionClicked(0);
    QCOMPARE(f.lb->SortedColumn(), 0);
    QCOMPARE(f.lb->List(0), QString("a"));
    emit f.lb->horizontalHeader()->sectionClicked(0);
    QCOMPARE(f.lb->ColumnSortDirection(0), -1);
    QCOMPARE(f.lb->List(0), QString("c"));
    int pressed = -1;
    f.lb->HeaderPressed = [&](int col) { pressed = col; return true; };
    emit f.lb->horizontalHeader()->sectionClicked(0);
    QCOMPARE(pressed, 0);
    QCOMPARE(f.lb->List(0), QString("c"));
    // A column with no sort direction does not sort.
    f.lb->HeaderPressed = nullptr;
    f.lb->SetColumnSortDirection(1, 0);
    emit f.lb->horizontalHeader()->sectionClicked(1);
    QCOMPARE(f.lb->SortedColumn(), 0);
}

void TestListBox::listIndex() {
    ListFixture f;
    int changes = 0;
    f.lb->Change = [&] { ++changes; };
    QCOMPARE(f.lb->ListIndex(), -1);
    f.fill({{"a"}, {"b"}, {"c"}, {"d"}});
    QCOMPARE(f.lb->ListIndex(), -1);
    QCOMPARE(changes, 0);
    f.lb->SetListIndex(2);
    f.lb->SetListIndex(2);
    QCOMPARE(changes, 1);
    QCOMPARE(f.lb->ListIndex(), 2);
    QVERIFY(f.lb->Selected(2));
    QCOMPARE(f.lb->SelCount(), 1);
    f.lb->RemoveRow(0);
    QCOMPARE(f.lb->ListIndex(), 1);
    QCOMPARE(f.lb->List(1), QString("c"));
    f.lb->SetListIndex(-1);
    QCOMPARE(f.lb->ListIndex(), -1);
    QCOMPARE(changes, 2);
    f.lb->SetListIndex(10);
    QCOMPARE(f.lb->ListIndex(), -1);
    f.lb->SetMultipleSelection(true);
    f.lb->SetSelected(2, true);
    f.lb->SetSelected(0, true);
    QCOMPARE(f.lb->SelCount(), 2);
    QCOMPARE(f.lb->ListIndex(), 0);
    f.lb->DeleteAllRows();
    QCOMPARE(f.lb->ListIndex(), -1);
    QCOMPARE(f.lb->ListCount(), 0);
    // Row and column under a point in the list's coordinates.
    f.lb->SetMultipleSelection(false);
    f.lb->SetHasHeading(true);
    f.lb->SetColumnWidths("100,100,100");
    f.fill({{"a"}, {"b"}});
    f.w.show();
    const int head = f.lb->horizontalHeader()->height();
    const int rowH = f.lb->rowHeight(0);
    QCOMPARE(f.lb->RowFromXY(5, head + rowH + 2), 1);
    QCOMPARE(f.lb->RowFromXY(5, head + 3 * rowH), -1);
    QCOMPARE(f.lb->RowFromXY(5, head - 2), -1);
    QCOMPARE(f.lb->ColumnFromXY(150, head + 2), 1);
}

void TestListBox::folders() {
    ListFixture f(2);
    f.lb->ExpandRow = [&](int row) {
        f.lb->AddRow("child 1 of " + f.lb->List(row));
        f.lb->AddFolder({"sub of " + f.lb->List(row)});
    };
    QList<int> collapsed;
    f.lb->CollapseRow = [&](int row) { collapsed << row; };
    f.lb->AddFolder({"Tech"});
    f.lb->AddRow({"Loose"});
    QVERIFY(f.lb->RowIsFolder(0));
    QVERIFY(!f.lb->RowIsFolder(1));
    f.lb->SetExpanded(0, true);
    QVERIFY(f.lb->Expanded(0));
    QCOMPARE(f.lb->ListCount(), 4);
    QCOMPARE(f.lb->List(1), QString("child 1 of Tech"));
    QCOMPARE(f.lb->List(2), QString("sub of Tech"));
    QCOMPARE(f.lb->List(3), QString("Loose"));
    QCOMPARE(f.lb->RowDepth(1), 1);
    QCOMPARE(f.lb->RowDepth(3), 0);
    f.lb->SetExpanded(2, true);
    QCOMPARE(f.lb->ListCount(), 6);
    QCOMPARE(f.lb->RowDepth(3), 2);
    QCOMPARE(f.lb->List(5), QString("Loose"));
    // Collapsing removes every row below the folder, at any depth.
    f.lb->SetExpanded(0, false);
    QCOMPARE(f.lb->ListCount(), 2);
    QCOMPARE(f.lb->List(1), QString("Loose"));
    QCOMPARE(collapsed, QList<int>{0});
    // The triangle expands on a click.
    f.w.show();
    const int rowH = f.lb->rowHeight(0);
    QTest::mouseClick(f.lb->viewport(), Qt::LeftButton, {}, QPoint(10, rowH / 2));
    QVERIFY(f.lb->Expanded(0));
    QCOMPARE(f.lb->ListCount(), 4);
    // Removing a folder removes its children.
    f.lb->RemoveRow(0);
    QCOMPARE(f.lb->ListCount(), 1);
    QCOMPARE(f.lb->List(0), QString("Loose"));
}

void TestListBox::decimalAlignment() {
    ListFixture f(1);
    f.lb->SetColumnWidths("200");
    f.lb->SetColumnAlignment(0, 4);
    f.lb->SetColumnAlignmentOffset(0, -40);
    // The last one's decimals are wider than the room beside the alignment point.
    f.fill({{"1.5"}, {"123.25"}, {"7"}, {"2.123456789012"}});
    f.w.show();
    QApplication::processEvents();
    const QImage img = f.lb->viewport()->grab().toImage();
    const QFontMetrics fm(f.lb->font());
    const int h = f.lb->rowHeight(0);
    // The leftmost inked pixel of each row.
    auto inkLeft = [&](int row) {
        for (int x = 0; x < img.width(); ++x)
            for (int y = row * h; y < (row + 1) * h; ++y)
                if (qGray(img.pixel(x, y)) < 128) return x;
        return -1;
    };
    const int right = f.lb->columnWidth(0) - 3 - 1;   // the text's right limit inside the cell
    const int point = right + 1 - 40;
    for (auto [row, before] : {std::pair{0, QString("1")}, {1, QString("123")}, {2, QString("7")}})
        QVERIFY2(qAbs(inkLeft(row) - (point - fm.horizontalAdvance(before))) <= 2, qPrintable(QString::number(row)));
    // It moves left and shows whole: its last digit ends inside the cell.
    const int width = fm.horizontalAdvance(f.lb->Cell(3, 0));
    QVERIFY2(qAbs(inkLeft(3) - (right + 1 - width)) <= 2, qPrintable(QString("%1 for %2").arg(inkLeft(3)).arg(right + 1 - width)));
}

void TestListBox::cellPainting() {
    ListFixture f(2);
    f.lb->SetColumnWidths("150,150");
    f.fill({{"a", "b"}, {"c", "d"}});
    int baseline = -1, textX = -1;
    f.lb->CellBackgroundPaint = [](Graphics& g, int row, int col) {
        if (row != 1 || col != 1)
            return false;
        g.SetForeColor(RGBColor(0xff0000));
        g.FillRect(0, 0, g.Width(), g.Height());
        return true;
    };
    f.lb->CellTextPaint = [&](Graphics& g, int row, int col, int x, int y) {
        if (row == 0 && col == 0) {
            baseline = y;
            textX = x;
            g.SetForeColor(RGBColor(0x0000ff));
            g.FillRect(x, y - 2, 4, 2);   // a mark just above the baseline
            return true;
        }
        return false;
    };
    f.w.show();
    const QImage img = f.lb->viewport()->grab().toImage();
    const int rowH = f.lb->rowHeight(0);
    // The background callback covers exactly its cell.
    QCOMPARE(QColor(img.pixel(150, rowH)), QColor(Qt::red));
    QCOMPARE(QColor(img.pixel(299, 2 * rowH - 1)), QColor(Qt::red));
    QVERIFY(QColor(img.pixel(149, rowH)) != QColor(Qt::red));
    QVERIFY(QColor(img.pixel(150, rowH - 1)) != QColor(Qt::red));
    // The text callback gets the baseline in cell coordinates and draws there.
    const QFontMetrics fm(f.lb->font());
    QVERIFY(baseline >= fm.ascent() && baseline < rowH);
    QVERIFY(textX >= 0 && textX < 10);
    QCOMPARE(QColor(img.pixel(textX + 1, baseline - 1)), QColor(Qt::blue));
}

void TestListBox::selectedRowStaysLegible_data() {
    QTest::addColumn<bool>("ownBackground");   // the window paints the cells' background
    QTest::addColumn<bool>("textHandler");     // and a text handler that draws nothing itself
    QTest::newRow("list's highlight") << false << false;
    QTest::newRow("list's highlight, text handler") << false << true;
    QTest::newRow("window's background") << true << false;
    QTest::newRow("window's background, text handler") << true << true;
}

// A selected row's text is drawn in a colour that stands out from what is under it: the
// selection's text colour on the list's highlight, the cell's own colour on a background
// the window painted (pale yellow here, where white text could not be read).
void TestListBox::selectedRowStaysLegible() {
    QFETCH(bool, ownBackground);
    QFETCH(bool, textHandler);
    ListFixture f(1);
    f.lb->SetColumnWidths("300");
    f.fill({{"MMMMMMMM"}, {"MMMMMMMM"}});
    const QColor pale(0xF7, 0xFD, 0x95);
    if (ownBackground)
        f.lb->CellBackgroundPaint = [&](Graphics& g, int, int) {
            g.SetForeColor(pale);
            g.FillRect(0, 0, g.Width(), g.Height());
            return true;
        };
    if (textHandler)
        f.lb->CellTextPaint = [](Graphics& g, int, int, int, int) {
            g.SetForeColor(QColor(Qt::black));
            return false;
        };
    f.w.show();
    QVERIFY(arbelotest::waitExposed(&f.w));
    f.lb->SetListIndex(1);
    const QImage img = f.lb->viewport()->grab().toImage();
    const int h = f.lb->rowHeight(1);
    const QColor back = img.pixelColor(200, h + h / 2);   // right of the text
    // The ink of the row's text: the pixel that differs most from the background.
    int contrast = 0;
    QColor ink;
    for (int x = 3; x < 100; ++x)
        for (int y = h; y < 2 * h; ++y) {
            const QColor c = img.pixelColor(x, y);
            const int d = qAbs(qGray(c.rgb()) - qGray(back.rgb()));
            if (d > contrast) {
                contrast = d;
                ink = c;
            }
        }
    if (ownBackground)
        QCOMPARE(back, pale);
    else
        QCOMPARE(back, f.lb->palette().color(QPalette::Active, QPalette::Highlight));
    QVERIFY2(contrast > 100, qPrintable(QStringLiteral("text %1 on %2").arg(ink.name(), back.name())));
}

void TestListBox::headings() {
    ListFixture f(2);
    f.lb->SetHasHeading(true);
    // Heading line, then one line per row; blank lines are empty rows.
    f.lb->SetInitialValue("Year\tSales\tEPS\r\r2010\t5.5");
    QCOMPARE(f.lb->ColumnCount(), 3);
    QCOMPARE(f.lb->ListCount(), 2);
    QCOMPARE(f.lb->Cell(0, 0), QString());
    QCOMPARE(f.lb->Cell(1, 1), QString("5.5"));
    QCOMPARE(f.lb->Heading(1), QString("Sales"));
    f.lb->SetHeading(2, "Earnings");
    QCOMPARE(f.lb->Heading(2), QString("Earnings"));
    f.w.show();
    QVERIFY(f.lb->horizontalHeader()->isVisible());
    f.lb->SetHasHeading(false);
    QVERIFY(!f.lb->horizontalHeader()->isVisible());
}

namespace {
// The heading row's picture of column 1, whose heading is `text`.
QImage headingPicture(ListFixture& f, const QString& text) {
    f.lb->SetHeading(1, text);
    QHeaderView* h = f.lb->horizontalHeader();
    const QImage all = h->grab().toImage();
    return all.copy(h->sectionViewportPosition(1), 0, h->sectionSize(1), all.height());
}
}  // namespace

void TestListBox::narrowHeadingShowsItsStart_data() {
    QTest::addColumn<int>("align");
    QTest::newRow("left") << 1;
    QTest::newRow("centre") << 2;
    QTest::newRow("right") << 3;
    QTest::newRow("decimal") << 4;
}

void TestListBox::narrowHeadingShowsItsStart() {
    QFETCH(int, align);
    ListFixture f(3);
    f.lb->SetHasHeading(true);
    f.lb->SetColumnWidths("100,40,*");
    f.lb->SetColumnAlignment(1, align);
    f.w.show();
    QVERIFY(arbelotest::waitExposed(&f.w));
    // Two headings too wide for the column that end alike and begin differently: their
    // beginnings must show.
    const QString tail = QStringLiteral("EPS Growth % ");
    const QImage a = headingPicture(f, "W" + tail), b = headingPicture(f, "i" + tail);
    QCOMPARE(a.size(), b.size());
    QVERIFY(a.copy(0, 0, 12, a.height()) != b.copy(0, 0, 12, b.height()));
}

void TestListBox::rowDragReorders() {
    ListFixture f(2);
    f.fill({{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}});
    f.lb->DragRow = [](QMimeData* m, QImage&, int row) {
        m->setText(QString::number(row));
        return true;
    };
    f.w.show();
    auto order = [&] {
        QString t;
        for (int r = 0; r < f.lb->ListCount(); ++r) t += f.lb->Cell(r, 0);
        return t;
    };
    auto drop = [&](QDrag* drag, int y) {
        QScopedPointer<QDrag> d(drag);
        QVERIFY(d);
        QDragEnterEvent enter(QPoint(10, y), Qt::CopyAction, d->mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.lb->viewport(), &enter);
        QDropEvent dropped(QPointF(10, y), Qt::CopyAction, d->mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.lb->viewport(), &dropped);
    };
    const int h = f.lb->rowHeight(0);
    // Off, a drop does nothing.
    drop(f.lb->MakeRowDrag(0), 2 * h + h / 2);
    QCOMPARE(order(), QString("abcd"));
    f.lb->SetEnableDragReorder(true);
    drop(f.lb->MakeRowDrag(0), 2 * h + h / 2);
    QCOMPARE(order(), QString("bcad"));
    drop(f.lb->MakeRowDrag(3), h / 2);
    QCOMPARE(order(), QString("dbca"));
    QCOMPARE(f.lb->Cell(0, 1), QString("4"));
    drop(f.lb->MakeRowDrag(1), 190);   // below the rows
    QCOMPARE(order(), QString("dcab"));
    // Another list's row is not moved here.
    ListFixture other(2);
    other.fill({{"x", "9"}});
    other.lb->DragRow = f.lb->DragRow;
    drop(other.lb->MakeRowDrag(0), h / 2);
    QCOMPARE(order(), QString("dcab"));
    QVERIFY(!f.lb->MakeRowDrag(4));
}

ARBELO_TEST(TestListBox)
#include "tst_listbox.moc"

// The analysis window by keys alone: Shift+Tab goes back through the Analysis page to the
// page tabs from every control, and the data grids' cells open and move by keys.
#include "AnalysisTestSupport.h"

#include "framework/ListBox.h"
#include "Waiting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QTabBar>
#include <QtTest>

namespace {

// The controls of a page that Tab stops at: shown, enabled and taking the focus by Tab.
QList<QWidget*> tabStops(ssWindow* w, int page) {
    QList<QWidget*> stops;
    for (int i = 0; i < w->ControlCount(); ++i) {
        Control* c = w->ControlAt(i);
        QWidget* widget = c ? c->widget() : nullptr;
        if (widget && c->Page() == page && widget->isVisible() && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus))
            stops << widget;
    }
    return stops;
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (QWidget* f = QApplication::focusWidget()) QTest::keyClick(f, key, modifiers);
}

// Each character to the widget that has the focus when it is typed, as the keyboard sends it.
void type(const QString& text) {
    for (QChar c : text)
        if (QWidget* f = QApplication::focusWidget()) QTest::keyClicks(f, QString(c));
}

// Moves a grid's focused cell by the arrow keys from its first cell to (row, column).
void arrowTo(ListBox* grid, int row, int column) {
    press(Qt::Key_Home, Qt::ControlModifier);
    for (int c = 0; c < grid->ColumnCount(); ++c) press(Qt::Key_Left);
    for (int r = 0; r < row; ++r) press(Qt::Key_Down);
    for (int c = 0; c < column; ++c) press(Qt::Key_Right);
}

}  // namespace

class tst_Keys : public QObject {
    Q_OBJECT
    std::unique_ptr<App> m_app;

    // A window with `text` opened as the library and the file openers do, active and in front.
    std::unique_ptr<ssWindow> openActive(const QString& text) {
        m_app->streamin = text;
        auto w = std::make_unique<ssWindow>();
        w->show();
        w->raise();
        QApplication::setActiveWindow(w.get());
        if (!arbelotest::waitActive(w.get())) return nullptr;
        return w;
    }

    // The window's grid `name` on its page, with the focus.
    static ListBox* focusGrid(ssWindow* w, const QString& name) {
        auto* grid = w->findChild<ListBox*>(name);
        if (!grid) return nullptr;
        w->TabPanel1()->SetValue(grid->Page());
        grid->setFocus(Qt::TabFocusReason);
        return arbelotest::waitFor([grid] { return grid->hasFocus(); }) ? grid : nullptr;
    }

private slots:
    void init() {
        m_app = std::make_unique<App>();
        RegisterApp(m_app.get());
    }
    void cleanup() {
        RegisterApp(nullptr);
        m_app.reset();
    }

    // From every control of the Analysis page, Shift+Tab walks back through the page's
    // controls, each at most once, to the page tabs.
    void shiftTabWalksBackToThePageTabs_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("back tab") << int(Qt::Key_Backtab);
        QTest::newRow("tab with shift") << int(Qt::Key_Tab);
    }
    void shiftTabWalksBackToThePageTabs() {
        QFETCH(int, key);
        auto w = openActive(fixture("steady-grower.ssg"));
        QVERIFY(w);
        w->TabPanel1()->SetValue(2);
        QWidget* tabs = w->TabPanel1()->Bar();
        const QList<QWidget*> stops = tabStops(w.get(), 2);
        QVERIFY(stops.size() > 10);
        QSet<QWidget*> reached;
        for (QWidget* start : stops) {
            start->setFocus(Qt::TabFocusReason);
            QVERIFY(arbelotest::waitFor([start] { return start->hasFocus(); }));
            QList<QWidget*> walked{start};
            while (QApplication::focusWidget() != tabs) {
                press(Qt::Key(key), Qt::ShiftModifier);
                QWidget* now = QApplication::focusWidget();
                QStringList names;
                for (QWidget* x : walked << now) names << (x ? x->objectName() : QStringLiteral("(none)"));
                QVERIFY2(now && (now == tabs || stops.contains(now)) && walked.count(now) == 1,
                         qPrintable(names.join(QStringLiteral(" < "))));
                reached << now;
            }
        }
        // Together the walks pass every control of the page but the last in its order; a
        // group of choices is one stop, its choices reached by the arrow keys.
        auto groupReached = [&reached](QWidget* stop) {
            auto* b = qobject_cast<QAbstractButton*>(stop);
            if (!b || !b->group() || !b->group()->exclusive()) return false;
            for (QAbstractButton* other : b->group()->buttons())
                if (reached.contains(other)) return true;
            return false;
        };
        QStringList unreached;
        for (QWidget* stop : stops)
            if (!reached.contains(stop) && !groupReached(stop)) unreached << stop->objectName();
        QVERIFY2(unreached.size() == 1, qPrintable(unreached.join(QStringLiteral(", "))));
    }

    // A grid cell moved to by the arrow keys opens by F2, Return, Enter or Space, or by a
    // figure typed into it, and the figure then changes the cell and its line as one typed
    // into a clicked cell does.
    void cellOpenedByKeys_data() {
        QTest::addColumn<int>("opener");   // 0: none, the figure typed opens the cell
        QTest::newRow("F2") << int(Qt::Key_F2);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("a figure typed") << 0;
    }
    void cellOpenedByKeys() {
        QFETCH(int, opener);
        // The annual grid's sales of row 3 (line 24) and the quarterly grid's dividend of row 4
        // (line 225, and with it the annual dividend of line 93).
        const struct { const char* grid; int row, column; QString figure; } cells[] = {
            {"lbAnnualData", 3, 6, "1234.5"}, {"lbQTRdata", 4, 3, "0.3"}, {"lbExtended", 2, 1, "77"}};
        for (const auto& cell : cells) {
            const QString grid = QString::fromLatin1(cell.grid);
            // As a click and the typed figure leave it.
            auto clicked = openActive(fixture("steady-grower.ssg"));
            QVERIFY(clicked);
            ListBox* g = focusGrid(clicked.get(), grid);
            QVERIFY(g);
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(cell.row, cell.column)).center());
            QVERIFY(g->IsEditing());
            type(cell.figure);
            press(Qt::Key_Return);

            auto w = openActive(fixture("steady-grower.ssg"));
            QVERIFY(w);
            ListBox* keyed = focusGrid(w.get(), grid);
            QVERIFY(keyed);
            arrowTo(keyed, cell.row, cell.column);
            QCOMPARE(keyed->currentIndex().row(), cell.row);
            QCOMPARE(keyed->currentIndex().column(), cell.column);
            QVERIFY(!keyed->IsEditing());
            if (opener) {
                press(Qt::Key(opener));
                QVERIFY2(keyed->IsEditing(), cell.grid);
                QCOMPARE(keyed->EditRow(), cell.row);
                QCOMPARE(keyed->EditColumn(), cell.column);
            }
            type(cell.figure);
            QCOMPARE(keyed->ActiveCellText(), cell.figure);
            press(Qt::Key_Return);
            QCOMPARE(keyed->Cell(cell.row, cell.column), g->Cell(cell.row, cell.column));
            QVERIFY2(w->ssgdata == clicked->ssgdata, cell.grid);
            QVERIFY(w->ssgdata != ssg::Parse(fixture("steady-grower.ssg")));
            QCOMPARE(w->Title(), clicked->Title());
            QCOMPARE(w->TextHasChanged, clicked->TextHasChanged);
        }
    }

    // A cell that takes no typing (the quarterly grid's quarter labels) stays closed to every
    // key that opens one; the arrow keys still move off it.
    void cellThatTakesNoTypingStaysClosed() {
        auto w = openActive(fixture("steady-grower.ssg"));
        QVERIFY(w);
        ListBox* g = focusGrid(w.get(), QStringLiteral("lbQTRdata"));
        QVERIFY(g);
        arrowTo(g, 2, 0);
        const QString label = g->Cell(2, 0);
        const QStringList lines = w->ssgdata;
        for (Qt::Key key : {Qt::Key_F2, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_5, Qt::Key_A}) {
            press(key);
            QVERIFY(!g->IsEditing());
            QCOMPARE(QApplication::focusWidget(), g);
        }
        QCOMPARE(g->Cell(2, 0), label);
        QCOMPARE(w->ssgdata, lines);
        press(Qt::Key_Right);
        press(Qt::Key_F2);
        QVERIFY(g->IsEditing());
        QCOMPARE(g->EditColumn(), 1);
        press(Qt::Key_Escape);
        QVERIFY(!g->IsEditing());
        QCOMPARE(w->ssgdata, lines);
    }

    // Shift+Tab in an open cell goes back one cell, from a row's first column to the last of
    // the row before and from the first row to the last: Tab's steps in reverse.
    void shiftTabInACellGoesBack_data() {
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QPoint>("from");   // (column, row)
        QTest::addColumn<int>("presses");
        QTest::addColumn<QPoint>("to");
        QTest::newRow("annual, within a row") << "lbAnnualData" << QPoint(5, 3) << 1 << QPoint(4, 3);
        QTest::newRow("annual, first column") << "lbAnnualData" << QPoint(0, 3) << 1 << QPoint(9, 2);
        QTest::newRow("annual, first cell") << "lbAnnualData" << QPoint(0, 0) << 1 << QPoint(9, 9);
        QTest::newRow("quarterly, first column") << "lbQTRdata" << QPoint(1, 2) << 1 << QPoint(3, 1);
        QTest::newRow("quarterly, first cell") << "lbQTRdata" << QPoint(1, 0) << 1 << QPoint(3, 4);
        QTest::newRow("twenty quarters") << "lbPRTdata" << QPoint(1, 5) << 1 << QPoint(3, 4);
        QTest::newRow("debt and shares, twice") << "lbExtended" << QPoint(2, 4) << 2 << QPoint(2, 3);
    }
    void shiftTabInACellGoesBack() {
        QFETCH(QString, grid);
        QFETCH(QPoint, from);
        QFETCH(int, presses);
        QFETCH(QPoint, to);
        auto w = openActive(fixture("steady-grower.ssg"));
        QVERIFY(w);
        ListBox* g = focusGrid(w.get(), grid);
        QVERIFY(g);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(from.y(), from.x())).center());
        QVERIFY(g->IsEditing());
        for (int i = 0; i < presses; ++i) press(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(g->IsEditing());
        QCOMPARE(QPoint(g->EditColumn(), g->EditRow()), to);
        // And Tab comes forth again.
        for (int i = 0; i < presses; ++i) press(Qt::Key_Tab);
        QCOMPARE(QPoint(g->EditColumn(), g->EditRow()), from);
        press(Qt::Key_Escape);
        QVERIFY(!g->IsEditing());
    }
};

ARBELO_TEST(tst_Keys)
#include "tst_keys.moc"

// The analysis window's lists by keys: the first arrow in the Data Graphs' list of graphs and
// in the Position grid shows the row the keys stand on, the graph highlighted is the graph
// shown, and what is typed goes into the highlighted row's cell.
#include "AnalysisTestSupport.h"

#include "charts/DataGraphs.h"
#include "charts/GraphCanvas.h"
#include "framework/ListBox.h"
#include "Waiting.h"

#include <QApplication>
#include <QtTest>

class TestListRows : public QObject {
    Q_OBJECT
    std::unique_ptr<App> m_app;

    std::unique_ptr<ssWindow> openActive(const QString& text) {
        m_app->streamin = text;
        auto w = std::make_unique<ssWindow>();
        m_app->streamin.clear();
        w->show();
        QApplication::setActiveWindow(w.get());
        if (!arbelotest::waitActive(w.get())) return nullptr;
        return w;
    }

    // The list on its page, reached by Tab.
    static ListBox* focusList(ssWindow* w, ListBox* list) {
        w->TabPanel1()->SetValue(list->Page());
        list->setFocus(Qt::TabFocusReason);
        return arbelotest::waitFor([list] { return list->hasFocus(); }) ? list : nullptr;
    }

    static void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

private slots:
    void init() {
        m_app = std::make_unique<App>();
        RegisterApp(m_app.get());
    }
    void cleanup() {
        RegisterApp(nullptr);
        m_app.reset();
    }

    void dataGraphsShowTheGraphTheArrowsChoose() {
        auto w = openActive(fixture("steady-grower.ssg"));
        QVERIFY(w);
        ListBox* graphs = focusList(w.get(), w->ChartListbox());
        QVERIFY(graphs);
        QVERIFY(graphs->ListCount() >= 3);
        for (int row : {0, 1, 2}) {
            press(Qt::Key_Down);
            QCOMPARE(graphs->ListIndex(), row);
            QCOMPARE(w->GraphCanvas1()->graphName(), w->StudyDataGraph(row).title);
        }
        press(Qt::Key_Up);
        QCOMPARE(w->GraphCanvas1()->graphName(), w->StudyDataGraph(1).title);
    }

    void positionGridTypesIntoTheHighlightedRow() {
        auto w = openActive(fixture("steady-grower.ssg"));
        QVERIFY(w);
        ListBox* grid = focusList(w.get(), w->lbPosition());
        QVERIFY(grid);
        const QString second = grid->Cell(1, 1);
        press(Qt::Key_Down);
        QCOMPARE(grid->ListIndex(), 0);
        press(Qt::Key_Right);
        QVERIFY(grid->CellTakesTyping(0, 1));
        QTest::keyClicks(QApplication::focusWidget(), "7");
        QVERIFY(grid->IsEditing());
        QCOMPARE(grid->EditRow(), 0);
        press(Qt::Key_Return);
        QCOMPARE(grid->Cell(1, 1), second);
        QVERIFY(w->TextHasChanged);
    }
};

ARBELO_TEST(TestListRows)
#include "tst_listrows.moc"

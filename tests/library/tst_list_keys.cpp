// The stock list and the holdings by keys alone: Return opens, Space checks, Tab reaches the
// check-all button, and a holding's cells open by keys as by a click.
#include "LibraryFixture.h"
#include "TestMain.h"

#include "library/Holdings.h"
#include "Waiting.h"

#include <QtTest>

using namespace libtest;
using namespace library;

namespace {

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    if (QWidget* f = QApplication::focusWidget()) QTest::keyClick(f, key, modifiers);
}

QList<ssWindow*> analysisWindows() {
    QList<ssWindow*> out;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<ssWindow*>(t)) out << s;
    return out;
}

// Five stocks, the library window shown and active with the focus in the stock list, no
// row selected.
LibraryWindow* startWithListFocused(LibraryFixture& f) {
    f.addStock({1, "ABT", "Abbott Laboratories", "", "", {}});
    f.addStock({2, "XAB", "Xylem", "", "", {}});
    f.addStock({3, "CRB", "Crab Holdings", "", "", {}});
    f.addStock({4, "ONL", "O'Neil Co", "", "", {}});
    f.addStock({5, "PCT", "Percent Growth", "", "", {}});
    LibraryWindow* w = f.start();
    w->show();
    QApplication::setActiveWindow(w);
    if (!arbelotest::waitActive(w)) return nullptr;
    f.stocks()->SetListIndex(-1);
    f.stocks()->setFocus(Qt::TabFocusReason);
    if (!arbelotest::waitFor([&f] { return f.stocks()->hasFocus(); })) return nullptr;
    return w;
}

// Selects the row of `ticker` by the arrow keys.
void arrowToTicker(LibraryFixture& f, const QString& ticker) {
    press(Qt::Key_Home, Qt::ControlModifier);
    const int row = LibraryFixture::column(f.stocks(), 0).indexOf(ticker);
    for (int r = 0; r < row; ++r) press(Qt::Key_Down);
}

}  // namespace

class TestListKeys : public QObject {
    Q_OBJECT
private slots:
    void init() { SetDialogHook({}); }

    // Return opens one stock as the toolbar's Analysis does: the selected one, or else the
    // first one checked from the top.
    void returnOpensTheStock_data() {
        QTest::addColumn<QString>("selected");   // empty: none
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QString>("opened");
        QTest::newRow("selected") << "ONL" << QStringList{} << "ONL";
        QTest::newRow("several checked") << "" << QStringList{"XAB", "CRB", "PCT"} << "CRB";
        QTest::newRow("selected among checked") << "PCT" << QStringList{"ABT", "XAB"} << "PCT";
        QTest::newRow("neither") << "" << QStringList{} << "";
    }
    void returnOpensTheStock() {
        QFETCH(QString, selected);
        QFETCH(QStringList, checked);
        QFETCH(QString, opened);
        LibraryFixture f;
        LibraryWindow* w = startWithListFocused(f);
        QVERIFY(w);
        for (const QString& t : checked) f.stocks()->SetCellCheck(LibraryFixture::column(f.stocks(), 0).indexOf(t), 0, true);
        if (!selected.isEmpty()) arrowToTicker(f, selected);
        QCOMPARE(f.stocks()->ListIndex(), LibraryFixture::column(f.stocks(), 0).indexOf(selected));
        QVERIFY(analysisWindows().isEmpty());
        press(Qt::Key_Return);
        const QList<ssWindow*> open = analysisWindows();
        QCOMPARE(open.size(), opened.isEmpty() ? 0 : 1);
        if (!opened.isEmpty()) {
            QCOMPARE(open.first()->ssgdata[237], opened);
            QCOMPARE(open.first()->Row.FileID(), QString::number(f.stocks()->CellTag(
                                                     LibraryFixture::column(f.stocks(), 0).indexOf(opened), 0).toLongLong()));
        }
    }

    // The first arrow in a list with no row shown selected shows the row the keys stand on
    // (the first) rather than pass it unseen; a list searched down to one stock shows it as
    // soon as it has the focus, and Return opens it.
    void keysStartAtTheRowShown() {
        LibraryFixture f;
        LibraryWindow* w = startWithListFocused(f);
        QVERIFY(w);
        const QStringList tickers = LibraryFixture::column(f.stocks(), 0);
        QCOMPARE(f.stocks()->SelCount(), 0);
        press(Qt::Key_Down);
        QCOMPARE(f.stocks()->ListIndex(), 0);
        press(Qt::Key_Down);
        QCOMPARE(f.stocks()->ListIndex(), 1);
        press(Qt::Key_Return);
        QCOMPARE(analysisWindows().size(), 1);
        QCOMPARE(analysisWindows().first()->ssgdata[237], tickers[1]);
        qDeleteAll(analysisWindows());

        QApplication::setActiveWindow(w);
        QVERIFY(arbelotest::waitActive(w));
        w->DWSearchField1()->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(QApplication::focusWidget(), "CRB");
        QVERIFY(arbelotest::waitFor([&f] { return LibraryFixture::column(f.stocks(), 0) == QStringList{"CRB"}; }));
        f.stocks()->setFocus(Qt::TabFocusReason);
        QVERIFY(f.stocks()->Selected(0));
        press(Qt::Key_Down);
        press(Qt::Key_Up);
        QVERIFY(f.stocks()->Selected(0));
        press(Qt::Key_Return);
        QCOMPARE(analysisWindows().size(), 1);
        QCOMPARE(analysisWindows().first()->ssgdata[237], QString("CRB"));
    }

    // A study saved from its own window refreshes the list; back in the list, the first
    // arrow moves on from the row it shows (or, showing none, shows the one the keys stand
    // on), and Return opens the stock it then shows.
    void keysAfterASaveActOnTheRowShown() {
        LibraryFixture f;
        LibraryWindow* w = startWithListFocused(f);
        QVERIFY(w);
        arrowToTicker(f, "ONL");
        press(Qt::Key_Return);
        QCOMPARE(analysisWindows().size(), 1);
        ssWindow* study = analysisWindows().first();
        study->show();
        QApplication::setActiveWindow(study);
        QVERIFY(arbelotest::waitActive(study));
        study->efCompanyName()->setFocus();
        QTest::keyClicks(study->efCompanyName(), " Group");
        QTest::keyClick(study->efCompanyName(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!study->TextHasChanged);
        QCOMPARE(f.value("SELECT Name FROM Stocks WHERE StockTicker = 'ONL'"), QString("O'Neil Co Group"));

        QApplication::setActiveWindow(w);
        QVERIFY(arbelotest::waitActive(w));
        f.stocks()->setFocus(Qt::TabFocusReason);
        QVERIFY(arbelotest::waitFor([&f] { return f.stocks()->hasFocus(); }));
        const int shown = f.stocks()->SelCount() == 1 ? f.stocks()->ListIndex() : -1;
        const int standing = f.stocks()->FocusedRow() >= 0 ? f.stocks()->FocusedRow() : 0;
        press(Qt::Key_Down);
        const int now = f.stocks()->ListIndex();
        QCOMPARE(now, shown >= 0 ? shown + 1 : standing);
        const QString ticker = f.stocks()->Cell(now, 0);
        delete study;
        press(Qt::Key_Return);
        QCOMPARE(analysisWindows().size(), 1);
        QCOMPARE(analysisWindows().first()->ssgdata[237], ticker);
    }

    // Space checks the selected row, as a click on its box does (the toolbar's commands
    // for checked rows follow), and clears it again; Tab goes on from the list to the
    // check-all button, which Space presses.
    void spaceChecksAndTabReachesCheckAll() {
        LibraryFixture f;
        LibraryWindow* w = startWithListFocused(f);
        QVERIFY(w);
        auto quotes = [w] { return w->LibraryToolbar1()->Item(LibraryWindow::TbQuotes)->Enabled(); };
        arrowToTicker(f, "CRB");
        const int crb = f.stocks()->ListIndex();
        QVERIFY(!quotes());
        press(Qt::Key_Space);
        for (int r = 0; r < f.stocks()->ListCount(); ++r) QCOMPARE(f.stocks()->CellCheck(r, 0), r == crb);
        QVERIFY(quotes());
        QCOMPARE(f.stocks()->ListIndex(), crb);
        press(Qt::Key_Space);
        QVERIFY(!f.stocks()->CellCheck(crb, 0));
        QVERIFY(!quotes());

        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w->CheckButton()));
        press(Qt::Key_Space);
        for (int r = 0; r < f.stocks()->ListCount(); ++r) QVERIFY(f.stocks()->CellCheck(r, 0));
        QVERIFY(quotes());
        press(Qt::Key_Space);
        for (int r = 0; r < f.stocks()->ListCount(); ++r) QVERIFY(!f.stocks()->CellCheck(r, 0));
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.stocks()));
    }

    // A holding's cell moved to by the arrow keys opens by F2 or by typing into it, and the
    // figure is stored as a click-opened cell's is; Shift+Tab goes back a cell; Return on
    // the ticker opens the holding's stock.
    void holdingByKeys() {
        LibraryFixture f;
        f.addStock({1, "KO", "Coca-Cola", "", "", {}});
        f.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
               "VALUES (10, 'KO', 'Coca-Cola', '1', '2', '3', '1/2/2024', '1')");
        f.exec("INSERT INTO InvestList VALUES (1, 'Retirement', '10')");
        LibraryWindow* w = f.start();
        w->show();
        QApplication::setActiveWindow(w);
        QVERIFY(arbelotest::waitActive(w));
        f.side()->SetSelectedIndex(1);
        ListBox* l = f.holdings();
        QVERIFY(l->isVisible());
        l->setFocus(Qt::TabFocusReason);
        QVERIFY(arbelotest::waitFor([l] { return l->hasFocus(); }));
        press(Qt::Key_Home, Qt::ControlModifier);
        for (int c = 0; c < HQuantity; ++c) press(Qt::Key_Right);
        QCOMPARE(l->currentIndex().column(), int(HQuantity));
        press(Qt::Key_F2);
        QVERIFY(l->IsEditing());
        QTest::keyClicks(QApplication::focusWidget(), "40");
        // Shift+Tab stores it and goes back to the name.
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(l->IsEditing());
        QCOMPARE(QPoint(l->EditColumn(), l->EditRow()), QPoint(HName, 0));
        QCOMPARE(f.value("SELECT Shares FROM Investments WHERE ID = 10"), QString("40"));
        QCOMPARE(w->stPortTotal()->Text(), QString("Total: $120.00"));
        // Typing into the unit cost opens it with what is typed.
        press(Qt::Key_Escape);
        press(Qt::Key_Home, Qt::ControlModifier);
        for (int c = 0; c < HUnitCost; ++c) press(Qt::Key_Right);
        QVERIFY(!l->IsEditing());
        QTest::keyClicks(QApplication::focusWidget(), "5");
        QVERIFY(l->IsEditing());
        press(Qt::Key_Return);
        QCOMPARE(f.value("SELECT Cost FROM Investments WHERE ID = 10"), QString("5"));
        // The ticker takes no typing: Return there opens the holding's stock.
        press(Qt::Key_Escape);
        press(Qt::Key_Home, Qt::ControlModifier);
        press(Qt::Key_Right);
        press(Qt::Key_Left);   // the arrows select the row they move in
        QCOMPARE(l->currentIndex().column(), int(HTicker));
        QVERIFY(l->Selected(0));
        QVERIFY(analysisWindows().isEmpty());
        press(Qt::Key_Return);
        QVERIFY(!l->IsEditing());
        QCOMPARE(analysisWindows().size(), 1);
        QCOMPARE(analysisWindows().first()->Row.lbinvestID(), QString("10"));
    }
};

ARBELO_TEST(TestListKeys)
#include "tst_list_keys.moc"

// Holdings: the figures of each holding and the portfolio total, as plain functions, and
// in the window: in-place editing written back, the total label and sorting by value.
#include "LibraryFixture.h"
#include "LibraryFailure.h"
#include "TestMain.h"

#include "library/Holdings.h"

#include <QLineEdit>
#include <QtTest>

using namespace library;
using namespace libtest;

namespace {
HoldingCells holding(const QString& q, const QString& u, const QString& p) {
    HoldingCells c;
    c[HTicker] = "T";
    c[HQuantity] = q;
    c[HUnitCost] = u;
    c[HPrice] = p;
    c[HDate] = "3/15/2010";
    return c;
}
// The investment portfolio "Retirement" of the given holdings (the values of ID,
// StockTicker, Name, Shares, Cost, Price, PriceDate and SSGid), on show in the library
// window, which is the active window.
LibraryWindow* showPortfolio(LibraryFixture& f, const QStringList& holdings) {
    QStringList ids;
    for (const QString& h : holdings) {
        f.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) VALUES (" + h + ")");
        ids << h.section(',', 0, 0);
    }
    f.exec("INSERT INTO InvestList VALUES (1, 'Retirement', '" + ids.join(',') + "')");
    LibraryWindow* w = f.start();
    w->show();
    QApplication::setActiveWindow(w);
    f.side()->SetSelectedIndex(1);
    return w;
}

}  // namespace

class TestHoldings : public QObject {
    Q_OBJECT
private slots:
    void fill_data() {
        QTest::addColumn<QStringList>("qup");      // quantity, unit cost, price of each holding
        QTest::addColumn<QStringList>("expected"); // per holding: total cost|value|gain|% gain|port %
        QTest::addColumn<QString>("label");        // "" = no total shown
        QTest::newRow("one holding") << QStringList{"10|10|12"} << QStringList{"100.00|120.00|20.00|20.00|100.00"}
                                     << "Total: $120.00";
        QTest::newRow("two shares of the total") << QStringList{"10|10|12", "8|5|10"}
                                                 << QStringList{"100.00|120.00|20.00|20.00|60.00", "40.00|80.00|40.00|100.00|40.00"}
                                                 << "Total: $200.00";
        QTest::newRow("no cost: no % gain") << QStringList{"100|0|12", "0||5"}
                                            << QStringList{".00|1200.00|1200.00||100.00", ".00|.00|.00||.00"} << "Total: $1,200.00";
        QTest::newRow("a loss") << QStringList{"10|20|15"} << QStringList{"200.00|150.00|-50.00|-25.00|100.00"}
                                << "Total: $150.00";
        QTest::newRow("total of 0") << QStringList{"0|10|12", "5|3|"} << QStringList{".00|.00|.00||", "15.00|.00|-15.00|-100.00|"}
                                    << "";
        QTest::newRow("thousands") << QStringList{"1,500|2|3"} << QStringList{"3000.00|4500.00|1500.00|50.00|100.00"}
                                   << "Total: $4,500.00";
    }
    void fill() {
        QFETCH(QStringList, qup);
        QFETCH(QStringList, expected);
        QFETCH(QString, label);
        QVector<HoldingCells> rows;
        for (const QString& s : qup) {
            const QStringList p = s.split('|');
            rows << holding(p[0], p[1], p[2]);
            FillHolding(rows.back());
        }
        const HoldingsTotal t = CalculateInvestPort(rows);
        QCOMPARE(t.shown, !label.isEmpty());
        QCOMPARE(t.label, label);
        for (int i = 0; i < rows.size(); ++i) {
            const QStringList want = expected[i].split('|');
            const QStringList got{rows[i][HTotalCost], rows[i][HValue], rows[i][HGain], rows[i][HGainPct], rows[i][HPortPct]};
            QCOMPARE(got, want);
            QCOMPARE(rows[i][HDateKey], QString("2010-03-15"));
        }
    }

    void edit_data() {
        QTest::addColumn<QString>("start");    // quantity|unit cost|total cost|price
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected"); // quantity|unit cost|total cost|value|gain|% gain
        QTest::newRow("quantity") << "1|2|2.00|3" << int(HQuantity) << "1000" << "1000|2|2000.00|3000.00|1000.00|50.00";
        QTest::newRow("quantity without unit cost") << "1||5.00|3" << int(HQuantity) << "4" << "4||5.00|12.00|7.00|140.00";
        QTest::newRow("unit cost") << "4|1|4.00|3" << int(HUnitCost) << "2.5" << "4|2.5|10.00|0|2.00|20.00";
        QTest::newRow("unit cost without quantity") << "0|1|4.00|3" << int(HUnitCost) << "2" << "0|2|4.00|0|-4.00|-100.00";
        QTest::newRow("total cost") << "4|1|4.00|3" << int(HTotalCost) << "1,000.00" << "4|250.0000|1000.00|0|-988.00|-98.80";
        // No cost: the percentage an earlier cost gave does not stay beside the new gain.
        QTest::newRow("total cost cleared") << "4|1|4.00|3" << int(HTotalCost) << "" << "4|.0000|.00|0|12.00|";
    }
    void edit() {
        QFETCH(QString, start);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        const QStringList s = start.split('|');
        HoldingCells row = holding(s[0], s[1], s[3]);
        row[HTotalCost] = s[2];
        row[HValue] = "0";
        row[HGainPct] = "-98.80";   // what an earlier computation left
        row[column] = typed;
        EditHolding(row, column);
        QVector<HoldingCells> rows{row};
        CalculateInvestPort(rows);
        const QStringList got{rows[0][HQuantity], rows[0][HUnitCost], rows[0][HTotalCost],
                              rows[0][HValue],    rows[0][HGain],     rows[0][HGainPct]};
        QCOMPARE(got.join('|'), expected);
    }

    // A typed amount that is one whole figure is taken and kept in its plain digits, as the
    // list shows it when it is filled again; a cell emptied, or left blank, empties its
    // amount. Neither is told anything.
    void typedAmountIsTaken_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");   // Shares|Cost|Price
        QTest::addColumn<QString>("shown");    // the cell
        QTest::addColumn<QString>("value");
        QTest::newRow("quantity with separator") << int(HQuantity) << "1,000" << "1000|50|60" << "1000" << "60000.00";
        QTest::newRow("quantity with blanks") << int(HQuantity) << " 7 " << "7|50|60" << "7" << "420.00";
        QTest::newRow("quantity part of a share") << int(HQuantity) << ".5" << "0.5|50|60" << "0.5" << "30.00";
        QTest::newRow("unit cost with separator") << int(HUnitCost) << "1,000" << "100|1000|60" << "1000" << "6000.00";
        QTest::newRow("unit cost with blanks") << int(HUnitCost) << " 7 " << "100|7|60" << "7" << "6000.00";
        QTest::newRow("unit cost in cents") << int(HUnitCost) << "+45.50" << "100|45.50|60" << "45.50" << "6000.00";
        QTest::newRow("total cost with separator") << int(HTotalCost) << "4,500" << "100|45.0000|60" << "4500.00"
                                                   << "6000.00";
        QTest::newRow("total cost with blanks") << int(HTotalCost) << " 7 " << "100|.0700|60" << "7.00" << "6000.00";
        QTest::newRow("share price with separator") << int(HPrice) << "1,060" << "100|50|1060" << "1060" << "106000.00";
        QTest::newRow("share price with blanks") << int(HPrice) << " 7 " << "100|50|7" << "7" << "700.00";
        QTest::newRow("quantity emptied") << int(HQuantity) << "" << "|50|60" << "" << ".00";
        QTest::newRow("unit cost emptied") << int(HUnitCost) << "" << "100||60" << "" << "6000.00";
        QTest::newRow("total cost emptied") << int(HTotalCost) << "" << "100|.0000|60" << ".00" << "6000.00";
        QTest::newRow("share price emptied") << int(HPrice) << "" << "100|50|" << "" << ".00";
        QTest::newRow("share price blank") << int(HPrice) << " " << "100|50|" << "" << ".00";
    }
    void typedAmountIsTaken() {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, value);
        LibraryFixture f;
        LibraryWindow* w = showPortfolio(f, {"10, 'KO', 'Coca-Cola', '100', '50', '60', '1/2/2024', NULL"});
        ListBox* l = f.holdings();
        TakeDialogLog();
        QVERIFY(typeInto(l, 0, column, typed));
        QCOMPARE(TakeDialogLog(), QStringList());
        QCOMPARE(f.value("SELECT Shares || '|' || Cost || '|' || Price FROM Investments WHERE ID = 10"), stored);
        QCOMPARE(l->Cell(0, column), shown);
        QCOMPARE(l->Cell(0, HValue), value);
        // The one form: the list filled again from the database shows the same.
        w->UpdateLibraryList();
        QCOMPARE(l->Cell(0, column), shown);
    }

    // Another program adds a holding to the portfolio on show while the user types a
    // Quantity: the check before the next command shows the new holding and leaves the edit
    // open with what was typed, which Return stores into the holding it was typed in.
    void editStaysThroughOthersWrite() {
        LibraryFixture f;
        LibraryWindow* w = showPortfolio(f, {"10, 'KO', 'Coca-Cola', '1', '2', '3', '1/2/2024', NULL",
                                             "11, 'PG', 'Procter', '100', '9', '9', '1/3/2024', NULL"});
        ListBox* l = f.holdings();
        emit l->horizontalHeader()->sectionClicked(HTicker);   // sorted: the new holding moves the rows
        const int ko = LibraryFixture::column(l, 0).indexOf("KO");
        l->EditCell(ko, HQuantity);
        QLineEdit* ed = l->findChild<QLineEdit*>();
        QVERIFY(ed);
        ed->selectAll();
        QTest::keyClicks(ed, "1000");
        {   // a second copy of the program, on a connection of its own
            QSqlDatabase second = QSqlDatabase::addDatabase("QSQLITE", "second copy");
            second.setDatabaseName(apptest::docsFile("StockLibrary.rsd"));
            QVERIFY(second.open());
            QSqlQuery q(second);
            QVERIFY(q.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate) VALUES "
                           "(12, 'AA', 'Alcoa', '5', '1', '1', '1/4/2024')"));
            QVERIFY(q.exec("UPDATE InvestList SET IDlist = '10,11,12' WHERE ID = 1"));
            second.close();
        }
        QSqlDatabase::removeDatabase("second copy");
        TakeDialogLog();
        QVERIFY(w->ListsAsShown({}));
        QStringList shown = LibraryFixture::column(l, 0);
        shown.sort();
        QCOMPARE(shown, (QStringList{"AA", "KO", "PG"}));
        QVERIFY(l->IsEditing());
        QCOMPARE(l->ActiveCellText(), QString("1000"));
        QTest::keyClick(l->findChild<QLineEdit*>(), Qt::Key_Return);
        QCOMPARE(TakeDialogLog(), QStringList());
        QCOMPARE(f.value("SELECT group_concat(Shares) FROM Investments ORDER BY ID"), QString("1000,100,5"));
        QCOMPARE(l->Cell(LibraryFixture::column(l, 0).indexOf("KO"), HQuantity), QString("1000"));
    }

    void editInWindowWritesBack() {
        LibraryFixture f;
        f.addStock({1, "KO", "Coca-Cola", "", "", {}});
        LibraryWindow* w = showPortfolio(f, {"10, 'KO', 'Coca-Cola', '1', '2', '3', '1/2/2024', '1'",
                                             "11, 'PG', 'Procter', '100', '9', '9', '1/3/2024', '1'"});
        ListBox* l = f.holdings();
        QCOMPARE(w->stPortTotal()->Text(), QString("Total: $903.00"));
        QVERIFY(w->stPortTotal()->isVisibleTo(w));
        const int ko = LibraryFixture::column(l, 0).indexOf("KO");
        // One click on the Quantity cell edits it; Return stores it and moves down.
        const QRect cell = l->visualRect(l->model()->index(ko, HQuantity));
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, cell.center());
        QVERIFY(l->IsEditing());
        QLineEdit* ed = l->findChild<QLineEdit*>();
        QVERIFY(ed);
        ed->selectAll();
        QTest::keyClicks(ed, "1000");
        QTest::keyClick(ed, Qt::Key_Return);
        const int row = LibraryFixture::column(l, 0).indexOf("KO");
        QCOMPARE(l->Cell(row, HTotalCost), QString("2000.00"));
        QCOMPARE(l->Cell(row, HValue), QString("3000.00"));
        QCOMPARE(w->stPortTotal()->Text(), QString("Total: $3,900.00"));
        QCOMPARE(f.value("SELECT Shares FROM Investments WHERE ID = 10"), QString("1000"));
        // Sorting by Value orders the figures.
        emit l->horizontalHeader()->sectionClicked(HValue);
        QCOMPARE(LibraryFixture::column(l, 0), (QStringList{"PG", "KO"}));
        // A share count that is no number is refused: the stored one stands again.
        TakeDialogLog();
        const int sortedKo = LibraryFixture::column(l, 0).indexOf("KO");
        l->SetCell(sortedKo, HQuantity, "abc");
        w->lbInvestments_CellAction(sortedKo, HQuantity);
        QCOMPARE(l->Cell(sortedKo, HQuantity), QString("1000"));
        QCOMPARE(l->Cell(sortedKo, HValue), QString("3000.00"));
        QCOMPARE(f.value("SELECT Shares FROM Investments WHERE ID = 10"), QString("1000"));
        QCOMPARE(TakeDialogLog().size(), 1);
        // An edit the database refuses is reported and the stored value shows again.
        f.exec("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON Investments BEGIN SELECT RAISE(ABORT, 'locked'); END");
        TakeDialogLog();
        const int pg = LibraryFixture::column(l, 0).indexOf("PG");
        l->SetCell(pg, HName, "Changed");
        w->lbInvestments_CellAction(pg, HName);
        QCOMPARE(TakeDialogLog(), QStringList{"message: " + arbelotest::libraryFailure(apptest::docsFile("StockLibrary.rsd")) + "it could not be written (locked). Nothing was changed."});
        QCOMPARE(l->Cell(LibraryFixture::column(l, 0).indexOf("PG"), HName), QString("Procter"));
    }

    // A figure worked out for a holding shows in one form, whether the holding was just
    // edited or the list was filled again from the database.
    void editShowsAsRefreshed_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shares");
        QTest::newRow("quantity") << int(HQuantity) << "1000" << "2";
        QTest::newRow("unit cost") << int(HUnitCost) << "2500" << "2";
        QTest::newRow("total cost") << int(HTotalCost) << "5,000" << "2";
        QTest::newRow("share price") << int(HPrice) << "1234.5" << "2";
        // Less than a hundredth of a cent a share: the total typed is what comes back.
        QTest::newRow("total cost of many shares") << int(HTotalCost) << "1.00" << "100000";
    }
    void editShowsAsRefreshed() {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, shares);
        LibraryFixture f;
        LibraryWindow* w = showPortfolio(f, {"10, 'KO', 'Coca-Cola', '" + shares + "', '1500', '3000', '1/2/2024', NULL"});
        ListBox* l = f.holdings();
        QVERIFY(typeInto(l, 0, column, typed));
        const QStringList edited{l->Cell(0, HTotalCost), l->Cell(0, HValue), w->stPortTotal()->Text()};
        QVERIFY(edited[0].size() > 6 || edited[1].size() > 6);   // thousands, where a separator would show
        if (column == HTotalCost) QCOMPARE(Val(edited[0]), Val(QString(typed).remove(',')));
        w->UpdateLibraryList();
        QCOMPARE((QStringList{l->Cell(0, HTotalCost), l->Cell(0, HValue), w->stPortTotal()->Text()}), edited);
    }

    // A total cost is stored as the cost of a share: without a share count it cannot be
    // kept, and is refused rather than shown until the next refill.
    void totalCostWithoutQuantity() {
        LibraryFixture f;
        LibraryWindow* w = showPortfolio(f, {"10, 'KO', 'Coca-Cola', '0', '50', '60', '1/2/2024', NULL"});
        ListBox* l = f.holdings();
        const QString stored = f.value("SELECT Shares || '|' || Cost FROM Investments WHERE ID = 10");
        const QString before = l->Cell(0, HTotalCost), total = w->stPortTotal()->Text();
        TakeDialogLog();
        QVERIFY(typeInto(l, 0, HTotalCost, "500"));
        QCOMPARE(TakeDialogLog(), QStringList{"message: The Total Cost of KO cannot be kept without a Quantity: enter the "
                                              "Quantity first. The cell shows its last figure again."});
        QCOMPARE(l->Cell(0, HTotalCost), before);
        QCOMPARE(w->stPortTotal()->Text(), total);
        QCOMPARE(f.value("SELECT Shares || '|' || Cost FROM Investments WHERE ID = 10"), stored);
    }

    // A share count, cost or price typed into a holding that is negative, too large or no
    // figure at all is refused: the user hears which cell, and the cell, the holding's row in
    // the database, its other cells and the portfolio total stay as they were.
    void refusedAmount_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("told");
        const std::pair<int, const char*> cells[] = {
            {HQuantity, "Quantity"}, {HUnitCost, "Unit Cost"}, {HTotalCost, "Total Cost"}, {HPrice, "Share Price"}};
        for (const auto& [column, name] : cells) {
            QTest::addRow("%s -5", name) << column << "-5"
                                         << QString("The %1 of KO cannot be negative: \"-5\" was not taken. "
                                                    "The cell shows its last figure again.").arg(name);
            QTest::addRow("%s 1e400", name) << column << "1e400"
                                            << QString("The %1 of KO cannot be so large: \"1e400\" was not taken. "
                                                       "The cell shows its last figure again.").arg(name);
            // A text that is not one whole figure is no amount: neither a word, nor the figure it
            // begins with, nor what its commas would make of it.
            for (const char* typed : {"abc", "$5", "twenty", "1,50", "1.000,50", "5 shares", "12abc", "5e", "1e3"})
                QTest::addRow("%s %s", name, typed) << column << typed
                                                    << QString("The %1 of KO must be a number: \"%2\" was not taken. "
                                                               "The cell shows its last figure again.").arg(name, typed);
        }
        // Each figure a double holds, their product (the value, the total cost) not.
        const QString huge = "1" + QString(307, '0');
        QTest::addRow("Share Price 1e307") << int(HPrice) << huge
                                          << QString("The Share Price of KO cannot be so large: \"%1\" was not taken. "
                                                     "The cell shows its last figure again.").arg(BoundedText(huge, 40));
    }
    void refusedAmount() {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, told);
        LibraryFixture f;
        LibraryWindow* w = showPortfolio(f, {"10, 'KO', 'Coca-Cola', '100', '50', '60', '1/2/2024', NULL",
                                             "11, 'PG', 'Procter', '10', '9', '9', '1/3/2024', NULL"});
        ListBox* l = f.holdings();
        const QString rowQuery = "SELECT Name || '|' || Shares || '|' || Cost || '|' || Price || '|' || PriceDate "
                                 "FROM Investments ORDER BY ID";
        const QString stored = f.value(rowQuery);
        const QString total = w->stPortTotal()->Text();
        QCOMPARE(total, QString("Total: $6,090.00"));
        auto rows = [l] {
            QStringList all;
            for (int r = 0; r < l->ListCount(); ++r) {
                QStringList row;
                for (int c = 0; c < 12; ++c) row << l->Cell(r, c);
                all << row.join('|');
            }
            return all;
        };
        const QStringList before = rows();
        TakeDialogLog();
        QVERIFY(typeInto(l, LibraryFixture::column(l, 0).indexOf("KO"), column, typed));
        QCOMPARE(TakeDialogLog(), QStringList{"message: " + told});
        QCOMPARE(rows(), before);
        QCOMPARE(w->stPortTotal()->Text(), total);
        QCOMPARE(f.value(rowQuery), stored);
    }

    // A cell that held nothing is left empty by a refusal, and says so.
    void refusedAmountOfEmptyCell_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::newRow("Quantity") << int(HQuantity) << "1,50";
        QTest::newRow("Unit Cost") << int(HUnitCost) << "5 shares";
        QTest::newRow("Share Price") << int(HPrice) << "-5";
    }
    void refusedAmountOfEmptyCell() {
        QFETCH(int, column);
        QFETCH(QString, typed);
        LibraryFixture f;
        LibraryWindow* w = showPortfolio(f, {"10, 'KO', 'Coca-Cola', '', '', '', '1/2/2024', NULL",
                                             "11, 'PG', 'Procter', '10', '9', '9', '1/3/2024', NULL"});
        ListBox* l = f.holdings();
        const int ko = LibraryFixture::column(l, 0).indexOf("KO");
        const QString total = w->stPortTotal()->Text();
        TakeDialogLog();
        QVERIFY(typeInto(l, ko, column, typed));
        const QStringList told = TakeDialogLog();
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].contains("\"" + typed + "\" was not taken.") && told[0].endsWith(" The cell is left empty."),
                 qPrintable(told[0]));
        QCOMPARE(l->Cell(ko, column), QString());
        QCOMPARE(w->stPortTotal()->Text(), total);
        QCOMPARE(f.value("SELECT Shares || '|' || Cost || '|' || Price FROM Investments WHERE ID = 10"), QString("||"));
    }

    void deleteKeyRemovesHolding() {
        LibraryFixture f;
        f.exec("INSERT INTO Investments (ID, StockTicker, Shares, Cost, Price) VALUES (10, 'AA', '1', '1', '2')");
        f.exec("INSERT INTO Investments (ID, StockTicker, Shares, Cost, Price) VALUES (11, 'BB', '1', '2', '1')");
        f.exec("INSERT INTO InvestList VALUES (12, 'R', '10,11')");
        LibraryWindow* w = f.start();
        QStringList asked;
        SetDialogHook([&](const DialogRequest& r) {
            asked << r.text;
            return DialogReply{DialogAnswer::Yes, {}, 0};
        });
        f.side()->SetSelectedIndex(1);
        w->lbInvestments_KeyDown("\b");   // no row selected: nothing asked
        QVERIFY(asked.isEmpty());
        f.holdings()->SetListIndex(LibraryFixture::column(f.holdings(), 0).indexOf("AA"));
        f.holdings()->setFocus();
        QTest::keyClick(f.holdings(), Qt::Key_Delete);
        QCOMPARE(asked, QStringList{"Are you sure you want to remove the selected stock AA from your investment portfolio?"});
        QCOMPARE(f.value("SELECT IDlist FROM InvestList WHERE ID = 12"), QString("11"));
        QCOMPARE(f.value("SELECT group_concat(ID) FROM Investments"), QString("11"));
        QCOMPARE(LibraryFixture::column(f.holdings(), 0), QStringList{"BB"});
        SetDialogHook({});
    }

    void gainColours() {
        LibraryFixture f;
        f.exec("INSERT INTO Investments (ID, StockTicker, Shares, Cost, Price) VALUES (10, 'UP', '1', '1', '2')");
        f.exec("INSERT INTO Investments (ID, StockTicker, Shares, Cost, Price) VALUES (11, 'DN', '1', '2', '1')");
        f.exec("INSERT INTO Investments (ID, StockTicker, Shares, Cost, Price) VALUES (12, 'EV', '1', '1', '1')");
        f.exec("INSERT INTO InvestList VALUES (1, 'R', '10,11,12')");
        LibraryWindow* w = f.start();
        f.side()->SetSelectedIndex(1);
        const QStringList tickers = LibraryFixture::column(f.holdings(), 0);
        QImage img(4, 4, QImage::Format_ARGB32);
        QPainter p(&img);
        Graphics g(&p, 4, 4);
        auto colour = [&](const QString& t, int c) {
            g.SetForeColor(QColor(1, 2, 3));
            w->lbInvestments_CellTextPaint(g, tickers.indexOf(t), c, 0, 0);
            return g.ForeColor().name();
        };
        QCOMPARE(colour("DN", HGain), QString("#ff0000"));
        QCOMPARE(colour("DN", HGainPct), QString("#ff0000"));
        QCOMPARE(colour("UP", HGain), QString("#000000"));
        QCOMPARE(colour("EV", HGainPct), QString("#000000"));
        QCOMPARE(colour("DN", HValue), QString("#010203"));
    }
};

ARBELO_TEST(TestHoldings)
#include "tst_holdings.moc"

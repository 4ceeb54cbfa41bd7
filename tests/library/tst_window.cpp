// The library window: the three views and the search, the stock list's sorting, the side
// list's drops, deletions and renames, and the window's life cycle.
#include "LibraryFixture.h"
#include "LibraryFailure.h"
#include "TestMain.h"

#include "analysis/ssWindow.h"
#include "app/Menus.h"
#include "framework/Clock.h"
#include "framework/Dialogs.h"
#include "framework/HTTPSocket.h"
#include "library/Holdings.h"
#include "library/LibraryListboxList.h"
#include "library/LibraryQuery.h"
#include "Waiting.h"

#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <numeric>
#include <optional>

using namespace libtest;

namespace {
// Stocks of the search table, two portfolios and one investment portfolio.
void fillLibrary(LibraryFixture& f) {
    f.addStock({1, "ABT", "Abbott Laboratories", "", "", {}});
    f.addStock({2, "XAB", "Xylem", "", "", {}});
    f.addStock({3, "CRB", "Crab Holdings", "", "", {}});
    f.addStock({4, "ONL", "O'Neil Co", "", "", {}});
    f.addStock({5, "ABC", "Alpha Beta", "", "", {}});
    f.addStock({6, "PCT", "100% Growth", "", "", {}});
    f.addStock({7, "A_C", "Under Score", "", "", {}});
    f.exec("INSERT INTO PortfolioList VALUES (1, 'Growth', '1,3,,x,5')");
    f.exec("INSERT INTO PortfolioList VALUES (3, 'Income', '2,4')");
    f.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
           "VALUES (10, 'ABT', 'Abbott Laboratories', '10', '10', '12', '1/2/2024', '1')");
    f.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
           "VALUES (11, 'CRB', 'Crab Holdings', '5', '20', '18', '1/3/2024', '3')");
    f.exec("INSERT INTO InvestList VALUES (1, 'Retirement', '10,11')");
}

QStringList sorted(QStringList l) {
    l.sort();
    return l;
}

// The middle of a list row, in the list's viewport.
QPoint rowPoint(ListBox* list, int row) {
    return QPoint(20, list->rowViewportPosition(row) + list->rowHeight(row) / 2);
}

// Double-clicks the holding of `ticker` in the "Retirement" investment portfolio; the
// analysis window it opened, null when none.
ssWindow* openHolding(LibraryFixture& f, LibraryWindow* w, const QString& ticker) {
    f.side()->SetSelectedIndex(f.rowOf("Retirement"));
    f.holdings()->SetListIndex(LibraryFixture::column(f.holdings(), 0).indexOf(ticker));
    w->lbInvestments_DoubleClick();
    ssWindow* open = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* s = qobject_cast<ssWindow*>(t)) open = s;
    return open;
}

// The program started on the library with its window shown and active, and the library's
// connection waiting for no lock; null when the window does not become active.
LibraryWindow* startActiveNoWait(LibraryFixture& f) {
    LibraryWindow* w = f.start();
    w->show();
    QApplication::setActiveWindow(w);
    if (!arbelotest::waitActive(w)) return nullptr;
    f.exec("PRAGMA busy_timeout = 0");   // no waiting for a lock in a test
    return w;
}

}  // namespace

class TestLibraryWindow : public QObject {
    Q_OBJECT
private slots:
    void init() { SetDialogHook({}); }

    void formAndOpening() {
        LibraryFixture f;
        fillLibrary(f);
        LibraryWindow* w = f.start();
        QCOMPARE(w->Title(), QString("Stock Analysis Library"));
        QCOMPARE(w->Content()->minimumSize(), QSize(795, 580));
        QVERIFY(w->StockLibrary()->isVisible());
        QVERIFY(!w->lbInvestments()->isVisible());
        QCOMPARE(f.side()->ListCount(), 4);   // library, two portfolios, one investment portfolio
        QCOMPARE(f.side()->SelectedIndex(), 0);
        QCOMPARE(f.side()->rowTag(1).toString(), QString("1"));
        QCOMPARE(f.side()->rowTag(3).toString(), QString("1i"));
        QCOMPARE(f.stocks()->ListCount(), 7);
        QCOMPARE(w->stBottomStatus()->Text(), QString("7 stocks in the library"));
        QCOMPARE(WindowMenu()->Count(), 1);
        QCOMPARE(WindowMenu()->Item(0)->Text(), QString("Stock Analysis Library"));
    }

    void search_data() {
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("tickers");
        QTest::newRow("empty lists all") << "Stock Library" << ""
                                         << QStringList{"A_C", "ABC", "ABT", "CRB", "NES", "ONL", "PCT", "XAB"};
        QTest::newRow("ticker prefix or name anywhere") << "Stock Library" << "ab" << QStringList{"ABC", "ABT", "CRB"};
        QTest::newRow("quote") << "Stock Library" << "o'n" << QStringList{"ONL"};
        QTest::newRow("underscore is any one character") << "Stock Library" << "a_c" << QStringList{"A_C", "ABC"};
        QTest::newRow("blank is not trimmed") << "Stock Library" << " "
                                              << QStringList{"A_C", "ABC", "ABT", "CRB", "NES", "ONL", "PCT"};
        // A name is found as the list shows it, whatever the case of its letters.
        for (const char* t : {"nestlé", "Nestlé", "NESTLÉ", "Électricité", "électricité", "é ÉL"})
            QTest::addRow("accented name, %s", t) << "Stock Library" << QString::fromUtf8(t) << QStringList{"NES"};
        QTest::newRow("accented name, in a portfolio") << "Income" << QString::fromUtf8("ÉLECTRI") << QStringList{"NES"};
        QTest::newRow("accented name, among holdings") << "Retirement" << QString::fromUtf8("nestlÉ") << QStringList{"NES"};
        QTest::newRow("portfolio, odd items skipped") << "Growth" << "" << QStringList{"ABC", "ABT", "CRB"};
        QTest::newRow("portfolio filtered") << "Growth" << "crab" << QStringList{"CRB"};
        QTest::newRow("other portfolio") << "Income" << "" << QStringList{"NES", "ONL", "XAB"};
        QTest::newRow("investment portfolio") << "Retirement" << "" << QStringList{"ABT", "CRB", "NES"};
        QTest::newRow("investment filtered") << "Retirement" << "ab" << QStringList{"ABT", "CRB"};
        QTest::newRow("investment, no match") << "Retirement" << "zz" << QStringList{};
        QTest::newRow("investment, wildcards") << "Retirement" << "%b_t" << QStringList{"ABT"};
    }
    void search() {
        QFETCH(QString, view);
        QFETCH(QString, text);
        QFETCH(QStringList, tickers);
        LibraryFixture f;
        fillLibrary(f);
        f.addStock({8, "NES", QString::fromUtf8("Nestlé Électricité"), "", "", {}});
        f.exec("UPDATE PortfolioList SET IDlist = '2,4,8' WHERE ID = 3");
        f.exec(QString::fromUtf8("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
                                 "VALUES (12, 'NES', 'Nestlé Électricité', '3', '90', '95', '1/4/2024', '8')"));
        f.exec("UPDATE InvestList SET IDlist = '10,11,12' WHERE ID = 1");
        LibraryWindow* w = f.start();
        f.side()->SetSelectedIndex(f.rowOf(view));
        w->DWSearchField1()->SetText(text);
        const bool invest = view == "Retirement";
        QCOMPARE(f.holdings()->isVisibleTo(w), invest);
        QCOMPARE(f.stocks()->isVisibleTo(w), !invest);
        const QStringList got = LibraryFixture::column(invest ? f.holdings() : f.stocks(), 0);
        QCOMPARE(sorted(got), sorted(tickers));
        if (!text.isEmpty())
            QCOMPARE(w->SearchStatus()->Text(), QString("%1 of 8 Stocks").arg(tickers.size()));
        // Cancelling the search shows the whole view again.
        w->DWSearchField1()->SetText(QString());
        QCOMPARE(w->SearchStatus()->Text(), QString("Search"));
    }

    // The search lists exactly the rows SQLite lists on the same file for the ticker LIKE
    // the text + "%" or the name LIKE "%" + text + "%", each side case-folded by Qt first:
    // "_" one character, "%" any run, a backslash no escape, letter case aside in every
    // script, so that a name is found as it is written.
    void searchListsWhatTheQueryLists_data() {
        QTest::addColumn<QString>("text");
        for (const char* t : {"", "ab", "a_c", "%", "100%", "_", "a_", "__x", "_x", "%b_", "a%c", "%%", "o'n", " ", "b\\",
                              "b\\_", "\\s", "b\\%", "caf", "CAFÉ", "é", "É", "École", "école", "société", "stra_e", "ß",
                              "STRASSE", "abd", "tickerless", "zz"})
            QTest::newRow(qPrintable(QStringLiteral("[%1]").arg(QString::fromUtf8(t)))) << QString::fromUtf8(t);
    }
    void searchListsWhatTheQueryLists() {
        QFETCH(QString, text);
        LibraryFixture f;
        fillLibrary(f);
        f.addStock({20, "NUL", QString(), "", "", {}});   // no name: NULL
        f.addStock({21, QString(), "Tickerless Co", "", "", {}});
        f.addStock({22, "B\\S", "Back\\Slash", "", "", {}});
        f.addStock({23, "CAF", QString::fromUtf8("Café Société"), "", "", {}});
        f.addStock({24, "ECO", QString::fromUtf8("ÉCOLE Group"), "", "", {}});
        f.addStock({25, "MTH", QString::fromUtf8("\U0001D538X Math"), "", "", {}});   // one character, two units
        f.addStock({26, "abd", "lower ticker", "", "", {}});
        f.addStock({27, "STR", QString::fromUtf8("Straße AG"), "", "", {}});
        LibraryWindow* w = f.start();
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks WHERE Name IS NULL"), QString("1"));
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks WHERE StockTicker IS NULL"), QString("1"));
        auto fold = [](const QVariant& v) { return v.isNull() ? v : QVariant(v.toString().toCaseFolded()); };
        QSqlQuery rows(app()->StocksDB), like(app()->StocksDB);
        QVERIFY(rows.exec("SELECT ID, StockTicker, Name FROM Stocks"));
        QVERIFY(like.prepare("SELECT ? LIKE ? || '%' OR ? LIKE '%' || ? || '%'"));
        QList<qint64> expected;
        while (rows.next()) {
            for (const QVariant& v : {fold(rows.value(1)), fold(text), fold(rows.value(2)), fold(text)}) like.addBindValue(v);
            QVERIFY(like.exec() && like.next());
            if (like.value(0).toBool()) expected << rows.value(0).toLongLong();
        }
        w->DWSearchField1()->SetText(text);
        QList<qint64> listed;
        for (int r = 0; r < f.stocks()->ListCount(); ++r) listed << f.stocks()->CellTag(r, 0).toLongLong();
        std::sort(expected.begin(), expected.end());
        std::sort(listed.begin(), listed.end());
        QCOMPARE(listed, expected);
    }

    // A study saved without a ticker or a name is listed, and so are the stocks and holdings
    // a library already holds with NULL texts.
    void rowsWithoutTickerOrNameAreListed() {
        LibraryFixture f;
        fillLibrary(f);
        f.exec("INSERT INTO Stocks (ID, StockTicker, Name, SSG) VALUES (30, NULL, NULL, NULL)");
        f.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, SSGid) VALUES (12, NULL, NULL, '1', '30')");
        f.exec("UPDATE InvestList SET IDlist = '10,11,12' WHERE ID = 1");
        LibraryWindow* w = f.start();
        auto ids = [&](const ListBox* l, int c) {
            QList<qint64> out;
            for (int r = 0; r < l->ListCount(); ++r) out << l->CellTag(r, c).toLongLong();
            std::sort(out.begin(), out.end());
            return out;
        };
        QCOMPARE(ids(f.stocks(), 0), (QList<qint64>{1, 2, 3, 4, 5, 6, 7, 30}));
        w->DWSearchField1()->SetText("%");
        QCOMPARE(f.stocks()->ListCount(), 8);
        f.side()->SetSelectedIndex(f.rowOf("Retirement"));
        QCOMPARE(ids(f.holdings(), 1), (QList<qint64>{10, 11, 12}));

        f.side()->SetSelectedIndex(0);
        app()->_FileNew_Action();
        ssWindow* blank = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<ssWindow*>(t)) blank = s;
        QVERIFY(blank);
        blank->SaveSSGtoLibrary();
        QVERIFY(!blank->Row.FileID().isEmpty());
        QCOMPARE(f.stocks()->ListCount(), 9);
        QVERIFY(ids(f.stocks(), 0).contains(blank->Row.FileID().toLongLong()));
        QCOMPARE(f.value("SELECT StockTicker || '|' || Name FROM Stocks WHERE ID = " + blank->Row.FileID()), QString("|"));
        // Its holding too.
        w->AddStocktoInvest("1i", blank->Row.FileID());
        f.side()->SetSelectedIndex(f.rowOf("Retirement"));
        QCOMPARE(f.holdings()->ListCount(), 4);
        QCOMPARE(f.value("SELECT COUNT(*) FROM Investments WHERE StockTicker IS NULL OR Name IS NULL"), QString("1"));
    }

    void searchSeesNewRows() {
        // The rows are kept between searches, but a change of the library is seen at once.
        LibraryFixture f;
        fillLibrary(f);
        LibraryWindow* w = f.start();
        w->DWSearchField1()->SetText("AB");
        QCOMPARE(f.stocks()->ListCount(), 3);
        f.addStock({20, "ABX", "Barrick", "", "", {{133, "3.1"}}});
        f.exec("UPDATE Stocks SET Name = 'Crab Cakes' WHERE ID = 3");
        w->DWSearchField1()->SetText("ABX");
        QCOMPARE(LibraryFixture::column(f.stocks(), 0), QStringList{"ABX"});
        QCOMPARE(f.stocks()->Cell(0, 5), QString("3.1"));
        w->DWSearchField1()->SetText("CAKES");
        QCOMPARE(LibraryFixture::column(f.stocks(), 0), QStringList{"CRB"});
    }

    void derivedColumnsAnyLineEnd_data() {
        QTest::addColumn<QString>("eol");
        QTest::newRow("CR+LF") << "\r\n";
        QTest::newRow("LF") << "\n";
        QTest::newRow("CR") << "\r";
    }
    void derivedColumnsAnyLineEnd() {
        QFETCH(QString, eol);
        LibraryFixture f;
        f.addStock({1, "KO", "Coca-Cola", "3/5/2010", "59.1",
                    {{133, "99.9+"}, {197, "NMF"}, {126, "0.15"}, {229, "0"}, {354, "0.031"}}}, eol);
        f.start();
        // "NMF" is no return: its cell is empty, as a window shows a line without a figure.
        const QStringList want{"KO", "Coca-Cola", "3/5/2010", "59.1", "12/1/2023", "99.9+", "", "15.0%", "", "3.1%",
                               "2010-03-05", "2023-12-01"};
        for (int c = 0; c < 12; ++c) QCOMPARE(f.stocks()->Cell(0, c), want[c]);
        QCOMPARE(f.stocks()->CellTag(0, 0).toLongLong(), 1);
    }

    void sortNumbersDatesAndEqualValues() {
        LibraryFixture f;
        f.addStock({1, "AAA", "First", "12/31/2009", "10.50", {}});
        f.addStock({2, "BBB", "Second", "3/5/2010", "9.80", {}});
        f.addStock({3, "CCC", "Third", "1/2/2010", "10.50", {}});
        f.addStock({4, "DDD", "Fourth", "11/30/2009", "10.50", {}});
        LibraryWindow* w = f.start();
        ListBox* l = f.stocks();
        QCOMPARE(LibraryFixture::column(l, 0), (QStringList{"AAA", "BBB", "CCC", "DDD"}));
        emit l->horizontalHeader()->sectionClicked(3);   // Price, by number
        QCOMPARE(LibraryFixture::column(l, 0), (QStringList{"BBB", "AAA", "CCC", "DDD"}));
        emit l->horizontalHeader()->sectionClicked(3);   // again: descending, equal prices keep their order
        QCOMPARE(LibraryFixture::column(l, 0), (QStringList{"AAA", "CCC", "DDD", "BBB"}));
        QCOMPARE(library::CompareNumbers("10.50", "10.5"), 0);
        emit l->horizontalHeader()->sectionClicked(2);   // ARB Date, by date
        QCOMPARE(LibraryFixture::column(l, 0), (QStringList{"DDD", "AAA", "CCC", "BBB"}));
        QCOMPARE(l->ColumnSortDirection(2), 1);
        w->UpdateLibraryList();                          // a refill keeps the date order
        QCOMPARE(LibraryFixture::column(l, 0), (QStringList{"DDD", "AAA", "CCC", "BBB"}));
        emit l->horizontalHeader()->sectionClicked(2);   // pressed again: newest first
        QCOMPARE(LibraryFixture::column(l, 0), (QStringList{"BBB", "CCC", "AAA", "DDD"}));
    }

    void colours_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colour");   // "" = the list's own
        const QDate today = Today();
        auto mdy = [](const QDate& d) { return QString("%1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year()); };
        QTest::newRow("date 120 days old") << 2 << mdy(today.addDays(-120)) << "#000000";
        QTest::newRow("date 121 days old") << 2 << mdy(today.addDays(-121)) << "#ff0000";
        QTest::newRow("date in the future") << 2 << mdy(today.addDays(30)) << "#000000";
        QTest::newRow("no date") << 2 << "" << "#ff0000";
        QTest::newRow("up/down 0.5") << 5 << "0.5" << "#ff0000";
        QTest::newRow("up/down 0.51") << 5 << "0.51" << "#0000ff";
        QTest::newRow("up/down 1.99") << 5 << "1.99" << "#0000ff";
        QTest::newRow("up/down 2") << 5 << "2.0" << "#009900";
        QTest::newRow("up/down 99.9+") << 5 << "99.9+" << "#009900";
        QTest::newRow("up/down empty") << 5 << "" << "#ff0000";
        QTest::newRow("return 15") << 6 << "15.0" << "#009900";
        QTest::newRow("return 14.9") << 7 << "14.9%" << "";
        QTest::newRow("return 10") << 8 << "10.0%" << "";
        QTest::newRow("return 9.9") << 6 << "9.9" << "#ff0000";
        QTest::newRow("price never") << 3 << "1.00" << "";
        QTest::newRow("yield never") << 9 << "0.5%" << "";
    }
    void colours() {
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QString, colour);
        LibraryFixture f;
        f.addStock({1, "KO", "Coca-Cola", "", "", {}});
        LibraryWindow* w = f.start();
        f.stocks()->SetCell(0, column, text);
        // What the list's painting asks of the window, on a graphics already in the list's colour.
        QImage img(10, 10, QImage::Format_ARGB32);
        QPainter p(&img);
        Graphics g(&p, 10, 10);
        const QColor own(0x12, 0x34, 0x56);
        g.SetForeColor(own);
        QVERIFY(!w->StockLibrary_CellTextPaint(g, 0, column, 0, 0));
        QCOMPARE(g.ForeColor().name(), colour.isEmpty() ? own.name() : colour);
    }

    // Dates in each form a library holds (an earlier version's year first, another
    // program's, a data set's two-digit year) sort by the day they name in the ARB Date and
    // Quote Date columns and in the holdings' Date column, newest last and again newest
    // first, and the ARB Date is red by that day. A text that is no date sorts before every
    // date, as an empty one does.
    void datesSortAndColourByTheirDay() {
        const QDate today = Today();
        struct Dated { QString text; std::optional<int> days; };
        QVector<Dated> dates;
        for (const auto& [form, days] : {std::pair{"yyyy-MM-dd", -2}, {"MM/dd/yy", -5}, {"M/d/yyyy", -10},
                                         {"yyyy/MM/dd", -130}, {"M-d-yyyy", -400}, {"yyyyMMdd", 40},
                                         {"MM/dd/yyyy", -60}, {"M/d/yy", -121}})
            dates.push_back({today.addDays(days).toString(form), days});
        dates.push_back({"", std::nullopt});
        dates.push_back({"n/a", std::nullopt});
        const int n = int(dates.size());
        // Row i has the i-th date as its ARB Date and its holding's, and another as its Quote Date.
        auto quoteDate = [&](int i) { return dates[(i + 3) % n]; };
        LibraryFixture f;
        QStringList holdings;
        for (int i = 0; i < n; ++i) {
            const QString ticker = QString("T%1").arg(i);
            f.addStock({i + 1, ticker, "Stock", "", "10.00", {}});
            f.exec(QString("UPDATE Stocks SET UpdateDate = '%1', PriceDate = '%2' WHERE ID = %3")
                       .arg(dates[i].text, quoteDate(i).text)
                       .arg(i + 1));
            f.exec(QString("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
                           "VALUES (%1, '%2', 'Stock', '1', '1', '1', '%3', '%4')")
                       .arg(100 + i)
                       .arg(ticker, dates[i].text)
                       .arg(i + 1));
            holdings << QString::number(100 + i);
        }
        f.exec("INSERT INTO InvestList VALUES (1, 'Retirement', '" + holdings.join(',') + "')");
        // The tickers by the day of the date each row is given, undated first.
        auto byDay = [&](auto dateOf) {
            QVector<int> rows(n);
            std::iota(rows.begin(), rows.end(), 0);
            std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
                const Dated x = dateOf(a), y = dateOf(b);
                if (x.days.has_value() != y.days.has_value()) return !x.days.has_value();
                return x.days ? *x.days < *y.days : x.text < y.text;
            });
            QStringList tickers;
            for (int r : rows) tickers << QString("T%1").arg(r);
            return tickers;
        };
        auto reversed = [](QStringList l) {
            std::reverse(l.begin(), l.end());
            return l;
        };
        LibraryWindow* w = f.start();
        ListBox* l = f.stocks();
        const QStringList byArbDate = byDay([&](int i) { return dates[i]; }), byQuoteDate = byDay(quoteDate);
        emit l->horizontalHeader()->sectionClicked(2);
        QCOMPARE(LibraryFixture::column(l, 0), byArbDate);
        emit l->horizontalHeader()->sectionClicked(2);
        QCOMPARE(LibraryFixture::column(l, 0), reversed(byArbDate));
        emit l->horizontalHeader()->sectionClicked(4);
        QCOMPARE(LibraryFixture::column(l, 0), byQuoteDate);
        emit l->horizontalHeader()->sectionClicked(4);
        QCOMPARE(LibraryFixture::column(l, 0), reversed(byQuoteDate));

        // The ARB Date as the list paints it: red once more than 120 days old, or no date.
        QImage img(10, 10, QImage::Format_ARGB32);
        QPainter p(&img);
        Graphics g(&p, 10, 10);
        for (int r = 0; r < l->ListCount(); ++r) {
            const Dated d = dates[l->Cell(r, 0).mid(1).toInt()];
            QCOMPARE(l->Cell(r, 2), d.text);   // shown as stored
            QVERIFY(!w->StockLibrary_CellTextPaint(g, r, 2, 0, 0));
            QCOMPARE(g.ForeColor().name(), !d.days || *d.days < -120 ? QString("#ff0000") : QString("#000000"));
        }

        f.side()->SetSelectedIndex(f.rowOf("Retirement"));
        ListBox* h = f.holdings();
        QVERIFY(h->isVisible());
        emit h->horizontalHeader()->sectionClicked(library::HDate);
        QCOMPARE(LibraryFixture::column(h, 0), byArbDate);
        emit h->horizontalHeader()->sectionClicked(library::HDate);
        QCOMPARE(LibraryFixture::column(h, 0), reversed(byArbDate));
    }

    void stripes() {
        LibraryFixture f;
        f.addStock({1, "AAA", "A", "", "", {}});
        f.addStock({2, "BBB", "B", "", "", {}});
        LibraryWindow* w = f.start();
        w->resize(900, 650);
        QApplication::processEvents();
        const QImage shot = f.stocks()->viewport()->grab().toImage();
        const int h = f.stocks()->rowHeight(0);
        const int x = f.stocks()->columnViewportPosition(1) + f.stocks()->columnWidth(1) - 4;
        QCOMPARE(QColor(shot.pixel(x, h / 2)).name(), QString("#edf3fe"));
        QCOMPARE(QColor(shot.pixel(x, h + h / 2)).name(), QString("#ffffff"));
    }

    void dropLandsOnRowUnderPointer() {
        LibraryFixture f;
        f.addStock({1, "KO", "Coca-Cola", "", "", {}});
        for (int i = 1; i <= 60; ++i) f.exec(QString("INSERT INTO PortfolioList VALUES (%1, 'P%1', '')").arg(i));
        LibraryWindow* w = f.start();
        w->show();
        LibraryListbox* side = f.side();
        QScrollBar* bar = side->ListScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum() / 2);
        const QPoint at(40, 15 + 18 * 4 + 9);   // the fifth row below the heading, as shown now
        const int row = side->RowAt(at.x(), at.y());
        QVERIFY(row > 5);                         // scrolled: not the fifth row of the list
        QScopedPointer<QMimeData> m(stockDrag("1"));
        dropOn(side, at, m.data());
        const QString name = side->List(row);
        QCOMPARE(f.value("SELECT IDlist FROM PortfolioList WHERE PortfolioName = '" + name + "'"), QString("1"));
        QCOMPARE(f.value("SELECT COUNT(*) FROM PortfolioList WHERE IDlist <> ''"), QString("1"));
        // The heading, and a holding's drag, add nothing.
        QScopedPointer<QMimeData> m2(stockDrag("1"));
        dropOn(side, QPoint(40, 5), m2.data());
        QScopedPointer<QMimeData> h(new QMimeData);
        h->setText("KO");
        h->setData(LibraryWindow::HoldingDragFormat, "KO");
        dropOn(side, at, h.data());
        QCOMPARE(f.value("SELECT COUNT(*) FROM PortfolioList WHERE IDlist <> ''"), QString("1"));
        QCOMPARE(f.value("SELECT IDlist FROM PortfolioList WHERE PortfolioName = '" + name + "'"), QString("1"));
    }

    void dropBelowRowsDoesNothing() {
        LibraryFixture f;
        f.addStock({1, "KO", "Coca-Cola", "", "", {}});
        f.exec("INSERT INTO PortfolioList VALUES (1, 'Only', '')");
        f.start()->show();
        QScopedPointer<QMimeData> m(stockDrag("1"));
        dropOn(f.side(), QPoint(40, 400), m.data());
        QCOMPARE(f.value("SELECT IDlist FROM PortfolioList WHERE ID = 1"), QString(""));
        QScopedPointer<QMimeData> m2(stockDrag("1"));
        dropOn(f.side(), QPoint(40, 15 + 18 + 9), m2.data());
        QCOMPARE(f.value("SELECT IDlist FROM PortfolioList WHERE ID = 1"), QString("1"));
    }

    void dragOfStockRowCarriesItsID() {
        LibraryFixture f;
        f.addStock({17, "XYZ", "Example Corp", "", "", {}});
        LibraryWindow* w = f.start();
        QMimeData m;
        QImage pic;
        QVERIFY(w->StockLibrary_DragRow(&m, pic, 0));
        QCOMPARE(m.text(), QString("17"));
        QCOMPARE(QColor(pic.pixel(0, 0)).name(), QString("#568add"));
        QVERIFY(!w->StockLibrary_DragRow(&m, pic, 1));
        // A name of megabytes drags a strip of its start, not a picture as wide as the name.
        f.exec("UPDATE Stocks SET Name = '" + QString(400000, 'N') + "' WHERE ID = 17");
        w->UpdateLibraryList();
        QVERIFY(w->StockLibrary_DragRow(&m, pic, 0));
        QVERIFY(pic.width() < 20000);
    }

    void rowDragWithinListMovesRow() {
        LibraryFixture f;
        fillLibrary(f);
        LibraryWindow* w = f.start();
        w->show();
        ListBox* list = f.stocks();
        auto tickers = [list] {
            QStringList t;
            for (int r = 0; r < list->ListCount(); ++r) t << list->Cell(r, 0);
            return t.join(',');
        };
        QCOMPARE(tickers(), QString("A_C,ABC,ABT,CRB,ONL,PCT,XAB"));
        list->SetCellCheck(0, 0, true);
        QScopedPointer<QDrag> drag(list->MakeRowDrag(0));
        QVERIFY(drag);
        dropOn(list->viewport(), rowPoint(list, 2), drag->mimeData());
        QCOMPARE(tickers(), QString("ABC,ABT,A_C,CRB,ONL,PCT,XAB"));
        // The row's check box and stock ID travel with it.
        QVERIFY(list->CellCheck(2, 0));
        QVERIFY(!list->CellCheck(0, 0));
        QCOMPARE(list->CellTag(2, 0).toString(), QString("7"));
        // Below the rows: to the end.
        QScopedPointer<QDrag> drag2(list->MakeRowDrag(1));
        dropOn(list->viewport(), QPoint(20, list->viewport()->height() - 2), drag2->mimeData());
        QCOMPARE(tickers(), QString("ABC,A_C,CRB,ONL,PCT,XAB,ABT"));
        // Drags that are not this list's own rows move nothing: a stock drag made
        // elsewhere, a holding.
        f.side()->SetSelectedIndex(f.rowOf("Retirement"));
        QScopedPointer<QDrag> holding(f.holdings()->MakeRowDrag(0));
        QVERIFY(holding);
        f.side()->SetSelectedIndex(0);
        QCOMPARE(tickers(), QString("A_C,ABC,ABT,CRB,ONL,PCT,XAB"));   // refilled in ticker order
        QScopedPointer<QMimeData> other(stockDrag("1"));
        dropOn(list->viewport(), rowPoint(list, 3), other.data());
        dropOn(list->viewport(), rowPoint(list, 3), holding->mimeData());
        QCOMPARE(tickers(), QString("A_C,ABC,ABT,CRB,ONL,PCT,XAB"));
        QScopedPointer<QDrag> again(list->MakeRowDrag(3));
        dropOn(list->viewport(), rowPoint(list, 0), again->mimeData());
        QCOMPARE(tickers(), QString("CRB,A_C,ABC,ABT,ONL,PCT,XAB"));
    }

    void holdingDragShowsClosedHand() {
        LibraryFixture f;
        fillLibrary(f);
        f.start()->show();
        f.side()->SetSelectedIndex(f.rowOf("Retirement"));
        QScopedPointer<QDrag> holding(f.holdings()->MakeRowDrag(0));
        QVERIFY(holding);
        QCOMPARE(QString::fromUtf8(holding->mimeData()->data(LibraryWindow::HoldingDragFormat)), QString("ABT"));
        for (Qt::DropAction a : {Qt::CopyAction, Qt::MoveAction}) QVERIFY(!holding->dragCursor(a).isNull());
        // The stock list's drag keeps the platform's pointers and shows its strip.
        f.side()->SetSelectedIndex(0);
        QScopedPointer<QDrag> stock(f.stocks()->MakeRowDrag(0));
        QVERIFY(stock);
        QVERIFY(stock->dragCursor(Qt::CopyAction).isNull());
        QVERIFY(!stock->pixmap().isNull());
    }

    void backspaceDeletesSelectedPortfolioOnce() {
        LibraryFixture f;
        fillLibrary(f);
        LibraryWindow* w = f.start();
        w->show();
        QApplication::setActiveWindow(w);
        QStringList asked;
        SetDialogHook([&](const DialogRequest& r) {
            asked << r.text;
            return DialogReply{DialogAnswer::Yes, {}, 0};
        });
        f.side()->SetSelectedIndex(f.rowOf("Growth"));
        QVERIFY(w->PortListGotFocus());
        f.side()->SetFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QCOMPARE(asked, QStringList{"Do you want to delete this portfolio?"});
        QCOMPARE(f.value("SELECT COUNT(*) FROM PortfolioList"), QString("1"));
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("7"));   // its stocks stay
        // The selection is on a row that exists: the library, shown selected and shown.
        QCOMPARE(f.side()->SelectedIndex(), 0);
        QCOMPARE(f.stocks()->ListCount(), 7);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(f.value("SELECT COUNT(*) FROM PortfolioList"), QString("1"));
    }

    void newPortfolioKeepsSelection() {
        LibraryFixture f;
        fillLibrary(f);
        LibraryWindow* w = f.start();
        f.side()->SetSelectedIndex(f.rowOf("Retirement"));
        w->NewPortfolio();
        QCOMPARE(f.side()->ListCount(), 5);
        QCOMPARE(f.side()->List(f.side()->SelectedIndex()), QString("Retirement"));
        QCOMPARE(f.holdings()->ListCount(), 2);
        QCOMPARE(f.side()->List(3), QString("Untitled"));
    }

    void deletedStockLeavesPortfolios() {
        LibraryFixture f;
        fillLibrary(f);
        LibraryWindow* w = f.start();
        w->show();
        QApplication::setActiveWindow(w);
        SetDialogHook([](const DialogRequest&) { return DialogReply{DialogAnswer::Yes, {}, 0}; });
        // ABC (ID 5) is the stock with the highest ID but one; make it the highest.
        f.exec("DELETE FROM Stocks WHERE ID IN (6, 7)");
        w->UpdateLibraryList();
        const int row = LibraryFixture::column(f.stocks(), 0).indexOf("ABC");
        f.stocks()->SetListIndex(row);
        f.stocks()->setFocus();
        QTest::keyClick(f.stocks(), Qt::Key_Backspace);
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks WHERE ID = 5"), QString("0"));
        QCOMPARE(f.value("SELECT IDlist FROM PortfolioList WHERE ID = 1"), QString("1,3,x"));
        QCOMPARE(app()->NumberofStocks, 4);
        // A new stock gets the freed ID: it is not in the old portfolio.
        f.exec("INSERT INTO Stocks (StockTicker, Name, SSG) VALUES ('NEW', 'Newcomer', '')");
        QCOMPARE(f.value("SELECT ID FROM Stocks WHERE StockTicker = 'NEW'"), QString("5"));
        f.side()->SetSelectedIndex(f.rowOf("Growth"));
        QCOMPARE(sorted(LibraryFixture::column(f.stocks(), 0)), (QStringList{"ABT", "CRB"}));
    }

    void removeFromPortfolioAsksAndKeepsStock() {
        LibraryFixture f;
        fillLibrary(f);
        LibraryWindow* w = f.start();
        QStringList asked;
        SetDialogHook([&](const DialogRequest& r) {
            asked << r.text;
            return DialogReply{asked.size() == 1 ? DialogAnswer::No : DialogAnswer::Yes, {}, asked.size() == 1 ? 1 : 0};
        });
        f.side()->SetSelectedIndex(f.rowOf("Income"));
        f.stocks()->SetListIndex(LibraryFixture::column(f.stocks(), 0).indexOf("XAB"));
        w->StockLibrary_KeyDown("\b");   // No
        QCOMPARE(f.value("SELECT IDlist FROM PortfolioList WHERE ID = 3"), QString("2,4"));
        f.stocks()->SetListIndex(LibraryFixture::column(f.stocks(), 0).indexOf("XAB"));
        w->StockLibrary_KeyDown(QString(QChar(0x7f)));   // Yes
        QCOMPARE(asked.value(0), QString("Are you sure you want to remove the selected stock XAB (Xylem) from your portfolio?"));
        QCOMPARE(f.value("SELECT IDlist FROM PortfolioList WHERE ID = 3"), QString("4"));
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks WHERE ID = 2"), QString("1"));
        QCOMPARE(LibraryFixture::column(f.stocks(), 0), QStringList{"ONL"});
        // No selected row: nothing is asked.
        w->StockLibrary_KeyDown("\b");
        QCOMPARE(asked.size(), 2);
    }

    void renameWrittenOnceAndCaseOnlyStored() {
        LibraryFixture f;
        fillLibrary(f);
        f.start();
        f.exec("CREATE TEMP TABLE renames (n)");
        f.exec("CREATE TEMP TRIGGER count_renames AFTER UPDATE OF PortfolioName ON PortfolioList "
               "BEGIN INSERT INTO renames VALUES (1); END");
        const int row = f.rowOf("Growth");
        f.side()->SetSelectedIndex(row);
        // An edit that ends by Return and then by the focus leaving reports twice.
        f.side()->SetList(row, "Value");
        f.side()->RowTextChanged(row);
        f.side()->RowTextChanged(row);
        QCOMPARE(f.value("SELECT PortfolioName FROM PortfolioList WHERE ID = 1"), QString("Value"));
        QCOMPARE(f.value("SELECT COUNT(*) FROM renames"), QString("1"));
        f.side()->SetList(row, "VALUE");
        f.side()->RowTextChanged(row);
        QCOMPARE(f.value("SELECT PortfolioName FROM PortfolioList WHERE ID = 1"), QString("VALUE"));
        // A rename the database refuses is reported and not shown as saved.
        f.exec("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON PortfolioList BEGIN SELECT RAISE(ABORT, 'locked'); END");
        TakeDialogLog();
        f.side()->SetList(row, "Other");
        f.side()->RowTextChanged(row);
        QCOMPARE(TakeDialogLog(), QStringList{"message: " + arbelotest::libraryFailure(apptest::docsFile("StockLibrary.rsd")) + "it could not be written (locked). Nothing was changed."});
        QCOMPARE(f.side()->List(row), QString("VALUE"));
        QCOMPARE(f.value("SELECT PortfolioName FROM PortfolioList WHERE ID = 1"), QString("VALUE"));
    }

    void deleteInvestmentPortfolioWithHoldings() {
        LibraryFixture f;
        fillLibrary(f);
        f.exec("INSERT INTO Investments (ID, StockTicker) VALUES (12, 'KEEP')");
        LibraryWindow* w = f.start();
        SetDialogHook([](const DialogRequest&) { return DialogReply{DialogAnswer::Yes, {}, 0}; });
        f.side()->SetSelectedIndex(f.rowOf("Retirement"));
        w->libraryList_KeyDown("\b");
        QCOMPARE(f.value("SELECT COUNT(*) FROM InvestList"), QString("0"));
        QCOMPARE(f.value("SELECT group_concat(ID) FROM Investments"), QString("12"));
        QCOMPARE(f.side()->ListCount(), 3);
        QCOMPARE(f.side()->SelectedIndex(), 0);
        QVERIFY(f.stocks()->isVisibleTo(w));
    }

    void addHoldingAndFailureRollsBack() {
        LibraryFixture f;
        fillLibrary(f);
        LibraryWindow* w = f.start();
        f.exec("UPDATE Stocks SET Description = 'Maker of widgets', Notes = 'Watch margins' WHERE ID = 4");
        w->AddStocktoInvest("1i", "4");
        QCOMPARE(f.value("SELECT IDlist FROM InvestList WHERE ID = 1"), QString("10,11,12"));
        QCOMPARE(f.value("SELECT StockTicker || '/' || Shares || '/' || SSGid FROM Investments WHERE ID = 12"),
                 QString("ONL/0/4"));
        // The added stock's description and notes are the window's now.
        QCOMPARE(w->Description, QString("Maker of widgets"));
        QCOMPARE(w->Notes, QString("Watch margins"));
        // A stock that is not in the library: the message, and no holding.
        TakeDialogLog();
        w->AddStocktoInvest("1i", "99");
        QVERIFY(TakeDialogLog().join("|").contains("not found in the Stock Library"));
        QCOMPARE(f.value("SELECT IDlist FROM InvestList WHERE ID = 1"), QString("10,11,12"));
        QCOMPARE(w->Description, QString("Maker of widgets"));
        // The list update fails: no holding is left behind that no portfolio names.
        f.exec("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON InvestList BEGIN SELECT RAISE(ABORT, 'locked'); END");
        TakeDialogLog();
        w->AddStocktoInvest("1i", "5");
        QCOMPARE(TakeDialogLog(), QStringList{"message: " + arbelotest::libraryFailure(apptest::docsFile("StockLibrary.rsd")) + "it could not be written (locked). Nothing was changed."});
        QCOMPARE(f.value("SELECT COUNT(*) FROM Investments"), QString("3"));
    }

    void quitRefusedKeepsLibraryWindow() {
        struct Refuser : Window {
            bool Event_CancelClose(bool) override { return true; }
        };
        LibraryFixture f;
        LibraryWindow* w = f.start();
        w->show();
        auto* other = new Refuser;
        other->show();
        w->close();
        QApplication::processEvents();
        QVERIFY(app()->L);
        QVERIFY(w->isVisible());
        delete other;
    }

    void menus() {
        LibraryFixture f;
        fillLibrary(f);
        LibraryWindow* w = f.start();
        w->Event_EnableMenuItems();
        QVERIFY(!w->MenuItemNamed("FileExportSSG")->Enabled());
        QVERIFY(!w->MenuItemNamed("SaveToLibrary")->Enabled());
        f.stocks()->SetCellCheck(6, 0, true);
        w->Event_EnableMenuItems();
        QVERIFY(w->MenuItemNamed("FileExportSSG")->Enabled());
        QVERIFY(w->MenuItemNamed("FileExportDatabase")->Enabled());
        QVERIFY(w->HandleMenu("NewPortfolio"));
        QCOMPARE(f.value("SELECT COUNT(*) FROM PortfolioList"), QString("3"));
        QCOMPARE(LibraryWindow::SupportMailURL(),
                 QString("mailto: Velko Software <support@velkosoftware.com>?Subject=[ARB]Help with ARB %1.%2.%3 for "
                         "Macintosh&body=Describe your problem here.")
                     .arg(App::MajorVersion).arg(App::MinorVersion).arg(App::BugVersion));
    }

    void sideListEdgeMovesTheLists() {
        LibraryFixture f;
        LibraryWindow* w = f.start();
        Control* canvas = w->Canvas1();
        const int listRight = f.stocks()->Left() + f.stocks()->Width();
        const int fieldLeft = w->DWSearchField1()->Left();
        const int tickerLeft = w->efTickerSymbol()->Left();
        f.side()->SetWidth(f.side()->Width() + 30);
        w->libraryList_Resized(30);
        QCOMPARE(canvas->Left(), 154);
        QCOMPARE(f.stocks()->Left() + f.stocks()->Width(), listRight);   // the right edge stays
        QCOMPARE(w->efTickerSymbol()->Left(), tickerLeft + 30);
        QCOMPARE(w->DWSearchField1()->Left(), fieldLeft);
        // Narrower than 120: back to 120, the canvas up to one pixel short of the right edge.
        f.side()->SetWidth(100);
        w->libraryList_Resized(-55);
        QCOMPARE(f.side()->Width(), 120);
        QCOMPARE(canvas->Left(), 120);
        QCOMPARE(canvas->Left() + canvas->Width(), w->Width() - 1);
        QCOMPARE(f.stocks()->Left() + f.stocks()->Width(), listRight);
    }

    void printHeads() {
        LibraryFixture f;
        fillLibrary(f);
        LibraryWindow* w = f.start();
        QCOMPARE(w->PrintTitle(), QString("Stock Library"));
        QCOMPARE(w->ListOnShow(), f.stocks());
        QCOMPARE(w->PrintTotal(), QString());
        f.side()->SetSelectedIndex(f.rowOf("Growth"));
        QCOMPARE(w->PrintTitle(), QString("Portfolio: Growth"));
        QCOMPARE(w->PrintTotal(), QString());
        f.side()->SetSelectedIndex(f.rowOf("Retirement"));
        QCOMPARE(w->PrintTitle(), QString("Portfolio: Retirement"));
        QCOMPARE(w->ListOnShow(), f.holdings());
        QCOMPARE(w->PrintTotal(), QString("Total: $210.00"));
        QCOMPARE(w->stBottomStatus()->Text(), QString("Displaying 2 stocks in portfolio"));
    }

    // Deleting a stock clears the link of its holdings: the stock that later gets the same
    // ID is not opened (and so not overwritten) from the old holding.
    void deletedStockUnlinksItsHoldings() {
        LibraryFixture f;
        fillLibrary(f);
        f.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
               "VALUES (12, 'A_C', 'Under Score', '3', '1', '2', '1/4/2024', '7')");
        f.exec("UPDATE InvestList SET IDlist = '10,11,12' WHERE ID = 1");
        f.exec("UPDATE PortfolioList SET IDlist = '1,7' WHERE ID = 3");
        LibraryWindow* w = f.start();
        SetDialogHook([](const DialogRequest&) { return DialogReply{DialogAnswer::Yes, {}, 0}; });
        f.stocks()->SetCellCheck(LibraryFixture::column(f.stocks(), 0).indexOf("A_C"), 0, true);
        w->DeleteStockCommand();
        QCOMPARE(f.value("SELECT SSGid FROM Investments WHERE ID = 12"), QString(""));
        QCOMPARE(f.value("SELECT SSGid FROM Investments WHERE ID = 10"), QString("1"));
        QCOMPARE(f.value("SELECT IDlist FROM PortfolioList WHERE ID = 3"), QString("1"));
        // The freed ID goes to the next stock added.
        f.exec("INSERT INTO Stocks (StockTicker, Name, SSG) VALUES ('NEW', 'Newcomer', '')");
        QCOMPARE(f.value("SELECT ID FROM Stocks WHERE StockTicker = 'NEW'"), QString("7"));
        f.side()->SetSelectedIndex(f.rowOf("Retirement"));
        QCOMPARE(f.holdings()->ListCount(), 3);   // the holding stays, with its figures
        TakeDialogLog();
        f.holdings()->SetListIndex(LibraryFixture::column(f.holdings(), 0).indexOf("A_C"));
        w->lbInvestments_DoubleClick();
        QVERIFY(TakeDialogLog().join("|").contains("not found in the Stock Library"));
        for (QWidget* t : QApplication::topLevelWidgets()) QVERIFY(!qobject_cast<ssWindow*>(t));
    }

    // An analysis window open on a holding or a stock that is then deleted no longer writes
    // to that ID: SQLite hands it to the next row added, which a save would overwrite.
    void openWindowLetsGoOfDeletedRows() {
        LibraryFixture f;
        fillLibrary(f);
        f.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
               "VALUES (12, 'A_C', 'Under Score', '3', '1', '2', '1/4/2024', '7')");
        f.exec("UPDATE InvestList SET IDlist = '10,11,12' WHERE ID = 1");
        LibraryWindow* w = f.start();
        SetDialogHook([](const DialogRequest&) { return DialogReply{DialogAnswer::Yes, {}, 0}; });
        ssWindow* open = openHolding(f, w, "A_C");
        QVERIFY(open);
        QCOMPARE(open->Row.lbinvestID(), QString("12"));

        // The holding removed (its row still selected), and a new one taking its ID.
        w->DeleteStockCommand();
        f.exec("INSERT INTO Investments (StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
               "VALUES ('ABT', 'Abbott Laboratories', '1', '1', '99', '1/5/2024', '1')");
        QCOMPARE(f.value("SELECT ID FROM Investments WHERE Price = '99'"), QString("12"));
        open->SaveSSGtoLibrary();
        QCOMPARE(f.value("SELECT Price FROM Investments WHERE ID = 12"), QString("99"));

        // The stock deleted, and a new one taking its ID.
        f.side()->SetSelectedIndex(0);
        f.stocks()->SetCellCheck(LibraryFixture::column(f.stocks(), 0).indexOf("A_C"), 0, true);
        w->DeleteStockCommand();
        f.exec("INSERT INTO Stocks (StockTicker, Name, SSG) VALUES ('NEW', 'Newcomer', 'kept')");
        QCOMPARE(f.value("SELECT ID FROM Stocks WHERE StockTicker = 'NEW'"), QString("7"));
        open->SaveSSGtoLibrary();
        QCOMPARE(f.value("SELECT SSG FROM Stocks WHERE ID = 7"), QString("kept"));
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks WHERE StockTicker = 'A_C'"), QString("1"));   // saved anew
        delete open;
    }

    // Another library chosen while a holding's study from the first is open: saving the
    // study says so, adds a stock to the new library and writes over neither its stock nor
    // its holding of the same IDs.
    void openWindowLetsGoOfALibraryLeft() {
        LibraryFixture f;
        fillLibrary(f);
        LibraryWindow* w = f.start();
        ssWindow* open = openHolding(f, w, "ABT");
        QVERIFY(open);
        QCOMPARE(open->Row.FileID(), QString("1"));
        QTemporaryDir dir;
        const QString other = dir.filePath("Other.rsd");
        {
            apptest::Peek p(other);
            for (const QString& s : LibraryCreateStatements()) p.exec(s);
            p.exec("INSERT INTO Stocks (ID, StockTicker, Name, SSG) VALUES (1, 'OTH', 'Other Co', 'kept')");
            p.exec("INSERT INTO Investments (ID, StockTicker, Shares, Price, SSGid) VALUES (10, 'OTH', '1', '99', '1')");
        }
        app()->dblocation = MakeFileReference(other);
        app()->ConnectToDB();
        QCOMPARE(f.stocks()->ListCount(), 1);
        TakeDialogLog();
        open->SaveSSGtoLibrary();
        QVERIFY(TakeDialogLog().join("|").contains("Saving adds it to the Stock Library in use"));
        QCOMPARE(f.value("SELECT SSG FROM Stocks WHERE ID = 1"), QString("kept"));
        QCOMPARE(f.value("SELECT Price FROM Investments WHERE ID = 10"), QString("99"));
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks WHERE StockTicker = 'ABT'"), QString("1"));
        delete open;
    }

    // Links an older library kept to rows that are gone are cleared when it is opened.
    void openingClearsLinksToRowsThatAreGone() {
        LibraryFixture f;
        fillLibrary(f);
        f.exec("UPDATE PortfolioList SET IDlist = '2,9,4' WHERE ID = 3");
        f.exec("UPDATE InvestList SET IDlist = '10,99,11' WHERE ID = 1");
        f.exec("UPDATE Investments SET SSGid = '8' WHERE ID = 11");
        f.start();
        QCOMPARE(f.value("SELECT IDlist FROM PortfolioList WHERE ID = 3"), QString("2,4"));
        QCOMPARE(f.value("SELECT IDlist FROM PortfolioList WHERE ID = 1"), QString("1,3,,x,5"));   // nothing gone
        QCOMPARE(f.value("SELECT IDlist FROM InvestList WHERE ID = 1"), QString("10,11"));
        QCOMPARE(f.value("SELECT SSGid FROM Investments WHERE ID = 11"), QString(""));
        QCOMPARE(f.value("SELECT SSGid FROM Investments WHERE ID = 10"), QString("1"));
    }

    // With the library locked by another program nothing can be written or read: each
    // attempt says so once, and the window keeps showing what is stored.
    void lockedLibraryKeepsWhatIsShown() {
        LibraryFixture f;
        fillLibrary(f);
        LibraryWindow* w = startActiveNoWait(f);
        QVERIFY(w);
        const int invest = f.rowOf("Retirement");
        f.side()->SetSelectedIndex(invest);
        ListBox* l = f.holdings();
        QCOMPARE(l->ListCount(), 2);
        apptest::Peek other(apptest::docsFile("StockLibrary.rsd"));
        QVERIFY(other.exec("BEGIN EXCLUSIVE"));
        // A write and a read alike say that the library is in use.
        auto errors = [] { return TakeDialogLog().filter("in use by another program").size(); };
        TakeDialogLog();

        const int abt = LibraryFixture::column(l, 0).indexOf("ABT");
        l->SetCell(abt, library::HQuantity, "20");
        w->lbInvestments_CellAction(abt, library::HQuantity);
        QCOMPARE(errors(), 1);
        QCOMPARE(l->ListCount(), 2);
        QCOMPARE(l->Cell(abt, library::HQuantity), QString("10"));
        QCOMPARE(l->Cell(abt, library::HValue), QString("120.00"));
        QCOMPARE(w->stBottomStatus()->Text(), QString("Displaying 2 stocks in portfolio"));

        w->UpdateLibraryList();
        QCOMPARE(errors(), 1);
        QCOMPARE(LibraryFixture::column(l, 0), (QStringList{"ABT", "CRB"}));
        const int sideRows = f.side()->ListCount();
        w->UpdatePortfolioList();
        QCOMPARE(errors(), 1);
        QCOMPARE(f.side()->ListCount(), sideRows);

        // A rename in place: the name it had stands again.
        renameInPlace(f.side(), invest, "Pension");
        QCOMPARE(errors(), 1);
        QCOMPARE(f.side()->List(invest), QString("Retirement"));

        other.exec("ROLLBACK");
        QCOMPARE(f.value("SELECT Shares FROM Investments WHERE ID = 10"), QString("10"));
        QCOMPARE(f.value("SELECT PortfolioName FROM InvestList WHERE ID = 1"), QString("Retirement"));
    }

    // A click on another row of the side list while the library is locked by another
    // program: the message comes once, and the side list stays on the view still shown, with
    // its search and its delete items, so that no command acts on a hidden list.
    void lockedSwitchKeepsTheViewShown() {
        LibraryFixture f;
        fillLibrary(f);
        LibraryWindow* w = startActiveNoWait(f);
        QVERIFY(w);
        auto click = [&](int row) {
            QTest::mouseClick(f.side()->LibraryList(), Qt::LeftButton, {}, QPoint(40, 15 + 2 + row * 18 + 9));
        };
        auto on = [&](int i) { return w->LibraryToolbar1()->Item(i)->Enabled(); };
        const int invest = f.rowOf("Retirement");
        click(invest);
        QCOMPARE(f.side()->SelectedIndex(), invest);
        w->DWSearchField1()->SetText("cr");
        QCOMPARE(LibraryFixture::column(f.holdings(), 0), QStringList{"CRB"});
        apptest::Peek other(apptest::docsFile("StockLibrary.rsd"));
        QVERIFY(other.exec("BEGIN EXCLUSIVE"));
        TakeDialogLog();
        for (int row : {0, f.rowOf("Growth")}) {
            click(row);
            const QStringList shown = TakeDialogLog();
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown.first(), "message: " + arbelotest::libraryInUse(apptest::docsFile("StockLibrary.rsd")) +
                                         " Nothing was changed. Try again in a moment.");
            QCOMPARE(f.side()->SelectedIndex(), invest);
            QVERIFY(f.holdings()->isVisible());
            QVERIFY(!f.stocks()->isVisible());
            QCOMPARE(LibraryFixture::column(f.holdings(), 0), QStringList{"CRB"});
            QCOMPARE(w->DWSearchField1()->Text(), QString("cr"));
            QCOMPARE(w->SearchStatus()->Text(), QString("1 of 7 Stocks"));
            QVERIFY(on(LibraryWindow::TbDeleteInvestments));
            QVERIFY(!on(LibraryWindow::TbDeletePortfolio));
            QVERIFY(f.side()->InlineEditable());
        }
        other.exec("ROLLBACK");
        click(0);
        QVERIFY(TakeDialogLog().isEmpty());
        QCOMPARE(f.side()->SelectedIndex(), 0);
        QVERIFY(f.stocks()->isVisible());
        QCOMPARE(f.stocks()->ListCount(), 7);
        QVERIFY(!on(LibraryWindow::TbDeleteInvestments));
        QVERIFY(!f.side()->InlineEditable());
    }

    // File > Quit asks every window before any closes: Cancel in one keeps them all open,
    // the library window too, wherever the platform lists it (its order is not ours to
    // choose, so the round is made several times with new windows).
    void refusedQuitKeepsEveryWindow() {
        LibraryFixture f;
        fillLibrary(f);
        LibraryWindow* lib = f.start();
        auto entries = [] {
            QStringList out;
            for (int i = 0; i < WindowMenu()->Count(); ++i) out << WindowMenu()->Item(i)->Text();
            return out;
        };
        QStringList asked;
        DialogAnswer answer = DialogAnswer::Cancel;
        SetDialogHook([&](const DialogRequest& r) {
            asked << r.text;
            return DialogReply{answer, {}, answer == DialogAnswer::No ? 1 : 2};
        });
        for (int round = 0; round < 5; ++round) {
            lib->show();
            for (int i = 0; i < 4; ++i) app()->_FileNew_Action();
            auto* changed = qobject_cast<ssWindow*>(qobject_cast<WindowMenuItem*>(WindowMenu()->Item(1 + round % 4))->BoundWindow());
            QVERIFY(changed);
            changed->MarkChanged();
            QList<QPointer<Window>> windows;
            for (QWidget* t : QApplication::topLevelWidgets())
                if (auto* win = qobject_cast<Window*>(t); win && win->isVisible()) windows << win;
            QCOMPARE(windows.size(), 5);
            const QStringList listed = entries();
            answer = DialogAnswer::Cancel;
            asked.clear();
            QVERIFY(!app()->Quit(0));
            QCOMPARE(asked, QStringList{"Do you want to save changes to the Library?"});
            for (const QPointer<Window>& win : windows) QVERIFY(win && win->isVisible());
            QCOMPARE(entries(), listed);
            QVERIFY(changed->TextHasChanged);

            answer = DialogAnswer::No;
            asked.clear();
            QVERIFY(app()->Quit(0));
            QCOMPARE(asked.size(), 1);   // asked once, not again while closing
            for (const QPointer<Window>& win : windows) QVERIFY(!win || !win->isVisible());
            QCOMPARE(entries(), QStringList{"Stock Analysis Library"});
        }
    }

    // A study file dropped on a portfolio row becomes a library stock of that portfolio.
    void fileDroppedOnPortfolioJoinsIt() {
        LibraryFixture f;
        fillLibrary(f);
        f.start();
        QTemporaryDir dir;
        const QString file = dir.filePath("new.ssg");
        apptest::writeBytes(file, makeSSG("NEWT", "Newton Gears").toUtf8());
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(file)});
        mime.setText(file);   // as a file manager adds it
        dropOn(f.side(), QPoint(40, 15 + 18 * f.rowOf("Income") + 9), &mime);
        const QString id = f.value("SELECT ID FROM Stocks WHERE StockTicker = 'NEWT'");
        QVERIFY(!id.isEmpty());
        QCOMPARE(f.value("SELECT IDlist FROM PortfolioList WHERE ID = 3"), "2,4," + id);
    }

    // Delete Stock, Update $ and Update Data follow the check marks of the list on show,
    // whatever takes the focus; Delete Invest follows the selected investment portfolio.
    void toolbarFollowsWhatIsShown() {
        LibraryFixture f;
        fillLibrary(f);
        LibraryWindow* w = f.start();
        w->show();
        QApplication::setActiveWindow(w);
        QVERIFY(arbelotest::waitActive(w));
        auto on = [&](int i) { return w->LibraryToolbar1()->Item(i)->Enabled(); };
        auto state = [&] {
            return QList<bool>{on(LibraryWindow::TbDeleteStock), on(LibraryWindow::TbQuotes), on(LibraryWindow::TbUpdateData)};
        };
        app()->DataService = "NAIC";
        w->CheckButton_MouseDown(0, 0);
        QCOMPARE(state(), (QList<bool>{true, true, true}));
        // A failed Update $: its message takes the focus from the list, the ticks stay.
        f.stocks()->setFocus();
        QTRY_VERIFY(f.stocks()->hasFocus());
        SetDialogHook([](const DialogRequest&) {
            if (QWidget* fw = QApplication::focusWidget()) fw->clearFocus();
            return DialogReply{};
        });
        w->QuoteUpdateSocket()->Error(0);
        QVERIFY(!f.stocks()->hasFocus());
        QVERIFY(f.stocks()->CellCheck(0, 0));
        QCOMPARE(state(), (QList<bool>{true, true, true}));
        SetDialogHook({});
        // In free mode there is no data service to ask.
        w->CheckButton_MouseDown(0, 0);
        QCOMPARE(state(), (QList<bool>{false, false, false}));
        app()->DataService = "Free";
        w->CheckButton_MouseDown(0, 0);
        QCOMPARE(state(), (QList<bool>{true, true, false}));
        // Over an empty list nothing is checked, so nothing is enabled.
        w->DWSearchField1()->SetText("zzz");
        QCOMPARE(f.stocks()->ListCount(), 0);
        w->CheckButton_MouseDown(0, 0);
        QCOMPARE(state(), (QList<bool>{false, false, false}));
        w->DWSearchField1()->SetText("");

        // A new investment portfolio, selected and renamed.
        w->LibraryToolbar1()->Press("Investment");
        const int row = f.side()->ListCount() - 1;
        QCOMPARE(f.side()->List(row), QString("Untitled"));
        renameInPlace(f.side(), row, "College");
        QCOMPARE(f.side()->List(row), QString("College"));
        QCOMPARE(f.side()->SelectedIndex(), row);
        QVERIFY(on(LibraryWindow::TbDeleteInvestments));
        QVERIFY(!on(LibraryWindow::TbDeletePortfolio));
    }

    void checkAllAndToolbar() {
        LibraryFixture f;
        fillLibrary(f);
        LibraryWindow* w = f.start();
        auto item = [&](int i) { return w->LibraryToolbar1()->Item(i); };
        if (!item(LibraryWindow::TbQuotes)) QSKIP("toolbar items not built");
        f.stocks()->SetCellCheck(1, 0, true);
        w->CheckButton_MouseDown(1, 1);   // one checked: clears all
        QVERIFY(!LibraryFixture::column(f.stocks(), 0).isEmpty());
        for (int r = 0; r < f.stocks()->ListCount(); ++r) QVERIFY(!f.stocks()->CellCheck(r, 0));
        QVERIFY(!item(LibraryWindow::TbQuotes)->Enabled());
        w->CheckButton_MouseDown(1, 1);   // none checked: checks all
        for (int r = 0; r < f.stocks()->ListCount(); ++r) QVERIFY(f.stocks()->CellCheck(r, 0));
        QVERIFY(item(LibraryWindow::TbQuotes)->Enabled());
        QVERIFY(item(LibraryWindow::TbDeleteStock)->Enabled());
        app()->DataService = "Free";
        w->CheckButton_MouseDown(1, 1);
        f.stocks()->SetCellCheck(0, 0, true);
        w->StockLibrary_CellAction(0, 0);
        QVERIFY(item(LibraryWindow::TbQuotes)->Enabled());
        QVERIFY(!item(LibraryWindow::TbUpdateData)->Enabled());
    }
};

ARBELO_TEST(TestLibraryWindow)
#include "tst_window.moc"

// The library window's quote update and its ticker field's symbol look-up, against the
// loopback server.
#include "../online/OnlineFixture.h"
#include "LibraryFailure.h"
#include "LibraryFixture.h"
#include "TestMain.h"

#include "app/App.h"
#include "framework/Clock.h"
#include "framework/Dialogs.h"
#include "framework/HTTPSocket.h"
#include "framework/Values.h"
#include "Waiting.h"

#include <QMessageBox>
#include <QScrollBar>
#include <QSqlQuery>
#include <QUrlQuery>
#include <QtTest>

using namespace libtest;

Q_DECLARE_METATYPE(TestHttpServer::Answer)

namespace {

struct Messages {
    QStringList shown;
    Messages() {
        SetDialogHook([this](const DialogRequest& r) {
            shown << r.text;
            return DialogReply{};
        });
    }
    ~Messages() { SetDialogHook({}); }
};

void checkRows(ListBox* list, const QStringList& tickers) {
    for (int r = 0; r < list->ListCount(); ++r) list->SetCellCheck(r, 0, tickers.contains(list->Cell(r, 0)));
}

int rowOfTicker(ListBox* list, const QString& ticker) {
    for (int r = 0; r < list->ListCount(); ++r)
        if (list->Cell(r, 0) == ticker) return r;
    return -1;
}

QString ssgLine(LibraryFixture& f, int id, int n) {
    const QString text = f.value(QString("SELECT SSG FROM Stocks WHERE ID = %1").arg(id));
    return text.split("\r\n").value(n - 1);
}

}  // namespace

class TestLibraryOnline : public QObject {
    Q_OBJECT
private slots:
    void init() { SetDialogHook({}); }

    // The symbols each checked row is asked for, in list order, joined into one query;
    // symbols are percent-encoded so that none can add a key to the address.
    void quoteRequest_data() {
        QTest::addColumn<QStringList>("tickers");   // checked; one unchecked "IBM" row is always there
        QTest::addColumn<QStringList>("symbols");   // what each is sent as
        QTest::newRow("plain and Canadian") << QStringList{"MSFT", "CA:RY"} << QStringList{"MSFT", "RY.TO"};
        QTest::newRow("London and Sydney") << QStringList{"GB:VOD", "AU:BHP"} << QStringList{"VOD.L", "BHP.AX"};
        QTest::newRow("share classes") << QStringList{"BRK.A", "BRKA", "BRKB", "CA:RCI.B"}
                                       << QStringList{"BRK-A", "BRK-A", "BRK-B", "RCI-B.TO"};
        QTest::newRow("code outside the table") << QStringList{"CA:RY", "JP:7203"} << QStringList{"RY.TO", "7203"};
        QTest::newRow("two colons") << QStringList{"CA:A:B"} << QStringList{"A.TO"};
        QTest::newRow("unsafe characters") << QStringList{"A&S=1", "X Y"} << QStringList{"A%26S%3D1", "X%20Y"};
    }
    void quoteRequest() {
        QFETCH(QStringList, tickers);
        QFETCH(QStringList, symbols);
        TestHttpServer server;
        server.setAnswer("/d/quotes.csv", QByteArray());
        HostsOnServer hosts(server.url());
        LibraryFixture f;
        f.addStock({1, "IBM", "International Business Machines", "", "", {}});
        for (int i = 0; i < tickers.size(); ++i) f.addStock({i + 2, tickers[i], "Stock " + tickers[i], "", "", {}});
        LibraryWindow* w = f.start();
        checkRows(f.stocks(), tickers);
        f.stocks()->SetListIndex(rowOfTicker(f.stocks(), "IBM"));   // selected, not checked: not sent
        w->UpdateQuotes();
        QVERIFY(w->ProgressWheel1()->Visible());
        QTRY_COMPARE(server.requests().size(), 1);
        QStringList expected;
        for (int r = 0; r < f.stocks()->ListCount(); ++r)
            if (int i = tickers.indexOf(f.stocks()->Cell(r, 0)); i >= 0) expected << symbols[i];
        QCOMPARE(QString(server.requests()[0].target), "/d/quotes.csv?f=sl1d1&s=" + expected.join('+') + "&r");
        QTRY_VERIFY(!w->ProgressWheel1()->Visible());
    }

    // Each quote goes to every checked row that asked for its symbol, also where the way
    // back from the provider's spelling would not find the row; the rest stays as it was.
    void quoteAnswerUpdatesRows() {
        TestHttpServer server;
        server.setAnswer("/d/quotes.csv", QByteArray("\"RCI-B.TO\",41.5,\"1/5/2024\"\r\n"
                                                      "\"BRK-A\",612000.00,\"12/29/2023\"\r\n"
                                                      "\"7203\",2500,\"N/A\"\r\n"
                                                      "\"BF.B\",N/A,\"N/A\"\r\n"
                                                      "\"IBM\",150.00,\"1/5/2024\"\r\n"
                                                      "\"VOD.L\",70.5,\"1/5/2024\""),   // cut off: not read
                         200, "text/csv");
        HostsOnServer hosts(server.url());
        LibraryFixture f;
        // Forecasts 80 and 30, a payout of 30 % in use and a projected EPS of 4.00: a high-case
        // yield of 30 x 4 / 80 = 1.5 %.
        f.addStock({1, "CA:RCI.B", "Rogers", "", "30.00",
                    {{93, "1.00"}, {110, "30.0"}, {133, "1.0"}, {141, "4.00"}, {148, "30"}, {151, "80.0"}, {197, "9.0"}}});
        f.addStock({2, "BRK.A", "Berkshire A", "", "", {{133, "1.0"}, {197, "9.0"}}});
        f.addStock({3, "JP:7203", "Toyota", "", "", {}});
        f.addStock({4, "BF.B", "Brown-Forman", "", "44.00", {}});
        f.addStock({5, "IBM", "International Business Machines", "", "140.00", {}});
        f.addStock({6, "GB:VOD", "Vodafone", "", "60.00", {}});
        f.addStock({7, "BRK.A", "Berkshire A again", "", "", {}});
        f.exec("UPDATE Stocks SET HighPrice = '80.0', LowPrice = '30.0', Yield = '2.5' WHERE ID = 1");
        const QString ibmBefore = f.value("SELECT SSG FROM Stocks WHERE ID = 5");
        LibraryWindow* w = f.start();
        f.stocks()->SetSortedColumn(3);   // by price: a re-sort while reading must not matter
        f.stocks()->Sort();
        checkRows(f.stocks(), {"CA:RCI.B", "BRK.A", "JP:7203", "BF.B", "GB:VOD"});
        Messages messages;
        w->UpdateQuotes();
        QTRY_VERIFY(!w->ProgressWheel1()->Visible());
        // A line that came is named with what it lacks; only the stock whose line was cut off
        // got none.
        const QStringList told{"The quote received for JP:7203 was not taken: it has no date (the quote service "
                               "sent \"N/A\"). Its price was not updated.",
                               "The quote received for BF.B was not taken: it has no price (the quote service "
                               "sent \"N/A\"). Its price was not updated.",
                               "No quote was received for GB:VOD. Its price was not updated."};
        QCOMPARE(messages.shown, QStringList{told.join(EndOfLine())});

        const QString rogersPrice = f.value("SELECT Price || ' ' || PriceDate FROM Stocks WHERE ID = 1");
        QCOMPARE(rogersPrice, QString("41.5 01/05/2024"));
        // Up/Down (80 - 41.5) / (41.5 - 30); Proj. Rtn the growth to 80 in five years (14.03 %)
        // plus the high-case yield, as the Analysis page has it; the current yield from the
        // dividend of line 93.
        const int r = rowOfTicker(f.stocks(), "CA:RCI.B");
        QCOMPARE(f.stocks()->Cell(r, 3), QString("41.5"));
        QCOMPARE(f.stocks()->Cell(r, 4), QString("01/05/2024"));
        QCOMPARE(f.stocks()->Cell(r, 11), QString("2024-01-05"));
        QCOMPARE(f.stocks()->Cell(r, 5), QString("3.3"));
        QCOMPARE(f.stocks()->Cell(r, 6), QString("15.5"));
        QCOMPARE(f.stocks()->Cell(r, 9), QString("2.4%"));
        QCOMPARE(ssgLine(f, 1, 91), QString("41.5"));
        QCOMPARE(ssgLine(f, 1, 133), QString("3.3"));
        QCOMPARE(ssgLine(f, 1, 197), QString("15.5"));
        QCOMPARE(ssgLine(f, 1, 354), QString(".024"));
        QCOMPARE(ssgLine(f, 1, 237), QString("CA:RCI.B"));   // every other line as it was

        // No forecasts: no Up/Down and no return projected (neither a loss of everything nor
        // the figure of the old price).
        int b = 0;
        while (f.stocks()->CellTag(b, 0).toInt() != 2) ++b;
        QCOMPARE(f.stocks()->Cell(b, 5), QString());
        QCOMPARE(f.stocks()->Cell(b, 6), QString());
        QCOMPARE(ssgLine(f, 2, 133), QString());
        QCOMPARE(ssgLine(f, 2, 197), QString());
        for (int id : {2, 7}) QCOMPARE(f.value(QString("SELECT Price FROM Stocks WHERE ID = %1").arg(id)), QString("612000.00"));
        QCOMPARE(f.value("SELECT PriceDate FROM Stocks WHERE ID = 2"), QString("12/29/2023"));
        // A quote without a date is no quote: neither its price nor a date is taken.
        QCOMPARE(f.value("SELECT Price || ' ' || PriceDate FROM Stocks WHERE ID = 3"), QString("25.00 12/1/2023"));
        QCOMPARE(f.stocks()->Cell(rowOfTicker(f.stocks(), "JP:7203"), 4), QString("12/1/2023"));
        QCOMPARE(f.value("SELECT Price FROM Stocks WHERE ID = 4"), QString("44.00"));   // N/A is no price
        QCOMPARE(f.value("SELECT Price FROM Stocks WHERE ID = 5"), QString("140.00"));  // not checked
        QCOMPARE(f.value("SELECT SSG FROM Stocks WHERE ID = 5"), ibmBefore);
        QCOMPARE(f.value("SELECT Price FROM Stocks WHERE ID = 6"), QString("60.00"));   // its line was cut off
        // The list is in price order again after the update.
        QStringList prices = LibraryFixture::column(f.stocks(), 3);
        QStringList byValue = prices;
        std::sort(byValue.begin(), byValue.end(), [](const QString& a, const QString& b) { return a.toDouble() < b.toDouble(); });
        QCOMPARE(prices, byValue);
    }

    // A new price gives the figures the study's Analysis page gives at that price: an
    // Up/Down only with a forecast high (above 0, line 151) and a selected low (line 110),
    // "99.9+" at or below the low; a return only with a forecast high, the growth to it plus
    // the high-case yield (payout in use x projected EPS / forecast high), which the price
    // does not move. Without them the cells and lines 133 and 197 are empty, never a figure
    // made from a missing price.
    void quoteFiguresAsTheAnalysisPage_data() {
        QTest::addColumn<QString>("line151");
        QTest::addColumn<QString>("line110");
        QTest::addColumn<QString>("line141");  // projected EPS
        QTest::addColumn<QString>("line148");  // the user's payout
        QTest::addColumn<QString>("upDown");   // cell 5 and line 133 after a price of 40
        QTest::addColumn<QString>("projRtn");  // cell 6 and line 197
        // Growth from 40 to 60 in five years: 8.45 % a year.
        QTest::newRow("both forecasts") << "60.0" << "30.0" << "" << "" << "2.0" << "8.4";
        QTest::newRow("high-case yield") << "60.0" << "30.0" << "3.00" << "40" << "2.0" << "10.4";   // + 40 x 3 / 60
        QTest::newRow("price below the low") << "60.0" << "45.0" << "3.00" << "40" << "99.9+" << "10.4";
        QTest::newRow("no high") << "" << "30.0" << "3.00" << "40" << "" << "";
        QTest::newRow("high of 0") << "0" << "30.0" << "3.00" << "40" << "" << "";
        QTest::newRow("negative high") << "-5.0" << "30.0" << "3.00" << "40" << "" << "";
        QTest::newRow("no low") << "60.0" << "" << "" << "" << "" << "8.4";
    }
    void quoteFiguresAsTheAnalysisPage() {
        QFETCH(QString, line151);
        QFETCH(QString, line110);
        QFETCH(QString, line141);
        QFETCH(QString, line148);
        QFETCH(QString, upDown);
        QFETCH(QString, projRtn);
        TestHttpServer server;
        server.setAnswer("/d/quotes.csv", QByteArray("\"AAA\",40,\"1/5/2024\"\r\n"), 200, "text/csv");
        HostsOnServer hosts(server.url());
        LibraryFixture f;
        f.addStock({1, "AAA", "Stock", "", "35.00",
                    {{133, "1.0"}, {197, "9.0"}, {151, line151}, {110, line110}, {141, line141}, {148, line148}}});
        f.exec(QString("UPDATE Stocks SET HighPrice = '%1', LowPrice = '%2', Yield = '2.0'").arg(line151, line110));
        LibraryWindow* w = f.start();
        checkRows(f.stocks(), {"AAA"});
        w->UpdateQuotes();
        QTRY_COMPARE(f.value("SELECT Price FROM Stocks WHERE ID = 1"), QString("40"));
        QCOMPARE(f.stocks()->Cell(0, 5), upDown);
        QCOMPARE(f.stocks()->Cell(0, 6), projRtn);
        QCOMPARE(ssgLine(f, 1, 133), upDown);
        QCOMPARE(ssgLine(f, 1, 197), projRtn);
        // The row's forecasts stay: the price moves none of them.
        QCOMPARE(f.value("SELECT HighPrice || '|' || LowPrice || '|' || Yield FROM Stocks"), line151 + "|" + line110 + "|2.0");
    }

    // An answer with fewer whole lines than symbols (cut, with no length to tell, after its
    // second line; a line with "N/A" for its date; one of two fields; one of another shape)
    // updates the stocks it quotes whole and names the others once, a line that came with
    // what it lacks; they keep price, date, cells and lines.
    void quoteAnswerCoversFewer() {
        TestHttpServer server;
        TestHttpServer::Answer a;
        a.body = "\"AAA\",11.00,\"1/5/2024\"\r\n\"BBB\",22.00,\"N/A\"\r\n\"CCC\",33.00\r\nEEE;55.00;1/5/2024\r\n"
                 "\"DDD\",44.";
        a.noLength = true;
        server.setAnswer("/d/quotes.csv", a);
        HostsOnServer hosts(server.url());
        LibraryFixture f;
        const char* tickers[] = {"AAA", "BBB", "CCC", "DDD", "EEE"};
        for (int i = 0; i < 5; ++i)
            f.addStock({i + 1, tickers[i], "Stock", "", "10.00", {{133, "1.0"}, {197, "9.0"}, {151, "80"}, {110, "5"}}});
        f.exec("UPDATE Stocks SET HighPrice = '80', LowPrice = '5'");
        const QString before = f.value("SELECT group_concat(Price || PriceDate || SSG, '|') FROM Stocks WHERE ID > 1");
        LibraryWindow* w = f.start();
        checkRows(f.stocks(), {"AAA", "BBB", "CCC", "DDD", "EEE"});
        QStringList cells;
        for (int c : {3, 4, 5, 6, 11}) cells << LibraryFixture::column(f.stocks(), c).mid(1);
        Messages messages;
        w->UpdateQuotes();
        QTRY_VERIFY(!w->ProgressWheel1()->Visible());
        QTRY_VERIFY(!messages.shown.isEmpty());
        const QStringList told{"The quote received for BBB was not taken: it has no date (the quote service "
                               "sent \"N/A\"). Its price was not updated.",
                               "The quote received for CCC was not taken: it has no date. Its price was not "
                               "updated.",
                               "No quote was received for DDD and EEE. Their prices were not updated."};
        QCOMPARE(messages.shown, QStringList{told.join(EndOfLine())});
        QCOMPARE(f.value("SELECT Price || ' ' || PriceDate FROM Stocks WHERE ID = 1"), QString("11.00 01/05/2024"));
        QCOMPARE(f.stocks()->Cell(rowOfTicker(f.stocks(), "AAA"), 3), QString("11.00"));
        QCOMPARE(f.value("SELECT group_concat(Price || PriceDate || SSG, '|') FROM Stocks WHERE ID > 1"), before);
        QStringList after;
        for (int c : {3, 4, 5, 6, 11}) after << LibraryFixture::column(f.stocks(), c).mid(1);
        QCOMPARE(after, cells);
        QTest::qWait(50);
        QCOMPARE(messages.shown.size(), 1);

        // One stock without a quote is told of in the singular.
        messages.shown.clear();
        checkRows(f.stocks(), {"DDD"});
        w->UpdateQuotes();
        QTRY_COMPARE(messages.shown, QStringList{"No quote was received for DDD. Its price was not updated."});
    }

    // An answer that is not UTF-8 is read as Windows-1252, as every other page is: what a line
    // that cannot be taken sent is told with its letters.
    void quoteAnswerInWindows1252() {
        TestHttpServer server;
        server.setAnswer("/d/quotes.csv", QByteArray("\"AAA\",11.00,\"1/5/2024\"\r\n\"BBB\",22.00,\"d\xe9" "c\"\r\n"), 200,
                         "text/csv");
        HostsOnServer hosts(server.url());
        LibraryFixture f;
        f.addStock({1, "AAA", "Stock", "", "10.00", {}});
        f.addStock({2, "BBB", "Stock", "", "20.00", {}});
        LibraryWindow* w = f.start();
        checkRows(f.stocks(), {"AAA", "BBB"});
        Messages messages;
        w->UpdateQuotes();
        QTRY_VERIFY(!w->ProgressWheel1()->Visible());
        QTRY_COMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown[0].contains(QString::fromUtf8("\"d\u00e9c\"")), qPrintable(messages.shown[0]));
        QCOMPARE(f.value("SELECT Price FROM Stocks WHERE ID = 1"), QString("11.00"));
    }

    // With 1,500 stocks checked and an answer that quotes two, the message names the first
    // twenty of the rest in list order and counts the others, the details name them all,
    // and the box shown fits an 800 x 600 screen.
    void quoteMessageOfManyFitsTheScreen() {
        TestHttpServer server;
        server.setAnswer("/d/quotes.csv", QByteArray("\"S0007\",11.00,\"1/5/2024\"\r\n\"S1200\",12.00,\"1/5/2024\"\r\n"),
                         200, "text/csv");
        HostsOnServer hosts(server.url());
        LibraryFixture f;
        f.exec("BEGIN");
        for (int i = 0; i < 1500; ++i) f.addStock({i + 1, QString("S%1").arg(i, 4, 10, QChar('0')), "Stock", "", "", {}});
        f.exec("COMMIT");
        LibraryWindow* w = f.start();
        QCOMPARE(f.stocks()->ListCount(), 1500);
        for (int r = 0; r < f.stocks()->ListCount(); ++r) f.stocks()->SetCellCheck(r, 0, true);
        QStringList rest = LibraryFixture::column(f.stocks(), 0);
        rest.removeOne("S0007");
        rest.removeOne("S1200");
        QList<DialogRequest> shown;
        SetDialogHook([&shown](const DialogRequest& r) {
            shown << r;
            return DialogReply{};
        });
        w->UpdateQuotes();
        QTRY_VERIFY(!w->ProgressWheel1()->Visible());
        SetDialogHook({});
        QCOMPARE(shown.size(), 1);
        const QString head = "No quote was received for ", tail = ". Their prices were not updated.";
        QCOMPARE(shown[0].text, head + QStringList(rest.mid(0, 20)).join(", ") + " and 1,478 more" + tail);
        QCOMPARE(shown[0].details, head + QStringList(rest.mid(0, rest.size() - 1)).join(", ") + " and " + rest.last() + tail);
        QCOMPARE(f.value("SELECT Price FROM Stocks WHERE StockTicker = 'S1200'"), QString("12.00"));

        std::unique_ptr<QMessageBox> box = NewMessageBox(shown[0].text, shown[0].details);
        box->show();
        QVERIFY(arbelotest::waitExposed(box.get()));
        QCOMPARE(box->text(), shown[0].text);
        QCOMPARE(box->detailedText(), shown[0].details);
        QVERIFY2(box->frameGeometry().width() <= 800 && box->frameGeometry().height() <= 600,
                 qPrintable(QString("%1 x %2").arg(box->frameGeometry().width()).arg(box->frameGeometry().height())));
    }

    // A study saved without a ticker is listed and can be checked, but has no symbol to ask
    // for: the request carries real symbols only, and no "not updated" message names an
    // empty ticker. (Checked alone, no request goes out at all: tst_row_figures.)
    void quoteSkipsStockWithoutTicker() {
        TestHttpServer server;
        server.setAnswer("/d/quotes.csv", QByteArray("\"AAA\",11.00,\"1/5/2024\"\r\n"), 200, "text/csv");
        HostsOnServer hosts(server.url());
        LibraryFixture f;
        f.addStock({1, "AAA", "Alpha", "", "10.00", {}});
        f.addStock({2, "", "Nameless Study", "", "20.00", {}});
        LibraryWindow* w = f.start();
        checkRows(f.stocks(), {"AAA", ""});
        Messages messages;
        w->UpdateQuotes();
        QTRY_VERIFY(!w->ProgressWheel1()->Visible());
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(QUrlQuery(QUrl(QString::fromUtf8(server.requests()[0].target)).query()).queryItemValue("s"),
                 QString("AAA"));
        QCOMPARE(f.value("SELECT Price FROM Stocks WHERE ID = 1"), QString("11.00"));
        QCOMPARE(messages.shown, QStringList());
        QCOMPARE(f.value("SELECT Price || ' ' || PriceDate FROM Stocks WHERE ID = 2"), QString("20.00 12/1/2023"));
    }

    // A quote never puts back an older price: a stored price of a later day than the quote's
    // (in any date form the library holds) is kept with its row, holding, lines and cells and
    // is named once with its date; one of the same day, of an earlier day, undated or dated
    // after today (a typo, a data set dated ahead: no price is of a day to come) takes the
    // quote.
    void quoteOlderThanStoredPriceIsNotTaken() {
        TestHttpServer server;
        server.setAnswer("/d/quotes.csv",
                         QByteArray("\"AAA\",11.00,\"1/5/2024\"\r\n\"BBB\",22.00,\"1/5/2024\"\r\n\"CCC\",33.00,\"1/5/2024\"\r\n"
                                    "\"DDD\",44.00,\"1/5/2024\"\r\n\"EEE\",55.00,\"1/5/2024\"\r\n"
                                    "\"FFF\",66.00,\"1/5/2024\"\r\n"),
                         200, "text/csv");
        HostsOnServer hosts(server.url());
        LibraryFixture f;
        const QString ahead = Today().addYears(36).toString("MM/dd/yyyy");
        const struct {
            const char* ticker;
            QString date;
            bool takesQuote;
        } rows[] = {{"AAA", "1/10/2024", false}, {"BBB", "1/5/2024", true}, {"CCC", "2024/01/04", true},
                    {"DDD", "", true}, {"EEE", "2024-01-06", false}, {"FFF", ahead, true}};
        constexpr int kRows = int(std::size(rows));
        for (int i = 0; i < kRows; ++i) {
            f.addStock({i + 1, rows[i].ticker, "Stock", "", "10.00", {{91, "10.00"}, {133, "1.0"}}});
            f.exec(QString("UPDATE Stocks SET PriceDate = '%1' WHERE ID = %2").arg(rows[i].date).arg(i + 1));
        }
        f.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
               "VALUES (10, 'AAA', 'Stock', '10', '10', '12', '1/10/2024', '1')");
        f.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
               "VALUES (11, 'BBB', 'Stock', '10', '10', '12', '1/4/2024', '2')");
        f.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
               "VALUES (12, 'FFF', 'Stock', '10', '10', '12', '" + ahead + "', '6')");
        f.exec("INSERT INTO InvestList VALUES (1, 'Retirement', '10,11,12')");
        const auto stored = [&f](const char* table, int id) {
            return f.value(QString("SELECT Price || ' ' || PriceDate || SSG FROM %1 WHERE ID = %2").arg(table).arg(id));
        };
        QStringList before;
        for (int i = 0; i < kRows; ++i) before << stored("Stocks", i + 1);
        LibraryWindow* w = f.start();
        checkRows(f.stocks(), {"AAA", "BBB", "CCC", "DDD", "EEE", "FFF"});
        Messages messages;
        w->UpdateQuotes();
        QTRY_COMPARE(messages.shown, QStringList{"The stored price is newer than the quote received for AAA (price of "
                                                 "1/10/2024) and EEE (price of 2024-01-06). Their prices were not "
                                                 "updated."});
        for (int i = 0; i < kRows; ++i) {
            const int r = rowOfTicker(f.stocks(), rows[i].ticker);
            if (rows[i].takesQuote) {
                const QString price = QString::number(11 * (i + 1)) + ".00";
                QCOMPARE(f.value(QString("SELECT Price || ' ' || PriceDate FROM Stocks WHERE ID = %1").arg(i + 1)),
                         price + " 01/05/2024");
                QCOMPARE(ssgLine(f, i + 1, 91), price);
                QCOMPARE(f.stocks()->Cell(r, 3), price);
            } else {
                QCOMPARE(stored("Stocks", i + 1), before[i]);
                QCOMPARE(f.stocks()->Cell(r, 3), QString("10.00"));
                QCOMPARE(f.stocks()->Cell(r, 4), rows[i].date);
            }
        }

        // A holding likewise: the one priced on a later day keeps its price, value and date.
        messages.shown.clear();
        f.side()->SetSelectedIndex(f.rowOf("Retirement"));
        checkRows(f.holdings(), {"AAA", "BBB", "FFF"});
        w->UpdateQuotes();
        QTRY_COMPARE(messages.shown, QStringList{"The stored price is newer than the quote received for AAA (price of "
                                                 "1/10/2024). Its price was not updated."});
        QCOMPARE(f.value("SELECT Price || ' ' || PriceDate FROM Investments WHERE ID = 10"), QString("12 1/10/2024"));
        QCOMPARE(f.value("SELECT Price || ' ' || PriceDate FROM Investments WHERE ID = 11"), QString("22.00 01/05/2024"));
        QCOMPARE(f.value("SELECT Price || ' ' || PriceDate FROM Investments WHERE ID = 12"), QString("66.00 01/05/2024"));
        QCOMPARE(f.holdings()->Cell(rowOfTicker(f.holdings(), "AAA"), 7), QString("120.00"));
    }

    // The quotes of many stocks are written a few at a time while the window answers: a
    // save, a delete, a sort and a search between the steps lose nothing, every stock left
    // takes its own quote and the one deleted meanwhile none, nor does another take its.
    void quotesOfManyWrittenInSteps() {
        LibraryFixture f;
        constexpr int kStocks = 30;
        const auto ticker = [](int i) { return QString("T%1").arg(i, 2, 10, QChar('0')); };
        const auto price = [](int i) { return QString::number(100 + i) + ".00"; };
        QByteArray answer;
        for (int i = 0; i < kStocks; ++i) {
            f.addStock({i + 1, ticker(i), QString("Company %1").arg(i), "", "25.00", {}});
            answer += (ticker(i) + "," + price(i) + ",1/5/2025\r\n").toLatin1();
        }
        LibraryWindow* w = f.start();
        w->show();
        QVERIFY(arbelotest::waitExposed(w));
        // Two studies open with a note typed: one whose quote is written before it is saved,
        // one whose quote comes after.
        std::unique_ptr<ssWindow> quotedFirst(w->OpenLibraryStock("3")), savedFirst(w->OpenLibraryStock("21"));
        typeNote(quotedFirst.get(), "Saved after its quote");
        typeNote(savedFirst.get(), "Saved before its quote");
        Messages messages;
        w->CheckOrClearAll();
        w->SetQuoteStepRows(3);
        const QString pageCache = f.value("PRAGMA cache_size");
        w->QuoteUpdateSocket_PageReceived(QString::fromLatin1(answer));
        QCOMPARE(f.value("PRAGMA cache_size"), QString("-32768"));   // the rows worked out kept for their write
        const auto written = [&f] { return f.value("SELECT COUNT(*) FROM Stocks WHERE PriceDate = '01/05/2025'").toInt(); };
        QCOMPARE(written(), 3);   // the first step at once
        QVERIFY(w->WritingQuotes());
        QVERIFY(w->ProgressWheel1()->Visible() && w->STworking()->Visible());
        quotedFirst->_SaveToLibrary_Action();
        savedFirst->_SaveToLibrary_Action();
        w->DeleteSSGRecord("11");   // T10, its quote still to write
        f.stocks()->SetSortedColumn(1);
        f.stocks()->SetColumnSortDirection(1, -1);
        f.stocks()->Sort();
        w->DWSearchField1()->SetText("T2");   // T03 to T19 off the list, their quotes to come
        QCOMPARE(f.stocks()->ListCount(), 10);
        QTRY_VERIFY(!w->WritingQuotes());
        QVERIFY(!w->ProgressWheel1()->Visible());
        QCOMPARE(messages.shown, QStringList());
        QCOMPARE(f.value("PRAGMA cache_size"), pageCache);   // its memory given back

        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString::number(kStocks - 1));
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks WHERE ID = 11"), QString("0"));
        for (int i = 0; i < kStocks; ++i) {
            if (i == 10) continue;
            QCOMPARE(f.value(QString("SELECT StockTicker || ' ' || Price || ' ' || PriceDate FROM Stocks WHERE ID = %1").arg(i + 1)),
                     ticker(i) + " " + price(i) + " 01/05/2025");
            QCOMPARE(ssgLine(f, i + 1, 91), price(i));
        }
        QCOMPARE(f.value("SELECT Notes FROM Stocks WHERE ID = 3"), QString("Saved after its quote"));
        QCOMPARE(f.value("SELECT Notes FROM Stocks WHERE ID = 21"), QString("Saved before its quote"));
        // The list shows what is stored: the rows on show, and all once the search is gone.
        for (int r = 0; r < f.stocks()->ListCount(); ++r)
            QCOMPARE(f.stocks()->Cell(r, 3), price(f.stocks()->Cell(r, 0).mid(1).toInt()));
        w->DWSearchField1()->SetText(QString());
        QCOMPARE(f.stocks()->ListCount(), kStocks - 1);
        for (int r = 0; r < f.stocks()->ListCount(); ++r) {
            QCOMPARE(f.stocks()->Cell(r, 3), price(f.stocks()->Cell(r, 0).mid(1).toInt()));
            if (r > 0) QVERIFY(f.stocks()->Cell(r - 1, 1) > f.stocks()->Cell(r, 1));
        }
    }

    // With an investment portfolio on show the holdings take the quote, value and total
    // follow it, and the library's stocks are left alone.
    void quoteAnswerUpdatesHoldings() {
        TestHttpServer server;
        server.setAnswer("/d/quotes.csv", QByteArray("\"ABT\",15.00,\"2/9/2024\"\r\n"), 200, "text/csv");
        HostsOnServer hosts(server.url());
        LibraryFixture f;
        f.addStock({1, "ABT", "Abbott Laboratories", "", "12", {}});
        f.addStock({3, "CRB", "Crab Holdings", "", "18", {}});
        f.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
               "VALUES (10, 'ABT', 'Abbott Laboratories', '10', '10', '12', '1/2/2024', '1')");
        f.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
               "VALUES (11, 'CRB', 'Crab Holdings', '5', '20', '18', '1/3/2024', '3')");
        f.exec("INSERT INTO InvestList VALUES (1, 'Retirement', '10,11')");
        LibraryWindow* w = f.start();
        f.side()->SetSelectedIndex(f.rowOf("Retirement"));
        QVERIFY(f.holdings()->isVisible());
        checkRows(f.holdings(), {"ABT"});
        w->UpdateQuotes();
        QTRY_VERIFY(!w->ProgressWheel1()->Visible());
        const int r = rowOfTicker(f.holdings(), "ABT");
        QCOMPARE(f.holdings()->Cell(r, 5), QString("15.00"));
        QCOMPARE(f.holdings()->Cell(r, 6), QString("02/09/2024"));
        QCOMPARE(f.holdings()->Cell(r, 7), QString("150.00"));
        QCOMPARE(f.value("SELECT Price || ' ' || PriceDate FROM Investments WHERE ID = 10"), QString("15.00 02/09/2024"));
        QCOMPARE(f.value("SELECT Price FROM Investments WHERE ID = 11"), QString("18"));
        QCOMPARE(f.value("SELECT Price FROM Stocks WHERE ID = 1"), QString("12"));
        QVERIFY(w->stPortTotal()->Text().contains("240"));   // 10 x 15 + 5 x 18
    }

    // The answer is stored as a whole or not at all: a write refused at the second stock
    // leaves the first unchanged too, on disk and in the list, and no transaction open.
    void quoteDatabaseError() {
        TestHttpServer server;
        server.setAnswer("/d/quotes.csv", QByteArray("AAA,11.00,1/5/2024\r\nBBB,22.00,1/5/2024\r\n"), 200, "text/csv");
        HostsOnServer hosts(server.url());
        LibraryFixture f;
        f.addStock({1, "AAA", "Alpha", "", "10.00", {}});
        f.addStock({2, "BBB", "Beta", "", "20.00", {}});
        LibraryWindow* w = f.start();
        f.exec("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON Stocks WHEN OLD.ID = 2 BEGIN SELECT RAISE(ABORT, 'locked'); END");
        Messages messages;
        checkRows(f.stocks(), {"AAA", "BBB"});
        w->UpdateQuotes();
        QTRY_COMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0], arbelotest::libraryFailure(apptest::docsFile("StockLibrary.rsd")) + "it could not be written (locked). Nothing was changed.");
        QCOMPARE(f.value("SELECT Price FROM Stocks WHERE ID = 1"), QString("10.00"));
        QCOMPARE(f.value("SELECT Price FROM Stocks WHERE ID = 2"), QString("20.00"));
        QCOMPARE(LibraryFixture::column(f.stocks(), 3), (QStringList{"10.00", "20.00"}));
        QVERIFY(app()->StocksDB.transaction());   // none was left open
        app()->StocksDB.rollback();
    }

    // An answer without a quote line in it (a page, an error text, stray bytes, nothing), or
    // one that did not come whole or came on an error status, changes nothing and is told as
    // a failed connection is: the wheel stops, the message shows, no price, date or line
    // moves.
    // A stock that another took the place of while the quotes were on their way (the library
    // file replaced under the list) is not given the quote of the ticker it was asked for: the
    // other stock keeps its price and study, the rest are updated.
    void quoteNotGivenToAnotherStockInItsPlace() {
        TestHttpServer server;
        LibraryFixture f;
        f.addStock({1, "AAA", "Alpha", "", "10.00", {}});
        f.addStock({2, "BBB", "Beta", "", "20.00", {}});
        LibraryWindow* w = f.start();
        server.handler = [&](const TestHttpServer::Request&) {
            f.exec("UPDATE Stocks SET StockTicker = 'ZZZ', Name = 'Zed' WHERE ID = 2");   // meanwhile, elsewhere
            TestHttpServer::Answer a;
            a.body = "AAA,11.00,1/5/2024\r\nBBB,22.00,1/5/2024\r\n";
            return a;
        };
        HostsOnServer hosts(server.url());
        const QString before = f.value("SELECT Price || PriceDate || SSG FROM Stocks WHERE ID = 2");
        checkRows(f.stocks(), {"AAA", "BBB"});
        Messages messages;
        w->UpdateQuotes();
        QTRY_COMPARE(f.value("SELECT Price FROM Stocks WHERE ID = 1"), QString("11.00"));
        QCOMPARE(f.value("SELECT Price || PriceDate || SSG FROM Stocks WHERE ID = 2"), before);
    }

    void quoteFailures_data() {
        QTest::addColumn<TestHttpServer::Answer>("answer");
        const QByteArray good = "\"AAA\",11.00,\"1/5/2024\"\r\n\"BBB\",22.00,\"1/5/2024\"\r\n";
        auto answer = [](const QByteArray& body, int status = 200) {
            TestHttpServer::Answer a;
            a.body = body;
            a.status = status;
            return a;
        };
        QTest::newRow("cut short") << TestHttpServer::cutShort(good);
        QTest::newRow("over the cap") << TestHttpServer::oversized(5 * 1024 * 1024, false);
        QTest::newRow("misshapen") << answer("AAA;11.00;1/5/2024\r\nBBB;22.00;1/5/2024\r\n");
        QTest::newRow("error text") << answer("Error, 503, Service Unavailable\r\nAAA, please, retry\r\n");
        QTest::newRow("error status with a quote page") << answer(good, 500);
        QTest::newRow("error page") << answer("<html><body>Service unavailable, 1,2</body></html>\r\n", 200);
        QTest::newRow("garbage") << answer(QByteArray("\x8f\x01,\xfe\r\n\x00\x7f,,,\r\n", 12));
        QTest::newRow("empty") << answer(QByteArray());
    }
    void quoteFailures() {
        QFETCH(TestHttpServer::Answer, answer);
        TestHttpServer server;
        server.setAnswer("/d/quotes.csv", answer);
        HostsOnServer hosts(server.url());
        LibraryFixture f;
        f.addStock({1, "AAA", "Alpha", "", "10.00", {{133, "1.0"}, {197, "9.0"}, {151, "80"}, {110, "5"}}});
        f.addStock({2, "BBB", "Beta", "", "20.00", {{151, "80"}, {110, "5"}}});
        f.exec("UPDATE Stocks SET HighPrice = '80', LowPrice = '5'");
        const QString before = f.value("SELECT group_concat(Price || PriceDate || SSG, '|') FROM Stocks");
        LibraryWindow* w = f.start();
        const QStringList cells = LibraryFixture::column(f.stocks(), 3) + LibraryFixture::column(f.stocks(), 4) +
                                  LibraryFixture::column(f.stocks(), 6);
        Messages messages;
        checkRows(f.stocks(), {"AAA", "BBB"});
        w->UpdateQuotes();
        QTRY_COMPARE(messages.shown, QStringList{"Internet Connection Error, Please Try Again."});
        QVERIFY(!w->ProgressWheel1()->Visible());
        QCOMPARE(f.value("SELECT group_concat(Price || PriceDate || SSG, '|') FROM Stocks"), before);
        QCOMPARE(LibraryFixture::column(f.stocks(), 3) + LibraryFixture::column(f.stocks(), 4) +
                     LibraryFixture::column(f.stocks(), 6), cells);
    }

    void quoteRequestWithoutServer() {
        HostsOnServer hosts("http://127.0.0.1:9");
        LibraryFixture f;
        f.addStock({1, "IBM", "International Business Machines", "", "", {}});
        LibraryWindow* w = f.start();
        Messages messages;
        checkRows(f.stocks(), {"IBM"});
        w->UpdateQuotes();
        QTRY_COMPARE(messages.shown, QStringList{"Internet Connection Error, Please Try Again."});
        QVERIFY(!w->ProgressWheel1()->Visible());
    }

    // Up to four characters match the start of a symbol; from five on a company name
    // matching anywhere counts too. "%" and "_" are plain characters. No match shows no list.
    void lookup_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("two letters") << "IB" << QStringList{"IBKR", "IBM"};
        QTest::newRow("lower case") << "ib" << QStringList{"IBKR", "IBM"};
        QTest::newRow("four letters, symbols only") << "APLE" << QStringList{"APLE"};
        QTest::newRow("five letters, names too") << "APPLE" << QStringList{"AAPL", "APLE", "PINE"};
        QTest::newRow("underscore is literal") << "A_C" << QStringList{"A_CX"};
        QTest::newRow("percent is literal") << "%" << QStringList{};
        QTest::newRow("quote") << "O'N" << QStringList{};
    }
    void lookup() {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        LibraryFixture f;
        LibraryWindow* w = f.start();
        QSqlQuery q(app()->SymbolsDB);
        q.exec("DELETE FROM SymbolsList");
        for (auto [s, n] : {std::pair{"IBM", "International Business Machines"}, {"IBKR", "Interactive Brokers"},
                            {"XIBX", "Xib Corp"}, {"AAPL", "Apple Inc"}, {"APLE", "Apple Hospitality"},
                            {"PINE", "Pineapple Growers"}, {"MPL", "Maple Leaf"}, {"A_CX", "Under Score"},
                            {"ABCX", "Alpha"}})
            q.exec(QString("INSERT INTO SymbolsList VALUES ('%1', '%2')").arg(s, n));
        w->efTickerSymbol()->SetText(typed);
        QCOMPARE(w->Matchlist()->Visible(), !shown.isEmpty());
        QCOMPARE(LibraryFixture::column(w->Matchlist(), 0), shown);
    }

    // The list shows as many matches as its height holds, the first ones the symbol list
    // gives, sorted; an internal-form ticker is not looked up at all.
    void lookupLimitAndHiding() {
        LibraryFixture f;
        LibraryWindow* w = f.start();
        QSqlQuery q(app()->SymbolsDB);
        q.exec("DELETE FROM SymbolsList");
        for (int i = 39; i >= 0; --i) q.exec(QString("INSERT INTO SymbolsList VALUES ('Z%1', 'Zed %1')").arg(i, 2, 10, QChar('0')));
        ListBox* match = w->Matchlist();
        QCOMPARE(match->Height(), 150);
        w->efTickerSymbol()->SetText("Z");
        QStringList expected;
        for (int i = 39; i >= 28; --i) expected.prepend(QString("Z%1").arg(i));
        QCOMPARE(LibraryFixture::column(match, 0), expected);
        // Every row filled shows whole and can be clicked, with no scroll bar, at the usual
        // text size and at a large one (the rows' text then gives way to fit their height).
        w->show();
        QVERIFY(arbelotest::waitExposed(w));
        for (double size : {10.0, 20.0}) {
            match->SetTextSize(size);
            w->efTickerSymbol()->SetText(QString());
            w->efTickerSymbol()->SetText("Z");
            QCOMPARE(match->ListCount(), 12);
            QCoreApplication::processEvents();   // the scroll bar settles with the layout
            QScrollBar* bar = match->verticalScrollBar();
            QVERIFY(!bar->isVisible());
            for (int r = match->ListCount() - 1; r >= 0; --r) {
                const QModelIndex index = match->model()->index(r, 0);
                QVERIFY2(match->viewport()->rect().contains(match->visualRect(index)), qPrintable(QString("row %1").arg(r)));
                QStringList clicked;
                match->CellClick = [&](int row, int, int, int) {
                    clicked << match->Cell(row, 0);
                    return true;
                };
                QTest::mouseClick(match->viewport(), Qt::LeftButton, {}, match->visualRect(index).center());
                QCOMPARE(clicked, QStringList{expected[r]});
            }
        }
        match->SetTextSize(10);
        match->SetHeight(174);
        QCOMPARE(w->MatchRowLimit(), 14);

        w->efTickerSymbol()->SetText("CA:Z");
        QVERIFY(!match->Visible());
        w->efTickerSymbol()->SetText("Z3");
        QVERIFY(match->Visible());
        w->efTickerSymbol_KeyDown("\t");
        QVERIFY(!match->Visible());
        // Down in the ticker highlights the first match, Escape there hides the list; the
        // field keeps the keys.
        w->efTickerSymbol()->SetText("Z");
        QTest::keyClick(w->efTickerSymbol(), Qt::Key_Down);
        QCOMPARE(match->ListIndex(), 0);
        QVERIFY(match->Visible());
        QTest::keyClick(w->efTickerSymbol(), Qt::Key_Escape);
        QVERIFY(!match->Visible());
        QCOMPARE(match->ListIndex(), -1);
        QCOMPARE(w->efTickerSymbol()->Text(), QString("Z"));
    }
};

ARBELO_TEST(TestLibraryOnline)
#include "tst_online.moc"

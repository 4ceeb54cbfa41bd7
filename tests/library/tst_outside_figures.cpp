// A figure that comes from outside (a file, a data set, a quote) shows as its study holds
// it: the field, its line, the library row and list, the Analysis page worked out from the
// field, and every print show one figure, its sign included, or none for a line that holds
// none. A quote no stock can have (a negative price or 52-week figure) is refused whole,
// and the window, the row, the holding and the list keep what they had. Against the
// loopback server, printed to PDF and read back.
#include "../online/OnlineFixture.h"
#include "../printing/PrintTestSupport.h"
#include "CommandFixture.h"
#include "FreePages.h"
#include "LibraryFixture.h"
#include "TestMain.h"

#include "analysis/ARBtoolbar.h"
#include "analysis/SSGData.h"
#include "analysis/ssWindow.h"
#include "app/App.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/HTTPSocket.h"
#include "framework/Timer.h"
#include "library/Holdings.h"
#include "Waiting.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace libtest;
using namespace printtest;

namespace {

using Lines = QMap<int, QString>;
using Texts = QMap<QString, QString>;

QStringList fixtureLines() { return fixtureText("steady-grower.ssg").split("\r\n"); }

QString studyWith(const Lines& lines) {
    QStringList l = fixtureLines();
    for (auto it = lines.begin(); it != lines.end(); ++it) l[it.key() - 1] = it.value();
    return l.join("\r\n");
}

// The phrase on a page of the PDF, as a whole: nothing printed right after it on its line
// (an empty figure leaves "$" alone, not "$.00").
bool printedWhole(const QVector<Word>& words, const QString& phrase) {
    for (int nth = 0;; ++nth) {
        const auto w = findPhrase(words, phrase, -1, nth);
        if (!w) return false;
        bool followed = false;
        for (const Word& o : words)
            followed = followed || (o.page == w->page && qAbs(o.yMax - w->yMax) < 1.0 && o.xMin > w->xMax &&
                                    o.xMin - w->xMax < 6);
        if (!followed) return true;
    }
}

// A library just opened, the data service on the loopback server and the dialogs answered.
struct Scene {
    TestHttpServer server;
    HostsOnServer hosts{server.url()};
    QTemporaryDir dir;
    LibraryFixture f;
    LibraryWindow* lib = f.start();
    DialogLog messages;
    Scene() { useService(); }
    // A study imported from its file, as the user imports one.
    bool import(const QString& text) {
        messages.path = dir.filePath("HBRI.ssg");
        apptest::writeBytes(messages.path, text.toUtf8());
        return lib->_ImportSSG_Action();
    }
};

int rowOfTicker(ListBox* list, const QString& ticker) {
    for (int r = 0; r < list->ListCount(); ++r)
        if (list->Cell(r, 0) == ticker) return r;
    return -1;
}

// The steady grower as the library's stock HBRI (price 118.42), with KO (25.00) beside it
// when asked for, each held in the investment portfolio "Retirement"; the library open
// with its rows worked out, or null.
LibraryWindow* startWithGrower(LibraryFixture& f, bool withKO) {
    Lines lines;
    const QStringList grower = fixtureLines();
    for (int i = 0; i < grower.size(); ++i) lines[i + 1] = grower[i];
    f.addStock({1, "HBRI", "Harbor Instruments Inc", "", "118.42", lines});
    f.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
           "VALUES (10, 'HBRI', 'Harbor', '100', '50', '118.42', '4/19/2024', '1')");
    if (withKO) {
        f.addStock({2, "KO", "Coca-Cola", "", "25.00", {}});
        f.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
               "VALUES (11, 'KO', 'Coca-Cola', '10', '20', '25.00', '12/1/2023', '2')");
    }
    f.exec(withKO ? "INSERT INTO InvestList VALUES (1, 'Retirement', '10,11')"
                  : "INSERT INTO InvestList VALUES (1, 'Retirement', '10')");
    LibraryWindow* lib = f.start();
    return f.finishWorkOut() ? lib : nullptr;
}

// A quote update's list: HBRI's price column and the query of its stored price and date, in
// the library list or, with the investment portfolio on show, in the holdings.
struct QuotedList {
    ListBox* list;
    int priceCol;
    QString stored;
};
QuotedList showQuotedList(LibraryFixture& f, const QString& to) {
    if (to != QLatin1String("holdings")) return {f.stocks(), 3, "SELECT Price || ' ' || PriceDate FROM Stocks WHERE ID = 1"};
    f.side()->SetSelectedIndex(f.rowOf("Retirement"));
    return {f.holdings(), library::HPrice, "SELECT Price || ' ' || PriceDate FROM Investments WHERE ID = 10"};
}

}  // namespace

class TestOutsideFigures : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { arbelotest::restoreDialogHook(); }

    // A study whose price, 52-week range, dividend, institutional holdings, a quarter's sales
    // and selected low price are negative, or whose price and 52-week low are words, comes from a file imported into the library,
    // from a data set the library fetches and from one the window fetches. The window shows
    // each figure with its sign (a word as no figure, a low below 0 as no low), keeps the lines' bytes, works the
    // Analysis page out at that price, and prints it so on every page; the row's Price, the
    // list's Price column and the list's figures agree with it.
    void figureShowsAsItsStudyHoldsIt_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<Texts>("fields");       // what each field shows
        QTest::addColumn<QString>("listPrice");  // the list's Price column
        QTest::addColumn<QStringList>("printed");
        const Lines negative{{91, "-5"}, {96, "-3.5"}, {97, "-28.50"}, {93, "-0.50"}, {227, "-98500"}, {209, "-12.5"}, {110, "-200.00"}};
        const Texts negativeShown{{"efCurrentPrice", "-5.00"}, {"efYearHigh", "-3.50"}, {"efYearLow", "-28.50"},
                                  {"efDividend", "-0.50"}, {"efInst", "-98.5"}, {"lbQTRdata 4 1", "-12.50"},
                                  {"stPresentPrice", "Present Price = -5.00"},
                                  // A selected low below 0 is no low price: kept in its line, shown
                                  // and zoned from nowhere.
                                  {"efLowPrice", ""}};
        const QStringList negativePrinted{"Current Price = $-5.00", "52 Week Range = $-28.50 to $-3.50",
                                          "Current Price: -5.00", "52 Week High= -3.50", "52 Week Low= -28.50",
                                          "Current Price: $-5.00", "52-Wk Range: $-28.50 to $-3.50", "-12.50"};
        const Lines words{{91, "abc"}, {97, "n/a"}};
        const Texts wordsShown{{"efCurrentPrice", ""}, {"efYearLow", ""}, {"efYearHigh", "126.80"},
                               {"stPresentPrice", "Present Price ="}};
        const QStringList wordsPrinted{"Current Price = $", "52 Week Range = $ to $126.80", "Current Price:",
                                       "52 Week Low=", "Current Price: $", "52-Wk Range: $ to $126.80"};
        for (const char* source : {"file", "library data set", "window data set"}) {
            QTest::addRow("%s, negative", source) << source << negative << negativeShown << "-5" << negativePrinted;
            QTest::addRow("%s, words", source) << source << words << wordsShown << "" << wordsPrinted;
        }
    }
    void figureShowsAsItsStudyHoldsIt() {
        QFETCH(QString, source);
        QFETCH(Lines, lines);
        QFETCH(Texts, fields);
        QFETCH(QString, listPrice);
        QFETCH(QStringList, printed);
        const QString text = studyWith(lines);
        Scene scene;
        auto& [server, hosts, dir, f, lib, messages] = scene;
        server.setAnswer("/ssgfile", text.toUtf8());
        std::unique_ptr<ssWindow> w;
        if (source == "file") {
            QVERIFY(scene.import(text));
        } else if (source == "library data set") {
            lib->efTickerSymbol()->SetText("HBRI");
            lib->FetchSSG_Action();
            QTRY_COMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("1"));
        } else {
            w.reset(new ssWindow());
            w->efTickerSymbol()->SetText("HBRI");
            w->pbFetchSSG()->Push();
            QTRY_COMPARE(w->ssgdata[236], QString("Harbor Instruments Inc"));
            QTRY_VERIFY(!w->HTTPquote()->IsBusy());   // no quote follows (none is served)
            w->SaveSSGtoLibrary();
        }
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("1"));
        if (!w) w.reset(openFromList(f.stocks(), 0));
        QVERIFY(w);
        w->TabPanel1()->SetValue(2);   // the Analysis page, worked out from the fields

        // The study's lines as they came, in the window and in the row.
        const QStringList row = ssg::Parse(f.value("SELECT SSG FROM Stocks"));
        for (auto it = lines.begin(); it != lines.end(); ++it) {
            QCOMPARE(w->ssgdata[it.key()], it.value());
            QCOMPARE(ssg::Line(row, it.key()), it.value());
        }
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            const QStringList name = it.key().split(' ');   // a grid's cell: its name, row and column
            const auto* c = w->findChild<QWidget*>(name[0]);
            QVERIFY2(c, qPrintable(it.key()));
            const QString shown = name.size() == 3 ? static_cast<const ListBox*>(c)->Cell(name[1].toInt(), name[2].toInt())
                                  : it.key().startsWith("st") ? static_cast<const Label*>(c)->Text().trimmed()
                                                              : static_cast<const TextField*>(c)->Text();
            QCOMPARE(it.key() + ": " + shown, it.key() + ": " + it.value());
        }
        // The list: the row's price as the field shows its figure, and the figures the
        // window's Analysis page works out at it.
        lib->UpdateLibraryList();
        ListBox* list = f.stocks();
        const int r = rowOfTicker(list, "HBRI");
        QVERIFY(r >= 0);
        QCOMPARE(f.value("SELECT Price FROM Stocks"), lines.value(91));
        QCOMPARE(list->Cell(r, 3), listPrice);
        QCOMPARE(list->Cell(r, 5), w->stUpDown()->Text());
        QCOMPARE(w->ssgdata[133], w->stUpDown()->Text());
        for (int n : {133, 197, 354}) QCOMPARE(QString("%1: %2").arg(n).arg(ssg::Line(row, n)), QString("%1: %2").arg(n).arg(w->ssgdata[n]));

        // Every print: the front and back pages, and the company data report.
        PdfFolder pdfs;
        w->_FilePrintBoth_Action();
        const QVector<Word> pages = pdfWords(pdfs.newest());
        w->PrintCompanyData();
        const QVector<Word> report = pdfWords(pdfs.newest());
        QCOMPARE(pdfs.count(), 2);
        for (const QString& phrase : printed)
            QVERIFY2(printedWhole(pages, phrase) || printedWhole(report, phrase), qPrintable(phrase));
        QVERIFY(!w->TextHasChanged);
    }

    // A window whose row was given a newer price meanwhile (a re-download whose data set holds
    // a negative price and range) takes that price with its range when it saves, and shows
    // it with its sign, as a window opened on the row does.
    void windowSaveTakesTheRowsNewerFigures() {
        Scene scene;
        auto& [server, hosts, dir, f, lib, messages] = scene;
        QVERIFY(scene.import(fixtureText("steady-grower.ssg")));
        std::unique_ptr<ssWindow> w(openFromList(f.stocks(), 0));
        QVERIFY(w);
        server.setAnswer("/ssgfile", studyWith({{91, "-5"}, {96, "-3.5"}, {97, "-28.50"}, {240, "6/3/2024"}}).toUtf8());
        f.stocks()->SetCellCheck(0, 0, true);
        lib->BatchUpdateSSGdata();
        QCOMPARE(f.value("SELECT Price FROM Stocks"), QString("-5"));
        w->efNotes()->SetText("Mine.");
        w->MarkChanged();
        messages.shown.clear();
        messages.answer = "Replace";   // asked, as the row's study changed
        w->SaveSSGtoLibrary();
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(w->efCurrentPrice()->Text() + " " + w->efYearHigh()->Text() + " " + w->efYearLow()->Text(),
                 QString("-5.00 -3.50 -28.50"));
        QCOMPARE(w->ssgdata[91] + " " + w->ssgdata[96] + " " + w->ssgdata[97], QString("-5 -3.5 -28.50"));
        QCOMPARE(f.value("SELECT Price FROM Stocks"), QString("-5"));
        QCOMPARE(f.stocks()->Cell(0, 3), QString("-5"));
        QCOMPARE(f.stocks()->Cell(0, 5), w->stUpDown()->Text());
    }

    // A quote whose price or 52-week figure is negative, come to the window (asked for with
    // its toolbar button) or to the library's Update $ of a stock or of a holding, is not
    // taken at all: the user hears which figure of which stock it was, and the window's
    // fields and lines, the row, the holding and both lists keep their price, range and date.
    void negativeQuoteIsRefused_data() {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("told");
        const QString tail = " The current price, its date and the 52-week range stay as they were.";
        QTest::newRow("window, price") << "window" << QByteArray("-5.00,40.10,60.20,\"5/1/2024\"\r\n")
                                       << "its current price, \"-5.00\", is negative." + tail;
        QTest::newRow("window, 52-week low") << "window" << QByteArray("51.25,-28.50,60.20,\"5/1/2024\"\r\n")
                                             << "its 52-week low, \"-28.50\", is negative." + tail;
        QTest::newRow("window, 52-week high") << "window" << QByteArray("51.25,40.10,-60.20,\"5/1/2024\"\r\n")
                                              << "its 52-week high, \"-60.20\", is negative." + tail;
        for (const char* to : {"library", "holdings"})
            QTest::addRow("%s, price", to) << to << QByteArray("\"HBRI\",-5.00,\"5/1/2024\"\r\n")
                                           << "its current price, \"-5.00\", is negative. Its price was not updated.";
    }
    void negativeQuoteIsRefused() {
        QFETCH(QString, to);
        QFETCH(QByteArray, answer);
        QFETCH(QString, told);
        TestHttpServer server;
        server.setAnswer("/d/quotes.csv", answer, 200, "text/csv");
        HostsOnServer hosts(server.url());
        LibraryFixture f;
        LibraryWindow* lib = startWithGrower(f, false);
        QVERIFY(lib);
        const QString rowQuery = "SELECT SSG || '|' || Price || '|' || PriceDate || '|' || HighPrice FROM Stocks";
        const QString holdingQuery = "SELECT Price || ' ' || PriceDate FROM Investments";
        const QString rowBefore = f.value(rowQuery), holdingBefore = f.value(holdingQuery);
        const QStringList stockCells = LibraryFixture::column(f.stocks(), 3) + LibraryFixture::column(f.stocks(), 4);
        DialogLog messages;

        if (to == "window") {
            std::unique_ptr<ssWindow> w(openFromList(f.stocks(), 0));
            QVERIFY(w);
            const QStringList before = {w->efCurrentPrice()->Text(), w->efYearLow()->Text(), w->efYearHigh()->Text(),
                                        w->efQuoteDate()->Text(), w->ssgdata[91], w->ssgdata[96], w->ssgdata[97],
                                        w->Title()};
            QVERIFY(!w->TextHasChanged);
            w->ARBtoolbar1()->Press("QuoteButton");
            QTRY_VERIFY(!server.requests().isEmpty());
            QTRY_VERIFY(!w->HTTPquote()->IsBusy());
            QCOMPARE(messages.shown, QStringList{"The quote received for HBRI was not taken: " + told});
            QCOMPARE(QStringList({w->efCurrentPrice()->Text(), w->efYearLow()->Text(), w->efYearHigh()->Text(),
                                  w->efQuoteDate()->Text(), w->ssgdata[91], w->ssgdata[96], w->ssgdata[97], w->Title()}),
                     before);
            QVERIFY(!w->TextHasChanged);
            QVERIFY(!w->progresswheel2()->Visible());
        } else {
            ListBox* list = f.stocks();
            if (to == "holdings") {
                f.side()->SetSelectedIndex(f.rowOf("Retirement"));
                list = f.holdings();
            }
            const QStringList cells = LibraryFixture::column(list, to == "holdings" ? int(library::HPrice) : 3);
            list->SetCellCheck(0, 0, true);
            lib->UpdateQuotes();
            QTRY_VERIFY(!messages.shown.isEmpty());
            QCOMPARE(messages.shown, QStringList{"The quote received for HBRI was not taken: " + told});
            QCOMPARE(LibraryFixture::column(list, to == "holdings" ? int(library::HPrice) : 3), cells);
            f.side()->SetSelectedIndex(0);
        }
        QCOMPARE(f.value(rowQuery), rowBefore);
        QCOMPARE(f.value(holdingQuery), holdingBefore);
        QCOMPARE(LibraryFixture::column(f.stocks(), 3) + LibraryFixture::column(f.stocks(), 4), stockCells);
    }

    // A quote service answers a ticker it does not know with a price of 0. That is no price,
    // nor is a word, a figure grouped by a no-break space, or a price without a date of the
    // calendar: the window (asked with its toolbar button), the library's Update $ of stocks
    // and of holdings take none of that line, the user hears once which stock got no price
    // and why (never that the connection failed), and the other stock of the same answer
    // takes its quote.
    void quoteWithoutPriceIsRefused_data() {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("why");   // why HBRI's line was not taken; "" for a price of 0
        QTest::newRow("window, 0") << "window" << "0" << "5/1/2024" << "";
        QTest::newRow("window, -0") << "window" << "-0" << "5/1/2024" << "";
        QTest::newRow("library, 0") << "library" << "0" << "5/1/2024" << "";
        QTest::newRow("library, 0.00") << "library" << "0.00" << "5/1/2024" << "";
        QTest::newRow("holdings, 0") << "holdings" << "0" << "5/1/2024" << "";
        QTest::newRow("holdings, -0") << "holdings" << "-0" << "5/1/2024" << "";
        const QString grouped = QString("1") + QChar(0xA0) + "234.50";
        for (const char* to : {"window", "library", "holdings"}) {
            QTest::addRow("%s, a word", to) << to << "abc" << "5/1/2024" << "its current price, \"abc\", is not a number.";
            QTest::addRow("%s, grouped by a no-break space", to)
                << to << grouped << "5/1/2024" << "its current price, \"" + grouped + "\", is not a number.";
            QTest::addRow("%s, no such day", to)
                << to << "61.00" << "2/30/2024" << "its date, \"2/30/2024\", does not read as a day of the calendar.";
        }
        // Unquoted, its thousands comma ends the price: "1" for it and "234.50" for its date.
        for (const char* to : {"library", "holdings"})
            QTest::addRow("%s, a price split at its comma", to)
                << to << "1,234.50" << "5/1/2024"
                << "its date, \"234.50\", does not read as a day of the calendar.";
    }
    void quoteWithoutPriceIsRefused() {
        QFETCH(QString, to);
        QFETCH(QString, price);
        QFETCH(QString, date);
        QFETCH(QString, why);
        TestHttpServer server;
        server.setAnswer("/d/quotes.csv",
                         to == "window" ? (price + ",28.50,40.00,\"" + date + "\"\r\n").toUtf8()
                                        : ("\"HBRI\"," + price + ",\"" + date + "\"\r\n\"KO\",31.50,\"5/1/2024\"\r\n").toUtf8(),
                         200, "text/csv");
        HostsOnServer hosts(server.url());
        LibraryFixture f;
        LibraryWindow* lib = startWithGrower(f, true);
        QVERIFY(lib);
        const QString rowQuery = "SELECT SSG || '|' || Price || '|' || PriceDate FROM Stocks WHERE ID = %1";
        const QString holdingQuery = "SELECT Price || ' ' || PriceDate FROM Investments WHERE ID = %1";
        const QString rowBefore = f.value(rowQuery.arg(1)), holdingBefore = f.value(holdingQuery.arg(10));
        const QString storedPrice = ssg::Line(ssg::Parse(f.value("SELECT SSG FROM Stocks WHERE ID = 1")), 91);
        DialogLog messages;

        if (to == "window") {
            std::unique_ptr<ssWindow> w(openFromList(f.stocks(), rowOfTicker(f.stocks(), "HBRI")));
            QVERIFY(w);
            const QStringList before = {w->efCurrentPrice()->Text(), w->efYearLow()->Text(), w->efYearHigh()->Text(),
                                        w->efQuoteDate()->Text(), w->ssgdata[91], w->ssgdata[96], w->ssgdata[97]};
            w->ARBtoolbar1()->Press("QuoteButton");
            QTRY_VERIFY(!server.requests().isEmpty());
            QTRY_VERIFY(!w->HTTPquote()->IsBusy());
            QCOMPARE(messages.shown, QStringList{"The quote received for HBRI was not taken: " +
                                                 (why.isEmpty() ? "it has no price (the quote service sent a price of \"" +
                                                                      price + "\")."
                                                                : why) +
                                                 " The current price, its date and the 52-week range stay as they were."});
            QCOMPARE(QStringList({w->efCurrentPrice()->Text(), w->efYearLow()->Text(), w->efYearHigh()->Text(),
                                  w->efQuoteDate()->Text(), w->ssgdata[91], w->ssgdata[96], w->ssgdata[97]}),
                     before);
            QVERIFY(!w->TextHasChanged);
            // A save now stores the price the stock had, not the 0.
            w->SaveSSGtoLibrary();
            QCOMPARE(f.value("SELECT Price FROM Stocks WHERE ID = 1"), QString("118.42"));
            QCOMPARE(ssg::Line(ssg::Parse(f.value("SELECT SSG FROM Stocks WHERE ID = 1")), 91), storedPrice);
            return;
        }
        ListBox* list = f.stocks();
        int priceCol = 3;
        QList<int> kept{1, 2, 3, 4, 5, 6, 9, 11};   // what the row shows of its price and study
        if (to == "holdings") {
            f.side()->SetSelectedIndex(f.rowOf("Retirement"));
            list = f.holdings();
            priceCol = library::HPrice;
            kept = {library::HQuantity, library::HTotalCost, library::HPrice, library::HDate, library::HValue,
                    library::HGain, library::HGainPct};
        }
        const int hbri = rowOfTicker(list, "HBRI"), ko = rowOfTicker(list, "KO");
        QStringList before;
        for (int c : kept) before << list->Cell(hbri, c);
        list->SetCellCheck(hbri, 0, true);
        list->SetCellCheck(ko, 0, true);
        lib->UpdateQuotes();
        QTRY_VERIFY(!messages.shown.isEmpty());
        QCOMPARE(messages.shown, QStringList{why.isEmpty() ? "No price was received for HBRI (the quote service sent a "
                                                             "price of 0). Its price was not updated."
                                                           : "The quote received for HBRI was not taken: " + why +
                                                                 " Its price was not updated."});
        const int hbriNow = rowOfTicker(list, "HBRI"), koNow = rowOfTicker(list, "KO");
        QStringList after;
        for (int c : kept) after << list->Cell(hbriNow, c);
        QCOMPARE(after, before);
        QCOMPARE(f.value(rowQuery.arg(1)), rowBefore);
        QCOMPARE(f.value(holdingQuery.arg(10)), holdingBefore);
        QCOMPARE(ssg::Line(ssg::Parse(f.value("SELECT SSG FROM Stocks WHERE ID = 1")), 91), storedPrice);
        // The other stock of the answer took its quote.
        QCOMPARE(list->Cell(koNow, priceCol), QString("31.50"));
        QCOMPARE(f.value(to == "holdings" ? "SELECT Price FROM Investments WHERE ID = 11" : "SELECT Price FROM Stocks WHERE ID = 2"),
                 QString("31.50"));
        if (to == "holdings") QCOMPARE(lib->stPortTotal()->Text(), QString("Total: $12,157.00"));
    }

    // A quote answer is read as the comma-separated text it is, the same way on every path:
    // the window's Update Quote, Update $ of the library list and of the holdings, and the
    // library's free data. A quoted price keeps its thousands comma, a field after the date
    // is not read, lines may end in CR alone, a 52-week range of 0 is no range (the price and
    // date are taken, the range stays as it was, and the user hears so), and "N/A" for the
    // price is told as such: never a failed connection, never a quote that did not come. An
    // answer that begins with a byte order mark (alone, or with lines after it), one with a
    // byte order mark before a later line or a field (answers joined), a line whose quote
    // mark is never closed and one with two quote marks left open give their quote as any
    // other, alone too.
    void quoteAnswerReadAsCSV_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("start");   // what the answer begins with
        QTest::addColumn<QByteArray>("second");  // what its second line begins with
        QTest::addColumn<QStringList>("sent");   // price, 52-week low and high, date and any field after, as sent
        QTest::addColumn<QString>("hbri");       // HBRI's line of Update $ in place of the one made of `sent`
        QTest::addColumn<bool>("alone");         // Update $ gets HBRI's line alone, without KO's after it
        QTest::addColumn<QString>("lineEnd");
        QTest::addColumn<QString>("price");      // the price taken, "" for none
        QTest::addColumn<QString>("range");      // "low high" taken, "" for none
        QTest::addColumn<QString>("why");        // why the price was not taken, or what came in the range's place
        const QByteArray bom("\xEF\xBB\xBF");
        const struct {
            const char* name;
            QByteArray start;
            QByteArray second;
            QStringList sent;
            const char* hbri;
            bool alone;
            const char* lineEnd;
            const char* price;
            const char* range;
            const char* why;
        } cases[] = {
            {"quoted thousands", {}, {}, {"\"1,234.50\"", "\"1,100.00\"", "\"1,300.25\"", "\"5/1/2024\""}, "", false,
             "\r\n", "1234.50", "1100.00 1300.25", ""},
            {"a field after the date", {}, {}, {"51.25", "40.10", "60.20", "\"5/1/2024\"", "\"N/A, 0\""}, "", false,
             "\r\n", "51.25", "40.10 60.20", ""},
            {"CR line ends", {}, {}, {"51.25", "40.10", "60.20", "\"5/1/2024\""}, "", false, "\r", "51.25", "40.10 60.20",
             ""},
            {"range of 0", {}, {}, {"51.25", "0", "0", "\"5/1/2024\""}, "", false, "\r\n", "51.25", "",
             "\"0\" and \"0\""},
            {"N/A price", {}, {}, {"N/A", "40.10", "60.20", "\"5/1/2024\""}, "", false, "\r\n", "", "",
             "it has no price (the quote service sent \"N/A\")."},
            {"a byte order mark", bom, {}, {"51.25", "40.10", "60.20", "\"5/1/2024\""}, "", false, "\r\n", "51.25",
             "40.10 60.20", ""},
            {"a byte order mark, one line", bom, {}, {"\"51.25\"", "40.10", "60.20", "\"5/1/2024\""}, "", true, "\r\n",
             "51.25", "40.10 60.20", ""},
            {"a byte order mark on the second line", {}, bom, {"51.25", "40.10", "60.20", "\"5/1/2024\""}, "", false,
             "\r\n", "51.25", "40.10 60.20", ""},
            {"a byte order mark before the date", {}, {},
             {"51.25", "40.10", "60.20", QString(QChar(0xFEFF)) + "\"5/1/2024\""}, "", false, "\r\n", "51.25",
             "40.10 60.20", ""},
            {"a quote mark never closed", {}, {}, {"\"51.25", "40.10", "60.20", "\"5/1/2024\""},
             "\"HBRI,51.25,\"5/1/2024\"", false, "\r\n", "51.25", "40.10 60.20", ""},
            {"two quote marks left open", {}, {}, {"\"51.25", "40.10", "60.20", "\"5/1/2024"},
             "\"HBRI,51.25,\"5/1/2024", false, "\r\n", "51.25", "40.10 60.20", ""},
            {"two quote marks left open, one line", {}, {}, {"\"51.25", "40.10", "60.20", "\"5/1/2024"},
             "\"HBRI,51.25,\"5/1/2024", true, "\r\n", "51.25", "40.10 60.20", ""},
            // A quoted field that holds the whole line: a line that could not be read, not no
            // quote (nor a failed connection).
            {"a quoted field holding the line", {}, {}, {"\"HBRI", "51.25\"", "5/1/2024"}, "\"HBRI,51.25\",5/1/2024", false,
             "\r\n", "", "", "its line could not be read (the quote service sent \"HBRI,51.25\",5/1/2024)."},
            {"a quoted field holding the line, one line", {}, {}, {"\"HBRI", "51.25\"", "5/1/2024"},
             "\"HBRI,51.25\",5/1/2024", true, "\r\n", "", "", "its line could not be read (the quote service sent "
                                                             "\"HBRI,51.25\",5/1/2024)."},
        };
        for (const auto& c : cases)
            for (const char* path : {"window", "library", "holdings", "free data"})
                // The window and free data read one line whatever follows it.
                if (!c.alone || path == QLatin1String("library") || path == QLatin1String("holdings"))
                    QTest::addRow("%s: %s", path, c.name) << path << c.start << c.second << c.sent << c.hbri << c.alone
                                                          << c.lineEnd << c.price << c.range << c.why;
    }
    void quoteAnswerReadAsCSV() {
        QFETCH(QString, path);
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, second);
        QFETCH(QStringList, sent);
        QFETCH(QString, hbri);
        QFETCH(bool, alone);
        QFETCH(QString, lineEnd);
        QFETCH(QString, price);
        QFETCH(QString, range);
        QFETCH(QString, why);
        // The window and free data ask for the price, the range and the date; Update $ for the
        // symbol, the price and the date, here of HBRI and then of KO, whose line has the
        // same line end and the same fields after its date.
        // A second line after the window's: another answer joined to it, not read.
        const QByteArray quoteLine = start + (sent.join(',') + lineEnd).toUtf8() +
                                     (second.isEmpty() ? QByteArray() : second + ("1.00,1.00,1.00,\"5/1/2024\"" + lineEnd).toUtf8());
        QStringList batch = sent;
        batch.remove(1, 2);
        if (hbri.isEmpty()) hbri = "\"HBRI\"," + batch.join(',');
        const QStringList ko = QStringList{"\"KO\"", "31.50", "\"5/1/2024\""} + sent.mid(4);
        const QByteArray batchAnswer =
            start + (hbri + lineEnd).toUtf8() + (alone ? QByteArray() : second + (ko.join(',') + lineEnd).toUtf8());
        const QString ticker = path == "free data" ? "MSFT" : "HBRI";
        const QString notTaken = "The quote received for " + ticker + " was not taken: " + why;
        const QString noRange =
            "The quote received for " + ticker + " came without its 52-week range (the quote service sent " + why + ").";
        TestHttpServer server;
        HostsOnServer hosts(server.url());
        LibraryFixture f;

        if (path == "free data") {
            server.handler = [quoteLine](const TestHttpServer::Request& r) {
                TestHttpServer::Answer a;
                const QString page = freePageFor(r.target);
                if (r.path == "/d/quotes.csv") a.body = quoteLine;
                else if (page.isEmpty()) a = TestHttpServer::Answer{404, {}, "<html>Not found</html>"};
                else a.body = freePage(page);
                return a;
            };
            LibraryWindow* lib = f.start();
            app()->DataService = "Free";
            lib->TimerSaveFreeData()->SetPeriod(1500);
            DialogLog messages;
            lib->efTickerSymbol()->SetText("MSFT");
            lib->FetchSSGButton()->Action();
            QTRY_COMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("1"));
            QTest::qWait(100);
            const QStringList l = ssg::Parse(f.value("SELECT SSG FROM Stocks"));
            QCOMPARE(QStringList({ssg::Line(l, 91), ssg::Line(l, 97) + " " + ssg::Line(l, 96), ssg::Line(l, 240)}),
                     QStringList({price, range.isEmpty() ? " " : range, price.isEmpty() ? "" : "05/01/2024"}));
            QCOMPARE(messages.shown,
                     price.isEmpty()   ? QStringList{notTaken +
                                                   " The stock is stored without a price, its date and its 52-week range."}
                     : range.isEmpty() ? QStringList{noRange +
                                                     " The stock is stored with its price and date, without a 52-week range."}
                                       : QStringList());
            return;
        }

        LibraryWindow* lib = startWithGrower(f, true);
        QVERIFY(lib);
        server.setAnswer("/d/quotes.csv", path == "window" ? quoteLine : batchAnswer, 200, "text/csv");
        if (path == "window") {
            std::unique_ptr<ssWindow> w(openFromList(f.stocks(), rowOfTicker(f.stocks(), "HBRI")));
            QVERIFY(w);
            auto shown = [&w] {
                return QStringList{w->efCurrentPrice()->Text(), w->efYearLow()->Text() + " " + w->efYearHigh()->Text(),
                                   w->efQuoteDate()->Text(), w->ssgdata[91], w->ssgdata[97] + " " + w->ssgdata[96]};
            };
            QStringList expected = shown();
            if (!price.isEmpty()) {
                expected[0] = expected[3] = price;
                expected[2] = "05/01/2024";
            }
            if (!range.isEmpty()) expected[1] = expected[4] = range;
            DialogLog messages;
            w->ARBtoolbar1()->Press("QuoteButton");
            QTRY_VERIFY(!server.requests().isEmpty());
            QTRY_VERIFY(!w->HTTPquote()->IsBusy());
            QCOMPARE(shown(), expected);
            QCOMPARE(messages.shown,
                     price.isEmpty()
                         ? QStringList{notTaken + " The current price, its date and the 52-week range stay as they were."}
                     : range.isEmpty() ? QStringList{noRange + " Its price and date were taken; the 52-week range stays as it was."}
                                       : QStringList());
            return;
        }

        const auto [list, priceCol, stored] = showQuotedList(f, path);
        const QString before = f.value(stored), cellBefore = list->Cell(rowOfTicker(list, "HBRI"), priceCol);
        list->SetCellCheck(rowOfTicker(list, "HBRI"), 0, true);
        if (!alone) list->SetCellCheck(rowOfTicker(list, "KO"), 0, true);
        DialogLog messages;
        lib->UpdateQuotes();
        // The line after HBRI's is read too, whatever its line ends.
        if (alone) {
            QTRY_VERIFY(!server.requests().isEmpty());
            QTRY_VERIFY(!lib->QuoteUpdateSocket()->IsBusy());
        } else {
            QTRY_COMPARE(list->Cell(rowOfTicker(list, "KO"), priceCol), QString("31.50"));
        }
        QTest::qWait(50);
        QCOMPARE(messages.shown, price.isEmpty() ? QStringList{notTaken + " Its price was not updated."} : QStringList());
        QCOMPARE(list->Cell(rowOfTicker(list, "HBRI"), priceCol), price.isEmpty() ? cellBefore : price);
        QCOMPARE(f.value(stored), price.isEmpty() ? before : price + " 05/01/2024");
    }

    // A window the library opens, with quotes updated as studies open, asks for its quote
    // once and tells what became of it once: not for the opening and again for the refresh
    // a moment later. The study is changed by a quote taken, not by the asking.
    void openingAsksForItsQuoteOnce_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("told");
        QTest::newRow("taken") << QByteArray("51.25,40.10,60.20,\"5/1/2024\"\r\n") << QStringList();
        QTest::newRow("N/A price") << QByteArray("N/A,40.10,60.20,\"5/1/2024\"\r\n")
                                   << QStringList{"The quote received for HBRI was not taken: it has no price (the quote "
                                                  "service sent \"N/A\"). The current price, its date and the 52-week "
                                                  "range stay as they were."};
    }
    void openingAsksForItsQuoteOnce() {
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, told);
        TestHttpServer server;
        server.setAnswer("/d/quotes.csv", answer, 200, "text/csv");
        HostsOnServer hosts(server.url());
        LibraryFixture f;
        LibraryWindow* lib = startWithGrower(f, false);
        QVERIFY(lib);
        app()->updatequote = true;
        DialogLog messages;
        std::unique_ptr<ssWindow> w(openFromList(f.stocks(), 0));
        QVERIFY(w);
        QCOMPARE(w->TimerForWindow()->GetMode(), int(Timer::ModeSingle));
        QTRY_COMPARE(w->TimerForWindow()->GetMode(), int(Timer::ModeOff));   // the refresh after opening has run
        QTRY_VERIFY(!w->HTTPquote()->IsBusy());
        QTest::qWait(200);
        int asked = 0;
        for (const auto& r : server.requests()) asked += r.path == "/d/quotes.csv";
        QCOMPARE(asked, 1);
        QCOMPARE(messages.shown, told);
        QCOMPARE(w->efCurrentPrice()->Text(), told.isEmpty() ? QString("51.25") : QString("118.42"));
        QCOMPARE(bool(w->TextHasChanged), told.isEmpty());
    }

    // An answer may name a ticker twice, once with a price and once without one (0) or with a
    // negative one, in either order: the price is taken, and the stock is not named as one
    // that got none. Of two prices, the newer stands, whichever comes first; a stock that
    // took none is told why, and only that.
    void quoteTwiceIsTakenOnce_data() {
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("lines");   // HBRI's lines, in the answer's order
        QTest::addColumn<QString>("taken");       // HBRI's price and date after the update
        QTest::addColumn<QStringList>("told");
        for (const char* to : {"library", "holdings"}) {
            QTest::addRow("%s, price then 0", to) << to << QStringList{"61.00,5/1/2024", "0,5/1/2024"}
                                                  << "61.00 05/01/2024" << QStringList();
            QTest::addRow("%s, 0 then price", to) << to << QStringList{"0,5/1/2024", "61.00,5/1/2024"}
                                                  << "61.00 05/01/2024" << QStringList();
            QTest::addRow("%s, negative then price", to) << to << QStringList{"-3,5/1/2024", "61.00,5/1/2024"}
                                                         << "61.00 05/01/2024" << QStringList();
            QTest::addRow("%s, newer then older", to) << to << QStringList{"62.00,5/2/2024", "61.00,5/1/2024"}
                                                      << "62.00 05/02/2024" << QStringList();
            // A price came, older than the stock's own: that is why it was not updated.
            const QString own = QString(to) == "library" ? "12/1/2023" : "4/19/2024";
            QTest::addRow("%s, older price then 0", to)
                << to << QStringList{"61.00,11/1/2023", "0,11/1/2023"} << "118.42 " + own
                << QStringList{"The stored price is newer than the quote received for HBRI (price of " + own +
                               "). Its price was not updated."};
        }
    }
    void quoteTwiceIsTakenOnce() {
        QFETCH(QString, to);
        QFETCH(QStringList, lines);
        QFETCH(QString, taken);
        QFETCH(QStringList, told);
        QByteArray answer;
        for (const QString& l : lines) answer += "\"HBRI\"," + l.toUtf8() + "\r\n";
        answer += "\"KO\",31.50,\"5/1/2024\"\r\n";
        TestHttpServer server;
        server.setAnswer("/d/quotes.csv", answer, 200, "text/csv");
        HostsOnServer hosts(server.url());
        LibraryFixture f;
        LibraryWindow* lib = startWithGrower(f, true);
        QVERIFY(lib);
        const auto [list, priceCol, stored] = showQuotedList(f, to);
        const QString before = f.value(stored);
        list->SetCellCheck(rowOfTicker(list, "HBRI"), 0, true);
        list->SetCellCheck(rowOfTicker(list, "KO"), 0, true);
        DialogLog messages;
        lib->UpdateQuotes();
        QTRY_COMPARE(list->Cell(rowOfTicker(list, "KO"), priceCol), QString("31.50"));
        QTest::qWait(50);
        QCOMPARE(messages.shown, told);
        const QString price = taken.section(' ', 0, 0);
        QCOMPARE(list->Cell(rowOfTicker(list, "HBRI"), priceCol), price);
        QCOMPARE(f.value(stored), told.isEmpty() ? taken : before);
        if (to == "library")
            QCOMPARE(ssg::Line(ssg::Parse(f.value("SELECT SSG FROM Stocks WHERE ID = 1")), 91), price);
        else
            QCOMPARE(lib->stPortTotal()->Text(), "Total: $" + Format(Val(price) * 100 + 315, "-#,.00"));
    }
};

ARBELO_TEST(TestOutsideFigures)
#include "tst_outside_figures.moc"

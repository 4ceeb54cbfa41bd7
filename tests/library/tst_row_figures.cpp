// What a library row keeps beside its study (forecast high and low prices, five-year
// yield), whatever brought the study in, so that a quote update works Proj. Rtn out from
// it; and no column of a new row is left NULL. Against the loopback server.
#include "../online/OnlineFixture.h"
#include "CommandFixture.h"
#include "LibraryFixture.h"
#include "TestMain.h"

#include "analysis/SSGData.h"
#include "analysis/ssWindow.h"
#include "app/App.h"
#include "framework/Dialogs.h"
#include "framework/Values.h"
#include "review/PARwindow.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace libtest;

namespace {

struct Messages {
    QStringList shown;
    QString path;   // the answer to a file dialog
    Messages() {
        SetDialogHook([this](const DialogRequest& r) {
            DialogReply reply;
            if (r.kind == "open")
                reply.path = path;
            else
                shown << r.text;
            return reply;
        });
    }
    ~Messages() { SetDialogHook({}); }
};

void useService() {
    App* a = app();
    a->DataService = "NAIC";
    a->email = "me@example.com";
    a->password = "secret";
}

QString studyText() { return fixtureText("steady-grower.ssg"); }

// The study's figures from its own lines, as the SSG method has them: the forecast high is
// the average high P/E (line 111; without one, that of the last five years' high prices over
// their EPS, to a tenth) times the EPS five years on, the latest EPS (line 80) grown at the
// estimated rate (line 126) and rounded to cents, to a tenth; the selected low price is line
// 110; the average yield of the next five years is the latest EPS grown three years, times
// the payout (line 148, a percentage; without one, the last five years' dividends over
// their EPS, to a tenth), over the study's price (91).
struct Expected {
    double high, low, yield;
};
Expected expectedOf(const QStringList& lines) {
    auto v = [&](int n) { return lines.value(n - 1).toDouble(); };
    // The average of the last five years' line first+year over their EPS, times scale.
    auto lastFive = [&](int first, double scale) {
        double sum = 0;
        for (int year = 6; year <= 10; ++year) sum += v(first + year) / v(70 + year);
        return std::round(sum / 5 * scale * 10) / 10;
    };
    const double highPE = lines.value(111 - 1).isEmpty() ? lastFive(0, 1) : v(111);
    const double payout = lines.value(148 - 1).isEmpty() ? lastFive(80, 100) : v(148);
    const double eps5 = std::round(v(80) * std::pow(1 + v(126), 5) * 100) / 100;
    return {std::round(highPE * eps5 * 10) / 10, v(110), v(80) * std::pow(1 + v(126), 3) * payout / v(91)};
}

// Proj. Rtn at a new price: the compound growth to the forecast high in five years, in
// percent, plus the five-year yield, to two decimals.
QString projRtn(const Expected& e, double price) {
    return QString::number((std::pow(e.high / price, 0.2) - 1) * 100 + e.yield, 'f', 2);
}

// The two data sets a service may send, and the quote the test gives each.
struct ServiceData {
    QString text;
    double price;
};
ServiceData dataSet(const QString& which) {
    if (which == "no figures") {   // the textbook study has no Up/Down, forecast high or return
        QStringList lines = fixtureText("textbook.ssg").split("\r\n");
        lines[237 - 1] = "FETA";
        return {lines.join("\r\n"), 42.0};
    }
    // The steady grower with a forecast high that is not its study's.
    QStringList lines = studyText().split("\r\n");
    lines[237 - 1] = "FETB";
    lines[151 - 1] = "89.30";
    return {lines.join("\r\n"), 90.0};
}

PARwindow* reviewWindow() {
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<PARwindow*>(t)) return p;
    return nullptr;
}

QString ssgLine(LibraryFixture& f, const QString& id, int n) {
    return ssg::Line(ssg::Parse(f.value("SELECT SSG FROM Stocks WHERE ID = " + id)), n);
}

// Every column of every row of a table that holds NULL, as "table.column of row ID".
QStringList nullColumns(const QString& table) {
    QStringList out;
    QSqlQuery q(app()->StocksDB);
    q.exec("SELECT * FROM " + table);
    while (q.next())
        for (int c = 0; c < q.record().count(); ++c)
            if (q.isNull(c)) out << table + "." + q.record().fieldName(c) + " of row " + q.value(0).toString();
    return out;
}

}  // namespace

class TestLibraryRowFigures : public QObject {
    Q_OBJECT
private slots:
    void init() { SetDialogHook({}); }

    // Whatever path brings a data set in, its row keeps the study's forecasts and yield,
    // and its study carries the figures the Analysis page works out from them: the forecast
    // high (line 151) the review shows is the row's HighPrice, and a new price gives Proj.
    // Rtn (cell and line 197) as the growth to that high plus that yield. Two data sets: one
    // without the worked-out lines (133, 151, 197), one whose lines someone else left
    // stale. A re-download keeps the user's lines (151 among them) and takes the new figures
    // from the merged study; a row stored before the figures were kept (no yield) has them
    // worked out from its study when its quote comes, and keeps them.
    void quoteKeepsProjRtn_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("data");
        for (const char* data : {"no figures", "stale figures"}) {
            auto row = [&](const char* name, const char* path) {
                QTest::addRow("%s, %s", name, data) << QString(path) << QString(data);
            };
            row("imported", "import");
            row("dropped", "drop");
            row("fetched", "fetch");
            row("free data", "free data");
            row("saved from a window", "library save");
            row("re-downloaded over stale figures", "redownload");
            row("stored without figures", "old row");
        }
    }
    void quoteKeepsProjRtn() {
        QFETCH(QString, path);
        QFETCH(QString, data);
        const ServiceData set = dataSet(data);
        const QString& text = set.text;
        const Expected e = expectedOf(text.split("\r\n"));
        const QString ticker = ssg::Line(ssg::Parse(text), 237);
        const QString price = QString::number(set.price, 'f', 2);
        // What the service sends lacks the worked-out lines, or has them wrong.
        const QStringList sent = ssg::Parse(text);
        if (data == "no figures")
            for (int n : {133, 151, 197}) QVERIFY(sent[n].isEmpty());
        else
            QVERIFY(Val(sent[151]) != e.high && e.yield > 0.5);

        TestHttpServer server;
        server.setAnswer("/ssgfile", text.toUtf8());
        server.setAnswer("/d/quotes.csv", QString("\"%1\",%2,\"5/1/2024\"\r\n").arg(ticker, price).toUtf8(), 200,
                         "text/csv");
        HostsOnServer hosts(server.url());
        QTemporaryDir dir;
        const QString file = dir.filePath("study.ssg");
        apptest::writeBytes(file, text.toUtf8());
        LibraryFixture f;
        if (path == "old row")
            f.exec(QStringLiteral("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG) "
                                  "VALUES (1, '%1', 'Stored Co', '4/19/2024', '118.42', '4/19/2024', '%2')")
                       .arg(ticker, QString(text).replace("'", "''")));
        LibraryWindow* w = f.start();
        useService();
        Messages messages;
        if (path == "import" || path == "redownload") {
            messages.path = file;
            QVERIFY(w->_ImportSSG_Action());
        } else if (path == "drop") {
            w->Event_DropObject({file});
        } else if (path == "fetch") {
            w->efTickerSymbol()->SetText(ticker);
            w->FetchSSG_Action();
            QTRY_COMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("1"));
        } else if (path == "free data") {
            QVERIFY(w->SaveDatatoDatabase(ssg::Parse(text), QString()));
        } else if (path == "library save") {
            ssWindow study;
            study.RequestsOff = true;
            app()->streamin = text;
            study.OpenFile();
            app()->streamin.clear();
            study.SaveSSGtoLibrary();
        }
        if (path == "redownload") {
            f.exec("UPDATE Stocks SET HighPrice = '150', LowPrice = '60', Yield = '4.5'");
            w->UpdateLibraryList();
            f.stocks()->SetCellCheck(0, 0, true);
            w->BatchUpdateSSGdata();
        }
        QCOMPARE(messages.shown, QStringList());
        const QString id = f.value("SELECT ID FROM Stocks");
        QVERIFY(!id.isEmpty());
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("1"));
        // The user's lines stay through a re-download; a row stored before keeps its study.
        const bool ownFigures = path != "redownload" && path != "old row";
        if (path != "old row") {
            QCOMPARE(Val(f.value("SELECT HighPrice FROM Stocks")), e.high);
            QCOMPARE(Val(f.value("SELECT LowPrice FROM Stocks")), e.low);
            QVERIFY(qAbs(Val(f.value("SELECT Yield FROM Stocks")) - e.yield) < 1e-9);
        }
        if (ownFigures) QCOMPARE(ssgLine(f, id, 151), f.value("SELECT HighPrice FROM Stocks"));

        QCOMPARE(f.stocks()->ListCount(), 1);
        f.stocks()->SetCellCheck(0, 0, true);
        w->UpdateQuotes();
        QTRY_COMPARE(f.value("SELECT Price FROM Stocks"), price);
        QCOMPARE(messages.shown, QStringList());
        // Kept for the next update, also by the row that had none.
        const double high = Val(f.value("SELECT HighPrice FROM Stocks"));
        const double yield = Val(f.value("SELECT Yield FROM Stocks"));
        QCOMPARE(high, e.high);
        QVERIFY(qAbs(yield - e.yield) < 1e-9);
        const QString rtn = projRtn({high, e.low, yield}, set.price);
        QCOMPARE(f.stocks()->Cell(0, 6), rtn);
        QCOMPARE(ssgLine(f, id, 197), rtn);
        if (ownFigures) QCOMPARE(ssgLine(f, id, 151), f.value("SELECT HighPrice FROM Stocks"));

        // The list read again shows what was stored, and the review agrees with it.
        w->UpdateLibraryList();
        const QString shown = QString::number(rtn.toDouble(), 'f', 1);
        QCOMPARE(f.stocks()->Cell(0, 6), shown);
        f.stocks()->SetCellCheck(0, 0, true);
        w->OpenPARdata();
        std::unique_ptr<PARwindow> review(reviewWindow());
        QVERIFY(review);
        QCOMPARE(review->lbPAR()->ListCount(), 1);
        QCOMPARE(review->lbPAR()->Cell(0, 15), "  " + shown);
        if (ownFigures) QCOMPARE(review->lbPAR()->Cell(0, 17), " " + QString::number(high, 'f', 1));
    }

    // A row an earlier update emptied for want of a yield (Proj. Rtn cell and line 197
    // empty, no yield stored) shows its return again once the yield is worked out; a study
    // that cannot give a yield (no growth estimate) keeps it empty.
    void quoteWorksOutMissingYield_data() {
        QTest::addColumn<bool>("growth");
        QTest::newRow("study gives a yield") << true;
        QTest::newRow("no growth estimate") << false;
    }
    void quoteWorksOutMissingYield() {
        QFETCH(bool, growth);
        QStringList lines = studyText().split("\r\n");
        lines[197 - 1].clear();
        if (!growth) lines[126 - 1].clear();
        const QString text = lines.join("\r\n");
        const Expected e = expectedOf(lines);
        TestHttpServer server;
        server.setAnswer("/d/quotes.csv", QByteArray("\"HBRI\",90.00,\"5/1/2024\"\r\n"), 200, "text/csv");
        HostsOnServer hosts(server.url());
        LibraryFixture f;
        f.exec(QStringLiteral("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG, HighPrice, "
                              "LowPrice, Yield) VALUES (1, 'HBRI', 'Harbor', '4/19/2024', '118.42', '4/19/2024', '%1', "
                              "'', '', '')")
                   .arg(QString(text).replace("'", "''")));
        LibraryWindow* w = f.start();
        QCOMPARE(f.stocks()->Cell(0, 6), QString());
        f.stocks()->SetCellCheck(0, 0, true);
        w->UpdateQuotes();
        QTRY_COMPARE(f.value("SELECT Price FROM Stocks"), QString("90.00"));
        const QString expected = growth ? projRtn(e, 90.0) : QString();
        QCOMPARE(f.stocks()->Cell(0, 6), expected);
        QCOMPARE(ssgLine(f, "1", 197), expected);
        QCOMPARE(f.value("SELECT Yield FROM Stocks").isEmpty(), !growth);
    }

    // No symbol to ask for: nothing is sent, and the user is told why rather than hearing
    // of a failed connection.
    void quoteWithoutTickers_data() {
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QString>("message");
        QTest::newRow("checked stocks without ticker")
            << QStringList{"", ""} << "The checked stocks have no ticker symbol, so there is no quote to ask for.";
        QTest::newRow("nothing checked")
            << QStringList{} << "No stock is checked. Check the stocks whose prices you want to update.";
    }
    void quoteWithoutTickers() {
        QFETCH(QStringList, checked);
        QFETCH(QString, message);
        TestHttpServer server;
        server.setAnswer("/d/quotes.csv", QByteArray("\"AAA\",11.00,\"1/5/2024\"\r\n"), 200, "text/csv");
        HostsOnServer hosts(server.url());
        LibraryFixture f;
        f.addStock({1, "AAA", "Alpha", "", "10.00", {}});
        f.addStock({2, "", "Nameless Study", "", "20.00", {}});
        f.addStock({3, " ", "Blank Study", "", "30.00", {}});
        LibraryWindow* w = f.start();
        for (int r = 0; r < f.stocks()->ListCount(); ++r)
            f.stocks()->SetCellCheck(r, 0, !checked.isEmpty() && f.stocks()->Cell(r, 0).trimmed().isEmpty());
        Messages messages;
        w->UpdateQuotes();
        QCOMPARE(messages.shown, QStringList{message});
        QVERIFY(!w->ProgressWheel1()->Visible());
        QTest::qWait(100);
        QCOMPARE(server.requests().size(), 0);
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(f.value("SELECT group_concat(Price, ' ') FROM Stocks"), QString("10.00 20.00 30.00"));
    }

    // New rows hold the empty text, never NULL, in every column they have nothing for: a
    // fetched stock (and the holding it becomes in an investment portfolio), an imported
    // one.
    void newRowsHoldNoNull() {
        TestHttpServer server;
        server.setAnswer("/ssgfile", studyText().toUtf8());
        HostsOnServer hosts(server.url());
        QTemporaryDir dir;
        const QString file = dir.filePath("other.ssg");
        apptest::writeBytes(file, makeSSG("OTHR", "Other Co", {{91, ""}}).toUtf8());   // no price, no price date
        LibraryFixture f;
        f.exec("INSERT INTO InvestList VALUES (1, 'Retirement', '')");
        LibraryWindow* w = f.start();
        useService();
        Messages messages;
        f.side()->SetSelectedIndex(f.rowOf("Retirement"));
        w->efTickerSymbol()->SetText("HBRI");
        w->FetchSSG_Action();
        QTRY_COMPARE(f.value("SELECT COUNT(*) FROM Investments"), QString("1"));
        f.side()->SetSelectedIndex(0);
        messages.path = file;
        QVERIFY(w->_ImportSSG_Action());
        QCOMPARE(messages.shown, QStringList());
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("2"));
        QCOMPARE(nullColumns("Stocks"), QStringList());
        QCOMPARE(nullColumns("Investments"), QStringList());
        QCOMPARE(nullColumns("InvestList"), QStringList());
        QCOMPARE(f.value("SELECT Description || Notes || website || Cost FROM Stocks, Investments"), QString());
    }
};

ARBELO_TEST(TestLibraryRowFigures)
#include "tst_row_figures.moc"

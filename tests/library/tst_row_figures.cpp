// Every figure the library shows of a stock is the one its study's window shows on its
// Analysis page, however the row came in (import, fetch, free data, a save from a window, a
// re-download) and after any quote; rows an older library stored are worked out once when
// the library opens them; no column of a new row is left NULL. Against the loopback server.
#include "../online/OnlineFixture.h"
#include "../printing/PrintTestSupport.h"
#include "AnalysisTestSupport.h"
#include "CommandFixture.h"
#include "LibraryFixture.h"
#include "TestMain.h"

#include "analysis/SSGData.h"
#include "analysis/ssWindow.h"
#include "app/App.h"
#include "app/Database.h"
#include "framework/Clock.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Values.h"
#include "review/CARwindow.h"
#include "review/PARwindow.h"
#include "review/ReviewData.h"
#include "Waiting.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace libtest;
using Changes = QMap<int, QString>;

namespace {

QString studyText() { return fixtureText("steady-grower.ssg"); }

// The forecast high of a study from its own lines, as the SSG method has it: the average
// high P/E (line 111; without one, that of the last five years' high prices over their
// EPS, to a tenth) times the EPS five years on, the latest EPS (line 80) grown at the
// estimated rate (line 126) and rounded to cents, to a tenth.
double expectedHigh(const QStringList& lines) {
    auto v = [&](int n) { return Val(ssg::Line(lines, n)); };
    double sum = 0;
    for (int year = 6; year <= 10; ++year) sum += v(year) / v(70 + year);
    const double highPE = ssg::Line(lines, 111).isEmpty() ? std::round(sum / 5 * 10) / 10 : v(111);
    const double eps5 = std::round(v(80) * std::pow(1 + v(126), 5) * 100) / 100;
    return std::round(highPE * eps5 * 10) / 10;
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

// The same data set a year on, as the service sends it again: every yearly EPS 30 % higher.
QString raisedEPS(const QString& text) {
    QStringList lines = text.split("\r\n");
    for (int n = 71; n <= 80; ++n)
        if (!lines[n - 1].isEmpty()) lines[n - 1] = QString::number(Val(lines[n - 1]) * 1.3, 'f', 2);
    return lines.join("\r\n");
}

// A study opened in a window as a document handed over, the window asking the network for
// nothing.
void openStudy(ssWindow& study, const QString& text) {
    study.RequestsOff = true;
    app()->streamin = text;
    study.OpenFile();
    app()->streamin.clear();
}

QString ssgLine(LibraryFixture& f, qint64 id, int n) {
    return ssg::Line(ssg::Parse(f.value(QString("SELECT SSG FROM Stocks WHERE ID = %1").arg(id))), n);
}

int rowOfId(ListBox* list, qint64 id) {
    for (int r = 0; r < list->ListCount(); ++r)
        if (list->CellTag(r, 0).toLongLong() == id) return r;
    return -1;
}

template <class W> W* openWindow() {
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<W*>(t)) return w;
    return nullptr;
}

// A library just opened, with a study imported into it as the user imports a file (its
// row's ID, 0 when it was not stored), and the services on the loopback server.
struct ImportedStudy {
    TestHttpServer server;
    HostsOnServer hosts{server.url()};
    LibraryFixture f;
    DialogLog messages;
    qint64 id = 0;
    explicit ImportedStudy(const QString& text) {
        f.start();
        useService();
        QTemporaryDir dir;
        const QString file = dir.filePath("study.ssg");
        apptest::writeBytes(file, text.toUtf8());
        messages.path = file;
        if (f.win()->_ImportSSG_Action()) id = f.value("SELECT MAX(ID) FROM Stocks").toLongLong();
    }
};

// The study of the fixture under a ticker of the test's, as a data service sends it.
QStringList studyLines(const QString& ticker) {
    QStringList lines = studyText().split("\r\n");
    lines[237 - 1] = ticker;
    return lines;
}

// The lines the Analysis page works out and the library keeps: the projected P/E, the
// historical growth rates, the average P/E, Up/Down, the projected EPS, the calculated
// low, the forecast high, the return and the current yield.
const int kWorkedOutLines[] = {92, 131, 132, 133, 141, 143, 145, 150, 151, 197, 354};

// What the library shows of the stock against what a fresh analysis window on it shows
// on its Analysis page, opened from the list as the user opens it: the row's HighPrice and
// worked-out lines, the list's Up/Down and Proj. Rtn, the review's High Pr and % Rtn, the
// comparison's expected total return. The window must show a forecast high, an Up/Down and
// a return, so that no two empty texts pass for agreement.
void compareWithWindow(LibraryFixture& f, LibraryWindow* w, qint64 id) {
    w->UpdateLibraryList();
    ListBox* list = f.stocks();
    const int row = rowOfId(list, id);
    QVERIFY(row >= 0);
    const QStringList stored = ssg::Parse(f.value(QString("SELECT SSG FROM Stocks WHERE ID = %1").arg(id)));
    list->SetListIndex(row);
    list->DoubleClick();
    std::unique_ptr<ssWindow> study(openWindow<ssWindow>());
    QVERIFY(study);
    QCOMPARE(study->Row.FileID(), QString::number(id));
    // One price: the row's, in its study and in the window beside the row's date.
    const QString price = f.value(QString("SELECT Price FROM Stocks WHERE ID = %1").arg(id));
    QCOMPARE(stored[91], price);
    QCOMPARE(list->Cell(row, 3), price);
    QCOMPARE(Val(study->efCurrentPrice()->Text()), Val(price));
    QCOMPARE(study->efQuoteDate()->Text(), f.value(QString("SELECT PriceDate FROM Stocks WHERE ID = %1").arg(id)));
    study->TabPanel1()->SetValue(2);
    const QString high = study->efHighPrice()->Text(), upDown = study->stUpDown()->Text();
    const QString ret = study->stReturn()->Text();
    QVERIFY2(Val(high) > 0 && !upDown.isEmpty() && ret.endsWith('%'), qPrintable(high + " " + upDown + " " + ret));
    for (int n : kWorkedOutLines) QCOMPARE(QString("%1: %2").arg(n).arg(stored[n]), QString("%1: %2").arg(n).arg(study->ssgdata[n]));
    QVERIFY(!study->TextHasChanged);
    study.reset();

    QCOMPARE(f.value(QString("SELECT HighPrice FROM Stocks WHERE ID = %1").arg(id)), high);
    QCOMPARE(stored[151], high);
    QCOMPARE(stored[133], upDown);
    QCOMPARE(stored[197] + "%", ret);
    QCOMPARE(list->Cell(row, 5), upDown);
    QCOMPARE(list->Cell(row, 6) + "%", ret);
    for (int r = 0; r < list->ListCount(); ++r) list->SetCellCheck(r, 0, r == row);
    w->OpenPARdata();
    std::unique_ptr<PARwindow> review(openWindow<PARwindow>());
    QVERIFY(review);
    QCOMPARE(review->lbPAR()->ListCount(), 1);
    QCOMPARE(review->lbPAR()->Cell(0, 17), " " + high);
    QCOMPARE(review->lbPAR()->Cell(0, 15) + "%", "  " + ret);
    review.reset();
    w->OpenCARdata();
    std::unique_ptr<CARwindow> comparison(openWindow<CARwindow>());
    QVERIFY(comparison);
    QCOMPARE(comparison->lbCAR()->Cell(33, 0), QString("(23) Expected Total Return"));
    QCOMPARE(comparison->lbCAR()->Cell(33, 1), ret);
}

// A quote for the row's ticker at `price` of `date`, applied as the library applies an answer.
void quote(LibraryFixture& f, LibraryWindow* w, TestHttpServer& server, qint64 id, double price,
           const QString& date = QStringLiteral("5/1/2024")) {
    const QString ticker = f.value(QString("SELECT StockTicker FROM Stocks WHERE ID = %1").arg(id));
    const QString text = QString::number(price, 'f', 2);
    server.setAnswer("/d/quotes.csv", QString("\"%1\",%2,\"%3\"\r\n").arg(ticker, text, date).toUtf8(), 200,
                     "text/csv");
    ListBox* list = f.stocks();
    for (int r = 0; r < list->ListCount(); ++r) list->SetCellCheck(r, 0, list->CellTag(r, 0).toLongLong() == id);
    w->UpdateQuotes();
    QTRY_COMPARE(f.value(QString("SELECT Price FROM Stocks WHERE ID = %1").arg(id)), text);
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

// A row as a library file of an older version holds a fetched stock: the service's text,
// and beside it the forecast columns worked out apart (or none at all: NULL).
void insertOlderRow(QSqlDatabase db, qint64 id, const QString& text, const QVariant& high, const QVariant& low,
                    const QVariant& yield) {
    const QStringList lines = ssg::Parse(text);
    QSqlQuery q(db);
    q.prepare("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG, HighPrice, LowPrice, Yield) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const QVariant& v : {QVariant(id), QVariant(lines[237]), QVariant(lines[236]), QVariant(lines[240]),
                              QVariant(lines[91]), QVariant(lines[240]), QVariant(text), high, low, yield})
        q.addBindValue(v);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
}

}  // namespace

class TestLibraryRowFigures : public QObject {
    Q_OBJECT
private slots:
    void init() { SetDialogHook({}); }

    // Whatever brings a data set in, its row is stored as its window works it out, and a
    // quote at a new price leaves the list, the stored lines, the review and the row's
    // forecasts what a fresh window shows at that price; a quote at an unchanged price moves
    // no return. Two data sets: one without the worked-out lines (133, 151, 197), one whose
    // forecast high someone else left stale. A re-download, from a service that now sends
    // every EPS 30 % higher, takes the new data and works the study out again from it and
    // from the user's inputs, which stay.
    void rowAgreesWithItsWindow_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("data");
        for (const char* data : {"no figures", "stale figures"})
            for (const char* path : {"import", "fetch", "free data", "library save", "redownload"})
                QTest::addRow("%s, %s", path, data) << QString(path) << QString(data);
    }
    void rowAgreesWithItsWindow() {
        QFETCH(QString, path);
        QFETCH(QString, data);
        const ServiceData set = dataSet(data);
        const QString& text = set.text;
        const QString ticker = ssg::Line(ssg::Parse(text), 237);
        // What the service sends lacks the worked-out lines, or has them wrong.
        const QStringList sent = ssg::Parse(text);
        if (data == "no figures")
            for (int n : {133, 151, 197}) QVERIFY(sent[n].isEmpty());
        else
            QVERIFY(Val(sent[151]) != expectedHigh(sent));

        TestHttpServer server;
        server.setAnswer("/ssgfile", text.toUtf8());
        HostsOnServer hosts(server.url());
        QTemporaryDir dir;
        const QString file = dir.filePath("study.ssg");
        apptest::writeBytes(file, text.toUtf8());
        LibraryFixture f;
        LibraryWindow* w = f.start();
        useService();
        DialogLog messages;
        if (path == "import" || path == "redownload") {
            messages.path = file;
            QVERIFY(w->_ImportSSG_Action());
        } else if (path == "fetch") {
            w->efTickerSymbol()->SetText(ticker);
            w->FetchSSG_Action();
            QTRY_COMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("1"));
        } else if (path == "free data") {
            QVERIFY(w->SaveDatatoDatabase(ssg::Parse(text), QString()));
        } else if (path == "library save") {
            ssWindow study;
            openStudy(study, text);
            study.SaveSSGtoLibrary();
        }
        QCOMPARE(messages.shown, QStringList());
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("1"));
        const qint64 id = f.value("SELECT ID FROM Stocks").toLongLong();
        QCOMPARE(Val(f.value("SELECT HighPrice FROM Stocks")), expectedHigh(sent));
        if (path == "redownload") {
            const double before = Val(f.value("SELECT HighPrice FROM Stocks"));
            server.setAnswer("/ssgfile", raisedEPS(text).toUtf8());
            f.stocks()->SetCellCheck(0, 0, true);
            w->BatchUpdateSSGdata();
            QCOMPARE(messages.shown, QStringList());
            // The service's new EPS, the user's inputs as they were: the forecast is worked
            // out from both.
            const QStringList stored = ssg::Parse(f.value("SELECT SSG FROM Stocks"));
            QCOMPARE(stored[80], raisedEPS(text).split("\r\n")[80 - 1]);
            const double high = Val(f.value("SELECT HighPrice FROM Stocks"));
            QVERIFY2(high > before * 1.25, qPrintable(QString("%1 after %2").arg(high).arg(before)));
            QCOMPARE(high, expectedHigh(stored));
        }
        compareWithWindow(f, w, id);
        if (QTest::currentTestFailed()) return;

        // A new price (today's: newer than any data set) moves the figures as the window
        // moves them.
        const QString today = Today().toString("M/d/yyyy");
        quote(f, w, server, id, set.price, today);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(messages.shown, QStringList());
        compareWithWindow(f, w, id);
        if (QTest::currentTestFailed()) return;

        // The same price again moves no return, cell or line.
        const QString text1 = f.value("SELECT SSG || HighPrice || LowPrice || Yield FROM Stocks");
        const QStringList cells = LibraryFixture::column(f.stocks(), 5) + LibraryFixture::column(f.stocks(), 6);
        quote(f, w, server, id, set.price, today);
        QCOMPARE(f.value("SELECT SSG || HighPrice || LowPrice || Yield FROM Stocks"), text1);
        QCOMPARE(LibraryFixture::column(f.stocks(), 5) + LibraryFixture::column(f.stocks(), 6), cells);
    }

    // A row an older library stored (the service's text beside forecast columns worked out
    // apart, or beside none) is worked out once when the library opens it, or when a library
    // file brings it in, and then shows what its window shows. Its user's inputs stay, and
    // every line but the worked-out ones; a row that already agrees is left as it is, and a
    // row worked out is not worked out again.
    void olderRowIsWorkedOutOnce_data() {
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("columns");   // forecasts worked out apart, or NULL
        QTest::addColumn<QString>("step");
        for (const char* step : {"opening", "import database"}) {
            QTest::addRow("stale forecast high, columns apart, %s", step) << "stale figures" << true << QString(step);
            QTest::addRow("no worked-out lines, no columns, %s", step) << "no figures" << false << QString(step);
            QTest::addRow("no worked-out lines, columns apart, %s", step) << "no figures" << true << QString(step);
        }
    }
    void olderRowIsWorkedOutOnce() {
        QFETCH(QString, data);
        QFETCH(bool, columns);
        QFETCH(QString, step);
        const ServiceData set = dataSet(data);
        const QStringList sent = ssg::Parse(set.text);
        const double high = expectedHigh(sent);
        TestHttpServer server;
        HostsOnServer hosts(server.url());
        QTemporaryDir dir;
        LibraryFixture f;
        // A stock saved from a window in an earlier session: whole, and to be left as it is.
        LibraryWindow* w = f.start();
        {
            ssWindow study;
            openStudy(study, studyText());
            study.SaveSSGtoLibrary();
        }
        const QString saved = f.value("SELECT group_concat(SSG || HighPrice || LowPrice || Yield, '|') FROM Stocks");
        QVERIFY(!saved.isEmpty());
        const QVariant highColumn = columns ? QVariant(QString::number(high, 'f', 1)) : QVariant();
        const QVariant lowColumn = columns ? QVariant(sent[110]) : QVariant(), yield = columns ? QVariant("2.5") : QVariant();
        DialogLog messages;
        if (step == "opening") {
            insertOlderRow(app()->StocksDB, 7, set.text, highColumn, lowColumn, yield);
            app()->ConnectToDB();
        } else {
            const QString other = dir.filePath("older.rsd");
            {
                apptest::Peek p(other);
                for (const QString& s : LibraryCreateStatements()) p.exec(s);
                insertOlderRow(p.db(), 7, set.text, highColumn, lowColumn, yield);
            }
            messages.path = other;
            w->ImportDataBase();
        }
        if (QTest::currentTestFailed()) return;
        QVERIFY(f.finishWorkOut());
        QCOMPARE(messages.shown, QStringList());
        w = f.win();
        const qint64 id = f.value("SELECT MAX(ID) FROM Stocks").toLongLong();
        QCOMPARE(f.value("SELECT group_concat(SSG || HighPrice || LowPrice || Yield, '|') FROM Stocks WHERE ID < " +
                         QString::number(id)),
                 saved);
        QCOMPARE(Val(f.value(QString("SELECT HighPrice FROM Stocks WHERE ID = %1").arg(id))), high);
        const QStringList stored = ssg::Parse(f.value(QString("SELECT SSG FROM Stocks WHERE ID = %1").arg(id)));
        // The study as it came but for its worked-out lines (the preferred procedure's EPS
        // and the count of EPS years among them); the average P/Es in use are written into
        // 111 and 112 as every save writes them.
        QSet<int> workedOut{95, 111, 112, 140};
        for (int n : kWorkedOutLines) workedOut << n;
        for (int n = 1; n <= 537; ++n)
            if (!workedOut.contains(n)) QCOMPARE(QString("%1: %2").arg(n).arg(stored[n]), QString("%1: %2").arg(n).arg(sent[n]));
        for (int n : {111, 112})
            if (!sent[n].isEmpty()) QCOMPARE(stored[n], sent[n]);
        compareWithWindow(f, w, id);
        if (QTest::currentTestFailed()) return;

        // Worked out once: opened again, a row that agrees is left as it is, whatever its
        // return reads.
        QStringList edited = stored;
        edited[197] = "77.7";
        QSqlQuery edit(app()->StocksDB);
        edit.prepare("UPDATE Stocks SET SSG = ? WHERE ID = ?");
        edit.addBindValue(ssg::Join(edited));
        edit.addBindValue(id);
        QVERIFY(edit.exec());
        QCOMPARE(ssgLine(f, id, 197), QString("77.7"));
        app()->ConnectToDB();
        QVERIFY(!f.win()->WorkingOutRows());
        QCOMPARE(ssgLine(f, id, 197), QString("77.7"));
    }

    // A study that projects a loss has no forecast high price, as one that projects no
    // earnings has none: the page shows none, nor the zones, the Up/Down or the returns that
    // rest on it; a save keeps none, in the row's HighPrice or in line 151, and the review
    // and the comparison show none of them either.
    void projectedLossKeepsNoForecastHigh_data() {
        QTest::addColumn<Changes>("changes");
        QTest::newRow("projected EPS below 0") << Changes{{80, "-0.60"}};   // -.60 grown at 10 %: -.97
        QTest::newRow("projected EPS of 0") << Changes{{126, "-1"}};        // a growth of -100 %
    }
    void projectedLossKeepsNoForecastHigh() {
        QFETCH(Changes, changes);
        LibraryFixture f;
        f.start();
        DialogLog messages;
        {
            ssWindow study;
            openStudy(study, fixture("steady-grower.ssg", changes));
            study.TabPanel1()->SetValue(2);
            const QString projected = study.efProjEPS()->Text();
            QVERIFY2(HasFigure(projected) && Val(projected) <= 0 && Val(study.efAveHighPE()->Text()) > 0,
                     qPrintable(projected + " x " + study.efAveHighPE()->Text()));
            QCOMPARE(study.efHighPrice()->Text(), QString());
            QCOMPARE(study.ssgdata[151], QString());
            QCOMPARE(study.stBuyZone()->Text(), QString("Buy Zone= $________"));
            QCOMPARE(study.stRecommendation()->Text(), QString());
            for (Label* l : {study.stHighPrice(), study.stUpDown(), study.stAppreciation(), study.stReturn(),
                             study.stAveYield1()})
                QCOMPARE(l->Text(), QString());
            study.SaveSSGtoLibrary();
        }
        QCOMPARE(messages.shown, QStringList());
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks WHERE HighPrice = ''"), QString("1"));
        const QStringList stored = ssg::Parse(f.value("SELECT SSG FROM Stocks"));
        for (int n : {133, 151, 197}) QCOMPARE(QString("%1: %2").arg(n).arg(stored[n]), QString("%1: ").arg(n));
        const QStringList review = review::ReviewRowFor(stored).cells;
        for (int c : {14, 15, 17}) QCOMPARE(QString("%1: %2").arg(c).arg(review[c]), QString("%1: ").arg(c));
        const QStringList comparison = review::ComparisonColumnFor(stored);
        for (int c : {26, 27, 28, 30, 31, 33})
            QCOMPARE(QString("%1: %2").arg(c).arg(comparison[c]), QString("%1: ").arg(c));
    }

    // No yield is worked out where nothing can be paid: a loss grown at any rate (below -100 %
    // its cube is above 0) or earnings grown by -100 % or less give no five-year or
    // average-case yield, an average P/E below 0 (in the study or typed) no average-case
    // yield, a current dividend below 0 no current yield, and dividends below 0 none at all.
    // None shows on the Analysis page (the lines' blank forms) or on the printed back page,
    // none is stored or listed, and the review and the comparison show none, a return then
    // being the growth alone. A study with a profit to come keeps every yield, each checked
    // against the figures worked out here from its own lines.
    void noYieldWhereNothingIsPaid_data() {
        QTest::addColumn<Changes>("changes");
        QTest::addColumn<QString>("typedHighPE");   // typed into the page's field, or none
        QTest::addColumn<bool>("fiveYear");
        QTest::addColumn<bool>("averageCase");
        QTest::addColumn<bool>("current");
        QTest::newRow("a profit to come") << Changes{} << "" << true << true << true;
        QTest::newRow("a loss grown at -300 %") << Changes{{80, "-0.60"}, {126, "-3.00"}} << "" << false << false << true;
        QTest::newRow("a loss grown at -150 %") << Changes{{80, "-0.60"}, {126, "-1.50"}} << "" << false << false << true;
        QTest::newRow("earnings grown at -100 %") << Changes{{126, "-1.00"}} << "" << false << false << true;
        QTest::newRow("an average high P/E below 0") << Changes{{111, "-19.0"}} << "" << true << false << true;
        QTest::newRow("an average high P/E typed below 0") << Changes{} << "-19" << true << false << true;
        QTest::newRow("a current dividend below 0") << Changes{{93, "-0.76"}} << "" << true << true << false;
        Changes paidBelowZero{{93, "-0.76"}, {148, ""}};
        for (int n = 81; n <= 90; ++n) paidBelowZero[n] = "-0.50";
        QTest::newRow("dividends below 0") << paidBelowZero << "" << false << false << false;
    }
    void noYieldWhereNothingIsPaid() {
        QFETCH(Changes, changes);
        QFETCH(QString, typedHighPE);
        QFETCH(bool, fiveYear);
        QFETCH(bool, averageCase);
        QFETCH(bool, current);
        LibraryFixture f;
        LibraryWindow* w = f.start();
        DialogLog messages;
        const QStringList lines = ssg::Parse(fixture("steady-grower.ssg", changes));
        auto v = [&](int n) { return Val(lines[n]); };
        // The yields as the study's lines give them: the latest EPS grown three years at the
        // estimate, times the payout in use (line 148), over the price; the payout over the
        // average P/E; the current dividend over the price.
        const double fiveYearYield = v(80) * std::pow(1 + v(126), 3) * v(148) / v(91);
        const double averageCaseYield = v(148) / ((v(111) + v(112)) / 2);
        const double currentYield = v(93) / v(91) * 100;
        QString shownFiveYear, shownCurrent;
        {
            ssWindow study;
            openStudy(study, fixture("steady-grower.ssg", changes));
            QVERIFY(arbelotest::showActive(&study));
            study.TabPanel1()->SetValue(2);
            if (!typedHighPE.isEmpty()) {
                TextField* pe = study.efAveHighPE();
                pe->setFocus();
                QTRY_VERIFY(pe->hasFocus());
                typeInto(pe, typedHighPE);
                QTest::keyClick(pe, Qt::Key_Return);
                QCOMPARE(Val(study.ssgdata[111]), Val(typedHighPE));
            }
            shownFiveYear = study.st5YrYield()->Text();
            shownCurrent = study.stCurrentYield()->Text();
            if (fiveYear)
                QCOMPARE(shownFiveYear, "Ave. 5 Yr. Yield = (Ave. EPS(5Yr) * Ave. Payout)÷Current Price = (" +
                                            Format(fiveYearYield * v(91) / v(148), "-#.00") + " * " + lines[148] +
                                            ")/" + Format(v(91), "#.0") + " = " + Format(fiveYearYield, "-#.0") + "%");
            else
                QCOMPARE(shownFiveYear, ssWindow::FormCaption(study.st5YrYield()));
            if (!fiveYear) QCOMPARE(study.stAveTotReturn()->Text(), ssWindow::FormCaption(study.stAveTotReturn()));
            QCOMPARE(study.stAveYield()->Text(), averageCase ? Format(averageCaseYield, "-#.0") + "%" : QString());
            if (current)
                QVERIFY2(shownCurrent.endsWith(" = " + Format(currentYield, "-#.0") + "%"), qPrintable(shownCurrent));
            else
                QCOMPARE(shownCurrent, ssWindow::FormCaption(study.stCurrentYield()));
            static const QRegularExpression belowZero(QStringLiteral("(^|[(= ])-[.\\d]"));
            for (Label* l : {study.st5YrYield(), study.stAveYield(), study.stAveYield1(), study.stCurrentYield()})
                QVERIFY2(!belowZero.match(l->Text().section('=', -1)).hasMatch(), qPrintable(l->Text()));
            QCOMPARE(study.ssgdata[354], current ? Format(currentYield / 100, "#.000") : QString());
            // Each year's high yield, its dividend (lines 86-90) at its low price (16-20).
            QStringList highYields, expectedHighYields;
            for (int r = 0; r < 5; ++r) {
                highYields << study.ssGrid()->Cell(r, 8).trimmed();
                const double paid = v(86 + r);
                expectedHighYields << (paid >= 0 ? Format(paid / v(16 + r) * 100, "#.0") : QString());
            }
            QCOMPARE(highYields, expectedHighYields);

            // On paper: each yield line as the page shows it, and no figure below 0 after it.
            printtest::PdfFolder folder;
            study._FilePrintPage_Action();
            QCOMPARE(folder.count(), 1);
            const QVector<printtest::Word> back = printtest::pdfWords(folder.newest());
            // The high yields printed in their column, between its heading and the totals.
            const auto heading = printtest::findPhrase(back, "High Yield");
            const auto total = printtest::findPhrase(back, "TOTAL");
            QVERIFY(heading && total);
            QStringList printedYields;
            for (const printtest::Word& word : back)
                if (word.page == heading->page && word.yMin > heading->yMax && word.yMax < total->yMin &&
                    word.xMin > heading->xMin - 10 && word.xMax < heading->xMax + 10)
                    printedYields << word.text;
            QStringList shownYields = highYields;
            shownYields.removeAll(QString());
            QCOMPARE(printedYields, shownYields);
            for (const QString& shown : {shownFiveYear, shownCurrent}) {
                const auto line = printtest::findPhrase(back, shown);
                QVERIFY2(line, qPrintable(shown));
                for (const printtest::Word& word : back)
                    if (word.page == line->page && word.xMin > line->xMin &&
                        qAbs(printtest::baselineOf(word) - printtest::baselineOf(*line)) < 1.5)
                        QVERIFY2(!word.text.startsWith('-') && !word.text.startsWith("(-"), qPrintable(word.text));
            }
            study.SaveSSGtoLibrary();
        }
        QCOMPARE(messages.shown, QStringList());

        // The library: the five-year yield stored, the current yield listed.
        const qint64 id = f.value("SELECT MAX(ID) FROM Stocks").toLongLong();
        const QString stored = f.value(QString("SELECT Yield FROM Stocks WHERE ID = %1").arg(id));
        if (fiveYear)
            QVERIFY2(qAbs(Val(stored) - fiveYearYield) < 1e-9, qPrintable(stored));
        else
            QCOMPARE(stored, QString());
        w->UpdateLibraryList();
        ListBox* list = f.stocks();
        const int row = rowOfId(list, id);
        QVERIFY(row >= 0);
        QCOMPARE(list->Cell(row, 9), current ? Format(currentYield, "-#.0") + "%" : QString());

        // The review's Yld, the comparison's current yield and expected annual return, in
        // their windows: the return is the growth to the average case's price, plus the
        // current yield where there is one.
        for (int r = 0; r < list->ListCount(); ++r) list->SetCellCheck(r, 0, r == row);
        w->OpenPARdata();
        std::unique_ptr<PARwindow> review(openWindow<PARwindow>());
        QVERIFY(review);
        QCOMPARE(review->lbPAR()->Cell(0, 2), current ? Format(currentYield, "-#.00") : QString());
        review.reset();
        w->OpenCARdata();
        std::unique_ptr<CARwindow> comparison(openWindow<CARwindow>());
        QVERIFY(comparison);
        QCOMPARE(comparison->lbCAR()->Cell(32, 0), QString("(22) Current Yield"));
        QCOMPARE(comparison->lbCAR()->Cell(32, 1), current ? Format(currentYield, "-#.00") + "%" : QString());
        const QStringList saved = ssg::Parse(f.value(QString("SELECT SSG FROM Stocks WHERE ID = %1").arg(id)));
        QCOMPARE(comparison->lbCAR()->Cell(39, 0), QString("(27) Expected Annual Return"));
        const QString annual = comparison->lbCAR()->Cell(39, 1);
        if (Val(saved[150]) > 0) {   // a projected EPS (line 150) to grow to, at the average P/E (132)
            const double growth = (std::pow(Val(saved[150]) * Val(saved[132]) / v(91), 0.2) - 1) * 100;
            QVERIFY2(qAbs(Val(annual) - (growth + (current ? currentYield : 0))) < 0.051, qPrintable(annual));
        } else {
            QCOMPARE(annual, QString());
        }
    }

    // A current yield below 0 that a study saved by an earlier version keeps in line 354 is
    // listed as none; one above 0 is listed as kept.
    void storedYieldBelowZeroIsListedAsNone() {
        LibraryFixture f;
        f.addStock({1, "PAYS", "Pays", "", "25.00", {{93, "0.75"}, {133, "2.0"}, {354, ".030"}}});
        f.addStock({2, "OWES", "Owes", "", "25.00", {{93, "-0.75"}, {133, "2.0"}, {354, "-.030"}}});
        f.start();
        ListBox* list = f.stocks();
        QCOMPARE(list->Cell(rowOfId(list, 1), 9), QString("3.0%"));
        QCOMPARE(list->Cell(rowOfId(list, 2), 9), QString());
    }

    // A study whose last five years are losses, with the user's average low P/E of 10.2: its
    // low EPS, the latest (-.80), gives no calculated low price, as a projected loss gives no
    // forecast high. Candidate (a) shows none and its button takes no click on the page; no
    // low of 0 or below is chosen, kept in line 145, stored in the row's LowPrice or shown
    // by the review. A low an older save kept below 0 is shown and stored nowhere either,
    // and stays in line 110 as it was read.
    void lossStudyOffersNoLowBelowZero_data() {
        QTest::addColumn<Changes>("changes");
        QTest::addColumn<QString>("line110");   // as the save leaves it
        const Changes loss{{71, ".5"}, {72, ".4"}, {73, ".2"}, {74, "-.3"}, {75, "-.6"}, {76, "-.9"}, {77, "-.4"},
                           {78, "-.2"}, {79, "-.5"}, {80, "-.8"}, {112, "10.2"}, {124, ""}, {110, ""}};
        QTest::newRow("no low chosen yet") << loss << "";
        Changes older = loss;
        older[110] = "-8.2";
        older[145] = "-8.2";
        QTest::newRow("low below 0 an older save kept") << older << "-8.2";
    }
    void lossStudyOffersNoLowBelowZero() {
        QFETCH(Changes, changes);
        QFETCH(QString, line110);
        LibraryFixture f;
        f.start();
        DialogLog messages;
        {
            ssWindow study;
            openStudy(study, fixture("steady-grower.ssg", changes));
            QVERIFY(arbelotest::showActive(&study));
            study.TabPanel1()->SetValue(2);
            QCOMPARE(study.efAveLowPE()->Text(), QString("10.2"));
            QCOMPARE(study.efLowEPS()->Text(), QString("-.80"));
            QCOMPARE(study.efCalcLow()->Text(), QString());
            QCOMPARE(study.ssgdata[145], QString());
            // The user clicks candidate (a)'s button: nothing is chosen.
            RadioButton* a = study.RadioButton1(1);
            QVERIFY(a->isVisible());
            QTest::mouseClick(a, Qt::LeftButton);
            QVERIFY(!a->Value());
            QCOMPARE(study.efLowPrice()->Text(), QString());
            QCOMPARE(study.ssgdata[110], line110);
            QCOMPARE(study.stLowPrice()->Text(), QString());
            study.SaveSSGtoLibrary();
        }
        QCOMPARE(messages.shown, QStringList());
        QCOMPARE(f.value("SELECT LowPrice FROM Stocks"), QString());
        const QStringList stored = ssg::Parse(f.value("SELECT SSG FROM Stocks"));
        QCOMPARE(stored[110], line110);
        QCOMPARE(stored[145], QString());
        QCOMPARE(review::ReviewRowFor(stored).cells[16], QString());
    }

    // The rows of another library file opened in the same session are its own: one with the
    // ID of a row worked out in the first file is worked out too, though that row of the
    // first file is open in a window.
    void olderRowOfAnotherLibraryFile() {
        const ServiceData set = dataSet("stale figures");
        const double high = expectedHigh(ssg::Parse(set.text));
        LibraryFixture f;
        insertOlderRow(apptest::Peek(apptest::docsFile("StockLibrary.rsd")).db(), 7, set.text, QVariant("88.0"),
                       QVariant(), QVariant());
        f.start();
        QVERIFY(f.finishWorkOut());
        QCOMPARE(Val(f.value("SELECT HighPrice FROM Stocks WHERE ID = 7")), high);
        std::unique_ptr<ssWindow> open(openFromList(f.stocks(), rowOfId(f.stocks(), 7)));
        QVERIFY(open);
        QTemporaryDir dir;
        const QString other = dir.filePath("other.rsd");
        {
            apptest::Peek p(other);
            for (const QString& s : LibraryCreateStatements()) p.exec(s);
            insertOlderRow(p.db(), 7, set.text, QVariant("88.0"), QVariant(), QVariant());
        }
        app()->dblocation = MakeFileReference(other);
        app()->ConnectToDB();
        QVERIFY(f.finishWorkOut());
        QCOMPARE(app()->StocksDB.databaseName(), other);
        QCOMPARE(Val(f.value("SELECT HighPrice FROM Stocks WHERE ID = 7")), high);
        QCOMPARE(ssgLine(f, 7, 151), f.value("SELECT HighPrice FROM Stocks WHERE ID = 7"));
    }

    // A quote, then a re-download: the row's price is the newer of the quote and the data
    // set's, by their dates, whatever form the data set writes its date in; a quote dated
    // after today (a typo) is no newer than any. The row's Price and PriceDate, line 91, what a
    // window on it shows beside them, the list, the review and the comparison all rest on that
    // one price, and the 52-week range beside it is the one that came with it; the ARB Date is
    // listed as the list's dates are, with a four-digit year.
    void redownloadKeepsTheNewerPrice_data() {
        QTest::addColumn<QString>("quoteDate");  // of the quote at 51.25
        QTest::addColumn<QString>("dataDate");   // line 240 of the data set, whose price is 54.80
        QTest::addColumn<QString>("price");      // the row's afterwards
        QTest::addColumn<QString>("priceDate");
        QTest::addColumn<QString>("arbDate");
        QTest::newRow("data set older, dated year first")
            << "05/01/2024" << "2012-02-15" << "51.25" << "05/01/2024" << "02/15/2012";
        QTest::newRow("data set newer") << "05/01/2024" << "6/3/2024" << "54.80" << "6/3/2024" << "6/3/2024";
        QTest::newRow("data set newer, of a two-digit year")
            << "05/01/2024" << "12/10/26" << "54.80" << "12/10/2026" << "12/10/2026";
        QTest::newRow("quote dated ahead") << Today().addYears(36).toString("MM/dd/yyyy") << "2012-02-15"
                                           << "54.80" << "02/15/2012" << "02/15/2012";
    }
    void redownloadKeepsTheNewerPrice() {
        QFETCH(QString, quoteDate);
        QFETCH(QString, dataDate);
        QFETCH(QString, price);
        QFETCH(QString, priceDate);
        QFETCH(QString, arbDate);
        QStringList lines = studyLines("FETB");
        ImportedStudy study(lines.join("\r\n"));
        auto& [server, hosts, f, messages, id] = study;
        QVERIFY(id);
        LibraryWindow* w = f.win();
        quote(f, w, server, id, 51.25, quoteDate);
        QCOMPARE(f.value("SELECT PriceDate FROM Stocks"), quoteDate);

        lines[91 - 1] = "54.80";
        lines[96 - 1] = "60.00";
        lines[97 - 1] = "45.00";
        lines[240 - 1] = dataDate;
        server.setAnswer("/ssgfile", lines.join("\r\n").toUtf8());
        f.stocks()->SetCellCheck(rowOfId(f.stocks(), id), 0, true);
        w->BatchUpdateSSGdata();
        QCOMPARE(messages.shown, QStringList());
        QCOMPARE(f.value("SELECT Price || ' ' || PriceDate || ' ' || UpdateDate FROM Stocks"),
                 price + " " + priceDate + " " + arbDate);
        QCOMPARE(ssgLine(f, id, 91), price);
        // The quote brought no range: the study's stays beside its price.
        QCOMPARE(ssgLine(f, id, 96) + " " + ssgLine(f, id, 97), QString(price == "54.80" ? "60.00 45.00" : "126.80 94.15"));
        const int row = rowOfId(f.stocks(), id);
        QCOMPARE(f.stocks()->Cell(row, 2), arbDate);
        QCOMPARE(f.stocks()->Cell(row, 4), priceDate);
        compareWithWindow(f, w, id);
    }

    // A re-download over a study the user worked on takes nothing the user typed: the
    // average payout (which no service sends), the growth estimates, the P/Es in use, the
    // years left out and the notes. The service's data being the same, the row is stored as
    // it was, every figure worked out from those inputs included.
    void redownloadKeepsUsersInputs() {
        QStringList sent = studyLines("FETA");
        sent[148 - 1].clear();
        sent[251 - 1].clear();
        QStringList mine = sent;
        const QMap<int, QString> typed{{148, "40.0"}, {126, ".150"}, {128, ".120"}, {111, "25.0"},
                                       {112, "12.0"}, {114, "1"},    {251, "Watch the margins."}};
        for (auto it = typed.begin(); it != typed.end(); ++it) mine[it.key() - 1] = it.value();
        mine[251 - 1] = "Mine.";   // the study's own notes, which the user types over
        TestHttpServer server;
        server.setAnswer("/ssgfile", sent.join("\r\n").toUtf8());
        HostsOnServer hosts(server.url());
        LibraryFixture f;
        LibraryWindow* w = f.start();
        useService();
        DialogLog messages;
        {
            ssWindow study;
            openStudy(study, mine.join("\r\n"));
            study.efNotes()->SetText("Watch the margins.");
            study.SaveSSGtoLibrary();
        }
        const QString row = "SELECT SSG || '|' || Notes || '|' || HighPrice || '|' || LowPrice || '|' || Yield || '|' || "
                            "Price || '|' || PriceDate FROM Stocks";
        const QString before = f.value(row);
        const QStringList stored = ssg::Parse(f.value("SELECT SSG FROM Stocks"));
        for (auto it = typed.begin(); it != typed.end(); ++it)
            QCOMPARE(QString("%1: %2").arg(it.key()).arg(stored[it.key()]), QString("%1: %2").arg(it.key()).arg(it.value()));
        f.stocks()->SetCellCheck(0, 0, true);
        w->BatchUpdateSSGdata();
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(messages.shown, QStringList());
        QCOMPARE(f.value(row), before);
    }

    // The window's own Fetch SSG of the stock it holds is a re-download too: the service's
    // lines take the new data, the user's inputs and notes stay, and the window keeps the
    // newer of its price and the data set's, beside that price's date and 52-week range.
    // Saved, the row rests on that one price, as a fresh window on it shows.
    void windowFetchOfItsStockKeepsUsersInputs_data() {
        QTest::addColumn<QString>("dataDate");   // line 240 of the data set, whose price is 54.80
        QTest::addColumn<QString>("price");      // the window's afterwards
        QTest::addColumn<QString>("priceDate");
        QTest::newRow("data set older") << "2012-02-15" << "42.00" << "05/01/2024";
        QTest::newRow("data set newer") << "6/3/2024" << "54.80" << "6/3/2024";
    }
    void windowFetchOfItsStockKeepsUsersInputs() {
        QFETCH(QString, dataDate);
        QFETCH(QString, price);
        QFETCH(QString, priceDate);
        QStringList sent = studyLines("FETA");
        sent[148 - 1].clear();
        sent[251 - 1].clear();
        QStringList mine = sent;
        const QMap<int, QString> typed{{148, "40.0"}, {126, ".150"}, {128, ".120"}, {111, "25.0"},
                                       {112, "12.0"}, {114, "1"}};
        for (auto it = typed.begin(); it != typed.end(); ++it) mine[it.key() - 1] = it.value();
        ImportedStudy study(mine.join("\r\n"));
        auto& [server, hosts, f, messages, id] = study;
        QVERIFY(id);
        LibraryWindow* w = f.win();
        quote(f, w, server, id, 42.00);
        std::unique_ptr<ssWindow> window(openFromList(f.stocks(), rowOfId(f.stocks(), id)));
        QVERIFY(window);
        window->efNotes()->SetText("Watch the margins.");
        QCOMPARE(window->efQuoteDate()->Text(), QString("05/01/2024"));

        QStringList again = raisedEPS(sent.join("\r\n")).split("\r\n");
        again[91 - 1] = "54.80";
        again[96 - 1] = "60.00";
        again[97 - 1] = "45.00";
        again[240 - 1] = dataDate;
        server.setAnswer("/ssgfile", again.join("\r\n").toUtf8());
        server.setAnswer("/d/quotes.csv", QByteArray(), 404);   // no quote follows
        window->pbFetchSSG()->Push();
        QTRY_COMPARE(window->ssgdata[80], again[80 - 1]);
        QCOMPARE(messages.shown.value(0), QString("Please review your growth and judgement selections"));
        for (auto it = typed.begin(); it != typed.end(); ++it)
            QCOMPARE(QString("%1: %2").arg(it.key()).arg(window->ssgdata[it.key()]),
                     QString("%1: %2").arg(it.key()).arg(it.value()));
        QCOMPARE(window->efAveHighPE()->Text(), QString("25.0"));
        QCOMPARE(window->efNotes()->Text(), QString("Watch the margins."));
        QCOMPARE(window->ssgdata[91], price);
        QCOMPARE(Val(window->efCurrentPrice()->Text()), Val(price));
        QCOMPARE(window->efQuoteDate()->Text(), priceDate);
        const QString range = price == "54.80" ? "60.00 45.00" : "126.80 94.15";
        QCOMPARE(window->ssgdata[96] + " " + window->ssgdata[97], range);
        QCOMPARE(window->efYearHigh()->Text() + " " + window->efYearLow()->Text(), range);

        messages.shown.clear();
        window->SaveSSGtoLibrary();
        QCOMPARE(messages.shown, QStringList());   // nothing asked: the row did not change meanwhile
        window.reset();
        QCOMPARE(f.value("SELECT Price || ' ' || PriceDate || ' ' || Notes FROM Stocks"),
                 price + " " + priceDate + " Watch the margins.");
        for (auto it = typed.begin(); it != typed.end(); ++it) QCOMPARE(ssgLine(f, id, it.key()), it.value());
        QCOMPARE(ssgLine(f, id, 80), again[80 - 1]);
        QCOMPARE(ssgLine(f, id, 96) + " " + ssgLine(f, id, 97), range);
        compareWithWindow(f, w, id);
    }

    // A window opened before its row changed, then saved with a note typed in it: a newer
    // price given to the row or its holding meanwhile stays, in the row, the holding, line 91
    // and every figure, and nothing is asked; a study changed in the row meanwhile (by a
    // re-download, by another window's save) is replaced only when the user, told what
    // changed, says so, and Cancel leaves the row as it is.
    void windowSaveKeepsNewerChanges_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("answer");   // the button pressed; none when nothing may be asked
        QTest::addColumn<QString>("told");     // what the question names
        QTest::newRow("quote") << "quote" << "" << "";
        QTest::newRow("holding's quote") << "holding quote" << "" << "";
        for (const char* answer : {"Replace", "Cancel"}) {
            QTest::addRow("re-download, %s", answer)
                << "redownload" << answer
                << "data date 6/3/2024 (was 4/19/2024), projected EPS 5.72 (was 4.40), forecast high price 131.6 "
                   "(was 101.2) and other figures of its study";
            // The other window's first save stores its description and notes beside the
            // study, as this window shows them: no change of them.
            QTest::addRow("other window's save, %s", answer)
                << "other window" << answer << "average high P/E 30.0 (was 23.0) and forecast high price 132.0 (was 101.2)";
            // The stock itself is named first: its company, renamed there.
            QTest::addRow("other window's save renaming the company, %s", answer)
                << "other window renaming" << answer
                << "company Harbor Instruments Corp (was Harbor Instruments Inc), average high P/E 30.0 (was 23.0) and "
                   "forecast high price 132.0 (was 101.2)";
        }
    }
    void windowSaveKeepsNewerChanges() {
        QFETCH(QString, change);
        QFETCH(QString, answer);
        QFETCH(QString, told);
        const QStringList lines = studyLines("FETA");
        ImportedStudy study(lines.join("\r\n"));
        auto& [server, hosts, f, messages, id] = study;
        QVERIFY(id);
        f.exec(QString("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
                       "VALUES (10, 'FETA', 'Harbor', '100', '50', '118.42', '4/19/2024', '%1')")
                   .arg(id));
        f.exec("INSERT INTO InvestList VALUES (1, 'Retirement', '10')");
        app()->ConnectToDB();
        LibraryWindow* w = f.win();
        const int holdings = f.rowOf("Retirement");
        std::unique_ptr<ssWindow> mine;
        if (change == "holding quote") {
            f.side()->SetSelectedIndex(holdings);
            mine.reset(openFromList(f.holdings(), 0));
        } else {
            mine.reset(openFromList(f.stocks(), rowOfId(f.stocks(), id)));
        }
        QVERIFY(mine);
        QCOMPARE(mine->efQuoteDate()->Text(), QString("4/19/2024"));

        if (change == "quote") {
            quote(f, w, server, id, 42.00);
        } else if (change == "holding quote") {
            server.setAnswer("/d/quotes.csv", QByteArray("\"FETA\",42.00,\"5/1/2024\"\r\n"), 200, "text/csv");
            f.holdings()->SetCellCheck(0, 0, true);
            w->UpdateQuotes();
            QTRY_COMPARE(f.value("SELECT Price FROM Investments"), QString("42.00"));
        } else if (change == "redownload") {
            QStringList fresh = raisedEPS(lines.join("\r\n")).split("\r\n");
            fresh[91 - 1] = "54.80";
            fresh[240 - 1] = "6/3/2024";
            server.setAnswer("/ssgfile", fresh.join("\r\n").toUtf8());
            f.stocks()->SetCellCheck(rowOfId(f.stocks(), id), 0, true);
            w->BatchUpdateSSGdata();
        } else {
            std::unique_ptr<ssWindow> other(openFromList(f.stocks(), rowOfId(f.stocks(), id)));
            QVERIFY(other);
            if (change == "other window renaming") other->efCompanyName()->SetText("Harbor Instruments Corp");
            other->efAveHighPE()->SetText("30.0");
            other->SaveSSGtoLibrary();
            QCOMPARE(ssgLine(f, id, 111), QString("30.0"));
        }
        QCOMPARE(messages.shown, QStringList());
        const QString rowQuery = "SELECT SSG || '|' || Price || '|' || PriceDate || '|' || Notes || '|' || HighPrice || "
                                 "'|' || LowPrice || '|' || Yield FROM Stocks";
        const QString holdingQuery = "SELECT Price || ' ' || PriceDate FROM Investments";
        const QString rowBefore = f.value(rowQuery), holdingBefore = f.value(holdingQuery);

        messages.answer = answer;
        mine->efNotes()->SetText("Mine, typed after.");
        mine->MarkChanged();
        mine->SaveSSGtoLibrary();
        if (answer.isEmpty()) {
            QCOMPARE(messages.shown, QStringList());
        } else {
            QCOMPARE(messages.shown, QStringList{"Harbor Instruments Inc was changed in the Stock Library after this "
                                                 "window read it: " + told + ". Do you want to replace it with this "
                                                 "window's study? Cancel leaves the Stock Library's as it is."});
        }
        if (answer == "Cancel") {
            QCOMPARE(f.value(rowQuery), rowBefore);
            QCOMPARE(f.value(holdingQuery), holdingBefore);
            QVERIFY(mine->TextHasChanged);
            QVERIFY(mine->Title().startsWith('*'));
            return;
        }
        // Saved: the window's study with its note, at the newest price of the three.
        const bool otherWindow = change.startsWith("other window");
        const QString price = change == "redownload" ? "54.80" : otherWindow ? "118.42" : "42.00";
        const QString date = change == "redownload" ? "6/3/2024" : otherWindow ? "4/19/2024" : "05/01/2024";
        QCOMPARE(f.value("SELECT Price || ' ' || PriceDate || ' ' || Notes FROM Stocks"),
                 price + " " + date + " Mine, typed after.");
        QCOMPARE(ssgLine(f, id, 91), price);
        QCOMPARE(Val(mine->efCurrentPrice()->Text()), Val(price));
        QCOMPARE(mine->efQuoteDate()->Text(), date);
        QCOMPARE(f.value(holdingQuery), change == "holding quote" ? QString("42.00 05/01/2024") : holdingBefore);
        if (otherWindow) QCOMPARE(ssgLine(f, id, 111), QString("23.0"));   // the window's, as chosen
        if (otherWindow) QCOMPARE(ssgLine(f, id, 236), QString("Harbor Instruments Inc"));
        if (change == "redownload") QCOMPARE(ssgLine(f, id, 80), lines[80 - 1]);
        if (change == "holding quote") QCOMPARE(w->stPortTotal()->Text(), QString("Total: $4,200.00"));
        // Saved again, with nothing changed in the row since: nothing to ask.
        mine->SaveSSGtoLibrary();
        QCOMPARE(messages.shown.size(), answer.isEmpty() ? 0 : 1);
        mine.reset();
        f.side()->SetSelectedIndex(0);
        compareWithWindow(f, w, id);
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
        DialogLog messages;
        w->UpdateQuotes();
        QCOMPARE(messages.shown, QStringList{message});
        QVERIFY(!w->ProgressWheel1()->Visible());
        QTest::qWait(100);
        QCOMPARE(server.requests().size(), 0);
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(f.value("SELECT group_concat(Price, ' ') FROM Stocks"), QString("10.00 20.00 30.00"));
    }

    // A study another program stored with a first line of 600 letters (cp1252 or Latin-1
    // letters of one byte, or emoji of two UTF-16 units each) in an LF text with one stray
    // CR+LF below: once worked out, the next opening lists its figures at once, those a
    // window on it shows, and queues nothing.
    void longFirstLineWithAStrayBreakListsItsFigures_data() {
        QTest::addColumn<QByteArray>("first");
        QTest::newRow("600 cp1252 letters") << QByteArray(600, '\x9a');
        QTest::newRow("600 Latin-1 letters") << QByteArray(600, '\xe9');
        QTest::newRow("300 emoji") << QByteArray("\xf0\x9f\x98\x80").repeated(300);
    }
    void longFirstLineWithAStrayBreakListsItsFigures() {
        QFETCH(QByteArray, first);
        QList<QByteArray> l = studyText().toUtf8().split('\n');
        for (QByteArray& line : l) line.replace('\r', "");
        const QStringList sent = ssg::Parse(studyText());
        l[0] = first;
        l[1] += '\r';
        LibraryFixture f;
        {
            apptest::Peek p(apptest::docsFile("StockLibrary.rsd"));
            QSqlQuery q(p.db());
            q.prepare("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG) "
                      "VALUES (7, ?, ?, ?, ?, ?, CAST(? AS TEXT))");
            for (const QVariant& v : {QVariant(sent[237]), QVariant(sent[236]), QVariant(sent[240]), QVariant(sent[91]),
                                      QVariant(sent[240]), QVariant(l.join('\n'))})
                q.addBindValue(v);
            QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
        }
        f.start();
        QVERIFY(f.finishWorkOut());
        // The next opening, by a library window of its own as at the next start.
        delete f.win();
        app()->ConnectToDB();
        QVERIFY(f.win());
        QVERIFY(!f.win()->WorkingOutRows());
        const int row = rowOfId(f.stocks(), 7);
        QVERIFY(row >= 0);
        QVERIFY(!f.stocks()->Cell(row, 5).isEmpty());
        compareWithWindow(f, f.win(), 7);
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
        DialogLog messages;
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
        // The fetched study's own description and notes are its row's too; the imported one has none.
        QCOMPARE(f.value("SELECT Description || '|' || Notes FROM Stocks WHERE StockTicker = 'HBRI'"),
                 QString("Harbor Instruments makes test and measurement gear for the world''s factories.|"
                         "Steady compounder; watch the margins in Q2."));
        QCOMPARE(f.value("SELECT Description || Notes FROM Stocks WHERE StockTicker = 'OTHR'"), QString());
        QCOMPARE(f.value("SELECT website || Cost FROM Stocks, Investments"), QString());
    }
};

ARBELO_TEST(TestLibraryRowFigures)
#include "tst_row_figures.moc"

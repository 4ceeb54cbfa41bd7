// What an older library or another program stored reads the same wherever it is shown: each
// line that is not UTF-8 shows its letters (read as Windows-1252) in the list, the holdings,
// a window and the review; the row is worked out like any other, its letters keeping their
// bytes through what the program does by itself (the work-out, a quote), and the user's own
// save writes the letters shown; valid UTF-8 is a study whatever characters it holds. A row has one price, the newer of its columns and its
// study's line 91, in the list, a window on it, its file and the review, and a save keeps it.
// Against the loopback server.
#include "../online/OnlineFixture.h"
#include "CommandFixture.h"
#include "LibraryFixture.h"
#include "TestMain.h"

#include "analysis/SSGData.h"
#include "analysis/ssWindow.h"
#include "app/App.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Files.h"
#include "framework/Values.h"
#include "review/PARwindow.h"
#include "Waiting.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace libtest;

namespace {

struct Messages {
    QStringList shown;
    QString path;
    Messages() {
        SetDialogHook([this](const DialogRequest& r) {
            DialogReply reply;
            if (r.kind == "open" || r.kind == "save") reply.path = path;
            else shown << r.text;
            return reply;
        });
    }
    ~Messages() { SetDialogHook({}); }
};

// The steady grower as another program stored it: its company name (Name and line 236) and
// its notes (Notes and line 251) as the given bytes, stored as text; no figures of the
// library's own (HighPrice), so the opening works it out when it may; and a holding of it.
QByteArray storedStudy(const QByteArray& name, const QByteArray& notes, const QString& price = "25.00",
                       const QString& date = "1/15/2024") {
    QStringList l = fixtureText("steady-grower.ssg").split("\r\n");
    l[91 - 1] = price;
    l[236 - 1] = "@name@";
    l[237 - 1] = "OLDC";
    l[240 - 1] = date;
    l[251 - 1] = "@notes@";
    return l.join("\r\n").toUtf8().replace("@name@", name).replace("@notes@", notes);
}

void insertStored(QSqlDatabase db, const QByteArray& name, const QByteArray& notes, const QByteArray& ssg,
                  const QString& price = "25.00", const QString& priceDate = "01/15/2024") {
    QSqlQuery q(db);
    q.prepare("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG, Notes) "
              "VALUES (1, 'OLDC', CAST(? AS TEXT), '1/15/2024', ?, ?, CAST(? AS TEXT), CAST(? AS TEXT))");
    for (const QVariant& v : {QVariant(name), QVariant(price), QVariant(priceDate), QVariant(ssg), QVariant(notes)})
        q.addBindValue(v);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    QVERIFY(q.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
                   "VALUES (10, 'OLDC', CAST(X'" + name.toHex() + "' AS TEXT), '10', '10', '12', '1/2/2024', '1')"));
    QVERIFY(q.exec("INSERT INTO InvestList VALUES (1, 'Retirement', '10')"));
}

template <class W> W* topWindow() {
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<W*>(t)) return w;
    return nullptr;
}

// The row's study's line n, as stored bytes.
QByteArray storedLine(LibraryFixture& f, int n) {
    const QByteArray ssg = QByteArray::fromHex(f.value("SELECT hex(SSG) FROM Stocks WHERE ID = 1").toLatin1());
    return ssg.split('\n').value(n - 1).chopped(1);
}

// The row's study as the library's File > Export .ssg writes it, read back.
QStringList exportedStudy(LibraryFixture& f, Messages& messages) {
    QTemporaryDir dir;
    messages.path = dir.filePath("OLDC.ssg");
    f.stocks()->SetListIndex(0);
    f.win()->_FileExportSSG_Action();
    QString file;
    ReadTextFile(messages.path, file);
    return ssg::Parse(file);
}

}  // namespace

class TestStoredText : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { arbelotest::restoreDialogHook(); }

    // A row whose name and notes another program stored in UTF-8, Latin-1 or Windows-1252,
    // in UTF-8 with the characters U+FFFE and U+FFFF, or in two encodings (a name in UTF-8
    // and notes in Latin-1, as two versions writing one row leave it), through the opening's
    // work-out, the list, the holdings, a quote, a window, the review, and the user's save of
    // an edited figure; then opened again.
    void storedLettersEverywhere_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("notes");
        QTest::addColumn<QString>("letters");      // the name as shown
        QTest::addColumn<QString>("noteLetters");
        QTest::newRow("UTF-8") << QByteArray("Caf\xc3\xa9 \xe2\x80\x94 Holdings") << QByteArray("\xe2\x80\x9c" "Best\xe2\x80\x9d")
                               << QString("Caf\u00e9 \u2014 Holdings") << QString("\u201cBest\u201d");
        QTest::newRow("Latin-1") << QByteArray("Caf\xe9 Holdings") << QByteArray("Na\xefve \xbd")
                                 << QString("Caf\u00e9 Holdings") << QString("Na\u00efve \u00bd");
        QTest::newRow("Windows-1252") << QByteArray("Caf\xe9 \x96 Holdings") << QByteArray("\x93" "Best\x94 \x80" "5")
                                      << QString("Caf\u00e9 \u2013 Holdings") << QString("\u201cBest\u201d \u20ac5");
        QTest::newRow("U+FFFE and U+FFFF") << QByteArray("A\xef\xbf\xbe" "B Holdings") << QByteArray("x\xef\xbf\xbfy")
                                           << QString("A\ufffeB Holdings") << QString("x\uffffy");
        QTest::newRow("UTF-8 and Latin-1") << QByteArray("Half Caf\xc3\xa9") << QByteArray("Na\xefve \xbd")
                                           << QString("Half Caf\u00e9") << QString("Na\u00efve \u00bd");
    }
    void storedLettersEverywhere() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, notes);
        QFETCH(QString, letters);
        QFETCH(QString, noteLetters);
        TestHttpServer server;
        server.setAnswer("/d/quotes.csv", QByteArray("\"OLDC\",31.50,\"5/1/2024\"\r\n"), 200, "text/csv");
        HostsOnServer hosts(server.url());
        LibraryFixture f;
        const QByteArray stored = storedStudy(name, notes);
        {
            apptest::Peek p(apptest::docsFile("StockLibrary.rsd"));
            insertStored(p.db(), name, notes, stored);
        }
        LibraryWindow* lib = f.start();
        Messages messages;
        QVERIFY(f.finishWorkOut());
        // Worked out whatever its encoding: the lines it works out (figures, its version) are
        // rewritten, and every line of letters keeps its bytes.
        QVERIFY(!f.value("SELECT HighPrice FROM Stocks WHERE ID = 1").isEmpty());
        QCOMPARE(f.value("SELECT typeof(SSG) FROM Stocks WHERE ID = 1"), QString("text"));
        const QList<QByteArray> was = stored.split('\n');
        auto ascii = [](const QByteArray& b) { return std::all_of(b.begin(), b.end(), [](char c) { return uchar(c) < 0x80; }); };
        for (int n = 1; n <= 537; ++n) {
            const QByteArray before = QByteArray(was.value(n - 1)).replace('\r', ""), after = storedLine(f, n);
            if (after != before) QVERIFY2(ascii(before) && ascii(after), qPrintable(QString("line %1").arg(n)));
        }
        QCOMPARE(storedLine(f, 236), name);
        QCOMPARE(storedLine(f, 251), notes);
        QCOMPARE(f.stocks()->Cell(0, 1), letters);
        QStringList workedOutCells;
        for (int c = 5; c < 10; ++c) workedOutCells << f.stocks()->Cell(0, c);

        f.side()->SetSelectedIndex(f.rowOf("Retirement"));
        QCOMPARE(f.holdings()->Cell(0, 1), letters);
        f.side()->SetSelectedIndex(0);

        // A window opened now shows the figures the list shows.
        {
            std::unique_ptr<ssWindow> w(openFromList(f.stocks(), 0));
            QVERIFY(w);
            QCOMPARE(w->ssgdata[133], workedOutCells[0]);
            QCOMPARE(Format(Val(w->ssgdata[197]), "-#.0"), workedOutCells[1]);
            QCOMPARE(w->efCompanyName()->Text(), letters);
            QCOMPARE(w->efNotes()->Text(), noteLetters);
        }

        // A quote: its price and date; the letters keep their bytes.
        f.stocks()->SetCellCheck(0, 0, true);
        lib->UpdateQuotes();
        QTRY_COMPARE(f.value("SELECT Price || ' ' || PriceDate FROM Stocks WHERE ID = 1"), QString("31.50 05/01/2024"));
        QCOMPARE(storedLine(f, 236), name);
        QCOMPARE(storedLine(f, 251), notes);
        QCOMPARE(storedLine(f, 91), QByteArray("31.50"));
        QCOMPARE(f.stocks()->Cell(0, 1), letters);
        QCOMPARE(f.stocks()->Cell(0, 3), QString("31.50"));
        const QString upDown = f.stocks()->Cell(0, 5);

        // Exported as a file, the study carries them.
        const QStringList exported = exportedStudy(f, messages);
        QCOMPARE(exported[236], letters);
        QCOMPARE(exported[251], noteLetters);
        QCOMPARE(exported[91], QString("31.50"));

        // The review shows the letters and the quote's price.
        f.stocks()->SetCellCheck(0, 0, true);
        lib->OpenPARdata();
        QTRY_VERIFY(topWindow<PARwindow>());
        std::unique_ptr<PARwindow> review(topWindow<PARwindow>());
        QCOMPARE(review->lbPAR()->Cell(0, 1), letters);
        QCOMPARE(review->lbPAR()->Cell(0, 9).trimmed(), QString("31.50"));
        review.reset();

        // A window shows what the list shows.
        std::unique_ptr<ssWindow> w(openFromList(f.stocks(), 0));
        QVERIFY(w);
        QCOMPARE(w->efCompanyName()->Text(), letters);
        QCOMPARE(w->Title(), letters);
        QCOMPARE(w->efNotes()->Text(), noteLetters);
        QCOMPARE(w->efCurrentPrice()->Text(), QString("31.50"));
        QCOMPARE(w->efQuoteDate()->Text(), QString("05/01/2024"));
        QCOMPARE(w->ssgdata[91], QString("31.50"));
        QVERIFY(!w->TextHasChanged);
        // The list's Up/Down is the window's, at the quote's price.
        QCOMPARE(w->ssgdata[133], upDown);

        // The user edits a figure and saves: the letters shown are stored, in UTF-8, with the
        // quote's price and date.
        w->TabPanel1()->SetValue(0);
        w->activateWindow();
        QVERIFY(arbelotest::waitActive(w.get()));
        w->efYearHigh()->setFocus();
        w->efYearHigh()->selectAll();
        QTest::keyClicks(w->efYearHigh(), "70.00");
        QVERIFY(w->TextHasChanged);
        w->_SaveToLibrary_Action();
        QCOMPARE(messages.shown, QStringList());
        QVERIFY(!w->TextHasChanged);
        QCOMPARE(storedLine(f, 236), letters.toUtf8());
        QCOMPARE(storedLine(f, 251), noteLetters.toUtf8());
        QCOMPARE(storedLine(f, 91), QByteArray("31.50"));
        QCOMPARE(Val(QString(storedLine(f, 96))), 70.0);
        QCOMPARE(f.value("SELECT hex(Name) FROM Stocks WHERE ID = 1"), QString(letters.toUtf8().toHex().toUpper()));
        QCOMPARE(f.value("SELECT Price || ' ' || PriceDate FROM Stocks WHERE ID = 1"), QString("31.50 05/01/2024"));
        w.reset();

        // Opened again, as saved.
        w.reset(openFromList(f.stocks(), 0));
        QVERIFY(w);
        QCOMPARE(w->efCompanyName()->Text(), letters);
        QCOMPARE(w->efNotes()->Text(), noteLetters);
        QCOMPARE(w->efCurrentPrice()->Text(), QString("31.50"));
        QCOMPARE(w->efQuoteDate()->Text(), QString("05/01/2024"));
        QCOMPARE(f.stocks()->Cell(0, 1), letters);
    }

    // The row's price is the newer of its columns (a quote's) and its study's line 91 with the
    // date of its data, as one pair: in the list, in a window on it (its save keeps the pair),
    // in the study exported as a file and in the review; whether the opening works the row
    // out (at that price; a name in Latin-1 or in UTF-8) or keeps it as stored (a study
    // another program stored as bytes, not text).
    void rowShowsItsNewerPrice_data() {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QString>("price");       // Price, PriceDate
        QTest::addColumn<QString>("priceDate");
        QTest::addColumn<QString>("line91");      // line 91, line 240
        QTest::addColumn<QString>("line240");
        QTest::addColumn<QString>("shown");       // the pair shown
        QTest::addColumn<QString>("shownDate");
        const QStringList cases[] = {
            {"a quote after the data", "31.50", "05/01/2024", "25.00", "1/15/2024", "31.50", "05/01/2024"},
            {"data after the quote", "20.00", "12/01/2023", "25.00", "1/15/2024", "25.00", "1/15/2024"},
            {"one day: the quote", "31.50", "01/15/2024", "25.00", "1/15/2024", "31.50", "01/15/2024"},
            {"a quote dated ahead", "31.50", "01/01/2090", "25.00", "1/15/2024", "25.00", "1/15/2024"},
            {"no quote", "", "", "25.00", "1/15/2024", "25.00", "1/15/2024"},
            {"one price", "25.00", "12/01/2023", "25.00", "1/15/2024", "25.00", "12/01/2023"}};
        for (const char* kind : {"worked out", "worked out, Latin-1", "kept as stored"})
            for (const QStringList& c : cases)
                QTest::addRow("%s, %s", qPrintable(c[0]), kind)
                    << QByteArray(kind) << c[1] << c[2] << c[3] << c[4] << c[5] << c[6];
    }
    void rowShowsItsNewerPrice() {
        QFETCH(QByteArray, kind);
        QFETCH(QString, price);
        QFETCH(QString, priceDate);
        QFETCH(QString, line91);
        QFETCH(QString, line240);
        QFETCH(QString, shown);
        QFETCH(QString, shownDate);
        LibraryFixture f;
        {
            apptest::Peek p(apptest::docsFile("StockLibrary.rsd"));
            const QByteArray name = kind.endsWith("Latin-1") ? QByteArray("Caf\xe9 Co") : QByteArray("Older Co");
            insertStored(p.db(), name, "", storedStudy(name, "", line91, line240), price, priceDate);
            if (kind == "kept as stored") p.exec("UPDATE Stocks SET SSG = CAST(SSG AS BLOB)");
        }
        LibraryWindow* lib = f.start();
        Messages messages;
        QVERIFY(f.finishWorkOut());
        QCOMPARE(f.stocks()->Cell(0, 3), shown);
        QCOMPARE(f.stocks()->Cell(0, 4), shownDate);
        const QString upDown = f.stocks()->Cell(0, 5);

        std::unique_ptr<ssWindow> w(openFromList(f.stocks(), 0));
        QVERIFY(w);
        QCOMPARE(w->ssgdata[91], shown);
        QCOMPARE(Val(w->efCurrentPrice()->Text()), Val(shown));
        QCOMPARE(w->efQuoteDate()->Text(), shownDate);
        // A row worked out shows the figures its window shows (one kept as stored shows those
        // it was stored with, unless a quote moved its price).
        if (kind != "kept as stored") QCOMPARE(w->ssgdata[133], upDown);

        QCOMPARE(ssg::Line(exportedStudy(f, messages), 91), shown);

        f.stocks()->SetCellCheck(0, 0, true);
        lib->OpenPARdata();
        QTRY_VERIFY(topWindow<PARwindow>());
        std::unique_ptr<PARwindow> review(topWindow<PARwindow>());
        QCOMPARE(Val(review->lbPAR()->Cell(0, 9)), Val(shown));
        review.reset();

        w->_SaveToLibrary_Action();
        QCOMPARE(messages.shown, QStringList());
        QCOMPARE(f.value("SELECT Price || ' ' || PriceDate FROM Stocks WHERE ID = 1"),
                 shown + " " + ssg::ListDate(shownDate));
        QCOMPARE(storedLine(f, 91), shown.toUtf8());
        w.reset();
        QCOMPARE(f.stocks()->Cell(0, 3), shown);
        QCOMPARE(ssg::ListDate(f.stocks()->Cell(0, 4)), ssg::ListDate(shownDate));
    }
};

ARBELO_TEST(TestStoredText)
#include "tst_stored_text.moc"

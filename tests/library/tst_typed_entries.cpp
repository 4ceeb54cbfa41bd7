// What the user types on the Company Data page goes with the study: the description and the
// notes come back from wherever the study was saved (a file, the library, a row exported as
// a file), also where the data set brought texts of its own; a row an older version stored
// opens with what the user typed there; a window that took in another stock's study leaves
// the row, holding or file of the stock it held; the window's quote never puts an older
// price over a newer one; and an export on a disk without room keeps the file it would
// replace and the window's changes. Against the loopback server.
#include "../online/OnlineFixture.h"
#include "CommandFixture.h"
#include "FullDisk.h"
#include "LibraryFixture.h"
#include "TestMain.h"

#include "analysis/SSGData.h"
#include "analysis/ssWindow.h"
#include "app/App.h"
#include "analysis/ARBtoolbar.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/HTTPSocket.h"
#include "framework/Values.h"
#include "Waiting.h"

#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace libtest;

namespace {

const QString kDescription = QStringLiteral("Joe's gauges, typed here.");
const QString kNotes = QStringLiteral("Watch the margins.\nSell above 130 \u2014 don't chase.");

// Every dialog answered as the test says: a file dialog with `path`, a question with the
// button `answer` (none: the default); what each message and question says is kept.
struct Dialogs {
    QStringList shown;
    QString path, answer;
    int fileDialogs = 0;
    Dialogs() {
        SetDialogHook([this](const DialogRequest& r) {
            DialogReply reply;
            if (r.kind == "open" || r.kind == "save") {
                ++fileDialogs;
                reply.path = path;
            } else {
                shown << r.text;
            }
            if (r.kind == "question" && !answer.isEmpty()) reply.button = int(r.buttons.indexOf(answer));
            return reply;
        });
    }
    ~Dialogs() { SetDialogHook({}); }
};

QStringList fixtureLines(const QString& name) { return fixtureText(name).split("\r\n"); }

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The analysis window the action opens.
ssWindow* newWindowFrom(const std::function<void()>& action) {
    QSet<QWidget*> before;
    for (QWidget* t : QApplication::topLevelWidgets()) before.insert(t);
    action();
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<ssWindow*>(t); w && !before.contains(t)) return w;
    return nullptr;
}

int rowOfTicker(const ListBox* list, const QString& ticker) {
    for (int r = 0; r < list->ListCount(); ++r)
        if (list->Cell(r, 0) == ticker) return r;
    return -1;
}

// Typed as the user types: into the field with the focus, in the active window, a line
// break with the Return key.
void typeInto(ssWindow* w, TextArea* field, const QString& text) {
    w->TabPanel1()->SetValue(0);
    w->activateWindow();
    QVERIFY(arbelotest::waitActive(w));
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    field->selectAll();
    for (const QChar c : text) {
        if (c == '\n') {
            QTest::keyClick(field, Qt::Key_Return);
            continue;
        }
        // A key of its own for every character, those beyond ASCII included.
        for (QEvent::Type t : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent key(t, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &key);
        }
    }
    QCOMPARE(field->Text(), text);
}

// The library started with the steady grower imported as its one row.
void importSteadyGrower(LibraryFixture& f, Dialogs& dialogs, const QTemporaryDir& dir) {
    LibraryWindow* lib = f.start();
    dialogs.path = dir.filePath("HBRI.ssg");
    apptest::writeBytes(dialogs.path, fixtureText("steady-grower.ssg").toUtf8());
    QVERIFY(lib->_ImportSSG_Action());
}

// A figure typed into a field of the page `tab`, as the user types it.
void typeFigure(ssWindow* w, int tab, TextField* field, const QString& text) {
    w->TabPanel1()->SetValue(tab);
    w->activateWindow();
    QVERIFY(arbelotest::waitActive(w));
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    field->selectAll();
    QTest::keyClicks(field, text);
}

void typeTicker(ssWindow* w, const QString& ticker) {
    w->efTickerSymbol()->selectAll();
    QTest::keyClicks(w->efTickerSymbol(), ticker);
}

QString row(LibraryFixture& f, const QString& ticker) {
    return f.value("SELECT ID || '|' || StockTicker || '|' || Name || '|' || UpdateDate || '|' || Price || '|' || "
                   "PriceDate || '|' || SSG || '|' || Projection || '|' || Description || '|' || Notes || '|' || "
                   "HighPrice || '|' || LowPrice || '|' || Yield FROM Stocks WHERE StockTicker = '" + ticker + "'");
}

}  // namespace

class TestTypedEntries : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { arbelotest::restoreDialogHook(); }

    // Typed into a window and saved each way the user saves, the description and the notes
    // (a line break and quotes in them) come back when the study is opened again from where
    // it was saved, whether or not the data set brought texts of its own; the library's
    // columns hold them too, and the file stays one of 537 lines.
    void typedEntriesComeBack_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("study");
        for (const char* path : {"Export .ssg", "Export As", "Save to Library", "library export"}) {
            QTest::addRow("%s, data set without texts", path) << path << "rough.ssg";
            QTest::addRow("%s, data set with texts", path) << path << "steady-grower.ssg";
        }
    }
    void typedEntriesComeBack() {
        QFETCH(QString, path);
        QFETCH(QString, study);
        QTemporaryDir dir;
        LibraryFixture f;
        LibraryWindow* lib = f.start();
        Dialogs dialogs;
        const QStringList lines = fixtureLines(study);
        QCOMPARE(lines[250 - 1].isEmpty(), study == "rough.ssg");
        const QString source = dir.filePath(lines[237 - 1] + ".ssg");
        apptest::writeBytes(source, lines.join("\r\n").toUtf8());
        const bool library = path == "Save to Library" || path == "library export";
        ssWindow* w = nullptr;
        if (library) {
            dialogs.path = source;
            QVERIFY(lib->_ImportSSG_Action());
            w = openFromList(f.stocks(), 0);
        } else {
            w = newWindowFrom([&] { app()->Event_OpenDocument(source); });
        }
        QVERIFY(w);
        typeInto(w, w->efDescription(), kDescription);
        typeInto(w, w->efNotes(), kNotes);
        QVERIFY(w->TextHasChanged);

        QString file;
        if (path == "Export .ssg") {
            file = source;
            w->_FileExportSSG_Action();
            QCOMPARE(dialogs.fileDialogs, 0);   // the window's own file
        } else if (path == "Export As") {
            file = dir.filePath("chosen.ssg");
            dialogs.path = file;
            w->_FileSaveAs_Action();
        } else {
            w->_SaveToLibrary_Action();
        }
        QVERIFY(!w->TextHasChanged);
        delete w;
        if (path == "library export") {
            file = dir.filePath("exported.ssg");
            dialogs.path = file;
            f.stocks()->SetListIndex(0);
            QVERIFY(lib->_FileExportSSG_Action());
        }
        QCOMPARE(dialogs.shown, QStringList());
        if (!file.isEmpty()) {
            const QByteArray bytes = readBytes(file);
            QCOMPARE(bytes.count("\r\n"), 537);
            QCOMPARE(bytes.count('\n'), 537);
            QCOMPARE(QString::fromUtf8(bytes).split("\r\n").value(255 - 1), lines[255 - 1]);
        }
        if (library) {
            QCOMPARE(f.value("SELECT Description FROM Stocks"), QString("Joe''s gauges, typed here."));
            QCOMPARE(f.value("SELECT Notes FROM Stocks"), QString(kNotes).replace("'", "''"));
        }

        std::unique_ptr<ssWindow> again(file.isEmpty() ? openFromList(f.stocks(), 0)
                                                       : newWindowFrom([&] { app()->Event_OpenDocument(file); }));
        QVERIFY(again);
        QCOMPARE(again->efDescription()->Text(), kDescription);
        QCOMPARE(again->efNotes()->Text(), kNotes);
        QVERIFY(!again->TextHasChanged);
        // And the study goes on from there: imported into the library, it brings them along.
        if (!file.isEmpty()) {
            again.reset();
            dialogs.path = file;
            QVERIFY(lib->_ImportSSG_Action());
            again.reset(openFromList(f.stocks(), rowOfTicker(f.stocks(), lines[237 - 1])));
            QVERIFY(again);
            QCOMPARE(again->efDescription()->Text(), kDescription);
            QCOMPARE(again->efNotes()->Text(), kNotes);
        }
    }

    // A row an older version stored keeps what the user typed only in its columns, beside the
    // data set's own texts in the study's lines: it opens with the columns' texts (by a double
    // click and by the Analysis command), unchanged; exported as a file and re-downloaded, the
    // study carries them. A row without texts in its columns shows its study's.
    void olderRowOpensWithWhatWasTyped() {
        TestHttpServer server;
        HostsOnServer hosts(server.url());
        LibraryFixture f;
        const QMap<int, QString> own{{250, "The data set's description."}, {251, "The data set's notes."}};
        f.addStock({1, "OLDR", "Older Co", "", "", own});
        f.addStock({2, "SVCO", "Service Co", "", "", own});
        f.exec("UPDATE Stocks SET Description = 'Typed in an older version''s window.', "
               "Notes = 'Line one' || char(10) || 'line two' WHERE ID = 1");
        LibraryWindow* lib = f.start();
        useService();
        Dialogs dialogs;
        const QString typedDescription = "Typed in an older version's window.", typedNotes = "Line one\nline two";
        auto checkOpened = [&](ssWindow* w, const QString& description, const QString& notes) {
            QVERIFY(w);
            QCOMPARE(w->efDescription()->Text(), description);
            QCOMPARE(w->efNotes()->Text(), notes);
            QVERIFY(!w->TextHasChanged);
            QVERIFY(!w->Title().startsWith('*'));
            delete w;
        };
        const int older = rowOfTicker(f.stocks(), "OLDR");
        checkOpened(openFromList(f.stocks(), older), typedDescription, typedNotes);
        checkOpened(newWindowFrom([&] {
                        f.stocks()->SetListIndex(older);
                        lib->LibraryToolbar1()->Press("Analysis");
                    }),
                    typedDescription, typedNotes);
        checkOpened(openFromList(f.stocks(), rowOfTicker(f.stocks(), "SVCO")), "The data set's description.",
                    "The data set's notes.");
        // Opening wrote nothing.
        QCOMPARE(f.value("SELECT count(*) FROM Stocks WHERE SSG LIKE '%Typed in%'"), QString("0"));

        QTemporaryDir dir;
        auto exportedOpens = [&](const QString& name) {
            dialogs.path = dir.filePath(name);
            f.stocks()->SetListIndex(rowOfTicker(f.stocks(), "OLDR"));
            QVERIFY(lib->_FileExportSSG_Action());
            checkOpened(newWindowFrom([&] { app()->Event_OpenDocument(dir.filePath(name)); }), typedDescription,
                        typedNotes);
        };
        exportedOpens("before.ssg");

        // A re-download whose data set brings texts of its own keeps the row's.
        QStringList sent = makeSSG("OLDR", "Older Co", {{250, "The service's new description."},
                                                        {251, "The service's new notes."}, {80, "2.50"}})
                               .split("\r\n");
        server.setAnswer("/ssgfile", sent.join("\r\n").toUtf8());
        for (int r = 0; r < f.stocks()->ListCount(); ++r) f.stocks()->SetCellCheck(r, 0, r == rowOfTicker(f.stocks(), "OLDR"));
        lib->BatchUpdateSSGdata();
        QCOMPARE(dialogs.shown, QStringList());
        QVERIFY(f.value("SELECT SSG FROM Stocks WHERE ID = 1").contains("\r\n2.50\r\n"));   // the new data is in
        QCOMPARE(f.value("SELECT Notes FROM Stocks WHERE ID = 1"), QString("Line one\nline two"));
        checkOpened(openFromList(f.stocks(), rowOfTicker(f.stocks(), "OLDR")), typedDescription, typedNotes);
        exportedOpens("after.ssg");
    }

    // Two windows on a stock whose data set brought notes: the second one's save, after the
    // first one saved a note of its own, asks before it replaces that note, and Cancel keeps it.
    void secondWindowAsksBeforeReplacingNotes() {
        QTemporaryDir dir;
        LibraryFixture f;
        Dialogs dialogs;
        importSteadyGrower(f, dialogs, dir);
        std::unique_ptr<ssWindow> first(openFromList(f.stocks(), 0)), second(openFromList(f.stocks(), 0));
        QVERIFY(first && second);
        typeInto(first.get(), first->efNotes(), "The first window's note.");
        first->_SaveToLibrary_Action();
        typeInto(second.get(), second->efNotes(), "The second window's note.");
        dialogs.answer = "Cancel";
        second->_SaveToLibrary_Action();
        QCOMPARE(dialogs.shown, QStringList{"Harbor Instruments Inc was changed in the Stock Library after this window "
                                            "read it: notes. Do you want to replace it with this window's study? "
                                            "Cancel leaves the Stock Library's as it is."});
        QVERIFY(second->TextHasChanged);
        QCOMPARE(f.value("SELECT Notes FROM Stocks"), QString("The first window''s note."));
        first.reset();
        second.reset();
        std::unique_ptr<ssWindow> reopened(openFromList(f.stocks(), 0));
        QCOMPARE(reopened->efNotes()->Text(), QString("The first window's note."));
    }

    // Two windows on one row, each with a price typed into Current Price: the second's save,
    // whether it asks first (the first also saved a note) or not, stores the price it shows,
    // as typed, and its field still shows it. A window where no price was typed keeps the
    // price the other window stored.
    void typedPriceIsSavedAsTyped_data() {
        QTest::addColumn<bool>("note");          // the first window saves a note too
        QTest::addColumn<QString>("secondTypes");
        QTest::addColumn<QString>("stored");
        QTest::newRow("asked, Replace") << true << "22.02" << "22.02";
        QTest::newRow("not asked") << false << "22.02" << "22.02";
        QTest::newRow("nothing typed in the second") << false << "" << "11.01";
    }
    void typedPriceIsSavedAsTyped() {
        QFETCH(bool, note);
        QFETCH(QString, secondTypes);
        QFETCH(QString, stored);
        QTemporaryDir dir;
        LibraryFixture f;
        Dialogs dialogs;
        importSteadyGrower(f, dialogs, dir);
        std::unique_ptr<ssWindow> first(openFromList(f.stocks(), 0)), second(openFromList(f.stocks(), 0));
        QVERIFY(first && second);
        auto typePrice = [](ssWindow* w, const QString& price) { typeFigure(w, 0, w->efCurrentPrice(), price); };
        typePrice(first.get(), "11.01");
        if (note) typeInto(first.get(), first->efNotes(), "The first window's note.");
        first->_SaveToLibrary_Action();
        QCOMPARE(f.value("SELECT Price FROM Stocks"), QString("11.01"));
        if (!secondTypes.isEmpty()) typePrice(second.get(), secondTypes);
        else typeInto(second.get(), second->efNotes(), "The second window's note.");
        dialogs.answer = "Replace";
        second->_SaveToLibrary_Action();
        QCOMPARE(dialogs.shown.size(), note ? 1 : 0);
        QVERIFY(!second->TextHasChanged);
        QCOMPARE(f.value("SELECT Price FROM Stocks"), stored);
        QCOMPARE(ssg::Line(ssg::Parse(f.value("SELECT SSG FROM Stocks")), 91), stored);
        QCOMPARE(second->efCurrentPrice()->Text(), stored);
        first.reset();
        second.reset();
        std::unique_ptr<ssWindow> reopened(openFromList(f.stocks(), 0));
        QCOMPARE(reopened->efCurrentPrice()->Text(), stored);
    }

    // Two windows on one row (or on one holding of it): the second takes a quote (its price,
    // 52-week range and date) and saves, then the first saves a note of its own. The quote is
    // never named as the study's changed figures; whatever the first window saves with it (a
    // figure too) and whatever the answer to a question about the second one's figure, the
    // row, the first window and a window opened afresh hold the quote whole, never its price
    // beside an older range.
    void quoteTravelsWhole_data() {
        QTest::addColumn<bool>("holding");        // both windows opened from a holding of the stock
        QTest::addColumn<bool>("firstFigure");    // the first window saves an average high P/E too
        QTest::addColumn<bool>("secondFigure");   // so does the second, with its quote
        QTest::addColumn<QString>("answer");      // to the first window's question; none: nothing asked
        QTest::newRow("first saves a note") << false << false << false << "";
        QTest::newRow("first saves a note and a figure") << false << true << false << "";
        QTest::newRow("second saved a figure too, Replace") << false << false << true << "Replace";
        QTest::newRow("second saved a figure too, Cancel") << false << false << true << "Cancel";
        QTest::newRow("holding, first saves a note") << true << false << false << "";
    }
    void quoteTravelsWhole() {
        QFETCH(bool, holding);
        QFETCH(bool, firstFigure);
        QFETCH(bool, secondFigure);
        QFETCH(QString, answer);
        TestHttpServer server;
        HostsOnServer hosts(server.url());
        server.setAnswer("/d/quotes.csv", QByteArray("33.33,28.50,40.00,\"12/1/2026\"\r\n"), 200, "text/csv");
        QTemporaryDir dir;
        LibraryFixture f;
        Dialogs dialogs;
        importSteadyGrower(f, dialogs, dir);
        QCOMPARE(f.value("SELECT Price || ' ' || PriceDate FROM Stocks"), QString("118.42 4/19/2024"));
        ListBox* list = f.stocks();
        if (holding) {
            f.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) VALUES "
                   "(10, 'HBRI', 'Harbor', '100', '50', '118.42', '4/19/2024', '" + f.value("SELECT ID FROM Stocks") + "')");
            f.exec("INSERT INTO InvestList VALUES (1, 'Retirement', '10')");
            app()->ConnectToDB();
            f.side()->SetSelectedIndex(f.rowOf("Retirement"));
            list = f.holdings();
        }
        std::unique_ptr<ssWindow> first(openFromList(list, 0)), second(openFromList(list, 0));
        QVERIFY(first && second);
        QCOMPARE(first->Row.lbinvestID(), QString(holding ? "10" : ""));
        QCOMPARE(first->efYearHigh()->Text() + " " + first->efYearLow()->Text(), QString("126.80 94.15"));

        second->ARBtoolbar1()->Press("QuoteButton");
        QTRY_COMPARE(second->efQuoteDate()->Text(), QString("12/01/2026"));
        if (secondFigure) typeFigure(second.get(), 2, second->efAveHighPE(), "30.0");
        second->_SaveToLibrary_Action();
        QCOMPARE(dialogs.shown, QStringList());
        const QString rowQuery = "SELECT Price || ' ' || PriceDate || '|' || SSG || '|' || Notes FROM Stocks";
        const QString secondsRow = f.value(rowQuery);

        typeInto(first.get(), first->efNotes(), "The first window's note.");
        if (firstFigure) typeFigure(first.get(), 2, first->efAveHighPE(), "27.5");
        dialogs.answer = answer.isEmpty() ? "Cancel" : answer;   // were anything asked, nothing would be stored
        first->_SaveToLibrary_Action();
        if (answer.isEmpty())
            QCOMPARE(dialogs.shown, QStringList());
        else
            QCOMPARE(dialogs.shown, QStringList{"Harbor Instruments Inc was changed in the Stock Library after this "
                                                "window read it: average high P/E 30.0 (was 23.0) and forecast high "
                                                "price 132.0 (was 101.2). Do you want to replace it with this "
                                                "window's study? Cancel leaves the Stock Library's as it is."});
        if (answer == "Cancel") {
            QCOMPARE(f.value(rowQuery), secondsRow);
            QVERIFY(first->TextHasChanged);
        } else {
            QVERIFY(!first->TextHasChanged);
            QCOMPARE(f.value("SELECT Notes FROM Stocks"), QString("The first window''s note."));
            QCOMPARE(ssg::Line(ssg::Parse(f.value("SELECT SSG FROM Stocks")), 111),
                     QString(firstFigure ? "27.5" : "23.0"));
            // The first window shows what it stored: the quote, whole.
            QCOMPARE(first->efCurrentPrice()->Text() + " " + first->efYearHigh()->Text() + " " +
                         first->efYearLow()->Text() + " " + first->efQuoteDate()->Text(),
                     QString("33.33 40.00 28.50 12/01/2026"));
        }
        const QStringList stored = ssg::Parse(f.value("SELECT SSG FROM Stocks"));
        QCOMPARE(f.value("SELECT Price || ' ' || PriceDate FROM Stocks") + " " + stored[91] + " " + stored[96] + " " +
                     stored[97],
                 QString("33.33 12/01/2026 33.33 40.00 28.50"));
        if (holding) QCOMPARE(f.value("SELECT Price || ' ' || PriceDate FROM Investments"), QString("33.33 12/01/2026"));
        first.reset();
        second.reset();
        std::unique_ptr<ssWindow> reopened(openFromList(list, 0));
        QVERIFY(reopened);
        QCOMPARE(reopened->efCurrentPrice()->Text() + " " + reopened->efYearHigh()->Text() + " " +
                     reopened->efYearLow()->Text() + " " + reopened->efQuoteDate()->Text(),
                 QString("33.33 40.00 28.50 12/01/2026"));
    }

    // A row whose study an older version saved (its version stamp and the figures it worked
    // out are that version's): after a first window saves only a note, the second window's
    // question names the notes alone, not the lines every save writes anew.
    void saveQuestionNamesOnlyWhatChanged() {
        QTemporaryDir dir;
        LibraryFixture f;
        Dialogs dialogs;
        importSteadyGrower(f, dialogs, dir);
        QStringList older = ssg::Parse(f.value("SELECT SSG FROM Stocks"));
        older[243] = "ARB 2.4.1";
        older[131] = "9.87";
        older[143] = "6.54";
        {
            QSqlQuery q(app()->StocksDB);
            q.prepare("UPDATE Stocks SET SSG = ?");
            q.addBindValue(ssg::Join(older));
            QVERIFY(q.exec());
        }
        std::unique_ptr<ssWindow> first(openFromList(f.stocks(), 0)), second(openFromList(f.stocks(), 0));
        QVERIFY(first && second);
        typeInto(first.get(), first->efNotes(), "The first window's note.");
        first->_SaveToLibrary_Action();
        QVERIFY(ssg::Parse(f.value("SELECT SSG FROM Stocks"))[243] != "ARB 2.4.1");
        typeInto(second.get(), second->efDescription(), "The second window's description.");
        dialogs.answer = "Cancel";
        second->_SaveToLibrary_Action();
        QCOMPARE(dialogs.shown, QStringList{"Harbor Instruments Inc was changed in the Stock Library after this window "
                                            "read it: notes. Do you want to replace it with this window's study? "
                                            "Cancel leaves the Stock Library's as it is."});
    }

    // A window that took in another stock's study (Fetch SSG of another ticker, or free data
    // of one) belongs to no row, holding or file any more: its save adds the new stock's row,
    // once, and leaves the first stock's row, its holding and its file as they were.
    void windowOfAnotherStockLeavesItsRow_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("fetch");
        QTest::newRow("library row, Fetch SSG") << "row" << "Fetch SSG";
        QTest::newRow("holding, Fetch SSG") << "holding" << "Fetch SSG";
        QTest::newRow("file, Fetch SSG") << "file" << "Fetch SSG";
        QTest::newRow("library row, free data") << "row" << "free data";
    }
    void windowOfAnotherStockLeavesItsRow() {
        QFETCH(QString, from);
        QFETCH(QString, fetch);
        TestHttpServer server;
        HostsOnServer hosts(server.url());
        QTemporaryDir dir;
        LibraryFixture f;
        LibraryWindow* lib = f.start();
        useService();
        Dialogs dialogs;
        QStringList first = fixtureLines("steady-grower.ssg");
        first[237 - 1] = "A04";
        const QString firstFile = dir.filePath("A04.ssg");
        apptest::writeBytes(firstFile, first.join("\r\n").toUtf8());
        dialogs.path = firstFile;
        QVERIFY(lib->_ImportSSG_Action());
        const QString id = f.value("SELECT ID FROM Stocks");
        f.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
               "VALUES (10, 'A04', 'Harbor', '100', '50', '118.42', '4/19/2024', '" + id + "')");
        f.exec("INSERT INTO InvestList VALUES (1, 'Retirement', '10')");
        app()->ConnectToDB();
        lib = f.win();

        std::unique_ptr<ssWindow> w;
        if (from == "row") {
            w.reset(openFromList(f.stocks(), 0));
        } else if (from == "holding") {
            f.side()->SetSelectedIndex(f.rowOf("Retirement"));
            w.reset(openFromList(f.holdings(), 0));
            QCOMPARE(w ? w->Row.lbinvestID() : QString(), QString("10"));
        } else {
            w.reset(newWindowFrom([&] { app()->Event_OpenDocument(firstFile); }));
        }
        QVERIFY(w);
        typeInto(w.get(), w->efNotes(), "A04's notes, typed.");
        const QString rowBefore = row(f, "A04"), holdingBefore = f.value("SELECT * FROM Investments");
        const QByteArray fileBefore = readBytes(firstFile);

        server.setAnswer("/d/quotes.csv", QByteArray(), 404);
        QString ticker = "A05";
        if (fetch == "Fetch SSG") {
            QStringList other = fixtureLines("rough.ssg");
            other[237 - 1] = "A05";
            server.setAnswer("/ssgfile", other.join("\r\n").toUtf8());
            typeTicker(w.get(), "A05");
            w->pbFetchSSG()->Push();
            QTRY_COMPARE(w->ssgdata[236], other[236 - 1]);
        } else {
            ticker = "XYZ";
            app()->DataService = "Free";
            app()->FreeData = true;
            serveFreePages(server);
            typeTicker(w.get(), "XYZ");
            w->pbFreeData()->Push();
            QTRY_VERIFY(w->FreeDataPending.isEmpty());
            QCOMPARE(w->ssgdata[236], QString("Xyz Widgets Inc"));
        }
        dialogs.shown.clear();
        dialogs.answer = "Cancel";   // were anything asked, nothing would be stored
        w->_SaveToLibrary_Action();
        QCOMPARE(dialogs.shown, QStringList());
        QVERIFY(!w->TextHasChanged);
        QCOMPARE(f.value("SELECT count(*) FROM Stocks WHERE StockTicker = '" + ticker + "'"), QString("1"));
        QCOMPARE(row(f, "A04"), rowBefore);
        QCOMPARE(f.value("SELECT * FROM Investments"), holdingBefore);
        // Saved again: the new row, not another one.
        typeInto(w.get(), w->efNotes(), "The new stock's notes.");
        w->_SaveToLibrary_Action();
        QCOMPARE(f.value("SELECT count(*) FROM Stocks WHERE StockTicker = '" + ticker + "'"), QString("1"));
        QCOMPARE(f.value("SELECT Notes FROM Stocks WHERE StockTicker = '" + ticker + "'"), QString("The new stock''s notes."));
        QCOMPARE(f.value("SELECT count(*) FROM Stocks"), QString("2"));
        // Exported, it asks for a file of its own.
        const int asked = dialogs.fileDialogs;
        dialogs.path = dir.filePath("new.ssg");
        w->_FileExportSSG_Action();
        QCOMPARE(dialogs.fileDialogs, asked + 1);
        QCOMPARE(readBytes(firstFile), fileBefore);
        QVERIFY(readBytes(dir.filePath("new.ssg")).contains(ticker.toUtf8()));
    }

    // An export over a study's file (Export .ssg and Export As from its window, Export .ssg
    // of its library row, a library file of the row) on a disk without room for it, none at
    // all or its first 4 KB: the file stays byte for byte with nothing left beside it, the
    // user is told as for any file that cannot be written, and the window keeps its changes
    // and its mark, so that closing it asks. With room again the same export writes it whole.
    void exportOnFullDiskKeepsTheFile_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<qint64>("room");
        for (const char* from : {"Export .ssg", "Export As", "library row", "library file"})
            for (qint64 room : {0, 4096}) QTest::addRow("%s, %lld bytes free", from, room) << from << room;
    }
    void exportOnFullDiskKeepsTheFile() {
        QFETCH(QString, from);
        QFETCH(qint64, room);
        arbelotest::FullDisk disk;
        LibraryFixture f;
        LibraryWindow* lib = f.start();
        Dialogs dialogs;
        // A study larger than the room left: its description runs to 5 KB.
        QStringList lines = fixtureLines("steady-grower.ssg");
        lines[250 - 1] = QString("Harbor Instruments makes gauges. ").repeated(160);
        const QString ssgFile = disk.file("doc.ssg", lines.join("\r\n").toUtf8());
        dialogs.path = ssgFile;
        QVERIFY(lib->_ImportSSG_Action());
        const QString path = from == "library file" ? disk.file("doc.rsd") : ssgFile;
        if (from == "library file") {
            f.stocks()->SetCellCheck(0, 0, true);
            dialogs.path = path;
            lib->ExportDatabase();
            QVERIFY(QFileInfo(path).size() > 4096);
        }
        const QByteArray old = readBytes(path);
        std::unique_ptr<ssWindow> w;
        const bool window = from.startsWith("Export");
        if (window) {
            w.reset(newWindowFrom([&] { app()->Event_OpenDocument(path); }));
            QVERIFY(w);
            typeInto(w.get(), w->efNotes(), "Sold half in May.");
        } else {
            f.exec("UPDATE Stocks SET Notes = 'Sold half in May.'");
        }
        const auto exportIt = [&] {
            dialogs.path = path;
            dialogs.shown.clear();
            const int asked = dialogs.fileDialogs;
            if (from == "Export .ssg") w->_FileExportSSG_Action();
            else if (from == "Export As") w->_FileSaveAs_Action();
            else if (from == "library row") lib->_FileExportSSG_Action();
            else lib->ExportDatabase();
            QCOMPARE(dialogs.fileDialogs, asked + (from == "Export .ssg" ? 0 : 1));
        };

        QVERIFY(disk.Fill(room));
        exportIt();
        QCOMPARE(readBytes(path), old);
        const QStringList files = from == "library file" ? QStringList{"doc.rsd", "doc.ssg"} : QStringList{"doc.ssg"};
        QCOMPARE(disk.files(), files);
        // Each message names the file, the reason, and that the file is as it was.
        if (from == "library row") {
            QCOMPARE(dialogs.shown, QStringList{"The study could not be exported to \"doc.ssg\": " + disk.reason() +
                                                ". The file that was there is as it was."});
        } else if (from == "library file") {
            QCOMPARE(dialogs.shown, QStringList{"Database Error" + EndOfLine() + EndOfLine() +
                                                "There was an error when creating the database." + EndOfLine() +
                                                EndOfLine() + "\"doc.rsd\": the disk is full. The file that was there "
                                                              "is as it was."});
        } else {
            QCOMPARE(dialogs.shown, QStringList{"The file \"doc.ssg\" could not be written: " + disk.reason() +
                                                ". Your changes have not been saved to it."});
            QVERIFY(w->TextHasChanged);
            QCOMPARE(w->Title(), QString("*doc.ssg"));
            QCOMPARE(w->Document, path);
            dialogs.shown.clear();
            dialogs.answer = "Cancel";
            QVERIFY(!w->CloseWindow());
            QCOMPARE(dialogs.shown, QStringList{"Do you want to save changes to the Library?"});
            dialogs.answer.clear();
        }

        disk.Free();
        exportIt();
        QCOMPARE(dialogs.shown, QStringList());
        const QByteArray written = readBytes(path);
        if (from == "library file") {
            QCOMPARE(apptest::Peek(path).value("SELECT Notes FROM Stocks"), QString("Sold half in May."));
        } else {
            QCOMPARE(written.count("\r\n"), 537);
            QVERIFY(written.contains("\r\nSold half in May.\r\n"));
            QVERIFY(written.contains("Harbor Instruments makes gauges. Harbor"));
        }
        if (window) {
            QVERIFY(!w->TextHasChanged);
            QCOMPARE(w->Title(), QString("HBRI.ssg"));
        }
    }

    // The window's quote follows the newer price: after Fetch SSG of a data set dated 6/12,
    // a quote of 6/11 leaves the data set's price and date (and says so when the user asked
    // for it); one of the same day or later is taken. Saved, the row holds the price shown.
    void windowQuoteKeepsTheNewerPrice_data() {
        QTest::addColumn<QString>("quoteDate");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("priceDate");
        QTest::newRow("quote of the day before") << "6/11/2024" << "54.80" << "6/12/2024";
        QTest::newRow("quote of the same day") << "6/12/2024" << "51.25" << "06/12/2024";
        QTest::newRow("quote of the day after") << "6/13/2024" << "51.25" << "06/13/2024";
    }
    void windowQuoteKeepsTheNewerPrice() {
        QFETCH(QString, quoteDate);
        QFETCH(QString, price);
        QFETCH(QString, priceDate);
        TestHttpServer server;
        HostsOnServer hosts(server.url());
        LibraryFixture f;
        f.start();
        useService();
        Dialogs dialogs;
        QStringList set = fixtureLines("steady-grower.ssg");
        set[91 - 1] = "54.80";
        set[240 - 1] = "6/12/2024";
        server.setAnswer("/ssgfile", set.join("\r\n").toUtf8());
        const QByteArray quote = QString("51.25,40.10,60.20,\"%1\"\r\n").arg(quoteDate).toUtf8();
        server.setAnswer("/d/quotes.csv", quote, 200, "text/csv");
        std::unique_ptr<ssWindow> w(newWindowFrom([] { app()->_FileNew_Action(); }));
        QVERIFY(w);
        typeTicker(w.get(), "HBRI");
        auto quotesAsked = [&] {
            int n = 0;
            for (const TestHttpServer::Request& r : server.requests()) n += r.path == "/d/quotes.csv";
            return n;
        };
        w->pbFetchSSG()->Push();
        // The data set comes, then the quote the fetch asks for.
        QTRY_COMPARE(quotesAsked(), 1);
        QTRY_VERIFY(!w->HTTPquote()->IsBusy());
        QCOMPARE(dialogs.shown, QStringList());
        QCOMPARE(w->ssgdata[91], price);
        QCOMPARE(Val(w->efCurrentPrice()->Text()), Val(price));
        QCOMPARE(w->efQuoteDate()->Text(), priceDate);
        // Asked for with the toolbar's button, a quote that is not taken says why.
        w->ARBtoolbar1()->Press("QuoteButton");
        QTRY_COMPARE(quotesAsked(), 2);
        QTRY_VERIFY(!w->HTTPquote()->IsBusy());
        if (price == "54.80")
            QCOMPARE(dialogs.shown, QStringList{"The price shown, dated 6/12/2024, is newer than the quote received for "
                                                "HBRI, dated 06/11/2024. The price was not updated."});
        else
            QCOMPARE(dialogs.shown, QStringList());
        QCOMPARE(w->ssgdata[91], price);
        QCOMPARE(w->efQuoteDate()->Text(), priceDate);
        w->_SaveToLibrary_Action();
        QCOMPARE(f.value("SELECT Price || ' ' || PriceDate FROM Stocks"), price + " " + priceDate);
    }
};

ARBELO_TEST(TestTypedEntries)
#include "tst_typed_entries.moc"

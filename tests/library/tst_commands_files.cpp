// The library window's file commands: .ssg import (dialog and drop) and export, library
// file export and import, and printing the list on show.
#include "CommandFixture.h"
#include "FullDisk.h"
#include "HotJournal.h"
#include "LibraryFixture.h"
#include "LibraryFailure.h"
#include "ReadOnlyFolder.h"
#include "TestMain.h"

#include "analysis/SSGData.h"
#include "analysis/ssWindow.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Files.h"
#include "framework/Values.h"
#include "library/LibraryFiles.h"
#include "printing/ListBoxPrinter.h"
#include "Waiting.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <chrono>
#include <optional>
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace libtest;

namespace {
QByteArray readBytes(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Answers file dialogs with `path` and everything else with OK, keeping the messages.
QStringList* answerFiles(const QString& path) {
    static QStringList said;
    said.clear();
    SetDialogHook([path](const DialogRequest& r) {
        DialogReply reply;
        if (r.kind == "open" || r.kind == "save" || r.kind == "print")
            reply.path = path;
        else
            said << r.text;
        return reply;
    });
    return &said;
}

const char* const kColumns[] = {"StockTicker", "Name", "UpdateDate", "Price", "PriceDate", "SSG", "Projection",
                                "Description", "Notes", "HighPrice", "LowPrice", "Yield", "website"};

// The thirteen copied columns of a row, as text.
QStringList rowValues(const apptest::Peek& p, const QString& where) {
    QStringList out;
    for (const char* c : kColumns) out << p.value(QStringLiteral("SELECT %1 FROM Stocks WHERE %2").arg(c, where));
    return out;
}

// A stock with every column filled; its text's forecast high (line 151) is its row's.
void fullStock(LibraryFixture& f, int id, const QString& ticker) {
    const QString ssg = "line1\r\nline2\r\n" + QString("\r\n").repeated(148) + "15\r\n";
    f.exec(QStringLiteral("INSERT INTO Stocks VALUES (%1, '%2', 'Name of %2', '1/2/2024', '12.50', '1/3/2024', "
                          "'%3', '3', 'It''s %2', 'Notes %2', '15', '10', '1.5', 'http://x/%2')")
               .arg(id)
               .arg(ticker, ssg));
}
// The file an export replaces, as it was before: a library file of one stock, OLD, or a study.
void writeOldFile(const QString& path, bool libraryFile) {
    if (!libraryFile) {
        apptest::writeBytes(path, "old study\r\n");
        return;
    }
    apptest::Peek p(path);
    for (const QString& s : LibraryCreateStatements()) p.exec(s);
    p.exec("INSERT INTO Stocks (StockTicker, SSG) VALUES ('OLD', 'old study')");
}

// Whether the file at path is the old one, whole: a library file opened and read row by row.
void verifyOldFile(const QString& path, bool libraryFile) {
    QVERIFY2(QFileInfo(path).isFile(), "the file that was there is gone");
    if (!libraryFile) {
        QCOMPARE(readBytes(path), QByteArray("old study\r\n"));
        return;
    }
    apptest::Peek p(path);
    QCOMPARE(p.value("PRAGMA integrity_check"), QString("ok"));
    QCOMPARE(p.column("SELECT StockTicker || ' ' || SSG FROM Stocks"), QStringList{"OLD old study"});
}

// The library's export of stock 1 (arg 2 "library") or its study's export (else) to the file
// arg 1, from the library file arg 0, killed as its new file is complete, before it is in
// place.
const int exportChild = arbelotest::registerChild("exportKilledBeforeItsFileIsInPlace", [](const QStringList& args) {
    SetFileReplacementHook([](const QString&, const QString&) { ::raise(SIGKILL); });
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "library");
    db.setDatabaseName(args.value(0));
    if (!db.open()) return 1;
    if (args.value(2) != "library") {
        library::StoredStock stock;
        QSqlError err;
        if (!library::ReadStoredStock(db, 1, &stock, &err) || !stock.found) return 1;
        WriteTextFile(args.value(1), library::SSGFileText(stock));
        return 0;
    }
    QString why;
    library::ExportLibraryFile(db, args.value(1), {1}, &why);
    return 0;
});
}  // namespace

// Stocks T1 … Tn ("Company 1" …), each with a study, written by a connection of the test's.
static void addNumberedStocks(const QString& path, int n) {
    apptest::Peek p(path);
    for (int i = 1; i <= n; ++i)
        p.exec(QString("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG) VALUES "
                       "(%1, 'T%1', 'Company %1', '1/15/2024', '25.00', '1/15/2024', '%2')")
                   .arg(i)
                   .arg(makeSSG(QString("T%1").arg(i), QString("Company %1").arg(i))));
}

class TestLibraryFileCommands : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        SetDialogHook({});
        SetFileReplacementHook({});
    }

    void ssgImportThenExport_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("eol");
        const QString crlf = fixtureText("steady-grower.ssg");
        QStringList lines = crlf.split("\r\n");
        lines.removeLast();
        QTest::newRow("CR+LF") << crlf << "\r\n";
        QTest::newRow("LF") << lines.join('\n') + '\n' << "\n";
        QTest::newRow("CR") << lines.join('\r') + '\r' << "\r";
        QStringList short240 = lines.mid(0, 240);   // down to the ticker and date, the last line not ended
        QTest::newRow("240 lines, none ended") << short240.join("\r\n") << "\r\n";
        QStringList more = lines;
        for (int i = 538; i <= 600; ++i) more << QString("extra %1").arg(i);
        QTest::newRow("600 lines") << more.join("\r\n") + "\r\n" << "\r\n";
    }

    // Any line ends in, 537 CR+LF lines out, the lines themselves unchanged but for the
    // figures the study computes, which are those an analysis window shows for it.
    void ssgImportThenExport() {
        QFETCH(QString, text);
        QFETCH(QString, eol);
        QTemporaryDir dir;
        const QString in = dir.filePath("in.ssg"), out = dir.filePath("out.ssg");
        apptest::writeBytes(in, text.toUtf8());
        LibraryFixture f;
        f.addStock({1, "AAA", "First", "", "", {}});
        LibraryWindow* lib = f.start();
        const int before = app()->NumberofStocks;

        QStringList* said = answerFiles(in);
        QVERIFY(lib->_ImportSSG_Action());
        QVERIFY(said->isEmpty());
        QCOMPARE(app()->NumberofStocks, before + 1);
        QCOMPARE(f.stocks()->ListCount(), 2);
        const QString id = f.value("SELECT MAX(ID) FROM Stocks");
        const QStringList expected = text.split(eol);
        auto line = [&](int n) { return expected.value(n - 1); };
        const QStringList stored = ssg::Parse(f.value("SELECT SSG FROM Stocks WHERE ID = " + id));
        const QSet<int> computed{92, 95, 111, 112, 131, 132, 133, 140, 141, 143, 145, 150, 151, 197, 354};
        for (int n = 1; n <= 537; ++n)
            if (!computed.contains(n)) QCOMPARE(stored[n], line(n));
        {
            app()->streamin = text;
            ssWindow shown;
            shown.TabPanel1()->SetValue(2);
            QCOMPARE(stored[133], shown.stUpDown()->Text());
            QCOMPARE(stored[151], shown.efHighPrice()->Text());
            QCOMPARE(stored[141], shown.efProjEPS()->Text());
        }
        QCOMPARE(f.value("SELECT StockTicker FROM Stocks WHERE ID = " + id), line(237));
        QCOMPARE(f.value("SELECT Name FROM Stocks WHERE ID = " + id), line(236));
        QCOMPARE(f.value("SELECT UpdateDate FROM Stocks WHERE ID = " + id), line(240));
        QCOMPARE(f.value("SELECT PriceDate FROM Stocks WHERE ID = " + id), line(240));
        QCOMPARE(f.value("SELECT Price FROM Stocks WHERE ID = " + id), line(91));
        // No projection chosen yet: the empty text, not NULL.
        QCOMPARE(f.value("SELECT Projection IS NULL OR Projection <> '' FROM Stocks WHERE ID = " + id), QString("0"));

        // The highlighted row is exported.
        for (int r = 0; r < f.stocks()->ListCount(); ++r)
            if (f.stocks()->CellTag(r, 0).toString() == id) f.stocks()->SetListIndex(r);
        answerFiles(out);
        QVERIFY(lib->_FileExportSSG_Action());
        const QByteArray bytes = readBytes(out);
        QCOMPARE(bytes.count("\r\n"), 537);
        QCOMPARE(bytes.count('\r'), 537);
        QCOMPARE(bytes.count('\n'), 537);
        QVERIFY(bytes.endsWith("\r\n"));
        const QStringList written = QString::fromUtf8(bytes).split("\r\n");
        for (int n = 1; n <= 537; ++n) QCOMPARE(written[n - 1], stored[n]);
    }

    // No row highlighted: the first row of the list is exported; Cancel writes nothing.
    void ssgExportWithoutHighlight() {
        QTemporaryDir dir;
        LibraryFixture f;
        f.addStock({5, "BBB", "Second", "", "", {}});
        f.addStock({3, "AAA", "First", "", "", {}});
        LibraryWindow* lib = f.start();
        f.stocks()->SetCellCheck(1, 0, true);
        f.stocks()->SetListIndex(-1);
        answerFiles(QString());
        lib->_FileSaveAs_Action();
        QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
        answerFiles(dir.filePath("x.ssg"));
        lib->_FileSaveAs_Action();
        const QStringList lines = QString::fromUtf8(readBytes(dir.filePath("x.ssg"))).split("\r\n");
        QCOMPARE(lines.value(236), f.stocks()->Cell(0, 0));
        // A file that cannot be written is reported.
        QStringList* said = answerFiles(dir.filePath("no/such/folder/x.ssg"));
        lib->_FileSaveAs_Action();
        QCOMPARE(*said, QStringList{"The study could not be exported to \"x.ssg\": " + qt_error_string(ENOENT) +
                                    ". No file was made."});
    }

    // A file that cannot be read is reported and adds nothing; names with quotes are stored
    // as they are; of several dropped files only the first is imported.
    void ssgImportEdges() {
        QTemporaryDir dir;
        LibraryFixture f;
        LibraryWindow* lib = f.start();
        QStringList* said = answerFiles(dir.filePath("missing.ssg"));
        QVERIFY(lib->_ImportSSG_Action());
        const QString eol = EndOfLine();
        QCOMPARE(*said, QStringList{"Import Error" + eol + eol + "There was an error when opening the  file."});
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("0"));
        answerFiles(QString());
        QVERIFY(!lib->_ImportSSG_Action());

        const QString a = dir.filePath("a.ssg"), b = dir.filePath("b.ssg");
        apptest::writeBytes(a, makeSSG("ONL'); DROP TABLE Stocks; --", "O'Neil Co").toUtf8());
        apptest::writeBytes(b, makeSSG("BBB", "Bee").toUtf8());
        auto* mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
        QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(lib, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(300, 300), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(lib, &drop);
        delete mime;
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("1"));
        QCOMPARE(f.value("SELECT Name FROM Stocks"), QString("O'Neil Co"));
        QCOMPARE(f.value("SELECT StockTicker FROM Stocks"), QString("ONL'); DROP TABLE Stocks; --"));
        QCOMPARE(f.stocks()->ListCount(), 1);
        // Over the stock list, which takes drops of its own rows, a file still reaches the window.
        const QString c = dir.filePath("c.ssg");
        apptest::writeBytes(c, makeSSG("CCC", "Sea Corp").toUtf8());
        QMimeData over;
        over.setUrls({QUrl::fromLocalFile(c)});
        QWidget* vp = f.stocks()->viewport();
        QVERIFY(vp->acceptDrops());
        QDragEnterEvent enterList(QPoint(50, 50), Qt::CopyAction, &over, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &enterList);
        QVERIFY(enterList.isAccepted());
        QDropEvent dropList(QPointF(50, 50), Qt::CopyAction, &over, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &dropList);
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks WHERE StockTicker = 'CCC'"), QString("1"));
    }

    // Only a regular file that holds a study is imported; anything else (a pipe, binary
    // content, text without a line holding anything) is an import error and stores nothing,
    // by the menu command and by a drop alike.
    void importTakesOnlyStudyFiles_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("pipe") << "pipe";
        QTest::newRow("picture") << "picture";
        QTest::newRow("blank lines") << "blank";
    }
    void importTakesOnlyStudyFiles() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("x.ssg");
        struct Joined : std::thread {
            using std::thread::operator=;
            ~Joined() {
                if (joinable()) join();
            }
        } unblock;
        if (kind == "pipe") {
            QVERIFY(mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
            // Were the pipe opened for reading, this writer would end the wait with nothing.
            unblock = std::thread([p = QFile::encodeName(path)] {
                std::this_thread::sleep_for(std::chrono::seconds(1));
                const int fd = ::open(p.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) ::close(fd);
            });
        } else if (kind == "picture") {
            QImage img(8, 8, QImage::Format_RGB32);
            img.fill(Qt::red);
            QVERIFY(img.save(path, "PNG"));
        } else {
            apptest::writeBytes(path, QByteArray(" \r\n\t\r\n").repeated(300));
        }
        LibraryFixture f;
        LibraryWindow* lib = f.start();
        const QString eol = EndOfLine();
        const QStringList importError{"Import Error" + eol + eol + "There was an error when opening the  file."};
        QStringList* said = answerFiles(path);
        QVERIFY(lib->_ImportSSG_Action());
        QCOMPARE(*said, importError);
        said->clear();
        lib->Event_DropObject({path});
        QCOMPARE(*said, importError);
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("0"));
        QCOMPARE(f.stocks()->ListCount(), 0);
    }

    // A study that names neither company nor ticker (figures alone, or a new study exported
    // before anything was typed) is imported by the menu command and by a drop, as it stands.
    void importTakesStudyWithoutTickerOrName_data() {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("figures alone") << "prices-and-eps-only.ssg";
        QTest::newRow("zero average P/E") << "zero-average-pe.ssg";
    }
    void importTakesStudyWithoutTickerOrName() {
        QFETCH(QString, fixture);
        QFile source(arbelotest::dataPath(fixture));
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray bytes = source.readAll();
        QTemporaryDir dir;
        const QString path = dir.filePath(fixture);
        apptest::writeBytes(path, bytes);
        LibraryFixture f;
        LibraryWindow* lib = f.start();
        QStringList* said = answerFiles(path);
        QVERIFY(lib->_ImportSSG_Action());
        lib->Event_DropObject({path});
        QCOMPARE(*said, QStringList());
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks WHERE StockTicker = '' AND Name = ''"), QString("2"));
        QCOMPARE(f.stocks()->ListCount(), 2);
        const QStringList stored = ssg::Parse(f.value("SELECT SSG FROM Stocks"));
        const QStringList lines = ssg::Parse(QString::fromUtf8(bytes));
        for (int n = 1; n <= 90; ++n) QCOMPARE(stored[n], lines[n]);
    }

    void importedStudyKeepsItsName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("latin1");
        QTest::newRow("saved in Latin-1") << QString::fromUtf8("Société Générale") << true;
        // Longer than an entry field holds: the study is worked out in a window nobody sees.
        QTest::newRow("longer than a field") << QString(40000, QChar('N')) + QStringLiteral(" Inc.") << false;
    }

    // An imported study keeps every character of its name, stored and exported.
    void importedStudyKeepsItsName() {
        QFETCH(QString, name);
        QFETCH(bool, latin1);
        QTemporaryDir dir;
        const QString in = dir.filePath("sogn.ssg"), out = dir.filePath("out.ssg");
        const QString text = makeSSG("FR:GLE", name);
        apptest::writeBytes(in, latin1 ? text.toLatin1() : text.toUtf8());
        LibraryFixture f;
        LibraryWindow* lib = f.start();
        answerFiles(in);
        QVERIFY(lib->_ImportSSG_Action());
        QCOMPARE(f.value("SELECT Name FROM Stocks"), name);
        QCOMPARE(LibraryFixture::column(f.stocks(), 1), QStringList{name});
        answerFiles(out);
        lib->SaveSSGfile(f.value("SELECT ID FROM Stocks"));
        QString written;
        QVERIFY(ReadTextFile(out, written));
        QCOMPARE(written.split("\r\n").value(235), name);
    }

    // Export writes the checked stocks with new IDs in list order into a file that replaces
    // the one chosen; import appends them again with new IDs, every other column equal.
    void libraryFileRoundTrip() {
        QTemporaryDir dir;
        const QString file = dir.filePath("out.rsd");
        LibraryFixture f;
        fullStock(f, 9, "AAA");
        fullStock(f, 4, "BBB");
        fullStock(f, 7, "CCC");
        fullStock(f, 12, "DDD");
        f.exec("INSERT INTO PortfolioList VALUES (1, 'Growth', '9,4')");
        LibraryWindow* lib = f.start();
        ListBox* list = f.stocks();
        auto checkOnly = [&](const QStringList& tickers) {
            for (int r = 0; r < list->ListCount(); ++r) list->SetCellCheck(r, 0, tickers.contains(list->Cell(r, 0)));
        };
        checkOnly({"DDD"});
        QStringList* said = answerFiles(file);
        lib->ExportDatabase();
        checkOnly({"AAA", "BBB", "CCC"});
        lib->ExportDatabase();   // over the first export
        QVERIFY(said->isEmpty());
        {
            apptest::Peek out(file);
            QCOMPARE(out.column("SELECT StockTicker FROM Stocks ORDER BY ID"), (QStringList{"AAA", "BBB", "CCC"}));
            QCOMPARE(out.column("SELECT ID FROM Stocks ORDER BY ID"), (QStringList{"1", "2", "3"}));
            for (const char* t : {"PortfolioList", "Investments", "InvestList"})
                QCOMPARE(out.value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)), QString("0"));
            apptest::Peek lib2(apptest::docsFile("StockLibrary.rsd"));
            QCOMPARE(rowValues(out, "ID = 1"), rowValues(lib2, "ID = 9"));
            QCOMPARE(rowValues(out, "ID = 2"), rowValues(lib2, "ID = 4"));
            // A row of another program with no texts at all comes in as empty texts, listed.
            QVERIFY(out.exec("INSERT INTO Stocks (ID) VALUES (4)"));
        }

        lib->ImportDataBase();
        QVERIFY(said->isEmpty());
        QCOMPARE(app()->NumberofStocks, 8);
        QCOMPARE(list->ListCount(), 8);
        apptest::Peek libFile(apptest::docsFile("StockLibrary.rsd"));
        QCOMPARE(libFile.column("SELECT ID FROM Stocks WHERE StockTicker = 'AAA' ORDER BY ID"), (QStringList{"9", "13"}));
        QCOMPARE(rowValues(libFile, "ID = 13"), rowValues(libFile, "ID = 9"));
        QCOMPARE(rowValues(libFile, "ID = 15"), rowValues(libFile, "ID = 7"));
        QCOMPARE(libFile.value("SELECT IDlist FROM PortfolioList"), QString("9,4"));
        QCOMPARE(libFile.value("SELECT COUNT(*) FROM Stocks WHERE StockTicker IS NULL OR Name IS NULL OR SSG IS NULL "
                               "OR website IS NULL"),
                 QString("0"));
    }

    // Failures are reported, leave the library as it was, and never end the program.
    void libraryFileFailures() {
        QTemporaryDir dir;
        LibraryFixture f;
        fullStock(f, 1, "AAA");
        f.exec("INSERT INTO InvestList VALUES (1, 'Retirement', '')");
        LibraryWindow* lib = f.start();
        f.stocks()->SetCellCheck(0, 0, true);
        const QString eol = EndOfLine();

        QStringList* said = answerFiles(dir.filePath("no/such/folder/out.rsd"));
        lib->ExportDatabase();
        QCOMPARE(*said, QStringList{"Database Error" + eol + eol + "There was an error when creating the database." + eol +
                                    eol + "\"out.rsd\": " + qt_error_string(ENOENT) + ". No file was made."});
        QVERIFY(!app()->Failed());

        // The library itself chosen as the export's file stays the library.
        said = answerFiles(apptest::docsFile("StockLibrary.rsd"));
        lib->ExportDatabase();
        QCOMPARE(*said, QStringList{"Unable to export database" + eol + eol +
                                    "\"StockLibrary.rsd\": the chosen file is the library itself. The file that was "
                                    "there is as it was."});
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("1"));

        // With the holdings on show no stock is exported.
        f.side()->SetSelectedIndex(f.rowOf("Retirement"));
        said = answerFiles(dir.filePath("empty.rsd"));
        lib->ExportDatabase();
        QVERIFY(said->isEmpty());
        QCOMPARE(apptest::Peek(dir.filePath("empty.rsd")).value("SELECT COUNT(*) FROM Stocks"), QString("0"));
        f.side()->SetSelectedIndex(0);

        // A library file whose stocks lack a column, and a file that is no database.
        const QString old = dir.filePath("old.rsd");
        {
            apptest::Peek p(old);
            p.exec("CREATE TABLE Stocks (ID integer PRIMARY KEY, StockTicker varchar, Name varchar, UpdateDate varchar, "
                   "Price varchar, PriceDate varchar, SSG varchar, Projection varchar, Description varchar, "
                   "Notes varchar, HighPrice varchar, LowPrice varchar, Yield varchar)");
            p.exec("INSERT INTO Stocks (StockTicker) VALUES ('OLD')");
        }
        const QString text = dir.filePath("text.rsd");
        apptest::writeBytes(text, QByteArray("this is not a library file, just text\n").repeated(40));
        // Stocks as a view: a recursive one of a few bytes could yield rows without end.
        const QString view = dir.filePath("view.rsd");
        {
            apptest::Peek p(view);
            p.exec("CREATE VIEW Stocks AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3) "
                   "SELECT i AS ID, 'V' || i AS StockTicker, '' AS Name, '' AS UpdateDate, '' AS Price, '' AS PriceDate, "
                   "'' AS SSG, '' AS Projection, '' AS Description, '' AS Notes, '' AS HighPrice, '' AS LowPrice, "
                   "'' AS Yield, '' AS website FROM n");
        }
        // A library file with no Stocks table; one whose Stocks has two columns; one cut off
        // after its first pages.
        const QString noStocks = dir.filePath("nostocks.rsd");
        {
            apptest::Peek p(noStocks);
            p.exec("CREATE TABLE PortfolioList (ID integer PRIMARY KEY, PortfolioName varchar, IDlist varchar)");
        }
        const QString bare = dir.filePath("bare.rsd");
        {
            apptest::Peek p(bare);
            p.exec("CREATE TABLE Stocks (ID integer PRIMARY KEY, StockTicker varchar)");
            p.exec("INSERT INTO Stocks (StockTicker) VALUES ('BARE')");
        }
        const QString cut = dir.filePath("cut.rsd");
        {
            apptest::Peek p(cut);
            for (const QString& s : LibraryCreateStatements()) p.exec(s);
            for (int i = 0; i < 40; ++i)
                p.exec(QString("INSERT INTO Stocks (StockTicker, SSG) VALUES ('C%1', '%2')").arg(i).arg(QString(3000, 'x')));
        }
        QVERIFY(QFile::copy(cut, cut + ".whole"));
        {
            QFile file(cut);
            QVERIFY(file.size() > 40 * 3000);
            QVERIFY(file.resize(file.size() / 2));
        }
        // One whose first pages (its tables) read, and a page of stocks past them does not: the
        // copy into the library stops there, and the file, not the library, is at fault.
        const QString damaged = dir.filePath("damaged.rsd");
        QFile::copy(cut + ".whole", damaged);
        {
            QFile file(damaged);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek((file.size() / 2) / 4096 * 4096));
            file.write(QByteArray(4096, '\xff'));
        }
        // One this program may not read.
        const QString unreadable = dir.filePath("unreadable.rsd");
        QFile::copy(cut + ".whole", unreadable);
        arbelotest::UnreadableFile locked(unreadable);
        const QString twoEnds = eol + eol;
        auto file = [](const QString& path) { return "The file \"" + path + "\""; };
        QList<QPair<QString, QString>> refused = {
            {old, file(old) + " cannot be used: its Stocks table lacks the column website."},
            {bare, file(bare) + " cannot be used: its Stocks table lacks the columns Name, UpdateDate, Price, PriceDate, "
                                "SSG, Projection, Description, Notes, HighPrice, LowPrice, Yield and website."},
            {text, file(text) + " cannot be used: it is not a library database."},
            {view, file(view) + " has no Stocks table: it holds no library's stocks."},
            {noStocks, file(noStocks) + " has no Stocks table: it holds no library's stocks."},
            {cut, file(cut) + " cannot be used: it is damaged (part of it is missing or unreadable)."},
            {damaged, file(damaged) + " cannot be used: it is damaged (part of it is missing or unreadable)."},
            {dir.filePath("gone.rsd"), file(dir.filePath("gone.rsd")) + " cannot be found."},
        };
        if (locked.Holds())
            refused << QPair<QString, QString>{unreadable, file(unreadable) + " cannot be used: it could not be read (" +
                                                                qt_error_string(EACCES) + ")."};
        for (const auto& [path, why] : refused) {
            said = answerFiles(path);
            lib->ImportDataBase();
            QCOMPARE(*said, QStringList{"Unable to import database" + twoEnds + why + " Nothing was added to the Stock "
                                                                                       "Library."});
            QCOMPARE(app()->NumberofStocks, 1);
            QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("1"));
        }
        locked.Release();
        // A library that cannot be read is named as the one at fault, not the file exported to.
        for (const auto& [path, why] : {std::pair{text, QString("it is not a library database")},
                                        std::pair{cut, QString("it is damaged (part of it is missing or unreadable)")}}) {
            QSqlDatabase broken = QSqlDatabase::addDatabase("QSQLITE", "broken");
            broken.setDatabaseName(path);
            QString reason;
            QSqlError error;
            const QString out = dir.filePath("from-broken.rsd");
            const library::ExportStatus status = library::ExportLibraryFile(broken, out, {1, 30}, &reason, &error);
            broken = QSqlDatabase();
            QSqlDatabase::removeDatabase("broken");
            QCOMPARE(int(status), int(library::ExportStatus::Failed));
            QCOMPARE(reason, "the library \"" + QFileInfo(path).fileName() + "\" could not be read: " + why);
            QVERIFY(!QFile::exists(out));
        }
        // The library goes on working: the attachment is gone and an import succeeds.
        said = answerFiles(dir.filePath("empty.rsd"));
        lib->ImportDataBase();
        QVERIFY(said->isEmpty());
        fullStock(f, 2, "BBB");
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("2"));
    }

    // A library that fails is named in every box with why, and what was kept: one damaged past
    // its first pages, opened at the start; one that may not be written, on Save (the study
    // stays in its window) and Delete Stock.
    void libraryFailuresNameTheLibrary_data() {
        QTest::addColumn<QString>("fault");
        QTest::newRow("damaged past its header") << "damaged";
        QTest::newRow("read-only") << "read-only";
    }
    void libraryFailuresNameTheLibrary() {
        QFETCH(QString, fault);
        LibraryFixture f;
        const QString path = apptest::docsFile("StockLibrary.rsd");
        addNumberedStocks(path, 120);
        std::optional<arbelotest::HeldMode> readOnly;
        if (fault == "damaged") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.size() > 20 * 4096);
            QVERIFY(file.seek((file.size() / 2) / 4096 * 4096));
            file.write(QByteArray(3 * 4096, '\xff'));
        } else {
            readOnly.emplace(path, QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup,
                             std::initializer_list<int>{CAP_DAC_OVERRIDE});
            QFile probe(path);
            if (probe.open(QIODevice::ReadWrite)) QSKIP("this process may write any file");
        }
        QStringList said;
        SetDialogHook([&said](const DialogRequest& r) {
            said << r.text;
            return DialogReply{DialogAnswer::Yes, {}, 0};
        });
        const QString failed = arbelotest::libraryFailure(path);
        if (fault == "damaged") {
            f.start();
            QCOMPARE(said, QStringList{failed + "it is damaged (part of it is missing or unreadable). Nothing was changed." +
                                       arbelotest::kWrittenNoMore});
            QVERIFY(!app()->Failed());
            return;
        }
        const QString why = "it may not be written (" + qt_error_string(EACCES) + ")";
        LibraryWindow* lib = f.start();
        QCOMPARE(said, QStringList());
        std::unique_ptr<ssWindow> w(openFromList(f.stocks(), 0));
        QVERIFY(w);
        typeNote(w.get(), "Watch it");
        w->_SaveToLibrary_Action();
        QCOMPARE(said, QStringList{failed + why + ". " + arbelotest::kStudyKept});
        QVERIFY(w->TextHasChanged);
        said.clear();
        f.stocks()->SetCellCheck(0, 0, true);
        lib->DeleteStockCommand();
        QCOMPARE(said.size(), 2);
        QCOMPARE(said[1], failed + why + ". Nothing was changed.");
        QCOMPARE(f.stocks()->ListCount(), 120);
        // An import the library refuses names the file chosen as well as the library.
        QTemporaryDir dir;
        const QString chosen = dir.filePath("other.rsd");
        {
            apptest::Peek other(chosen);
            for (const QString& s : LibraryCreateStatements()) other.exec(s);
            other.exec("INSERT INTO Stocks (StockTicker, Name) VALUES ('CCC', 'Gamma')");
        }
        said.clear();
        SetDialogHook([&](const DialogRequest& r) {
            if (r.kind != "open") said << r.text;
            return DialogReply{DialogAnswer::OK, r.kind == "open" ? chosen : QString(), 0};
        });
        lib->ImportDataBase();
        const QString eol = EndOfLine();
        QCOMPARE(said, QStringList{"Unable to import database" + eol + eol + "The stocks of the file \"" +
                                   QDir::toNativeSeparators(chosen) + "\" could not be added to the Stock Library \"" +
                                   QDir::toNativeSeparators(QFileInfo(path).canonicalFilePath()) + "\": " + why +
                                   ". Nothing was added to the Stock Library."});
        readOnly.reset();
        QCOMPARE(apptest::Peek(path).value("SELECT COUNT(*) FROM Stocks"), QString("120"));
    }

    // A library found damaged at the start takes nothing more: a study's save, a library
    // file's import and a study file's import are each refused in one box that names the
    // library, why, and what the user may do; the file keeps every byte.
    void writesIntoADamagedLibraryAreRefused() {
        QTemporaryDir dir;
        LibraryFixture f;
        const QString path = apptest::docsFile("StockLibrary.rsd");
        addNumberedStocks(path, 120);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek((file.size() / 2) / 4096 * 4096));
            file.write(QByteArray(3 * 4096, '\xff'));
        }
        const QByteArray before = readBytes(path);
        const QString other = dir.filePath("five.rsd");
        {
            apptest::Peek p(other);
            for (const QString& s : LibraryCreateStatements()) p.exec(s);
            for (int i = 1; i <= 5; ++i)
                p.exec(QString("INSERT INTO Stocks (StockTicker, Name, SSG) VALUES ('F%1', 'Five %1', '%2')")
                           .arg(i)
                           .arg(makeSSG(QString("F%1").arg(i), QString("Five %1").arg(i))));
        }
        const QString damaged = arbelotest::libraryFailure(path) + "it is damaged (part of it is missing or unreadable). ";
        QStringList* said = answerFiles(other);
        LibraryWindow* lib = f.start();
        QCOMPARE(*said, QStringList{damaged + "Nothing was changed." + arbelotest::kWrittenNoMore});
        said->clear();
        {
            ssWindow study;
            study.RequestsOff = true;
            app()->streamin = makeSSG("NEWT", "Newt Co");
            study.OpenFile();
            app()->streamin.clear();
            study.SaveSSGtoLibrary();
            QCOMPARE(*said, QStringList{damaged + arbelotest::kStudyKept + arbelotest::kWrittenNoMore});
            QVERIFY(study.Row.FileID().isEmpty());   // no row of the library is the study's
        }
        said->clear();
        lib->ImportDataBase();
        QCOMPARE(*said, QStringList{damaged + "Nothing was done." + arbelotest::kWrittenNoMore});
        const QString study = dir.filePath("dial.ssg");
        apptest::writeBytes(study, makeSSG("DIAL", "Dial Corp").toUtf8());
        said = answerFiles(study);
        QVERIFY(lib->_ImportSSG_Action());
        QCOMPARE(*said, QStringList{damaged + "Nothing was done." + arbelotest::kWrittenNoMore});
        QVERIFY(readBytes(path) == before);
    }

    // An imported file is only read: a library in WAL mode, its newest stock still in the WAL
    // beside it, comes in whole, and the file and its WAL keep every byte.
    void importLeavesTheFileAsItWas() {
        QTemporaryDir dir;
        LibraryFixture f;
        fullStock(f, 1, "AAA");
        LibraryWindow* lib = f.start();
        const QString live = dir.filePath("live.rsd"), chosen = dir.filePath("other.rsd");
        {
            apptest::Peek p(live);
            QVERIFY(p.exec("PRAGMA journal_mode = WAL"));
            QVERIFY(p.exec("PRAGMA wal_autocheckpoint = 0"));
            for (const QString& s : LibraryCreateStatements()) QVERIFY(p.exec(s));
            QVERIFY(p.exec("INSERT INTO Stocks (StockTicker, Name, UpdateDate, Price, PriceDate, SSG, Projection, "
                           "Description, Notes, HighPrice, LowPrice, Yield, website) "
                           "VALUES ('WALL', 'Wall Co', '', '', '', '', '', '', '', '', '', '', '')"));
            QVERIFY(QFile::copy(live, chosen));
            QVERIFY(QFile::copy(live + "-wal", chosen + "-wal"));
        }
        const QByteArray fileBytes = readBytes(chosen), walBytes = readBytes(chosen + "-wal");
        QVERIFY(!walBytes.isEmpty());
        QStringList* said = answerFiles(chosen);
        lib->ImportDataBase();
        QVERIFY(said->isEmpty());
        QCOMPARE(f.value("SELECT Name FROM Stocks WHERE StockTicker = 'WALL'"), QString("Wall Co"));
        QCOMPARE(readBytes(chosen), fileBytes);
        QCOMPARE(readBytes(chosen + "-wal"), walBytes);
    }

    // A library file a write was cut short in (SQLite's journal left beside it) comes in whole,
    // the write rolled back as by any program that opens it and the journal gone; where its
    // folder cannot be written the box says so in words and nothing is added.
    void importRollsBackAWriteCutShort_data() {
        QTest::addColumn<bool>("folderWritable");
        QTest::newRow("its folder writable") << true;
        QTest::newRow("its folder not writable") << false;
    }
    void importRollsBackAWriteCutShort() {
        QFETCH(bool, folderWritable);
        QTemporaryDir dir;
        LibraryFixture f;
        fullStock(f, 1, "AAA");
        LibraryWindow* lib = f.start();
        const QString chosen = dir.filePath("cut #1 ?mode=ro.rsd");
        QString why;
        const QString saved = arbelotest::MakeLibraryCutShort(chosen, 120, &why);
        QVERIFY2(!saved.isEmpty(), qPrintable(why));
        std::optional<arbelotest::ReadOnlyFolder> readOnly;
        if (!folderWritable) {
            readOnly.emplace(dir.path());
            if (!readOnly->Holds()) QSKIP("This process may write into any folder.");
        }
        QStringList* said = answerFiles(chosen);
        lib->ImportDataBase();
        readOnly.reset();
        if (!folderWritable) {
            const QString eol = EndOfLine();
            QCOMPARE(*said, QStringList{"Unable to import database" + eol + eol + "The file \"" + chosen +
                                        "\" cannot be used: a write to it was cut short, and it cannot be set back "
                                        "because its folder cannot be written. Nothing was added to the Stock Library."});
            QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks"), QString("1"));
            said = answerFiles(chosen);
            lib->ImportDataBase();   // once the folder can be written
        }
        QVERIFY(said->isEmpty());
        QCOMPARE(app()->NumberofStocks, 121);
        QCOMPARE(arbelotest::StocksHeld(apptest::docsFile("StockLibrary.rsd"), 2), saved);
        QVERIFY(!QFileInfo::exists(chosen + "-journal"));
    }

    // An export over a file already there, the program killed between making the new file
    // and putting it in place: the chosen file is still the old one, whole.
    void exportKilledKeepsTheOldFile_data() {
        QTest::addColumn<bool>("libraryFile");
        QTest::newRow("library file") << true;
        QTest::newRow("a row's study") << false;
    }
    void exportKilledKeepsTheOldFile() {
        QFETCH(bool, libraryFile);
        QTemporaryDir dir;
        LibraryFixture f;
        fullStock(f, 1, "NEW");
        const QString target = dir.filePath(libraryFile ? "out.rsd" : "out.ssg");
        writeOldFile(target, libraryFile);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    arbelotest::childArguments("exportKilledBeforeItsFileIsInPlace",
                                               {apptest::docsFile("StockLibrary.rsd"), target,
                                                libraryFile ? "library" : "study"}));
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);   // killed where it was to be
        verifyOldFile(target, libraryFile);
    }

    // An export whose new file cannot take the old one's place (its rename fails) says why,
    // and that the file that was there is as it was only when it is: for the library file
    // and for a row's study, over a file, over one someone removed meanwhile, where there was
    // none, and over a folder.
    void exportThatCannotReplaceTellsWhatIsLeft_data() {
        QTest::addColumn<bool>("libraryFile");
        QTest::addColumn<QString>("before");   // "file", "none", "folder"
        QTest::addColumn<bool>("removedMeanwhile");
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("left");
        const QString missing = qt_error_string(ENOENT);
        for (bool libraryFile : {true, false}) {
            const char* kind = libraryFile ? "library file" : "a row's study";
            QTest::addRow("%s over a file", kind)
                << libraryFile << "file" << false << missing << "The file that was there is as it was.";
            QTest::addRow("%s over a file removed meanwhile", kind)
                << libraryFile << "file" << true << missing << "The file that was there is gone.";
            QTest::addRow("%s, no file before", kind) << libraryFile << "none" << false << missing << "No file was made.";
            QTest::addRow("%s over a folder", kind)
                << libraryFile << "folder" << false << "it is a folder" << "The file that was there is as it was.";
        }
    }
    void exportThatCannotReplaceTellsWhatIsLeft() {
        QFETCH(bool, libraryFile);
        QFETCH(QString, before);
        QFETCH(bool, removedMeanwhile);
        QFETCH(QString, why);
        QFETCH(QString, left);
        QTemporaryDir dir;
        LibraryFixture f;
        fullStock(f, 1, "NEW");
        LibraryWindow* lib = f.start();
        const QString name = libraryFile ? "out.rsd" : "out.ssg";
        const QString target = dir.filePath(name);
        if (before == "file") writeOldFile(target, libraryFile);
        if (before == "folder") QVERIFY(QDir(dir.path()).mkdir(name));
        // The rename finds no new file to put in place.
        SetFileReplacementHook([&](const QString& made, const QString& path) {
            QFile::remove(made);
            if (removedMeanwhile) QFile::remove(path);
        });
        QStringList* said = answerFiles(target);
        f.stocks()->SetCellCheck(0, 0, true);
        f.stocks()->SetListIndex(0);
        if (libraryFile) lib->ExportDatabase();
        else lib->_FileExportSSG_Action();
        SetFileReplacementHook({});
        const QString eol = EndOfLine();
        const QString said1 = libraryFile ? "Database Error" + eol + eol + "There was an error when creating the database." +
                                                eol + eol + "\"" + name + "\": " + why + ". " + left
                                          : "The study could not be exported to \"" + name + "\": " + why + ". " + left;
        QCOMPARE(*said, QStringList{said1});
        if (before == "file" && !removedMeanwhile) verifyOldFile(target, libraryFile);
        else if (before == "folder") QVERIFY(QFileInfo(target).isDir());
        else QVERIFY(!QFileInfo::exists(target));
        // Nothing of the attempt is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QFileInfo::exists(target) ? QStringList{name} : QStringList());
    }

    // An export over a file on a disk with no room for the new one: told once, the old file
    // whole in its place and nothing of the attempt beside it.
    void exportOnAFullDiskKeepsTheOldFile_data() {
        QTest::addColumn<bool>("libraryFile");
        QTest::newRow("library file") << true;
        QTest::newRow("a row's study") << false;
    }
    void exportOnAFullDiskKeepsTheOldFile() {
        QFETCH(bool, libraryFile);
        arbelotest::FullDisk disk;
        LibraryFixture f;
        fullStock(f, 1, "NEW");
        LibraryWindow* lib = f.start();
        const QString name = libraryFile ? "out.rsd" : "out.ssg";
        const QString target = disk.file(name);
        writeOldFile(target, libraryFile);
        QStringList* said = answerFiles(target);
        f.stocks()->SetCellCheck(0, 0, true);
        f.stocks()->SetListIndex(0);
        QVERIFY(disk.Fill(1024));
        if (libraryFile) lib->ExportDatabase();
        else lib->_FileExportSSG_Action();
        disk.Free();
        QCOMPARE(said->size(), 1);
        QVERIFY2(said->first().contains("The file that was there is as it was."), qPrintable(said->first()));
        verifyOldFile(target, libraryFile);
        QCOMPARE(disk.files(), QStringList{name});
    }

    // Print prints the list on show under its title.
    void printLibraryList() {
        QTemporaryDir dir;
        LibraryFixture f;
        f.addStock({1, "QQQX", "Printed Co", "", "", {}});
        LibraryWindow* lib = f.start();
        const QString pdf = dir.filePath("list.pdf");
        answerFiles(pdf);
        printListOnShow(lib);
        QProcess p;
        p.start("pdftotext", {pdf, "-"});
        QVERIFY(p.waitForFinished());
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(text.contains("Stock Library"), qPrintable(text));
        QVERIFY(text.contains("QQQX"));
        QVERIFY(text.contains("Printed Co"));
    }

    // A long list prints in steps, its progress on show. Cancel stops it midway: no file of
    // it is left, an older file where it was to go stays as it was, and the window is as it
    // was; the next print prints the whole list.
    void printCancelledMidway_data() {
        QTest::addColumn<bool>("older");
        QTest::newRow("no file there") << false;
        QTest::newRow("an older file there") << true;
    }
    void printCancelledMidway() {
        QFETCH(bool, older);
        QTemporaryDir dir;
        LibraryFixture f;
        f.exec("BEGIN");
        for (int i = 0; i < 200; ++i) f.addStock({i + 1, QString("P%1").arg(i, 3, 10, QChar('0')), "Printed Co", "", "", {}});
        f.exec("COMMIT");
        LibraryWindow* lib = f.start();
        lib->show();
        QVERIFY(arbelotest::waitExposed(lib));
        const QString pdf = dir.filePath("list.pdf");
        if (older) {
            QFile file(pdf);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("an older file");
        }
        QStringList* said = answerFiles(pdf);
        const QStringList before = LibraryFixture::column(f.stocks(), 0) + LibraryFixture::column(f.stocks(), 1);
        // A row a step until the user has cancelled, however quick the machine.
        struct RowAStep {
            int was = ListBoxPrinter::LibraryPrintRun::StepMs;
            RowAStep() { ListBoxPrinter::LibraryPrintRun::StepMs = 0; }
            ~RowAStep() { ListBoxPrinter::LibraryPrintRun::StepMs = was; }
        };
        std::optional<RowAStep> rowAStep(std::in_place);
        QVERIFY(lib->_FilePrintPage_Action());
        QPointer<ListBoxPrinter::LibraryPrintRun> run = lib->findChild<ListBoxPrinter::LibraryPrintRun*>();
        QVERIFY(run);
        QProgressDialog* progress = run->Progress();
        QVERIFY(progress && progress->isVisible());
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
        QVERIFY(run && run->RowsPrinted() > 1 && run->RowsPrinted() < 200);
        QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
        QTRY_VERIFY(!run);
        QTRY_VERIFY(!lib->findChild<QProgressDialog*>());
        rowAStep.reset();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), older ? QStringList{"list.pdf"} : QStringList());
        if (older) {
            QFile file(pdf);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("an older file"));
        }
        QCOMPARE(*said, QStringList());
        QCOMPARE(LibraryFixture::column(f.stocks(), 0) + LibraryFixture::column(f.stocks(), 1), before);

        QVERIFY(lib->_FilePrintPage_Action());
        QTRY_VERIFY(!lib->findChild<ListBoxPrinter::LibraryPrintRun*>());
        QProcess p;
        p.start("pdftotext", {pdf, "-"});
        QVERIFY(p.waitForFinished());
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY(text.contains("P000") && text.contains("P199"));
    }
};

ARBELO_TEST(TestLibraryFileCommands)
#include "tst_commands_files.moc"

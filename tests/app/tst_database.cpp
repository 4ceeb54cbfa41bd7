// The stock library and the symbol list: creation, repairs, additions, errors, look-up.

#include "AppFixture.h"
#include "HotJournal.h"
#include "LibraryFailure.h"
#include "LibraryLock.h"
#include "ReadOnlyFolder.h"
#include "StoppedRead.h"
#include "TestMain.h"
#include "analysis/SymbolLookup.h"
#include "analysis/ssWindow.h"
#include "app/Database.h"
#include "framework/Dialogs.h"
#include "framework/ListBox.h"
#include "Waiting.h"

#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlError>
#include <QtTest>
#include <QTemporaryFile>
#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <memory>
#include <optional>
#include <vector>

using namespace apptest;

namespace {
// A library file as older releases and the export wrote it: no website column and
// date-typed date columns, with keys that are not 1, 2, 3.
void writeOldLibrary(const QString& path) {
    Peek p(path);
    p.exec("create table Stocks (ID integer NOT NULL PRIMARY KEY, StockTicker varchar, Name varchar, UpdateDate date, "
           "Price varchar, PriceDate date, SSG varchar, Projection varchar, Description varchar, Notes varchar, "
           "HighPrice varchar, LowPrice varchar, Yield varchar)");
    p.exec("create table PortfolioList (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, IDlist varchar)");
    p.exec("create table Investments (ID integer NOT NULL PRIMARY KEY, StockTicker varchar, Name varchar, "
           "Shares varchar, Cost varchar, Price varchar, PriceDate date, SSGid varchar)");
    p.exec("create table InvestList (ID integer NOT NULL PRIMARY KEY, PortfolioName varchar, IDlist varchar)");
    p.exec("insert into Stocks values (3, 'KO', 'The Coca-Cola Company', '12/31/2023', '59.10', '1/5/2024', 'ssg1', "
           "'0', 'Drinks', 'Note with O''Brien', '80', '50', '0.031')");
    p.exec("insert into Stocks values (7, 'PG', 'Procter', '6/30/2023', '150', '1/5/2024', 'ssg2', '1', '', '', "
           "'', '', '')");
    p.exec("insert into Investments values (4, 'KO', 'The Coca-Cola Company', '100', '41.5', '59.10', '1/5/2024', '3')");
    p.exec("insert into PortfolioList values (2, 'Dividends', '3,7')");
}

// SQLite keeps a statement as given apart from its first two words.
QStringList schema(const Peek& p, const QString& where) {
    QStringList out = p.column("select sql from sqlite_master where " + where);
    for (QString& s : out) s.replace(0, QString("CREATE TABLE").size(), "create table");
    return out;
}

QStringList typesOf(const Peek& p, const QString& table) {
    QStringList out;
    QSqlQuery q(p.db());
    q.exec("PRAGMA table_info('" + table + "')");
    while (q.next()) out << q.value(1).toString() + ":" + q.value(2).toString();
    return out;
}
// A whole symbol list in Documents, with the rows given: a start writes nothing of it.
bool writeSymbolList(const QString& rows) {
    Peek symbols(docsFile("StockSymbols.rsd"));
    return symbols.exec(QString::fromLatin1(kCreateSymbolsList)) &&
           symbols.exec("insert into SymbolsList values " + rows);
}

// A child's program runs in the test's home folder, not in a throw-away one of its own.
void useHome(const QString& home) {
    QDir(arbelotest::homePath()).removeRecursively();   // this run's own home is not used
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
    qputenv("XDG_CACHE_HOME", (home + "/.cache").toUtf8());
}

// The program as the user starts it with the home folder given (its default library
// unusable), going on with a new library: the box's new one beside it, or the place given
// for one. Killed at the step given that changes a file, counted from the start's connection.
const int newLibraryChild = arbelotest::registerChild("newLibraryKilledAtStep", [](const QStringList& args) {
    const QString home = args.value(0), chosen = args.value(2);
    useHome(home);
    const auto arm = reinterpret_cast<void (*)(long)>(dlsym(RTLD_DEFAULT, "arbelo_kill_at_step"));
    if (!arm) return 3;
    FreshApp a(true);
    a->ReadPreferences();
    SetDialogHook([chosen](const DialogRequest& r) {
        if (r.kind == "open or new") return DialogReply{DialogAnswer::OK, chosen, 0};
        const QString answer = chosen.isEmpty() ? "Start with New Library" : "Choose Library...";
        return DialogReply{DialogAnswer::OK, {}, int(r.buttons.indexOf(answer))};
    });
    arm(args.value(1).toLong());
    a->ConnectToDB();
    arm(0);
    return a->Failed() ? 1 : 0;
});

// The program, with the home folder given, midway through its own hidden files: a save
// beside the preferences, in Documents, beside the library in the folder given and in a
// folder "other" beside that one, a library being made beside the library (SQLite's journal
// beside it) and a probe whether the folder takes a file.
// "stop": killed there, as a run stopped midway. "hold": a copy still running, that finishes
// its saves once told to go on and says whether they were put in place.
const int midwayChild = arbelotest::registerChild("midwayBesideLibrary", [](const QStringList& args) {
    const QString home = args.value(0), folder = args.value(1), how = args.value(2);
    useHome(home);
    std::vector<std::unique_ptr<FileReplacement>> saves;
    for (const QString& dir : {PreferencesFolder(), DocumentsFolder(), folder, folder + "/../other"}) {
        saves.push_back(std::make_unique<FileReplacement>(QDir(dir).filePath("saved by " + how)));
        QString why;
        if (!saves.back()->Create(&why)) return 3;
    }
    const QString making = OwnHiddenPath(folder, kMakingTail);
    for (const QString& f : {making, making + "-journal"}) writeBytes(f, "being made");
    QTemporaryFile probe(OwnHiddenPath(folder, kProbeTail));
    probe.setAutoRemove(false);
    if (!probe.open() || probe.fileName().isEmpty()) return 3;   // named: an unnamed one leaves nothing
    if (how == "stop") ::raise(SIGKILL);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    char told[8];
    if (!std::fgets(told, sizeof told, stdin)) return 4;
    for (const auto& save : saves) {
        writeBytes(save->Made(), how.toUtf8());
        QString why;
        if (!save->Commit(&why)) return 5;
    }
    for (const QString& f : {making, making + "-journal", probe.fileName()}) QFile::remove(f);
    return 0;
});

// The program as the user starts it with the home folder given, writing into the folder
// given, which is neither the preferences folder, Documents nor the library's: "export"
// exports the library's stocks there (Export Database), "save" saves a new study there
// (Save As). Killed at the step given that changes a file, counted from the command.
const int elsewhereChild = arbelotest::registerChild("killedWritingElsewhere", [](const QStringList& args) {
    const QString home = args.value(0), what = args.value(2), target = args.value(3);
    useHome(home);
    const auto arm = reinterpret_cast<void (*)(long)>(dlsym(RTLD_DEFAULT, "arbelo_kill_at_step"));
    if (!arm) return 3;
    FreshApp a(true);
    a->ConnectToDB();
    if (a->Failed() || !a->L) return 3;
    SetDialogHook([target](const DialogRequest& r) {
        DialogReply reply = arbelotest::defaultDialogReply(r);
        if (r.kind == "save") reply.path = target;
        return reply;
    });
    ssWindow* study = nullptr;
    if (what == "export") {
        a->L->StockLibrary()->SetCellCheck(0, 0, true);
    } else {
        a->_FileNew_Action();
        study = qobject_cast<ssWindow*>(qobject_cast<WindowMenuItem*>(WindowMenu()->Item(1))->BoundWindow());
        if (!study) return 3;
    }
    arm(args.value(1).toLong());
    if (study) study->SaveFile(true);
    else a->L->ExportDatabase();
    arm(0);
    return QFileInfo(target).isFile() ? 0 : 1;
});

// The program, with the home folder given, saving into folders 0 to 100 of the folder
// given: the save into folder 0 is midway when it is killed, those into the others done.
const int manyFoldersChild = arbelotest::registerChild("killedAfterManyFolders", [](const QStringList& args) {
    const QString home = args.value(0), base = args.value(1);
    useHome(home);
    FileReplacement midway(base + "/0/saved");
    QString why;
    if (!midway.Create(&why)) return 3;
    for (int i = 1; i <= 100; ++i) {
        QDir().mkpath(base + "/" + QString::number(i));
        if (!WriteTextFile(base + "/" + QString::number(i) + "/saved", "done")) return 3;
    }
    ::raise(SIGKILL);
    return 0;
});

// The program started with the home folder given, and ended as the user quits it.
const int startChild = arbelotest::registerChild("startedAndEnded", [](const QStringList& args) {
    useHome(args.value(0));
    FreshApp a(true);
    a->ConnectToDB();
    return a->Failed() ? 1 : 0;
});

}  // namespace

class TestDatabase : public QObject {
    Q_OBJECT
private slots:
    void firstStartCreatesBothFiles() {
        FreshApp a;
        a->Event_Open();
        QVERIFY(QFile::exists(docsFile("StockLibrary.rsd")));
        QVERIFY(QFile::exists(docsFile("StockSymbols.rsd")));
        QCOMPARE(a->NumberofStocks, 0);
        QVERIFY(a->L && a->L->isVisible());
        QCOMPARE(a->L->objectName(), QString("LibraryWindow"));
        QCOMPARE(WindowMenu()->Count(), 1);
        QCOMPARE(WindowMenu()->Item(0)->Text(), QString("Stock Analysis Library"));

        Peek lib(docsFile("StockLibrary.rsd"));
        QCOMPARE(schema(lib, "type='table' order by rowid"),
                 LibraryCreateStatements());
        Peek sym(docsFile("StockSymbols.rsd"));
        QCOMPARE(schema(sym, "type='table'"),
                 QStringList{QString::fromLatin1(kCreateSymbolsList)});
        // One row per record, in text order; the apostrophe stored doubled.
        const QStringList records = symbolsdata().split("#\r");
        QCOMPARE(sym.value("select count(*) from SymbolsList").toInt(), records.size());
        QCOMPARE(sym.value("select StockSymbol from SymbolsList where rowid=1"), records.first().section('\t', 0, 0));
        QCOMPARE(sym.value("select CompanyName from SymbolsList where StockSymbol='MCD'"),
                 QString("McDonald''s Corporation"));
        QCOMPARE(sym.value("select count(*) from SymbolsList where StockSymbol like 'BRK.%'").toInt(), 0);
    }

    void additionsOnLaterStartsOnlyOnce() {
        {
            FreshApp a;
            a->ConnectToDB();
        }
        for (int start = 2; start <= 3; ++start) {
            FreshApp a(true);
            a->ConnectToDB();
        }
        Peek sym(docsFile("StockSymbols.rsd"));
        QCOMPARE(sym.value("select count(*) from SymbolsList where StockSymbol='BRK.A'").toInt(), 1);
        QCOMPARE(sym.value("select count(*) from SymbolsList where StockSymbol='BRK.B'").toInt(), 1);
        QCOMPARE(sym.value("select CompanyName from SymbolsList where StockSymbol='BRK.B'"),
                 QString("Berkshire Hathaway, Inc."));
    }

    void symbolRecords() {
        // Lower-case tickers are stored in capitals; a record without a TAB is all symbol.
        FreshApp a;
        const QString dir = arbelotest::homePath() + "/res";
        QDir().mkpath(dir);
        writeBytes(dir + "/symbolsdata.txt", "abc\tAbc Co's Name\textra#\rNOTAB#\rXYZ\tXyz Inc.");
        qputenv("ARBELO_RESOURCES", dir.toUtf8());
        ResetTextItems();
        a->ConnectToDB();
        qputenv("ARBELO_RESOURCES", QByteArray(ARBELO_RESOURCES));
        ResetTextItems();
        Peek sym(docsFile("StockSymbols.rsd"));
        QCOMPARE(sym.column("select StockSymbol || '|' || CompanyName from SymbolsList order by rowid"),
                 (QStringList{"ABC|Abc Co''s Name", "NOTAB|", "XYZ|Xyz Inc."}));
    }

    // A list left without rows (an emptied file, a first start cut short before its rows
    // were in) is built again at the next start.
    void listWithoutRowsRebuilt_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("rows deleted") << "delete from SymbolsList";
        QTest::newRow("table missing") << "drop table SymbolsList";
    }
    void listWithoutRowsRebuilt() {
        QFETCH(QString, damage);
        {
            FreshApp a;
            a->ConnectToDB();
        }
        {
            Peek sym(docsFile("StockSymbols.rsd"));
            QVERIFY(sym.exec(damage));
        }
        FreshApp a(true);
        a->ConnectToDB();
        QVERIFY(TakeDialogLog().isEmpty());
        Peek sym(docsFile("StockSymbols.rsd"));
        QCOMPARE(sym.value("select count(*) from SymbolsList").toInt(), symbolsdata().split("#\r").size());
        QCOMPARE(LookupSymbols(a->SymbolsDB, "MCD").size(), 1);
    }

    // A symbol list that cannot be opened, made or added to costs the look-up only: one
    // message names the file, why, and what the look-up does meanwhile, then the library as
    // usual. What is there is left as it was: another program's database at its name is not
    // written into, and a file that is no list is not taken for an empty one.
    void unusableSymbolListIsNotFatal_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");   // what follows "could not be "
        const QString none = " The ticker look-up finds no symbols until it can be.";
        QTest::newRow("a folder where the file belongs") << "folder" << "opened: it is a folder." + none;
        QTest::newRow("a link into a folder that is gone")
            << "link" << "opened: it is a link to \"" + arbelotest::homePath() + "/no-such-folder/StockSymbols.rsd\", "
                         "whose folder does not exist." + none;
        QTest::newRow("a text file") << "text" << "opened: it is not a symbol list database." + none;
        QTest::newRow("a file that may not be read") << "unreadable" << "opened: it could not be read (Permission denied)." + none;
        QTest::newRow("an empty file in a folder that cannot be written")
            << "empty, read-only folder" << "built: its folder cannot be written." + none;
        QTest::newRow("another program's database") << "other program" << "opened: it is not a symbol list database." + none;
        QTest::newRow("its table of other columns") << "other columns" << "opened: it is not a symbol list database." + none;
        QTest::newRow("a view of its table's name") << "view" << "opened: it is not a symbol list database." + none;
        QTest::newRow("no file, its folder cannot be written")
            << "none, read-only folder" << "made: its folder cannot be written." + none;
        QTest::newRow("a list lacking a share class, its folder cannot be written")
            << "list, read-only folder"
            << "updated: its folder cannot be written. The ticker look-up goes on with the symbols it holds.";
    }
    void unusableSymbolListIsNotFatal() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        FreshApp a;
        const QString path = docsFile("StockSymbols.rsd");
        std::optional<arbelotest::ReadOnlyFolder> readOnly;
        std::optional<arbelotest::UnreadableFile> unreadable;
        const auto cleanUp = qScopeGuard([&] {
            unreadable.reset();
            readOnly.reset();
            QDir().rmdir(path);
            QFile::remove(path);
        });
        {
            Peek library(docsFile("StockLibrary.rsd"));   // made before any folder is read-only
            for (const QString& sql : LibraryCreateStatements()) QVERIFY(library.exec(sql));
        }
        if (kind == "folder") QVERIFY(QDir().mkpath(path));
        if (kind == "link") QVERIFY(QFile::link(arbelotest::homePath() + "/no-such-folder/StockSymbols.rsd", path));
        if (kind == "text" || kind == "unreadable") writeBytes(path, "KO\tThe Coca-Cola Company#\rPG\tProcter#\r");
        if (kind.startsWith("empty")) writeBytes(path, QByteArray());
        {
            const QMap<QString, QStringList> made = {
                {"other program", {"create table contacts (name varchar, phone varchar)",
                                   "insert into contacts values ('Ann', '555-0100')"}},
                {"other columns", {"create table SymbolsList (symbol varchar, price varchar)",
                                   "insert into SymbolsList values ('KO', '59.10')"}},
                {"view", {"create table contacts (name varchar, phone varchar)",
                          "create view symbolslist as select name, phone from contacts"}},
                {"list, read-only folder", {QString::fromLatin1(kCreateSymbolsList),
                                            "insert into SymbolsList values ('KO', 'The Coca-Cola Company')"}},
            };
            if (made.contains(kind)) {
                Peek other(path);
                for (const QString& sql : made[kind]) QVERIFY2(other.exec(sql), qPrintable(sql));
            }
        }
        auto bytes = [](const QString& file) {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray before = bytes(path);
        if (kind.endsWith("read-only folder")) {
            readOnly.emplace(DocumentsFolder());
            if (!readOnly->Holds()) QSKIP("This process may write into any folder.");
        }
        if (kind == "unreadable") {
            unreadable.emplace(path);
            if (!unreadable->Holds()) QSKIP("This process may read any file.");
        }
        TakeDialogLog();
        a->ConnectToDB();
        unreadable.reset();
        readOnly.reset();
        QVERIFY(!a->Failed());
        QVERIFY(a->L);
        QCOMPARE(TakeDialogLog(), QStringList{"message: The stock symbol list \"" + path + "\" could not be " + message});
        QCOMPARE(LookupSymbols(a->SymbolsDB, "KO").size(), kind.startsWith("list") ? 1 : 0);
        if (kind == "folder") QVERIFY(QFileInfo(path).isDir() && QDir(path).isEmpty());
        if (kind == "link") QVERIFY(QFileInfo(path).isSymLink());
        QVERIFY(!QFileInfo::exists(arbelotest::homePath() + "/no-such-folder"));
        if (kind.startsWith("none")) QVERIFY(!QFileInfo::exists(path));
        else if (kind != "folder" && kind != "link") QCOMPARE(bytes(path), before);
        for (const char* beside : {"-journal", "-wal", "-shm"}) QVERIFY(!QFileInfo::exists(path + beside));
    }

    // A chosen library that cannot be opened at the start gives way to the default one, told
    // in one message: which file, why, and which library is open instead. Nothing is written
    // into the chosen file, and the preferences still name it for the next start. Where no
    // file is there (its folder gone, or a file where its folder should be), it is one that
    // could not be made: "opened" is said only of a file that is there.
    void chosenLibraryGivesWayAtStart_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");   // what follows "could not be "
        const QString notLibrary = "opened: it is not a library database";
        QTest::newRow("first bytes overwritten") << "unreadable" << notLibrary;
        QTest::newRow("another program's database") << "other program" << notLibrary;
        QTest::newRow("a Stocks of another program's") << "stocks of other columns" << notLibrary;
        QTest::newRow("its folder gone") << "folder gone" << "made: its folder does not exist";
        QTest::newRow("a file where its folder should be")
            << "file for folder" << "made: a file stands where its folder should be (\"" + arbelotest::homePath() +
                                        "/chosen\")";
        QTest::newRow("a Stocks WITHOUT ROWID") << "without rowid" << notLibrary;
        QTest::newRow("a library that may not be read") << "no read permission"
                                                        << "opened: it could not be read (Permission denied)";
    }
    void chosenLibraryGivesWayAtStart() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        FreshApp a;
        const QString dir = arbelotest::homePath() + "/chosen";
        QDir(dir).removeRecursively();
        QVERIFY(QDir().mkpath(dir));
        const QString chosen = dir + "/Mine.rsd";
        {
            Peek p(chosen);
            if (kind == "other program") {
                p.exec("create table contacts (name varchar, phone varchar)");
                p.exec("insert into contacts values ('Ann', '555-0100')");
            } else if (kind == "stocks of other columns") {
                p.exec("create table trades (symbol text, qty integer)");
                p.exec("create table stocks (symbol text, qty integer)");
            } else {
                QStringList statements = LibraryCreateStatements();
                if (kind == "without rowid") statements[0] += " WITHOUT ROWID";
                for (const QString& s : statements) QVERIFY(p.exec(s));
                QVERIFY(p.exec("insert into Stocks (ID, StockTicker) values (1, 'KO')"));
            }
        }
        if (kind == "unreadable") {
            QFile f(chosen);
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.write(QByteArray(16, 'x'));
        }
        if (kind == "folder gone" || kind == "file for folder") QVERIFY(QDir(dir).removeRecursively());
        if (kind == "file for folder") writeBytes(dir, "notes");
        const auto noFile = qScopeGuard([&] { QFile::remove(dir); });   // the next row makes the folder
        const QByteArray before = [&] {
            QFile f(chosen);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        a->dblocation = MakeFileReference(chosen);
        const QString stored = a->dblocation;
        TakeDialogLog();
        std::optional<arbelotest::UnreadableFile> unreadable;
        if (kind == "no read permission") {
            unreadable.emplace(chosen);
            if (!unreadable->Holds()) QSKIP("This process may read any file.");
        }
        a->ConnectToDB();
        unreadable.reset();
        QVERIFY(!a->Failed());
        QVERIFY(a->L);
        QCOMPARE(TakeDialogLog(), QStringList{"message: The library \"" + chosen + "\" could not be " + reason +
                                              ".\n\nThe Stock Library \"" + docsFile("StockLibrary.rsd") +
                                              "\" was opened instead."});
        QCOMPARE(QFileInfo(a->StocksDB.databaseName()), QFileInfo(docsFile("StockLibrary.rsd")));
        QCOMPARE(a->dblocation, stored);
        if (kind == "folder gone") {
            QVERIFY(!QFileInfo::exists(dir));
        } else if (kind == "file for folder") {
            QFile f(dir);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("notes"));
        } else {
            QFile f(chosen);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), before);
        }
    }

    // A library a write was cut short in (the program or the machine stopped midway, SQLite's
    // journal left beside it) opens at the start with every stock as last saved and no box, the
    // write rolled back and the journal gone. Where the roll-back cannot write what it needs,
    // the box says so in words and the default library opens instead; once the file can be
    // written it opens whole.
    void aWriteCutShortIsRolledBackAtStart_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");   // why it cannot be set back; "" where it opens
        QTest::newRow("the default library") << "default" << QString();
        QTest::newRow("a chosen library") << "chosen" << QString();
        QTest::newRow("a chosen library, its folder not writable") << "read-only folder" << "its folder cannot be written";
        QTest::newRow("a chosen library that may not be written")
            << "read-only file" << "it may not be written (" + qt_error_string(EACCES) + ")";
    }
    void aWriteCutShortIsRolledBackAtStart() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        FreshApp a;
        const QString dir = arbelotest::homePath() + "/chosen";
        QDir(dir).removeRecursively();
        QVERIFY(QDir().mkpath(dir));
        const auto cleanUp = qScopeGuard([&] { QDir(dir).removeRecursively(); });
        // A name SQLite would read as options, were it given as a URI unescaped.
        const QString path = kind == "default" ? docsFile("StockLibrary.rsd") : dir + "/Mine #1 ?mode=ro.rsd";
        QString why;
        const QString saved = arbelotest::MakeLibraryCutShort(path, 150, &why);
        QVERIFY2(!saved.isEmpty(), qPrintable(why));
        if (kind != "default") a->dblocation = MakeFileReference(path);
        std::optional<arbelotest::ReadOnlyFolder> readOnlyFolder;
        std::optional<arbelotest::HeldMode> readOnlyFile;
        if (kind == "read-only folder") {
            readOnlyFolder.emplace(dir);
            if (!readOnlyFolder->Holds()) QSKIP("This process may write into any folder.");
        }
        if (kind == "read-only file") {
            readOnlyFile.emplace(path, QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup,
                                 std::initializer_list<int>{CAP_DAC_OVERRIDE});
            if (QFile f(path); f.open(QIODevice::ReadWrite)) QSKIP("This process may write any file.");
        }
        a->ConnectToDB();
        readOnlyFolder.reset();
        readOnlyFile.reset();
        QVERIFY(!a->Failed());
        if (!reason.isEmpty()) {
            QCOMPARE(TakeDialogLog(), QStringList{"message: The library \"" + path + "\" could not be opened: a write to "
                                                  "it was cut short, and it cannot be set back because " + reason +
                                                  ".\n\nThe Stock Library \"" + docsFile("StockLibrary.rsd") +
                                                  "\" was opened instead."});
            QCOMPARE(QFileInfo(a->StocksDB.databaseName()), QFileInfo(docsFile("StockLibrary.rsd")));
            a->ConnectToDB();   // the next start, or the library chosen again
        }
        QCOMPARE(TakeDialogLog(), QStringList());
        QCOMPARE(QFileInfo(a->StocksDB.databaseName()), QFileInfo(path));
        QCOMPARE(a->NumberofStocks, 150);
        QVERIFY(!QFileInfo::exists(path + "-journal"));
        QCOMPARE(arbelotest::StocksHeld(path), saved);
    }

    // Another program's lock on the symbol list, whatever step meets it (opening it, building
    // it, adding to it): one message in the same words, and the start goes on.
    void lockedSymbolList_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("lock");
        QTest::newRow("held while opened") << "built" << int(arbelotest::LibraryLock::Exclusive);
        QTest::newRow("written while built") << "without rows" << int(arbelotest::LibraryLock::Writing);
        QTest::newRow("written while added to") << "built" << int(arbelotest::LibraryLock::Writing);
    }
    void lockedSymbolList() {
        QFETCH(QString, list);
        QFETCH(int, lock);
        FreshApp a;
        {
            Peek sym(docsFile("StockSymbols.rsd"));
            sym.exec(QString::fromLatin1(kCreateSymbolsList));
            if (list == "built") sym.exec("insert into SymbolsList values ('KO', 'The Coca-Cola Company')");
        }
        QStringList shown;
        {
            arbelotest::LibraryLock other(docsFile("StockSymbols.rsd"), 60000, arbelotest::LibraryLock::Kind(lock));
            QVERIFY(other.Held());
            TakeDialogLog();
            a->ConnectToDB();
            shown = TakeDialogLog();
        }
        QCOMPARE(shown, QStringList{"message: The stock symbol list is in use by another program. Nothing was changed; "
                                    "the ticker look-up may miss symbols until the next start."});
        QVERIFY(!a->Failed());
        QVERIFY(a->L);
        QCOMPARE(QFileInfo(a->StocksDB.databaseName()), QFileInfo(docsFile("StockLibrary.rsd")));
    }

    void olderLibraryRepairedKeepingRows() {
        clearFiles();
        writeOldLibrary(docsFile("StockLibrary.rsd"));
        {
            // First start: website added; the symbol list is only being built.
            FreshApp a(true);
            a->ConnectToDB();
            QVERIFY(a->CheckForField("Stocks", "WEBSITE"));
            QCOMPARE(a->NumberofStocks, 2);
        }
        {
            FreshApp a(true);
            a->ConnectToDB();   // the symbol list exists now: date columns rebuilt
        }
        Peek lib(docsFile("StockLibrary.rsd"));
        QCOMPARE(schema(lib, "name in ('Stocks','Investments') order by name desc"),
                 (QStringList{QString::fromLatin1(kCreateStocks), QString::fromLatin1(kCreateInvestments)}));
        QCOMPARE(lib.column("select ID || ':' || StockTicker || ':' || Notes || ':' || ifnull(website,'') from Stocks order by ID"),
                 (QStringList{"3:KO:Note with O'Brien:", "7:PG::"}));
        QCOMPARE(lib.column("select ID || ':' || SSGid || ':' || PriceDate from Investments"),
                 QStringList{"4:3:1/5/2024"});
        QCOMPARE(lib.value("select IDlist from PortfolioList where ID=2"), QString("3,7"));
        QCOMPARE(lib.value("select count(*) from sqlite_master where name='temp_table'").toInt(), 0);
    }

    // A failing repair leaves every table and row as it was.
    void failedRepairLosesNothing() {
        clearFiles();
        writeOldLibrary(docsFile("StockLibrary.rsd"));
        {
            FreshApp a(true);
            a->ConnectToDB();
        }
        {
            Peek lib(docsFile("StockLibrary.rsd"));
            lib.exec("create table temp_table (x varchar)");   // left behind by some earlier run
        }
        {
            FreshApp a(true);
            a->ConnectToDB();
        }
        Peek lib(docsFile("StockLibrary.rsd"));
        QCOMPARE(lib.value("select count(*) from Stocks").toInt(), 2);
        QCOMPARE(lib.value("select count(*) from Investments").toInt(), 1);
        QCOMPARE(typesOf(lib, "Stocks").at(3), QString("UpdateDate:date"));
        QCOMPARE(lib.value("select count(*) from temp_table").toInt(), 0);
    }

    void storedLocation() {
        FreshApp a;
        const QString dir = arbelotest::homePath() + "/elsewhere";
        QDir().mkpath(dir);
        const QString chosen = dir + "/Mine.rsd";
        QFile::remove(chosen);
        a->dblocation = MakeFileReference(chosen);
        // The stored form may be wrapped over lines.
        a->dblocation.insert(4, "\r\n");
        a->ConnectToDB();
        QVERIFY(QFile::exists(chosen));
        QVERIFY(!QFile::exists(docsFile("StockLibrary.rsd")));
        QVERIFY(TakeDialogLog().isEmpty());

        // Later, a reference that no longer resolves is refused: the library in use stays.
        a->dblocation = MakeFileReference(arbelotest::homePath() + "/gone/Mine.rsd");
        a->ConnectToDB();
        QVERIFY(!QFile::exists(docsFile("StockLibrary.rsd")));
        QCOMPARE(a->StocksDB.databaseName(), chosen);
        QCOMPARE(TakeDialogLog(), QStringList{"message: The library \"" + arbelotest::homePath() +
                                              "/gone/Mine.rsd\" could not be made: its folder does not exist.\n\n"
                                              "The Stock Library in use is still \"" + chosen + "\"."});

        // A path with a NUL names no file, not the one the NUL would cut it to.
        a->dblocation = QString::fromLatin1((dir + "/Cut").toUtf8().append('\0').append("ted.rsd").toBase64());
        a->ConnectToDB();
        QVERIFY(!QFile::exists(dir + "/Cut"));
        QCOMPARE(a->StocksDB.databaseName(), chosen);
        const QString shown = TakeDialogLog().join("\n");
        QVERIFY2(shown.contains("could not be made: the stored location names no file."), qPrintable(shown));
    }

    void reconnectKeepsOneLibraryWindow() {
        FreshApp a;
        a->ConnectToDB();
        LibraryWindow* first = a->L;
        a->ConnectToDB();
        QCOMPARE(a->L.data(), first);
        int libraries = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) libraries += qobject_cast<LibraryWindow*>(w) ? 1 : 0;
        QCOMPARE(libraries, 1);
    }

    // A library another program holds at the start: let go while the start waits for it,
    // the start goes on as ever; held longer, the start asks whether to try again or to quit,
    // whichever library it was, without opening any other in its place. Tried again once the
    // lock is gone, it opens; quit, the program ends having written nothing.
    void lockedLibraryAtStart_data() {
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<int>("lockMs");
        QTest::addColumn<QString>("answer");   // to the question, "" when none is asked
        QTest::newRow("chosen, let go meanwhile") << true << 300 << "";
        QTest::newRow("chosen, held, tried again once let go") << true << 60000 << "Try Again";
        QTest::newRow("chosen, held, quit") << true << 60000 << "Quit";
        QTest::newRow("default, held, quit") << false << 60000 << "Quit";
    }
    void lockedLibraryAtStart() {
        QFETCH(bool, chosen);
        QFETCH(int, lockMs);
        QFETCH(QString, answer);
        FreshApp a;
        const QString path = chosen ? arbelotest::homePath() + "/Mine.rsd" : docsFile("StockLibrary.rsd");
        QFile::remove(path);
        {
            Peek p(path);
            for (const QString& s : LibraryCreateStatements()) p.exec(s);
            p.exec("insert into Stocks (ID, StockTicker) values (1, 'KO')");
        }
        const QByteArray before = [&] {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        if (chosen) a->dblocation = MakeFileReference(path);
        QList<DialogRequest> asked;
        {
            arbelotest::LibraryLock lock(path, lockMs);
            QVERIFY(lock.Held());
            SetDialogHook([&](const DialogRequest& r) {
                asked << r;
                if (r.kind != "question") return DialogReply{};
                if (answer == "Try Again") lock.Release();
                return DialogReply{DialogAnswer::OK, {}, int(r.buttons.indexOf(answer))};
            });
            a->ConnectToDB();
            SetDialogHook({});
        }
        if (answer.isEmpty()) {
            QCOMPARE(asked.size(), 0);
        } else {
            QCOMPARE(asked.size(), 1);
            QCOMPARE(asked[0].kind, QString("question"));
            QCOMPARE(asked[0].text, "The Stock Library \"" + path +
                                        "\" is in use by another program.\n\nTry again once the other program has let it "
                                        "go, or quit. Nothing was changed.");
            QCOMPARE(asked[0].buttons, (QStringList{"Try Again", "Quit"}));
        }
        if (answer == "Quit") {
            QVERIFY(a->Failed());
            QVERIFY(!a->L);
            QVERIFY(!QFile::exists(docsFile("StockSymbols.rsd")));
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), before);
        } else {
            QVERIFY(!a->Failed());
            QCOMPARE(QFileInfo(a->StocksDB.databaseName()), QFileInfo(path));
            QCOMPARE(a->NumberofStocks, 1);
            QVERIFY(a->L);
            QCOMPARE(a->L->StockLibrary()->ListCount(), 1);
            QCOMPARE(a->L->StockLibrary()->Cell(0, 0), QString("KO"));
        }
        if (chosen) QVERIFY(!QFile::exists(docsFile("StockLibrary.rsd")));
    }

    // A default library that is there but cannot serve (overwritten, another program's, the
    // chosen one unusable too) does not end the start: one question names the file and why,
    // and offers a new, empty library beside it, under a name no file uses, named in the
    // preferences from then on; or to quit, which writes nothing. The unusable files stay as
    // they were.
    void unusableDefaultLibraryOffersNewOne_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("answer");
        QTest::newRow("overwritten") << "overwritten" << "Start with New Library";
        QTest::newRow("another program's database") << "other program" << "Start with New Library";
        QTest::newRow("the chosen one unusable too") << "chosen too" << "Start with New Library";
        QTest::newRow("the first free name in use") << "name in use" << "Start with New Library";
        QTest::newRow("a library with a stock at the first free name") << "name in use, library" << "Start with New Library";
        QTest::newRow("quit") << "overwritten" << "Quit";
    }
    void unusableDefaultLibraryOffersNewOne() {
        QFETCH(QString, kind);
        QFETCH(QString, answer);
        FreshApp a;
        const QString unusable = docsFile("StockLibrary.rsd");
        const QString taken = docsFile("StockLibrary 2.rsd");
        const QString chosen = arbelotest::homePath() + "/Mine.rsd";
        const auto cleanUp = qScopeGuard([&] {
            for (const QString& f : {taken, docsFile("StockLibrary 3.rsd"), chosen}) QFile::remove(f);
        });
        auto bytes = [](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        if (kind == "other program") {
            Peek p(unusable);
            p.exec("create table contacts (name varchar, phone varchar)");
            p.exec("insert into contacts values ('Ann', '555-0100')");
        } else {
            writeBytes(unusable, "overwritten by mistake");
        }
        if (kind == "name in use") writeBytes(taken, "a file of the user's");
        if (kind == "name in use, library") {
            Peek p(taken);
            for (const QString& sql : LibraryCreateStatements()) QVERIFY(p.exec(sql));
            QVERIFY(p.exec("insert into Stocks (ID, StockTicker) values (1, 'KO')"));
        }
        QStringList prefsLines;
        if (kind == "chosen too") {
            {
                Peek p(chosen);
                p.exec("create table Stocks (symbol text, qty integer)");
            }
            prefsLines = QStringList{"ann@example.com", "", "Ann Lee", "Normal", "3", "Free", "Updates", "1/2/2024",
                                     "1,2,3", "4,5,6", "7,8,9", "10,11,12", "Dotted", "PlotCashFlow", "UpdateQuote",
                                     "", "", "13,14,15", "Helptags"};
            writeBytes(prefsFile("ARB3 prefs"),
                       (prefsLines.join("\r\n") + "\r\n" + MakeFileReference(chosen) + "\r\n").toUtf8());
            a->ReadPreferences();
        }
        const QByteArray before = bytes(unusable), chosenBefore = bytes(chosen), takenBefore = bytes(taken);
        const QByteArray prefsBefore = bytes(prefsFile("ARB3 prefs"));
        const QString fresh = docsFile(kind.startsWith("name in use") ? "StockLibrary 3.rsd" : "StockLibrary 2.rsd");

        QList<DialogRequest> asked;
        SetDialogHook([&](const DialogRequest& r) {
            asked << r;
            return DialogReply{DialogAnswer::OK, {}, int(r.buttons.indexOf(answer))};
        });
        a->ConnectToDB();
        arbelotest::restoreDialogHook();

        QVERIFY(!asked.isEmpty());
        QCOMPARE(asked[0].kind, QString("question"));
        const QString why = kind == "chosen too"
                                ? "The library \"" + chosen + "\" could not be opened: it is not a library database.\n\n"
                                  "The Stock Library \"" + unusable + "\" could not be opened either: it is not a "
                                  "library database."
                                : "The library \"" + unusable + "\" could not be opened: it is not a library database.";
        QCOMPARE(asked[0].text, why + "\n\nYou may start with a new, empty library made beside it, \"" + fresh +
                                    "\", or choose a library file elsewhere or the place for a new one. The library "
                                    "you go on with is named in your preferences from now on. Or you may quit. " +
                                    (kind == "chosen too" ? "The files that could not be opened are left as they are."
                                                          : "The file that could not be opened is left as it is."));
        QCOMPARE(asked[0].buttons, (QStringList{"Start with New Library", "Choose Library...", "Quit"}));
        QCOMPARE(bytes(unusable), before);
        QCOMPARE(bytes(chosen), chosenBefore);
        if (kind.startsWith("name in use")) QCOMPARE(bytes(taken), takenBefore);
        if (answer == "Quit") {
            QCOMPARE(asked.size(), 1);
            QVERIFY(a->Failed());
            QVERIFY(!a->L);
            QVERIFY(!QFileInfo::exists(fresh));
            QVERIFY(!QFileInfo::exists(docsFile("StockSymbols.rsd")));
            QCOMPARE(bytes(prefsFile("ARB3 prefs")), prefsBefore);
            return;
        }
        QCOMPARE(asked.size(), 1);
        QVERIFY(!a->Failed());
        QVERIFY(a->L);
        QCOMPARE(QFileInfo(a->StocksDB.databaseName()), QFileInfo(fresh));
        QCOMPARE(schema(Peek(fresh), "type='table' order by rowid"), LibraryCreateStatements());
        if (kind == "chosen too") {
            // The settings the user saved stay; only the library's place changed.
            QStringList lines = QString::fromUtf8(bytes(prefsFile("ARB3 prefs"))).split("\r\n");
            QCOMPARE(lines.mid(0, 19), prefsLines);
        }
        // The next start opens the new library, asking nothing.
        FreshApp next(true);
        next->ReadPreferences();
        QCOMPARE(ResolveFileReference(next->dblocation), fresh);
        if (kind == "chosen too") QCOMPARE(next->Preparer, QString("Ann Lee"));
        SetDialogHook([&](const DialogRequest& r) {
            asked << r;
            return DialogReply{};
        });
        next->ConnectToDB();
        arbelotest::restoreDialogHook();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(QFileInfo(next->StocksDB.databaseName()), QFileInfo(fresh));
        QCOMPARE(bytes(unusable), before);
    }

    // A start whose default library cannot be there (a link into a folder that is gone, as a
    // drive not mounted leaves it, or to a file that is not there; a folder in its place;
    // Documents not writable, where none could be made) tells it in one box naming the file
    // and why, and has a way on
    // that works: a new library beside it where one can be made, offered only then, or a file
    // chosen elsewhere or the place for a new one in the file dialog. A chosen file that does
    // not open is told and asked again; a cancelled dialog asks again. The library the start
    // goes on with opens in the library window and is named in the preferences, their other
    // lines kept, so the next start opens it asking nothing. No folder is made, nothing is
    // written through the link, and the unusable file is left as it was.
    void everyStartHasAWayOn_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("steps");   // the answers: a button, or a path for the file dialog ("" cancels)
        QTest::addColumn<QString>("goesOnWith");   // "" when the start ends
        QTest::newRow("a link into a gone folder, a library chosen elsewhere")
            << "link, folder gone" << QStringList{"Choose Library...", "@lib"} << "@lib";
        QTest::newRow("a link into a gone folder, a new library beside it")
            << "link, folder gone" << QStringList{"Start with New Library"} << "@fresh";
        QTest::newRow("a link to a file not there, the place for a new one")
            << "link, file gone" << QStringList{"Choose Library...", "@new"} << "@new";
        QTest::newRow("a folder in its place, a new library beside it")
            << "folder" << QStringList{"Start with New Library"} << "@fresh";
        QTest::newRow("a folder in its place, another program's file chosen, then a library")
            << "folder" << QStringList{"Choose Library...", "@foreign", "Choose Library...", "@lib"} << "@lib";
        QTest::newRow("Documents not writable, the place for a new one elsewhere")
            << "Documents not writable" << QStringList{"Choose Library...", "@new"} << "@new";
        QTest::newRow("Documents not writable, its library overwritten, a library chosen")
            << "Documents not writable, overwritten" << QStringList{"Choose Library...", "@lib"} << "@lib";
        QTest::newRow("Documents not writable, a place there chosen, then one elsewhere")
            << "Documents not writable" << QStringList{"Choose Library...", "@docs", "Choose Library...", "@new"}
            << "@new";
        QTest::newRow("the dialog cancelled, then quit")
            << "link, folder gone" << QStringList{"Choose Library...", "", "Quit"} << "";
        QTest::newRow("the chosen library's folder gone too, a library chosen")
            << "chosen gone, link, folder gone" << QStringList{"Choose Library...", "@lib"} << "@lib";
    }
    void everyStartHasAWayOn() {
        QFETCH(QString, kind);
        QFETCH(QStringList, steps);
        QFETCH(QString, goesOnWith);
        FreshApp a;
        const QString home = arbelotest::homePath();
        const QString library = docsFile("StockLibrary.rsd"), fresh = docsFile("StockLibrary 2.rsd");
        const QString elsewhere = home + "/elsewhere", drive = home + "/drive", mount = home + "/mnt";
        const QString chosenGone = home + "/gone/Mine.rsd";
        const QMap<QString, QString> paths = {{"@lib", elsewhere + "/Lib.rsd"},
                                              {"@new", elsewhere + "/New.rsd"},
                                              {"@foreign", elsewhere + "/Contacts.rsd"},
                                              {"@docs", docsFile("Mine.rsd")},
                                              {"@fresh", fresh}};
        std::optional<arbelotest::ReadOnlyFolder> readOnly;
        const auto cleanUp = qScopeGuard([&] {
            readOnly.reset();
            QFile::remove(library);
            QDir().rmdir(library);
            for (const QString& f : {fresh, docsFile("Mine.rsd"), docsFile("StockSymbols.rsd")}) QFile::remove(f);
            for (const QString& d : {elsewhere, drive, mount}) QDir(d).removeRecursively();
        });
        QVERIFY(QDir().mkpath(elsewhere));
        {
            Peek lib(paths["@lib"]);
            for (const QString& sql : LibraryCreateStatements()) QVERIFY(lib.exec(sql));
            QVERIFY(lib.exec("insert into Stocks (ID, StockTicker) values (1, 'KO')"));
            Peek foreign(paths["@foreign"]);
            QVERIFY(foreign.exec("create table contacts (name varchar, phone varchar)"));
        }
        QString target;   // where the link leads
        if (kind.contains("link, folder gone")) target = drive + "/Library/StockLibrary.rsd";
        if (kind == "link, file gone") {
            QVERIFY(QDir().mkpath(mount));   // a mount point without its drive
            target = mount + "/StockLibrary.rsd";
        }
        if (!target.isEmpty()) QVERIFY(QFile::link(target, library));
        if (kind == "folder") QVERIFY(QDir().mkpath(library));
        if (kind.endsWith("overwritten")) writeBytes(library, "overwritten by mistake");
        const QStringList prefsLines = {"ann@example.com", "", "Ann Lee", "Normal", "3", "Free", "Updates", "1/2/2024",
                                        "1,2,3", "4,5,6", "7,8,9", "10,11,12", "Dotted", "PlotCashFlow",
                                        "UpdateQuote", "", "", "13,14,15", "Helptags"};
        writeBytes(prefsFile("ARB3 prefs"),
                   (prefsLines.join("\r\n") + "\r\n" +
                    (kind.startsWith("chosen gone") ? MakeFileReference(chosenGone) : QString("Default")) + "\r\n")
                       .toUtf8());
        a->ReadPreferences();
        auto bytes = [](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray prefsBefore = bytes(prefsFile("ARB3 prefs")), libraryBefore = bytes(library),
                         foreignBefore = bytes(paths["@foreign"]);

        QList<DialogRequest> asked;
        int step = 0;
        SetDialogHook([&](const DialogRequest& r) {
            asked << r;
            if (r.kind == "message") return DialogReply{};
            const QString answer = steps.value(step++);
            if (r.kind == "open or new")
                return answer.isEmpty() ? DialogReply{DialogAnswer::Cancel, {}, 0}
                                        : DialogReply{DialogAnswer::OK, paths.value(answer, answer), 0};
            return DialogReply{DialogAnswer::OK, {}, int(r.buttons.indexOf(answer))};
        });
        if (kind.startsWith("Documents not writable")) {
            readOnly.emplace(DocumentsFolder());
            if (!readOnly->Holds()) QSKIP("This process may write into any folder.");
        }
        a->ConnectToDB();
        readOnly.reset();
        arbelotest::restoreDialogHook();

        // One box names the file and why, and offers what can be done.
        const bool docsReadOnly = kind.startsWith("Documents not writable");
        QString why;
        if (!target.isEmpty())
            why = "it is a link to \"" + target + (kind == "link, file gone" ? "\", which is not there"
                                                                               : "\", whose folder does not exist");
        else if (kind == "folder") why = "it is a folder";
        else if (kind.endsWith("overwritten")) why = "it is not a library database";
        else why = "its folder cannot be written";
        // Where there is no file, none could be made; only what is there is left as it is.
        const bool nothingThere = kind == "Documents not writable";
        QString told = "The library \"" + library + "\" could not be " + (nothingThere ? "made: " : "opened: ") + why + ".";
        if (kind.startsWith("chosen gone"))
            told = "The library \"" + chosenGone + "\" could not be made: its folder does not exist.\n\n"
                   "The Stock Library \"" + library + "\" could not be opened either: " + why + ".";
        const QString offer =
            docsReadOnly ? QString(kind.endsWith("overwritten")
                                       ? "No new library can be made beside it: its folder cannot be written.\n\n"
                                       : "") +
                               "You may choose a library file elsewhere or the place for a new one. "
                         : "You may start with a new, empty library made beside it, \"" + fresh +
                               "\", or choose a library file elsewhere or the place for a new one. ";
        const QString first = told + "\n\n" + offer + "The library you go on with is named in your preferences from "
                              "now on. Or you may quit." +
                              (nothingThere ? "" : " The file that could not be opened is left as it is.");
        QVERIFY(!asked.isEmpty());
        QCOMPARE(asked[0].kind, QString("question"));
        QCOMPARE(asked[0].text, first);
        // Where nothing is made at once, Quit is the box's default.
        QCOMPARE(asked[0].buttons, (docsReadOnly ? QStringList{"Quit", "Choose Library..."}
                                                 : QStringList{"Start with New Library", "Choose Library...", "Quit"}));
        // Each answer met the next request; only the symbol list, which cannot be made in a
        // Documents folder not writable, is told besides.
        QCOMPARE(step, steps.size());
        const bool symbolsTold = docsReadOnly && !goesOnWith.isEmpty();
        QCOMPARE(asked.size(), steps.size() + (symbolsTold ? 1 : 0));
        for (int i = 0; i < steps.size(); ++i)
            QCOMPARE(asked[i].kind, QString(steps[i].startsWith("@") || steps[i].isEmpty() ? "open or new" : "question"));
        if (symbolsTold)
            QCOMPARE(asked.last().text, "The stock symbol list \"" + docsFile("StockSymbols.rsd") +
                                            "\" could not be made: its folder cannot be written. The ticker look-up "
                                            "finds no symbols until it can be.");
        // A chosen file that did not open is told in the box asked again; a cancelled dialog
        // asks the same again.
        for (int i = 1; i + 1 < steps.size(); ++i) {
            if (asked[i].kind != "open or new") continue;
            QCOMPARE(asked[i + 1].kind, QString("question"));
            const QString refused =
                steps[i] == "@foreign" ? "The library \"" + paths["@foreign"] + "\" could not be opened: it is not a "
                                         "library database.\n\n"
                : steps[i] == "@docs"  ? "The library \"" + paths["@docs"] + "\" could not be made: its folder "
                                         "cannot be written.\n\n"
                                       : QString();
            QCOMPARE(asked[i + 1].text, refused + first);
        }

        // Nothing of the unusable place changed: no folder made, nothing written through the link.
        if (!target.isEmpty()) {
            QVERIFY(QFileInfo(library).isSymLink());
            QCOMPARE(QFileInfo(library).symLinkTarget(), target);
            QVERIFY(!QFileInfo::exists(target));
            QVERIFY(!QFileInfo::exists(drive));
            if (kind == "link, file gone") QVERIFY(QDir(mount).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        }
        if (kind == "folder")
            QVERIFY(QFileInfo(library).isDir() && QDir(library).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        if (kind.endsWith("overwritten")) QCOMPARE(bytes(library), libraryBefore);
        if (kind.startsWith("Documents not writable") && !kind.endsWith("overwritten")) QVERIFY(!QFileInfo::exists(library));
        QVERIFY(!QFileInfo::exists(home + "/gone"));
        QCOMPARE(bytes(paths["@foreign"]), foreignBefore);

        if (goesOnWith.isEmpty()) {
            QVERIFY(a->Failed());
            QVERIFY(!a->L);
            QVERIFY(!QFileInfo::exists(fresh));
            QVERIFY(!QFileInfo::exists(paths["@new"]));
            QCOMPARE(bytes(prefsFile("ARB3 prefs")), prefsBefore);
            return;
        }
        const QString opened = paths[goesOnWith];
        QVERIFY(!a->Failed());
        QVERIFY(a->L && a->L->isVisible());
        QCOMPARE(QFileInfo(a->StocksDB.databaseName()), QFileInfo(opened));
        QCOMPARE(a->L->StockLibrary()->ListCount(), goesOnWith == "@lib" ? 1 : 0);
        if (goesOnWith != "@lib") QCOMPARE(schema(Peek(opened), "type='table' order by rowid"), LibraryCreateStatements());
        if (goesOnWith != "@fresh") QVERIFY(!QFileInfo::exists(fresh));
        // The preferences name it from now on, every other line as it was.
        const QStringList lines = QString::fromUtf8(bytes(prefsFile("ARB3 prefs"))).split("\r\n");
        QCOMPARE(lines.mid(0, 19), prefsLines);
        FreshApp next(true);
        next->ReadPreferences();
        QCOMPARE(ResolveFileReference(next->dblocation), opened);
        next->ConnectToDB();
        QCOMPARE(TakeDialogLog(), QStringList());
        QCOMPARE(QFileInfo(next->StocksDB.databaseName()), QFileInfo(opened));
    }

    // A program killed while it makes a new library, at every step that changes a file, from
    // its start to the library named in the preferences, leaves no file at the new library's
    // name or the whole library there, nothing less. The next start opens it when the
    // preferences name it; otherwise it offers the same new library again, not one more name
    // on, and goes on with it. Nothing hidden of the making is left once a library is made
    // there again, and the unusable library stays as it was.
    void killedWhileANewLibraryIsMade_data() {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("Start with New Library") << false;
        QTest::newRow("Choose Library... at a new name") << true;
    }
    void killedWhileANewLibraryIsMade() {
        QFETCH(bool, chosen);
        FreshApp a;
        const QString home = arbelotest::homePath(), unusable = docsFile("StockLibrary.rsd");
        const QString offered = docsFile("StockLibrary 2.rsd");
        const QString fresh = chosen ? home + "/elsewhere/New.rsd" : offered;
        QVERIFY(QDir().mkpath(QFileInfo(fresh).absolutePath()));
        const auto cleanUp = qScopeGuard([&] {
            for (const QString& f : {unusable, offered, fresh, prefsFile("ARB3 prefs"), docsFile("StockSymbols.rsd")})
                QFile::remove(f);
            QDir(home + "/elsewhere").removeRecursively();
        });
        writeBytes(unusable, "overwritten by mistake");
        QVERIFY(writeSymbolList("('BRK.A', 'B'), ('BRK.B', 'B'), ('KO', 'Coca-Cola')"));
        const auto leftovers = [&] {
            QStringList found;
            for (const QString& folder : {DocumentsFolder(), QFileInfo(fresh).absolutePath()})
                found << QDir(folder).entryList({".arbelo-*"}, QDir::Files | QDir::Hidden | QDir::System);
            return found;
        };
        int killed = 0;
        for (long step = 1;; ++step) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("LD_PRELOAD", ARBELO_KILL_AT_STEP);
            child.setProcessEnvironment(env);
            child.start(QCoreApplication::applicationFilePath(),
                        arbelotest::childArguments("newLibraryKilledAtStep",
                                                   {home, QString::number(step), chosen ? fresh : QString()}));
            QVERIFY(child.waitForFinished(60000));
            const bool done = child.exitStatus() == QProcess::NormalExit;
            QVERIFY2(!done || child.exitCode() == 0, qPrintable(QString("ended with %1").arg(child.exitCode())));

            // Nothing at the new library's name, or the whole library.
            QVERIFY2(!QFileInfo::exists(fresh + "-journal"), qPrintable(QString("step %1").arg(step)));
            if (QFileInfo::exists(fresh))
                QVERIFY2(schema(Peek(fresh), "1 order by rowid") == LibraryCreateStatements(),
                         qPrintable(QString("step %1").arg(step)));
            {
                FreshApp next(true);
                next->ReadPreferences();
                const bool named = next->dblocation != "Default";
                if (named) QCOMPARE(ResolveFileReference(next->dblocation), fresh);
                QList<DialogRequest> asked;
                SetDialogHook([&](const DialogRequest& r) {
                    asked << r;
                    if (r.kind == "open or new") return DialogReply{DialogAnswer::OK, fresh, 0};
                    const QString answer = chosen ? "Choose Library..." : "Start with New Library";
                    return DialogReply{DialogAnswer::OK, {}, int(r.buttons.indexOf(answer))};
                });
                next->ConnectToDB();
                arbelotest::restoreDialogHook();
                if (named) {
                    QCOMPARE(asked.size(), 0);
                } else {
                    QVERIFY(!asked.isEmpty());
                    QVERIFY2(asked[0].text.contains("library made beside it, \"" + offered + "\""),
                             qPrintable(asked[0].text));
                }
                QCOMPARE(QFileInfo(next->StocksDB.databaseName()), QFileInfo(fresh));
            }
            QCOMPARE(schema(Peek(fresh), "1 order by rowid"), LibraryCreateStatements());
            QCOMPARE(leftovers(), QStringList());
            {
                QFile f(unusable);
                QVERIFY(f.open(QIODevice::ReadOnly));
                QCOMPARE(f.readAll(), QByteArray("overwritten by mistake"));
            }
            if (done) break;
            ++killed;
            QFile::remove(fresh);
            QFile::remove(prefsFile("ARB3 prefs"));
            QVERIFY(step < 1000);
        }
        QVERIFY(killed > 0);
    }

    // A start removes the hidden files that a run stopped midway left beside the
    // preferences, in Documents, beside the library it opens and in any other folder it made
    // one in (a save's part, a library being made with its journal, a probe), with its record
    // of those folders, though it makes no library itself; those of a copy of the program
    // still running are left to it, its record too, and its saves are put in place after.
    void leftoversOfAStoppedRunGoAtTheNextStart() {
        FreshApp a;
        const QString home = arbelotest::homePath(), folder = home + "/elsewhere", library = folder + "/Mine.rsd";
        const QString other = home + "/other";
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QDir().mkpath(other));
        const auto cleanUp = qScopeGuard([&] {
            QDir(folder).removeRecursively();
            QDir(other).removeRecursively();
            for (const QString& f : {prefsFile("saved by hold"), docsFile("saved by hold")}) QFile::remove(f);
        });
        {
            Peek lib(library);
            for (const QString& sql : LibraryCreateStatements()) QVERIFY(lib.exec(sql));
        }
        const QStringList prefsLines = {"ann@example.com", "", "Ann Lee", "Normal", "3", "Free", "Updates", "1/2/2024",
                                        "1,2,3", "4,5,6", "7,8,9", "10,11,12", "Dotted", "PlotCashFlow",
                                        "UpdateQuote", "", "", "13,14,15", "Helptags"};
        writeBytes(prefsFile("ARB3 prefs"), (prefsLines.join("\r\n") + "\r\n" + MakeFileReference(library) + "\r\n").toUtf8());
        const QStringList folders = {PreferencesFolder(), DocumentsFolder(), folder, other};
        // The hidden files of a process, by folder.
        const auto hiddenOf = [&](qint64 pid) {
            QStringList found;
            for (const QString& f : folders)
                for (const QString& name : QDir(f).entryList({".arbelo-" + QString::number(pid) + "[.-]*"},
                                                             QDir::Files | QDir::Hidden | QDir::System))
                    found << QFileInfo(f).fileName() + "/" + name;
            return found;
        };

        QProcess stopped;
        stopped.start(QCoreApplication::applicationFilePath(),
                      arbelotest::childArguments("midwayBesideLibrary", {home, folder, "stop"}));
        QVERIFY(stopped.waitForStarted());
        const qint64 stoppedPid = stopped.processId();
        QVERIFY(stopped.waitForFinished(60000));
        QCOMPARE(stopped.exitStatus(), QProcess::CrashExit);
        const QStringList left = hiddenOf(stoppedPid);
        // Four parts, the making and its journal, the probe, the record of the folders.
        QVERIFY2(left.size() == 8, qPrintable(left.join(" ")));
        // Files of another's named like them, beside the library and in the other folder the
        // run's record names: the program makes none of these names, and they stay.
        QStringList others;
        for (const QString& f : {folder, other})
            for (const char* tail : {"-notes.part", "-1a2b3c4.part", "-1A2B3C4D.part", "-notes.part-journal", "-abc.probe",
                                     "-1a2b3c4d.probe", "-abcDEF.probe-journal"}) {
                const QString name = ".arbelo-" + QString::number(stoppedPid) + QLatin1String(tail);
                writeBytes(QDir(f).filePath(name), "not the program's");
                others << QFileInfo(f).fileName() + "/" + name;
            }

        QProcess running;
        running.start(QCoreApplication::applicationFilePath(),
                      arbelotest::childArguments("midwayBesideLibrary", {home, folder, "hold"}));
        QVERIFY(running.waitForStarted());
        const auto stopRunning = qScopeGuard([&] {
            if (running.state() == QProcess::NotRunning) return;
            running.kill();
            running.waitForFinished();
        });
        QTRY_VERIFY_WITH_TIMEOUT(running.canReadLine() || running.state() == QProcess::NotRunning, 60000);
        QCOMPARE(running.readLine(), QByteArray("ready\n"));
        const QStringList its = hiddenOf(running.processId());
        QCOMPARE(its.size(), 8);

        a->Event_Open();
        QVERIFY(!a->Failed());
        QCOMPARE(QFileInfo(a->StocksDB.databaseName()), QFileInfo(library));
        QCOMPARE(TakeDialogLog(), QStringList());
        QStringList kept = hiddenOf(stoppedPid);
        kept.sort();
        others.sort();
        QCOMPARE(kept, others);
        QCOMPARE(hiddenOf(running.processId()), its);

        running.write("go\n");
        running.closeWriteChannel();
        QVERIFY(running.waitForFinished(60000));
        QCOMPARE(running.exitStatus(), QProcess::NormalExit);
        QCOMPARE(running.exitCode(), 0);
        for (const QString& f : folders) {
            QFile saved(QDir(f).filePath("saved by hold"));
            QVERIFY(saved.open(QIODevice::ReadOnly));
            QCOMPARE(saved.readAll(), QByteArray("hold"));
            QVERIFY(!QFileInfo::exists(QDir(f).filePath("saved by stop")));
        }
    }

    // A program killed at every step of an export of the library or a save of a study into a
    // folder of its own (neither the preferences folder, Documents nor the library's): the
    // next start leaves nothing hidden of it there, the journal SQLite keeps beside an export
    // included, nor its record of the folder in the preferences folder.
    void killedWritingElsewhereLeavesNothingAfterTheNextStart_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("Export Database") << "export";
        QTest::newRow("Save As") << "save";
    }
    void killedWritingElsewhereLeavesNothingAfterTheNextStart() {
        QFETCH(QString, what);
        FreshApp a;
        const QString home = arbelotest::homePath(), folder = home + "/elsewhere";
        const QString target = folder + (what == "export" ? "/Exported.rsd" : "/Study.ssg");
        QVERIFY(QDir().mkpath(folder));
        const auto cleanUp = qScopeGuard([&] {
            QDir(folder).removeRecursively();
            for (const QString& f : {docsFile("StockLibrary.rsd"), docsFile("StockSymbols.rsd")}) QFile::remove(f);
        });
        {
            Peek lib(docsFile("StockLibrary.rsd"));
            for (const QString& sql : LibraryCreateStatements()) QVERIFY(lib.exec(sql));
            QVERIFY(lib.exec("insert into Stocks (StockTicker, Name, SSG) values ('KO', 'Coca-Cola', 'ssg')"));
        }
        QVERIFY(writeSymbolList("('BRK.A', 'B'), ('BRK.B', 'B')"));
        const QStringList folders = {PreferencesFolder(), DocumentsFolder(), folder};
        const auto hiddenOf = [&](qint64 pid) {
            QStringList found;
            for (const QString& f : folders)
                found << QDir(f).entryList({".arbelo-" + QString::number(pid) + "[.-]*"},
                                           QDir::Files | QDir::Hidden | QDir::System);
            return found;
        };
        bool sawPart = false, sawJournal = false;
        for (long step = 1;; ++step) {
            QVERIFY(step < 1000);
            QFile::remove(target);
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("LD_PRELOAD", ARBELO_KILL_AT_STEP);
            child.setProcessEnvironment(env);
            child.start(QCoreApplication::applicationFilePath(),
                        arbelotest::childArguments("killedWritingElsewhere", {home, QString::number(step), what, target}));
            QVERIFY(child.waitForStarted());
            const qint64 pid = child.processId();
            QVERIFY(child.waitForFinished(60000));
            const bool done = child.exitStatus() == QProcess::NormalExit;
            QVERIFY2(!done || child.exitCode() == 0, qPrintable(QString("ended with %1").arg(child.exitCode())));
            for (const QString& name : QDir(folder).entryList({".arbelo-*"}, QDir::Files | QDir::Hidden | QDir::System)) {
                sawPart = sawPart || name.endsWith(".part");
                sawJournal = sawJournal || name.endsWith(".part-journal");
            }
            {
                FreshApp next(true);
                next->ConnectToDB();
                QVERIFY(!next->Failed());
                QCOMPARE(TakeDialogLog(), QStringList());
            }
            QVERIFY2(hiddenOf(pid).isEmpty(), qPrintable(QString("step %1: %2").arg(step).arg(hiddenOf(pid).join(' '))));
            if (done) break;
        }
        QVERIFY(sawPart);
        QCOMPARE(sawJournal, what == "export");
    }

    // A run killed after saving into a hundred folders names a bounded few where the next
    // start looks, the one it was midway in among them. A start that finds that folder gone
    // (a drive taken out) keeps it named, though it ends as the user quits it; the first
    // start after the folder is back removes what the killed run left there, and nothing of
    // either run is left beside the preferences.
    void killedRunsFolderIsSweptWhenItIsThereAgain() {
        FreshApp a;
        const QString home = arbelotest::homePath(), base = home + "/drive", away = home + "/away";
        QVERIFY(QDir().mkpath(base + "/0"));
        const auto cleanUp = qScopeGuard([&] {
            QDir(base).removeRecursively();
            QDir(away).removeRecursively();
            for (const QString& f : {docsFile("StockLibrary.rsd"), docsFile("StockSymbols.rsd")}) QFile::remove(f);
        });
        QVERIFY(writeSymbolList("('BRK.A', 'B'), ('BRK.B', 'B')"));
        const auto hiddenIn = [](const QString& folder, qint64 pid) {
            return QDir(folder).entryList({".arbelo-" + QString::number(pid) + "[.-]*"},
                                          QDir::Files | QDir::Hidden | QDir::System);
        };
        const auto run = [&](const QString& child, const QStringList& args, bool killed) {
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p.start(QCoreApplication::applicationFilePath(), arbelotest::childArguments(child, args));
            if (!p.waitForStarted()) return qint64(0);
            const qint64 pid = p.processId();
            p.waitForFinished(60000);
            const bool asExpected = killed ? p.exitStatus() == QProcess::CrashExit
                                           : p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
            return asExpected ? pid : qint64(0);
        };
        const qint64 killed = run("killedAfterManyFolders", {home, base}, true);
        QVERIFY(killed);
        QCOMPARE(hiddenIn(base + "/0", killed).size(), 1);
        // What it names beside the preferences stays small: a few dozen folders at most.
        qint64 recorded = 0;
        for (const QFileInfo& f : QDir(PreferencesFolder()).entryInfoList({".arbelo-*"}, QDir::Files | QDir::Hidden))
            recorded += f.size();
        QVERIFY2(recorded > 0 && recorded < 64 * (base.size() + 8), qPrintable(QString::number(recorded)));

        QVERIFY(QDir().rename(base + "/0", away));
        const qint64 ended = run("startedAndEnded", {home}, false);
        QVERIFY(ended);
        QCOMPARE(hiddenIn(away, killed).size(), 1);
        QVERIFY(QDir().rename(away, base + "/0"));
        a->ConnectToDB();
        QVERIFY(!a->Failed());
        QCOMPARE(hiddenIn(base + "/0", killed), QStringList());
        QCOMPARE(hiddenIn(PreferencesFolder(), killed), QStringList());
        QCOMPARE(hiddenIn(PreferencesFolder(), ended), QStringList());
    }

    void displayDatabaseErrorRollsBack() {
        FreshApp a;
        a->ConnectToDB();
        TakeDialogLog();
        QVERIFY(a->StocksDB.transaction());
        QSqlQuery ok(a->StocksDB);
        QVERIFY(ok.exec("insert into Stocks (StockTicker) values ('TEMP')"));
        QSqlQuery bad(a->StocksDB);
        QVERIFY(!bad.exec("insert into NoSuchTable values (1)"));
        a->DisplayDatabaseError(true, bad.lastError());
        const QString shown = TakeDialogLog().join("\n");
        QCOMPARE(shown, "message: " + arbelotest::libraryFailure(docsFile("StockLibrary.rsd")) +
                            "it could not be written (no such table: NoSuchTable). Nothing was changed.");
        Peek lib(docsFile("StockLibrary.rsd"));
        QCOMPARE(lib.value("select count(*) from Stocks").toInt(), 0);
    }

    void lookupBindsTypedText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("symbols");
        QTest::newRow("prefix") << "ko" << QStringList{"KO"};
        QTest::newRow("short text ignores names") << "INC" << QStringList{};
        QTest::newRow("long text finds names") << "COCA-" << QStringList{"KO"};
        QTest::newRow("apostrophe in name") << "O'REIL" << QStringList{"ORLY"};
        QTest::newRow("quote cannot break out") << "X' OR '1'='1" << QStringList{};
        QTest::newRow("wildcards are literal") << "%" << QStringList{};
    }

    void lookupBindsTypedText() {
        QFETCH(QString, typed);
        FreshApp a;
        a->ConnectToDB();
        QStringList found;
        for (const auto& row : LookupSymbols(a->SymbolsDB, typed)) found << row.first;
        QTEST(found, "symbols");
    }

    // A look-up whose read of the symbol list fails after a few matches finds none, as one that
    // cannot read the list at all does: a part of the matches is not shown as all of them.
    void lookupCutShortFindsNothing_data() {
        QTest::addColumn<bool>("library");
        QTest::newRow("library window") << true;
        QTest::newRow("analysis window") << false;
    }
    void lookupCutShortFindsNothing() {
        QFETCH(bool, library);
        FreshApp a;
        a->ConnectToDB();
        auto found = [&] {
            return library ? LookupSymbols(a->SymbolsDB, "A").size() : LookUpSymbols(a->SymbolsDB, "A").size();
        };
        QVERIFY(found() > 3);
        arbelotest::StoppedRead stop(a->SymbolsDB, library ? "SELECT * FROM SymbolsList WHERE UPPER(StockSymbol) LIKE ? "
                                                             "ESCAPE '\\'"
                                                           : SymbolLookupQuery("A"));
        QVERIFY(stop.Armed());
        QCOMPARE(found(), 0);
        QVERIFY(stop.Stopped());
    }
};

ARBELO_TEST(TestDatabase)
#include "tst_database.moc"

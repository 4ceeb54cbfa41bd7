// The document in the analysis window: load and save of .ssg files, the library row,
// bad input, a replaced document, adding a quarter or a year, the stock split.
#include "TestMain.h"

#include "analysis/SSGData.h"
#include "analysis/StockSplitDialog.h"
#include "analysis/ssWindow.h"
#include "app/App.h"
#include "app/Database.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/ListBox.h"
#include "framework/Values.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

namespace {
QString readFixture(const QString& name) {
    QFile f(arbelotest::dataPath(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}
QString readFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// Answers every dialog: save dialogs with `savePath`, questions with Yes; records messages.
struct Answers {
    QString savePath;
    QStringList messages;
    Answers() {
        SetDialogHook([this](const DialogRequest& r) {
            DialogReply reply;
            if (r.kind == "message") messages << r.text;
            if (r.kind == "save") reply.path = savePath;
            reply.answer = r.buttons.isEmpty() ? DialogAnswer::OK : DialogAnswer::Yes;
            return reply;
        });
    }
    ~Answers() { SetDialogHook({}); }
};

int rowCount(QSqlDatabase& db) {
    QSqlQuery q(db);
    return q.exec("SELECT COUNT(*) FROM Stocks") && q.next() ? q.value(0).toInt() : -1;
}
} // namespace

class TestSSGDoc : public QObject {
    Q_OBJECT
    std::unique_ptr<App> m_app;
    int m_dbCount = 0;

    // An analysis window holding the given text as its opened document.
    std::unique_ptr<ssWindow> open(const QString& text) {
        auto w = std::make_unique<ssWindow>();
        m_app->streamin = text;
        w->OpenFile();
        m_app->streamin.clear();
        return w;
    }

private slots:
    void init();
    void cleanup();
    void loadThenSave_data();
    void loadThenSave();
    void failedFileWrite();
    void librarySaveInsertsThenUpdates();
    void librarySaveRollsBack();
    void librarySaveKeepsStoredFigures();
    void badInput_data();
    void badInput();
    void replacedDocumentLeavesNothing();
    void addAndUndo();
    void stockSplit();
    void positionLinesHaveNoSeparators();
};

void TestSSGDoc::init() {
    m_app = std::make_unique<App>();
    RegisterApp(m_app.get());
    m_app->StocksDB = QSqlDatabase::addDatabase("QSQLITE", QString("doclib%1").arg(++m_dbCount));
    m_app->StocksDB.setDatabaseName(arbelotest::homePath() + QString("/lib%1.rsd").arg(m_dbCount));
    QVERIFY(m_app->StocksDB.open());
    for (const QString& s : LibraryCreateStatements()) QVERIFY(ExecSQL(m_app->StocksDB, s));
    TakeDialogLog();
}

void TestSSGDoc::cleanup() {
    RegisterApp(nullptr);
    m_app.reset();
}

void TestSSGDoc::loadThenSave_data() {
    QTest::addColumn<QString>("fixture");
    QTest::newRow("December year end") << "steady-grower.ssg";
    QTest::newRow("June year end, gaps") << "june-loss.ssg";
    QTest::newRow("LF line ends") << "lf-lines.ssg";
}

void TestSSGDoc::loadThenSave() {
    QFETCH(QString, fixture);
    const QString text = readFixture(fixture);
    const QStringList before = ssg::Parse(text);
    auto w = open(text);
    QCOMPARE(w->Title(), before[236]);
    QVERIFY(!w->TextHasChanged);
    QCOMPARE(w->efCompanyName()->Text(), before[236]);
    QCOMPARE(w->lbAnnualData()->Cell(9, 0), before[94]);

    Answers answers;
    answers.savePath = arbelotest::homePath() + "/" + fixture + ".out.ssg";
    w->SaveFile(true);
    QVERIFY(answers.messages.isEmpty());
    const QString saved = readFile(answers.savePath);
    QCOMPARE(saved.count("\r\n"), ssg::kLineCount);
    QVERIFY(saved.endsWith("\r\n"));
    QCOMPARE(w->Document, answers.savePath);
    QVERIFY(!w->TextHasChanged);
    QCOMPARE(w->Title(), before[237] + ".ssg");

    const QStringList after = ssg::Parse(saved);
    QCOMPARE(after[243], ssg::VersionStamp(App::MajorVersion, App::MinorVersion, App::BugVersion));
    QCOMPARE(after[240], QString(before[240]).replace('-', '/'));
    // Fields that only show a stored value write nothing back: every line but those the
    // evaluation computes while the document loads comes back as it was.
    const QSet<int> computed = {92, 131, 132, 133, 141, 143, 145, 151, 197, 354};
    QStringList differences;
    for (int i = 1; i <= ssg::kLineCount; ++i) {
        if (i == 243 || i == 240 || i == 95 || computed.contains(i)) continue;
        if (after[i] != before[i]) differences << QString("line %1: '%2' became '%3'").arg(i).arg(before[i], after[i]);
    }
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join("; ")));
}

void TestSSGDoc::failedFileWrite() {
    auto w = open(readFixture("steady-grower.ssg"));
    w->MarkChanged();
    Answers answers;
    answers.savePath = arbelotest::homePath() + "/no-such-folder/x/HBRI.ssg";
    w->SaveFile(true);
    QCOMPARE(answers.messages.size(), 1);
    QVERIFY(answers.messages[0].contains("could not be written"));
    QVERIFY(w->TextHasChanged);
    QVERIFY(w->Document.isEmpty());
    QVERIFY(w->Title().startsWith('*'));
    QVERIFY(!QFile::exists(answers.savePath));
}

void TestSSGDoc::librarySaveInsertsThenUpdates() {
    QSqlDatabase& db = m_app->StocksDB;
    auto w = open(readFixture("steady-grower.ssg"));
    w->efNotes()->SetText("Joe's notes");
    w->website = "https://harbor.example.com";
    w->MarkChanged();
    Answers answers;
    w->SaveSSGtoLibrary();
    QVERIFY2(answers.messages.isEmpty(), qPrintable(answers.messages.join('|')));
    QCOMPARE(rowCount(db), 1);
    QVERIFY(!w->FileID.isEmpty());
    QVERIFY(!w->TextHasChanged);
    QVERIFY(!w->Title().startsWith('*'));
    QCOMPARE(m_app->NumberofStocks, 1);

    QSqlQuery q(db);
    QVERIFY(q.exec("SELECT ID, StockTicker, Name, PriceDate, SSG, Notes, Description, website FROM Stocks"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), w->FileID);
    QCOMPARE(q.value(1).toString(), QString("HBRI"));
    QCOMPARE(q.value(2).toString(), QString("Harbor Instruments Inc"));
    QCOMPARE(q.value(3).toString(), w->ssgdata[240]);
    const QString stored = q.value(4).toString();
    QCOMPARE(stored.count("\r\n"), ssg::kLineCount);
    QCOMPARE(ssg::Parse(stored).mid(1, 537), w->ssgdata.mid(1, 537));
    QCOMPARE(q.value(5).toString(), QString("Joe''s notes"));
    QVERIFY(q.value(6).toString().contains("world''s"));
    QCOMPARE(q.value(7).toString(), QString("https://harbor.example.com"));

    // The second save updates the same row.
    w->efCurrentPrice()->SetText("120.10");
    w->ssgdata[91] = "120.10";
    w->SaveSSGtoLibrary();
    QCOMPARE(rowCount(db), 1);
    QVERIFY(q.exec("SELECT Price FROM Stocks"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("120.10"));
    QCOMPARE(m_app->NumberofStocks, 1);

    // A row deleted in the library while the window was open: the save makes a new one.
    const QString oldID = w->FileID;
    QVERIFY(q.exec("DELETE FROM Stocks"));
    w->SaveSSGtoLibrary();
    QCOMPARE(rowCount(db), 1);
    QVERIFY(!w->FileID.isEmpty());
    QVERIFY(q.exec("SELECT ID FROM Stocks"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), w->FileID);
    QVERIFY(answers.messages.isEmpty());
}

// A library save writes back only what the grids changed: a precise EPS the grid shows
// rounded, and a pretax profit that differs from net profit over the tax rate, are stored
// as they came; an edited net profit derives its year's pretax profit.
void TestSSGDoc::librarySaveKeepsStoredFigures() {
    QStringList lines = ssg::Parse(readFixture("steady-grower.ssg"));
    lines[80] = "2.7345";
    lines[50] = "486.5";
    lines[49] = "436.9";
    auto w = open(ssg::Join(lines));
    QCOMPARE(w->lbAnnualData()->Cell(9, 3), QString("2.73"));
    ListBox* grid = w->lbAnnualData();
    grid->SetCell(8, 7, "350");   // net profit of 2022
    w->lbAnnualData_CellAction(grid, 8, 7);
    Answers answers;
    w->SaveSSGtoLibrary();
    QVERIFY2(answers.messages.isEmpty(), qPrintable(answers.messages.join('|')));
    QSqlQuery q(m_app->StocksDB);
    QVERIFY(q.exec("SELECT SSG FROM Stocks"));
    QVERIFY(q.next());
    const QStringList stored = ssg::Parse(q.value(0).toString());
    QCOMPARE(stored[80], QString("2.7345"));
    QCOMPARE(stored[50], QString("486.5"));
    QCOMPARE(stored[59], QString("350.000"));
    QCOMPARE(stored[49], Format(350 / (1 - Val(lines[39]) / 100), "-#.00"));
}

void TestSSGDoc::librarySaveRollsBack() {
    QSqlDatabase& db = m_app->StocksDB;
    auto w = open(readFixture("lf-lines.ssg"));
    Answers answers;
    w->SaveSSGtoLibrary();
    QCOMPARE(rowCount(db), 1);
    QSqlQuery q(db);
    QVERIFY(q.exec("SELECT SSG FROM Stocks"));
    QVERIFY(q.next());
    const QString storedBefore = q.value(0).toString();

    QVERIFY(q.exec("CREATE TRIGGER refuse BEFORE UPDATE ON Stocks BEGIN SELECT RAISE(ABORT, 'forced failure'); END"));
    w->ssgdata[91] = "99.99";
    w->MarkChanged();
    w->SaveSSGtoLibrary();
    QCOMPARE(answers.messages.size(), 1);
    QVERIFY(answers.messages[0].startsWith("Database Error: "));
    QVERIFY(answers.messages[0].contains("forced failure"));
    QVERIFY(w->TextHasChanged);
    QVERIFY(w->Title().startsWith('*'));
    QVERIFY(q.exec("SELECT SSG, Price FROM Stocks"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), storedBefore);
    // Nothing is left open: a later write goes through.
    QVERIFY(q.exec("DROP TRIGGER refuse"));
    w->SaveSSGtoLibrary();
    QVERIFY(q.exec("SELECT Price FROM Stocks"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("99.99"));
    QCOMPARE(rowCount(db), 1);
}

void TestSSGDoc::badInput_data() {
    QTest::addColumn<QString>("text");
    QByteArray bytes(3000, '\0');
    for (int i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 73 + 11) % 256);
    QTest::newRow("binary") << QString::fromLatin1(bytes);
    QTest::newRow("empty") << QString();
    QTest::newRow("a few lines") << QString("ACME\r\n12\r\n");
    QString big;
    for (int i = 1; i <= 700; ++i) big += QString::number(i % 7 ? i : -i) + "\n";
    QTest::newRow("700 lines") << big;
    QString words = readFixture("june-loss.ssg");
    words.replace("2023", "FY23").replace(".", "dot");
    QTest::newRow("words where numbers belong") << words;
}

void TestSSGDoc::badInput() {
    QFETCH(QString, text);
    auto w = open(text);
    QCOMPARE(w->ssgdata.size(), ssg::kUpperBound + 1);
    QVERIFY(!w->TextHasChanged);
    Answers answers;
    w->SaveSSGtoLibrary();
    QVERIFY2(answers.messages.isEmpty(), qPrintable(answers.messages.join('|')));
    QSqlQuery q(m_app->StocksDB);
    QVERIFY(q.exec("SELECT SSG FROM Stocks"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString().count("\r\n"), ssg::kLineCount);
    QVERIFY(!q.next());
}

void TestSSGDoc::replacedDocumentLeavesNothing() {
    auto w = open(readFixture("steady-grower.ssg"));
    QVERIFY(!w->efNotes()->Text().isEmpty());
    QVERIFY(!w->efDescription()->Text().isEmpty());
    w->lbQtrPRT()->SetCell(15, 2, "12.0%");
    m_app->streamin = readFixture("june-loss.ssg");
    w->Loaddata();
    QVERIFY(w->efNotes()->Text().isEmpty());                     // line 251 is empty
    QVERIFY(w->efDescription()->Text().startsWith("Pinecrest"));
    QVERIFY(w->efACEestimate()->Text().isEmpty());               // no line 229
    QVERIFY(!w->stSPstrength()->Visible());                      // no line 280
    QVERIFY(w->lbQtrPRT()->Cell(15, 2).isEmpty());               // only 14 quarters on record
    QCOMPARE(w->Title(), QString("PNCO.ssg"));
    QVERIFY(!w->TextHasChanged);
}

void TestSSGDoc::addAndUndo() {
    auto w = open(readFixture("steady-grower.ssg"));
    const QStringList before = w->ssgdata;

    QVERIFY(!w->_DataAdd1Quarter_Action());
    QVERIFY(w->QuarterAdded);
    QVERIFY(w->TextHasChanged);
    QVERIFY(w->Title().startsWith('*'));
    QCOMPARE(w->ssgdata[255], QString("6/30/2024"));
    QCOMPARE(w->efQtrEnds()->Text(), QString("6/30/2024"));
    QVERIFY(w->lbQTRdata()->Cell(4, 1).isEmpty());
    QCOMPARE(w->lbQTRdata()->Cell(4, 0), QString("2nd Qtr 2024"));
    w->_DataUndoAdd1Qtr_Action();
    QVERIFY(!w->QuarterAdded);
    QCOMPARE(w->ssgdata, before);

    QVERIFY(!w->_DataAdd1Year_Action());
    QVERIFY(w->YearAdded);
    QCOMPARE(w->ssgdata[94], QString("2024"));
    QCOMPARE(w->efFiscalYear()->Text(), QString("12/31/2024"));
    QCOMPARE(w->lbAnnualData()->Cell(9, 0), QString("2024"));
    QVERIFY(w->lbAnnualData()->Cell(9, 3).isEmpty());
    w->AnnualtoSSGdata();          // as a page change would before the undo
    QVERIFY(w->ssgdata[80].isEmpty());
    w->_DataUndoAdd1Yr_Action();
    QVERIFY(!w->YearAdded);
    QCOMPARE(w->ssgdata, before);
    QCOMPARE(w->lbAnnualData()->Cell(9, 0), QString("2023"));
    QCOMPARE(w->efFiscalYear()->Text(), QString("12/31/2023"));
}

void TestSSGDoc::stockSplit() {
    auto w = open(readFixture("steady-grower.ssg"));
    const QStringList before = w->ssgdata;

    SplitWindow::SetModalHook([](SplitWindow& d) { d.PushButton1()->Push(); });   // Cancel
    w->_DataStockSplit_Action();
    QCOMPARE(w->ssgdata, before);
    QVERIFY(!w->TextHasChanged);

    SplitWindow::SetModalHook([](SplitWindow& d) {
        QCOMPARE(d.efOldShares()->Text(), QString("1.0"));
        d.efNewShares()->SetText("2");
        d.PushButton2()->Push();   // OK
    });
    w->_DataStockSplit_Action();
    SplitWindow::SetModalHook({});
    QVERIFY(w->TextHasChanged);
    QCOMPARE(Val(w->ssgdata[71]), Val(Format(Val(before[71]) / 2, "-#.000")));
    QCOMPARE(Val(w->ssgdata[98]), Val(before[98]) * 2);
    QCOMPARE(w->ssgdata[111], before[111]);
    QCOMPARE(w->lbAnnualData()->Cell(0, 3), Format(Val(before[71]) / 2, "-#.00"));
    // The confirmed ratio stays for the next split.
    QCOMPARE(SharedSplitWindow()->efNewShares()->Text(), QString("2"));
}

void TestSSGDoc::positionLinesHaveNoSeparators() {
    auto w = open(readFixture("june-loss.ssg"));   // line 195 holds "1,245.6", as older files may
    QCOMPARE(w->lbPosition()->Cell(8, 1), QString("1,245.6"));
    QCOMPARE(w->lbPosition()->Cell(6, 1), QString("n/a"));
    QCOMPARE(w->lbPosition()->Cell(4, 1), QString("n/a"));
    w->lbPosition()->SetCell(8, 1, "12,345.67");
    w->PositionToSSG();
    QCOMPARE(w->ssgdata[195], QString("12345.7"));
    QCOMPARE(w->ssgdata[196], QString("0.0"));
    QCOMPARE(w->ssgdata[156], QString("0.0"));
    QCOMPARE(w->lbPosition()->Cell(8, 1), QString("12,345.7"));
    QVERIFY(w->TextHasChanged);
}

ARBELO_TEST(TestSSGDoc)
#include "tst_ssgdoc.moc"

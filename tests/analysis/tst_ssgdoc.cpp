// The document in the analysis window: load and save of .ssg files, the library row,
// bad input, a replaced or dropped document, adding a quarter or a year, the stock split,
// the save dialog and one-line fields.
#include "AnalysisTestSupport.h"
#include "LibraryFailure.h"

#include "analysis/SSGData.h"
#include "analysis/StudyFigures.h"
#include "analysis/StockSplitDialog.h"
#include "analysis/ssWindow.h"
#include "app/App.h"
#include "app/Database.h"
#include "app/FileTypes.h"
#include "app/Menus.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Files.h"
#include "framework/ListBox.h"
#include "framework/Values.h"
#include "Waiting.h"

#include <QApplication>
#include <QClipboard>
#include <QSet>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Answers every dialog: save dialogs with `savePath`, questions with Yes; records messages
// and the save dialogs asked for.
struct Answers {
    QString savePath;
    QStringList messages;
    QList<DialogRequest> saves;
    Answers() {
        SetDialogHook([this](const DialogRequest& r) {
            DialogReply reply;
            if (r.kind == "message") messages << r.text;
            if (r.kind == "save") {
                saves << r;
                reply.path = savePath;
            }
            reply.answer = r.buttons.isEmpty() ? DialogAnswer::OK : DialogAnswer::Yes;
            return reply;
        });
    }
    ~Answers() { SetDialogHook({}); }
};

QString storedSSG(QSqlDatabase& db, const QString& id) {
    QSqlQuery q(db);
    q.prepare("SELECT SSG FROM Stocks WHERE ID = ?");
    q.addBindValue(id);
    return q.exec() && q.next() ? q.value(0).toString() : QString();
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
    QString writeFixture(const QString& name, const QString& text) {
        const QString path = arbelotest::homePath() + "/" + name;
        return WriteTextFile(path, text) ? path : QString();
    }

private slots:
    void init();
    void cleanup();
    void loadThenSave_data();
    void loadThenSave();
    void failedFileWrite();
    void cancelledExportKeepsTheWindow_data();
    void cancelledExportKeepsTheWindow();
    void librarySaveInsertsThenUpdates();
    void librarySaveRollsBack();
    void librarySaveKeepsStoredFigures();
    void badInput_data();
    void badInput();
    void replacedDocumentLeavesNothing();
    void addAndUndo();
    void stockSplit();
    void positionEditStoresOnlyItsCell_data();
    void positionEditStoresOnlyItsCell();
    void dropStartsANewDocument();
    void addYearMovesEveryYearBlock();
    void addYearUndoRestoresOmissions();
    void addQuarterMovesEveryQuarter();
    void splitRescalesForecastAndPrices();
    void freeDataKeepsPlainNumbers_data();
    void freeDataKeepsPlainNumbers();
    void failedCommitKeepsNoRow();
    void savePastFileSizeLimitIsADatabaseError();
    void savingTwiceGivesTheSameText_data();
    void savingTwiceGivesTheSameText();
    void saveDialogShowsSSGFiles();
    void pastedLineBreakStaysOnOneLine();
    void intLimitYears();
    void extendedAddQuarterMovesTheQuarter();
    void addQuarterThenPerformancePage();
    void historyEditKeepsOtherCells();
    void twoCharacterSectorStays();
    void failedBeginIsReported();
    void reusedHiddenWindowGivesFreshFigures();
};

void TestSSGDoc::init() {
    FileTypes::Init();
    m_app = std::make_unique<App>();
    RegisterApp(m_app.get());
    ++m_dbCount;
    QVERIFY(openNewLibrary(m_app->StocksDB, QString("doclib%1").arg(m_dbCount), QString("lib%1.rsd").arg(m_dbCount)));
    TakeDialogLog();
}

void TestSSGDoc::cleanup() {
    RegisterApp(nullptr);
    m_app.reset();
    SplitWindow::SetModalHook({});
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
    // evaluation computes and a save stores (the averages and projection in use, the
    // preferred EPS) comes back as it was.
    const QSet<int> computed = {92, 111, 112, 131, 132, 133, 140, 141, 143, 145, 150, 151, 197, 354};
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

void TestSSGDoc::cancelledExportKeepsTheWindow_data() {
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("withFile");
    QTest::newRow("unchanged") << false << false;
    QTest::newRow("changed") << true << false;
    QTest::newRow("changed, with a file") << true << true;
}

// A cancelled Export As (or an Export .ssg asking for a file) writes nothing and changes
// nothing: the window keeps its title, its file, its changed state and its study.
void TestSSGDoc::cancelledExportKeepsTheWindow() {
    QFETCH(bool, changed);
    QFETCH(bool, withFile);
    auto w = open(readFixture("steady-grower.ssg"));
    const QString file = arbelotest::homePath() + "/kept.ssg";
    if (withFile) {
        Answers answers;
        answers.savePath = file;
        w->SaveFile(true);
        QCOMPARE(w->Document, file);
    }
    if (changed) w->MarkChanged();
    QCOMPARE(w->TextHasChanged, changed);
    const QString title = w->Title();
    QCOMPARE(title.startsWith('*'), changed);
    const QString document = w->Document;
    const QStringList lines = w->ssgdata;
    const QString fileBefore = readFile(file);
    const int windowsListed = WindowMenu()->Count();

    int saveDialogs = 0;
    SetDialogHook([&saveDialogs](const DialogRequest& r) {
        DialogReply reply;
        if (r.kind == "save") ++saveDialogs;
        reply.answer = DialogAnswer::Cancel;
        return reply;
    });
    w->SaveFile(true);
    if (!withFile) w->SaveFile(false);
    SetDialogHook({});
    QCOMPARE(saveDialogs, withFile ? 1 : 2);
    QCOMPARE(w->Title(), title);
    QCOMPARE(w->Document, document);
    QCOMPARE(w->TextHasChanged, changed);
    QCOMPARE(w->ssgdata, lines);
    QCOMPARE(readFile(file), fileBefore);
    QCOMPARE(WindowMenu()->Count(), windowsListed);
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
    QCOMPARE(libraryStockRows(db), 1);
    QVERIFY(!w->Row.FileID().isEmpty());
    QVERIFY(!w->TextHasChanged);
    QVERIFY(!w->Title().startsWith('*'));
    QCOMPARE(m_app->NumberofStocks, 1);

    QSqlQuery q(db);
    QVERIFY(q.exec("SELECT ID, StockTicker, Name, PriceDate, SSG, Notes, Description, website FROM Stocks"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), w->Row.FileID());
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
    QCOMPARE(libraryStockRows(db), 1);
    QVERIFY(q.exec("SELECT Price FROM Stocks"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QString("120.10"));
    QCOMPARE(m_app->NumberofStocks, 1);

    // A row deleted in the library while the window was open: the save makes a new one.
    const QString oldID = w->Row.FileID();
    QVERIFY(q.exec("DELETE FROM Stocks"));
    w->SaveSSGtoLibrary();
    QCOMPARE(libraryStockRows(db), 1);
    QVERIFY(!w->Row.FileID().isEmpty());
    QVERIFY(q.exec("SELECT ID FROM Stocks"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), w->Row.FileID());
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
    QCOMPARE(libraryStockRows(db), 1);
    QSqlQuery q(db);
    QVERIFY(q.exec("SELECT SSG FROM Stocks"));
    QVERIFY(q.next());
    const QString storedBefore = q.value(0).toString();

    QVERIFY(q.exec("CREATE TRIGGER refuse BEFORE UPDATE ON Stocks BEGIN SELECT RAISE(ABORT, 'forced failure'); END"));
    w->ssgdata[91] = "99.99";
    w->MarkChanged();
    w->SaveSSGtoLibrary();
    QCOMPARE(answers.messages, QStringList{arbelotest::libraryFailure(db.databaseName()) +
                                           "it could not be written (forced failure). " + arbelotest::kStudyKept});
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
    QCOMPARE(libraryStockRows(db), 1);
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

    QVERIFY(w->_DataAdd1Quarter_Action());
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

    QVERIFY(w->_DataAdd1Year_Action());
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

void TestSSGDoc::positionEditStoresOnlyItsCell_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("stored");
    // june-loss: short-term debt lines 156 and 162 empty, coverage "0", total "1,245.6".
    QTest::newRow("total assets") << "june-loss.ssg" << 8 << 1 << "12,345.67" << 195 << "12345.7";
    QTest::newRow("empty short-term debt") << "june-loss.ssg" << 4 << 2 << "7" << 162 << "7.0";
    QTest::newRow("blank position block") << "textbook.ssg" << 0 << 1 << "12" << 152 << "12.0";
    QTest::newRow("cash cleared") << "steady-grower.ssg" << 0 << 2 << "" << 158 << "";
    QTest::newRow("negative short-term debt") << "steady-grower.ssg" << 4 << 1 << "-5" << 156 << "-5.0";
}

// The Position page shows an empty line as an empty cell (but for short-term debt, "n/a"),
// and an edit of one cell stores
// that cell alone: every other line of the block keeps its text, an empty one stays empty.
void TestSSGDoc::positionEditStoresOnlyItsCell() {
    QFETCH(QString, fixture);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(int, line);
    QFETCH(QString, stored);
    const QStringList before = ssg::Parse(readFixture(fixture));
    auto w = open(readFixture(fixture));
    w->show();
    w->activateWindow();
    QVERIFY(arbelotest::waitActive(w.get()));
    w->TabPanel1()->SetValue(6);
    ListBox* grid = w->lbPosition();
    // Short-term debt (row 4) without a figure is "n/a", as one of 0, and so is its change.
    for (int r = 0; r <= 5; ++r)
        for (int c = 1; c <= 2; ++c)
            if (before[(c == 1 ? 152 : 158) + r].isEmpty()) {
                const QString none = r == 4 ? QStringLiteral("n/a") : QString();
                QVERIFY2(grid->Cell(r, c) == none, qPrintable(QString("(%1, %2) '%3'").arg(r).arg(c).arg(grid->Cell(r, c))));
                QCOMPARE(grid->Cell(r, 3), none);
            }
    if (before[195].isEmpty()) QVERIFY(grid->Cell(8, 1).isEmpty());

    grid->EditCell(row, column);
    auto* editor = grid->findChild<QLineEdit*>();
    QVERIFY(editor);
    editor->setText(typed);
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(w->TextHasChanged);

    Answers answers;
    answers.savePath = arbelotest::homePath() + "/position.ssg";
    w->SaveFile(true);
    const QStringList saved = ssg::Parse(readFile(answers.savePath));
    QCOMPARE(saved[line], stored);
    for (int l : {152, 153, 154, 155, 156, 157, 158, 159, 160, 161, 162, 163, 195, 196})
        if (l != line) QVERIFY2(saved[l] == before[l], qPrintable(QString("line %1: '%2' was '%3'").arg(l).arg(saved[l], before[l])));
}

// A file dropped on a window that shows a library stock saved from a file: the next library
// save adds the dropped stock as a row of its own, and the next export asks for a file,
// so neither the other stock's row nor its file is overwritten.
void TestSSGDoc::dropStartsANewDocument() {
    QSqlDatabase& db = m_app->StocksDB;
    auto w = open(fixture("steady-grower.ssg"));
    Answers answers;
    answers.savePath = arbelotest::homePath() + "/HBRI.ssg";
    w->SaveSSGtoLibrary();
    w->SaveFile(true);
    const QString firstID = w->Row.FileID();
    const QString firstRow = storedSSG(db, firstID);
    const QString firstFile = readFile(answers.savePath);
    QVERIFY(!firstID.isEmpty() && !firstRow.isEmpty() && !firstFile.isEmpty());
    w->Row = LibraryRow::InUse(firstID, "7");

    const QString dropped = writeFixture("dropped.ssg", fixture("june-loss.ssg"));
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(dropped)});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w.get(), &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(w->ssgdata[237], QString("PNCO"));
    QVERIFY(w->Row.IsNone() && !w->OpenedFromLibrary && w->Document.isEmpty());
    auto* entry = qobject_cast<WindowMenuItem*>(WindowMenu()->Item(WindowMenu()->Count() - 1));
    QVERIFY(entry && entry->IsWindow(w.get()));
    QCOMPARE(entry->Text(), w->Title());
    QCOMPARE(w->Title(), w->ssgdata[236]);

    w->SaveSSGtoLibrary();
    QCOMPARE(libraryStockRows(db), 2);
    QCOMPARE(storedSSG(db, firstID), firstRow);
    QVERIFY(w->Row.FileID() != firstID);
    QCOMPARE(ssg::Parse(storedSSG(db, w->Row.FileID()))[237], QString("PNCO"));

    answers.savePath = arbelotest::homePath() + "/PNCO.ssg";
    w->SaveFile(false);
    QCOMPARE(answers.saves.size(), 2);   // asked again instead of writing HBRI.ssg
    QCOMPARE(readFile(arbelotest::homePath() + "/HBRI.ssg"), firstFile);
    QCOMPARE(ssg::Parse(readFile(answers.savePath))[237], QString("PNCO"));
}

// After Add 1 Year an export writes every figure under its year: the annual blocks, the
// long-term debt, the shares, the omit flags and the P/E exclusions all move with line 94.
void TestSSGDoc::addYearMovesEveryYearBlock() {
    const QString text = fixture("steady-grower.ssg", {{122, "1"}, {252, "0,0,0,0,1,0,0,0,1,0,"}});
    const QStringList before = ssg::Parse(text);
    auto w = open(text);
    w->_DataAdd1Year_Action();
    QCOMPARE(w->lbAnnualData()->Cell(9, 0), QString("2024"));
    QVERIFY(w->lbAnnualData()->Cell(9, 3).isEmpty());
    QCOMPARE(w->lbAnnualData()->Cell(8, 3), Format(Val(before[80]), "-#.00"));

    Answers answers;
    answers.savePath = arbelotest::homePath() + "/year.ssg";
    w->SaveFile(true);
    const QStringList out = ssg::Parse(readFile(answers.savePath));
    QCOMPARE(out[94], QString("2024"));
    for (int base : {1, 11, 21, 31, 41, 51, 61, 71, 81, 165, 175, 185}) {
        for (int i = 0; i <= 8; ++i)
            QVERIFY2(out[base + i] == before[base + i + 1], qPrintable(QString("line %1").arg(base + i)));
        QVERIFY(out[base + 9].isEmpty());
    }
    QCOMPARE(out[121], QString("1"));   // the omitted year 9 is now year 8
    QCOMPARE(out[123], QString("0"));
    QCOMPARE(out[252], QString("0,0,0,1,0,0,0,1,0,0,"));
    // The window agrees: year 8 is out of the graph and its row of section 3 is italic.
    QVERIFY(w->DontPlot[8] && !w->DontPlot[9] && !w->DontPlot[10]);
    QVERIFY(w->ssGridItalic(2, 0) && !w->ssGridItalic(3, 0));
    QVERIFY(w->ssGridMarked(3, 4) && w->ssGridMarked(2, 5));
}

// An undo right after Add 1 Year, with the grid stored in between by a visit to the Graph
// page, gives back the document exactly, its omitted years included.
void TestSSGDoc::addYearUndoRestoresOmissions() {
    const QString text = fixture("steady-grower.ssg", {{76, "NA"}, {119, "1"}});
    auto w = open(text);
    // The document as opened: the years with EPS (line 95) are counted as it opens.
    const QStringList before = w->ssgdata;
    const QVector<bool> omittedBefore = w->DontPlot;
    w->_DataAdd1Year_Action();
    w->TabPanel1()->SetValue(1);
    w->TabPanel1()->SetValue(0);
    QVERIFY(w->YearAdded);
    w->_DataUndoAdd1Yr_Action();
    // Figures the Graph and Analysis pages compute are computed again when they show.
    const QSet<int> computed = {92, 131, 132, 133, 140, 141, 143, 145, 151, 197, 354};
    QStringList differences;
    for (int i = 1; i <= ssg::kLineCount; ++i)
        if (w->ssgdata[i] != before[i] && !computed.contains(i)) differences << QString("line %1: '%2' became '%3'").arg(i).arg(before[i], w->ssgdata[i]);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join("; ")));
    QCOMPARE(w->DontPlot, omittedBefore);
    QCOMPARE(w->lbAnnualData()->Cell(9, 0), QString("2023"));
    QCOMPARE(w->efFiscalYear()->Text(), QString("12/31/2023"));
}

// Add 1 Quarter moves every figure of a quarter, pretax profit and the twenty-quarter
// history included, and advances line 255; a later edit in either quarterly grid keeps
// the moved quarters exactly as they were stored.
void TestSSGDoc::addQuarterMovesEveryQuarter() {
    const QString text = fixture("steady-grower.ssg", {{209, "724.456"}, {322, "126.537"}, {413, "598.712"}});
    const QStringList before = ssg::Parse(text);
    auto w = open(text);
    w->_DataAdd1Quarter_Action();
    QCOMPARE(w->ssgdata[255], QString("6/30/2024"));

    // A figure for the new quarter in the quarterly grid, and one in the twenty-quarter grid.
    ListBox* grid = w->lbQTRdata();
    grid->SetCell(4, 1, "750");
    w->lbQTRdata_CellAction(grid, 4, 1);
    ListBox* history = w->lbPRTdata();
    QVERIFY(history->Cell(0, 2).isEmpty());     // the new quarter has no pretax profit yet
    QCOMPARE(history->Cell(1, 1), QString("724.5"));
    history->SetCell(0, 2, "130");
    w->lbPRTdata_CellAction(history, 0, 2);

    QStringList expected = before;
    for (int base : {202, 210, 218, 315}) {
        for (int k = 0; k <= 6; ++k) expected[base + k] = before[base + k + 1];
        expected[base + 7].clear();
    }
    for (auto [older, recent] : {std::pair{402, 202}, std::pair{414, 210}, std::pair{426, 315}}) {
        for (int k = 0; k <= 10; ++k) expected[older + k] = before[older + k + 1];
        expected[older + 11] = before[recent];
    }
    expected[209] = "750.00";
    expected[322] = "130.0";
    QStringList differences;
    for (int l : QVector<int>{202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218,
                              219, 220, 221, 222, 223, 224, 225})
        if (w->ssgdata[l] != expected[l]) differences << QString("%1: %2 not %3").arg(l).arg(w->ssgdata[l], expected[l]);
    for (int l = 315; l <= 322; ++l)
        if (w->ssgdata[l] != expected[l]) differences << QString("%1: %2 not %3").arg(l).arg(w->ssgdata[l], expected[l]);
    for (int l = 402; l <= 437; ++l)
        if (w->ssgdata[l] != expected[l]) differences << QString("%1: %2 not %3").arg(l).arg(w->ssgdata[l], expected[l]);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join("; ")));
    QCOMPARE(w->ssgdata[208], QString("724.456"));
    QCOMPARE(w->ssgdata[321], QString("126.537"));
    QCOMPARE(w->ssgdata[412], QString("598.712"));
    QCOMPARE(w->ssgdata[255], QString("6/30/2024"));
    // The performance table pairs each quarter with its own pretax profit.
    w->SSGdataToQtrPRT();
    QCOMPARE(w->lbQtrPRT()->Cell(1, 0), QString("3-24"));
    QCOMPARE(w->lbQtrPRT()->Cell(1, 3), QString("126.5"));
}

// A split rescales the projected and preferred EPS, the forecast prices and the monthly
// prices along with the history, and a save right after it stores the new forecast.
void TestSSGDoc::splitRescalesForecastAndPrices() {
    // A study as the program stores it: its projected EPS is the graph's projection.
    const QStringList before = ssg::Parse(fixture("steady-grower.ssg", {{141, "4.40"}, {150, "4.40"}}));
    auto w = open(ssg::Join(before));
    const QString ownership = w->stInstOwnership()->Text();
    w->TabPanel1()->SetValue(2);
    w->PreferredProcedure();
    const double preferred = Val(w->ssgdata[140]);
    SplitWindow::SetModalHook([](SplitWindow& d) {
        d.efNewShares()->SetText("2");
        d.efOldShares()->SetText("1");
        d.PushButton2()->Push();
    });
    w->_DataStockSplit_Action();
    QCOMPARE(Val(w->efProjEPS()->Text()), 2.20);
    // Every count of common shares doubles, so the institutions still own the same part.
    QCOMPARE(Val(w->efDiluted()->Text()), Val(before[103]) * 2);
    QCOMPARE(w->stInstOwnership()->Text(), ownership);
    QCOMPARE(w->efPrefAuth()->Text(), before[101]);
    QCOMPARE(Val(w->lbmonthly()->Cell(0, 1)), 59.21);
    Answers answers;
    w->SaveSSGtoLibrary();
    QVERIFY2(answers.messages.isEmpty(), qPrintable(answers.messages.join('|')));
    const QStringList stored = ssg::Parse(storedSSG(m_app->StocksDB, w->Row.FileID()));
    QCOMPARE(Val(stored[141]), 2.20);
    QCOMPARE(Val(stored[150]), 2.20);
    QVERIFY(std::abs(Val(stored[140]) - preferred / 2) <= 0.0051);   // halved, then rounded
    QCOMPARE(Val(stored[91]), 59.21);
    for (int l : {478, 500, 537}) QCOMPARE(Val(stored[l]), Val(Format(Val(before[l]) / 2, "-#.000")));
    // The forecast high price follows the halved projected EPS at the unchanged P/E.
    QCOMPARE(Val(stored[151]), Val(Format(Val(stored[111]) * 2.20, "-#.0")));
    QCOMPARE(stored[111], before[111]);

    // A negative ratio is refused, with a word: nothing changes, and OK leaves the dialog up.
    const QStringList now = w->ssgdata;
    bool stayed = false;
    SplitWindow::SetModalHook([&stayed](SplitWindow& d) {
        d.efNewShares()->SetText("-2");
        d.efOldShares()->SetText("1");
        d.PushButton2()->Push();
        stayed = !d.WasClosed() && d.Newshares != "-2";
        d.PushButton1()->Push();
    });
    w->_DataStockSplit_Action();
    QCOMPARE(w->ssgdata, now);
    QVERIFY(stayed);
    QCOMPARE(answers.messages, QStringList{"The number of new shares cannot be negative: \"-2\" was not taken. "
                                           "The field is left empty."});
}

void TestSSGDoc::freeDataKeepsPlainNumbers_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain number") << "12.5" << "12.5";
    QTest::newRow("negative") << "-3" << "-3";
    QTest::newRow("wrapped") << "abc>12.5>x" << "12.5";
    QTest::newRow("wrapped, open end") << "abc>12.5" << "12.5";
    QTest::newRow("page text") << "n/a" << "";
}

// With the free data service, a save unwraps a ">"-wrapped pretax profit and drops page text
// left in lines 321, 413 and 414, but keeps a plain number there, also on the next save. An
// export made before the library save stores the same as the library row.
void TestSSGDoc::freeDataKeepsPlainNumbers() {
    QFETCH(QString, line);
    QFETCH(QString, stored);
    m_app->DataService = "Free";
    auto w = open(fixture("steady-grower.ssg", {{321, line}, {413, line}, {414, line}}));
    Answers answers;
    answers.savePath = arbelotest::homePath() + "/free.ssg";
    for (int save = 1; save <= 3; ++save) {
        // The first round exports before the library save, the others read the library row.
        if (save == 1) w->SaveFile(true);
        else w->SaveSSGtoLibrary();
        const QStringList lines = ssg::Parse(save == 1 ? readFile(answers.savePath) : storedSSG(m_app->StocksDB, w->Row.FileID()));
        QCOMPARE(lines[321], stored);
        const bool plain = line == stored;
        QCOMPARE(lines[413], plain ? line : QString());
        QCOMPARE(lines[414], plain ? line : QString());
    }
}

// A commit that fails leaves the window without the rolled-back row's ID, so the next save
// cannot overwrite the stock that gets that ID meanwhile.
// Under a file-size limit (ulimit -f), a library save that grows the library past it is
// told as a database error, as on a full disk, instead of the system ending the program.
// The save runs in a child process with the start-up's signal handling and the limit.
void TestSSGDoc::savePastFileSizeLimitIsADatabaseError() {
    auto w = open(fixture("steady-grower.ssg", {{250, QString(512 * 1024, 'd')}}));
    const qint64 size = QFileInfo(m_app->StocksDB.databaseName()).size();
    QVERIFY(size > 0);
    Answers answers;
    std::fflush(nullptr);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_DFL);   // as a fresh process has it
        rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        IgnoreFileSizeSignal();
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = rlim_t(size + 64 * 1024);
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
        w->SaveSSGtoLibrary();
        const bool told = answers.messages ==
                          QStringList{arbelotest::libraryFailure(m_app->StocksDB.databaseName()) +
                                      "it could not be written (disk I/O error). " + arbelotest::kStudyKept};
        if (!told) std::fprintf(stderr, "shown: %s\n", qPrintable(answers.messages.join('|')));
        ::_exit(told ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY2(!WIFSIGNALED(status), qPrintable(QString("ended by signal %1").arg(WTERMSIG(status))));
    QVERIFY(WIFEXITED(status));
    QVERIFY2(WEXITSTATUS(status) != 2, "the file-size limit could not be set");
    QCOMPARE(WEXITSTATUS(status), 0);
    // The library is whole and takes the save without the limit.
    w->SaveSSGtoLibrary();
    QVERIFY2(answers.messages.isEmpty(), qPrintable(answers.messages.join('|')));
    QCOMPARE(libraryStockRows(m_app->StocksDB), 1);
}

void TestSSGDoc::failedCommitKeepsNoRow() {
    QSqlDatabase& db = m_app->StocksDB;
    QSqlQuery q(db);
    // A deferred foreign key fails only at COMMIT, as a locked or full disk does.
    QVERIFY(q.exec("PRAGMA foreign_keys = ON"));
    QVERIFY(q.exec("CREATE TABLE Parent (ID integer PRIMARY KEY)"));
    QVERIFY(q.exec("CREATE TABLE Child (P integer REFERENCES Parent(ID) DEFERRABLE INITIALLY DEFERRED)"));
    QVERIFY(q.exec("CREATE TRIGGER orphan AFTER INSERT ON Stocks BEGIN INSERT INTO Child VALUES (99); END"));

    auto first = open(fixture("steady-grower.ssg"));
    first->MarkChanged();
    Answers answers;
    first->SaveSSGtoLibrary();
    QCOMPARE(answers.messages.size(), 1);
    QVERIFY2(answers.messages[0].startsWith(arbelotest::libraryFailure(db.databaseName())) &&
                 answers.messages[0].endsWith(arbelotest::kStudyKept),
             qPrintable(answers.messages[0]));
    QVERIFY(first->Row.IsNone());
    QVERIFY(!first->OpenedFromLibrary);
    QVERIFY(first->TextHasChanged);
    QCOMPARE(libraryStockRows(db), 0);
    QCOMPARE(m_app->NumberofStocks, 0);

    QVERIFY(q.exec("DROP TRIGGER orphan"));
    auto second = open(fixture("june-loss.ssg"));
    second->SaveSSGtoLibrary();
    const QString secondRow = storedSSG(db, second->Row.FileID());
    first->SaveSSGtoLibrary();
    QCOMPARE(libraryStockRows(db), 2);
    QVERIFY(first->Row.FileID() != second->Row.FileID());
    QCOMPARE(storedSSG(db, second->Row.FileID()), secondRow);
    QCOMPARE(ssg::Parse(storedSSG(db, first->Row.FileID()))[237], QString("HBRI"));
}

void TestSSGDoc::savingTwiceGivesTheSameText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("page");   // the page on show while saving
    QTest::newRow("December year end") << fixture("steady-grower.ssg") << 0;
    QTest::newRow("June year end, Analysis page") << fixture("june-loss.ssg") << 2;
    QTest::newRow("September year end, Graph page") << fixture("lf-lines.ssg") << 1;
    QTest::newRow("few lines, no year") << QString("ACME\r\n12\r\n") << 0;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("prices and EPS only, Analysis page") << fixture("prices-and-eps-only.ssg") << 2;
    QTest::newRow("no growth estimate") << fixture("steady-grower.ssg", {{126, ""}}) << 0;
}

// Saving again without an edit stores the same text, in the same window and after the
// stored text is opened again: an empty line 94, P/E or growth entry stays empty instead
// of becoming a 0 that the next opening takes for the user's figure.
void TestSSGDoc::savingTwiceGivesTheSameText() {
    QFETCH(QString, text);
    QFETCH(int, page);
    Answers answers;
    auto saved = [&](ssWindow& w) {
        if (page) w.TabPanel1()->SetValue(page);
        w.SaveSSGtoLibrary();
        return ssg::Parse(storedSSG(m_app->StocksDB, w.Row.FileID()));
    };
    auto first = open(text);
    const QStringList once = saved(*first);
    const QStringList again = saved(*first);
    auto reopened = open(ssg::Join(once));
    const QStringList twice = saved(*reopened);
    QVERIFY2(answers.messages.isEmpty(), qPrintable(answers.messages.join('|')));
    QStringList differences;
    for (int i = 1; i <= ssg::kLineCount; ++i)
        if (once[i] != again[i] || once[i] != twice[i])
            differences << QString("line %1: '%2', '%3', '%4'").arg(i).arg(once[i], again[i], twice[i]);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join("; ")));
    if (ssg::Parse(text)[94].isEmpty()) QVERIFY(once[94].isEmpty());
}

// The save dialog offers the .ssg files already there, as the open dialog does.
void TestSSGDoc::saveDialogShowsSSGFiles() {
    auto w = open(fixture("steady-grower.ssg"));
    Answers answers;
    w->SaveFile(true);
    QCOMPARE(answers.saves.size(), 1);
    const QString filter = answers.saves[0].filter;
    const QRegularExpression globs(R"(\(([^)]*)\))");
    const auto match = globs.match(filter);
    QVERIFY2(match.hasMatch(), qPrintable(filter));
    QVERIFY2(match.captured(1).split(' ').contains("*.ssg"), qPrintable(filter));
}

// A company name pasted with a line break, in an active window with the field focused,
// reaches its line as one line; the saved text keeps 537 lines.
void TestSSGDoc::pastedLineBreakStaysOnOneLine() {
    auto w = open(fixture("steady-grower.ssg"));
    w->show();
    w->activateWindow();
    QVERIFY(arbelotest::waitActive(w.get()));
    TextField* name = w->efCompanyName();
    name->SetFocus();
    name->selectAll();
    QGuiApplication::clipboard()->setText("Harbor\r\nInstruments\nInc");
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(name->Text(), QString("Harbor Instruments Inc"));
    QCOMPARE(w->ssgdata[236], QString("Harbor Instruments Inc"));
    TextField* ticker = w->efTickerSymbol();
    ticker->SetFocus();
    ticker->SetText("HB\nRI");
    name->SetFocus();   // a ticker the program shows is no entry: its line stays
    QCOMPARE(ticker->Text(), QString("HB RI"));

    Answers answers;
    answers.savePath = arbelotest::homePath() + "/pasted.ssg";
    w->SaveFile(true);
    const QString saved = readFile(answers.savePath);
    QCOMPARE(saved.count("\r\n"), ssg::kLineCount);
    QCOMPARE(saved.count('\n'), ssg::kLineCount);
    QCOMPARE(ssg::Parse(saved)[236], QString("Harbor Instruments Inc"));
    QCOMPARE(ssg::Parse(saved)[237], QString("HBRI"));
    QCOMPARE(ssg::Parse(saved)[238], ssg::Parse(fixture("steady-grower.ssg"))[238]);
}

// Years at the end of the int range are no years: they read as absent, as an empty line
// does (year 0), and adding a quarter or a year counts on from there.
void TestSSGDoc::intLimitYears() {
    auto w = open(fixture("int-limit-years.ssg"));
    QCOMPARE(w->lbQTRdata()->Cell(4, 0), QString("4th Qtr 0"));
    w->_DataAdd1Quarter_Action();
    QCOMPARE(w->ssgdata[255], QString("3/31/1"));
    QCOMPARE(w->lbQTRdata()->Cell(4, 0), QString("1st Qtr 1"));
    w->_DataAdd1Year_Action();
    QCOMPARE(w->ssgdata[94], QString("1"));
}

// The Extended Data page's Add Quarter moves the quarter on as Data > Add 1 Quarter does:
// the lines (figures, dividends, line 255), the Company Data grid and the twenty-quarter
// grid name the same quarters.
void TestSSGDoc::extendedAddQuarterMovesTheQuarter() {
    const QString text = fixture("steady-grower.ssg");
    auto byMenu = open(text);
    byMenu->_DataAdd1Quarter_Action();
    auto w = open(text);
    w->TabPanel1()->SetValue(7);
    w->BevelButton1()->Push();
    QCOMPARE(w->ssgdata[255], QString("6/30/2024"));
    QCOMPARE(w->ssgdata[217], QString());            // the new quarter's dividend is not yet known
    QCOMPARE(w->ssgdata[216], ssg::Parse(text)[217]);
    QCOMPARE(w->ssgdata[224], ssg::Parse(text)[225]);
    QStringList differences;
    for (int i = 1; i <= ssg::kLineCount; ++i)
        if (w->ssgdata[i] != byMenu->ssgdata[i]) differences << QString("line %1: %2 not %3").arg(i).arg(w->ssgdata[i], byMenu->ssgdata[i]);
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join("; ")));
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c) QCOMPARE(w->lbQTRdata()->Cell(r, c), byMenu->lbQTRdata()->Cell(r, c));
    // The newest row of each grid is the new quarter, the one below it the quarter before.
    ListBox* history = w->lbPRTdata();
    QVERIFY2(history->Cell(0, 0).startsWith("6-"), qPrintable(history->Cell(0, 0)));
    QVERIFY2(history->Cell(1, 0).startsWith("3-"), qPrintable(history->Cell(1, 0)));
    QCOMPARE(history->Cell(1, 1), w->lbQTRdata()->Cell(3, 1).left(history->Cell(1, 1).size()));
    QVERIFY(history->Cell(0, 1).isEmpty());
    QVERIFY(w->DataUndoAdd1Qtr()->Enabled());
    QVERIFY(w->TextHasChanged);
}

// After Add 1 Quarter the Performance page shows the new quarter without figures: nothing
// of the quarter before stands in its cells or in the year ending with it.
void TestSSGDoc::addQuarterThenPerformancePage() {
    auto w = open(fixture("steady-grower.ssg"));
    w->TabPanel1()->SetValue(3);
    ListBox* q = w->lbQtrPRT();
    ListBox* y = w->lbYrPRT();
    const QString lastSales = q->Cell(0, 1);
    QVERIFY(!lastSales.isEmpty());
    w->TabPanel1()->SetValue(0);
    w->_DataAdd1Quarter_Action();
    w->TabPanel1()->SetValue(3);
    QCOMPARE(q->Cell(0, 0), QString("6-24"));
    for (int c = 1; c <= 7; ++c) QVERIFY2(q->Cell(0, c).isEmpty(), qPrintable(QString::number(c) + ": " + q->Cell(0, c)));
    QCOMPARE(q->Cell(1, 1), lastSales);
    for (int c : {0, 1, 2, 4, 5}) QVERIFY2(y->Cell(0, c).isEmpty(), qPrintable(QString::number(c) + ": " + y->Cell(0, c)));
    QVERIFY(!y->Cell(1, 0).isEmpty());
}

// An edit in the twenty-quarter grid stores that cell; the others keep their text, and
// their lines the figures as stored, digits the grid does not show included.
void TestSSGDoc::historyEditKeepsOtherCells() {
    auto w = open(fixture("steady-grower.ssg", {{216, "1.135"}, {215, "2.675"}, {425, "0.675"}, {208, "707.449"}}));
    w->TabPanel1()->SetValue(7);
    ListBox* history = w->lbPRTdata();
    QVector<QStringList> before;
    for (int r = 0; r < 20; ++r) {
        QStringList row;
        for (int c = 0; c < 4; ++c) row << history->Cell(r, c);
        before << row;
    }
    history->SetCell(5, 2, "99.5");
    w->lbPRTdata_CellAction(history, 5, 2);
    QCOMPARE(w->ssgdata[317], QString("99.5"));
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 4; ++c)
            if (r != 5 || c != 2) QCOMPARE(history->Cell(r, c), before[r][c]);
    QCOMPARE(w->ssgdata[216], QString("1.135"));
    QCOMPARE(w->ssgdata[215], QString("2.675"));
    QCOMPARE(w->ssgdata[425], QString("0.675"));
    QCOMPARE(w->ssgdata[208], QString("707.449"));

    // Filled the other way (the history fill, as a load leaves it), the same holds.
    w->FillQrtlyPRTtable();
    history->SetCell(6, 1, "640");
    w->lbPRTdata_CellAction(history, 6, 1);
    QCOMPARE(w->ssgdata[216], QString("1.135"));
    QCOMPARE(w->ssgdata[215], QString("2.675"));
    QCOMPARE(w->ssgdata[208], QString("707.449"));
}

// A transaction that cannot begin is reported with the library file and SQLite's reason, and
// the study stays unsaved.
void TestSSGDoc::failedBeginIsReported() {
    auto w = open(readFixture("lf-lines.ssg"));
    w->MarkChanged();
    QSqlQuery q(m_app->StocksDB);
    QVERIFY(q.exec("BEGIN"));   // one already open: SQLite refuses a second
    Answers answers;
    w->SaveSSGtoLibrary();
    QCOMPARE(answers.messages, QStringList{arbelotest::libraryFailure(m_app->StocksDB.databaseName()) +
                                           "it could not be written (cannot start a transaction within a "
                                           "transaction). " + arbelotest::kStudyKept});
    QVERIFY(w->TextHasChanged);
    QVERIFY(q.exec("ROLLBACK"));
    QCOMPARE(libraryStockRows(m_app->StocksDB), 0);
}

// A sector of two letters, which the field does not show, survives a save to a file; the
// letters counted as a reader counts them (a pair of UTF-16 units, a letter and its mark, a
// flag of tags).
void TestSSGDoc::twoCharacterSectorStays() {
    for (const QString sector : {QString("IT"), QString::fromUtf8("\xF0\x9D\x90\x88\xF0\x9D\x90\x93"),
                                 QString("I\u0301T\u0301"), QString("\u0915") + QString::fromUtf8("\xF0\x9F\x98\x80"),
                                 QString::fromUcs4(U"\u0915\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F")}) {
        auto shown = open(fixture("steady-grower.ssg", {{401, sector + "s"}}));
        QCOMPARE(shown->efSector()->Text(), sector + "s");
        auto w = open(fixture("steady-grower.ssg", {{401, sector}}));
        QCOMPARE(w->efSector()->Text(), QString());
    }
    auto w = open(fixture("steady-grower.ssg", {{401, "IT"}}));
    Answers answers;
    answers.savePath = arbelotest::homePath() + "/sector.ssg";
    w->SaveFile(true);
    QCOMPARE(ssg::Parse(readFile(answers.savePath))[401], QString("IT"));
    // A sector typed over it is the user's.
    typeInto(w->efSector(), "Information Technology");
    w->SaveFile(false);
    QCOMPARE(ssg::Parse(readFile(answers.savePath))[401], QString("Information Technology"));
}

ARBELO_TEST(TestSSGDoc)
#include "tst_ssgdoc.moc"

// A run of studies worked out by one hidden window gives, study by study, what a fresh
// window gives: the stored text and the row's high, low and yield, whatever study the
// window held before (each fixture after each other one's neighbours, forward and back).
// The window is never shown nor listed, and goes with the run.
void TestSSGDoc::reusedHiddenWindowGivesFreshFigures() {
    struct Study {
        QString name, text, stored;
        ssg::RowFigures figures;
    };
    QVector<Study> studies;
    const QDir data(arbelotest::dataPath(QString()));
    for (const QString& name : data.entryList({"*.ssg"}, QDir::Files, QDir::Name)) {
        const QString text = readFixture(name);
        if (!ssg::IsStudy(text)) continue;
        const ssg::StoredStudy fresh = StudyFigures().Study(text);
        studies << Study{name, text, fresh.text(), fresh.figures()};
    }
    QVERIFY(studies.size() >= 10);
    // The fixtures give figures to compare: some a yield, some none, highs that differ.
    int withYield = 0;
    QSet<QString> highs;
    for (const Study& s : studies) {
        withYield += !s.figures.yield.isEmpty();
        highs << s.figures.highPrice;
    }
    QVERIFY(withYield >= 3 && withYield < studies.size());
    QVERIFY(highs.size() >= 4);

    const int menuEntries = WindowMenu()->Count();
    auto hiddenWindows = [] {
        int n = 0;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (qobject_cast<ssWindow*>(t)) {
                ++n;
                if (t->isVisible()) return -1;
            }
        return n;
    };
    QCOMPARE(hiddenWindows(), 0);
    {
        StudyFigures run;
        QVector<int> order;
        for (int i = 0; i < studies.size(); ++i) order << i;
        for (int i = studies.size() - 1; i >= 0; --i) order << i;
        for (int i = 0; i < studies.size(); i += 2) order << i;   // each after a new neighbour
        for (int i : order) {
            const Study& s = studies[i];
            const ssg::StoredStudy study = run.Study(s.text);
            const QString& stored = study.text();
            const ssg::RowFigures& figures = study.figures();
            if (stored != s.stored) {
                const QStringList a = ssg::Parse(stored), b = ssg::Parse(s.stored);
                int line = 1;
                while (line <= ssg::kLineCount && ssg::Line(a, line) == ssg::Line(b, line)) ++line;
                QFAIL(qPrintable(s.name + ": line " + QString::number(line) + " \"" + ssg::Line(a, line) +
                                 "\" where a fresh window stores \"" + ssg::Line(b, line) + "\""));
            }
            QCOMPARE(figures.highPrice, s.figures.highPrice);
            QCOMPARE(figures.lowPrice, s.figures.lowPrice);
            QCOMPARE(figures.yield, s.figures.yield);
            QCOMPARE(hiddenWindows(), 1);
        }
        QCOMPARE(WindowMenu()->Count(), menuEntries);
        QVERIFY(TakeDialogLog().isEmpty());
    }
    QCOMPARE(hiddenWindows(), 0);
}

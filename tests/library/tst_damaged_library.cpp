// A library found damaged, or put out of reach by another file in its place, is told once with
// what the user may do, and nothing more is written into it: each command that would write
// says so in one box, and the file keeps every byte.
#include "LibraryFixture.h"
#include "TestMain.h"

#include "analysis/ssWindow.h"
#include "library/Holdings.h"
#include "LibraryFailure.h"
#include "framework/Dialogs.h"
#include "library/SearchField.h"
#include "Waiting.h"

#include <QCryptographicHash>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

using namespace libtest;

namespace {

QString libraryPath() { return apptest::docsFile("StockLibrary.rsd"); }

QByteArray digestOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Three stocks, the portfolio Growth of the first two, the investment portfolio Fund with a
// holding of AAA, and the text the damage goes into: a long line of a stock's study, or the
// names of a hundred holdings more.
void fillLibrary(LibraryFixture& f, const QString& where) {
    f.addStock({1, "AAA", "Alpha", "", "", {}});
    f.addStock({2, "BBB", "Beta", "", "", {}});
    f.addStock({3, "BIG", "Bigco", "", "", {{450, where == "stocks" ? QString(60000, u'Z') : QString()}}});
    f.exec("INSERT INTO PortfolioList VALUES (1, 'Growth', '1,2')");
    f.exec("INSERT INTO Investments VALUES (1, 'AAA', 'Alpha', '10', '20.00', '25.00', '1/15/2024', '1')");
    if (where == "holdings")
        for (int i = 2; i <= 100; ++i)
            f.exec(QString("INSERT INTO Investments VALUES (%1, 'H%1', '%2', '5', '10.00', '12.00', '1/15/2024', '')")
                       .arg(i)
                       .arg(QString(200, u'Q')));
    f.exec("INSERT INTO InvestList VALUES (1, 'Fund', '1')");
}

QString shownPath() { return QDir::toNativeSeparators(QFileInfo(libraryPath()).canonicalFilePath()); }

const QString kDamaged = QStringLiteral("it is damaged (part of it is missing or unreadable)");

}  // namespace

class TestDamagedLibrary : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SetDialogHook({}); }

    // Damaged before the start, in the stocks' pages or in the holdings' pages: one box at the
    // start that names the file, why, and what the user may do; then a drop, a save, New
    // Portfolio, New Invest and a holding edit each say in one box that nothing was written,
    // and the file keeps every byte.
    void damagedBeforeTheStart_data() {
        QTest::addColumn<QString>("where");
        QTest::newRow("stocks' pages") << "stocks";
        QTest::newRow("holdings' pages") << "holdings";
    }
    void damagedBeforeTheStart() {
        QFETCH(QString, where);
        QTemporaryDir dir;
        LibraryFixture f;
        fillLibrary(f, where);
        const QString path = libraryPath();
        QFile::copy(path, dir.filePath("whole.rsd"));
        QVERIFY(where == "stocks" ? damageLongLine(path) : damagePageOf(path, 'Q', 200));
        const QByteArray before = digestOf(path);
        DialogLog log;
        LibraryWindow* w = f.start();
        QVERIFY(w);
        QCoreApplication::processEvents();
        QCOMPARE(log.shown.size(), 1);
        QVERIFY2(log.shown[0].startsWith("The Stock Library \"" + shownPath() + "\"") &&
                     log.shown[0].contains(kDamaged) && log.shown[0].contains(arbelotest::kWrittenNoMore),
                 qPrintable(log.shown[0]));
        log.shown.clear();

        const QString study = dir.filePath("dial.ssg");
        apptest::writeBytes(study, makeSSG("DIAL", "Dial Corp").toUtf8());
        std::vector<std::pair<QString, std::function<void()>>> commands{
            {"drop", [&] { w->Event_DropObject({study}); }},
            {"save",
             [&] {
                 ssWindow s;
                 s.RequestsOff = true;
                 app()->streamin = makeSSG("NEWT", "Newt Co");
                 s.OpenFile();
                 app()->streamin.clear();
                 s.SaveSSGtoLibrary();
                 QVERIFY(s.TextHasChanged || s.Row.FileID().isEmpty());
             }},
            {"new portfolio", [&] { w->NewPortfolio(); }},
            {"new invest", [&] { w->NewInvestment(); }},
        };
        for (const auto& [name, run] : commands) {
            log.shown.clear();
            run();
            QCoreApplication::processEvents();
            QVERIFY2(log.shown.size() == 1 && log.shown[0].contains(shownPath()) && log.shown[0].contains(arbelotest::kWrittenNoMore),
                     qPrintable(name + ": " + log.shown.join("\n---\n")));
            QVERIFY2(digestOf(path) == before, qPrintable(name));
        }
        // A holding's edit, where the holdings can be read: the cell shows the stored figure again.
        if (where == "stocks") {
            f.side()->SetSelectedIndex(f.rowOf("Fund"));
            QTRY_VERIFY(f.holdings()->Visible());
            QCOMPARE(f.holdings()->ListCount(), 1);
            log.shown.clear();
            QVERIFY(typeInto(f.holdings(), 0, library::HQuantity, "99"));
            QCoreApplication::processEvents();
            QVERIFY2(log.shown.size() == 1 && log.shown[0].contains(arbelotest::kWrittenNoMore), qPrintable(log.shown.join("\n---\n")));
            QCOMPARE(f.holdings()->Cell(0, library::HQuantity), QString("10"));
            QVERIFY(digestOf(path) == before);
        }
        // A whole copy put back in its place is the library again, and takes writes.
        QVERIFY(std::rename(QFile::encodeName(dir.filePath("whole.rsd")).constData(), QFile::encodeName(path).constData()) == 0);
        log.shown.clear();
        w->NewPortfolio();
        QCOMPARE(f.value("SELECT COUNT(*) FROM PortfolioList"), QString("2"));
        QVERIFY2(log.shown.isEmpty(), qPrintable(log.shown.join("\n---\n")));
    }

    // Damaged while the program runs: the search tells it once, whatever is typed, and the
    // delete that follows is refused in one box, before it asks anything.
    void damagedWhileRunning() {
        LibraryFixture f;
        fillLibrary(f, "stocks");
        LibraryWindow* w = f.start();
        QVERIFY(f.finishWorkOut());
        QCOMPARE(f.stocks()->ListCount(), 3);
        QVERIFY(damageLongLine(libraryPath()));
        const QByteArray before = digestOf(libraryPath());
        DialogLog log;
        log.answer = "Yes";
        QTest::keyClicks(w->DWSearchField1(), "Alpha");
        QTest::keyClick(w->DWSearchField1(), Qt::Key_Backspace);
        QCoreApplication::processEvents();
        QVERIFY2(log.shown.size() == 1 && log.shown[0].contains(kDamaged) && log.shown[0].contains(arbelotest::kWrittenNoMore),
                 qPrintable(log.shown.join("\n---\n")));
        w->DWSearchField1()->SetText(QString());
        log.shown.clear();
        f.stocks()->SetCellCheck(0, 0, true);
        w->DeleteStockCommand();
        QVERIFY2(log.shown.size() == 1 && log.shown[0].contains(kDamaged) && log.shown[0].contains(arbelotest::kWrittenNoMore) &&
                     log.shown[0].contains("Nothing was done."),
                 qPrintable(log.shown.join("\n---\n")));
        QVERIFY(digestOf(libraryPath()) == before);
    }

    // Another program's database put in the library's place: a Save to Library, and a Close
    // answered Yes, each tell it in one box and keep the study in its window.
    void replacedByAForeignDatabase_data() {
        QTest::addColumn<bool>("closing");
        QTest::newRow("Save to Library") << false;
        QTest::newRow("Close, Yes") << true;
    }
    void replacedByAForeignDatabase() {
        QFETCH(bool, closing);
        LibraryFixture f;
        fillLibrary(f, "stocks");
        LibraryWindow* w = f.start();
        QPointer<ssWindow> study = w->OpenLibraryStock("2");
        QVERIFY(study);
        typeNote(study, "Watch it");
        const QString foreign = libraryPath() + ".other";
        {
            apptest::Peek p(foreign);
            QVERIFY(p.exec("CREATE TABLE Recipes (ID integer PRIMARY KEY, Title varchar)"));
            QVERIFY(p.exec("INSERT INTO Recipes (Title) VALUES ('Soup')"));
        }
        QVERIFY(std::rename(QFile::encodeName(foreign).constData(), QFile::encodeName(libraryPath()).constData()) == 0);
        const QByteArray before = digestOf(libraryPath());
        DialogLog log;
        log.answer = "Yes";
        if (closing) {
            study->close();
            QCoreApplication::processEvents();
        } else {
            study->_SaveToLibrary_Action();
        }
        const QStringList boxes = closing ? log.shown.mid(1) : log.shown;   // a close asks first
        QVERIFY2(boxes.size() == 1 && boxes[0].contains("another file was put in its place") &&
                     boxes[0].contains("it is not a library database") && boxes[0].contains(arbelotest::kStudyKept),
                 qPrintable(log.shown.join("\n---\n")));
        QVERIFY(study);
        QVERIFY(study->isVisible() || !closing);
        QVERIFY(study->TextHasChanged);
        QVERIFY(digestOf(libraryPath()) == before);
        delete study;
    }
};

ARBELO_TEST(TestDamagedLibrary)
#include "tst_damaged_library.moc"

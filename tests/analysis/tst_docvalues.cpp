// Figures an opened document must show right: values from a file that would not fit a
// number, the P/E adjustment, weighted averages, the preferred procedure, quarter labels.
#include "AnalysisTestSupport.h"
#include "LibraryFailure.h"

#include "analysis/ssWindow.h"
#include "app/Database.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/ListBox.h"
#include "framework/Values.h"

#include <QSqlQuery>
#include <QtTest>
#include <memory>

class TestDocValues : public QObject {
    Q_OBJECT
    TestAppScope m_scope;

    std::unique_ptr<ssWindow> open(const QString& text) {
        auto w = std::make_unique<ssWindow>();
        app()->streamin = text;
        w->OpenFile();
        app()->streamin.clear();
        return w;
    }

private slots:
    void initTestCase() { m_scope.begin(); }
    void cleanupTestCase() { m_scope.end(); }
    void valuesBeyondRangeOpen();
    void weightedOffLeavesNoOverride();
    void preferredUndefinedHasNoRate();
    void fiscalQuarterLabels_data();
    void fiscalQuarterLabels();
    void missingEPSHasNoChange();
    void failedCommitShowsItsCode();
};

// A price far beyond any real one, shown as a percentage, overflowed to infinity.
void TestDocValues::valuesBeyondRangeOpen() {
    auto w = open(fixture("overflow-percent.ssg"));
    QCOMPARE(w->ssgdata.value(152), QString("1e307"));
    for (int page = 0; page < 6; ++page) w->ShowPage(page);
    QCOMPARE(w->ssgdata.value(158), QString("1"));
}

// Weighted averages on and off again: the P/E fields show the plain averages and keep
// following the data, as they did before the weighting was ever chosen.
void TestDocValues::weightedOffLeavesNoOverride() {
    auto w = open(fixture("steady-grower.ssg"));
    w->ShowPage(2);
    w->_WeightedEPS_Action();
    QVERIFY(w->WeightedPEmode);
    w->_WeightedEPS_Action();
    QVERIFY(!w->WeightedPEmode);
    QCOMPARE(w->ssgdata.value(111), QString());
    QCOMPARE(w->ssgdata.value(112), QString());

    // A latest year with a far higher price and a far lower low moves both averages.
    const QString high = w->efAveHighPE()->Text(), low = w->efAveLowPE()->Text();
    w->ssgdata[10] = QString::number(Val(w->ssgdata[10]) * 3);
    w->ssgdata[20] = QString::number(Val(w->ssgdata[20]) / 3);
    w->FillSection3();
    QVERIFY(w->stAveHighPE()->Text() != high);
    QCOMPARE(w->efAveHighPE()->Text(), w->stAveHighPE()->Text());
    QVERIFY(w->stAveLowPE()->Text() != low);
    QCOMPARE(w->efAveLowPE()->Text(), w->stAveLowPE()->Text());
}

// Once the share counts are cleared the preferred EPS is undefined, and so is its growth
// rate: the EPS of the run before must not live on in it.
void TestDocValues::preferredUndefinedHasNoRate() {
    auto w = open(fixture("steady-grower.ssg"));
    w->ShowPage(1);
    w->ProjSales = 1000;
    w->efCommonIssued()->SetText("25");
    w->PreferredProcedure();
    QVERIFY(std::isfinite(w->GetPrefRate()));

    w->efCommonIssued()->SetText(QString());
    w->efCommonAuth()->SetText(QString());
    w->PreferredProcedure();
    QCOMPARE(w->stpreferred()->Text(), QString("Preferred Method EPS   = Undefined"));
    QVERIFY(std::isnan(w->GetPrefRate()));
}

void TestDocValues::fiscalQuarterLabels_data() {
    QTest::addColumn<QString>("yearEnd");
    QTest::addColumn<QString>("fiscalYear");
    QTest::addColumn<QString>("quarterEnd");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("quarter");
    QTest::newRow("September year, third quarter") << "9" << "2011" << "6/30/2012"
        << QStringList{"3rd Qtr 2011", "4th Qtr 2011", "1st Qtr 2012", "2nd Qtr 2012", "3rd Qtr 2012"} << 3;
    QTest::newRow("September year, first quarter") << "9" << "2011" << "12/31/2011"
        << QStringList{"1st Qtr 2011", "2nd Qtr 2011", "3rd Qtr 2011", "4th Qtr 2011", "1st Qtr 2012"} << 1;
    QTest::newRow("September year, year just ended") << "9" << "2012" << "9/30/2012"
        << QStringList{"4th Qtr 2011", "1st Qtr 2012", "2nd Qtr 2012", "3rd Qtr 2012", "4th Qtr 2012"} << 4;
    QTest::newRow("June year, first quarter") << "6" << "2011" << "9/30/2011"
        << QStringList{"1st Qtr 2011", "2nd Qtr 2011", "3rd Qtr 2011", "4th Qtr 2011", "1st Qtr 2012"} << 1;
    QTest::newRow("June year, third quarter") << "6" << "2011" << "3/31/2012"
        << QStringList{"3rd Qtr 2011", "4th Qtr 2011", "1st Qtr 2012", "2nd Qtr 2012", "3rd Qtr 2012"} << 3;
    QTest::newRow("December year") << "12" << "2023" << "3/31/2024"
        << QStringList{"1st Qtr 2023", "2nd Qtr 2023", "3rd Qtr 2023", "4th Qtr 2023", "1st Qtr 2024"} << 1;
}

// A fiscal year is named by the year it ends in; a quarter carries the name of its year.
void TestDocValues::fiscalQuarterLabels() {
    QFETCH(QString, yearEnd);
    QFETCH(QString, fiscalYear);
    QFETCH(QString, quarterEnd);
    QFETCH(QStringList, labels);
    auto w = open(fixture("steady-grower.ssg", {{232, yearEnd}, {94, fiscalYear}, {255, quarterEnd}}));
    QStringList shown;
    for (int r = 0; r < 5; ++r) shown << w->lbQTRdata()->Cell(r, 0);
    QCOMPARE(shown, labels);
    QTEST(int(w->numQtrs), "quarter");
}

// The newest quarter without an EPS: no EPS change, neither quarterly nor trailing.
void TestDocValues::missingEPSHasNoChange() {
    auto w = open(fixture("steady-grower.ssg", {{217, QString()}}));
    QCOMPARE(w->lbQtrPRT()->Cell(0, 6), QString());
    QCOMPARE(w->lbQtrPRT()->Cell(0, 7), QString());
    QVERIFY(!w->lbQtrPRT()->Cell(1, 7).isEmpty());
    QVERIFY(!w->lbYrPRT()->Cell(0, 6).contains("-100.0%"));
}

// A library save whose commit cannot get the file (another program reads it) is told as
// another program's lock, and stores nothing.
void TestDocValues::failedCommitShowsItsCode() {
    const QString path = arbelotest::homePath() + "/locked.rsd";
    QFile::remove(path);
    QSqlDatabase& db = app()->StocksDB;
    db = QSqlDatabase::addDatabase("QSQLITE", "lockedlib");
    db.setDatabaseName(path);
    db.setConnectOptions("QSQLITE_BUSY_TIMEOUT=0");
    QVERIFY(db.open());
    for (const QString& sql : LibraryCreateStatements()) QVERIFY(ExecSQL(db, sql));
    {
        QSqlDatabase reader = QSqlDatabase::addDatabase("QSQLITE", "otherprogram");
        reader.setDatabaseName(path);
        QVERIFY(reader.open());
        QSqlQuery hold(reader);
        QVERIFY(hold.exec("BEGIN"));
        QVERIFY(hold.exec("SELECT count(*) FROM Stocks") && hold.next());

        auto w = open(fixture("steady-grower.ssg"));
        TakeDialogLog();
        w->SaveSSGtoLibrary();
        const QString shown = TakeDialogLog().join("\n");
        QCOMPARE(shown, "message: " + arbelotest::libraryInUse(path) +
                               " Nothing was changed. Try again in a moment.");
        hold.exec("ROLLBACK");
    }
    QSqlDatabase::removeDatabase("otherprogram");
    QSqlQuery count(db);
    QVERIFY(count.exec("SELECT count(*) FROM Stocks") && count.next());
    QCOMPARE(count.value(0).toInt(), 0);
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("lockedlib");
}

ARBELO_TEST(TestDocValues)
#include "tst_docvalues.moc"

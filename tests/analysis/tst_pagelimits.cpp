// Studies at the edges of what a document holds, through the window as a user goes: years
// and months at the ends of the int range through every page, the prints and both saves
// (the sanitizer build of the fuzz set-up runs this file as a program of its own), and
// quarters missing from the trailing sums.
#include "AnalysisTestSupport.h"

#include "analysis/ssWindow.h"
#include "charts/GraphCanvas.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Files.h"
#include "framework/ListBox.h"

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class TestPageLimits : public QObject {
    Q_OBJECT
    TestAppScope m_scope;

    static void showEveryPage(ssWindow* w) {
        TabPanel* tabs = w->TabPanel1();
        for (int page = 0; page < 8; ++page) tabs->SetValue(page);
        tabs->SetValue(0);
    }

private slots:
    void initTestCase() {
        m_scope.begin();
        QVERIFY(openNewLibrary(app()->StocksDB, QStringLiteral("pagelimits"), QStringLiteral("pagelimits.rsd")));
    }
    void cleanupTestCase() {
        app()->StocksDB.close();
        app()->StocksDB = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("pagelimits"));
        m_scope.end();
    }
    void intLimitStudies_data();
    void intLimitStudies();
    void trailingEPSNeedsFourQuarters();
};

void TestPageLimits::intLimitStudies_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("last int year") << "int-limit-years.ssg";
    QTest::newRow("first int year and month") << "int-limit-low.ssg";
    QTest::newRow("last int month") << "int-limit-months.ssg";
}

// Every page shown, every print made and both saves, then a quarter and a year added and
// the pages shown again: the years and months read as absent, so nothing overflows, and
// what the study stores of them is saved as it was.
void TestPageLimits::intLimitStudies() {
    QFETCH(QString, name);
    const QString text = fixture(name.toLatin1().constData());
    QVERIFY(!text.isEmpty());
    QStringList stored = ssg::Parse(text);
    auto w = openDocument(text);
    stored[255] = w->ssgdata.value(255);   // opening reads a date's dashes as slashes
    w->show();
    showEveryPage(w.get());

    QTemporaryDir pdfs;
    qputenv("ARBELO_PRINT_PDF", pdfs.path().toUtf8());
    w->_FilePrintBoth_Action();
    w->BevelButton4_Action(w->BevelButton4());   // performance report
    w->BevelButton5_Action(w->BevelButton5());   // company data report
    w->TabPanel1()->SetValue(4);
    w->PrintPageWithDialog(4);
    qunsetenv("ARBELO_PRINT_PDF");
    QCOMPARE(QDir(pdfs.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 4);

    const QString path = arbelotest::homePath() + QStringLiteral("/") + name;
    SetDialogHook([&](const DialogRequest& r) {
        DialogReply reply = arbelotest::defaultDialogReply(r);
        if (r.kind == QLatin1String("save")) reply.path = path;
        return reply;
    });
    w->SaveFile(true);
    arbelotest::restoreDialogHook();
    QString savedText;
    QVERIFY(ReadTextFile(path, savedText));
    const QStringList saved = ssg::Parse(savedText);
    w->SaveSSGtoLibrary();
    QSqlQuery q(app()->StocksDB);
    QVERIFY(q.exec(QStringLiteral("SELECT SSG FROM Stocks ORDER BY ID DESC LIMIT 1")) && q.next());
    const QStringList library = ssg::Parse(q.value(0).toString());
    for (int line : {94, 232, 255}) {
        QCOMPARE(saved.value(line), stored.value(line));
        QCOMPARE(library.value(line), stored.value(line));
    }

    w->TabPanel1()->SetValue(0);
    w->_DataAdd1Quarter_Action();
    w->_DataAdd1Year_Action();
    showEveryPage(w.get());
    w->_DataUndoAdd1Yr_Action();
    w->_DataUndoAdd1Qtr_Action();
    QCOMPARE(w->ssgdata.value(255), stored.value(255));
}

// Five quarters of EPS: only the two twelve-month spans they fill get a trailing EPS, none
// gets a change against a span with quarters missing, and the trailing plot has no spike.
void TestPageLimits::trailingEPSNeedsFourQuarters() {
    QMap<int, QString> lines;
    for (int n : {210, 211, 212}) lines[n] = QString();
    for (int n = 414; n <= 425; ++n) lines[n] = QString();
    auto w = openDocument(fixture("steady-grower.ssg", lines));
    w->TabPanel1()->SetValue(3);
    ListBox* yr = w->lbYrPRT();
    QCOMPARE(yr->Cell(0, 3), QString("2.74"));   // .66 + .68 + .69 + .71
    QCOMPARE(yr->Cell(1, 3), QString("2.67"));
    for (int r = 2; r < 16; ++r) QVERIFY2(yr->Cell(r, 3).isEmpty(), qPrintable(yr->Cell(r, 3)));
    for (int r = 0; r < 12; ++r) QVERIFY2(yr->Cell(r, 6).isEmpty(), qPrintable(yr->Cell(r, 6)));
    GraphCanvas* plot = w->GraphCanvasprt2();
    QVERIFY(plot);
    bool epsPlotted = false;
    for (const auto& set : plot->getSets()) {
        if (set->name() != QLatin1String("EPS")) continue;
        epsPlotted = true;
        for (int i = 0; i < set->count(); ++i) QCOMPARE(set->yvalue(i), 0.0);
    }
    QVERIFY(epsPlotted);
}

ARBELO_TEST(TestPageLimits)
#include "tst_pagelimits.moc"

// Printing from the review and the comparison windows: their Print commands reach the
// printer and their Page Setup keeps the chosen setup.

#include "TestMain.h"
#include "TestAppScope.h"
#include "analysis/SSGData.h"
#include "framework/Dialogs.h"
#include "framework/Printing.h"
#include "review/CARwindow.h"
#include "review/PARwindow.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QStringList fixtureLines(const QString& name) {
    QFile f(arbelotest::dataPath(name));
    f.open(QIODevice::ReadOnly);
    return ssg::Parse(QString::fromUtf8(f.readAll()));
}

// Answers the print dialog with `pdf`; returns the kinds of dialog asked.
QStringList* printTo(const QString& pdf) {
    static QStringList kinds;
    kinds.clear();
    SetDialogHook([pdf](const DialogRequest& r) {
        kinds << r.kind;
        DialogReply reply;
        if (r.kind == "print") reply.path = pdf;
        return reply;
    });
    return &kinds;
}

QString pdfText(const QString& pdf, QStringList extra = {}) {
    QProcess p;
    p.start("pdftotext", extra << pdf << "-");
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();   // cells may wrap
}

template <class W>
W* openOn(const QVector<QStringList>& stocks) {
    auto* w = new W;
    w->Filecount = stocks.size();
    w->ssgdata = stocks;
    w->show();
    w->FillTable();
    return w;
}
}  // namespace

class TestReviewPrinting : public QObject {
    Q_OBJECT
    TestAppScope m_app;

private slots:
    void initTestCase() { m_app.begin(); }
    void cleanupTestCase() { m_app.end(); }
    void cleanup() { SetDialogHook({}); }

    void reviewPrintsItsForm() {
        QTemporaryDir dir;
        std::unique_ptr<PARwindow> w(openOn<PARwindow>({fixtureLines("steady-grower.ssg"), fixtureLines("june-loss.ssg")}));
        const QString pdf = dir.filePath("review.pdf");
        QStringList* kinds = printTo(pdf);
        w->_FilePrintPage_Action();
        QCOMPARE(*kinds, QStringList{"print"});
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains("Harbor Instruments Inc"), qPrintable(text));
        QVERIFY(text.contains("Pinecrest Outdoor Co"));
        // Landscape unless the setup says otherwise.
        const QString info = [&] {
            QProcess p;
            p.start("pdfinfo", {pdf});
            p.waitForFinished();
            return QString::fromUtf8(p.readAllStandardOutput());
        }();
        QVERIFY2(info.contains("792 x 612"), qPrintable(info));
    }

    void reviewPageSetupStartsLandscape() {
        std::unique_ptr<PARwindow> w(openOn<PARwindow>({fixtureLines("steady-grower.ssg")}));
        // Confirming the dialog as offered keeps the review across the page.
        SetDialogHook([](const DialogRequest&) { return DialogReply{}; });
        w->_FilePageSetup_Action();
        PrinterSetup back;
        QVERIFY(back.SetSetupString(w->PrinterSettings));
        QVERIFY(back.Landscape());
        // A portrait setup chosen there is the one kept.
        PrinterSetup portrait;
        SetDialogHook([&](const DialogRequest& r) {
            DialogReply reply;
            if (r.kind == "pagesetup") reply.path = portrait.SetupString();
            return reply;
        });
        w->_FilePageSetup_Action();
        QCOMPARE(w->PrinterSettings, portrait.SetupString());
    }

    void comparisonPrintsItsTable() {
        QTemporaryDir dir;
        std::unique_ptr<CARwindow> w(openOn<CARwindow>({fixtureLines("steady-grower.ssg"), fixtureLines("june-loss.ssg")}));
        const QString pdf = dir.filePath("car.pdf");
        QStringList* kinds = printTo(pdf);
        w->_FilePrintPage_Action();
        QCOMPARE(*kinds, QStringList{"print"});
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains("Stock Comparison"), qPrintable(text));
        QVERIFY(text.contains("HBRI"));
        QVERIFY(text.contains("PNCO"));
    }

    // Five stocks compared print on one sheet at 300 dots per inch, the last row with them.
    void comparisonOfFiveOnOneSheet() {
        QTemporaryDir dir;
        QVector<QStringList> stocks;
        for (const char* name : {"steady-grower.ssg", "june-loss.ssg", "charts-growth.ssg", "prices-and-eps-only.ssg",
                                 "overflow-percent.ssg"})
            stocks << fixtureLines(name);
        std::unique_ptr<CARwindow> w(openOn<CARwindow>(stocks));
        PrinterSetup setup;
        setup.SetResolution(300);
        w->PrinterSettings = setup.SetupString();
        const QString pdf = dir.filePath("car.pdf");
        printTo(pdf);
        w->_FilePrintPage_Action();
        QProcess p;
        p.start("pdfinfo", {pdf});
        p.waitForFinished();
        const QString info = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
        QVERIFY(pdfText(pdf).contains("(30)"));
    }
};

ARBELO_TEST(TestReviewPrinting)
#include "tst_review_printing.moc"

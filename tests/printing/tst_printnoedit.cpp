// Printing is no edit: each print (company data report, front page, back page, both pages)
// leaves the title, the save question and the exported study as they were, and draws the
// figures the pages show; a study without a fiscal year shows, exports and prints one set
// of figures whatever is done first.

#include "PrintTestSupport.h"
#include "AnalysisTestSupport.h"

#include "analysis/SSGData.h"
#include "analysis/ssWindow.h"
#include "app/App.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Values.h"
#include "Waiting.h"

#include <QFile>
#include <QtTest>
#include <memory>

using namespace printtest;

namespace {

QString readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The figures of the Analysis page a printout carries.
struct Shown {
    QString projEPS, highPrice, upDown, buy, hold, sell, highPE, calcLow;
    bool operator==(const Shown&) const = default;
};

QString describe(const Shown& s) {
    return QStringList{s.projEPS, s.highPrice, s.upDown, s.buy, s.hold, s.sell, s.highPE, s.calcLow}.join(" | ");
}

} // namespace

class tst_PrintNoEdit : public QObject {
    Q_OBJECT
    TestAppScope m_appScope;
    QString m_savePath;
    QStringList m_questions;
    int m_files = 0;

    void answerDialogs() {
        SetDialogHook([this](const DialogRequest& r) {
            DialogReply reply;
            if (r.kind == QLatin1String("question")) m_questions << r.text;
            if (r.kind == QLatin1String("save")) reply.path = m_savePath;
            reply.answer = r.buttons.isEmpty() ? DialogAnswer::OK : DialogAnswer::No;
            return reply;
        });
    }

    // The study opened as a file is, in a window in front.
    std::unique_ptr<ssWindow> open(const QString& text) {
        app()->streamin = text;
        auto w = std::make_unique<ssWindow>();
        app()->streamin.clear();
        w->show();
        w->raise();
        w->activateWindow();
        if (!arbelotest::waitActive(w.get())) return nullptr;
        return w;
    }

    // Export As into a new file; the text written.
    QString exported(ssWindow* w) {
        m_savePath = arbelotest::homePath() + QStringLiteral("/printed%1.ssg").arg(++m_files);
        w->SaveFile(true);
        return readFile(m_savePath);
    }

    static Shown shown(ssWindow* w) {
        return {w->efProjEPS()->Text(), w->efHighPrice()->Text(), w->stUpDown()->Text(), w->stBuyZone()->Text(),
                w->stHoldZone()->Text(), w->stSellZone()->Text(), w->efAveHighPE()->Text(), w->efCalcLow()->Text()};
    }

    // One print as the user gives it: File > Print on the page it prints, or Print Both.
    static void print(ssWindow* w, const QString& kind) {
        if (kind == QLatin1String("company data")) {
            w->TabPanel1()->SetValue(0);
            w->_FilePrintPage_Action();
        } else if (kind == QLatin1String("front page")) {
            w->TabPanel1()->SetValue(1);
            w->_FilePrintPage_Action();
        } else if (kind == QLatin1String("back page")) {
            w->TabPanel1()->SetValue(2);
            w->_FilePrintPage_Action();
        } else {
            w->TabPanel1()->SetValue(1);
            w->_FilePrintBoth_Action();
        }
    }

private slots:
    void initTestCase() {
        m_appScope.begin();
        app()->updatequote = false;
    }
    void cleanupTestCase() { m_appScope.end(); }
    void init() {
        m_questions.clear();
        answerDialogs();
    }
    void cleanup() { arbelotest::restoreDialogHook(); }

    void printIsNoEdit_data() {
        QTest::addColumn<bool>("fiscalYear");
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"company data", "front page", "back page", "both pages"}) {
            QTest::newRow(qPrintable(QStringLiteral("steady, %1").arg(kind))) << true << QString::fromLatin1(kind);
            QTest::newRow(qPrintable(QStringLiteral("steady without line 94, %1").arg(kind)))
                << false << QString::fromLatin1(kind);
        }
    }
    // Printed straight after opening, with no page shown before: the title keeps no mark,
    // closing asks nothing, the Analysis page shows what a window that never printed shows,
    // the export is the one such a window writes, and the paper carries the page's figures.
    void printIsNoEdit() {
        QFETCH(bool, fiscalYear);
        QFETCH(QString, kind);
        const QString text = fiscalYear ? fixture("steady-grower.ssg") : fixture("steady-grower.ssg", {{94, QString()}});
        QVERIFY(!text.isEmpty());

        // The export of a window that is never printed.
        auto reference = open(text);
        QVERIFY(reference);
        const QString before = exported(reference.get());
        QVERIFY(!before.isEmpty());
        reference->TabPanel1()->SetValue(2);
        const Shown expected = shown(reference.get());
        reference.reset();

        auto w = open(text);
        QVERIFY(w);
        const QString title = w->Title();
        QVERIFY(!title.startsWith('*'));
        PdfFolder folder;
        print(w.get(), kind);
        QCOMPARE(folder.count(), 1);
        QCOMPARE(w->Title(), title);
        QVERIFY(!w->TextHasChanged);
        w->TabPanel1()->SetValue(2);
        const Shown after = shown(w.get());
        QVERIFY2(after == expected, qPrintable(describe(after) + " / " + describe(expected)));

        // The paper's figures are the page's.
        const QVector<Word> words = pdfWords(folder.newest());
        const QString proj = expected.projEPS;
        QVERIFY(!proj.isEmpty());
        if (kind == QLatin1String("back page") || kind == QLatin1String("both pages")) {
            const int page = kind == QLatin1String("both pages") ? 1 : 0;
            QVERIFY2(findPhraseAt(words, "Estimated High Earnings/Share " + proj, kMargin + 368, page), qPrintable(proj));
            QVERIFY2(findPhraseAt(words, "$ " + expected.highPrice, kMargin + 368, page), qPrintable(expected.highPrice));
            QVERIFY2(findPhraseAt(words, expected.upDown + " to 1", kMargin + 558, page), qPrintable(expected.upDown));
        }
        if (kind == QLatin1String("front page") || kind == QLatin1String("both pages")) {
            // The projection drawn at the chart's right edge is the projected EPS.
            const auto onPage = findPhrase(words, proj, 0);
            QVERIFY2(onPage, qPrintable(proj));
            QVERIFY(qAbs(onPage->xMax - (kMargin + 521 - 1)) < 1.5);
        }
        if (kind == QLatin1String("company data")) {
            QVERIFY(findPhrase(words, "Up/Down Ratio = " + expected.upDown + " to 1"));
            QVERIFY(findPhrase(words, "$" + expected.highPrice));
        }

        // Exported after printing: the same text.
        const QString after2 = exported(w.get());
        const QStringList a = ssg::Parse(before), b = ssg::Parse(after2);
        QStringList diff;
        for (int i = 1; i <= ssg::kLineCount; ++i)
            if (a.value(i) != b.value(i)) diff << QStringLiteral("line %1: '%2' / '%3'").arg(i).arg(a.value(i), b.value(i));
        QVERIFY2(diff.isEmpty(), qPrintable(diff.join("; ")));
        // The stored figures are those shown.
        QCOMPARE(b[141], proj);
        QCOMPARE(b[150], proj);
        QCOMPARE(b[151], expected.highPrice);

        // Printing again and closing: no question.
        print(w.get(), kind);
        QVERIFY(!w->TextHasChanged);
        QVERIFY(w->CloseWindow());
        QVERIFY2(m_questions.isEmpty(), qPrintable(m_questions.join("; ")));
    }

    // A study without a fiscal year: the projected EPS beside the forecast high is the one
    // the graph projects, on the page, in the export and on paper, whichever comes first.
    void withoutFiscalYearOneSetOfFigures() {
        const QString text = fixture("steady-grower.ssg", {{94, QString()}});
        auto printedFirst = open(text);
        QVERIFY(printedFirst);
        PdfFolder folder;
        printedFirst->_FilePrintBoth_Action();
        const QString printedThenExported = exported(printedFirst.get());
        const QVector<Word> words = pdfWords(folder.newest());
        printedFirst->TabPanel1()->SetValue(2);
        printedFirst->TabPanel1()->SetValue(1);
        printedFirst.reset();

        auto exportedFirst = open(text);
        QVERIFY(exportedFirst);
        const QString exportedOnly = exported(exportedFirst.get());
        QCOMPARE(ssg::Parse(printedThenExported), ssg::Parse(exportedOnly));

        const QStringList lines = ssg::Parse(exportedOnly);
        exportedFirst->TabPanel1()->SetValue(2);
        const QString proj = exportedFirst->efProjEPS()->Text();
        QCOMPARE(lines[141], proj);
        // The forecast high is the average high P/E times that EPS.
        QCOMPARE(exportedFirst->efHighPrice()->Text(),
                 Format(Val(exportedFirst->efAveHighPE()->Text()) * Val(proj), "-#.0"));
        QCOMPARE(lines[151], exportedFirst->efHighPrice()->Text());
        QVERIFY(findPhraseAt(words, "Estimated High Earnings/Share " + proj, kMargin + 368, 1));
        QVERIFY(findPhraseAt(words, "$ " + lines[151], kMargin + 368, 1));
        QVERIFY(findPhrase(words, proj, 0));
    }
};

ARBELO_TEST(tst_PrintNoEdit)
#include "tst_printnoedit.moc"

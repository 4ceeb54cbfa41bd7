// Looking at a study is no edit, and what is stored stays as stored: every page shown (and
// every field of it passed with Tab) leaves the study unchanged and its exported text as
// opened; typed figures keep their digits through page changes and a save; the library
// and the export get the figures the Analysis page shows, and a saved study saves again
// to the same bytes; an empty year, a missing forecast high or P/E shows and stores no zero.
#include "AnalysisTestSupport.h"
#include "SaveRounds.h"
#include "../printing/PrintTestSupport.h"

#include "analysis/SSGData.h"
#include "analysis/ssWindow.h"
#include "app/App.h"
#include "evaluation/EvalCommon.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Files.h"
#include "framework/ListBox.h"
#include "framework/Values.h"
#include "Waiting.h"

#include <QApplication>
#include <QFile>
#include <QSqlQuery>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// Answers every dialog: save dialogs with `savePath`; records the questions and messages.
struct Answers {
    QString savePath;
    QStringList questions, messages;
    Answers() {
        SetDialogHook([this](const DialogRequest& r) {
            DialogReply reply;
            if (r.kind == QLatin1String("question")) questions << r.text;
            if (r.kind == QLatin1String("message")) messages << r.text;
            if (r.kind == QLatin1String("save")) reply.path = savePath;
            reply.answer = r.buttons.isEmpty() ? DialogAnswer::OK : DialogAnswer::Yes;
            return reply;
        });
    }
    ~Answers() { arbelotest::restoreDialogHook(); }
};

using Lines = QMap<int, QString>;

QString readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

QStringList differences(const QStringList& a, const QStringList& b, const QSet<int>& skip = {}) {
    QStringList out;
    for (int i = 1; i <= ssg::kLineCount; ++i)
        if (!skip.contains(i) && a.value(i) != b.value(i))
            out << QStringLiteral("line %1: '%2' became '%3'").arg(i).arg(a.value(i), b.value(i));
    return out;
}

// A study saved four ways (exported before or after the library save, its pages shown first
// or not), each reopened from its export and saved again the other way round: the first
// export of each round, and every way an export differs from its round's first or a round
// did not export three times.
struct SavedRounds {
    QStringList firstExports, differences;
};
SavedRounds saveFourRounds(const QString& text) {
    SavedRounds out;
    const QString path = arbelotest::homePath() + QStringLiteral("/rounds.ssg");
    for (int round = 0; round < 4; ++round) {
        const bool exportFirst = round & 1;
        saverounds::RoundOptions options;
        options.showPages = round & 2;
        const QStringList first = saverounds::SaveRound(text, path, exportFirst, options);
        options.showPages = !options.showPages;
        const QStringList second = saverounds::SaveRound(first.last(), path, !exportFirst, options);
        if (first.size() + second.size() != 3)   // one round exports twice
            out.differences << QStringLiteral("round %1 exported %2 times").arg(round).arg(first.size() + second.size());
        for (const QString& e : first + second)
            out.differences << saverounds::DifferingLines(first.first(), e);
        out.firstExports << first.first();
    }
    return out;
}

} // namespace

class tst_Viewing : public QObject {
    Q_OBJECT
    std::unique_ptr<App> m_app;
    int m_db = 0;

    // A window that opens `text` as the library and the file openers do, active and in front.
    std::unique_ptr<ssWindow> openActive(const QString& text) {
        m_app->streamin = text;
        auto w = std::make_unique<ssWindow>();
        w->show();
        w->raise();
        w->activateWindow();
        if (!arbelotest::waitActive(w.get())) return nullptr;
        return w;
    }
    // A window that opens `text` as the library does a stock whose row keeps `projection`.
    std::unique_ptr<ssWindow> openFromLibrary(const QString& text, int projection) {
        m_app->streamin.clear();
        auto w = std::make_unique<ssWindow>();
        w->ProjectionType = projection;
        w->SSGdataLoaded = true;
        w->OpenedFromLibrary = true;
        w->show();
        w->raise();
        w->activateWindow();
        if (!arbelotest::waitActive(w.get())) return nullptr;
        w->ParseSSGdata(text);
        w->LoadSSG();
        return w;
    }
    // The study as the library keeps it once the program has saved it.
    QString savedStudy(const QString& text) {
        m_app->streamin = text;
        ssWindow w;
        w.SaveSSGtoLibrary();
        QSqlQuery q(m_app->StocksDB);
        q.prepare(QStringLiteral("SELECT SSG FROM Stocks WHERE ID = ?"));
        q.addBindValue(w.Row.FileID());
        return q.exec() && q.next() ? q.value(0).toString() : QString();
    }
    QString storedText(const QString& id) {
        QSqlQuery q(m_app->StocksDB);
        q.prepare(QStringLiteral("SELECT SSG FROM Stocks WHERE ID = ?"));
        q.addBindValue(id);
        return q.exec() && q.next() ? q.value(0).toString() : QString();
    }
    static void tab(int times) {
        for (int i = 0; i < times; ++i)
            if (QWidget* f = QApplication::focusWidget()) QTest::keyClick(f, Qt::Key_Tab);
    }

private slots:
    void init() {
        m_app = std::make_unique<App>();
        RegisterApp(m_app.get());
        ++m_db;
        QVERIFY(openNewLibrary(m_app->StocksDB, QStringLiteral("viewlib%1").arg(m_db), QStringLiteral("view%1.rsd").arg(m_db)));
    }
    void cleanup() {
        RegisterApp(nullptr);
        m_app.reset();
    }

    // Every page shown in an active window, every field on it passed with Tab: closing asks
    // nothing, the title never shows the mark, and the exported text is the opened one. A
    // study from elsewhere differs only in the lines the window computes from the others.
    void everyPageViewed_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("saved");
        for (const char* n : {"steady-grower.ssg", "june-loss.ssg", "lf-lines.ssg", "prices-and-eps-only.ssg", "rough.ssg"})
            QTest::newRow(qPrintable(QStringLiteral("saved %1").arg(n))) << QString::fromLatin1(n) << true;
        QTest::newRow("as fetched, steady-grower.ssg") << QStringLiteral("steady-grower.ssg") << false;
    }
    void everyPageViewed() {
        QFETCH(QString, name);
        QFETCH(bool, saved);
        QString text = fixture(qPrintable(name));
        if (saved) text = savedStudy(text);
        QVERIFY(!text.isEmpty());
        Answers answers;
        auto w = openActive(text);
        QVERIFY(w);
        const QString title = w->Title();
        for (int page : {1, 2, 3, 4, 5, 6, 7, 0, 2, 1}) {
            w->TabPanel1()->SetValue(page);
            tab(30);
            QVERIFY2(!w->TextHasChanged, qPrintable(QStringLiteral("page %1").arg(page)));
            QCOMPARE(w->Title(), title);
        }
        QVERIFY(w->CloseWindow());
        QVERIFY(answers.questions.isEmpty());

        answers.savePath = arbelotest::homePath() + QStringLiteral("/viewed.ssg");
        w->SaveFile(true);
        const QString exported = readFile(answers.savePath);
        // Lines the window works out from the others: the graph's growth figures and
        // projection (131, 141, 143, 150), the preferred EPS (140), sections 3 to 5 (92,
        // 132, 133, 145, 151, 197, 354), the counted years (95); the version stamp (243).
        const QSet<int> computed{92, 95, 131, 132, 133, 140, 141, 143, 145, 150, 151, 197, 243, 354};
        if (saved) QCOMPARE(exported, text);
        const QStringList diff = differences(ssg::Parse(text), ssg::Parse(exported), computed);
        QVERIFY2(diff.isEmpty(), qPrintable(diff.join(QStringLiteral("; "))));
    }

    // A growth rate and a projected EPS typed by the user keep their digits through page
    // changes, a save to the library and a reopening.
    void typedFiguresKeepTheirDigits() {
        Answers answers;
        auto w = openActive(savedStudy(fixture("steady-grower.ssg")));
        QVERIFY(w);
        w->TabPanel1()->SetValue(1);
        TextField* growth = w->EstEPSGrowth();
        growth->setFocus(Qt::MouseFocusReason);
        typeInto(growth, QStringLiteral("12.34"));
        w->TabPanel1()->SetValue(2);
        QCOMPARE(w->ssgdata[126], QStringLiteral("0.1234"));
        QVERIFY(w->TextHasChanged);
        QVERIFY(w->Title().startsWith(QLatin1Char('*')));   // closing would ask: the title says so
        for (int page : {1, 3, 0, 2, 1}) w->TabPanel1()->SetValue(page);
        QCOMPARE(growth->Text(), QStringLiteral("12.34"));

        w->TabPanel1()->SetValue(2);
        TextField* eps = w->efProjEPS();
        eps->setFocus(Qt::MouseFocusReason);
        typeInto(eps, QStringLiteral("4.74"));
        QTest::keyClick(eps, Qt::Key_Tab);
        const QString high = w->efHighPrice()->Text();
        QCOMPARE(high, evaluation::Fmt(Val(w->efAveHighPE()->Text()) * 4.74, QStringLiteral("-#.0")));
        for (int page : {1, 3, 0, 2}) w->TabPanel1()->SetValue(page);
        QCOMPARE(eps->Text(), QStringLiteral("4.74"));
        QCOMPARE(w->efHighPrice()->Text(), high);
        for (int line : {141, 150}) QCOMPARE(w->ssgdata[line], QStringLiteral("4.74"));

        w->TabPanel1()->SetValue(0);
        w->SaveSSGtoLibrary();
        QVERIFY(answers.messages.isEmpty());
        const QStringList stored = ssg::Parse(storedText(w->Row.FileID()));
        for (int line : {141, 150}) QCOMPARE(stored[line], QStringLiteral("4.74"));
        QCOMPARE(stored[151], high);
        QVERIFY(std::abs(Val(stored[126]) - Val(w->ssgdata[126])) < 1e-12);
        QCOMPARE(w->EstEPSGrowth()->Text(), evaluation::Fmt(Val(stored[126]) * 100, QStringLiteral("-#.00")));

        auto again = openActive(ssg::Join(stored));
        QVERIFY(again);
        again->TabPanel1()->SetValue(2);
        QCOMPARE(again->efProjEPS()->Text(), QStringLiteral("4.74"));
        QCOMPARE(again->efHighPrice()->Text(), high);
        QVERIFY(!again->TextHasChanged);
    }

    // A study whose stored average P/Es equal the computed ones keeps them: opened, saved
    // twice from either page, reopened and saved again.
    void storedAveragesStay() {
        auto probe = openActive(fixture("steady-grower.ssg", {{111, QString()}, {112, QString()}}));
        QVERIFY(probe);
        probe->TabPanel1()->SetValue(2);
        const QString high = probe->stAveHighPE()->Text(), low = probe->stAveLowPE()->Text();
        QVERIFY(Val(high) > 0 && Val(low) > 0);
        probe.reset();
        const QString text = fixture("steady-grower.ssg", {{111, high}, {112, low}});
        Answers answers;
        for (int page : {0, 2}) {
            auto w = openActive(text);
            QVERIFY(w);
            QCOMPARE(w->ssgdata[111], high);
            QCOMPARE(w->ssgdata[112], low);
            w->TabPanel1()->SetValue(page);
            w->SaveSSGtoLibrary();
            const QStringList once = ssg::Parse(storedText(w->Row.FileID()));
            w->SaveSSGtoLibrary();
            const QStringList twice = ssg::Parse(storedText(w->Row.FileID()));
            auto reopened = openActive(ssg::Join(twice));
            QVERIFY(reopened);
            reopened->SaveSSGtoLibrary();
            const QStringList thrice = ssg::Parse(storedText(reopened->Row.FileID()));
            for (const QStringList& stored : {once, twice, thrice}) {
                QCOMPARE(stored[111], high);
                QCOMPARE(stored[112], low);
            }
            const QStringList diff = differences(once, thrice);
            QVERIFY2(diff.isEmpty(), qPrintable(diff.join(QStringLiteral("; "))));
        }
        QVERIFY(answers.messages.isEmpty());
    }

    // The library gets the forecast the Analysis page shows for the study, whichever page
    // is on show at the save and whether or not the Analysis page was ever shown.
    void saveStoresThePageFigures_data() {
        QTest::addColumn<int>("page");
        QTest::newRow("Company Data page") << 0;
        QTest::newRow("Graph page") << 1;
        QTest::newRow("Performance page") << 3;
    }
    void saveStoresThePageFigures() {
        QFETCH(int, page);
        const QString text = fixture("steady-grower.ssg");
        auto shown = openActive(text);
        QVERIFY(shown);
        shown->TabPanel1()->SetValue(2);
        shown->TabPanel1()->SetValue(1);   // the preferred EPS
        Answers answers;
        auto w = openActive(text);
        QVERIFY(w);
        w->TabPanel1()->SetValue(page);
        w->SaveSSGtoLibrary();
        const QStringList stored = ssg::Parse(storedText(w->Row.FileID()));
        QCOMPARE(stored[141], shown->efProjEPS()->Text());
        QCOMPARE(stored[151], shown->efHighPrice()->Text());
        QCOMPARE(stored[133], shown->stUpDown()->Text());
        QCOMPARE(stored[197], shown->ssgdata[197]);
        QCOMPARE(stored[140], shown->ssgdata[140]);
    }

    // A study typed in has shown no Analysis page: the Graph page's preferred procedure
    // works from section 2's margin all the same.
    void preferredProcedureOfATypedStudy() {
        const QStringList lines = ssg::Parse(fixture("steady-grower.ssg"));
        auto reference = openActive(ssg::Join(lines));
        QVERIFY(reference);
        reference->TabPanel1()->SetValue(2);
        reference->TabPanel1()->SetValue(1);
        const QString preferred = reference->stpreferred()->Text(), rate = reference->stPrefGrowthRate()->Text();
        QVERIFY(preferred.startsWith(QStringLiteral("Preferred Method EPS = $")));

        auto typed = openActive(QString());
        QVERIFY(typed);
        // What typing leaves: the lines in the fields and grids, nothing computed from them;
        // the sales growth is typed last, on the Graph page.
        typed->ssgdata = lines;
        typed->ssgdata[128].clear();
        typed->SSGdataToCompany();
        typed->SSGdataToAnnual();
        typed->SSGdataToQuarterly();
        typed->TabPanel1()->SetValue(1);
        TextField* growth = typed->EstSalesGrowth();
        QVERIFY(growth->hasFocus());
        typeInto(growth, Format(Val(lines[128]) * 100, QStringLiteral("-#.00")));
        QTest::keyClick(growth, Qt::Key_Return);
        QCOMPARE(typed->stpreferred()->Text(), preferred);
        QCOMPARE(typed->stPrefGrowthRate()->Text(), rate);
        QCOMPARE(typed->ssgdata[140], reference->ssgdata[140]);
        QVERIFY(Val(typed->ssgdata[140]) > 0);

        // Without a share count there is no preferred EPS and so no rate: "NMF", no "%".
        reference->efCommonIssued()->SetText(QString());
        reference->efCommonAuth()->SetText(QString());
        reference->TabPanel1()->SetValue(0);
        reference->TabPanel1()->SetValue(1);
        QCOMPARE(reference->stPrefGrowthRate()->Text(), QStringLiteral("Preferred EPS Growth Rate = NMF"));
    }

    // Exported right after opening, a study carries the figures it carries once every page
    // has been shown: those the Analysis page shows, which the library row gets too. A
    // projection the library kept for the stock counts as the Graph page applies it: one
    // from the quarters, which these studies' quarters do not allow, is one from the last
    // fiscal year before the graph is drawn as well as after.
    void exportCarriesThePageFigures_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("projection");   // the library's, -1: a file opened
        QTest::newRow("steady") << QStringLiteral("steady-grower.ssg") << -1;
        QTest::newRow("textbook, nothing worked out yet") << QStringLiteral("textbook.ssg") << -1;
        QTest::newRow("steady, from the library, Last QTR") << QStringLiteral("steady-grower.ssg") << 1;
        QTest::newRow("textbook, from the library, Last 4 QTR EPS") << QStringLiteral("textbook.ssg") << 3;
    }
    void exportCarriesThePageFigures() {
        QFETCH(QString, name);
        QFETCH(int, projection);
        Answers answers;
        auto w = projection < 0 ? openActive(fixture(qPrintable(name)))
                                : openFromLibrary(fixture(qPrintable(name)), projection);
        QVERIFY(w);
        auto exported = [&](const QString& file) {
            answers.savePath = arbelotest::homePath() + QLatin1Char('/') + file;
            w->SaveFile(true);
            return ssg::Parse(readFile(answers.savePath));
        };
        const QStringList opened = exported(QStringLiteral("opened.ssg"));
        QVERIFY(!w->TextHasChanged);
        for (int page : {1, 2, 3, 4, 5, 6, 7, 0, 2}) w->TabPanel1()->SetValue(page);
        const QStringList viewed = exported(QStringLiteral("viewed.ssg"));
        auto figures = [](const QStringList& a, const QStringList& b) {
            QStringList diff;
            for (int line = 131; line <= 151; ++line)
                if (a[line] != b[line]) diff << QStringLiteral("line %1: '%2' / '%3'").arg(line).arg(a[line], b[line]);
            return diff.join(QStringLiteral("; "));
        };
        QVERIFY2(figures(opened, viewed).isEmpty(), qPrintable(figures(opened, viewed)));

        // The Analysis page, on show, says the same.
        QVERIFY(Val(opened[151]) > 0);
        QCOMPARE(opened[141], w->efProjEPS()->Text());
        QCOMPARE(opened[150], w->efProjEPS()->Text());
        QCOMPARE(opened[151], w->efHighPrice()->Text());
        QCOMPARE(opened[133], w->stUpDown()->Text());
        QCOMPARE(opened[132], w->stAvePE()->Text());
        QCOMPARE(opened[111], w->efAveHighPE()->Text());
        QCOMPARE(opened[112], w->efAveLowPE()->Text());
        QCOMPARE(QStringLiteral("(3) Historical EPS Growth = ") + opened[131] + '%', w->HistoricalEPS()->Text());
        QCOMPARE(QStringLiteral("(1) Historical Sales Growth = ") + opened[143] + '%', w->HistoricalSales()->Text());

        w->SaveSSGtoLibrary();
        const QStringList stored = ssg::Parse(storedText(w->Row.FileID()));
        QVERIFY2(figures(opened, stored).isEmpty(), qPrintable(figures(opened, stored)));
        QVERIFY(answers.messages.isEmpty());
    }

    // A P/E line that holds text beginning with a figure (a page's words run into the study)
    // is stored as it was read: a field that shows it unchanged was not typed into, so the
    // first save keeps it and no later save stores the average worked out meanwhile.
    void peLineOfTextSavedAsRead() {
        QStringList lines = ssg::Parse(fixture("steady-grower.ssg"));
        QVERIFY(lines.size() > 112);
        lines[112] = QStringLiteral("15idgets. It sells them to other makers.");
        const QString text = ssg::Join(lines);
        Answers answers;
        const SavedRounds rounds = saveFourRounds(text);
        QVERIFY2(rounds.differences.isEmpty(), qPrintable(rounds.differences.join(QStringLiteral("; "))));
        for (const QString& first : rounds.firstExports) QCOMPARE(ssg::Parse(first)[112], lines[112]);
        QVERIFY(answers.messages.isEmpty());
    }

    // A stored average P/E of 0 is no P/E of the user's, however the study is reached: the
    // sparse study that holds one, saved (exported before or after the library save, with
    // its pages shown first or not), reopened and saved again, gives the same bytes each
    // time, and forecasts with the computed average P/E.
    void zeroAveragePESavedTwice() {
        const QString text = fixture("zero-average-pe.ssg");
        QVERIFY(!text.isEmpty());
        Answers answers;
        auto w = openActive(text);
        QVERIFY(w);
        QCOMPARE(w->efAveHighPE()->Text(), QStringLiteral("1.3"));   // 4 / 3, the one P/E there is
        QCOMPARE(w->efHighPrice()->Text(), QStringLiteral("1.3"));   // times a projected EPS of 1
        w.reset();
        const SavedRounds rounds = saveFourRounds(text);
        QVERIFY2(rounds.differences.isEmpty(), qPrintable(rounds.differences.join(QStringLiteral("; "))));
        for (const QString& first : rounds.firstExports) QCOMPARE(ssg::Parse(first)[151], QStringLiteral("1.3"));
        QVERIFY(answers.messages.isEmpty());
    }

    // A stray line break inside a line (a CR in a CR+LF file) is read as the blank a save
    // writes in its place, so the figure is the same before and after saving: the sales of
    // a year reading "\r1932.6" count as 1932.6, and the study saves again to the same bytes.
    void strayLineBreakReadsAsSaved() {
        const QString path = arbelotest::homePath() + QStringLiteral("/stray.ssg");
        const QString plain = saverounds::SaveRound(fixture("steady-grower.ssg"), path, false).last();
        const QString text = fixture("steady-grower.ssg", {{26, QStringLiteral("\r1932.6")}});
        Answers answers;
        const QStringList first = saverounds::SaveRound(text, path, true);
        const QStringList second = saverounds::SaveRound(first.last(), path, false);
        for (const QString& e : first + second) {
            const QStringList diff = saverounds::DifferingLines(first.first(), e);
            QVERIFY2(diff.isEmpty(), qPrintable(diff.join(QStringLiteral("; "))));
        }
        const QStringList lines = ssg::Parse(first.first());
        QCOMPARE(lines[26], QStringLiteral(" 1932.6"));
        QCOMPARE(lines[143], ssg::Parse(plain)[143]);
        QVERIFY(answers.messages.isEmpty());
    }

    // Data > Add 1 Year leaves the new year without figures, and an empty year is no zero:
    // the EPS trend is fitted over the nine years that have EPS, the projection starts from
    // the latest of them, the zones run upwards, and the new year's lines stay empty.
    void addedYearIsNoZero() {
        Answers answers;
        auto w = openActive(fixture("steady-grower.ssg"));
        QVERIFY(w);
        w->_DataAdd1Year_Action();
        for (int page : {1, 2}) w->TabPanel1()->SetValue(page);

        // Least squares of log10 EPS over the fiscal years that have EPS.
        double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
        int n = 0;
        for (int k = 1; k <= 10; ++k) {
            const QString eps = w->ssgdata[70 + k];
            if (eps.isEmpty()) continue;
            const double x = k, y = std::log10(Val(eps));
            sx += x, sy += y, sxx += x * x, syy += y * y, sxy += x * y, ++n;
        }
        QCOMPARE(n, 9);
        const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
        const double r2 = std::pow(n * sxy - sx * sy, 2) / ((n * sxx - sx * sx) * (n * syy - sy * sy));
        QCOMPARE(w->ssgdata[131], Format((std::pow(10, slope) - 1) * 100, QStringLiteral("-#.00")));
        QCOMPARE(w->stEPSr2()->Text(), QStringLiteral("EPS Growth R^2 = ") + Format(r2, QStringLiteral("-#.00")));

        // Five years of the estimated 10 % on from the latest year with EPS, now six years back.
        QCOMPARE(w->efProjEPS()->Text(), Format(Val(w->ssgdata[79]) * std::pow(1.1, 6), QStringLiteral("-#.00")));
        const double low = Val(w->efLowPrice()->Text()), high = Val(w->efHighPrice()->Text());
        QVERIFY(w->ZonesComputed);
        QVERIFY2(low < w->BuyZone && w->BuyZone < w->HoldZone && w->HoldZone < high,
                 qPrintable(QStringLiteral("%1 %2 %3 %4").arg(low).arg(w->BuyZone).arg(w->HoldZone).arg(high)));
        QVERIFY(w->stBuyZone()->Text().startsWith(QStringLiteral("Buy Zone= $") + w->efLowPrice()->Text() + " to $"));
        // Section 2 has no trend for the empty year, section 3 no recent low of 0.
        for (int row = 0; row < 3; ++row) QCOMPARE(w->lbSection2()->Cell(row, 11), QString());
        QCOMPARE(w->efSevereLow()->Text(), Format(std::min({Val(w->ssgdata[18]), Val(w->ssgdata[19]), Val(w->ssgdata[97])}), QStringLiteral("#.0")));

        answers.savePath = arbelotest::homePath() + QStringLiteral("/added.ssg");
        w->SaveFile(true);
        const QStringList exported = ssg::Parse(readFile(answers.savePath));
        for (int base : {1, 11, 21, 31, 41, 51, 61, 71, 81, 165, 175, 185})
            QVERIFY2(exported[base + 9].isEmpty(), qPrintable(QStringLiteral("line %1: %2").arg(base + 9).arg(exported[base + 9])));
        QCOMPARE(exported[131], w->ssgdata[131]);
    }

    // Without a projected EPS there is no forecast high, and nothing that rests on one: no
    // high of .0, no upside-downside ratio, no zones (their lines show the blank form), no
    // return to the high; the study stores none of them. Zones shown before go when their
    // selected low price is emptied.
    void noForecastHighNoZones() {
        Answers answers;
        auto w = openActive(fixture("steady-grower.ssg", {{126, ""}, {141, ""}, {150, ""}, {151, ""}}));
        QVERIFY(w);
        w->TabPanel1()->SetValue(2);
        auto zonesBlank = [&] {
            QVERIFY(!w->ZonesComputed);
            for (Label* l : {w->stUpDown(), w->stHighPrice(), w->stLowPrice(), w->stRecommendation()})
                QVERIFY2(l->Text().isEmpty(), qPrintable(l->objectName() + ": " + l->Text()));
            QCOMPARE(w->stBuyZone()->Text(), QStringLiteral("Buy Zone= $________"));
            QCOMPARE(w->stHoldZone()->Text(), QStringLiteral("Hold Zone = $_______"));
            QCOMPARE(w->stSellZone()->Text(), QStringLiteral("Sell Zone= $_______"));
            QVERIFY2(w->stzoning()->Text().endsWith(QStringLiteral("1/4 of Range = ________")), qPrintable(w->stzoning()->Text()));
            QVERIFY(w->ssgdata[133].isEmpty());
        };
        QCOMPARE(w->efProjEPS()->Text(), QString());
        QCOMPARE(w->efHighPrice()->Text(), QString());
        zonesBlank();
        for (Label* l : {w->stReturn(), w->stAppreciation(), w->stAveYield1()})
            QVERIFY2(l->Text().isEmpty(), qPrintable(l->objectName() + ": " + l->Text()));
        // The average case rests on no high, but on an estimated growth this study lacks.
        QVERIFY(w->stAveYield()->Text().isEmpty());
        answers.savePath = arbelotest::homePath() + QStringLiteral("/nohigh.ssg");
        w->SaveFile(true);
        const QStringList exported = ssg::Parse(readFile(answers.savePath));
        for (int line : {133, 141, 150, 151, 197}) QVERIFY2(exported[line].isEmpty(), qPrintable(QString::number(line)));

        w = openActive(fixture("steady-grower.ssg"));
        QVERIFY(w);
        w->TabPanel1()->SetValue(2);
        QVERIFY(w->ZonesComputed && !w->ssgdata[133].isEmpty());
        TextField* lowPrice = w->efLowPrice();
        lowPrice->setFocus(Qt::MouseFocusReason);
        typeInto(lowPrice, QString());
        QTest::keyClick(lowPrice, Qt::Key_Tab);
        QVERIFY(w->ssgdata[110].isEmpty());
        zonesBlank();
    }

    // Without four quarters there is no current P/E, nor a projected one, and no PEG of .00
    // for either; with them both are there.
    void noPEGWithoutFourQuarters() {
        auto w = openActive(fixture("steady-grower.ssg", {{214, ""}, {215, ""}, {216, ""}, {217, ""}}));
        QVERIFY(w);
        w->TabPanel1()->SetValue(2);
        QCOMPARE(w->stPEG()->Text(), QString());
        QCOMPARE(w->stProjPEG()->Text(), QString());
        w = openActive(fixture("steady-grower.ssg"));
        QVERIFY(w);
        w->TabPanel1()->SetValue(2);
        QVERIFY(w->stPEG()->Text().startsWith(QStringLiteral("PEG Ratio = ")));
        QVERIFY(w->stProjPEG()->Text().startsWith(QStringLiteral("Proj PEG = ")));
    }

    // A figure whose inputs the study lacks is not shown or exported as a zero: the field
    // or label stays empty (a formula line shows its blank form) and its line is empty.
    void missingInputsShowNoFigure_data() {
        QTest::addColumn<Lines>("lines");   // replaced in the steady grower
        QTest::addColumn<QStringList>("empty");          // fields and labels that show nothing
        QTest::addColumn<QStringList>("blank");          // formula lines in their blank form
        QTest::addColumn<QList<int>>("emptyLines");      // of the export
        QTest::newRow("no price")
            << Lines{{91, ""}}
            << QStringList{"efCurrentPrice", "stUpDown", "stRecommendation", "stAppreciation", "stReturn",
                           "stAveReturn", "stPAR", "stCurrentPE", "stProjRV", "stProjPEG", "stPEG"}
            << QStringList{"stPriceTarget", "stAveTotReturn", "st5YrYield", "stCurrentYield"}
            << QList<int>{92, 133, 197, 354};
        QTest::newRow("no growth estimate")
            << Lines{{126, ""}} << QStringList{"stAveYield", "stProjRV"} << QStringList{"stAveTotReturn", "stprojratio"}
            << QList<int>{92};
        QTest::newRow("no trailing EPS")
            << Lines{{214, ""}, {215, ""}, {216, ""}, {217, ""}} << QStringList{"stProjRV", "stProjPEG"}
            << QStringList{"stprojratio"} << QList<int>{92};
        QTest::newRow("no 52-week high")
            << Lines{{96, ""}} << QStringList{"efYearHigh", "efPriceVariant"} << QStringList{} << QList<int>{};
        QTest::newRow("no low prices")
            << Lines{{16, ""}, {17, ""}, {18, ""}, {19, ""}, {20, ""}} << QStringList{"efPriceVariant"}
            << QStringList{} << QList<int>{};
        QTest::newRow("no latest EPS")
            << Lines{{80, ""}, {124, ""}} << QStringList{"efLowEPS", "efCalcLow"} << QStringList{}
            << QList<int>{124, 145};
        // A P/E column whose every value is left out has no average, and the average P/E
        // is not the other column's halved: nothing rests on them.
        QTest::newRow("every low P/E excluded")
            << Lines{{112, ""}, {252, "0,0,0,0,0,1,1,1,1,1,"}}
            << QStringList{"stAveLowPE", "efAveLowPE", "stAvePE", "efCalcLow", "stAveYield", "stAveReturn", "stPAR"}
            << QStringList{} << QList<int>{112, 132, 145};
        QTest::newRow("every high P/E excluded")
            << Lines{{111, ""}, {252, "1,1,1,1,1,0,0,0,0,0,"}}
            << QStringList{"stAveHighPE", "efAveHighPE", "stAvePE", "efHighPrice", "stUpDown", "stReturn",
                           "stAveYield", "stAveReturn", "stPAR"}
            << QStringList{} << QList<int>{111, 132, 133, 151, 197};
        QTest::newRow("no P/E at all")
            << Lines{{111, ""}, {112, ""}, {76, "-1"}, {77, "-1"}, {78, "-1"}, {79, "-1"}, {80, "-1"}}
            << QStringList{"stAveHighPE", "efAveHighPE", "stAveLowPE", "efAveLowPE", "stAvePE", "efHighPrice",
                           "efCalcLow"}
            << QStringList{} << QList<int>{111, 112, 132, 145, 151};
    }
    void missingInputsShowNoFigure() {
        QFETCH(Lines, lines);
        QFETCH(QStringList, empty);
        QFETCH(QStringList, blank);
        QFETCH(QList<int>, emptyLines);
        Answers answers;
        auto w = openActive(fixture("steady-grower.ssg", lines));
        QVERIFY(w);
        w->TabPanel1()->SetValue(2);
        auto textOf = [&](const QString& name) {
            if (auto* l = w->findChild<Label*>(name)) return l->Text();
            if (auto* f = w->findChild<TextField*>(name)) return f->Text();
            return QStringLiteral("(no %1)").arg(name);
        };
        QStringList shown;   // every figure that should not be there
        for (const QString& name : empty)
            if (!textOf(name).isEmpty()) shown << name + ": " + textOf(name);
        for (const QString& name : blank)
            if (textOf(name) != ssWindow::FormCaption(w->findChild<Label*>(name))) shown << name + ": " + textOf(name);
        answers.savePath = arbelotest::homePath() + QStringLiteral("/missing.ssg");
        w->SaveFile(true);
        const QStringList exported = ssg::Parse(readFile(answers.savePath));
        QCOMPARE(exported.size(), ssg::kLineCount + 2);
        for (int line : emptyLines)
            if (!exported[line].isEmpty()) shown << QStringLiteral("line %1: %2").arg(line).arg(exported[line]);
        QVERIFY2(shown.isEmpty(), qPrintable(shown.join(QStringLiteral("; "))));
    }

    // What the pages mark stays marked. The rough study (a price, no dividend line, no
    // short-term debt or interest coverage, quarterly EPS of three decimals after a split):
    // a current yield of 0.00% beside the five-year yield of 0.0%, "n/a" for the debt and
    // the coverage, and the recent quarter's change worked out from the stored figures
    // (.375 over .330 is 13.64%, not the 15.15% of the rounded .38 over .33). None of it is
    // an edit, and the export keeps the empty lines empty.
    void roughStudyKeepsItsMarks() {
        const QString text = fixture("rough.ssg");
        const QStringList stored = ssg::Parse(text);
        QVERIFY(stored[93].isEmpty() && !stored[91].isEmpty());
        Answers answers;
        auto w = openActive(text);
        QVERIFY(w);
        w->TabPanel1()->SetValue(2);
        QCOMPARE(w->stCurrentYield()->Text(), QStringLiteral("Current Yield = 0.00%"));
        QCOMPARE(w->st5YrYield()->Text(), QStringLiteral("5 Yr. Yield = 0.0%"));

        w->TabPanel1()->SetValue(6);
        ListBox* position = w->lbPosition();
        const QString na = QStringLiteral("n/a");
        QCOMPARE((QStringList{position->Cell(4, 1), position->Cell(4, 2), position->Cell(4, 3), position->Cell(6, 1)}),
                 (QStringList{na, na, na, na}));
        QCOMPARE(position->Cell(5, 1), Format(Val(stored[157]), "0.0"));   // a figure still shows as one

        w->TabPanel1()->SetValue(0);
        ListBox* quarters = w->lbQTRdata();
        QCOMPARE(quarters->Cell(4, 2), QStringLiteral(".38"));
        QCOMPARE(quarters->Cell(0, 2), QStringLiteral(".33"));
        ListBox* last = w->lbLastQuarter();
        QCOMPARE((QStringList{last->Cell(0, 0), last->Cell(1, 0), last->Cell(2, 0)}),
                 (QStringList{".38", ".33", "13.64%"}));
        // Set ARBELO_SHOTS to a folder to keep the pages for a look.
        if (const QString shots = qEnvironmentVariable("ARBELO_SHOTS"); !shots.isEmpty())
            for (int page : {1, 2, 6}) {
                w->TabPanel1()->SetValue(page);
                w->grab().save(QStringLiteral("%1/rough-%2.png").arg(shots).arg(page));
            }
        QVERIFY(!w->TextHasChanged);

        answers.savePath = arbelotest::homePath() + QStringLiteral("/rough-out.ssg");
        w->SaveFile(true);
        const QStringList exported = ssg::Parse(readFile(answers.savePath));
        for (int line : {93, 156, 162, 196})
            QVERIFY2(exported[line].isEmpty(), qPrintable(QStringLiteral("line %1: %2").arg(line).arg(exported[line])));
        QCOMPARE(exported[213], QStringLiteral(".330"));
        QCOMPARE(exported[217], QStringLiteral(".375"));
        QCOMPARE(Val(exported[354]), 0.0);
        QVERIFY(!exported[354].isEmpty());
        QVERIFY(answers.questions.isEmpty());
    }

    // An amount the study lacks (or one its line holds as a word) shows as no amount, not
    // .00, and there is no debt share without both figures; the study stays as it was.
    void companyDataWithoutFigures_data() {
        QTest::addColumn<Lines>("lines");   // replaced in the steady grower
        QTest::addColumn<QStringList>("empty");
        QTest::newRow("no debt") << Lines{{102, ""}} << QStringList{"efDebt", "efCapital"};
        QTest::newRow("a word for the debt") << Lines{{102, "n/a"}} << QStringList{"efDebt", "efCapital"};
        QTest::newRow("no total capitalisation") << Lines{{164, ""}} << QStringList{"efTotCap", "efCapital"};
        QTest::newRow("no beta") << Lines{{286, ""}} << QStringList{"efBeta"};
    }
    void companyDataWithoutFigures() {
        QFETCH(Lines, lines);
        QFETCH(QStringList, empty);
        Answers answers;
        auto w = openActive(fixture("steady-grower.ssg", lines));
        QVERIFY(w);
        for (const QString& name : empty) {
            auto* f = w->findChild<TextField*>(name);
            QVERIFY2(f && f->Text().isEmpty(), qPrintable(name + ": " + (f ? f->Text() : QString())));
        }
        QVERIFY(!w->TextHasChanged);
        answers.savePath = arbelotest::homePath() + QStringLiteral("/nofigures.ssg");
        w->SaveFile(true);
        const QStringList exported = ssg::Parse(readFile(answers.savePath));
        for (auto it = lines.begin(); it != lines.end(); ++it) QCOMPARE(exported[it.key()], it.value());
        // Saved, reopened and saved again: the same bytes.
        const QStringList first = saverounds::SaveRound(readFile(answers.savePath), answers.savePath, true);
        const QStringList second = saverounds::SaveRound(first.last(), answers.savePath, false);
        for (const QString& e : first + second) {
            const QStringList diff = saverounds::DifferingLines(first.first(), e);
            QVERIFY2(diff.isEmpty(), qPrintable(diff.join(QStringLiteral("; "))));
        }
    }

    // A field of the Company Data or the Analysis page emptied and entered as the user enters
    // it is no figure of 0: an amount or the selected low price is emptied with its line; an
    // override of the user's gives way to the figure the page works out (its line emptied);
    // an estimate shows again what it showed. A price of 0 is no price to work a current P/E
    // out from. A text that holds no figure (a word, or "1,50", "5,00": neither 1 nor 150) is
    // refused with one message in each of these fields: the field, the page and every line
    // of the study stay as they were.
    void textWithoutFigure_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");            // afterwards; "=before": as before, "=name": that label's text
        QTest::addColumn<QStringList>("emptyAfter");   // other controls, the Analysis page shown: empty, a
                                                       // formula line its blank form
        QTest::addColumn<Lines>("exported");           // lines of the export; "=before": as exported before,
                                                       // "=shown": the field's text
        QTest::addColumn<bool>("told");                // refused with one message
        struct Case {
            const char* name;
            int page;
            const char* field;
            QString typed, shown;
            QStringList emptyAfter;
            Lines exported;
        };
        const Case cases[] = {
            {"price emptied", 0, "efCurrentPrice", "", "", {"stCurrentPE", "stUpDown"}, {{91, ""}, {133, ""}}},
            {"price of 0", 0, "efCurrentPrice", "0", ".00", {"stCurrentPE", "stRelValue", "stPEG"}, {}},
            {"52-week high emptied", 0, "efYearHigh", "", "", {}, {{96, ""}}},
            {"debt emptied", 0, "efDebt", "", "", {"efCapital"}, {{102, ""}}},
            {"institutional holdings emptied", 0, "efInst", "", "", {}, {{227, ""}}},
            // No dividend figure: the stock pays none, a current yield of 0.
            {"dividend emptied", 0, "efDividend", "", "", {}, {{93, ""}, {354, Format(0, "#.000")}}},
            {"analysts' estimate emptied", 0, "efACEestimate", "", "", {}, {{229, "=before"}}},
            {"EPS growth estimate emptied", 1, "EstEPSGrowth", "", "",
             {"st5YrYield", "stAveTotReturn", "stprojratio", "stProjRV"}, {{126, ""}, {92, ""}}},
            {"selected low emptied", 2, "efLowPrice", "", "", {"stUpDown"}, {{110, ""}, {133, ""}}},
            {"high P/E emptied", 2, "efAveHighPE", "", "=stAveHighPE", {}, {{111, "=shown"}}},
            {"low P/E emptied", 2, "efAveLowPE", "", "=stAveLowPE", {}, {{112, "=shown"}}},
            {"low EPS emptied", 2, "efLowEPS", "", "2.73", {}, {{124, ""}}},
            {"projected EPS emptied", 2, "efProjEPS", "", "=before", {}, {{141, "=before"}, {150, "=before"}, {151, "=before"}}},
        };
        int twins = 0;
        for (const Case& c : cases) {
            QTest::newRow(c.name) << c.page << c.field << c.typed << c.shown << c.emptyAfter << c.exported << false;
            if (!c.typed.isEmpty()) continue;
            // Refused: the lines the emptied field changes, and the rest, as they were.
            Lines kept;
            for (auto it = c.exported.begin(); it != c.exported.end(); ++it) kept.insert(it.key(), QStringLiteral("=before"));
            const QString field = QString::fromLatin1(c.name).remove(QLatin1String(" emptied"));
            for (const QString& typed : {QStringLiteral("n/a"), twins++ % 2 ? QStringLiteral("5,00") : QStringLiteral("1,50")})
                QTest::newRow(qPrintable(field + QStringLiteral(", ") + typed))
                    << c.page << c.field << typed << QStringLiteral("=before") << QStringList{} << kept << true;
        }
    }
    void textWithoutFigure() {
        QFETCH(int, page);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QStringList, emptyAfter);
        QFETCH(Lines, exported);
        QFETCH(bool, told);
        Answers answers;
        auto w = openActive(fixture("steady-grower.ssg"));
        QVERIFY(w);
        auto exportStudy = [&](const QString& file) {
            answers.savePath = arbelotest::homePath() + QLatin1Char('/') + file;
            w->SaveFile(true);
            return ssg::Parse(readFile(answers.savePath));
        };
        w->TabPanel1()->SetValue(2);
        const QStringList before = exportStudy(QStringLiteral("before.ssg"));
        w->TabPanel1()->SetValue(page);
        auto* f = w->findChild<TextField*>(field);
        QVERIFY(f);
        f->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(f->hasFocus());
        const QString was = f->Text();
        QVERIFY(!was.isEmpty());
        typeInto(f, typed);
        // The Analysis page's fields enter on Return, the others when the user leaves them.
        QTest::keyClick(f, page == 2 ? Qt::Key_Return : Qt::Key_Tab);
        const QString want = shown == QLatin1String("=before") ? was
                             : shown.startsWith(QLatin1Char('=')) ? w->findChild<Label*>(shown.mid(1))->Text()
                                                                  : shown;
        QCOMPARE(f->Text(), want);
        QCOMPARE(answers.messages.size(), told ? 1 : 0);
        if (told) QVERIFY2(answers.messages[0].contains("\"" + typed + "\" was not taken"), qPrintable(answers.messages[0]));
        // A field showing the page's own average again is not marked as the user's figure.
        if (shown.startsWith(QLatin1String("=st"))) QCOMPARE(f->TextColor(), QColor(Qt::black));
        w->TabPanel1()->SetValue(2);
        auto textOf = [&](const QString& name) {
            if (auto* l = w->findChild<Label*>(name)) return l->Text();
            if (auto* t = w->findChild<TextField*>(name)) return t->Text();
            return QStringLiteral("(no %1)").arg(name);
        };
        QStringList wrong;
        for (const QString& name : emptyAfter)
            if (!textOf(name).isEmpty() && textOf(name) != ssWindow::FormCaption(w->findChild<Label*>(name)))
                wrong << name + ": " + textOf(name);
        const QStringList after = exportStudy(QStringLiteral("after.ssg"));
        for (auto it = exported.begin(); it != exported.end(); ++it) {
            const QString expected = it.value() == QLatin1String("=before") ? before[it.key()]
                                     : it.value() == QLatin1String("=shown") ? f->Text()
                                                                              : it.value();
            if (after[it.key()] != expected)
                wrong << QStringLiteral("line %1: '%2', not '%3'").arg(it.key()).arg(after[it.key()], expected);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
    }

    // The five-year yield is one of this run: when its price or growth estimate goes, the
    // page shows none and the library row stores none, not the yield worked out before.
    void fiveYearYieldOfThisRun_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("field");
        QTest::newRow("price emptied") << 0 << "efCurrentPrice";
        QTest::newRow("growth estimate emptied") << 1 << "EstEPSGrowth";
    }
    void fiveYearYieldOfThisRun() {
        QFETCH(int, page);
        QFETCH(QString, field);
        Answers answers;
        auto w = openActive(fixture("steady-grower.ssg"));
        QVERIFY(w);
        auto storedYield = [&] {
            w->SaveSSGtoLibrary();
            QSqlQuery q(m_app->StocksDB);
            q.prepare(QStringLiteral("SELECT Yield FROM Stocks WHERE ID = ?"));
            q.addBindValue(w->Row.FileID());
            return q.exec() && q.next() ? q.value(0).toString() : QStringLiteral("(no row)");
        };
        w->TabPanel1()->SetValue(2);
        QVERIFY(w->st5YrYield()->Text().startsWith(QStringLiteral("Ave. 5 Yr. Yield = ")));
        QVERIFY(Val(storedYield()) > 0);
        w->TabPanel1()->SetValue(page);
        auto* f = w->findChild<TextField*>(field);
        QVERIFY(f);
        f->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(f->hasFocus());
        typeInto(f, QString());
        QTest::keyClick(f, Qt::Key_Tab);
        w->TabPanel1()->SetValue(2);
        QCOMPARE(w->st5YrYield()->Text(), ssWindow::FormCaption(w->st5YrYield()));
        QCOMPARE(storedYield(), QString());
        QVERIFY(answers.messages.isEmpty());
    }

    // No five-year yield is worked out of earnings of 0 or a loss to come: the Analysis page
    // shows the line's blank form, no total return and no average-case yield on it, the back
    // page prints no yield, and the library stores none. A profit to come keeps its yield,
    // worked out here from the study's lines, alike on the page, on paper and in the library.
    void noFiveYearYieldOfALoss_data() {
        QTest::addColumn<QString>("latestEPS");
        QTest::newRow("a loss to come") << "-0.50";
        QTest::newRow("no earnings to come") << "0";
        QTest::newRow("a profit to come") << "2.73";
    }
    void noFiveYearYieldOfALoss() {
        QFETCH(QString, latestEPS);
        Answers answers;
        const QString text = fixture("steady-grower.ssg", {{80, latestEPS}});
        const QStringList lines = ssg::Parse(text);
        auto w = openActive(text);
        QVERIFY(w);
        w->TabPanel1()->SetValue(2);
        QCoreApplication::processEvents();
        const bool profit = Val(latestEPS) > 0;

        // The yield as the study's lines give it: the latest EPS grown three years at the
        // estimate, times the payout in use (line 148), over the price.
        const double E5 = Val(latestEPS) * std::pow(1 + Val(lines[126]), 3);
        const double yield = E5 * Val(lines[148]) / Val(lines[91]);
        const QString shown = w->st5YrYield()->Text();
        if (profit) {
            QCOMPARE(shown, "Ave. 5 Yr. Yield = (Ave. EPS(5Yr) * Ave. Payout)÷Current Price = (" +
                                Format(E5, "-#.00") + " * " + lines[148] + ")/" + Format(Val(lines[91]), "#.0") +
                                " = " + Format(yield, "-#.0") + "%");
            QVERIFY(w->stAveTotReturn()->Text().startsWith("Average Total Return = "));
            QVERIFY(!w->stAveYield()->Text().isEmpty());
        } else {
            QCOMPARE(shown, ssWindow::FormCaption(w->st5YrYield()));
            QCOMPARE(w->stAveTotReturn()->Text(), ssWindow::FormCaption(w->stAveTotReturn()));
            QCOMPARE(w->stAveYield()->Text(), QString());
        }

        // On paper: the line as the page shows it, and no figure below 0 after it.
        printtest::PdfFolder folder;
        w->_FilePrintPage_Action();
        QCOMPARE(folder.count(), 1);
        const QVector<printtest::Word> back = printtest::pdfWords(folder.newest());
        const auto line = printtest::findPhrase(back, shown);
        static const QRegularExpression belowZero(QStringLiteral("(^|\\()-[.\\d]"));
        QVERIFY2(line, qPrintable(shown));
        for (const printtest::Word& word : back)
            if (word.page == line->page && qAbs(printtest::baselineOf(word) - printtest::baselineOf(*line)) < 1.5)
                QVERIFY2(!belowZero.match(word.text).hasMatch(), qPrintable(word.text));

        // In the library: the yield worked out, or none.
        w->SaveSSGtoLibrary();
        QSqlQuery q(m_app->StocksDB);
        q.prepare(QStringLiteral("SELECT Yield FROM Stocks WHERE ID = ?"));
        q.addBindValue(w->Row.FileID());
        QVERIFY(q.exec() && q.next());
        if (profit)
            QVERIFY2(qAbs(q.value(0).toDouble() - yield) < 1e-9, qPrintable(q.value(0).toString()));
        else
            QCOMPARE(q.value(0).toString(), QString());
        QVERIFY(answers.messages.isEmpty());
    }

    // A study without a P/E history has no average P/Es but the user's, also when it is
    // dropped on a window that showed another study: nothing of that study stays on the
    // page or in the saved study, and the user's averages are kept.
    void studyWithoutHistory_data() {
        QTest::addColumn<bool>("dropped");   // on a window showing the steady grower
        QTest::addColumn<QString>("high");   // the user's average P/Es, lines 111 and 112
        QTest::addColumn<QString>("low");
        QTest::newRow("new window") << false << QString() << QString();
        QTest::newRow("dropped on a window") << true << QString() << QString();
        QTest::newRow("the user's averages") << false << QStringLiteral("21.0") << QStringLiteral("9.0");
        QTest::newRow("the user's averages, dropped") << true << QStringLiteral("21.0") << QStringLiteral("9.0");
    }
    void studyWithoutHistory() {
        QFETCH(bool, dropped);
        QFETCH(QString, high);
        QFETCH(QString, low);
        Lines lines{{111, high}, {112, low}};
        for (int line = 71; line <= 80; ++line) lines[line] = QString();
        const QString text = fixture("steady-grower.ssg", lines);
        Answers answers;
        auto w = openActive(dropped ? fixture("steady-grower.ssg") : text);
        QVERIFY(w);
        if (dropped) {
            w->TabPanel1()->SetValue(2);
            const QString path = arbelotest::homePath() + QStringLiteral("/nohistory.ssg");
            QVERIFY(WriteTextFile(path, text));
            w->Event_DropObject(path, 0);
        }
        w->TabPanel1()->SetValue(2);
        QCOMPARE(w->efAveHighPE()->Text(), high);
        QCOMPARE(w->efAveLowPE()->Text(), low);
        for (Label* l : {w->stAveHighPE(), w->stAveLowPE(), w->stAvePE()})
            QVERIFY2(l->Text().isEmpty(), qPrintable(l->objectName() + ": " + l->Text()));
        answers.savePath = arbelotest::homePath() + QStringLiteral("/nohistory-export.ssg");
        w->SaveFile(true);
        const QStringList exported = ssg::Parse(readFile(answers.savePath));
        QCOMPARE(exported[111], high);
        QCOMPARE(exported[112], low);
        QCOMPARE(exported[132], QString());
        if (high.isEmpty()) QCOMPARE(exported[151], QString());
        QVERIFY(answers.questions.isEmpty());
    }

    // The labels of computed figures show nothing until a study is computed, not their
    // form placeholders.
    void figureLabelsBeforeComputation() {
        auto w = openActive(QString());
        QVERIFY(w);
        auto labels = [&] {
            return QList<Label*>{w->stCurrentPE(), w->stHighPrice(), w->stCurrentPrice(), w->stCurrentPrice2(),
                                 w->stLowPrice(), w->stAppreciation(), w->stReturn(), w->stRecommendation(),
                                 w->stRelValue(), w->stAvePayout(), w->stTotalHigh()};
        };
        for (Label* l : labels()) QVERIFY2(l->Text().isEmpty(), qPrintable(l->objectName() + ": " + l->Text()));
        w->StartDocument(fixture("steady-grower.ssg"));
        w->TabPanel1()->SetValue(2);
        for (Label* l : labels()) QVERIFY2(!l->Text().isEmpty(), qPrintable(l->objectName()));
    }
};

ARBELO_TEST(tst_Viewing)
#include "tst_viewing.moc"

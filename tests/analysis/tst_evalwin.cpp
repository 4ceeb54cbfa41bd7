// The Analysis page as the user works it: typing into section 4's fields updates the
// forecast prices, the zones and the returns at once; the zoning toggle; clicks in the P/E
// table; the payout override; the EPS weighting per window; the preferred procedure dialog.

#include "TestMain.h"
#include "AnalysisTestSupport.h"

#include "analysis/PreferredScreen.h"
#include "analysis/ssWindow.h"
#include "app/App.h"
#include "app/Menus.h"
#include "evaluation/EvalCommon.h"
#include "evaluation/Section3.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Files.h"
#include "framework/ListBox.h"
#include "framework/Values.h"
#include "Waiting.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <cmath>
#include <memory>

namespace {

QString fmt(double v, const char* mask) { return evaluation::Fmt(v, QString::fromLatin1(mask)); }

using Lines = QMap<int, QString>;

QColor colourOf(const TextField* f) { return f->palette().color(QPalette::Text); }

// The zones of a high price H and a low price L under a rule, as the page writes them.
struct Zones { double buy, hold; };
Zones zonesOf(double H, double L, bool thirds) {
    const double w = (H - L) / (thirds ? 3 : 4);
    return {L + w, L + w + (thirds ? w : 2 * w)};
}

} // namespace

class tst_EvalWindow : public QObject {
    Q_OBJECT

    TestAppScope m_appScope;
    std::unique_ptr<ssWindow> w;

    // The steady grower without the user's own figures, so that every figure is the page's.
    void load(ssWindow* win, QMap<int, QString> extra = {}) {
        QMap<int, QString> lines{{110, QString()}, {111, QString()}, {112, QString()},
                                 {124, QString()}, {148, QString()}};
        for (auto it = extra.begin(); it != extra.end(); ++it) lines[it.key()] = it.value();
        QVERIFY(loadEvaluated(win, "steady-grower.ssg", lines));
        if (TabPanel* t = win->TabPanel1()) t->SetValue(2);
    }
    double val(TextField* f) { return Val(f->Text()); }
    double val(Label* l) { return Val(l->Text()); }

private slots:
    void initTestCase() { m_appScope.begin(); }
    void cleanupTestCase() { m_appScope.end(); }
    void init() {
        w = std::make_unique<ssWindow>();
        load(w.get());
    }
    void cleanup() { w.reset(); }

    // The loaded document fills section 3 and the forecast from it.
    void loadedPage() {
        ListBox* g = w->ssGrid();
        QCOMPARE(g->Cell(4, 0), QStringLiteral("2023"));
        QCOMPARE(g->Cell(4, 1), QStringLiteral("64.1"));     // line 10
        QCOMPARE(g->Cell(4, 3), QStringLiteral("2.73"));     // line 80
        QCOMPARE(g->Cell(4, 4), fmt(evaluation::PEAdjust(64.14 / 2.73), "-#.0"));
        // Showing the page puts the graph's projection into the field: the latest EPS grown
        // five years at line 126's 10 %, 2.73 x 1.1^5 = 4.3967; section 3 keeps it in line 150.
        QCOMPARE(w->efProjEPS()->Text(), QStringLiteral("4.40"));
        QCOMPARE(w->ssgdata[141], QStringLiteral("4.40"));
        QCOMPARE(w->ssgdata[150], QStringLiteral("4.40"));
        const double H = val(w->efAveHighPE()) * 4.40;
        QCOMPARE(w->efHighPrice()->Text(), fmt(H, "#.0"));
        QCOMPARE(w->ssgdata[151], w->efHighPrice()->Text());
        QCOMPARE(w->efLowEPS()->Text(), QStringLiteral("2.73"));
        // What the load stores is the forecast of the document's own projected EPS.
        ssWindow fresh;
        fresh.ParseSSGdata(fixture("steady-grower.ssg", {}));
        fresh.LoadSSG();
        // Before the page shows, the field holds the document's own projected EPS (line 150)
        // and the fills that run on load keep it.
        QCOMPARE(fresh.efProjEPS()->Text(), QStringLiteral("8.60"));
        QCOMPARE(fresh.ssgdata[150], QStringLiteral("8.60"));
        QCOMPARE(fresh.ssgdata[151], fmt(23.0 * 8.60, "#.0"));
        const double P = 118.42, L = 82.5, Hs = Val(fresh.ssgdata[151]);
        QCOMPARE(fresh.ssgdata[133], fmt((Hs - P) / (P - L), "-#.0"));
        QCOMPARE(w->efCalcLow()->Text(), fmt(val(w->efAveLowPE()) * 2.73, "#.00"));
        QVERIFY(!w->efHighPrice()->Text().contains(QLatin1String("NMF")));
    }

    // Leaving the selected low price without a figure in it (the page puts the focus there,
    // so merely moving to another page does this) chooses no price and zones nothing.
    void leavingEmptyLowPrice_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("returnKey");
        QTest::newRow("empty, focus leaves") << QString() << false;
        QTest::newRow("blank, focus leaves") << QStringLiteral(" ") << false;
        QTest::newRow("empty, Return") << QString() << true;
    }
    void leavingEmptyLowPrice() {
        QFETCH(QString, typed);
        QFETCH(bool, returnKey);
        TextField* low = w->efLowPrice();
        const QString zoning = w->stzoning()->Text(), buy = w->stBuyZone()->Text();
        typeInto(low, QStringLiteral("7"));   // an entry the user then takes back
        typeInto(low, typed);
        if (returnKey)
            w->efLowPrice_KeyDown(low, QStringLiteral("\r"));
        else
            w->efLowPrice_LostFocus(low);
        QCOMPARE(low->Text(), QString());
        QCOMPARE(w->ssgdata[110], QString());
        QCOMPARE(w->stzoning()->Text(), zoning);
        QCOMPARE(w->stBuyZone()->Text(), buy);
    }

    // Typing an average high P/E: the forecast high price follows every keystroke, the
    // typed value is the user's (red, line 111), and Return commits it with its lines.
    void typingHighPE() {
        typeInto(w->efLowPrice(), QStringLiteral("60"));
        w->efLowPrice_LostFocus(w->efLowPrice());
        TextField* pe = w->efAveHighPE();
        const double E = val(w->efProjEPS());
        QVERIFY(E > 0);
        typeInto(pe, QStringLiteral("2"));
        QCOMPARE(w->ssgdata[111], QStringLiteral("2"));
        QCOMPARE(w->efHighPrice()->Text(), fmt(2 * E, "-#.0"));
        typeInto(pe, QStringLiteral("20"));
        QCOMPARE(w->efHighPrice()->Text(), fmt(20 * E, "-#.0"));
        QCOMPARE(w->ssgdata[151], w->efHighPrice()->Text());
        QCOMPARE(colourOf(pe), QColor(0xFF, 0, 0));
        QVERIFY(w->TextHasChanged);

        QTest::keyClick(pe, Qt::Key_Return);
        QCOMPARE(pe->Text(), QStringLiteral("20.0"));
        QCOMPARE(w->ssgdata[111], QStringLiteral("20.0"));
        QCOMPARE(w->ssgdata[150], w->efProjEPS()->Text());   // the projected EPS as shown, not rounded
        QCOMPARE(w->ssgdata[151], fmt(20 * E, "-#.0"));
        // Section 4 and 5 follow the new forecast.
        QVERIFY(w->stSellZone()->Text().endsWith(QStringLiteral(" to $") + w->efHighPrice()->Text()));
        const double H = val(w->efHighPrice()), P = val(w->efCurrentPrice());
        QCOMPARE(w->stHighPrice()->Text(), w->efHighPrice()->Text());
        QCOMPARE(w->stAppreciation()->Text(), fmt((std::pow(H / P, 0.2) - 1) * 100, "-#.0") + QLatin1Char('%'));
    }

    // Typing a projected EPS and pressing Return derives the growth from the plotted EPS.
    void typingProjectedEPS() {
        w->lastepsplotted = 2.73;
        w->lastyearnumplotted = 10;
        TextField* eps = w->efProjEPS();
        typeInto(eps, QStringLiteral("6"));
        QCOMPARE(colourOf(eps), QColor(0xFF, 0, 0));
        QTest::keyClick(eps, Qt::Key_Return);
        const double g = (std::pow(6 / 2.73, 0.2) - 1) * 100;
        QCOMPARE(eps->Text(), QStringLiteral("6.00"));
        QCOMPARE(w->EstEPSGrowth()->Text(), fmt(g, "-#.00"));
        // The growth in full, so that the graph's projection comes back to the typed EPS.
        QVERIFY(std::abs(Val(w->ssgdata[126]) - g / 100) < 1e-9);
        QCOMPARE(w->ssgdata[141], QStringLiteral("6.00"));
        QCOMPARE(w->ssgdata[150], QStringLiteral("6.00"));
        QCOMPARE(w->efHighPrice()->Text(), fmt(val(w->efAveHighPE()) * 6, "-#.0"));

        // Leaving the field commits the same way; leaving it again without typing does
        // nothing, whatever was written meanwhile.
        typeInto(eps, QStringLiteral("4.745"));
        w->efProjEPS_LostFocus(eps);
        const double g5 = (std::pow(4.745 / 2.73, 0.2) - 1) * 100;
        QCOMPARE(w->ssgdata[141], QStringLiteral("4.745"));
        QCOMPARE(eps->Text(), QStringLiteral("4.745"));
        QCOMPARE(w->EstEPSGrowth()->Text(), fmt(g5, "-#.00"));
        QVERIFY(std::abs(Val(w->ssgdata[126]) - g5 / 100) < 1e-9);
        w->ssgdata[126] = QStringLiteral("0.2");
        w->efProjEPS_LostFocus(eps);
        QCOMPARE(w->ssgdata[126], QStringLiteral("0.2"));
    }

    // A projected EPS that no growth reaches from the plotted one (earnings of 0 or below, or
    // any from a plotted loss) is refused, as the graph, drawn again, would put back its own:
    // the user is told why, the field shows its last figure, and no line changes.
    void projectedEPSWithoutGrowth_data() {
        QTest::addColumn<double>("plotted");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("told");
        QTest::newRow("a loss") << 2.73 << "-1"
                                << "The projected EPS must be more than 0: \"-1\" was not taken. No growth rate "
                                   "reaches earnings of 0 or below, and no high price can be forecast from them. The "
                                   "field shows its last figure again.";
        QTest::newRow("no earnings") << 2.73 << "0"
                                     << "The projected EPS must be more than 0: \"0\" was not taken. No growth rate "
                                        "reaches earnings of 0 or below, and no high price can be forecast from them. "
                                        "The field shows its last figure again.";
        QTest::newRow("earnings from a plotted loss") << -1.2 << "4"
                                                      << "The projected EPS cannot be reached from a loss: \"4\" was "
                                                         "not taken. No growth rate reaches it from the graph's last "
                                                         "plotted EPS of -1.20. The field shows its last figure again.";
    }
    void projectedEPSWithoutGrowth() {
        QFETCH(double, plotted);
        QFETCH(QString, typed);
        QFETCH(QString, told);
        w->lastepsplotted = plotted;
        w->lastyearnumplotted = 10;
        w->EstEPSGrowth()->SetText(QStringLiteral("10.00"));
        w->ssgdata[126] = QStringLiteral(".10");
        const QStringList lines = w->ssgdata;
        TextField* eps = w->efProjEPS();
        const QString shown = eps->Text();
        w->show();
        w->activateWindow();
        QVERIFY(arbelotest::waitActive(w.get()));
        QTest::mouseClick(eps, Qt::LeftButton);
        QTRY_VERIFY(eps->hasFocus());
        TakeDialogLog();
        typeInto(eps, typed);
        QTest::keyClick(eps, Qt::Key_Return);
        const QStringList log = TakeDialogLog();
        QCOMPARE(log, QStringList{"message: " + told});
        QCOMPARE(eps->Text(), shown);
        QCOMPARE(w->EstEPSGrowth()->Text(), QStringLiteral("10.00"));
        for (int line = 1; line < lines.size(); ++line)
            QVERIFY2(w->ssgdata[line] == lines[line], qPrintable(QString::number(line)));
    }

    // The low side: average low P/E times low EPS is candidate (a); the selected low price
    // sets the zones; Return and focus loss commit with their masks.
    void typingLowSide() {
        TextField* pe = w->efAveLowPE();
        typeInto(pe, QStringLiteral("12"));
        QCOMPARE(w->ssgdata[112], QStringLiteral("12"));
        QCOMPARE(colourOf(pe), QColor(0xFF, 0, 0));
        QTest::keyClick(pe, Qt::Key_Return);
        QCOMPARE(pe->Text(), QStringLiteral("12.0"));
        QCOMPARE(w->efCalcLow()->Text(), fmt(12 * 2.73, "#.00"));
        QCOMPARE(w->ssgdata[145], fmt(Val(w->efCalcLow()->Text()), "-#.0"));

        TextField* eps = w->efLowEPS();
        typeInto(eps, QStringLiteral("3"));
        QCOMPARE(colourOf(eps), QColor(0xFF, 0, 0));
        w->efLowEPS_LostFocus(eps);
        QCOMPARE(eps->Text(), QStringLiteral("3.00"));
        QCOMPARE(w->ssgdata[124], QStringLiteral("3.00"));
        QCOMPARE(w->efCalcLow()->Text(), QStringLiteral("36.00"));

        // The selected low price: Return commits "#.0", turns the candidates off, and zones.
        w->RadioButton1(2)->SetValue(true);
        QVERIFY(w->RadioButton1(2)->Value());
        TextField* low = w->efLowPrice();
        typeInto(low, QStringLiteral("60"));
        QTest::keyClick(low, Qt::Key_Return);
        QCOMPARE(low->Text(), QStringLiteral("60.0"));
        QCOMPARE(w->ssgdata[110], QStringLiteral("60.0"));
        for (int i = 1; i <= 5; ++i) QVERIFY(!w->RadioButton1(i)->Value());
        const double H = val(w->efHighPrice()), P = val(w->efCurrentPrice());
        const Zones z = zonesOf(H, 60, false);   // no preference: 25/50/25
        QCOMPARE(w->stBuyZone()->Text(), QStringLiteral("Buy Zone= $60.0 to $") + fmt(z.buy, "#.0"));
        QCOMPARE(w->stHoldZone()->Text(), QStringLiteral("Hold Zone= $") + fmt(z.buy, "#.0") + QStringLiteral(" to $") + fmt(z.hold, "#.0"));
        QCOMPARE(w->stUpDown()->Text(), fmt((H - P) / (P - 60), "-#.0"));
        QCOMPARE(w->ssgdata[133], w->stUpDown()->Text());

        // At or above the current price the ratio has no meaning.
        typeInto(low, QString::number(P + 5));
        w->efLowPrice_LostFocus(low);
        QCOMPARE(w->stUpDown()->Text(), QStringLiteral("99.9+"));
        QCOMPARE(w->ssgdata[133], QStringLiteral("99.9+"));
    }

    // Without an average low P/E or a low EPS there is no calculated low: its field and
    // line 145 are empty (no .00 or .0), and choosing it selects no low price, so there
    // are no zones and no Up/Down.
    void noCalculatedLow_data() {
        QTest::addColumn<QString>("emptied");
        QTest::addColumn<QString>("typed");
        // Every low P/E of the table clicked out: no average low P/E.
        QTest::newRow("average low P/E") << "ssGrid" << QString();
        // An emptied low EPS is none of the user's: the latest EPS serves again.
        QTest::newRow("low EPS of 0") << "efLowEPS" << QStringLiteral("0");
    }
    void noCalculatedLow() {
        QFETCH(QString, emptied);
        QFETCH(QString, typed);
        w->RadioButton1(3)->SetValue(true);   // a selected low and zones to begin with
        QVERIFY(w->ZonesComputed);
        QVERIFY(!w->ssgdata[145].isEmpty());
        if (emptied == QLatin1String("ssGrid")) {
            for (int row = 0; row < 5; ++row) w->ssGrid_CellClick(w->ssGrid(), row, evaluation::ColPELow, 0, 0);
        } else {
            TextField* f = w->findChild<TextField*>(emptied);
            QVERIFY(f);
            // The user clicks into the field, types 0 and presses Return.
            w->show();
            w->activateWindow();
            QVERIFY(arbelotest::waitActive(w.get()));
            f->setFocus();
            QTRY_VERIFY(f->hasFocus());
            typeInto(f, typed);
            QTest::keyClick(f, Qt::Key_Return);
        }
        QCOMPARE(w->efCalcLow()->Text(), QString());
        QCOMPARE(w->ssgdata[145], QString());
        w->RadioButton1(1)->SetValue(true);
        QCOMPARE(w->efLowPrice()->Text(), QString());
        QCOMPARE(w->ssgdata[110], QString());
        QVERIFY(!w->ZonesComputed);
        QCOMPARE(w->stUpDown()->Text(), QString());
        QCOMPARE(w->ssgdata[133], QString());
    }

    // A candidate button copies its figure into the selected low price as it stands.
    void lowPriceCandidate() {
        const QString severe = w->efSevereLow()->Text();
        QVERIFY(!severe.isEmpty());
        w->RadioButton1(3)->SetValue(true);
        QCOMPARE(w->ssgdata[110], severe);
        QCOMPARE(w->efLowPrice()->Text(), fmt(Val(severe), "-#.0"));
        QVERIFY(w->stRecommendation()->Text().startsWith(QStringLiteral("Current price of $")));
    }

    // A candidate that holds no figure ("NMF", a word typed over it) is no low price of 0:
    // choosing it selects none, as when none is chosen, so there are no zones and no ratio.
    void candidateWithoutFigure_data() {
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<int>("candidate");
        QTest::addColumn<QString>("typed");   // over the candidate's figure; null: none typed
        // Two lows beyond any sum: the average low price is "NMF".
        QTest::newRow("average low NMF") << Lines{{19, "1e308"}, {20, "1e308"}} << 2 << QString();
        QTest::newRow("word over the price variant") << Lines{} << 5 << QStringLiteral("n/a");
        QTest::newRow("NMF over the market low") << Lines{} << 3 << QStringLiteral("NMF");
    }
    void candidateWithoutFigure() {
        QFETCH(Lines, lines);
        QFETCH(int, candidate);
        QFETCH(QString, typed);
        w = std::make_unique<ssWindow>();
        load(w.get(), lines);
        w->RadioButton1(candidate == 3 ? 1 : 3)->SetValue(true);   // a low chosen and zoned first
        QVERIFY(w->ZonesComputed);
        QVERIFY(!w->stUpDown()->Text().isEmpty());
        TextField* field = candidate == 2 ? w->efAveLowPrice() : candidate == 3 ? w->efSevereLow() : w->efPriceVariant();
        if (!typed.isNull()) field->SetText(typed);
        QCOMPARE(field->Text(), typed.isNull() ? QStringLiteral("NMF") : typed);
        QVERIFY(!w->RadioButton1(candidate)->isEnabled());   // nothing there to click on
        w->RadioButton1(candidate)->SetValue(true);
        QCOMPARE(w->efLowPrice()->Text(), QString());
        QCOMPARE(w->ssgdata[110], QString());
        QVERIFY(!w->ZonesComputed);
        QCOMPARE(w->stUpDown()->Text(), QString());
        QCOMPARE(w->ssgdata[133], QString());
        QCOMPARE(w->stBuyZone()->Text(), QStringLiteral("Buy Zone= $________"));
    }

    // The zoning toggle changes this window's rule and recomputes the zones.
    void zoningToggle() {
        typeInto(w->efLowPrice(), QStringLiteral("60.0"));
        w->efLowPrice_LostFocus(w->efLowPrice());
        const double H = val(w->efHighPrice());
        QCOMPARE(w->stZoningType()->Text(), QStringLiteral("25%/50%/25% Zoning"));
        QVERIFY(w->stzoning()->Text().contains(QStringLiteral(" Range.   1/4 of Range = $")));

        QCOMPARE(w->_DataZoning_Action(), true);
        QCOMPARE(w->stZoningType()->Text(), QString());
        QCOMPARE(w->DataZoning()->Text(), QStringLiteral("Use 25/50/25 Zoning"));
        QVERIFY(w->stzoning()->Text().contains(QStringLiteral(" Range.   1/3 of Range = $")));
        const Zones z = zonesOf(H, 60, true);
        QCOMPARE(w->BuyZone, z.buy);
        QCOMPARE(w->HoldZone, z.hold);
        QCOMPARE(w->stSellZone()->Text(), QStringLiteral("Sell Zone= $") + fmt(z.hold, "#.0") + QStringLiteral(" to $") + w->efHighPrice()->Text());

        w->_DataZoning_Action();
        QCOMPARE(w->DataZoning()->Text(), QStringLiteral("Use 33/33/33 Zoning"));
        QCOMPARE(w->HoldZone, zonesOf(H, 60, false).hold);
    }

    // A click on a P/E value excludes it from its average and stores the choice; a second
    // click brings it back.
    void gridClickExcludesPE() {
        ListBox* g = w->ssGrid();
        double sum = 0;
        for (int r = 0; r < 5; ++r)
            if (r != 2) sum += Val(g->Cell(r, 4));
        const QString title = w->Title();
        QVERIFY(!title.startsWith(QLatin1Char('*')));
        QVERIFY(g->CellClick(2, 4, 0, 0));
        QVERIFY(w->ssGridMarked(2, 4));
        QVERIFY(w->ssGridItalic(2, 4));
        QCOMPARE(w->ssgdata[252], QStringLiteral("0,0,1,0,0,0,0,0,0,0,"));
        QCOMPARE(w->stAveHighPE()->Text(), fmt(evaluation::PEAdjust(sum / 4), "-#.0"));
        QCOMPARE(w->efAveHighPE()->Text(), w->stAveHighPE()->Text());
        QCOMPARE(w->efHighPrice()->Text(), fmt(val(w->efAveHighPE()) * val(w->efProjEPS()), "#.0"));
        QVERIFY(w->highpechange);
        QVERIFY(w->Title().startsWith(QLatin1Char('*')));
        QCOMPARE(w->ssgdata[111], QString());   // the computed average is no override

        QVERIFY(g->CellClick(2, 4, 0, 0));
        QVERIFY(!w->ssGridMarked(2, 4));
        QCOMPARE(w->ssgdata[252], QStringLiteral("0,0,0,0,0,0,0,0,0,0,"));
        QVERIFY(!w->highpechange);
    }

    // A click on a year omits it: lines 119-123, both P/E marks, the averages without it.
    void gridClickOmitsYear() {
        ListBox* g = w->ssGrid();
        double sum = 0;
        for (int r : {0, 1, 2, 4}) sum += Val(g->Cell(r, 5));
        QVERIFY(g->CellClick(3, 0, 0, 0));
        QVERIFY(w->DontPlot[9]);
        QCOMPARE(w->ssgdata[122], QStringLiteral("1"));
        QCOMPARE(g->Cell(3, 0), QStringLiteral("(2022)"));
        QVERIFY(w->ssGridItalic(3, 2));
        QCOMPARE(w->ssgdata[252], QStringLiteral("0,0,0,1,0,0,0,0,1,0,"));
        QCOMPARE(w->efAveLowPE()->Text(), fmt(evaluation::PEAdjust(sum / 4), "-#.0"));
        QCOMPARE(colourOf(w->efAveLowPE()), QColor(0xFF, 0, 0));
        QVERIFY(w->Title().startsWith(QLatin1Char('*')));
        QVERIFY(g->CellClick(3, 0, 0, 0));
        QVERIFY(!w->DontPlot[9]);
        QCOMPARE(w->ssgdata[122], QStringLiteral("0"));
        QCOMPARE(w->ssgdata[252], QStringLiteral("0,0,0,0,0,0,0,0,0,0,"));
        QCOMPARE(colourOf(w->efAveLowPE()), QColor(0, 0, 0));
    }

    // The payout override: an entry other than the computed average is stored, turns the
    // yield figures red and marks the document changed; the computed figure removes it.
    void payoutOverride() {
        const QString computed = w->stAvePayout()->Text();
        TextField* f = w->efAvePayout();
        f->SetText(QStringLiteral("40"));
        w->TextHasChanged = false;
        w->CommitAvePayout(f);
        QCOMPARE(f->Text(), QStringLiteral("40.0"));
        QCOMPARE(w->ssgdata[148], QStringLiteral("40.0"));
        QCOMPARE(w->stAveYield()->TextColor(), QColor(0xFF, 0, 0));
        QVERIFY(w->TextHasChanged);
        QVERIFY(w->Title().startsWith(QLatin1Char('*')));
        QVERIFY(!f->Visible());

        f->SetText(computed);
        w->CommitAvePayout(f);
        QCOMPARE(w->ssgdata[148], QString());
        QCOMPARE(w->st5YrYield()->TextColor(), QColor(0, 0, 0));
    }

    // The weighting belongs to the window that chose it.
    void weightingPerWindow() {
        ListBox* g = w->ssGrid();
        double sum = 0, weight = 0;
        for (int i = 0; i < 5; ++i) {
            sum += Val(g->Cell(4 - i, 4)) * (5 - i);
            weight += 5 - i;
        }
        ssWindow other;
        load(&other);
        w->_WeightedEPS_Action();
        QCOMPARE(w->stAveHighPE()->Text(), fmt(sum / weight, "-#.0"));
        QCOMPARE(w->ssgdata[111], w->stAveHighPE()->Text());
        QVERIFY(w->w1()->Visible());
        QCOMPARE(w->WeightedEPS()->Text(), QStringLiteral("Standard EPS Weights"));

        // The other window is still in standard mode: its command switches it on, not off.
        other._WeightedEPS_Action();
        QVERIFY(other.WeightedPEmode);
        QVERIFY(other.w1()->Visible());
        QCOMPARE(other.stAveHighPE()->Text(), fmt(sum / weight, "-#.0"));

        // Back to standard in the first window: plain averages, black, no marks.
        w->_WeightedEPS_Action();
        QVERIFY(!w->WeightedPEmode);
        QVERIFY(!w->w1()->Visible());
        QCOMPARE(colourOf(w->efAveHighPE()), QColor(0, 0, 0));
        QCOMPARE(w->WeightedEPS()->Text(), QStringLiteral("Weighted Average EPS"));
        QVERIFY(other.WeightedPEmode);
    }

    // The dialog opened for the window holds the worksheet of its procedure; an edited field
    // updates the Total, and Use makes it the projected EPS with the growth that reaches it.
    void preferredDialog() {
        w->ProjSales = 1000;
        w->efCommonAuth()->SetText(QString());
        w->efCommonIssued()->SetText(QStringLiteral("25"));
        w->efPrefDiv()->SetText(QStringLiteral("5"));
        w->lastepsplotted = 2.73;
        w->lastyearnumplotted = 10;
        QPointer<PreferredScreen> alive;
        bool answered = false;
        PreferredScreen::SetModalHook([&](PreferredScreen& dialog) {
            PreferredScreen* d = &dialog;
            alive = d;
            answered = true;
            QCOMPARE(d->target.data(), w.get());
            QCOMPARE(d->efsales()->Text(), QStringLiteral("1000.00"));
            QVERIFY(w->stpreferred()->Text().startsWith(QStringLiteral("Preferred Method EPS = $")));
            QCOMPARE(w->ssgdata[140], fmt(Val(d->eftotal()->Text()), "-#.00"));

            d->efnumshares()->SetText(QStringLiteral("50"));
            d->efnumshares_LostFocus(d->efnumshares());
            const double E = Val(d->efsales()->Text()) - Val(d->efexpenses()->Text()) - Val(d->eftaxes()->Text()) - 5;
            QCOMPARE(d->eftotal()->Text(), fmt(E / 50, "-#.00"));
            QCOMPARE(d->efnumshares()->Text(), QStringLiteral("50.00"));

            d->eftotal()->SetText(QStringLiteral("5.46"));
            QCOMPARE(d->eftotal()->Text(), QStringLiteral("5.46"));
            d->PushButton2_Action(d->PushButton2());
        });
        w->OpenPreferredScreen();
        PreferredScreen::SetModalHook({});
        QVERIFY(answered);
        QCOMPARE(w->efProjEPS()->Text(), QStringLiteral("5.46"));
        QCOMPARE(colourOf(w->efProjEPS()), QColor(0xFF, 0, 0));
        QCOMPARE(w->EstEPSGrowth()->Text(), fmt((std::pow(2.0, 0.2) - 1) * 100, "-#.00"));
        QVERIFY(std::abs(Val(w->ssgdata[126]) - (std::pow(2.0, 0.2) - 1)) < 1e-9);
        QCOMPARE(w->ssgdata[141], QStringLiteral("5.46"));
        QCOMPARE(w->efHighPrice()->Text(), fmt(val(w->efAveHighPE()) * 5.46, "#.0"));
        QTRY_VERIFY(!alive);
        QVERIFY(PreferredScreen::Shared() != nullptr);   // a fresh one
    }

    // The worksheet works every line out of the figures it shows, each time one is entered,
    // whatever the order they are typed in: the taxes from the rate on the sales less the
    // expenses shown (or, typed, the rate they make there), the earnings and the Total. Use
    // puts that Total, and the growth that reaches it, into the study. Typed by keys, each
    // field left with Tab, Use clicked.
    void preferredWorksheetFollowsWhatItShows_data() {
        QTest::addColumn<QStringList>("typed");   // field=text, in the order typed
        QTest::addColumn<QStringList>("shown");   // taxes, rate, earnings, Total at the end
        const QStringList sheet{"efsales=1000", "efexpenses=800", "efprefdiv=0"};
        QTest::newRow("rate after sales and expenses")
            << sheet + QStringList{"eftaxrate=5", "efnumshares=50"} << QStringList{"10.00", "5", "190.00", "3.80"};
        QTest::newRow("rate before sales and expenses")
            << QStringList{"eftaxrate=5"} + sheet + QStringList{"efnumshares=50"}
            << QStringList{"10.00", "5", "190.00", "3.80"};
        QTest::newRow("taxes typed over the rate")
            << QStringList{"eftaxrate=5"} + sheet + QStringList{"efnumshares=50", "eftaxes=30"}
            << QStringList{"30.00", "15.0", "170.00", "3.40"};
        QTest::newRow("sales after the taxes typed")
            << QStringList{"eftaxrate=5"} + sheet + QStringList{"eftaxes=30", "efnumshares=50", "efsales=1100"}
            << QStringList{"30.00", "10.0", "270.00", "5.40"};
        QTest::newRow("rate typed over the taxes")
            << sheet + QStringList{"eftaxes=30", "efnumshares=50", "eftaxrate=5"}
            << QStringList{"10.00", "5", "190.00", "3.80"};
        QTest::newRow("taxes that take a finer rate")
            << sheet + QStringList{"eftaxes=33.33", "efnumshares=50"} << QStringList{"33.33", "16.665", "166.67", "3.33"};
        QTest::newRow("shares with more decimals than shown")
            << sheet + QStringList{"eftaxrate=5", "efnumshares=2.345"} << QStringList{"10.00", "5", "190.00", "81.02"};
    }
    void preferredWorksheetFollowsWhatItShows() {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, shown);
        w->ProjSales = 1000;   // the procedure's own worksheet first, with a pretax income of its own
        w->lastepsplotted = 2.73;
        w->lastyearnumplotted = 10;
        QStringList wrong, end;
        PreferredScreen::SetModalHook([&](PreferredScreen& d) {
            d.show();
            d.activateWindow();
            if (!arbelotest::waitActive(&d)) return void(wrong << "(not shown)");
            if (!(d.Income > 0)) wrong << "(no worksheet of the procedure's)";
            // Each line worked out, against the figures the worksheet shows.
            auto check = [&](const QString& after) {
                const double s = Val(d.efsales()->Text()), e = Val(d.efexpenses()->Text()),
                             t = Val(d.eftaxes()->Text()), p = Val(d.efprefdiv()->Text()),
                             n = Val(d.efnumshares()->Text());
                const QString rate = d.eftaxrate()->Text();
                if (HasFigure(rate) && d.eftaxes()->Text() != fmt((s - e) * Val(rate) / 100, "-#.00"))
                    wrong << after + ": taxes " + d.eftaxes()->Text() + " at a rate of " + rate;
                if (d.efEarnings()->Text() != fmt(s - e - t - p, "-#.00"))
                    wrong << after + ": earnings " + d.efEarnings()->Text();
                if (d.eftotal()->Text() != fmt(n > 0 ? (s - e - t - p) / n : 0, "-#.00"))
                    wrong << after + ": Total " + d.eftotal()->Text();
            };
            for (const QString& step : typed) {
                auto* f = d.findChild<TextField*>(step.section('=', 0, 0));
                QTest::mouseClick(f, Qt::LeftButton);
                if (!arbelotest::waitFor([f] { return f->hasFocus(); })) return void(wrong << step + " (no focus)");
                f->selectAll();
                QTest::keyClicks(f, step.section('=', 1));
                QTest::keyClick(f, Qt::Key_Tab);
                if (!arbelotest::waitFor([f] { return !f->hasFocus(); })) return void(wrong << step + " (not left)");
                check(step);
            }
            end = QStringList{d.eftaxes()->Text(), d.eftaxrate()->Text(), d.efEarnings()->Text(), d.eftotal()->Text()};
            QTest::mouseClick(d.PushButton2(), Qt::LeftButton);
            if (d.isVisible()) wrong << "Use left the dialog open";
        });
        w->OpenPreferredScreen();
        PreferredScreen::SetModalHook({});
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
        QCOMPARE(end, shown);
        const double total = Val(shown[3]);
        QCOMPARE(w->efProjEPS()->Text(), shown[3]);
        QCOMPARE(w->EstEPSGrowth()->Text(), fmt((std::pow(total / 2.73, 0.2) - 1) * 100, "-#.00"));
    }

    // Use makes the Total the projected EPS only where the study can keep it: a Total of a
    // loss, or of no shares, is earnings no growth reaches (the graph, drawn again, would put
    // back the projection of the growth in use), and Use says so, changes nothing and leaves
    // the worksheet open. Whatever the page shows after Use is what a save keeps: reopened,
    // the study shows the same projected EPS and growth.
    void preferredUseKeepsWhatItShows_data() {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("told");   // the message Use shows; empty: none, the Total taken
        const QStringList sheet{"efprefdiv=0", "eftaxrate=5"};
        QTest::newRow("a loss") << sheet + QStringList{"efsales=800", "efexpenses=1000", "efnumshares=3"} << "-63.33"
                                << "The Total of -63.33 cannot be the projected EPS: no growth rate reaches earnings of "
                                   "0 or below, and no high price can be forecast from them. The study was not changed.";
        QTest::newRow("no shares") << sheet + QStringList{"efsales=1000", "efexpenses=800", "efnumshares=0"} << ".00"
                                   << "Without shares outstanding there is no Total to use as the projected EPS. The "
                                      "study was not changed.";
        QTest::newRow("a profit") << sheet + QStringList{"efsales=1000", "efexpenses=800", "efnumshares=50"} << "3.80"
                                  << "";
    }
    void preferredUseKeepsWhatItShows() {
        QFETCH(QStringList, typed);
        QFETCH(QString, total);
        QFETCH(QString, told);
        w->GraphData();   // the graph's projection and its base, as the Graph page draws them
        w->ProjSales = 1000;
        w->TextHasChanged = false;
        const QString before = w->efProjEPS()->Text(), growthBefore = w->EstEPSGrowth()->Text();
        const QString line126 = w->ssgdata[126];
        QStringList messages;
        SetDialogHook([&](const DialogRequest& r) {
            if (r.kind == "message") messages << r.text;
            return arbelotest::defaultDialogReply(r);
        });
        QString shownTotal;
        bool leftOpen = false;
        PreferredScreen::SetModalHook([&](PreferredScreen& d) {
            d.show();
            d.activateWindow();
            if (!arbelotest::waitActive(&d)) return;
            for (const QString& step : typed) {
                auto* f = d.findChild<TextField*>(step.section('=', 0, 0));
                QTest::mouseClick(f, Qt::LeftButton);
                f->selectAll();
                QTest::keyClicks(f, step.section('=', 1));
                QTest::keyClick(f, Qt::Key_Tab);
            }
            shownTotal = d.eftotal()->Text();
            QTest::mouseClick(d.PushButton2(), Qt::LeftButton);
            leftOpen = d.isVisible();
            if (leftOpen) QTest::mouseClick(d.PushButton1(), Qt::LeftButton);
        });
        w->OpenPreferredScreen();
        PreferredScreen::SetModalHook({});
        QCOMPARE(shownTotal, total);
        QCOMPARE(messages, told.isEmpty() ? QStringList() : QStringList{told});
        QCOMPARE(leftOpen, !told.isEmpty());
        const QString shown = w->efProjEPS()->Text(), growth = w->EstEPSGrowth()->Text();
        if (told.isEmpty()) {
            QCOMPARE(shown, total);
            QCOMPARE(growth, fmt((std::pow(Val(total) / w->lastepsplotted, 1 / (15 - w->lastyearnumplotted)) - 1) * 100,
                                 "-#.00"));
        } else {
            QCOMPARE(shown, before);
            QCOMPARE(growth, growthBefore);
            QCOMPARE(w->ssgdata[126], line126);
            QVERIFY(!w->TextHasChanged);
        }

        // Saved to a file and opened again.
        const QString path = arbelotest::homePath() + QStringLiteral("/use-") + QTest::currentDataTag() + ".ssg";
        SetDialogHook([&](const DialogRequest& r) {
            DialogReply reply = arbelotest::defaultDialogReply(r);
            if (r.kind == "save") reply.path = path;
            else if (r.kind == "message") messages << r.text;
            return reply;
        });
        w->SaveFile(true);
        arbelotest::restoreDialogHook();
        QCOMPARE(w->efProjEPS()->Text(), shown);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        ssWindow reopened;
        reopened.ParseSSGdata(text);
        reopened.LoadSSG();
        reopened.TabPanel1()->SetValue(2);
        QCOMPARE(reopened.efProjEPS()->Text(), shown);
        QCOMPARE(reopened.EstEPSGrowth()->Text(), growth);
        QCOMPARE(messages.size(), told.isEmpty() ? 0 : 1);
    }

    // The Graph page's "Preferred EPS Procedure Calculation" label opens the dialog for its
    // own window and recomputes the procedure when the dialog closes.
    void preferredLabelOpensDialog() {
        ssWindow* seen = nullptr;
        PreferredScreen::SetModalHook([&seen](PreferredScreen& d) { seen = d.target; });
        w->ssgdata[140] = QString();
        QCOMPARE(w->StaticText2_MouseDown(w->StaticText2(), 1, 1), false);
        PreferredScreen::SetModalHook({});
        QCOMPARE(seen, w.get());
        QVERIFY(!w->ssgdata[140].isEmpty());
    }

    // The Analysis page as an investor sees it, kept for a look.
    void pagePicture() {
        w->SetSize(795, 580);
        w->show();
        QVERIFY(arbelotest::waitExposed(w.get()));
        w->efLowPrice()->SetText(QStringLiteral("60.0"));
        w->efLowPrice_LostFocus(w->efLowPrice());
        QApplication::processEvents();
        const QImage img = w->Content()->grab().toImage();
        QVERIFY(!img.isNull());
        // Set ARBELO_SHOTS to a folder to keep the page for a look.
        const QString shots = qEnvironmentVariable("ARBELO_SHOTS");
        if (!shots.isEmpty())
            img.save(shots + QStringLiteral("/analysis-page.png"));
    }
};

ARBELO_TEST(tst_EvalWindow)
#include "tst_evalwin.moc"

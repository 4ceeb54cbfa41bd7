// One reading of a typed figure wherever one is typed: every field and grid cell of the
// analysis window that takes a figure (found by walking its pages, not named), the fields
// of the Preferred Procedure and Stock Split dialogs and the amounts of a holding take the
// same text as the same figure, or refuse it with one message in the same words, naming the
// place and the text; a refusal leaves the place showing what it showed, the study (or the
// holding) as it was and the window not marked changed. Typed by keys and entered as the
// user enters them, with each message shown as a real box that takes the focus.
#include "TypedEntry.h"

#include "analysis/PreferredScreen.h"
#include "analysis/SSGData.h"
#include "analysis/StockSplitDialog.h"
#include "evaluation/Preferred.h"
#include "framework/Controls.h"
#include "framework/ListBox.h"
#include "framework/Values.h"
#include "library/Holdings.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

using namespace libtest;

namespace {

// The texts, and the one answer each gets: the figure it is, or none. A word no reader takes
// for a figure is kept where the line keeps its text as typed; every other text without a
// figure is refused everywhere. An emptied place empties as it always has.
struct Typed {
    const char* text;
    std::optional<double> figure;
    bool word = false;
};
const Typed kTexts[] = {
    {"1,50", {}},     {"59,60", {}},          {"12abc", {}},     {"5 shares", {}}, {"1e3", {}},
    {"5e", {}},       {"abc", {}, true},      {"$5", {}, true},  {"1,000", 1000},  {"1,234.56", 1234.56},
    {" 7 ", 7},       {"+7", 7},              {"", {}},          {"NA", {}, true},
};

// How a place takes what is typed: a figure; a figure or a word, where its line keeps the
// text as typed; a year, or "NA", which leaves the year out.
enum class Takes { Figure, KeptText, Year };

// Texts, not figures: names, dates, captions and labels. Every other place that takes typing
// is held to the table.
const QStringList kTextPlaces{"efTickerSymbol", "efCompanyName", "efIndustry", "efPreparer", "efSector",
                              "efSIC", "efFiscalYear", "efQtrEnds", "efQuoteDate", "efSourceDate",
                              "SalesHeader", "PretaxHeader", "EPSheader", "EditField1", "EditField2",
                              "EditField3", "EditField4", "lbPRTdata:0", "lbmonthly:0", "lbmonthly:2",
                              "lbmonthly:3"};
const QStringList kKeptTextPlaces{"efPrefAuth", "efPrefIssued", "efCommonAuth", "efCommonIssued", "efDiluted",
                                  "efPrefDiv", "efInsider", "lbmonthly:1", "lbmonthly:4"};
// Places that show a figure worked out, whatever figure is typed.
const QStringList kWorkedOutPlaces{"efHighPrice", "lbPosition:3"};

// A place the user types a figure into.
struct Place {
    QString id;   // the control's name, and ":column" for a grid's
    Takes takes = Takes::Figure;
    std::function<bool()> focus;                // the place taken up, as the user starts an entry
    std::function<bool(const QString&)> type;   // typed over and entered as the user does
    std::function<QString()> shown;             // what the place shows
    std::function<QString()> state;             // all the entry may change beside it
    std::function<bool()> changed;              // the window is marked changed
    std::function<void()> unmark;               // no changes to save before the entry
    std::function<QString()> leftOut;           // a year's omit line
};

// The figure a shown text is, to the decimals it shows.
bool showsFigure(const QString& shown, double figure) {
    const std::optional<double> v = FigureOf(shown);
    if (!v) return false;
    int decimals = 0;
    if (const qsizetype point = shown.indexOf('.'); point >= 0)
        for (qsizetype k = point + 1; k < shown.size() && shown[k].isDigit(); ++k) ++decimals;
    return std::fabs(*v - figure) <= 0.5 * std::pow(10.0, -decimals) + 1e-9 * std::fabs(figure);
}

// What the place does with each text of the table, as a list of what is wrong; the name
// each refusal gives the place goes into `names`.
QStringList checkPlace(Place& p, MessageBoxes& boxes, QStringList& workedOut, QSet<QString>& names) {
    static const QRegularExpression refusal(
        QStringLiteral("^(.+) must be a number: \"(.*)\" was not taken\\. The (field|cell) "
                       "(shows its last figure again|is left empty)\\.$"));
    QStringList wrong;
    auto begin = [&] {
        if (!p.focus || p.focus()) return true;
        wrong << p.id + QStringLiteral(": could not be taken up");
        return false;
    };
    auto enter = [&](const QString& text) {
        p.unmark();
        boxes.shown.clear();
        if (!p.type(text)) wrong << p.id + QStringLiteral(": \"%1\" could not be typed").arg(text);
    };
    // A place that shows a figure worked out does not show the one typed.
    if (!begin()) return wrong;
    enter(QStringLiteral("7"));
    const bool worksOut = boxes.shown.isEmpty() && !showsFigure(p.shown(), 7);
    if (worksOut) workedOut << p.id;
    QString name;
    for (const Typed& t : kTexts) {
        const QString text = QString::fromUtf8(t.text);
        if (!begin()) return wrong;
        const QString shownBefore = p.shown(), stateBefore = p.state();
        enter(text);
        const QString shown = p.shown(), told = boxes.shown.join(QStringLiteral(" | "));
        auto fault = [&](const QString& what) {
            wrong << QStringLiteral("%1: \"%2\" %3 (shows \"%4\"%5)")
                         .arg(p.id, text, what, shown, told.isEmpty() ? QString() : QStringLiteral(", told ") + told);
        };
        const bool keptWord = t.word && p.takes == Takes::KeptText;
        const bool leftOut = text == QLatin1String("NA") && p.takes == Takes::Year;
        if (text.isEmpty() || t.figure || keptWord || leftOut) {
            if (!boxes.shown.isEmpty()) fault(QStringLiteral("was refused"));
            else if (t.figure && !worksOut && !showsFigure(shown, *t.figure)) fault(QStringLiteral("was not taken as its figure"));
            else if (keptWord && shown != text) fault(QStringLiteral("was not kept as typed"));
            else if (leftOut && (shown != text || p.leftOut() != QLatin1String("1"))) fault(QStringLiteral("left no year out"));
            continue;
        }
        // A place whose figure is worked out may put it back at once, keeping nothing typed.
        if (worksOut && boxes.shown.isEmpty() && shown == shownBefore && p.state() == stateBefore && !p.changed())
            continue;
        const QRegularExpressionMatch m = refusal.match(boxes.shown.value(0));
        if (boxes.shown.size() != 1 || !m.hasMatch() || m.captured(2) != text) {
            fault(QStringLiteral("was not refused once in the one refusal's words"));
            continue;
        }
        if (!name.isEmpty() && m.captured(1) != name) fault(QStringLiteral("was refused under another name"));
        name = m.captured(1);
        if (shown != shownBefore) fault(QStringLiteral("changed what the place showed, \"") + shownBefore + '"');
        if (p.state() != stateBefore) fault(QStringLiteral("changed what was stored"));
        if (p.changed()) fault(QStringLiteral("marked the window changed"));
    }
    if (!boxes.focusMoved) wrong << p.id + QStringLiteral(": a message box did not take the focus");
    if (names.contains(name)) wrong << p.id + QStringLiteral(": refused under the name of another place, ") + name;
    names.insert(name);
    return wrong;
}

// The window active, and the page on show.
bool showPage(ssWindow* w, int page) {
    if (w->TabPanel1()->Value() != page) w->TabPanel1()->SetValue(page);
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

// A field taken up as the user does: clicked in its active window.
bool clickInto(QWidget* window, TextField* f) {
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window) || !f->isVisible()) return false;
    QTest::mouseClick(f, Qt::LeftButton);
    return QTest::qWaitFor([f] { return f->hasFocus(); });
}

// Its text selected and typed over, and the field left with Tab.
bool typeIntoField(TextField* f, const QString& text) {
    if (!f->hasFocus()) return false;
    f->selectAll();
    if (text.isEmpty()) QTest::keyClick(f, Qt::Key_Delete);
    QTest::keyClicks(f, text);
    QTest::keyClick(f, Qt::Key_Tab);
    return QTest::qWaitFor([f] { return !f->hasFocus(); });
}

// A grid cell typed over as the user does: one click opens its editor, the text is typed
// over and Return ends the entry.
bool typeIntoCell(ListBox* l, int row, int column, const QString& text) {
    const QRect cell = l->visualRect(l->model()->index(row, column));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, cell.center());
    auto* editor = l->IsEditing() ? qobject_cast<QLineEdit*>(QApplication::focusWidget()) : nullptr;
    if (!editor) return false;
    editor->selectAll();
    if (text.isEmpty()) QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    return true;
}

// Where a control of the analysis window takes typing: its page, its name, and the column
// of a grid (-1 for a field).
struct Found {
    int page;
    QString name;
    int column;
    QString id() const { return column < 0 ? name : name + ':' + QString::number(column); }
};

// Every control of the window that takes typing, page by page: the fields, and each column a
// grid edits in place. The payout's box is opened where it opens, on the Analysis page.
QList<Found> walk(ssWindow* w) {
    QList<Found> found;
    QSet<QString> seen;
    for (int page = 0; page < w->TabPanel1()->PageCount(); ++page) {
        if (!showPage(w, page)) return {};
        if (page == 2) QTest::mouseClick(w->st5YrYield(), Qt::LeftButton);
        for (int i = 0; i < w->ControlCount(); ++i) {
            Control* c = w->ControlAt(i);
            QWidget* widget = c ? c->widget() : nullptr;
            if (!widget || !widget->isVisible() || !widget->isEnabled()) continue;
            if (auto* f = dynamic_cast<TextField*>(c); f && !f->isReadOnly() && f->focusPolicy() & Qt::ClickFocus) {
                if (!seen.contains(f->objectName())) found << Found{page, f->objectName(), -1};
                seen.insert(f->objectName());
            } else if (auto* l = dynamic_cast<ListBox*>(c)) {
                for (int column = 0; column < l->ColumnCount(); ++column)
                    if (l->ColumnType(column) == ListBox::TypeEditable && !seen.contains(l->objectName() + ':' + QString::number(column))) {
                        found << Found{page, l->objectName(), column};
                        seen.insert(found.last().id());
                    }
            }
        }
    }
    return found;
}

// Everything the Analysis page shows: its labels, fields and tables.
QStringList analysisPage(ssWindow* w) {
    QStringList texts;
    if (!showPage(w, 2)) return {"(not shown)"};
    for (int i = 0; i < w->ControlCount(); ++i) {
        Control* c = w->ControlAt(i);
        if (!c || c->Page() != 2 || !c->widget()->isVisible()) continue;
        if (auto* l = dynamic_cast<Label*>(c)) texts << l->objectName() + '=' + l->Text();
        else if (auto* t = dynamic_cast<TextField*>(c)) texts << t->objectName() + '=' + t->Text();
        else if (auto* g = dynamic_cast<ListBox*>(c))
            for (int r = 0; r < g->ListCount(); ++r)
                for (int k = 0; k < g->ColumnCount(); ++k) texts << g->objectName() + '=' + g->Cell(r, k);
    }
    return texts;
}

}  // namespace

class TestTypedFigures : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { arbelotest::restoreDialogHook(); }

    // The table of texts in every place of each window that takes a figure.
    void sameTextSameAnswerEverywhere_data() {
        QTest::addColumn<QString>("where");
        for (const char* where : {"analysis window", "Preferred Procedure", "Stock Split", "holdings"})
            QTest::newRow(where) << where;
    }
    void sameTextSameAnswerEverywhere() {
        QFETCH(QString, where);
        QTemporaryDir dir;
        LibraryFixture f;
        f.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
               "VALUES (10, 'KO', 'Coca-Cola', '100', '50', '60', '1/2/2024', NULL)");
        f.exec("INSERT INTO InvestList VALUES (1, 'Retirement', '10')");
        QVERIFY(importGrower(f, dir));
        MessageBoxes boxes;
        QStringList wrong, workedOut;
        QSet<QString> names;
        int places = 0;

        if (where == "analysis window") {
            std::unique_ptr<ssWindow> first(openFromList(f.stocks(), 0));
            QVERIFY(first);
            const QList<Found> found = walk(first.get());
            // Every field of the window that takes typing was reached.
            for (TextField* t : first->findChildren<TextField*>())
                if (t->isEnabled() && !t->isReadOnly() && t->focusPolicy() & Qt::ClickFocus)
                    QVERIFY2(std::any_of(found.begin(), found.end(), [t](const Found& x) { return x.name == t->objectName(); }),
                             qPrintable(t->objectName()));
            first.reset();
            for (const Found& at : found) {
                if (kTextPlaces.contains(at.id())) continue;
                std::unique_ptr<ssWindow> w(openFromList(f.stocks(), 0));
                QVERIFY(w);
                QVERIFY(showPage(w.get(), at.page));
                Place p;
                p.id = at.id();
                p.takes = kKeptTextPlaces.contains(at.id()) ? Takes::KeptText
                          : at.id() == "lbAnnualData:0"    ? Takes::Year
                                                           : Takes::Figure;
                p.state = [&w] { return ssg::Join(w->ssgdata); };
                p.changed = [&w] { return bool(w->TextHasChanged); };
                p.unmark = [&w] { w->TextHasChanged = false; };
                p.leftOut = [&w] { return w->ssgdata[114]; };   // the first year's
                if (at.column < 0) {
                    auto* t = w->Find<TextField>(at.name);
                    p.focus = [&w, t, at] {
                        if (!showPage(w.get(), at.page)) return false;
                        if (t == w->efAvePayout() && !t->isVisible()) QTest::mouseClick(w->st5YrYield(), Qt::LeftButton);
                        return clickInto(w.get(), t);
                    };
                    p.type = [t](const QString& text) { return typeIntoField(t, text); };
                    p.shown = [t] { return t->Text(); };
                } else {
                    auto* l = w->Find<ListBox>(at.name);
                    p.type = [&w, l, at](const QString& text) {
                        return showPage(w.get(), at.page) && typeIntoCell(l, 0, at.column, text);
                    };
                    p.shown = [l, at] { return l->Cell(0, at.column); };
                }
                wrong << checkPlace(p, boxes, workedOut, names);
                ++places;
            }
            QCOMPARE(workedOut, kWorkedOutPlaces);
        } else if (where == "holdings") {
            LibraryWindow* lib = f.win();
            lib->show();
            lib->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(lib));
            f.side()->SetSelectedIndex(f.rowOf("Retirement"));
            ListBox* l = f.holdings();
            QCOMPARE(l->ListCount(), 1);
            for (int column = 0; column < l->ColumnCount(); ++column) {
                // The cells a click opens for typing; the name and the date hold texts.
                if (!typeIntoCell(l, 0, column, l->Cell(0, column)) || column == library::HName ||
                    column == library::HDate)
                    continue;
                // Each cell from the same holding.
                f.exec("UPDATE Investments SET Shares = '100', Cost = '50', Price = '60'");
                lib->UpdateLibraryList();
                Place p;
                p.id = l->Heading(column);
                p.type = [l, column, lib](const QString& text) {
                    lib->activateWindow();
                    return QTest::qWaitForWindowActive(lib) && typeIntoCell(l, 0, column, text);
                };
                p.shown = [l, column] { return l->Cell(0, column); };
                p.state = [l, &f] {
                    QStringList cells;
                    for (int c = 0; c < l->ColumnCount(); ++c) cells << l->Cell(0, c);
                    return cells.join('|') + " / " +
                           f.value("SELECT Name || '|' || Shares || '|' || Cost || '|' || Price || '|' || PriceDate "
                                   "FROM Investments") +
                           " / " + f.win()->stPortTotal()->Text();
                };
                p.changed = [] { return false; };
                p.unmark = [] {};
                wrong << checkPlace(p, boxes, workedOut, names);
                ++places;
            }
            QCOMPARE(places, 4);
        } else {
            // The dialogs as their windows show them: the worksheet of a study, a split's ratio.
            std::unique_ptr<Window> d;
            if (where == "Stock Split") {
                auto* split = new SplitWindow;
                split->efNewShares()->SetText("2.0");
                d.reset(split);
            } else {
                auto* preferred = new PreferredScreen;
                evaluation::PreferredWorksheet sheet;
                sheet.sales = "1000.00";
                sheet.expenses = "150.00";
                sheet.taxes = "212.50";
                sheet.prefDiv = "0";
                sheet.numShares = "50";
                sheet.taxRate = "25.0";
                sheet.earnings = "637.50";
                sheet.total = "12.75";
                sheet.income = 850;
                preferred->Fill(sheet);
                d.reset(preferred);
            }
            d->setAttribute(Qt::WA_DeleteOnClose, false);
            d->show();
            for (TextField* t : d->findChildren<TextField*>()) {
                if (!t->isEnabled() || t->isReadOnly() || !(t->focusPolicy() & Qt::ClickFocus)) continue;
                Place p;
                p.id = t->objectName();
                p.focus = [&d, t] { return clickInto(d.get(), t); };
                p.type = [t](const QString& text) { return typeIntoField(t, text); };
                p.shown = [t] { return t->Text(); };
                // A refusal leaves every figure of the dialog as it was.
                p.state = [&d, t] {
                    QStringList texts;
                    for (TextField* other : d->findChildren<TextField*>())
                        if (other != t) texts << other->objectName() + '=' + other->Text();
                    return texts.join('|');
                };
                p.changed = [] { return false; };
                p.unmark = [] {};
                wrong << checkPlace(p, boxes, workedOut, names);
                ++places;
            }
            QCOMPARE(places, where == "Stock Split" ? 2 : 7);
            QCOMPARE(workedOut, QStringList());
        }
        QVERIFY(places > 0);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
    }

    // What a refused text would have thrown away: the price the study held ("1,50" emptied
    // the current price, and the Analysis page had no price to work from), the year's high
    // ("59,60" wrote .000 over 59.600, and the P/E history lost the year), a balance-sheet
    // figure (a word emptied the line). Refused, each stays, and the Analysis page works out
    // what it did before.
    void refusalKeepsWhatThePageWorksOut_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("row");   // of a grid's cell; -1 for a field
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::newRow("current price") << 91 << "54.80" << "efCurrentPrice" << -1 << -1 << "1,50";
        QTest::newRow("latest year's high") << 10 << "59.600" << "lbAnnualData" << 9 << 1 << "59,60";
        QTest::newRow("cash on hand") << 152 << "212.4" << "lbPosition" << 0 << 1 << "cash";
    }
    void refusalKeepsWhatThePageWorksOut() {
        QFETCH(int, line);
        QFETCH(QString, held);
        QFETCH(QString, control);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QTemporaryDir dir;
        LibraryFixture f;
        QVERIFY(importGrower(f, dir, {{line, held}}));
        std::unique_ptr<ssWindow> w(openFromList(f.stocks(), 0));
        QVERIFY(w);
        MessageBoxes boxes;
        QCOMPARE(w->ssgdata[line], held);
        const QStringList page = analysisPage(w.get());
        QVERIFY(!page.filter(QRegularExpression("^stCurrentPE=[0-9.]+$")).isEmpty());
        const QString study = ssg::Join(w->ssgdata);
        if (row < 0) {
            auto* t = w->Find<TextField>(control);
            QVERIFY(showPage(w.get(), 0) && clickInto(w.get(), t));
            const QString shown = t->Text();
            QVERIFY(typeIntoField(t, typed));
            QCOMPARE(t->Text(), shown);
        } else {
            auto* l = w->Find<ListBox>(control);
            QVERIFY(showPage(w.get(), l->Page()));
            const QString shown = l->Cell(row, column);
            QVERIFY(typeIntoCell(l, row, column, typed));
            QCOMPARE(l->Cell(row, column), shown);
        }
        QCOMPARE(boxes.shown.size(), 1);
        QCOMPARE(w->ssgdata[line], held);
        QCOMPARE(ssg::Join(w->ssgdata), study);
        QVERIFY(!w->TextHasChanged);
        QCOMPARE(analysisPage(w.get()), page);
    }

    // A figure typed and not yet entered is the user's all the same: closing the window asks
    // to save it, and a save stores it, from a field as from a grid's cell.
    void typedAndNotEnteredIsKept_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("row");   // of a grid's cell; -1 for a field
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("line");
        QTest::newRow("current price") << "efCurrentPrice" << -1 << -1 << 91;
        QTest::newRow("latest year's high") << "lbAnnualData" << 9 << 1 << 10;
    }
    void typedAndNotEnteredIsKept() {
        QFETCH(QString, control);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, line);
        QTemporaryDir dir;
        LibraryFixture f;
        QVERIFY(importGrower(f, dir));
        for (const bool save : {false, true}) {
            ssWindow* w = openFromList(f.stocks(), 0);
            QVERIFY(w);
            QPointer<ssWindow> alive(w);
            if (row < 0) {
                auto* t = w->Find<TextField>(control);
                QVERIFY(showPage(w, 0) && clickInto(w, t));
                t->selectAll();
                QTest::keyClicks(t, save ? "61.25" : "62.5");
            } else {
                auto* l = w->Find<ListBox>(control);
                QVERIFY(showPage(w, l->Page()));
                const QRect cell = l->visualRect(l->model()->index(row, column));
                QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, cell.center());
                auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                QVERIFY(l->IsEditing() && editor);
                editor->selectAll();
                QTest::keyClicks(editor, save ? "61.25" : "62.5");
            }
            QStringList asked;
            SetDialogHook([&asked](const DialogRequest& r) {
                asked << r.text;
                DialogReply reply;
                reply.answer = DialogAnswer::Yes;
                return reply;
            });
            if (save) {
                w->SaveSSGtoLibrary();
                QVERIFY(!w->TextHasChanged);
                w->close();
            } else {
                w->close();
                QCOMPARE(asked, QStringList{"Do you want to save changes to the Library?"});
            }
            arbelotest::restoreDialogHook();
            QTRY_VERIFY(!alive);
            ssWindow* again = openFromList(f.stocks(), 0);
            QVERIFY(again);
            QCOMPARE(FigureOf(again->ssgdata[line]).value_or(0), save ? 61.25 : 62.5);
            again->close();
        }
    }
};

ARBELO_TEST(TestTypedFigures)
#include "tst_typed_figures.moc"

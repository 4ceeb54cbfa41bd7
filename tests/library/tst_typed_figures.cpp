// One reading of a typed figure wherever one is typed: every field and grid cell of the
// analysis window that takes a figure (found by walking its pages, not named), the fields
// of the Preferred Procedure and Stock Split dialogs and the amounts of a holding answer the
// same text as every place of their kind does (a price, a count or an amount has no sign, a
// percentage may carry its "%", a year is written in digits): the figure, or one message in
// the same words, naming the place and the text; a refusal leaves the place showing what it
// showed, the study (or the holding) as it was and the window not marked changed. A column
// with no line of its own takes no typing. Typed by keys and entered as the user enters
// them, with each message shown as a real box that takes the focus.
#include "TypedEntry.h"

#include "analysis/FieldEntry.h"
#include "analysis/PreferredScreen.h"
#include "analysis/SSGData.h"
#include "analysis/StockSplitDialog.h"
#include "evaluation/Preferred.h"
#include "framework/Controls.h"
#include "framework/ListBox.h"
#include "framework/Values.h"
#include "library/Holdings.h"
#include "Waiting.h"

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

// The texts, and what each is: the figure it reads as, where it is one; a word no reader
// takes for a figure; a year as it is written (digits alone); a percentage with its "%".
struct Typed {
    const char* text;
    std::optional<double> figure;
    bool word = false;
    bool year = false;
    bool percent = false;
};
const Typed kTexts[] = {
    {"1,50", {}},           {"59,60", {}},      {"12abc", {}},     {"5 shares", {}}, {"1e3", {}},
    {"5e", {}},             {"abc", {}, true},  {"$5", {}, true},  {"1,000", 1000},  {"1,234.56", 1234.56},
    {" 7 ", 7},             {"+7", 7},          {"", {}},          {"NA", {}, true}, {"-5", -5},
    {"2012.5", 2012.5},     {"0", 0},           {"5%", 5, false, false, true}, {" 2012 ", 2012, false, true},
};

// The answer a place of its kind gives a text.
enum class Answer { Figure, Word, LeftOut, Emptied, Refused };
// Places that, beyond their kind, take only a figure above 0, the study keeping no other (a
// projected EPS of 0 or below is one no growth reaches): they refuse 0 and below, saying why.
const QStringList kAboveZero{"efProjEPS"};

Answer expected(const Typed& t, const entry::FigureRule& rule, const QString& place) {
    using entry::Kind;
    const QString text = QString::fromUtf8(t.text);
    const bool signedKind = rule.kind == Kind::Signed || rule.kind == Kind::SignedPercentage;
    const bool percentKind = rule.kind == Kind::Percentage || rule.kind == Kind::SignedPercentage;
    if (text.isEmpty()) return rule.kind == Kind::SplitCount ? Answer::Refused : Answer::Emptied;
    if (rule.kind == Kind::Year) return t.year ? Answer::Figure : text == "NA" ? Answer::LeftOut : Answer::Refused;
    if (t.figure) {
        if (*t.figure <= 0 && kAboveZero.contains(place)) return Answer::Refused;
        if ((t.percent && !percentKind) || (*t.figure < 0 && !signedKind) || (*t.figure == 0 && rule.kind == Kind::SplitCount))
            return Answer::Refused;
        return Answer::Figure;
    }
    return t.word && rule.wordKept ? Answer::Word : Answer::Refused;
}

// Places that show a figure worked out, whatever figure is typed.
const QStringList kWorkedOutPlaces{"efHighPrice"};
// Places where 0 is no figure of the user's and the one worked out shows instead (an average
// P/E of 0 averages nothing), or none (a low price of 0 is no price to fall to).
const QStringList kZeroIsNone{"efAveHighPE", "efAveLowPE", "efLowPrice"};

// A place the user types a figure into.
struct Place {
    QString id;   // the control's name, and ":column" for a grid's
    entry::FigureRule rule;   // as its window declares it
    std::function<bool()> focus;                // the place taken up, as the user starts an entry
    std::function<bool(const QString&)> type;   // typed over and entered as the user does
    std::function<QString()> shown;             // what the place shows
    std::function<QString()> state;             // all the entry may change beside it
    std::function<bool()> changed;              // the window is marked changed
    std::function<void()> unmark;               // no changes to save before the entry
    std::function<QString()> leftOut;           // a year's omit line
};

// The figure a shown text is, to the decimals it shows. A short-term debt or an interest
// coverage of 0 shows as "n/a".
bool showsFigure(const QString& shown, double figure) {
    if (figure == 0 && shown == QLatin1String("n/a")) return true;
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
        QStringLiteral("^(.+) (?:must be a number|cannot be negative|must be more than 0|must be a year in digits|"
                       "must be a year (?:that keeps every year it sets )?from \\d+ to \\d+(?: \\(it would make the years -?\\d+ "
                       "to -?\\d+\\))?): "
                       "\"(.*)\" was not taken\\.(?: [^.]+\\.)? The (field|cell) (shows its last figure again|is left "
                       "empty)\\.$"));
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
        const Answer answer = expected(t, p.rule, p.id);
        if (answer != Answer::Refused) {
            if (!boxes.shown.isEmpty()) fault(QStringLiteral("was refused"));
            else if (answer == Answer::Figure && !worksOut && !showsFigure(shown, *t.figure) &&
                     !(*t.figure == 0 && kZeroIsNone.contains(p.id)))
                fault(QStringLiteral("was not taken as its figure"));
            else if (answer == Answer::Word && shown != text) fault(QStringLiteral("was not kept as typed"));
            else if (answer == Answer::LeftOut && (shown != text || p.leftOut() != QLatin1String("1")))
                fault(QStringLiteral("left no year out"));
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
    return arbelotest::waitActive(w);
}

// A field taken up as the user does: clicked in its active window.
bool clickInto(QWidget* window, TextField* f) {
    window->activateWindow();
    if (!arbelotest::waitActive(window) || !f->isVisible()) return false;
    QTest::mouseClick(f, Qt::LeftButton);
    return arbelotest::waitFor([f] { return f->hasFocus(); });
}

// Its text selected and typed over, and the field left with Tab.
bool typeIntoField(TextField* f, const QString& text) {
    if (!f->hasFocus()) return false;
    f->selectAll();
    if (text.isEmpty()) QTest::keyClick(f, Qt::Key_Delete);
    QTest::keyClicks(f, text);
    QTest::keyClick(f, Qt::Key_Tab);
    return arbelotest::waitFor([f] { return !f->hasFocus(); });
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

// Where a control of the analysis window takes typing, or a grid's cell takes none: its
// page, its name, the column and row of a grid's cell (-1 for a field), and whether it is
// edited in place.
struct Found {
    int page;
    QString name;
    int column;
    int row = 0;
    bool editable = true;
    QString id() const {
        return column < 0 ? name : name + ':' + QString::number(column) + (row > 0 ? '@' + QString::number(row) : QString());
    }
    const entry::TypedPlace* declared() const {
        return entry::PlaceOf(u"ssWindow", name, column, column < 0 ? -1 : row);
    }
};

// Every control of the window that takes typing, page by page: the fields, and the cells of
// each grid that takes typing, the first row's of each column (edited in place or not) and
// those of a row that declares a kind of its own. The payout's box is opened where it opens, on the
// Analysis page.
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
            } else if (auto* l = dynamic_cast<ListBox*>(c); l && !seen.contains(l->objectName())) {
                seen.insert(l->objectName());
                bool typed = false;
                for (int column = 0; column < l->ColumnCount(); ++column)
                    typed = typed || l->ColumnType(column) == ListBox::TypeEditable;
                for (int column = 0; typed && column < l->ColumnCount(); ++column)
                    for (int row = 0; row < l->ListCount(); ++row) {
                        const bool editable = l->CellTypeAt(row, column) == ListBox::TypeEditable ||
                                              (l->CellTypeAt(row, column) == ListBox::TypeDefault &&
                                               l->ColumnType(column) == ListBox::TypeEditable);
                        const entry::TypedPlace* own = entry::PlaceOf(u"ssWindow", l->objectName(), column, row);
                        if (row == 0 || (own && own->row == row))
                            found << Found{page, l->objectName(), column, row, editable};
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
                // Every place declares what it holds, and takes typing only where that is
                // something to type.
                const entry::TypedPlace* declared = at.declared();
                QVERIFY2(declared, qPrintable(at.id() + " declares no kind"));
                QVERIFY2(at.editable == (declared->kind != entry::Kind::Untyped), qPrintable(at.id()));
                if (declared->kind == entry::Kind::Text) continue;
                std::unique_ptr<ssWindow> w(openFromList(f.stocks(), 0));
                QVERIFY(w);
                QVERIFY(showPage(w.get(), at.page));
                if (!at.editable) {
                    // A click and a figure typed over a cell without a line of its own change
                    // nothing: no editor opens, the study stays as it was, nothing to save.
                    auto* l = w->Find<ListBox>(at.name);
                    const QString shown = l->Cell(at.row, at.column), study = ssg::Join(w->ssgdata);
                    w->TextHasChanged = false;
                    const bool edited = typeIntoCell(l, at.row, at.column, "7");
                    if (!edited) {
                        QTest::keyClicks(l, "7");
                        QTest::keyClick(l, Qt::Key_Return);
                    }
                    if (edited || l->Cell(at.row, at.column) != shown || ssg::Join(w->ssgdata) != study || w->TextHasChanged)
                        wrong << QStringLiteral("%1, row %2: took typing").arg(at.id()).arg(at.row);
                    continue;
                }
                Place p;
                p.id = at.id();
                p.rule = declared->Rule();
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
                        return showPage(w.get(), at.page) && typeIntoCell(l, at.row, at.column, text);
                    };
                    p.shown = [l, at] { return l->Cell(at.row, at.column); };
                }
                wrong << checkPlace(p, boxes, workedOut, names);
                ++places;
            }
            QCOMPARE(workedOut, kWorkedOutPlaces);
        } else if (where == "holdings") {
            LibraryWindow* lib = f.win();
            lib->show();
            lib->activateWindow();
            QVERIFY(arbelotest::waitActive(lib));
            f.side()->SetSelectedIndex(f.rowOf("Retirement"));
            ListBox* l = f.holdings();
            QCOMPARE(l->ListCount(), 1);
            for (int column = 0; column < l->ColumnCount(); ++column) {
                // The cells a click opens for typing, each as its column declares it.
                if (!typeIntoCell(l, 0, column, l->Cell(0, column))) continue;
                const entry::TypedPlace* declared = entry::PlaceOf(u"LibraryWindow", l->objectName(), column);
                QVERIFY2(declared, qPrintable(l->Heading(column) + " declares no kind"));
                if (declared->kind == entry::Kind::Text) continue;
                // Each cell from the same holding.
                f.exec("UPDATE Investments SET Shares = '100', Cost = '50', Price = '60'");
                lib->UpdateLibraryList();
                Place p;
                p.id = l->Heading(column);
                p.rule = declared->Rule();
                p.type = [l, column, lib](const QString& text) {
                    lib->activateWindow();
                    return arbelotest::waitActive(lib) && typeIntoCell(l, 0, column, text);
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
                const entry::TypedPlace* declared = entry::PlaceOf(d->objectName(), t->objectName());
                QVERIFY2(declared, qPrintable(t->objectName() + " declares no kind"));
                Place p;
                p.id = t->objectName();
                p.rule = declared->Rule();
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
        // A price or sales figure has no sign, in a grid as in a field.
        QTest::newRow("latest year's high, negative") << 10 << "59.600" << "lbAnnualData" << 9 << 1 << "-5";
        QTest::newRow("newest quarter's sales, negative") << 209 << "312.50" << "lbQTRdata" << 4 << 1 << "-5";
        QTest::newRow("current price, negative") << 91 << "54.80" << "efCurrentPrice" << -1 << -1 << "-5";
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

    // A split of a negative count, of 0 or of no shares is no split: OK names the count and
    // why, once, and the dialog stays showing the counts it showed; nothing of the study
    // changes, even where a ratio was confirmed before and shows again. Typed by keys and OK
    // clicked as the user does, the click ending the entry.
    void splitOfNoSharesIsRefused_data() {
        QTest::addColumn<QString>("field");   // typed into; none for a dialog left as it opens
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("confirmed");  // a split of 2 for 1 made before
        QTest::addColumn<QString>("told");
        QTest::newRow("negative new shares") << "efNewShares" << "-5" << false
                                             << "The number of new shares cannot be negative: \"-5\"";
        QTest::newRow("negative over a ratio confirmed") << "efNewShares" << "-5" << true
                                                         << "The number of new shares cannot be negative: \"-5\"";
        QTest::newRow("new shares of 0") << "efNewShares" << "0" << false
                                         << "The number of new shares must be more than 0: \"0\"";
        QTest::newRow("no new shares") << "" << "" << false << "The number of new shares must be more than 0: \"\"";
        QTest::newRow("new shares emptied") << "efNewShares" << "" << true
                                            << "The number of new shares must be more than 0: \"\"";
        QTest::newRow("old shares of 0") << "efOldShares" << "0" << true
                                         << "The number of old shares must be more than 0: \"0\"";
        QTest::newRow("negative old shares") << "efOldShares" << "-1" << true
                                             << "The number of old shares cannot be negative: \"-1\"";
    }
    void splitOfNoSharesIsRefused() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(bool, confirmed);
        QFETCH(QString, told);
        QTemporaryDir dir;
        LibraryFixture f;
        std::unique_ptr<ssWindow> w(openGrower(f, dir));
        QVERIFY(w && showPage(w.get(), 0));
        if (confirmed) {
            SplitWindow::SetModalHook([](SplitWindow& d) {
                d.efNewShares()->SetText("2");
                d.PushButton2()->Push();
            });
            w->_DataStockSplit_Action();
            QVERIFY(w->TextHasChanged);
        }
        const QStringList study = w->ssgdata;
        w->TextHasChanged = false;
        MessageBoxes boxes;
        bool stayed = false;
        QStringList shown, after;
        SplitWindow::SetModalHook([&](SplitWindow& d) {
            d.show();
            d.activateWindow();
            if (!arbelotest::waitActive(&d)) return;
            shown = QStringList{d.efNewShares()->Text(), d.efOldShares()->Text()};
            if (auto* t = d.findChild<TextField*>(field); t && clickInto(&d, t)) {
                t->selectAll();
                if (typed.isEmpty()) QTest::keyClick(t, Qt::Key_Delete);
                QTest::keyClicks(t, typed);
            }
            QTest::mouseClick(d.PushButton2(), Qt::LeftButton);
            stayed = d.isVisible();
            after = QStringList{d.efNewShares()->Text(), d.efOldShares()->Text()};
            d.PushButton1()->Push();
        });
        w->_DataStockSplit_Action();
        SplitWindow::SetModalHook({});
        QVERIFY(stayed);
        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY2(boxes.shown[0].startsWith(told + " was not taken."), qPrintable(boxes.shown[0]));
        // The counts it showed, the other one perhaps with the decimal it gets when left.
        QCOMPARE(after.size(), 2);
        for (int i = 0; i < 2; ++i) QCOMPARE(FigureOf(after[i]), FigureOf(shown[i]));
        QCOMPARE(w->ssgdata, study);
        QVERIFY(!w->TextHasChanged);
    }

    // The Preferred dialog's Use clicked while a figure typed into the worksheet is refused:
    // the click that ended the entry is no Use of the figures shown again, so the dialog stays
    // and the study is as it was; the next click on Use is the user's own and applies them.
    void useEndingARefusedEntryIsNoUse() {
        QTemporaryDir dir;
        LibraryFixture f;
        std::unique_ptr<ssWindow> w(openGrower(f, dir));
        QVERIFY(w && showPage(w.get(), 1));
        const QStringList study = w->ssgdata;
        const QString projected = w->efProjEPS()->Text();
        w->TextHasChanged = false;
        MessageBoxes boxes;
        bool stayed = false, closed = false;
        QString shares, total, studyAfterRefusal;
        PreferredScreen::SetModalHook([&](PreferredScreen& d) {
            d.setAttribute(Qt::WA_DeleteOnClose, false);
            d.show();
            d.activateWindow();
            if (!arbelotest::waitActive(&d) || !clickInto(&d, d.efnumshares())) return;
            shares = d.efnumshares()->Text();
            total = d.eftotal()->Text();
            d.efnumshares()->selectAll();
            QTest::keyClicks(d.efnumshares(), "-5");
            QTest::mouseClick(d.PushButton2(), Qt::LeftButton);
            stayed = d.isVisible();
            studyAfterRefusal = w->efProjEPS()->Text();
            QTest::mouseClick(d.PushButton2(), Qt::LeftButton);
            closed = !d.isVisible();
            if (!closed) d.PushButton1()->Push();
        });
        QTest::mouseClick(w->StaticText2(), Qt::LeftButton, {}, QPoint(5, 5));
        PreferredScreen::SetModalHook({});
        QVERIFY(!shares.isEmpty() && !total.isEmpty());
        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY2(boxes.shown[0].startsWith("The number of shares outstanding cannot be negative: \"-5\" was not taken."),
                 qPrintable(boxes.shown[0]));
        QVERIFY(stayed);
        QCOMPARE(studyAfterRefusal, projected);
        // The second click: the worksheet's Total, with the count it showed again, is the study's.
        QVERIFY(closed);
        QCOMPARE(FigureOf(w->efProjEPS()->Text()), FigureOf(total));
        QVERIFY(w->ssgdata != study);
    }

    // Leaving a dialog asks nothing of what is left in it: Cancel (or the Preferred dialog's
    // close box) with a field holding a text that would be refused shows no refusal, closes
    // the dialog at the first press and leaves the study as it was. Typed by keys, Cancel
    // clicked.
    void cancelAfterARefusedTextLeavesAtOnce_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("split, negative new shares") << "efNewShares" << "-5" << false;
        QTest::newRow("split, old shares of 0") << "efOldShares" << "0" << false;
        QTest::newRow("preferred, negative sales") << "efsales" << "-5" << false;
        QTest::newRow("preferred, a word for the shares") << "efnumshares" << "abc" << false;
        QTest::newRow("preferred, a word for the Total") << "eftotal" << "abc" << false;
        QTest::newRow("preferred, negative sales, close box") << "efsales" << "-5" << true;
    }
    void cancelAfterARefusedTextLeavesAtOnce() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(bool, closeBox);
        const bool split = field.endsWith("Shares");
        QTemporaryDir dir;
        LibraryFixture f;
        std::unique_ptr<ssWindow> w(openGrower(f, dir));
        QVERIFY(w && showPage(w.get(), split ? 0 : 1));
        const QString projected = w->efProjEPS()->Text();
        QStringList study;
        MessageBoxes boxes;
        bool entered = false, closed = false;
        auto answer = [&](Window& d, PushButton* cancel) {
            study = w->ssgdata;
            w->TextHasChanged = false;
            d.show();
            d.activateWindow();
            auto* t = d.findChild<TextField*>(field);
            if (!arbelotest::waitActive(&d) || !t || !clickInto(&d, t)) return;
            t->selectAll();
            QTest::keyClicks(t, typed);
            entered = t->Text() == typed;
            if (closeBox) d.close();
            else QTest::mouseClick(cancel, Qt::LeftButton);
            closed = !d.isVisible();
            if (!closed) cancel->Push();
        };
        if (split) {
            SplitWindow::SetModalHook([&](SplitWindow& d) { answer(d, d.PushButton1()); });
            w->_DataStockSplit_Action();
            SplitWindow::SetModalHook({});
        } else {
            PreferredScreen::SetModalHook([&](PreferredScreen& d) { answer(d, d.PushButton1()); });
            QTest::mouseClick(w->StaticText2(), Qt::LeftButton, {}, QPoint(5, 5));
            PreferredScreen::SetModalHook({});
        }
        QVERIFY(entered);
        QVERIFY2(boxes.shown.isEmpty(), qPrintable(boxes.shown.join('|')));
        QVERIFY(closed);
        QCOMPARE(w->ssgdata, study);
        QCOMPARE(w->efProjEPS()->Text(), projected);
        QVERIFY(!w->TextHasChanged);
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

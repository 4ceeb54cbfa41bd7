// An amount typed on the Company Data page is kept as the field shows it: the field, its
// line, the library row (its study and its Price column), the list and a window opened on
// the row again all hold one figure. A figure the field cannot hold is refused with one
// message, and the field and its line keep what they held. Typed and left as a user does,
// with the message box taking the focus as a real one does.
#include "TypedEntry.h"

#include "analysis/SSGData.h"
#include "analysis/ssWindow.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "Waiting.h"

#include <QMessageBox>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace libtest;

namespace {

using Messages = MessageBoxes;

// The user's entry on the Company Data page: the field clicked in the active window, its
// text selected and typed over.
bool typeOver(ssWindow* w, TextField* t, const QString& typed) {
    w->TabPanel1()->SetValue(0);
    w->activateWindow();
    if (!arbelotest::waitActive(w)) return false;
    t->setFocus(Qt::MouseFocusReason);
    if (!arbelotest::waitFor([t] { return t->hasFocus(); })) return false;
    t->selectAll();
    QTest::keyClicks(t, typed);
    return true;
}

} // namespace

class TestTypedAmounts : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { arbelotest::restoreDialogHook(); }

    // Each figure field of the page with a negative number, a word, an exponent and a comma
    // that separates no thousands. "=before": what the field or the line held before the
    // entry. A field that cannot hold a negative figure refuses it; the debt, the total
    // capitalisation, beta and the growth estimate keep its sign, also when opened again. A
    // word stays as typed where the line is the text typed and is refused everywhere else;
    // an exponent ("1e9") and a comma that separates no thousands ("1,50", "5,00") are no
    // figure as typed and are refused in every field. A price typed with thousands
    // separators is stored in the plain digits its field shows; a figure too large for any
    // field is refused in every field.
    void amountIsKeptAsShown_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");      // the field after it is left
        QTest::addColumn<QString>("stored");     // its line, in the window and in the row
        QTest::addColumn<QString>("reopened");   // the field of a window opened on the row
        QTest::addColumn<bool>("told");          // refused with a message
        QTest::addColumn<bool>("saveInField");   // saved with the focus still in the field, not left first
        const QString before = QStringLiteral("=before");
        const QString word = QStringLiteral("n/a");
        struct Field {
            const char* name;
            int line;
            enum { Price, Signed, Text, Dividend, Holdings, Estimate } kind;
        };
        const Field fields[] = {
            {"efCurrentPrice", 91, Field::Price}, {"efYearHigh", 96, Field::Price},
            {"efYearLow", 97, Field::Price},      {"efDebt", 102, Field::Signed},
            {"efTotCap", 164, Field::Signed},     {"efPrefAuth", 101, Field::Text},
            {"efPrefIssued", 100, Field::Text},   {"efCommonAuth", 99, Field::Text},
            {"efCommonIssued", 98, Field::Text},  {"efDiluted", 103, Field::Text},
            {"efPrefDiv", 137, Field::Text},      {"efInsider", 226, Field::Text},
            {"efDividend", 93, Field::Dividend},  {"efInst", 227, Field::Holdings},
            {"efBeta", 286, Field::Signed},       {"efACEestimate", 229, Field::Estimate}};
        int fieldNumber = 0;
        for (const Field& f : fields) {
            auto row = [&](const char* what, const QString& typed, const QString& shown, const QString& stored,
                           const QString& reopened, bool told = false) {
                QTest::addRow("%s, %s", f.name, what)
                    << f.name << f.line << typed << shown << stored << reopened << told << false;
            };
            const QString comma = fieldNumber++ % 2 ? QStringLiteral("5,00") : QStringLiteral("1,50");
            // A figure beyond any a field holds reads as 0: refused as a negative one is.
            row("too large", "1e400", before, before, before, true);
            row("a comma", comma, before, before, before, true);
            row("exponent", f.kind == Field::Holdings ? "1e3" : "1e9", before, before, before, true);
            if (f.kind == Field::Text) row("a word", word, word, word, word);
            else row("a word", word, before, before, before, true);
            switch (f.kind) {
            case Field::Price:
                row("negative", "-5", before, before, before, true);
                row("thousands", "1,234.5", "1234.50", "1234.50", "1234.50");
                break;
            case Field::Signed:
                row("negative", "-5", "-5", "-5", "-5.00");
                break;
            case Field::Text:
            case Field::Dividend:
            case Field::Holdings:
                row("negative", "-5", before, before, before, true);
                break;
            case Field::Estimate:   // a growth rate in percent in the field, a fraction in the line
                row("negative", "-5", "-5.0", "-.050", "-5.0");
                break;
            }
        }
        // The save enters what the field holds as leaving it would.
        QTest::newRow("efCurrentPrice, negative, saved in the field")
            << "efCurrentPrice" << 91 << "-5" << before << before << before << true << true;
        QTest::newRow("efCurrentPrice, exponent, saved in the field")
            << "efCurrentPrice" << 91 << "1e9" << before << before << before << true << true;
        QTest::newRow("efCurrentPrice, thousands, saved in the field") << "efCurrentPrice" << 91 << "1,234.5"
            << "1234.50" << "1234.50" << "1234.50" << false << true;
        QTest::newRow("efInst, negative, saved in the field")
            << "efInst" << 227 << "-5" << before << before << before << true << true;
    }
    void amountIsKeptAsShown() {
        QFETCH(QString, field);
        QFETCH(int, line);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        QFETCH(QString, reopened);
        QFETCH(bool, told);
        QFETCH(bool, saveInField);
        QTemporaryDir dir;
        LibraryFixture f;
        std::unique_ptr<ssWindow> w(openGrower(f, dir));
        QVERIFY(w);
        Messages shownNow;
        auto* t = w->findChild<TextField*>(field);
        QVERIFY(t);
        const QString fieldBefore = t->Text(), lineBefore = w->ssgdata[line];
        QVERIFY(!lineBefore.isEmpty());
        if (shown == "=before") shown = fieldBefore;
        if (stored == "=before") stored = lineBefore;
        if (reopened == "=before") reopened = fieldBefore;

        QVERIFY(typeOver(w.get(), t, typed));
        if (!saveInField) {
            // Return (the dividend's own commit; here it presses no fetch button), then Tab to
            // the next field.
            for (PushButton* fetch : {w->pbFetchSSG(), w->pbFreeData()}) fetch->setEnabled(false);
            QTest::keyClick(t, Qt::Key_Return);
            QTest::keyClick(t, Qt::Key_Tab);
            QTRY_VERIFY(!t->hasFocus());
            QCOMPARE(t->Text(), shown);
            QCOMPARE(w->ssgdata[line], stored);
        }
        w->_SaveToLibrary_Action();
        QVERIFY(shownNow.focusMoved);
        QCOMPARE(shownNow.shown.size(), told ? 1 : 0);
        const char* why = typed.startsWith('-') ? "negative" : typed == "1e400" ? "so large" : "must be a number";
        if (told)
            QVERIFY2(shownNow.shown[0].contains(QString("\"%1\" was not taken").arg(typed)) && shownNow.shown[0].contains(why),
                     qPrintable(shownNow.shown[0]));
        QCOMPARE(t->Text(), shown);
        QCOMPARE(w->ssgdata[line], stored);
        if (told && field == "efCurrentPrice") QVERIFY(!w->PriceTyped);
        QVERIFY(!w->TextHasChanged);
        const QStringList row = ssg::Parse(f.value("SELECT SSG FROM Stocks"));
        QCOMPARE(ssg::Line(row, line), stored);
        // The list's price is the row's, and the study's.
        QCOMPARE(f.value("SELECT Price FROM Stocks"), ssg::Line(row, 91));
        QCOMPARE(f.stocks()->Cell(0, 3), ssg::Line(row, 91));
        w.reset();

        std::unique_ptr<ssWindow> again(openFromList(f.stocks(), 0));
        QVERIFY(again);
        QCOMPARE(again->findChild<TextField*>(field)->Text(), reopened);
        QCOMPARE(again->ssgdata[line], stored);
    }

    // An entry the window refuses (a negative price, share count, dividend or holding, a
    // figure too large for any field) leaves the window as it was: no mark of changes in
    // the title, and nothing to ask when it closes. Typed into a window just opened from the
    // list, and left with Tab.
    void refusedEntryLeavesTheWindowAsItWas_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        for (const char* field : {"efCurrentPrice", "efYearLow", "efCommonIssued", "efPrefAuth", "efDividend", "efInst"})
            for (const char* typed : {"-5", "1e400"}) QTest::addRow("%s, %s", field, typed) << field << typed;
        // Where the line keeps the text as typed, a comma that would make 1 of "1,50".
        for (const char* field : {"efCommonIssued", "efPrefAuth", "efDiluted", "efInsider"})
            QTest::addRow("%s, 1,50", field) << field << "1,50";
        for (const char* field : {"efDebt", "efBeta", "efACEestimate"})
            QTest::addRow("%s, 1e400", field) << field << "1e400";
    }
    void refusedEntryLeavesTheWindowAsItWas() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QTemporaryDir dir;
        LibraryFixture f;
        std::unique_ptr<ssWindow> w(openGrower(f, dir));
        QVERIFY(w);
        Messages shownNow;
        auto* t = w->findChild<TextField*>(field);
        QVERIFY(t);
        const QString title = w->Title(), text = t->Text(), study = ssg::Join(w->ssgdata);
        QVERIFY(!title.startsWith('*'));
        QVERIFY(!w->TextHasChanged);
        QVERIFY(typeOver(w.get(), t, typed));
        QTest::keyClick(t, Qt::Key_Tab);
        QTRY_VERIFY(!t->hasFocus());
        QCOMPARE(shownNow.shown.size(), 1);
        QVERIFY2(shownNow.shown[0].contains("was not taken"), qPrintable(shownNow.shown[0]));
        QCOMPARE(t->Text(), text);
        QCOMPARE(ssg::Join(w->ssgdata), study);
        QCOMPARE(w->Title(), title);
        QVERIFY(!w->TextHasChanged);
        TakeDialogLog();
        QVERIFY(w->CloseWindow());   // the question, were it asked, would be answered Cancel
        w.release()->deleteLater();
        QCOMPARE(TakeDialogLog(), QStringList());
    }
};

ARBELO_TEST(TestTypedAmounts)
#include "tst_typed_amounts.moc"

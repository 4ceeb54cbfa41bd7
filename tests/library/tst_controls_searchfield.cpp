// The library's search field: editing keys, the mouse, the recent-searches menu, the
// cancel icon, the Edit-menu commands, the caret and the drawing.

#include "TestMain.h"
#include "app/Menus.h"
#include "framework/Clipboard.h"
#include "framework/ContextualMenu.h"
#include "framework/Window.h"
#include "library/SearchField.h"
#include "Waiting.h"

#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QtTest>

namespace {

// Fixture of nearly every test: one window, one field in it, and a record of each callback the
// field makes. The callbacks capture `this`, so a host must stay where it was built; copying or
// moving it would leave them writing into the old object.
struct FieldHost {
    Window window;
    SearchField* field;
    QStringList changed;   // texts of TextChanged
    int selChanged = 0;
    int aborted = 0;
    // Read from the field inside the callback, not afterwards, so a test can tell whether the text
    // was still there when SearchAborted came.
    QString textWhenAborted;
    QStringList begun;

    explicit FieldHost(int width = 175, bool menu = true, bool cancel = true) {
        field = new SearchField(&window, QStringLiteral("DWSearchField1"));
        // The height of 26 is deliberately not the final one: setUpAndTextRectangle expects the
        // field to have grown to 31 by itself.
        field->SetBounds(10, 2, width, 26);
        field->HasMenu = menu;
        field->HasCancelButton = cancel;
        field->TextChanged = [this](const QString& t) { changed << t; };
        field->SelChanged = [this] { ++selChanged; };
        field->SearchAborted = [this] {
            ++aborted;
            textWhenAborted = field->Text();
        };
        // With false returned, Return still puts the term into Searches, as
        // returnKeepsElevenRecentSearches shows.
        field->BeginSearch = [this](const QString& t) {
            begun << t;
            return false;
        };
        // Opened by hand, after the two Has... flags and the callbacks are set, so that the field
        // opens with the configuration the test asked for, even in tests that never show the
        // window.
        field->Event_Open();
        window.SetSize(width + 40, 60);
    }
    // Returns false when the window does not become active or the field does not take the focus.
    // Callers wrap it in QVERIFY, because key events and the caret mean nothing without the focus.
    bool showFocused() {
        window.show();
        window.activateWindow();
        if (!arbelotest::waitActive(&window))
            return false;
        field->SetFocus();
        return field->HasFocus();
    }
    // Called after the set-up steps and just before the action under test, so that the counts hold
    // only what that action raised. textWhenAborted is left as it was.
    void clearEvents() {
        changed.clear();
        selChanged = aborted = 0;
        begun.clear();
    }
    void click(QPoint p) { QTest::mouseClick(field, Qt::LeftButton, {}, p); }
    // With the standard width of 175 this is (160, 15), inside the 13 by 13 icon area that starts
    // at x 153 and y 9 in picturesAreComposedOnceAndDrawn.
    QPoint cancelPoint() const { return QPoint(field->width() - 15, 15); }
    // Left of the text, which starts at x 30 when the field has a menu, so a click here cannot be
    // taken for one that places the caret.
    QPoint arrowPoint() const { return QPoint(18, 15); }
    // A press on the arrow, as a user makes it: not so soon after the last that the two
    // releases make a double click.
    void clickArrow() {
        // The extra 50 ms put the press clearly past the double-click limit rather than right on
        // it.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        click(arrowPoint());
    }
};

// The field as the user sees it: where it draws its caret (the column that changes when the
// caret blinks; -1 where none does), and its picture without the caret.
struct Sight {
    // Stays -1 when both pictures are equal. Callers need no separate test for that, since -1 also
    // lies outside any text rectangle.
    int caret = -1;
    QImage image;
};
// Finds the caret by comparing two pictures of the field, one with it and one without, so it
// reports what is painted and not what the field believes. It changes the blink state: whatever it
// was before, the caret is on afterwards.
Sight look(SearchField* f) {
    if (!f->CaretShown())
        f->ToggleChariot();
    // The grabs and toggles follow each other without returning to the event loop, so the blink
    // timer cannot fire between them and swap the two pictures.
    const QImage on = f->grab().toImage();
    f->ToggleChariot();
    Sight s{-1, f->grab().toImage()};
    f->ToggleChariot();
    // Columns are scanned from the left and the search ends at the first that differs, so a caret
    // wider than one pixel is reported by its left edge.
    for (int x = 0; x < on.width() && s.caret < 0; ++x)
        for (int y = 0; y < on.height(); ++y)
            if (on.pixel(x, y) != s.image.pixel(x, y)) {
                s.caret = x;
                break;
            }
    return s;
}

// True if any pixel is darker than middle grey. Columns run from `from` up to but not including
// `to` and are cut to the image; the rows include both top and bottom and must lie inside the
// image.
bool inkIn(const QImage& img, int from, int to, const QRect& rows) {
    for (int x = qMax(0, from); x < qMin(img.width(), to); ++x)
        for (int y = rows.top(); y <= rows.bottom(); ++y)
            if (qGray(img.pixel(x, y)) < 128)
                return true;
    return false;
}

// The field holds letters and its caret stands after the first `caret` of them, drawn inside
// its text rectangle next to its letter as drawn: the one before it, or, at the view's left
// edge, the one after it.
QString caretOutOfSight(SearchField* f, const QStringList& letters, int caret) {
    const QString text = letters.join(QString());
    // Turns the letter count into the field's own position. For an emoji with a skin tone, four
    // units long, caret 2 gives position 8.
    const int at = int(letters.mid(0, caret).join(QString()).size());
    if (f->Text() != text || f->SelStart() != at || f->SelLen() != 0)
        return QString("the field holds %1 with the caret at %2").arg(f->Text()).arg(f->SelStart());
    const Sight s = look(f);
    const QRect r = f->TextRect();
    // Both borders are excluded. For the standard field the rectangle runs from x 30 to 152, so
    // the caret must be at 31 to 151; a caret that is not drawn gives -1 and fails here as well.
    if (s.caret <= r.left() || s.caret >= r.right())
        return QString("caret drawn at x %1, outside %2 to %3").arg(s.caret).arg(r.left()).arg(r.right());
    const QFontMetricsF fm(f->ControlFont());
    // Text starts one pixel inside the rectangle, so a caret at left + 1 has no room for a letter
    // before it. In that case, and at position 0, the letter after the caret is looked for
    // instead. At the left edge with no letter following, only the caret's place is checked.
    if (s.caret > r.left() + 1 && caret > 0) {
        // Looks in the strip as wide as the letter before the caret, in the picture without the
        // caret, so that the caret's own dark line cannot pass for the letter.
        if (!inkIn(s.image, s.caret - int(fm.horizontalAdvance(letters[caret - 1])), s.caret, r))
            return QString("the letter before the caret at x %1 is not drawn").arg(s.caret);
    } else if (caret < letters.size() && !inkIn(s.image, s.caret + 1, s.caret + 1 + int(fm.horizontalAdvance(letters[caret])), r)) {
        return QString("the letter after the caret at x %1 is not drawn").arg(s.caret);
    }
    return QString();
}

// Stands in for the popup menu: it records the rows of each menu and answers at once with
// `choose`. The hook is global and points into this object, so the object must outlive every click
// on the arrow and must not be copied.
struct MenuHook {
    QList<QStringList> shown;
    QString choose;
    MenuHook() {
        // `choose` is read when the menu opens, not when the hook is set, so a test can change the
        // answer between two clicks.
        ContextualMenu::PopupHook = [this](const QStringList& rows) {
            shown << rows;
            return choose;
        };
    }
    // Without this reset the next menu would call into a destroyed object, and
    // recentSearchCaptions, which needs the real QMenu, would not get one.
    ~MenuHook() { ContextualMenu::PopupHook = nullptr; }
};

}  // namespace

// Qt Test runs each private slot as a test and calls a slot named with _data first to supply its
// rows. Every test builds its own FieldHost, but the clipboard, the Edit menu items and the popup
// hook are shared by the whole process.
class TestSearchFieldControl : public QObject {
    Q_OBJECT
private slots:
    void setUpAndTextRectangle_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("menu");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QRect>("rect");
        // The numbers are left, top, width and height. Here the text ends at 30 + 123 = 153,
        // leaving 22 pixels on the right for the cancel icon. In the row without menu and icon it
        // ends at 20 + 64 = 84 of 100, leaving 16.
        QTest::newRow("menu and cancel") << 175 << true << true << QRect(30, 8, 123, 16);
        QTest::newRow("neither") << 100 << false << false << QRect(20, 8, 64, 16);
    }
    void setUpAndTextRectangle() {
        QFETCH(int, width);
        QFETCH(bool, menu);
        QFETCH(bool, cancel);
        QFETCH(QRect, rect);
        FieldHost h(width, menu, cancel);
        QCOMPARE(h.field->Height(), 31);   // made 26 tall, it sets itself to 31
        QCOMPARE(h.field->TextRect(), rect);
        QVERIFY(h.field->DrawFocusRing);
        QVERIFY(!h.field->LiveSearch);
        // True for both rows: HasCancelButton only allows the icon, and it takes typing or an
        // arrow key to show it.
        QVERIFY(!h.field->CancelVisible());
    }

    // Each row gives the text and selection before the key, the key, and the state afterwards. The
    // last two columns count callbacks, not real changes: a deleting key raises TextChanged once
    // even if nothing was deleted, and an arrow raises SelChanged once even if nothing moved.
    void editingKeys_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("afterStart");
        QTest::addColumn<int>("afterLength");
        QTest::addColumn<int>("textChanges");
        QTest::addColumn<int>("selChanges");
        const int none = Qt::NoModifier, shift = Qt::ShiftModifier;
        const QString abc = QStringLiteral("abcdef");
        QTest::newRow("backspace at 0") << abc << 0 << 0 << int(Qt::Key_Backspace) << none << abc << 0 << 0 << 1 << 0;
        QTest::newRow("backspace") << abc << 3 << 0 << int(Qt::Key_Backspace) << none << "abdef" << 2 << 0 << 1 << 0;
        QTest::newRow("backspace selection") << abc << 1 << 3 << int(Qt::Key_Backspace) << none << "aef" << 1 << 0 << 1 << 0;
        QTest::newRow("delete forward") << abc << 3 << 0 << int(Qt::Key_Delete) << none << "abcef" << 3 << 0 << 1 << 0;
        QTest::newRow("delete at end") << abc << 6 << 0 << int(Qt::Key_Delete) << none << abc << 6 << 0 << 1 << 0;
        QTest::newRow("type over selection") << abc << 1 << 3 << int(Qt::Key_X) << none << "axef" << 2 << 0 << 1 << 0;
        QTest::newRow("type in middle") << abc << 2 << 0 << int(Qt::Key_Z) << none << "abzcdef" << 3 << 0 << 1 << 0;
        // Up drops the selection and goes to 0. With Shift it selects from 0 to the old start, so
        // 3 + 2 becomes 0 + 3 and the letters selected before are no longer included.
        QTest::newRow("up") << abc << 3 << 2 << int(Qt::Key_Up) << none << abc << 0 << 0 << 0 << 1;
        QTest::newRow("shift up") << abc << 3 << 2 << int(Qt::Key_Up) << shift << abc << 0 << 3 << 0 << 1;
        QTest::newRow("down") << abc << 1 << 0 << int(Qt::Key_Down) << none << abc << 6 << 0 << 0 << 1;
        // Shift+Down keeps the start and stretches to the end of the text: from 2 the length
        // becomes 6 - 2 = 4.
        QTest::newRow("shift down") << abc << 2 << 1 << int(Qt::Key_Down) << shift << abc << 2 << 4 << 0 << 1;
        // Both arrows count from the start of the selection, not from its nearer edge: with 3 + 2
        // selected, Left goes to 3 - 1 = 2 and Right to 3 + 1 = 4, which is inside the old
        // selection.
        QTest::newRow("left from selection") << abc << 3 << 2 << int(Qt::Key_Left) << none << abc << 2 << 0 << 0 << 1;
        QTest::newRow("right from selection") << abc << 3 << 2 << int(Qt::Key_Right) << none << abc << 4 << 0 << 0 << 1;
        QTest::newRow("shift left at 0") << abc << 0 << 2 << int(Qt::Key_Left) << shift << abc << 0 << 2 << 0 << 1;
        // There is no fixed anchor: Shift+Left adds a letter at the front and Shift+Right one at
        // the back, whichever way the selection was made. At the ends of the text the selection
        // stays as it is.
        QTest::newRow("shift left") << abc << 2 << 1 << int(Qt::Key_Left) << shift << abc << 1 << 2 << 0 << 1;
        QTest::newRow("shift right at end") << abc << 4 << 2 << int(Qt::Key_Right) << shift << abc << 4 << 2 << 0 << 1;
        QTest::newRow("left at 0") << abc << 0 << 0 << int(Qt::Key_Left) << none << abc << 0 << 0 << 0 << 1;
        QTest::newRow("command key") << abc << 1 << 2 << int(Qt::Key_B) << int(Qt::ControlModifier) << abc << 1 << 2 << 0 << 0;
        // Start 40 and length 9 in a text of six letters act as a caret at 6 with nothing
        // selected, so Backspace removes the "f".
        QTest::newRow("out-of-range caret") << abc << 40 << 9 << int(Qt::Key_Backspace) << none << "abcde" << 5 << 0 << 1 << 0;
        // The caret steps over, and the keys delete, whole letters: a pair of UTF-16 units, a
        // letter with its marks.
        const QString pair = "a" + QString::fromUtf8("\xF0\x9F\x98\x80") + "b", marked = QStringLiteral("ae\u0301\u0323b");
        // In this text the pair takes positions 1 and 2, so the caret may stand at 0, 1, 3 or 4.
        // Stopping at 2 would split the pair, and deleting there would leave half a character.
        QTest::newRow("left over a pair") << pair << 3 << 0 << int(Qt::Key_Left) << none << pair << 1 << 0 << 0 << 1;
        QTest::newRow("right over a pair") << pair << 1 << 0 << int(Qt::Key_Right) << none << pair << 3 << 0 << 0 << 1;
        QTest::newRow("shift left over a pair") << pair << 3 << 1 << int(Qt::Key_Left) << shift << pair << 1 << 3 << 0 << 1;
        QTest::newRow("shift right over a pair") << pair << 0 << 1 << int(Qt::Key_Right) << shift << pair << 0 << 3 << 0 << 1;
        QTest::newRow("backspace a pair") << pair << 3 << 0 << int(Qt::Key_Backspace) << none << "ab" << 1 << 0 << 1 << 0;
        QTest::newRow("delete a pair") << pair << 1 << 0 << int(Qt::Key_Delete) << none << "ab" << 1 << 0 << 1 << 0;
        // The "e" and its two marks take positions 1 to 3, so one step to the left leads from 4 to
        // 1.
        QTest::newRow("left over marks") << marked << 4 << 0 << int(Qt::Key_Left) << none << marked << 1 << 0 << 0 << 1;
        QTest::newRow("backspace a letter and its marks") << marked << 4 << 0 << int(Qt::Key_Backspace) << none << "ab" << 1 << 0 << 1 << 0;
        QTest::newRow("delete a letter and its marks") << marked << 1 << 0 << int(Qt::Key_Delete) << none << "ab" << 1 << 0 << 1 << 0;
    }
    void editingKeys() {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, after);
        QFETCH(int, afterStart);
        QFETCH(int, afterLength);
        QFETCH(int, textChanges);
        QFETCH(int, selChanges);
        FieldHost h;
        QVERIFY(h.showFocused());
        // The text has to go in first, since start and length refer to it. clearEvents then drops
        // anything these setters may have raised.
        h.field->SetText(text);
        h.field->SetSelStart(start);
        h.field->SetSelLen(length);
        h.clearEvents();
        QTest::keyClick(h.field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(h.field->Text(), after);
        QCOMPARE(h.field->SelStart(), afterStart);
        QCOMPARE(h.field->SelLen(), afterLength);
        QCOMPARE(h.changed.size(), textChanges);
        QCOMPARE(h.selChanged, selChanges);
        // Every key but a command shows the cancel icon; nothing here starts a search.
        QCOMPARE(h.field->CancelVisible(), modifiers != int(Qt::ControlModifier) && !after.isEmpty());
        QVERIFY(h.begun.isEmpty());
    }

    void escapeAndTheCancelIconEndTheSearch() {
        FieldHost h;
        QVERIFY(h.showFocused());
        QTest::keyClick(h.field, Qt::Key_Down);   // an arrow in the empty field shows the icon
        QVERIFY(h.field->CancelVisible());
        QTest::keyClicks(h.field, QStringLiteral("ibm"));
        h.clearEvents();
        QTest::keyClick(h.field, Qt::Key_Escape);
        // Escape reports through SearchAborted and SelChanged, not through TextChanged. A holder
        // that follows the text by TextChanged alone would miss that it was cleared.
        QCOMPARE(h.field->Text(), QString());
        QCOMPARE(h.aborted, 1);
        QCOMPARE(h.selChanged, 1);
        QVERIFY(h.changed.isEmpty());
        QVERIFY(h.field->CancelVisible());   // Escape leaves the icon

        QTest::keyClicks(h.field, QStringLiteral("msft"));
        h.clearEvents();
        // A press that starts in the text and ends on the icon still cancels.
        QTest::mousePress(h.field, Qt::LeftButton, {}, QPoint(40, 15));
        // The place of the release decides, not that of the press.
        QTest::mouseRelease(h.field, Qt::LeftButton, {}, h.cancelPoint());
        QCOMPARE(h.aborted, 1);
        // Fixes the order for the icon: first the callback, then the clearing. A holder may rely
        // on reading the cancelled text from the field.
        QCOMPARE(h.textWhenAborted, QStringLiteral("msft"));   // the holder still sees it
        QCOMPARE(h.field->Text(), QString());
        QVERIFY(h.changed.isEmpty());
        QVERIFY(!h.field->CancelVisible());
        // Hidden, the icon's place is no cancel zone.
        h.click(h.cancelPoint());
        // Still the one abort from before, as clearEvents has not been called since.
        QCOMPARE(h.aborted, 1);
    }

    void returnKeepsElevenRecentSearches() {
        FieldHost h;
        QVERIFY(h.showFocused());
        QTest::keyClicks(h.field, QStringLiteral("  ibm "));
        QTest::keyClick(h.field, Qt::Key_Return);
        // The blanks around the term are gone both in what BeginSearch receives and in what the
        // history keeps.
        QCOMPARE(h.begun, QStringList{QStringLiteral("ibm")});
        QCOMPARE(h.field->Searches, QStringList{QStringLiteral("ibm")});
        // Eleven more after "ibm" make twelve, one above the limit. New terms go to the front, so
        // the one pushed out at the back is "ibm".
        for (int i = 1; i <= 11; ++i)
            h.field->AddToHistory(QStringLiteral("s%1").arg(i));
        QCOMPARE(h.field->Searches.size(), 11);
        QCOMPARE(h.field->Searches.first(), QStringLiteral("s11"));
        QVERIFY(!h.field->Searches.contains(QStringLiteral("ibm")));   // the oldest went
        // Matches "s5" regardless of case: the old entry goes and the new spelling takes the first
        // place, so the count stays at 11 and no other term is lost.
        h.field->AddToHistory(QStringLiteral("S5"));
        QCOMPARE(h.field->Searches.size(), 11);
        QCOMPARE(h.field->Searches.first(), QStringLiteral("S5"));
        QCOMPARE(h.field->Searches.filter(QRegularExpression(QStringLiteral("^s5$"), QRegularExpression::CaseInsensitiveOption)).size(), 1);
        // An empty term is ignored; it must neither become an entry nor push one out.
        h.field->AddToHistory(QString());
        QCOMPARE(h.field->Searches.size(), 11);

        // A blank search starts nothing.
        h.field->SetText(QStringLiteral("   "));
        h.clearEvents();
        QTest::keyClick(h.field, Qt::Key_Return);
        // Three blanks trim to nothing. Return then neither begins a search nor aborts one, unlike
        // an emptied field in live search.
        QVERIFY(h.begun.isEmpty());
        QCOMPARE(h.aborted, 0);
    }

    void liveSearchStartsOnEveryChange() {
        FieldHost h;
        QVERIFY(h.showFocused());
        h.field->LiveSearch = true;
        QTest::keyClicks(h.field, QStringLiteral("ab"));
        QCOMPARE(h.begun, (QStringList{QStringLiteral("a"), QStringLiteral("ab")}));
        // Live searches stay out of the history; otherwise each prefix of a word typed would fill
        // one of its eleven places.
        QVERIFY(h.field->Searches.isEmpty());
        QTest::keyClick(h.field, Qt::Key_Backspace);
        QTest::keyClick(h.field, Qt::Key_Backspace);
        // The first Backspace leaves "a", the second empties the field. Only the second aborts,
        // and it also hides the icon.
        QCOMPARE(h.aborted, 1);
        QVERIFY(!h.field->CancelVisible());
    }

    void recentSearchesMenu() {
        FieldHost h;
        MenuHook hook;
        h.window.show();
        h.window.activateWindow();
        QVERIFY(arbelotest::waitActive(&h.window));
        // Takes the focus away from the field, so that the next press on the arrow is one that
        // arrives without it.
        h.window.Content()->setFocus();
        h.clickArrow();   // the first press only focuses the field
        QVERIFY(h.field->HasFocus());
        QVERIFY(hook.shown.isEmpty());
        // Choosing the row that stands for an empty history must do nothing; it must not land in
        // the field as text.
        hook.choose = SearchField::NoRecentSearches;
        h.clickArrow();
        QCOMPARE(hook.shown.size(), 1);
        QCOMPARE(hook.shown.last(), QStringList{SearchField::NoRecentSearches});
        QCOMPARE(h.field->Text(), QString());

        h.field->AddToHistory(QStringLiteral("ibm"));
        h.field->AddToHistory(QStringLiteral("apple"));
        h.clearEvents();
        hook.choose = QStringLiteral("ibm");
        h.clickArrow();
        QCOMPARE(hook.shown.last(),
                 (QStringList{SearchField::RecentSearchesTitle, QStringLiteral("-"), QStringLiteral("apple"),
                              QStringLiteral("ibm"), QStringLiteral("-"), SearchField::ClearAllSearches}));
        QCOMPARE(h.field->Text(), QStringLiteral("ibm"));
        QCOMPARE(h.changed, QStringList{QStringLiteral("ibm")});
        QCOMPARE(h.field->SelStart(), 3);
        QVERIFY(h.field->CancelVisible());
        QVERIFY(h.begun.isEmpty());   // choosing is no search
        // Choosing an older entry does not move it to the front; only AddToHistory changes the
        // order.
        QCOMPARE(h.field->Searches, (QStringList{QStringLiteral("apple"), QStringLiteral("ibm")}));

        hook.choose = SearchField::ClearAllSearches;
        h.clickArrow();
        QVERIFY(h.field->Searches.isEmpty());
        QCOMPARE(h.field->Text(), QStringLiteral("ibm"));

        // A holder that fills the menu itself gets the choice as Action.
        QStringList actions;
        // Returning true means the holder has supplied the rows: the field adds none of its own,
        // as the next list of rows shows, and hands the chosen one to Action.
        h.field->SearchMenuOpened = [&] {
            h.field->AddRow(QStringLiteral("Tickers"));
            return true;
        };
        h.field->Action = [&](const QString& item) { actions << item; };
        hook.choose = QStringLiteral("Tickers");
        h.clickArrow();
        QCOMPARE(hook.shown.last(), QStringList{QStringLiteral("Tickers")});
        QCOMPARE(actions, QStringList{QStringLiteral("Tickers")});
        QVERIFY(h.field->Searches.isEmpty());
    }

    // The recent searches as the real menu shows them: each reads as typed, and choosing
    // one only puts it into the field, whatever it reads; the last row clears the list.
    void recentSearchCaptions_data() {
        // Row 0 is the title, so the four searches are 1 to 4 and the command is 5. Rows 3 and 5
        // look the same to the user, so the field must tell them apart by something other than
        // their caption.
        QTest::addColumn<int>("row");          // position among the menu's items (separators not counted)
        QTest::addColumn<QString>("text");     // the field's text afterwards
        QTest::addColumn<int>("searches");     // recent searches left
        QTest::newRow("AT&T") << 1 << "AT&T" << 4;
        QTest::newRow("a search reading -") << 2 << "-" << 4;
        QTest::newRow("a search reading like the command") << 3 << "Clear all searches..." << 4;
        QTest::newRow("&&") << 4 << "&&" << 4;
        QTest::newRow("the command") << 5 << "" << 0;
    }
    void recentSearchCaptions() {
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(int, searches);
        FieldHost h;
        // The focus is needed beforehand, since a press on the arrow without it would only focus
        // the field and open no menu.
        QVERIFY(h.showFocused());
        // Set directly rather than through AddToHistory, so that the list order is the menu order.
        h.field->Searches = {"AT&T", "-", "Clear all searches...", "&&"};
        // What a menu item shows for its text: "&&" is one "&", a lone "&" marks a shortcut.
        auto shown = [](QString t) {
            // The doubled ampersands are parked as a private-use character while the single ones
            // are removed. "AT&&T" thus reads "AT&T", and "&&&&" reads "&&".
            t.replace("&&", QChar(0xE000));
            t.remove('&');
            return t.replace(QChar(0xE000), "&");
        };
        QStringList captions;
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        // Once the menu is up: read it and choose the row as a user does, with the mouse.
        std::function<void(int)> choose = [&](int tries) {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) {
                // Tries again every 20 ms, up to 100 times or about two seconds. `tries` is
                // captured by value because the parameter is gone when the timer fires; `choose`
                // itself lives until the test ends.
                if (tries > 0) QTimer::singleShot(20, [&, tries] { choose(tries - 1); });
                return;
            }
            QList<QAction*> items;
            for (QAction* a : menu->actions())
                if (!a->isSeparator()) items << a;
            for (QAction* a : items) captions << shown(a->text());
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(items.value(row)).center());
            // The click that opened the menu returns only when the menu is gone, so one left open
            // would hang the whole run.
            if (QApplication::activePopupWidget() == menu) menu->close();   // never left hanging
        };
        // Must be scheduled before the click: the menu runs its own event loop inside it, and only
        // a timer already waiting can act there.
        QTimer::singleShot(20, [&] { choose(100); });
        h.click(h.arrowPoint());
        QCOMPARE(captions, (QStringList{SearchField::RecentSearchesTitle, "AT&T", "-", "Clear all searches...", "&&",
                                        SearchField::ClearAllSearches}));
        QCOMPARE(h.field->Text(), text);
        QCOMPARE(h.field->Searches.size(), searches);
        QVERIFY(h.begun.isEmpty());   // choosing starts no search
    }

    // Select All takes the whole text, so typing replaces it.
    void selectAllThenTypeReplaces() {
        FieldHost h;
        QVERIFY(h.showFocused());
        QTest::keyClicks(h.field, "ibm");
        // Moves the caret off the end, so Select All has to take letters on both sides of it.
        QTest::keyClick(h.field, Qt::Key_Left);
        QTest::keyClick(h.field, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(h.field->SelText(), QString("ibm"));
        QTest::keyClick(h.field, Qt::Key_K);
        QCOMPARE(h.field->Text(), QString("k"));
    }

    void mouseSelection() {
        FieldHost h(260);
        QVERIFY(h.showFocused());
        h.field->SetText(QStringLiteral("alpha beta"));
        const QFontMetrics fm(h.field->ControlFont());
        // The text is drawn one pixel inside its rectangle; without the 1 every computed position
        // would be a pixel too far left.
        const int x0 = h.field->TextRect().x() + 1;
        // The x of the gap before character `pos`, as the width of all the text before it. The
        // clicks add 1 to land just right of that gap, well within the half of the letter nearer
        // to it.
        auto xAt = [&](int pos) { return x0 + fm.horizontalAdvance(h.field->Text().left(pos)); };
        h.clearEvents();
        h.click(QPoint(xAt(2) + 1, 15));
        QCOMPARE(h.field->SelStart(), 2);
        // Without the wait the next press would count as the second half of a double click and
        // select a word.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QTest::mousePress(h.field, Qt::LeftButton, {}, QPoint(xAt(8) + 1, 15));
        QTest::mouseMove(h.field, QPoint(xAt(1) + 1, 15));
        QTest::mouseMove(h.field, QPoint(2, 15));   // past the left edge: nothing below 0
        QTest::mouseRelease(h.field, Qt::LeftButton, {}, QPoint(xAt(1) + 1, 15));
        // Pressed at 8 and released at 1, so the selection is 1 to 8: start 1, length 7. A drag to
        // the left still gives a start below the press point and a positive length, and the
        // release overrides the excursion to x 2.
        QCOMPARE(h.field->SelStart(), 1);
        QCOMPARE(h.field->SelLen(), 7);
        QCOMPARE(h.selChanged, 0);   // mouse selection raises nothing
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        // These two clicks come without a pause on purpose, to make a double click. It selects the
        // word under the mouse, "beta", from 6 with length 4.
        h.click(QPoint(xAt(6) + 1, 15));   // first letter of the second word
        h.click(QPoint(xAt(6) + 1, 15));
        QCOMPARE(h.field->SelStart(), 6);
        QCOMPARE(h.field->SelLen(), 4);
        QCOMPARE(h.field->SelText(), QStringLiteral("beta"));
        // The count was 0 after the drag, so this one comes from the double click, which does
        // raise SelChanged.
        QCOMPARE(h.selChanged, 1);
    }

    void editMenuActsOnlyWithTheFocus() {
        FieldHost h;
        QVERIFY(h.showFocused());
        h.field->SetText(QStringLiteral("hello world"));
        h.field->SetSelStart(6);
        h.field->SetSelLen(5);
        // The menu items are brought up to date only by this call, so it is repeated after the
        // selection has changed.
        h.field->Event_EnableMenuItems();
        QVERIFY(EditCopy()->Enabled());
        QVERIFY(EditCut()->Enabled());
        // The actions return true when the field has handled the command, and false further down,
        // where it has not.
        QVERIFY(h.field->EditCopy_Action());
        QCOMPARE(Clipboard::Text(), QStringLiteral("world"));
        h.clearEvents();
        QVERIFY(h.field->EditCut_Action());
        QCOMPARE(h.field->Text(), QStringLiteral("hello "));
        QCOMPARE(h.changed.size(), 1);
        h.field->SetSelStart(0);
        h.field->SetSelLen(0);
        Clipboard::SetText(QStringLiteral("big "));
        QVERIFY(h.field->EditPaste_Action());
        QCOMPARE(h.field->Text(), QStringLiteral("big hello "));
        QCOMPARE(h.field->SelStart(), 0);   // the caret stays before the pasted text
        h.field->Event_EnableMenuItems();
        // Nothing is selected after the paste, so Copy is off, while Paste depends on the
        // clipboard and stays on.
        QVERIFY(!EditCopy()->Enabled());
        QVERIFY(EditPaste()->Enabled());
        h.field->SetSelLen(3);
        QVERIFY(h.field->EditClear_Action());
        QCOMPARE(h.field->Text(), QStringLiteral(" hello "));

        // Another control has the focus: the window's Edit commands leave the field alone.
        QLineEdit other(h.window.Content());
        // `other` is declared after the host, so it is destroyed first and the window does not try
        // to delete an object on the stack.
        other.show();
        other.setFocus();
        QTRY_VERIFY(!h.field->HasFocus());
        // A selection and a clipboard text are put in place, so each command would have something
        // to do. Only the missing focus can then explain that nothing happens.
        h.field->SetSelStart(0);
        h.field->SetSelLen(3);
        Clipboard::SetText(QStringLiteral("pasted"));
        h.clearEvents();
        QVERIFY(!h.field->EditPaste_Action());
        QVERIFY(!h.field->EditCut_Action());
        QVERIFY(!h.field->EditClear_Action());
        QCOMPARE(h.field->Text(), QStringLiteral(" hello "));
        QVERIFY(h.changed.isEmpty());
    }

    void caretBlinksOnlyWithTheFocus() {
        FieldHost h;
        QVERIFY(h.showFocused());
        QVERIFY(!h.field->CaretShown());   // hidden for the first 800 ms
        QTRY_VERIFY(h.field->CaretShown());
        h.window.Content()->setFocus();
        QVERIFY(!h.field->HasFocus());
        QVERIFY(!h.field->CaretShown());
        // Longer than the 800 ms after which a running timer would have shown the caret.
        QTest::qWait(1000);
        QVERIFY(!h.field->CaretShown());   // the timer stopped with the focus
        h.field->SetFocus();
        // A disabled field must give up the focus, or it would go on taking keys.
        h.field->SetEnabled(false);
        QVERIFY(!h.field->HasFocus());
    }

    void longTextScrollsOneCharacterPerKey() {
        FieldHost h;
        QVERIFY(h.showFocused());
        const int visible = h.field->MaxVisibleChars();
        // Needed below: the cancel icon takes three characters of the view, and a width of three
        // or less would leave none.
        QVERIFY(visible > 3);
        const QString text(visible + 10, QLatin1Char('a'));
        QTest::keyClicks(h.field, text);
        QCOMPARE(h.field->MaxVisibleChars(), visible - 3);   // the cancel icon takes three
        // BasePos is the first character shown. With visible + 10 characters typed and visible - 3
        // shown, it is 13, just enough to keep the end in view.
        QCOMPARE(h.field->BasePos(), int(text.size()) - h.field->MaxVisibleChars());
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(h.field, Qt::Key_Left);
        // Five steps back from the end are still inside the view, so it must not move.
        QCOMPARE(h.field->BasePos(), int(text.size()) - h.field->MaxVisibleChars());
        QTest::keyClick(h.field, Qt::Key_Up);   // caret to 0: the view moves one step
        QCOMPARE(h.field->BasePos(), int(text.size()) - h.field->MaxVisibleChars() - 1);
        // A replaced text is never shown from beyond its end.
        h.field->SetText(QStringLiteral("ibm"));
        QCOMPARE(h.field->BasePos(), 0);
    }

    // Letters of one, two, three and four UTF-16 units, wide ones and narrow ones, typed one key
    // each as an input method sends them (or a base letter and its marks as keys of their
    // own), more than the field holds; then the arrows and deletions. After every key the
    // field, as drawn, shows its caret beside its letter; a selection grown with Shift+Right
    // shows its end.
    void caretStaysInSight_data() {
        // `letter` is one letter as the user sees it, one to four units long, and `count` is large
        // enough to overflow the field. `keyPerUnit` sends the units as separate keys instead of
        // one.
        QTest::addColumn<QString>("letter");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("keyPerUnit");
        const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");
        QTest::newRow("emoji") << grin << 30 << false;
        QTest::newRow("emoji with a skin tone") << grin + QString::fromUtf8("\xF0\x9F\x8F\xBD") << 30 << false;
        QTest::newRow("emoji with its presentation") << QString("\u2764\uFE0F") << 30 << false;
        QTest::newRow("letter and mark") << QString("a\u0301") << 40 << false;
        QTest::newRow("letter and two marks, a key each") << QString("o\u0302\u0301") << 40 << true;
        QTest::newRow("plain letters") << QString("a") << 40 << false;
        QTest::newRow("wide letters") << QString("W") << 30 << false;
    }
    // Keeps its own model, the list of letters and the caret counted in letters, and changes it
    // alongside every key. caretOutOfSight then compares the model with what the field holds and
    // draws.
    void caretStaysInSight() {
        QFETCH(QString, letter);
        QFETCH(int, count);
        QFETCH(bool, keyPerUnit);
        FieldHost h;
        QVERIFY(h.showFocused());
        QStringList letters;
        int caret = 0;
        QString fault;   // the first step that loses sight of the caret
        const auto check = [&](const QString& step) {
            // Only the first fault is kept, since one slip usually spoils the steps after it too.
            // The run goes on and is judged once at the end.
            if (const QString f = caretOutOfSight(h.field, letters, caret); fault.isEmpty() && !f.isEmpty())
                fault = step + ": " + f;
        };
        const auto press = [&](Qt::Key key) { QTest::keyClick(h.field, key); };
        // Splitting at the empty string gives one string per UTF-16 unit. That would tear a
        // surrogate pair apart, so only the row made of a base letter and marks asks for it.
        const QStringList keys = keyPerUnit ? letter.split(QString(), Qt::SkipEmptyParts) : QStringList{letter};
        for (int i = 0; i < count; ++i) {
            for (const QString& k : keys) {
                // The key code is 0 and the letter travels only as the event's text.
                // QTest::keyClick could not send a letter of several units as one key.
                QKeyEvent down(QEvent::KeyPress, 0, Qt::NoModifier, k), up(QEvent::KeyRelease, 0, Qt::NoModifier, k);
                QApplication::sendEvent(h.field, &down);
                QApplication::sendEvent(h.field, &up);
            }
            letters << letter;
            ++caret;
            check(QString("typed letter %1").arg(caret));
        }
        for (int i = 1; i <= count; ++i) {
            press(Qt::Key_Left);
            --caret;
            check(QString("Left %1").arg(i));
        }
        // Half way back, so that letters remain on both sides: with 30 letters the caret is at 15,
        // and the eight Backspaces and eight Deletes below have enough to remove.
        for (int i = 1; i <= count / 2; ++i) {
            press(Qt::Key_Right);
            ++caret;
            check(QString("Right %1").arg(i));
        }
        for (int i = 1; i <= 8; ++i) {
            press(Qt::Key_Backspace);
            // Backspace takes the letter before the caret and moves the caret back by one; for
            // Delete below, the caret stays and the letter after it goes.
            letters.removeAt(--caret);
            check(QString("Backspace %1").arg(i));
        }
        for (int i = 1; i <= 8; ++i) {
            press(Qt::Key_Delete);
            letters.removeAt(caret);
            check(QString("Delete %1").arg(i));
        }
        while (caret < letters.size()) {
            press(Qt::Key_Right);
            ++caret;
            check(QString("Right to letter %1").arg(caret));
        }
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // Back to 0, so the selection grows from the first letter and its end has to pull the view
        // along.
        press(Qt::Key_Up);
        const QRect r = h.field->TextRect();
        const QRgb highlight = QApplication::palette().color(QPalette::Highlight).rgb();
        for (int i = 1; i < letters.size(); ++i) {
            QTest::keyClick(h.field, Qt::Key_Right, Qt::ShiftModifier);
            const QImage img = look(h.field).image;
            // Ends as the rightmost column with a highlighted pixel. If no selection is drawn it
            // stays -1 and fails the check below.
            int right = -1;
            for (int x = 0; x < img.width(); ++x)
                for (int y = r.top(); y <= r.bottom(); ++y)
                    if ((img.pixel(x, y) & 0xFFFFFF) == (highlight & 0xFFFFFF))
                        right = x;
            QVERIFY2(right > r.left() && right < r.right(), qPrintable(QString("Shift+Right %1: selection drawn to x %2").arg(i).arg(right)));
        }
    }

    // A click right of the letters shown, and a drag to there, put the caret and the selection's
    // end after the last letter shown, not on one beyond it; a recent search chosen from the
    // menu shows its end with the caret.
    void mouseAndMenuKeepTheCaretInSight() {
        FieldHost h;
        QVERIFY(h.showFocused());
        const QStringList narrow(60, QStringLiteral("i"));
        h.field->SetText(narrow.join(QString()));
        const QRect r = h.field->TextRect();
        h.click(QPoint(r.right() - 2, 15));
        // With letters of one unit each, this position is also a number of letters, so it can be
        // passed on as it is.
        const int clicked = h.field->SelStart();
        QString fault = caretOutOfSight(h.field, narrow, clicked);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QTest::mousePress(h.field, Qt::LeftButton, {}, QPoint(r.left() + 2, 15));
        QTest::mouseMove(h.field, QPoint(r.right() - 2, 15));
        QTest::mouseRelease(h.field, Qt::LeftButton, {}, QPoint(r.right() - 2, 15));
        QCOMPARE(h.field->SelStart(), 0);
        // The drag to the same x must end where the click put the caret, so click and drag share
        // one limit.
        QCOMPARE(h.field->SelLen(), clicked);

        MenuHook hook;
        const QStringList emoji(30, QString::fromUtf8("\xF0\x9F\x98\x80"));
        h.field->AddToHistory(emoji.join(QString()));
        hook.choose = emoji.join(QString());
        h.clickArrow();
        // The count is 30 letters, which caretOutOfSight turns into position 60. The text is wider
        // than the field, so the view has to scroll for the caret to be seen.
        fault = caretOutOfSight(h.field, emoji, int(emoji.size()));
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void dropReplacesTheText() {
        FieldHost h;
        QMimeData data;
        data.setText(QStringLiteral("AAPL"));
        // Called directly instead of staging a drag. The window is never shown, so a drop must
        // work without the focus.
        h.field->Event_DropObject(&data, Qt::CopyAction);
        QCOMPARE(h.field->Text(), QStringLiteral("AAPL"));
        QCOMPARE(h.changed, QStringList{QStringLiteral("AAPL")});
        // A holder that returns true has dealt with the drop itself, and the field then leaves its
        // text alone.
        h.field->DropObject = [](const QMimeData*) { return true; };
        data.setText(QStringLiteral("MSFT"));
        h.field->Event_DropObject(&data, Qt::CopyAction);
        QCOMPARE(h.field->Text(), QStringLiteral("AAPL"));
    }

    void picturesAreComposedOnceAndDrawn() {
        FieldHost a;
        FieldHost b;
        QVERIFY(SearchFieldSupportCore::Inited());
        // Two fields exist here, and earlier tests may have made more, yet the count is 1: the
        // pictures are shared by all fields in the process.
        QCOMPARE(SearchFieldSupportCore::InitCount(), 1);

        // Placeholder grey in an empty field; the text black once typed; the icon only then.
        a.field->SetPlaceHolder(QStringLiteral("Search"));
        // The smallest grey value in the rectangle, from 0 for black to 255 for white; both edges
        // of the rectangle are included.
        auto darkest = [](const QImage& img, const QRect& r) {
            int d = 255;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    d = qMin(d, qGray(img.pixel(x, y)));
            return d;
        };
        const QRect text = a.field->TextRect();
        // The icon's area: for a width of 175 it covers x 153 to 165 and y 9 to 21, directly right
        // of the text rectangle.
        const QRect icon(a.field->width() - 22, 9, 13, 13);
        QImage img = a.field->grab().toImage();
        // The limits before and after typing lie well apart, at least 0x60 against below 0x30 for
        // the text, so differences in font smoothing do not tip the result.
        QVERIFY(darkest(img, text) >= 0x60);
        QVERIFY(darkest(img, icon) > 0xC0);
        QVERIFY(a.showFocused());
        // Letters with thick upright strokes, so some pixels get the full text colour and not just
        // a smoothed grey.
        QTest::keyClicks(a.field, QStringLiteral("MMM"));
        img = a.field->grab().toImage();
        QVERIFY(darkest(img, text) < 0x30);
        QVERIFY(darkest(img, icon) < 0xA0);
    }
};

ARBELO_TEST(TestSearchFieldControl)
#include "tst_controls_searchfield.moc"

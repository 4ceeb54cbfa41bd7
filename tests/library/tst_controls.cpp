// The library window's own controls: the source list (rows, selection, scrolling,
// rename in place, the draggable edge, drops), the double-buffered canvas, the toolbar
// and the day counter. The search field has its own file.

#include "TestMain.h"
#include "framework/Dialogs.h"
#include "framework/Graphics.h"
#include "framework/Window.h"
#include "library/DayCounter.h"
#include "library/DoubleBufferCanvas.h"
#include "library/LibraryListbox.h"
#include "library/LibraryListboxList.h"
#include "library/LibraryToolbar.h"
#include "Waiting.h"

#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QtTest>

namespace {

// A window holding one source list set up as the library window sets it up.
struct ListHost {
    // Declared first, so it is built before the constructor hands its address to the list.
    Window window;
    // Set in the constructor body and never deleted by the host.
    LibraryListbox* list;
    // Counts calls of Change, so a test can tell a real move of the selection from a repeated one.
    int changes = 0;
    QVector<int> renamed;
    QVector<int> resized;
    // What the list passes on through KeyDown. The handler answers false after noting the key.
    QStringList keys;

    // The default height of 337 shows 17 whole rows, and many numbers in the tests rest on that.
    // The callbacks capture this, so a host must stay where it was built for as long as its list
    // can call back.
    explicit ListHost(int rows = 0, int height = 337, int width = 150) {
        list = new LibraryListbox(&window, QStringLiteral("libraryList"));
        list->SetBounds(0, 0, width, height);
        list->SetHeaderText(QStringLiteral("Source"));
        // The rename tests depend on this. With it off, a double click leaves the row's text
        // alone.
        list->SetInlineEditable(true);
        list->Change = [this] { ++changes; };
        list->RowTextChanged = [this](int row) { renamed << row; };
        list->Resized = [this](int d) { resized << d; };
        list->KeyDown = [this](const QString& k) {
            keys << k;
            return false;
        };
        list->Event_Open();
        for (int i = 0; i < rows; ++i)
            list->addRow(QStringLiteral("Row %1").arg(i));
        // The window is wider than the list, which leaves room to drag the list's right edge
        // outwards.
        window.SetSize(width + 200, height + 20);
    }
    // Returns false if the window does not become active. Tests that click, type or look at the
    // focus check the answer first, since keyboard focus needs an active window.
    bool showActive() {
        window.show();
        window.activateWindow();
        return arbelotest::waitActive(&window);
    }
    LibraryListboxList* canvas() const { return list->LibraryList(); }
    // Middle of row i as drawn, in the drawn list's coordinates, with nothing scrolled.
    QPoint rowPoint(int i) const { return QPoint(40, 15 + 2 + i * 18 + 9); }
    // Points are in the drawn list's coordinates, not the container's that RowAt takes. The drawn
    // y is one larger.
    void click(const QPoint& p) { QTest::mouseClick(canvas(), Qt::LeftButton, {}, p); }
    // Two ordinary clicks at one point. The list takes them as a double click because they come
    // quickly and close together, so the first selects the row and the second opens the rename
    // field.
    void doubleClick(const QPoint& p) {
        click(p);
        click(p);
    }
};

// A picture in one colour lets a single sampled pixel tell whether it was drawn.
QImage solid(int w, int h, QColor c) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(c);
    return img;
}

}  // namespace

// Every slot builds its own widgets, so tests do not lean on each other's rows or selection. What
// outlives a slot is the static SystemVersion hook, which cleanup sets again, and the dialog log,
// which dayCountMessage empties before using it. A slot whose name ends in _data supplies the
// table for the slot of the same name.
class TestControls : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this after each test function and each data row, so the version that
    // canvasBufferModes puts in cannot reach a later test.
    void cleanup() { SimpleDoubleBufferCanvas::SystemVersion = [] { return 0x1400; }; }

    // ---- source list: rows and selection

    void rowOperationsKeepIndexesSound() {
        ListHost h(3);
        QCOMPARE(h.list->LastIndex(), 2);
        h.list->insertRow(3, QStringLiteral("appended?"));   // ListCount is no place to insert
        QCOMPARE(h.list->ListCount(), 3);
        // The rows are now Row 0, inserted, Row 1, Row 2. LastIndex answers 1, the place of the
        // newest row, not 3, the end of the list.
        h.list->insertRow(1, QStringLiteral("inserted"));
        QCOMPARE(h.list->List(1), QStringLiteral("inserted"));
        QCOMPARE(h.list->LastIndex(), 1);
        h.list->SetRowTag(2, 7);
        QCOMPARE(h.list->rowTag(2).toInt(), 7);
        // An index out of range gives an invalid variant, which also reads as an empty string.
        // List likewise answers with an empty string for a bad index.
        QVERIFY(!h.list->rowTag(9).isValid());
        QCOMPARE(h.list->rowTag(9).toString(), QString());
        QCOMPARE(h.list->List(-1), QString());
        h.list->SetList(9, QStringLiteral("nowhere"));   // ignored
        // This row gets index 4 as the fifth one. Removing it leaves four rows and brings
        // LastIndex back to 3.
        h.list->addRow(QStringLiteral("last"));
        h.list->removeRow(4);
        QCOMPARE(h.list->LastIndex(), 3);
        h.list->deleteAllRows();
        // With no rows left, -1 stands for no row, as it does for SelectedIndex.
        QCOMPARE(h.list->LastIndex(), -1);
        QCOMPARE(h.list->ListCount(), 0);
    }

    void selectionRaisesChangeOnlyWhenItMoves() {
        // Starts with nothing selected, so choosing row 2 is the first move and the count goes to
        // 1.
        ListHost h(5);
        h.list->SetSelectedIndex(2);
        QCOMPARE(h.changes, 1);
        h.list->SetSelectedIndex(2);
        QCOMPARE(h.changes, 1);
        QVERIFY(h.canvas()->Row(2)->selected);
        // Index 9 of 5 rows is stored as -1, not clamped to row 4. That differs from the old value
        // 2, so Change is raised once more.
        h.list->SetSelectedIndex(9);   // beyond the rows: no row
        QCOMPARE(h.list->SelectedIndex(), -1);
        QCOMPARE(h.changes, 2);
        QVERIFY(!h.canvas()->Row(2)->selected);
        // This also comes down to -1. The comparison is with the stored value and not with the
        // number passed in, so nothing is raised.
        h.list->SetSelectedIndex(-5);   // already none
        QCOMPARE(h.changes, 2);

        // A rebuild keeps the number, draws nothing selected and raises nothing.
        h.list->SetSelectedIndex(1);
        // Read after the selection has raised its own Change, so the comparison further down
        // counts just what the rebuild does.
        const int before = h.changes;
        h.list->deleteAllRows();
        for (int i = 0; i < 3; ++i)
            h.list->addRow(QStringLiteral("again %1").arg(i));
        QCOMPARE(h.list->SelectedIndex(), 1);
        QCOMPARE(h.changes, before);
        QVERIFY(!h.canvas()->Row(1)->selected);
    }

    // The numbers fit a room for rows of the height less 15, with rows 18 high. At 337 that is
    // 322, which holds 17 whole rows (306) but not 18 (324). At 339 it is exactly 324, so 18 rows
    // need no bar. The maximum is the number of rows that do not fit: 18 - 17 = 1 and 40 - 17 =
    // 23.
    void scrollBarFollowsTheRows_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("maximum");
        QTest::newRow("17 rows fit") << 337 << 17 << false << 0;
        QTest::newRow("18 rows") << 337 << 18 << true << 1;
        QTest::newRow("40 rows") << 337 << 40 << true << 23;
        QTest::newRow("exactly the room") << 339 << 18 << false << 0;
        QTest::newRow("empty") << 337 << 0 << false << 0;
    }
    void scrollBarFollowsTheRows() {
        QFETCH(int, height);
        QFETCH(int, rows);
        QFETCH(bool, visible);
        QFETCH(int, maximum);
        ListHost h(rows, height);
        // The window is never shown here, so isVisible would be false in every case. isVisibleTo
        // asks whether the bar would show if the list did.
        QCOMPARE(h.list->ListScrollBar()->isVisibleTo(h.list), visible);
        QCOMPARE(h.list->ListScrollBar()->maximum(), maximum);
    }

    void selectingScrollsTheRowIntoViewAndRemovalResets() {
        ListHost h(40);
        QScrollBar* sb = h.list->ListScrollBar();
        // The scroll value is the index of the first row shown. For row 30 to be the last of 17,
        // the first must be 30 - 17 + 1 = 14.
        h.list->SetSelectedIndex(30);   // 17 rows fit: it becomes the last one shown
        QCOMPARE(sb->value(), 14);
        // Row 3 lies above the first row shown, so it becomes the top one. The list scrolls no
        // further than it must in either direction.
        h.list->SetSelectedIndex(3);
        QCOMPARE(sb->value(), 3);
        // Removes from the end until 10 rows are left, which fit without a bar. The value must
        // then return to 0, or the top rows would stay out of sight with no bar to bring them
        // back.
        while (h.list->ListCount() > 10)
            h.list->removeRow(h.list->ListCount() - 1);
        QVERIFY(!sb->isVisibleTo(h.list));
        QCOMPARE(sb->value(), 0);
    }

    // ---- source list: mouse and keys

    void clicksSelectTheRowWhereItIsDrawn_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("selected");
        // Rows start at y 17 and are 18 high, so row 2 covers 53 to 70. This case and the next two
        // press its middle, first and last pixel, where an error of one pixel would pick a
        // neighbour.
        QTest::newRow("middle of row 2") << QPoint(40, 17 + 2 * 18 + 9) << 2;
        QTest::newRow("top pixel of row 2") << QPoint(40, 17 + 2 * 18) << 2;
        QTest::newRow("bottom pixel of row 2") << QPoint(40, 17 + 3 * 18 - 1) << 2;
        // y 16 lies between the header and the first row's top at 17, and it counts as row 0.
        QTest::newRow("just below the header") << QPoint(40, 16) << 0;
        QTest::newRow("header") << QPoint(40, 8) << -1;
        // Two pixels inside the width of 150. A press this close to the edge belongs to resizing,
        // so it selects nothing although its y is that of row 0.
        QTest::newRow("right edge") << QPoint(148, 17 + 9) << -1;
        // Five rows end at 17 + 90 = 107, and this point is at 111.
        QTest::newRow("below the rows") << QPoint(40, 17 + 5 * 18 + 4) << -1;
    }
    void clicksSelectTheRowWhereItIsDrawn() {
        QFETCH(QPoint, at);
        QFETCH(int, selected);
        ListHost h(5);
        QVERIFY(h.showActive());
        h.click(at);
        QCOMPARE(h.list->SelectedIndex(), selected);
        // The list starts at -1, so a press that hits no row leaves the selection where it was and
        // raises nothing.
        QCOMPARE(h.changes, selected >= 0 ? 1 : 0);
        // Looked at before the second click, because a quick second click on a row can open the
        // rename field, which takes the focus for itself.
        QVERIFY(h.canvas()->hasFocus());   // every press takes the focus
        h.click(at);   // the same row again raises nothing
        QCOMPARE(h.changes, selected >= 0 ? 1 : 0);
    }

    void clicksOnAScrolledListAndRowAt() {
        ListHost h(40);
        QVERIFY(h.showActive());
        // With the value at 5, the row drawn at the top is row 5, and a click adds the scroll
        // value to the drawn position.
        h.list->ListScrollBar()->setValue(5);
        h.click(h.rowPoint(0));
        QCOMPARE(h.list->SelectedIndex(), 5);
        // RowAt takes the container's coordinates (the list stands one pixel higher).
        QCOMPARE(h.list->RowAt(40, h.rowPoint(2).y() - 1), 7);
        QCOMPARE(h.list->RowAt(40, 5), -1);   // heading
        // The maximum is 23, so the last of the 17 drawn places, number 16, holds row 16 + 23 =
        // 39, the final one.
        h.list->ListScrollBar()->setValue(h.list->ListScrollBar()->maximum());
        QCOMPARE(h.list->RowAt(40, h.rowPoint(16).y() - 1), 39);
        ListHost few(3);
        QCOMPARE(few.list->RowAt(40, few.rowPoint(4).y() - 1), -1);   // below the rows
    }

    void arrowKeysClampAndOtherKeysGoToTheHolder() {
        ListHost h(3);
        QVERIFY(h.showActive());
        h.list->SetFocus();
        QTest::keyClick(h.canvas(), Qt::Key_Down);   // nothing selected: the first row
        QCOMPARE(h.list->SelectedIndex(), 0);
        // Already on the first row, so the selection stays at 0 and Change stays at one call.
        QTest::keyClick(h.canvas(), Qt::Key_Up);
        QCOMPARE(h.changes, 1);
        QTest::keyClick(h.canvas(), Qt::Key_Down);
        QTest::keyClick(h.canvas(), Qt::Key_Down);
        // The third Down finds the last row selected and moves nothing. The changes are -1 to 0, 0
        // to 1 and 1 to 2, three in all.
        QTest::keyClick(h.canvas(), Qt::Key_Down);
        QCOMPARE(h.list->SelectedIndex(), 2);
        QCOMPARE(h.changes, 3);
        QTest::keyClick(h.canvas(), Qt::Key_Backspace);
        // Comparing the whole list also shows that the five arrow presses were kept by the list
        // and not passed to the holder.
        QCOMPARE(h.keys, QStringList{QStringLiteral("\b")});
    }

    void wheelScrollsOnlyWithTheScrollBar() {
        ListHost h(40);
        QVERIFY(h.showActive());
        // Qt reports one wheel notch as 120, negative towards the user. So -240 is two notches,
        // and the list moves one row for each.
        QWheelEvent down(QPointF(40, 60), h.canvas()->mapToGlobal(QPointF(40, 60)), QPoint(), QPoint(0, -240),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(h.canvas(), &down);
        QCOMPARE(h.list->ListScrollBar()->value(), 2);
        ListHost few(3);
        // Called directly to see the return value. Three rows fit, so there is nothing to scroll
        // and the wheel is left unused.
        QVERIFY(!few.canvas()->Event_MouseWheel(40, 60, 0, 2));
        QCOMPARE(few.list->ListScrollBar()->value(), 0);
    }

    // ---- source list: rename in place

    void renameCommitsOnceAndStoresCaseChanges_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("how");   // 0 Return, 1 Enter, 2 click elsewhere in the list
        QTest::addColumn<bool>("raised");
        QTest::newRow("new name, Return") << QStringLiteral("Growth") << 0 << true;
        QTest::newRow("new name, Enter") << QStringLiteral("Growth") << 1 << true;
        QTest::newRow("new name, click away") << QStringLiteral("Growth") << 2 << true;
        // Nothing is raised here, yet the row must still get its text back, since it reads as
        // empty while the field is open.
        QTest::newRow("same name") << QStringLiteral("Row 1") << 0 << false;
        // The old and new names are compared with regard to case, so Row 1 to ROW 1 counts as a
        // rename.
        QTest::newRow("case only") << QStringLiteral("ROW 1") << 0 << true;
    }
    void renameCommitsOnceAndStoresCaseChanges() {
        QFETCH(QString, typed);
        QFETCH(int, how);
        QFETCH(bool, raised);
        ListHost h(3);
        QVERIFY(h.showActive());
        h.doubleClick(h.rowPoint(1));
        // The same field object is looked at again after the commit, so ending an edit hides the
        // field and does not delete it.
        QLineEdit* field = h.list->rowEditField();
        QVERIFY(h.list->IsEditing());
        QVERIFY(field->isVisible());
        QVERIFY(field->hasFocus());
        QCOMPARE(field->selectedText(), QStringLiteral("Row 1"));
        QCOMPARE(h.list->List(1), QString());   // the field stands over the row's text
        QTest::keyClicks(field, typed);   // replaces the selected text
        if (how == 0)
            QTest::keyClick(field, Qt::Key_Return);
        else if (how == 1)
            QTest::keyClick(field, Qt::Key_Enter);
        else
            h.click(h.rowPoint(2));
        // All three ways of committing must finish the edit at once, without waiting for a later
        // event.
        QVERIFY(!field->isVisible());
        QCOMPARE(h.list->List(1), typed);
        QCOMPARE(h.renamed, raised ? QVector<int>{1} : QVector<int>{});
        // Whatever happens to the focus afterwards, the edit is over.
        h.list->SetFocus();
        // Moves the focus once more. A commit tied to losing the focus must not run again after
        // Return or a click has already committed, or the holder would hear of one rename twice.
        h.window.Content()->setFocus();
        QCOMPARE(h.renamed.size(), raised ? 1 : 0);
    }

    void escapePutsTheNameBack() {
        ListHost h(3);
        QVERIFY(h.showActive());
        h.doubleClick(h.rowPoint(0));
        QTest::keyClicks(h.list->rowEditField(), QStringLiteral("Other"));
        QTest::keyClick(h.list->rowEditField(), Qt::Key_Escape);
        // A click elsewhere commits an open edit, so this would bring out an edit that Escape had
        // hidden but not dropped.
        h.click(h.rowPoint(2));
        QCOMPARE(h.list->List(0), QStringLiteral("Row 0"));
        QVERIFY(h.renamed.isEmpty());
    }

    void scrollingCommitsAnOpenEdit() {
        ListHost h(40);
        QVERIFY(h.showActive());
        h.doubleClick(h.rowPoint(3));
        QVERIFY(h.list->IsEditing());
        QTest::keyClicks(h.list->rowEditField(), QStringLiteral("Income"));
        QWheelEvent down(QPointF(40, 200), h.canvas()->mapToGlobal(QPointF(40, 200)), QPoint(), QPoint(0, -120),
                         Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // One notch moves the rows by one, which would leave the field standing over the wrong
        // row. The edit is therefore committed as part of scrolling, and to row 3, where it began.
        QApplication::sendEvent(h.canvas(), &down);
        QVERIFY(!h.list->IsEditing());
        QCOMPARE(h.list->List(3), QStringLiteral("Income"));
        QCOMPARE(h.renamed, QVector<int>{3});
    }

    void renameNeedsInlineEditableAndAQuickSecondClick() {
        ListHost h(3);
        QVERIFY(h.showActive());
        h.list->SetInlineEditable(false);
        // With renaming off the second click must not empty the row's text either, as opening the
        // field would.
        h.doubleClick(h.rowPoint(1));
        QVERIFY(!h.list->IsEditing());
        QCOMPARE(h.list->List(1), QStringLiteral("Row 1"));
        h.list->SetInlineEditable(true);
        h.click(h.rowPoint(2));
        // Waits past the system's double click time, with 100 ms to spare. The second click on row
        // 2 then counts as a new single click, though the row is already selected.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        h.click(h.rowPoint(2));
        QVERIFY(!h.list->IsEditing());
        h.click(h.rowPoint(0));
        h.click(h.rowPoint(0) + QPoint(6, 0));   // six pixels apart is no double click
        QVERIFY(!h.list->IsEditing());
    }

    void editFieldGeometryAndRebuildDuringAnEdit() {
        // The narrow width of 125 leaves the field little room, so the limit on its growth is easy
        // to reach.
        ListHost h(3, 337, 125);
        QVERIFY(h.showActive());
        // The picture moves the row's text to the right, and with it the left end of the field.
        h.list->SetRowPicture(1, solid(16, 16, Qt::red));
        h.doubleClick(h.rowPoint(1));
        QLineEdit* field = h.list->rowEditField();
        QCOMPARE(field->x(), 24);
        // Sixty wide letters need far more than the room there is, which is 125 - 24 - 4 = 97
        // pixels.
        QTest::keyClicks(field, QString(60, QLatin1Char('W')));
        QCOMPARE(field->width(), 125 - 24 - 4);   // grows with the text up to the room there is
        // Rows rebuilt under the open field: the old row is gone, nothing is written.
        h.list->deleteAllRows();
        h.list->addRow(QStringLiteral("fresh"));
        QVERIFY(!field->isVisible());
        // This would commit an edit that was still alive. Row 1 was being edited and just row 0
        // exists now, so keeping the old index would point past the end.
        h.click(h.rowPoint(0));
        QCOMPARE(h.list->List(0), QStringLiteral("fresh"));
        QVERIFY(h.renamed.isEmpty());
    }

    // ---- source list: the draggable edge

    void edgeDragResizesAndReports() {
        ListHost h(3);
        QVERIFY(h.showActive());
        LibraryListboxList* c = h.canvas();
        const int W = h.list->Width();
        // Three pixels inside the right edge is within the strip that starts a resize. The width
        // follows the distance from the press: from W - 3 to W + 7 is 10.
        QTest::mousePress(c, Qt::LeftButton, {}, QPoint(W - 3, 100));
        QTest::mouseMove(c, QPoint(W + 7, 100));
        QCOMPARE(h.list->Width(), W + 10);
        QCOMPARE(h.resized, QVector<int>{10});
        QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(W + 7, 100));
        // Letting go reports 0, which tells the holder that the drag has ended.
        QCOMPARE(h.resized, (QVector<int>{10, 0}));
        QCOMPARE(h.list->SelectedIndex(), -1);

        // The grip at the header's right end works the same; without Resizeable nothing does.
        h.resized.clear();
        const int W2 = h.list->Width();
        // Ten pixels in from the edge, at the height of the header. Moving five to the left takes
        // five off the width.
        QTest::mousePress(c, Qt::LeftButton, {}, QPoint(W2 - 10, 8));
        QTest::mouseMove(c, QPoint(W2 - 15, 8));
        QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(W2 - 15, 8));
        QCOMPARE(h.list->Width(), W2 - 5);
        h.list->SetResizeable(false);
        h.resized.clear();
        // The list is now W2 - 5 wide, so this press is two pixels inside the edge, where a drag
        // would start if resizing were on.
        QTest::mousePress(c, Qt::LeftButton, {}, QPoint(W2 - 7, 100));
        QTest::mouseMove(c, QPoint(W2 + 20, 100));
        QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(W2 + 20, 100));
        QVERIFY(h.resized.isEmpty());
        QCOMPARE(h.list->Width(), W2 - 5);
    }

    // ---- source list: drops

    void dropsReportThePointerAndCanBeRefused() {
        ListHost h(5);
        // Moving the list down from the top makes its own coordinates differ from its parent's,
        // which the MouseY check below needs.
        h.list->SetTop(40);
        // Without this the list has not been told to take text, which is what the events below
        // carry.
        h.list->AcceptTextDrop();
        QString dropped;
        h.list->DropObject = [&](const QMimeData* item, int) { dropped = item->text(); };
        bool refuse = false;
        // Returning true refuses the drag. It reads the variable by reference, so the test can
        // change the answer between two moves.
        h.list->DragOver = [&](int, int, const QMimeData*, int) { return refuse; };
        QMimeData data;
        data.setText(QStringLiteral("42"));
        QDragEnterEvent enter(QPoint(30, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(h.list, &enter);
        QVERIFY(enter.isAccepted());
        QDragMoveEvent move(QPoint(30, 60), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(h.list, &move);
        QVERIFY(move.isAccepted());
        refuse = true;
        // A new event, because the first one already carries its accepted mark.
        QDragMoveEvent refused(QPoint(30, 60), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(h.list, &refused);
        QVERIFY(!refused.isAccepted());
        QDropEvent drop(QPointF(30, 61), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(h.list, &drop);
        QCOMPARE(dropped, QStringLiteral("42"));
        // MouseY is in the parent's coordinates: the drop at 61 plus the list's top at 40 gives
        // 101.
        QCOMPARE(h.list->MouseY(), 40 + 61);
        // Taking the top off again gives the 61 that RowAt expects. That is 62 in the drawn list,
        // and row 2 covers 53 to 70.
        QCOMPARE(h.list->RowAt(30, h.list->MouseY() - h.list->Top()), 2);
    }

    // ---- source list: rows' buttons

    void rowLaysOutPictureTextAndButton_data() {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<bool>("button");
        QTest::addColumn<int>("textLeft");
        QTest::addColumn<int>("textRightLimit");
        QTest::newRow("text only") << false << false << 6 << 150 - 6;
        // The text starts after the left margin of 6, the picture's 16 and a gap of 4.
        QTest::newRow("picture") << true << false << 26 << 150 - 6;
        // The right limit is 16 lower even though the button is not drawn, so the text does not
        // shift or get cut differently when the row is selected.
        QTest::newRow("hidden button still reserves its width") << false << true << 6 << 150 - 6 - 16;
    }
    void rowLaysOutPictureTextAndButton() {
        QFETCH(bool, picture);
        QFETCH(bool, button);
        QFETCH(int, textLeft);
        QFETCH(int, textRightLimit);
        // Forty wide letters overrun the strip in every case, so the right limit is really put to
        // use.
        LibraryListboxRow row(QString(40, QLatin1Char('W')));
        if (picture)
            row.rowPicture = solid(16, 16, Qt::red);
        if (button)
            row.button = std::make_shared<LibraryListboxRowButton>(solid(16, 16, Qt::blue), solid(16, 16, Qt::black),
                                                                   solid(16, 16, Qt::black), solid(16, 16, Qt::black));
        QImage strip(150, 18, QImage::Format_ARGB32);
        strip.fill(Qt::white);
        {
            // The inner block ends the painter before the pixels are read.
            QPainter p(&strip);
            Graphics g(&p, 150, 18);
            g.SetTextFont(QStringLiteral("SmallSystem"));
            row.Paint(g);
        }
        // Starting values outside the strip make the checks fail if no dark pixel is found, since
        // 150 is nowhere near 6 or 26.
        int left = 150, right = -1;
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 150; ++x) {
                const QColor c = strip.pixelColor(x, y);
                // All three parts must be dark, so black text counts while the red picture and the
                // blue button do not.
                if (c.red() < 128 && c.green() < 128 && c.blue() < 128) {
                    left = qMin(left, x);
                    right = qMax(right, x);
                }
            }
        // One pixel of leeway, because a letter's ink need not start exactly at its origin.
        QVERIFY2(qAbs(left - textLeft) <= 1, qPrintable(QString::number(left)));
        // The text must stop before the limit but within 20 pixels of it. For plain text that
        // means the last dark column lies between 125 and 143, so cutting it far too early fails
        // as well.
        QVERIFY2(right < textRightLimit && right > textRightLimit - 20, qPrintable(QString::number(right)));
        if (picture)
            QCOMPARE(strip.pixelColor(6, 1), QColor(Qt::red));
        // The button would stand 5 pixels in from the right and is 16 wide, so 150 - 5 - 8 = 137
        // is its middle column.
        QCOMPARE(strip.pixelColor(150 - 5 - 8, 9), QColor(Qt::white));   // an unselected row hides its button
    }

    void rowButtonStates() {
        const QImage img = solid(16, 16, Qt::blue);
        const QImage black = solid(16, 16, Qt::black);
        LibraryListboxRowButton b(img, black, black, black);
        QVERIFY(b.mouseDown(16, 16));   // both edges count
        QVERIFY(!b.mouseDown(17, 16));
        QVERIFY(b.mouseDown(5, 5));
        QVERIFY(b.mouseMove(5, 5));     // over it
        // Leaving answers true because the look has to change. The second move outside, two lines
        // on, changes nothing and answers false.
        QVERIFY(b.mouseMove(-1, -1));   // left: back to normal, pressed look gone
        QVERIFY(!b.Clicked());
        QVERIFY(!b.mouseMove(-1, -1));
        QVERIFY(!b.mouseUp(30, 30));    // released away from it
        b.visible = false;
        // The point is inside the button, so being invisible is what makes it ignore the release.
        QVERIFY(!b.mouseUp(5, 5));

        // A press dragged off and back on still clicks.
        LibraryListboxRow row(QStringLiteral("r"));
        row.button = std::make_shared<LibraryListboxRowButton>(img, black, black, black);
        // The row has not been painted, so its button still stands at the row's own origin and (3,
        // 3) lies on it.
        QVERIFY(row.MouseMove(3, 3));   // the pointer comes over it first
        QVERIFY(row.MouseDown(3, 3));
        // Unlike mouseMove, a drag off the button keeps the press in mind. 40 is beyond the 16
        // pixel picture, so the look changes once, and at 41 there is nothing new to report.
        QVERIFY(row.MouseDrag(40, 3));
        QVERIFY(!row.MouseDrag(41, 3));
        QVERIFY(row.MouseDrag(4, 4));
        QVERIFY(row.button->Clicked());
        // True means the release completes the click, which is what the list turns into
        // RowButtonAction.
        QVERIFY(row.MouseUp(4, 4));
    }

    void rowButtonClickThroughTheList() {
        ListHost h(3);
        QVERIFY(h.showActive());
        QVector<int> actions;
        h.list->RowButtonAction = [&](int r) { actions << r; };
        const QImage black = solid(16, 16, Qt::black);
        for (int i = 0; i < 3; ++i)
            h.list->SetRowButton(i, std::make_shared<LibraryListboxRowButton>(solid(16, 16, Qt::blue), black, black, black));
        h.list->SetSelectedIndex(1);
        // Repaint draws at once, unlike update, so the button has its place before the click
        // arrives.
        h.canvas()->repaint();   // painting places the buttons
        // The button's left is 150 - 16 - 5 = 129, and 8 more is its middle.
        const int bx = 150 - 16 - 5 + 8;
        // On an unselected row whose button is hidden, the press selects the row.
        h.click(QPoint(bx, h.rowPoint(2).y()));
        QCOMPARE(h.list->SelectedIndex(), 2);
        QVERIFY(actions.isEmpty());
        // Row 2 is now selected, and this paint shows and places its button. The same click then
        // reaches the button and not just the row.
        h.canvas()->repaint();
        h.click(QPoint(bx, h.rowPoint(2).y()));
        QCOMPARE(actions, QVector<int>{2});
        QTest::mousePress(h.canvas(), Qt::LeftButton, {}, QPoint(bx, h.rowPoint(2).y()));
        // Released at x 20, away from the button, so the press is dropped and no second action is
        // added.
        QTest::mouseRelease(h.canvas(), Qt::LeftButton, {}, QPoint(20, h.rowPoint(2).y()));
        QCOMPARE(actions, QVector<int>{2});
    }

    // ---- source list: painting

    void paintsActiveAndInactiveLooks() {
        ListHost h(3);
        h.list->SetRowPicture(0, solid(16, 16, Qt::red));
        h.list->SetSelectedIndex(1);
        const int rowTop = 17 + 18;   // row 1 in the drawn list
        // The window is never shown, so the look is set by hand and does not depend on activation.
        h.canvas()->SetActiveLook(true);
        QImage img = h.canvas()->grab().toImage();
        QCOMPARE(img.pixelColor(0, 0), QColor(Qt::black));                       // frame
        QCOMPARE(img.pixelColor(60, 16), QColor(0x66, 0x66, 0x66));              // below the header
        // Three rows end at y 71, and this samples 20 pixels below them.
        QCOMPARE(img.pixelColor(2, 17 + 3 * 18 + 20), QColor(0xE7, 0xED, 0xF6));  // empty area
        QCOMPARE(img.pixelColor(6 + 8, 17 + 9), QColor(Qt::red));                 // row picture
        // x 3 lies left of the text, which starts at 6, so no letter can disturb the sample.
        QCOMPARE(img.pixelColor(3, rowTop), QColor(0x0F, 0x91, 0xE0));           // selection's top line
        const QColor mid = img.pixelColor(3, rowTop + 9);
        // The middle of the active selection is held just to a range of blue, while the inactive
        // one below must match a single colour exactly.
        QVERIFY(mid.blue() > 200 && mid.red() < 80);
        h.canvas()->SetActiveLook(false);
        img = h.canvas()->grab().toImage();
        QCOMPARE(img.pixelColor(3, rowTop + 9), QColor(0xA4, 0xB4, 0xCB));
    }

    void windowActivationSwitchesTheLook() {
        ListHost h(2);
        QVERIFY(h.showActive());
        QVERIFY(h.canvas()->ActiveLook());
        Window other;
        other.show();
        other.activateWindow();
        QVERIFY(arbelotest::waitActive(&other));
        // The list may hear of the change slightly after the other window is active, so the check
        // is repeated while events run.
        QTRY_VERIFY(!h.canvas()->ActiveLook());
    }

    // ---- double-buffered canvas

    void canvasBufferModes_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<bool>("buffered");
        QTest::addColumn<QStringList>("firstPaint");
        // The order matters: the holder hears of the coming change before the buffer gets its new
        // size, and is asked to paint last. Without a buffer the first call is left out.
        QTest::newRow("old system") << 0x0922 << true
                                    << QStringList{QStringLiteral("about"), QStringLiteral("size"), QStringLiteral("paint")};
        QTest::newRow("current system") << 0x1039 << false << QStringList{QStringLiteral("size"), QStringLiteral("paint")};
        // Zero, when the system gives no version, is lower than 0x0922 but must not be taken for
        // an old system.
        QTest::newRow("no answer") << 0 << false << QStringList{QStringLiteral("size"), QStringLiteral("paint")};
    }
    void canvasBufferModes() {
        QFETCH(int, version);
        QFETCH(bool, buffered);
        QFETCH(QStringList, firstPaint);
        // Put in place before the canvas is made and opened, so that the choice of mode sees it.
        // The lambda holds its own copy of the version.
        SimpleDoubleBufferCanvas::SystemVersion = [version] { return version; };
        SimpleDoubleBufferCanvas c;
        c.resize(40, 30);
        QStringList events;
        c.AboutToUpdateBufferSize = [&] { events << QStringLiteral("about"); };
        c.BufferSizeChanged = [&] { events << QStringLiteral("size"); };
        c.Paint = [&](Graphics& g) {
            events << QStringLiteral("paint");
            g.SetForeColor(quint32(0x00FF00));
            g.FillRect(0, 0, 10, 10);
        };
        c.Event_Open();
        QCOMPARE(c.DoubleBuffered(), buffered);
        QImage img = c.grab().toImage();
        QCOMPARE(events, firstPaint);
        QCOMPARE(img.pixelColor(5, 5), QColor(0, 255, 0));
        // A second paint at the same size must raise no size event, or a holder that rebuilds its
        // content there would do so on every paint.
        events.clear();
        c.grab();
        QCOMPARE(events, QStringList{QStringLiteral("paint")});
        c.resize(50, 30);
        c.grab();
        // One change of size gives one event, although both the resize and the paint after it pass
        // through the canvas.
        QCOMPARE(events.count(QStringLiteral("size")), 1);
        QCOMPARE(c.BackBuffer().isNull(), !buffered);
        // The buffer follows the canvas from 40 to 50 wide and is not kept at its first size.
        if (buffered)
            QCOMPARE(c.BackBuffer().size(), QSize(50, 30));
    }

    // ---- toolbar

    void toolbarItems() {
        Window w;
        auto* tb = new LibraryToolbar(&w, QStringLiteral("LibraryToolbar1"));
        // One expected item. The separator flag also decides the icon check, since separators have
        // none and the other items must have one.
        struct Expect {
            const char* name;
            const char* caption;
            bool separator, enabled;
        };
        // The order is part of what is checked, because items are reached by position. Separators
        // count as items and as enabled, and take up places 4, 6 and 10.
        const Expect items[] = {
            {"NewPortfolio", "New Portfolio", false, true}, {"Investment", "New Invest", false, true},
            {"DeletePortfolio", "Delete Portfolio", false, false}, {"DeleteInvestments", "Delete Invest", false, false},
            {"Separator1", "", true, true}, {"DeleteStock", "Delete Stock", false, false},
            {"ToolItem4", "Untitled", true, true}, {"Analysis", "Analysis", false, true},
            {"CAR", "Comparison", false, true}, {"PAR", "PAR", false, true},
            {"ToolItem1", "Untitled", true, true}, {"Quotes", "Update $", false, false},
            {"UpdateData", "Update Data", false, false}, {"Web", "Web", false, true},
            {"News", "Zacks News", false, true},
        };
        QCOMPARE(tb->Count(), 15);
        for (int i = 0; i < 15; ++i) {
            ToolItem* it = tb->Item(i);
            QCOMPARE(it->Name(), QString::fromLatin1(items[i].name));
            QCOMPARE(it->Caption(), QString::fromLatin1(items[i].caption));
            QCOMPARE(it->ItemStyle() == ToolItem::Separator, items[i].separator);
            QCOMPARE(it->Enabled(), items[i].enabled);
            QCOMPARE(it->action()->icon().isNull(), items[i].separator);
        }
        // The named members must be the very objects at these positions, as code may use either
        // way to reach an item.
        QCOMPARE(tb->Item(5), tb->DeleteStock);
        QCOMPARE(tb->Item(12), tb->UpdateData);

        QStringList pressed;
        tb->Action = [&](ToolItem* it) { pressed << it->Name(); };
        tb->Press(QStringLiteral("Analysis"));
        tb->Press(QStringLiteral("DeleteStock"));   // disabled: nothing
        // Enabling the item through its position makes the same press by name work, so the earlier
        // silence came from its disabled state.
        tb->Item(5)->SetEnabled(true);
        tb->Press(QStringLiteral("DeleteStock"));
        tb->Press(QStringLiteral("ToolItem1"));     // a separator is no button
        QCOMPARE(pressed, (QStringList{QStringLiteral("Analysis"), QStringLiteral("DeleteStock")}));
        int opened = 0;
        tb->Open = [&] { ++opened; };
        tb->Event_Open();
        // Opening twice raises Open once, so a holder's setup there does not run again.
        tb->Event_Open();
        QCOMPARE(opened, 1);
    }

    // ---- day counter

    void dayCounts_data() {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("work");
        // UTC has no change of clocks, so every day is 24 hours long and the elapsed times below
        // come out exact.
        const QDateTime fri(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC);   // a Friday
        const QDateTime mon(QDate(2024, 3, 4), QTime(12, 0), Qt::UTC);
        QTest::newRow("same moment") << fri << fri << 0 << 0;
        QTest::newRow("23 hours") << QDateTime(QDate(2024, 3, 1), QTime(9, 0), Qt::UTC)
                                  << QDateTime(QDate(2024, 3, 2), QTime(8, 0), Qt::UTC)
                                  << 0 << 0;
        // Three days pass, but two of them are the weekend.
        QTest::newRow("Friday to Monday") << fri << mon << 3 << 1;
        QTest::newRow("two weeks") << mon << mon.addDays(14) << 14 << 10;
        // 60 hours is two and a half days, and the part day is dropped.
        QTest::newRow("two and a half days") << mon << mon.addSecs(60 * 60 * 60) << 2 << 2;
        // 36 hours back is -1.5 days, which is cut towards zero to -1 and not rounded down to -2.
        // A span that runs backwards has no workdays.
        QTest::newRow("a day and a half back") << mon << mon.addSecs(-36 * 3600) << -1 << 0;
        // 120 days are 17 whole weeks and one day, so 17 * 5 + 1 = 86. One more day is a weekday
        // too, which gives 87 in the next row.
        QTest::newRow("120 days") << mon << mon.addDays(120) << 120 << 86;
        QTest::newRow("121 days") << mon << mon.addDays(121) << 121 << 87;
    }
    void dayCountMessage() {
        cDateCount c;
        c.startDate = QDateTime(QDate(2024, 3, 1), QTime(18, 0));
        c.endDate = QDateTime(QDate(2024, 3, 4), QTime(6, 0));
        // Throws away messages left by earlier tests, so the count of one below belongs to DoDate.
        TakeDialogLog();
        // From Friday 18:00 to Monday 6:00 is 60 hours, which by elapsed time would be 2 days. The
        // message must say 3.
        c.DoDate();
        const QStringList log = TakeDialogLog();
        QCOMPARE(log.size(), 1);
        // Whole calendar days, whatever the times of day.
        QVERIFY2(log.first().contains(QStringLiteral(" is 3. The number of workdays in between is 1 and")),
                 qPrintable(log.first()));
        QVERIFY(log.first().contains(QStringLiteral("Mar 1, 2024")));
    }

    // Compares the two counts directly, without the message. Here the times of day do matter: 23
    // hours across midnight is 0 days.
    void dayCounts() {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(int, total);
        QFETCH(int, work);
        cDateCount c;
        c.startDate = start;
        c.endDate = end;
        QCOMPARE(c.TotalDays(), total);
        QCOMPARE(c.WorkDays(), work);
    }
};

ARBELO_TEST(TestControls)
#include "tst_controls.moc"

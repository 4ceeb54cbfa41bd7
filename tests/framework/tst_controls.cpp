// Windows and their controls: index and name look-up, tab pages, fonts, events, closing.
#include "TestMain.h"

#include "framework/Controls.h"
#include "framework/Window.h"

#include <QFontInfo>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QToolBar>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {
// Checks windows and controls from the outside: a small form is built, driven through setters,
// simulated keys, clicks and drag events, then read back through the framework's getters and Qt's
// own. FormWindow creates its controls in a fixed order, which the index checks rely on, and opens
// itself at the end of its constructor. Its event overrides only count or record the calls and say
// whether a close is refused. Each test in TestControls makes its own window, so no state passes
// from one test to the next.
class FormWindow : public Window {
public:
    FormWindow() {
        setObjectName("FormWindow");
        tabs = new TabPanel(this, "tpMain", {"Company", "Graph"});
        tabs->SetBounds(0, 0, 400, 300);
        efName = new TextField(this, "efName");
        efName->SetBounds(20, 40, 120, 22);
        // Setting a page ties a control's showing to that tab; pbOK is given none and so stays
        // visible whichever tab is current.
        efName->SetPage(tabs, 0);
        for (int i = 0; i < 3; ++i) {
            rb[i] = new RadioButton(this, "rbProjection", i);
            rb[i]->SetBounds(20, 70 + 22 * i, 100, 20);
            rb[i]->SetPage(tabs, 0);
        }
        cvGraph = new Canvas(this, "cvGraph");
        cvGraph->SetBounds(10, 30, 380, 260);
        cvGraph->SetPage(tabs, 1);
        pbOK = new PushButton(this, "pbOK");
        pbOK->SetBounds(300, 310, 80, 24);
        // Comes last so that the controls exist when Event_Open runs. The counters already hold
        // their initial values here, and a virtual call made during this constructor reaches the
        // override below.
        Open();
    }
    void Event_Open() override { ++opened; }
    // Returning true keeps the window open. The argument is recorded so that a test can tell a
    // quit from a plain close.
    bool Event_CancelClose(bool appQuitting) override {
        quittingSeen = appQuitting;
        return refuseClose;
    }
    void Event_Close() override { ++closed; }

    TabPanel* tabs;
    TextField* efName;
    RadioButton* rb[3];
    Canvas* cvGraph;
    PushButton* pbOK;
    int opened = 0, closed = 0;
    bool refuseClose = false, quittingSeen = false;
};
}

// QtTest runs the private slots one by one in the order they are declared, so a new test must be
// listed here to run at all.
class TestControls : public QObject {
    Q_OBJECT
private slots:
    void controlsByIndexAndName();
    void controlArrayNames();
    void deletingControlRenumbers();
    void pagesShowAndHide();
    void ownVisibilityIndependentOfPage();
    void geometryIsInWindowCoordinates();
    void fontsAndHelpTag();
    void contentSize();
    void contentSizeLimits();
    void openRunsOnce();
    void closeCanBeRefused();
    void textFieldEvents();
    void longTextSetByCodeStaysWhole();
    void radioGroups();
    void popupMenuSelection();
    void checkBoxAndButtons();
    void labelIsPlainText();
    void fileDrops();
};

void TestControls::controlsByIndexAndName() {
    FormWindow w;
    // One panel, one field, three radio buttons, one canvas and one push button make seven, with
    // indexes 0 to 6 in order of creation. Adding a control to FormWindow shifts these numbers.
    QCOMPARE(w.ControlCount(), 7);
    QCOMPARE(w.ControlAt(0), static_cast<Control*>(w.tabs));
    QCOMPARE(w.ControlAt(1), static_cast<Control*>(w.efName));
    QCOMPARE(w.ControlAt(6), static_cast<Control*>(w.pbOK));
    QCOMPARE(w.ControlAt(7), nullptr);
    QCOMPARE(w.efName->ControlIndex(), 1);
    QCOMPARE(w.ControlByName("efName"), static_cast<Control*>(w.efName));
    QCOMPARE(w.ControlByName("EFNAME"), nullptr);
    QCOMPARE(w.ControlByName("EFNAME", -1, Qt::CaseInsensitive), static_cast<Control*>(w.efName));
    QCOMPARE(w.Find<Canvas>("cvGraph"), w.cvGraph);
    // The name exists but belongs to a Canvas, so asking for a TextField gives null rather than a
    // wrongly cast pointer.
    QCOMPARE(w.Find<TextField>("cvGraph"), nullptr);
    // Stacking follows creation: later controls lie above earlier ones.
    const QObjectList kids = w.Content()->children();
    QVERIFY(kids.indexOf(w.tabs) < kids.indexOf(w.efName));
    w.show();
    // The point (30, 50) lies inside both the panel (0, 0, 400 by 300) and the field (20, 40, 120
    // by 22); the field is found because it was created later.
    QCOMPARE(w.Content()->childAt(30, 50), static_cast<QWidget*>(w.efName));
}

void TestControls::controlArrayNames() {
    FormWindow w;
    // An array element's object name is its own name, an underscore and its index, which keeps the
    // three apart for Qt's findChild. Name() still gives the part they share, and a control
    // outside an array has index -1.
    QCOMPARE(w.rb[2]->objectName(), QString("rbProjection_2"));
    QCOMPARE(w.rb[2]->Name(), QString("rbProjection"));
    QCOMPARE(w.rb[2]->Index(), 2);
    QCOMPARE(w.efName->Index(), -1);
    QCOMPARE(w.ControlByName("rbProjection", 1), static_cast<Control*>(w.rb[1]));
    QCOMPARE(w.ControlByName("rbprojection", 2, Qt::CaseInsensitive), static_cast<Control*>(w.rb[2]));
    // Without an index the look-up means a control outside an array, so the shared name alone
    // finds none of the elements.
    QCOMPARE(w.ControlByName("rbProjection"), nullptr);
    QCOMPARE(w.findChild<QRadioButton*>("rbProjection_0"), w.rb[0]);
    QCOMPARE(w.findChild<QWidget*>("efName"), w.efName);
}

void TestControls::deletingControlRenumbers() {
    auto* w = new FormWindow;
    delete w->efName;
    QCOMPARE(w->ControlCount(), 6);
    // The field held index 1, so rb[0] moves down from 2 to 1 and no gap is left.
    QCOMPARE(w->ControlAt(1), static_cast<Control*>(w->rb[0]));
    QCOMPARE(w->rb[0]->ControlIndex(), 1);
    QCOMPARE(w->ControlByName("efName"), nullptr);
    delete w;   // the rest go with the window without calling back into it
}

void TestControls::pagesShowAndHide() {
    FormWindow w;
    w.show();
    QVERIFY(w.efName->isVisible());
    QVERIFY(w.rb[1]->isVisible());
    QVERIFY(!w.cvGraph->isVisible());
    QVERIFY(w.pbOK->isVisible());
    QSignalSpy none(w.tabs->Bar(), &QTabBar::currentChanged);
    int changes = 0;
    w.tabs->Change = [&] { ++changes; };
    w.tabs->SetValue(1);
    // Setting the value by code runs Change too, but only when the page really changes: the second
    // SetValue(1) leaves the count at 1.
    QCOMPARE(changes, 1);
    w.tabs->SetValue(1);
    QCOMPARE(changes, 1);
    QVERIFY(!w.efName->isVisible());
    QVERIFY(!w.rb[1]->isVisible());
    QVERIFY(w.cvGraph->isVisible());
    QVERIFY(w.cvGraph->IsShown());
    // Hiding the panel hides its pages' controls; showing it brings back the current page only.
    w.tabs->SetVisible(false);
    QVERIFY(!w.cvGraph->isVisible());
    QVERIFY(!w.efName->isVisible());
    w.tabs->SetVisible(true);
    QVERIFY(w.cvGraph->isVisible());
    QVERIFY(!w.efName->isVisible());
    // The bar is clickable too.
    w.tabs->Bar()->setCurrentIndex(0);
    // The count goes from 1 to 2 by this switch alone, so hiding and showing the panel did not run
    // Change.
    QCOMPARE(changes, 2);
    QVERIFY(w.efName->isVisible());
}

void TestControls::ownVisibilityIndependentOfPage() {
    FormWindow w;
    w.show();
    w.efName->SetVisible(false);
    QVERIFY(!w.efName->isVisible());
    w.tabs->SetValue(1);
    w.efName->SetVisible(true);
    // Visible() is the control's own setting, while isVisible() is whether it can be seen. The
    // setting made while the page was hidden is kept and takes effect when the page returns.
    QVERIFY(w.efName->Visible());
    QVERIFY(!w.efName->isVisible());   // its page is not showing
    w.tabs->SetValue(0);
    QVERIFY(w.efName->isVisible());
    w.rb[0]->SetVisible(false);
    w.tabs->SetValue(1);
    w.tabs->SetValue(0);
    // Returning to a page must not show a control that was hidden on its own account.
    QVERIFY(!w.rb[0]->isVisible());
    QVERIFY(!w.rb[0]->Visible() && w.rb[1]->isVisible());
    // A panel on another panel's page follows that page.
    auto* inner = new TabPanel(&w, "tpInner", {"A", "B"});
    inner->SetBounds(200, 40, 150, 100);
    inner->SetPage(w.tabs, 0);
    auto* cb = new CheckBox(&w, "cbInner");
    cb->SetBounds(210, 70, 100, 20);
    cb->SetPage(inner, 0);
    // Qt leaves a child hidden when it is added to a window already on the screen, so the
    // framework has to show it itself.
    QVERIFY(cb->isVisible());
    w.tabs->SetValue(1);
    QVERIFY(!inner->isVisible());
    // The inner panel still has its page 0 selected; the check box disappears because the panel it
    // follows is hidden, one step further up.
    QVERIFY(!cb->isVisible());
    w.tabs->SetValue(0);
    QVERIFY(cb->isVisible());
}

void TestControls::geometryIsInWindowCoordinates() {
    FormWindow w;
    w.efName->SetBounds(33, 44, 55, 21);
    QCOMPARE(w.efName->Left(), 33);
    QCOMPARE(w.efName->Top(), 44);
    QCOMPARE(w.efName->Width(), 55);
    QCOMPARE(w.efName->Height(), 21);
    // A control on a tab page is still a child of the content area and not of the panel, so its
    // coordinates need no shift by the panel's position.
    QCOMPARE(w.efName->parentWidget(), w.Content());
    w.cvGraph->SetLeft(12);
    w.cvGraph->SetTop(34);
    w.cvGraph->SetWidth(56);
    w.cvGraph->SetHeight(78);
    QCOMPARE(w.cvGraph->geometry(), QRect(12, 34, 56, 78));
    auto* line = new Line(&w, "lnTop");
    line->SetPoints(100, 50, 10, 50);
    // Both end points count: from x 10 to x 100 is 100 - 10 + 1 = 91 pixels wide, and a level line
    // is 1 high. The points were given right to left, so the left edge is the smaller x.
    QCOMPARE(QRect(line->Left(), line->Top(), line->Width(), line->Height()), QRect(10, 50, 91, 1));
}

void TestControls::fontsAndHelpTag() {
    FormWindow w;
    // QFontInfo reports the font actually used after matching, whereas font() may only repeat the
    // family that was requested.
    QFontInfo info(w.efName->font());
    QCOMPARE(info.family(), QString("Liberation Sans"));
    QCOMPARE(w.efName->font().pixelSize(), 13);
    w.efName->SetTextSize(20);
    w.efName->SetBold(true);
    QCOMPARE(w.efName->font().pixelSize(), 20);
    QVERIFY(w.efName->font().bold());
    QCOMPARE(w.efName->TextSize(), 20.0);
    // A size of 0 brings back the default 13 pixels and leaves bold as it was.
    w.efName->SetTextSize(0);
    QCOMPARE(w.efName->font().pixelSize(), 13);
    QVERIFY(w.efName->font().bold());
    w.efName->SetTextFont("Helvetica");
    QCOMPARE(QFontInfo(w.efName->font()).family(), QString("Liberation Sans"));
    auto* lbl = new Label(&w, "stCaption");
    lbl->SetItalic(true);
    lbl->SetTextSize(11);
    QVERIFY(lbl->font().italic());
    QCOMPARE(lbl->font().pixelSize(), 11);
    w.pbOK->SetHelpTag("Save the changes");
    QCOMPARE(w.pbOK->toolTip(), QString("Save the changes"));
    QCOMPARE(w.pbOK->HelpTag(), QString("Save the changes"));
}

void TestControls::contentSize() {
    FormWindow w;
    w.menuBar()->addMenu("File");
    w.SetSize(640, 480);
    QCOMPARE(w.Width(), 640);
    QCOMPARE(w.Height(), 480);
    w.show();
    QCOMPARE(w.Width(), 640);
    QCOMPARE(w.Height(), 480);
    QVERIFY(w.height() > 480);   // the menu bar is outside the content area
    w.SetSize(500, 350);
    QCOMPARE(w.Width(), 500);
    QCOMPARE(w.Height(), 350);
}

// Sizes, smallest sizes and remembered sizes are the content area's; bars made after the
// size was set do not take their room from it, and a remembered size too large for the
// screen is held to it, bars included.
void TestControls::contentSizeLimits() {
    Window w;
    w.menuBar()->addMenu("File");
    w.SetSize(640, 480);
    w.addToolBar("Tools")->addAction("Tool");
    w.Open();
    QCOMPARE(QSize(w.Width(), w.Height()), QSize(640, 480));
    w.SetMinimumSize(600, 400);
    w.show();
    w.SetSize(100, 100);
    // The request for 100 by 100 is raised to the smallest size in both directions.
    QCOMPARE(QSize(w.Width(), w.Height()), QSize(600, 400));
    const QRect free = w.screen()->availableGeometry();
    // The whole free area is asked for as content, so the menu bar and tool bar would push the
    // window past the screen unless the content gives up height.
    w.SetSizeOnScreen(free.width(), free.height());
    QVERIFY2(w.frameGeometry().width() <= free.width() && w.frameGeometry().height() <= free.height(),
             qPrintable(QString("%1x%2 on %3x%4").arg(w.frameGeometry().width()).arg(w.frameGeometry().height())
                            .arg(free.width()).arg(free.height())));
    QVERIFY(w.Height() >= 400 && w.Height() < free.height());
}

void TestControls::openRunsOnce() {
    FormWindow w;
    QCOMPARE(w.opened, 1);
    QVERIFY(w.IsOpened());
    w.Open();
    QCOMPARE(w.opened, 1);
}

void TestControls::closeCanBeRefused() {
    FormWindow w;
    w.show();
    QSignalSpy closedSpy(&w, &Window::windowClosed);
    w.refuseClose = true;
    QVERIFY(!w.CloseWindow(true));
    QVERIFY(w.quittingSeen);
    QVERIFY(w.isVisible());
    QCOMPARE(w.closed, 0);
    QCOMPARE(closedSpy.count(), 0);
    // A plain close (the title bar's button) asks too.
    QVERIFY(!w.close());
    // The flag was true after the first attempt, so finding it false shows that Event_CancelClose
    // was called again, with false.
    QVERIFY(!w.quittingSeen);
    w.refuseClose = false;
    QVERIFY(w.CloseWindow());
    // The window is a local variable and is read after closing, so closing must hide it and not
    // delete it.
    QVERIFY(!w.isVisible());
    QCOMPARE(w.closed, 1);
    QCOMPARE(closedSpy.count(), 1);
}

void TestControls::textFieldEvents() {
    FormWindow w;
    int changes = 0;
    w.efName->TextChange = [&] { ++changes; };
    w.efName->SetText("abc");
    w.efName->SetText("abc");
    // Setting the same text a second time is no change and does not run TextChange.
    QCOMPARE(changes, 1);
    w.efName->SetMask(">");
    // The mask is applied at once to the text already in the field, not just to later typing.
    QCOMPARE(w.efName->Text(), QString("ABC"));
    w.show();
    w.efName->setFocus();
    QTest::keyClicks(w.efName, "x");
    QCOMPARE(w.efName->Text(), QString("ABCX"));
    QStringList keys;
    w.efName->KeyDown = [&](const QString& k) {
        keys << k;
        return k == "q";   // swallowed
    };
    QTest::keyClick(w.efName, Qt::Key_Q);
    QTest::keyClick(w.efName, Qt::Key_Return);
    QTest::keyClick(w.efName, Qt::Key_Tab);
    QTest::keyClick(w.efName, Qt::Key_Left);
    // Printable keys, Return and Tab arrive as characters, the arrow key as a word. The earlier
    // "x" is missing because KeyDown was set after it was typed.
    QCOMPARE(keys, (QStringList{"q", "\r", "\t", "Left"}));
    QCOMPARE(w.efName->Text(), QString("ABCX"));
    w.efName->SetSelStart(1);
    w.efName->SetSelLength(2);
    QCOMPARE(w.efName->selectedText(), QString("BC"));
    QCOMPARE(w.efName->SelStart(), 1);
    QCOMPARE(w.efName->SelLength(), 2);
}

// A text set by code that is longer than the field holds is read back whole until the
// user edits it, and shows its start in whole letters; an edit reads back as shown.
void TestControls::longTextSetByCodeStaysWhole() {
    FormWindow w;
    const int most = w.efName->maxLength();
    // This one character takes two QChars, so a cut by length alone could split it.
    const QString pair = QString::fromUtf8("\xF0\x9D\x90\x80");
    // In each text a letter straddles the limit. Were the limit 10, nine N's would fill places 0
    // to 8 and the pair places 9 and 10, so a cut at 10 would halve it and only 9 are shown. The
    // last text ends its shown part in a different letter, which must stay.
    for (const QString& cut : {QString(most - 1, QChar('N')) + pair, QString(most - 1, QChar('N')) + "e\u0301",
                               QString(most - 1, QChar('N')) + "\uFF76\uFF9E", QString(most - 2, QChar('N')) + "\u0915" + pair}) {
        w.efName->SetText(cut + "tail");
        QCOMPARE(w.efName->Text(), cut + "tail");
        QCOMPARE(w.efName->text(), cut.left(most - 1));
    }
    const QString longText = QString(most + 10, QChar('N'));
    w.efName->SetText(longText);
    QCOMPARE(w.efName->Text(), longText);
    int changes = 0;
    w.efName->TextChange = [&] { ++changes; };
    w.efName->SetText(longText);
    // The new text is compared with the whole text kept, not with the shortened one on show;
    // otherwise this would count as a change.
    QCOMPARE(changes, 0);
    w.show();
    w.efName->setFocus();
    w.efName->setCursorPosition(0);
    QTest::keyClick(w.efName, Qt::Key_Delete);
    QCOMPARE(w.efName->Text(), w.efName->text());
    // The field showed as many N's as it can hold and Delete took one. The ten beyond the limit
    // are gone, since the edit replaced the kept text.
    QCOMPARE(w.efName->Text().size(), w.efName->maxLength() - 1);
    w.efName->SetText("short");
    QCOMPARE(w.efName->Text(), QString("short"));
}

void TestControls::radioGroups() {
    FormWindow w;
    int actions = 0;
    w.rb[1]->Action = [&] { ++actions; };
    w.rb[0]->SetValue(true);
    w.rb[1]->SetValue(true);
    QCOMPARE(actions, 1);
    QVERIFY(!w.rb[0]->Value() && w.rb[1]->Value());
    // Clicking the one that is on leaves it on.
    w.rb[1]->click();
    QVERIFY(w.rb[1]->Value());
    // Buttons in another group box, or on another page, are another group.
    auto* box = new GroupBox(&w, "gbOther");
    // The box covers x 150 to 349 and y 60 to 159, which takes in both new buttons but not the rb
    // buttons starting at x 20. They are made as controls of the window, not of the box, so
    // position decides the group.
    box->SetBounds(150, 60, 200, 100);
    box->SetPage(w.tabs, 0);
    auto* a = new RadioButton(&w, "rbA");
    a->SetBounds(160, 80, 80, 20);
    a->SetPage(w.tabs, 0);
    auto* b = new RadioButton(&w, "rbB");
    b->SetBounds(160, 110, 80, 20);
    b->SetPage(w.tabs, 0);
    a->SetValue(true);
    QVERIFY(w.rb[1]->Value());
    b->SetValue(true);
    QVERIFY(!a->Value() && w.rb[1]->Value());
    w.rb[2]->click();
    // Each group keeps its own choice: rb[2] turns off rb[1] and leaves b on.
    QVERIFY(b->Value() && !w.rb[1]->Value() && w.rb[2]->Value());
}

void TestControls::popupMenuSelection() {
    FormWindow w;
    auto* pm = new PopupMenu(&w, "pmPeriod");
    int changes = 0;
    pm->Change = [&] { ++changes; };
    pm->AddRow("Annual", 12);
    pm->AddRows({"Quarterly", "Monthly"});
    QCOMPARE(pm->ListCount(), 3);
    // Adding rows selects nothing and runs no Change.
    QCOMPARE(pm->ListIndex(), -1);
    QCOMPARE(changes, 0);
    pm->SetListIndex(1);
    pm->SetListIndex(1);
    QCOMPARE(changes, 1);
    QCOMPARE(pm->Text(), QString("Quarterly"));
    QCOMPARE(pm->RowTag(0).toInt(), 12);
    pm->AddRow("Weekly");
    QCOMPARE(pm->ListIndex(), 1);
    pm->SetListIndex(7);
    // With four rows the last index is 3, so 7 clears the selection to -1, and that counts as a
    // change.
    QCOMPARE(pm->ListIndex(), -1);
    QCOMPARE(changes, 2);
    pm->DeleteAllRows();
    QCOMPARE(pm->ListCount(), 0);
}

void TestControls::checkBoxAndButtons() {
    FormWindow w;
    auto* cb = new CheckBox(&w, "cbInclude");
    int cbActions = 0, pushes = 0, bevels = 0;
    cb->Action = [&] { ++cbActions; };
    cb->SetValue(true);
    cb->SetValue(true);
    cb->click();
    // The first SetValue counts once, the repeated one not at all, and the click, which turns the
    // box off, once more.
    QCOMPARE(cbActions, 2);
    QVERIFY(!cb->Value());
    w.pbOK->Action = [&] { ++pushes; };
    w.pbOK->Push();
    QCOMPARE(pushes, 1);
    auto* bb = new BevelButton(&w, "bbPrint");
    bb->Action = [&] { ++bevels; };
    bb->SetCaption("Print");
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    bb->SetIcon(icon);
    bb->Push();
    QCOMPARE(bevels, 1);
    QCOMPARE(bb->iconSize(), QSize(16, 16));
}

void TestControls::labelIsPlainText() {
    FormWindow w;
    auto* lbl = new Label(&w, "stCompany");
    lbl->SetText("<b>A&B</b>");
    lbl->SetBounds(0, 0, 200, 20);
    // With Qt's automatic format the tags would be taken as markup and the name shown in bold.
    QCOMPARE(lbl->textFormat(), Qt::PlainText);
    QCOMPARE(lbl->Text(), QString("<b>A&B</b>"));
}

void TestControls::fileDrops() {
    FormWindow w;
    w.show();
    QStringList got;
    w.AcceptFileDrops({"ssg", ".TXT"});
    w.DropFiles = [&](const QStringList& paths) { got = paths; };
    // Types are kept without a leading dot and in lower case.
    QCOMPARE(w.AcceptedFileTypes(), (QStringList{"ssg", "txt"}));
    QMimeData md;
    md.setUrls({QUrl::fromLocalFile("/tmp/a.ssg"), QUrl::fromLocalFile("/tmp/b.png"),
                QUrl::fromLocalFile("/tmp/C.Txt"), QUrl("https://example.com/x.ssg")});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &md, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &md, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &drop);
    // The second path has another type and the fourth is not a local file, so both are dropped.
    // "C.Txt" matches whatever its case, and its path is passed on as it was spelled.
    QCOMPARE(got, (QStringList{"/tmp/a.ssg", "/tmp/C.Txt"}));
    // Nothing acceptable: the drag is refused.
    QMimeData other;
    other.setUrls({QUrl::fromLocalFile("/tmp/b.png")});
    QDragEnterEvent refused(QPoint(10, 10), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &refused);
    QVERIFY(!refused.isAccepted());
}

ARBELO_TEST(TestControls)
#include "tst_controls.moc"

// The self-scaling window's arithmetic.

#include "TestMain.h"
#include "app/ElasticWindow.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Timer.h"

#include <QApplication>
#include <QtTest>

namespace {

// Fixture with one control of each sort the tests look at. The order of creation in the
// constructor matters, because records() reads the window's records by index.
class ScalingWindow : public ElasticWindow {
public:
    // Open() comes last so that the controls exist, at their design bounds, when the window takes
    // its records. The default QSize is invalid, which leaves the size alone in Event_Open.
    explicit ScalingWindow(QSize openSize = {}) : m_openSize(openSize) {
        SetSize(800, 600);
        label = new Label(this, "stLabel");
        label->SetBounds(10, 20, 100, 22);
        label->SetTextSize(12);
        field = new TextField(this, "efField");
        field->SetBounds(-5, 40, 200, 22);
        line = new Line(this, "Line1");
        line->SetPoints(0, 100, 800, 100);
        timer = new Timer(this, "TimerX");
        canvas = new ElasticCanvas(this, "cvPicture");
        canvas->SetBounds(300, 300, 200, 100);
        Open();
    }
    void Event_Open() override {
        ++opens;
        if (m_openSize.isValid()) SetSize(m_openSize.width(), m_openSize.height());
    }
    void Event_Resized() override { ++resizes; }

    // A size change as the user makes it, with the window's own resize handling.
    void resizeTo(int w, int h) {
        // Processing events delivers the resize from SetSize before WindowResized is called
        // directly, so one call can raise Event_Resized more than once; tests compare counts
        // around a single pass instead.
        SetSize(w, h);
        QApplication::processEvents();
        WindowResized();
    }

    Label* label;
    TextField* field;
    Line* line;
    Timer* timer;
    ElasticCanvas* canvas;
    int opens = 0;
    int resizes = 0;

private:
    QSize m_openSize;
};

// The text size stands last, behind " @", so that a test can cut it off with section() and compare
// the bounds alone.
QString geometry(Control* c) {
    return QString("%1,%2,%3,%4 @%5").arg(c->Left()).arg(c->Top()).arg(c->Width()).arg(c->Height()).arg(c->TextSize());
}

QString points(Line* l) {
    return QString("%1,%2-%3,%4").arg(l->X1()).arg(l->Y1()).arg(l->X2()).arg(l->Y2());
}

}  // namespace

class TestElasticWindow : public QObject {
    Q_OBJECT
private slots:
    void records() {
        ScalingWindow w;
        const auto& r = w.Records();
        QCOMPARE(r.size(), w.ControlCount());
        QCOMPARE(r[0].ControlType(), 10);
        QCOMPARE(r[0].TextSize(), 12);
        QCOMPARE(r[1].ControlType(), 4);
        QCOMPARE(r[1].TextSize(), 13);   // the default size is kept as 13
        QCOMPARE(r[2].ControlType(), 13);
        // A line's record holds its end point where other controls have width and height: this
        // level line gives 100 as its height, not 0.
        QCOMPARE(QString("%1,%2,%3,%4").arg(r[2].Left()).arg(r[2].Top()).arg(r[2].Width()).arg(r[2].Height()),
                 QString("0,100,800,100"));
        // The timer has no geometry but still takes a slot, which keeps record indices in step
        // with the controls.
        QVERIFY(r[3].NotARec());
        QCOMPARE(r[4].ControlType(), 12);
        QCOMPARE(w.InitialWidth(), 800);
        QCOMPARE(w.InitialHeight(), 600);
        QCOMPARE(w.opens, 1);
    }

    // Each axis has its own whole percentage, cut down before use: 700 * 100 / 600 gives 116.
    // Positions are cut toward zero as well, so a left of -5 at 125% becomes -6, not -7. Text
    // follows the smaller percentage: 12 at 116% is 13.
    void scaling_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("line");
        QTest::newRow("reference size") << 800 << 600 << "10,20,100,22 @12" << "-5,40,200,22 @13" << "0,100-800,100";
        QTest::newRow("1000x700: 125% by 116%") << 1000 << 700 << "12,23,125,25 @13" << "-6,46,250,25 @15"
                                                << "0,116-1000,116";
        QTest::newRow("600x450: 75%") << 600 << 450 << "7,15,75,16 @9" << "-3,30,150,16 @9" << "0,75-600,75";
        QTest::newRow("803 wide is still 100%") << 803 << 600 << "10,20,100,22 @12" << "-5,40,200,22 @13"
                                               << "0,100-800,100";
        // Width falls to 5% while height stays at 100%. The text takes the 5%, and 12 * 5 / 100 is
        // 0.
        QTest::newRow("text size down to 0") << 40 << 600 << "0,20,5,22 @0" << "0,40,10,22 @0" << "0,100-40,100";
    }

    void scaling() {
        QFETCH(int, width);
        QFETCH(int, height);
        ScalingWindow w;
        w.show();
        w.resizeTo(width, height);
        QCOMPARE(w.Width(), width);
        QTEST(geometry(w.label), "label");
        QTEST(geometry(w.field), "field");
        QTEST(points(w.line), "line");
        // The division by 100 comes after the percentage is already whole; at 1000x700 this
        // expects 375,348,250,116.
        QCOMPARE(geometry(w.canvas).section(" @", 0, 0),
                 QString("%1,%2,%3,%4").arg(300 * (width * 100 / 800) / 100).arg(300 * (height * 100 / 600) / 100)
                     .arg(200 * (width * 100 / 800) / 100).arg(100 * (height * 100 / 600) / 100));
    }

    // The window's own resize events scale, and many resizes never drift.
    void noDriftOverRepeatedResizes() {
        // Sizes are worked out from the records, not from the current bounds. Scaling the last
        // result again would add up the cut fractions, and the return to 800x600 would miss the
        // design values.
        ScalingWindow w;
        w.show();
        for (int i = 0; i < 25; ++i) {
            w.SetSize(801 + i * 37, 601 + i * 23);
            QApplication::processEvents();
        }
        QVERIFY(geometry(w.label) != QString("10,20,100,22 @12"));
        w.SetSize(800, 600);
        QApplication::processEvents();
        QCOMPARE(geometry(w.label), QString("10,20,100,22 @12"));
        QCOMPARE(geometry(w.field), QString("-5,40,200,22 @13"));
        QCOMPARE(points(w.line), QString("0,100-800,100"));
    }

    void unforcedPassAtSameSizeStillRaisesResized() {
        ScalingWindow w;
        w.show();
        w.resizeTo(1000, 700);
        w.label->SetBounds(1, 1, 1, 1);   // moved by hand: a pass at the same size leaves it
        const int before = w.resizes;
        w.WindowResized();
        QCOMPARE(geometry(w.label).section(" @", 0, 0), QString("1,1,1,1"));
        QCOMPARE(w.resizes, before + 1);
    }

    void ignoreList() {
        ScalingWindow w;
        w.show();
        QApplication::processEvents();
        QCOMPARE(QSize(w.Width(), w.Height()), QSize(800, 600));   // showing keeps the design size
        w.Ignore("stLabel", true);
        w.Ignore("Line1", true);   // lines are scaled whatever their name
        w.resizeTo(1000, 700);
        QCOMPARE(geometry(w.label), QString("10,20,100,22 @12"));
        QCOMPARE(points(w.line), QString("0,116-1000,116"));
        // Scaling resumes from the recorded bounds, so the size skipped while ignored leaves no
        // trace: 10 at 75% is 7.
        w.Ignore("stLabel", false);
        w.resizeTo(600, 450);
        QCOMPARE(geometry(w.label), QString("7,15,75,16 @9"));
    }

    void sizeSetWhileOpeningIsApplied() {
        ScalingWindow w(QSize(1000, 700));
        QCOMPARE(geometry(w.label), QString("12,23,125,25 @13"));
        // The reference stays at the size set before Event_Open, so the controls scale to the new
        // size.
        QCOMPARE(w.InitialWidth(), 800);
    }

    void resetSizeTakesNewReference() {
        ScalingWindow w;
        w.show();
        w.resizeTo(1000, 700);
        w.ResetSize();
        QCOMPARE(w.InitialWidth(), 1000);
        QCOMPARE(w.Records()[0].Left(), 12);
        w.resizeTo(2000, 1400);
        // The new reference holds the cut values, so doubling gives a left of 24; from the first
        // design it would be 10 at 250%, or 25.
        QCOMPARE(geometry(w.label), QString("24,46,250,50 @26"));
    }

    void fontsCanStayFixed() {
        ScalingWindow w;
        w.show();
        w.ResizeFonts(false, false);
        w.resizeTo(1000, 700);
        QCOMPARE(geometry(w.label), QString("12,23,125,25 @12"));
        // Turning fonts back on applies the current scale at once, without another resize.
        w.ResizeFonts(true, true);
        QCOMPARE(w.label->TextSize(), 13.0);
        QCOMPARE(w.Version(), QString("2.0"));
    }
};

ARBELO_TEST(TestElasticWindow)
#include "tst_elastic.moc"

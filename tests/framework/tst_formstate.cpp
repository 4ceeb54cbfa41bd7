// A window's form starts over: every control shows again what it showed when the form was
// recorded (no request in flight, no timer running), and none of their events runs on the
// way back; what is the window's own (its text size, the controls it keeps) stays. A window that goes when it
// closes goes only once no dialog's loop runs.
#include "TestMain.h"

#include "framework/Controls.h"
#include "framework/HTTPSocket.h"
#include "framework/ListBox.h"
#include "framework/ModalScope.h"
#include "framework/Timer.h"
#include "framework/Window.h"

#include <QLineEdit>
#include <QPointer>
#include <QtTest>

namespace {

class Form : public Window {
public:
    Form() {
        name = new TextField(this, "efName");
        notes = new TextArea(this, "efNotes");
        figure = new Label(this, "stFigure");
        fetch = new PushButton(this, "pbFetch");
        plot = new CheckBox(this, "cbPlot");
        for (int i = 0; i < 2; ++i) choice[i] = new RadioButton(this, "rbChoice", i);
        choice[0]->Group = choice[1]->Group = "choice";
        exchange = new PopupMenu(this, "pmExchange");
        chart = new Canvas(this, "cvChart");
        grid = new ListBox(this, "lbGrid");
        group = new GroupBox(this, "gbBox");
        page = new HTMLViewer(this, "hvPage");
        socket = new HTTPSocket(this, "HTTPquote");
        refresh = new Timer(this, "TimerRefresh", 1000, Timer::ModeOff);
        name->SetBounds(0, 0, 100, 20);
        grid->SetBounds(0, 30, 300, 200);
        grid->SetColumnCount(3);
        grid->SetColumnType(1, ListBox::TypeEditable);
        grid->SetInitialValue("Year\tSales\tEPS\n2020\t\t\n2021\t\t");
        figure->SetText("0.0");
        fetch->SetCaption("Fetch");
        exchange->AddRows({"NYSE", "NASDAQ"});
        exchange->SetListIndex(0);
        choice[0]->SetValue(true);
        group->SetCaption("Zones");
        page->LoadPage("<p>none</p>");
        figure->SetVisible(false);
        // Every event the program could take for an edit of the user's.
        name->TextChange = [this] { ++events; };
        notes->TextChange = [this] { ++events; };
        plot->Action = [this] { ++events; };
        for (RadioButton* r : choice) r->Action = [this] { ++events; };
        exchange->Change = [this] { ++events; };
        grid->Change = [this] { ++events; };
        grid->CellAction = [this](int, int) { ++events; };
        grid->CellLostFocus = [this](int, int) { ++events; };
    }
    // What the controls show, each in a line.
    QStringList shown() const {
        QStringList out{name->Text() + "|" + name->TextColor().name(), notes->Text(),
                        figure->Text() + "|" + figure->TextColor().name() + (figure->Visible() ? "|shown" : "|hidden"),
                        fetch->Caption() + (fetch->Enabled() ? "" : "|disabled"), plot->Value() ? "plot" : "no plot",
                        choice[0]->Value() ? "first" : "second", QString::number(exchange->ListIndex()),
                        chart->Backdrop().isNull() ? "no picture" : "picture", group->Caption(),
                        page->toPlainText(), socket->IsBusy() ? "busy" : "idle",
                        refresh->GetMode() == Timer::ModeOff ? "timer off" : "timer running",
                        QString::number(grid->ListCount()) + " rows, row " + QString::number(grid->ListIndex()),
                        grid->Heading(1)};
        for (int r = 0; r < grid->ListCount(); ++r)
            for (int c = 0; c < grid->ColumnCount(); ++c)
                out << grid->Cell(r, c) + (grid->CellCheck(r, c) ? "|marked" : "") + "|" + grid->CellTag(r, c).toString();
        return out;
    }
    TextField* name;
    TextArea* notes;
    Label* figure;
    PushButton* fetch;
    CheckBox* plot;
    RadioButton* choice[2];
    PopupMenu* exchange;
    Canvas* chart;
    ListBox* grid;
    GroupBox* group;
    HTMLViewer* page;
    HTTPSocket* socket;
    Timer* refresh;
    int events = 0;
};

}  // namespace

class TestFormState : public QObject {
    Q_OBJECT
private slots:
    // Everything a document could change, changed, then the form put back.
    void restoredFormShowsWhatItRecorded() {
        Form f;
        f.show();
        f.RecordFormState();
        const QStringList recorded = f.shown();

        f.name->SetText("Harbor Instruments");
        f.name->SetTextColor(Qt::red);
        f.notes->SetText("bought in 2019");
        f.figure->SetText("12.5");
        f.figure->SetTextColor(Qt::green);
        f.figure->SetVisible(true);
        f.fetch->SetCaption("Fetch Data");
        f.fetch->SetEnabled(false);
        f.plot->SetValue(true);
        f.choice[1]->SetValue(true);
        f.exchange->SetListIndex(1);
        QImage picture(10, 10, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        f.chart->SetBackdrop(picture);
        f.group->SetCaption("Zones 25/50/25");
        f.page->LoadPage("<p>Harbor</p>");
        f.grid->AddRow({"2022", "598.7", ".59"});
        f.grid->SetCell(0, 1, "1397.8");
        f.grid->SetCellCheck(1, 2, true);
        f.grid->SetCellTag(0, 2, true);
        f.grid->SetHeading(1, "Revenue");
        f.grid->SetListIndex(2);
        f.socket->Get("http://127.0.0.1:9/quote");   // a request in flight
        f.refresh->SetMode(Timer::ModeSingle);       // a job started for the document
        f.grid->EditCell(1, 1);                      // and a cell open for typing
        auto* editor = f.grid->findChild<QLineEdit*>();
        QVERIFY(editor && f.grid->IsEditing());
        editor->setText("55");
        QVERIFY(f.shown() != recorded);
        QVERIFY(f.socket->IsBusy());

        f.events = 0;
        f.RestoreFormState();
        QCOMPARE(f.shown(), recorded);
        QCOMPARE(f.events, 0);
        QVERIFY(!f.grid->IsEditing());
        // The fields still take the user's typing as an edit.
        QTest::keyClicks(f.name, "x");
        QCOMPARE(f.events, 1);
    }

    // What is the window's stays: the text size its size gave the controls after the form
    // was recorded, and the controls it keeps (a request made for what comes next).
    void windowsOwnStays() {
        Form f;
        f.show();
        f.RecordFormState();
        f.name->SetTextSize(17);   // as a self-scaling window does when it is made larger
        f.figure->SetTextSize(15);
        f.figure->SetBold(true);
        f.name->SetText("Harbor Instruments");
        f.socket->Get("http://127.0.0.1:9/chart");
        QImage picture(10, 10, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        f.chart->SetBackdrop(picture);
        f.RestoreFormState({f.socket, f.chart});
        QCOMPARE(f.name->Text(), QString());
        QCOMPARE(f.name->TextSize(), 17.0);
        QCOMPARE(f.name->font().pixelSize(), 17);
        QCOMPARE(f.figure->TextSize(), 15.0);
        QVERIFY(f.figure->Bold());
        QVERIFY(f.socket->IsBusy());
        QCOMPARE(f.chart->Backdrop(), picture);
        f.RestoreFormState();
        QVERIFY(!f.socket->IsBusy());
        QVERIFY(f.chart->Backdrop().isNull());
    }

    // Closed while a dialog's loop runs, a window that goes when it closes stays whole until
    // the loop is over; shown again before then, it stays.
    void closedWindowGoesAfterTheLoop_data() {
        QTest::addColumn<bool>("inLoop");
        QTest::addColumn<bool>("shownAgain");
        QTest::newRow("closed outside any loop") << false << false;
        QTest::newRow("closed in a loop") << true << false;
        QTest::newRow("shown again in the loop") << true << true;
    }
    void closedWindowGoesAfterTheLoop() {
        QFETCH(bool, inLoop);
        QFETCH(bool, shownAgain);
        QPointer<Form> f = new Form;
        f->setAttribute(Qt::WA_DeleteOnClose);
        f->show();
        {
            std::optional<ModalScope> loop;
            if (inLoop) loop.emplace();
            QVERIFY(f->close());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(f.isNull(), !inLoop);
            if (shownAgain) f->show();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(f.isNull(), !shownAgain);
        if (shownAgain) {
            QVERIFY(f->close());   // and goes at its next close
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(f.isNull());
        }
    }
};

ARBELO_TEST(TestFormState)
#include "tst_formstate.moc"

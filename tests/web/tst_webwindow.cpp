// The web window's own rules, driven through a recording page engine: the history and
// the back step, the address bar, the three page menus, opening and closing.

#include "TestHttpServer.h"
#include "TestMain.h"
#include "WebTestSupport.h"
#include "app/App.h"
#include "app/Menus.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Files.h"
#include "framework/Timer.h"
#include "web/WebControls.h"
#include "web/WebLinks.h"
#include "web/WebWindow.h"
#include "web/helpWindowWeb.h"
#include "Waiting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QtTest>

namespace {
void pressReturn(WebWindow& w, const QString& text) {
    w.efURLAddressbar()->SetText(text);
    w.efURLAddressbar_KeyDown("\r");
}
void choose(PopupMenu* menu, const QString& caption) {
    const int i = menu->findText(caption, Qt::MatchFixedString);
    QVERIFY2(i >= 0, qPrintable(caption));
    menu->SetListIndex(0);
    menu->SetListIndex(i);
}
}

class tst_WebWindow : public QObject {
    Q_OBJECT
    HTMLEngineFactory m_real;
    App* m_app = nullptr;

private slots:
    void initTestCase() {
        // These tests need no real pages: every window gets the recording engine.
        m_real = WebEngineFactory();
        SetWebEngineFactory([](HTMLView* v) { return std::make_unique<RecordingEngine>(v); });
        m_app = new App();
        RegisterApp(m_app);
    }
    void cleanupTestCase() {
        SetWebEngineFactory(m_real);
        RegisterApp(nullptr);
        delete m_app;
    }
    void init() { TakeDialogLog(); }

    void opensAsTheFormSays() {
        WebWindow w;
        QCOMPARE(w.Title(), QString("Untitled"));
        QCOMPARE(QSize(w.Width(), w.Height()), QSize(798, 600));
        QCOMPARE(w.ChartMenu()->ListCount(), 27);
        QCOMPARE(w.NewsMenu()->ListCount(), 36);
        QCOMPARE(w.pmDataMenu()->ListCount(), 39);
        QCOMPARE(w.pmDataMenu()->List(38), QString("Company Website"));
        for (PopupMenu* m : {w.ChartMenu(), w.NewsMenu(), w.pmDataMenu()}) QCOMPARE(m->Text(), QString());
        QCOMPARE(w.efURLAddressbar()->Text(), QString("Enter URLs Here"));
        QVERIFY(!w.ProgressBar1()->Visible());
        QCOMPARE(w.WebTimer()->Period(), 1500);
        QCOMPARE(w.WebTimer()->GetMode(), int(Timer::ModeSingle));
        auto* engine = static_cast<RecordingEngine*>(w.HTML()->Engine());
        QVERIFY(engine->loaded.isEmpty());
        w.eftickersymbol()->SetText("msft");
        QCOMPARE(w.eftickersymbol()->Text(), QString("MSFT"));
    }

    // The ticker field takes typing place by place: four letters or digits, any one
    // character, two letters or digits; letters become capitals; what does not fit its
    // place is refused, and nothing beyond seven places is taken.
    void tickerMask_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("pasted");   // the same text pasted at once: all or nothing
        QTest::newRow("lower case") << "msft" << "MSFT" << "MSFT";
        QTest::newRow("colon in a letter place") << "ca:ry" << "CARY" << "";
        QTest::newRow("dot in a letter place") << "brk.b" << "BRKB" << "";
        QTest::newRow("any character in the fifth") << "abcd.ef" << "ABCD.EF" << "ABCD.EF";
        QTest::newRow("colon in the fifth") << "cary:ry" << "CARY:RY" << "CARY:RY";
        QTest::newRow("blank in a letter place") << "a b" << "AB" << "";
        QTest::newRow("digits") << "1234567" << "1234567" << "1234567";
        QTest::newRow("eighth place") << "abcd-efg" << "ABCD-EF" << "";
    }
    void tickerMask() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, pasted);
        WebWindow w;
        w.show();
        TextField* f = w.eftickersymbol();
        f->setFocus();
        QTest::keyClicks(f, typed);
        QCOMPARE(f->Text(), shown);
        f->SetText(QString());
        f->insert(typed);
        QCOMPARE(f->Text(), pasted);
    }

    // A ticker handed over by code stays as it is; the user can still delete from it and
    // type into it, place by place.
    void tickerSetByCode() {
        WebWindow w;
        w.show();
        TextField* f = w.eftickersymbol();
        f->SetText("ca:ry");
        QCOMPARE(f->Text(), QString("CA:RY"));
        f->setFocus();
        f->end(false);
        QTest::keyClick(f, Qt::Key_Backspace);
        QCOMPARE(f->Text(), QString("CA:R"));
        QTest::keyClicks(f, "x.");   // place 5 takes anything; place 6 no dot
        QCOMPARE(f->Text(), QString("CA:RX"));
        f->home(false);
        QTest::keyClick(f, Qt::Key_Delete);
        QCOMPARE(f->Text(), QString("A:RX"));
    }

    // Completed pages are recorded; a back step loads the entry before the last and
    // drops the last; the first entry is never gone back to; once the page a back step
    // asked for is in, later pages are recorded again.
    void historyAndBack() {
        WebWindow w;
        auto* engine = static_cast<RecordingEngine*>(w.HTML()->Engine());
        w.WebTimer_Action();
        pressReturn(w, "a.test/1");
        QCOMPARE(w.urlcache, QStringList({weblinks::StartPageURL(), "http://a.test/1"}));
        QCOMPARE(w.btnBackButton()->myURLindex, 1);

        w.btnBackButton_Action();   // two entries: nothing to go back to
        QCOMPARE(engine->loaded.size(), 2);
        QVERIFY(!w.BackbuttonPushed);

        pressReturn(w, "a.test/2");
        QCOMPARE(w.urlcache.size(), 3);
        QCOMPARE(w.btnBackButton()->myURLindex, 2);

        w.btnBackButton_Action();
        QCOMPARE(engine->loaded.last(), QString("http://a.test/1"));
        QCOMPARE(w.urlcache, QStringList({weblinks::StartPageURL(), "http://a.test/1"}));
        QCOMPARE(w.btnBackButton()->myURLindex, 1);

        pressReturn(w, "a.test/3");   // after the back step, pages are recorded again
        QCOMPARE(w.urlcache.last(), QString("http://a.test/3"));
        QCOMPARE(w.urlcache.size(), 3);
    }

    // An address asked for while a page loads (a frame, a redirect, an early menu choice)
    // does not replace the page being recorded; a page completing twice is recorded twice.
    void historyRecordsThePageThatWasLoading() {
        WebWindow w;
        auto* engine = static_cast<RecordingEngine*>(w.HTML()->Engine());
        engine->finishLoads = false;
        w.HTML()->LoadURL("http://a.test/slow");
        w.HTML_DocumentBegin("http://a.test/slow");
        QVERIFY(w.isloading);
        QVERIFY(w.ProgressBar1()->Visible());
        w.HTML_DocumentProgressChanged("", -1);
        QCOMPARE(w.ProgressBar1()->Maximum(), 0);
        w.HTML()->LoadURL("http://a.test/frame");
        w.HTML_DocumentComplete("");
        w.HTML_DocumentComplete("");
        QCOMPARE(w.urlcache, QStringList({"http://a.test/slow", "http://a.test/slow"}));
        QVERIFY(!w.isloading);
        QVERIFY(!w.ProgressBar1()->Visible());
    }

    // The back button acts on a release over it, wherever the drag went in between.
    void backButtonPress() {
        WebWindow w;
        ButtonCanvas* b = w.btnBackButton();
        int actions = 0;
        b->Action = [&] { ++actions; };
        b->Event_MouseDown(5, 5);
        QVERIFY(b->value);
        b->Event_MouseDrag(40, 5);
        QVERIFY(!b->value);
        b->Event_MouseUp(40, 5);
        QCOMPARE(actions, 0);
        b->Event_MouseDown(5, 5);
        b->Event_MouseDrag(40, 5);
        b->Event_MouseDrag(27, 23);
        QVERIFY(b->value);
        b->Event_MouseUp(27, 23);
        QCOMPARE(actions, 1);
        QVERIFY(!b->value);
    }

    void addressBarPlaceholder() {
        WebWindow w;
        auto* engine = static_cast<RecordingEngine*>(w.HTML()->Engine());
        w.efURLAddressbar_KeyDown("\r");   // the grey hint is no address
        QVERIFY(engine->asked.isEmpty());
        QTest::mouseClick(w.efURLAddressbar(), Qt::LeftButton);
        QCOMPARE(w.efURLAddressbar()->Text(), QString());
        w.efURLAddressbar()->SetText("example.test");
        w.efURLAddressbar_KeyDown("x");
        QVERIFY(engine->asked.isEmpty());
        w.efURLAddressbar_KeyDown("\t");
        QCOMPARE(engine->asked, QStringList{"http://example.test"});
        QCOMPARE(w.efURLAddressbar()->Text(), QString("http://example.test"));
        choose(w.NewsMenu(), "CNBC");   // pages from the menus leave the bar alone
        QCOMPARE(w.efURLAddressbar()->Text(), QString("http://example.test"));
    }

    // A chart row shows the chart and keeps a copy under a safe name in the window's own
    // temporary folder: not in the shared one, and never through a link planted for it.
    void chartMenuKeepsACopy() {
        TestHttpServer server;
        TestHttpServer::Answer chart;
        chart.body = "GIF89a-chart";
        chart.delayMs = 200;
        server.setAnswer("/kaavio.Webhost/charts/big.chart", chart);
        HostOverride hosts({"web-bigcharts"}, server.url());
        WebWindow w;
        auto* engine = static_cast<RecordingEngine*>(w.HTML()->Engine());
        const QString symbol = QString("L%1").arg(QCoreApplication::applicationPid());   // no other run plants this
        w.eftickersymbol()->SetText(symbol + "/B");
        const QString victim = arbelotest::homePath() + "/victim.gif";
        QVERIFY(WriteBinaryFile(victim, "precious"));
        const QString shared = QDir(QDir::tempPath()).filePath(symbol + "_Bbigchart.gif");
        QFile::remove(shared);
        QVERIFY(QFile::link(victim, shared));
        const QString copy = OwnTempFile(&w, symbol + "_Bbigchart.gif");
        w.BackbuttonPushed = true;
        choose(w.ChartMenu(), "5 Days");
        QVERIFY(QFile::link(victim, copy));   // planted while the copy is on its way
        QVERIFY(!w.BackbuttonPushed);
        const QString target = "/kaavio.Webhost/charts/big.chart?symb=" + symbol + "%2FB&freq=7&time=3";
        QCOMPARE(engine->loaded, QStringList{server.url(target)});
        QTRY_VERIFY(!QFileInfo(copy).isSymLink() && QFile::exists(copy));
        QByteArray bytes;
        QVERIFY(ReadBinaryFile(copy, bytes));
        QCOMPARE(bytes, QByteArray("GIF89a-chart"));
        QVERIFY(ReadBinaryFile(victim, bytes));
        QCOMPARE(bytes, QByteArray("precious"));
        QFile::remove(shared);
        QCOMPARE(server.requests().last().target, target.toLatin1());
        WebWindow other;   // another window's copy of the same chart is a file of its own
        QVERIFY(OwnTempFile(&other, symbol + "_Bbigchart.gif") != copy);

        w.BackbuttonPushed = true;
        choose(w.ChartMenu(), "----------");   // loads nothing, still clears the flag
        QVERIFY(!w.BackbuttonPushed);
        QCOMPARE(engine->loaded.size(), 1);
    }

    void newsAndResearchMenus() {
        WebWindow w;
        auto* engine = static_cast<RecordingEngine*>(w.HTML()->Engine());
        w.eftickersymbol()->SetText("IBM");
        choose(w.NewsMenu(), "Bloomberg");
        choose(w.pmDataMenu(), "Earnings Transcripts");
        choose(w.pmDataMenu(), "Company Website");   // no web site: nothing
        w.cowebsite = "www.ibm.com";
        choose(w.pmDataMenu(), "Company Website");   // loaded as stored
        QCOMPARE(engine->loaded, QStringList({weblinks::NewsURL("Bloomberg", "IBM"),
                                              weblinks::ResearchURL("Earnings Transcripts", "IBM"),
                                              "www.ibm.com"}));
    }

    // The community needs the user's account; its page carries the log-in, encoded, and
    // never enters the history.
    void communityLogin() {
        WebWindow w;
        auto* engine = static_cast<RecordingEngine*>(w.HTML()->Engine());
        m_app->email2 = "me@x.com";
        m_app->password2.clear();
        m_app->DataService = "StockCentral";
        choose(w.pmDataMenu(), "StkCntrl Community");
        QCOMPARE(TakeDialogLog(), QStringList{"message: StockCentral account information required to access the community"});
        QVERIFY(engine->asked.isEmpty());

        m_app->password2 = "a&b c";
        w.eftickersymbol()->SetText("IBM");
        pressReturn(w, "a.test/before");
        choose(w.pmDataMenu(), "StkCntrl Community");
        QCOMPARE(engine->loaded.last(), weblinks::CommunityURL("IBM", "me@x.com", "a&b c"));
        QVERIFY(engine->loaded.last().endsWith("&password=a%26b%20c"));
        QCOMPARE(w.urlcache, QStringList{"http://a.test/before"});
        pressReturn(w, "a.test/after");
        QCOMPARE(w.urlcache.last(), QString("http://a.test/after"));
        m_app->email2.clear();
        m_app->DataService.clear();
    }

    // The analysis window's opener: its ticker, web site and size, and a Window-menu entry
    // that goes with the window.
    void openedFromAnalysisWindow() {
        const int before = WindowMenu()->Count();
        QPointer<WebWindow> w = OpenWebWindow("CA:RY", "http://www.rbc.com", 1000, 700);
        QCOMPARE(w->Title(), QString("Web Browser"));
        QCOMPARE(w->eftickersymbol()->Text(), QString("CA:RY"));
        QCOMPARE(w->cowebsite, QString("http://www.rbc.com"));
        QCOMPARE(QSize(w->Width(), w->Height()), QSize(1000, 700));
        QVERIFY(w->HTML()->Width() > 798);   // the page area grows with the window
        QCOMPARE(WindowMenu()->Count(), before + 1);
        QCOMPARE(WindowMenu()->Item(before)->Text(), QString("Web Browser"));
        QVERIFY(w->CloseWindow());
        QCOMPARE(WindowMenu()->Count(), before);

        QPointer<WebWindow> plain = OpenWebWindow();
        QCOMPARE(plain->Title(), QString("Web Browser"));
        QCOMPARE(plain->eftickersymbol()->Text(), QString());
        QCOMPARE(WindowMenu()->Count(), before);
        delete plain.data();
    }

    // File > Close in the front window: the browser closes, the help window hides and is
    // kept for the next Help command.
    void fileCloseClosesBrowserAndHelp() {
        QPointer<WebWindow> web = OpenWebWindow();
        helpWindowWeb* help = helpViewer();
        MenuItem* close = menu()->FindItem("FileClose");
        QVERIFY(close && close->Enabled());
        for (Window* w : {static_cast<Window*>(web.data()), static_cast<Window*>(help)}) {
            w->show();
            w->activateWindow();
            QVERIFY(arbelotest::waitActive(w));
            QVERIFY(DispatchMenuCommand(close));
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
        }
        QCOMPARE(helpViewer(), help);
    }

    void pageSetupAndPrint() {
        WebWindow w;
        auto* engine = static_cast<RecordingEngine*>(w.HTML()->Engine());
        const QString first = "paper=A4;size=595x842;orientation=portrait;margins=18,18,18,18;dpi=300";
        const QString second = "paper=Letter;size=612x792;orientation=landscape;margins=36,36,36,36;dpi=300";
        QString answer = first;
        bool cancel = false;
        SetDialogHook([&](const DialogRequest&) {
            DialogReply r;
            r.answer = cancel ? DialogAnswer::Cancel : DialogAnswer::OK;
            r.path = answer;
            return r;
        });
        QVERIFY(w._filepagesetup_Action());
        answer = second;
        QVERIFY(w._filepagesetup_Action());
        cancel = true;
        QVERIFY(w._filepagesetup_Action());
        QCOMPARE(w.PrinterSettings, second);
        QVERIFY(w._fileprintpage_Action());   // cancelled print dialog: nothing printed
        QCOMPARE(engine->prints, 0);
        cancel = false;
        answer = QDir::temp().filePath("web-print.pdf");
        QVERIFY(w._fileprintpage_Action());
        QCOMPARE(engine->prints, 1);
        arbelotest::restoreDialogHook();
    }
};

ARBELO_TEST(tst_WebWindow)
#include "tst_webwindow.moc"

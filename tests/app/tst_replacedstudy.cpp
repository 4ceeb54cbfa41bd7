// A study that comes into a window in place of another shows only itself: every control's
// text, mark, colour and text size and every grid cell equal a fresh window's on the same
// study, page by page, however the study came in (File > Open onto the front window, a
// drop, the data service's download, another stock's free data); the page on show is whole
// at once, without a page change; its chart, its printout and its requests are its own; an
// edit made afterwards stores what the same edit stores in a fresh window; and what is the
// window's own (its size, the user's zoning and projection) stays.

#include "AppFixture.h"
#include "TestMain.h"
#include "../online/OnlineFixture.h"

#include "analysis/PreferredScreen.h"
#include "analysis/SSGData.h"
#include "analysis/StockSplitDialog.h"
#include "analysis/ssWindow.h"
#include "app/AnalysisWindows.h"
#include "charts/GraphCanvas.h"
#include "framework/Clipboard.h"
#include "framework/Controls.h"
#include "framework/HTTPSocket.h"
#include "framework/ListBox.h"
#include "framework/Timer.h"

#include "../printing/PrintTestSupport.h"
#include "Waiting.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QtTest>

using namespace apptest;

namespace {

QString readData(const QString& name) {
    QFile f(arbelotest::dataPath(name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The studies of the tests; "steady, no quarters" is steady with every quarterly line
// (recent and older sales, EPS, dividends and pretax profit) empty, "rough, no ticker"
// rough without its ticker (so without a chart), "rough, no sales growth" rough without
// its estimated sales growth (so without a preferred procedure), "name only" a study with
// nothing but a company's name (no chart, no graph), "short, EPS of two years" another
// company with only the last two of steady's years and no estimated sales growth (too few
// years for a graph), "short" the same without any EPS (its Graph page fills no series).
QString studyText(const QString& name) {
    if (name.startsWith(QLatin1String("short"))) {
        QStringList lines = readData("steady-grower.ssg").split(QStringLiteral("\r\n"));
        for (int first : {1, 11, 21, 31, 41, 51, 61, 71, 81, 165, 175, 185})
            for (int n = first; n < first + 8; ++n) lines[n - 1].clear();
        if (name == QLatin1String("short"))
            for (int n = 79; n <= 80; ++n) lines[n - 1].clear();
        lines[127].clear();
        lines[235] = QStringLiteral("Short Record Inc");
        lines[236] = QStringLiteral("SHRT");
        return lines.join(QStringLiteral("\r\n"));
    }
    if (name == QLatin1String("name only")) {
        QStringList lines(537);
        lines[235] = QStringLiteral("Name Only Inc");
        return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    }
    if (name == QLatin1String("rough, no ticker") || name == QLatin1String("rough, no sales growth")) {
        QStringList lines = readData("rough.ssg").split(QStringLiteral("\r\n"));
        lines[name.endsWith("ticker") ? 236 : 127].clear();
        return lines.join(QStringLiteral("\r\n"));
    }
    if (name != QLatin1String("steady, no quarters")) return readData(name);
    QStringList lines = readData("steady-grower.ssg").split(QStringLiteral("\r\n"));
    for (auto [first, last] : {std::pair{202, 225}, std::pair{315, 322}, std::pair{402, 437}})
        for (int n = first; n <= last; ++n) lines[n - 1].clear();
    return lines.join(QStringLiteral("\r\n"));
}

// First and second study of each pair.
const std::pair<const char*, const char*> kPairs[] = {{"steady-grower.ssg", "rough.ssg"},
                                                      {"steady-grower.ssg", "textbook.ssg"},
                                                      {"rough.ssg", "steady-grower.ssg"},
                                                      {"steady-grower.ssg", "steady, no quarters"}};

QString writeStudy(const QString& name) {
    QString file = name;
    file.replace(QLatin1Char(' '), QLatin1Char('-')).remove(QLatin1Char(','));
    const QString path = arbelotest::homePath() + QLatin1Char('/') + file + (file.endsWith(".ssg") ? "" : ".ssg");
    writeBytes(path, studyText(name).toUtf8());
    return path;
}

// Each ticker's price chart has a colour of its own.
QColor chartColour(const QString& ticker) {
    return ticker == "HBRI" ? QColor(Qt::red) : ticker == "RCTL" ? QColor(Qt::green) : QColor(Qt::blue);
}

bool requestsRunning(const ssWindow* w) {
    for (int i = 0; i < w->ControlCount(); ++i)
        if (auto* s = dynamic_cast<HTTPSocket*>(w->ControlAt(i)); s && s->IsBusy()) return true;
    return false;
}

// Shows every page in turn, as a user looking the study over does, and comes back to the first.
void showEveryPage(ssWindow* w) {
    TabPanel* tabs = w->TabPanel1();
    for (int p = 0; p < tabs->PageCount(); ++p) {
        tabs->SetValue(p);
        QCoreApplication::processEvents();
    }
    tabs->SetValue(0);
    QTRY_VERIFY(!requestsRunning(w));
    QCoreApplication::processEvents();
}

// What the window's controls show, a line per control: the text, its size and whether it
// shows, the colour of a text, a button's caption and state, a grid's every cell with its
// mark and tag, a chart's series, a picture's presence, and what a canvas on the page on
// show draws.
QStringList formShown(const ssWindow* w) {
    QStringList out;
    for (int i = 0; i < w->ControlCount(); ++i) {
        Control* c = w->ControlAt(i);
        QString line = c->object()->objectName() + (c->Visible() ? " shown" : " hidden") +
                       (c->Enabled() ? "" : " disabled") + " size " + QString::number(c->TextSize());
        if (auto* f = dynamic_cast<TextField*>(c)) line += " [" + f->Text() + "] " + f->TextColor().name();
        else if (auto* a = dynamic_cast<TextArea*>(c)) line += " [" + a->Text() + "] tag [" + a->HelpTag() + "]";
        else if (auto* l = dynamic_cast<Label*>(c)) line += " [" + l->Text() + "] " + l->TextColor().name();
        else if (auto* b = dynamic_cast<QAbstractButton*>(c->object()))
            line += " [" + b->text() + "]" + (b->isChecked() ? " on" : "");
        else if (auto* p = dynamic_cast<PopupMenu*>(c)) line += " row " + QString::number(p->ListIndex());
        else if (auto* g = dynamic_cast<GraphCanvas*>(c))
            line += " series " + QString::number(g->getSets().size()) + " [" + g->graphName() + "]";
        else if (auto* v = dynamic_cast<Canvas*>(c)) line += v->Backdrop().isNull() ? "" : " picture";
        if (auto* v = dynamic_cast<Canvas*>(c); v && v->isVisible()) {
            const QImage drawn = v->grab().toImage();
            line += " draws " + QString::number(qHashBits(drawn.constBits(), size_t(drawn.sizeInBytes())), 16);
        }
        out << line;
        if (auto* lb = dynamic_cast<ListBox*>(c)) {
            QStringList heads;
            for (int k = 0; k < lb->ColumnCount(); ++k) heads << lb->Heading(k);
            out << c->object()->objectName() + " headings " + heads.join('|');
            for (int r = 0; r < lb->ListCount(); ++r)
                for (int k = 0; k < lb->ColumnCount(); ++k)
                    out << QStringLiteral("%1(%2,%3) [%4]%5%6")
                               .arg(c->object()->objectName())
                               .arg(r)
                               .arg(k)
                               .arg(lb->Cell(r, k), lb->CellCheck(r, k) ? " marked" : "",
                                    lb->CellTag(r, k).isValid() ? " tag " + lb->CellTag(r, k).toString() : "");
        }
    }
    return out;
}

// The lines where two forms differ, each as "name: replaced | fresh".
QStringList differences(const QStringList& replaced, const QStringList& fresh) {
    QStringList out;
    for (int i = 0; i < qMax(replaced.size(), fresh.size()); ++i)
        if (replaced.value(i) != fresh.value(i)) out << replaced.value(i) + "  |  " + fresh.value(i);
    return out;
}

// A real edit of a grid's cell: the cell opens for typing, the figure is typed and Return
// enters it (and opens the cell below).
void typeIntoCell(ListBox* lb, int row, int column, const QString& figure) {
    QVERIFY(lb && lb->isVisible());
    lb->EditCell(row, column);
    QLineEdit* editor = nullptr;   // the open cell's (the one Return closed may still be there)
    for (QLineEdit* e : lb->findChildren<QLineEdit*>())
        if (e->isVisible()) editor = e;
    QVERIFY(editor && lb->IsEditing());
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, figure);
    QTest::keyClick(editor, Qt::Key_Return);
}

// A performance-data cell edited.
void editQuarterCell(ssWindow* w) {
    w->TabPanel1()->SetValue(7);
    typeIntoCell(w->lbPRTdata(), 2, 1, "321.5");
    QCOMPARE(w->lbPRTdata()->Cell(2, 1), QString("321.5"));
}

QString exported(ssWindow* w, const QString& name) {
    const QString path = arbelotest::homePath() + "/" + name;
    SetDialogHook([&](const DialogRequest& r) {
        DialogReply reply;
        if (r.kind == "save") reply.path = path;
        return reply;
    });
    w->SaveFile(true);
    arbelotest::restoreDialogHook();
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The second study of a pair and the ways it comes into a window. Every service answers
// at once, the price charts included (each ticker's in a colour of its own), so that the
// windows end with their requests done.
struct Arrival {
    TestHttpServer server;
    HostsOnServer hosts{server.url()};
    FreshApp a;
    QString route, second, secondPath, ticker;
    // File > Open's dialog comes up over the window and takes the activation while the user
    // chooses, as on a desktop; the window has it back once the study is in.
    bool dialogTakesActivation = false;

    Arrival(const QString& way, const QString& study) : route(way), second(study) {
        server.setAnswer("/ssgfile", studyText(second).toUtf8(), 200, "text/plain");
        for (const char* t : {"HBRI", "RCTL", "MBFD", "SHRT"})
            server.setAnswer(QString("/c/1y/q/") + t, png(chartColour(t), 579, 335), 200, "image/png");
        a->ConnectToDB();
        a->DataService = "NAIC";
        a->email = "me";
        a->password = "pw";
        secondPath = writeStudy(second);
        ticker = ssg::Parse(studyText(second)).value(237);
    }

    // A window that opened on `study` and shows, at `size` when one is given, once its
    // requests (its price chart) are done.
    ssWindow* windowOn(const QString& study, QSize size = {}) {
        a->streamin = studyText(study);
        auto* w = qobject_cast<ssWindow*>(NewAnalysisWindow());
        a->streamin.clear();
        w->show();
        if (size.isValid()) w->SetSize(size.width(), size.height());
        ListWindow(w, w->Title());
        (void)arbelotest::waitFor([w] { return !requestsRunning(w); });
        QCoreApplication::processEvents();
        return w;
    }

    // The second study comes into w: onto the front window by File > Open, by a drop of its
    // file, or as the data set the data service sends for its ticker.
    void bringIn(ssWindow* w) {
        if (route == "File > Open") {
            w->raise();
            w->activateWindow();
            QVERIFY(arbelotest::waitActive(w));
            QCOMPARE(a->FrontWindow(), static_cast<Window*>(w));
            SetDialogHook([&](const DialogRequest& r) {
                DialogReply reply;
                if (r.kind != "open") return reply;
                reply.path = secondPath;
                if (dialogTakesActivation) {
                    QWidget dialog;
                    dialog.show();
                    dialog.activateWindow();
                    if (!arbelotest::waitActive(&dialog)) reply.path.clear();
                }
                return reply;
            });
            a->HandleMenuCommand("FileImportSSG");
            arbelotest::restoreDialogHook();
            if (dialogTakesActivation) {
                w->activateWindow();
                QVERIFY(arbelotest::waitActive(w));
            }
        } else if (route == "drop") {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(secondPath)});
            QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(w, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(QPointF(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(w, &drop);
            QVERIFY(drop.isAccepted());
        } else {
            w->efTickerSymbol()->selectAll();
            QTest::keyClicks(w->efTickerSymbol(), ticker);
            w->pbFetchSSG()->Push();
            QTRY_COMPARE(w->ssgdata[237], ticker);
        }
        QTRY_VERIFY(!requestsRunning(w));
        QCoreApplication::processEvents();
    }

    // A window that never held another study, on the second one: opened on it, or, for the
    // download, a new window the data set comes into.
    ssWindow* fresh(QSize size = {}) {
        if (route != "download") return windowOn(second, size);
        auto* w = qobject_cast<ssWindow*>(NewAnalysisWindow());
        w->show();
        if (size.isValid()) w->SetSize(size.width(), size.height());
        bringIn(w);
        return w;
    }
};

// The rows of a test of a dialog every window shares: the second study in another window,
// or brought into the first one's window by File > Open.
void addSharedDialogRows() {
    QTest::addColumn<bool>("sameWindow");
    QTest::newRow("another window") << false;
    QTest::newRow("the same window after File > Open") << true;
}

QString pageName(int page) {
    static const char* names[] = {"Company Data", "Graph", "Analysis", "Performance", "Data Graphs", "Reports",
                                  "Position", "Extended Data"};
    return page >= 0 && page < 8 ? names[page] : QString::number(page);
}

// The printouts of an analysis window, each with the page that prints it from File > Print
// Page (or Print Both), its button on the Reports page, and for the data graph the chart
// chosen first (-1: none).
struct PrintKind {
    const char* name;
    int page;
    bool both;
    BevelButton* (ssWindow::*button)() const;
    int chart;
};
const PrintKind kPrintKinds[] = {
    {"company data report", 0, false, &ssWindow::BevelButton5, -1},
    {"front page", 1, false, &ssWindow::bbPrintReports, -1},
    {"back page", 2, false, &ssWindow::BevelButton2, -1},
    {"front and back page", 1, true, &ssWindow::BevelButton3, -1},
    {"performance report", 3, false, &ssWindow::BevelButton4, -1},
    {"data graph, none chosen", 4, false, nullptr, -1},
    {"data graph of the P/E ratios", 4, false, nullptr, 4},
};

// Lets the windows paint what they were asked to.
void settle() {
    QCoreApplication::processEvents();
    QTest::qWait(30);
    QCoreApplication::processEvents();
}

// Prints `kind` from w as the user does from the page on show: by File > Print Page (or
// Print Both) when that page prints it, else by its button on the Reports page, else (the
// data graph) from its own page, chosen then. The pages printed, the time left out.
QVector<QImage> printKind(ssWindow* w, const PrintKind& kind) {
    TabPanel* tabs = w->TabPanel1();
    const int on = tabs->Value();
    const bool fromMenu = kind.both ? on == 1 || on == 2 : on == kind.page;
    if (!fromMenu) {
        tabs->SetValue(kind.button ? 5 : kind.page);
        settle();
    }
    if (kind.chart >= 0) {
        w->ChartListbox_CellClick(w->ChartListbox(), kind.chart, 0, 0, 0);
        settle();
    }
    printtest::PdfFolder folder;
    if (!fromMenu && kind.button) (w->*kind.button)()->Push();
    else if (kind.both) w->_FilePrintBoth_Action();
    else w->_FilePrintPage_Action();
    return printtest::pagesWithoutTime(folder);
}

// What the window shows of a control right now, as painted on the screen (no new painting).
QImage onScreen(ssWindow* w, QWidget* control) {
    const QRect area(control->mapTo(w, QPoint(0, 0)), control->size());
    return w->screen()->grabWindow(w->winId(), area.x(), area.y(), area.width(), area.height()).toImage();
}

}  // namespace

class TestReplacedStudy : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { arbelotest::restoreDialogHook(); }

    void replacedStudyShowsOnlyItself_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        for (const char* route : {"File > Open", "drop", "download"})
            for (const auto& [first, second] : kPairs)
                QTest::addRow("%s: %s, then %s", route, first, second) << route << first << second;
    }

    void replacedStudyShowsOnlyItself() {
        QFETCH(QString, route);
        QFETCH(QString, first);
        QFETCH(QString, second);
        Arrival in(route, second);
        QPointer<ssWindow> replaced = in.windowOn(first);
        showEveryPage(replaced);
        in.bringIn(replaced);
        if (QTest::currentTestFailed()) return;
        showEveryPage(replaced);

        QPointer<ssWindow> fresh = in.fresh();
        if (QTest::currentTestFailed()) return;
        showEveryPage(fresh);
        QVERIFY(replaced && fresh);

        const QStringList shown = formShown(replaced);
        QVERIFY(shown.size() > 1000);   // every cell of every grid is there
        const QStringList formDiffers = differences(shown, formShown(fresh));
        QVERIFY2(formDiffers.isEmpty(), qPrintable("replaced | fresh:\n" + formDiffers.join('\n')));

        // The same edit stores the same study: nothing of the first study comes back with it.
        editQuarterCell(replaced);
        editQuarterCell(fresh);
        const QString fromReplaced = exported(replaced, "replaced.ssg");
        QVERIFY(fromReplaced.contains("321.5"));
        const QStringList fileDiffers = differences(fromReplaced.split("\r\n"), exported(fresh, "fresh.ssg").split("\r\n"));
        QVERIFY2(fileDiffers.isEmpty(), qPrintable("replaced | fresh:\n" + fileDiffers.join('\n')));
    }

    // Whatever page is on show while the study comes in shows it at once, as a fresh window
    // on the study shows that page once it is chosen: no page change is needed first. One
    // pair also runs in a window of 1300 x 950, whose text is larger than at the first size:
    // the replaced window keeps its own text size.
    void pageOnShowIsWholeAtOnce_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QSize>("size");
        for (const char* route : {"File > Open", "drop", "download"}) {
            for (const auto& [first, second] : kPairs)
                QTest::addRow("%s: %s, then %s", route, first, second) << route << first << second << QSize();
            QTest::addRow("%s at 1300 x 950: steady-grower.ssg, then rough.ssg", route)
                << route << "steady-grower.ssg" << "rough.ssg" << QSize(1300, 950);
        }
    }

    void pageOnShowIsWholeAtOnce() {
        QFETCH(QString, route);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QSize, size);
        Arrival in(route, second);
        for (int page = 0; page < 8; ++page) {
            QPointer<ssWindow> replaced = in.windowOn(first, size);
            replaced->TabPanel1()->SetValue(page);   // the page shows the first study
            QTRY_VERIFY(!requestsRunning(replaced));
            in.bringIn(replaced);
            if (QTest::currentTestFailed()) return;
            QCOMPARE(replaced->TabPanel1()->Value(), page);

            // A window on the second study from the start, choosing the page from the first
            // (one per page: what a page shows must not come from another page shown before).
            QPointer<ssWindow> fresh = in.fresh(size);
            if (QTest::currentTestFailed()) return;
            fresh->TabPanel1()->SetValue(page);
            QCoreApplication::processEvents();
            QVERIFY(replaced && fresh);
            if (size.isValid()) {
                QCOMPARE(QSize(replaced->Width(), replaced->Height()), size);
                QVERIFY(replaced->efCompanyName()->TextSize() > 13);
            }
            const QStringList formDiffers = differences(formShown(replaced), formShown(fresh));
            QVERIFY2(formDiffers.isEmpty(),
                     qPrintable(pageName(page) + " page, replaced | fresh:\n" + formDiffers.join('\n')));
            delete replaced.data();
            delete fresh.data();
        }
    }

    // The company data report of a study without a chart, which replaced one with a chart,
    // prints what a fresh window on it prints: no chart, nothing else of the first study.
    void printedReportIsTheStudys_data() {
        QTest::addColumn<QString>("second");
        QTest::newRow("a study without a ticker") << "rough, no ticker";
        QTest::newRow("a study with nothing but a name") << "name only";
    }
    void printedReportIsTheStudys() {
        QFETCH(QString, second);
        Arrival in("File > Open", second);
        QPointer<ssWindow> w = in.windowOn("steady-grower.ssg");
        QTRY_VERIFY(!w->Image.IsNull());
        w->TabPanel1()->SetValue(1);   // the graph drawn
        w->TabPanel1()->SetValue(0);
        auto printed = [](ssWindow* from) {
            printtest::PdfFolder folder;
            from->PrintCompanyData();
            return printtest::firstPageImage(folder);
        };
        const int m = int(printtest::kMargin);
        const QPoint chartAt(m + 270 + 128, m + 270 + 72);   // the middle of the chart's box
        const QColor chart = printed(w).pixelColor(chartAt);
        QVERIFY2(chart.red() > 240 && chart.green() < 20 && chart.blue() < 20, qPrintable(chart.name()));
        in.bringIn(w);
        QVERIFY(w->Image.IsNull());
        QVERIFY(w->cPriceChart()->Backdrop().isNull());
        const QImage page = printed(w);
        QVERIFY(!page.isNull());
        QCOMPARE(page.pixelColor(chartAt), QColor(Qt::white));
        QPointer<ssWindow> fresh = in.fresh();
        QVERIFY(page == printed(fresh));
    }

    // Edit > Copy on the Graph page copies the graph of the study on show, never one drawn
    // of the study before it: a study whose graph cannot be drawn copies none.
    void copiedGraphIsTheStudys() {
        Arrival in("drop", "name only");
        QPointer<ssWindow> w = in.windowOn("steady-grower.ssg");
        w->TabPanel1()->SetValue(1);
        Clipboard::SetText("nothing copied");
        w->_EditCopy_Action();
        QVERIFY(!Clipboard::Picture().isNull());   // the graph of the first study
        in.bringIn(w);
        Clipboard::SetText("nothing copied");
        w->_EditCopy_Action();
        QVERIFY(Clipboard::Picture().isNull());
        QCOMPARE(Clipboard::Text(), QString("nothing copied"));
    }

    // A study left with EPS of two years, too few for its graph, shows no graph on the Graph
    // page; Edit > Copy copies none and the company data report prints none, as in a window
    // opened on the study so edited, whatever graph was drawn before.
    void noGraphOnceTheStudyHasNone() {
        Arrival in("File > Open", "steady-grower.ssg");
        QPointer<ssWindow> w = in.windowOn("steady-grower.ssg");
        w->TabPanel1()->SetValue(1);
        settle();
        w->TabPanel1()->SetValue(0);
        for (int row = 0; row < 8; ++row) typeIntoCell(w->lbAnnualData(), row, 3, "");
        QCOMPARE(w->lbAnnualData()->Cell(7, 3), QString());
        w->TabPanel1()->SetValue(1);
        settle();
        Clipboard::SetText("nothing copied");
        w->_EditCopy_Action();
        QVERIFY(Clipboard::Picture().isNull());

        in.a->streamin = exported(w, "edited.ssg");
        QPointer<ssWindow> fresh = qobject_cast<ssWindow*>(NewAnalysisWindow());
        in.a->streamin.clear();
        fresh->show();
        QTRY_VERIFY(!requestsRunning(fresh));
        const PrintKind report = kPrintKinds[0];
        QCOMPARE(QString(report.name), QString("company data report"));
        const QString differs = printtest::pageDifference(printKind(w, report), printKind(fresh, report));
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
    }

    // The page a study came in on prints at once what it shows: the Performance page's
    // report carries the new study's charts, as a fresh window's does.
    void performanceReportIsWholeAtOnce() {
        Arrival in("drop", "rough.ssg");
        QPointer<ssWindow> w = in.windowOn("steady-grower.ssg");
        w->TabPanel1()->SetValue(3);
        in.bringIn(w);
        auto printed = [](ssWindow* from) {
            printtest::PdfFolder folder;
            from->_FilePrintPage_Action();
            return printtest::firstPageImage(folder);
        };
        const QImage page = printed(w);
        QVERIFY(!page.isNull());
        QPointer<ssWindow> fresh = in.fresh();
        fresh->TabPanel1()->SetValue(3);
        QCoreApplication::processEvents();
        QVERIFY(page == printed(fresh));
    }

    // Every printout is drawn from the study as it stands when it prints: from a window that
    // never showed the printout's page, and from one whose every page showed another study
    // before File > Open brought this one in on any page, it is the printout of a window
    // that opened on the study and showed the page first.
    void printsAreTheStudys_data() {
        QTest::addColumn<int>("kind");
        for (int k = 0; k < int(std::size(kPrintKinds)); ++k) QTest::newRow(kPrintKinds[k].name) << k;
    }
    void printsAreTheStudys() {
        QFETCH(int, kind);
        const PrintKind& print = kPrintKinds[kind];
        Arrival in("File > Open", "rough.ssg");
        QVector<QImage> reference;
        {
            QPointer<ssWindow> w = in.fresh();
            w->TabPanel1()->SetValue(print.page);
            settle();
            reference = printKind(w, print);
            delete w.data();
        }
        QCOMPARE(reference.size(), print.both ? 2 : 1);
        auto check = [&](const QString& how, const QVector<QImage>& pages) {
            const QString differs = printtest::pageDifference(pages, reference);
            QVERIFY2(differs.isEmpty(), qPrintable(how + ": " + differs));
        };
        if (print.button) {   // printed from the Reports page, its own page never shown
            QPointer<ssWindow> w = in.fresh();
            check("a window that never showed the page", printKind(w, print));
            delete w.data();
            if (QTest::currentTestFailed()) return;
        }
        for (int page = 0; page < 8; ++page) {
            QPointer<ssWindow> w = in.windowOn("steady-grower.ssg");
            showEveryPage(w);
            w->TabPanel1()->SetValue(4);
            w->ChartListbox_CellClick(w->ChartListbox(), 1, 0, 0, 0);
            settle();
            w->TabPanel1()->SetValue(page);
            settle();
            in.bringIn(w);
            if (QTest::currentTestFailed()) return;
            check("File > Open on the " + pageName(page) + " page", printKind(w, print));
            delete w.data();
            if (QTest::currentTestFailed()) return;
        }
    }

    // With the Data Graphs page on show, a study that comes in shows there at once, its
    // table painted as a fresh window paints it, and File > Print Page right then prints
    // what a fresh window prints.
    void dataGraphsAreTheStudysAtOnce_data() {
        QTest::addColumn<QString>("route");
        for (const char* route : {"File > Open", "drop", "download"}) QTest::newRow(route) << route;
    }
    void dataGraphsAreTheStudysAtOnce() {
        QFETCH(QString, route);
        Arrival in(route, "rough.ssg");
        QPointer<ssWindow> w = in.windowOn("steady-grower.ssg");
        w->TabPanel1()->SetValue(4);
        w->ChartListbox_CellClick(w->ChartListbox(), 4, 0, 0, 0);
        settle();
        in.bringIn(w);
        settle();
        QPointer<ssWindow> fresh = in.fresh();
        fresh->TabPanel1()->SetValue(4);
        settle();
        for (const char* name : {"GraphInfo", "GraphCanvas1", "ChartListbox", "series"}) {
            auto* mine = w->findChild<QWidget*>(name);
            auto* theirs = fresh->findChild<QWidget*>(name);
            QVERIFY(mine && theirs);
            QVERIFY2(onScreen(w, mine) == onScreen(fresh, theirs), name);
        }
        const PrintKind& dataGraph = kPrintKinds[5];
        QCOMPARE(dataGraph.page, 4);
        const QVector<QImage> printed = printKind(w, dataGraph);
        QCOMPARE(printed.size(), 1);
        const QString differs = printtest::pageDifference(printed, printKind(fresh, dataGraph));
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
    }

    // A chart chosen on the Data Graphs page shows, copies and prints the figures of the
    // study as it stands, after an edit made on another page: what a window opened on the
    // edited study shows, copies and prints once the same chart is chosen there.
    void dataGraphsFollowAnEdit_data() {
        QTest::addColumn<int>("chart");
        QTest::addColumn<int>("column");   // of the annual grid: 1 high price, 5 book value
        QTest::addColumn<QString>("figure");
        QTest::newRow("return on equity, a book value") << 0 << 5 << "2.5";
        QTest::newRow("P/E ratios, a high price") << 4 << 1 << "99.5";
    }
    void dataGraphsFollowAnEdit() {
        QFETCH(int, chart);
        QFETCH(int, column);
        QFETCH(QString, figure);
        Arrival in("File > Open", "steady-grower.ssg");
        QPointer<ssWindow> w = in.windowOn("steady-grower.ssg");
        w->TabPanel1()->SetValue(4);
        w->ChartListbox_CellClick(w->ChartListbox(), chart, 0, 0, 0);
        settle();
        w->TabPanel1()->SetValue(0);
        typeIntoCell(w->lbAnnualData(), 8, column, figure);
        w->TabPanel1()->SetValue(4);
        settle();

        const QString edited = exported(w, "edited.ssg");
        QVERIFY(edited.contains(figure));
        in.a->streamin = edited;
        QPointer<ssWindow> fresh = qobject_cast<ssWindow*>(NewAnalysisWindow());
        in.a->streamin.clear();
        fresh->show();
        QTRY_VERIFY(!requestsRunning(fresh));
        fresh->TabPanel1()->SetValue(4);
        fresh->ChartListbox_CellClick(fresh->ChartListbox(), chart, 0, 0, 0);
        settle();

        for (const char* name : {"GraphCanvas1", "GraphInfo"})
            QVERIFY2(onScreen(w, w->findChild<QWidget*>(name)) == onScreen(fresh, fresh->findChild<QWidget*>(name)), name);
        auto copied = [](ssWindow* from) {
            Clipboard::SetText("nothing copied");
            from->_EditCopy_Action();
            return Clipboard::Picture();
        };
        const QImage copy = copied(w);
        QVERIFY(!copy.isNull());
        QVERIFY(copy == copied(fresh));
        const PrintKind dataGraph{"data graph", 4, false, nullptr, -1};
        const QString differs = printtest::pageDifference(printKind(w, dataGraph), printKind(fresh, dataGraph));
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
    }

    // Fetch SSG asks for the new stock's chart beside its data set: whichever answers first,
    // the new chart is what the window shows, magnifies and keeps, and the old one is gone.
    // When the new stock has no chart to show, none of the old one stays in its place.
    void downloadedStudyShowsItsChart_data() {
        QTest::addColumn<bool>("chartFirst");
        QTest::addColumn<int>("chartStatus");
        QTest::newRow("chart before the data set") << true << 200;
        QTest::newRow("chart after the data set") << false << 200;
        QTest::newRow("no chart, before the data set") << true << 404;
        QTest::newRow("no chart, after the data set") << false << 404;
    }
    void downloadedStudyShowsItsChart() {
        QFETCH(bool, chartFirst);
        QFETCH(int, chartStatus);
        Arrival in("download", "rough.ssg");
        QPointer<ssWindow> w = in.windowOn("steady-grower.ssg");
        QTRY_VERIFY(!w->Image.IsNull());
        TestHttpServer::Answer late;
        late.delayMs = 400;
        late.headers = {{"Content-Type", chartFirst ? "text/plain" : "image/png"}};
        late.body = chartFirst ? studyText("rough.ssg").toUtf8() : png(chartColour("RCTL"), 579, 335);
        if (!chartFirst) late.status = chartStatus;
        in.server.setAnswer(chartFirst ? "/ssgfile" : "/c/1y/q/RCTL", late);
        if (chartFirst) in.server.setAnswer("/c/1y/q/RCTL", png(chartColour("RCTL"), 579, 335), chartStatus, "image/png");
        in.bringIn(w);
        QTRY_VERIFY(!requestsRunning(w));
        if (chartStatus != 200) {
            QVERIFY(w->Image.IsNull());
            QVERIFY(w->cPriceChart()->Backdrop().isNull());
            QVERIFY(w->cPriceCharthover()->SourceImage.isNull());
            return;
        }
        const QColor green = chartColour("RCTL");
        QVERIFY(!w->Image.IsNull());
        QCOMPARE(w->Image.Image().pixelColor(10, 10), green);
        QCOMPARE(w->cPriceCharthover()->SourceImage.pixelColor(10, 10), green);
        const QImage thumb = w->cPriceChart()->Backdrop();
        QVERIFY(!thumb.isNull());
        QCOMPARE(thumb.pixelColor(thumb.width() / 2, thumb.height() / 2), green);
    }

    // Free data fills the study in the window page by page; once its last page is in, the
    // page on show shows the study as choosing that page again would.
    void freeDataShowsOnThePageOnShow() {
        Arrival in("free data", "rough.ssg");
        in.a->DataService = "Free";
        in.a->FreeData = true;
        serveFreePages(in.server);
        for (int page : {1, 2, 3}) {
            QPointer<ssWindow> w = in.windowOn("steady-grower.ssg");
            w->TabPanel1()->SetValue(page);
            w->efTickerSymbol()->selectAll();
            QTest::keyClicks(w->efTickerSymbol(), "XYZ");
            w->pbFreeData()->Push();
            QTRY_VERIFY(w->FreeDataPending.isEmpty());
            QTRY_VERIFY(!requestsRunning(w));
            QCoreApplication::processEvents();
            QCOMPARE(w->ssgdata[236], QString("Xyz Widgets Inc"));
            const QStringList atOnce = formShown(w);
            w->TabPanel1()->SetValue(0);
            w->TabPanel1()->SetValue(page);
            QCoreApplication::processEvents();
            const QStringList differs = differences(atOnce, formShown(w));
            QVERIFY2(differs.isEmpty(), qPrintable(pageName(page) + " page, at once | chosen again:\n" + differs.join('\n')));
            delete w.data();
        }
    }

    // Free data of another stock than the window's starts that stock's study afresh, as its
    // download does: whichever of its pages cannot be read (every one, or some), the window
    // shows what a new window shows after the same free data, nothing of the study
    // before (its name, figures, price, description, notes) is in it, and the row its save
    // adds holds what the new window's export holds. The pages of the window's own stock
    // fill its study in place: what they cannot read stays as it was.
    void freeDataOfAnotherStockKeepsNothing_data() {
        QTest::addColumn<QString>("ticker");
        QTest::addColumn<QStringList>("failing");   // the pages answered with an error
        const QStringList every = {"/d/quotes.csv", "/investments/financial-statements",
                                   "/investments/stock-balance-sheet", "/finance", "/investments/financial-results/",
                                   "/profile.php", "/q/ce", "/investments/earnings-estimates",
                                   "/investments/stock-income-statement/",
                                   "/investments/stock-income-statement/?stmtView=Qtr&symbol=XYZ",
                                   "/investments/equity-historical-price/"};
        // The name, the price and the description of the stock asked for, and the balance
        // sheet, whose shares outstanding would otherwise race the statements' in each window.
        const QStringList some = {"/d/quotes.csv", "/finance", "/investments/financial-results/",
                                  "/investments/stock-balance-sheet"};
        QTest::newRow("another stock, every page failing") << "XYZ" << every;
        QTest::newRow("another stock, some pages failing") << "XYZ" << some;
        QTest::newRow("its own stock, every page failing") << "HBRI" << every;
    }
    void freeDataOfAnotherStockKeepsNothing() {
        QFETCH(QString, ticker);
        QFETCH(QStringList, failing);
        Arrival in("free data", "rough.ssg");
        in.a->DataService = "Free";
        in.a->FreeData = true;
        serveFreePages(in.server);
        for (const QString& page : failing) in.server.setAnswer(page, "<html>Service unavailable</html>", 503);
        QStringList messages;
        SetDialogHook([&](const DialogRequest& r) {
            if (r.kind == "message") messages << r.text;
            return DialogReply{};
        });
        const auto fetch = [&](ssWindow* w, const QString& symbol = QString()) {
            w->efTickerSymbol()->selectAll();
            QTest::keyClicks(w->efTickerSymbol(), symbol.isEmpty() ? ticker : symbol);
            w->pbFreeData()->Push();
            QTRY_VERIFY(w->FreeDataPending.isEmpty());
            QTRY_VERIFY(!requestsRunning(w));
            QCoreApplication::processEvents();
        };
        QPointer<ssWindow> w = in.windowOn("steady-grower.ssg");
        const QStringList before = formShown(w);
        fetch(w);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].section(':', 0, 0), "Some free data could not be read for " + ticker);
        // The message says what the window now shows: for another stock, every failing page's
        // places empty; for its own, only the earnings date (cleared as the fetch starts).
        const QMap<QString, QString> holds = {
            {"/d/quotes.csv", "the current price, its date and the 52-week range"},
            {"/investments/financial-statements", "the fiscal year, the annual sales"},
            {"/investments/stock-balance-sheet", "the cash flow per share"},
            {"/finance", "the description, the web site and the exchange"},
            {"/investments/financial-results/", "the company name, the dividend"},
            {"/profile.php", "the book values"},
            {"/q/ce", "the next earnings date"},
            {"/investments/earnings-estimates", "the analysts' growth estimate"},
            {"/investments/stock-income-statement/", "the annual dividends"},
            {"/investments/stock-income-statement/?stmtView=Qtr&symbol=XYZ", "the quarterly dividends"},
            {"/investments/equity-historical-price/", "the annual high and low prices"}};
        const QStringList said = messages[0].split(EndOfLine());
        if (ticker == "HBRI") {
            QCOMPARE(said.size(), 3);
            QCOMPARE(said[1], QString("Left empty: the next earnings date."));
            QVERIFY2(said[2].startsWith("What the ") && said[2].endsWith(" pages hold was left as it was."),
                     qPrintable(said[2]));
        } else {
            QCOMPARE(said.size(), 2);
            QVERIFY2(said[1].startsWith("Left empty: "), qPrintable(said[1]));
            for (const QString& page : failing) QVERIFY2(said[1].contains(holds.value(page)), qPrintable(page));
        }

        // Steady's name, price, description, notes and figures, as its window showed them.
        const QString name = "Harbor Instruments Inc", price = "118.42";
        const QString description = "Harbor Instruments makes test and measurement gear for the world's factories.";
        const QString notes = "Steady compounder; watch the margins in Q2.";
        const QStringList steadyCells = before.filter(QRegularExpression("^lbAnnualData\\(\\d+,[1-9]\\) \\[[^\\]]"));
        QVERIFY(steadyCells.size() > 50);
        if (ticker == "HBRI") {
            QCOMPARE(w->efCompanyName()->Text(), name);
            QCOMPARE(w->efCurrentPrice()->Text(), price);
            QCOMPARE(w->efDescription()->Text(), description);
            QCOMPARE(w->efNotes()->Text(), notes);
            const QStringList after = formShown(w);
            for (const QString& cell : steadyCells) QVERIFY2(after.contains(cell), qPrintable(cell));
            return;
        }

        // A new window after the same free data shows what the window shows.
        QPointer<ssWindow> fresh = qobject_cast<ssWindow*>(NewAnalysisWindow());
        fresh->show();
        fetch(fresh);
        if (QTest::currentTestFailed()) return;
        const QStringList shown = formShown(w);
        const QStringList formDiffers = differences(shown, formShown(fresh));
        QVERIFY2(formDiffers.isEmpty(), qPrintable("after another study | fresh:\n" + formDiffers.join('\n')));
        for (const QString& cell : steadyCells) QVERIFY2(!shown.contains(cell), qPrintable(cell));
        for (const QString& text : {name, price, description, notes})
            QVERIFY2(shown.filter(text).isEmpty(), qPrintable(text + " is still shown"));

        // Saved to the library: a new row of the new stock that holds nothing of steady.
        const QString fromFresh = exported(fresh, "fresh.ssg");
        QVERIFY(!fromFresh.isEmpty());
        w->_SaveToLibrary_Action();
        QVERIFY(!w->TextHasChanged);
        QSqlQuery q(in.a->StocksDB);
        QVERIFY(q.exec("SELECT StockTicker, Name, Price, Description, Notes, SSG FROM Stocks"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), ticker);
        for (int c = 1; c <= 5; ++c)
            for (const QString& text : {name, description, notes})
                QVERIFY2(!q.value(c).toString().contains(text), qPrintable(text + " is in the row"));
        QVERIFY(q.value(2).toString() != price);
        const QStringList rowDiffers = differences(ssg::Parse(q.value(5).toString()), ssg::Parse(fromFresh));
        QVERIFY2(rowDiffers.isEmpty(), qPrintable("row | fresh window's export:\n" + rowDiffers.join('\n')));
        QVERIFY(!q.next());

        // A study free data made in a new window is that stock's: a third stock's free data,
        // none of whose pages can be read, leaves nothing of it either.
        in.server.handler = [](const TestHttpServer::Request& r) {
            TestHttpServer::Answer a;
            a.status = r.target.contains("ABC") ? 503 : 0;
            return a;
        };
        QPointer<ssWindow> twice = qobject_cast<ssWindow*>(NewAnalysisWindow());
        QPointer<ssWindow> once = qobject_cast<ssWindow*>(NewAnalysisWindow());
        twice->show();
        once->show();
        fetch(twice);
        fetch(twice, "ABC");
        fetch(once, "ABC");
        const QStringList twiceDiffers = differences(formShown(twice), formShown(once));
        QVERIFY2(twiceDiffers.isEmpty(), qPrintable("after free data | fresh:\n" + twiceDiffers.join('\n')));
    }

    // What is the window's own stays when a study replaces another: its size and the text
    // size that goes with it, the projection the user chose for it, the zoning and weighting
    // chosen for it where a file is dropped on it (File > Open starts the study in a new
    // window's modes, fileOpenStartsInOpeningModes), and the data service chosen in the
    // preferences since it opened. What the old study had
    // running ends with it: the free-data fetch still waiting for its pages, the refresh of
    // the description with its wheel.
    void windowKeepsItsOwnAndEndsTheStudys_data() {
        QTest::addColumn<QString>("route");
        for (const char* route : {"File > Open", "drop"}) QTest::newRow(route) << route;
    }
    void windowKeepsItsOwnAndEndsTheStudys() {
        QFETCH(QString, route);
        Arrival in(route, "steady-grower.ssg");
        in.a->updatequote = true;
        in.server.setFileAnswer("/d/quotes.csv", arbelotest::dataPath("online/quote.csv"), "text/csv");
        QPointer<ssWindow> w = in.windowOn("rough.ssg", QSize(1300, 950));
        const double textSize = w->efCompanyName()->TextSize();
        QVERIFY(textSize > 13);
        const QString openingZoning = w->stZoningType()->Text();
        w->TabPanel1()->SetValue(2);
        w->_DataZoning_Action();
        w->_WeightedEPS_Action();
        const QString zoning = w->stZoningType()->Text();
        QVERIFY(zoning != openingZoning);
        w->TabPanel1()->SetValue(1);
        w->rbprojection(2)->SetValue(true);
        QCOMPARE(w->ProjectionType, 2);
        w->TabPanel1()->SetValue(0);

        // Free data asked for, its pages still on their way; the description being refreshed.
        in.a->DataService = "Free";
        in.a->FreeData = true;
        w->Event_Activate();
        QVERIFY(w->pbFreeData()->Visible());
        TestHttpServer::Answer late;
        late.delayMs = 800;
        late.body = "<html></html>";
        for (const char* path : {"/d/quotes.csv?f=l1jkd1&s=RCTL", "/investments/financial-statements",
                                 "/investments/stock-balance-sheet", "/finance", "/investments/financial-results/",
                                 "/profile.php", "/q/ce", "/investments/earnings-estimates",
                                 "/investments/stock-income-statement/"})
            in.server.setAnswer(path, late);
        w->pbFreeData()->Push();
        QVERIFY(!w->FreeDataPending.isEmpty());
        QVERIFY(w->progresswheel2()->Visible());
        w->RefreshDescrip()->MouseDown(1, 1);
        QVERIFY(w->progresswheel3()->Visible());
        QVERIFY(w->GetDescription()->GetMode() != Timer::ModeOff);

        in.bringIn(w);
        QCOMPARE(QSize(w->Width(), w->Height()), QSize(1300, 950));
        QCOMPARE(w->efCompanyName()->TextSize(), textSize);
        const bool dropped = route == "drop";
        QCOMPARE(w->stZoningType()->Text(), dropped ? zoning : openingZoning);
        QCOMPARE(w->WeightedPEmode, dropped);
        QCOMPARE(w->ProjectionType, 2);
        QVERIFY(w->pbFreeData()->Visible() && !w->pbFetchSSG()->Visible());
        QVERIFY(w->FreeDataPending.isEmpty());
        for (Timer* t : {w->GetDescription(), w->TimerProgressWheel()}) QCOMPARE(t->GetMode(), int(Timer::ModeOff));
        QVERIFY(w->RefreshDescrip()->Visible() && !w->progresswheel3()->Visible());
        // The new study's own quote came: nothing keeps the wheel turning.
        QVERIFY(!w->progresswheel2()->Visible());
        QTest::qWait(1000);   // what the old fetch asked for would have come by now
        QVERIFY(!w->progresswheel2()->Visible());
        QVERIFY(w->FreeDataPending.isEmpty());
        w->TabPanel1()->SetValue(1);
        QVERIFY(w->rbprojection(2)->Value());
    }


    // File > Open gives the arriving study a new window's modes: after the zoning or the
    // weighting was switched for the study before, the Analysis page shows what a fresh
    // window on the new study shows, lines 111 and 112 keep the study's own averages, and
    // the Analysis menu's captions say what the page shows.
    void fileOpenStartsInOpeningModes_data() {
        QTest::addColumn<QStringList>("switched");
        QTest::addColumn<QString>("preference");
        QTest::newRow("zoning in thirds") << QStringList{"zoning"} << "";
        QTest::newRow("25/50/25 zoning, thirds preferred") << QStringList{"zoning"} << "Normal";
        QTest::newRow("weighted averages") << QStringList{"weighting"} << "";
        QTest::newRow("both") << QStringList{"weighting", "zoning"} << "";
        QTest::newRow("weighting on and off") << QStringList{"weighting", "weighting"} << "";
    }
    void fileOpenStartsInOpeningModes() {
        QFETCH(QStringList, switched);
        QFETCH(QString, preference);
        Arrival in("File > Open", "rough.ssg");
        in.a->ZoningPref = preference;
        QPointer<ssWindow> w = in.windowOn("steady-grower.ssg");
        w->TabPanel1()->SetValue(2);
        for (const QString& mode : switched) mode == "zoning" ? w->_DataZoning_Action() : w->_WeightedEPS_Action();
        in.bringIn(w);
        if (QTest::currentTestFailed()) return;
        const QStringList captions{w->DataZoning()->Text(), w->WeightedEPS()->Text()};

        QPointer<ssWindow> fresh = in.fresh();
        fresh->TabPanel1()->SetValue(2);
        fresh->raise();
        fresh->activateWindow();
        QVERIFY(arbelotest::waitActive(fresh));
        QCoreApplication::processEvents();
        const QStringList formDiffers = differences(formShown(w), formShown(fresh));
        QVERIFY2(formDiffers.isEmpty(), qPrintable("replaced | fresh:\n" + formDiffers.join('\n')));
        const QStringList file = ssg::Parse(studyText("rough.ssg"));
        for (int line : {111, 112, 132}) QCOMPARE(w->ssgdata[line], fresh->ssgdata[line]);
        QCOMPARE(w->ssgdata[111], file[111]);
        QCOMPARE(w->ssgdata[112], file[112]);
        QCOMPARE(captions, (QStringList{fresh->DataZoning()->Text(), fresh->WeightedEPS()->Text()}));
        QCOMPARE(captions, (QStringList{preference == "Normal" ? "Use 25/50/25 Zoning" : "Use 33/33/33 Zoning",
                                        "Weighted Average EPS"}));
    }

    // After File > Open the keyboard focus is where a fresh window on the study has it with
    // the same page on show: the low price on the Analysis page, the estimated sales growth
    // on the Graph page, elsewhere the window's first control; not in the field the user
    // had left it in for the study before.
    void focusAfterFileOpen_data() {
        QTest::addColumn<int>("page");
        for (int page = 0; page < 8; ++page) QTest::newRow(qPrintable(pageName(page))) << page;
    }
    void focusAfterFileOpen() {
        QFETCH(int, page);
        Arrival in("File > Open", "rough.ssg");
        in.dialogTakesActivation = true;
        auto focusName = [] {
            QWidget* f = QApplication::focusWidget();
            return f ? f->objectName() : QString("nothing");
        };
        QPointer<ssWindow> fresh = in.fresh();
        fresh->raise();
        fresh->activateWindow();
        QVERIFY(arbelotest::waitActive(fresh));
        fresh->TabPanel1()->SetValue(page);
        QCoreApplication::processEvents();
        const QString expected = focusName();
        QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == fresh);
        if (page == 1) QCOMPARE(expected, QString("EstSalesGrowth"));
        if (page == 2) QCOMPARE(expected, QString("efLowPrice"));
        delete fresh.data();

        QPointer<ssWindow> w = in.windowOn("steady-grower.ssg");
        w->raise();
        w->activateWindow();
        QVERIFY(arbelotest::waitActive(w));
        w->TabPanel1()->SetValue(page);
        QCoreApplication::processEvents();
        // The user is in another control of the page when the study comes in (the Reports
        // page has none that takes the focus).
        QWidget* before = QApplication::focusWidget();
        QVERIFY(before);
        for (QWidget* c = before->nextInFocusChain(); c != before; c = c->nextInFocusChain())
            if ((c->focusPolicy() & Qt::TabFocus) && c->isVisible() && c->isEnabled() && c->objectName() != expected
                && !c->objectName().isEmpty()) {
                c->setFocus(Qt::TabFocusReason);
                break;
            }
        if (page != 5) QVERIFY(focusName() != expected);
        in.bringIn(w);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(w->ssgdata[236], QString("Rough Cut Tools Inc"));
        QVERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == w);
        QCOMPARE(focusName(), expected);
    }

    // The Preferred EPS Procedure dialog, one for every window, shows for a study only that
    // study's worksheet, and Use applies only its figures: after textbook's worksheet filled
    // it, rough (in another window, or brought into the same one by File > Open) gets what
    // a fresh window on rough gets; textbook's own window still gets textbook's.
    void preferredDialogHoldsItsStudysWorksheet_data() { addSharedDialogRows(); }
    void preferredDialogHoldsItsStudysWorksheet() {
        QFETCH(bool, sameWindow);
        Arrival in("File > Open", "rough, no sales growth");
        // The label clicked on the Graph page; the dialog's fields as they show, then Use
        // (or Cancel).
        auto openDialog = [](ssWindow* w, bool use) {
            w->TabPanel1()->SetValue(1);
            QCoreApplication::processEvents();
            QStringList shown;
            PreferredScreen::SetModalHook([&shown, use](PreferredScreen& d) {
                for (TextField* f : {d.efsales(), d.efexpenses(), d.eftaxes(), d.efprefdiv(), d.efnumshares(),
                                     d.eftaxrate(), d.efEarnings(), d.eftotal()})
                    shown << f->objectName() + " [" + f->Text() + "]";
                shown << "Income " + QString::number(d.Income);
                (use ? d.PushButton2() : d.PushButton1())->Push();
            });
            QTest::mouseClick(w->StaticText2(), Qt::LeftButton, {}, QPoint(5, 5));
            PreferredScreen::SetModalHook({});
            return shown;
        };
        QPointer<ssWindow> textbook = in.windowOn("textbook.ssg");
        const QStringList textbookSheet = openDialog(textbook, false);
        QVERIFY2(!textbookSheet.contains("efsales []") && !textbookSheet.contains("eftotal []"),
                 qPrintable(textbookSheet.join(", ")));
        const QString textbookTotal = textbookSheet.filter("eftotal").value(0);

        QPointer<ssWindow> rough = sameWindow ? textbook.data() : in.windowOn(in.second);
        if (sameWindow) in.bringIn(rough);
        if (QTest::currentTestFailed()) return;
        const QStringList roughSheet = openDialog(rough, true);
        QPointer<ssWindow> fresh = in.fresh();
        QCOMPARE(roughSheet, openDialog(fresh, true));
        QVERIFY(!roughSheet.contains(textbookTotal));
        QVERIFY("eftotal [" + rough->efProjEPS()->Text() + "]" != textbookTotal);
        const QStringList formDiffers = differences(formShown(rough), formShown(fresh));
        QVERIFY2(formDiffers.isEmpty(), qPrintable("replaced | fresh:\n" + formDiffers.join('\n')));
        QCOMPARE(rough->ssgdata, fresh->ssgdata);

        if (!sameWindow) QCOMPARE(openDialog(textbook, false), textbookSheet);
    }

    // A study too short for a graph, coming in after a study whose graph was drawn, is
    // worked out from its own figures, as in a fresh window on it: the Preferred EPS
    // Procedure's Use on the Graph page gives the rate a fresh window gives (for a study
    // without EPS or shares, whose worksheet has no Total to use, Use changes nothing and the
    // rate shown stays), and every text, there and on the Analysis page, and every line are
    // its own.
    void studyWithoutGraphShowsItsOwnFigures_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        for (const char* route : {"File > Open", "drop", "download"}) {
            for (const char* first : {"steady-grower.ssg", "rough.ssg", "textbook.ssg"})
                QTest::addRow("%s: %s, then short", route, first) << route << first << "short";
            QTest::addRow("%s: steady-grower.ssg, then short with EPS", route)
                << route << "steady-grower.ssg" << "short, EPS of two years";
        }
    }
    void studyWithoutGraphShowsItsOwnFigures() {
        QFETCH(QString, route);
        QFETCH(QString, first);
        QFETCH(QString, second);
        Arrival in(route, second);
        // The label clicked on the Graph page, Use pressed in the dialog; the rate it shows.
        auto usePreferred = [](ssWindow* w) {
            w->TabPanel1()->SetValue(1);
            QCoreApplication::processEvents();
            PreferredScreen::SetModalHook([](PreferredScreen& d) { d.PushButton2()->Push(); });
            QTest::mouseClick(w->StaticText2(), Qt::LeftButton, {}, QPoint(5, 5));
            PreferredScreen::SetModalHook({});
            return w->stPrefGrowthRate()->Text();
        };
        QPointer<ssWindow> w = in.windowOn(first);
        QVERIFY(usePreferred(w).contains(QRegularExpression("= -?\\d+\\.\\d\\d$")));
        QVERIFY(w->StudyGraph());
        w->TextHasChanged = false;   // the first study is let go without a question
        in.bringIn(w);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(w->ssgdata[236], QString("Short Record Inc"));
        QVERIFY(!w->StudyHasGraph());

        QPointer<ssWindow> fresh = in.fresh();
        if (QTest::currentTestFailed()) return;
        fresh->TabPanel1()->SetValue(1);
        const QString shown = fresh->stPrefGrowthRate()->Text();
        const QString rate = usePreferred(fresh);
        if (second == "short") QCOMPARE(rate, shown);
        QCOMPARE(usePreferred(w), rate);
        for (int page : {1, 2}) {
            w->TabPanel1()->SetValue(page);
            fresh->TabPanel1()->SetValue(page);
            QCoreApplication::processEvents();
            const QStringList formDiffers = differences(formShown(w), formShown(fresh));
            QVERIFY2(formDiffers.isEmpty(),
                     qPrintable(pageName(page) + " page, replaced | fresh:\n" + formDiffers.join('\n')));
            QCOMPARE(w->ssgdata, fresh->ssgdata);
        }
    }

    // The Stock Split dialog, one for every window, offers the ratio last confirmed for the
    // study it is shown for and none confirmed for another.
    void splitRatioStaysWithItsStudy_data() { addSharedDialogRows(); }
    void splitRatioStaysWithItsStudy() {
        QFETCH(bool, sameWindow);
        Arrival in("File > Open", "rough.ssg");
        auto offered = [](ssWindow* w, const QString& typed) {
            QStringList shown;
            SplitWindow::SetModalHook([&shown, typed](SplitWindow& d) {
                shown << d.efNewShares()->Text() << d.efOldShares()->Text();
                if (typed.isEmpty()) return d.PushButton1()->Push();
                d.efNewShares()->SetText(typed);
                d.PushButton2()->Push();
            });
            w->_DataStockSplit_Action();
            SplitWindow::SetModalHook({});
            return shown;
        };
        QPointer<ssWindow> steady = in.windowOn("steady-grower.ssg");
        QCOMPARE(offered(steady, "2"), (QStringList{"", "1.0"}));
        QVERIFY(steady->TextHasChanged);

        QPointer<ssWindow> rough = sameWindow ? steady.data() : in.windowOn("rough.ssg");
        if (sameWindow) {
            rough->TextHasChanged = false;   // the split study is let go without a question
            in.bringIn(rough);
        }
        if (QTest::currentTestFailed()) return;
        QCOMPARE(rough->ssgdata[236], QString("Rough Cut Tools Inc"));
        QCOMPARE(offered(rough, QString()), (QStringList{"", "1.0"}));
        if (!sameWindow) {
            QCOMPARE(offered(steady, "3"), (QStringList{"2", "1.0"}));   // its own, again
            QCOMPARE(offered(rough, QString()), (QStringList{"", "1.0"}));
        }
    }
};

ARBELO_TEST(TestReplacedStudy)
#include "tst_replacedstudy.moc"

// Documents, the Window menu, the menu bars and the application's menu commands.

#include "AppFixture.h"
#include "TestMain.h"
#include "app/AnalysisWindows.h"
#include "analysis/SSGData.h"
#include "analysis/ssWindow.h"
#include "app/ElasticWindow.h"
#include "framework/Dialogs.h"
#include "web/helpWindowWeb.h"
#include "Waiting.h"

#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

using namespace apptest;

namespace {

// A main window with the shared menu bar and handlers of its own.
class MenuWindow : public ElasticWindow {
public:
    MenuWindow() {
        SetSize(400, 300);
        InstallMenuBar(this);
        Open();
    }
    QStringList handled;
    void handle(const QString& item, bool result) {
        AddMenuHandler(item, [this, item, result] {
            handled << item;
            return result;
        });
    }
};

void answerOpenDialogWith(const QString& path) {
    SetDialogHook([path](const DialogRequest& r) {
        DialogReply reply = arbelotest::defaultDialogReply(r);
        if (r.kind == "open") reply.path = path;
        return reply;
    });
}

QStringList windowMenuTexts() {
    QStringList out;
    for (int i = 0; i < WindowMenu()->Count(); ++i) out << WindowMenu()->Item(i)->Text();
    return out;
}

// A study file: the given first lines, then down to its ticker (line 237), the file's name.
QString ssgFile(const QString& name, const QByteArray& text) {
    const QString path = arbelotest::homePath() + "/" + name;
    QByteArray study = text.endsWith("\r\n") ? text : text + "\r\n";
    for (int n = int(study.count("\r\n")); n < 236; ++n) study += "\r\n";
    writeBytes(path, study + QFileInfo(name).completeBaseName().toUtf8() + "\r\n");
    return path;
}

void activate(QWidget* w) {
    w->show();
    w->raise();
    w->activateWindow();
    QVERIFY(arbelotest::waitActive(w));
}

}  // namespace

class TestDocuments : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { answerOpenDialogWith(QString()); }

    void newAnalysisIsUntitledN() {
        FreshApp a;
        a->ConnectToDB();
        QVERIFY(!a->HandleMenuCommand("FileNew"));   // handled, but the handler returns False
        QVERIFY(a->HandleMenuCommand("FileNew") == false);
        QCOMPARE(windowMenuTexts(), (QStringList{"Stock Analysis Library", "Untitled 1", "Untitled 2"}));
        QCOMPARE(a->NumberofWindows, 2);
        QVERIFY(!a->windowclosed);
        QVERIFY(FileImportSSG()->Enabled());
    }

    // A document's window takes no number: the first New after it is still "Untitled 1".
    void documentThenNewGivesOne() {
        FreshApp a;
        a->ConnectToDB();
        // A size the test screen holds with the window's frame and bars.
        a->winwidth = 798;
        a->winheight = 600;
        const QString path = ssgFile("KO.ssg", "line1\r\nline2\r\n");
        a->Event_OpenDocument(path);
        QCOMPARE(a->NumberofWindows, 0);
        auto* entry = qobject_cast<WindowMenuItem*>(WindowMenu()->Item(1));
        QVERIFY(entry && entry->BoundWindow());
        auto* doc = qobject_cast<ssWindow*>(entry->BoundWindow());
        QVERIFY(doc);
        QCOMPARE(doc->ssgdata.value(1), QString("line1"));
        QCOMPARE(doc->ssgdata.value(2), QString("line2"));
        QCOMPARE(doc->Document, path);
        QVERIFY(doc->SSGdataLoaded);
        QCOMPARE(entry->Text(), QString("KO.ssg"));
        QCOMPARE(entry->BoundWindow()->Title(), QString("KO.ssg"));
        QCOMPARE(QSize(entry->BoundWindow()->Width(), entry->BoundWindow()->Height()), QSize(798, 600));
        a->_FileNew_Action();
        QVERIFY(a->streamin.isEmpty());
        QCOMPARE(windowMenuTexts().last(), QString("Untitled 1"));
    }

    // Documents from the desktop arrive as file arguments.
    void fileArgumentsOpenDocuments() {
        FreshApp a;
        a->ConnectToDB();
        const QString path = ssgFile("MSFT.ssg", "a\r\nb\r\n");
        OpenDocumentArguments({"arbelo", path, arbelotest::homePath() + "/missing.ssg"});
        QCOMPARE(windowMenuTexts(), (QStringList{"Stock Analysis Library", "MSFT.ssg"}));
    }

    // Every study the program writes opens again, also one that names neither company nor
    // ticker: File > New exported before anything was typed, or a file of figures alone.
    // File > Open (into a new window and into the front analysis window) and a file given at
    // start open it as it stands.
    void studyWithoutTickerOrNameOpens() {
        FreshApp a;
        a->ConnectToDB();
        a->_FileNew_Action();
        auto* fresh = qobject_cast<ssWindow*>(qobject_cast<WindowMenuItem*>(WindowMenu()->Item(1))->BoundWindow());
        QVERIFY(fresh);
        const QString exported = arbelotest::homePath() + "/untyped.ssg";
        SetDialogHook([exported](const DialogRequest& r) {
            DialogReply reply = arbelotest::defaultDialogReply(r);
            if (r.kind == "save") reply.path = exported;
            return reply;
        });
        fresh->SaveFile(true);
        QVERIFY(QFileInfo(exported).isFile());
        const QString figures = arbelotest::homePath() + "/figures.ssg";
        QFile fixture(arbelotest::dataPath("prices-and-eps-only.ssg"));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        writeBytes(figures, fixture.readAll());

        for (const QString& path : {exported, figures}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QStringList lines = ssg::Parse(QString::fromUtf8(file.readAll()));
            QVERIFY(lines[236].isEmpty() && lines[237].isEmpty());
            const QString name = QFileInfo(path).fileName();
            const int before = WindowMenu()->Count();
            TakeDialogLog();
            a->Event_OpenDocument(path);
            OpenDocumentArguments({"arbelo", path});
            answerOpenDialogWith(path);
            activate(a->L);
            QVERIFY(!a->_FileImportSSG_Action());
            // Into the front analysis window.
            activate(fresh);
            QCOMPARE(a->FrontWindow(), fresh);
            QVERIFY(!a->_FileImportSSG_Action());
            QCOMPARE(TakeDialogLog().filter("Import Error"), QStringList());
            QCOMPARE(WindowMenu()->Count(), before + 3);
            // The three new windows and the front one, which moved to the end.
            for (int i = WindowMenu()->Count() - 4; i < WindowMenu()->Count(); ++i) {
                auto* entry = qobject_cast<WindowMenuItem*>(WindowMenu()->Item(i));
                QCOMPARE(entry->Text(), name);
                auto* doc = qobject_cast<ssWindow*>(entry->BoundWindow());
                QVERIFY(doc);
                QCOMPARE(doc->Document, path);
                for (int n = 1; n <= 90; ++n) QCOMPARE(doc->ssgdata[n], lines[n]);
            }
        }
    }

    // A study that names no company still gives its window a title and a Window-menu entry
    // it can be told by: its ticker, else the file it came from, else "Untitled N". From the
    // desktop a window goes by its file's name, and File > Open onto the front window by the
    // ticker's file name, as with a named study.
    void studyWithoutNameHasATitle_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("ticker");
        QTest::addColumn<QString>("title");
        QTest::newRow("library, ticker") << "library" << true << "HBRI";
        QTest::newRow("library, no ticker") << "library" << false << "Untitled 1";
        QTest::newRow("File > Open onto the front window, ticker") << "File > Open" << true << "HBRI.ssg";
        QTest::newRow("File > Open onto the front window, no ticker") << "File > Open" << false << "nameless.ssg";
        QTest::newRow("drop, ticker") << "drop" << true << "HBRI";
        QTest::newRow("drop, no ticker") << "drop" << false << "nameless.ssg";
        QTest::newRow("desktop, no ticker") << "desktop" << false << "nameless.ssg";
    }
    void studyWithoutNameHasATitle() {
        QFETCH(QString, route);
        QFETCH(bool, ticker);
        QFETCH(QString, title);
        FreshApp a;
        a->ConnectToDB();
        QFile fixture(arbelotest::dataPath("steady-grower.ssg"));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        QStringList lines = QString::fromUtf8(fixture.readAll()).split("\r\n");
        lines[235].clear();
        if (!ticker) lines[236].clear();
        const QString path = arbelotest::homePath() + "/nameless.ssg";
        writeBytes(path, lines.join("\r\n").toUtf8());

        ssWindow* w = nullptr;
        if (route == "library") {
            qint64 id = 0;
            QVERIFY(a->L->ImportSSGFile(path, &id));
            w = a->L->OpenLibraryStock(QString::number(id), QString());
        } else if (route == "desktop") {
            a->Event_OpenDocument(path);
        } else {
            // A window showing a named study first.
            a->streamin = fixture.seek(0) ? QString::fromUtf8(fixture.readAll()) : QString();
            w = qobject_cast<ssWindow*>(NewAnalysisWindow());
            a->streamin.clear();
            ListWindow(w, w->Title());
            activate(w);
            QCOMPARE(w->Title(), QString("Harbor Instruments Inc"));
            if (route == "File > Open") {
                answerOpenDialogWith(path);
                a->HandleMenuCommand("FileImportSSG");
            } else {
                w->Event_DropObject(path, 0);
            }
        }
        auto* entry = qobject_cast<WindowMenuItem*>(WindowMenu()->Item(WindowMenu()->Count() - 1));
        QVERIFY(entry);
        if (!w) w = qobject_cast<ssWindow*>(entry->BoundWindow());
        QVERIFY(w && entry->BoundWindow() == w);
        QCOMPARE(w->Title(), title);
        QVERIFY(!entry->Text().isEmpty());
        if (route != "File > Open") QCOMPARE(entry->Text(), title);
        // The next untitled window takes the next number, never one already shown.
        if (title == "Untitled 1") {
            a->_FileNew_Action();
            QCOMPARE(windowMenuTexts().last(), QString("Untitled 2"));
        }
    }

    // What is no study at all opens nothing, by File > Open or as a file given at start:
    // binary content, and text without a line holding anything.
    void openRefusesWhatIsNoStudy_data() {
        QTest::addColumn<QByteArray>("content");
        QByteArray binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
        binary += QByteArray(600, '\0') + "\r\nAAPL\r\n";
        QTest::newRow("binary") << binary;
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("blank lines") << QByteArray(" \r\n\t\r\n\r\n").repeated(200);
    }
    void openRefusesWhatIsNoStudy() {
        QFETCH(QByteArray, content);
        FreshApp a;
        a->ConnectToDB();
        const QString path = arbelotest::homePath() + "/nostudy.ssg";
        writeBytes(path, content);
        TakeDialogLog();
        answerOpenDialogWith(path);
        QVERIFY(!a->_FileImportSSG_Action());
        a->Event_OpenDocument(path);
        OpenDocumentArguments({"arbelo", path});
        QCOMPARE(TakeDialogLog().filter("Import Error").size(), 3);
        QCOMPARE(windowMenuTexts(), QStringList{"Stock Analysis Library"});
    }

    void closeThisWindowTwoEntryRule() {
        FreshApp a;
        a->ConnectToDB();
        a->_FileNew_Action();
        Window* first = qobject_cast<WindowMenuItem*>(WindowMenu()->Item(1))->BoundWindow();
        a->CloseThisWindow(first);
        QVERIFY(a->windowclosed);
        QCOMPARE(windowMenuTexts(), QStringList{"Stock Analysis Library"});

        a->windowclosed = false;
        a->_FileNew_Action();
        a->_FileNew_Action();
        Window* second = qobject_cast<WindowMenuItem*>(WindowMenu()->Item(1))->BoundWindow();
        a->windowclosed = false;
        a->CloseThisWindow(second);
        QVERIFY(!a->windowclosed);   // three entries: the closing window sets it itself
        QCOMPARE(windowMenuTexts(), (QStringList{"Stock Analysis Library", "Untitled 3"}));
    }

    void equalTitlesKeepTheirOwnEntries() {
        FreshApp a;
        MenuWindow one, two;
        ListWindow(&one, "Same");
        ListWindow(&two, "Same");
        a->ChangeMenuItem(&two);
        QCOMPARE(WindowMenu()->Count(), 1);
        QVERIFY(qobject_cast<WindowMenuItem*>(WindowMenu()->Item(0))->IsWindow(&one));
        a->ChangeMenuItem(&two);   // no entry: nothing changes
        QCOMPARE(WindowMenu()->Count(), 1);
    }

    // Every window's own menu bar shows the same Window menu.
    void windowMenuInStepAcrossWindows() {
        FreshApp a;
        MenuWindow one, two;
        ListWindow(&one, "One");
        ListWindow(&two, "Two");
        for (MenuWindow* w : {&one, &two}) {
            auto* windowMenu = w->menuBar()->findChild<QMenu*>("WindowMenu");
            QVERIFY(windowMenu);
            QStringList texts;
            for (QAction* act : windowMenu->actions()) texts << act->text();
            QCOMPARE(texts, (QStringList{"One", "Two"}));
        }
        a->CloseThisWindow(&one);
        QCOMPARE(two.menuBar()->findChild<QMenu*>("WindowMenu")->actions().size(), 1);
    }

    void importOpensNewWindowWhenFrontIsNotAnalysis() {
        FreshApp a;
        a->ConnectToDB();
        activate(a->L);
        answerOpenDialogWith(ssgFile("PG.ssg", "pg\r\ntext\r\n"));
        QVERIFY(!a->_FileImportSSG_Action());
        QCOMPARE(windowMenuTexts(), (QStringList{"Stock Analysis Library", "PG.ssg"}));
        auto* doc = qobject_cast<ssWindow*>(qobject_cast<WindowMenuItem*>(WindowMenu()->Item(1))->BoundWindow());
        QVERIFY(doc);
        QCOMPARE(doc->ssgdata.value(2), QString("text"));
    }

    void importReusesFrontAnalysisWindow() {
        FreshApp a;
        a->ConnectToDB();
        a->_FileNew_Action();
        Window* w = qobject_cast<WindowMenuItem*>(WindowMenu()->Item(1))->BoundWindow();
        activate(w);
        QCOMPARE(a->FrontWindow(), w);
        answerOpenDialogWith(ssgFile("KO.ssg", "ko\r\ntext\r\n"));
        a->_FileImportSSG_Action();
        QCOMPARE(windowMenuTexts(), (QStringList{"Stock Analysis Library", "KO.ssg"}));
        QVERIFY(qobject_cast<WindowMenuItem*>(WindowMenu()->Item(1))->IsWindow(w));
        QCOMPARE(qobject_cast<ssWindow*>(w)->ssgdata.value(2), QString("text"));

        // After the last analysis window closed, Open makes a new window.
        a->windowclosed = true;
        answerOpenDialogWith(ssgFile("PG.ssg", "pg text"));
        a->_FileImportSSG_Action();
        QCOMPARE(WindowMenu()->Count(), 3);
    }

    // A file opened into a window that came from the library must not be saved over
    // that library row: the window is detached from it.
    void importDetachesWindowFromLibraryRow() {
        FreshApp a;
        a->ConnectToDB();
        a->_FileNew_Action();
        auto* w = qobject_cast<ssWindow*>(qobject_cast<WindowMenuItem*>(WindowMenu()->Item(1))->BoundWindow());
        QVERIFY(w);
        w->Row = LibraryRow::InUse("3", "4");
        w->OpenedFromLibrary = true;
        activate(w);
        const QString path = ssgFile("PG.ssg", "pg text");
        answerOpenDialogWith(path);
        a->_FileImportSSG_Action();
        QVERIFY(w->Row.IsNone());
        QVERIFY(!w->OpenedFromLibrary);
        QCOMPARE(w->Document, path);   // the window now belongs to the imported file
    }

    void importCancelledChangesNothing() {
        FreshApp a;
        a->ConnectToDB();
        a->streamin = "kept";
        QVERIFY(!a->_FileImportSSG_Action());
        QCOMPARE(a->streamin, QString("kept"));
        QCOMPARE(WindowMenu()->Count(), 1);
    }

    void enablingAtApplicationLevel() {
        FreshApp a;
        a->ConnectToDB();
        RefreshMenus(menu(), a->L);
        QVERIFY(FileNew()->Enabled());
        QVERIFY(!FileImportSSG()->Enabled());
        QVERIFY(ImportSSG()->Enabled());
        QVERIFY(!menu()->FindItem("EditUndo")->Enabled());
        QVERIFY(!menu()->FindItem("SaveToLibrary")->Enabled());
        QVERIFY(menu()->FindItem("FilePrintPage")->Enabled());
        a->OpenMenuToggle = true;
        RefreshMenus(menu(), a->L);
        QVERIFY(FileImportSSG()->Enabled());
        // The window's QAction follows the shared item.
        QAction* act = a->L->menuBar()->findChild<QAction*>("FileImportSSG");
        QVERIFY(act && act->isEnabled());
        QCOMPARE(act->text(), QString("Open...\t") + QKeySequence("Ctrl+O").toString(QKeySequence::NativeText));
    }

    void barStructure() {
        FreshApp a;
        QStringList tops;
        for (int i = 0; i < menu()->Count(); ++i) tops << menu()->Item(i)->Name() + "=" + menu()->Item(i)->Text();
        QCOMPARE(tops, (QStringList{"UntitledMenu2=File", "UntitledMenu0=Edit", "DataMenu=Data", "ViewMenu=Graph",
                                    "AnalysisMenu=Analysis", "LibraryMenu=Library", "WindowMenu=Window", "HelpMenu=Help"}));
        QCOMPARE(menu()->Child("UntitledMenu2")->Count(), 20);
        QCOMPARE(menu()->Child("UntitledMenu0")->Count(), 10);   // the comparison's two modes after the seven
        QCOMPARE(menuPAR()->Child("UntitledMenu0")->Count(), 7);
        QCOMPARE(menu()->Child("DataMenu")->Count(), 11);
        QCOMPARE(menu()->Child("LibraryMenu")->Count(), 14);
        QCOMPARE(menu()->Child("ViewMenu")->Count(), 13);
        QCOMPARE(menu()->Child("WindowMenu")->Count(), 0);
        QCOMPARE(menuPAR()->Child("ViewMenu")->Text(), QString("View"));
        QCOMPARE(menuPAR()->Child("WindowMenu")->Count(), 0);
        QVERIFY(!menuPAR()->FindItem("FileNew") && !menuPAR()->FindItem("DataMenu"));
        QCOMPARE(menu()->FindItem("ImportSSG")->KeySequence(), menu()->FindItem("HelpStockQuote")->KeySequence());
        QCOMPARE(menu()->FindItem("ViewExpandChart")->KeySequence(), QKeySequence(Qt::CTRL | Qt::Key_Plus));
        QCOMPARE(FileQuit()->Kind(), MenuItemKind::Quit);
        QCOMPARE(menu()->FindItem("Preferences")->Text(), QString("&ARB Preferences..."));
    }

    // Two enabled items with one chord: each window gets the one it handles.
    void clashingShortcutsBothWork() {
        FreshApp a;
        MenuWindow quotes, library;
        quotes.handle("HelpStockQuote", true);
        library.handle("ImportSSG", true);
        activate(&quotes);
        QTest::keyClick(&quotes, Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(quotes.handled, QStringList{"HelpStockQuote"});
        activate(&library);
        QTest::keyClick(&library, Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(library.handled, QStringList{"ImportSSG"});
    }

    void commandsGoToFrontWindowFirst() {
        FreshApp a;
        a->ConnectToDB();
        MenuWindow w;
        w.handle("FileNew", false);          // passes the command on
        w.handle("FileExportSSG", true);
        activate(&w);
        a->HandleMenuCommand("FileNew");
        QCOMPARE(w.handled, QStringList{"FileNew"});
        QCOMPARE(windowMenuTexts().last(), QString("Untitled 1"));
        QVERIFY(a->HandleMenuCommand("FileExportSSG"));
        QVERIFY(!a->HandleMenuCommand("FilePageSetup"));   // nobody handles it
    }

    void quitStopsWhenAWindowRefuses() {
        FreshApp a;
        a->ConnectToDB();
        struct Refusing : MenuWindow {
            bool Event_CancelClose(bool) override { return true; }
        } keep;
        keep.show();
        QVERIFY(!a->L->close());      // closing the library asks to quit; the refusal keeps it
        QVERIFY(a->L->isVisible());
        QVERIFY(a->quitting);
    }

    void helpViewerHidesUnlessQuitting() {
        FreshApp a;
        helpViewer()->helpShow(arbelotest::homePath() + "/no-helpfiles");   // missing: nothing shown
        QVERIFY(!helpViewer()->isVisible());
        const QString folder = arbelotest::homePath() + "/helpfiles";
        QDir().mkpath(folder);
        helpViewer()->helpShow(folder);
        QVERIFY(helpViewer()->isVisible());
        QVERIFY(!helpViewer()->close());
        QVERIFY(helpViewer()->isHidden());
        a->quitting = true;
        helpViewer()->show();
        QVERIFY(helpViewer()->close());
    }

    void picturesLoad_data() {
        QTest::addColumn<QImage>("picture");
#define ARBELO_ROW(fn, file) QTest::newRow(#fn) << fn();
        ARBELO_PICTURES(ARBELO_ROW)
#undef ARBELO_ROW
    }

    void picturesLoad() {
        QFETCH(QImage, picture);
        QVERIFY(!picture.isNull());
    }

    void textItems() {
        ResetTextItems();
        QVERIFY(itemTemplate().contains("$$$item$$$") && itemTemplate().contains("$$$link$$$"));
        QVERIFY(!blankTemplate().isEmpty());
        QVERIFY(symbolsdata().contains("#\r"));
    }
};

ARBELO_TEST(TestDocuments)
#include "tst_documents.moc"

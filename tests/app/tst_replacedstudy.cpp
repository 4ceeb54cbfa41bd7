// A study that comes into a window in place of another shows only itself: every control's
// text, mark and colour and every grid cell equal a fresh window's on the same study, page
// by page, however the study came in (File > Open onto the front window, a drop, the data
// service's download); and an edit made afterwards stores what the same edit stores in a
// fresh window.

#include "AppFixture.h"
#include "TestMain.h"
#include "../online/OnlineFixture.h"

#include "analysis/SSGData.h"
#include "analysis/ssWindow.h"
#include "app/AnalysisWindows.h"
#include "charts/GraphCanvas.h"
#include "framework/Controls.h"
#include "framework/HTTPSocket.h"
#include "framework/ListBox.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QtTest>

using namespace apptest;

namespace {

QString readData(const QString& name) {
    QFile f(arbelotest::dataPath(name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The studies of the table; "steady, no quarters" is steady with every quarterly line
// (recent and older sales, EPS, dividends and pretax profit) empty.
QString studyText(const QString& name) {
    if (name != QLatin1String("steady, no quarters")) return readData(name);
    QStringList lines = readData("steady-grower.ssg").split(QStringLiteral("\r\n"));
    for (auto [first, last] : {std::pair{202, 225}, std::pair{315, 322}, std::pair{402, 437}})
        for (int n = first; n <= last; ++n) lines[n - 1].clear();
    return lines.join(QStringLiteral("\r\n"));
}

QString writeStudy(const QString& name) {
    QString file = name;
    file.replace(QLatin1Char(' '), QLatin1Char('-')).remove(QLatin1Char(','));
    const QString path = arbelotest::homePath() + QLatin1Char('/') + file + (file.endsWith(".ssg") ? "" : ".ssg");
    writeBytes(path, studyText(name).toUtf8());
    return path;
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

// What the window's controls show, a line per control: the text and whether it shows, the
// colour of a text, a button's caption and state, a grid's every cell with its mark and
// tag, a chart's series, a picture's presence.
QStringList formShown(const ssWindow* w) {
    QStringList out;
    for (int i = 0; i < w->ControlCount(); ++i) {
        Control* c = w->ControlAt(i);
        QString line = c->object()->objectName() + (c->Visible() ? " shown" : " hidden") +
                       (c->Enabled() ? "" : " disabled");
        if (auto* f = dynamic_cast<TextField*>(c)) line += " [" + f->Text() + "] " + f->TextColor().name();
        else if (auto* a = dynamic_cast<TextArea*>(c)) line += " [" + a->Text() + "] tag [" + a->HelpTag() + "]";
        else if (auto* l = dynamic_cast<Label*>(c)) line += " [" + l->Text() + "] " + l->TextColor().name();
        else if (auto* b = dynamic_cast<QAbstractButton*>(c->object()))
            line += " [" + b->text() + "]" + (b->isChecked() ? " on" : "");
        else if (auto* p = dynamic_cast<PopupMenu*>(c)) line += " row " + QString::number(p->ListIndex());
        else if (auto* g = dynamic_cast<GraphCanvas*>(c))
            line += " series " + QString::number(g->getSets().size()) + " [" + g->graphName() + "]";
        else if (auto* v = dynamic_cast<Canvas*>(c)) line += v->Backdrop().isNull() ? "" : " picture";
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

// A real edit of a performance-data cell: the cell opens for typing, the figure is typed and
// Return enters it (and opens the cell below).
void editQuarterCell(ssWindow* w) {
    w->TabPanel1()->SetValue(7);
    ListBox* lb = w->lbPRTdata();
    QVERIFY(lb && lb->isVisible());
    lb->EditCell(2, 1);
    auto* editor = lb->findChild<QLineEdit*>();
    QVERIFY(editor && lb->IsEditing());
    editor->selectAll();
    QTest::keyClicks(editor, "321.5");
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(lb->Cell(2, 1), QString("321.5"));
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

}  // namespace

class TestReplacedStudy : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { arbelotest::restoreDialogHook(); }

    void replacedStudyShowsOnlyItself_data() {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        const std::pair<const char*, const char*> pairs[] = {{"steady-grower.ssg", "rough.ssg"},
                                                              {"steady-grower.ssg", "textbook.ssg"},
                                                              {"rough.ssg", "steady-grower.ssg"},
                                                              {"steady-grower.ssg", "steady, no quarters"}};
        for (const char* route : {"File > Open", "drop", "download"})
            for (const auto& [first, second] : pairs)
                QTest::addRow("%s: %s, then %s", route, first, second) << route << first << second;
    }

    void replacedStudyShowsOnlyItself() {
        QFETCH(QString, route);
        QFETCH(QString, first);
        QFETCH(QString, second);
        // Every service answers at once, so that both windows end with their requests done.
        TestHttpServer server;
        HostsOnServer hosts(server.url());
        server.setAnswer("/ssgfile", studyText(second).toUtf8(), 200, "text/plain");
        FreshApp a;
        a->ConnectToDB();
        a->DataService = "NAIC";
        a->email = "me";
        a->password = "pw";
        const QString secondPath = writeStudy(second);
        const QString ticker = ssg::Parse(studyText(second)).value(237);

        // How the second study comes into a window: onto the front window by File > Open, by
        // a drop of its file, or as the data set the data service sends for its ticker.
        auto bringIn = [&](ssWindow* w) {
            if (route == "File > Open") {
                w->raise();
                w->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(w));
                QCOMPARE(a->FrontWindow(), static_cast<Window*>(w));
                SetDialogHook([&](const DialogRequest& r) {
                    DialogReply reply;
                    if (r.kind == "open") reply.path = secondPath;
                    return reply;
                });
                a->HandleMenuCommand("FileImportSSG");
                arbelotest::restoreDialogHook();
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
        };

        a->streamin = studyText(first);
        QPointer<ssWindow> replaced = qobject_cast<ssWindow*>(NewAnalysisWindow());
        a->streamin.clear();
        replaced->show();
        ListWindow(replaced, replaced->Title());
        showEveryPage(replaced);
        bringIn(replaced);
        showEveryPage(replaced);

        QPointer<ssWindow> fresh;
        if (route == "download") {
            fresh = qobject_cast<ssWindow*>(NewAnalysisWindow());
            fresh->show();
            bringIn(fresh);
        } else {
            a->streamin = studyText(second);
            fresh = qobject_cast<ssWindow*>(NewAnalysisWindow());
            a->streamin.clear();
            fresh->show();
        }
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
};

ARBELO_TEST(TestReplacedStudy)
#include "tst_replacedstudy.moc"

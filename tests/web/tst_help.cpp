// The help viewer: its index of a small folder tree, the topic tree, following pages to
// their topics, the keys, the splitter and the search.

#include "TestMain.h"
#include "WebTestSupport.h"
#include "app/Menus.h"
#include "app/Resources.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/ListBox.h"
#include "web/helpWindowWeb.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QMap>
#include <QTextBrowser>
#include <QtTest>

namespace {
void page(const QDir& dir, const QString& name, const QString& title, const QString& body = QString()) {
    QDir().mkpath(QFileInfo(dir.filePath(name)).path());
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(("<html><head>" + title + "</head><body>" + body + "</body></html>").toUtf8());
}
QString t(const QString& title) { return "<title>" + title + "</title>"; }
QString rows(ListBox* l) {
    QStringList out;
    for (int i = 0; i < l->ListCount(); ++i)
        out << (l->RowIsFolder(i) ? (l->Expanded(i) ? "-" : "+") : "") + l->List(i);
    return out.join('|');
}
QString selected(helpWindowWeb& w) {
    const int r = w.topicsList()->ListIndex();
    return r < 0 ? QString() : w.topicsList()->List(r);
}
QString shownTitle(helpWindowWeb& w) {
    return qobject_cast<QTextBrowser*>(w.hViewer()->Engine()->Widget())->documentTitle();
}
}

class tst_Help : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void initTestCase() {
        // Pages A and B, group G (G1 heads G2, G3), group H (H1, H2), and hidden items.
        const QDir d(m_dir.path());
        page(d, "a.html", t("A"), "<a href=\"g/3.html\">see G3</a> needle in A");
        page(d, "b.html", "<TITLE>B</Title>", "bee");
        page(d, "g/1.html", t("G1"), "group one");
        page(d, "g/2.html", t("G2"), "group two");
        page(d, "g/3.html", t("G3"), "group three &amp; more");
        page(d, "h/1.html", t("H1"), "needle in H1");
        page(d, "h/2.html", t("H2"), "the last <b\nbroken>tag</b>");
        page(d, ".hidden.html", t("Hidden"));
        page(d, ".secret/x.html", t("Secret"));
    }
    void init() { TakeDialogLog(); }

    void indexAndTopics() {
        helpWindowWeb w;
        w.helpShow(m_dir.path() + "/missing");   // nothing, and no index yet
        QVERIFY(!w.helpInited);
        w.helpShow(m_dir.path());
        QVERIFY(w.helpInited);
        QStringList titles;
        for (const auto& p : w.Pages()) titles << (p.member ? "." : "") + p.title;
        QCOMPARE(titles.join('|'), QString("A|B|G1|.G2|.G3|H1|.H2"));
        QCOMPARE(rows(w.topicsList()), QString("A|B|+G1|+H1"));
        QCOMPARE(selected(w), QString("A"));
        QCOMPARE(shownTitle(w), QString("A"));
        w.topicsList()->SetExpanded(2, true);
        QCOMPARE(rows(w.topicsList()), QString("A|B|-G1|G2|G3|+H1"));
        QCOMPARE(w.helpReturnIndex("h2"), 6);
        QCOMPARE(w.helpReturnIndex("Hidden"), -1);
        QVERIFY(w.findEdit()->Text().isEmpty());
        QVERIFY(!w.findButton()->isEnabled());
    }

    void titles_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::newRow("lower case") << "<title>Fetching data</title>" << "Fetching data";
        QTest::newRow("capitals") << "<TITLE>Printing</TITLE>" << "Printing";
        QTest::newRow("kept as written") << "<Title> A &amp; B </tItle>" << " A &amp; B ";
        QTest::newRow("no end tag: file name") << "<title>Broken" << "file";
        QTest::newRow("no tags: file name") << "plain" << "file";
    }
    void titles() {
        QFETCH(QString, text);
        QFETCH(QString, title);
        QCOMPARE(helpWindowWeb::helpReturnTitle(text, "file"), title);
    }

    // A group head without members is a plain row; a repeated title keeps one entry whose
    // text is that of the page that replaced it.
    void oddFolders() {
        QTemporaryDir dir;
        const QDir d(dir.path());
        page(d, "a/only.html", t("Only"));
        page(d, "b.html", t("Top"), "old words");
        page(d, "c/1.html", t("Head"));
        page(d, "d.html", t("Last"));
        page(d, "e.html", t("top"), "new words");
        helpWindowWeb w;
        w.helpShow(dir.path());
        QCOMPARE(rows(w.topicsList()), QString("Only|Top|Head|Last"));
        QCOMPARE(w.Pages().size(), 4);
        const auto& top = w.Pages().at(w.helpReturnIndex("TOP"));
        QVERIFY(top.text.contains("new words"));
        QVERIFY(top.file.endsWith("e.html"));
        w.findEdit()->SetText("old words");
        w.findButton_Action();
        QCOMPARE(TakeDialogLog().size(), 1);   // the replaced page's text is gone with it
    }

    // A page reached through a link selects its own topic, opening its group, and the
    // list keeps answering clicks afterwards.
    void followsPagesToTheirTopics() {
        helpWindowWeb w;
        w.helpShow(m_dir.path());
        w.hViewer()->LoadFile(m_dir.path() + "/g/3.html");
        QCOMPARE(selected(w), QString("G3"));
        QCOMPARE(rows(w.topicsList()), QString("A|B|-G1|G2|G3|+H1"));
        QVERIFY(!w.helpDontChange);
        w.topicsList()->SetListIndex(1);
        QCOMPARE(shownTitle(w), QString("B"));
        // A title that is not indexed does not leave the list stuck either.
        w.helpDontChange = true;
        w.helpSelectTopic("Nowhere");
        w.topicsList()->SetListIndex(0);
        QCOMPARE(shownTitle(w), QString("A"));
    }

    // Two collapsed groups back to back: the first is opened, searched, closed again.
    void selectTopicWalksGroups() {
        helpWindowWeb w;
        w.helpShow(m_dir.path());
        auto* engine = recorder(w.hViewer());
        w.helpSelectTopic("h2");
        QCOMPARE(rows(w.topicsList()), QString("A|B|+G1|-H1|H2"));
        QCOMPARE(selected(w), QString("H2"));
        QCOMPARE(engine->loaded.size(), 1);
        QVERIFY(engine->loaded.first().endsWith("/h/2.html"));
        // A title in a group that is open already, or at the top level, opens no other group.
        w.helpSelectTopic("H1");
        QCOMPARE(rows(w.topicsList()), QString("A|B|+G1|-H1|H2"));
        w.helpSelectTopic("G2");
        QCOMPARE(rows(w.topicsList()), QString("A|B|-G1|G2|G3|-H1|H2"));
        w.topicsList()->SetExpanded(2, false);
        w.helpSelectTopic("H2");
        QCOMPARE(rows(w.topicsList()), QString("A|B|+G1|-H1|H2"));
        QCOMPARE(selected(w), QString("H2"));
    }

    void find_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found");
        QTest::newRow("hit further down, in a collapsed group") << "A" << "GROUP THREE" << "G3";
        QTest::newRow("wraps to the first page") << "B" << "needle in a" << "A";
        // Going on after the selected topic, not after its row number.
        QTest::newRow("after the page on show") << "H1" << "needle" << "A";
        QTest::newRow("only the page on show") << "B" << "bee" << "B";
        QTest::newRow("entities as written") << "A" << "amp" << "G3";
        QTest::newRow("tag broken over lines") << "A" << "broken" << "H2";
        QTest::newRow("title text") << "A" << "H1" << "H1";
    }
    void find() {
        QFETCH(QString, start);
        QFETCH(QString, text);
        QFETCH(QString, found);
        helpWindowWeb w;
        w.helpShow(m_dir.path());
        w.helpSelectTopic(start);
        w.findEdit()->SetText(text);
        QCOMPARE(w.findButton()->Caption(), QString("Find"));
        QVERIFY(w.findButton()->isEnabled());
        w.findButton_Action();
        QCOMPARE(selected(w), found);
        QCOMPARE(shownTitle(w), found);
        QCOMPARE(w.findButton()->Caption(), QString("Find Next"));
        QVERIFY(TakeDialogLog().isEmpty());
    }

    void findWithoutHit() {
        helpWindowWeb w;
        w.helpShow(m_dir.path());
        w.topicsList()->SetListIndex(1);
        w.findEdit()->SetText("zebra");
        w.findButton_Action();
        QCOMPARE(TakeDialogLog(), QStringList{QString("message: Sorry, I couldn't find \u2018zebra\u2019 anywhere in the help files.")});
        QCOMPARE(w.findButton()->Caption(), QString("Find"));
        QCOMPARE(selected(w), QString("B"));
        w.findEdit()->SetText(QString());
        QVERIFY(!w.findButton()->isEnabled());

        QTemporaryDir empty;
        helpWindowWeb none;
        none.helpShow(empty.path());
        QCOMPARE(none.topicsList()->ListCount(), 0);
        none.findEdit()->SetText("x");
        none.findButton_Action();
        QCOMPARE(TakeDialogLog().size(), 1);
    }

    void keysAndSplitter() {
        helpWindowWeb w;
        w.helpShow(m_dir.path());
        QVERIFY(w.Event_KeyDown("Up"));
        QCOMPARE(selected(w), QString("H1"));
        QCOMPARE(rows(w.topicsList()), QString("A|B|+G1|+H1"));   // no other group opened on the way
        QVERIFY(w.Event_KeyDown("Right"));
        QCOMPARE(rows(w.topicsList()), QString("A|B|+G1|-H1|H2"));
        QVERIFY(w.Event_KeyDown("Down"));
        QVERIFY(w.Event_KeyDown("Down"));
        QCOMPARE(selected(w), QString("A"));
        QVERIFY(!w.Event_KeyDown("x"));

        w.moveBar()->MouseDrag(-500, 0);
        QCOMPARE(w.helpOldColumn, 100);
        QCOMPARE(w.topicsList()->Width(), 100 - 13 - 2);
        w.moveBar()->MouseDrag(5000, 0);
        QCOMPARE(w.helpOldColumn, w.Width() - 300);
        QCOMPARE(w.hViewer()->Left(), w.Width() - 285);
        QCOMPARE(w.hViewer()->Left() + w.hViewer()->Width(), w.Width() - 15);
        QCOMPARE(w.status()->Left(), w.hViewer()->Left());
        // A resize keeps the splitter where the user left it.
        w.SetSize(900, 650);
        QApplication::processEvents();
        QCOMPARE(w.moveBar()->Left(), 800 - 300);
        QCOMPARE(w.hViewer()->Left() + w.hViewer()->Width(), 900 - 15);
    }

    // The page prints at a readable size: its heading is as tall on paper as on screen.
    void printsThePage() {
        helpWindowWeb w;
        w.helpShow(m_dir.path());
        QTemporaryDir out;
        const QString pdf = out.filePath("help.pdf");
        arbelotest::answerPrintsWith(pdf);
        QVERIFY(w._FilePrintPage_Action());
        arbelotest::restoreDialogHook();
        QProcess p;
        p.start("pdftotext", {"-bbox", pdf, "-"});
        QVERIFY(p.waitForFinished(20000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        static const QRegularExpression word("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"([0-9.]+)\">needle<");
        const auto m = word.match(text);
        QVERIFY2(m.hasMatch(), qPrintable(text.left(2000)));
        QVERIFY(m.captured(2).toDouble() - m.captured(1).toDouble() > 6);   // points
    }

    // A page that cannot be written says so: a read-only place, a path under a plain file,
    // a full disk.
    void unwritablePrintSaysSo_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("read-only place") << "/proc/arbelo-help.pdf";
        QTest::newRow("under a plain file") << "%1/plain/help.pdf";
        QTest::newRow("full disk") << "/dev/full";
    }
    void unwritablePrintSaysSo() {
        QFETCH(QString, target);
        helpWindowWeb w;
        w.helpShow(m_dir.path());
        QTemporaryDir dir;
        target = arbelotest::printTargetIn(dir.path(), target);
        QStringList messages;
        arbelotest::answerPrintsWith(target, &messages);
        w._FilePrintPage_Action();
        arbelotest::restoreDialogHook();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].startsWith("The printout could not be saved as \"" + target + "\""), qPrintable(messages[0]));
    }

    void hidesUnlessQuitting() {
        helpWindowWeb w;
        w.show();
        QVERIFY(!w.CloseWindow());
        QVERIFY(w.isHidden());
    }

    // The help pages we ship: every file a page with a title of its own, and every link
    // between them reaching a page.
    void shippedPagesHoldTogether() {
        const QString folder = QStringLiteral(ARBELO_RESOURCES) + "/helpfiles";
        helpWindowWeb w;
        w.helpShow(folder);
        int files = 0;
        QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
        static const QRegularExpression href("href=\"([^\"#]+)");
        while (it.hasNext()) {
            const QString path = it.next();
            ++files;
            const QString text = helpWindowWeb::helpReadFile(path);
            QVERIFY2(text.contains("<title>"), qPrintable(path));
            for (auto m = href.globalMatch(text); m.hasNext();) {
                const QString link = m.next().captured(1);
                if (link.startsWith("http")) continue;
                QVERIFY2(QFileInfo::exists(QFileInfo(path).dir().filePath(link)), qPrintable(path + " -> " + link));
            }
        }
        QVERIFY(files >= 10);
        QCOMPARE(w.Pages().size(), files);
    }

    // Every menu command the pages name ("<b>File &gt; Open...</b>") is one of the menu bars,
    // and a shortcut given with it is the one that item has here.
    void shippedPagesNameRealCommands() {
        QMap<QString, QString> commands;   // "File > Open..." -> "Ctrl+O"
        for (MenuBar* bar : {static_cast<MenuBar*>(menu()), static_cast<MenuBar*>(menuPAR())})
            for (int m = 0; m < bar->Count(); ++m)
                for (int i = 0; i < bar->Item(m)->Count(); ++i) {
                    const MenuItem* item = bar->Item(m)->Item(i);
                    const QString name = QString(bar->Item(m)->Text() + " > " + item->Text()).remove('&');
                    commands[name] = item->KeySequence().toString(QKeySequence::PortableText);
                }
        static const QRegularExpression named("<b>([A-Z][^<]*?) &gt; ([^<]+)</b>(?: \\(([^)]+)\\))?");
        int seen = 0;
        QDirIterator it(QStringLiteral(ARBELO_RESOURCES) + "/helpfiles", QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            for (auto m = named.globalMatch(helpWindowWeb::helpReadFile(path)); m.hasNext(); ++seen) {
                const QRegularExpressionMatch hit = m.next();
                const QString name = hit.captured(1) + " > " + hit.captured(2);
                QVERIFY2(commands.contains(name), qPrintable(QFileInfo(path).fileName() + ": " + name));
                if (hit.hasCaptured(3))
                    QCOMPARE(hit.captured(3), commands.value(name));
            }
        }
        QVERIFY(seen >= 10);
    }
};

ARBELO_TEST(tst_Help)
#include "tst_help.moc"

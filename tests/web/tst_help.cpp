// The help viewer: its index of a small folder tree, the topic tree, following pages to
// their topics, the keys, the splitter and the search.

#include "TestMain.h"
#include "WebTestSupport.h"
#include "../library/LibraryFixture.h"
#include "../printing/PrintTestSupport.h"
#include "analysis/ssWindow.h"
#include "analysis/ARBtoolbar.h"
#include "framework/Toolbar.h"
#include "app/Menus.h"
#include "app/Resources.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Files.h"
#include "framework/ListBox.h"
#include "prefs/PrefsWindow.h"
#include "review/CARwindow.h"
#include "review/PARwindow.h"
#include "web/helpWindowWeb.h"

#include <QAbstractButton>
#include <QDir>
#include <QDirIterator>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QMap>
#include <QSet>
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

// The help pages we ship, by file name.
QVector<std::pair<QString, QString>> shippedPages() {
    QVector<std::pair<QString, QString>> pages;
    QDirIterator it(QStringLiteral(ARBELO_RESOURCES) + "/helpfiles", QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        pages.append({QFileInfo(path).fileName(), helpWindowWeb::helpReadFile(path)});
    }
    return pages;
}
QString shippedPage(const QString& name) {
    for (const auto& [file, html] : shippedPages())
        if (file == name) return html;
    return QString();
}
// The paragraph, list item or table cell of a page that holds `what`, its white space
// made single; empty when there is none.
QString paragraphWith(const QString& html, const QString& what) {
    static const QRegularExpression block("<(p|li|td)\\b[^>]*>(.*?)</\\1>", QRegularExpression::DotMatchesEverythingOption);
    for (auto m = block.globalMatch(html); m.hasNext();) {
        const QString text = m.next().captured(2).simplified();
        if (text.contains(what)) return text;
    }
    return QString();
}

// What the program's windows offer, as their menu bars, toolbars and buttons show it.
struct Offered {
    QMap<QString, QSet<QString>> items;   // "File > Open..." -> the shortcuts it shows ("" for none)
    QSet<QString> itemCaptions, menus, buttons;
};
// A caption as the user reads it: without its Alt letter's mark or its shortcut.
QString readCaption(const QString& text) {
    QString t = text.section('\t', 0, 0);
    return t.replace("&&", QChar(1)).remove('&').replace(QChar(1), '&');
}
void collect(QMainWindow* w, Offered& out) {
    for (QAction* top : w->menuBar()->actions()) {
        QMenu* m = top->menu();
        if (!m) continue;
        emit m->aboutToShow();   // the captions and shortcuts as the menu opens with them
        const QString title = readCaption(top->text());
        out.menus << title;
        for (QAction* a : m->actions()) {
            if (a->isSeparator()) continue;
            out.items[title + " > " + readCaption(a->text())] << a->text().section('\t', 1);
            out.itemCaptions << readCaption(a->text());
        }
    }
    for (QToolBar* t : w->findChildren<QToolBar*>())
        for (QAction* a : t->actions()) out.buttons << readCaption(a->text());
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) out.buttons << readCaption(b->text());
    for (QTabBar* t : w->findChildren<QTabBar*>())
        for (int i = 0; i < t->count(); ++i) out.buttons << readCaption(t->tabText(i));
}
// The library window as the program starts it, then an analysis window, the review and the
// comparison: the library's bar first, before another window changes the shared captions.
Offered offeredBy(libtest::LibraryFixture& f) {
    Offered out;
    collect(f.start(), out);
    for (Window* w : std::initializer_list<Window*>{new ssWindow(), new PARwindow(), new CARwindow()}) collect(w, out);
    return out;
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
        QTest::newRow("an entity as the character it shows") << "A" << "three & more" << "G3";
        QTest::newRow("a tag broken over lines") << "A" << "last tag" << "H2";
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

    // The search looks in what a page shows: not in its markup, its style or script blocks,
    // and a character reference is the character it shows. Each hit shows the text.
    void findLooksInWhatPagesShow_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found");   // empty: no page shows it
        QTest::newRow("style block") << "teal" << "";
        QTest::newRow("font in the style block") << "sans-serif" << "";
        QTest::newRow("script block") << "hidden" << "";
        QTest::newRow("inside a tag") << "href" << "";
        QTest::newRow("an entity's name") << "gt;" << "";
        QTest::newRow("a named entity") << "File > Print" << "Shown";
        QTest::newRow("named and numbered references") << "été ☺" << "Shown";
        QTest::newRow("white space as it shows") << "one two three" << "Shown";
        QTest::newRow("the page's own words") << "arial" << "Words";
    }
    void findLooksInWhatPagesShow() {
        QFETCH(QString, text);
        QFETCH(QString, found);
        QTemporaryDir dir;
        const QDir d(dir.path());
        const QString style = "<style>body { color: teal; font-family: Arial, sans-serif; }</style>";
        page(d, "1.html", t("First") + style, "<h1>First</h1>");
        page(d, "2.html", t("Shown") + style,
             "<p><a href=\"1.html\">Menus</a>: <b>File &gt; Print</b>, ét&eacute; &#x263A;</p>"
             "<p>one\n   two <i>three</i></p><script>var hidden = 1;</script>");
        page(d, "3.html", t("Words") + style, "<p>Arial is a font.</p>");
        helpWindowWeb w;
        w.helpShow(d.path());
        w.findEdit()->SetText(text);
        w.findButton_Action();
        if (found.isEmpty()) {
            QCOMPARE(TakeDialogLog().size(), 1);
            QCOMPARE(selected(w), QString("First"));
            return;
        }
        QVERIFY(TakeDialogLog().isEmpty());
        QCOMPARE(selected(w), found);
        QCOMPARE(shownTitle(w), found);
        auto* browser = qobject_cast<QTextBrowser*>(w.hViewer()->Engine()->Widget());
        QVERIFY(browser->toPlainText().simplified().contains(text, Qt::CaseInsensitive));
    }

    // In the pages we ship: what stands only in every page's style block is found nowhere,
    // and every page that shows "File > Print" is found, one after another, and no other.
    void shippedPagesAreSearchedAsShown() {
        helpWindowWeb w;
        w.helpShow(QStringLiteral(ARBELO_RESOURCES) + "/helpfiles");
        auto* browser = qobject_cast<QTextBrowser*>(w.hViewer()->Engine()->Widget());
        for (const QString& word : {"color", "font-size", "Arial", "1f3f6f"}) {
            w.findEdit()->SetText(word);
            w.findButton_Action();
            QVERIFY2(TakeDialogLog().size() == 1, qPrintable(word + " found in " + selected(w)));
        }
        // The pages that show it, as the viewer shows each one.
        const QString text = "File > Print";
        QSet<QString> showing;
        for (const auto& p : w.Pages()) {
            w.hViewer()->LoadFile(p.file);
            if (browser->toPlainText().simplified().contains(text)) showing << p.title;
        }
        QVERIFY(showing.size() >= 4);
        w.topicsList()->SetListIndex(0);
        w.findEdit()->SetText(text);
        QSet<QString> hits;
        for (int i = 0; i < int(showing.size()) + 1; ++i) {
            w.findButton_Action();
            QVERIFY(TakeDialogLog().isEmpty());
            QVERIFY2(browser->toPlainText().simplified().contains(text), qPrintable(selected(w)));
            hits << selected(w);
        }
        QCOMPARE(hits, showing);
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

    // What the pages say of the program's commands holds in its real menus, and each such
    // sentence is one a test can check: a menu command is written "<b>Menu &gt; Item</b>",
    // a shortcut only right after one, and a sentence that tells what a menu holds names
    // those items. Every path must be an item of that menu in a window's menu bar, and its
    // shortcut the one that item shows there.
    void shippedPagesNameRealCommands() {
        libtest::LibraryFixture f;
        const Offered offered = offeredBy(f);
        QVERIFY(offered.items.contains("File > Export Database..."));
        static const QRegularExpression path("<b>([^<]+?) &gt; ([^<]+?)</b>(?:\\s*\\(([^)]*)\\))?");
        static const QRegularExpression bold("<b>([^<]+)</b>");
        static const QRegularExpression menuNamed("<b>([^<]+)</b> menu");
        static const QRegularExpression sentenceEnd("(?<=[.;])(?<!&gt;)\\s+|</?(?:p|li|td|tr|h1|h2|ul|ol|table)\\b[^>]*>");
        QStringList wrong;
        int paths = 0;
        for (const auto& [file, html] : shippedPages()) {
            const QString body = html.mid(html.indexOf("<body>"));
            int checkedKeys = 0, pathsHere = 0;
            for (auto m = path.globalMatch(body); m.hasNext(); ++pathsHere) {
                const QRegularExpressionMatch hit = m.next();
                const QString name = hit.captured(1) + " > " + hit.captured(2);
                if (!offered.items.contains(name)) wrong << file + ": no menu item " + name;
                if (hit.captured(3).startsWith("Ctrl+")) {
                    ++checkedKeys;
                    if (!offered.items.value(name).contains(hit.captured(3)))
                        wrong << file + ": " + name + " has no shortcut " + hit.captured(3);
                }
            }
            paths += pathsHere;
            if (body.count("&gt;") != pathsHere) wrong << file + ": a path not written <b>Menu &gt; Item</b>";
            if (body.count("Ctrl+") != checkedKeys) wrong << file + ": a shortcut not right after its menu path";
            for (auto m = bold.globalMatch(body); m.hasNext();) {
                const QString named = m.next().captured(1);
                if (!named.contains("&gt;") && offered.itemCaptions.contains(named) && !offered.buttons.contains(named))
                    wrong << file + ": " + named + " named without its menu";
            }
            for (const QString& sentence : body.split(sentenceEnd))
                for (auto m = menuNamed.globalMatch(sentence); m.hasNext();) {
                    const QString title = m.next().captured(1);
                    if (offered.menus.contains(title) && !sentence.contains("<b>" + title + " &gt; "))
                        wrong << file + ": the " + title + " menu told of without its items: " + sentence.simplified();
                }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join('\n')));
        QVERIFY(paths >= 20);
    }

    // Export Database of a library with portfolios and holdings, and Import Database of such a
    // file, as the commands do them, against what the page says of them; and the page says
    // where a backup of the whole library comes from, the file Preferences shows.
    void shippedPagesSayWhatALibraryFileHolds() {
        libtest::LibraryFixture f;
        f.addStock({1, "AAA", "Alpha Corp", "", "25.00", {}});
        f.addStock({2, "BBB", "Beta Inc", "", "30.00", {}});
        f.addStock({3, "CCC", "Gamma Ltd", "", "12.00", {}});
        f.exec("INSERT INTO PortfolioList VALUES (1, 'Watch', '1,2,3')");
        f.exec("INSERT INTO InvestList VALUES (1, 'Retirement', '1,2')");
        f.exec("INSERT INTO Investments VALUES (1, 'AAA', 'Alpha Corp', '100', '20', '25', '1/1/2024', '1')");
        f.exec("INSERT INTO Investments VALUES (2, 'BBB', 'Beta Inc', '50', '28', '30', '1/1/2024', '2')");
        LibraryWindow* lib = f.start();
        for (int r = 0; r < f.stocks()->ListCount(); ++r) f.stocks()->SetCellCheck(r, 0, f.stocks()->Cell(r, 0) != "CCC");
        QTemporaryDir dir;
        const QString file = dir.filePath("backup.rsd");
        QStringList said;
        SetDialogHook([&](const DialogRequest& r) {
            DialogReply reply;
            if (r.kind == "save" || r.kind == "open") reply.path = file;
            else said << r.text;
            return reply;
        });
        RefreshMenus(menu(), lib);
        QVERIFY(menu()->FindItem("FileExportDatabase")->Enabled());
        QVERIFY(lib->HandleMenu("FileExportDatabase"));
        int portfolios = 0, holdings = 0;
        {
            apptest::Peek out(file);
            QCOMPARE(out.column("SELECT StockTicker FROM Stocks ORDER BY ID"), (QStringList{"AAA", "BBB"}));
            portfolios = out.value("SELECT COUNT(*) FROM PortfolioList").toInt() + out.value("SELECT COUNT(*) FROM InvestList").toInt();
            holdings = out.value("SELECT COUNT(*) FROM Investments").toInt();
            // The file another library made may hold portfolios: none of them comes in.
            QVERIFY(out.exec("INSERT INTO PortfolioList VALUES (1, 'Theirs', '1')"));
            QVERIFY(out.exec("INSERT INTO Investments VALUES (1, 'AAA', 'Alpha Corp', '7', '1', '1', '1/1/2024', '1')"));
        }
        QVERIFY(lib->HandleMenu("FileImportDatabase"));
        arbelotest::restoreDialogHook();
        QVERIFY2(said.isEmpty(), qPrintable(said.join('\n')));
        QCOMPARE(f.value("SELECT COUNT(*) FROM Stocks WHERE StockTicker = 'AAA'"), QString("2"));
        QCOMPARE(f.value("SELECT COUNT(*) FROM PortfolioList"), QString("1"));
        QCOMPARE(f.value("SELECT COUNT(*) FROM Investments"), QString("2"));

        const QString text = shippedPage("03-import-export.html");
        const QString exported = paragraphWith(text, "<b>File &gt; Export Database...</b>");
        const QString imported = paragraphWith(text, "<b>File &gt; Import Database...</b>");
        QVERIFY2(exported.contains("checked stocks"), qPrintable(exported));
        QCOMPARE(exported.contains(QRegularExpression("\\bno portfolios\\b")), portfolios == 0);
        QCOMPARE(exported.contains(QRegularExpression("\\bno\\b[^.]*\\bholdings\\b")), holdings == 0);
        QVERIFY2(!exported.contains("with your portfolios") && !exported.contains("for a backup"), qPrintable(exported));
        QVERIFY2(imported.contains("new stock") && imported.contains("twice") && imported.contains("not read"), qPrintable(imported));

        // The whole library is the one file Preferences names; the page sends the user there.
        const QString library = app()->StocksDB.databaseName();
        QCOMPARE(QFileInfo(library).absolutePath(), QFileInfo(DocumentsFolder()).absoluteFilePath());
        auto* prefs = new PrefsWindow();
        const QString shown = prefs->findChild<QLabel*>("StaticText1")->text();
        delete prefs;
        QVERIFY2(shown.endsWith("/Documents/" + QFileInfo(library).fileName()), qPrintable(shown));
        const QString backup = paragraphWith(text, "a backup is a copy of that file");
        QVERIFY2(backup.contains(QFileInfo(library).fileName() + " in your Documents folder"), qPrintable(backup));
        QVERIFY2(backup.contains("Preferences") && backup.contains("Database Location"), qPrintable(backup));
    }

    // Where the pages say Print prints nothing in an analysis window, that is so, and only
    // there: page by page, Print from the File menu (when it can be chosen) and from the
    // toolbar print nothing on exactly the pages every such sentence names, and something on
    // every other page.
    void shippedPagesSayWherePrintPrintsNothing() {
        libtest::LibraryFixture f;
        f.start();
        QFile study(arbelotest::dataPath("steady-grower.ssg"));
        QVERIFY(study.open(QIODevice::ReadOnly));
        app()->streamin = QString::fromUtf8(study.readAll());
        std::unique_ptr<ssWindow> w(new ssWindow());
        app()->streamin.clear();
        w->show();
        TabPanel* tabs = w->TabPanel1();
        ToolItem* toolbarPrint = w->ARBtoolbar1()->ItemNamed("PrintButton");
        QVERIFY(tabs && toolbarPrint);
        QSet<QString> silent;
        QStringList printing;
        for (int p = 0; p < tabs->PageCount(); ++p) {
            tabs->SetValue(p);
            QCoreApplication::processEvents();
            printtest::PdfFolder folder;
            RefreshMenus(menu(), w.get());
            const bool canChoose = menu()->FindItem("FilePrintPage")->Enabled();
            if (canChoose) w->HandleMenu("FilePrintPage");
            const int byMenu = folder.count();
            toolbarPrint->action()->trigger();
            const int byToolbar = folder.count() - byMenu;
            QCOMPARE(byMenu, byToolbar);   // the two are one command
            if (byMenu == 0) silent.insert(tabs->Caption(p));
            else printing << tabs->Caption(p);
        }
        QVERIFY2(printing.size() >= 4, qPrintable(printing.join(", ")));
        QVERIFY(!silent.isEmpty());

        // Every sentence of the analysis window's pages that says Print prints nothing names
        // its pages "the X, Y and Z pages" (or "this page", "Neither page" on a page of them).
        static const QRegularExpression sentenceEnd("(?<=[.;])\\s+|</?p\\b[^>]*>");
        static const QRegularExpression named("[Oo]n the ([A-Z][A-Za-z ]*?(?:, [A-Z][A-Za-z ]*?)*(?: and [A-Z][A-Za-z ]*?)?) pages?\\b");
        int told = 0;
        for (const char* name : {"01-analysis-window.html", "07-printing.html"}) {
            const QString html = shippedPage(QString::fromLatin1(name));
            QVERIFY2(!html.isEmpty(), name);
            for (const QString& sentence : html.mid(html.indexOf("<body>")).split(sentenceEnd)) {
                const QString plain = sentence.simplified();
                if (!plain.contains("prints nothing")) continue;
                const QRegularExpressionMatch m = named.match(plain);
                QVERIFY2(m.hasMatch(), qPrintable(QString(name) + ": " + plain));
                QString list = m.captured(1);
                const QStringList pages = list.replace(" and ", ", ").split(", ");
                QCOMPARE(QSet<QString>(pages.begin(), pages.end()), silent);
                ++told;
            }
        }
        QCOMPARE(told, 2);
        // The pages that print nothing say so of themselves.
        for (const char* name : {"07-reports.html", "08-position.html"})
            QVERIFY2(!paragraphWith(shippedPage(QString::fromLatin1(name)), "prints nothing").isEmpty(), name);
    }
};

ARBELO_TEST(tst_Help)
#include "tst_help.moc"

// List printing: the library's lists over pages at 72 and 300 dots per inch, the stock
// comparison table, and the printed review form.

#include "PrintTestSupport.h"
#include "AnalysisTestSupport.h"

#include "app/App.h"
#include "framework/Dialogs.h"
#include "framework/Graphics.h"
#include "framework/ListBox.h"
#include "framework/Printing.h"
#include "framework/Window.h"
#include "printing/ListBoxPrinter.h"
#include "printing/ReviewPrint.h"
#include "Waiting.h"

#include <QPointer>
#include <QProgressDialog>
#include <QTextBoundaryFinder>
#include <QtTest>
#include <algorithm>
#include <memory>

using namespace printtest;

namespace {

QString setupAt(int dpi, bool landscape = false) {
    PrinterSetup s;
    s.SetResolution(dpi);
    s.SetLandscape(landscape);
    return s.SetupString();
}

// Words of row tickers "R000" ... on each page, in page order.
QVector<QPair<int, Word>> tickers(const QVector<Word>& words) {
    QVector<QPair<int, Word>> out;
    for (const Word& w : words)
        if (QRegularExpression(QStringLiteral("^R\\d{3}$")).match(w.text).hasMatch()) out.append({w.text.mid(1).toInt(), w});
    return out;
}

}  // namespace

class tst_ListPrint : public QObject {
    Q_OBJECT
    TestAppScope m_appScope;
    std::unique_ptr<Window> m_window;
    ListBox* library = nullptr;

    // A library stock list: twelve columns, the last two not printed, a check box column.
    void makeLibrary(int rows) {
        library = new ListBox(m_window.get(), "StockLibrary");
        library->SetColumnCount(12);
        library->SetHasHeading(true);
        library->SetTextSize(12);
        library->SetColumnWidths("9%, 25%, 10%, 9%, 10%, 7%, 7%, 8%, 8%, 8%, 0%, 0%");
        const QStringList heads = {"Symbol", "Company", "Date", "Price", "Sales", "EPS", "PE", "Yield", "RV", "UpDn",
                                   "HiddenOne", "HiddenTwo"};
        for (int c = 0; c < 12; ++c) library->SetHeading(c, heads[c]);
        library->SetColumnType(0, ListBox::TypeCheckbox);
        for (int r = 0; r < rows; ++r) {
            QStringList cells = {QString("R%1").arg(r, 3, 10, QLatin1Char('0')), QString("Company%1").arg(r), "1/2/2024",
                                 "12.50", "100.0", "1.25", "10.0", "2.0", "90", "3.1", "secret", "secret"};
            library->AddRow(cells);
        }
    }

    // The review table: 22 columns, the first three with their own headings.
    ListBox* makeReview() {
        auto* par = new ListBox(m_window.get(), "lbPAR");
        par->SetColumnCount(22);
        par->SetHasHeading(true);
        par->SetHeading(0, "Div");
        par->SetHeading(1, "Name");
        par->SetHeading(2, "Yld");
        return par;
    }

private slots:
    void initTestCase() { m_appScope.begin(); }
    void cleanupTestCase() { m_appScope.end(); }
    void init() { m_window = std::make_unique<Window>(); }
    void cleanup() {
        m_window.reset();
        SetDialogHook({});
    }

    // A long list runs over pages: every row once, in order, each page filled to its last
    // whole row, the heading row again on every page, the total under the last row; the
    // columns of width 0 are not printed. The same list at 300 dpi stands at the same places.
    void libraryOverPages_data() {
        QTest::addColumn<int>("dpi");
        QTest::newRow("72 dpi") << 72;
        QTest::newRow("300 dpi") << 300;
    }
    void libraryOverPages() {
        QFETCH(int, dpi);
        makeLibrary(90);
        library->SetCell(3, 1, "Averylongcompanynamewithoutablank");
        QString settings = setupAt(dpi);
        PdfFolder folder;
        ListBoxPrinter::PrintLibrary(library, "Stock Library", "Total Value: $12,345.67", {1}, settings);
        QCOMPARE(folder.count(), 1);
        const QVector<Word> words = pdfWords(folder.newest());
        const int pages = pageCount(folder.newest());
        QVERIFY(pages >= 2);

        const auto title = findPhrase(words, "Stock Library", 0);
        QVERIFY(title);
        QVERIFY(qAbs(title->xMin - (kMargin + 20)) < 1.5);
        QVERIFY(findPhrase(words, "Total Number of Stocks: 90", 0));
        for (const Word& w : words) QVERIFY2(w.text != "HiddenOne" && w.text != "secret", qPrintable(w.text));

        // Company names stand in the second column: 15 + 9 % of the width + the gap. A name too
        // wide for it is shortened with "..." inside its box (25 % of the page), never wrapped
        // into the next row.
        const auto company = findPhrase(words, "Company0", 0);
        QVERIFY(company);
        const double colX = kMargin + 15 + int(0.09 * (544 - 44)) + 4 + 2;
        QVERIFY2(qAbs(company->xMin - colX) < 3, qPrintable(QString::number(company->xMin)));
        int pieces = 0;
        for (const Word& w : words)
            if (w.text.startsWith("Averylong")) {
                ++pieces;
                QVERIFY(w.text.endsWith("..."));
                QVERIFY(w.xMax - kMargin <= colX - kMargin + int(0.25 * 500) + 4);
            }
        QCOMPARE(pieces, 1);

        const auto rows = tickers(words);
        QCOMPARE(rows.size(), 90);
        int expected = 0;
        double pitch = 0;
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows[i].first, expected++);
            if (i > 0 && rows[i].second.page == rows[i - 1].second.page && pitch == 0)
                pitch = baselineOf(rows[i].second) - baselineOf(rows[i - 1].second);
        }
        QVERIFY(pitch > 8 && pitch < 20);
        for (int p = 0; p < pages; ++p) {
            QVERIFY2(findPhrase(words, "Symbol", p), qPrintable(QString::number(p)));
            // The last row of a full page: one more would pass the bottom (756 points).
            if (p == pages - 1) break;
            double lastBaseline = 0;
            for (const auto& r : rows)
                if (r.second.page == p) lastBaseline = baselineOf(r.second);
            const double room = (kMargin + 756) - (lastBaseline + pitch);
            QVERIFY2(room > -2 && room < pitch + 2, qPrintable(QString::number(room)));
        }
        QVERIFY(!findPhrase(words, "Total Number of Stocks: 90", 1));

        const auto total = findPhrase(words, "Total Value: $12,345.67");
        QVERIFY(total);
        QCOMPARE(rawText(folder.newest()).count("Total Value: $12,345.67"), 1);   // once, not once a column
        QCOMPARE(total->page, pages - 1);
        QVERIFY(qAbs(total->xMin - (kMargin + 576 - 200)) < 1.5);
        QVERIFY(baselineOf(*total) > baselineOf(rows.last().second));
    }

    // The library's own headings print whole inside their boxes, on the first page (body
    // size) and under a page break (two sizes up), at 72 and 300 dots per inch.
    void libraryHeadingsWhole_data() {
        QTest::addColumn<QString>("headings");
        QTest::addColumn<QString>("widths");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("dpi");
        const QString stocks = "Ticker\tName\tARB Date\tPrice  \tQuote Date\tUp/Down\tProj. Rtn\tARB EPS % \tACE  % \tYield  ";
        const QString stockWidths = "9%, 25%, 10%, 9%, 10%, 7%, 7%, 8%, 8%, 8%, 0%, 0%";
        const QString holdings =
            "Ticker\tName\tQuantity \tUnit Cost\tTotal Cost\tShare Price\t    Date\tValue \tGain\t% Gain\tPort %  ";
        const QString holdingWidths = "7%, 22%, 7%, 8%, 8%, 8%, 10%, 8%, 8%, 8%, 7%, 0%";
        for (int dpi : {72, 300}) {
            QTest::addRow("stocks %d dpi", dpi) << stocks << stockWidths << 11 << dpi;
            QTest::addRow("holdings %d dpi", dpi) << holdings << holdingWidths << 10 << dpi;
        }
    }
    void libraryHeadingsWhole() {
        QFETCH(QString, headings);
        QFETCH(QString, widths);
        QFETCH(int, size);
        QFETCH(int, dpi);
        library = new ListBox(m_window.get(), "StockLibrary");
        library->SetColumnCount(12);
        library->SetHasHeading(true);
        library->SetTextSize(size);
        library->SetHeading(-1, headings);
        library->SetColumnWidths(widths);
        library->SetColumnType(0, ListBox::TypeCheckbox);
        for (int r = 0; r < 90; ++r) library->AddRow({QString("R%1").arg(r, 3, 10, QLatin1Char('0')), "Name"});
        QString settings = setupAt(dpi);
        PdfFolder folder;
        ListBoxPrinter::PrintLibrary(library, "Stock Library", "", {1}, settings);
        const QVector<Word> words = pdfWords(folder.newest());
        QVERIFY(pageCount(folder.newest()) >= 2);
        // The boxes in points: the widths at 72 dots per inch.
        PrinterSetup points;
        points.SetResolution(72);
        ListBoxPrinter::PageWidth = ListBoxPrinter::SetPageWidth(points.Width() - 30, "100%");
        ListBoxPrinter::SetColumnWidths(points, widths, 12);
        for (int page = 0; page < 2; ++page) {
            double x = kMargin + 15;
            const QStringList heads = headings.split('\t');
            for (int c = 0; c < heads.size(); ++c) {
                const double box = ListBoxPrinter::ColumnWidths[c] + 4;
                const auto h = findPhrase(words, heads[c].simplified(), page);
                QVERIFY2(h, qPrintable(QString("%1 on page %2").arg(heads[c]).arg(page + 1)));
                QVERIFY2(h->xMin >= x - 1 && h->xMax <= x + box + 1, qPrintable(heads[c]));
                x += box;
            }
        }
    }

    // A company name of a megabyte prints its start in its column, as the screen shows it.
    void hugeCellPrintsItsStart() {
        makeLibrary(3);
        library->SetCell(1, 1, QString("Huge").repeated(250000));
        QString settings = setupAt(72);
        PdfFolder folder;
        ListBoxPrinter::PrintLibrary(library, "Stock Library", "", {1}, settings);
        QCOMPARE(folder.count(), 1);
        const QVector<Word> words = pdfWords(folder.newest());
        int pieces = 0;
        for (const Word& w : words)
            if (w.text.startsWith("HugeHuge")) {
                ++pieces;
                QVERIFY2(w.text.endsWith("...") && w.text.size() < 100, qPrintable(w.text.left(200)));
            }
        QCOMPARE(pieces, 1);
        QVERIFY(findPhrase(words, "Company2"));
    }

    // A ticker of hundreds of letters, too wide for the page at any size: the last thing the
    // print does is to cut it, within its column; every other ticker, date and figure whole.
    void tickerTooWideForThePage() {
        makeLibrary(3);
        library->SetCell(1, 0, QString("W").repeated(300));
        QString settings = setupAt(72);
        PdfFolder folder;
        ListBoxPrinter::PrintLibrary(library, "Stock Library", "", {1}, settings);
        const QVector<Word> words = pdfWords(folder.newest());
        const auto cut = std::find_if(words.begin(), words.end(), [](const Word& w) { return w.text.startsWith("WWW"); });
        QVERIFY(cut != words.end());
        QVERIFY2(cut->text.endsWith("...") && cut->xMax < kMargin + 544, qPrintable(cut->text));
        for (const QString& whole : {"R000", "R002", "1/2/2024", "12.50", "100.0", "90"})
            QVERIFY2(findPhrase(words, whole), qPrintable(whole));
        const auto date = findPhrase(words, "1/2/2024", 0, 1);
        QVERIFY(date && cut->xMax < date->xMin);
    }

    // A cell too wide for its column keeps the most whole letters that fit with "..." after
    // them: never half of a pair or a letter without its marks.
    void cellsShortenedBetweenLetters_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QString("Amalgamated Northwestern Consolidated");
        QTest::newRow("outside the plane") << QString::fromUtf8("\xF0\x9D\x90\x80\xF0\x9D\x90\x81").repeated(20);
        QTest::newRow("marks") << QString("e\u0301o\u0302\u0323").repeated(20);
        QTest::newRow("emoji and marks after Indic letters") << (QString("\u0915") + QString::fromUtf8("\xF0\x9F\x98\x80") + QString("\u0916\u0301")).repeated(10);
    }
    void cellsShortenedBetweenLetters() {
        QFETCH(QString, text);
        Picture pic(10, 10);
        Graphics& g = pic.graphics();
        QTextBoundaryFinder letters(QTextBoundaryFinder::Grapheme, text);
        // After an Indic letter Qt's finder also cuts within a pair and before a mark: no letter ends there.
        const auto cutsALetter = [&](qsizetype at) { return at < text.size() && (text[at].isLowSurrogate() || text[at].isMark()); };
        for (int width = 20; width < g.StringWidth(text); width += 7) {
            const QString cut = ListBoxPrinter::TruncateString(g, text, width, true);
            const QString where = QString("%1 at %2").arg(cut).arg(width);
            QVERIFY2(cut.endsWith("...") && g.StringWidth(cut) < width + 6, qPrintable(where));
            const QString stem = cut.chopped(3);
            letters.setPosition(stem.size());
            QVERIFY2(text.startsWith(stem) && letters.isAtBoundary() && !cutsALetter(stem.size()), qPrintable(where));
            qsizetype next = letters.toNextBoundary();
            while (cutsALetter(next)) next = letters.toNextBoundary();
            QVERIFY2(g.StringWidth(text.left(next) + "...") >= width + 6, qPrintable(where));
        }
    }

    // An empty list prints its head and headings only; a cancelled dialog prints nothing and
    // the first print stores the default setup.
    void emptyListAndCancel() {
        makeLibrary(0);
        QString settings;
        SetDialogHook([](const DialogRequest&) {
            DialogReply r;
            r.answer = DialogAnswer::Cancel;
            return r;
        });
        ListBoxPrinter::PrintLibrary(library, "Portfolio: Core", "", {1}, settings);
        QCOMPARE(settings, PrinterSetup().SetupString());
        SetDialogHook({});
        PdfFolder folder;
        settings = setupAt(72);
        ListBoxPrinter::PrintLibrary(library, "Portfolio: Core", "Total: 0", {1}, settings);
        QCOMPARE(folder.count(), 1);
        const QVector<Word> words = pdfWords(folder.newest());
        QVERIFY(findPhrase(words, "Portfolio: Core"));
        QVERIFY(findPhrase(words, "Total Number of Stocks: 0"));
        QVERIFY(findPhrase(words, "Company"));
        QVERIFY(!findPhrase(words, "Total: 0"));
    }

    // Check boxes are drawn, ticked for a checked row.
    void checkBoxes() {
        makeLibrary(6);
        library->SetCellCheck(2, 0, true);
        PrinterSetup setup;
        setup.SetResolution(72);
        Picture page(setup.Width(), setup.Height());
        ListBoxPrinter::PortfolioTitle = "Stock Library";
        ListBoxPrinter::PortfolioTotal.clear();
        ListBoxPrinter::PrintLibraryList(page.graphics(), setup, library, 60, false, "100%", 0, -1, {1});
        page.EndDrawing();
        const int th = ListBoxPrinter::TextHeight;
        QVERIFY(th > 0);
        auto dark = [&](int row) {
            const int vPos = 60 + th * (row + 1);
            int n = 0;
            for (int y = vPos - th; y < vPos; ++y)
                for (int x = 17; x < 17 + th; ++x)
                    if (qGray(page.Image().pixel(x, y)) < 100) ++n;
            return n;
        };
        QVERIFY(dark(1) > 0);
        QVERIFY(dark(2) > dark(1));
        QCOMPARE(dark(3), dark(1));
    }

    // A list printed in steps is the list printed whole, page for page: as it stood when
    // the print began, whatever is done to it between the steps, and whatever other lists
    // (the comparison, a library list of other widths and text size) print meanwhile.
    void libraryInStepsEqualsWhole() {
        makeLibrary(400);
        library->SetCell(3, 1, "Averylongcompanynamewithoutablank");
        auto* other = new ListBox(m_window.get(), "lbInvestments");
        other->SetColumnCount(3);
        other->SetHasHeading(true);
        other->SetTextSize(20);
        other->SetColumnWidths("60%, 20%, 20%");
        for (int r = 0; r < 70; ++r) other->AddRow({QString("Other%1").arg(r), "1", "2"});
        auto* car = new ListBox(m_window.get(), "lbCAR");
        car->SetColumnCount(6);
        car->SetTextSize(14);
        car->SetColumnWidths("30%");
        for (int r = 0; r < 60; ++r) car->AddRow({QString("Item%1").arg(r), "1.0", "2.0", "3.0", "4.0", "5.0"});

        QString settings = setupAt(72);
        PdfFolder folder;
        ListBoxPrinter::PrintLibrary(library, "Stock Library", "Total Value: $12,345.67", {1}, settings);
        const QString whole = folder.newest();
        const int stepMs = ListBoxPrinter::LibraryPrintRun::StepMs;
        ListBoxPrinter::LibraryPrintRun::StepMs = 0;   // a row a step
        QPointer<ListBoxPrinter::LibraryPrintRun> run = ListBoxPrinter::LibraryPrintRun::Start(
            m_window.get(), library, "Stock Library", "Total Value: $12,345.67", {1}, settings);
        ListBoxPrinter::LibraryPrintRun::StepMs = stepMs;
        QVERIFY(run);
        QCOMPARE(run->RowsPrinted(), 1);
        QVERIFY(run->Progress() && run->Progress()->isVisible());
        library->RemoveRow(5);
        library->SetCell(0, 1, "Renamed Co");
        library->AddRow({"R999", "Added Co"});
        library->SetSortedColumn(1);
        library->SetColumnSortDirection(1, -1);
        library->Sort();
        library->SetColumnWidths("30%, 10%, 10%, 10%, 10%, 10%, 10%, 10%, 0%, 0%, 0%, 0%");
        int turns = 0;
        while (run && !run->Done()) {
            QVERIFY(++turns < 10000);
            if (turns % 2) ListBoxPrinter::PrintComparison(car, settings);
            else ListBoxPrinter::PrintLibrary(other, "Portfolio: Other", "Total: 1", {0}, settings);
            QCoreApplication::processEvents();
        }
        QVERIFY(turns >= 3);   // others printed between its steps
        QTRY_VERIFY(!run);
        const QString stepped = QDir(folder.path()).filePath("print-0002.pdf");
        QVERIFY(QFile::exists(stepped));
        const auto pages = [](const QString& pdf) {
            QProcess p;
            p.start("pdftotext", {"-layout", pdf, "-"});
            p.waitForFinished(30000);
            return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
        };
        const QStringList expected = pages(whole);
        QVERIFY(expected.size() >= 4);
        QVERIFY(expected.join("").contains("R399"));
        QCOMPARE(pages(stepped), expected);
    }

    // The comparison table: the first column 30 % of the width, the five stock columns
    // share the rest (their width entries are missing), best values filled, the shortened
    // row-10 caption, and a table longer than the page continues under its heading.
    void comparison() {
        auto* car = new ListBox(m_window.get(), "lbCAR");
        car->SetColumnCount(6);
        car->SetHasHeading(true);
        car->SetTextSize(12);
        car->SetColumnWidths("30%");
        const QStringList heads = {" ", "AAA", "BBB", "CCC", "DDD", "EEE"};
        for (int c = 0; c < 6; ++c) {
            car->SetHeading(c, heads[c]);
            if (c > 0) car->SetColumnAlignment(c, 2);
        }
        for (int r = 0; r < 60; ++r)
            car->AddRow({QString("Item%1").arg(r), "1.0", "2.0", "3.0", "4.0", "5.0"});
        car->SetCell(10, 0, "(7) % of Common Owned by Management");
        car->SetCellTag(3, 2, true);

        QString settings = setupAt(72);
        PdfFolder folder;
        ListBoxPrinter::PrintComparison(car, settings);
        const QVector<Word> words = pdfWords(folder.newest());
        QCOMPARE(pageCount(folder.newest()), 2);
        QVERIFY(findPhrase(words, "Stock Comparison", 0));
        // 544 wide, gap 20: column 0 is 157, every stock column 73, each box 4 more.
        for (int k = 1; k <= 5; ++k) {
            const auto h = findPhrase(words, heads[k], 0);
            QVERIFY(h);
            const double centre = kMargin + 15 + 161 + 77 * (k - 1) + 2 + 73 / 2.0;
            QVERIFY2(qAbs((h->xMin + h->xMax) / 2 - centre) < 2.5, qPrintable(heads[k]));
        }
        QVERIFY(findPhrase(words, "(7) % of Common Owned by Mgt"));
        QVERIFY(!findPhrase(words, "Item59"));   // the last row is left out
        const auto last = findPhrase(words, "Item58");
        QVERIFY(last);
        QCOMPARE(last->page, 1);
        QVERIFY(findPhrase(words, "AAA", 1));

        // The best value's box in the comparison colour.
        PrinterSetup setup;
        setup.SetResolution(72);
        Picture page(setup.Width(), setup.Height());
        ListBoxPrinter::PrintListBox(page.graphics(), setup, car, 65, false, "100%", 0, 10);
        page.EndDrawing();
        const int th = ListBoxPrinter::TextHeight;
        const int top3 = 65 + th * 4 - th;
        QCOMPARE(page.Image().pixelColor(15 + 161 + 77 + 3, top3 + 2), QColor(0xFF, 0xFF, 0x88));
        QCOMPARE(page.Image().pixelColor(15 + 161 + 3, top3 + 2), QColor(Qt::white));
    }

    // The review form: thirteen stocks a page, the frame on every page, a long name whole in
    // its column, the column letters only with the key shown.
    void reviewForm_data() {
        QTest::addColumn<bool>("key");
        QTest::newRow("key shown") << true;
        QTest::newRow("key hidden") << false;
    }
    void reviewForm() {
        QFETCH(bool, key);
        ListBox* par = makeReview();
        for (int r = 0; r < 14; ++r) {
            QStringList cells;
            for (int c = 0; c < 22; ++c) cells << QString(QChar('a' + c)) + QString::number(r);
            cells[1] = r == 0 ? "Abcdefghij Klmnopqrstuvw Xyz" : QString("Stock%1").arg(r);
            par->AddRow(cells);
        }
        QString settings;
        PdfFolder folder;
        ReviewPrint::PrintReview(par, 14, key, [](int row, int) { return row == 2 ? QColor(255, 0, 0) : QColor(Qt::black); },
                                 settings);
        PrinterSetup stored;
        QVERIFY(stored.SetSetupString(settings));
        QVERIFY(stored.Landscape());
        const QVector<Word> words = pdfWords(folder.newest());
        QCOMPARE(pageCount(folder.newest()), 2);
        for (int p = 0; p < 2; ++p) {
            QVERIFY(findPhrase(words, "PAR", p));
            QVERIFY(findPhrase(words, "Portfolio Analysis Review", p));
            QCOMPARE(bool(findPhrase(words, "AB", p)), key);
        }
        const auto second = findPhrase(words, "a13", 1);
        QVERIFY(second);
        QVERIFY(qAbs(baselineOf(*second) - (kMargin + 105)) < 1.5);
        QVERIFY(qAbs(second->xMin - (kMargin + 14)) < 1.5);
        QVERIFY(!findPhrase(words, "a13", 0));
        const auto c17 = findPhrase(words, "r12", 0);
        QVERIFY(c17);
        QVERIFY(qAbs(baselineOf(*c17) - (kMargin + 105 + 35 * 12)) < 1.5);
        // The long name: whole, as the table shows it, wrapped (a word wider than the column
        // between its letters) in its row's band between the column's rules.
        QString name;
        for (const Word& w : words)
            if (w.page == 0 && w.yMin > kMargin + 94 && w.yMax <= kMargin + 128 && w.xMin >= kMargin + 32 &&
                w.xMax <= kMargin + 95)
                name += w.text;
        QCOMPARE(name, QString("AbcdefghijKlmnopqrstuvwXyz"));
    }

    // Each figure of the review form stays between its column's rules: a six-character
    // price beside its RV, and a text far too wide for its column set as small as it takes
    // to print whole there, on a landscape page and on an upright one, where the whole form
    // stands smaller.
    void reviewColumnsFit_data() {
        QTest::addColumn<bool>("landscape");
        QTest::newRow("landscape") << true;
        QTest::newRow("upright") << false;
    }
    void reviewColumnsFit() {
        QFETCH(bool, landscape);
        ListBox* par = makeReview();
        QStringList cells;
        for (int c = 0; c < 22; ++c) cells << QString();
        cells[1] = "Wide Price Co";
        cells[9] = " 331.61";
        cells[10] = "103.5";
        cells[17] = "1234.5";
        cells[3] = "withheld pending restatement";
        par->AddRow(cells);
        PrinterSetup setup;
        setup.SetLandscape(landscape);
        QString settings = setup.SetupString();
        PdfFolder folder;
        ReviewPrint::PrintReview(par, 1, true, {}, settings);
        const QVector<Word> words = pdfWords(folder.newest());
        const double pageWidth = landscape ? 792 : 612;
        const double scale = landscape ? 1 : 576.0 / 756.0;
        auto x = [&](double formX) { return kMargin + formX * scale; };
        const auto price = findPhrase(words, "331.61"), rv = findPhrase(words, "103.5");
        QVERIFY(price && rv);
        QVERIFY(price->xMin >= x(410) && price->xMax <= x(441));
        QVERIFY(rv->xMin >= x(441));
        const auto high = findPhrase(words, "1234.5");
        QVERIFY(high);
        QVERIFY(high->xMax <= pageWidth - kMargin);
        const auto estimate = findPhrase(words, "withheld pending restatement");
        QVERIFY(estimate);
        QVERIFY2(estimate->xMin >= x(117) && estimate->xMax <= x(141), qPrintable(QString::number(estimate->xMax)));
        const auto letters = findPhrase(words, "AB");
        QVERIFY(letters);
        QVERIFY(letters->xMax <= pageWidth - kMargin);
        QVERIFY(qAbs(letters->xMin - x(700)) < 1.5);
    }
};

ARBELO_TEST(tst_ListPrint)
#include "tst_listprint.moc"

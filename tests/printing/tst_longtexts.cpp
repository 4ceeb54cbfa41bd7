// Texts of any length on every print: a company name of 80 characters, a long ticker,
// exchange, sector, industry, preparer, latest quarter, preferred shares, portfolio and a
// description of 250 words print within their room, against the same print with short
// texts: every word of them printed (a name too long for its room: its beginning and an
// ellipsis; a description: all of it, over a following page where it needs one), no word
// over another, none off the printable width or the paper, and every other text at the
// height it has with the short ones.

#include "PrintTestSupport.h"
#include "AnalysisTestSupport.h"
#include "../library/LibraryFixture.h"

#include "analysis/SSGData.h"
#include "analysis/ssWindow.h"
#include "framework/Controls.h"
#include "framework/Graphics.h"
#include "framework/ListBox.h"
#include "printing/PageText.h"
#include "review/CARwindow.h"
#include "review/PARwindow.h"

#include <QtTest>
#include <algorithm>
#include <memory>
#include <optional>
#include <set>

using namespace printtest;

namespace {

enum Kind { CompanyData, FrontPage, BackPage, BothPages, Performance, DataGraphs, PriceChart, Review, Comparison,
            Library, Holdings };

struct Texts {
    QString name, ticker, exchange, sector, industry, preparer, quarter, shares, portfolio, description;
};

Texts shortTexts() {
    return {"Brisk Gauge Ltd", "BRGZ", "Zephyrmart", "Gaugework", "Precise Gaugeries", "Lee Quill", "9/30/2023 Quaver",
            "Nonesuch", "Quillfolio", "Brisk crafts zephyr gauges."};
}

Texts longTexts() {
    Texts t;
    t.name = "Amalgamated Northwestern Consolidated Precision Instruments and Holdings Company";
    t.ticker = "QWERTYUIOPASDFGHJ";
    t.exchange = "Over the Counter Bulletin Board and Pink Sheets Grey Market Exchange";
    t.sector = "Information Technology Hardware Storage and Peripheral Devices";
    t.industry = "Scientific and Technical Instruments for Laboratories Hospitals and Universities";
    t.preparer = "Maximiliana Theodora Featherstonehaugh-Cholmondeley of Research";
    // A date with words after it (a line without a date shows nothing).
    t.quarter = "9/30/2023 the quarter that ended on the last Saturday of September as restated";
    t.shares = "None authorized under the articles of incorporation as amended in 2019";
    t.portfolio = "Retirement Savings of the Whole Extended Family Held Across Four Brokerage Accounts";
    static const char* vocabulary[] = {"The", "company", "designs", "manufactures", "and", "sells", "precision",
                                       "instruments", "for", "laboratories", "hospitals", "universities",
                                       "worldwide", "through", "distributors", "its", "own", "sales", "force",
                                       "in", "forty", "countries", "measurement", "software", "services"};
    QStringList words;
    for (int i = 0; i < 250; ++i) words << QString::fromLatin1(vocabulary[i % 25]) + QString::number(i);
    t.description = words.join(' ');
    return t;
}

// A text that must be printed on a page: whole, or (unless `whole`) its beginning and an
// ellipsis.
struct Expected {
    QString Texts::*text;
    int page;
    bool whole = false;
};

QVector<Expected> expectedOn(Kind kind) {
    const QVector<Expected> front = {{&Texts::name, 0}, {&Texts::ticker, 0}, {&Texts::industry, 0},
                                     {&Texts::quarter, 0}, {&Texts::preparer, 0},
                                     {&Texts::shares, 0}};
    switch (kind) {
    case CompanyData:
        return {{&Texts::name, 0}, {&Texts::ticker, 0}, {&Texts::sector, 0}, {&Texts::industry, 0},
                {&Texts::description, 0, true}};
    case FrontPage: return front;
    case BackPage: return {{&Texts::name, 0}, {&Texts::ticker, 0}, {&Texts::preparer, 0}};
    case BothPages: return front + QVector<Expected>{{&Texts::name, 1}, {&Texts::ticker, 1}, {&Texts::preparer, 1}};
    case Performance:
    case PriceChart: return {{&Texts::name, 0}, {&Texts::ticker, 0}};
    case DataGraphs:
    case Review: return {{&Texts::name, 0}};
    case Comparison: return {{&Texts::ticker, 0}, {&Texts::exchange, 0}};
    case Library: return {{&Texts::name, 0}, {&Texts::ticker, 0}};
    case Holdings: return {{&Texts::portfolio, 0}, {&Texts::name, 0}, {&Texts::ticker, 0}};
    }
    return {};
}

QString withoutEnds(QString w) {
    static const QRegularExpression ends(QStringLiteral("^[(]+|[):,]+$"));
    return w.remove(ends);
}

bool isEllipsis(const QString& w) { return w == QStringLiteral("\u2026") || w == QLatin1String("..."); }

// The stem of a shortened word ("Northw…" gives "Northw"), or nothing for a word without an
// ellipsis at its end.
std::optional<QString> shortenedStem(const QString& w) {
    if (w.endsWith(QChar(0x2026))) return w.chopped(1);
    if (w.endsWith(QLatin1String("..."))) return w.chopped(3);
    return std::nullopt;
}

enum class Found { No, Shortened, Whole };

struct Match {
    Found how = Found::No;
    int at = -1, count = 0;   // the words printed of it
};

// Whether the words of `text` follow each other from words[i] on: all of them, or the first
// ones and then one cut short with an ellipsis.
Match matchAt(const QVector<Word>& words, int i, const QStringList& parts) {
    for (int k = 0; k < parts.size(); ++k) {
        if (i + k >= words.size() || words[i + k].page != words[i].page) return {};
        const QString w = withoutEnds(words[i + k].text);
        if (w == parts[k]) continue;
        if (k > 0 && isEllipsis(w)) return {Found::Shortened, i, k + 1};
        const auto stem = shortenedStem(w);
        if (stem && (k > 0 || !stem->isEmpty()) && parts[k].startsWith(*stem)) return {Found::Shortened, i, k + 1};
        return {};
    }
    return {Found::Whole, i, int(parts.size())};
}

Match find(const QVector<Word>& words, const QString& text, int page) {
    const QStringList parts = text.split(' ');
    Match best;
    for (int i = 0; i < words.size(); ++i)
        if (words[i].page == page)
            if (const Match m = matchAt(words, i, parts); m.how > best.how) best = m;
    return best;
}

// The words of a description in order through the print (other words between them: the
// continuation's own lines).
bool allInOrder(const QVector<Word>& words, const QString& text) {
    const QStringList parts = text.split(' ');
    int k = 0;
    for (const Word& w : words)
        if (k < parts.size() && withoutEnds(w.text) == parts[k]) ++k;
    return k == parts.size();
}

QString sqlText(QString s) { return "'" + s.replace('\'', "''") + "'"; }

}  // namespace

class tst_LongTexts : public QObject {
    Q_OBJECT

    // The print of `kind` from a fresh start on a study (or library) holding the texts; the
    // PDF written.
    static QString print(Kind kind, const Texts& t, const PdfFolder& folder) {
        libtest::LibraryFixture f;
        const QMap<int, QString> lines = {{236, t.name},     {237, t.ticker},   {238, t.exchange},
                                          {242, t.preparer}, {244, t.industry}, {255, t.quarter}, {101, t.shares},
                                          {401, t.sector},   {ssg::kDescriptionLine, t.description}};
        switch (kind) {
        case Review:
        case Comparison: {
            const QVector<QStringList> stocks = {ssg::Parse(fixture("steady-grower.ssg", lines)),
                                                 ssg::Parse(fixture("june-loss.ssg"))};
            auto print = [&](auto* w) {
                w->Filecount = int(stocks.size());
                w->ssgdata = stocks;
                w->show();
                w->FillTable();
                w->_FilePrintPage_Action();
                delete w;
            };
            if (kind == Review) print(new PARwindow);
            else print(new CARwindow);
            break;
        }
        case Library:
        case Holdings: {
            f.addStock({1, t.ticker, t.name, "", "", {}});
            f.addStock({2, "ZZZ", "Zeta Co", "", "", {}});
            f.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) VALUES (10, " +
                   sqlText(t.ticker) + ", " + sqlText(t.name) + ", '10', '2', '3', '1/2/2024', '1')");
            f.exec("INSERT INTO InvestList VALUES (1, " + sqlText(t.portfolio) + ", '10')");
            LibraryWindow* lib = f.start();
            lib->show();
            if (kind == Holdings) f.side()->SetSelectedIndex(1);
            libtest::printListOnShow(lib);
            break;
        }
        default: {
            auto w = std::make_unique<ssWindow>();
            if (!loadEvaluated(w.get(), "steady-grower.ssg", lines)) return {};
            w->GraphData();
            w->TextHasChanged = false;
            w->show();
            switch (kind) {
            case BothPages: w->_FilePrintBoth_Action(); break;
            case PriceChart: w->PrintPriceChart(); break;
            case DataGraphs:
                w->TabPanel1()->SetValue(4);
                w->ChartListbox_CellClick(w->ChartListbox(), 4, 0, 0, 0);
                w->_FilePrintPage_Action();
                break;
            default:
                w->TabPanel1()->SetValue(kind == CompanyData ? 0 : kind == FrontPage ? 1 : kind == BackPage ? 2 : 3);
                w->_FilePrintPage_Action();
                break;
            }
        }
        }
        return folder.newest();
    }

private slots:
    void withinRoom_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("company data report") << int(CompanyData);
        QTest::newRow("front page") << int(FrontPage);
        QTest::newRow("back page") << int(BackPage);
        QTest::newRow("both pages") << int(BothPages);
        QTest::newRow("performance report") << int(Performance);
        QTest::newRow("data graphs") << int(DataGraphs);
        QTest::newRow("price chart") << int(PriceChart);
        QTest::newRow("review") << int(Review);
        QTest::newRow("comparison") << int(Comparison);
        QTest::newRow("library") << int(Library);
        QTest::newRow("holdings") << int(Holdings);
    }
    void withinRoom() {
        QFETCH(int, kind);
        const Texts shortOnes = shortTexts(), longOnes = longTexts();
        PdfFolder folder;
        const QString shortPdf = print(Kind(kind), shortOnes, folder);
        const QString longPdf = print(Kind(kind), longOnes, folder);
        QVERIFY(!shortPdf.isEmpty() && longPdf != shortPdf);
        const QVector<Word> shortWords = pdfWords(shortPdf, true), longWords = pdfWords(longPdf, true);
        QVERIFY(!shortWords.isEmpty());

        // Every text where it belongs: the short ones whole, the long ones whole or begun.
        for (const Expected& e : expectedOn(Kind(kind))) {
            const QString& s = shortOnes.*(e.text);
            const QString& l = longOnes.*(e.text);
            QVERIFY2(find(shortWords, s, e.page).how == Found::Whole, qPrintable(s));
            if (e.whole) {
                QVERIFY2(allInOrder(longWords, l), "description");
                continue;
            }
            const Match m = find(longWords, l, e.page);
            QVERIFY2(m.how != Found::No, qPrintable(l));
            // The data graph's table holds the name: none of it below the table's last row.
            if (kind == DataGraphs) {
                double lastRow = 0;
                for (const Word& w : longWords)
                    if (w.text == "Low") lastRow = std::max(lastRow, w.yMax);
                for (int k = m.at; k < m.at + m.count; ++k)
                    QVERIFY2(longWords[k].yMax <= lastRow + 0.5, qPrintable(longWords[k].text));
            }
        }

        // Nothing over another text that was not so with the short texts, and nothing off the
        // page.
        const std::set<QString> before = overlaps(shortWords);
        QStringList over;
        for (const QString& pair : overlaps(longWords))
            if (!before.count(pair)) over << pair;
        QVERIFY2(over.isEmpty(), qPrintable(over.join('\n')));
        QVERIFY2(offPage(shortPdf, shortWords).isEmpty(), qPrintable(offPage(shortPdf, shortWords).join('\n')));
        QVERIFY2(offPage(longPdf, longWords).isEmpty(), qPrintable(offPage(longPdf, longWords).join('\n')));

        // Every other word of the short print is on the long one's page at its height.
        QStringList shortParts;
        for (QString Texts::*text : {&Texts::name, &Texts::ticker, &Texts::exchange, &Texts::sector, &Texts::industry,
                                     &Texts::preparer, &Texts::quarter, &Texts::shares, &Texts::portfolio,
                                     &Texts::description})
            shortParts << (shortOnes.*text).split(' ');
        static const QRegularExpression clock(QStringLiteral("^(\\d{1,2}:\\d{2}(:\\d{2})?|AM|PM)$"));
        QStringList moved;
        for (const Word& w : shortWords) {
            if (clock.match(w.text).hasMatch()) continue;
            if (std::any_of(shortParts.begin(), shortParts.end(), [&](const QString& p) { return w.text.contains(p); }))
                continue;
            const bool kept = std::any_of(longWords.begin(), longWords.end(), [&](const Word& o) {
                return o.page == w.page && o.text == w.text && qAbs(o.yMax - w.yMax) < 0.5;
            });
            if (!kept) moved << QStringLiteral("%1 on page %2 at %3").arg(w.text).arg(w.page + 1).arg(w.yMax);
        }
        QVERIFY2(moved.isEmpty(), qPrintable(moved.join('\n')));
        QCOMPARE(pageCount(longPdf) > pageCount(shortPdf), kind == CompanyData);
    }

    // A description ending in line breaks (Return pressed again and again) prints on its one
    // page: the breaks take no room, so nothing goes on over a page of its own.
    void descriptionEndingInLineBreaks_data() {
        QTest::addColumn<QString>("ends");   // as its line stores them
        const QString lineEnd(QChar::LineSeparator);
        QTest::newRow("Return pressed eight times") << lineEnd.repeated(8);
        QTest::newRow("blank lines") << QString(lineEnd + "  " + lineEnd + "\t").repeated(4);
    }
    void descriptionEndingInLineBreaks() {
        QFETCH(QString, ends);
        Texts t = shortTexts();
        t.description = "Brisk crafts zephyr gauges for the trade." + ends;
        PdfFolder folder;
        const QString pdf = print(CompanyData, t, folder);
        QCOMPARE(pageCount(pdf), 1);
        const QVector<Word> words = pdfWords(pdf);
        QVERIFY(findPhrase(words, "Brisk crafts zephyr gauges for the trade.", 0));
        QVERIFY(!findPhrase(words, "continues"));
    }

    // The company data report's title keeps the exchange and the ticker whole after a name
    // too long for the room: the name is shortened further where its letters, drawn in other
    // fonts, make the line wider than its parts measured apart.
    void reportTitleKeepsExchangeAndTicker_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("Latin letters") << longTexts().name;
        QTest::newRow("letters of other fonts")
            << QString::fromUtf8("Harbor Instruments \u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22 \u0939\u093f\u0928\u094d\u0926\u0940 "
                                 "\u1019\u103c\u1014\u103a\u1019\u102c \u1781\u17d2\u1798\u17c2\u179a Holdings "
                                 "\u0995\u09cd\u09b7\u09c7\u09a4\u09cd\u09b0");
    }
    void reportTitleKeepsExchangeAndTicker() {
        QFETCH(QString, name);
        Texts t = shortTexts();
        t.name = name;
        t.ticker = "HBRI";
        t.exchange = "NYSE";
        PdfFolder folder;
        const QVector<Word> words = pdfWords(print(CompanyData, t, folder));
        const auto tail = findPhrase(words, "(NYSE: HBRI)", 0);
        const auto price = findPhrase(words, "Current Price: $118.42", 0);
        QVERIFY(tail && price);
        QVERIFY(qAbs(baselineOf(*tail) - (kMargin + 20)) < 1.5);
        QVERIFY(tail->xMax < price->xMin);
        const auto start = findPhraseAt(words, name.section(' ', 0, 0), kMargin + 20, 0);
        QVERIFY(start && qAbs(start->xMin - (kMargin + 25)) < 1);
    }

    // The year end, a date with words after it, prints its date whole where the line is
    // shortened to its room: the words give way first.
    void yearEndKeepsItsDate_data() {
        QTest::addColumn<QString>("yearEnd");
        QTest::newRow("a word after it") << "12/31/2024 est.";
        QTest::newRow("many words after it") << "12/31/2024 estimated by the company after it changed its year";
    }
    void yearEndKeepsItsDate() {
        QFETCH(QString, yearEnd);
        PdfFolder folder;
        {
            auto w = std::make_unique<ssWindow>();
            QVERIFY(loadEvaluated(w.get(), "steady-grower.ssg", {{232, yearEnd}}));
            w->TextHasChanged = false;
            w->show();
            w->TabPanel1()->SetValue(0);
            w->_FilePrintPage_Action();
        }
        const QVector<Word> words = pdfWords(folder.newest());
        QStringList all;
        for (const Word& w : words) all << w.text;
        QVERIFY2(findPhrase(words, "Fiscal Year Ends: 12/31/2024", 0), qPrintable(all.join(' ')));
    }

    // The recent quarterly results box keeps its "Latest Quarter" line, of any length, within
    // its frame, on the Graph page's picture and on the company data report's reduced graph:
    // against the same study with a short one, nothing differs outside the box.
    void quarterLineStaysInItsBox_data() {
        QTest::addColumn<QString>("quarter");
        QTest::newRow("a word of 80 letters") << "3/31/" + QString("Supercalifragilistic").repeated(4).prepend("2024");
        QTest::newRow("73 letters with spaces") << longTexts().quarter;
    }
    void quarterLineStaysInItsBox() {
        QFETCH(QString, quarter);
        struct Drawn {
            QImage graph, page;
        };
        const auto draw = [](const QString& q) {
            Drawn d;
            PdfFolder folder;
            auto w = std::make_unique<ssWindow>();
            if (!loadEvaluated(w.get(), "steady-grower.ssg", {{255, q}})) return d;
            w->show();
            w->TabPanel1()->SetValue(1);
            if (const Picture* graph = w->StudyGraph()) d.graph = graph->Image().copy();
            w->TabPanel1()->SetValue(0);
            w->_FilePrintPage_Action();
            d.page = firstPageImage(folder);
            return d;
        };
        const Drawn shortOne = draw("3/31/2024"), longOne = draw(quarter);
        QVERIFY(!shortOne.graph.isNull() && !shortOne.page.isNull());
        QCOMPARE(longOne.graph.size(), shortOne.graph.size());
        QCOMPARE(longOne.page.size(), shortOne.page.size());
        // The box's right side: the first column right of the plot's left edge dark from the
        // box's top to its foot.
        const int X = 30, Y = 20;
        const QImage& g = shortOne.graph;
        int frame = -1;
        for (int x = X + 5; x < g.width() && frame < 0; ++x) {
            bool all = true;
            for (int y = Y + 2; y < Y + 150 && all; ++y) all = qGray(g.pixel(x, y)) < 128;
            if (all) frame = x;
        }
        QVERIFY(frame > X + 100);
        const auto rightmostChange = [](const QImage& a, const QImage& b) {
            int right = -1;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x)
                    if (a.pixel(x, y) != b.pixel(x, y)) right = std::max(right, x);
            return right;
        };
        const int onScreen = rightmostChange(shortOne.graph, longOne.graph);
        QVERIFY2(onScreen > X && onScreen < frame, qPrintable(QString("to %1, the box ends at %2").arg(onScreen).arg(frame)));
        // The report draws the picture 250 points wide from 35 points in.
        const double paperFrame = kMargin + 35 + (frame + 1) * 250.0 / g.width();
        const int onPaper = rightmostChange(shortOne.page, longOne.page);
        QVERIFY2(onPaper > kMargin + 35 && onPaper <= paperFrame,
                 qPrintable(QString("to %1, the box ends at %2").arg(onPaper).arg(paperFrame)));
    }

    // The shared fitting of a line with a text of free length in it: whole when it fits,
    // else the text shortened with the line's head and tail kept, or when they leave it no
    // room, the line's end cut instead; never wider than the room.
    void fitToRoom_data() {
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tail");
        QTest::addColumn<QString>("roomOf");   // the room is this text's width
        QTest::addColumn<QString>("cut");      // "", "text" or "line"
        const QString name = "Amalgamated Northwestern Consolidated";
        QTest::newRow("fits") << "Industry: " << "Gauges" << "" << "Industry: Gauges" << "";
        QTest::newRow("text shortened") << "" << name << "  (QWERTY)" << "Amalgamated North  (QWERTY)" << "text";
        QTest::newRow("head kept") << "Sector: " << name << "" << "Sector: Amalgamated" << "text";
        QTest::newRow("tail leaves no room") << "" << "Brisk" << "  (QWERTYUIOPASDFGHJKLZXCVBNM)" << "Brisk  (QWERTY"
                                             << "line";
    }
    void fitToRoom() {
        QFETCH(QString, head);
        QFETCH(QString, text);
        QFETCH(QString, tail);
        QFETCH(QString, roomOf);
        QFETCH(QString, cut);
        Picture pic(10, 10);
        Graphics& g = pic.graphics();
        g.SetTextSize(10);
        const double room = g.StringWidth(roomOf) + 0.5;
        const QString fitted = page::Fit(g, head, text, tail, room);
        QVERIFY2(g.StringWidth(fitted) <= room, qPrintable(fitted));
        const QChar ellipsis(0x2026);
        if (cut.isEmpty()) {
            QCOMPARE(fitted, head + text + tail);
        } else if (cut == "text") {
            QVERIFY2(fitted.startsWith(head) && fitted.endsWith(ellipsis + tail), qPrintable(fitted));
            const QString stem = fitted.mid(head.size(), fitted.size() - head.size() - tail.size() - 1);
            QVERIFY2(!stem.isEmpty() && text.startsWith(stem), qPrintable(fitted));
        } else {
            QVERIFY2(fitted.endsWith(ellipsis), qPrintable(fitted));
            QVERIFY2((head + text + tail).startsWith(fitted.chopped(1)) && fitted.size() > head.size() + text.size(),
                     qPrintable(fitted));
        }
    }
};

ARBELO_TEST(tst_LongTexts)
#include "tst_longtexts.moc"

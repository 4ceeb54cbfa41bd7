// The readers of the library's free-data pages: what each fixture page yields, and the
// cases where a plain reading by fixed offsets went wrong (separators, signs, red cells,
// missing markers, long histories).
#include "TestMain.h"
#include "online/LibraryPages.h"

#include <QFile>
#include <QtTest>

namespace {

// Gives an empty string when the fixture cannot be opened. lines() rejects an empty page, so a
// missing file fails there and cannot pass as a page from which nothing was written.
QString freePage(const QString& name) {
    QFile f(arbelotest::dataPath(QStringLiteral("library/free/") + name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A price-history page of `count` months, newest first; month i (from 0) has the high
// 100 + i and the low 1 + i, dated in no particular year.
QString monthlyHistory(int count, const QString& date = QStringLiteral("Mon")) {
    // The tbody tags matter: the history reader writes nothing for a table without them, as the
    // "no table body" row shows. The default date "Mon" holds no year, so a fiscal year given to
    // the reader passes over none of these rows.
    QString s = QStringLiteral("<table><tbody>\n");
    for (int i = 0; i < count; ++i)
        s += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>0</td></tr>\n").arg(date).arg(100 + i).arg(1 + i);
    return s + QStringLiteral("</tbody></table>");
}

// Runs the reader named by `reader` ("summary", "income", "history:<fiscal year>", ...).
online::PageResult read(const QString& reader, const QString& page) {
    // The names are matched exactly, and one that matches nothing falls through to a default
    // PageResult at the end. A new reader needs its own branch here before a row can name it.
    if (reader == QLatin1String("summary")) return online::ReadTenYearSummary(page);
    if (reader == QLatin1String("income"))
        return online::ReadAnnualIncome(page, {QString(), QStringLiteral("5000.0"), QStringLiteral("4000.0"),
                                               QStringLiteral("-300.0"), QStringLiteral("2000.0"), QStringLiteral("1000.0")});
    // Six empty strings are what ReadCashFromOperations returns when its row is missing, so this
    // is the case of a failed cash flow page.
    if (reader == QLatin1String("income-nocash")) return online::ReadAnnualIncome(page, QStringList(6));
    // mid(8) drops the eight characters of "history:". "history:2010" passes "2010", and a bare
    // "history:" passes an empty fiscal year, which turns the year filter off.
    if (reader.startsWith(QLatin1String("history:"))) return online::ReadMonthlyPriceHistory(page, reader.mid(8));
    if (reader == QLatin1String("compare")) return online::ReadTenYearCompare(page);
    if (reader == QLatin1String("highlights")) return online::ReadHighlights(page);
    if (reader == QLatin1String("quarter")) return online::ReadQuarterlyStatement(page, true);
    if (reader == QLatin1String("quarter-dated")) return online::ReadQuarterlyStatement(page, false);
    if (reader == QLatin1String("quote")) return online::ReadLibraryQuote(page);
    return {};
}

// Stands for a line the reader did not write at all, which is a different result from a line
// written as empty text.
const QString kNone = QStringLiteral("<not written>");

}  // namespace

// Table-driven checks of the readers alone: text goes in and numbered lines come out, with no
// server, window or database involved.
class tst_FreeDataReaders : public QObject {
    Q_OBJECT
private slots:
    // One row per line that matters: the page (a fixture file, or text made here), the
    // reader, the line and what it must hold afterwards.
    void lines_data() {
        // Each row below must give its values in the order and types of these four columns, and
        // lines() fetches them by these names.
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("page");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("expected");
        const QString summary = freePage("summary.html"), income = freePage("income.html"),
                      history = freePage("history.html"), compare = freePage("compare.html"),
                      highlights = freePage("highlights.html"), quarter = freePage("quarter.html");

        // Within a block of yearly lines the number falls by one for each year back: EPS runs 80,
        // 79, 78, and 77 is the year the page has no row for.
        QTest::newRow("summary: sales as written, commas gone") << "summary" << summary << 30 << "1234.5";
        QTest::newRow("summary: EPS with a thousands separator") << "summary" << summary << 80 << "1234.50";
        QTest::newRow("summary: older EPS") << "summary" << summary << 79 << "2.10";
        QTest::newRow("summary: negative EPS") << "summary" << summary << 78 << "-.40";
        QTest::newRow("summary: tax rate") << "summary" << summary << 40 << "35.20";
        QTest::newRow("summary: tax rate NA left out") << "summary" << summary << 38 << kNone;
        QTest::newRow("summary: net loss") << "summary" << summary << 58 << "-12.0";
        QTest::newRow("summary: year with no row") << "summary" << summary << 77 << kNone;
        QTest::newRow("summary: debt") << "summary" << summary << 102 << "1500.0";
        QTest::newRow("summary: long-term debt") << "summary" << summary << 173 << "1400.00";
        QTest::newRow("summary: shares in billions") << "summary" << summary << 98 << "12300";
        QTest::newRow("summary: shares line") << "summary" << summary << 184 << "12.30";
        QTest::newRow("summary: older shares") << "summary" << summary << 183 << "11900.00";
        QTest::newRow("summary: no balance sheet, no debt")
            << "summary" << summary.left(summary.indexOf("Balance Sheet")) << 102 << kNone;

        QTest::newRow("income: cash flow per share") << "income" << income << 194 << "5.00";
        QTest::newRow("income: negative cash flow per share") << "income" << income << 192 << "-.30";
        QTest::newRow("income: no share count") << "income" << income << 190 << "NA";
        QTest::newRow("income: no cash of this fetch") << "income-nocash" << income << 194 << "NA";
        QTest::newRow("income: dividends") << "income" << income << 90 << ".500";
        QTest::newRow("income: EPS with a thousands separator") << "income" << income << 80 << "1234.50";
        QTest::newRow("income: red EPS keeps its sign") << "income" << income << 78 << "-.75";
        QTest::newRow("income: fiscal year") << "income" << income << 94 << "2010";
        QTest::newRow("income: fiscal-year-end month") << "income" << income << 232 << "12";
        // replace() edits in place, so it works on a copy and the other income rows keep the
        // label. Without the label the reader has no date to take the fiscal year from.
        QTest::newRow("income: no period end, no year")
            << "income" << QString(income).replace("Period End Date", "Period") << 94 << kNone;

        QTest::newRow("history: next year's row passed over") << "history:2010" << history << 10 << "1234.500";
        QTest::newRow("history: year's low") << "history:2010" << history << 20 << "21.000";
        QTest::newRow("history: thirteenth month is the year before") << "history:2010" << history << 9 << "35.000";
        QTest::newRow("history: its low") << "history:2010" << history << 19 << "15.500";
        // Highs rise with age, so twelve months end at 100 + 11 = 111. With no fiscal year given,
        // rows dated 2011 still count.
        QTest::newRow("history: no fiscal year, no year filter")
            << "history:" << monthlyHistory(12, "1/1/2011") << 10 << "111.000";
        QTest::newRow("history: 120 months at most")
            << "history:2010" << monthlyHistory(130) << 1 << "219.000";
        QTest::newRow("history: no table body") << "history:2010" << "<table></table>" << 10 << kNone;

        QTest::newRow("compare: dollar value") << "compare" << compare << 70 << "0.85";
        QTest::newRow("compare: negative book value keeps its sign") << "compare" << compare << 69 << "-2.10";
        QTest::newRow("compare: plain value") << "compare" << compare << 68 << "12.34";
        QTest::newRow("compare: row the page lacks") << "compare" << compare << 67 << kNone;

        // Quarters not yet reported must not take up a line, so the newest reported one lands on
        // 209 and the recent ones run down to 202.
        QTest::newRow("highlights: two quarters not reported") << "highlights" << highlights << 209 << "1200.00";
        QTest::newRow("highlights: oldest recent quarter") << "highlights" << highlights << 202 << "930.00";
        QTest::newRow("highlights: older quarters go on") << "highlights" << highlights << 412 << "910.0";
        QTest::newRow("highlights: no fourth older quarter") << "highlights" << highlights << 411 << kNone;
        QTest::newRow("highlights: EPS as cut") << "highlights" << highlights << 217 << "0.60";
        QTest::newRow("highlights: older EPS") << "highlights" << highlights << 423 << "0.34";
        // The figures are still in the page here; the phrase alone, even at the very end, makes
        // the reader leave the revenue lines unwritten.
        QTest::newRow("highlights: no revenue data")
            << "highlights" << highlights + "No revenue data available" << 209 << kNone;
        QTest::newRow("highlights: no caption, nothing read")
            << "highlights" << QString(highlights).replace("Revenue - Quarterly", "Revenue") << 209 << kNone;

        QTest::newRow("quarter: pretax as cut") << "quarter" << quarter << 322 << "1300.5";
        QTest::newRow("quarter: red pretax loss") << "quarter" << quarter << 320 << "-50.0";
        QTest::newRow("quarter: red revenue keeps its value") << "quarter" << quarter << 208 << "-10.00";
        QTest::newRow("quarter: EPS") << "quarter" << quarter << 217 << ".61";
        QTest::newRow("quarter: dividends") << "quarter" << quarter << 221 << ".11";
        QTest::newRow("quarter: quarter end") << "quarter" << quarter << 255 << "09/30/2011";
        QTest::newRow("quarter: quarter end already known") << "quarter-dated" << quarter << 255 << kNone;

        QTest::newRow("quote: price") << "quote" << "45.10,30.00,50.25,\"3/4/2011\"\r\n" << 91 << "45.10";
        // The date is the last field, so its quotes and the line end after it have to go, and
        // month and day are padded: 3/4/2011 becomes 03/04/2011.
        QTest::newRow("quote: date without the line end") << "quote" << "45.10,30.00,50.25,\"3/4/2011\"\r\n" << 240
                                                          << "03/04/2011";
        QTest::newRow("quote: an error page is no price") << "quote" << "<html>Not found</html>" << 91 << kNone;
    }
    void lines() {
        QFETCH(QString, reader);
        QFETCH(QString, page);
        QFETCH(int, line);
        QFETCH(QString, expected);
        QVERIFY(!page.isEmpty());
        // Line() gives no value for an unwritten line; value_or turns that into kNone, so one
        // string comparison covers both outcomes.
        const std::optional<QString> got = read(reader, page).Line(line);
        QCOMPARE(got.value_or(kNone), expected);
    }

    void statementCells() {
        const QString page = freePage("cashflow.html");
        // The outer parentheses keep the commas in the braces from splitting the macro's
        // arguments. A page without the row still gives six entries, all empty, so the result can
        // be indexed the same way in either case.
        QCOMPARE(online::ReadCashFromOperations(page),
                 (QStringList{QString(), "5000.0", "4000.0", "-300.0", "2000.0", "1000.0"}));
        QCOMPARE(online::ReadCashFromOperations(QStringLiteral("<html>no such row</html>")), QStringList(6));
    }

    // Text without digits yields 0.0, which a caller cannot tell from a real zero.
    void moneyToDouble_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("dollars and separator") << "$1,234.50" << 1234.5;
        QTest::newRow("blank after the sign") << "$ 12,000" << 12000.0;
        QTest::newRow("negative") << "-$3.25" << -3.25;
        QTest::newRow("no digits") << "n/a" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
    }
    void moneyToDouble() {
        QFETCH(QString, text);
        QFETCH(double, value);
        // QCOMPARE allows doubles a small relative error, which shrinks to nothing when the
        // expected value is 0.0.
        QCOMPARE(online::MoneyToDouble(text), value);
    }
};

ARBELO_TEST(tst_FreeDataReaders)
#include "tst_freedata_readers.moc"

// The readers of the analysis window's downloads, each on a hand-made page holding only
// the markers it looks for.
#include "OnlineFixture.h"
#include "PageChecks.h"

#include "analysis/SSGData.h"
#include "online/LibraryDownloads.h"
#include "online/Readers.h"

#include <QtTest>

using namespace online;
namespace col = online::annualcol;

namespace {
QString pageOf(const char* name) { return QString::fromUtf8(onlinePage(name)); }
QString dataSet() {
    QFile f(arbelotest::dataPath(QStringLiteral("steady-grower.ssg")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
QString withLine(QString text, int line, const QString& value) {
    QStringList l = text.split(QStringLiteral("\r\n"));
    l[line - 1] = value;
    return l.join(QStringLiteral("\r\n"));
}
}

Q_DECLARE_METATYPE(online::SSGReply)

class tst_PageReaders : public QObject {
    Q_OBJECT
private slots:
    void ssgReply_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("asked");   // "*": any ticker
        QTest::addColumn<SSGReply>("kind");
        const QString good = dataSet();
        QCOMPARE(good.count(QStringLiteral("\r\n")), 537);
        QTest::newRow("data set") << good << "*" << SSGReply::DataSet;
        QTest::newRow("the ticker asked, in other letters") << good << " hbri" << SSGReply::DataSet;
        QTest::newRow("another ticker's") << good << "ZZTOP" << SSGReply::Unreadable;
        // Line 537 is whole only with its line end: a connection closed early can cut it.
        QTest::newRow("no line end after the last line") << good.chopped(2) << "HBRI" << SSGReply::Unreadable;
        QTest::newRow("cut inside the last line") << good.chopped(4) << "HBRI" << SSGReply::Unreadable;
        QTest::newRow("cut after the last line's CR") << good.chopped(1) << "HBRI" << SSGReply::Unreadable;
        QTest::newRow("538 lines") << good + "x\r\n" << "HBRI" << SSGReply::DataSet;
        QTest::newRow("cut inside line 538") << good + "x" << "HBRI" << SSGReply::DataSet;
        QTest::newRow("539 lines") << good + "x\r\ny\r\n" << "HBRI" << SSGReply::Unreadable;
        QTest::newRow("536 lines") << good.section("\r\n", 1) << "*" << SSGReply::Unreadable;
        // Nothing else is asked of the lines: a data set without a fiscal year is one.
        QTest::newRow("no fiscal year") << withLine(good, 94, "") << "*" << SSGReply::DataSet;
        QTest::newRow("a two-digit fiscal year") << withLine(good, 94, "23") << "*" << SSGReply::DataSet;
        QTest::newRow("no ticker") << withLine(good, 237, " ") << "*" << SSGReply::Unreadable;
        QTest::newRow("over the size cap") << withLine(good, 250, QString(int(kDataSetMaxBytes), 'x')) << "*"
                                           << SSGReply::Unreadable;
        QTest::newRow("600 lines of one number") << QString("12.5\r\n").repeated(600) << "*" << SSGReply::Unreadable;
        QTest::newRow("'not found' in the description") << withLine(good, 250, "Parts not found elsewhere.") << "*"
                                                        << SSGReply::DataSet;
        QTest::newRow("e-mail") << "Error: Email Not In Database" << "*" << SSGReply::EmailNotFound;
        QTest::newRow("password") << "password does not match" << "*" << SSGReply::PasswordMismatch;
        QTest::newRow("subscriber") << "You are not a stockcentral.example subscriber" << "*" << SSGReply::NotSubscriber;
        QTest::newRow("ticker") << "Ticker not found" << "*" << SSGReply::TickerNotFound;
        QTest::newRow("empty") << "" << "*" << SSGReply::Unreadable;
        QTest::newRow("cut off") << good.left(good.size() / 2) << "*" << SSGReply::Unreadable;
        QTest::newRow("web page") << "<html><body>" + QString("x\r\n").repeated(600) + "</body></html>" << "*"
                                  << SSGReply::Unreadable;
        QTest::newRow("LF line ends") << QString(good).replace("\r\n", "\n") << "*" << SSGReply::Unreadable;
    }
    void ssgReply() {
        QFETCH(QString, answer);
        QFETCH(QString, asked);
        QTEST(ClassifySSGReply(answer, asked == "*" ? QString() : asked), "kind");
    }

    // The words of an error page or a cell that is not filled in, and figures no line can
    // hold, never reach a figure's place, whichever reader meets them where a number
    // should stand.
    void wordsAreNoFigures_data() {
        QTest::addColumn<QString>("word");
        for (const char* w : {"N/A", "--", "RetryE2", "again later", "Badgateway", "<td>Notfound"}) QTest::newRow(w) << w;
        QTest::newRow("more digits than a figure holds") << QString(400, '9');
        // Worked out from it (billions to millions, a percentage to a fraction), Str would
        // write an exponent.
        QTest::newRow("a figure no line can hold") << "1" + QString(30, '0');
    }
    void wordsAreNoFigures() {
        QFETCH(QString, word);
        static const QRegularExpression number(QStringLiteral("\\d[\\d,.]*"));
        for (const char* file : {"statements.html", "income.html", "qtr-income.html", "history.html", "results.html",
                                 "ratios.html", "balance.html", "estimates.html", "company.html", "quote.csv"}) {
            const QString pg = pageOf(file).replace(number, word);
            for (const PageResult& r : {ReadFinancialStatements(pg), ReadIncomeStatement(pg), ReadQuarterlyDividends(pg),
                                        ReadPriceHistory(pg), ReadFinancialResults(pg), ReadBookValues(pg),
                                        ReadBalanceSheet(pg), ReadGrowthEstimate(pg)}) {
                const QString misfit = pagecheck::misfit(r);
                QVERIFY2(misfit.isEmpty(), qPrintable(QString(file) + ": " + misfit));
            }
            QVERIFY2(pagecheck::misfit(ReadCompanyPage(pg, true)).isEmpty(), file);
            QCOMPARE(int(ReadQuoteCSV(pg).kind), int(QuoteReading::NoLine));
        }
    }

    // The smallest pages that stopped the readers' fuzz target leave their places alone: a
    // growth estimate of 1e24 % (line 229 was "1e+22"), and a table heading whose year is
    // cut to three digits (line 255 was "1/31/209").
    void fuzzSeeds() {
        QVERIFY(ReadGrowthEstimate(pageOf("estimates-absurd.html")).IsEmpty());
        const PageResult cut = ReadFinancialResults(pageOf("results-cut-year.html"));
        QVERIFY(!cut.Line(255) && !cut.Field("efQtrEnds"));
    }

    void figureText_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");   // "-" for none
        QTest::newRow("plain") << 0.125 << "" << "0.125";
        QTest::newRow("masked") << 1234.567 << "-#.00" << "1234.57";
        QTest::newRow("just below the bound") << 9.99e20 << "" << "999000000000000000000";
        QTest::newRow("at the bound") << 1e21 << "" << "-";
        QTest::newRow("at the bound, masked") << -1e21 << "-#.00" << "-";
        QTest::newRow("too small for a plain form") << 1e-7 << "" << "-";
        QTest::newRow("small, masked") << 1e-7 << "#.000" << ".000";
        QTest::newRow("infinite") << qInf() << "-#.00" << "-";
        QTest::newRow("not a number") << qQNaN() << "" << "-";
    }
    void figureText() {
        QFETCH(double, value);
        QFETCH(QString, mask);
        QTEST(page::FigureText(value, mask).value_or("-"), "text");
    }

    void ssgReplyMessages() {
        QCOMPARE(SSGReplyMessage(SSGReply::TickerNotFound, "QQQX"), QStringLiteral("Ticker Symbol QQQX Not Found"));
        QVERIFY(SSGReplyMessage(SSGReply::NotSubscriber, "X").startsWith("StockCentral username or password is not valid"));
        QVERIFY(SSGReplyMessage(SSGReply::Unreadable, "QQQX").contains("QQQX"));
    }

    // Line i is field i up to line 537; what follows line 537 (which may be cut) is not read.
    void ssgReplyLines() {
        QStringList fields;
        for (int i = 1; i <= 540; ++i) fields << (i == 5 ? QString() : QString::number(i));
        const QStringList lines = SSGReplyLines(fields.join("\r\n"));
        QCOMPARE(lines.size(), 539);
        QCOMPARE(lines[1], QStringLiteral("1"));
        QCOMPARE(lines[5], QString());
        QCOMPARE(lines[537], QStringLiteral("537"));
        QCOMPARE(lines[538], QString());
        QCOMPARE(DataSetText(fields.join("\r\n"), "\r\n"), fields.mid(0, 537).join("\r\n") + "\r\n");
        QCOMPARE(DataSetText(fields.mid(0, 537).join("\r\n"), "\r\n"), QString());
    }

    void companyPage() {
        const CompanyPage free = ReadCompanyPage(pageOf("company.html"), true);
        QCOMPARE(free.website.value_or("?"), QStringLiteral("http://www.xyz-widgets.example"));
        QVERIFY(free.description && free.description->startsWith("Xyz Widgets makes widgets. It sells them to 'other'"));
        QVERIFY(free.description->endsWith('.') && free.description->size() <= 600);
        QCOMPARE(free.helpTag->size(), 600);
        QCOMPARE(free.exchange, 2);
        QCOMPARE(free.shares.value_or("?"), QStringLiteral("862.1"));
        QCOMPARE(free.capitalisation.value_or("?"), QStringLiteral("1500"));
        const CompanyPage service = ReadCompanyPage(pageOf("company.html"), false);
        QCOMPARE(service.description, free.description);
        QCOMPARE(service.exchange, -1);
        QVERIFY(!service.shares && !service.capitalisation);
        const CompanyPage none = ReadCompanyPage("<html>Sorry</html>", true);
        QVERIFY(!none.website && !none.description && !none.shares && !none.capitalisation && none.exchange == -1);
        QCOMPARE(ReadAustralianSummary(pageOf("au-company.html")).value_or("?"),
                 QStringLiteral("Abc Mining digs for 'ore' in the west."));
        QVERIFY(!ReadAustralianSummary("<html></html>"));
    }

    void descriptionLength_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("tag");
        const QString s600 = QString("Abc. ").repeated(119) + "Abcd.";
        QTest::newRow("600 whole") << s600 << s600 << s600;
        const QString s601 = QString("Abc. ").repeated(119) + "Abcdef";
        QTest::newRow("601 to the last period") << s601 << QString("Abc. ").repeated(118) + "Abc." << s601.left(600);
        const QString few = QString("x").repeated(700) + ". y.";
        QTest::newRow("fewer than three periods") << few << few << few;
        // 600 letters, counted and cut as a reader counts them, and the cut at 1,700
        // characters, fall between letters.
        const QString pair = QString::fromUtf8("\xF0\x9D\x90\x80");
        const QString atTheTag = QString("Abc. ").repeated(3) + QString(584, 'x') + pair + " More.";
        QTest::newRow("a pair as letter 600") << atTheTag << QString("Abc. ").repeated(2) + "Abc." << atTheTag.left(601);
        const QString marked = QString("Abc. ").repeated(3) + QString(584, 'x') + "e\u0301 More.";
        QTest::newRow("a marked letter 600") << marked << QString("Abc. ").repeated(2) + "Abc." << marked.left(601);
        const QString plane600 = QString("Abc. ").repeated(119) + "Abc" + pair + ".";
        QTest::newRow("600 letters, 601 units") << plane600 << plane600 << plane600;
        const QString long1700 = QString(1699, 'x') + pair + "x";
        QTest::newRow("a pair at 1,700") << long1700 << long1700.left(1699) << long1700.left(1699);
        // Qt's finder cuts every unit after an Indic letter.
        const QString ka = QString(QChar(0x0915)), grin = QString::fromUtf8("\xF0\x9F\x98\x80");
        const QString indic600 = QString("Abc. ").repeated(3) + QString(583, 'x') + ka + grin + " More.";
        QTest::newRow("an emoji after an Indic letter as letter 600") << indic600 << QString("Abc. ").repeated(2) + "Abc." << indic600.left(601);
        const QString indic1700 = QString(1698, 'x') + ka + grin + "x";
        QTest::newRow("an emoji after an Indic letter at 1,700") << indic1700 << indic1700.left(1699) << indic1700.left(1699);
        // The tags of a flag are one letter with it after an Indic letter too; flags pair the
        // indicators of their run from its start, after an emoji too.
        const QString england = QString::fromUcs4(U"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F");
        const QString tagged600 = QString("Abc. ").repeated(3) + QString(583, 'x') + ka + england + " More.";
        QTest::newRow("a flag of tags after an Indic letter as letter 600") << tagged600 << QString("Abc. ").repeated(2) + "Abc." << tagged600.left(613);
        const QString flags600 = QString("Abc. ").repeated(3) + QString(582, 'x') + QString::fromUcs4(U"\U0001F44D\U0001F1FA\U0001F1F8\U0001F1EB\U0001F1F7") + " More.";
        QTest::newRow("the second flag after an emoji as letter 600") << flags600 << QString("Abc. ").repeated(2) + "Abc." << flags600.left(607);
    }
    void descriptionLength() {
        QFETCH(QString, text);
        const CompanyPage p = ReadCompanyPage("<div class=companySummary\">" + text + "<div>", false);
        QTEST(p.description.value_or("?"), "shown");
        QTEST(p.helpTag.value_or("?"), "tag");
    }

    // Comma-separated lines: quotes hold commas and doubled quote marks, any of the three
    // line ends ends a line (inside quotes too), the fields after those asked for are not
    // read, and a quoted field with text after it is no quoted field. Each line as
    // "field|field|...", "+" after an ended one.
    void csvLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("fields");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("quoted commas and quote marks")
            << "\"1,234.50\",\"say \"\"hi\"\"\",7\r\n" << 3 << QStringList{"1,234.50|say \"hi\"|7+"};
        QTest::newRow("fields after those asked for") << "a,\"b,c\",d,\"e\nf" << 2 << QStringList{"a|b,c+", "f"};
        QTest::newRow("CR LF, LF and CR") << "a,b\r\nc\nd\re" << 2 << QStringList{"a|b+", "c+", "d+", "e"};
        QTest::newRow("empty lines stay lines") << "\r\r\n\n" << 1 << QStringList{"+", "+", "+"};
        QTest::newRow("blanks around quotes") << " \"1,5\" ,x" << 2 << QStringList{"1,5|x"};
        QTest::newRow("a quote cut short ends at its line") << "\"6/3/20\r\n1,2" << 2 << QStringList{"6/3/20+", "1|2"};
        // A quote mark never closed is set aside: its field runs to its comma, the fields
        // after it and the lines after it are read as they came.
        QTest::newRow("a quote mark never closed, then good lines")
            << "\"EMUB,61.00,\"12/1/2026\"\r\n\"KO\",31.50,\"5/1/2024\"\r\n" << 3
            << QStringList{"EMUB|61.00|12/1/2026+", "KO|31.50|5/1/2024+"};
        QTest::newRow("a line's only quote mark never closed") << "\"HBRI,51.25,5/1/2024\nKO,1" << 3
                                                               << QStringList{"HBRI|51.25|5/1/2024+", "KO|1"};
        QTest::newRow("a quote never closed after a whole one") << "\"1,234.50\",40,\"5/1/2024" << 3
                                                                << QStringList{"1,234.50|40|5/1/2024"};
        // Two marks left open: the second opens a field of its own (a comma before it), so
        // they are no pair holding the line's commas; each is set aside.
        QTest::newRow("two quote marks left open, then a good line")
            << "\"QG,62.00,\"12/1/2026\r\n\"KO\",31.50,\"5/1/2024\"\r\n" << 3
            << QStringList{"QG|62.00|12/1/2026+", "KO|31.50|5/1/2024+"};
        QTest::newRow("two quote marks left open, blanks before the second") << " \"QG, \"62.00,12/1/2026" << 3
                                                                              << QStringList{"QG|62.00|12/1/2026"};
        // Byte order marks of answers joined carry nothing: set aside wherever they stand.
        QTest::newRow("byte order marks after the first line")
            << "AAA,1,1/1/2026\r\n\uFEFFBBB,2,2/2/2026\n\uFEFF\"CCC\",3,\uFEFF\"3/3/2026\"" << 3
            << QStringList{"AAA|1|1/1/2026+", "BBB|2|2/2/2026+", "CCC|3|3/3/2026"};
        QTest::newRow("text after the closing quote") << "\"12\"34,\"1,2\"x,5" << 3
                                                      << QStringList{"\"12\"34|\"1,2\"x|5"};
        QTest::newRow("a quote mark inside a field") << "1\"2,3" << 2 << QStringList{"1\"2|3"};
        QTest::newRow("a comma at the end") << "a," << 3 << QStringList{"a|"};
        QTest::newRow("nothing") << "" << 3 << QStringList();
    }
    void csvLines() {
        QFETCH(QString, text);
        QFETCH(int, fields);
        QStringList got;
        for (const CSVLine& l : ReadCSVLines(text, fields)) got << l.fields.join('|') + (l.ended ? "+" : "");
        QTEST(got, "lines");
        QCOMPARE(ReadCSVLines(text, fields, 1).size(), qMin(1, int(got.size())));
    }

    // A quote line is taken with its price and date, and with its range only when that came
    // whole; a line whose price or date does not read is refused whole and says why; an
    // answer without a quote line (a page, an error text, nothing) is none at all.
    void quoteCSV_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("range");   // "low high", "" when none was taken
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("why");     // why not taken, or what came in the range's place
        const int quoted = QuoteReading::Quoted, none = QuoteReading::NoLine, notSent = QuoteReading::NotSent,
                  refused = QuoteReading::Refused;
        QTest::newRow("quote") << pageOf("quote.csv") << quoted << "35.12" << "28.50 40.00" << "06/03/2008" << "";
        QTest::newRow("padded date, no line end") << "1.5,1,2,\"1/5/2009\"" << quoted << "1.5" << "1 2" << "01/05/2009" << "";
        QTest::newRow("a second line is not read") << "1.5,1,2,\"1/5/2009\"\r\nN/A,x" << quoted << "1.5" << "1 2"
                                                   << "01/05/2009" << "";
        // Figures are read whole, as the quotes of the CSV hold them.
        QTest::newRow("quoted thousands") << "\"1,234.50\",\"1,100\",\"1,300.25\",\"6/3/2008\"\r\n" << quoted
                                          << "1234.50" << "1100 1300.25" << "06/03/2008" << "";
        QTest::newRow("a field after the date") << "35.12,28.50,40.00,\"6/3/2008\",\"N/A, x\"\r\n" << quoted << "35.12"
                                                << "28.50 40.00" << "06/03/2008" << "";
        QTest::newRow("CR line ends") << "35.12,28.50,40.00,\"6/3/2008\"\r1,2,3,\"1/1/2001\"\r" << quoted << "35.12"
                                      << "28.50 40.00" << "06/03/2008" << "";
        QTest::newRow("signed and bare point") << "+35.,.5,40,\"6/3/2008\"" << quoted << "35" << "0.5 40" << "06/03/2008"
                                               << "";
        QTest::newRow("a comma that groups no thousands") << "\"1,50\",1,2,\"6/3/2008\"" << refused << "" << "" << ""
                                                          << "its current price, \"1,50\", is not a number.";
        QTest::newRow("a figure with a word after it") << "12abc,1,2,\"6/3/2008\"" << refused << "" << "" << ""
                                                       << "its current price, \"12abc\", is not a number.";
        // A service's 0 in the range stands for none, as its 0 for a price does.
        QTest::newRow("range of 0") << "35.12,0,0.00,\"6/3/2008\"\r\n" << quoted << "35.12" << "" << "06/03/2008"
                                    << "0 0.00";
        QTest::newRow("low of 0") << "35.12,0,40.00,\"6/3/2008\"\r\n" << quoted << "35.12" << "" << "06/03/2008"
                                  << "0 40.00";
        QTest::newRow("error page") << pageOf("quote-error.html") << none << "" << "" << "" << "";
        QTest::newRow("error text") << "Error, 404, Not Found\r\n" << none << "" << "" << "" << "";
        // The service's line whose quoted field holds the whole line: no quote, and no failed
        // connection either.
        QTest::newRow("a quoted field holding the line") << "\"35.12,28.50,40.00\",6/3/2008\r\n" << refused << "" << ""
                                                         << "" << "its line could not be read (the quote service sent "
                                                                  "\"35.12,28.50,40.00\",6/3/2008).";
        QTest::newRow("empty") << "" << none << "" << "" << "" << "";
        // The range goes whole or not at all, and never costs the price and date.
        QTest::newRow("n/a range") << "35.12,n/a,n/a,\"6/3/2008\"\r\n" << quoted << "35.12" << "" << "06/03/2008"
                                   << "n/a n/a";
        QTest::newRow("-- range") << "35.12,--,--,\"6/3/2008\"\r\n" << quoted << "35.12" << "" << "06/03/2008" << "-- --";
        QTest::newRow("no high") << "35.12,28.50,N/A,\"6/3/2008\"\r\n" << quoted << "35.12" << "" << "06/03/2008"
                                 << "28.50 N/A";
        QTest::newRow("no low") << "35.12,,40.00,\"6/3/2008\"\r\n" << quoted << "35.12" << "" << "06/03/2008" << " 40.00";
        // No price or no date: nothing of the line is taken.
        QTest::newRow("N/A as its price") << "N/A,1,2,\"1/5/2009\"" << notSent << "" << "" << ""
                                          << "it has no price (the quote service sent \"N/A\").";
        QTest::newRow("N/A as its date") << "35.12,28.50,40.00,\"N/A\"\r\n" << notSent << "" << "" << ""
                                         << "it has no date (the quote service sent \"N/A\").";
        QTest::newRow("only two fields") << "35.12,28.50" << notSent << "" << "" << "" << "it has no date.";
        QTest::newRow("a word for the price") << "abc,28.50,40.00,\"6/3/2008\"" << refused << "" << "" << ""
                                              << "its current price, \"abc\", is not a number.";
        QTest::newRow("grouped by a no-break space")
            << QString("1\u00A0234.50,28.50,40.00,\"6/3/2008\"") << refused << "" << "" << ""
            << QString("its current price, \"1\u00A0234.50\", is not a number.");
        // Digits beyond any figure read as 0: no price of 0.
        QTest::newRow("price beyond any figure") << "1" + QString(400, '0') + ",28.50,40.00,\"6/3/2008\"" << refused
                                                 << "" << "" << ""
                                                 << "its current price, \"1" + QString(39, '0') + QChar(0x2026) +
                                                        "\", is not a number.";
        QTest::newRow("a quote mark never closed") << "\"35.12,28.50,40.00,\"6/3/2008\"\r\n" << quoted << "35.12"
                                                   << "28.50 40.00" << "06/03/2008" << "";
        QTest::newRow("two quote marks left open") << "\"35.12,28.50,40.00,\"6/3/2008\r\n" << quoted << "35.12"
                                                   << "28.50 40.00" << "06/03/2008" << "";
        QTest::newRow("a byte order mark before the date") << "35.12,28.50,40.00,\uFEFF\"6/3/2008\"\r\n" << quoted
                                                           << "35.12" << "28.50 40.00" << "06/03/2008" << "";
        QTest::newRow("cut inside the date") << "35.12,28.50,40.00,\"6/3/20" << refused << "" << "" << ""
                                             << "its date, \"6/3/20\", does not read as a day of the calendar.";
        QTest::newRow("no such day") << "35.12,28.50,40.00,\"2/30/2008\"" << refused << "" << "" << ""
                                     << "its date, \"2/30/2008\", does not read as a day of the calendar.";
        QTest::newRow("month 13") << "35.12,28.50,40.00,\"13/3/2008\"" << refused << "" << "" << ""
                                  << "its date, \"13/3/2008\", does not read as a day of the calendar.";
    }
    void quoteCSV() {
        QFETCH(QString, answer);
        QFETCH(int, kind);
        const QuoteReading r = ReadQuoteCSV(answer);
        QCOMPARE(int(r.kind), kind);
        if (r.kind == QuoteReading::NoLine) return;
        if (r.kind != QuoteReading::Quoted) {
            QTEST(r.why, "why");
            return;
        }
        QTEST(r.quote.price, "price");
        QTEST(r.quote.HasRange() ? r.quote.low + " " + r.quote.high : QString(), "range");
        QTEST(r.quote.date, "date");
        QTEST(r.quote.HasRange() ? QString() : r.lowSent + " " + r.highSent, "why");
        QCOMPARE(pagecheck::misfit(r.quote), QString());
    }

    // A batch answer's line whose quoted field holds the whole line is the service's, told as
    // a line that could not be read, of the symbol it begins with or of none; an error text
    // is still no quote line.
    void batchLineThatCannotBeRead_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("service");   // the answer holds a line of the service's
        QTest::addColumn<QStringList>("read");   // symbol|price|date|refused, a line each
        const QString unread = "its line could not be read (the quote service sent %1).";
        QTest::newRow("beside a quote") << "\"EMUB,61.00\",12/1/2026\r\nKO,31.50,5/1/2024\r\n" << true
                                        << QStringList{"EMUB|||" + unread.arg("\"EMUB,61.00\",12/1/2026"),
                                                       "KO|31.50|05/01/2024|"};
        QTest::newRow("alone") << "\"EMUB,61.00\",12/1/2026\r\n" << true
                               << QStringList{"EMUB|||" + unread.arg("\"EMUB,61.00\",12/1/2026")};
        QTest::newRow("of no symbol") << "\",61.00\",12/1/2026\r\n" << true
                                      << QStringList{"|||" + unread.arg("\",61.00\",12/1/2026")};
        QTest::newRow("an error text") << "\"Error, 503\",Service Unavailable\r\n" << false << QStringList();
    }
    void batchLineThatCannotBeRead() {
        QFETCH(QString, answer);
        QVector<BatchQuote> quotes;
        QTEST(ReadBatchQuotes(answer, quotes), "service");
        QStringList read;
        for (const BatchQuote& q : quotes) read << QStringList{q.symbol, q.price, q.date, q.refused}.join('|');
        QTEST(read, "read");
    }

    // Which quotes are taken: a price of 0, however spelt, is none (what a service sends for
    // a ticker it does not know), nor is a negative figure; a 52-week figure of 0 is the
    // range's and no reason to refuse the quote.
    void quoteRefusal_data() {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::addColumn<QString>("refused");   // the reason told, "" when taken
        const QString noPrice = "it has no price (the quote service sent a price of \"%1\").";
        for (const char* zero : {"0", "-0", "0.00", ".00", " 0 "})
            QTest::addRow("price %s", zero) << zero << "28.50" << "40.00" << noPrice.arg(QString(zero).trimmed());
        QTest::newRow("price -5") << "-5" << "28.50" << "40.00" << "its current price, \"-5\", is negative.";
        QTest::newRow("high -1") << "35.12" << "28.50" << "-1" << "its 52-week high, \"-1\", is negative.";
        QTest::newRow("price 0.01") << "0.01" << "28.50" << "40.00" << "";
        QTest::newRow("low 0") << "35.12" << "0" << "40.00" << "";
        QTest::newRow("range of 0") << "35.12" << "0.00" << "0" << "";
        QTest::newRow("price alone") << "35.12" << "" << "" << "";
    }
    void quoteRefusal() {
        QFETCH(QString, price);
        QFETCH(QString, low);
        QFETCH(QString, high);
        QFETCH(QString, refused);
        const auto r = QuoteRefusal("STDY", price, low, high);
        QCOMPARE(r.value_or(QString()), refused.isEmpty() ? QString() : "The quote received for STDY was not taken: " + refused);
    }

    void earningsAndQuotePages() {
        QCOMPARE(ReadEarningsDate(pageOf("events.html")), QStringLiteral("Earnings Announcement: Jul-21-08"));
        QCOMPARE(ReadEarningsDate("<html></html>"), QStringLiteral("No Pending Earnings Announcement"));
        QCOMPARE(ReadEarningsDate(">Jul-21-0<" + QString(33, 'y') + "Earnings Announcement"),
                 QStringLiteral("Earnings Announcement: Jul-21-0"));
        const QuotePage q = ReadQuotePage(pageOf("quotepage.html"));
        QCOMPARE(q.quote, QStringLiteral("35.12"));
        QCOMPARE(q.range, QStringLiteral("28.50 - 40.00"));
        QCOMPARE(ReadQuotePage("<big><b>35.12").quote, QStringLiteral("Quote not found"));
        QCOMPARE(ReadQuotePage("</b></big> <big><b>35.12").quote, QStringLiteral("Quote not found"));
        QCOMPARE(ReadQuotePage("<big><b>1</b></big>52wk Range" + QString(60, ' ')).range, QString());
        // Byte order marks of pages joined, in a marker or in what is taken, are set aside.
        const QuotePage marked = ReadQuotePage("<html>\n\uFEFF<big>\uFEFF<b>\uFEFF35.12</b></big>52wk Range" +
                                               QString(34, ' ') + "\uFEFF28.50 - 40.00</td>");
        QCOMPARE(marked.quote, QStringLiteral("35.12"));
        QCOMPARE(marked.range, QStringLiteral("28.50 - 40.00"));
    }

    void financialStatements() {
        const PageResult r = ReadFinancialStatements(pageOf("statements.html"));
        QCOMPARE(r.Line(94).value_or("?"), QStringLiteral("2010"));
        QCOMPARE(r.Line(232).value_or("?"), QStringLiteral("6"));
        QCOMPARE(r.Field("efFiscalYear").value_or("?"), QStringLiteral("6/30/2010"));
        QCOMPARE(r.Annual(9, col::Year).value_or("?"), QStringLiteral("2010"));
        QCOMPARE(r.Annual(0, col::Year).value_or("?"), QStringLiteral("2001"));
        QCOMPARE(r.Annual(9, col::Sales).value_or("?"), QStringLiteral("1500"));
        QCOMPARE(r.Annual(8, col::Sales).value_or("?"), QStringLiteral("812.3"));
        QCOMPARE(r.Annual(9, col::NetProfit).value_or("?"), QStringLiteral("-12.40"));
        QCOMPARE(r.Annual(9, col::EPS).value_or("?"), QStringLiteral("-.25"));
        QCOMPARE(r.Annual(9, col::Tax).value_or("?"), QStringLiteral("35.00"));
        QCOMPARE(r.Annual(7, col::EPS).value_or("?"), QStringLiteral("NA"));   // an omitted year, not 0
        QCOMPARE(r.Field("efDebt").value_or("?"), QStringLiteral("2100"));
        QCOMPARE(r.Field("efCommonIssued").value_or("?"), QStringLiteral("812.3"));
        // Rows the table does not have are left alone, not filled from the tables after it.
        for (int row : {6, 3})
            QVERIFY(!r.Annual(row, col::Sales) && !r.Annual(row, col::NetProfit) && !r.Annual(row, col::EPS) &&
                    !r.Annual(row, col::Tax));
    }

    // A year-end cell that is no month gives no fiscal year at all.
    void financialStatementsBadMonth() {
        QString p = pageOf("statements.html");
        p.replace("6/10    ", "13/10   ");
        const PageResult r = ReadFinancialStatements(p);
        QVERIFY(!r.Line(94) && !r.Line(232) && !r.Field("efFiscalYear") && !r.Annual(9, col::Year));
        QVERIFY(r.Annual(9, col::Sales));
        QVERIFY(ReadFinancialStatements("<html>error</html>").IsEmpty());
    }

    void dividends() {
        const PageResult income = ReadIncomeStatement(pageOf("income.html"));
        const QStringList divs{"0.52", "0.48", "0.44", "0.40", "0.36"};
        for (int i = 0; i < 5; ++i) QCOMPARE(income.Annual(9 - i, col::Div).value_or("?"), divs[i].mid(1));
        QVERIFY(!income.Annual(4, col::Div));
        const PageResult qtr = ReadQuarterlyDividends(pageOf("qtr-income.html"));
        const QStringList q{".13", ".13", ".12", ".12", ".11"};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(qtr.Line(225 - i).value_or("?"), q[i]);
            QCOMPARE(qtr.Quarterly(4 - i, kQuarterlyDividendColumn).value_or("?"), q[i]);
        }
        QVERIFY(ReadIncomeStatement("x").IsEmpty() && ReadQuarterlyDividends("x").IsEmpty());
    }

    void priceHistory() {
        const PageResult r = ReadPriceHistory(pageOf("history.html"));
        QCOMPARE(r.Annual(9, col::High).value_or("?"), QStringLiteral("35.000"));
        QCOMPARE(r.Annual(9, col::Low).value_or("?"), QStringLiteral("25.000"));
        QVERIFY(!r.Annual(8, col::High) && !r.Annual(8, col::Low));   // 0 and 1000000 mean none
        QCOMPARE(r.Annual(7, col::High).value_or("?"), QStringLiteral("20.500"));
        QCOMPARE(r.Annual(7, col::Low).value_or("?"), QStringLiteral("12.250"));
        QCOMPARE(r.annual.size(), 4);   // rows the table lacks stay as they were
        QVERIFY(ReadPriceHistory("<html>no table</html>").IsEmpty());
    }

    void financialResults() {
        const PageResult r = ReadFinancialResults(pageOf("results.html"));
        QCOMPARE(r.Field("efCompanyName").value_or("?"), QStringLiteral("Xyz Widgets Inc"));
        QCOMPARE(r.Field("efTotCap").value_or("?"), QStringLiteral("12500"));
        QCOMPARE(r.Field("efDividend").value_or("?"), QStringLiteral("0.52"));
        // The newest quarter is not reported (n = 1): lines 209..202 from the 3rd quarter of
        // 2010 back, 413..411 the three oldest, 410 untouched.
        const QStringList rev{"1300.00", "1200.00", "1100.00", "1030.00", "1020.00", "1010.00", "1000.00", "930.00"};
        for (int i = 0; i < 8; ++i) QCOMPARE(r.Line(209 - i).value_or("?"), rev[i]);
        QCOMPARE(r.Line(413).value_or("?"), QStringLiteral("920.0"));
        QCOMPARE(r.Line(411).value_or("?"), QStringLiteral("900.0"));
        QVERIFY(!r.Line(410));
        QCOMPARE(r.Line(217).value_or("?"), QStringLiteral("0.43"));
        QCOMPARE(r.Line(210).value_or("?"), QStringLiteral("0.24"));
        QCOMPARE(r.Line(425).value_or("?"), QStringLiteral("0.23"));
        QVERIFY(!r.Line(422));
        // Heading 12/10 with one quarter unreported: month 12 + 12 - 3 = 21 - 12 = 9, the
        // year one before the heading's, written in full.
        QCOMPARE(r.Field("efQtrEnds").value_or("?"), QStringLiteral("9/30/2009"));
        QCOMPARE(r.Line(255).value_or("?"), QStringLiteral("9/30/2009"));
    }

    // Missing markers and a heading month outside 1-12 leave their targets alone.
    void financialResultsMissing() {
        QVERIFY(ReadFinancialResults("<html>Sorry, no such company</html>").IsEmpty());
        QString p = pageOf("results.html");
        p.replace("(12/10)", "(99/10)");
        p.replace("Earnings Per Share", "Earnings");
        const PageResult r = ReadFinancialResults(p);
        QVERIFY(r.Line(209) && !r.Line(217) && !r.Field("efQtrEnds") && !r.Line(255));
    }

    void bookValueBalanceSheetEstimate() {
        const PageResult bv = ReadBookValues(pageOf("ratios.html"));
        QCOMPARE(bv.Annual(9, col::BookValue).value_or("?"), QStringLiteral("12.10"));
        QCOMPARE(bv.Annual(5, col::BookValue).value_or("?"), QStringLiteral("8.75"));
        QVERIFY(!bv.Annual(4, col::BookValue));

        const PageResult bs = ReadBalanceSheet(pageOf("balance.html"));
        const QStringList cash{"2.00", "1.50", "NA", "NA", "2.50"};
        for (int i = 0; i < 5; ++i) QCOMPARE(bs.Annual(9 - i, col::CashFlow).value_or("?"), cash[i]);
        QCOMPARE(bs.Field("efCommonIssued").value_or("?"), QStringLiteral("862.1"));
        QCOMPARE(bs.Line(98).value_or("?"), QStringLiteral("862.1"));
        QString noShares = pageOf("balance.html");
        noShares.replace("TotalCommonSharesOutstanding", "Other");
        QVERIFY(ReadBalanceSheet(noShares).IsEmpty());

        const PageResult est = ReadGrowthEstimate(pageOf("estimates.html"));
        QCOMPARE(est.Field("efACEestimate").value_or("?"), QStringLiteral("12.50"));
        QCOMPARE(est.Line(229).value_or("?"), QStringLiteral("0.125"));
        QCOMPARE(est.Field("stACEestimate").value_or("?"), QStringLiteral("ACE 5-year EPS Growth Estimate: 12.5%"));
        QVERIFY(ReadGrowthEstimate("<td>Next 5 Years</td><td><span class=\"up\">+9%</span>").IsEmpty());
    }
};

ARBELO_TEST(tst_PageReaders)
#include "tst_readers.moc"

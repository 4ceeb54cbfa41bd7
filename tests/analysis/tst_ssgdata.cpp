// The SSG document as lines: parse and join, bad input, adding a quarter or a year with
// undo, the annual write-back and the stock split.
#include "TestMain.h"

#include "analysis/SSGData.h"
#include "framework/Files.h"
#include "framework/Values.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QtTest>

namespace {
QString readFixture(const QString& name) {
    QFile f(arbelotest::dataPath(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}
QString toCRLF(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}
// The lines where two documents differ.
QSet<int> diff(const QStringList& a, const QStringList& b) {
    QSet<int> out;
    for (int i = 0; i <= ssg::kUpperBound; ++i)
        if (ssg::Line(a, i) != ssg::Line(b, i)) out.insert(i);
    return out;
}
QSet<int> range(int first, int last) {
    QSet<int> s;
    for (int i = first; i <= last; ++i) s.insert(i);
    return s;
}
} // namespace

class TestSSGData : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void separatorBound_data();
    void separatorBound();
    void storedBytesSplitAsTheirLetters_data();
    void storedBytesSplitAsTheirLetters();
    void writtenFileReadsBack();
    void badInput_data();
    void badInput();
    void emptyFieldsKeepLines();
    void whatIsAStudy_data();
    void whatIsAStudy();
    void lastQuarterFromLines_data();
    void lastQuarterFromLines();
    void addQuarterUndo_data();
    void addQuarterUndo();
    void addQuarterDates_data();
    void addQuarterDates();
    void addYearUndo_data();
    void addYearUndo();
    void annualWriteBack();
    void splitTwoForOne();
    void splitRefused_data();
    void splitRefused();
    void newerQuote_data();
    void newerQuote();
    void listDate_data();
    void listDate();
};

void TestSSGData::roundTrip_data() {
    QTest::addColumn<QString>("text");
    const QString grower = readFixture("steady-grower.ssg");
    QTest::newRow("CR+LF") << grower;
    QTest::newRow("CR+LF, June year end") << readFixture("june-loss.ssg");
    QTest::newRow("LF") << readFixture("lf-lines.ssg");
    QString cr = grower;
    cr.replace(QLatin1String("\r\n"), QLatin1String("\r"));
    QTest::newRow("CR") << cr;
}

void TestSSGData::roundTrip() {
    QFETCH(QString, text);
    QVERIFY(!text.isEmpty());
    const QStringList lines = ssg::Parse(text);
    QCOMPARE(lines.size(), ssg::kUpperBound + 1);
    QVERIFY(lines[0].isEmpty());
    QVERIFY(lines[538].isEmpty());
    QVERIFY(!lines[537].isEmpty());
    for (const QString& l : lines) {
        QVERIFY(!l.contains(QLatin1Char('\r')));
        QVERIFY(!l.contains(QLatin1Char('\n')));
    }
    QCOMPARE(ssg::Join(lines), toCRLF(text));
}

void TestSSGData::separatorBound_data() {
    QTest::addColumn<int>("firstLength");
    QTest::addColumn<QString>("lineEnd");
    QTest::newRow("537 characters") << 537 << "\r\n";
    QTest::newRow("538 characters") << 538 << "\r\n";
    QTest::newRow("1000 characters") << 1000 << "\r\n";
    QTest::newRow("1000 characters, LF") << 1000 << "\n";
    QTest::newRow("1000 characters, CR") << 1000 << "\r";
}

// However long the first line, the text splits at its line ends.
void TestSSGData::separatorBound() {
    QFETCH(int, firstLength);
    QFETCH(QString, lineEnd);
    const QString text = QString(firstLength, QLatin1Char('x')) + lineEnd + "12.5" + lineEnd + "7" + lineEnd;
    const QStringList lines = ssg::Parse(text);
    QCOMPARE(lines[1], QString(firstLength, QLatin1Char('x')));
    QCOMPARE(lines[2], QString("12.5"));
    QCOMPARE(lines[3], QString("7"));
    // An LF file with a stray CR+LF further down stays an LF file.
    const QStringList lf = ssg::Parse(QString(600, QLatin1Char('x')) + "\n1\n2\r\n3\n");
    QCOMPARE(lf[2], QString("1"));
    QCOMPARE(lf[3], QString("2\r"));
    QCOMPARE(lf[4], QString("3"));
}

// Stored bytes split into lines as a window splits their letters (DecodeText), whatever they
// hold: the separator, found without reading them as letters, and every line. First lines
// of letters of one byte, two, three (a byte order mark) or four (an emoji: two UTF-16
// units) before a stray CR or CR+LF, at the bound and past it; one encoding or two.
void TestSSGData::storedBytesSplitAsTheirLetters_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("separator");
    // 537 lines: line 1 `first`, line 2 "2" and `stray`, line 3 `third`, line n "n".
    auto study = [](const QByteArray& first, const QByteArray& end, const QByteArray& stray = {},
                    const QByteArray& third = "3") {
        QList<QByteArray> l{first, "2" + stray, third};
        for (int n = 4; n <= 537; ++n) l << QByteArray::number(n);
        return l.join(end);
    };
    const QByteArray emoji("\xf0\x9f\x98\x80");
    const int crlf = int(ssg::Separator::CRLF), lf = int(ssg::Separator::LF), cr = int(ssg::Separator::CR);
    QTest::newRow("UTF-8, CR+LF") << study("Caf\xc3\xa9", "\r\n") << crlf;
    QTest::newRow("Latin-1, LF") << study("Caf\xe9", "\n") << lf;
    QTest::newRow("CR only") << study("x", "\r") << cr;
    QTest::newRow("a byte order mark, CR+LF") << "\xef\xbb\xbf" + study("x", "\r\n") << crlf;
    QTest::newRow("no line break") << QByteArray("12.5") << cr;
    QTest::newRow("600 Latin-1 letters, CR+LF") << study(QByteArray(600, '\xe9'), "\r\n") << crlf;
    QTest::newRow("600 Latin-1 letters, LF, a stray CR in the first line")
        << study(QByteArray(300, '\xe9') + "\r" + QByteArray(300, '\xe9'), "\n") << cr;
    QTest::newRow("600 cp1252 letters, LF, a stray CR+LF below")
        << study(QByteArray(600, '\x9a'), "\n", "\r") << lf;
    QTest::newRow("600 cp1252 letters, LF, a stray CR+LF below, UTF-8 below")
        << study(QByteArray(600, '\x9a'), "\n", "\r", "Caf\xc3\xa9") << lf;
    QTest::newRow("600 UTF-8 letters, LF, a stray CR+LF below, Latin-1 below")
        << study(QByteArray("Caf\xc3\xa9").repeated(150), "\n", "\r", "Na\xefve") << lf;
    QTest::newRow("300 emoji, LF, a stray CR+LF below") << study(emoji.repeated(300), "\n", "\r") << lf;
    QTest::newRow("268 emoji and a stray CR: CR+LF at 537") << study(emoji.repeated(268) + "\r", "\r\n") << crlf;
    QTest::newRow("268 emoji, a letter and a stray CR: CR+LF at 538")
        << study(emoji.repeated(268) + "a\r", "\r\n") << cr;
    QTest::newRow("536 Latin-1 letters and a stray CR: CR+LF at 537")
        << study(QByteArray(536, '\xbd') + "\r", "\r\n") << crlf;
    QTest::newRow("537 Latin-1 letters and a stray CR: CR+LF at 538")
        << study(QByteArray(537, '\xbd') + "\r", "\r\n") << cr;
}

void TestSSGData::storedBytesSplitAsTheirLetters() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, separator);
    const QString letters = DecodeText(bytes, ByteOrderMark::Kept);
    QCOMPARE(DecodedSize(bytes), letters.size());
    QCOMPARE(int(ssg::DetectSeparator(letters)), separator);
    QCOMPARE(int(ssg::DetectStoredSeparator(bytes)), separator);
    QStringList fromBytes = ssg::EmptyLines();
    ssg::ForEachLine(QByteArrayView(bytes), ssg::Separator(separator), [&](int n, qsizetype from, qsizetype end) {
        if (end > from) fromBytes[n] = DecodeText(QByteArrayView(bytes).sliced(from, end - from), ByteOrderMark::Kept);
        return true;
    });
    QCOMPARE(fromBytes, ssg::Parse(letters));
}

// A file the program wrote reads back as the lines it was written from, also when its
// first line is longer than 537 characters, and a line break inside a line (a pasted
// name) cannot push the following lines down.
void TestSSGData::writtenFileReadsBack() {
    QStringList lines = ssg::Parse(readFixture("long-first-line.ssg"));
    QCOMPARE(lines[1].size(), 600);
    QCOMPARE(lines[2], QString("24.66"));
    QCOMPARE(lines[237], QString("HBRI"));
    lines[236] = "Harbor\r\nInstruments\nInc\r";
    const QString written = ssg::Join(lines);
    QCOMPARE(written.count(QLatin1String("\r\n")), ssg::kLineCount);
    const QStringList back = ssg::Parse(written);
    QCOMPARE(back[236], QString("Harbor Instruments Inc "));
    for (int i = 1; i <= ssg::kLineCount; ++i)
        if (i != 236) QCOMPARE(back[i], lines[i]);
    QCOMPARE(ssg::Join(back), written);
}

void TestSSGData::badInput_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lastFilled");   // highest non-empty line after parsing

    QByteArray bytes(4096, '\0');
    auto* rng = QRandomGenerator::global();
    for (char& c : bytes) c = static_cast<char>(rng->bounded(256));
    bytes[10] = '\0';
    bytes.replace('\n', 'x').replace('\r', 'y');    // no separator at all: one line
    QTest::newRow("binary") << QString::fromLatin1(bytes) << 1;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("a few lines") << QString("12.5\r\n\r\nabc\r\n") << 3;
    QString big;
    for (int i = 1; i <= 600; ++i) big += QString::number(i) + "\r\n";
    QTest::newRow("600 lines") << big << 538;
    QString words = readFixture("steady-grower.ssg");
    words.replace(QLatin1String("2023"), QLatin1String("last year"));
    words.replace(QLatin1String("118.42"), QLatin1String("n/a"));
    QTest::newRow("words where numbers belong") << words << 537;
}

void TestSSGData::badInput() {
    QFETCH(QString, text);
    QFETCH(int, lastFilled);
    QStringList lines = ssg::Parse(text);
    QCOMPARE(lines.size(), ssg::kUpperBound + 1);
    int last = 0;
    for (int i = 0; i < lines.size(); ++i)
        if (!lines[i].isEmpty()) last = i;
    QCOMPARE(last, lastFilled);

    // Whatever came in, the written text is 537 lines of CR+LF and the grids can be built.
    const QString joined = ssg::Join(lines);
    QCOMPARE(joined.count(QLatin1String("\r\n")), ssg::kLineCount);
    QVERIFY(joined.endsWith(QLatin1String("\r\n")));
    const ssg::Cells annual = ssg::AnnualCellsFromLines(lines);
    QCOMPARE(annual.size(), 10);
    ssg::AnnualCellsToLines(annual, lines);
    QCOMPARE(lines.size(), ssg::kUpperBound + 1);
    const ssg::Cells quarters = ssg::QuarterlyCellsFromLines(lines);
    QCOMPARE(quarters.size(), 5);
}

void TestSSGData::emptyFieldsKeepLines() {
    // Runs of empty lines keep their numbers; the parse never clears a line it has no text
    // for, which is why every caller starts from an emptied array.
    QStringList lines = ssg::Parse("1\r\n\r\n\r\n4\r\n");
    QCOMPARE(lines[1], QString("1"));
    QVERIFY(lines[2].isEmpty() && lines[3].isEmpty());
    QCOMPARE(lines[4], QString("4"));
    ssg::ParseInto(lines, "\r\nB\r\n");
    QCOMPARE(lines[1], QString("1"));
    QCOMPARE(lines[2], QString("B"));
    QCOMPARE(lines[4], QString("4"));
    QCOMPARE(ssg::VersionStamp(3, 0, 12), QString("ARB 3.0.12"));
}

// A study is any text with a line holding something, named or not; binary content and
// text without a line holding anything are none.
void TestSSGData::whatIsAStudy_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("study");
    QTest::newRow("prices and EPS alone") << readFixture("prices-and-eps-only.ssg") << true;
    QTest::newRow("zero average P/E") << readFixture("zero-average-pe.ssg") << true;
    QTest::newRow("named") << readFixture("steady-grower.ssg") << true;
    // A new study exported before anything was typed: the version stamp alone.
    QStringList stampOnly = ssg::EmptyLines();
    stampOnly[243] = ssg::VersionStamp(3, 0, 0);
    QTest::newRow("version stamp alone") << ssg::Join(stampOnly) << true;
    QTest::newRow("one word, no line end") << "figures" << true;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("blank lines") << QString(" \r\n\t\r\n\r\n").repeated(300) << false;
    QString binary = readFixture("steady-grower.ssg");
    binary.insert(10, QChar(0));
    QTest::newRow("a NUL character") << binary << false;
}

void TestSSGData::whatIsAStudy() {
    QFETCH(QString, text);
    QTEST(ssg::IsStudy(text), "study");
}

// The recent quarterly results: figures with two decimals, the changes worked out from the
// lines, "NMF" unless both quarters are above 0.
void TestSSGData::lastQuarterFromLines_data() {
    QTest::addColumn<QString>("eps");       // lines 217 and 213
    QTest::addColumn<QString>("epsAgo");
    QTest::addColumn<QString>("sales");     // lines 209 and 205
    QTest::addColumn<QString>("salesAgo");
    QTest::addColumn<QStringList>("expected");   // EPS now, ago, change; sales now, ago, change
    QTest::newRow("after a 2-for-1 split") << ".375" << ".330" << "110.004" << "100.006"
                                           << QStringList{".38", ".33", "13.64%", "110.00", "100.01", "10.00%"};
    QTest::newRow("a fall") << ".40" << ".50" << "90" << "100" << QStringList{".40", ".50", "-20.00%", "90.00", "100.00", "-10.00%"};
    QTest::newRow("a loss a year ago") << ".10" << "-.10" << "100" << "" << QStringList{".10", "-.10", "NMF", "100.00", "", "NMF"};
    QTest::newRow("none") << "" << "" << "" << "" << QStringList{"", "", "NMF", "", "", "NMF"};
    QTest::newRow("words") << "n/a" << ".30" << "--" << "1e400" << QStringList{"", ".30", "NMF", "", "", "NMF"};
}

void TestSSGData::lastQuarterFromLines() {
    QFETCH(QString, eps);
    QFETCH(QString, epsAgo);
    QFETCH(QString, sales);
    QFETCH(QString, salesAgo);
    QFETCH(QStringList, expected);
    QStringList lines = ssg::EmptyLines();
    lines[217] = eps;
    lines[213] = epsAgo;
    lines[209] = sales;
    lines[205] = salesAgo;
    const ssg::Cells c = ssg::LastQuarterCells(lines);
    QCOMPARE((QStringList{c[0][0], c[1][0], c[2][0], c[0][1], c[1][1], c[2][1]}), expected);
}

void TestSSGData::addQuarterUndo_data() {
    QTest::addColumn<QString>("fixture");
    QTest::newRow("December year end") << "steady-grower.ssg";
    QTest::newRow("June year end, gaps") << "june-loss.ssg";
    QTest::newRow("September year end") << "lf-lines.ssg";
}

void TestSSGData::addQuarterUndo() {
    QFETCH(QString, fixture);
    const QStringList before = ssg::Parse(readFixture(fixture));
    QStringList lines = before;
    ssg::QuarterUndo undo;
    const ssg::QuarterAdd add = ssg::AddQuarterToLines(lines, lines[255], undo);

    // Every quarterly figure moved one quarter back and the newest quarter is empty; the
    // eighth quarter went on into the older block, whose twentieth quarter left.
    for (int base : {202, 210, 218, 315}) {
        for (int k = 0; k <= 6; ++k) QCOMPARE(lines[base + k], before[base + k + 1]);
        QVERIFY(lines[base + 7].isEmpty());
    }
    for (auto [older, recent] : {std::pair{402, 202}, std::pair{414, 210}, std::pair{426, 315}}) {
        for (int k = 0; k <= 10; ++k) QCOMPARE(lines[older + k], before[older + k + 1]);
        QCOMPARE(lines[older + 11], before[recent]);
    }
    QCOMPARE(diff(before, lines) - range(202, 225) - range(315, 322) - range(402, 437), QSet<int>{255});
    QCOMPARE(lines[255], add.date);
    QCOMPARE(add.figures.size(), 5);
    for (int c = 1; c <= 3; ++c) QVERIFY(add.figures[4][c].isEmpty());
    QCOMPARE(add.figures[3][2], ssg::QuarterlyCellsFromLines(lines)[3][2]);

    ssg::UndoAddQuarter(lines, undo);
    QCOMPARE(diff(before, lines), QSet<int>());
}

void TestSSGData::addQuarterDates_data() {
    QTest::addColumn<QString>("qtrEnds");
    QTest::addColumn<QString>("fyEnd");
    QTest::addColumn<QString>("fiscalYear");
    QTest::addColumn<QString>("newDate");
    QTest::addColumn<QString>("labels");
    QTest::addColumn<int>("quarter");
    QTest::addColumn<bool>("plotqtrs");   // set by the wrap and not cleared by the year

    QTest::newRow("December year end") << "12/31/2009" << "12" << "2009" << "3/31/2010"
        << "1st Qtr 2009|2nd Qtr 2009|3rd Qtr 2009|4th Qtr 2009|1st Qtr 2010" << 1 << true;
    // December 2009 of a June year is in fiscal 2010, as the quarterly grid's refill names it.
    QTest::newRow("June year end, next fiscal year") << "9/30/2009" << "6" << "2009" << "12/31/2009"
        << "2nd Qtr 2009|3rd Qtr 2009|4th Qtr 2009|1st Qtr 2010|2nd Qtr 2010" << 2 << true;
    QTest::newRow("June year end, same fiscal year") << "3/31/2010" << "6" << "2010" << "6/30/2010"
        << "4th Qtr 2009|1st Qtr 2010|2nd Qtr 2010|3rd Qtr 2010|4th Qtr 2010" << 4 << false;
    QTest::newRow("leap February") << "11/30/2011" << "12" << "2011" << "2/29/2012"
        << "4th Qtr 2010|1st Qtr 2011|2nd Qtr 2011|3rd Qtr 2011|4th Qtr 2011" << 0 << true;
    QTest::newRow("plain February") << "11/30/2012" << "12" << "2012" << "2/28/2013"
        << "4th Qtr 2011|1st Qtr 2012|2nd Qtr 2012|3rd Qtr 2012|4th Qtr 2012" << 0 << true;
    QTest::newRow("empty field") << "" << "" << "" << "3/31/0"
        << "1st Qtr -1|2nd Qtr -1|3rd Qtr -1|4th Qtr -1|1st Qtr 0" << 1 << false;
    // Years and months at the ends of the int range are beyond any calendar: each reads as
    // absent, as an empty field does, and nothing overflows.
    QTest::newRow("last int year") << "12/31/2147483647" << "12" << "2147483647" << "3/31/1"
        << "1st Qtr 0|2nd Qtr 0|3rd Qtr 0|4th Qtr 0|1st Qtr 1" << 1 << true;
    QTest::newRow("last int month") << "2147483647/30/2000" << "12" << "2000" << "3/31/2000"
        << "1st Qtr 1999|2nd Qtr 1999|3rd Qtr 1999|4th Qtr 1999|1st Qtr 2000" << 1 << false;
    QTest::newRow("last int fiscal month") << "3/31/2010" << "2147483647" << "2010" << "6/30/2010"
        << "2nd Qtr 2009|3rd Qtr 2009|4th Qtr 2009|1st Qtr 2010|2nd Qtr 2010" << 2 << false;
    QTest::newRow("first int everywhere") << "-2147483648/31/-2147483648" << "-2147483648" << "-2147483648"
        << "3/31/0" << "1st Qtr -1|2nd Qtr -1|3rd Qtr -1|4th Qtr -1|1st Qtr 0" << 1 << false;
}

void TestSSGData::addQuarterDates() {
    QFETCH(QString, qtrEnds);
    QFETCH(QString, fyEnd);
    QFETCH(QString, fiscalYear);
    QFETCH(QString, newDate);
    QFETCH(QString, labels);
    QFETCH(int, quarter);
    QFETCH(bool, plotqtrs);
    QStringList lines = ssg::EmptyLines();
    lines[232] = fyEnd;
    lines[94] = fiscalYear;
    lines[255] = qtrEnds;
    ssg::QuarterUndo undo;
    const ssg::QuarterAdd add = ssg::AddQuarterToLines(lines, qtrEnds, undo);
    QCOMPARE(add.date, newDate);
    QCOMPARE(lines[255], newDate);
    QCOMPARE(add.labels.join('|'), labels);
    QCOMPARE(add.quarter, quarter);
    QCOMPARE(add.plotqtrsSet && !add.plotqtrsCleared, plotqtrs);
}

void TestSSGData::addYearUndo_data() {
    QTest::addColumn<QString>("fixture");
    QTest::newRow("December year end") << "steady-grower.ssg";
    QTest::newRow("young company, omitted year") << "june-loss.ssg";
}

void TestSSGData::addYearUndo() {
    QFETCH(QString, fixture);
    QStringList before = ssg::Parse(readFixture(fixture));
    before[121] = "1";                       // year 8 omitted
    before[252] = "0,1,0,0,1,1,0,0,0,0,";    // high P/E of years 7 and 10, low P/E of year 6 out
    QStringList lines = before;
    ssg::LineCopy undo;
    ssg::AddYearToLines(lines, undo);

    QCOMPARE(lines[94], QString("2024"));
    // Every year block moved one year back with its year: what belonged to the latest year
    // is now in the line before it, and the new year is empty.
    for (int base : {1, 11, 21, 31, 41, 51, 61, 71, 81, 165, 175, 185}) {
        for (int i = 0; i <= 8; ++i) QCOMPARE(lines[base + i], before[base + i + 1]);
        QVERIFY(lines[base + 9].isEmpty());
    }
    for (int i = 0; i <= 8; ++i) QCOMPARE(lines[114 + i], before[115 + i]);
    QCOMPARE(lines[123], QString("0"));
    QCOMPARE(lines[252], QString("1,0,0,1,0,0,0,0,0,0,"));   // year 6 left the five
    QSet<int> moved = range(1, 90) | range(114, 123) | range(165, 194) | QSet<int>{94, 252};
    QCOMPARE(diff(before, lines) - moved, QSet<int>());
    QCOMPARE(ssg::FiscalYearText(lines), lines[232] == "12" ? QString("12/31/2024") : QString("6/30/2024"));

    // The grid stored into the lines in between changes nothing for the undo.
    ssg::Cells grid = ssg::AnnualCellsFromLines(lines);
    grid[9][3] = "NA";
    ssg::AnnualCellsToLines(grid, lines, nullptr, 9, 3);
    ssg::UndoAddYear(lines, undo);
    QCOMPARE(diff(before, lines), QSet<int>());

    // A year at either end of the int range is no year: the next one is counted from none.
    for (const QString year : {"2147483647", "-2147483648"}) {
        QStringList edge = ssg::EmptyLines();
        edge[94] = year;
        ssg::AddYearToLines(edge, undo);
        QCOMPARE(edge[94], QString("1"));
    }
}

void TestSSGData::annualWriteBack() {
    QStringList lines = ssg::Parse(readFixture("steady-grower.ssg"));
    ssg::Cells cells = ssg::AnnualCellsFromLines(lines);
    QCOMPARE(cells[9][0], QString("2023"));
    QCOMPARE(cells[0][0], QString("2014"));
    QCOMPARE(cells[9][3], Format(Val(lines[80]), "-#.00"));
    QCOMPARE(ssg::EpsYearsMinusOne(lines), 9);

    const QString oldPretax = lines[43];
    cells[0][7] = "60"; cells[0][8] = "40";        // 60 / (1 - 0.40)
    cells[1][7] = "60"; cells[1][8] = "";          // no rate: pretax equals net
    cells[2][7] = "60"; cells[2][8] = "100";       // would divide by zero
    cells[4][6] = "na";                            // sales not available: omit the year
    std::array<bool, 11> omitted{};
    ssg::AnnualCellsToLines(cells, lines, &omitted);
    QCOMPARE(lines[41], QString("100.00"));
    QCOMPARE(lines[42], QString("60.00"));
    QCOMPARE(lines[43], oldPretax);
    QCOMPARE(lines[118], QString("1"));
    QVERIFY(omitted[5]);
    QVERIFY(!omitted[4] && !omitted[6]);
    QCOMPARE(lines[25], QString("na"));

    // A stray zero high price in the first year with no low price is dropped.
    QStringList young = ssg::EmptyLines();
    young[1] = "0";
    QVERIFY(ssg::AnnualCellsFromLines(young)[0][1].isEmpty());
    QVERIFY(young[1].isEmpty());
    QCOMPARE(ssg::EpsYearsMinusOne(young), -1);
}

void TestSSGData::splitTwoForOne() {
    const QStringList before = ssg::Parse(readFixture("june-loss.ssg"));
    QStringList lines = before;
    lines[1] = "45.5"; lines[110] = "30"; lines[175] = "150"; lines[190] = "NA";
    const QStringList prepared = lines;
    QVERIFY(ssg::ApplyStockSplit(lines, "2", "1"));

    QSet<int> rescaled;
    for (const auto& g : ssg::kSplitGroups) rescaled |= range(g.first, g.last);
    const QSet<int> expected = range(1, 20) | range(61, 91) | QSet<int>{93, 96, 97, 98, 99, 103}
        | QSet<int>{106, 107, 109, 110, 124, 125, 140, 141, 145, 150, 151} | range(175, 194) | range(210, 225)
        | QSet<int>{227} | range(414, 425) | range(478, 537);
    QCOMPARE(rescaled, expected);
    // Every changed line is one of those, and every one of those holding a non-zero number changed.
    const QSet<int> changed = diff(prepared, lines);
    QCOMPARE(changed - expected, QSet<int>());
    for (int l : expected)
        if (Val(prepared[l]) != 0) QVERIFY2(changed.contains(l), qPrintable(QString::number(l)));

    QCOMPARE(lines[1], QString("22.750"));
    QCOMPARE(lines[110], QString("15.00"));
    QCOMPARE(lines[98], QString("86.600"));        // 43.3 million shares become 86.6
    QCOMPARE(lines[175], QString("300.00"));
    QCOMPARE(lines[77], Format(Val(prepared[77]) / 2, "-#.000"));   // the loss year's EPS stays negative
    QVERIFY(lines[77].startsWith('-'));
    QCOMPARE(lines[190], QString("NA"));           // not a number: left as it is
    QVERIFY(lines[71].isEmpty());                  // years without data stay empty
    QVERIFY(lines[215].isEmpty());
    QCOMPARE(lines[150], QString(".69"));          // the projected EPS of 1.38
    QCOMPARE(lines[537], QString("13.075"));       // the month's closing price of 26.15
    // Ratios do not change with a split; neither do sales, preferred shares and the rest.
    for (int l : {92, 100, 101, 111, 112, 202, 209}) QCOMPARE(lines[l], prepared[l]);

    // 3 for 2: per-share by 2/3, share counts by 1.5.
    QStringList three = ssg::EmptyLines();
    three[61] = "45"; three[98] = "150";
    QVERIFY(ssg::ApplyStockSplit(three, "3", "2"));
    QCOMPARE(three[61], QString("30.000"));
    QCOMPARE(three[98], QString("225.000"));
}

void TestSSGData::splitRefused_data() {
    QTest::addColumn<QString>("newShares");
    QTest::addColumn<QString>("oldShares");
    QTest::newRow("empty new") << "" << "1.0";
    QTest::newRow("zero new") << "0" << "1.0";
    QTest::newRow("words") << "two" << "1.0";
    QTest::newRow("empty old") << "2" << "";
    QTest::newRow("zero old") << "2" << "0.0";
    QTest::newRow("negative new") << "-2" << "1";
    QTest::newRow("negative old") << "2" << "-1";
    // Ratios whose rescaled values are no numbers: all or nothing, never "NMF" in a line.
    QTest::newRow("factor beyond doubles") << "1e-300" << "1e300";
    QTest::newRow("price beyond doubles") << "1" << "1e307";
    QTest::newRow("factor below doubles") << "1e300" << "1e-300";
}

void TestSSGData::splitRefused() {
    QFETCH(QString, newShares);
    QFETCH(QString, oldShares);
    const QStringList before = ssg::Parse(readFixture("steady-grower.ssg"));
    QStringList lines = before;
    QVERIFY(!ssg::ApplyStockSplit(lines, newShares, oldShares));
    QCOMPARE(lines, before);
}

// Which of two prices of a stock is the newer: the later date, whatever form each date is
// written in; a missing or unreadable date is older than any; a tie goes to the one had
// last; an empty price never wins.
void TestSSGData::newerQuote_data() {
    QTest::addColumn<QString>("earlier");   // price|date
    QTest::addColumn<QString>("later");
    QTest::addColumn<QString>("newer");     // on 12/14/2026
    QTest::newRow("earlier dated later") << "51.25|05/01/2024" << "54.8|2/15/2012" << "51.25|05/01/2024";
    QTest::newRow("later dated later") << "51.25|05/01/2024" << "54.8|6/3/2024" << "54.8|6/3/2024";
    QTest::newRow("year first, older") << "51.25|05/01/2024" << "54.8|2012-02-15" << "51.25|05/01/2024";
    QTest::newRow("year first with /, newer") << "51.25|05/01/2024" << "54.8|2024/06/03" << "54.8|2024/06/03";
    QTest::newRow("same day") << "51.25|05/01/2024" << "54.8|5/1/2024" << "54.8|5/1/2024";
    QTest::newRow("earlier undated") << "51.25|" << "54.8|2/15/2012" << "54.8|2/15/2012";
    QTest::newRow("later unreadable") << "51.25|05/01/2024" << "54.8|15/2/2012" << "51.25|05/01/2024";
    QTest::newRow("neither dated") << "51.25|" << "54.8|n/a" << "54.8|n/a";
    QTest::newRow("later without a price") << "51.25|2/15/2012" << "|6/3/2024" << "51.25|2/15/2012";
    QTest::newRow("earlier without a price") << "|6/3/2024" << "54.8|2/15/2012" << "54.8|2/15/2012";
    QTest::newRow("earlier dated ahead") << "51.25|12/05/2062" << "54.8|12/11/2026" << "54.8|12/11/2026";
    QTest::newRow("earlier dated tomorrow") << "51.25|2026-12-15" << "54.8|12/11/2026" << "54.8|12/11/2026";
    QTest::newRow("earlier dated today") << "51.25|12/14/2026" << "54.8|12/11/2026" << "51.25|12/14/2026";
    QTest::newRow("earlier of a two-digit year") << "51.25|12/13/26" << "54.8|12/11/2026" << "51.25|12/13/26";
    QTest::newRow("later dated ahead") << "51.25|12/11/2026" << "54.8|12/05/2062" << "54.8|12/05/2062";
    QTest::newRow("both dated ahead") << "51.25|12/05/2062" << "54.8|12/05/2061" << "54.8|12/05/2061";
}

void TestSSGData::newerQuote() {
    QFETCH(QString, earlier);
    QFETCH(QString, later);
    QFETCH(QString, newer);
    auto quote = [](const QString& s) { return ssg::PriceQuote{s.section('|', 0, 0), s.section('|', 1)}; };
    const ssg::PriceQuote got = ssg::NewerQuote(quote(earlier), quote(later), QDate(2026, 12, 14));
    QCOMPARE(got.price + "|" + got.date, newer);
}

void TestSSGData::listDate_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("listed");
    QTest::newRow("month/day/year stays") << "6/30/2025" << "6/30/2025";
    QTest::newRow("padded stays") << "02/15/2012" << "02/15/2012";
    QTest::newRow("year first") << "2012-02-15" << "02/15/2012";
    QTest::newRow("year first with /") << "2012/02/15" << "02/15/2012";
    QTest::newRow("month-day-year") << "2-15-2012" << "02/15/2012";
    QTest::newRow("two-digit year") << "12/10/26" << "12/10/2026";
    QTest::newRow("two-digit year of the 1900s") << "6/3/87" << "06/03/1987";
    QTest::newRow("no date") << "n/a" << "n/a";
    QTest::newRow("empty") << "" << "";
}

void TestSSGData::listDate() {
    QFETCH(QString, date);
    QFETCH(QString, listed);
    QCOMPARE(ssg::ListDate(date), listed);
}

ARBELO_TEST(TestSSGData)
#include "tst_ssgdata.moc"

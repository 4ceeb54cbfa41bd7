// Number masks, lenient reading and the other value helpers every window relies on.
#include "TestMain.h"

#include "framework/Letters.h"
#include "framework/Values.h"

#include <QTextBoundaryFinder>
#include <QThread>
#include <QtTest>
#include <algorithm>
#include <climits>
#include <limits>

class TestValues : public QObject {
    Q_OBJECT
private slots:
    void format_data();
    void format();
    void formatNotFinite();
    void val_data();
    void val();
    void typedFigure_data();
    void typedFigure();
    void wholeFigure_data();
    void wholeFigure();
    void valInt_data();
    void valInt();
    void str_data();
    void str();
    void boundedText_data();
    void boundedText();
    void letterPlaces_data();
    void letterPlaces();
    void lettersAgreeAfterEveryCharacter_data();
    void lettersAgreeAfterEveryCharacter();
    void lettersAgreeAfterRuns();
    void lettersOutsideText_data();
    void lettersOutsideText();
    void dates();
    void parseDate_data();
    void parseDate();
    void base64AndQuotes();
    void ticks();
};

void TestValues::format_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("expected");
    struct Row { double v; const char* mask; const char* out; };
    const Row rows[] = {
        // "#" writes no digit before the point for values below 1
        {0.15, "-#.00", ".15"},
        {0, "#.00", ".00"},
        {-2, "-#.00", "-2.00"},
        {-2, "#.00", "2.00"},                 // no "-" in the mask: no minus
        {1234.567, "-#.00", "1234.57"},
        {0.000001, "-#.00", ".00"},
        {-0.001, "-#.00", ".00"},             // rounds to zero: no lone minus
        // half away from zero, by the decimal value rather than its binary neighbour
        {0.15, "#.0", ".2"},
        {-0.15, "-#.0", "-.2"},
        {0.25, "-#.0", ".3"},
        {-0.25, "-#.0", "-.3"},
        {2.675, "#.00", "2.68"},
        {9.995, "#.00", "10.00"},
        {2.5, "#", "3"},
        {-2.5, "-#", "-3"},
        {-0.4, "-#", "0"},
        {0, "#", "0"},
        {2024, "#", "2024"},
        {1e20, "#", "100000000000000000000"},
        {-1.2345, "#.000", "1.235"},
        {0.0005, "-#.000", ".001"},
        {1.23456, "-#.0000", "1.2346"},
        {-7.25, "-#.0", "-7.3"},
        // "0" always writes its digit
        {0, "0.00", "0.00"},
        {1.5, "0.000", "1.500"},
        {-0.001, "-0.00", "0.00"},
        {-3.25, "0.0", "3.3"},
        {0, "0", "0"},
        {41.6, "0", "42"},
        {7, "0000", "0007"},
        {2024, "0000", "2024"},
        {12345, "0000", "12345"},
        {5, "0.", "5."},
        {3.14159, ".00", "3.14"},
        {0.5, ".0", ".5"},
        // optional trailing decimals
        {2.5, "-#.0#", "2.5"},
        {2, "-#.0#", "2.0"},
        {2.456, "-#.0#", "2.46"},
        {-0.5, "-#.0#", "-.5"},
        {2, "-#.##", "2"},
        {2.5, "-#.##", "2.5"},
        {1.005, "-#.##", "1.01"},
        {0.001, "-#.##", "0"},
        {-12.345, "-#.##", "-12.35"},
        // thousands grouping wherever the comma stands
        {1234567.891, "-#,.00", "1,234,567.89"},
        {-1234.5, "-,#.00", "-1,234.50"},
        {999.96, "-#,.0", "1,000.0"},
        {123, "0,", "123"},
        {1234, "0,", "1,234"},
        {0, "0,", "0"},
        {12345.67, "-0,.0", "12,345.7"},
        {-12345.67, "-0,.0", "-12,345.7"},
        {-0.04, "-0,.0", "0.0"},
        {0.5, "0,.0", "0.5"},
        // percent
        {0.248, "-#.0%", "24.8%"},
        {-1.5, "-#.0%", "-150.0%"},
        {0.001, "-#.0%", ".1%"},
        {0.5, "0%", "50%"},
        {0.125, "0.0%", "12.5%"},
        {-0.125, "-0.0%", "-12.5%"},
        {-0.125, "0.0%", "12.5%"},
        // literals and sections
        {-1234.5, "$-#,.00", "$-1,234.50"},
        {1.5, "#.00;(#.00);zero", "1.50"},
        {-1.5, "#.00;(#.00);zero", "(1.50)"},
        {0, "#.00;(#.00);zero", "zero"},
        {-1.5, "#.00;-#.0", "-1.5"},
        {0, "#.00;-#.0", ".00"},
    };
    for (const Row& r : rows)
        QTest::addRow("%g %s", r.v, r.mask) << r.v << QString(r.mask) << QString(r.out);
}

void TestValues::format() {
    QFETCH(double, value);
    QFETCH(QString, mask);
    QFETCH(QString, expected);
    QCOMPARE(Format(value, mask), expected);
}

void TestValues::formatNotFinite() {
    for (double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()}) {
        QCOMPARE(Format(v, "-#.00"), QString("NMF"));
        QCOMPARE(Format(v, "0%"), QString("NMF"));
        QCOMPARE(Str(v), QString("NMF"));
    }
    // Finite, but beyond the double range once taken as a percentage.
    QCOMPARE(Format(1e307, "-#.0%"), QString("NMF"));
    QCOMPARE(Format(-std::numeric_limits<double>::max(), "0%"), QString("NMF"));
    QCOMPARE(Format(1e307, "0").size(), 308);
}

void TestValues::val_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::addColumn<bool>("tooLarge");   // beyond any double: no 0, though it reads as one
    struct Row { const char* text; double v; bool tooLarge = false; };
    const Row rows[] = {
        {"", 0}, {"abc", 0}, {"NMF", 0}, {"nan", 0}, {"inf", 0}, {".", 0}, {"-", 0}, {"+", 0},
        {"24.8%", 24.8}, {"12/31/2010", 12}, {"2010-03-15", 2010}, {"99.9+", 99.9},
        {"   12.35", 12.35}, {"\t7", 7}, {"-2", -2}, {"+4", 4}, {".5", 0.5}, {"-.5", -0.5},
        {"5.", 5}, {"007", 7}, {"1,234.5", 1234.5}, {"-1,234,567", -1234567}, {"12,5", 12},
        {"1,23", 1}, {"1234,567", 1234}, {"0,124,0", 0}, {"1e3", 1000}, {"1E-2", 0.01},
        {"2e", 2}, {"2e+", 2}, {"1e999", 0, true}, {"- 5", 0}, {"4.00 %", 4},
        {"-1e400", 0, true}, {"1.8e308", 0, true}, {"0.001e99999999999", 0, true}, {"1e-400", 0},
        {"-1e-999", 0}, {".1e309", 1e308}, {"000.000e999", 0}, {"1e308", 1e308},
    };
    for (const Row& r : rows)
        QTest::addRow("\"%s\"", r.text) << QString(r.text) << r.v << r.tooLarge;
    // The blanks of web pages (a no-break space, a thin space, an ideographic space) as a
    // space: the figure between them is read.
    for (const char16_t blank : {u'\u00a0', u'\u2009', u'\u202f', u'\u3000'})
        QTest::addRow("U+%04X before and after", unsigned(blank)) << QChar(blank) + QString("0.76") + QChar(blank) << 0.76 << false;
    QTest::newRow("400 digits") << "1" + QString(400, '0') << 0.0 << true;
    QTest::newRow("400 decimals") << "0." + QString(400, '0') + "1" << 0.0 << false;
}

void TestValues::val() {
    QFETCH(QString, text);
    QFETCH(double, expected);
    QFETCH(bool, tooLarge);
    QCOMPARE(Val(text), expected);
    QCOMPARE(ValOverflows(text), tooLarge);
    // One reading: a text holds a figure where it has a number that is not too large, and that
    // figure is Val's; it shows without the blanks around it.
    QCOMPARE(FigureOf(text).has_value(), HasFigure(text));
    if (HasFigure(text)) {
        QCOMPARE(*FigureOf(text), expected);
        QCOMPARE(HeldFigure(text), text.trimmed());
    }
    if (expected != 0) QVERIFY(HasFigure(text));
}

// A typed text is one figure only as a whole, whatever Val would read at its start; where
// the figure is a percentage, a "%" may follow it, and nowhere else.
void TestValues::typedFigure_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("figure");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("percentage");   // a figure where the field holds a percentage
    struct Row { const char* text; bool figure; double v; bool percentage; };
    const Row rows[] = {
        {"1,50", false, 0, false},     {"5,00", false, 0, false},        {"1.000,50", false, 0, false},
        {"12,5%", false, 0, false},    {"abc", false, 0, false},         {"", false, 0, false},
        {"1e400", false, 0, false},    {"12abc", false, 0, false},       {"1e3", false, 0, false},
        {"5 ,50", false, 0, false},    {"12/31/2010", false, 0, false},  {"%", false, 0, false},
        {"12%%", false, 0, false},     {"%12", false, 0, false},         {"12% abc", false, 0, false},
        {"1,000", true, 1000, true},   {"-1,234.5", true, -1234.5, true}, {" 7 ", true, 7, true},
        {"24.8%", false, 24.8, true},  {" -3.5 % ", false, -3.5, true},  {"1,000%", false, 1000, true},
    };
    for (const Row& r : rows)
        QTest::addRow("\"%s\"", r.text) << QString(r.text) << r.figure << r.v << r.percentage;
}

void TestValues::typedFigure() {
    QFETCH(QString, text);
    QFETCH(bool, figure);
    QFETCH(double, value);
    QFETCH(bool, percentage);
    QCOMPARE(TypedFigure(text).has_value(), figure);
    QCOMPARE(HasTypedFigure(text), figure);
    QCOMPARE(TypedVal(text), figure ? value : 0);
    QCOMPARE(TypedFigure(text, TypedAs::Percentage).has_value(), percentage);
    QCOMPARE(TypedVal(text, TypedAs::Percentage), percentage ? value : 0);
    // One reading: the figure is the one the plain digits give.
    QCOMPARE(TypedFigure(text, TypedAs::Percentage).has_value(), WholeFigure(text, TypedAs::Percentage).has_value());
}

// A typed amount taken only as one whole figure, and kept in plain digits.
void TestValues::wholeFigure_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");   // "-" for none
    const std::pair<const char*, const char*> rows[] = {
        {"1,000", "1000"}, {"1,234.56", "1234.56"}, {"-1,234,567", "-1234567"}, {" 7 ", "7"},
        {"\t12.50\u00a0", "12.50"}, {".5", "0.5"}, {"5.", "5"}, {"+5", "5"}, {"-.25", "-0.25"},
        {"-0", "0"}, {"007", "7"}, {"0.00", "0.00"}, {"0", "0"},
        {"1,50", "-"}, {"1.000,50", "-"}, {"5 shares", "-"}, {"12abc", "-"}, {"5e", "-"}, {"$5", "-"},
        {"abc", "-"}, {"", "-"}, {" ", "-"}, {"1e3", "-"}, {"1E-2", "-"}, {"1,0000", "-"}, {"12,5", "-"},
        {"1,,000", "-"}, {",5", "-"}, {"5,", "-"}, {"1 000", "-"}, {"--5", "-"}, {"1.2.3", "-"},
        {"0,000", "-"}, {"12,34,567", "-"}, {"5%", "-"}, {".", "-"}, {"-", "-"},
    };
    for (const auto& [text, plain] : rows) QTest::addRow("\"%s\"", text) << QString::fromUtf8(text) << QString(plain);
    QTest::newRow("400 digits") << "1" + QString(400, '0') << "-";
}

void TestValues::wholeFigure() {
    QFETCH(QString, text);
    QFETCH(QString, plain);
    const std::optional<QString> taken = WholeFigure(text);
    QCOMPARE(taken.value_or("-"), plain);
    // What is taken reads as the figure typed, and is taken again as itself.
    if (taken) {
        QCOMPARE(Val(*taken), Val(text));
        QCOMPARE(WholeFigure(*taken).value_or("-"), *taken);
    }
}

void TestValues::valInt_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::newRow("truncates") << "3.9" << 3;
    QTest::newRow("toward zero") << "-3.9" << -3;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("date") << "12/31/2010" << 12;
    QTest::newRow("too big") << "1e12" << INT_MAX;
    QTest::newRow("too small") << "-1e12" << INT_MIN;
}

void TestValues::valInt() {
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(ValInt(text), expected);
}

void TestValues::str_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("half") << 12.5 << "12.5";
    QTest::newRow("negative whole") << -3.0 << "-3";
    QTest::newRow("quarter") << 0.25 << "0.25";
    QTest::newRow("year") << 2024.0 << "2024";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("shortest round trip") << 0.1 + 0.2 << "0.30000000000000004";
    QTest::newRow("large whole") << 1e20 << "100000000000000000000";
}

void TestValues::str() {
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(Str(value), expected);
    QCOMPARE(Val(Str(value)), value);
}

void TestValues::boundedText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    const QString e(QChar(0x2026));
    const QString pair = QString::fromUtf8("\xF0\x9F\x93\x88");   // one character, two UTF-16 units
    QTest::newRow("short") << "abc" << "abc";
    QTest::newRow("exactly the bound") << "abcd" << "abcd";
    QTest::newRow("longer") << "abcdef" << "abcd" + e;
    QTest::newRow("pair at the cut") << "abc" + pair + "x" << "abc" + e;
    QTest::newRow("pair before the cut") << "ab" + pair + "x" << "ab" + pair + e;
    QTest::newRow("mark after the cut") << QString("abce\u0301x") << "abc" + e;
    QTest::newRow("line end after the cut") << QString("abc\r\nx") << "abc" + e;
    QTest::newRow("voiced mark after the cut") << QString("abc\uFF76\uFF9Ex") << "abc" + e;
    QTest::newRow("mark after the cut, on an Indic letter") << QString("abc\u0915\u0301x") << "abc" + e;
    QTest::newRow("pair at the cut, after an Indic letter") << QString("ab\u0915") + pair + "x" << QString("ab\u0915") + e;
}

// Cuts, steps and counts fall between letters wherever they are asked for, as the whole
// text's letters lie, though only the stretch around the place is read.
void TestValues::letterPlaces_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qsizetype>>("cuts");
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80"), bold = QString::fromUtf8("\xF0\x9D\x90\x80");
    const QString flag = QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA");   // two regional indicators
    const QString family = QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7");
    const QList<qsizetype> asQtFinds;   // the cuts are those Qt's finder gives
    QTest::newRow("plain") << "Brisk Gauge" << asQtFinds;
    QTest::newRow("pairs") << "a" + bold + bold + "b" + grin << asQtFinds;
    QTest::newRow("marks") << QString("e\u0301e\u0301\u0302 x\u20DD") << asQtFinds;
    QTest::newRow("line ends") << QString("a\r\nb\r\r\n") << asQtFinds;
    QTest::newRow("flags") << "x" + flag + flag + flag + "y" + flag << asQtFinds;
    QTest::newRow("joined emoji") << "a" + family + QString::fromUtf8("\xE2\x9D\xA4\xEF\xB8\x8F") + "b" << asQtFinds;
    QTest::newRow("Hangul jamo") << QString("\u1100\u1161\u11A8\uAC00\u11A8x") << asQtFinds;
    QTest::newRow("Thai") << QString("\u0E01\u0E33\u0E19\u0E49\u0E33") << asQtFinds;
    QTest::newRow("lone halves") << QString(QChar(0xDC00)) + "a" + QChar(0xD800) << asQtFinds;
    QTest::newRow("empty") << QString() << asQtFinds;
    // Where Qt's finder cuts within a letter: the half-width voiced marks are written on the
    // kana before them; after a letter of an Indic or Thai script it cuts every UTF-16 unit.
    const QString ka = QString(QChar(0x0915)), skin = QString::fromUtf8("\xF0\x9F\x8F\xBD");
    QTest::newRow("half-width voiced marks") << QString("\uFF76\uFF9E\uFF8A\uFF9Fx\uFF9E") << QList<qsizetype>{0, 2, 4, 6};
    QTest::newRow("emoji after an Indic letter")
        << ka + grin + ka + grin + skin + ka + flag + flag + ka + family + QString("\u0E01\u2764\uFE0F") + ka + bold
        << QList<qsizetype>{0, 1, 3, 4, 8, 9, 13, 17, 18, 26, 27, 29, 30, 32};
    QTest::newRow("marks after an Indic letter") << ka + QString("\u0301") + ka + QString("\uFF9E \u0301") + ka + QString("\r\n\u0301")
        << QList<qsizetype>{0, 2, 4, 6, 7, 9, 10};
    // Rows given letter by letter. The tags of a flag are written on each other (after an
    // Indic or Thai letter Qt's finder cuts between them); flags pair the indicators of a
    // run from its start (after an emoji Qt's finder pairs them one late).
    const auto letters = [](const char* name, const QStringList& each) {
        QList<qsizetype> cuts{0};
        for (const QString& l : each) cuts << cuts.back() + l.size();
        QTest::newRow(name) << each.join(QString()) << cuts;
    };
    const QString england = QString::fromUcs4(U"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F");
    const QString wales = QString::fromUcs4(U"\U0001F3F4\U000E0067\U000E0062\U000E0077\U000E006C\U000E0073\U000E007F");
    const QString thai(QChar(0x0E01)), thumb = QString::fromUcs4(U"\U0001F44D"), copyright(QChar(0x00A9));
    const QString us = QString::fromUcs4(U"\U0001F1FA\U0001F1F8"), fr = QString::fromUcs4(U"\U0001F1EB\U0001F1F7");
    const QString de = QString::fromUcs4(U"\U0001F1E9\U0001F1EA"), lone = QString::fromUcs4(U"\U0001F1E9");
    const QString tags = QString::fromUcs4(U"\U000E0067\U000E0062");   // tags with no flag before them
    letters("tag sequences after Indic and Thai letters",
            {ka, england, england, thai, wales, "x", ka + "\u0301", england, ka, "\n", tags, "y"});
    letters("emoji followed by flags",
            {thumb, us, " ", thumb, us, fr, " ", thumb, us, fr, de, lone, "x", copyright, us, fr, family, us, fr});
    letters("flags after Indic letters and emoji",
            {ka, us, fr, de, ka, thumb, us, fr, thai, grin + skin, us, fr, de, lone, ka, england, us, fr});
    // Signs written on to the letter after them (a reph over the next consonant, the signs of
    // a number): one letter with whatever follows but a control; after an Indic letter Qt's
    // finder cuts the reph from its consonant.
    const QString reph(QChar(0x0D4E)), mka(QChar(0x0D15)), kaithi = QString::fromUcs4(U"\U000110BD");
    const QString sharada = QString::fromUcs4(U"\U000111C2\U00011191");
    letters("signs written on to the letter after them",
            {reph + "a", reph + mka, mka, ka, reph + reph + "b", QString("\u0600\u0661"), QString("\u0662"),
             kaithi + "1", sharada, ka, reph + grin + skin, reph + us, fr, reph, "\r\n", QString("\u0601"), "\n",
             reph + "\u0301", ka, QString("\u06DD") + ka + "\u0301"});
    // "‼" and "⁉" join emoji sequences as the emoji blocks do; "°" is no pictograph.
    const QString zwj(QChar(0x200D)), bang(QChar(0x203C)), interrobang(QChar(0x2049));
    letters("emoji sequences of pictographs outside the emoji blocks",
            {ka, bang + zwj + bang, ka, interrobang + "\uFE0F" + zwj + grin, thai, grin + zwj + bang, ka,
             copyright + zwj + interrobang, ka, "a" + zwj, bang, ka, QString("\u00B0") + zwj, grin, ka,
             bang + zwj + zwj, bang});
}

// Each function finds the letters around a place from a stretch of the text: whatever
// character stands in a text, they agree with the whole text's letters. Every character
// but those of the large blocks of ideographs, Hangul syllables and private use.
void TestValues::lettersAgreeAfterEveryCharacter_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    const QString ka(QChar(0x0915)), grin = QString::fromUcs4(U"\U0001F600"), zwj(QChar(0x200D));
    QTest::newRow("before a letter") << ka << "a";
    QTest::newRow("after a reph") << ka + QChar(0x0D4E) << "a";
    QTest::newRow("joined to an emoji") << ka << zwj + grin;
    QTest::newRow("an emoji joined to it") << ka + grin + zwj << "x";
    // A sign written on to the next letter after characters of no script of their own (an
    // emoji, a space, a digit), which the letters before them give theirs.
    QTest::newRow("on an emoji, before a Khmer letter") << "a" + grin << QString(QChar(0x1780));
    QTest::newRow("on an emoji, before a Myanmar letter") << "a" + grin << QString(QChar(0x1000));
    QTest::newRow("on an emoji after a Thai letter") << QChar(0x0E01) + grin << QString(QChar(0x1000));
    QTest::newRow("after a space and a digit, before a Khmer letter") << QString("a 1") << QString(QChar(0x1780));
    // A run of spaces long enough that the letters before the end are looked for from within it.
    QTest::newRow("after an Arabic letter and spaces, before Myanmar letters")
        << QChar(0x0644) + QString(20, ' ') << QString("\u1000\u1039a");
}

void TestValues::lettersAgreeAfterEveryCharacter() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    for (char32_t c = 0; c < 0x110000; ++c) {
        if ((c >= 0x3400 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xD800 && c <= 0xF8FF) ||
            (c >= 0x20000 && c <= 0xDFFFF) || c >= 0xF0000)
            continue;   // also the lone halves of a pair, which stand alone
        const QString text = before + QString::fromUcs4(&c, 1) + after;
        const QList<qsizetype> whole = LetterBoundaries(text);
        for (qsizetype pos = 0; pos <= text.size(); ++pos) {
            const auto next = std::upper_bound(whole.begin(), whole.end(), pos), start = next - 1;
            const qsizetype expected[] = {*start, next == whole.end() ? text.size() : *next,
                                          *start == pos && pos > 0 ? *(start - 1) : *start};
            const qsizetype found[] = {LetterStart(text, pos), NextLetter(text, pos), PreviousLetter(text, pos)};
            if (!std::equal(std::begin(found), std::end(found), std::begin(expected)))
                QFAIL(qPrintable(QString("U+%1 at %2: start, next, previous %3 %4 %5; the whole text's %6 %7 %8")
                                     .arg(quint32(c), 4, 16, QChar('0')).arg(pos)
                                     .arg(found[0]).arg(found[1]).arg(found[2])
                                     .arg(expected[0]).arg(expected[1]).arg(expected[2])));
        }
        for (qsizetype n = 1; n <= 3; ++n) {
            const qsizetype last = whole.size() - 1, before = LettersBefore(text, text.size(), n),
                            end = LettersEnd(text, n);
            if (before != whole[qMax<qsizetype>(0, last - n)] || end != whole.value(n, text.size()))
                QFAIL(qPrintable(QString("U+%1: the last %2 letters start at %3, the first end at %4; the whole "
                                         "text's %5 %6")
                                     .arg(quint32(c), 4, 16, QChar('0')).arg(n).arg(before).arg(end)
                                     .arg(whole[qMax<qsizetype>(0, last - n)]).arg(whole.value(n, text.size()))));
        }
    }
}

// Letters are looked for from a stretch before or after a place: runs of characters that
// take the script of the letters around them (spaces, digits, marks, emoji), of every length
// about that stretch's, between letters of a script and signs joined to the letter after them.
void TestValues::lettersAgreeAfterRuns() {
    const QStringList leads = {"", "a", QString(QChar(0x0644)), QString(QChar(0x0915)), QString(QChar(0x0E01)),
                               QString(QChar(0x1000)), QString(QChar(0x1780)), QString::fromUcs4(U"\U0001F600")};
    const QStringList runs = {" ", "1", QString(QChar(0x0301)), QString::fromUcs4(U"\U0001F600")};
    const QStringList joined = {QString("\u1039\u1000\u1039a"), QString("\u17D2\u1780\u17D2a"),
                                QString("\u094D\u0915a"), QString("\u0D4E\u0D15")};
    for (const QString& lead : leads)
        for (const QString& run : runs)
            for (const QString& tail : joined)
                for (int length = 0; length <= 40; ++length) {
                    const QString text = lead + run.repeated(length) + tail;
                    const QList<qsizetype> whole = LetterBoundaries(text);
                    const QByteArray where =
                        QString("%1 + %2 x U+%3 + U+%4")
                            .arg(lead.isEmpty() ? QString("nothing")
                                                : QString("U+%1").arg(lead.toUcs4()[0], 4, 16, QChar('0')))
                            .arg(length)
                            .arg(run.toUcs4()[0], 4, 16, QChar('0'))
                            .arg(tail.toUcs4()[0], 4, 16, QChar('0'))
                            .toUtf8();
                    for (qsizetype pos = 0; pos <= text.size(); ++pos) {
                        const auto next = std::upper_bound(whole.begin(), whole.end(), pos), start = next - 1;
                        QVERIFY2(LetterStart(text, pos) == *start, where.constData());
                        QVERIFY2(NextLetter(text, pos) == (next == whole.end() ? text.size() : *next),
                                 where.constData());
                        QVERIFY2(PreviousLetter(text, pos) == (*start == pos && pos > 0 ? *(start - 1) : *start),
                                 where.constData());
                    }
                    for (qsizetype k = 0; k < whole.size(); ++k) {
                        for (qsizetype n = 1; n <= 3; ++n)
                            QVERIFY2(LettersBefore(text, whole[k], n) == whole[qMax<qsizetype>(0, k - n)],
                                     where.constData());
                        QVERIFY2(LettersEnd(text, k) == whole[k], where.constData());
                    }
                }
}

// A place before a text is its start, one after it its end, and a count beyond its letters
// is all of them: nothing is read outside the text.
void TestValues::lettersOutsideText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("pos");
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<qsizetype>("next");
    QTest::addColumn<qsizetype>("previous");
    const QString text = QString::fromUcs4(U"\u0D4Ea\U0001F600");   // letters end at 2 and 4
    constexpr qsizetype least = std::numeric_limits<qsizetype>::min(), most = std::numeric_limits<qsizetype>::max();
    QTest::newRow("empty, before") << QString() << qsizetype(-1) << qsizetype(0) << qsizetype(0) << qsizetype(0);
    QTest::newRow("empty, after") << QString() << qsizetype(1) << qsizetype(0) << qsizetype(0) << qsizetype(0);
    QTest::newRow("empty, least") << QString() << least << qsizetype(0) << qsizetype(0) << qsizetype(0);
    QTest::newRow("empty, most") << QString() << most << qsizetype(0) << qsizetype(0) << qsizetype(0);
    QTest::newRow("before") << text << qsizetype(-1) << qsizetype(0) << qsizetype(2) << qsizetype(0);
    QTest::newRow("after") << text << qsizetype(5) << qsizetype(4) << qsizetype(4) << qsizetype(2);
    QTest::newRow("least") << text << least << qsizetype(0) << qsizetype(2) << qsizetype(0);
    QTest::newRow("most") << text << most << qsizetype(4) << qsizetype(4) << qsizetype(2);
}

void TestValues::lettersOutsideText() {
    QFETCH(QString, text);
    QFETCH(qsizetype, pos);
    QFETCH(qsizetype, start);
    QFETCH(qsizetype, next);
    QFETCH(qsizetype, previous);
    QCOMPARE(LetterStart(text, pos), start);
    QCOMPARE(NextLetter(text, pos), next);
    QCOMPARE(PreviousLetter(text, pos), previous);
    QCOMPARE(LeftLetters(text, pos), text.left(start));
    QCOMPARE(LettersBefore(text, pos, 1), start == 0 ? 0 : previous);
    QCOMPARE(LettersBefore(text, pos, pos), pos > 0 ? 0 : start);
    QCOMPARE(LettersEnd(text, pos), pos > 0 ? text.size() : 0);
}

void TestValues::letterPlaces() {
    QFETCH(QString, text);
    QFETCH(QList<qsizetype>, cuts);
    QList<qsizetype> whole{0};
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = f.toNextBoundary(); at > 0; at = f.toNextBoundary()) whole << at;
    if (whole.back() != text.size()) whole << text.size();
    if (!cuts.isEmpty()) whole = cuts;
    QCOMPARE(LetterBoundaries(text), whole);
    for (qsizetype pos = 0; pos <= text.size(); ++pos) {
        const auto after = std::upper_bound(whole.begin(), whole.end(), pos);
        const auto atOrBefore = after - 1;
        QCOMPARE(LetterStart(text, pos), *atOrBefore);
        QCOMPARE(NextLetter(text, pos), after == whole.end() ? text.size() : *after);
        QCOMPARE(PreviousLetter(text, pos), *atOrBefore == pos && pos > 0 ? *(atOrBefore - 1) : *atOrBefore);
        QCOMPARE(LeftLetters(text, pos), text.left(*atOrBefore));
    }
    for (qsizetype n = 0; n <= whole.size(); ++n) QCOMPARE(LettersEnd(text, n), whole.value(n, text.size()));
    for (qsizetype end = 0; end < whole.size(); ++end)
        for (qsizetype n = 0; n <= end + 1; ++n) QCOMPARE(LettersBefore(text, whole[end], n), whole[qMax<qsizetype>(0, end - n)]);
}

void TestValues::boundedText() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(BoundedText(text, 4), expected);
}

void TestValues::dates() {
    const QDate d(2024, 3, 7);
    QCOMPARE(DateMDY(d), QString("3/7/2024"));
    QCOMPARE(DateMMDDYYYY(d), QString("03/07/2024"));
    QCOMPARE(ShortDate(d), QString("3/7/24"));
    QCOMPARE(SQLDate(d), QString("2024-03-07"));
    QCOMPARE(DateMDY(QDate(2010, 12, 31)), QString("12/31/2010"));
}

void TestValues::parseDate_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("m/d/yyyy") << "3/7/2024" << QDate(2024, 3, 7);
    QTest::newRow("mm/dd/yyyy") << "03/07/2024" << QDate(2024, 3, 7);
    QTest::newRow("two-digit year, 20yy") << "3/7/24" << QDate(2024, 3, 7);
    QTest::newRow("two-digit year, 19yy") << "12/31/99" << QDate(1999, 12, 31);
    QTest::newRow("sql") << "2024-03-07" << QDate(2024, 3, 7);
    QTest::newRow("compact") << "20240307" << QDate(2024, 3, 7);
    QTest::newRow("year first with /") << "2024/03/07" << QDate(2024, 3, 7);
    QTest::newRow("m-d-yyyy") << "3-7-2024" << QDate(2024, 3, 7);
    QTest::newRow("m-d-yy") << "3-7-24" << QDate();
    QTest::newRow("three-digit month") << "123/7/2024" << QDate();
    QTest::newRow("leap day") << "2/29/2024" << QDate(2024, 2, 29);
    QTest::newRow("no such day") << "2/30/2024" << QDate();
    QTest::newRow("two parts") << "3/7" << QDate();
    QTest::newRow("words") << "March 7" << QDate();
    QTest::newRow("empty") << "" << QDate();
}

void TestValues::parseDate() {
    QFETCH(QString, text);
    QFETCH(QDate, expected);
    QCOMPARE(ParseDate(text), expected);
    QCOMPARE(ParseDate(text).isValid(), expected.isValid());
}

void TestValues::base64AndQuotes() {
    QCOMPARE(EncodeBase64("Man"), QString("TWFu"));
    const QString accented = QString::fromUtf8("h\xc3\xa9llo: user@example.com");
    QCOMPARE(DecodeBase64(EncodeBase64(accented)), accented);
    QCOMPARE(DecodeBase64("!!not base64!!"), QString());
    QCOMPARE(DoubleQuotes("O'Neil's"), QString("O''Neil''s"));
    QCOMPARE(UndoubleQuotes("O''Neil''s"), QString("O'Neil's"));
    QCOMPARE(UndoubleQuotes(DoubleQuotes("'''")), QString("'''"));
    QCOMPARE(EndOfLine(), QString("\n"));
}

void TestValues::ticks() {
    const qint64 t0 = Ticks();
    const qint64 u0 = Microseconds();
    QThread::msleep(120);
    QVERIFY(Ticks() - t0 >= 6);
    QVERIFY(Microseconds() - u0 >= 110000);
}

ARBELO_TEST(TestValues)
#include "tst_values.moc"

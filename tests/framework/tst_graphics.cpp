// Drawing: where lines, rectangles, text and clips put their pixels in a Picture.
#include "TestMain.h"

#include "framework/Clipboard.h"
#include "framework/Graphics.h"

#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QTextBoundaryFinder>
#include <QtTest>

namespace {
bool dark(const QImage& img, int x, int y) {
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height())
        return false;
    return qGray(img.pixel(x, y)) < 128;
}

// Rows of the image that hold a dark pixel, from the first to the last.
QPair<int, int> darkRows(const QImage& img) {
    int first = -1, last = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (dark(img, x, y)) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return {first, last};
}

int darkCount(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += dark(img, x, y);
    return n;
}
}

class TestGraphics : public QObject {
    Q_OBJECT
private slots:
    void lineEnds_data();
    void lineEnds();
    void rectangles();
    void thickFrameStaysInside();
    void textSitsOnBaseline();
    void textWrapsAtWidth();
    void wrapWithinLines_data();
    void wrapWithinLines();
    void wordsBreakBetweenLetters_data();
    void wordsBreakBetweenLetters();
    void ellipsisFitsItsWidth_data();
    void ellipsisFitsItsWidth();
    void fittedLineKeepsHeadAndTail_data();
    void fittedLineKeepsHeadAndTail();
    void blankLinesAtTheEndTakeNoRoom_data();
    void blankLinesAtTheEndTakeNoRoom();
    void clipAndClearClip();
    void fontsMapToLiberation();
    void namesShowInEveryScript_data();
    void namesShowInEveryScript();
    void pictureCopiesAreIndependent();
    void colours();
    void clipboard();
};

void TestGraphics::lineEnds_data() {
    QTest::addColumn<int>("x1");
    QTest::addColumn<int>("y1");
    QTest::addColumn<int>("x2");
    QTest::addColumn<int>("y2");
    QTest::newRow("horizontal") << 5 << 10 << 25 << 10;
    QTest::newRow("vertical") << 7 << 3 << 7 << 30;
    QTest::newRow("diagonal") << 2 << 2 << 30 << 30;
    QTest::newRow("backwards") << 30 << 20 << 4 << 6;
    QTest::newRow("single point") << 12 << 12 << 12 << 12;
}

void TestGraphics::lineEnds() {
    QFETCH(int, x1);
    QFETCH(int, y1);
    QFETCH(int, x2);
    QFETCH(int, y2);
    Picture pic(40, 40);
    pic.graphics().DrawLine(x1, y1, x2, y2);
    pic.EndDrawing();
    const QImage& img = pic.Image();
    QVERIFY(dark(img, x1, y1));
    QVERIFY(dark(img, x2, y2));
    // Nothing beyond the ends along the line's direction.
    const int dx = (x2 > x1) - (x2 < x1), dy = (y2 > y1) - (y2 < y1);
    if (dx || dy) {
        QVERIFY(!dark(img, x2 + dx, y2 + dy));
        QVERIFY(!dark(img, x1 - dx, y1 - dy));
    }
    const int expected = qMax(qAbs(x2 - x1), qAbs(y2 - y1)) + 1;
    QCOMPARE(darkCount(img), expected);
}

void TestGraphics::rectangles() {
    Picture pic(40, 40);
    Graphics& g = pic.graphics();
    g.DrawRect(10, 10, 5, 4);
    g.SetForeColor(RGBColor(0xffc800));   // light: not counted as dark
    g.FillRect(20, 20, 3, 2);
    pic.EndDrawing();
    const QImage& img = pic.Image();
    // Frame corners are the rectangle's first and last pixels; the inside stays white.
    for (auto [x, y] : {std::pair{10, 10}, {14, 10}, {10, 13}, {14, 13}, {12, 10}, {10, 12}})
        QVERIFY2(dark(img, x, y), qPrintable(QString("%1,%2").arg(x).arg(y)));
    for (auto [x, y] : {std::pair{15, 10}, {10, 14}, {12, 11}, {9, 10}, {10, 9}})
        QVERIFY2(!dark(img, x, y), qPrintable(QString("%1,%2").arg(x).arg(y)));
    QCOMPARE(darkCount(img), 14);
    // The fill covers exactly width x height pixels.
    int blue = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (img.pixel(x, y) == qRgb(255, 200, 0)) {
                ++blue;
                QVERIFY(x >= 20 && x < 23 && y >= 20 && y < 22);
            }
    QCOMPARE(blue, 6);
}

void TestGraphics::thickFrameStaysInside() {
    Picture pic(30, 30);
    Graphics& g = pic.graphics();
    g.SetPenWidth(2);
    g.SetPenHeight(2);
    g.DrawRect(5, 5, 10, 10);
    pic.EndDrawing();
    const QImage& img = pic.Image();
    QVERIFY(dark(img, 5, 5) && dark(img, 6, 6) && dark(img, 14, 14) && dark(img, 13, 13));
    QVERIFY(!dark(img, 4, 5) && !dark(img, 15, 14) && !dark(img, 7, 7) && !dark(img, 12, 12));
}

void TestGraphics::textSitsOnBaseline() {
    Picture pic(200, 60);
    Graphics& g = pic.graphics();
    g.SetTextSize(20);
    const double ascent = g.TextAscent();
    g.DrawString("HHH", 10, 40);
    const double width = g.StringWidth("HHH");
    const double height = g.TextHeight();
    pic.EndDrawing();   // the picture's Graphics goes with the drawing
    const QImage& img = pic.Image();
    const auto [top, bottom] = darkRows(img);
    // Capitals end on the row just above the baseline and rise about 0.7 of the size.
    QCOMPARE(bottom, 39);
    QVERIFY2(top >= 40 - ascent && top <= 40 - 12, qPrintable(QString::number(top)));
    QVERIFY(ascent > 14 && ascent < 22);
    QVERIFY(height >= ascent);
    // The text starts at x and is about as wide as StringWidth says.
    int left = 200, right = -1;
    for (int x = 0; x < img.width(); ++x)
        for (int y = 0; y < img.height(); ++y)
            if (dark(img, x, y)) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
    QVERIFY(left >= 10 && left <= 13);
    QVERIFY(qAbs((right + 1 - 10) - width) <= 4);
}

void TestGraphics::textWrapsAtWidth() {
    Picture pic(300, 100);
    Graphics& g = pic.graphics();
    const double lh = g.TextHeight();
    const double oneLine = g.StringWidth("alpha beta");
    QCOMPARE(g.StringHeight("alpha beta gamma", 0), lh);
    QCOMPARE(g.StringHeight("alpha beta gamma", oneLine + 1), 2 * lh);
    g.DrawString("HHHH HHHH", 5, 20, g.StringWidth("HHHH") + 2);
    pic.EndDrawing();
    const auto [top, bottom] = darkRows(pic.Image());
    // Two lines: the second ends one line height below the first baseline.
    QCOMPARE(bottom, 19 + qRound(lh));
    QVERIFY(top < 20);
}

// Wrapped into at most so many lines, a text that needs more ends its last line in an
// ellipsis within the width, however the lines break (between words or at a line break).
void TestGraphics::wrapWithinLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("widthOf");   // the width is this text's
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<QStringList>("lines");  // "~" at the end: the line cut short, or whole, before an ellipsis
    const QString t = "alpha beta gamma";
    QTest::newRow("no limit") << t << "alpha beta" << 0 << QStringList{"alpha beta", "gamma"};
    QTest::newRow("as many as needed") << t << "alpha beta" << 2 << QStringList{"alpha beta", "gamma"};
    QTest::newRow("one short") << t << "alpha beta" << 1 << QStringList{"alpha beta~"};
    QTest::newRow("word by word") << t << "gamma" << 2 << QStringList{"alpha", "beta~"};
    QTest::newRow("at a line break") << "alpha\ngamma" << "alpha beta" << 1 << QStringList{"alpha~"};
}

void TestGraphics::wrapWithinLines() {
    QFETCH(QString, text);
    QFETCH(QString, widthOf);
    QFETCH(int, maxLines);
    QFETCH(QStringList, lines);
    Picture pic(300, 100);
    Graphics& g = pic.graphics();
    const double width = g.StringWidth(widthOf) + 1;
    const QStringList got = g.WrapLines(text, width, maxLines);
    QCOMPARE(got.size(), lines.size());
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].endsWith('~')) {
            QCOMPARE(got[i], lines[i]);
            continue;
        }
        // Its beginning, then the ellipsis, within the width.
        QVERIFY2(got[i].endsWith(QChar(0x2026)), qPrintable(got[i]));
        QVERIFY2(got[i].size() > 1 && lines[i].chopped(1).startsWith(got[i].chopped(1)), qPrintable(got[i]));
        QVERIFY(g.StringWidth(got[i]) <= width);
    }
}

namespace {
// The places between the letters of text, as the system finds them in the whole text, less
// those it wrongly gives after an Indic letter: within a pair of UTF-16 units, before a mark.
QList<qsizetype> letterEnds(const QString& text) {
    QList<qsizetype> out{0};
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = f.toNextBoundary(); at > 0; at = f.toNextBoundary())
        if (at == text.size() || !(text[at].isLowSurrogate() || text[at].isMark())) out << at;
    return out;
}

// Words without spaces: Latin, ideographs, letters outside the Basic Multilingual Plane,
// letters with combining marks, emoji, right-to-left scripts.
QString repeated(const QString& s, int n) { return s.repeated(n); }
}  // namespace

void TestGraphics::wordsBreakBetweenLetters_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QList<qsizetype>>("ends");
    const auto row = [](const char* name, const QString& word) { QTest::newRow(name) << word << letterEnds(word); };
    row("Latin", repeated("Supercalifragilistic", 6));
    row("ideographs", repeated(QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87"), 40));
    row("outside the plane", repeated(QString::fromUtf8("\xF0\x9D\x90\x80\xF0\x9D\x90\x81"), 40));
    row("combining marks", repeated(QString("e\u0301o\u0302\u0323"), 40));
    row("emoji", repeated(QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"), 30));
    row("Arabic", repeated(QString::fromUtf8("\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7"), 30));
    row("Hebrew", repeated(QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"), 40));
    row("Indic letters and emoji", repeated(QString(QChar(0x0915)) + QString::fromUtf8("\xF0\x9F\x98\x80"), 30));
    row("Indic letters with marks", repeated(QString("\u0915\u0301\u0916\u0302"), 30));
    // After an emoji the system pairs the indicators of flags one late: the letters are given.
    QStringList flags;
    for (int i = 0; i < 15; ++i)
        flags << QString::fromUcs4(U"\U0001F44D") << QString::fromUcs4(U"\U0001F1FA\U0001F1F8")
              << QString::fromUcs4(U"\U0001F1EB\U0001F1F7") << QString::fromUcs4(U"\U0001F1E9\U0001F1EA");
    QList<qsizetype> ends{0};
    for (const QString& letter : flags) ends << ends.back() + letter.size();
    QTest::newRow("emoji and flags") << flags.join(QString()) << ends;
}

// A word wider than the width is broken between its letters, never within one, each line
// holding as many as fit: every letter whole and in order, every line within the width
// unless one letter alone is wider.
void TestGraphics::wordsBreakBetweenLetters() {
    QFETCH(QString, word);
    QFETCH(QList<qsizetype>, ends);
    Picture pic(10, 10);
    Graphics& g = pic.graphics();
    for (const double width : {9.0, 20.5, 57.0, 200.0}) {
        const QStringList lines = g.WrapLines(word, width);
        QVERIFY(lines.size() > 1);
        QCOMPARE(lines.join(QString()), word);
        qsizetype at = 0;
        for (int i = 0; i < lines.size(); ++i) {
            const qsizetype end = at + lines[i].size();
            QVERIFY2(ends.contains(end), qPrintable(QString("line %1 at width %2 cuts a letter").arg(i).arg(width)));
            const qsizetype letters = ends.indexOf(end) - ends.indexOf(at);
            QVERIFY2(g.StringWidth(lines[i]) <= width || letters == 1, qPrintable(QString("line %1 at width %2").arg(i).arg(width)));
            if (i + 1 < lines.size()) {
                const qsizetype next = ends[ends.indexOf(end) + 1];
                QVERIFY2(g.StringWidth(word.mid(at, next - at)) > width, qPrintable(QString("line %1 at width %2 could hold more").arg(i).arg(width)));
            }
            at = end;
        }
    }
}

void TestGraphics::ellipsisFitsItsWidth_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("wide letters") << "WWWWWWWW WWWW";
    QTest::newRow("words") << "alpha beta gamma delta";
    QTest::newRow("outside the plane") << repeated(QString::fromUtf8("\xF0\x9D\x90\x80"), 12);
    QTest::newRow("combining marks") << repeated(QString("e\u0301"), 12);
}

// A text shortened with an ellipsis, alone or as the last line a wrap may take, keeps whole
// letters and ends within its width at every width the ellipsis fits in; below that the
// shortened text is empty rather than wider.
void TestGraphics::ellipsisFitsItsWidth() {
    QFETCH(QString, text);
    Picture pic(10, 10);
    Graphics& g = pic.graphics();
    g.SetTextSize(20);
    const QChar ellipsis(0x2026);
    const QList<qsizetype> ends = letterEnds(text);
    const auto shortened = [&](const QString& s, double width, const QString& from) {
        const QString at = QString("%1 at width %2").arg(s).arg(width);
        if (g.StringWidth(QString(ellipsis)) > width) {
            QVERIFY2(s.isEmpty(), qPrintable(at));
            return;
        }
        QVERIFY2(s.endsWith(ellipsis) && g.StringWidth(s) <= width, qPrintable(at));
        QVERIFY2(from.startsWith(s.chopped(1)) && ends.contains(s.size() - 1), qPrintable(at));
    };
    for (double width = 1; width < g.StringWidth(text); width += 0.5) {
        shortened(g.ElidedString(text, width), width, text);
        const QStringList lines = g.WrapLines(text, width, 1);
        QCOMPARE(lines.size(), 1);
        shortened(lines[0], width, g.WrapLines(text, width)[0]);
    }
}

void TestGraphics::fittedLineKeepsHeadAndTail_data() {
    QTest::addColumn<QString>("head");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tail");
    QTest::newRow("a name and its ticker") << "" << "Amalgamated Northwestern Consolidated Holdings" << " (NYSE: TICKR)";
    QTest::newRow("a heading and a text") << "Industry: " << "Scientific and Technical Instruments" << "";
    // Letters of fallback fonts: a line of them is not as wide as its parts measured apart.
    const QString scripts = QString::fromUtf8("Harbor \u0e20\u0e32\u0e29\u0e32\u0e44\u0e17\u0e22 \u0939\u093f\u0928\u094d\u0926\u0940 "
                                              "\u1019\u103c\u1014\u103a\u1019\u102c \u1781\u17d2\u1798\u17c2\u179a "
                                              "\u0995\u09cd\u09b7\u09c7\u09a4\u09cd\u09b0 \u4e2d\u6587\u516c\u53f8 "
                                              "\u0627\u0644\u0639\u0631\u0628\u064a\u0629");
    QTest::newRow("a name in many scripts and its ticker") << "" << scripts << " (NYSE: TICKR)";
    QTest::newRow("head, many scripts, tail") << "Company: " << scripts << " (NYSE: TICKR)";
}

// A line of head + text + tail fitted to a room keeps head and tail whole and as much of the
// text as fits, cut between letters and ended by an ellipsis, down to the ellipsis alone or
// to nothing; never wider than the room. Only where head and tail alone are wider is the
// whole line shortened.
void TestGraphics::fittedLineKeepsHeadAndTail() {
    QFETCH(QString, head);
    QFETCH(QString, text);
    QFETCH(QString, tail);
    Picture pic(10, 10);
    Graphics& g = pic.graphics();
    g.SetTextFont("Arial");
    g.SetTextSize(12);
    g.SetBold(true);
    const QChar ellipsis(0x2026);
    const QList<qsizetype> letters = letterEnds(text);
    const double ends = g.StringWidth(head + tail);
    for (double room = 10; room < g.StringWidth(head + text + tail) + 2; room += 1.5) {
        const QString fitted = g.FittedString(head, text, tail, room);
        const QString at = QString("%1 in %2").arg(fitted).arg(room);
        QVERIFY2(g.StringWidth(fitted) <= room, qPrintable(at));
        if (fitted == head + text + tail) continue;
        if (ends > room) {
            if (fitted.isEmpty()) {
                QVERIFY2(g.StringWidth(ellipsis) > room, qPrintable(at));
                continue;
            }
            QVERIFY2(fitted.endsWith(ellipsis) && (head + text + tail).startsWith(fitted.chopped(1)), qPrintable(at));
            continue;
        }
        QVERIFY2(fitted.startsWith(head) && fitted.endsWith(tail), qPrintable(at));
        const QString middle = fitted.mid(head.size(), fitted.size() - head.size() - tail.size());
        if (middle.isEmpty()) {
            QVERIFY2(g.StringWidth(head + ellipsis + tail) > room, qPrintable(at));
            continue;
        }
        QVERIFY2(middle.endsWith(ellipsis) && text.startsWith(middle.chopped(1)) && letters.contains(middle.size() - 1), qPrintable(at));
        // As much of the text as fits: one more letter does not.
        const qsizetype next = letters[letters.indexOf(middle.size() - 1) + 1];
        QVERIFY2(g.StringWidth(head + text.left(next) + ellipsis + tail) > room, qPrintable(at));
    }
}

void TestGraphics::blankLinesAtTheEndTakeNoRoom_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("Return pressed eight times") << "One sentence.\n\n\n\n\n\n\n\n" << QStringList{"One sentence."};
    QTest::newRow("carriage returns") << "One sentence.\r\n\r\n\r" << QStringList{"One sentence."};
    QTest::newRow("blanks") << "One sentence.\n  \n\t\n" << QStringList{"One sentence."};
    QTest::newRow("blank lines within") << "One\n\nsentence.\n" << QStringList{"One", "", "sentence."};
    QTest::newRow("blank lines before") << "\n\nOne sentence." << QStringList{"", "", "One sentence."};
    QTest::newRow("nothing but line ends") << "\n\n\n" << QStringList{""};
    QTest::newRow("empty") << "" << QStringList{""};
}

// Blank lines at the end of a text are not lines of it: no height, nothing drawn; an empty
// text is one empty line.
void TestGraphics::blankLinesAtTheEndTakeNoRoom() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    Picture pic(10, 10);
    Graphics& g = pic.graphics();
    for (const double width : {0.0, 300.0}) {
        QCOMPARE(g.WrapLines(text, width), lines);
        QCOMPARE(g.StringHeight(text, width), lines.size() * g.TextHeight());
        // A limit of lines is no reason to shorten the last one.
        QCOMPARE(g.WrapLines(text, width, int(lines.size())), lines);
    }
}

void TestGraphics::clipAndClearClip() {
    Picture pic(40, 40);
    Graphics& g = pic.graphics();
    g.SetClip(10, 10, 5, 5);
    g.FillRect(0, 0, 40, 20);
    g.ClearClip();
    g.FillRect(0, 30, 2, 2);
    pic.EndDrawing();
    const QImage& img = pic.Image();
    QCOMPARE(darkCount(img), 25 + 4);
    QVERIFY(dark(img, 10, 10) && dark(img, 14, 14) && !dark(img, 9, 10) && !dark(img, 15, 14));
}

void TestGraphics::fontsMapToLiberation() {
    QCOMPARE(ScreenFontFamily("Arial"), QString("Liberation Sans"));
    QCOMPARE(ScreenFontFamily("helvetica"), QString("Liberation Sans"));
    QCOMPARE(ScreenFontFamily(""), QString("Liberation Sans"));
    QCOMPARE(ScreenFontFamily("System"), QString("Liberation Sans"));
    QCOMPARE(ScreenFontFamily("DejaVu Sans"), QString("DejaVu Sans"));
    Picture pic(10, 10);
    Graphics& g = pic.graphics();
    g.SetTextFont("Arial");
    g.SetTextSize(11);
    g.SetBold(true);
    const QFontInfo info(g.Painter()->font());
    QCOMPARE(info.family(), QString("Liberation Sans"));
    QCOMPARE(info.pixelSize(), 11);
    QVERIFY(info.bold());
}

// A name in any script the set-up installs fonts for shows in letters, on screen and on
// paper: the program's text font falls back to a font that has each of its letters. Qt draws
// a letter no font has as glyph 0 of a font, or, where no font has its script, as a box of
// no font file at all. Latin, Greek and Cyrillic stay in Liberation Sans, whatever else is
// installed.
void TestGraphics::namesShowInEveryScript_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("onlyFamily");   // when every letter must be of this font
    const auto row = [](const char* script, const char* name, const char* family = "") {
        QTest::newRow(script) << QString::fromUtf8(name) << QString(family);
    };
    row("Hindi", "भारतीय स्टेट बैंक");
    row("Bengali", "গ্রামীণফোন লিমিটেড");
    row("Tamil", "இந்தியன் வங்கி");
    row("Thai", "ปตท. จำกัด (มหาชน)");
    row("Khmer", "ធនាគារ អេស៊ីលីដា");
    row("Myanmar", "မြန်မာ့ စီးပွားရေး ဘဏ်");
    row("Gujarati", "અદાણી પોર્ટ્સ");
    row("Gurmukhi", "ਪੰਜਾਬ ਨੈਸ਼ਨਲ ਬੈਂਕ");
    row("Kannada", "ಕರ್ನಾಟಕ ಬ್ಯಾಂಕ್");
    row("Malayalam", "ഫെഡറൽ ബാങ്ക്");
    row("Telugu", "ఆంధ్రా బ్యాంక్");
    row("Odia", "ଓଡ଼ିଶା ବ୍ୟାଙ୍କ");
    row("Sinhala", "ලංකා බැංකුව");
    row("Lao", "ທະນາຄານ ການຄ້າ");
    row("Arabic", "أرامكو السعودية");
    row("Hebrew", "בנק לאומי");
    row("Armenian", "Ամերիաբանկ");
    row("Georgian", "საქართველოს ბანკი");
    row("Chinese", "中国石油天然气");
    row("Japanese", "トヨタ自動車");
    row("Korean", "삼성전자");
    row("Latin", "Société Générale, Škoda Łódź Øresund 0123456789 $€£¥%", "Liberation Sans");
    row("Greek", "Τράπεζα Πειραιώς", "Liberation Sans");
    row("Cyrillic", "Сбербанк России", "Liberation Sans");
}

void TestGraphics::namesShowInEveryScript() {
    QFETCH(QString, name);
    QFETCH(QString, onlyFamily);
    for (const bool bold : {false, true}) {
        Picture pic(10, 10);
        Graphics& g = pic.graphics();
        g.SetTextFont("Arial");
        g.SetTextSize(12);
        g.SetBold(bold);
        QTextLayout layout(name, g.CurrentFont());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        QVERIFY(!runs.isEmpty());
        for (const QGlyphRun& run : runs) {
            const QRawFont font = run.rawFont();
            QVERIFY2(!font.fontTable("cmap").isEmpty(), "drawn as boxes: no font has this script");
            QVERIFY2(!run.glyphIndexes().contains(0), qPrintable(font.familyName() + " lacks letters of the name"));
            if (!onlyFamily.isEmpty())
                QCOMPARE(font.familyName(), onlyFamily);
        }
    }
}

void TestGraphics::pictureCopiesAreIndependent() {
    Picture a(20, 20);
    a.graphics().FillRect(0, 0, 5, 5);
    Picture b(a);
    a.graphics().FillRect(10, 10, 5, 5);
    a.EndDrawing();
    QVERIFY(dark(a.Image(), 12, 12));
    QVERIFY(dark(b.Image(), 2, 2));
    QVERIFY(!dark(b.Image(), 12, 12));
    // A fresh picture is white.
    QCOMPARE(Picture(3, 3).Image().pixel(1, 1), qRgb(255, 255, 255));
}

void TestGraphics::colours() {
    QCOMPARE(RGBColor(0x123456), QColor(0x12, 0x34, 0x56));
    QCOMPARE(ColorToRGB(QColor(0xab, 0xcd, 0xef)), quint32(0xabcdef));
}

void TestGraphics::clipboard() {
    Clipboard::SetText("ticker\tprice");
    QVERIFY(Clipboard::HasText());
    QCOMPARE(Clipboard::Text(), QString("ticker\tprice"));
    Picture pic(8, 6);
    pic.graphics().FillRect(0, 0, 2, 2);
    pic.EndDrawing();
    Clipboard::SetPicture(pic.Image());
    const QImage got = Clipboard::Picture();
    QCOMPARE(got.size(), QSize(8, 6));
    QVERIFY(dark(got, 1, 1) && !dark(got, 3, 3));
}

ARBELO_TEST(TestGraphics)
#include "tst_graphics.moc"

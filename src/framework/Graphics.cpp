#include "Graphics.h"

#include "framework/Letters.h"
#include "framework/Values.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QtNumeric>
#include <QPolygonF>
#include <QSet>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <limits>
#include <memory>

QString ScreenFontFamily(const QString& family) {
    const QString f = family.trimmed();
    if (f.isEmpty() || f.compare("System", Qt::CaseInsensitive) == 0 ||
        f.compare("SmallSystem", Qt::CaseInsensitive) == 0 ||
        f.compare("Arial", Qt::CaseInsensitive) == 0 ||
        f.compare("Helvetica", Qt::CaseInsensitive) == 0 ||
        f.compare("Helvetica Neue", Qt::CaseInsensitive) == 0 ||
        f.compare("Lucida Grande", Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    if (f.compare("Times", Qt::CaseInsensitive) == 0 ||
        f.compare("Times New Roman", Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Serif");
    if (f.compare("Courier", Qt::CaseInsensitive) == 0 ||
        f.compare("Courier New", Qt::CaseInsensitive) == 0 ||
        f.compare("Monaco", Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Mono");
    return f;
}

QColor RGBColor(quint32 rgb) {
    return QColor(int((rgb >> 16) & 0xff), int((rgb >> 8) & 0xff), int(rgb & 0xff));
}

quint32 ColorToRGB(const QColor& c) {
    return (quint32(c.red()) << 16) | (quint32(c.green()) << 8) | quint32(c.blue());
}

Graphics::Graphics(QPainter* painter, int width, int height)
    : m_p(painter), m_width(width), m_height(height) {
    if (m_p) {
        m_p->setRenderHint(QPainter::Antialiasing, false);
        m_hadClip = m_p->hasClipping();
        if (m_hadClip)
            m_baseClip = m_p->clipPath();
    }
    applyPen();
    applyFont();
}

Graphics::~Graphics() = default;

void Graphics::SetForeColor(const QColor& c) {
    m_fore = c;
    applyPen();
}

void Graphics::SetPenWidth(int w) {
    m_penWidth = qMax(0, w);
    applyPen();
}

void Graphics::SetPenHeight(int h) {
    m_penHeight = qMax(0, h);
    applyPen();
}

void Graphics::SetAntialias(bool on) {
    if (m_p)
        m_p->setRenderHint(QPainter::Antialiasing, on);
}

void Graphics::SetTextFont(const QString& family) {
    m_family = family;
    applyFont();
}

void Graphics::SetTextSize(double size) {
    m_size = size < 0 ? 0 : size;
    applyFont();
}

void Graphics::SetBold(bool b) { m_bold = b; applyFont(); }
void Graphics::SetItalic(bool b) { m_italic = b; applyFont(); }
void Graphics::SetUnderline(bool b) { m_underline = b; applyFont(); }

void Graphics::applyPen() {
    if (!m_p)
        return;
    const int w = qMax(m_penWidth, m_penHeight);
    // Width 1 is the cosmetic pen (one pixel) where a unit is a pixel; on a scaled page
    // (a printer's 1/72 inch) it is one unit wide, as thick as on screen.
    const bool unitIsPixel = !m_p->worldTransform().isScaling();
    QPen pen(m_fore, w <= 1 ? (unitIsPixel ? 0 : 1) : w, Qt::SolidLine, w <= 1 ? Qt::FlatCap : Qt::SquareCap, Qt::MiterJoin);
    m_p->setPen(pen);
    m_p->setBrush(Qt::NoBrush);
}

QFont Graphics::CurrentFont() const {
    QFont f(ScreenFontFamily(m_family));
    // Sizes are in the painter's units: pixels on screen, 1/72 inch on a scaled printer page.
    f.setPixelSize(qMax(1, qRound(m_size > 0 ? m_size : 12.0)));
    f.setBold(m_bold);
    f.setItalic(m_italic);
    f.setUnderline(m_underline);
    return f;
}

void Graphics::applyFont() {
    if (m_p)
        m_p->setFont(CurrentFont());
}

namespace {

const QChar kEllipsis(0x2026);

bool isBlank(QStringView line) {
    return std::all_of(line.begin(), line.end(), [](QChar c) { return c.isSpace(); });
}

// A text's letters measured for breaking or shortening it, in time that grows with the
// part of it that is measured, never with the square of its length.
class MeasuredLetters {
public:
    MeasuredLetters(const QFontMetricsF& fm, QStringView text) : m_fm(fm), m_text(text), m_bounds(LetterBoundaries(text)) {}
    int count() const { return int(m_bounds.size()) - 1; }
    qsizetype place(int i) const { return m_bounds[i]; }
    QString span(int from, int to) const {
        return m_text.mid(m_bounds[from], m_bounds[to] - m_bounds[from]).toString();
    }
    // The most letters from `from` on that, after head and followed by tail, are at most
    // width wide as drawn; -1 when not even head and tail are.
    int fitting(int from, const QString& tail, double width, const QString& head = QString()) const {
        const int most = count() - from;
        // A first guess from the letters' own widths; then the guess measured as it is drawn
        // (kerning, joined forms and letters of a fallback font make a run differ from its
        // letters), moved by steps that double until the answer lies between two measures,
        // and halved down to it.
        double sum = (tail.isEmpty() ? 0 : m_fm.horizontalAdvance(tail)) + (head.isEmpty() ? 0 : m_fm.horizontalAdvance(head));
        int guess = 0;
        while (guess < most && (sum += advance(from + guess)) <= width) ++guess;
        const auto fits = [&](int n) { return m_fm.horizontalAdvance(head + span(from, from + n) + tail) <= width; };
        int lo, hi;   // lo fits (-1: nothing does), hi does not (most + 1: everything fits)
        if (fits(guess)) {
            lo = guess;
            for (int step = 1;; step *= 2) {
                if (lo + step > most) { hi = most + 1; break; }
                if (!fits(lo + step)) { hi = lo + step; break; }
                lo += step;
            }
        } else {
            hi = guess;
            for (int step = 1;; step *= 2) {
                if (hi - step < 0) { lo = -1; break; }
                if (fits(hi - step)) { lo = hi - step; break; }
                hi -= step;
            }
        }
        while (hi - lo > 1) {
            const int mid = lo + (hi - lo) / 2;
            (fits(mid) ? lo : hi) = mid;
        }
        // A letter joined to the next may take less room than alone (Arabic): one more
        // letter that does not fit does not mean that two do not.
        while (lo + 2 <= most && fits(lo + 2)) {
            lo += 2;
            if (lo + 1 <= most && fits(lo + 1)) ++lo;
        }
        return lo;
    }

private:
    double advance(int i) const {
        const QStringView letter = m_text.mid(m_bounds[i], m_bounds[i + 1] - m_bounds[i]);
        return letter.size() == 1 ? m_fm.horizontalAdvance(letter[0]) : m_fm.horizontalAdvance(letter.toString());
    }
    const QFontMetricsF& m_fm;
    QStringView m_text;
    QList<qsizetype> m_bounds;
};

// The longest start of text in whole letters that fits width with an ellipsis after it;
// nothing where not even the ellipsis fits.
QString elided(const QFontMetricsF& fm, const QString& text, double width) {
    const MeasuredLetters letters(fm, text);
    const int n = letters.fitting(0, QString(kEllipsis), width);
    return n < 0 ? QString() : letters.span(0, n) + kEllipsis;
}

}  // namespace

namespace {
bool isSmallLetter(char16_t c) { return c >= u'a' && c <= u'z'; }

// A line in which every ordered pair of `letters` stands side by side once (each letter
// followed by each, itself too): the Lyndon words of one and two letters in their order, run
// together, and the first letter again to close the ring.
QString everyPairOnce(const QString& letters) {
    const int k = int(letters.size());
    QString line;
    line.reserve(k * k + 1);
    for (int a = 0; a < k; ++a) {
        line += letters[a];
        for (int b = a + 1; b < k; ++b) {
            line += letters[a];
            line += letters[b];
        }
    }
    line += letters[0];
    return line;
}
}  // namespace

// What a font's printable ASCII characters measure, learnt once for the program's life (some
// dozens of kilobytes a font): each one's advance, and how much each pair of neighbours kerns.
// The pairs of all but the small letters are learnt at once, from one line drawn with every
// such pair in it; a pair with a small letter, which a font may join into one letter, is
// measured alone when met.
struct PlainCharacters {
    explicit PlainCharacters(const QFont& font) {
        const QFontMetricsF fm(font);
        std::fill(std::begin(bounds.advance), std::end(bounds.advance), kUnbounded);
        for (char16_t c = 32; c < 127; ++c) {
            advance[c] = fm.horizontalAdvance(QString(QChar(c)));
            if (!isSmallLetter(c))
                bounds.advance[c] = float(advance[c]);
        }
        std::fill(std::begin(pairs), std::end(pairs), qQNaN());
    }
    // How much narrower (or wider) the pair "ab" of printable ASCII characters is than its
    // two advances: 0 for most, a kerned pair's kerning.
    double pair(const QFontMetricsF& fm, char16_t a, char16_t b) {
        float& k = pairs[a * 128 + b];
        if (qIsNaN(k)) {
            const QChar both[2] = {QChar(a), QChar(b)};
            k = float(fm.horizontalAdvance(QString(both, 2)) - advance[a] - advance[b]);
            if (qAbs(k) <= 1e-6f)
                k = 0;
        }
        return k;
    }
    // Every pair of the characters a bound is summed from, where each glyph of the line drawn
    // stands for its character; else bounds are not given.
    void learnPairs(const QFont& font) {
        learnt = true;
        QString letters;
        for (char16_t c = 32; c < 127; ++c)
            if (bounds.advance[c] >= 0)
                letters += QChar(c);
        const QString line = everyPairOnce(letters);
        QTextLayout layout(line, font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        layout.createLine().setLineWidth(1e9);
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        const QList<QPointF> at = runs.size() == 1 ? runs[0].positions() : QList<QPointF>();
        if (at.size() != line.size())
            return;
        double most = 0;
        for (qsizetype i = 0; i + 1 < line.size(); ++i) {
            const char16_t a = line[i].unicode(), b = line[i + 1].unicode();
            float k = float(at[i + 1].x() - at[i].x() - advance[a]);
            if (qAbs(k) <= 1e-6f)
                k = 0;
            pairs[a * 128 + b] = k;
            most = qMax(most, double(k));
        }
        bounds.widening = most;
        bounds.known = true;
    }
    static constexpr float kUnbounded = -1e30f;
    double advance[128] = {};
    float pairs[128 * 128];
    TextWidths::Bounds bounds;
    bool learnt = false;   // the pairs were looked at
};

// What the measure of widest lines has learnt of a font, kept for its next call: a list
// filled again (each key typed into a search) measures only what it has not met before.
struct TextWidths::Font {
    Font(const QFont& font, std::shared_ptr<PlainCharacters> plain) : fm(font), font(font), plain(std::move(plain)) {}
    double pair(char16_t a, char16_t b) { return plain->pair(fm, a, b); }
    // A line measured as drawn; one of up to kRememberedLine characters is remembered.
    double line(const QString& text) {
        if (text.size() > kRememberedLine)
            return fm.horizontalAdvance(text);
        auto it = lines.constFind(text);
        if (it == lines.constEnd()) {
            if (lines.size() >= kRememberedLines)
                lines.clear();
            it = lines.insert(text, fm.horizontalAdvance(text));
        }
        return *it;
    }
    static constexpr qsizetype kRememberedLine = 256;
    static constexpr qsizetype kRememberedLines = 200000;
    const QFontMetricsF fm;
    const QFont font;
    const std::shared_ptr<PlainCharacters> plain;
    QHash<QString, double> lines;
};

namespace {
// A font's characters are kept for the program's life, a few dozen fonts of them at the most.
std::shared_ptr<PlainCharacters> plainCharacters(const QFont& font, const QString& key) {
    thread_local QHash<QString, std::shared_ptr<PlainCharacters>> fonts;
    auto it = fonts.constFind(key);
    if (it != fonts.constEnd())
        return *it;
    if (fonts.size() >= 32)
        fonts.clear();
    return *fonts.insert(key, std::make_shared<PlainCharacters>(font));
}

// The lines measured in a font live as long as something measuring with it, or keeping it,
// does: a list keeps its font's measures while it is open, and a closed list gives them back.
std::shared_ptr<TextWidths::Font> fontWidths(const QFont& font) {
    thread_local QHash<QString, std::weak_ptr<TextWidths::Font>> fonts;
    const QString key = font.key();
    if (std::shared_ptr<TextWidths::Font> known = fonts.value(key).lock())
        return known;
    for (auto it = fonts.begin(); it != fonts.end();)
        it = it->expired() ? fonts.erase(it) : std::next(it);
    auto made = std::make_shared<TextWidths::Font>(font, plainCharacters(font, key));
    fonts.insert(key, made);
    return made;
}

// A text's lines as they are drawn: a line ends at each CR LF, CR or LF.
QStringList textLines(const QString& text) {
    return QString(text).replace("\r\n", "\n").replace('\r', '\n').split('\n');
}
}  // namespace

TextWidths::TextWidths(const QFont& font) : m_font(fontWidths(font)) {}

std::shared_ptr<const void> TextWidths::Keep(const QFont& font) { return fontWidths(font); }

double TextWidths::Widest(const QString& text) {
    // Shaping every line of a long list costs seconds. A line of plain ASCII characters is
    // as wide as its characters' advances added up, with the kerning of each pair of
    // neighbours (a figure's "11", a ticker's "AV"); a line in which a small letter is
    // kerned or joined (a font may join "fi" into one letter) and every other line is
    // measured as drawn, each distinct one once. The text is read character by character,
    // lines ending at each line break, without splitting it.
    Font& known = *m_font;
    const double* advance = known.plain->advance;
    const QChar* p = text.constData();
    const qsizetype n = text.size();
    double widest = 0, sum = 0;
    qsizetype start = 0;
    bool plain = true;
    char16_t previous = 0;
    for (qsizetype i = 0; i <= n; ++i) {
        const char16_t c = i < n ? p[i].unicode() : u'\n';
        if (c == u'\r' || c == u'\n') {
            const QStringView part(p + start, i - start);
            if (plain) {
                widest = qMax(widest, sum);
            } else if (part.size() == n) {
                widest = qMax(widest, known.line(text));   // the whole text: its own key, shared
            } else if (part.size() <= Font::kRememberedLine) {
                widest = qMax(widest, known.line(part.toString()));
            } else if (!m_measured.contains(part)) {
                m_measured.insert(part);
                widest = qMax(widest, known.fm.horizontalAdvance(part.toString()));
            }
            start = i + 1;
            sum = 0;
            plain = true;
            previous = 0;
        } else if (plain) {
            if (char16_t(c - 32) >= 95) {
                plain = false;
                continue;
            }
            if (previous) {
                const double kerning = known.pair(previous, c);
                if (kerning != 0 && (isSmallLetter(previous) || isSmallLetter(c))) {
                    plain = false;
                    continue;
                }
                sum += kerning;
            }
            sum += advance[c];
            previous = c;
        }
    }
    return widest;
}

void TextWidths::learnBounds() {
    PlainCharacters& plain = *m_font->plain;
    if (!plain.learnt)
        plain.learnPairs(m_font->font);
    m_bounds = &plain.bounds;
}

qsizetype FittingLetters(const QFont& font, QStringView text, double width) {
    const QFontMetricsF fm(font);
    if (fm.horizontalAdvance(text.toString()) <= width) return text.size();
    const MeasuredLetters letters(fm, text);
    return letters.place(qMax(0, letters.fitting(0, QString(), width)));
}

QStringList Graphics::WrapLines(const QString& text, double wrapWidth, int maxLines) const {
    QFontMetricsF fm(CurrentFont());
    QStringList out;
    // Lines up to the last that shows anything: blank lines after it take no room.
    qsizetype shown = 0;
    const auto add = [&](const QString& line) {
        out << line;
        if (!isBlank(line)) shown = out.size();
    };
    // Once a line beyond maxLines shows something, the rest changes nothing.
    const auto enough = [&] { return maxLines > 0 && shown > maxLines; };
    const QStringList paragraphs = textLines(text);
    for (const QString& para : paragraphs) {
        if (enough()) break;
        if (wrapWidth <= 0 || fm.horizontalAdvance(para) <= wrapWidth) {
            add(para);
            continue;
        }
        const QStringList words = para.split(' ');
        QString line;
        for (const QString& word : words) {
            if (enough()) break;
            bool fits = false;
            if (line.isEmpty()) {
                line = word;
            } else if (const QString trial = line + ' ' + word; fm.horizontalAdvance(trial) > wrapWidth) {
                add(line);
                line = word;
            } else {
                line = trial;
                fits = true;
            }
            // A single word wider than the width is broken between letters, each line
            // holding as many as fit (one at least).
            if (!fits && line.size() > 1 && fm.horizontalAdvance(line) > wrapWidth) {
                const MeasuredLetters letters(fm, line);
                int from = 0;
                for (;;) {
                    const int n = std::max(1, letters.fitting(from, QString(), wrapWidth));
                    if (from + n >= letters.count() || enough()) break;
                    add(letters.span(from, from + n));
                    from += n;
                }
                line = letters.span(from, letters.count());
            }
        }
        add(line);
    }
    out.resize(std::max<qsizetype>(1, shown));
    if (maxLines > 0 && out.size() > maxLines) {
        // The last line kept shows that the text goes on.
        out.resize(maxLines);
        out.back() = wrapWidth > 0 ? elided(fm, out.back(), wrapWidth) : out.back() + kEllipsis;
    }
    return out;
}

void Graphics::DrawString(const QString& text, double x, double y, double wrapWidth, bool condense) {
    if (!m_p || text.isEmpty())
        return;
    m_p->save();
    m_p->setPen(m_fore);
    if (condense && wrapWidth > 0) {
        m_p->drawText(QPointF(x, y), ElidedString(text, wrapWidth));
    } else if (wrapWidth > 0 || text.contains('\n') || text.contains('\r')) {
        drawLines(WrapLines(text, wrapWidth), x, y);
    } else {
        m_p->drawText(QPointF(x, y), text);
    }
    m_p->restore();
}

void Graphics::DrawLines(const QStringList& lines, double x, double y) {
    if (!m_p || lines.isEmpty())
        return;
    m_p->save();
    m_p->setPen(m_fore);
    drawLines(lines, x, y);
    m_p->restore();
}

void Graphics::drawLines(const QStringList& lines, double x, double y) {
    const double lh = TextHeight();
    for (int i = 0; i < lines.size(); ++i)
        m_p->drawText(QPointF(x, y + i * lh), lines[i]);
}

QString Graphics::ElidedString(const QString& text, double width) const {
    const QFontMetricsF fm(CurrentFont());
    return fm.horizontalAdvance(text) <= width ? text : elided(fm, text, width);
}

QString Graphics::FittedString(const QString& head, const QString& text, const QString& tail, double room) const {
    const QString whole = head + text + tail;
    if (StringWidth(whole) <= room) return whole;
    // The line is measured whole: letters of a fallback font, kerning and joined forms make
    // it differ from its parts measured one by one.
    const QFontMetricsF fm(CurrentFont());
    const MeasuredLetters letters(fm, text);
    const int n = letters.fitting(0, kEllipsis + tail, room, head);
    if (n >= 0) return head + letters.span(0, n) + kEllipsis + tail;
    if (fm.horizontalAdvance(head + tail) <= room) return head + tail;
    return ElidedString(whole, room);
}

QString Graphics::FittedDateLine(const QString& head, const QString& text, double room) const {
    const qsizetype dateEnd = LeadingDateEnd(text);
    return FittedString(head + text.left(dateEnd), text.mid(dateEnd), QString(), room);
}

double Graphics::StringWidth(const QString& text) const {
    QFontMetricsF fm(CurrentFont());
    double w = 0;
    for (const QString& line : textLines(text))
        w = qMax(w, fm.horizontalAdvance(line));
    return w;
}

Graphics::Ink Graphics::InkExtent(const QString& text) const {
    const QFont font = CurrentFont();
    // A glyph's box comes in whole pixels of the font's size, a whole point of a printed
    // letter: it is read at 200 pixels, and what the ink takes beyond the advance is scaled
    // from there and added to the advance at the font's own size, as the text is laid out.
    constexpr int kLarge = 200;
    QFont large(font);
    large.setPixelSize(kLarge);
    const QFontMetricsF fm(font), lm(large);
    const double scale = double(font.pixelSize()) / kLarge;
    Ink ink{std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};
    for (const QString& line : textLines(text)) {
        // A blank has an empty box that would still count where it stands.
        qsizetype from = 0, to = line.size();
        while (from < to && line[from].isSpace()) ++from;
        while (to > from && line[to - 1].isSpace()) --to;
        if (from == to) continue;
        const QString inked = line.mid(from, to - from);
        const QRectF box = lm.tightBoundingRect(inked);
        const double at = from > 0 ? fm.horizontalAdvance(line.left(from)) : 0;
        ink.left = qMin(ink.left, at + box.left() * scale);
        ink.right = qMax(ink.right, at + fm.horizontalAdvance(inked) + (box.right() - lm.horizontalAdvance(inked)) * scale);
    }
    return ink.left <= ink.right ? ink : Ink{};
}

double Graphics::StringHeight(const QString& text, double wrapWidth) const {
    return WrapLines(text, wrapWidth).size() * TextHeight();
}

double Graphics::TextHeight() const { return QFontMetricsF(CurrentFont()).lineSpacing(); }
double Graphics::TextAscent() const { return QFontMetricsF(CurrentFont()).ascent(); }

void Graphics::DrawLine(double x1, double y1, double x2, double y2) {
    if (!m_p)
        return;
    applyPen();
    if (qMax(m_penWidth, m_penHeight) <= 1) {
        // Aliased cosmetic line: pixel (x, y) is the square to the right of and below
        // the coordinate, so the pixels land exactly on the end points.
        // Qt leaves out one end of a cosmetic line; the program's lines include both.
        m_p->drawLine(QPointF(x1, y1), QPointF(x2, y2));
        m_p->drawPoint(QPointF(x1, y1));
        m_p->drawPoint(QPointF(x2, y2));
    } else {
        // A thick pen covers the square of its size whose top-left follows the line.
        const double ox = m_penWidth / 2.0 - 0.5, oy = m_penHeight / 2.0 - 0.5;
        m_p->drawLine(QPointF(x1 + ox, y1 + oy), QPointF(x2 + ox, y2 + oy));
    }
}

void Graphics::DrawRect(double x, double y, double w, double h) {
    if (!m_p || w <= 0 || h <= 0)
        return;
    // The frame lies inside the rectangle, pen width thick at the sides and pen height
    // at top and bottom.
    const double pw = qMin<double>(qMax(1, m_penWidth), w), ph = qMin<double>(qMax(1, m_penHeight), h);
    m_p->fillRect(QRectF(x, y, w, ph), m_fore);
    m_p->fillRect(QRectF(x, y + h - ph, w, ph), m_fore);
    m_p->fillRect(QRectF(x, y, pw, h), m_fore);
    m_p->fillRect(QRectF(x + w - pw, y, pw, h), m_fore);
}

void Graphics::FillRect(double x, double y, double w, double h) {
    if (m_p && w > 0 && h > 0)
        m_p->fillRect(QRectF(x, y, w, h), m_fore);
}

void Graphics::DrawOval(double x, double y, double w, double h) {
    if (!m_p || w <= 0 || h <= 0)
        return;
    applyPen();
    m_p->drawEllipse(QRectF(x, y, w - 1, h - 1));
}

void Graphics::FillOval(double x, double y, double w, double h) {
    if (!m_p || w <= 0 || h <= 0)
        return;
    m_p->save();
    m_p->setPen(Qt::NoPen);
    m_p->setBrush(m_fore);
    m_p->drawEllipse(QRectF(x, y, w, h));
    m_p->restore();
}

void Graphics::DrawRoundRect(double x, double y, double w, double h, double ovalW, double ovalH) {
    if (!m_p || w <= 0 || h <= 0)
        return;
    applyPen();
    m_p->drawRoundedRect(QRectF(x, y, w - 1, h - 1), ovalW / 2, ovalH / 2);
}

void Graphics::FillRoundRect(double x, double y, double w, double h, double ovalW, double ovalH) {
    if (!m_p || w <= 0 || h <= 0)
        return;
    m_p->save();
    m_p->setPen(Qt::NoPen);
    m_p->setBrush(m_fore);
    m_p->drawRoundedRect(QRectF(x, y, w, h), ovalW / 2, ovalH / 2);
    m_p->restore();
}

static QPolygonF toPolygon(const QVector<double>& xy) {
    QPolygonF poly;
    poly.reserve(xy.size() / 2);
    for (int i = 0; i + 1 < xy.size(); i += 2)
        poly << QPointF(xy[i], xy[i + 1]);
    return poly;
}

void Graphics::DrawPolygon(const QVector<double>& xy) {
    if (!m_p)
        return;
    applyPen();
    m_p->drawPolygon(toPolygon(xy));
}

void Graphics::FillPolygon(const QVector<double>& xy) {
    if (!m_p)
        return;
    m_p->save();
    m_p->setPen(Qt::NoPen);
    m_p->setBrush(m_fore);
    m_p->drawPolygon(toPolygon(xy));
    m_p->restore();
}

void Graphics::ClearRect(double x, double y, double w, double h) {
    if (m_p && w > 0 && h > 0)
        m_p->fillRect(QRectF(x, y, w, h), Qt::white);
}

void Graphics::DrawPicture(const QImage& img, double x, double y) {
    if (m_p && !img.isNull())
        m_p->drawImage(QPointF(x, y), img);
}

void Graphics::DrawPicture(const QImage& img, double x, double y, double w, double h,
                           double srcX, double srcY, double srcW, double srcH) {
    if (!m_p || img.isNull() || w <= 0 || h <= 0)
        return;
    const bool scaled = qAbs(w - srcW) > 0.01 || qAbs(h - srcH) > 0.01;
    m_p->save();
    m_p->setRenderHint(QPainter::SmoothPixmapTransform, scaled);
    m_p->drawImage(QRectF(x, y, w, h), img, QRectF(srcX, srcY, srcW, srcH));
    m_p->restore();
}

void Graphics::DrawPicture(const Picture& pic, double x, double y) {
    DrawPicture(pic.Image(), x, y);
}

void DrawScaled(Graphics& g, double x, double y, double sx, double sy, int layoutWidth, int layoutHeight,
                const std::function<void(Graphics&)>& draw) {
    QPainter* p = g.Painter();
    if (!p || sx <= 0 || sy <= 0 || layoutWidth <= 0 || layoutHeight <= 0) return;
    const QTransform pageTransform = p->worldTransform();
    p->translate(x, y);
    p->scale(sx, sy);
    {
        Graphics inner(p, layoutWidth, layoutHeight);
        draw(inner);
    }
    p->setWorldTransform(pageTransform);
    // The page's own pen and font again on the painter.
    g.SetForeColor(g.ForeColor());
    g.SetTextSize(g.TextSize());
}

void Graphics::SetClip(double x, double y, double w, double h) {
    if (!m_p)
        return;
    if (m_hadClip) {
        m_p->setClipPath(m_baseClip);
        m_p->setClipRect(QRectF(x, y, w, h), Qt::IntersectClip);
    } else {
        m_p->setClipRect(QRectF(x, y, w, h));
    }
}

void Graphics::ClearClip() {
    if (!m_p)
        return;
    // Back to the clip the painter had when this Graphics was made (a list cell's, say).
    if (m_hadClip)
        m_p->setClipPath(m_baseClip);
    else
        m_p->setClipping(false);
}

// ---------------------------------------------------------------------------

Picture::Picture(int width, int height)
    : m_image(qMax(1, width), qMax(1, height), QImage::Format_ARGB32_Premultiplied) {
    m_image.fill(Qt::white);
}

Picture::Picture(const Picture& other) : m_image(other.m_image.copy()) {}

Picture& Picture::operator=(const Picture& other) {
    if (this != &other) {
        EndDrawing();
        m_image = other.m_image.copy();
    }
    return *this;
}

Picture::~Picture() { EndDrawing(); }

Graphics& Picture::graphics() {
    if (!m_graphics) {
        if (m_image.isNull()) {
            m_image = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
            m_image.fill(Qt::white);
        }
        m_painter = std::make_unique<QPainter>(&m_image);
        m_graphics = std::make_unique<Graphics>(m_painter.get(), m_image.width(), m_image.height());
    }
    return *m_graphics;
}

const QImage& Picture::Image() const { return m_image; }
QImage& Picture::Image() { return m_image; }

void Picture::EndDrawing() {
    m_graphics.reset();
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
}

bool Picture::Save(const QString& path) const { return m_image.save(path); }

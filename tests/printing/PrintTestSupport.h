#pragma once
// Shared by the printing tests: print jobs into a throw-away folder as PDF, and the words
// of a PDF with their boxes (pdftotext -bbox), in points from the page's top-left corner.

#include "TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QProcess>
#include <QRegularExpression>
#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

namespace printtest {

// The quarter-inch margin of the default page setup: page x = printable x + margin.
constexpr double kMargin = 18;

struct Word {
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    int page = 0;
};

// With `drawingOrder`, the words come as they were drawn (a text wrapped over lines beside
// others keeps its words together); otherwise in reading order.
inline QVector<Word> pdfWords(const QString& pdf, bool drawingOrder = false) {
    QProcess p;
    QStringList args{QStringLiteral("-bbox"), pdf, QStringLiteral("-")};
    if (drawingOrder) args.prepend(QStringLiteral("-raw"));
    p.start(QStringLiteral("pdftotext"), args);
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    QVector<Word> words;
    int page = -1;
    static const QRegularExpression re(QStringLiteral(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        Word w;
        w.xMin = m.captured(1).toDouble();
        w.yMin = m.captured(2).toDouble();
        w.xMax = m.captured(3).toDouble();
        w.yMax = m.captured(4).toDouble();
        w.text = m.captured(5).replace(QLatin1String("&amp;"), QLatin1String("&"))
                     .replace(QLatin1String("&lt;"), QLatin1String("<"))
                     .replace(QLatin1String("&gt;"), QLatin1String(">"))
                     .replace(QLatin1String("&quot;"), QLatin1String("\""));
        w.page = page;
        words << w;
    }
    return words;
}

// The text of a PDF in drawing order, every text drawn kept (also one drawn twice in one place).
inline QString rawText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int pageCount(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    p.waitForFinished(30000);
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// A phrase: consecutive words on one line of one page (blanks between words collapse).
// Its box spans the words; the baseline is estimated from the box and the text size.
inline std::optional<Word> findPhrase(const QVector<Word>& words, const QString& phrase, int page = -1, int nth = 0) {
    const QStringList parts = phrase.simplified().split(QLatin1Char(' '));
    for (int i = 0; i + parts.size() <= words.size(); ++i) {
        if (page >= 0 && words[i].page != page) continue;
        bool ok = true;
        for (int k = 0; k < parts.size() && ok; ++k) {
            const Word& w = words[i + k];
            ok = w.text == parts[k] && w.page == words[i].page && qAbs(w.yMax - words[i].yMax) < 1.0;
        }
        if (!ok) continue;
        if (nth-- > 0) continue;
        Word out = words[i];
        out.text = phrase;
        out.xMax = words[i + parts.size() - 1].xMax;
        return out;
    }
    return std::nullopt;
}

// The baseline of a word of a Liberation Sans text: its box runs from the font's ascent
// above the baseline to its descent below.
inline double baselineOf(const Word& w) { return w.yMax - (w.yMax - w.yMin) * 0.212 / 1.117; }

// A phrase whose baseline lies at y (points from the page's top edge, within 1.5).
inline std::optional<Word> findPhraseAt(const QVector<Word>& words, const QString& phrase, double y, int page = -1) {
    for (int nth = 0;; ++nth) {
        const auto w = findPhrase(words, phrase, page, nth);
        if (!w) return std::nullopt;
        if (qAbs(baselineOf(*w) - y) < 1.5) return w;
    }
}

// How often a phrase is printed.
inline int printed(const QVector<Word>& words, const QString& phrase) {
    int n = 0;
    while (findPhrase(words, phrase, -1, n)) ++n;
    return n;
}

// The texts printed fewer times than the cells that hold them, each as "text printed n of m
// times": a text cut or run into another is not found whole.
inline QStringList notPrintedWhole(const QVector<Word>& words, const QMap<QString, int>& whole) {
    QStringList cut;
    for (auto it = whole.cbegin(); it != whole.cend(); ++it)
        if (const int n = printed(words, it.key()); n < it.value())
            cut << QStringLiteral("%1 printed %2 of %3 times").arg(it.key()).arg(n).arg(it.value());
    return cut;
}

inline bool overlap(const Word& a, const Word& b) {
    return a.page == b.page && std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin) > 0.5 &&
           std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin) > 0.5;
}

// The pairs of words drawn over each other, as "a / b" texts.
inline std::set<QString> overlaps(const QVector<Word>& words) {
    std::set<QString> out;
    for (int i = 0; i < words.size(); ++i)
        for (int j = i + 1; j < words.size(); ++j)
            if (overlap(words[i], words[j])) out.insert(words[i].text + " / " + words[j].text);
    return out;
}

struct PageSize {
    double width = 0, height = 0;
};

inline QVector<PageSize> pageSizes(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    static const QRegularExpression re(QStringLiteral(R"re(<page width="([\d.]+)" height="([\d.]+)")re"));
    QVector<PageSize> out;
    for (auto it = re.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
        const auto m = it.next();
        out << PageSize{m.captured(1).toDouble(), m.captured(2).toDouble()};
    }
    return out;
}

// Words off the printable width of their page, or off the paper.
inline QStringList offPage(const QString& pdf, const QVector<Word>& words) {
    const QVector<PageSize> sizes = pageSizes(pdf);
    QStringList out;
    for (const Word& w : words) {
        const PageSize s = sizes.value(w.page);
        if (w.xMin < kMargin - 0.5 || w.xMax > s.width - kMargin + 0.5 || w.yMin < 0 || w.yMax > s.height)
            out << QStringLiteral("%1 at (%2, %3)-(%4, %5)").arg(w.text).arg(w.xMin).arg(w.yMin).arg(w.xMax).arg(w.yMax);
    }
    return out;
}

// The newest PDF in folder.
inline QString newestPdf(const QString& folder) {
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("print-*.pdf")}, QDir::Files, QDir::Name);
    return files.isEmpty() ? QString() : files.last().absoluteFilePath();
}

// Points every print job of its life at a fresh folder of PDF files.
class PdfFolder {
public:
    PdfFolder() { qputenv("ARBELO_PRINT_PDF", m_dir.path().toUtf8()); }
    ~PdfFolder() { qunsetenv("ARBELO_PRINT_PDF"); }
    QString path() const { return m_dir.path(); }
    int count() const { return int(QDir(m_dir.path()).entryList({QStringLiteral("print-*.pdf")}, QDir::Files).size()); }
    QString newest() const { return newestPdf(m_dir.path()); }

private:
    QTemporaryDir m_dir;
};

// The first page of the folder's newest PDF drawn at 72 dpi (a pixel a point); null when
// it cannot be drawn.
inline QImage firstPageImage(const PdfFolder& folder) {
    QProcess p;
    const QString png = folder.path() + QStringLiteral("/page");
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), folder.newest(), png});
    p.waitForFinished(30000);
    return QImage(png + QStringLiteral(".png"));
}

// Every page of the folder's newest PDF drawn at 72 dpi, the time of printing on it (the
// "Printed:" line's clock time) painted over white: two prints of the same thing differ
// in nothing else. Empty when nothing was printed.
inline QVector<QImage> pagesWithoutTime(const PdfFolder& folder) {
    const QString pdf = folder.newest();
    QVector<QImage> pages;
    if (pdf.isEmpty()) return pages;
    const int n = pageCount(pdf);
    const QString stem = folder.path() + QStringLiteral("/page");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), pdf, stem});
    p.waitForFinished(60000);
    const QVector<Word> words = pdfWords(pdf);
    static const QRegularExpression clock(QStringLiteral("^\\d{1,2}:\\d{2}(:\\d{2})?$"));
    for (int i = 0; i < n; ++i) {
        // pdftoppm numbers the files with as many digits as the last page's number has.
        QImage page = QImage(QStringLiteral("%1-%2.png").arg(stem).arg(i + 1, int(QString::number(n).size()), 10,
                                                                         QLatin1Char('0')))
                          .convertToFormat(QImage::Format_RGB32);
        for (int k = 0; k < words.size(); ++k) {
            if (words[k].page != i || !clock.match(words[k].text).hasMatch()) continue;
            QRectF box(QPointF(words[k].xMin, words[k].yMin), QPointF(words[k].xMax, words[k].yMax));
            const Word* next = k + 1 < words.size() ? &words[k + 1] : nullptr;
            if (next && next->page == i && (next->text == QLatin1String("AM") || next->text == QLatin1String("PM")))
                box = box.united(QRectF(QPointF(next->xMin, next->yMin), QPointF(next->xMax, next->yMax)));
            QPainter painter(&page);
            painter.fillRect(box.toAlignedRect().adjusted(-1, -1, 1, 1), Qt::white);
        }
        pages << page;
    }
    return pages;
}

// Every page of a PDF drawn at `dpi` into `folder`, in page order.
inline QVector<QImage> pageImagesAt(const QString& pdf, const QString& folder, int dpi) {
    const QString stem = QStringLiteral("%1/dpi%2").arg(folder).arg(dpi);
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf, stem});
    p.waitForFinished(120000);
    QVector<QImage> pages;
    const QString name = QFileInfo(stem).fileName();
    for (const QFileInfo& f : QDir(folder).entryInfoList({name + QStringLiteral("-*.png")}, QDir::Files, QDir::Name))
        pages << QImage(f.absoluteFilePath()).convertToFormat(QImage::Format_RGB32);
    return pages;
}

// Where a text's ink stands on a rule or touches one, on a page drawn at `pixelsPerPoint`,
// looked for from `top` (points) down. Ink is a pixel of another colour than every colour of
// `grounds` (the paper, the fills); a rule is ink in a straight run, down or across, longer
// than `longest` points, which no letter is; the rest of the ink is text. A text's pixel on
// a rule, or beside one (diagonally too) with no clear pixel between, is a contact; the
// first `most` are given as "(x, y)" in points from the page's corner.
inline QStringList textOnRules(const QImage& page, double pixelsPerPoint, double top, double longest,
                               const QVector<QRgb>& grounds, int most = 8) {
    const int w = page.width(), h = page.height();
    const int y0 = std::clamp(int(top * pixelsPerPoint), 0, h);
    const int run = int(std::ceil(longest * pixelsPerPoint));
    // 1 ink, 2 down a rule, 4 across a rule
    QVector<quint8> at(qsizetype(w) * h, 0);
    const auto cell = [&](int x, int y) -> quint8& { return at[qsizetype(y) * w + x]; };
    for (int y = y0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            bool ground = false;
            for (const QRgb g : grounds)
                ground = ground || std::max({qAbs(qRed(line[x]) - qRed(g)), qAbs(qGreen(line[x]) - qGreen(g)),
                                             qAbs(qBlue(line[x]) - qBlue(g))}) <= 32;
            cell(x, y) = ground ? 0 : 1;
        }
    }
    const auto markRuns = [&](int lines, int length, quint8 mark, auto pixel) {
        for (int i = 0; i < lines; ++i)
            for (int j = 0; j < length;) {
                int k = j;
                while (k < length && (pixel(i, k) & 1)) ++k;
                if (k - j > run)
                    for (int m = j; m < k; ++m) pixel(i, m) |= mark;
                j = k + 1;
            }
    };
    markRuns(w, h - y0, 2, [&](int x, int k) -> quint8& { return cell(x, y0 + k); });
    markRuns(h - y0, w, 4, [&](int y, int x) -> quint8& { return cell(x, y0 + y); });
    QStringList contacts;
    QVector<QPointF> places;
    for (int y = y0; y < h && contacts.size() < most; ++y)
        for (int x = 0; x < w && contacts.size() < most; ++x) {
            if (cell(x, y) != 1) continue;
            bool touches = false;
            for (int dy = -1; dy <= 1 && !touches; ++dy)
                for (int dx = -1; dx <= 1 && !touches; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    touches = nx >= 0 && nx < w && ny >= y0 && ny < h && (cell(nx, ny) & 2);
                }
            if (!touches) continue;
            // One a place: a letter on a rule touches it with many pixels.
            const QPointF pt(x / pixelsPerPoint, y / pixelsPerPoint);
            if (std::any_of(places.cbegin(), places.cend(), [&](const QPointF& q) { return (q - pt).manhattanLength() < 6; }))
                continue;
            places << pt;
            contacts << QStringLiteral("(%1, %2)").arg(pt.x(), 0, 'f', 1).arg(pt.y(), 0, 'f', 1);
        }
    return contacts;
}

// Where two printouts differ: "" when their pages are the same, else the first page that
// differs with the number of pixels and the box they lie in.
inline QString pageDifference(const QVector<QImage>& a, const QVector<QImage>& b) {
    if (a.size() != b.size())
        return QStringLiteral("%1 pages against %2").arg(a.size()).arg(b.size());
    for (int i = 0; i < a.size(); ++i) {
        if (a[i].size() != b[i].size()) return QStringLiteral("page %1 of another size").arg(i + 1);
        if (a[i] == b[i]) continue;
        int count = 0;
        QRect box;
        for (int y = 0; y < a[i].height(); ++y)
            for (int x = 0; x < a[i].width(); ++x)
                if (a[i].pixel(x, y) != b[i].pixel(x, y)) {
                    ++count;
                    box |= QRect(x, y, 1, 1);
                }
        return QStringLiteral("page %1: %2 pixels differ in (%3, %4) to (%5, %6)")
            .arg(i + 1)
            .arg(count)
            .arg(box.left())
            .arg(box.top())
            .arg(box.right())
            .arg(box.bottom());
    }
    return QString();
}

}  // namespace printtest

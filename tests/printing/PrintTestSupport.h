#pragma once
// Shared by the printing tests: print jobs into a throw-away folder as PDF, and the words
// of a PDF with their boxes (pdftotext -bbox), in points from the page's top-left corner.

#include "TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>
#include <QVector>
#include <optional>

namespace printtest {

// The quarter-inch margin of the default page setup: page x = printable x + margin.
constexpr double kMargin = 18;

struct Word {
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    int page = 0;
};

inline QVector<Word> pdfWords(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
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

}  // namespace printtest

// The printed review form on a Letter page: every row stands whole inside the frame, the
// column letters under it.

#include "PrintTestSupport.h"
#include "TestAppScope.h"

#include "framework/Dialogs.h"
#include "framework/ListBox.h"
#include "framework/Window.h"
#include "printing/ReviewPrint.h"

#include <QtTest>
#include <memory>

using namespace printtest;

namespace {

// The pages of a PDF drawn at 288 dpi, four pixels a point.
constexpr int kPixelsPerPoint = 4;
QVector<QImage> pageImages(const QString& pdf, const QString& folder) {
    QProcess p;
    const QString prefix = folder + QStringLiteral("/page");
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(72 * kPixelsPerPoint), QStringLiteral("-png"),
                                         pdf, prefix});
    p.waitForFinished(60000);
    QVector<QImage> pages;
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name);
    for (const QFileInfo& f : files) pages << QImage(f.absoluteFilePath());
    return pages;
}

// The lowest dark line of a page down the given x (points): the frame's foot.
double lowestRule(const QImage& page, double x) {
    const int px = int(x * kPixelsPerPoint);
    for (int y = page.height() - 1; y >= 0; --y)
        if (qGray(page.pixel(px, y)) < 128) return double(y) / kPixelsPerPoint;
    return -1;
}

bool isLetter(const QString& word) { return QRegularExpression(QStringLiteral("^[A-Z]{1,2}$")).match(word).hasMatch(); }

}  // namespace

class tst_ReviewForm : public QObject {
    Q_OBJECT
    TestAppScope m_appScope;
    std::unique_ptr<Window> m_window;

private slots:
    void initTestCase() { m_appScope.begin(); }
    void cleanupTestCase() { m_appScope.end(); }
    void init() { m_window = std::make_unique<Window>(); }
    void cleanup() {
        m_window.reset();
        SetDialogHook({});
    }

    // Two full pages of rows whose figures fill their three lines and whose names wrap to
    // three lines: the last row's third line ends above the frame's foot, and the column
    // letters stand below it, on the page.
    void lastRowInsideFrame() {
        auto* par = new ListBox(m_window.get(), QStringLiteral("lbPAR"));
        par->SetColumnCount(22);
        par->SetHasHeading(true);
        par->SetInitialValue(QStringLiteral("Div\tName\tYld"));
        for (int r = 0; r < 26; ++r) {
            QStringList cells(22);
            cells[0] = QStringLiteral(".52");
            cells[1] = QStringLiteral("Gypsum Quarry Shipping Co");   // 25 characters: whole, on three lines
            cells[4] = QStringLiteral("3/24   0.71\r3/23   0.64\r    10.94%");
            cells[5] = QStringLiteral("724.4\r658.6\r9.99%");
            cells[6] = QStringLiteral("126.5  17.5%\r115.0  17.5%\r10.00%");
            cells[7] = QStringLiteral(" 2.74\r 2.48\r  10.48%");
            cells[11] = QStringLiteral("High: 23.0\r Ave: 19.3\r Low: 15.5");
            cells[17] = QStringLiteral(" 197.8");
            par->AddRow(cells);
        }
        QString settings;
        PdfFolder folder;
        ReviewPrint::PrintReview(par, 26, true, {}, settings);
        const QString pdf = folder.newest();
        QCOMPARE(pageCount(pdf), 2);
        const QVector<Word> words = pdfWords(pdf);
        const QVector<QImage> pages = pageImages(pdf, folder.path());
        QCOMPARE(pages.size(), 2);
        for (int p = 0; p < 2; ++p) {
            // Down the last column, clear of its figures and letters.
            const double foot = lowestRule(pages[p], kMargin + 740);
            QVERIFY2(foot > kMargin + 513, qPrintable(QString("page %1: foot at %2").arg(p).arg(foot)));
            double lowestRow = 0;
            int letters = 0;
            for (const Word& w : words) {
                if (w.page != p || w.yMin < kMargin + 94) continue;
                if (isLetter(w.text)) {
                    ++letters;
                    QVERIFY2(w.yMin >= foot + 0.5 && w.yMax <= 612 - kMargin,
                             qPrintable(QString("page %1: letter %2 at %3..%4, foot at %5")
                                            .arg(p).arg(w.text).arg(w.yMin).arg(w.yMax).arg(foot)));
                    continue;
                }
                lowestRow = std::max(lowestRow, w.yMax);
                QVERIFY2(w.yMax <= foot, qPrintable(QString("page %1: \"%2\" down to %3, foot at %4")
                                                       .arg(p).arg(w.text).arg(w.yMax).arg(foot)));
            }
            QCOMPARE(letters, 27);   // the 18 key texts, word by word
            // The thirteenth row's third line is on the page.
            QVERIFY2(lowestRow > kMargin + 105 + 35 * 12 + 2 * 9, qPrintable(QString::number(lowestRow)));
        }
    }
};

ARBELO_TEST(tst_ReviewForm)
#include "tst_reviewform.moc"

// The printed review form on a Letter page: every row stands whole in its band and inside
// the frame, the column letters under it.

#include "PrintTestSupport.h"
#include "TestAppScope.h"

#include "framework/Dialogs.h"
#include "framework/ListBox.h"
#include "framework/Window.h"
#include "printing/ReviewPrint.h"

#include <QtTest>
#include <algorithm>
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

    // Two full pages of rows whose figures fill their three lines: every text of a row
    // stands in its band, between the rules above and below it, the last row's third line
    // above the frame's foot, and the column letters below the foot, on the page. A name
    // that wraps to three lines prints whole; one that would need a fourth keeps to three.
    void rowsInsideFrame_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("name of three lines") << QStringLiteral("Gypsum Quarry Shipping Co");   // 25 characters: whole
        QTest::newRow("name of four lines") << QStringLiteral("Womack Mowing Mammoth WWW");
    }
    void rowsInsideFrame() {
        QFETCH(QString, name);
        auto* par = new ListBox(m_window.get(), QStringLiteral("lbPAR"));
        par->SetColumnCount(22);
        par->SetHasHeading(true);
        par->SetInitialValue(QStringLiteral("Div\tName\tYld"));
        for (int r = 0; r < 26; ++r) {
            QStringList cells(22);
            cells[0] = QStringLiteral(".52");
            cells[1] = name;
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
        const QStringList nameWords = name.split(QLatin1Char(' '));
        for (int p = 0; p < 2; ++p) {
            // Down the last column, clear of its figures and letters.
            const double foot = lowestRule(pages[p], kMargin + 740);
            QVERIFY2(foot > kMargin + 513, qPrintable(QString("page %1: foot at %2").arg(p).arg(foot)));
            double lowestRow = 0;
            int letters = 0, names = 0;
            for (const Word& w : words) {
                if (w.page != p || w.yMin < kMargin + 94) continue;
                if (isLetter(w.text)) {
                    ++letters;
                    QVERIFY2(w.yMin >= foot + 0.5 && w.yMax <= 612 - kMargin,
                             qPrintable(QString("page %1: letter %2 at %3..%4, foot at %5")
                                            .arg(p).arg(w.text).arg(w.yMin).arg(w.yMax).arg(foot)));
                    continue;
                }
                if (nameWords.contains(w.text)) ++names;
                // Row r's band runs from the rule at 93 + 35 r to the one at 128 + 35 r; the
                // last band ends at the frame's foot.
                const int band = std::clamp(int((w.yMin - kMargin - 93) / 35), 0, 12);
                const double bandFoot = band == 12 ? foot : kMargin + 128 + 35 * band;
                QVERIFY2(w.yMax <= bandFoot, qPrintable(QString("page %1: \"%2\" down to %3 in row %4, its band ends at %5")
                                                           .arg(p).arg(w.text).arg(w.yMax).arg(band).arg(bandFoot)));
                lowestRow = std::max(lowestRow, w.yMax);
            }
            QCOMPARE(letters, 27);   // the 18 key texts, word by word
            QCOMPARE(names, 13 * nameWords.size());   // every name whole
            // The thirteenth row's third line is on the page.
            QVERIFY2(lowestRow > kMargin + 105 + 35 * 12 + 2 * 9, qPrintable(QString::number(lowestRow)));
        }
    }
};

ARBELO_TEST(tst_ReviewForm)
#include "tst_reviewform.moc"

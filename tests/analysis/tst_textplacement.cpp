// Texts that must be readable whole at the design size: the figures of the section 3 total
// and average rows, the section 4 headings between their boxes, the Extended Data headings,
// the rows of the Data Graphs series list.
#include "AnalysisTestSupport.h"
#include "InkPixels.h"

#include "analysis/ssWindow.h"
#include "framework/Controls.h"
#include "framework/ListBox.h"
#include "framework/Rectangle.h"
#include "Waiting.h"

#include <QHeaderView>
#include <QtTest>
#include <memory>

namespace {
// The first and last pixel rows of an image that hold dark (text) pixels; -1 when none.
QPair<int, int> inkRows(const QImage& image) {
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return {first, last};
}
} // namespace

class TestTextPlacement : public QObject {
    Q_OBJECT
    TestAppScope m_scope;
    std::unique_ptr<ssWindow> w;

private slots:
    void initTestCase() {
        m_scope.begin();
        w = std::make_unique<ssWindow>();
        app()->streamin = fixture("steady-grower.ssg");
        w->OpenFile();
        app()->streamin.clear();
        w->show();
        QVERIFY(arbelotest::waitExposed(w.get()));
    }
    void cleanupTestCase() {
        w.reset();
        m_scope.end();
    }

    // Each figure's text lies inside its own row of the table, between the row's lines and
    // below the grid above the table, which would hide its top.
    void section3Rows_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("row");
        for (const char* n : {"stTotalHigh", "stTotalLow"}) QTest::newRow(n) << n << "StaticText4";
        for (const char* n : {"stAveHighPrice", "stAveLowPrice", "stAveHighPE", "stAveLowPE", "stAvePayout"})
            QTest::newRow(n) << n << "StaticText5";
    }
    void section3Rows() {
        QFETCH(QString, label);
        QFETCH(QString, row);
        w->TabPanel1()->SetValue(2);
        QApplication::processEvents();
        auto* figure = w->findChild<Label*>(label);
        auto* caption = w->findChild<Label*>(row);   // "TOTAL" / "AVERAGE": the row's band
        QVERIFY(figure && caption);
        QVERIFY(!figure->Text().trimmed().isEmpty());
        const auto ink = inkRows(figure->grab().toImage());
        QVERIFY(ink.first >= 0);
        const int origin = figure->mapTo(w.get(), QPoint(0, 0)).y();
        const int textTop = origin + ink.first, textBottom = origin + ink.second;
        const int rowTop = caption->mapTo(w.get(), QPoint(0, 0)).y();
        const int rowBottom = rowTop + caption->height();
        const int gridBottom = w->ssGrid()->mapTo(w.get(), QPoint(0, w->ssGrid()->height())).y();
        const QString where = QString("text %1..%2, row %3..%4").arg(textTop).arg(textBottom).arg(rowTop).arg(rowBottom);
        QVERIFY2(textTop > rowTop && textTop >= gridBottom && textBottom < rowBottom, qPrintable(where));
    }

    // Small captions show their whole text on the page: no neighbour covers part of it and
    // the heading below keeps clear of it.
    void captionsShowWholeText_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("below");   // a caption whose text must not touch this one's
        QTest::newRow("stPEG") << "stPEG" << "stEvalZones";
        QTest::newRow("stProjPEG") << "stProjPEG" << "stEvalZones";
        QTest::newRow("StaticText45") << "StaticText45" << "";
    }
    void captionsShowWholeText() {
        QFETCH(QString, label);
        QFETCH(QString, below);
        w->TabPanel1()->SetValue(2);
        QApplication::processEvents();
        auto* caption = w->findChild<Label*>(label);
        QVERIFY(caption);
        QVERIFY(!caption->Text().trimmed().isEmpty());
        const QImage page = w->grab().toImage();
        // Dark pixels of a label drawn on its own, in window coordinates.
        auto ink = [&](Label* l) {
            QVector<QPoint> points;
            const QImage im = l->grab().toImage();
            const QPoint origin = l->mapTo(w.get(), QPoint(0, 0));
            for (int y = 0; y < im.height(); ++y)
                for (int x = 0; x < im.width(); ++x)
                    if (qGray(im.pixel(x, y)) < 128)
                        points.append(origin + QPoint(x, y));
            return points;
        };
        const QVector<QPoint> text = ink(caption);
        QVERIFY(!text.isEmpty());
        int covered = 0;
        for (const QPoint& p : text)
            covered += qGray(page.pixel(p)) >= 200;   // painted over: background, not an edge tint
        QVERIFY2(covered == 0, qPrintable(QString("%1 of %2 text pixels hidden").arg(covered).arg(text.size())));
        if (!below.isEmpty()) {
            auto* next = w->findChild<Label*>(below);
            QVERIFY(next);
            for (const QPoint& q : ink(next))
                for (const QPoint& p : text)
                    QVERIFY2(qAbs(p.x() - q.x()) > 1 || qAbs(p.y() - q.y()) > 1,
                             qPrintable(QString("text at %1,%2 touches %3").arg(p.x()).arg(p.y()).arg(below)));
        }
    }

    // The section 4 headings stand between their boxes: nothing paints over them and no
    // box's border runs through their text.
    void headingsClearOfBoxes_data() {
        QTest::addColumn<QString>("label");
        for (const char* n : {"StaticTextA", "StaticTextB", "StaticTextC", "StaticTextD"}) QTest::newRow(n) << n;
    }
    void headingsClearOfBoxes() {
        QFETCH(QString, label);
        w->TabPanel1()->SetValue(2);
        QApplication::processEvents();
        auto* heading = w->findChild<Label*>(label);
        QVERIFY(heading);
        QCOMPARE(ink::hidden(heading, w.get()), 0);
        const QVector<QPoint> text = ink::darkPoints(heading, w.get());
        QRect inked;
        for (const QPoint& p : text) inked |= QRect(p, QSize(1, 1));
        for (Rectangle* box : w->findChildren<Rectangle*>()) {
            if (!box->isVisible()) continue;
            const QRect r(box->mapTo(w.get(), QPoint(0, 0)), box->size());
            if (r.right() < inked.left() || r.left() > inked.right()) continue;
            for (int edge : {r.top(), r.bottom()})
                QVERIFY2(edge < inked.top() || edge > inked.bottom(),
                         qPrintable(QString("%1's edge at %2 crosses text %3..%4").arg(box->objectName()).arg(edge)
                                        .arg(inked.top()).arg(inked.bottom())));
        }
    }

    // The Graph page's title holds the company's name and ticker within its width: a long
    // name loses its end to an ellipsis, the ticker kept, at the window's size and after it
    // is made smaller or larger.
    void graphTitleKeepsItsTicker_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shortened");
        QTest::newRow("short name") << "Harbor Instruments Inc" << false;
        QTest::newRow("long name") << "Supercalifragilistic Expialidocious Amalgamated Consolidated Northwestern "
                                      "Precision Instruments and Holdings Company" << true;
        QTest::newRow("long word") << QString("Supercalifragilistic").repeated(6) << true;
    }
    void graphTitleKeepsItsTicker() {
        QFETCH(QString, name);
        QFETCH(bool, shortened);
        ssWindow win;
        app()->streamin = fixture("steady-grower.ssg", {{236, name}});
        win.OpenFile();
        app()->streamin.clear();
        win.show();
        QVERIFY(arbelotest::waitExposed(&win));
        const auto check = [&] {
            Label* title = win.GraphTitle();
            const QString text = title->Text();
            const QString where = QString("\"%1\" at width %2").arg(text).arg(title->width());
            QVERIFY2(title->isVisible() && text.endsWith("  (HBRI)"), qPrintable(where));
            QVERIFY2(QFontMetricsF(title->font()).horizontalAdvance(text) <= title->width(), qPrintable(where));
            if (!shortened) {
                QCOMPARE(text, name + "  (HBRI)");
                return;
            }
            const QString stem = text.chopped(QString("  (HBRI)").size());
            QVERIFY2(stem.endsWith(QChar(0x2026)) && stem.size() > 10 && name.startsWith(stem.chopped(1)), qPrintable(where));
        };
        win.TabPanel1()->SetValue(1);
        QApplication::processEvents();
        check();
        for (const QSize size : {QSize(700, 520), QSize(1200, 900)}) {
            win.resize(size);
            QApplication::processEvents();
            check();
        }
    }

    // Headings fit their columns; the series list shows both of a two-series chart's rows.
    void headingsAndRows() {
        w->TabPanel1()->SetValue(7);
        QApplication::processEvents();
        ListBox* ext = w->lbExtended();
        QHeaderView* head = ext->horizontalHeader();
        for (int c = 0; c < ext->ColumnCount(); ++c) {
            const QString text = ext->Heading(c);
            QVERIFY2(head->fontMetrics().horizontalAdvance(text) + 8 <= head->sectionSize(c), qPrintable(text));
        }

        w->TabPanel1()->SetValue(4);
        w->ChartListbox_CellClick(w->ChartListbox(), 4, 0, 5, 5);
        QApplication::processEvents();
        ListBox* series = w->series();
        QCOMPARE(series->ListCount(), 2);
        const QRect second = series->visualRect(series->model()->index(1, 0));
        QVERIFY2(second.bottom() < series->viewport()->height(),
                 qPrintable(QString("row ends at %1 of %2").arg(second.bottom()).arg(series->viewport()->height())));
    }
};

ARBELO_TEST(TestTextPlacement)
#include "tst_textplacement.moc"

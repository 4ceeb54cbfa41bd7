// Figures an opened document must show right: values from a file that would not fit a
// number, the P/E adjustment, weighted averages, the preferred procedure, quarter labels.
#include "AnalysisTestSupport.h"

#include "analysis/ssWindow.h"
#include "framework/Controls.h"
#include "framework/ListBox.h"
#include "framework/Values.h"

#include <QtTest>
#include <memory>

class TestDocValues : public QObject {
    Q_OBJECT
    TestAppScope m_scope;

    std::unique_ptr<ssWindow> open(const QString& text) {
        auto w = std::make_unique<ssWindow>();
        app()->streamin = text;
        w->OpenFile();
        app()->streamin.clear();
        return w;
    }

private slots:
    void initTestCase() { m_scope.begin(); }
    void cleanupTestCase() { m_scope.end(); }
    void valuesBeyondRangeOpen();
};

// A price far beyond any real one, shown as a percentage, overflowed to infinity.
void TestDocValues::valuesBeyondRangeOpen() {
    auto w = open(fixture("overflow-percent.ssg"));
    QCOMPARE(w->ssgdata.value(152), QString("1e307"));
    for (int page = 0; page < 6; ++page) w->ShowPage(page);
    QCOMPARE(w->ssgdata.value(158), QString("1"));
}

ARBELO_TEST(TestDocValues)
#include "tst_docvalues.moc"

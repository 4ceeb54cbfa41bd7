// Printing from the review and the comparison windows: their Print commands reach the
// printer and their Page Setup keeps the chosen setup.

#include "TestMain.h"
#include "TestAppScope.h"
#include "analysis/SSGData.h"
#include "framework/Dialogs.h"
#include "framework/Graphics.h"
#include "framework/ListBox.h"
#include "framework/Printing.h"
#include "review/CARwindow.h"
#include "printing/ReviewPrint.h"
#include "review/PARwindow.h"

#include <QFile>
#include <QPaintEngine>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {
QStringList fixtureLines(const QString& name) {
    QFile f(arbelotest::dataPath(name));
    f.open(QIODevice::ReadOnly);
    return ssg::Parse(QString::fromUtf8(f.readAll()));
}

// Answers the print dialog with `pdf`; returns the kinds of dialog asked.
QStringList* printTo(const QString& pdf) {
    static QStringList kinds;
    kinds.clear();
    SetDialogHook([pdf](const DialogRequest& r) {
        kinds << r.kind;
        DialogReply reply;
        if (r.kind == "print") reply.path = pdf;
        return reply;
    });
    return &kinds;
}

QString pdfText(const QString& pdf, QStringList extra = {}) {
    QProcess p;
    p.start("pdftotext", extra << pdf << "-");
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();   // cells may wrap
}

// A page that keeps the texts drawn on it, in the order they are drawn.
class TextRecorder : public QPaintDevice {
public:
    QStringList texts;
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return 756;
        case PdmHeight: return 576;
        case PdmWidthMM: return 267;
        case PdmHeightMM: return 203;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 72;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(QStringList& texts) : QPaintEngine(AllFeatures), m_texts(texts) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override { m_texts << item.text(); }
        Type type() const override { return User; }

    private:
        QStringList& m_texts;
    };
    mutable Engine m_engine{texts};
};

template <class W>
W* openOn(const QVector<QStringList>& stocks) {
    auto* w = new W;
    w->Filecount = stocks.size();
    w->ssgdata = stocks;
    w->show();
    w->FillTable();
    return w;
}
}  // namespace

class TestReviewPrinting : public QObject {
    Q_OBJECT
    TestAppScope m_app;

private slots:
    void initTestCase() { m_app.begin(); }
    void cleanupTestCase() { m_app.end(); }
    void cleanup() { SetDialogHook({}); }

    void reviewPrintsItsForm() {
        QTemporaryDir dir;
        std::unique_ptr<PARwindow> w(openOn<PARwindow>({fixtureLines("steady-grower.ssg"), fixtureLines("june-loss.ssg")}));
        const QString pdf = dir.filePath("review.pdf");
        QStringList* kinds = printTo(pdf);
        w->_FilePrintPage_Action();
        QCOMPARE(*kinds, QStringList{"print"});
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains("Harbor Instruments Inc"), qPrintable(text));
        QVERIFY(text.contains("Pinecrest Outdoor Co"));
        // Landscape unless the setup says otherwise.
        const QString info = [&] {
            QProcess p;
            p.start("pdfinfo", {pdf});
            p.waitForFinished();
            return QString::fromUtf8(p.readAllStandardOutput());
        }();
        QVERIFY2(info.contains("792 x 612"), qPrintable(info));
    }

    void reviewPageSetupStartsLandscape() {
        std::unique_ptr<PARwindow> w(openOn<PARwindow>({fixtureLines("steady-grower.ssg")}));
        // Confirming the dialog as offered keeps the review across the page.
        SetDialogHook([](const DialogRequest&) { return DialogReply{}; });
        w->_FilePageSetup_Action();
        PrinterSetup back;
        QVERIFY(back.SetSetupString(w->PrinterSettings));
        QVERIFY(back.Landscape());
        // A portrait setup chosen there is the one kept.
        PrinterSetup portrait;
        SetDialogHook([&](const DialogRequest& r) {
            DialogReply reply;
            if (r.kind == "pagesetup") reply.path = portrait.SetupString();
            return reply;
        });
        w->_FilePageSetup_Action();
        QCOMPARE(w->PrinterSettings, portrait.SetupString());
    }

    // A name longer than its cell is cut between letters: one outside the Basic Multilingual
    // Plane (two UTF-16 units) or with a combining mark at any length around the cut keeps
    // every letter it shows whole, on screen and on paper, and no replacement mark appears.
    void namesCutBetweenLetters_data() {
        QTest::addColumn<QStringList>("letters");
        const QString bold = QString::fromUtf8("\xF0\x9D\x90\x80"), grin = QString::fromUtf8("\xF0\x9F\x98\x80");
        const QString england = QString::fromUcs4(U"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F");
        const QStringList flags{QString::fromUcs4(U"\U0001F1FA\U0001F1F8"), QString::fromUcs4(U"\U0001F1EB\U0001F1F7"), QString::fromUcs4(U"\U0001F1E9\U0001F1EA")};
        for (int n = 21; n <= 28; ++n) {
            QStringList plane(n, bold), mixed, marked, indic, tagged{QString(QChar(0x0915))}, flagged;
            for (int i = 0; i < n; ++i) mixed << (i % 3 == 1 ? QString("b") : i % 3 == 2 ? grin : bold);
            for (int i = 0; i < n; ++i) marked << (i % 2 ? QString("e\u0301") : QString("a"));
            for (int i = 0; i < n; ++i) indic << (i % 2 ? grin : QString(QChar(0x0915)));
            while (tagged.size() < n) tagged << england;
            for (int i = 0; i < n; ++i) flagged << (i % 4 ? flags[i % 4 - 1] : QString::fromUcs4(U"\U0001F44D"));
            QTest::addRow("%d letters outside the plane", n) << plane;
            QTest::addRow("%d letters, some outside the plane", n) << mixed;
            QTest::addRow("%d letters, some with a mark", n) << marked;
            QTest::addRow("%d letters, emoji after Indic letters", n) << indic;
            QTest::addRow("%d letters, flags of tags after an Indic letter", n) << tagged;
            QTest::addRow("%d letters, flags after emoji", n) << flagged;
        }
    }
    void namesCutBetweenLetters() {
        QFETCH(QStringList, letters);
        const QString name = letters.join(QString());
        const QString shown = letters.size() > 25 ? letters.mid(0, 23).join(QString()) + "..." : name;
        QStringList lines = fixtureLines("steady-grower.ssg");
        lines[236] = name;
        std::unique_ptr<PARwindow> w(openOn<PARwindow>({lines}));
        QCOMPARE(w->lbPAR()->Cell(0, 1), shown);
        // The page as the print draws it: no text drawn holds half of a pair or a replacement
        // mark, and the name's lines, one after the other, are the name shown.
        TextRecorder page;
        {
            QPainter painter(&page);
            Graphics g(&painter, 756, 576);
            std::array<int, 20> TT{};
            ReviewPrint::PrintForm(g, w->lbPAR(), true, TT);
            ReviewPrint::PrintReport(g, w->lbPAR(), 1, true, {});
        }
        for (const QString& t : page.texts) {
            QVERIFY(!t.contains(QChar(0xFFFD)));
            QVERIFY2(!t.front().isLowSurrogate() && !t.back().isHighSurrogate(), qPrintable(t));
        }
        QVERIFY2(page.texts.join(QString()).contains(shown), qPrintable(page.texts.join('|')));
    }

    void comparisonPrintsItsTable() {
        QTemporaryDir dir;
        std::unique_ptr<CARwindow> w(openOn<CARwindow>({fixtureLines("steady-grower.ssg"), fixtureLines("june-loss.ssg")}));
        const QString pdf = dir.filePath("car.pdf");
        QStringList* kinds = printTo(pdf);
        w->_FilePrintPage_Action();
        QCOMPARE(*kinds, QStringList{"print"});
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains("Stock Comparison"), qPrintable(text));
        QVERIFY(text.contains("HBRI"));
        QVERIFY(text.contains("PNCO"));
    }

    // Five stocks compared print on one sheet at 300 dots per inch, the last row with them.
    void comparisonOfFiveOnOneSheet() {
        QTemporaryDir dir;
        QVector<QStringList> stocks;
        for (const char* name : {"steady-grower.ssg", "june-loss.ssg", "charts-growth.ssg", "prices-and-eps-only.ssg",
                                 "overflow-percent.ssg"})
            stocks << fixtureLines(name);
        std::unique_ptr<CARwindow> w(openOn<CARwindow>(stocks));
        PrinterSetup setup;
        setup.SetResolution(300);
        w->PrinterSettings = setup.SetupString();
        const QString pdf = dir.filePath("car.pdf");
        printTo(pdf);
        w->_FilePrintPage_Action();
        QProcess p;
        p.start("pdfinfo", {pdf});
        p.waitForFinished();
        const QString info = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(info.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(info));
        QVERIFY(pdfText(pdf).contains("(30)"));
    }
};

ARBELO_TEST(TestReviewPrinting)
#include "tst_review_printing.moc"

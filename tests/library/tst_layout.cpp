// The library window at its own size: every toolbar item, a readable search caption,
// whole headings and tickers, and a content area that keeps its smallest size.
#include "InkPixels.h"
#include "LibraryFixture.h"
#include "TestMain.h"

#include <QAction>
#include <QtTest>

using namespace libtest;

namespace {
LibraryWindow* openAtDesignSize(LibraryFixture& f) {
    f.addStock({1, "WWWWW", "Wide Ticker Works", "", "1234.50", {}});
    f.addStock({2, "MMM", "Three Letters", "", "", {}});
    f.addStock({3, "ACMEW", "Acme Widgets", "", "", {}});
    f.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
           "VALUES (10, 'WWWWW', 'Wide Ticker Works', '10', '10', '12', '1/2/2024', '1')");
    f.exec("INSERT INTO InvestList VALUES (1, 'Retirement', '10')");
    LibraryWindow* w = f.start();
    w->SetSize(850, 600);
    QApplication::processEvents();
    return w;
}
} // namespace

class TestLibraryLayout : public QObject {
    Q_OBJECT
private slots:
    void toolbarShowsEveryItem() {
        LibraryFixture f;
        LibraryWindow* w = openAtDesignSize(f);
        QCOMPARE(QSize(w->Width(), w->Height()), QSize(850, 600));
        LibraryToolbar* tb = w->LibraryToolbar1();
        QStringList missing;
        for (int i = 0; i < tb->Count(); ++i) {
            ToolItem* item = tb->Item(i);
            if (item->ItemStyle() == ToolItem::Separator)
                continue;
            QWidget* button = tb->widgetForAction(item->action());
            if (!button || !button->isVisible() || button->geometry().right() >= tb->width())
                missing << item->Caption();
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
    }

    // The caption under the search field shows its whole text, before and during a search.
    void searchCaptionReadable() {
        LibraryFixture f;
        LibraryWindow* w = openAtDesignSize(f);
        Label* caption = w->SearchStatus();
        QCOMPARE(caption->Text(), QString("Search"));
        QCOMPARE(ink::hidden(caption, w), 0);
        w->DWSearchField1()->SetText("Wid");
        QCOMPARE(caption->Text(), QString("2 of 3 Stocks"));
        QCOMPARE(ink::hidden(caption, w), 0);
    }

    // Every heading of the stock and holdings lists shows whole, and so does a ticker of
    // five wide letters beside its check box.
    void headingsAndTickersWhole() {
        LibraryFixture f;
        LibraryWindow* w = openAtDesignSize(f);
        for (ListBox* list : {f.stocks(), f.holdings()}) {
            if (list == f.holdings()) {
                f.side()->SetSelectedIndex(f.rowOf("Retirement"));
                QApplication::processEvents();
            }
            QVERIFY(list->isVisible());
            QHeaderView* head = list->horizontalHeader();
            for (int c = 0; c < list->ColumnCount(); ++c) {
                if (list->ColumnWidthActual(c) == 0)
                    continue;
                const QString text = list->Heading(c);
                QVERIFY2(head->fontMetrics().horizontalAdvance(text) + 6 <= head->sectionSize(c),
                         qPrintable(list->objectName() + ": " + text));
            }
            const int ticker = list->fontMetrics().horizontalAdvance("WWWWW");
            QVERIFY2(ticker + 18 + 6 <= list->ColumnWidthActual(0),
                     qPrintable(QString("%1: %2 in %3").arg(list->objectName()).arg(ticker).arg(list->ColumnWidthActual(0))));
        }
        Q_UNUSED(w);
    }

    // The smallest size is the content area's, so nothing is scaled below the layout.
    void smallestSizeIsTheContents() {
        LibraryFixture f;
        LibraryWindow* w = openAtDesignSize(f);
        w->SetSize(10, 10);
        QCOMPARE(QSize(w->Width(), w->Height()), QSize(795, 580));
    }
};

ARBELO_TEST(TestLibraryLayout)
#include "tst_layout.moc"

// Every list on screen shows its figures, tickers and dates whole, as its print does: the
// holdings, the stock list and a portfolio in the library window, the review and the
// comparison opened from it. A column of them takes its room from the names, which end in
// "…"; where the list is too narrow even so, it scrolls sideways rather than cut one.
// Each cell's text is measured as the list draws it and laid against its column.
#include "LibraryFixture.h"
#include "TestMain.h"

#include "InkPixels.h"
#include "library/Holdings.h"
#include "review/CARwindow.h"
#include "review/PARwindow.h"
#include "review/ReviewData.h"
#include "Waiting.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QSqlQuery>
#include <QtTest>

#include <functional>
#include <memory>

using namespace libtest;

namespace {

const QString kLongName = QStringLiteral("Enormous Consolidated Holdings of the Northern Hemisphere Incorporated");

// A study of a company whose every money figure has nine digits before the point: a price of
// 123,456,789.12, five years of prices, sales and earnings to match, and forecasts around it.
QMap<int, QString> hugeStudy() {
    QMap<int, QString> m{{91, "123456789.12"}, {92, "18"}, {93, "2469135.78"}, {110, "98765432.10"},
                         {111, "22"}, {112, "12"}, {126, "0.1"}, {128, "0.08"}, {131, "10.3"}, {141, "6858710.51"},
                         {143, "9.5"}, {148, "25"}, {151, "234567890.12"}, {229, "0.11"}, {238, "NYSE"},
                         {255, "3/31/2024"}};
    for (int i = 0; i < 5; ++i) {
        m[6 + i] = QString::number(200000000 + 10000000 * i);   // highs
        m[16 + i] = QString::number(100000000 + 5000000 * i);   // lows
        m[26 + i] = QString::number(500000000 + 20000000 * i);  // sales
        m[46 + i] = QString::number(90000000 + 4000000 * i);    // pretax profit
        m[66 + i] = "5";
        m[76 + i] = QString::number(6000000 + 200000 * i);      // earnings per share
    }
    for (int i = 202; i <= 209; ++i) m[i] = QString::number(123456789 + 1000 * (i - 202));
    for (int i = 210; i <= 217; ++i) m[i] = QString::number(1500000.25 + 1000 * (i - 210), 'f', 2);
    return m;
}

// The library of the tests: the huge company, a stock of a long name, one of a wide ticker
// and one of a long ticker; a portfolio of the first three; and holdings of 100,000 shares
// at 1,234.56.
LibraryWindow* openLibrary(LibraryFixture& f, bool longTicker = true) {
    f.addStock({1, "ENRMS", "Enormous Corp", "3/31/2024", "123456789.12", hugeStudy()});
    f.addStock({2, "LONGN", kLongName, "", "", {}});
    f.addStock({3, "WWWWW", "Wide Ticker Works", "", "1234.50", {}});
    if (longTicker) f.addStock({4, "BRK.B.LONGTICKER", "Long Ticker Holdings", "", "", {}});
    f.exec("INSERT INTO PortfolioList VALUES (1, 'Core', '1,2,3')");
    f.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) VALUES "
           "(10, 'ENRMS', 'Enormous Corp', '100000', '1234.56', '55.10', '12/31/2024', '1'), "
           "(11, 'LONGN', '" + kLongName + "', '250000', '987.65', '1234.56', '12/31/2024', '2')");
    f.exec("INSERT INTO InvestList VALUES (1, 'Retirement', '10,11')");
    LibraryWindow* w = f.start();
    w->SetSize(850, 600);
    w->show();
    QApplication::processEvents();
    return w;
}

template <typename W> W* topWindow() {
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<W*>(t)) return w;
    return nullptr;
}

// The width a cell's text takes as the list draws it: its widest line in the list's font
// (bold where the cell is), with the cell's insets and its check box.
int drawnWidth(const ListBox* list, int row, int column, bool bold) {
    QFont font = list->font();
    font.setBold(bold);
    const QFontMetrics fm(font);
    int widest = 0;
    for (const QString& line : list->Cell(row, column).split(QRegularExpression("[\r\n]")))
        widest = std::max(widest, fm.horizontalAdvance(line));
    const int box = list->ColumnType(column) == ListBox::TypeCheckbox ? 18 : 0;
    return widest + box + 2 * 3;
}

// Every cell but the free text shows whole in its column, and the columns keep within the
// list, or it can be scrolled to its last column.
void verifyWhole(ListBox* list, const std::function<bool(int row, int column)>& freeText,
                 const std::function<bool(int row, int column)>& bold) {
    QApplication::processEvents();
    QVERIFY(list->isVisible());
    int total = 0;
    for (int c = 0; c < list->ColumnCount(); ++c) {
        const int width = list->ColumnWidthActual(c);
        total += width;
        if (width == 0) continue;
        for (int r = 0; r < list->ListCount(); ++r) {
            if (freeText(r, c) || list->Cell(r, c).isEmpty()) continue;
            QVERIFY2(drawnWidth(list, r, c, bold(r, c)) <= width,
                     qPrintable(QString("%1, %2 \"%3\": \"%4\" takes %5 of %6")
                                    .arg(list->objectName()).arg(r).arg(list->Heading(c).trimmed(), list->Cell(r, c))
                                    .arg(drawnWidth(list, r, c, bold(r, c))).arg(width)));
        }
    }
    const int inside = list->viewport()->width();
    if (total > inside) {
        QVERIFY2(list->horizontalScrollBar()->isVisible(), qPrintable(list->objectName()));
        QCOMPARE(list->horizontalScrollBar()->maximum(), total - inside);
    } else {
        QVERIFY2(total <= inside, qPrintable(QString("%1: %2 in %3").arg(list->objectName()).arg(total).arg(inside)));
    }
}

// The name in (row, column) is drawn shortened: its last dark pixels are the dots of an
// ellipsis, standing clear of the cell's right edge.
void verifyEllipsis(ListBox* list, int row, int column) {
    QVERIFY(row >= 0);
    QVERIFY2(drawnWidth(list, row, column, false) > list->ColumnWidthActual(column),
             qPrintable(list->Cell(row, column) + " fits its column"));
    const QImage shot = list->viewport()->grab().toImage();
    const QRect cell = list->visualRect(list->model()->index(row, column));
    const QRgb back = shot.pixel(cell.left() + 1, cell.top() + 1);
    int right = -1;
    for (int x = cell.left(); x < cell.right(); ++x)
        if (ink::count(shot, QRect(x, cell.top(), 1, cell.height()), back, 60) > 0) right = x;
    QVERIFY2(right > cell.left() && right <= cell.right() - 3,
             qPrintable(QString("ink ends at %1 in %2..%3").arg(right).arg(cell.left()).arg(cell.right())));
    // The last few pixels of ink are dots on the baseline, not a letter cut off.
    int top = cell.bottom(), bottom = cell.top();
    for (int x = right - 5; x <= right; ++x)
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            if (ink::count(shot, QRect(x, y, 1, 1), back, 60) > 0) top = std::min(top, y), bottom = std::max(bottom, y);
    QVERIFY2(bottom - top <= 2, qPrintable(QString("%1: ink %2 pixels tall at its end").arg(list->Cell(row, column)).arg(bottom - top + 1)));
}

int rowOf(const ListBox* list, int column, const QString& text) { return LibraryFixture::column(list, column).indexOf(text); }

bool noneBold(int, int) { return false; }

} // namespace

class TestListWidths : public QObject {
    Q_OBJECT
private slots:
    // Each list as the user opens it, at the window's own size and at its smallest: every
    // figure, ticker and date whole beside a name of seventy letters.
    void figuresWhole_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QSize>("size");
        for (const char* list : {"holdings", "stock list", "portfolio"}) {
            QTest::addRow("%s, own size", list) << list << QSize(850, 600);
            QTest::addRow("%s, smallest", list) << list << QSize(795, 580);
        }
        QTest::newRow("review") << "review" << QSize(800, 580);
        QTest::newRow("comparison") << "comparison" << QSize(800, 580);
    }
    void figuresWhole() {
        QFETCH(QString, list);
        QFETCH(QSize, size);
        LibraryFixture f;
        LibraryWindow* w = openLibrary(f);
        QVERIFY(f.finishWorkOut());
        const auto nameColumn = [](int, int c) { return c == 1; };
        if (list == "review" || list == "comparison") {
            for (int r = 0; r < f.stocks()->ListCount(); ++r) f.stocks()->SetCellCheck(r, 0, true);
            w->LibraryToolbar1()->Press(list == "review" ? "PAR" : "CAR");
            if (list == "review") {
                std::unique_ptr<PARwindow> par(topWindow<PARwindow>());
                QVERIFY(par);
                QCOMPARE(QSize(par->Width(), par->Height()), size);
                QCOMPARE(par->lbPAR()->ListCount(), 4);
                verifyWhole(par->lbPAR(), nameColumn, noneBold);
            } else {
                std::unique_ptr<CARwindow> car(topWindow<CARwindow>());
                QVERIFY(car);
                QCOMPARE(QSize(car->Width(), car->Height()), size);
                ListBox* lb = car->lbCAR();
                int huge = -1;
                for (int c = 1; c <= 5; ++c)
                    if (lb->Heading(c).trimmed() == "ENRMS") huge = c;
                QVERIFY(huge > 0);
                QCOMPARE(lb->Cell(14, huge), QString("$100000000.00 - $240000000.00"));
                // The captions and the exchanges' names are its free text.
                verifyWhole(lb, [](int r, int c) { return c == 0 || r == 42; },
                            [](int r, int c) { return review::ComparisonRowBold(r, c); });
                // Its headings are the tickers: whole too.
                QHeaderView* head = lb->horizontalHeader();
                QCOMPARE(lb->Heading(1).trimmed(), QString("BRK.B.LONGTICKER"));
                for (int c = 1; c <= 4; ++c)
                    QVERIFY2(head->fontMetrics().horizontalAdvance(lb->Heading(c)) + 6 <= head->sectionSize(c),
                             qPrintable(lb->Heading(c)));
            }
            return;
        }
        w->SetSize(size.width(), size.height());
        if (list != "stock list") f.side()->SetSelectedIndex(f.rowOf(list == "holdings" ? "Retirement" : "Core"));
        ListBox* lb = list == "holdings" ? f.holdings() : f.stocks();
        QCOMPARE(lb->ListCount(), list == "holdings" ? 2 : list == "portfolio" ? 3 : 4);
        if (list == "holdings") {
            QCOMPARE(lb->Cell(rowOf(lb, 0, "ENRMS"), library::HTotalCost), QString("123456000.00"));
            QCOMPARE(lb->Cell(rowOf(lb, 0, "ENRMS"), library::HGain), QString("-117946000.00"));
        } else {
            QCOMPARE(lb->Cell(rowOf(lb, 0, "ENRMS"), 3), QString("123456789.12"));
        }
        verifyWhole(lb, nameColumn, noneBold);
        verifyEllipsis(lb, rowOf(lb, 1, kLongName), 1);
    }

    // A figure typed into a holding takes its column's room at once: the share count typed
    // by keys into the cell makes its total cost, value and gain figures of nine digits and
    // more, all whole.
    void typedFigureWidensItsColumns() {
        LibraryFixture f;
        LibraryWindow* w = openLibrary(f);
        w->SetSize(795, 580);
        QApplication::setActiveWindow(w);
        QVERIFY(arbelotest::waitActive(w));
        f.side()->SetSelectedIndex(f.rowOf("Retirement"));
        ListBox* lb = f.holdings();
        const int row = rowOf(lb, 0, "ENRMS");
        const QRect cell = lb->visualRect(lb->model()->index(row, library::HQuantity));
        QTest::mouseClick(lb->viewport(), Qt::LeftButton, {}, cell.center());
        auto* editor = lb->IsEditing() ? lb->findChild<QLineEdit*>() : nullptr;
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, "2500000");
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(Val(QString(lb->Cell(row, library::HTotalCost)).remove(',')), 3086400000.0);
        QCOMPARE(lb->Cell(row, library::HGain), QString("-2948650000.00"));
        verifyWhole(lb, [](int, int c) { return c == 1; }, noneBold);
    }

    // The symbols found for a typed ticker show whole beside their companies' names.
    void matchesShowTickersWhole() {
        LibraryFixture f;
        LibraryWindow* w = f.start();
        w->show();
        QSqlQuery q(app()->SymbolsDB);
        q.exec("DELETE FROM SymbolsList");
        q.exec("INSERT INTO SymbolsList VALUES ('WWWWWW.MX', 'Wide Widgets of the Western World')");
        w->efTickerSymbol()->SetText("WWW");
        ListBox* match = w->Matchlist();
        QVERIFY(match->Visible());
        QCOMPARE(LibraryFixture::column(match, 0), QStringList{"WWWWWW.MX"});
        verifyWhole(match, [](int, int c) { return c == 1; }, noneBold);
    }

    // A library of 10,000 stocks whose widest ticker and price are in its last rows opens at
    // the widths its list keeps: those of its first paint are its widths a second later, and no
    // ticker, figure or date on screen is cut at any paint, the last rows shown too.
    void longLibraryPaintsAtItsWidths() {
        LibraryFixture f;
        f.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
               "INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG) "
               "SELECT i, 'T' || i, 'Company ' || i, '1/15/2024', printf('%d.%02d', 10 + i % 90, i % 100), "
               "'12/1/2023', '' FROM n");
        f.exec("UPDATE Stocks SET Price = '98765432.10' WHERE ID = 9999");
        f.exec("UPDATE Stocks SET StockTicker = 'WWWWWWWW.X' WHERE ID = 10000");
        // Each paint of the stock list: its columns' widths, and the cells shown cut by them.
        struct Paints : QObject {
            QList<QList<int>> widths;
            QStringList cut;
            bool eventFilter(QObject* o, QEvent* e) override {
                auto* lb = e->type() == QEvent::Paint ? qobject_cast<ListBox*>(o->parent()) : nullptr;
                if (!lb || lb->objectName() != "StockLibrary" || o != lb->viewport())
                    return false;
                QList<int> now;
                for (int c = 0; c < lb->ColumnCount(); ++c) now << lb->ColumnWidthActual(c);
                widths << now;
                const int first = lb->rowAt(0), bottom = lb->rowAt(lb->viewport()->height() - 1);
                const int last = bottom < 0 ? lb->ListCount() - 1 : bottom;
                for (int r = std::max(0, first); first >= 0 && r <= last; ++r)
                    for (int c = 0; c < lb->ColumnCount(); ++c)
                        if (c != LibraryWindow::kNameColumn && now[c] > 0 && drawnWidth(lb, r, c, false) > now[c])
                            cut << QString("%1 in %2").arg(lb->Cell(r, c)).arg(now[c]);
                return false;
            }
        } paints;
        qApp->installEventFilter(&paints);
        LibraryWindow* w = f.start();
        w->SetSize(850, 600);
        w->show();
        QVERIFY(arbelotest::waitExposed(w));
        QTRY_VERIFY(!paints.widths.isEmpty());
        ListBox* lb = f.stocks();
        QCOMPARE(lb->ListCount(), 10000);
        QTest::qWait(1000);
        for (int c = 0; c < lb->ColumnCount(); ++c)
            QVERIFY2(std::abs(lb->ColumnWidthActual(c) - paints.widths.first()[c]) <= 1,
                     qPrintable(QString("%1: first painted %2, now %3").arg(lb->Heading(c).trimmed())
                                    .arg(paints.widths.first()[c]).arg(lb->ColumnWidthActual(c))));
        // The widest price and ticker shown.
        for (const QString& ticker : {QStringLiteral("T9999"), QStringLiteral("WWWWWWWW.X")}) {
            const int row = rowOf(lb, 0, ticker);
            lb->SetScrollPosition(row);
            QTRY_VERIFY(lb->rowAt(0) >= 0 && lb->rowAt(0) <= row);
            QTest::qWait(50);
        }
        qApp->removeEventFilter(&paints);
        QVERIFY2(paints.cut.isEmpty(), qPrintable(paints.cut.mid(0, 10).join(", ")));
        verifyWhole(lb, [](int, int c) { return c == LibraryWindow::kNameColumn; }, noneBold);
    }

    // Where there is room, the lists keep the widths their width texts give.
    void widthTextHoldsWithRoom() {
        LibraryFixture f;
        openLibrary(f, false)->SetSize(1900, 900);
        QApplication::processEvents();
        const QList<double> stockShares{9, 25, 10, 9, 10, 7, 7, 8, 8, 8, 0, 0}, holdingShares{7, 22, 7, 8, 8, 8, 10, 8, 8, 8, 7, 0};
        for (ListBox* lb : {f.stocks(), f.holdings()}) {
            if (lb == f.holdings()) f.side()->SetSelectedIndex(f.rowOf("Retirement"));
            QApplication::processEvents();
            QVERIFY(lb->isVisible());
            const QList<double>& shares = lb == f.stocks() ? stockShares : holdingShares;
            // The shares add up to 101%: the figures give the one in excess, the name keeps its
            // share, and the columns fill the list.
            int total = 0;
            for (int c = 0; c < lb->ColumnCount(); ++c) {
                const int share = int(lb->viewport()->width() * shares[c] / 100), width = lb->ColumnWidthActual(c);
                total += width;
                if (c == LibraryWindow::kNameColumn)
                    QCOMPARE(width, share);
                else
                    QVERIFY2(width <= share && width >= share - 2,
                             qPrintable(QString("%1: %2 of %3").arg(lb->Heading(c)).arg(width).arg(share)));
            }
            QCOMPARE(total, lb->viewport()->width());
        }
    }
};

ARBELO_TEST(TestListWidths)
#include "tst_list_widths.moc"

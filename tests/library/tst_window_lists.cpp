// Member lists of portfolios and the sortable date key, as plain functions.
#include "TestMain.h"

#include "library/LibraryQuery.h"

#include <QtTest>

using namespace library;

class TestLibraryLists : public QObject {
    Q_OBJECT
private slots:
    void append_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << "" << "12";
        QTest::newRow("two") << "3,5" << "3,5,12";
        QTest::newRow("trailing comma") << "3,5," << "3,5,12";
    }
    void append() {
        QFETCH(QString, list);
        QFETCH(QString, expected);
        QCOMPARE(AppendToIDList(list, "12"), expected);
    }

    void remove_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("expected");
        QTest::newRow("middle") << "3,5,7" << "5" << "3,7";
        QTest::newRow("first") << "3,5,7" << "3" << "5,7";
        QTest::newRow("last") << "3,7,5" << "5" << "3,7";
        QTest::newRow("only") << "5" << "5" << "";
        QTest::newRow("digits of others stay") << "15,25,5" << "5" << "15,25";
        QTest::newRow("twice") << "3,5,5,7" << "5" << "3,7";
        QTest::newRow("empty item") << "3,5,,7" << "5" << "3,7";
        QTest::newRow("leading item before an empty one") << "3,,7" << "3" << "7";
        QTest::newRow("absent") << "15,25" << "5" << "15,25";
    }
    void remove() {
        QFETCH(QString, list);
        QFETCH(QString, id);
        QFETCH(QString, expected);
        QCOMPARE(RemoveFromIDList(list, id), expected);
    }

    void items_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("empty") << "" << QList<qint64>{};
        QTest::newRow("commas and blanks") << ",5,,7," << QList<qint64>{5, 7};
        QTest::newRow("not numbers are skipped") << "1,x,2') OR ('1'='1,3" << QList<qint64>{1, 3};
        QTest::newRow("repeated once") << "4,4,2" << QList<qint64>{4, 2};
    }
    void items() {
        QFETCH(QString, list);
        QFETCH(QList<qint64>, ids);
        QCOMPARE(QList<qint64>(IDListItems(list)), ids);
    }

    void dateKey_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("key");
        QTest::newRow("padded") << "3/5/2010" << "2010-03-05";
        QTest::newRow("two digits") << "12/31/2009" << "2009-12-31";
        QTest::newRow("empty") << "" << "--";
        QTest::newRow("no slash") << "2010-03-05" << "-2010-03-05-";
    }
    void dateKey() {
        QFETCH(QString, date);
        QFETCH(QString, key);
        QCOMPARE(DateSortKey(date), key);
    }
};

ARBELO_TEST(TestLibraryLists)
#include "tst_window_lists.moc"

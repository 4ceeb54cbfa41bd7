// Member lists of portfolios, the sortable date key and the search rule, as plain functions.
#include "TestMain.h"

#include "library/LibraryQuery.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

using namespace library;

// Checks the comma-separated ID lists, the date key and the search filter against expected
// results. Apart from the search check, the tests work in pairs: a slot ending in _data fills a
// table, and Qt Test runs the slot of the same name once per row, where QFETCH reads the columns
// by name. The search check has no table and compares the filter with a query run in an in-memory
// SQLite database. The tests share no state, so their order does not matter.
class TestLibraryLists : public QObject {
    Q_OBJECT
private slots:
    // Appending puts exactly one comma between items: none before the first item of an empty list,
    // and no second one after a trailing comma.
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

    // An ID is matched as a whole item, so removing 5 from "15,25,5" leaves 15 and 25 alone. Every
    // occurrence goes, and empty items are dropped along the way: "3,5,,7" becomes "3,7".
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

    // IDs keep the order of their first occurrence. An item counts only if all of it is a number:
    // the third item of the "not numbers" row starts with 2, yet no 2 comes out.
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

    // Slashed dates are read month first unless the year leads. The key is year-month-day, so
    // sorting it as text sorts by date. Text that is no real date keeps its wording behind "--",
    // which sorts before any digit.
    void dateKey_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("key");
        QTest::newRow("padded") << "3/5/2010" << "2010-03-05";
        QTest::newRow("two digits") << "12/31/2009" << "2009-12-31";
        QTest::newRow("two-digit year") << "12/10/26" << "2026-12-10";
        QTest::newRow("two-digit year of the 1900s") << "12/10/87" << "1987-12-10";
        QTest::newRow("year first") << "2010-03-05" << "2010-03-05";
        QTest::newRow("year first with /") << "2010/3/5" << "2010-03-05";
        QTest::newRow("month-day-year") << "3-5-2010" << "2010-03-05";
        QTest::newRow("digits alone") << "20100305" << "2010-03-05";
        QTest::newRow("empty") << "" << "--";
        QTest::newRow("no date") << "n/a" << "--n/a";
        QTest::newRow("no day of the calendar") << "2/30/2010" << "--2/30/2010";
    }
    void dateKey() {
        QFETCH(QString, date);
        QFETCH(QString, key);
        QCOMPARE(DateSortKey(date), key);
    }

    // Every search text of up to four characters from letters of both cases, "_", "%", a
    // backslash and letters beyond ASCII, on tickers and names, against SQLite's own answer
    // to ticker LIKE text + "%" OR name LIKE "%" + text + "%", each side case-folded by Qt
    // first (SQLite's LIKE folds only ASCII letters).
    void searchAgreesWithSQLite() {
        // Some names hold letters outside the 16-bit range, which QString stores as two units,
        // while a "_" in SQLite's LIKE takes one whole character.
        const QList<QPair<QString, QString>> rows = {
            {"ABC", "Alpha Beta"}, {"A_C", "Under Score"}, {"abd", "lower case"}, {"", "%_\\ Signs"},
            {"B\\A", ""}, {"CAF", QString::fromUtf8("Café ÉCOLE")}, {"XX", QString::fromUtf8("\U0001D538A\U0001D538B")},
            {"AAB", "BABA"}, {QString::fromUtf8("éA"), "ab"}, {"NES", QString::fromUtf8("Nestlé Électricité")},
            {"STR", QString::fromUtf8("STRAẞE Σίσυφος")}, {"DSR", QString::fromUtf8("\U00010400 Deseret")},
            {"KLV", QString::fromUtf8("\u212Aa Kelvin")}};   // a Kelvin sign folds to "k"
        const QStringList alphabet = {"a", "B", "_", "%", "\\", QString::fromUtf8("é"), QString::fromUtf8("É"),
                                      QString::fromUtf8("ß"), QString::fromUtf8("Σ"), QString::fromUtf8("\U00010428"), "k"};
        QStringList texts{""};
        // Each pass extends only the texts of the previous length, those from "from" up to "to".
        // With 11 letters this gives 1 + 11 + 121 + 1331 + 14641 = 16105 texts, the empty one
        // included.
        for (int size = 1, from = 0; size <= 4; ++size) {
            // Fixed before the loop, because the list grows while it is being read.
            const int to = int(texts.size());
            for (int i = from; i < to; ++i)
                for (const QString& c : alphabet) texts << texts[i] + c;
            from = to;
        }
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "likeOracle");
            db.setDatabaseName(":memory:");
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.prepare("SELECT ? LIKE ? || '%' OR ? LIKE '%' || ? || '%'"));
            // An empty text must stay a non-null string: a null QString binds as SQL NULL, and
            // LIKE would then answer NULL instead of true or false.
            auto fold = [](const QString& t) { return t.isEmpty() ? QString("") : t.toCaseFolded(); };
            for (const QString& text : texts) {
                const SearchFilter filter(text);
                for (const auto& [ticker, name] : rows) {
                    // Values bind by position, so the order follows the query: ticker, text, name,
                    // text.
                    for (const QString& v : {fold(ticker), fold(text), fold(name), fold(text)}) q.addBindValue(v);
                    QVERIFY(q.exec() && q.next());
                    if (filter.Matches(ticker, name) != q.value(0).toBool())
                        QFAIL(qPrintable(QString("\"%1\" on %2 / %3").arg(text, ticker, name)));
                }
            }
        }
        // The connection may be removed only once the database and query objects are gone, hence
        // the block around them.
        QSqlDatabase::removeDatabase("likeOracle");
    }
};

ARBELO_TEST(TestLibraryLists)
#include "tst_window_lists.moc"

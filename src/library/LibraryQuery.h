#pragma once
// What the library window's lists are made of, without a widget: the member lists of
// portfolios, the search rule, the figures a stock row shows from its SSG text, the
// sortable form of a date, the colours and the one numeric comparison of the lists, and a
// cache of the stock rows that is read from the database only when the library changed.

#include <QColor>
#include <QDate>
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVector>
#include <array>

namespace library {

// ---- Member lists ("3,5,7": IDs as decimal text separated by commas) ----

// The IDs a list names, in order, each once; empty items and items that are not whole
// numbers are skipped.
QVector<qint64> IDListItems(const QString& list);
// A portfolio's list with one stock appended: "" -> "12", "3,5," -> "3,5,12", "3,5" -> "3,5,12".
QString AppendToIDList(const QString& list, const QString& id);
// The list without any item equal to id; the other items keep their order, empty items
// go, and no leading or trailing comma is left.
QString RemoveFromIDList(const QString& list, const QString& id);
// The same for several IDs at once.
QString RemoveFromIDList(const QString& list, const QSet<QString>& ids);

// ---- Search ----

// What the library's query lists: a row whose ticker is LIKE the upper-cased search text
// followed by "%", or whose name is LIKE "%", the text, "%". As SQLite matches LIKE: "_" is
// one character, "%" any run of them, there is no escape character, and letters match
// regardless of case only in ASCII. A missing ticker or name reads as the empty text: that
// differs from SQL's NULL only for a row missing both, which is then still listed.
class SearchFilter {
public:
    explicit SearchFilter(const QString& text);
    bool Matches(QStringView ticker, QStringView name) const;

private:
    // The text cut at every "%": the first part must begin the ticker (empty when the text
    // begins with "%"), the others follow in order anywhere; empty parts are dropped.
    QString m_first;
    QVector<QString> m_parts;
};

// ---- Stock rows ----

// "3/5/2010" -> "2010-03-05": year, month, day of a month/day/year text, month and day
// padded to two digits; missing fields stay empty ("" -> "--").
QString DateSortKey(const QString& mdy);

// Columns 5 to 9 of a stock row from its SSG text (any line end): Up/Down (line 133 as
// stored), Proj. Rtn (line 197, "-#.0"), ARB EPS %, ACE % and Yield (lines 126, 229, 354,
// "-#.0%", left empty when zero).
std::array<QString, 5> StockFigures(const QString& ssgText);
// The same from the text's UTF-8 bytes, converting only the five lines.
std::array<QString, 5> StockFigures(const QByteArray& ssgUtf8);

// One stock row of the list: the twelve cells and the stock's ID.
struct StockRow {
    qint64 id = 0;
    QStringList cells;   // twelve
};

// The library's stock rows, kept between refills. Refresh reads them again only when the
// database has changed since the last read (its change counters), so a search keystroke or
// a switch of portfolio does not re-read and re-parse every SSG text.
class StockRowCache {
public:
    // False with the error when the library cannot be read; the cache is then empty.
    bool Refresh(QSqlDatabase& db, QSqlError* error = nullptr);
    void Invalidate() { m_stamp.clear(); }
    const QVector<StockRow>& Rows() const { return m_rows; }
    // Index of the row with this ID, -1 when none.
    int IndexOf(qint64 id) const { return m_byId.value(id, -1); }

private:
    QString m_stamp;
    QVector<StockRow> m_rows;
    QHash<qint64, int> m_byId;
};

// A change stamp of the database: it differs after any write on this connection or any
// other; empty when the database is not open.
QString ChangeStamp(QSqlDatabase& db);

// ---- Colours and comparison ----

// Text colour of the ARB Date cell: red when the date is more than 120 days before today
// or is no date at all; black otherwise (a date after today included).
QColor ArbDateColor(const QString& mdy, const QDate& today);
QColor UpDownColor(double v);           // <= 0.5 red, < 2 blue, else green
QColor ReturnColor(double v);           // >= 15 green, < 10 red, else invalid (the list's own)

// The one comparison of the numeric columns: the numbers of two cells, -1, 0 or 1.
int CompareNumbers(const QString& a, const QString& b);

}  // namespace library

#pragma once
// What the library window's lists are made of, without a widget: the member lists of
// portfolios, the search rule, the figures a stock row shows from its SSG text and those a
// new price gives it, whether a row is worked out, the sortable form of a date, the colours
// and the one numeric comparison of the lists, and a cache of the stock rows that reads
// from the database only the rows that changed.

#include "analysis/SSGData.h"

#include <QByteArrayView>
#include <QColor>
#include <QDate>
#include <QHash>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <array>
#include <functional>
#include <memory>
#include <optional>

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

// What the library's search lists: a row whose ticker begins with the search text, or whose
// name holds it, letter case aside in every script (both sides folded the same way, so a
// name is found as it is written). As in an SQL LIKE: "_" is one character, "%" any run of
// them, and there is no escape character. A missing ticker or name reads as the empty text:
// such a row missing both is still listed.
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

// The text that sorts a date column by the day a date names: "2010-03-05" for every form
// ParseDate reads ("3/5/2010", "03/05/10", "2010-03-05", "2010/03/05", "20100305"), as older
// libraries and other programs wrote them. A text that is no date gets "--" before it, so
// that it sorts before every date, as an empty one ("--") does.
QString DateSortKey(const QString& date);

// Columns 5 to 9 of a stock row from its study's lines (0..538): Up/Down (line 133 as
// stored), Proj. Rtn (line 197, "-#.0"), ARB EPS %, ACE % and Yield (lines 126, 229, 354,
// "-#.0%", left empty when zero). The list reads the same five lines out of each stored
// text as it fills.
std::array<QString, 5> StockFigures(const QStringList& lines);
// Of these, the three a new price moves: Up/Down, Proj. Rtn and Yield (columns 5, 6, 9).
std::array<QString, 3> StockPriceFigures(const QStringList& lines);

// A stored study at a new price, as its Analysis page works it out at that price: line 91
// takes the price, and the figures that move with it are worked out again from those that
// do not (the forecast high of line 151, the selected low of line 110, the payout in use,
// the projected EPS of line 141, the growth estimate and the latest quarters): the
// upside-downside ratio (133), the projected P/E (92), the total return (197) and the
// current yield (354). A study whose worked-out lines are not its own (an older library's
// row) gives figures only as good as they are: the library works such a study out first.
void StudyAtPrice(QStringList& lines, const QString& price);

// Whether a stored row holds its study as one working out of it left it, so that what the
// list, the review and the comparison show of it is what a window on it shows: the forecast
// high of its text (line 151) is its HighPrice (NULL reads as empty), and it is not a data
// set stored as a service sent it (none of lines 133, 151 and 197, though the study has a
// growth estimate or a projected EPS, line 126 or 141, to work them out from). Every study
// the library stores now is whole; an older library's rows may not be.
bool RowWorkedOut(const QString& highPrice, const QStringList& lines);

// A text column read as CAST(column AS BLOB), as its letters (DecodeText): the driver's own
// reading of a text turns bytes that are not UTF-8, and the characters U+FFFE and U+FFFF,
// into U+FFFD. Every reader of a row's stored texts (its study, name, description, notes)
// reads them so. NULL reads as the empty text.
QString StoredText(const QVariant& bytes);

// Whether a row's stored SSG is a study that the library may work out and write back: a
// text column (bytes stored by another program could not be written back as they are),
// whatever encoding its lines are in (StudyBytes writes them back as they were), a study
// by the test every opening of a study file applies
// (ssg::IsStudy), and all 537 of its lines on lines of their own, as every study this
// program stores and every data set a service sends has them. Anything else (one line of
// other text, a fragment cut short, bytes) is left as it is stored, listed and opened as it
// is. `isText`: the column's type is text; `bytes`: the column read as CAST(SSG AS BLOB).
// The study's text in *text when it is one.
bool IsStoredStudy(bool isText, QByteArrayView bytes, QString* text = nullptr);

// What the library writes into a row's SSG when it rewrites the row by itself (its working
// out, a quote, a re-download): `text`, the study worked out of the `stored` bytes, keeping
// the stored bytes of every line whose letters it leaves as they were, so that a line
// another program wrote in its own encoding is not rewritten. The changed lines are UTF-8.
// A QString when the stored text is UTF-8, else the bytes: bound to CAST(? AS TEXT), either
// is stored as text.
QVariant StudyBytes(QByteArrayView stored, const QString& text);

// Whether two price texts are one price: the same text without their blanks (a study's
// line 91 written after a no-break space is the price its row's column holds without it).
bool SamePrice(const QString& a, const QString& b);

// The price a row shows wherever it is shown (the list, a window opened on it, its file,
// the review): of its Price and PriceDate and its study's line 91 with the date of its data
// (line 240), the newer pair by their dates, a date of a day still to come counting as none.
// The columns, which a quote updates, win when both are of one day or undated, and a row
// whose columns hold its study's price shows them as they are. A price that is empty is none.
// `today`: the day dates are of (an invalid date: the day it is now, read only when needed).
ssg::PriceQuote RowPrice(const ssg::PriceQuote& columns, const QString& line91, const QString& line240,
                         QDate today = QDate());
// A stored study as its row shows it: its row's price (RowPrice) in line 91, and the figures
// that move with the price worked out at it (StudyAtPrice) when that is not the study's own.
// Returns the price.
ssg::PriceQuote CarryRowPrice(QStringList& lines, const ssg::PriceQuote& columns, QDate today = QDate());

// One stock row of the list: the twelve cells and the stock's ID.
struct StockRow {
    qint64 id = 0;
    QStringList cells;   // twelve
    bool workedOut = true;   // RowWorkedOut
    quint64 digest = 0;      // of the stored texts the row was read from (StockRowCache)
};

// Where the library stands: the connection and its file, the count of other connections'
// writes (PRAGMA data_version), and the log of the stock rows this connection writes (its
// serial and its last note) or, where no log can be kept, its count of writes.
struct LibraryStamp {
    QString source;           // connection name | file; empty: not read
    qint64 dataVersion = 0;
    qint64 log = 0;           // 0: no log
    qint64 changes = 0;       // the log's last note, or total_changes() without one
    bool IsValid() const { return !source.isEmpty(); }
    bool operator==(const LibraryStamp&) const = default;
    QString Text() const;
};
// The stamp as a text: it differs after any write of a stock row on this connection (of any
// row where no log can be kept) and after any write on another; empty when the database is
// not open or cannot be read (another program's lock), with the error in *error.
QString ChangeStamp(QSqlDatabase& db, QSqlError* error = nullptr);

// The library's stock rows, kept between refills in ID order. Refresh reads again only what
// may have changed since the last read: nothing after a search keystroke, a switch of
// portfolio or a change of portfolios and holdings; the rows this connection wrote since (a
// save, a quote, a re-download, an import, a deletion, a new stock), which the connection's
// log names whatever command wrote them; and every row when the library is another file or
// connection, no log could be kept, or the day changed. What other connections wrote (another
// program, another copy of this one) is read at once in a small library; in a large one a
// check on a thread of its own compares every stored row with the row kept (by a digest of
// its stored texts), and only the rows that differ, came or went are taken in, on the main
// thread, when it is done (Changed is called then). Meanwhile the rows are those kept, with
// this connection's own writes. A check ends within a moment whenever it is ended (another
// program's lock is waited for a moment at a time), and the quit and the end of the
// application end every check under way.
class StockRowCache {
public:
    StockRowCache();
    ~StockRowCache();   // ends a check under way
    StockRowCache(const StockRowCache&) = delete;
    StockRowCache& operator=(const StockRowCache&) = delete;
    // False with the error when the library cannot be read; the rows are then as they were.
    bool Refresh(QSqlDatabase& db, QSqlError* error = nullptr);
    void Invalidate();
    const QVector<StockRow>& Rows() const { return m_rows; }
    // The library's count of other connections' writes (PRAGMA data_version) that the rows
    // show: older than the library's while a check of their writes is under way.
    qint64 SeenVersion() const { return m_seen; }
    bool Checking() const { return bool(m_check); }
    // Called on the main thread once a check has taken other connections' writes into the rows.
    std::function<void()> Changed;
    // The rows that are not worked out (RowWorkedOut), in library order: their IDs and the
    // digests of what they were read from, which differ once a row is stored anew.
    QVector<QPair<qint64, quint64>> RowsNotWorkedOut() const;
    // Moves on whenever rows other connections may have written are taken into the kept rows
    // (every row read again, or what a check found), not for this connection's own writes:
    // whoever looks for rows another program left to work out need look again only then.
    quint64 Generation() const { return m_generation; }
    // The figures of rows this connection has just rewritten (their text and HighPrice, the
    // columns listed beside them as they were), taken into the kept rows without reading
    // them again. Only when the kept rows were current at `stampBefore`, the ChangeStamp
    // taken before the writes, and these rows are all that was written since: else the
    // next Refresh reads what was.
    struct Rewritten {
        qint64 id = 0;
        QVector<QPair<int, QString>> cells;   // the cells it changed: (column, text)
        std::optional<bool> workedOut;        // none: as it was
        // A row worked out again: its figures, columns 5 to 9.
        static Rewritten Figures(qint64 id, const std::array<QString, 5>& figures, bool workedOut);
    };
    void TakeRewritten(QSqlDatabase& db, const QString& stampBefore, const QVector<Rewritten>& rows);
    // Index of the row with this ID, -1 when none.
    int IndexOf(qint64 id) const { return m_byId.value(id, -1); }

private:
    struct Check;
    // The rows of these IDs read again (`read`, in ID order; an ID without one is gone).
    void takeRows(const QVector<qint64>& ids, QVector<StockRow>&& read);
    void indexRows();   // m_byId of m_rows
    // Whether other connections' writes up to `version` can be left to a check (a large
    // library on a file), which is started unless one is under way.
    bool leaveToCheck(QSqlDatabase& db, qint64 version);
    bool checkable(QSqlDatabase& db) const;   // a check is under way, or could be
    void ownWritesDuringCheck(const QVector<qint64>& ids);
    void endCheck();      // a check under way is stopped, and what it found dropped
    void takeCheck();     // on the main thread: what a finished check found
    LibraryStamp m_stamp;
    qint64 m_seen = 0;    // SeenVersion
    std::shared_ptr<Check> m_check;
    QSet<qint64> m_ownDuringCheck;   // rows this connection wrote while the check ran
    std::unique_ptr<QObject> m_receiver;   // on the main thread: where a check's end is told
    // The statement that reads where the library stands, prepared once for its connection:
    // a refresh comes with every key typed in the search field.
    std::optional<QSqlQuery> m_stampQuery;
    QDate m_day;   // the day the rows were worked out for
    QVector<StockRow> m_rows;
    QHash<qint64, int> m_byId;
    quint64 m_generation = 0;   // Generation
};

// ---- Colours and comparison ----

// Text colour of the ARB Date cell: red when the date (any form ParseDate reads) is more
// than 120 days before today or is no date at all; black otherwise (a date after today
// included).
QColor ArbDateColor(const QString& date, const QDate& today);
QColor UpDownColor(double v);           // <= 0.5 red, < 2 blue, else green
QColor ReturnColor(double v);           // >= 15 green, < 10 red, else invalid (the list's own)

// The one comparison of the numeric columns: the numbers of two cells, -1, 0 or 1.
int CompareNumbers(const QString& a, const QString& b);

}  // namespace library

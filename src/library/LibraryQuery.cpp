#include "library/LibraryQuery.h"

#include "analysis/FieldEntry.h"
#include "analysis/SSGData.h"
#include "app/Database.h"
#include "evaluation/EvalCommon.h"
#include "evaluation/Section3.h"
#include "evaluation/Section45.h"
#include "framework/Clock.h"
#include "framework/Files.h"
#include "framework/Values.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QSqlQuery>
#include <QStringView>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace library {

// ---- Member lists ----

QVector<qint64> IDListItems(const QString& list) {
    QVector<qint64> out;
    QSet<qint64> seen;
    for (QStringView item : QStringView(list).split(u',')) {
        bool ok = false;
        const qint64 id = item.trimmed().toLongLong(&ok);
        if (ok && !seen.contains(id)) {
            seen.insert(id);
            out << id;
        }
    }
    return out;
}

QString AppendToIDList(const QString& list, const QString& id) {
    if (list.isEmpty()) return id;
    if (list.endsWith(u',')) return list + id;
    return list + u',' + id;
}

QString RemoveFromIDList(const QString& list, const QString& id) { return RemoveFromIDList(list, QSet<QString>{id}); }

QString RemoveFromIDList(const QString& list, const QSet<QString>& ids) {
    QStringList kept;
    for (const QString& item : list.split(u','))
        if (!item.isEmpty() && !ids.contains(item)) kept << item;
    return kept.join(u',');
}

// ---- Search ----

namespace {
// Units of the character at i: two for a surrogate pair.
qsizetype charSize(QStringView s, qsizetype i) {
    return s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate() ? 2 : 1;
}

// A character with its letter case folded, so that upper and lower case compare equal in
// every script ("É" and "é", "Σ" and "σ"). One character gives one: "_" in a search still
// stands for one character of the name.
char32_t folded(char32_t c) {
    if (c < 0x80) return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
    return QChar::toCaseFolded(c);
}

char32_t codePointAt(QStringView s, qsizetype i) {
    return charSize(s, i) == 2 ? QChar::surrogateToUcs4(s[i], s[i + 1]) : s[i].unicode();
}

// The text with every character folded.
QString foldedText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); i += charSize(text, i)) {
        const char32_t c = folded(codePointAt(text, i));
        if (QChar::requiresSurrogates(c)) {
            out += QChar(QChar::highSurrogate(c));
            out += QChar(QChar::lowSurrogate(c));
        } else {
            out += QChar(char16_t(c));
        }
    }
    return out;
}

// The end of `part` (folded) laid on `s` at `at`, -1 when it does not fit there.
qsizetype matchAt(QStringView s, qsizetype at, QStringView part) {
    const qsizetype size = s.size();
    for (qsizetype k = 0; k < part.size();) {
        if (at >= size) return -1;
        const char16_t p = part[k].unicode();
        if (p == u'_') {
            at += charSize(s, at);
            ++k;
            continue;
        }
        // The common case, a character in ASCII, without a table look-up.
        const char16_t u = s[at].unicode();
        if (u < 0x80) {
            if ((unsigned(u - u'A') < 26u ? u + (u'a' - u'A') : u) != p) return -1;
            ++at;
            ++k;
            continue;
        }
        if (folded(codePointAt(s, at)) != codePointAt(part, k)) return -1;
        at += charSize(s, at);
        k += charSize(part, k);
    }
    return at;
}

// The end of the first place of `part` in `s` from `from` on, -1 when there is none.
qsizetype findFrom(QStringView s, qsizetype from, QStringView part) {
    // A first character in ASCII rules out every place that holds another ASCII character
    // at a glance; one beyond ASCII may still fold to it.
    const char16_t first = part.isEmpty() ? u'_' : part[0].unicode();
    const bool glance = first != u'_' && first < 0x80;
    const char16_t other = first >= u'a' && first <= u'z' ? first - (u'a' - u'A') : first;
    // Folding keeps every character within its plane, so a part takes as many units in the
    // name as it has.
    for (qsizetype at = from; at + part.size() <= s.size(); at += charSize(s, at)) {
        if (glance) {
            const char16_t c = s[at].unicode();
            if (c < 0x80 && c != first && c != other) continue;
        }
        if (const qsizetype end = matchAt(s, at, part); end >= 0) return end;
    }
    return -1;
}
}  // namespace

SearchFilter::SearchFilter(const QString& text) {
    const QStringList parts = foldedText(text).split(u'%');
    m_first = parts.first();
    for (qsizetype i = 1; i < parts.size(); ++i)
        if (!parts[i].isEmpty()) m_parts << parts[i];
}

bool SearchFilter::Matches(QStringView ticker, QStringView name) const {
    // Each part at its first place after the one before: a later place leaves less room.
    auto rest = [this](QStringView s, qsizetype at) {
        for (const QString& part : m_parts)
            if ((at = findFrom(s, at, part)) < 0) return false;
        return true;
    };
    if (const qsizetype at = matchAt(ticker, 0, m_first); at >= 0 && rest(ticker, at)) return true;
    const qsizetype at = m_first.isEmpty() ? 0 : findFrom(name, 0, m_first);
    return at >= 0 && rest(name, at);
}

// ---- Stock rows ----

QString DateSortKey(const QString& date) {
    const QDate d = ParseDate(date);
    return d.isValid() ? SQLDate(d) : QStringLiteral("--") + date;
}

namespace {
// The lines a row is listed and judged by, found in a text by walking its lines with the
// document's own separator rule; nothing else of the text is converted or copied.
constexpr std::array<int, 9> kFigureLines{91, 126, 133, 141, 151, 197, 229, 240, 354};
enum FigureLine { L91, L126, L133, L141, L151, L197, L229, L240, L354 };
using RowLines = std::array<QByteArrayView, kFigureLines.size()>;   // as stored, within the text

RowLines figureLines(const QByteArray& text) {
    RowLines out;
    const QByteArrayView bytes(text);
    size_t want = 0;
    ssg::ForEachLine(bytes, ssg::DetectStoredSeparator(bytes), [&](int n, qsizetype from, qsizetype end) {
        if (n == kFigureLines[want]) out[want++] = bytes.sliced(from, end - from);
        return want < kFigureLines.size();
    });
    return out;
}

// The figure of a line as a percentage; none for an empty line or 0, nor below 0 where
// `belowZero` is false.
QString percentUnlessZero(const QString& line, bool belowZero = true) {
    if (line.isEmpty()) return {};
    const double v = Val(line);
    return v == 0 || (v < 0 && !belowZero) ? QString() : Format(v, QStringLiteral("-#.0%"));
}

// The current yield of line 354; none below 0 either, which a study saved by an earlier
// version may keep from a dividend below 0 (a yield is only of a payment).
QString yieldCell(const QString& l354) { return percentUnlessZero(l354, false); }

// Up/Down, Proj. Rtn and Yield: the cells that move with the price.
std::array<QString, 3> priceCells(const QString& l133, const QString& l197, const QString& l354) {
    return {l133, entry::Shown(l197, QStringLiteral("-#.0")), yieldCell(l354)};
}

std::array<QString, 5> figureCells(const QString& l126, const QString& l133, const QString& l197, const QString& l229,
                                   const QString& l354) {
    const std::array<QString, 3> p = priceCells(l133, l197, l354);
    return {p[0], p[1], percentUnlessZero(l126), percentUnlessZero(l229), p[2]};
}

// The rule of RowWorkedOut on the UTF-8 texts of the lines and of HighPrice (empty for
// NULL): what the list reads as it fills, without a text of its own for any of them.
bool workedOut(QByteArrayView high, QByteArrayView l126, QByteArrayView l133, QByteArrayView l141,
               QByteArrayView l151, QByteArrayView l197) {
    if (l151 != high) return false;
    // None of the three, though a growth estimate or a projected EPS is there to work them
    // out from: a data set as the service sent it (a row worked out without them has no
    // forecast high to rest them on, and is worked out at most once a session).
    // A word in line 151 ("n/a") is no forecast high: such a row is worked out too.
    if (!l133.isEmpty() || evaluation::HasFigure(QString::fromUtf8(l151)) || !l197.isEmpty()) return true;
    return !evaluation::HasFigure(QString::fromUtf8(l126)) && !evaluation::HasFigure(QString::fromUtf8(l141));
}
}  // namespace

std::array<QString, 5> StockFigures(const QStringList& lines) {
    auto line = [&](int n) { return ssg::Line(lines, n); };
    return figureCells(line(126), line(133), line(197), line(229), line(354));
}

std::array<QString, 3> StockPriceFigures(const QStringList& lines) {
    auto line = [&](int n) { return ssg::Line(lines, n); };
    return priceCells(line(133), line(197), line(354));
}

bool RowWorkedOut(const QString& highPrice, const QStringList& lines) {
    auto line = [&](int n) { return ssg::Line(lines, n).toUtf8(); };
    return workedOut(highPrice.toUtf8(), line(126), line(133), line(141), line(151), line(197));
}

QString StoredText(const QVariant& bytes) { return DecodeText(bytes.toByteArray(), ByteOrderMark::Kept); }

bool IsStoredStudy(bool isText, QByteArrayView bytes, QString* study) {
    if (!isText) return false;
    // This runs for every row a quote or the work-out writes: the lines are looked at where
    // they stand, nothing of them is copied. A study has no NUL, every line (the last line's
    // end may be missing) and some text on one of them, as ssg::IsStudy counts text.
    const QString text = DecodeText(bytes, ByteOrderMark::Kept);
    if (text.contains(QChar(0))) return false;
    const QStringView view(text);
    int lines = 0;
    bool someText = false;
    ssg::ForEachLine(view, ssg::DetectSeparator(text), [&](int n, qsizetype from, qsizetype end) {
        lines = n;
        if (!someText) someText = !view.sliced(from, end - from).trimmed().isEmpty();
        return n < ssg::kLineCount;
    });
    if (!someText || lines < ssg::kLineCount) return false;
    if (study) *study = text;
    return true;
}

QVariant StudyBytes(QByteArrayView stored, const QString& text) {
    // UTF-8 is stored as the letters are: nothing to keep.
    if (IsUtf8(stored)) return text;
    // The stored lines as the study's reading splits them.
    const ssg::Separator sep = ssg::DetectStoredSeparator(stored);
    QVector<QByteArrayView> was;
    ssg::ForEachLine(stored, sep, [&](int n, qsizetype from, qsizetype end) {
        was << stored.sliced(from, end - from);
        return n < ssg::kLineCount;
    });
    const QLatin1StringView sepText = ssg::SeparatorText(sep);
    const QByteArrayView sepBytes(sepText.data(), sepText.size());
    const QStringList now = ssg::Parse(text);
    QByteArray out;
    out.reserve(stored.size() + 64);
    for (int i = 1; i <= ssg::kLineCount; ++i) {
        const QString& line = now[i];
        const QByteArrayView before = i - 1 < was.size() ? was[i - 1] : QByteArrayView();
        if (DecodeText(before, ByteOrderMark::Kept) == line)
            out += before;   // this line's letters are what was stored: its bytes stay
        else
            out += line.toUtf8();
        out += sepBytes;
    }
    return out;
}

bool SamePrice(const QString& a, const QString& b) { return a == b || WithoutBlanks(a) == WithoutBlanks(b); }

ssg::PriceQuote RowPrice(const ssg::PriceQuote& columns, const QString& line91, const QString& line240,
                         QDate today) {
    if (SamePrice(columns.price, line91) || line91.isEmpty()) return columns;
    if (columns.price.isEmpty()) return {line91, line240};
    // Both are stored: a date of a day still to come is none, on either side. (The clock is
    // read only here: for many rows, on many threads, it is not cheap.)
    if (!today.isValid()) today = Today();
    auto day = [&today](const QString& date) {
        const QDate d = ParseDate(date);
        return d > today ? QDate() : d;
    };
    const QDate line = day(line240), column = day(columns.date);
    return line.isValid() && (!column.isValid() || line > column) ? ssg::PriceQuote{line91, line240} : columns;
}

ssg::PriceQuote CarryRowPrice(QStringList& lines, const ssg::PriceQuote& columns, QDate today) {
    ssg::EnsureSize(lines);
    const ssg::PriceQuote price = RowPrice(columns, lines[91], lines[240], today);
    if (!SamePrice(price.price, lines[91])) StudyAtPrice(lines, price.price);
    return price;
}

void StudyAtPrice(QStringList& lines, const QString& price) {
    ssg::EnsureSize(lines);
    lines[91] = price;
    // What the Analysis page of a window opened on the study reads: the price as its field
    // shows it, the selected low, the payout of the study's years as they are counted, the
    // growth estimate as its field shows it and the quarters as its grid shows them.
    const double P = entry::WorkingPrice(price).value_or(0);
    const QString high = lines[151];
    evaluation::OmitFlags omitted{};
    evaluation::RestoreOmissions(lines, omitted);
    const int rows = evaluation::Section3RowCountOf(ssg::EpsYearsMinusOne(lines));
    const evaluation::Payout payout = evaluation::AveragePayout(lines, omitted, rows);
    const double highCaseYield = evaluation::HighCaseYield(payout.inUse, lines[141], high);
    const evaluation::PriceFigures f =
        evaluation::FiguresAtPrice(P, high, evaluation::SelectedLowPrice(lines), highCaseYield, lines[93]);
    lines[133] = f.line133;
    lines[197] = f.line197;
    lines[354] = f.line354;
    std::array<QString, 4> quarterEPS;
    for (int i = 0; i < 4; ++i) quarterEPS[size_t(i)] = ssg::QuarterlyEPSCell(lines, i + 1);
    lines[92] = evaluation::ProjectedPEAt(P, entry::GrowthFieldText(lines[126]), quarterEPS).line92;
}

namespace {
// The log of the stock rows a connection writes: temporary triggers of the connection note
// the ID of every row of Stocks inserted, updated or deleted through it, whatever command
// wrote it, in a temporary table of its own. Nothing of it goes into the file. Each log
// made in this program numbers its notes from a base of its own, so that a log made again
// (on a connection opened anew, or after its triggers went with the table) never reads as
// the one before.
const char* const kLogTable = "arbelo_stock_changes";
const char* const kLogTriggers[] = {"arbelo_stock_inserted", "arbelo_stock_updated", "arbelo_stock_deleted"};
constexpr int kLogSerialShift = 40;   // room for 2^40 notes in each log

// The serial of the connection's log and its last note ({0, 0} when there is none): made
// when the connection has none, or has lost its triggers.
std::pair<qint64, qint64> stockLog(QSqlDatabase& db) {
    QSqlQuery q(db);
    auto counter = [&]() -> std::pair<qint64, qint64> {
        if (!q.exec(QStringLiteral("SELECT seq FROM temp.sqlite_sequence WHERE name = '%1'").arg(QLatin1String(kLogTable))) ||
            !q.next())
            return {0, 0};
        const qint64 seq = q.value(0).toLongLong();
        return {seq >> kLogSerialShift, seq};
    };
    // A trigger goes with its table: one of a Stocks table dropped (and made again) or
    // renamed no longer notes the rows of Stocks.
    if (q.exec(QStringLiteral("SELECT count(*) FROM temp.sqlite_master WHERE type = 'trigger' AND tbl_name = 'Stocks' "
                              "AND name IN ('%1', '%2', '%3')")
                   .arg(QLatin1String(kLogTriggers[0]), QLatin1String(kLogTriggers[1]), QLatin1String(kLogTriggers[2]))) &&
        q.next() && q.value(0).toInt() == 3)
        return counter();
    static qint64 made = 0;
    ++made;
    const QString table = QLatin1String(kLogTable);
    QStringList steps;
    for (const char* t : kLogTriggers) steps << QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(QLatin1String(t));
    steps << QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(table)
          << QStringLiteral("CREATE TEMP TABLE %1 (seq INTEGER PRIMARY KEY AUTOINCREMENT, ID INTEGER)").arg(table)
          << QStringLiteral("INSERT INTO temp.sqlite_sequence (name, seq) VALUES ('%1', %2)")
                 .arg(table)
                 .arg(made << kLogSerialShift)
          // A changed ID (no command changes one) is noted both ways.
          << QStringLiteral("CREATE TEMP TRIGGER %1 AFTER INSERT ON main.Stocks BEGIN INSERT INTO %2 (ID) VALUES "
                            "(NEW.ID); END")
                 .arg(QLatin1String(kLogTriggers[0]), table)
          << QStringLiteral("CREATE TEMP TRIGGER %1 AFTER UPDATE ON main.Stocks BEGIN INSERT INTO %2 (ID) VALUES "
                            "(OLD.ID); INSERT INTO %2 (ID) SELECT NEW.ID WHERE NEW.ID IS NOT OLD.ID; END")
                 .arg(QLatin1String(kLogTriggers[1]), table)
          << QStringLiteral("CREATE TEMP TRIGGER %1 AFTER DELETE ON main.Stocks BEGIN INSERT INTO %2 (ID) VALUES "
                            "(OLD.ID); END")
                 .arg(QLatin1String(kLogTriggers[2]), table);
    for (const QString& sql : std::as_const(steps))
        if (!q.exec(sql)) {
            // No Stocks table, or its schema locked by another program: no log this time,
            // and no part of one.
            for (const char* t : kLogTriggers)
                q.exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.%1").arg(QLatin1String(t)));
            return {0, 0};
        }
    return counter();
}

// The IDs noted in the log after `from` up to `to`, in order, each once.
bool loggedIds(QSqlDatabase& db, qint64 from, qint64 to, QVector<qint64>* ids, QSqlError* error) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT DISTINCT ID FROM temp.%1 WHERE seq > ? AND seq <= ? ORDER BY ID")
                  .arg(QLatin1String(kLogTable)));
    q.addBindValue(from);
    q.addBindValue(to);
    if (!q.exec()) {
        if (error) *error = q.lastError();
        return false;
    }
    while (q.next()) *ids << q.value(0).toLongLong();
    return !RowsCutShort(q, error);
}

// The notes up to `to` are read: they go.
void forgetLogged(QSqlDatabase& db, qint64 to) {
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM temp.%1 WHERE seq <= ?").arg(QLatin1String(kLogTable)));
    q.addBindValue(to);
    q.exec();
}

// Where the library stands now; invalid when the database is not open or cannot be read,
// with the error in *error. Makes the connection's log when it has none. `kept`, where given,
// holds the statement that reads it once the log stands, prepared for `db` and used again.
LibraryStamp readStamp(QSqlDatabase& db, QSqlError* error = nullptr, std::optional<QSqlQuery>* kept = nullptr) {
    if (!db.isOpen()) return {};
    // Once the log stands, as at nearly every refresh, one statement reads the stamp whole.
    // Else, or where it fails, step by step below, which makes the log and tells a lock.
    static const QString kAtOnce =
        QStringLiteral("SELECT (SELECT data_version FROM pragma_data_version), (SELECT count(*) FROM temp.sqlite_master "
                       "WHERE type = 'trigger' AND tbl_name = 'Stocks' AND name IN ('%1', '%2', '%3')), (SELECT seq "
                       "FROM temp.sqlite_sequence WHERE name = '%4')")
            .arg(QLatin1String(kLogTriggers[0]), QLatin1String(kLogTriggers[1]), QLatin1String(kLogTriggers[2]),
                 QLatin1String(kLogTable));
    std::optional<QSqlQuery> own;
    std::optional<QSqlQuery>& atOnce = kept ? *kept : own;
    // A statement kept for a connection since closed, or for another, is made again: its
    // driver is gone (the pointer is cleared) or another, or it was finalized on closing and
    // fails.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!atOnce || atOnce->driver() != db.driver() || attempt == 1) {
            atOnce.emplace(db);
            atOnce->setForwardOnly(true);
            if (!atOnce->prepare(kAtOnce)) break;
        }
        if (!atOnce->exec()) {
            // Another program's lock is told at once: the step by step read would only wait
            // for it again.
            if (IsLockError(atOnce->lastError())) {
                if (error) *error = atOnce->lastError();
                atOnce->finish();
                return {};
            }
            continue;
        }
        const bool whole = atOnce->next() && atOnce->value(1).toInt() == 3 && !atOnce->value(2).isNull();
        const LibraryStamp stamp{db.connectionName() + u'|' + db.databaseName(), atOnce->value(0).toLongLong(),
                                 atOnce->value(2).toLongLong() >> kLogSerialShift, atOnce->value(2).toLongLong()};
        atOnce->finish();   // its read of the file ends here
        if (whole) return stamp;
        break;
    }
    if (atOnce) atOnce->finish();
    QSqlQuery q(db);
    // data_version moves when another connection writes the file (reading it meets another
    // program's lock).
    if (!q.exec(QStringLiteral("PRAGMA data_version")) || !q.next()) {
        if (error) *error = q.lastError();
        return {};
    }
    LibraryStamp stamp;
    stamp.dataVersion = q.value(0).toLongLong();
    std::tie(stamp.log, stamp.changes) = stockLog(db);
    // Without a log, every write of this connection counts.
    if (!stamp.log) {
        if (!q.exec(QStringLiteral("SELECT total_changes()")) || !q.next()) {
            if (error) *error = q.lastError();
            return {};
        }
        stamp.changes = q.value(0).toLongLong();
    }
    stamp.source = db.connectionName() + u'|' + db.databaseName();
    return stamp;
}
}  // namespace

QString LibraryStamp::Text() const {
    if (!IsValid()) return {};
    return source + u'|' + QString::number(dataVersion) + u'|' +
           (log ? QString::number(changes) : QStringLiteral("t") + QString::number(changes));
}

QString ChangeStamp(QSqlDatabase& db, QSqlError* error) { return readStamp(db, error).Text(); }

namespace {
// The rest of a row worked out from its cells, its text and its HighPrice: its price (the
// row's RowPrice), the figures, the date keys and whether it is worked out, pure functions
// of the row and the day.
void completeRow(StockRow& r, const QByteArray& text, const QByteArray& highPrice, const QDate& today) {
    QStringList& c = r.cells;
    const RowLines l = figureLines(text);
    auto str = [&](FigureLine n) { return DecodeText(l[n], ByteOrderMark::Kept); };
    const QString l91 = str(L91);
    const ssg::PriceQuote price = RowPrice({c[3], c[4]}, l91, str(L240), today);
    c[3] = price.price;
    c[4] = price.date;
    std::array<QString, 5> figures = figureCells(str(L126), str(L133), str(L197), str(L229), str(L354));
    if (!l91.isEmpty() && !SamePrice(price.price, l91)) {
        // A price its study was not worked out at (a quote given to a row that is kept as
        // stored): the figures that move with it are those a window on the row shows.
        QStringList lines = ssg::Parse(DecodeText(text, ByteOrderMark::Kept));
        StudyAtPrice(lines, price.price);
        const std::array<QString, 3> moved = StockPriceFigures(lines);
        figures[0] = moved[0];
        figures[1] = moved[1];
        figures[4] = moved[2];
    }
    // The price as a window on the row shows it: the figure without its blanks, and nothing
    // for a price that holds none ("abc").
    c[3] = HeldFigure(c[3]);
    for (const QString& f : figures) c << f;
    c << DateSortKey(c[2]) << DateSortKey(c[4]);
    r.workedOut = workedOut(highPrice, l[L126], l[L133], l[L141], l[L151], l[L197]);
}

// Rows read from the database in batches; each batch is completed on a worker thread while
// the next one is read, so opening a large library waits for neither step alone.
struct RowBatch {
    static constexpr int kFields = 7;   // the five listed cells, the SSG text and HighPrice
    QVector<StockRow> rows;
    QVector<QByteArray> fields;         // kFields texts a row, as stored
    QDate today;
};

// The digest of a row's kFields stored texts as read: two readings of a row give one digest
// when they read the same bytes (and, but for a chance of one in 2^64, only then).
quint64 rowDigest(const QByteArray* fields) {
    size_t h = 0x9e3779b97f4a7c15u;
    for (int c = 0; c < RowBatch::kFields; ++c)
        h = qHashBits(fields[c].constData(), size_t(fields[c].size()), h + size_t(fields[c].size()));
    return quint64(h);
}

// The batch's rows made whole from their texts, which then go.
void completeBatch(RowBatch* b) {
    for (int i = 0; i < b->rows.size(); ++i) {
        const QByteArray* f = b->fields.constData() + qsizetype(i) * RowBatch::kFields;
        StockRow& r = b->rows[i];
        r.cells.reserve(12);
        for (int c = 0; c < 5; ++c) r.cells << DecodeText(f[c], ByteOrderMark::Kept);
        completeRow(r, f[5], f[6], b->today);
        r.digest = rowDigest(f);
    }
    b->fields.clear();   // the texts are needed no longer
}

class BatchWorkers {
public:
    explicit BatchWorkers(int threads) {
        for (int i = 0; i < threads; ++i) m_pool.emplace_back([this] { work(); });
    }
    ~BatchWorkers() { finish(); }
    // Completes the batch now when there are no workers.
    void post(RowBatch* b) {
        if (m_pool.empty()) {
            completeBatch(b);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_queue.push_back(b);
        }
        m_wake.notify_one();
    }
    void finish() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_pool) t.join();
        m_pool.clear();
    }

private:
    void work() {
        for (;;) {
            RowBatch* b = nullptr;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] { return m_done || !m_queue.empty(); });
                if (m_queue.empty()) return;
                b = m_queue.front();
                m_queue.pop_front();
            }
            completeBatch(b);
        }
    }
    std::vector<std::thread> m_pool;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<RowBatch*> m_queue;
    bool m_done = false;
};
}  // namespace

namespace {
// What each row read holds: its ID, then RowBatch::kFields texts as their bytes (converted
// by the workers, StoredText's reading: SQLite's own conversion to UTF-16 would take the
// reading thread longer, and would lose what is not UTF-8; the columns hold text or NULL,
// NULL reading as the empty text). In ID order, the library's order.
const char* const kRowSelect =
    "SELECT ID, CAST(StockTicker AS BLOB), CAST(Name AS BLOB), CAST(UpdateDate AS BLOB), CAST(Price AS BLOB), "
    "CAST(PriceDate AS BLOB), CAST(SSG AS BLOB), CAST(HighPrice AS BLOB) FROM Stocks";

// The rows an executed query of kRowSelect gives, completed on worker threads while the next
// batch is read (none for a few rows); false with the query's error.
bool readRows(QSqlQuery& q, const QDate& today, bool few, QVector<StockRow>* out, QSqlError* error) {
    constexpr int kBatch = 512;
    std::vector<std::unique_ptr<RowBatch>> batches;
    {
        BatchWorkers workers(few ? 0 : qBound(0, int(std::thread::hardware_concurrency()) - 1, 3));
        bool more = true;
        while (more) {
            auto b = std::make_unique<RowBatch>();
            b->today = today;
            b->rows.reserve(kBatch);
            b->fields.reserve(kBatch * RowBatch::kFields);
            while (b->rows.size() < kBatch && (more = q.next())) {
                StockRow r;
                r.id = q.value(0).toLongLong();
                // Converted on a worker, as the rest of the row is completed there.
                for (int c = 1; c <= RowBatch::kFields; ++c) b->fields << q.value(c).toByteArray();
                b->rows.push_back(std::move(r));
            }
            if (b->rows.isEmpty()) break;
            workers.post(b.get());
            batches.push_back(std::move(b));
        }
    }   // every batch complete
    if (RowsCutShort(q, error)) return false;
    qsizetype total = 0;
    for (const auto& b : batches) total += b->rows.size();
    out->reserve(total);
    for (const auto& b : batches)
        for (StockRow& r : b->rows) out->push_back(std::move(r));
    return true;
}
}  // namespace

// ---- The check of other connections' writes ----

namespace {
// Up to this many rows, what other connections wrote is read with every row at once: that
// takes less than a frame.
constexpr qsizetype kReadAtOnce = 2000;
// Rows a step of a check reads, each step a read of its own: a writer waits for a step at most.
constexpr int kCheckStep = 1024;
// The check's connection waits for another program's lock only this long at a time, and
// looks at its stop between: whoever ends a check never waits for another program.
constexpr int kCheckLockWaitMs = 20;
// How long a step waits for another program's lock in all before the check gives up (the
// rows are then read whole at the next refresh).
constexpr int kCheckLockPatienceMs = 5000;
std::atomic<quint64> g_checkSerial{0};

// The file a check can read beside the connection: none for a database in memory.
QString checkedFile(QSqlDatabase& db) {
    const QString file = db.databaseName();
    if (file.isEmpty() || file.startsWith(u':') || file.startsWith(QLatin1String("file:"))) return {};
    return QFileInfo(file).isFile() ? file : QString();
}
}  // namespace

struct StockRowCache::Check {
    quint64 serial = 0;
    QString file;
    qint64 version = 0;                       // the library's data_version it checks up to
    QDate today;
    QVector<QPair<qint64, quint64>> kept;     // the kept rows' IDs and digests, in ID order
    std::atomic<bool> stop{false};
    // Found, read on the main thread once the thread has ended:
    QVector<StockRow> rows;                   // stored rows that differ from those kept, or came
    QVector<qint64> gone;                     // kept rows no longer stored
    bool failed = false;
    std::thread thread;

    // Every stored row read in steps on a read-only connection of its own, its digest compared
    // with that of the row kept; the rows that differ or came are made whole here.
    void run() {
        const QString name = QStringLiteral("StockCheck_") + QString::number(serial);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=") +
                                 QString::number(kCheckLockWaitMs));
            db.setDatabaseName(ReadOnlyFileName(file));
            failed = !db.open() || !compare(db);
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    // Stops the check and waits for its thread, which ends within a moment: between its
    // steps, and between its short waits for another program's lock. Once ended, ending it
    // again does nothing.
    void end() {
        stop = true;
        if (thread.joinable()) thread.join();
    }

    // Every check whose thread may still run is ended before the application is gone: a
    // thread still reading as the process ends would use Qt SQL while it is taken down.
    static void watch(const std::shared_ptr<Check>& c) {
        std::lock_guard<std::mutex> lock(watchedMutex());
        std::vector<std::weak_ptr<Check>>& all = watched();
        std::erase_if(all, [](const std::weak_ptr<Check>& w) { return w.expired(); });
        all.push_back(c);
        // The quit ends the checks under way; the application's end ends those started after it
        // (a post routine runs as the application object goes, before Qt SQL does).
        static QPointer<QCoreApplication> hooked;
        if (QCoreApplication* app = QCoreApplication::instance(); app && hooked != app) {
            hooked = app;
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, &Check::endAll);
            qAddPostRoutine(&Check::endAll);
        }
    }

private:
    static std::mutex& watchedMutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<std::weak_ptr<Check>>& watched() {
        static std::vector<std::weak_ptr<Check>> all;
        return all;
    }
    static void endAll() {
        std::vector<std::shared_ptr<Check>> running;
        {
            std::lock_guard<std::mutex> lock(watchedMutex());
            for (const std::weak_ptr<Check>& w : watched())
                if (std::shared_ptr<Check> c = w.lock()) running.push_back(std::move(c));
        }
        // What they found is dropped with them: their caches read every row at their next refresh.
        for (const std::shared_ptr<Check>& c : running) c->end();
    }

    // `attempt` (a statement on `q`) made again while it meets another program's lock, until
    // the check is stopped or has waited kCheckLockPatienceMs for the lock.
    template <class Attempt>
    bool patiently(QSqlQuery& q, Attempt attempt) {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            if (attempt()) return true;
            if (stop || !IsLockError(q.lastError()) || waited.elapsed() >= kCheckLockPatienceMs) return false;
            // SQLite tells a lock at once where waiting could deadlock: no turn without a pause.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    bool compare(QSqlDatabase& db) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        const QString select = QLatin1String(kRowSelect) + QStringLiteral(" WHERE ID > ? ORDER BY ID LIMIT ") +
                               QString::number(kCheckStep);
        // Preparing reads the schema, which meets a lock as a step does.
        if (!patiently(q, [&] { return q.prepare(select); })) return false;
        RowBatch differ;
        differ.today = today;
        qint64 after = std::numeric_limits<qint64>::min();
        qsizetype k = 0;   // the next kept row
        std::array<QByteArray, RowBatch::kFields> f;
        for (;;) {
            if (stop) return false;
            q.bindValue(0, after);
            if (!patiently(q, [&] { return q.exec(); })) return false;
            int n = 0;
            while (q.next()) {
                ++n;
                const qint64 id = q.value(0).toLongLong();
                after = id;
                for (int c = 0; c < RowBatch::kFields; ++c) f[size_t(c)] = q.value(c + 1).toByteArray();
                while (k < kept.size() && kept[k].first < id) gone << kept[k++].first;
                if (k < kept.size() && kept[k].first == id && kept[k++].second == rowDigest(f.data())) continue;
                StockRow r;
                r.id = id;
                differ.rows << r;
                for (QByteArray& field : f) differ.fields << std::move(field);
            }
            if (RowsCutShort(q)) return false;
            q.finish();   // the step's read ends: a writer may go on
            if (n < kCheckStep) break;
        }
        while (k < kept.size()) gone << kept[k++].first;
        completeBatch(&differ);
        rows = std::move(differ.rows);
        return true;
    }
};

StockRowCache::StockRowCache() : m_receiver(std::make_unique<QObject>()) {}

StockRowCache::~StockRowCache() { endCheck(); }

void StockRowCache::Invalidate() {
    endCheck();
    m_stamp = {};
}

void StockRowCache::endCheck() {
    if (m_check) {
        m_check->end();
        m_check.reset();   // a word of its end still on its way finds no check of its serial
    }
    m_ownDuringCheck.clear();
}

bool StockRowCache::checkable(QSqlDatabase& db) const {
    return m_check || (m_rows.size() > kReadAtOnce && !checkedFile(db).isEmpty());
}

bool StockRowCache::leaveToCheck(QSqlDatabase& db, qint64 version) {
    if (m_check) return true;   // one at a time: what came after it is checked next
    if (!checkable(db)) return false;
    const QString file = checkedFile(db);
    auto c = std::make_shared<Check>();
    c->serial = ++g_checkSerial;
    c->file = file;
    c->version = version;
    c->today = m_day;
    c->kept.reserve(m_rows.size());
    for (const StockRow& r : std::as_const(m_rows)) c->kept.push_back({r.id, r.digest});
    QObject* receiver = m_receiver.get();   // lives on while the thread does
    const quint64 serial = c->serial;
    Check* raw = c.get();
    m_check = c;
    Check::watch(c);
    c->thread = std::thread([this, raw, receiver, serial] {
        raw->run();
        // Told on the main thread; a cache gone or a check ended meanwhile takes nothing.
        QMetaObject::invokeMethod(
            receiver,
            [this, serial] {
                if (m_check && m_check->serial == serial) takeCheck();
            },
            Qt::QueuedConnection);
    });
    return true;
}

void StockRowCache::ownWritesDuringCheck(const QVector<qint64>& ids) {
    if (m_check) m_ownDuringCheck.unite(QSet<qint64>(ids.cbegin(), ids.cend()));
}

void StockRowCache::takeCheck() {
    const std::shared_ptr<Check> c = std::move(m_check);
    c->end();   // it has told its end: it is ending (or the quit ended it already)
    const QSet<qint64> own = std::exchange(m_ownDuringCheck, {});
    if (c->failed) {
        // Read whole at the next refresh (another program's lock, a file it cannot read).
        m_stamp = {};
    } else {
        // The rows this connection wrote meanwhile are kept as it wrote them: the check may
        // have read them before.
        QVector<qint64> ids;
        QVector<StockRow> read;
        for (qint64 id : std::as_const(c->gone))
            if (!own.contains(id)) ids << id;
        for (StockRow& r : c->rows)
            if (!own.contains(r.id)) {
                ids << r.id;
                read << std::move(r);
            }
        if (!ids.isEmpty()) {
            takeRows(ids, std::move(read));
            ++m_generation;
        }
        m_seen = c->version;
    }
    if (Changed) Changed();
}

bool StockRowCache::Refresh(QSqlDatabase& db, QSqlError* error) {
    QSqlError unread;
    const LibraryStamp now = readStamp(db, &unread, &m_stampQuery);
    if (unread.isValid()) {   // locked: the rows could not be read either
        if (error) *error = unread;
        return false;
    }
    // Rows are worked out for the day they are read on (a price dated tomorrow is none).
    const QDate today = Today();
    const bool othersWrote = now.dataVersion != m_seen;
    if (now.IsValid() && now == m_stamp && today == m_day && (!othersWrote || m_check)) return true;
    // Only the rows this connection wrote since, as its log names them, when nothing else
    // can have changed, or what other connections wrote is left to a check: the same file
    // through the same connection and log, the same day. Where it wrote most of the rows (a
    // deletion of all of them, say), reading every row costs less than picking them out.
    const bool sameLibrary = m_stamp.IsValid() && now.log && now.log == m_stamp.log && now.source == m_stamp.source &&
                             today == m_day;
    const bool changedOnly = sameLibrary && (!othersWrote || checkable(db)) &&
                             now.changes - m_stamp.changes <= m_rows.size() / 2 + 64;
    // Read in a transaction of its own: what a command's transaction still open has written
    // may be rolled back, its notes in the log with it, so rows read within one are not kept
    // as current.
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const bool own = q.exec(QStringLiteral("BEGIN"));
    QVector<qint64> ids;
    QVector<StockRow> rows;
    QSqlError failed;
    bool read = false;
    if (!changedOnly) {
        read = q.exec(QLatin1String(kRowSelect) + QStringLiteral(" ORDER BY ID"));
        if (!read) failed = q.lastError();
        read = read && readRows(q, today, false, &rows, &failed);
    } else if (loggedIds(db, m_stamp.changes, now.changes, &ids, &failed)) {
        q.prepare(QLatin1String(kRowSelect) + QStringLiteral(" WHERE ID IN (SELECT ID FROM temp.%1 WHERE seq > ? "
                                                             "AND seq <= ?) ORDER BY ID")
                                                  .arg(QLatin1String(kLogTable)));
        q.addBindValue(m_stamp.changes);
        q.addBindValue(now.changes);
        read = q.exec();
        if (!read) failed = q.lastError();
        read = read && readRows(q, m_day, ids.size() < 512, &rows, &failed);
    }
    q.finish();
    if (own) {
        if (read && !q.exec(QStringLiteral("COMMIT"))) {
            failed = q.lastError();
            read = false;
        }
        if (!read) q.exec(QStringLiteral("ROLLBACK"));
    }
    // A read that fails half way leaves the rows kept so far.
    if (!read) {
        if (error) *error = failed;
        return false;
    }
    if (changedOnly) {
        takeRows(ids, std::move(rows));
        ownWritesDuringCheck(ids);
    } else {
        endCheck();   // every row read now: what it would find is here
        m_rows = std::move(rows);
        indexRows();
        ++m_generation;
        m_seen = now.dataVersion;
    }
    m_day = today;
    m_stamp = own ? now : LibraryStamp();
    if (own && now.log) forgetLogged(db, now.changes);
    // What other connections wrote, looked for once this connection's own writes are kept.
    if (own && changedOnly && othersWrote && !leaveToCheck(db, now.dataVersion)) m_stamp = {};
    return true;
}

void StockRowCache::takeRows(const QVector<qint64>& ids, QVector<StockRow>&& read) {
    // Rows rewritten where they stand, as after nearly every change.
    if (read.size() == ids.size() &&
        std::all_of(read.cbegin(), read.cend(), [this](const StockRow& r) { return m_byId.contains(r.id); })) {
        for (StockRow& r : read) m_rows[m_byId.value(r.id)] = std::move(r);
        return;
    }
    // Rows added or gone: the kept rows and those read, merged in ID order.
    const QSet<qint64> changed(ids.cbegin(), ids.cend());
    QVector<StockRow> rows;
    rows.reserve(m_rows.size() + read.size());
    qsizetype j = 0;
    for (StockRow& r : m_rows) {
        while (j < read.size() && read[j].id < r.id) rows.push_back(std::move(read[j++]));
        if (!changed.contains(r.id)) rows.push_back(std::move(r));
    }
    while (j < read.size()) rows.push_back(std::move(read[j++]));
    m_rows = std::move(rows);
    indexRows();
}

void StockRowCache::indexRows() {
    m_byId.clear();
    m_byId.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i) m_byId.insert(m_rows[i].id, i);
}

StockRowCache::Rewritten StockRowCache::Rewritten::Figures(qint64 id, const std::array<QString, 5>& figures,
                                                           bool workedOut) {
    Rewritten r{id, {}, workedOut};
    for (int c = 0; c < 5; ++c) r.cells.push_back({5 + c, figures[size_t(c)]});
    return r;
}

void StockRowCache::TakeRewritten(QSqlDatabase& db, const QString& stampBefore, const QVector<Rewritten>& rows) {
    if (!m_stamp.IsValid() || m_stamp.Text() != stampBefore) return;   // not current: read again anyway
    const LibraryStamp now = readStamp(db, nullptr, &m_stampQuery);
    // Another connection's writes meanwhile are read at the next refresh: all of them in a
    // small library, by a check in a large one.
    if (!now.IsValid() || now.source != m_stamp.source || now.log != m_stamp.log ||
        (now.dataVersion != m_stamp.dataVersion && !checkable(db))) {
        Invalidate();
        return;
    }
    // With a log, only when these rows are all that was written since: else the next
    // Refresh reads what was.
    QVector<qint64> given;
    given.reserve(rows.size());
    for (const Rewritten& w : rows) given << w.id;
    if (now.log) {
        QVector<qint64> written;
        if (!loggedIds(db, m_stamp.changes, now.changes, &written, nullptr)) return;
        const QSet<qint64> taken(given.cbegin(), given.cend());
        if (std::any_of(written.cbegin(), written.cend(), [&taken](qint64 id) { return !taken.contains(id); })) return;
    }
    for (const Rewritten& w : rows) {
        const int i = IndexOf(w.id);
        if (i < 0) continue;
        StockRow& r = m_rows[i];
        for (const auto& [column, text] : w.cells) r.cells[column] = text;
        if (w.workedOut) r.workedOut = *w.workedOut;
    }
    ownWritesDuringCheck(given);
    m_stamp = now;
    if (now.log) forgetLogged(db, now.changes);
}

QVector<QPair<qint64, quint64>> StockRowCache::RowsNotWorkedOut() const {
    QVector<QPair<qint64, quint64>> out;
    for (const StockRow& r : m_rows)
        if (!r.workedOut) out.push_back({r.id, r.digest});
    return out;
}

// ---- Colours and comparison ----

QColor ArbDateColor(const QString& date, const QDate& today) {
    const QDate d = ParseDate(date);
    if (!d.isValid() || d.daysTo(today) > 120) return QColor(0xFF, 0x00, 0x00);
    return QColor(0x00, 0x00, 0x00);
}

QColor UpDownColor(double v) {
    if (v <= 0.5) return QColor(0xFF, 0x00, 0x00);
    if (v < 2) return QColor(0x00, 0x00, 0xFF);
    return QColor(0x00, 0x99, 0x00);
}

QColor ReturnColor(double v) {
    if (v >= 15) return QColor(0x00, 0x99, 0x00);
    if (v < 10) return QColor(0xFF, 0x00, 0x00);
    return {};
}

int CompareNumbers(const QString& a, const QString& b) {
    const double x = Val(a), y = Val(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace library

#include "library/LibraryQuery.h"

#include "analysis/SSGData.h"
#include "framework/Values.h"

#include <QSet>
#include <QSqlQuery>
#include <QStringView>

#include <thread>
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

bool SearchFilter::Matches(const QString& ticker, bool tickerNull, const QString& upperName, bool nameNull) const {
    if (!tickerNull && ticker.startsWith(upper)) return true;
    return !nameNull && upperName.contains(upper);
}

// ---- Stock rows ----

QString DateSortKey(const QString& mdy) {
    const QStringList f = mdy.split(u'/');
    auto pad = [](const QString& s) { return s.size() == 1 ? u'0' + s : s; };
    return f.value(2) + u'-' + pad(f.value(0)) + u'-' + pad(f.value(1));
}

namespace {
// Lines 126, 133, 197, 229 and 354 of a text, found by walking its lines with the
// document's own separator rule; nothing else of the text is converted or copied.
constexpr std::array<int, 5> kFigureLines{126, 133, 197, 229, 354};

std::array<QString, 5> figureLines(const QByteArray& text) {
    std::array<QString, 5> out;
    // The rule looks at the first 538 characters only: convert just those (and one more,
    // for a CR+LF that starts at the last of them).
    qsizetype bytes = 0;
    for (int chars = 0; bytes < text.size(); ++bytes) {
        if ((uchar(text[bytes]) & 0xC0) != 0x80 && ++chars > ssg::kUpperBound + 1) break;
    }
    QByteArray sep;
    switch (ssg::DetectSeparator(QString::fromUtf8(text.constData(), bytes))) {
    case ssg::Separator::CRLF: sep = "\r\n"; break;
    case ssg::Separator::LF: sep = "\n"; break;
    case ssg::Separator::CR: sep = "\r"; break;
    }
    qsizetype pos = 0;
    int line = 1;
    size_t want = 0;
    while (want < kFigureLines.size() && pos <= text.size()) {
        qsizetype end = text.indexOf(sep, pos);
        if (end < 0) end = text.size();
        if (line == kFigureLines[want]) out[want++] = QString::fromUtf8(text.constData() + pos, end - pos);
        if (end >= text.size()) break;
        pos = end + sep.size();
        ++line;
    }
    return out;
}

QString percentUnlessZero(const QString& line) {
    if (line.isEmpty()) return {};
    const double v = Val(line);
    return v == 0 ? QString() : Format(v, QStringLiteral("-#.0%"));
}
}  // namespace

std::array<QString, 5> StockFigures(const QString& ssgText) { return StockFigures(ssgText.toUtf8()); }

std::array<QString, 5> StockFigures(const QByteArray& ssgUtf8) {
    const std::array<QString, 5> l = figureLines(ssgUtf8);   // 126, 133, 197, 229, 354
    std::array<QString, 5> out;
    out[0] = l[1];
    if (!l[2].isEmpty()) out[1] = Format(Val(l[2]), QStringLiteral("-#.0"));
    out[2] = percentUnlessZero(l[0]);
    out[3] = percentUnlessZero(l[3]);
    out[4] = percentUnlessZero(l[4]);
    return out;
}

QString ChangeStamp(QSqlDatabase& db) {
    if (!db.isOpen()) return {};
    QSqlQuery q(db);
    QString stamp = db.connectionName() + u'|' + db.databaseName();
    // total_changes() counts this connection's writes; data_version moves when another
    // connection writes the file.
    if (q.exec(QStringLiteral("SELECT total_changes()")) && q.next()) stamp += u'|' + q.value(0).toString();
    if (q.exec(QStringLiteral("PRAGMA data_version")) && q.next()) stamp += u'|' + q.value(0).toString();
    return stamp;
}

namespace {
// The rest of a batch of rows, worked out on a few threads: the figures from each text,
// the date keys and the search forms, all pure functions of the row, so opening a large
// library does not wait for one core to read every text.
void completeRows(StockRow* rows, const QVector<QByteArray>& texts) {
    const int n = texts.size();
    auto complete = [rows, &texts](int from, int to) {
        for (int i = from; i < to; ++i) {
            StockRow& r = rows[i];
            QStringList& c = r.cells;
            for (const QString& f : StockFigures(texts[i])) c << f;
            c << DateSortKey(c[2]) << DateSortKey(c[4]);
            r.upperTicker = c[0].toUpper();
            r.upperName = c[1].toUpper();
        }
    };
    const int threads = qBound(1, int(std::thread::hardware_concurrency()), 4);
    if (n < 64 || threads == 1) {
        complete(0, n);
        return;
    }
    std::vector<std::thread> pool;
    const int step = (n + threads - 1) / threads;
    for (int t = 0; t < threads; ++t) pool.emplace_back(complete, t * step, qMin(n, (t + 1) * step));
    for (std::thread& th : pool) th.join();
}
}  // namespace

bool StockRowCache::Refresh(QSqlDatabase& db, QSqlError* error) {
    const QString stamp = ChangeStamp(db);
    if (!stamp.isEmpty() && stamp == m_stamp) return true;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT ID, StockTicker, Name, UpdateDate, Price, PriceDate, CAST(SSG AS BLOB) FROM Stocks"))) {
        if (error) *error = q.lastError();
        return false;
    }
    // Read into new rows: a read that fails half way leaves the rows kept so far.
    QVector<StockRow> rows;
    QHash<qint64, int> byId;
    // In batches, so only a batch of texts is held at a time.
    constexpr int kBatch = 1024;
    QVector<QByteArray> texts;
    bool more = true;
    while (more) {
        const int first = rows.size();
        texts.clear();
        while (texts.size() < kBatch && (more = q.next())) {
            StockRow r;
            r.id = q.value(0).toLongLong();
            const QVariant ticker = q.value(1), name = q.value(2);
            r.tickerNull = ticker.isNull();
            r.nameNull = name.isNull();
            r.cells.reserve(12);
            r.cells << ticker.toString() << name.toString() << q.value(3).toString() << q.value(4).toString()
                    << q.value(5).toString();
            texts << q.value(6).toByteArray();
            byId.insert(r.id, rows.size());
            rows.push_back(std::move(r));
        }
        completeRows(rows.data() + first, texts);
    }
    if (q.lastError().isValid()) {
        if (error) *error = q.lastError();
        return false;
    }
    m_rows = std::move(rows);
    m_byId = std::move(byId);
    m_stamp = ChangeStamp(db);
    return true;
}

// ---- Colours and comparison ----

QColor ArbDateColor(const QString& mdy, const QDate& today) {
    const QStringList f = mdy.split(u'/');
    const QDate d(ValInt(f.value(2)), ValInt(f.value(0)), ValInt(f.value(1)));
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

#pragma once
// One free-data fetch of the library window: the stock it is for, where the new stock
// goes, and the lines its page answers have written so far. Each answer carries the fetch
// it was asked for, so an answer that comes late never writes into another stock's lines.

#include "analysis/SSGData.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

struct FreeDataFetch {
    QString ticker;
    QString target;       // side-list tag the new stock joins ("" for the library only)
    QString targetName;   // its name as the side list showed it
    QStringList lines;    // SSG lines 0..538 being assembled
    QStringList cash;     // cash from operations, 1 (newest) to 5
    QStringList pages;    // the pages the fetch reads, chained ones included, in order
    QStringList read;     // those that gave it something
    QString quoteRefused; // why the quote was not taken, told with the fetch's end
    QString quoteWithoutRange;   // the quote came without its 52-week range, said with the fetch's end
    QString quoteNotAsked;       // why no quote was asked for, said with the fetch's end
    // Whether any page has given a line beyond the ticker and the data source.
    bool HasData() const;
    // The pages that gave nothing by the time the fetch is stored: failed, empty, or still
    // on their way.
    QStringList Unread() const;
    // What the stored lines hold and what they lack, each as "the book values; the ...".
    QString Held(bool held) const;
};

namespace library {

// The lines 1..537 of an SSG line array, each ended by CR+LF.
QString JoinSSGLines(const QStringList& lines);
// The ID of the first stored stock of this ticker (letter case ignored) into *id, 0 when
// there is none; false with the error when the library cannot be read.
bool StoredStockID(QSqlDatabase& db, const QString& ticker, qint64* id, QSqlError* err);

}  // namespace library

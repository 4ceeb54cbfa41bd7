#include "ColumnFit.h"

#include <algorithm>

namespace columnfit {

namespace {
// Takes `amount` from the columns in proportion to what each can give; returns what is left
// to take when all of it is not enough.
int takeFrom(QVector<Column>& columns, const QVector<int>& give, int amount) {
    qint64 total = 0;
    for (int g : give) total += std::max(0, g);
    if (amount <= 0 || total <= 0) return std::max(0, amount);
    QVector<int> taken(give.size(), 0);
    int left = amount;
    for (int c = 0; c < give.size(); ++c) {
        taken[c] = total <= amount ? std::max(0, give[c]) : int(qint64(amount) * std::max(0, give[c]) / total);
        left -= taken[c];
    }
    // The pixels the shares rounded away, one each from the first columns that have them.
    for (int c = 0; c < give.size() && left > 0; ++c)
        if (taken[c] < give[c]) ++taken[c], --left;
    for (int c = 0; c < give.size(); ++c) columns[c].width -= taken[c];
    return std::max(0, left);
}
}  // namespace

int Spread(QVector<Column>& columns, int room) {
    qint64 total = 0;
    for (const Column& c : columns) total += std::max(0, c.width);
    int more = room >= 0 ? int(std::max<qint64>(0, total - room)) : 0;
    for (Column& c : columns)
        if (c.width > 0 && c.whole && c.need > c.width) more += c.need - c.width, c.width = c.need;
    const auto above = [&](bool whole, bool toComfort) {
        QVector<int> give(columns.size(), 0);
        for (int i = 0; i < columns.size(); ++i) {
            const Column& c = columns[i];
            if (c.width > 0 && c.whole == whole) give[i] = c.width - (toComfort ? std::max(c.need, c.comfort) : c.need);
        }
        return give;
    };
    more = takeFrom(columns, above(true, true), more);
    more = takeFrom(columns, above(false, false), more);
    return takeFrom(columns, above(true, false), more);
}

}  // namespace columnfit

#pragma once
// What a page reader may write, whatever the page holds: figures (numbers, or "NA" for a
// period not reported) in figure places, dates where dates go, and text only where a name
// or a caption goes. Shared by the reader tests and the readers' fuzz target.

#include "framework/Values.h"
#include "online/PageText.h"
#include "online/Readers.h"

#include <QDate>
#include <QRegularExpression>
#include <QString>

namespace pagecheck {

inline bool isDate(const QString& t) {
    static const QRegularExpression re(QStringLiteral("^\\d{1,2}/\\d{1,2}/\\d{4}$"));
    return re.match(t).hasMatch();
}

inline bool lineFits(int line, const QString& t) {
    static const QRegularExpression year(QStringLiteral("^\\d{4}$")), month(QStringLiteral("^\\d{1,2}$"));
    if (line == 94) return year.match(t).hasMatch();
    if (line == 232) return month.match(t).hasMatch();
    if (line == 240 || line == 255) return isDate(t);
    return online::page::IsFigure(t);
}

// The first write that does not fit its place, described; empty when every one fits.
inline QString misfit(const online::PageResult& r) {
    for (const auto& [line, text] : r.lines)
        if (!lineFits(line, text)) return QStringLiteral("line %1: '%2'").arg(line).arg(text);
    for (const auto& c : r.annual)
        if (!online::page::IsFigure(c.text)) return QStringLiteral("annual %1,%2: '%3'").arg(c.row).arg(c.column).arg(c.text);
    for (const auto& c : r.quarterly)
        if (!online::page::IsFigure(c.text))
            return QStringLiteral("quarterly %1,%2: '%3'").arg(c.row).arg(c.column).arg(c.text);
    for (const auto& [name, text] : r.fields) {
        if (name == QLatin1String("efCompanyName") || name == QLatin1String("stACEestimate")) continue;
        const bool fits = name == QLatin1String("efFiscalYear") || name == QLatin1String("efQtrEnds")
                              ? isDate(text)
                              : online::page::IsNumber(text);
        if (!fits) return QStringLiteral("%1: '%2'").arg(name, text);
    }
    return {};
}

inline QString misfit(const online::CompanyPage& p) {
    if (p.shares && !online::page::IsNumber(*p.shares)) return QStringLiteral("shares: '%1'").arg(*p.shares);
    if (p.capitalisation && !online::page::IsNumber(*p.capitalisation))
        return QStringLiteral("capitalisation: '%1'").arg(*p.capitalisation);
    if (p.exchange < -1 || p.exchange > 2) return QStringLiteral("exchange %1").arg(p.exchange);
    return {};
}

// A quote is a price and a day of the calendar, with a range of two numbers or none.
inline QString misfit(const online::Quote& q) {
    if (!online::page::IsNumber(q.price)) return QStringLiteral("price: '%1'").arg(q.price);
    // A range is two figures, neither of them 0 (a service's mark for none), or nothing.
    const bool range = online::page::IsNumber(q.low) && online::page::IsNumber(q.high) && Val(q.low) != 0 &&
                       Val(q.high) != 0;
    if (!range && !(q.low.isEmpty() && q.high.isEmpty())) return QStringLiteral("range: '%1' '%2'").arg(q.low, q.high);
    if (!QDate::fromString(q.date, QStringLiteral("MM/dd/yyyy")).isValid())
        return QStringLiteral("date: '%1'").arg(q.date);
    return {};
}

}  // namespace pagecheck

/*
 * Turns the answers of data, quote and web page services into figures the program can store. The
 * page readers share one path: find a marker, cut a fixed stretch behind it, turn tags into "*" or
 * "%" separators, and pick cells by number. Cells that pass the number checks are added to a
 * PageResult as numbered lines, named fields or grid cells, while rejected ones are left out, so
 * the caller keeps what it had. Quotes go from ReadCSVLines through ReadQuoteFields into a
 * QuoteReading, which carries the reason when no quote is taken. SSG replies are classified first
 * and only then split into lines.
 */
#include "online/Readers.h"

#include "analysis/SSGData.h"
#include "framework/Letters.h"
#include "framework/Values.h"
#include "online/PageText.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>

namespace online {

using namespace page;

namespace {

const QString kStar = QStringLiteral("*");

// Billions to millions where the unit says so; a text that is no number, or a figure no
// line can hold, stays as it is (and so is no figure either).
QString millions(QString text) {
    // "1.5 Bil" leaves "1.5 ", which IsNumber accepts because it ignores blanks, and the result is
    // the figure 1500. Without "Bil" the text only loses "Mil", so "950 Mil" and a bare "950" both
    // mean 950 millions.
    if (!Has(text, QStringLiteral("Bil"))) return Remove(text, QStringLiteral("Mil"));
    const QString billions = Remove(text, QStringLiteral("Bil"));
    if (!IsNumber(billions)) return text;
    return FigureText(Val(billions) * 1000).value_or(text);
}

// A month from 1 to 12 written as digits, or 0.
int monthOf(const QString& text) {
    const QString t = text.trimmed();
    // Two digits at most, so toInt cannot overflow. "09" gives 9, while "0", "13" and "9a" give 0,
    // which the callers take as no month.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,2}$"));
    if (!digits.match(t).hasMatch()) return 0;
    const int m = t.toInt();
    return m >= 1 && m <= 12 ? m : 0;
}

// Table cells of the quarterly results page: the rows after the first heading cell,
// cut into "*"-separated cells, the four quarter rows joined.
QString quarterCells(QString t, bool dropDollar) {
    // The first-cell tag and the quarter labels must go before "</td>" is removed in general. The
    // labels are matched together with their "</td>", and would otherwise stay behind as text
    // inside the cells.
    t = Remove(t, QStringLiteral("<td class=\"first\">"));
    for (const char* q : {"1st Qtr</td>", "2nd Qtr</td>", "3rd Qtr</td>", "4th Qtr</td>"}) t = Remove(t, QLatin1String(q));
    t = Replace(t, QStringLiteral("<td>"), kStar);
    t = Remove(t, QStringLiteral("</td>"));
    t = Replace(t, QStringLiteral("<tr>"), QStringLiteral("%"));
    t = Remove(t, QStringLiteral("</tr>"));
    // This runs before Squeeze, so a star goes only when it directly follows the row mark. A star
    // with a blank or line break in between survives and later separates this row from the one
    // joined before it.
    t = Replace(t, QStringLiteral("%*"), QStringLiteral("%"));
    t = Squeeze(t);
    t.remove(QLatin1Char(','));
    if (dropDollar) t.remove(QLatin1Char('$'));
    const QString pct = QStringLiteral("%");
    // Field 1 is whatever stood before the first row mark, so the four quarter rows are fields 2
    // to 5. They are joined with nothing in between: only a star at the front of a row keeps its
    // first cell apart from the previous row's last one.
    return Field(t, pct, 2) + Field(t, pct, 3) + Field(t, pct, 4) + Field(t, pct, 5);
}

// The table that follows a marker: `skip` characters on, `span` characters long, from its
// first heading cell on.
QString tableAfter(const QString& pageText, int markerPos, int skip, int span, bool dropDollar) {
    const QString a = Take(pageText, markerPos + skip, span);
    // The table body starts behind the first "</th>", which is five characters long. Without one
    // the result is empty, and QuarterList then yields empty positions that the number checks
    // downstream reject.
    const int th = Find(a, QStringLiteral("</th>"));
    if (th == 0) return {};
    return quarterCells(Take(a, th + 5, 2500), dropDollar);
}

}

// Positions 1..12 (index 0 unused): position p is year column (p-1)/4 + 1, quarter
// row 4 - (p-1)%4, newest first. The year columns' cells of a quarter row are fields
// firstField - 3i, +1, +2 of the joined rows. A cell the table does not have stays empty.
QStringList QuarterList(const QString& joined, int firstField) {
    QStringList list(13);
    // Each step of i goes back one quarter row, which is three fields. With firstField 11,
    // positions 1, 5 and 9 are fields 11, 12 and 13 of the last row, and position 4 is field 2 in
    // the first row.
    for (int i = 0; i <= 3; ++i) {
        // The table's last cell runs on into whatever markup follows it.
        list[i + 1] = Before(Field(joined, kStar, firstField - 3 * i), QStringLiteral("<"));
        list[i + 5] = Before(Field(joined, kStar, firstField + 1 - 3 * i), QStringLiteral("<"));
        list[i + 9] = Before(Field(joined, kStar, firstField + 2 - 3 * i), QStringLiteral("<"));
    }
    return list;
}

// Counts "NA" among the three newest positions only, so the result is at most 3.
// ReadFinancialResults relies on that limit: it reads eight positions from n + 1, at most position
// 11, and the rest up to position 12, all inside the 13 entries.
int UnreportedQuarters(const QStringList& list) {
    int n = 0;
    for (int p = 1; p <= 3 && p < list.size(); ++p)
        if (Has(list[p], QStringLiteral("NA"))) ++n;
    return n;
}

std::optional<QString> PageResult::Field(const QString& name) const {
    // Searched from the back, so when a reader added the same name twice the later value counts.
    // An absent name gives nullopt, which differs from a field that is present but empty.
    for (auto it = fields.crbegin(); it != fields.crend(); ++it)
        if (it->first == name) return it->second;
    return std::nullopt;
}

namespace {
std::optional<QString> cellIn(const QVector<CellWrite>& cells, int row, int column) {
    // As with named fields, the last write to a grid cell wins.
    for (auto it = cells.crbegin(); it != cells.crend(); ++it)
        if (it->row == row && it->column == column) return it->text;
    return std::nullopt;
}
}

std::optional<QString> PageResult::Annual(int row, int column) const { return cellIn(annual, row, column); }
std::optional<QString> PageResult::Quarterly(int row, int column) const { return cellIn(quarterly, row, column); }

std::optional<QString> PageResult::Line(int n) const {
    for (auto it = lines.crbegin(); it != lines.crend(); ++it)
        if (it->first == n) return it->second;
    return std::nullopt;
}

// ---- SSG data services ----

bool HasDataSetShape(const QStringList& fields, qint64 length, const QString& ticker) {
    if (length > kDataSetMaxBytes) return false;
    // Line 537 ends with its line end: an answer cut inside its last line (a connection
    // closed early, with no length to tell) is not whole.
    if (fields.size() <= ssg::kLineCount) return false;
    // One line more than kLineCount is tolerated. Splitting an answer of exactly kLineCount ended
    // lines gives kLineCount + 1 fields with an empty last one, which is not counted as a line
    // here.
    qsizetype lines = fields.size();
    if (lines > 0 && fields.last().isEmpty()) --lines;   // the line end after the last line
    if (lines != ssg::kLineCount && lines != ssg::kLineCount + 1) return false;
    const QString named = fields[236].trimmed();
    return !named.isEmpty() && (ticker.isNull() || named.compare(ticker.trimmed(), Qt::CaseInsensitive) == 0);
}

// Explains a reply that looks like SSG data but was not accepted, or returns an empty text when
// there is nothing specific to say. It splits by the separator the content itself uses, whereas
// ClassifySSGReply accepts only "\r\n".
QString DataSetRefusal(const QString& content, const QString& ticker) {
    if (content.size() > kDataSetMaxBytes || Has(content, QStringLiteral("<html")) || Has(content, QStringLiteral("<body")))
        return {};
    const QStringList fields = content.split(ssg::SeparatorOf(content));
    // value() gives an empty text when there are fewer than 237 fields, so a short answer ends at
    // the next line instead of being indexed out of range.
    const QString named = fields.value(236).trimmed();
    if (named.isEmpty()) return {};
    const bool asked = named.compare(ticker.trimmed(), Qt::CaseInsensitive) == 0;
    // The null ticker checks the shape alone. The message about another stock's data is therefore
    // given only for an answer that is otherwise a complete data set.
    if (!asked && HasDataSetShape(fields, content.size(), QString()))
        return QStringLiteral("The SSG data received for ") + ticker + QStringLiteral(" is that of ") + named +
               QStringLiteral(". It was not stored.");
    // Its own ticker in line 237, but not all of its lines, the last one ended: the answer
    // broke off on its way.
    if (asked && fields.size() <= ssg::kLineCount)
        return QStringLiteral("The SSG data received for ") + ticker +
               QStringLiteral(" was cut short. It was not stored.");
    return {};
}

SSGReply ClassifySSGReply(const QString& content, const QString& ticker) {
    const bool webPage = Has(content, QStringLiteral("<html")) || Has(content, QStringLiteral("<body"));
    // The data set is tested before the phrases, so a complete one whose own text happens to
    // contain "not found" is still accepted. A web page is kept out of this branch whatever its
    // line count.
    if (!webPage && content.size() <= kDataSetMaxBytes &&
        HasDataSetShape(content.split(QStringLiteral("\r\n")), content.size(), ticker))
        return SSGReply::DataSet;
    if (Has(content, QStringLiteral("Email Not In Database"))) return SSGReply::EmailNotFound;
    if (Has(content, QStringLiteral("Password Does Not Match"))) return SSGReply::PasswordMismatch;
    static const QRegularExpression refusal(QStringLiteral("You are not a \\S+ subscriber"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (refusal.match(content).hasMatch()) return SSGReply::NotSubscriber;
    // The broadest phrase is tried last, so a reply that also holds one of the login phrases is
    // reported as a login problem rather than a missing ticker.
    if (Has(content, QStringLiteral("not found"))) return SSGReply::TickerNotFound;
    return SSGReply::Unreadable;
}

QString SSGReplyMessage(SSGReply kind, const QString& ticker, const QString& content) {
    const QString check = EndOfLine() + QStringLiteral("Check preferences settings");
    switch (kind) {
    case SSGReply::EmailNotFound: return QStringLiteral("Better Investing Username not found") + check;
    case SSGReply::PasswordMismatch: return QStringLiteral("Better Investing password does not match username") + check;
    case SSGReply::NotSubscriber: return QStringLiteral("StockCentral username or password is not valid") + check;
    case SSGReply::TickerNotFound: return QStringLiteral("Ticker Symbol ") + ticker + QStringLiteral(" Not Found");
    case SSGReply::Unreadable:
        // An unreadable reply first gets the chance of an exact reason, wrong stock or cut short;
        // the general sentence is used only when DataSetRefusal has none.
        if (const QString refused = DataSetRefusal(content, ticker); !refused.isEmpty()) return refused;
        return QStringLiteral("No SSG data was received for ") + ticker + QStringLiteral(".");
    case SSGReply::DataSet: break;
    }
    return {};
}

// Steps over kLineCount separators and keeps the text up to and including the last of them. This
// drops the additional line that HasDataSetShape tolerates. With too few separators the result is
// empty, not a partial data set.
QString DataSetText(const QString& content, const QString& sep) {
    qsizetype end = 0;
    for (int i = 1; i <= ssg::kLineCount; ++i) {
        const qsizetype at = content.indexOf(sep, end);
        if (at < 0) return {};
        end = at + sep.size();
    }
    return content.left(end);
}

QStringList SSGReplyLines(const QString& content) {
    QStringList lines = ssg::EmptyLines();
    const QStringList fields = DataSetText(content, QStringLiteral("\r\n")).split(QStringLiteral("\r\n"));
    // fields counts from 0 and lines from 1. An empty field keeps the entry EmptyLines provided,
    // and the empty piece behind the final line end is never reached because i stops at
    // kLineCount. An incomplete answer splits into one empty field and so changes nothing.
    for (int i = 1; i <= ssg::kLineCount && i <= fields.size(); ++i)
        if (!fields[i - 1].isEmpty()) lines[i] = fields[i - 1];
    return lines;
}

// ---- Company page ----

CompanyPage ReadCompanyPage(const QString& pg, bool freeData) {
    CompanyPage r;
    if (int p = Find(pg, QStringLiteral("Company Website:"))) {
        const QString a = Take(pg, p + 40, 70);
        // The address is cut at a slash followed by a quotation mark, so the closing slash goes
        // along with the rest of the tag.
        if (int h = Find(a, QStringLiteral("http:"))) r.website = Before(Take(a, h, 70), QStringLiteral("/\""));
    }
    if (int p = Find(pg, QStringLiteral("class=companySummary"))) {
        QString d = Before(TakeLetters(pg, p + 22, 1700), QStringLiteral("<div"));
        d = Remove(d, QStringLiteral("</div>"));
        d.remove(QLatin1Char('\r'));
        d.remove(QLatin1Char('\n'));
        d.replace(QStringLiteral("''"), QStringLiteral("'"));
        // A page with the marker but no text after it says nothing about the company.
        if (!d.trimmed().isEmpty()) {
            r.description = d;
            r.helpTag = d;
            // More than 600 letters: the first 600, to their last sentence.
            if (const qsizetype end = LettersEnd(d, 600); end < d.size()) {
                const QString cut = d.left(end);
                // With at least three full stops in the first 600 letters, the description ends at
                // the last of them while the help tag keeps the whole cut. With fewer, both keep
                // the uncut text, since ending at a stop could leave very little.
                if (cut.count(QLatin1Char('.')) >= 3) {
                    r.description = cut.left(cut.lastIndexOf(QLatin1Char('.')) + 1);
                    r.helpTag = cut;
                }
            }
        }
    }
    // The exchange, share count and capitalisation below are read only for the free data;
    // otherwise they keep their initial state.
    if (!freeData) return r;
    if (int p = Find(pg, QStringLiteral("Exchange"))) {
        // Ten characters are just enough for the longest name with its end tag, "NASDAQ</b>". The
        // result is the index in names: 0, 1 or 2. Another name leaves the exchange as it was.
        const QString e = Before(Take(pg, p + 14, 10), QStringLiteral("</b>"));
        const char* names[] = {"NYSE", "AMEX", "NASDAQ"};
        for (int i = 0; i < 3; ++i)
            if (e.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0) r.exchange = i;
    }
    if (int p = Find(pg, QStringLiteral("Outstanding"))) {
        // The marker and its tags take 20 of the 40 characters, leaving 20 for the value and what
        // follows. "512.3 Mil" becomes 512.3; a value that is still no number after losing " Mil"
        // is not stored.
        QString a = Remove(Take(pg, p, 40), QStringLiteral("Outstanding</td><td>"));
        a = Replace(a, QStringLiteral("</td></tr>"), kStar);
        const QString s = Remove(Before(a, kStar), QStringLiteral(" Mil"));
        if (IsNumber(s)) r.shares = s;
    }
    if (int p = Find(pg, QStringLiteral("Capitalization"))) {
        QString a = Remove(Take(pg, p, 40), QStringLiteral("Capitalization</td><td>"));
        a = Replace(a, QStringLiteral("</td></tr"), kStar);
        // The 40 characters may end inside the closing tags. The marker part takes 23, so "1234.5
        // Bil" with its ten characters is followed by just "</td></", which the longer pattern
        // above does not match.
        a = Remove(a, QStringLiteral("</td></"));
        QString c = Remove(Remove(Before(a, kStar), QStringLiteral(" Mil")), QStringLiteral(" Bil"));
        // The unit is looked up in a, because c has already lost it. "1234.5 Bil" is stored as
        // 1234500 millions; a value in millions keeps its text.
        if (IsNumber(c)) r.capitalisation = Has(a, QStringLiteral("Bil")) ? FigureText(Val(c) * 1000) : c;
    }
    return r;
}

std::optional<QString> ReadAustralianSummary(const QString& pg) {
    const int p = Find(pg, QStringLiteral("companySummary"));
    // A missing marker gives nullopt, whereas a marker with no text behind it gives an empty
    // summary. The caller can tell the two apart.
    if (p == 0) return std::nullopt;
    QString s = Before(TakeLetters(pg, p + 16, 800), QStringLiteral("<"));
    return s.replace(QStringLiteral("''"), QStringLiteral("'"));
}

// ---- Quotes ----

namespace {

// A field from `at` to its comma or the line's end; `at` moves past the comma, and `more`
// says whether one came (a field follows it).
QString csvField(QStringView line, qsizetype& at, bool& more) {
    const qsizetype n = line.size();
    // Reads a plain field: its text starts at `at`, but the comma is searched from `from`, so
    // commas before that point stay inside the field. When no comma follows, `at` ends one past
    // the line and `more` is false; the caller must not read on then.
    auto upTo = [&](qsizetype from) {
        const qsizetype comma = line.indexOf(u',', from);
        const qsizetype stop = comma < 0 ? n : comma;
        QString field = line.sliced(at, stop - at).toString();
        more = comma >= 0;
        at = stop + 1;
        return field;
    };
    qsizetype k = at;
    while (k < n && IsBlank(line[k])) ++k;
    // Blanks before a quotation mark are skipped. A field that does not open with a mark is
    // returned with its blanks, starting from `at` and not from k.
    if (k == n || line[k] != u'"') return upTo(at);
    QString content;
    qsizetype q = k + 1;
    bool closed = false;
    while (q < n) {
        if (line[q] == u'"') {
            // Two marks in a row inside a quoted field stand for one mark of its text, so "a""b"
            // reads as a"b.
            if (q + 1 < n && line[q + 1] == u'"') {
                content += u'"';
                q += 2;
                continue;
            }
            closed = true;
            ++q;
            break;
        }
        content += line[q++];
    }
    qsizetype r = q;
    while (r < n && IsBlank(line[r])) ++r;
    // Closed before its comma or the line's end.
    if (closed && (r == n || line[r] == u',')) {
        // A comma behind the closing mark means another field follows, even an empty one at the
        // end of the line. At the line's end `more` is false and the caller stops.
        more = r < n;
        at = r + 1;
        return content;
    }
    // A quote mark never closed: with the marks after it on the line it is odd in number, so
    // those pair up among themselves (a later field's) and this one stands alone. Set aside,
    // it leaves its field running to its comma like any other, and the fields after it read
    // as they came (`"EMUB,61.00,"12/1/2026"` gives EMUB, 61.00 and 12/1/2026).
    if (line.sliced(k).count(u'"') % 2 != 0) {
        at = k + 1;
        return upTo(at);
    }
    // The mark taken for the closing one opens a field of its own (a comma before it): two
    // marks left open, no pair, or the line's commas between them would make one field of
    // three (`"QG,62.00,"12/1/2026`). This one is set aside as above; the other is then the
    // only mark of its field, and so set aside too.
    qsizetype b = q - 2;
    while (b > k && IsBlank(line[b])) --b;
    // Only a closed mark gets this far, as an unclosed one leaves an odd count. The closing mark
    // is at q - 1, so b looks back from the character before it. In the example above b meets the
    // comma after 62.00, and the first field is read again as QG.
    if (b > k && line[b] == u',') {
        at = k + 1;
        return upTo(at);
    }
    // Text after the closing quote: no quoted field, so none of it is taken for a figure.
    return upTo(r);
}

// A byte order mark where answers (or pages) were joined, at a later line's start or before
// a field: it carries nothing, and left in it would keep a ticker, a figure or a marker
// from reading and show as nothing in what is said of it.
constexpr char16_t kByteOrderMark = 0xFEFF;
QString withoutByteOrderMarks(QStringView text) {
    QString out = text.toString();
    out.remove(QChar(kByteOrderMark));
    return out;
}

}  // namespace

// Splits the text into lines and each line into at most `fields` fields; what follows them stays
// only in CSVLine::text. A negative maxLines means no limit. A blank line counts as a line and
// holds one empty field.
QVector<CSVLine> ReadCSVLines(const QString& text, int fields, int maxLines) {
    QVector<CSVLine> lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    while (start < n && (maxLines < 0 || lines.size() < maxLines)) {
        qsizetype end = start;
        while (end < n && text[end] != u'\r' && text[end] != u'\n') ++end;
        CSVLine line;
        // False for a last line that stops without a line end, which lets a caller notice an
        // answer that may have been cut.
        line.ended = end < n;
        QStringView view = QStringView(text).sliced(start, end - start);
        // Declared outside the condition because view then points into it; a string local to the
        // condition would be gone before the fields are read.
        QString marksSetAside;
        if (view.contains(QChar(kByteOrderMark))) view = marksSetAside = withoutByteOrderMarks(view);
        qsizetype at = 0;
        bool more = true;
        while (more && line.fields.size() < fields) line.fields << csvField(view, at, more);
        line.text = view.toString();
        lines << std::move(line);
        start = end + 1;
        // "\r\n" counts as one line end, as does a lone "\r" or "\n". Without this step each
        // "\r\n" would add a blank line.
        if (end < n && text[end] == u'\r' && start < n && text[start] == u'\n') ++start;
    }
    return lines;
}

namespace {
// A service's mark for a missing value ("N/A", "NA", "-"), or nothing.
bool IsPlaceholder(const QString& s) {
    // The empty alternative makes a missing field a placeholder too. readQuote words its message
    // differently for that case, as there is nothing to quote.
    static const QRegularExpression re(QStringLiteral("^(N/?A|-+|)$"), QRegularExpression::CaseInsensitiveOption);
    return re.match(s).hasMatch();
}
bool HasDateForm(const QString& s) {
    // Tests the look only: 13/45/99 passes. That is enough to recognise a service's line, while
    // ReadQuoteDate decides whether the day exists and asks for a four-digit year.
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,2}/[0-9]{1,2}/[0-9]{2,4}$"));
    return re.match(s).hasMatch();
}
// A text sent in a figure's place, quoted in a message: a long one is cut.
QString sent(const QString& s) { return QLatin1Char('"') + BoundedText(s, 40) + QLatin1Char('"'); }
QuoteReading notTaken(QuoteReading::Kind kind, const QString& why) {
    QuoteReading r;
    r.kind = kind;
    r.why = why;
    return r;
}
// A 52-week figure that is one: a whole figure other than 0.
std::optional<QString> rangeFigure(const QString& text) {
    auto f = WholeFigure(text);
    if (f && Val(*f) == 0) return std::nullopt;
    return f;
}

// Checks the price first and the date second, and the first failure sets the reason. A placeholder
// gives NotSent, other unreadable text gives Refused. The 52-week range never stops a quote from
// being taken.
QuoteReading readQuote(const QString& price, const std::optional<QString>& figure, const QString& lowSent,
                       const QString& highSent, const QString& date) {
    if (IsPlaceholder(price))
        return notTaken(QuoteReading::NotSent,
                        price.isEmpty() ? QStringLiteral("it has no price.")
                                        : QStringLiteral("it has no price (the quote service sent ") + sent(price) +
                                              QStringLiteral(")."));
    if (!figure)
        return notTaken(QuoteReading::Refused,
                        QStringLiteral("its current price, ") + sent(price) + QStringLiteral(", is not a number."));
    if (IsPlaceholder(date))
        return notTaken(QuoteReading::NotSent,
                        date.isEmpty() ? QStringLiteral("it has no date.")
                                       : QStringLiteral("it has no date (the quote service sent ") + sent(date) +
                                             QStringLiteral(")."));
    const auto day = ReadQuoteDate(date);
    if (!day)
        return notTaken(QuoteReading::Refused, QStringLiteral("its date, ") + sent(date) +
                                                   QStringLiteral(", does not read as a day of the calendar."));
    QuoteReading r;
    r.kind = QuoteReading::Quoted;
    r.quote.price = *figure;
    r.quote.date = *day;
    const auto low = rangeFigure(lowSent), high = rangeFigure(highSent);
    // Low and high are taken together or not at all. If either is missing, unreadable or 0,
    // neither is stored, and both texts are kept as sent so a message can show them.
    if (low && high) {
        r.quote.low = *low;
        r.quote.high = *high;
    } else {
        r.lowSent = WithoutBlanks(lowSent);
        r.highSent = WithoutBlanks(highSent);
    }
    return r;
}
}  // namespace

std::optional<QString> ReadQuoteDate(const QString& mdy) {
    static const QRegularExpression date(QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})$"));
    const auto m = date.match(mdy.trimmed());
    // The pattern alone would let 2/30 through; QDate refuses it. The month comes first in the
    // text but second in the QDate constructor. A valid 3/7 is returned as 03/07 with its year.
    if (!m.hasMatch() || !QDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt()).isValid())
        return std::nullopt;
    return m.captured(1).rightJustified(2, QLatin1Char('0')) + QLatin1Char('/') +
           m.captured(2).rightJustified(2, QLatin1Char('0')) + QLatin1Char('/') + m.captured(3);
}

QuoteReading ReadQuoteFields(const QString& priceSent, const QString& lowSent, const QString& highSent,
                             const QString& dateSent) {
    const QString price = WithoutBlanks(priceSent), date = WithoutBlanks(dateSent);
    const std::optional<QString> figure = WholeFigure(price);
    // A date of a date's form marks the service's line whatever its price; otherwise both
    // fields are the service's own (a figure or its mark for none), not an error text's
    // ("Error, 503, Service Unavailable").
    const bool serviceLine = HasDateForm(date) || ((figure || IsPlaceholder(price)) && IsPlaceholder(date) &&
                                                   !(price.isEmpty() && date.isEmpty()));
    QuoteReading r = readQuote(price, figure, lowSent, highSent, date);
    r.priceSent = price;
    // The kind is changed after reading, so priceSent and the reason remain available. A quote
    // that was read cannot be lost here: a date that ReadQuoteDate accepts also has the form that
    // makes serviceLine true.
    if (!serviceLine) r.kind = QuoteReading::NoLine;
    return r;
}

std::optional<QString> UnreadQuoteLine(const QString& text) {
    QString plain = text;
    // Quotation marks are dropped before splitting, since badly placed marks are one way a date
    // ends up hidden inside another field. One part with a date's form is enough to treat the line
    // as the service's.
    plain.remove(QLatin1Char('"'));
    for (const QString& part : plain.split(QLatin1Char(',')))
        if (HasDateForm(WithoutBlanks(part)))
            return QStringLiteral("its line could not be read (the quote service sent ") + BoundedText(text.trimmed(), 60) +
                   QStringLiteral(").");
    return std::nullopt;
}

QuoteReading ReadQuoteCSV(const QString& content) {
    // Only the first line is read, and its fields come in the order price, low, high, date. Fields
    // the line lacks are empty through value().
    const QVector<CSVLine> lines = ReadCSVLines(content, 4, 1);
    if (lines.isEmpty()) return {};
    const QStringList& f = lines.front().fields;
    QuoteReading r = ReadQuoteFields(f.value(0), f.value(1), f.value(2), f.value(3));
    if (r.kind != QuoteReading::NoLine) return r;
    // A line whose fields made no sense may still be the service's own. If a date is found
    // anywhere in it, the result becomes Refused with a reason instead of NoLine.
    if (const auto why = UnreadQuoteLine(lines.front().text)) {
        r.kind = QuoteReading::Refused;
        r.why = *why;
    }
    return r;
}

QString QuoteNotTaken(const QString& ticker, const QString& why) {
    return QStringLiteral("The quote received for ") + ticker + QStringLiteral(" was not taken: ") + why;
}

QString QuoteWithoutRange(const QString& ticker, const QString& low, const QString& high) {
    QString s = QStringLiteral("The quote received for ") + ticker + QStringLiteral(" came without its 52-week range");
    if (!low.trimmed().isEmpty() || !high.trimmed().isEmpty())
        s += QStringLiteral(" (the quote service sent ") + sent(low.trimmed()) + QStringLiteral(" and ") +
             sent(high.trimmed()) + QLatin1Char(')');
    return s + QLatin1Char('.');
}

bool IsNoPrice(const QString& price) {
    // A price that is not a whole figure is not "no price" here; only a readable zero is, however
    // it is written.
    const auto figure = WholeFigure(price);
    return figure && Val(*figure) == 0;
}

std::optional<QString> QuoteRefusal(const QString& ticker, const QString& price, const QString& low, const QString& high) {
    // Zero is tested before the signs and for the price alone. In the loop below a text that is no
    // figure passes, because only a readable negative value is refused.
    if (IsNoPrice(price))
        return QuoteNotTaken(ticker, QStringLiteral("it has no price (the quote service sent a price of \"") +
                                         price.trimmed() + QStringLiteral("\")."));
    const std::pair<const char*, const QString*> figures[] = {
        {"current price", &price}, {"52-week low", &low}, {"52-week high", &high}};
    for (const auto& [name, value] : figures)
        if (const auto figure = WholeFigure(*value); figure && Val(*figure) < 0)
            return QuoteNotTaken(ticker, QStringLiteral("its ") + QLatin1String(name) + QStringLiteral(", \"") + *value +
                                             QStringLiteral("\", is negative."));
    return std::nullopt;
}

QString ReadEarningsDate(const QString& pg) {
    const int p = Find(pg, QStringLiteral("Earnings Announcement"));
    if (p == 0) return QStringLiteral("No Pending Earnings Announcement");
    // The ten characters start 43 before the marker. Near the start of the page Take would move
    // the start to 1 without shortening the cut, so the length is reduced here: with the marker at
    // 40 the start is -3, and 10 - 4 = 6 characters remain.
    QString t = Take(pg, p - 43, p - 43 >= 1 ? 10 : 10 + (p - 44));
    // A date shorter than the fixed cut brings along the bracket of a neighbouring tag on either
    // side.
    if (t.startsWith(QLatin1Char('>'))) t.remove(0, 1);
    if (t.endsWith(QLatin1Char('<'))) t.chop(1);
    return QStringLiteral("Earnings Announcement: ") + t;
}

QuotePage ReadQuotePage(const QString& page) {
    // The marks are removed before positions are taken, so the fixed offsets below count on the
    // text that is actually cut.
    const QString pg = page.contains(QChar(kByteOrderMark)) ? withoutByteOrderMarks(page) : page;
    QuotePage r;
    const int a = Find(pg, QStringLiteral("<big><b>"));
    const int b = Find(pg, QStringLiteral("</b></big>"));
    // "<big><b>" is eight characters long. An end tag that comes before the content's start would
    // give a negative length, so it counts as no quote.
    if (a == 0 || b == 0 || b < a + 8) {
        r.quote = QStringLiteral("Quote not found");
        return r;
    }
    r.quote = Take(pg, a + 8, b - a - 8);
    if (int p = Find(pg, QStringLiteral("52wk Range"))) {
        const QString t = Take(pg, p + 44, 25);
        // The range is kept only if its cell ends within the 25 characters; a longer text would be
        // cut off in the middle of a figure.
        if (Has(t, QStringLiteral("</td>"))) r.range = Before(t, QStringLiteral("</td>"));
    }
    return r;
}

// ---- Annual statement pages ----

PageResult ReadFinancialStatements(const QString& pg) {
    PageResult r;
    if (int p = Find(pg, QStringLiteral("TAX RATE"))) {
        const QString s = Take(pg, p + 8, 360);
        if (int q = Find(s, QStringLiteral("<span >"))) {
            const QString cell = Take(s, q + 7, 8);
            const int month = monthOf(Field(cell, QStringLiteral("/"), 1));
            static const QRegularExpression yy(QStringLiteral("^(\\d{2})"));
            const auto y = yy.match(Field(cell, QStringLiteral("/"), 2).trimmed());
            if (month != 0 && y.hasMatch()) {
                const QString year = QStringLiteral("20") + y.captured(1);
                const QString m = Field(cell, QStringLiteral("/"), 1).trimmed();
                r.lines << qMakePair(94, year) << qMakePair(232, m);
                r.fields << qMakePair(QStringLiteral("efFiscalYear"),
                                      m + QLatin1Char('/') + QString::number(ssg::MonthDays(month)) + QLatin1Char('/') + year);
                for (int i = 0; i <= 9; ++i)
                    r.annual << CellWrite{9 - i, annualcol::Year, QString::number(year.toInt() - i)};
            }
        }
    }
    const int sales = Find(pg, QStringLiteral("Sales"));
    // Without a sales marker the whole page is kept, so the long-term debt part below can still be
    // found; the yearly table is skipped.
    const QString t = sales ? Take(pg, sales + 5, 27000) : pg;
    const QString span = QStringLiteral("<span >");
    auto value = [&](int k) -> std::optional<QString> {
        // nullopt means the page has no such cell, while an empty text means the cell is there but
        // blank. Both are rejected later, by different tests.
        if (!HasField(t, span, k)) return std::nullopt;
        return Squeeze(Before(Field(t, span, k), QStringLiteral("<")));
    };
    // "NA" marks a year the company did not report; any other word is no figure at all.
    auto amount = [](const QString& v) -> std::optional<QString> {
        if (!IsFigure(v)) return std::nullopt;
        return IsNumber(v) ? FigureText(Val(v), QStringLiteral("-#.00")) : v;
    };
    if (sales) {
        // Each year takes seven spans, and field 1 is the text before the first span. For i = 1
        // sales is field 8, net profit 11, EPS 12 and tax 13, all written to row 9; i = 10 fills
        // row 0.
        for (int i = 1; i <= 10; ++i) {
            const int row = 10 - i;
            // The table ends at the first row without a sales figure: what follows belongs
            // to other tables of the page.
            const auto sales = value(7 * i + 1);
            const QString salesText = sales ? millions(*sales) : QString();
            if (!IsNumber(salesText) && salesText.compare(QLatin1String("NA"), Qt::CaseInsensitive) != 0) break;
            r.annual << CellWrite{row, annualcol::Sales, salesText};
            if (auto v = value(7 * i + 4); v && amount(millions(*v)))
                r.annual << CellWrite{row, annualcol::NetProfit, *amount(millions(*v))};
            if (auto v = value(7 * i + 5); v && amount(*v)) r.annual << CellWrite{row, annualcol::EPS, *amount(*v)};
            // Unlike sales, profit and EPS, the tax rate must be a number: "NA" is not written to
            // the grid.
            if (auto v = value(7 * i + 6); v && IsNumber(*v) && amount(*v))
                r.annual << CellWrite{row, annualcol::Tax, *amount(*v)};
        }
    }
    if (int lt = Find(t, QStringLiteral("LONG TERM"))) {
        const QString u = Take(t, lt, 1170);
        auto figure = [&](int k) -> std::optional<QString> {
            if (!HasField(u, span, k)) return std::nullopt;
            // Eleven characters bound the cell before its end tag is looked for. The unit is then
            // resolved, so "2.5 Bil" is kept as 2500. "NA" is no number and sets no field.
            const QString v = millions(Before(Field(u, span, k).left(11), QStringLiteral("<")).trimmed()).trimmed();
            return IsNumber(v) ? std::optional<QString>(v) : std::nullopt;
        };
        if (auto d = figure(6)) r.fields << qMakePair(QStringLiteral("efDebt"), *d);
        if (auto s = figure(7)) r.fields << qMakePair(QStringLiteral("efCommonIssued"), *s);
    }
    return r;
}

PageResult ReadIncomeStatement(const QString& pg) {
    PageResult r;
    const int p = Find(pg, QStringLiteral("Dividends per Share - Common Stock"));
    if (p == 0) return r;
    QString d = Take(pg, p + 61, 525);
    d = Remove(Remove(d, QStringLiteral("</td>")), QStringLiteral("</tr>"));
    d.remove(QLatin1Char('\n'));
    d.remove(QLatin1Char('\r'));
    d = Replace(d, QStringLiteral("<td>"), kStar);
    d.remove(QLatin1Char(' '));
    // Field 1 is the text before the first star, so year i is field i + 1. The first cell goes to
    // row 9 and the fifth to row 5.
    for (int i = 1; i <= 5; ++i)
        if (const QString v = Field(d, kStar, i + 1); HasFigure(v))
            if (const auto div = FigureText(Val(v), QStringLiteral("-#.00")))
                r.annual << CellWrite{10 - i, annualcol::Div, *div};
    return r;
}

PageResult ReadQuarterlyDividends(const QString& pg) {
    PageResult r;
    const int p = Find(pg, QStringLiteral("Dividends Per"));
    if (p == 0) return r;
    // Squeezed before the cell boundaries are replaced: only then does an end tag directly touch
    // the next "<td>" when the page puts blanks or line breaks between them.
    QString q = Squeeze(Before(Take(pg, p + 56, 500), QStringLiteral("</tr>")));
    q = Replace(q, QStringLiteral("</td><td>"), kStar);
    q = Remove(q, QStringLiteral("</td>"));
    for (int i = 2; i <= 6; ++i) {
        if (!IsNumber(Field(q, kStar, i))) continue;
        const auto v = FigureText(Val(Field(q, kStar, i)), QStringLiteral("#.00"));
        if (!v) continue;
        r.lines << qMakePair(227 - i, *v);
        r.quarterly << CellWrite{6 - i, kQuarterlyDividendColumn, *v};
    }
    return r;
}

PageResult ReadPriceHistory(const QString& pg) {
    PageResult r;
    const int p = Find(pg, QStringLiteral("<tbody>"));
    if (p == 0) return r;
    QString t = Before(From(pg, p + 7), QStringLiteral("</tbody>"));
    t = Replace(t, QStringLiteral("<tr>"), QStringLiteral("%"));
    // Each kind of line break between two cells is matched here, while the breaks still exist; the
    // plain cell tags are removed right after this.
    for (const char* cellEnd : {"</td>\r\n<td>", "</td>\r<td>", "</td>\n<td>"}) t = Replace(t, QLatin1String(cellEnd), kStar);
    for (const char* tag : {"</tr>", "<td>", "</td>", "</tbody>", "<span>"}) t = Remove(t, QLatin1String(tag));
    t = Replace(t, QStringLiteral("</span>"), kStar);
    // Must come before Squeeze, which would take the blank out of this tag and keep it from
    // matching.
    t = Remove(t, QStringLiteral("<td class=\"first\">"));
    t = Squeeze(t);
    // Drops the mark of the first row, so that row is field 1 and not field 2.
    if (t.startsWith(QLatin1Char('%'))) t.remove(0, 1);
    const QString pct = QStringLiteral("%");
    for (int i = 0; i <= 9; ++i) {
        if (!HasField(t, pct, i + 1)) break;
        const QString row = Field(t, pct, i + 1);
        const QString hi = Field(row, kStar, 2), lo = Field(row, kStar, 3);
        // Prices are held as single floats; a figure beyond their range is none.
        if (IsNumber(hi)) {
            const float high = float(Val(hi));
            // The grid keeps its high when the cell reads -1 or 0. Both are exact in a float, so
            // comparing for equality works; the low below is treated the same way for 1000000 and
            // 0.
            if (high != -1.0f && high != 0.0f)
                if (const auto t = FigureText(high, QStringLiteral("#.000")))
                    r.annual << CellWrite{9 - i, annualcol::High, *t};
        }
        if (IsNumber(lo)) {
            const float low = float(Val(lo));
            if (low != 1000000.0f && low != 0.0f)
                if (const auto t = FigureText(low, QStringLiteral("#.000")))
                    r.annual << CellWrite{9 - i, annualcol::Low, *t};
        }
    }
    return r;
}

// ---- Quarterly results ----

PageResult ReadFinancialResults(const QString& pg) {
    PageResult r;
    if (int p = Find(pg, QStringLiteral("company-report/?symbol="))) {
        // The marker is 23 characters long, so the cut starts at the symbol. With both brackets
        // turned into stars, the name is field 2: the text between the first ">" and the next "<".
        QString a = Take(pg, p + 23, 40);
        a.replace(QLatin1Char('<'), QLatin1Char('*')).replace(QLatin1Char('>'), QLatin1Char('*'));
        const QString name = Field(a, kStar, 2).trimmed();
        if (!name.isEmpty()) r.fields << qMakePair(QStringLiteral("efCompanyName"), name);
    }
    if (int p = Find(pg, QStringLiteral("Market Cap"))) {
        const QString a = Take(pg, p + 10, 150);
        if (int s = Find(a, QStringLiteral("<span >"))) {
            QString c = Before(Take(a, s + 7, 14), QStringLiteral("<"));
            c.remove(QLatin1Char('\n'));
            c.remove(QLatin1Char('\r'));
            // The capitalisation is stored in millions, so "2.5 Bil" becomes 2500 and "950 Mil"
            // becomes 950.
            if (Has(c, QStringLiteral(" Bil"))) {
                c = Remove(Remove(c, QStringLiteral(" Bil")), QStringLiteral(" "));
                if (const auto m = IsNumber(c) ? FigureText(Val(c) * 1000) : std::nullopt)
                    r.fields << qMakePair(QStringLiteral("efTotCap"), *m);
            } else {
                c = Remove(Remove(c, QStringLiteral(" Mil")), QStringLiteral(" "));
                if (IsNumber(c)) r.fields << qMakePair(QStringLiteral("efTotCap"), c);
            }
        }
    }
    if (int p = Find(pg, QStringLiteral("Dividend Rate"))) {
        const QString a = Take(pg, p + 30, 155);
        if (int s = Find(a, QStringLiteral("<span >"))) {
            const QString d = Squeeze(Before(Remove(Take(a, s + 7, 22), QStringLiteral("</span>")), QStringLiteral("<"))).trimmed();
            if (IsNumber(d)) r.fields << qMakePair(QStringLiteral("efDividend"), d);
        }
    }
    const int rev = Find(pg, QStringLiteral("Revenue -"));
    // The fields read so far are still returned; only the quarterly lines and the quarter's end
    // need the tables below.
    if (rev == 0) return r;
    // The five characters behind the bracket are the month and year, as in 12/25. When there is no
    // bracket, Find gives 0 and this cuts the start of the window instead, which is why hasHeading
    // is checked before a date is made.
    const QString heading = Take(Take(pg, rev + 50, 225), Find(Take(pg, rev + 50, 225), QStringLiteral("(")) + 1, 5);
    const bool hasHeading = Find(Take(pg, rev + 50, 225), QStringLiteral("(")) > 0;
    const QString hMonth = Field(heading, QStringLiteral("/"), 1), hYear = Field(heading, QStringLiteral("/"), 2);

    const QStringList revenue = QuarterList(tableAfter(pg, rev, 50, 2600, false), 11);
    const int n = UnreportedQuarters(revenue);
    for (int i = 0; i <= 7; ++i)
        if (const auto v = IsNumber(revenue[n + 1 + i]) ? FigureText(Val(revenue[n + 1 + i]), QStringLiteral("-#.00"))
                                                         : std::nullopt)
            r.lines << qMakePair(209 - i, *v);
    for (int i = 0; i <= 3 - n; ++i)
        if (IsFigure(revenue[n + 9 + i])) r.lines << qMakePair(413 - i, revenue[n + 9 + i]);

    const int epsAt = Find(pg, QStringLiteral("Earnings Per Share"));
    if (epsAt == 0) return r;
    const QStringList eps = QuarterList(tableAfter(pg, epsAt, 53, 2560, true), 11);
    // Counted separately from the sales table, as the two tables may report different quarters.
    // The date below uses this EPS count. In contrast to sales, an "NA" among the EPS is written
    // to its line.
    const int m = UnreportedQuarters(eps);
    for (int i = 0; i <= 7; ++i)
        if (IsFigure(eps[m + 1 + i])) r.lines << qMakePair(217 - i, eps[m + 1 + i]);
    for (int i = 0; i <= 3 - m; ++i)
        if (IsFigure(eps[m + 9 + i])) r.lines << qMakePair(425 - i, eps[m + 9 + i]);

    // The latest quarter's end: the heading's fiscal month moved back by the quarters not
    // yet reported. A heading without a month 1-12 gives no date.
    const int headingMonth = monthOf(hMonth);
    const QString headingYear = WithoutBlanks(hYear);
    if (!hasHeading || headingMonth == 0 || headingYear.isEmpty() || !headingYear.front().isDigit()) return r;
    // Twelve is added first so the month cannot drop below 1: at worst 1 + 12 - 9 = 4. At most it
    // is 24, so one subtraction is enough. Heading month 3 with two unreported quarters gives 9.
    int month = headingMonth + 12 - 3 * m;
    if (month > 12) month -= 12;
    // A two-digit heading year is this century's; the date is written with four digits,
    // as the quarterly grid and line 255 hold it everywhere else.
    int year = int(Val(hYear));
    if (year < 100) year += 2000;
    year -= 1;
    // A heading year of three digits is one cut short: it gives no year of four.
    if (year < 1000 || year > 9999) return r;
    const QString ends = QString::number(month) + QLatin1Char('/') + QString::number(ssg::MonthDays(month)) +
                         QLatin1Char('/') + QString::number(year);
    r.fields << qMakePair(QStringLiteral("efQtrEnds"), ends);
    r.lines << qMakePair(255, ends);
    return r;
}

// ---- Book value, balance sheet, growth estimate ----

PageResult ReadBookValues(const QString& pg) {
    PageResult r;
    const int p = Find(pg, QStringLiteral("Book Value"));
    if (p == 0) return r;
    QString a = Before(Take(pg, p + 12, 400), QStringLiteral("</tr>"));
    a = Remove(a, QStringLiteral("<td align=\"right\" class=\"qb_line\">"));
    a = Replace(a, QStringLiteral("</td>"), kStar);
    // The first two fields are passed over, so fields 3 to 8 go to rows 9 down to 4. A cell that
    // is no number leaves its row alone.
    for (int i = 0; i <= 5; ++i)
        if (const QString v = Field(a, kStar, i + 3).trimmed(); IsNumber(v))
            r.annual << CellWrite{9 - i, annualcol::BookValue, v};
    return r;
}

PageResult ReadBalanceSheet(const QString& pg) {
    PageResult r;
    // Cuts one row of the sheet into a star-separated list, starting behind the first "/div>"
    // after the marker. Field 1 is what precedes the first cell, so year i is field i + 1. nullopt
    // means the marker or the "/div>" is missing.
    auto list = [&](const char* marker, int span, bool rowEnd) -> std::optional<QString> {
        const int p = Find(pg, QLatin1String(marker));
        if (p == 0) return std::nullopt;
        const QString a = Take(pg, p, 1000);
        const int d = Find(a, QStringLiteral("/div>"));
        if (d == 0) return std::nullopt;
        QString t = Remove(Take(a, d + 5, span), QStringLiteral("</td>"));
        t = Replace(t, QStringLiteral("<td>"), kStar);
        // Ends the last cell at the row's end, so the markup of the next row does not become part
        // of it.
        if (rowEnd) t = Replace(t, QStringLiteral("</tr>"), kStar);
        t.remove(QLatin1Char(','));
        return Squeeze(t);
    };
    const auto shares = list("TotalCommonSharesOutstanding", 700, true);
    // The share count is needed for everything this reader gives. A missing cash row, on the other
    // hand, only leaves out the per-share figures.
    if (!shares) return r;
    const auto cash = list("CashandShortTermInvestments", 490, false);
    if (cash) {
        for (int i = 1; i <= 5; ++i) {
            if (!HasField(*shares, kStar, i + 1) || !HasFigure(Field(*cash, kStar, i + 1))) continue;
            const double s = Val(Field(*shares, kStar, i + 1));
            // A share count that reads as 0 gives "NA" and avoids a division by zero. Cash of 500
            // with 200 shares is written as 2.50, for i = 1 in row 9.
            const auto perShare = s == 0 ? std::optional<QString>(QStringLiteral("NA"))
                                         : FigureText(Val(Field(*cash, kStar, i + 1)) / s, QStringLiteral("-#.00"));
            if (perShare) r.annual << CellWrite{10 - i, annualcol::CashFlow, *perShare};
        }
    }
    const QString latest = Field(*shares, kStar, 2);
    if (IsNumber(latest)) {
        r.fields << qMakePair(QStringLiteral("efCommonIssued"), latest);
        r.lines << qMakePair(98, latest);
    }
    return r;
}

PageResult ReadGrowthEstimate(const QString& pg) {
    PageResult r;
    const int p = Find(pg, QStringLiteral("Next 5"));
    if (p == 0) return r;
    const QString tag = QStringLiteral("<span class=\"up\">");
    const QString a = Take(pg, p + 10, 3000);
    // Field 5 is the text behind the fourth such tag. If the page has fewer, nothing is taken.
    if (!HasField(a, tag, 5)) return r;
    QString v = Before(Field(a, tag, 5), QStringLiteral("</span>"));
    v.remove(QLatin1Char('%'));
    v.remove(QLatin1Char('+'));
    v = v.trimmed();
    // The line holds a fraction: a percentage whose fraction no line can hold is no figure.
    const auto fraction = IsNumber(v) ? FigureText(Val(v) / 100) : std::nullopt;
    if (!fraction) return r;
    r.fields << qMakePair(QStringLiteral("efACEestimate"), v);
    r.fields << qMakePair(QStringLiteral("stACEestimate"),
                          QStringLiteral("ACE 5-year EPS Growth Estimate: ") + Format(Val(v), QStringLiteral("-#.0")) +
                              QStringLiteral("%"));
    r.lines << qMakePair(229, *fraction);
    return r;
}

}

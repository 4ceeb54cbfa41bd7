#include "analysis/SSGData.h"

#include "analysis/FieldEntry.h"
#include "analysis/GridWriteBack.h"
#include "framework/Files.h"
#include "framework/Letters.h"
#include "framework/Values.h"

#include <cmath>
#include <cstring>

namespace ssg {

QStringList EmptyLines() {
    QStringList lines;
    lines.resize(kUpperBound + 1);
    return lines;
}

void EnsureSize(QStringList& lines) {
    if (lines.size() < kUpperBound + 1) lines.resize(kUpperBound + 1);
}

QString Line(const QStringList& lines, int n) {
    return n >= 0 && n < lines.size() ? lines[n] : QString();
}

std::optional<qint64> FiscalYear(const QStringList& lines) {
    const QString year = Line(lines, 94);
    if (!HasDatePart(year)) return std::nullopt;
    return qint64(ValDatePart(year));
}

QString FiscalYearEnd(const QStringList& lines) {
    const QString end = Line(lines, 232);
    return HasFigure(end.section(QLatin1Char('/'), 0, 0)) ? end : QString();
}

QString QuarterEndDate(const QStringList& lines) {
    const QString end = Line(lines, 255);
    return DateFields(end) ? end : QString();
}

void SetLine(QStringList& lines, int n, const QString& text) {
    if (n < 0 || n > kUpperBound) return;
    EnsureSize(lines);
    lines[n] = text;
}

qsizetype NextBreak(QStringView text, Separator sep, qsizetype from) {
    switch (sep) {
    case Separator::CRLF: return text.indexOf(QStringView(u"\r\n"), from);
    case Separator::LF: return text.indexOf(u'\n', from);
    case Separator::CR: break;
    }
    return text.indexOf(u'\r', from);
}

namespace {
qsizetype findByte(QByteArrayView text, qsizetype from, char c) {
    if (from >= text.size()) return -1;
    const void* at = std::memchr(text.data() + from, c, size_t(text.size() - from));
    return at ? static_cast<const char*>(at) - text.data() : -1;
}
}  // namespace

qsizetype NextBreak(QByteArrayView text, Separator sep, qsizetype from) {
    switch (sep) {
    case Separator::CRLF:
        for (qsizetype at = findByte(text, from, '\r'); at >= 0; at = findByte(text, at + 1, '\r'))
            if (at + 1 < text.size() && text[at + 1] == '\n') return at;
        return -1;
    case Separator::LF: return findByte(text, from, '\n');
    case Separator::CR: break;
    }
    return findByte(text, from, '\r');
}

namespace {
// The rule of DetectSeparator on any text, given the UTF-16 units before a place in it.
template <typename Text, typename Units>
Separator detect(Text text, Units unitsBefore) {
    // Positions count from 1, so index i is position i + 1 and the bound 538 is index 537.
    const qsizetype last = kUpperBound - 1;
    const qsizetype crlf = NextBreak(text, Separator::CRLF, 0);
    if (crlf >= 0 && unitsBefore(crlf) <= last) return Separator::CRLF;
    const qsizetype lf = NextBreak(text, Separator::LF, 0);
    if (lf >= 0 && unitsBefore(lf) <= last) return Separator::LF;
    // A long first line: the first line break found decides, as a file of ours ends
    // every line with CR+LF however long the first one is.
    const qsizetype cr = NextBreak(text, Separator::CR, 0);
    if (lf >= 0 && (cr < 0 || lf < cr)) return Separator::LF;
    if (cr >= 0 && cr == crlf) return Separator::CRLF;
    return Separator::CR;
}
}  // namespace

Separator DetectSeparator(const QString& text) {
    return detect(QStringView(text), [](qsizetype at) { return at; });
}

Separator DetectStoredSeparator(QByteArrayView stored) {
    return detect(stored, [stored](qsizetype at) {
        // No letter takes more than three bytes a UTF-16 unit: a break that far in is late
        // in any encoding, and nothing before it need be read.
        return at >= 3 * qsizetype(kUpperBound) ? qsizetype(kUpperBound) : DecodedSize(stored.first(at));
    });
}

QLatin1StringView SeparatorText(Separator sep) {
    switch (sep) {
    case Separator::CRLF: return QLatin1StringView("\r\n");
    case Separator::LF: return QLatin1StringView("\n");
    case Separator::CR: break;
    }
    return QLatin1StringView("\r");
}

QString SeparatorOf(const QString& text) { return SeparatorText(DetectSeparator(text)); }

void ParseInto(QStringList& lines, const QString& text) {
    EnsureSize(lines);
    if (text.isEmpty()) return;
    // Fields 1..538 at most; the rest of an oversized text is never looked at.
    ForEachLine(QStringView(text), DetectSeparator(text), [&](int n, qsizetype from, qsizetype end) {
        if (end > from) lines[n] = text.mid(from, end - from);
        return true;
    });
}

QStringList Parse(const QString& text) {
    QStringList lines = EmptyLines();
    ParseInto(lines, text);
    return lines;
}

bool IsStudy(const QString& text) {
    if (text.isEmpty() || text.contains(QChar(0))) return false;
    // Lines 1..537 looked at where they stand: a study's text may be many megabytes, and
    // nothing of it needs copying to see whether one line holds text.
    bool someText = false;
    ForEachLine(QStringView(text), DetectSeparator(text), [&](int n, qsizetype from, qsizetype end) {
        someText = !QStringView(text).sliced(from, end - from).trimmed().isEmpty();
        return !someText && n < kLineCount;
    });
    return someText;
}

QString NewRowPriceDate(const QStringList& lines, const QString& quoteDate) {
    // Never a null text: the column holds text, also when it is empty.
    const QString date = Line(lines, 91).isEmpty() ? QString() : quoteDate.isEmpty() ? Line(lines, 240) : quoteDate;
    return date.isNull() ? QStringLiteral("") : ListDate(date);
}

QString ListDate(const QString& date) {
    const QDate d = ParseDate(date);
    if (!d.isValid()) return date;
    const QStringList f = date.trimmed().split(QLatin1Char('/'));
    if (f.size() == 3 && f[0].size() <= 2 && f[2].size() == 4) return date;   // month/day/year already
    return DateMMDDYYYY(d);
}

const PriceQuote& NewerQuote(const PriceQuote& earlier, const PriceQuote& later, const QDate& today) {
    if (later.price.isEmpty()) return earlier.price.isEmpty() ? later : earlier;
    if (earlier.price.isEmpty()) return later;
    QDate a = ParseDate(earlier.date);
    const QDate b = ParseDate(later.date);
    // No price had first can be of a day still to come: such a date is a typo or a data set
    // dated ahead, and would keep out every quote until that day.
    if (a > today) a = QDate();
    return a.isValid() && (!b.isValid() || a > b) ? earlier : later;
}

QString OneLine(const QString& text) {
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'))) return text;
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String(" "));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

QString EntryLine(const QString& text) {
    QString out = text;
    out.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    for (QChar c : {QChar(u'\r'), QChar(u'\n'), QChar(QChar::ParagraphSeparator)}) out.replace(c, QChar::LineSeparator);
    return out;
}

QString EntryText(const QString& line) {
    return QString(line).replace(QChar::LineSeparator, QLatin1Char('\n'));
}

void KeepOnOneLine(QStringList& lines) {
    for (QString& line : lines) line = OneLine(line);
}

QString Join(const QStringList& lines) {
    qsizetype size = 2 * kLineCount;
    for (int i = 1; i <= kLineCount && i < lines.size(); ++i) size += lines[i].size();
    QString out;
    out.reserve(size);
    for (int i = 1; i <= kLineCount; ++i) {
        if (i < lines.size()) out += OneLine(lines[i]);
        out += QLatin1String("\r\n");
    }
    return out;
}

QString SectorShown(const QString& line401) { return LettersEnd(line401, 2) < line401.size() ? line401 : QString(); }

QString VersionStamp(int major, int minor, int release) {
    return QStringLiteral("ARB %1.%2.%3").arg(major).arg(minor).arg(release);
}

// ---- Annual grid ----

const std::array<AnnualColumn, 10> kAnnualColumns = {{
    {0, ""},          // Year
    {1, "-#.000"},    // High Price
    {11, "-#.000"},   // Low Price
    {71, "-#.00"},    // E/S
    {81, "-#.000"},   // Div
    {61, "-#.00"},    // Bk Val
    {21, "-#.000"},   // Sales
    {51, "-#.000"},   // Net Profit
    {31, "-#.000"},   // % Tax
    {185, "-#.000"},  // CashFlow/sh
}};

namespace {
Cells blankCells(int rows, int cols) {
    Cells c(rows);
    for (auto& row : c) row.resize(cols);
    return c;
}
QString cell(const Cells& c, int r, int col) {
    return r < c.size() && col < c[r].size() ? c[r][col] : QString();
}
bool equalsNoCase(const QString& a, const char* b) {
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}
} // namespace

namespace {
// The year `back` years before the latest fiscal year; a study without one names none.
QString annualYearLabel(const QStringList& lines, int back) {
    return FiscalYear(lines) ? Str(ValDatePart(lines[94]) - back) : QString();
}
} // namespace

Cells AnnualCellsFromLines(QStringList& lines) {
    EnsureSize(lines);
    // Only a figure 0 is that stray 0: a word there ("n/a") stays as the study holds it.
    if (HasFigure(lines[1]) && Val(lines[1]) == 0 && lines[2].isEmpty()) lines[1].clear();
    Cells cells = blankCells(10, 10);
    for (int i = 0; i <= 9; ++i) {
        cells[9 - i][0] = annualYearLabel(lines, i);
        // A line without a figure (a word a data service sent for a missing year) shows empty.
        for (int col = 1; col <= 9; ++col)
            cells[i][col] = entry::Shown(lines[kAnnualColumns[col].base + i], QLatin1String(kAnnualColumns[col].mask));
    }
    return cells;
}

int EpsYearsMinusOne(const QStringList& lines) {
    int n = 0;
    for (int l = 71; l <= 80; ++l)
        if (HasFigure(Line(lines, l))) ++n;
    return n - 1;
}

namespace {
// The write-back rule of the grids: a cell goes into its line when it is the edited one or
// says something the line does not; a cell that merely shows its line rounded leaves the
// stored value alone. True when the line was written.
bool putCell(const Cells& cells, int r, int col, QStringList& lines, int line, const QStringList& masks,
             int editedRow, int editedColumn) {
    const QString c = gridwb::CellValueText(cell(cells, r, col));
    if ((r == editedRow && col == editedColumn) || !gridwb::GridCellShowsLine(c, lines[line], masks)) {
        lines[line] = c;
        return true;
    }
    return false;
}
} // namespace

void AnnualCellsToLines(const Cells& cells, QStringList& lines, std::array<bool, 11>* omitted, int editedRow,
                        int editedColumn) {
    EnsureSize(lines);
    // The fill labels the latest year with line 94 read as a year (nothing for an empty line
    // or one beyond any calendar); a label that says only that is no new year.
    // "NA" over the latest year leaves that year out (below); the study keeps which year it is.
    const QString latest = gridwb::CellValueText(cell(cells, 9, 0));
    const bool yearEdited = editedRow == 9 && editedColumn == 0;
    if (!equalsNoCase(latest, "NA") && (yearEdited || latest != annualYearLabel(lines, 0))) lines[94] = latest;
    std::array<bool, 10> netChanged{};
    for (int r = 0; r <= 9; ++r)
        for (int col = 1; col <= 9; ++col)
            if (putCell(cells, r, col, lines, kAnnualColumns[col].base + r, gridwb::AnnualMasks(), editedRow,
                        editedColumn)
                && (col == 7 || col == 8))
                netChanged[r] = true;
    // Pretax profit follows a changed net profit or tax rate; stored figures stay otherwise.
    for (int r = 0; r <= 9; ++r) {
        if (!netChanged[r]) continue;
        const double tax = Val(cell(cells, r, 8));
        // A rate of 100 or more leaves nothing before tax to derive (and would divide by zero).
        if (tax >= 0 && tax < 100)
            lines[41 + r] = Format(Val(cell(cells, r, 7)) / (1 - tax / 100), QStringLiteral("-#.00"));
    }
    for (int k = 1; k <= 10; ++k) {
        const int r = k - 1;
        for (int col : {3, 6, 7, 0}) {
            if (equalsNoCase(cell(cells, r, col), "NA")) {
                lines[113 + k] = QStringLiteral("1");
                if (omitted) (*omitted)[k] = true;
                break;
            }
        }
    }
}

// ---- Quarterly grid ----

int MonthDays(int month) {
    static const int days[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month >= 1 && month <= 12 ? days[month] : 0;
}

std::array<qint64, 4> FiscalQuarterMonths(qint64 fyEnd, bool* wrapped) {
    std::array<qint64, 4> m{};
    bool w = false;
    for (int k = 1; k <= 4; ++k) {
        m[k - 1] = fyEnd + 3 * k;
        if (m[k - 1] > 12) {
            m[k - 1] -= 12;
            w = true;
        }
    }
    if (wrapped) *wrapped = w;
    return m;
}

QStringList QuarterRowLabels(qint64 m, qint64 y, std::optional<qint64> fy, const std::array<qint64, 4>& months,
                             int* quarter) {
    static const char* const ord[5] = {"", "1st Qtr ", "2nd Qtr ", "3rd Qtr ", "4th Qtr "};
    auto label = [](int q, qint64 year) { return QLatin1String(ord[q]) + QString::number(year); };
    int match = 0;
    for (int k = 1; k <= 4; ++k) {
        if (m == months[k - 1]) {
            match = k;
            break;
        }
    }
    if (quarter) *quarter = match;
    QStringList out;
    if (match == 0) {
        if (fy)
            out << label(4, *fy - 1) << label(1, *fy) << label(2, *fy) << label(3, *fy) << label(4, *fy);
        else
            for (int row = 0; row <= 4; ++row) out << QString();
        return out;
    }
    // Row 4 is quarter `match` of year y; each row above is one quarter earlier.
    for (int row = 0; row <= 4; ++row) {
        int q = match - (4 - row);
        qint64 year = y;
        if (q <= 0) {
            q += 4;
            --year;
        }
        out << label(q, year);
    }
    return out;
}

Cells QuarterlyCellsFromLines(const QStringList& lines) {
    Cells cells = blankCells(5, 4);
    for (int r = 0; r <= 4; ++r) {
        const QString s = Line(lines, 205 + r), d = Line(lines, 221 + r);
        // With their signs, as a typed cell keeps them and as the annual grid shows its figures;
        // empty for a line without a figure.
        cells[r][1] = entry::Shown(s, QStringLiteral("-#.00"));
        cells[r][2] = QuarterlyEPSCell(lines, r);
        cells[r][3] = entry::Shown(d, QStringLiteral("-#.000"));
    }
    return cells;
}

QString QuarterlyEPSCell(const QStringList& lines, int row) {
    return entry::Shown(Line(lines, 213 + row), QStringLiteral("-#.00"));
}

Cells LastQuarterCells(const QStringList& lines) {
    const QString mask = QStringLiteral("-#.00");
    Cells cells = blankCells(3, 2);
    // Column 0 EPS (lines 217 and 213), column 1 sales (209 and 205).
    for (int col = 0; col <= 1; ++col) {
        const int newest = col == 0 ? 217 : 209;
        const double now = Val(Line(lines, newest)), ago = Val(Line(lines, newest - 4));
        // A quarter without a figure (none yet, or a word) shows empty, not as .00.
        cells[0][col] = entry::Shown(Line(lines, newest), mask);
        cells[1][col] = entry::Shown(Line(lines, newest - 4), mask);
        cells[2][col] = now > 0 && ago > 0 ? Format((now - ago) * 100 / ago, mask) + QLatin1Char('%') : QStringLiteral("NMF");
    }
    return cells;
}

void QuarterlyCellsToLines(const Cells& cells, QStringList& lines, int editedRow, int editedColumn) {
    EnsureSize(lines);
    static const int base[4] = {0, 205, 213, 221};
    bool newestDividend = false;
    for (int r = 0; r <= 4; ++r)
        for (int col = 1; col <= 3; ++col)
            if (putCell(cells, r, col, lines, base[col] + r, gridwb::QuarterlyMasks(), editedRow, editedColumn)
                && r == 4 && col == 3)
                newestDividend = true;
    // The annual dividend follows a newly entered newest quarterly dividend; an emptied one
    // leaves the annual figure the user may have typed.
    if (newestDividend && !cell(cells, 4, 3).trimmed().isEmpty())
        lines[93] = Format(Val(cell(cells, 4, 3)) * 4, QStringLiteral("-#.00"));
}

// ---- Adding a quarter or a year ----

LineCopy CopyLines(const QStringList& lines, const QVector<int>& numbers) {
    LineCopy c;
    c.numbers = numbers;
    for (int n : numbers) c.texts << Line(lines, n);
    return c;
}

void RestoreLines(QStringList& lines, const LineCopy& copy) {
    EnsureSize(lines);
    for (int i = 0; i < copy.numbers.size(); ++i) SetLine(lines, copy.numbers[i], copy.texts.value(i));
}

namespace {
QVector<int> lineRange(std::initializer_list<std::pair<int, int>> ranges) {
    QVector<int> out;
    for (auto [first, last] : ranges)
        for (int l = first; l <= last; ++l) out << l;
    return out;
}

// Eight recent quarters (newest at the highest line) and, for the figures that have one,
// the twelve older ones (the 9th newest at the highest line).
struct QuarterSeries { int recent; int older; };
constexpr QuarterSeries kQuarterSeries[] = {{202, 402}, {210, 414}, {218, 0}, {315, 426}};

// Moves a block of ten years one year back: the oldest year leaves, the newest is `fresh`.
void shiftYears(QStringList& lines, int base, const QString& fresh) {
    for (int i = 0; i <= 8; ++i) lines[base + i] = lines[base + i + 1];
    lines[base + 9] = fresh;
}
} // namespace

qint64 FiscalYearOfQuarter(qint64 m, qint64 y, qint64 fyEnd) {
    return (fyEnd >= 1 && fyEnd <= 11 && m > fyEnd) ? y + 1 : y;
}

QuarterAdd AddQuarterToLines(QStringList& lines, const QString& qtrEnds, QuarterUndo& undo) {
    EnsureSize(lines);
    QuarterAdd r;
    qint64 m = 0, y = 0;
    if (!qtrEnds.isEmpty()) {
        const QStringList parts = qtrEnds.split(QLatin1Char('/'));
        m = qint64(ValDatePart(parts.value(0)));
        y = qint64(ValDatePart(parts.value(2)));
    }
    m += 3;
    // Past December into the next year; a month far out of range still lands on a month.
    if (m > 12) {
        y += (m - 1) / 12;
        m = (m - 1) % 12 + 1;
    }
    const int days = (m == 2 && y % 4 == 0) ? 29 : MonthDays(int(m));
    undo.revertQuarter = qtrEnds;
    undo.saved = CopyLines(lines, lineRange({{202, 225}, {255, 255}, {315, 322}, {402, 437}}));
    r.month = m;
    r.year = y;
    r.date = QString::number(m) + '/' + QString::number(days) + '/' + QString::number(y);
    lines[255] = r.date;

    const std::optional<qint64> fy = FiscalYear(lines);
    const qint64 fyEnd = qint64(ValDatePart(FiscalYearEnd(lines)));
    bool wrapped = false;
    const auto months = FiscalQuarterMonths(fyEnd, &wrapped);
    r.plotqtrsSet = wrapped;
    const qint64 year = FiscalYearOfQuarter(m, y, fyEnd);
    r.plotqtrsCleared = QString::number(year) == lines[94];
    r.labels = QuarterRowLabels(m, year, fy, months, &r.quarter);

    for (const QuarterSeries& s : kQuarterSeries) {
        // The eighth quarter becomes the ninth, the first of the older block.
        const QString leaving = lines[s.recent];
        for (int k = 0; k <= 6; ++k) lines[s.recent + k] = lines[s.recent + k + 1];
        lines[s.recent + 7].clear();
        if (s.older) {
            for (int k = 0; k <= 10; ++k) lines[s.older + k] = lines[s.older + k + 1];
            lines[s.older + 11] = leaving;
        }
    }
    // Rows 0..3 show the quarters now in lines 205-208 (the same masks as the grid's fill,
    // so a negative EPS keeps its sign and an empty quarter stays empty); row 4 is empty.
    r.figures = QuarterlyCellsFromLines(lines);
    return r;
}

void UndoAddQuarter(QStringList& lines, const QuarterUndo& undo) { RestoreLines(lines, undo.saved); }

void AddYearToLines(QStringList& lines, LineCopy& undo) {
    EnsureSize(lines);
    undo = CopyLines(lines, lineRange({{1, 90}, {94, 94}, {114, 123}, {165, 194}, {232, 232}, {252, 252}}));

    lines[94] = QString::number(qint64(ValDatePart(lines[94])) + 1);
    FollowLatestYear(lines);
    for (int base : {1, 11, 21, 31, 41, 51, 61, 71, 81, 165, 175, 185}) shiftYears(lines, base, QString());
    // The new year is kept; a document that states no flag for the latest year still says nothing.
    shiftYears(lines, 114, lines[123].isEmpty() ? QString() : QStringLiteral("0"));
    // P/E exclusions: entries 1-5 the high P/E of the five latest years, 6-10 the low P/E.
    if (!lines[252].isEmpty()) {
        const QStringList old = lines[252].split(QLatin1Char(','));
        QString flags;
        for (int e = 1; e <= 10; ++e) {
            const bool newest = e == 5 || e == 10;
            flags += (newest ? QStringLiteral("0") : old.value(e).isEmpty() ? QStringLiteral("0") : old.value(e)) + ',';
        }
        lines[252] = flags;
    }
}

void UndoAddYear(QStringList& lines, const LineCopy& undo) { RestoreLines(lines, undo); }

void FollowLatestYear(QStringList& lines) {
    EnsureSize(lines);
    QStringList date = lines[232].split(QLatin1Char('/'));
    if (date.size() != 3 || WithoutBlanks(lines[94]).isEmpty()) return;
    date[2] = WithoutBlanks(lines[94]);
    lines[232] = date.join(QLatin1Char('/'));
}

QString FiscalYearText(const QStringList& lines) {
    const QString fyEnd = FiscalYearEnd(lines);
    QString monthText = fyEnd.left(fyEnd.indexOf(QLatin1Char('\n')));
    // A whole date typed into the fiscal-year field: its month is the part before the "/".
    if (monthText.contains(QLatin1Char('/'))) monthText = monthText.section(QLatin1Char('/'), 0, 0);
    return monthText + '/' + QString::number(MonthDays(ValInt(fyEnd))) + '/' + Line(lines, 94);
}

// ---- Stock split ----

const std::array<SplitGroup, 19> kSplitGroups = {{
    {1, 20, true, "-#.000"},      // yearly high and low prices
    {61, 91, true, "-#.000"},     // book value, EPS, dividends, current price
    {93, 93, true, "-#.00"},      // current annual dividend
    {96, 97, true, "-#.000"},     // 52-week high and low
    {98, 99, false, "-#.000"},    // common shares issued and authorised
    {103, 103, false, "-#.000"},  // diluted shares
    {106, 107, true, "-#.000"},
    {109, 110, true, "-#.00"},    // line 109, selected low price
    {124, 125, true, "-#.00"},    // user's low EPS, line 125
    {140, 141, true, "-#.00"},    // preferred EPS, projected high EPS
    {145, 145, true, "-#.000"},   // calculated low price
    {150, 150, true, "-#.00"},    // projected EPS as typed
    {151, 151, true, "-#.000"},   // forecast high price
    {175, 184, false, "-#.00"},   // shares outstanding per year
    {185, 194, true, "-#.000"},   // cash flow per share
    {210, 225, true, "-#.000"},   // quarterly EPS and dividends
    {227, 227, false, "-#.0"},    // institutional holdings
    {414, 425, true, "-#.000"},   // EPS of quarters 9 to 20
    {478, 537, true, "-#.000"},   // monthly closing prices
}};

namespace {
// Only a line that holds a figure is rescaled: a word ("NA") keeps its meaning.
bool rescaled(const QString& line) { return HasFigure(line); }
} // namespace

double SplitPerShareFactor(const QString& newShares, const QString& oldShares) {
    return TypedVal(oldShares) / TypedVal(newShares);
}

bool ApplyStockSplit(QStringList& lines, const QString& newShares, const QString& oldShares) {
    // A split turns n old shares into m new ones, both counts above zero (as typed: "1,50"
    // is none).
    const double n = TypedVal(newShares), o = TypedVal(oldShares);
    if (newShares.isEmpty() || oldShares.isEmpty() || !(n > 0) || !(o > 0)) return false;
    EnsureSize(lines);
    const double perShare = o / n, shareCount = n / o;
    if (!std::isfinite(perShare) || !std::isfinite(shareCount) || perShare == 0 || shareCount == 0) return false;
    // An absurd ratio must not leave "NMF" in a line that holds a number: all or nothing.
    for (const SplitGroup& g : kSplitGroups)
        for (int l = g.first; l <= g.last; ++l)
            if (rescaled(lines[l]) && !std::isfinite(Val(lines[l]) * (g.perShare ? perShare : shareCount)))
                return false;
    for (const SplitGroup& g : kSplitGroups) {
        const double f = g.perShare ? perShare : shareCount;
        for (int l = g.first; l <= g.last; ++l) {
            // "NA" and other words keep their meaning; only numbers are rescaled.
            if (!rescaled(lines[l])) continue;
            lines[l] = Format(Val(lines[l]) * f, QLatin1String(g.mask));
        }
    }
    return true;
}

} // namespace ssg

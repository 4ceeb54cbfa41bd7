#pragma once
// The library window's downloads without a widget: the data-service requests in the
// library's own forms, the batch quote request and the reading of its answer, the judging
// of an SSG answer, and the merge of a fresh data set into a stored one that keeps the
// user's own lines.

#include "online/Readers.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace online {

// ---- Data services ----

// The single-stock fetch (posted): the feed's access key comes last.
QString LibrarySSGFileRequest(const QString& service, const QString& email, const QString& password,
                              const QString& ticker);
// The batch re-download (a blocking GET): the feed's access key comes first. Empty for a
// service that is neither "NAIC" nor "StockCentral".
QString LibraryBatchSSGRequest(const QString& service, const QString& email, const QString& password,
                               const QString& ticker);

using LibrarySSGReply = SSGReply;
// An answer that is not a web page and has a data set's shape (HasDataSetShape, `ticker`
// in line 237) in lines ended by CR+LF, LF or CR is a data set, whatever its description
// says; anything else is judged by the services' error markers (as the analysis window
// judges them), and what carries none is unreadable.
LibrarySSGReply ClassifyLibrarySSGReply(const QString& content, const QString& ticker = QString());
// A data set's lines 1 to 537 with the answer's own line ends; what follows line 537 is
// left out (DataSetText).
QString LibraryDataSetText(const QString& content);
// The message for an answer that is not a data set (SSGReplyMessage).
QString LibrarySSGReplyMessage(LibrarySSGReply kind, const QString& ticker, const QString& content = QString());
// The message for an answer larger than any data set.
QString OversizedReplyMessage(const QString& ticker);

// Whether line n (1..537) is one the data service owns; the others are the user's.
bool IsServiceOwnedLine(int n);
// The stored lines with every service-owned line taken from the downloaded ones (an empty
// downloaded line empties it); the user's lines stay exactly as stored.
QStringList MergeServiceLines(const QStringList& stored, const QStringList& downloaded);

// ---- Quotes ----

// The symbol a library ticker is asked for in the batch quote request: the internal form
// with the country's suffix, share classes spelled the provider's way.
QString BatchQuoteSymbol(const QString& ticker);
// One request for all the tickers, in their order; every symbol percent-encoded.
QString YahooBatchQuoteRequest(const QStringList& tickers);

struct BatchQuote {
    QString symbol;    // as the answer spells it; empty for a line that names none
    QString price;     // a plain figure
    QString date;      // MM/DD/YYYY
    QString refused;   // why a line of this symbol is not taken; then no price or date
};
// Reads the complete lines of a batch quote answer (symbol, price, date; a line not ended by
// a line break may be cut off and is not read), each on its own, through ReadCSVLines and
// ReadQuoteFields: a line with a price and a date of the calendar is a quote; any other line
// of a symbol names it and why ("N/A" for its price, a price that does not read, no date).
// A line of the service's (UnreadQuoteLine) whose first field is no symbol
// (`"EMUB,61.00",12/1/2026`) is one that could not be read, named by the symbol it begins
// with, quote marks aside, or by none where it begins with no symbol. Fields after the date
// are not read. False when the answer holds no quote line of the service at all: empty, a
// web page, an error text, stray bytes.
bool ReadBatchQuotes(const QString& content, QVector<BatchQuote>& quotes);

}  // namespace online

#pragma once
// Moving stocks in and out of the library without a window: one stock's stored SSG text,
// a row written out as an .ssg file, and whole library files exported and imported. Every
// value and ID is bound, never spliced into a statement; every write is one transaction
// that commits whole or rolls back.

#include "analysis/SSGData.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QVector>

namespace library {

// One row of Stocks as a stored stock is opened: its SSG text, description, notes and
// projection type as stored, read as their letters (StoredText), and its price columns.
// `found` is false when the row does not exist.
struct StoredStock {
    bool found = false;
    QString ssg;
    QString description;
    QString notes;
    QString projection;
    ssg::PriceQuote price;   // Price, PriceDate
};
// The row `id` into *stock (found false when it is not there); false with the error when the
// library cannot be read (another program's lock, say): the row may well be there.
bool ReadStoredStock(QSqlDatabase& db, qint64 id, StoredStock* stock, QSqlError* err);
// A row as stored, its texts still their stored bytes: read on one thread, taken as letters
// (Decode) on any, as many rows are at once.
struct StoredBytes {
    QByteArray ssg, description, notes;
    QString projection;
    ssg::PriceQuote price;
    StoredStock Decode() const;
};
// Many rows at once, by ID, into *rows; rows that do not exist are missing from it. False
// with the error when any of them cannot be read.
bool ReadStoredStocks(QSqlDatabase& db, const QVector<qint64>& ids, QHash<qint64, StoredBytes>* rows, QSqlError* err);

// Stored descriptions and notes keep every single quote doubled; this is the text shown.
QString DisplayForm(const QString& stored);

// A row's description or notes: its column, where that holds text, else its study's line (250
// or 251). A library written before the study's lines carried what was typed keeps the
// user's text only in the column.
QString RowEntry(const QString& line, const QString& column);
// The study's description and notes lines as its row holds them (RowEntry), so that the study
// carries them wherever it goes: into a window, a file, a re-download.
void CarryRowEntries(QStringList& lines, const QString& descriptionColumn, const QString& notesColumn);

// A stored stock's study as its row shows it, wherever it goes (a window, a file, the review):
// its lines with the row's description and notes (CarryRowEntries) and the row's price
// (CarryRowPrice). The price shown in *price when asked.
QStringList RowStudy(const StoredStock& stored, ssg::PriceQuote* price = nullptr);

// The .ssg file of a stored stock: its lines 1 to 537 as RowStudy gives them, each ended by
// CR+LF, whatever line ends the stored text uses; lines it lacks are empty.
QString SSGFileText(const StoredStock& stored);

// Library file export: a new file at `path` with the four library tables and a copy of
// the given stocks, in the given order, with new IDs from 1. An existing file at `path` is
// replaced in one step once the new one is complete (FileReplacement); on any failure it is
// left as it was. The
// failing statement's error in *sqlError, when one failed (the library's lock among them), and
// in *libraryFailed whether it was the library that could not be read rather than the new
// file written.
enum class ExportStatus { Done, CannotCreate, Failed };
ExportStatus ExportLibraryFile(QSqlDatabase& library, const QString& path, const QVector<qint64>& ids,
                               QString* error, QSqlError* sqlError = nullptr, bool* libraryFailed = nullptr);

// Library file import: appends every stock of the library file at `path` with new IDs.
// Nothing is added when any of it fails; *error then says why, in the user's words (no
// such file, no library database, a damaged file, no Stocks table, the columns its Stocks
// lacks, the library's own error). *added receives the number of rows copied. The library's
// own error in *libraryError when the copy into it failed (its lock among them).
bool ImportLibraryFile(QSqlDatabase& library, const QString& path, int* added, QString* error,
                       QSqlError* libraryError = nullptr);

}  // namespace library

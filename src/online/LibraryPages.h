#pragma once
// The library's free data: the older statement, compare, highlights and price-history
// pages that a new library stock is assembled from, their addresses and their readers.
// Readers only say which SSG lines a page yields (PageResult::lines); the library window
// decides where they go. A marker that is missing, or a cell that is not there or not a
// number where a number is needed, leaves its lines as they were.

#include "online/Readers.h"

#include <QString>
#include <QStringList>

namespace online {

// ---- Requests (the symbol is percent-encoded here) ----
QString MSNTenYearSummaryRequest(const QString& symbol);
QString MSNCashFlowRequest(const QString& symbol);
QString MSNAnnualIncomeRequest(const QString& symbol);
QString MSNPriceHistoryDownloadRequest(const QString& symbol);
QString MSNTenYearCompareRequest(const QString& symbol);
QString MSNHighlightsRequest(const QString& symbol);
QString MSNQuarterlyStatementRequest(const QString& symbol);
// The compare, highlights and quarterly pages name Canadian and British stocks by their
// exchange: CA:RY is TSE:RY and GB:BP. is LON:BP.; every other ticker is unchanged.
QString ExchangeForm(const QString& ticker);

// ---- Reading ----
// Cells 1..n (index 0 unused) of a labelled row of a statement page: `length` characters
// from the label's position + `skip`, cell tags removed (the red tag of a negative value
// too when asked), "</td>" ending each cell, thousands commas removed when asked. Empty
// cells when the label is absent.
QStringList StatementRowCells(const QString& page, const QString& label, int skip, int length, bool dropRedTag,
                              bool dropCommas, int n = 5);
// A figure that may carry thousands separators, a dollar sign or blanks: $1,234.50 is 1234.5.
double MoneyToDouble(const QString& text);

// Ten-year summary: sales, tax rate, net profit, EPS (lines 21-40, 51-80), debt (102),
// long-term debt (165-174), common shares (175-184), shares issued in billions (98).
PageResult ReadTenYearSummary(const QString& page);
// Annual cash flow: cash from operations of five years (index 1 newest, 0 unused); empty
// cells when the page lacks the row.
QStringList ReadCashFromOperations(const QString& page);
// Annual income: cash flow per share from `cash` (190-194), dividends (86-90), EPS
// (76-80), fiscal year and its end month (94, 232).
PageResult ReadAnnualIncome(const QString& page, const QStringList& cash);
// Monthly price history, twelve months to a year from fiscal year `fiscalYear` back:
// yearly highs (1-10) and lows (11-20). Rows of the year after it are passed over.
PageResult ReadMonthlyPriceHistory(const QString& page, const QString& fiscalYear);
// Ten-year compare: book value per share (61-70).
PageResult ReadTenYearCompare(const QString& page);
// Highlights: quarterly sales and EPS (202-217, 410-413, 422-425).
PageResult ReadHighlights(const QString& page);
// Quarterly statement: pretax profit (318-322), sales (205-209), EPS (213-217), dividends
// (221-225) and, when `withQuarterEnd`, the latest quarter's end (255).
PageResult ReadQuarterlyStatement(const QString& page, bool withQuarterEnd);
// The quotes CSV: price (91) and quote date (240) together or not at all, with the 52-week
// high and low (96, 97) when the range came whole.
PageResult ReadLibraryQuote(const QString& content);

}

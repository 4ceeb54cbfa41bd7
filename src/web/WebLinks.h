#pragma once
// The web window's catalogues of chart, news and research pages, and the addresses they
// build for a ticker. Hosts come from the online host table (online/Hosts.h), so tests
// point them at a local server. Tickers and log-ins are percent-encoded wherever they
// enter an address, so "BRK/B" or "A&B" reach the service as one value.

#include <QString>
#include <QStringList>

namespace weblinks {

// The text that stands for "a row that divides groups" in the pop-up menus.
inline const QString kDivider = QStringLiteral("----------");

// Menu rows in order, the empty first row included.
QStringList ChartMenuRows();
QStringList NewsMenuRows();
QStringList ResearchMenuRows();        // the form's rows
QStringList ResearchAddedRows();       // appended when the menu first opens

// Percent-encodes text for one value of an address (path segment or query value).
QString Encode(const QString& text);

// The page a chart row shows, or empty for a row that loads nothing. copy is set when a
// copy of the chart is to be kept in the temporary folder.
QString ChartURL(const QString& caption, const QString& ticker, bool* copy = nullptr);
// The file name of the chart copy: the ticker made safe for a file name + "bigchart.gif".
QString ChartCopyName(const QString& ticker);
// The page of a news row, or empty.
QString NewsURL(const QString& caption, const QString& ticker);
// The page of a research row (not the community or company web site rows), or empty.
QString ResearchURL(const QString& caption, const QString& ticker);
// The community log-in page with the user's name and password.
QString CommunityURL(const QString& ticker, const QString& user, const QString& password);
// The web window's start page.
QString StartPageURL();
// What the address bar loads for its text: "http://" put before text without a scheme;
// empty when there is nothing to load.
QString AddressBarURL(const QString& text);

}

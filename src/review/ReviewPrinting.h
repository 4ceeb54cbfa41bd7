#pragma once
// Printing from the review and comparison windows: their page setup and print commands.

#include <QString>

class PARwindow;
class CARwindow;

namespace review {

// Page Setup: shows the page-setup dialog on the printer's defaults and, when confirmed,
// stores the setup in `settings`. Returns whether it was confirmed.
bool ReviewPageSetup(QString& settings, bool landscape);

// The print commands: the review form (landscape, 13 stocks a page) and the comparison
// report. A cancelled print dialog prints nothing.
void PrintReviewWindow(PARwindow& w);
void PrintComparisonWindow(CARwindow& w);

} // namespace review

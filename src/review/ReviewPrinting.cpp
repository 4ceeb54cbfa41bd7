#include "review/ReviewPrinting.h"

#include "framework/ListBox.h"
#include "framework/Printing.h"
#include "printing/ListBoxPrinter.h"
#include "printing/ReviewPrint.h"
#include "review/CARwindow.h"
#include "review/PARwindow.h"

namespace review {

bool ReviewPageSetup(QString& settings, bool landscape) {
    if (!landscape) return ListBoxPrinter::PageSetupToSettings(settings);
    // The review form is printed across the page: its setup starts there, or from the
    // setup already chosen, so confirming the dialog unchanged keeps it landscape.
    PrinterSetup setup;
    setup.SetLandscape(true);
    if (!settings.isEmpty()) setup.SetSetupString(settings);
    if (!ShowPageSetupDialog(setup, nullptr)) return false;
    settings = setup.SetupString();
    return true;
}

void PrintReviewWindow(PARwindow& w) {
    ReviewPrint::PrintReview(w.lbPAR(), w.Filecount, w.lbKey()->Visible(),
                             [&w](int row, int column) { return w.getcellcolor(row, column); }, w.PrinterSettings);
}

void PrintComparisonWindow(CARwindow& w) { ListBoxPrinter::PrintComparison(w.lbCAR(), w.PrinterSettings); }

} // namespace review

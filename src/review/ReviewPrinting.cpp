#include "review/ReviewPrinting.h"

#include "framework/ListBox.h"
#include "printing/ListBoxPrinter.h"
#include "printing/ReviewPrint.h"
#include "review/CARwindow.h"
#include "review/PARwindow.h"

namespace review {

bool ReviewPageSetup(QString& settings, bool) { return ListBoxPrinter::PageSetupToSettings(settings); }

void PrintReviewWindow(PARwindow& w) {
    ReviewPrint::PrintReview(w.lbPAR(), w.Filecount, w.lbKey()->Visible(),
                             [&w](int row, int column) { return w.getcellcolor(row, column); }, w.PrinterSettings);
}

void PrintComparisonWindow(CARwindow& w) { ListBoxPrinter::PrintComparison(w.lbCAR(), w.PrinterSettings); }

} // namespace review

#include "review/ReviewPrinting.h"

#include <QSet>

// Printing from these windows is not wired to the printer yet.
namespace review {
namespace {
void notYet(const char* what) {
    static QSet<QByteArray> said;
    if (!said.contains(what)) {
        said.insert(what);
        qInfo("%s: not available in this build", what);
    }
}
}

bool ReviewPageSetup(QString&, bool) {
    notYet("ReviewPageSetup");
    return false;
}
void PrintReviewWindow(PARwindow&) { notYet("PrintReviewWindow"); }
void PrintComparisonWindow(CARwindow&) { notYet("PrintComparisonWindow"); }

} // namespace review

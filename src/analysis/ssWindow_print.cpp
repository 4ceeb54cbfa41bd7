// Printing from the analysis window: the SSG front and back pages, the company data and
// performance reports, and the data graph.

#include "analysis/ssWindow.h"

#include "framework/Controls.h"
#include "framework/ListBox.h"

void ssWindow::Print2Pages() { NotInThisBuild("Print2Pages"); }
void ssWindow::PrintBack(Graphics& g, PrinterSetup& setup) { NotInThisBuild("PrintBack"); }
void ssWindow::PrintCompanyData() { NotInThisBuild("PrintCompanyData"); }
void ssWindow::PrintDataGraph(Graphics& g, PrinterSetup& setup) { NotInThisBuild("PrintDataGraph"); }
void ssWindow::PrintGraph(Graphics& g, PrinterSetup& setup) { NotInThisBuild("PrintGraph"); }
void ssWindow::Printing() { NotInThisBuild("Printing"); }
void ssWindow::PrintPerformancePageImage(Graphics& g, PrinterSetup& setup) { NotInThisBuild("PrintPerformancePageImage"); }
void ssWindow::PrintPerformanceReport() { NotInThisBuild("PrintPerformanceReport"); }

QString ssWindow::SP(qint32 count) {
    return QString(qMax(0, count), QLatin1Char(' '));
}

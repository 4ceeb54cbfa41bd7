// Printing from the analysis window: the SSG front and back pages, the company data and
// performance reports, and the data graph.

#include "analysis/ssWindow.h"

#include "framework/Controls.h"
#include "framework/ListBox.h"

#include <QDebug>

#include <QSet>

namespace {
// Operations whose subsystem is not in this build yet say so once, instead of pretending.
void pending(const char* what) {
    static QSet<QByteArray> said;
    if (!said.contains(what)) {
        said.insert(what);
        qInfo("ssWindow::%s: not available in this build", what);
    }
}
}

void ssWindow::Print2Pages() { pending("Print2Pages"); }
void ssWindow::PrintBack(Graphics& g, PrinterSetup& setup) { pending("PrintBack"); }
void ssWindow::PrintCompanyData() { pending("PrintCompanyData"); }
void ssWindow::PrintDataGraph(Graphics& g, PrinterSetup& setup) { pending("PrintDataGraph"); }
void ssWindow::PrintGraph(Graphics& g, PrinterSetup& setup) { pending("PrintGraph"); }
void ssWindow::Printing() { pending("Printing"); }
void ssWindow::PrintPerformancePageImage(Graphics& g, PrinterSetup& setup) { pending("PrintPerformancePageImage"); }
void ssWindow::PrintPerformanceReport() { pending("PrintPerformanceReport"); }

QString ssWindow::SP(qint32 count) {
    return QString(qMax(0, count), QLatin1Char(' '));
}

// Quarterly performance tables and plots.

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

void ssWindow::FillExtended() { pending("FillExtended"); }
void ssWindow::FillQrtlyPRTtable() { pending("FillQrtlyPRTtable"); }
void ssWindow::PlotCanvasPRT1() { pending("PlotCanvasPRT1"); }
void ssWindow::PlotCanvasPRT2() { pending("PlotCanvasPRT2"); }

// ---- Control event handlers ----

bool ssWindow::lbQtrPRT_MouseDown(ListBox* sender, int x, int y) { return false; }
void ssWindow::lbQtrPRT_Open(ListBox* sender) {}
bool ssWindow::lbQtrPRT_CellTextPaint(ListBox* sender, Graphics& g, int row, int column, int x, int y) { return false; }
bool ssWindow::SalesHeader_MouseDown(TextField* sender, int x, int y) { return false; }
bool ssWindow::PretaxHeader_MouseDown(TextField* sender, int x, int y) { return false; }
bool ssWindow::EPSheader_MouseDown(TextField* sender, int x, int y) { return false; }
bool ssWindow::lbYrPRT_CellBackgroundPaint(ListBox* sender, Graphics& g, int row, int column) { return false; }
bool ssWindow::lbYrPRT_MouseDown(ListBox* sender, int x, int y) { return false; }
void ssWindow::lbYrPRT_Open(ListBox* sender) {}
bool ssWindow::lbYrPRT_CellTextPaint(ListBox* sender, Graphics& g, int row, int column, int x, int y) { return false; }
bool ssWindow::EditField1_MouseDown(TextField* sender, int x, int y) { return false; }
bool ssWindow::EditField2_MouseDown(TextField* sender, int x, int y) { return false; }
bool ssWindow::EditField3_MouseDown(TextField* sender, int x, int y) { return false; }
bool ssWindow::EditField4_MouseDown(TextField* sender, int x, int y) { return false; }
bool ssWindow::stEditData_MouseDown(Label* sender, int x, int y) { return false; }
bool ssWindow::seriesprt2_CellTextPaint(ListBox* sender, Graphics& g, int row, int column, int x, int y) { return false; }
void ssWindow::seriesprt2_CellAction(ListBox* sender, int row, int column) {}
void ssWindow::seriesprt2_DoubleClick(ListBox* sender) {}
bool ssWindow::seriesprt2_CellClick(ListBox* sender, int row, int column, int x, int y) { return false; }
void ssWindow::seriesprt2_Change(ListBox* sender) {}
bool ssWindow::valuesprt2_CellKeyDown(ListBox* sender, int row, int column, const QString& key) { return false; }
void ssWindow::valuesprt2_CellAction(ListBox* sender, int row, int column) {}
bool ssWindow::valuesprt2_CellClick(ListBox* sender, int row, int column, int x, int y) { return false; }
void ssWindow::valuesprt2_DoubleClick(ListBox* sender) {}

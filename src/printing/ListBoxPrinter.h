#pragma once
// Printing a list box as a ruled table: a title and today's date, a heading row in grey
// boxes, then one boxed line per row, with the column widths of the list's own width text
// and lengths and text sizes scaled to the printer's resolution. Lists draw on a job
// opened in device pixels (PrintJob::Units::DevicePixels).
//
// Two printouts share the machinery: the stock comparison (PrintListBox) and the
// library's stock and holdings lists (PrintLibraryList), which run over as many pages as
// they need with the heading row repeated.
//
// Only free text (a name, a caption) is shortened to its column. A figure, a ticker or a
// date prints whole: its column takes the room its widest cell needs from the columns of
// free text, and where even then the table is wider than the page, the rows' text is set
// smaller, one size for the whole print.

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class Graphics;
class ListBox;
class PrinterSetup;
class PrintJob;
class QProgressDialog;
class QTimer;
class QWidget;

namespace ListBoxPrinter {

// Module state, rebuilt by each print and valid during it.
extern QVector<int> ColumnWidths;   // device pixels per column; 0 = not printed
extern QStringList Headers;
extern QColor MyColor;              // fill of the comparison's best-value cells
extern int TextHeight;              // row pitch
extern int PageHeight;
extern int PageWidth;
extern bool Wrap;
extern int vPos;                    // baseline of the row being printed
// Texts of the library printout, set by the caller before each print.
extern QString PortfolioTitle;
extern QString PortfolioTotal;

// The comparison table: title "Stock Comparison", date, headings, rows first to last - 1
// (last -1: up to the list's last row, which is left out). A table longer than the page
// continues on the next page under its heading row.
void PrintListBox(Graphics& g, PrinterSetup& setup, ListBox* list, int startVPos, bool wrap,
                  const QString& pageWidth, int firstRow, int lastRow);
// A library list: PortfolioTitle, the row count and the date on the first page, then rows
// first to last, both included (last -1: the list's last row), over as many pages as
// needed, and PortfolioTotal under the last row. textColumns: the columns of free text.
void PrintLibraryList(Graphics& g, PrinterSetup& setup, ListBox* list, int startVPos, bool wrap,
                      const QString& pageWidth, int firstRow, int lastRow, const QList<int>& textColumns);

// The same laid out and drawn a few rows at a time: the title and the layout of every column
// in the first step, then rows for as long as each step's budget lasts, so that the window
// answers between steps. Prints made between its steps (the comparison's, another list's)
// leave it as it was. `list` is read at every step: a print whose steps are apart prints a
// ListBox::DetachedCopy, so that it prints the list as it stood when it began.
class LibraryListPrint {
public:
    LibraryListPrint(Graphics& g, PrinterSetup& setup, ListBox* list, int startVPos, bool wrap,
                     const QString& pageWidth, int firstRow, int lastRow, const QList<int>& textColumns);
    ~LibraryListPrint();
    LibraryListPrint(const LibraryListPrint&) = delete;
    LibraryListPrint& operator=(const LibraryListPrint&) = delete;
    // Prints on for about budgetNs nanoseconds, at least one row (a negative budget: the
    // rest); true once the last row is printed.
    bool Step(qint64 budgetNs);
    bool Done() const;
    int RowsPrinted() const;
    int Rows() const;

private:
    struct Steps;
    std::unique_ptr<Steps> d;
};

int PrintHeader(Graphics& g, PrinterSetup& setup, ListBox* list);
int PrintRow(Graphics& g, PrinterSetup& setup, ListBox* list, int row);
int DoCell(Graphics& g, PrinterSetup& setup, ListBox* list, int row, int column, int x, int top, int height);
int PrintLibraryHeader(Graphics& g, PrinterSetup& setup, ListBox* list);
int PrintLibraryRow(Graphics& g, PrinterSetup& setup, ListBox* list, int row, int last);
int DoLibraryCell(Graphics& g, PrinterSetup& setup, ListBox* list, int row, int column, int x, int top, int height,
                  int last);
void DrawCheckBox(Graphics& g, int x, int y, bool checked);
void GetHeaders(ListBox* list);
void SetColumnWidths(PrinterSetup& setup, ListBox* list);
// The same from a width text and a column count (entries missing from the text are "*").
void SetColumnWidths(PrinterSetup& setup, const QString& widths, int columnCount);
int SetPageWidth(int width, const QString& text);
int PixelScale(const PrinterSetup& setup, int length);
int TextScale(const PrinterSetup& setup, int size);
QString TruncateString(Graphics& g, const QString& text, int width, bool firstCall);
void NextPage(Graphics& g);

// ---- Whole print commands for the windows that own these lists ----

// The comparison window's Print: its page setup (stored in printerSettings on first use),
// the print dialog, and the comparison list from row 0.
void PrintComparison(ListBox* lbCAR, QString& printerSettings);
// The library window's Print: the list on show with its title and total line;
// textColumns: its columns of free text.
void PrintLibrary(ListBox* list, const QString& title, const QString& total, const QList<int>& textColumns,
                  QString& printerSettings);
// The same in steps, the window answering between them (LibraryListPrint over a copy of
// the list as it stands once the print dialog is confirmed), each step about StepMs long. The
// first is printed at once: a list that takes no more is printed when this returns, and
// nothing else shows. A longer one shows its progress in a dialog of owner's that does not
// take the focus, with a Cancel button; the run goes when the print is done or cancelled.
// Returns the run while it goes on; null once printed, or when nothing is to be printed
// (the print dialog cancelled, the job not started).
class LibraryPrintRun : public QObject {
    Q_OBJECT
public:
    static LibraryPrintRun* Start(QWidget* owner, ListBox* list, const QString& title, const QString& total,
                                  const QList<int>& textColumns, QString& printerSettings);
    // A print not done by then leaves no file.
    ~LibraryPrintRun() override;
    bool Done() const;
    int RowsPrinted() const;
    int Rows() const;
    // Stops the print: nothing of it is printed, no file of it is left, and the run goes.
    void Cancel();
    // Prints the rest at once (the program is ending).
    void Finish();
    // The progress dialog, null while none shows.
    QProgressDialog* Progress() const;
    // A step's length: a frame, so that typing and clicks go on as if nothing ran. Tests set
    // 0: one row a step.
    static int StepMs;

private:
    LibraryPrintRun(QWidget* owner, std::unique_ptr<ListBox> list, std::unique_ptr<PrintJob> job,
                    const PrinterSetup& setup, const QString& title);
    void step();
    void end(bool print);
    std::unique_ptr<ListBox> m_list;
    std::unique_ptr<PrinterSetup> m_setup;
    std::unique_ptr<PrintJob> m_job;
    std::unique_ptr<LibraryListPrint> m_print;
    QTimer* m_timer = nullptr;
    QPointer<QProgressDialog> m_progress;
    QWidget* m_owner = nullptr;
    QString m_title;
};

// Page Setup of the review and comparison windows: a free-standing dialog on the default
// setup; on confirmation printerSettings takes the new setup text.
bool PageSetupToSettings(QString& printerSettings);

}  // namespace ListBoxPrinter

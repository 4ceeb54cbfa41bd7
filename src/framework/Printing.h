#pragma once
// Printing: a page setup that travels as text, the print and page-setup dialogs, and a
// print job whose pages hand out the same Graphics as windows and pictures.
//
// A job draws either in points (1/72 inch, the painter scaled to the printer's
// resolution) or in the printer's own device pixels. The origin is the top-left corner of
// the printable area.
//
// When the environment variable ARBELO_PRINT_PDF names a folder, every job skips its
// dialogs and writes the next numbered PDF file there ("print-0001.pdf", ...), numbered
// after the files there and the prints still being written.
//
// A job that cannot be printed says so in a message box: a PDF file that cannot be
// created or written whole (a read-only place, a path through a plain file, a full disk)
// and a printer that will not take the job.
//
// A PDF file, however it was chosen (the print dialog, a test's reply, ARBELO_PRINT_PDF),
// is written beside its target and takes its place only when it is whole: a failed print
// leaves no file of its own and an older file at the target as it was.

#include <QMarginsF>
#include <QPageLayout>
#include <QString>
#include <QTransform>
#include <functional>
#include <memory>

class Graphics;
class PrintFile;
class QPagedPaintDevice;
class QPainter;
class QPdfWriter;
class QPrinter;
class QWidget;

class PrinterSetup {
public:
    PrinterSetup();   // US Letter, portrait, quarter-inch margins, 300 dots per inch

    // Our own text form: "paper=Letter;size=612x792;orientation=portrait;margins=18,18,18,18;dpi=300".
    QString SetupString() const;
    // Applies a setup text; an empty or unreadable text leaves the setup as it is (false).
    bool SetSetupString(const QString& text);

    bool Landscape() const { return m_layout.orientation() == QPageLayout::Landscape; }
    void SetLandscape(bool on);
    int HorizontalResolution() const { return m_dpi; }
    void SetResolution(int dpi);
    // The printable area in device pixels at the resolution.
    int Width() const;
    int Height() const;
    // The printable area in points.
    double WidthPoints() const;
    double HeightPoints() const;

    const QPageLayout& Layout() const { return m_layout; }
    void SetLayout(const QPageLayout& layout) { m_layout = layout; }

private:
    QPageLayout m_layout;
    int m_dpi = 300;
};

class PrintJob {
public:
    enum class Units { Points, DevicePixels };
    ~PrintJob();   // ends the job (End) unless it has ended
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    Graphics& graphics() { return *m_graphics; }
    // Starts the next sheet; the drawing state (font, colours, pens) carries over.
    void NextPage();
    int PageCount() const { return m_pages; }
    // The PDF written, when the job goes to a file.
    QString OutputFile() const { return m_file; }
    // Ends the job: the pages go to the printer or the file. False, after a message to
    // the user, when they could not.
    bool End();
    // Ends the job with nothing printed: a printer drops what it was sent, and a PDF file
    // is not made (an older file at its target stays as it was). Tells nothing.
    void Abort();

private:
    friend std::unique_ptr<PrintJob> OpenPrintJob(PrinterSetup&, QWidget*, PrintJob::Units, bool);
    PrintJob() = default;
    // A PDF file is written by a PDF writer into a file we hold, so that a failed write
    // is seen; a printer job goes through the printer.
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<PrintFile> m_output;
    std::unique_ptr<QPdfWriter> m_pdf;
    QPagedPaintDevice* m_device = nullptr;
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<Graphics> m_graphics;
    int m_pages = 1;
    bool m_ended = true;
    QString m_file;
};

// The print dialog on `setup` (modal to parent, or free-standing when parent is null);
// nothing when the user cancels or no page can be opened. Choices made in the dialog
// serve this job only: `setup` is left as it was. With showDialog false the job opens
// on `setup` at once.
std::unique_ptr<PrintJob> OpenPrintJob(PrinterSetup& setup, QWidget* parent, PrintJob::Units units,
                                       bool showDialog = true);

// The page-setup dialog on `setup`; true, with `setup` changed, when the user confirms.
bool ShowPageSetupDialog(PrinterSetup& setup, QWidget* parent);

// For pages that print themselves (a web page): the page-setup dialog on the defaults,
// giving the setup text when confirmed.
bool PageSetupDialog(QString& setup);
// A print of such a page: a printer on the default page setup at screen resolution (a
// page that sizes its text in pixels keeps that size on paper), the print dialog on it
// unless `withDialog` is false, then `print` draws on the printer and calls `done`, at
// once or later, with whether it printed. What did not arrive whole is reported then.
// The window of `owner` is a job's holder until then (see JobHold): closed meanwhile, it
// goes only once the printing side is done with the printer and the page.
using PrintOnPrinter = std::function<void(QPrinter& printer, std::function<void(bool printed)> done)>;
void PrintWithPrinter(QWidget* owner, bool withDialog, const PrintOnPrinter& print);

// While it lives, a page laid out at fixed positions for a sheet of `width` x `height`
// units fits the page g draws on: when the page is smaller either way (a landscape setup
// for a page made upright, say), the drawing is scaled down evenly until the whole layout
// fits, and g's Width and Height become the page's size in the layout's units. A
// direction named in `stretch` takes all the room the page has in those units; the other
// keeps the layout's size, centred across the page or at its top. On a page as large as
// the layout nothing changes.
class PageFit {
public:
    PageFit(Graphics& g, double width, double height, Qt::Orientations stretch = {});
    ~PageFit();
    PageFit(const PageFit&) = delete;
    PageFit& operator=(const PageFit&) = delete;
    double Scale() const { return m_scale; }

private:
    Graphics& m_g;
    int m_width, m_height;
    double m_scale = 1;
    QTransform m_transform;
};

// The folder that ARBELO_PRINT_PDF names, or empty.
QString PrintToPdfFolder();

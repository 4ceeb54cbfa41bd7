#include "framework/Printing.h"

#include "framework/Dialogs.h"
#include "framework/Graphics.h"

#include <QDir>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <algorithm>
#include <functional>

namespace {

constexpr double kDefaultMargin = 18;   // a quarter inch, in points

QString orientationText(QPageLayout::Orientation o) {
    return o == QPageLayout::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait");
}

// The next free "print-NNNN.pdf" in folder.
QString nextPdfPath(const QString& folder) {
    QDir dir(folder);
    if (!dir.exists()) dir.mkpath(QStringLiteral("."));
    int highest = 0;
    static const QRegularExpression re(QStringLiteral("^print-(\\d+)\\.pdf$"));
    for (const QString& name : dir.entryList({QStringLiteral("print-*.pdf")}, QDir::Files)) {
        const auto m = re.match(name);
        if (m.hasMatch()) highest = std::max(highest, m.captured(1).toInt());
    }
    return dir.filePath(QStringLiteral("print-%1.pdf").arg(highest + 1, 4, 10, QLatin1Char('0')));
}

void applySetup(QPrinter& printer, const PrinterSetup& setup) {
    printer.setResolution(setup.HorizontalResolution());
    printer.setPageLayout(setup.Layout());
}

}  // namespace

// ---- PrinterSetup ----

PrinterSetup::PrinterSetup()
    : m_layout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
               QMarginsF(kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin), QPageLayout::Point) {}

QString PrinterSetup::SetupString() const {
    const QSizeF pt = m_layout.pageSize().size(QPageSize::Point);
    const QMarginsF m = m_layout.margins(QPageLayout::Point);
    return QStringLiteral("paper=%1;size=%2x%3;orientation=%4;margins=%5,%6,%7,%8;dpi=%9")
        .arg(m_layout.pageSize().key())
        .arg(pt.width())
        .arg(pt.height())
        .arg(orientationText(m_layout.orientation()))
        .arg(m.left())
        .arg(m.top())
        .arg(m.right())
        .arg(m.bottom())
        .arg(m_dpi);
}

bool PrinterSetup::SetSetupString(const QString& text) {
    if (text.trimmed().isEmpty()) return false;
    QString paper;
    QSizeF size;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins(kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin);
    int dpi = m_dpi;
    bool any = false;
    for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq < 0) continue;
        const QString key = part.left(eq).trimmed().toLower(), value = part.mid(eq + 1).trimmed();
        if (key == QLatin1String("paper")) {
            paper = value;
        } else if (key == QLatin1String("size")) {
            const QStringList wh = value.split(QLatin1Char('x'));
            bool ok1 = false, ok2 = false;
            if (wh.size() == 2) size = QSizeF(wh[0].toDouble(&ok1), wh[1].toDouble(&ok2));
            if (!ok1 || !ok2 || size.width() <= 0 || size.height() <= 0) size = QSizeF();
            any = any || size.isValid();
        } else if (key == QLatin1String("orientation")) {
            orientation = value.compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0 ? QPageLayout::Landscape
                                                                                             : QPageLayout::Portrait;
            any = true;
        } else if (key == QLatin1String("margins")) {
            const QStringList m = value.split(QLatin1Char(','));
            if (m.size() == 4) margins = QMarginsF(m[0].toDouble(), m[1].toDouble(), m[2].toDouble(), m[3].toDouble());
        } else if (key == QLatin1String("dpi")) {
            const int d = value.toInt();
            if (d >= 36 && d <= 4800) dpi = d;
        }
    }
    if (!any) return false;
    QPageSize pageSize;
    // A named paper wins when it has that size; otherwise the size itself is the paper.
    for (int id = 0; id <= int(QPageSize::LastPageSize) && !paper.isEmpty(); ++id) {
        const QPageSize candidate{QPageSize::PageSizeId(id)};
        if (candidate.key() == paper) {
            pageSize = candidate;
            break;
        }
    }
    if (size.isValid() && (!pageSize.isValid() || pageSize.size(QPageSize::Point) != size))
        pageSize = QPageSize(size, QPageSize::Point, paper);
    if (!pageSize.isValid()) pageSize = m_layout.pageSize();
    m_layout = QPageLayout(pageSize, orientation, margins, QPageLayout::Point);
    m_dpi = dpi;
    return true;
}

void PrinterSetup::SetLandscape(bool on) {
    m_layout.setOrientation(on ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void PrinterSetup::SetResolution(int dpi) {
    if (dpi > 0) m_dpi = dpi;
}

double PrinterSetup::WidthPoints() const { return m_layout.paintRect(QPageLayout::Point).width(); }
double PrinterSetup::HeightPoints() const { return m_layout.paintRect(QPageLayout::Point).height(); }
int PrinterSetup::Width() const { return int(WidthPoints() * m_dpi / 72.0); }
int PrinterSetup::Height() const { return int(HeightPoints() * m_dpi / 72.0); }

// ---- PrintJob ----

namespace {

QString fileFailure(const QString& file, const QString& why) {
    return QStringLiteral("The printout could not be saved as \"%1\": %2.").arg(QDir::toNativeSeparators(file), why);
}

QString printerFailure(const QPrinter& printer, const QString& what) {
    const QString name = printer.printerName();
    return name.isEmpty() ? QStringLiteral("The page could not be printed: the printer %1.").arg(what)
                          : QStringLiteral("The page could not be printed: the printer \"%1\" %2.").arg(name, what);
}

}  // namespace

PrintJob::~PrintJob() { End(); }

void PrintJob::NextPage() {
    if (m_device && m_device->newPage()) ++m_pages;
}

bool PrintJob::End() {
    if (m_ended) return true;
    m_ended = true;
    m_graphics.reset();
    bool ok = true;
    if (m_painter && m_painter->isActive()) ok = m_painter->end();
    if (m_pdf) {
        m_pdf.reset();
        // The file is buffered: a full disk shows itself when the rest is flushed.
        ok = m_out.flush() && ok && m_out.error() == QFileDevice::NoError;
        const QString why = m_out.errorString();
        m_out.close();
        if (!ok) MsgBox(fileFailure(m_file, why.isEmpty() ? QStringLiteral("it could not be written whole") : why));
        return ok;
    }
    if (m_printer && (!ok || m_printer->printerState() == QPrinter::Error)) {
        MsgBox(printerFailure(*m_printer, QStringLiteral("did not accept the job")));
        return false;
    }
    return ok;
}

QString PrintToPdfFolder() { return qEnvironmentVariable("ARBELO_PRINT_PDF"); }

// Where a print goes: the next PDF of the print folder when one is set, else what the print
// dialog (or the hook answering it) chooses; no dialog without `ask`. An empty file is the
// printer itself. `systemDialog` shows the system's dialog when no hook answers. False when
// the dialog is cancelled.
static bool choosePrintTarget(bool ask, QString& file, const std::function<bool()>& systemDialog) {
    const QString folder = PrintToPdfFolder();
    if (!folder.isEmpty()) {
        file = nextPdfPath(folder);
        return true;
    }
    if (!ask) return true;
    DialogRequest request;
    request.kind = QStringLiteral("print");
    request.buttons = {QStringLiteral("Print"), QStringLiteral("Cancel")};
    DialogReply reply;
    if (AnswerDialog(request, reply)) {
        if (reply.answer == DialogAnswer::Cancel || reply.answer == DialogAnswer::No) return false;
        file = reply.path;
        return true;
    }
    return systemDialog();
}

std::unique_ptr<PrintJob> OpenPrintJob(PrinterSetup& setup, QWidget* parent, PrintJob::Units units, bool showDialog) {
    std::unique_ptr<PrintJob> job(new PrintJob);
    QString file;
    const auto systemDialog = [&] {
        job->m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        applySetup(*job->m_printer, setup);
        QPrintDialog dialog(job->m_printer.get(), parent);
        return dialog.exec() == QDialog::Accepted;
    };
    if (!choosePrintTarget(showDialog, file, systemDialog)) return nullptr;
    job->m_file = file;
    QPageLayout layout;
    int resolution = 0;
    if (!file.isEmpty()) {
        // A file needs no printer: a PDF writer starts at once, where a printer would
        // first be looked for in the system.
        job->m_out.setFileName(file);
        if (!job->m_out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            MsgBox(fileFailure(file, job->m_out.errorString()));
            return nullptr;
        }
        job->m_pdf = std::make_unique<QPdfWriter>(&job->m_out);
        job->m_pdf->setCreator(QStringLiteral("Arbelo"));
        job->m_pdf->setResolution(setup.HorizontalResolution());
        job->m_pdf->setPageLayout(setup.Layout());
        job->m_device = job->m_pdf.get();
        layout = job->m_pdf->pageLayout();
        resolution = job->m_pdf->resolution();
    } else {
        if (!job->m_printer) {
            job->m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            applySetup(*job->m_printer, setup);
        }
        job->m_device = job->m_printer.get();
        layout = job->m_printer->pageLayout();
        resolution = job->m_printer->resolution();
    }

    job->m_painter = std::make_unique<QPainter>();
    if (!job->m_painter->begin(job->m_device)) {
        if (job->m_pdf) MsgBox(fileFailure(file, QStringLiteral("the file could not be started")));
        else MsgBox(printerFailure(*job->m_printer, QStringLiteral("did not start the job")));
        return nullptr;
    }
    job->m_ended = false;   // a job that never started has nothing to end
    if (units == PrintJob::Units::Points) {
        const double scale = resolution / 72.0;
        job->m_painter->scale(scale, scale);
        const QRectF pt = layout.paintRect(QPageLayout::Point);
        job->m_graphics = std::make_unique<Graphics>(job->m_painter.get(), int(pt.width()), int(pt.height()));
    } else {
        const QRect device = layout.paintRectPixels(resolution);
        job->m_graphics = std::make_unique<Graphics>(job->m_painter.get(), device.width(), device.height());
    }
    PrintJob* raw = job.get();
    job->m_graphics->SetNextPageHandler([raw] {
        const int before = raw->m_pages;
        raw->NextPage();
        return raw->m_pages > before;
    });
    return job;
}

// ---- PageFit ----

PageFit::PageFit(Graphics& g, double width, double height, Qt::Orientations stretch)
    : m_g(g), m_width(g.Width()), m_height(g.Height()) {
    QPainter* p = g.Painter();
    if (!p || width <= 0 || height <= 0) return;
    m_scale = std::min({1.0, m_width / width, m_height / height});
    if (m_scale >= 1) return;
    const double w = m_width / m_scale, h = m_height / m_scale;
    const double usedW = stretch.testFlag(Qt::Horizontal) ? w : std::min(w, width);
    const double usedH = stretch.testFlag(Qt::Vertical) ? h : std::min(h, height);
    m_transform = p->worldTransform();
    p->scale(m_scale, m_scale);
    p->translate((w - usedW) / 2, 0);
    g.SetSize(int(usedW), int(usedH));
}

PageFit::~PageFit() {
    if (m_scale >= 1) return;
    // Only the transform goes back: the drawing state carries on as the page left it.
    m_g.Painter()->setWorldTransform(m_transform);
    m_g.SetSize(m_width, m_height);
}

bool ShowPageSetupDialog(PrinterSetup& setup, QWidget* parent) {
    if (!PrintToPdfFolder().isEmpty()) return false;
    DialogRequest request;
    request.kind = QStringLiteral("pagesetup");
    request.buttons = {QStringLiteral("OK"), QStringLiteral("Cancel")};
    DialogReply reply;
    if (AnswerDialog(request, reply)) {
        if (reply.answer != DialogAnswer::OK) return false;
        // A test may hand a setup text back in path.
        if (!reply.path.isEmpty()) setup.SetSetupString(reply.path);
        return true;
    }
    QPrinter printer(QPrinter::HighResolution);
    applySetup(printer, setup);
    QPageSetupDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    setup.SetLayout(printer.pageLayout());
    return true;
}

bool PageSetupDialog(QString& setup) {
    PrinterSetup chosen;
    if (!ShowPageSetupDialog(chosen, nullptr)) return false;
    setup = chosen.SetupString();
    return true;
}

bool PrintTargetWritable(const QPrinter& printer) {
    if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty()) return true;
    // Opened for appending, the file is tried without losing what a failed print would.
    QFile f(printer.outputFileName());
    const bool existed = f.exists();
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) {
        MsgBox(fileFailure(printer.outputFileName(), f.errorString()));
        return false;
    }
    f.close();
    if (!existed) f.remove();
    return true;
}

bool PrintArrived(const QPrinter& printer, bool printed) {
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()) {
        // The PDF engine says nothing of a failed write: a file without its pages tells.
        const QFileInfo written(printer.outputFileName());
        if (printed && written.isFile() && written.size() > 0) return true;
        MsgBox(fileFailure(printer.outputFileName(), QStringLiteral("it could not be written whole")));
        return false;
    }
    if (printed && printer.printerState() != QPrinter::Error) return true;
    MsgBox(printerFailure(printer, QStringLiteral("did not accept the job")));
    return false;
}

bool PrintDialog(QPrinter& printer) {
    QString file;
    const auto systemDialog = [&] {
        QPrintDialog dialog(&printer, nullptr);
        return dialog.exec() == QDialog::Accepted;
    };
    if (!choosePrintTarget(true, file, systemDialog)) return false;
    if (!file.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
    }
    return true;
}

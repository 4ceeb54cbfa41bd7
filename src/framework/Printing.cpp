#include "framework/Printing.h"

#include "framework/Dialogs.h"
#include "framework/Files.h"
#include "framework/Graphics.h"
#include "framework/ModalScope.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <functional>

namespace {

constexpr double kDefaultMargin = 18;   // a quarter inch, in points

QString orientationText(QPageLayout::Orientation o) {
    return o == QPageLayout::Landscape ? QStringLiteral("landscape") : QStringLiteral("portrait");
}

// The PDF files being written: a print whose pages arrive later (a web page) has no file
// at its target until it is whole, yet its name is taken.
QStringList& printsUnderWay() {
    static QStringList paths;
    return paths;
}

// The next free "print-NNNN.pdf" in folder, after those there and those under way.
QString nextPdfPath(const QString& folder) {
    QDir dir(folder);
    if (!dir.exists()) dir.mkpath(QStringLiteral("."));
    int highest = 0;
    static const QRegularExpression re(QStringLiteral("^print-(\\d+)\\.pdf$"));
    const auto count = [&](const QString& name) {
        const auto m = re.match(name);
        if (m.hasMatch()) highest = std::max(highest, m.captured(1).toInt());
    };
    for (const QString& name : dir.entryList({QStringLiteral("print-*.pdf")}, QDir::Files)) count(name);
    for (const QString& path : printsUnderWay()) {
        const QFileInfo info(path);
        if (QDir(info.absolutePath()) == dir) count(info.fileName());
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

// The file a PDF writer or a printer was told to write, when a file was chosen.
QString pdfFileOf(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
}

// A PDF is whole when it ends in its trailer and the cross-reference table stands where
// the trailer says: a write lost on the way (a full disk) leaves one or the other out.
bool pdfWhole(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 16) return false;
    const qint64 size = f.size();
    if (!f.seek(std::max<qint64>(0, size - 256))) return false;
    const QByteArray tail = f.readAll();
    if (!tail.trimmed().endsWith("%%EOF")) return false;
    const qsizetype at = tail.lastIndexOf("startxref");
    if (at < 0) return false;
    bool ok = false;
    const qint64 xref = tail.mid(at + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
    return ok && xref > 0 && xref < size && f.seek(xref) && f.read(4) == "xref";
}

}  // namespace

// The file a PDF writer writes into. A write the disk stopped part way (a disk that filled
// inside a block) comes back from the file with no reason; the system's reason is kept.
class PrintFileDevice : public QFile {
public:
    QString Failure() const { return m_failure; }
    bool FlushAll() {
        errno = 0;
        const bool ok = flush();
        if (!ok) note();
        return ok;
    }

protected:
    qint64 writeData(const char* data, qint64 len) override {
        errno = 0;
        const qint64 written = QFile::writeData(data, len);
        if (written != len) note();
        return written;
    }

private:
    void note() {
        if (m_failure.isEmpty()) m_failure = errno ? qt_error_string(errno) : errorString();
    }
    QString m_failure;
};

// A printout's PDF file, written where it cannot harm the target and put in its place
// only when whole, in one step (FileReplacement). A target that is no file (a device) takes
// the bytes themselves, written from a copy in the temporary folder.
class PrintFile {
public:
    explicit PrintFile(const QString& target)
        : m_target(target), m_underWay(QFileInfo(target).absoluteFilePath()), m_replacement(target) {
        printsUnderWay().append(m_underWay);
        // A link stays a link: the file it leads to is written.
        const QFileInfo info(target);
        if (info.isSymLink()) m_target = info.exists() ? info.canonicalFilePath() : info.symLinkTarget();
    }
    ~PrintFile() {
        if (m_copyIn && !m_file.fileName().isEmpty()) QFile::remove(m_file.fileName());
        printsUnderWay().removeOne(m_underWay);
    }
    PrintFile(const PrintFile&) = delete;
    PrintFile& operator=(const PrintFile&) = delete;

    // Creates and opens the file to write; false, with why, when it cannot be made.
    bool Open(QString& why) {
        const QFileInfo target(m_target);
        m_copyIn = target.exists() && !target.isFile() && !target.isDir();
        if (m_copyIn) return create(QDir::tempPath(), why);
        if (!m_replacement.Create(&why)) return false;
        m_file.setFileName(m_replacement.Made());
        if (m_file.open(QIODevice::WriteOnly)) return true;
        why = m_file.errorString();
        return false;
    }
    QFile& File() { return m_file; }

    // After the writer has finished (`drawn`: it said so): true when the file was whole and
    // is now at the target; otherwise what was written is gone and why says what failed.
    bool Finish(bool drawn, QString& why) {
        bool ok = drawn;
        if (m_file.isOpen()) {
            // The file is buffered: a full disk shows itself when the rest is flushed. A
            // write that failed on the way left a hole, whatever came after it.
            ok = m_file.FlushAll() && ok && m_file.error() == QFileDevice::NoError && m_file.Failure().isEmpty();
            if (!m_file.Failure().isEmpty()) why = m_file.Failure();
            else if (m_file.error() != QFileDevice::NoError) why = m_file.errorString();
            m_file.close();
        }
        if (ok && !pdfWhole(m_file.fileName())) ok = false;
        if (ok) ok = m_copyIn ? copyIn(why) : m_replacement.Commit(&why);
        if (m_copyIn) QFile::remove(m_file.fileName());
        m_file.setFileName(QString());
        if (!ok && why.isEmpty()) why = QStringLiteral("it could not be written whole");
        return ok;
    }

private:
    // A new file of our own in folder, with the permissions any new file gets.
    bool create(const QString& folder, QString& why) {
        for (int attempt = 0; attempt < 16; ++attempt) {
            m_file.setFileName(OwnHiddenPath(folder, OwnPartTail()));
            if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return true;
            why = m_file.errorString();
            if (!m_file.exists()) break;
        }
        m_file.setFileName(QString());
        return false;
    }
    bool copyIn(QString& why) {
        QFile from(m_file.fileName()), to(m_target);
        if (!from.open(QIODevice::ReadOnly) || !to.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            why = from.isOpen() ? to.errorString() : from.errorString();
            return false;
        }
        while (!from.atEnd()) {
            const QByteArray chunk = from.read(1 << 16);
            if (chunk.isEmpty() || to.write(chunk) != chunk.size()) break;
        }
        const bool ok = from.atEnd() && to.flush() && to.error() == QFileDevice::NoError;
        if (!ok) why = to.error() != QFileDevice::NoError ? to.errorString() : from.errorString();
        return ok;
    }

    QString m_target;
    const QString m_underWay;
    FileReplacement m_replacement;
    PrintFileDevice m_file;
    bool m_copyIn = false;
};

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
        QString why;
        ok = m_output->Finish(ok, why);
        m_output.reset();
        if (!ok) MsgBox(fileFailure(m_file, why));
        return ok;
    }
    if (m_printer && (!ok || m_printer->printerState() == QPrinter::Error)) {
        MsgBox(printerFailure(*m_printer, QStringLiteral("did not accept the job")));
        return false;
    }
    return ok;
}

void PrintJob::Abort() {
    if (m_ended) return;
    m_ended = true;
    m_graphics.reset();
    if (m_printer && m_printer->printerState() == QPrinter::Active) m_printer->abort();
    if (m_painter && m_painter->isActive()) m_painter->end();
    // The file written so far goes with its writer; nothing is put at the target.
    m_pdf.reset();
    m_output.reset();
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
    PrinterSetup fileSetup = setup;
    const auto systemDialog = [&] {
        job->m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        applySetup(*job->m_printer, setup);
        QPrintDialog dialog(job->m_printer.get(), parent);
        const ModalScope scope;
        if (dialog.exec() != QDialog::Accepted) return false;
        // A PDF file chosen in the dialog is written as any other, on the dialog's paper.
        file = pdfFileOf(*job->m_printer);
        if (!file.isEmpty()) {
            fileSetup.SetLayout(job->m_printer->pageLayout());
            fileSetup.SetResolution(job->m_printer->resolution());
            job->m_printer.reset();
        }
        return true;
    };
    if (!choosePrintTarget(showDialog, file, systemDialog)) return nullptr;
    job->m_file = file;
    QPageLayout layout;
    int resolution = 0;
    if (!file.isEmpty()) {
        // A file needs no printer: a PDF writer starts at once, where a printer would
        // first be looked for in the system.
        job->m_output = std::make_unique<PrintFile>(file);
        QString why;
        if (!job->m_output->Open(why)) {
            MsgBox(fileFailure(file, why));
            return nullptr;
        }
        job->m_pdf = std::make_unique<QPdfWriter>(&job->m_output->File());
        job->m_pdf->setCreator(QStringLiteral("Arbelo"));
        job->m_pdf->setResolution(fileSetup.HorizontalResolution());
        job->m_pdf->setPageLayout(fileSetup.Layout());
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
    const ModalScope scope;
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

void PrintWithPrinter(QWidget* owner, bool withDialog, const PrintOnPrinter& print) {
    // Lives until the printing side is done, which may be after this returns.
    struct Run {
        explicit Run(QObject* holder) : hold(holder) {}
        JobHold hold;   // the owner's window, until the end of the print
        QPrinter printer{QPrinter::ScreenResolution};
        std::unique_ptr<PrintFile> output;
        QString file;
    };
    auto run = std::make_shared<Run>(owner ? owner->window() : nullptr);
    // Every print starts on the one default paper.
    run->printer.setPageLayout(PrinterSetup().Layout());
    const auto systemDialog = [&] {
        QPrintDialog dialog(&run->printer, nullptr);
        const ModalScope scope;
        if (dialog.exec() != QDialog::Accepted) return false;
        run->file = pdfFileOf(run->printer);
        return true;
    };
    if (!choosePrintTarget(withDialog, run->file, systemDialog)) return;
    if (!run->file.isEmpty()) {
        run->output = std::make_unique<PrintFile>(run->file);
        QString why;
        if (!run->output->Open(why)) {
            MsgBox(fileFailure(run->file, why));
            return;
        }
        // The printer opens the file by its name.
        run->output->File().close();
        run->printer.setOutputFormat(QPrinter::PdfFormat);
        run->printer.setOutputFileName(run->output->File().fileName());
    }
    print(run->printer, [run](bool printed) {
        if (run->output) {
            QString why;
            if (!run->output->Finish(printed, why)) MsgBox(fileFailure(run->file, why));
            run->output.reset();
        } else if (!printed || run->printer.printerState() == QPrinter::Error) {
            MsgBox(printerFailure(run->printer, QStringLiteral("did not accept the job")));
        }
    });
}

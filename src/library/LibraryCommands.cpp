// The library window's commands: opening stored stocks into analysis windows, the review
// and comparison of the checked stocks, the toolbar, deletions, .ssg files and library
// files.
#include "library/LibraryWindow.h"

#include "analysis/SSGData.h"
#include "analysis/StudyFigures.h"
#include "analysis/ssWindow.h"
#include "app/App.h"
#include "app/Database.h"
#include "app/FileTypes.h"
#include "app/Menus.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Files.h"
#include "framework/ListBox.h"
#include "framework/Parallel.h"
#include "framework/Timer.h"
#include "framework/Values.h"
#include "library/LibraryFiles.h"
#include "library/LibraryListbox.h"
#include "library/LibraryStore.h"
#include "library/LibraryToolbar.h"
#include "printing/ListBoxPrinter.h"
#include "review/CARwindow.h"
#include "review/PARwindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

#include <limits>
#include <memory>
#include <utility>

using namespace library;

namespace {
QSqlDatabase& db() { return app()->StocksDB; }

const QString kNotFound =
    QStringLiteral("SSG data file not found in the Stock Library. You may need to fetch the data again");

// The side list's selected tag: empty when no row is selected, "" for the library row.
QString sideTag(const LibraryListbox* side, bool* anySelected = nullptr) {
    const int sel = side ? side->SelectedIndex() : -1;
    if (anySelected) *anySelected = sel >= 0 && sel < side->ListCount();
    if (sel < 0 || sel >= side->ListCount()) return QString();
    return side->rowTag(sel).toString();
}

QString idText(const ListBox* list, int row) { return list->CellTag(row, 0).toString(); }

bool yes(const QString& question) { return AskYesNoCancel(question, false) == DialogAnswer::Yes; }

// What a failed export left at `path`, told from what is there now: "as it was" only when it is.
QString leftAfterFailure(const FileStamp& before, const QString& path) {
    const FileStamp now = FileStamp::Of(path);
    if (!before.exists && !now.exists) return QStringLiteral("No file was made.");
    if (before == now) return QStringLiteral("The file that was there is as it was.");
    if (!now.exists) return QStringLiteral("The file that was there is gone.");
    return QStringLiteral("The file there is not the one that was there before.");
}
}  // namespace

// ---------------------------------------------------------------------------------
// Opening stored stocks

QString LibraryWindow::OpenSSGdata(const QString& id, bool* found, StoredStock* stock) {
    bool ok = false;
    const qint64 n = id.toLongLong(&ok);
    StoredStock s;
    QSqlError err;
    // A library that cannot be read says why: the row is not taken for gone.
    const bool read = !ok || ReadStoredStock(db(), n, &s, &err);
    if (found) *found = s.found;
    if (stock) *stock = s;
    if (!read) ReportUnreadLibrary(err);
    else if (!s.found) MsgBox(kNotFound);
    if (!s.found) return QString();
    Description = s.description;
    Notes = s.notes;
    return s.ssg;
}

QStringList LibraryWindow::ParseSSGdata(const QString& text) { return ssg::Parse(text); }

QString LibraryWindow::FetchProjectionType(const QString& id) {
    StoredStock s;
    return ReadStoredStock(db(), id.toLongLong(), &s, nullptr) ? s.projection : QString();
}

ssWindow* LibraryWindow::OpenLibraryStock(const QString& id, const QString& holdingId) {
    // The row and its holding in one read: what the window shows is what its save later
    // tells the row's changes from. A library that cannot be read says why and opens nothing.
    auto row = std::make_shared<RowState>();
    QSqlError err;
    if (!ReadRowState(db(), id, holdingId, row.get(), &err)) {
        ReportUnreadLibrary(err);
        return nullptr;
    }
    if (!row->found) {
        MsgBox(kNotFound);
        return nullptr;
    }
    const StoredStock stored{true, row->study, row->description, row->notes, row->projection, row->price};
    Description = stored.description;
    Notes = stored.notes;
    // The study as its row shows it in the list: the row's description, notes and price.
    ssg::PriceQuote price;
    QStringList lines = RowStudy(stored, &price);
    // A holding's own price, when a quote gave it one since: the newer of the two is shown,
    // and a save writes it to both.
    if (!holdingId.isEmpty()) {
        price = RowPrice(price, row->holdingPrice.price, row->holdingPrice.date);
        if (!SamePrice(price.price, lines[91])) StudyAtPrice(lines, price.price);
    }

    App* a = app();
    a->streamin.clear();   // a window made while it holds text would load that text
    auto* w = new ssWindow();
    w->SetTitle(ssg::Line(lines, 236));
    w->SSGdataLoaded = true;
    w->OpenedFromLibrary = true;
    w->ProjectionType = ValInt(stored.projection);
    // The row's description and notes are what the user typed (an older library kept them
    // only in its columns): they stand over the study's own lines, which show where the row
    // has none.
    Description = DisplayForm(Description);
    Notes = DisplayForm(Notes);
    if (TextArea* t = w->efDescription()) t->SetText(ssg::EntryText(lines[ssg::kDescriptionLine]));
    if (TextArea* t = w->efNotes()) t->SetText(ssg::EntryText(lines[ssg::kNotesLine]));
    w->show();
    w->ParseSSGdata(ssg::Join(lines));
    if (TextField* f = w->efQuoteDate()) f->SetText(price.date);
    // A window from the library takes no number in the series of untitled windows, unless
    // its study names neither company nor ticker: the load then titles it with the next one.
    w->LoadSSG();
    w->Row = LibraryRow::InUse(id, holdingId, std::move(row));
    if (Timer* t = w->TimerForWindow()) {
        t->SetPeriod(200);
        t->SetMode(Timer::ModeSingle);
    }
    a->windowclosed = false;
    ListWindow(w, w->Title());
    return w;
}

// The double-clicked row: the selected one, wherever the click fell.
int LibraryWindow::DoubleClickedRow(const ListBox* list) {
    int row = -1;
    for (int r = 0; r < list->ListCount(); ++r)
        if (list->Selected(r)) row = r;
    StockListRowSelected = row >= 0;
    return row;
}

// A row is opened only while its ID still holds what the list shows: another stock that took
// its ID is not opened under its name.
void LibraryWindow::StockLibrary_DoubleClick() {
    ListBox* list = StockLibrary();
    if (const int row = DoubleClickedRow(list); !ListsAsShown(row >= 0 ? QVector<ShownRow>{ShownStockRow(row)} : QVector<ShownRow>()))
        return;
    // Found again: the list may have been shown anew.
    if (const int row = DoubleClickedRow(list);
        row >= 0 && StillOnShow({ShownStockRow(row)}, QStringLiteral("Nothing was opened.")))
        OpenLibraryStock(idText(list, row));
}

void LibraryWindow::lbInvestments_DoubleClick() {
    ListBox* list = lbInvestments();
    if (const int row = DoubleClickedRow(list);
        !ListsAsShown(row >= 0 ? QVector<ShownRow>{ShownHoldingRow(row)} : QVector<ShownRow>()))
        return;
    if (const int row = DoubleClickedRow(list);
        row >= 0 && StillOnShow({ShownHoldingRow(row)}, QStringLiteral("Nothing was opened.")))
        OpenLibraryStock(idText(list, row), list->CellTag(row, 1).toString());
}

// ---------------------------------------------------------------------------------
// Review and comparison

namespace {
// The IDs of the checked rows of the list on show, top to bottom.
QStringList checkedIds(const ListBox* list) {
    QStringList ids;
    for (int r = 0; r < list->ListCount(); ++r)
        if (list->CellCheck(r, 0)) ids << idText(list, r);
    return ids;
}
}  // namespace

void LibraryWindow::ParsePARdata(const QString& text, int stock) { review::SplitIntoColumn(PARdata, text, stock); }
void LibraryWindow::ParseCARdata(const QString& text, int stock) { review::SplitIntoColumn(CARdata, text, stock); }

QVector<qint64> LibraryWindow::CheckedStockIds() const {
    const bool invest = sideTag(libraryList()).endsWith(u'i');
    const QStringList idTexts = checkedIds(invest ? lbInvestments() : StockLibrary());
    QVector<qint64> ids;
    ids.reserve(idTexts.size());
    for (const QString& t : idTexts) {
        bool ok = false;
        const qint64 id = t.toLongLong(&ok);
        ids << (ok ? id : -1);   // a holding without its stock names none
    }
    return ids;
}

bool LibraryWindow::ReadStoredStudies(const QVector<qint64>& ids, int most, review::ReviewArray* studies) {
    // Read a few hundred at a time, not one statement per stock, and no more than needed.
    constexpr int kChunk = 400;
    QVector<StoredBytes> rows;
    QHash<qint64, StoredBytes> stored;
    for (int from = 0; from < ids.size() && rows.size() < most; from += kChunk) {
        // A library that cannot be read is told once, and nothing is shown as if it were
        // the stocks asked for.
        if (QSqlError err; !ReadStoredStocks(db(), ids.mid(from, kChunk), &stored, &err)) {
            ReportUnreadLibrary(err);
            return false;
        }
        for (int i = from; i < ids.size() && i < from + kChunk && rows.size() < most; ++i) {
            const auto it = stored.constFind(ids[i]);
            if (it == stored.constEnd()) {
                MsgBox(kNotFound);
                continue;   // a stock that has gone leaves no column behind
            }
            rows << *it;
        }
    }
    if (!rows.isEmpty()) {
        Description = DecodeText(rows.last().description, ByteOrderMark::Kept);
        Notes = DecodeText(rows.last().notes, ByteOrderMark::Kept);
    }
    // Each study as the list and a window show it, taken as letters on a few threads.
    *studies = review::ReviewArray(rows.size());
    QStringList* out = studies->data();
    const StoredBytes* in = rows.constData();
    ParallelFor(int(rows.size()), [&](int from, int to) {
        for (int k = from; k < to; ++k) out[k] = RowStudy(in[k].Decode());
    });
    return true;
}

// The review and the comparison show each stock as its window works it out: a stock the
// library has still to work out is worked out first, ahead of the others, and the window
// opens once it is, with the stocks checked when the command was given.
void LibraryWindow::OpenPARdata() {
    if (!ListsAsShown(MarkedRows(CheckedRows))) return;
    const QVector<qint64> ids = CheckedStockIds();
    WhenWorkedOut(ids, [this, ids] {
        if (!ReadStoredStudies(ids, std::numeric_limits<int>::max(), &PARdata)) return;
        auto* w = new PARwindow();
        w->SetTitle(QStringLiteral("Portfolio Analysis Review"));
        w->Filecount = int(PARdata.size());
        // The window takes the review's lines: once it closes, nothing holds them (a review
        // of thousands of stocks is hundreds of megabytes).
        w->ssgdata = std::exchange(PARdata, review::ReviewArray(257));
        w->show();
        w->FillTable();
    });
}

void LibraryWindow::OpenCARdata() {
    if (!ListsAsShown(MarkedRows(CheckedRows))) return;
    const QVector<qint64> ids = CheckedStockIds();
    WhenWorkedOut(ids.mid(0, review::kComparisonStocks), [this, ids] {
        if (!ReadStoredStudies(ids, review::kComparisonStocks, &CARdata)) return;
        const int k = int(CARdata.size());
        if (ids.size() > review::kComparisonStocks)
            MsgBox(QStringLiteral("Only the first 5 selected stocks will be opened in the comparison."));
        auto* w = new CARwindow();
        w->SetTitle(QStringLiteral("Stock Comparison"));
        w->Filecount = k;
        w->ssgdata = CARdata;
        w->show();
        w->FillTable();
    });
}

// ---------------------------------------------------------------------------------
// Toolbar

void LibraryWindow::LibraryToolbar1_Action(ToolItem* item) {
    if (!item) return;
    const QString name = item->Name();
    if (name == QLatin1String("NewPortfolio"))
        NewPortfolio();
    else if (name == QLatin1String("DeletePortfolio"))
        DeletePortfolioCommand();
    else if (name == QLatin1String("DeleteInvestments"))
        DeleteInvestmentsCommand();
    else if (name == QLatin1String("DeleteStock"))
        DeleteStockCommand();
    else if (name == QLatin1String("Analysis"))
        OpenAnalysis();
    else if (name == QLatin1String("PAR"))
        OpenPARdata();
    else if (name == QLatin1String("CAR"))
        OpenCARdata();
    else if (name == QLatin1String("Investment"))
        NewInvestment();
    else if (name == QLatin1String("Quotes"))
        RequestQuotes();
    else if (name == QLatin1String("Web"))
        OpenWebBrowser();
    else if (name == QLatin1String("UpdateData"))
        BatchUpdateSSGdata();
    else if (name == QLatin1String("News"))
        OpenNewsReader();
}

void LibraryWindow::LibraryToolbar1_Open() {
    SetToolbarItem(TbQuotes, false);
    SetToolbarItem(TbUpdateData, false);
}

void LibraryWindow::OpenAnalysis() {
    ListBox* list = StockLibrary();
    // The first selected row, else the first checked one.
    auto opened = [list] {
        int row = -1;
        for (int r = 0; r < list->ListCount() && row < 0; ++r)
            if (list->Selected(r)) row = r;
        for (int r = 0; r < list->ListCount() && row < 0; ++r)
            if (list->CellCheck(r, 0)) row = r;
        return row;
    };
    if (const int row = opened(); !ListsAsShown(row >= 0 ? QVector<ShownRow>{ShownStockRow(row)} : QVector<ShownRow>())) return;
    StockListRowSelected = false;
    const int row = opened();
    if (row < 0) {
        app()->_FileNew_Action();
        return;
    }
    StockListRowSelected = true;
    if (StillOnShow({ShownStockRow(row)}, QStringLiteral("Nothing was opened."))) OpenLibraryStock(idText(list, row));
}

// ---------------------------------------------------------------------------------
// Deleting

void LibraryWindow::DeletePortfolioCommand() {
    if (!ListsAsShown(ViewRow(), Acting::Writes)) return;
    if (!PortListGotFocus()) return;
    const ShownRow portfolio = ShownSourceRow(libraryList()->SelectedIndex());
    if (!portfolio.seen || portfolio.kind != ShownRow::Kind::Portfolio) return;
    if (!yes(QStringLiteral("Are you sure you want to delete the selected portfolio from the list?"))) return;
    DeleteShownPortfolio(portfolio);
}

void LibraryWindow::DeleteInvestmentsCommand() {
    if (!ListsAsShown(ViewRow(), Acting::Writes)) return;
    if (!PortListGotFocus()) return;
    const ShownRow invest = ShownSourceRow(libraryList()->SelectedIndex());
    if (!invest.seen || invest.kind != ShownRow::Kind::InvestPortfolio) return;
    if (!yes(QStringLiteral("Do you want to delete this investment portfolio?"))) return;
    DeleteShownInvestPort(invest);
}

void LibraryWindow::DeleteStockCommand() {
    if (!ListsAsShown(MarkedRows(SelectedRows | CheckedRows) + ViewRow(), Acting::Writes)) return;
    bool anySide = false;
    const QString tag = sideTag(libraryList(), &anySide);
    if (!anySide) return;   // nothing chosen in the side list: nothing to delete from
    const bool invest = tag.endsWith(u'i');
    const bool library = libraryList()->SelectedIndex() == 0;
    ListBox* list = invest ? lbInvestments() : StockLibrary();
    // The rows as the list shows them now, which the question names and the deletion checks.
    QVector<ShownRow> rows;
    QStringList names;
    for (int r = 0; r < list->ListCount(); ++r)
        if (list->Selected(r) || list->CellCheck(r, 0)) {
            rows << (invest ? ShownHoldingRow(r) : ShownStockRow(r));
            names << StockNamed(rows.last().ticker, rows.last().name);
        }
    if (rows.isEmpty()) return;   // nothing checked or selected: nothing to ask about
    if (library) {
        if (!yes(DeleteQuestion(QStringLiteral("delete"), names, QStringLiteral("your library")))) return;
        DeleteShownStocks(rows);
        return;
    }
    const ShownRow source = ShownSourceRow(libraryList()->SelectedIndex());
    if (invest) {
        if (!yes(DeleteQuestion(QStringLiteral("remove"), names, QStringLiteral("your investment portfolio")))) return;
        RemoveShownHoldings(source, rows);
    } else {
        if (!yes(DeleteQuestion(QStringLiteral("remove"), names, QStringLiteral("your portfolio")))) return;
        RemoveShownFromPortfolio(source, rows);
    }
}

// ---------------------------------------------------------------------------------
// .ssg files

bool LibraryWindow::_ImportSSG_Action() {
    if (!ListsAsShown({}, Acting::Writes)) return true;   // a study imported joins no portfolio
    const QString path =
        GetOpenFilePath(QString(), FileTypes::DialogFilter(QStringLiteral("application/text;application/ssg")));
    if (path.isEmpty()) return false;
    ImportSSGFile(path);
    return true;
}

void LibraryWindow::Event_DropObject(const QStringList& paths) {
    if (!ListsAsShown({}, Acting::Writes)) return;
    if (!paths.isEmpty()) ImportSSGFile(paths.first());
}

bool LibraryWindow::ImportSSGFile(const QString& path, qint64* newId, const QString& tag) {
    QString text;
    // Only a regular file is read (a pipe would never end), and only a study is stored.
    if (!ReadTextFile(path, text) || !ssg::IsStudy(text)) {
        ShowImportError();
        return false;
    }
    // The library's lists, the review and the comparison read figures the study computes.
    if (!StoreNewStock(StudyFigures().Study(text), tag, newId)) return false;
    UpdateLibraryList(QStringLiteral("The study in the file \"") + QDir::toNativeSeparators(path) +
                      QStringLiteral("\" was added to the Stock Library."));
    return true;
}

bool LibraryWindow::_FileExportSSG_Action() {
    ListBox* list = StockLibrary();
    // The last selected row, else the first.
    auto exported = [list] {
        int row = 0;
        for (int r = 0; r < list->ListCount(); ++r)
            if (list->Selected(r)) row = r;
        return row;
    };
    if (!ListsAsShown(list->ListCount() ? QVector<ShownRow>{ShownStockRow(exported())} : QVector<ShownRow>())) return true;
    if (list->ListCount() == 0) return true;
    const int row = exported();
    if (StillOnShow({ShownStockRow(row)}, QStringLiteral("Nothing was exported."))) SaveSSGfile(idText(list, row));
    return true;
}

bool LibraryWindow::_FileSaveAs_Action() { return _FileExportSSG_Action(); }

void LibraryWindow::SaveSSGfile(const QString& id) {
    bool found = false;
    StoredStock stock;
    OpenSSGdata(id, &found, &stock);
    if (!found) return;
    const QString path =
        GetSaveFilePath(QString(), QStringLiteral("untitled.ssg"), FileTypes::DialogFilter(QStringLiteral("application/ssg")));
    if (path.isEmpty()) return;
    const FileStamp before = FileStamp::Of(path);
    QString why;
    if (!WriteTextFile(path, SSGFileText(stock), &why))
        MsgBox(QStringLiteral("The study could not be exported to \"") + QFileInfo(path).fileName() + QStringLiteral("\": ") +
               why + QStringLiteral(". ") + leftAfterFailure(before, path));
}

// ---------------------------------------------------------------------------------
// Library files

bool LibraryWindow::_FileExportDatabase_Action() {
    ExportDatabase();
    return true;
}

bool LibraryWindow::_FileImportDatabase_Action() {
    ImportDataBase();
    return true;
}

void LibraryWindow::ExportDatabase() {
    if (!ListsAsShown(StockLibrary()->Visible() ? MarkedRows(CheckedRows) : QVector<ShownRow>())) return;
    const QString path =
        GetSaveFilePath(QString(), QStringLiteral("untitled.rsd"), FileTypes::DialogFilter(QStringLiteral("application/rsd")));
    if (path.isEmpty()) return;
    // The holdings of an investment portfolio are not exported: with them on show the file
    // gets its tables and no stock.
    QVector<qint64> ids;
    if (StockLibrary()->Visible())
        for (const QString& id : checkedIds(StockLibrary())) ids << id.toLongLong();
    QString why;
    QSqlError failed;
    bool libraryFailed = false;
    const FileStamp before = FileStamp::Of(path);
    const ExportStatus status = ExportLibraryFile(db(), path, ids, &why, &failed, &libraryFailed);
    const QString eol = EndOfLine();
    // Which file, why, and what is there now.
    const QString name = QStringLiteral("\"") + QFileInfo(path).fileName() + QStringLiteral("\"");
    const QString left = status == ExportStatus::Done ? QString() : leftAfterFailure(before, path);
    const QString what = eol + eol + name + QStringLiteral(": ") + why + QStringLiteral(". ") + left;
    if (status == ExportStatus::CannotCreate)
        MsgBox(QStringLiteral("Database Error") + eol + eol + QStringLiteral("There was an error when creating the database.") +
               what);
    // The library's stocks could not be read: told as every command tells it (another
    // program's lock, a library found unusable with what the user may do).
    else if (status == ExportStatus::Failed && (libraryFailed || IsLockError(failed)))
        MsgBox(QStringLiteral("Unable to export database") + eol + eol + UnreadLibraryText(failed) + eol + eol + name +
               QStringLiteral(": ") + left);
    else if (status == ExportStatus::Failed)
        MsgBox(QStringLiteral("Unable to export database") + what);
    if (status != ExportStatus::Done) qWarning("Library export to %s: %s", qPrintable(path), qPrintable(why));
}

void LibraryWindow::ImportDataBase() {
    if (!LibraryTakesWrites()) return;
    const QString path = GetOpenFilePath(QString(), FileTypes::DialogFilter(QStringLiteral("application/rsd")));
    if (path.isEmpty()) return;
    QString why;
    QSqlError copy;
    int added = 0;
    // Nothing of a failed import is in the library: the list stays as it is.
    if (!ImportLibraryFile(db(), path, &added, &why, &copy)) {
        MsgBox(IsLockError(copy) ? QStringLiteral("The file \"") + QDir::toNativeSeparators(path) +
                                       QStringLiteral("\" could not be imported. ") + UnreadLibraryText(copy, true)
                                 : QStringLiteral("Unable to import database") + EndOfLine() + EndOfLine() + why +
                                       QStringLiteral(" Nothing was added to the Stock Library."));
        return;
    }
    // A library that cannot be counted now still holds the stocks added.
    if (!CountStocks(db(), &app()->NumberofStocks)) app()->NumberofStocks += added;
    // Stocks another version stored come in as it stored them.
    WorkOutOlderRows();
    const QString file = QStringLiteral(" of the file \"") + QDir::toNativeSeparators(path) + u'"';
    UpdateLibraryList(added == 1 ? QStringLiteral("1 stock") + file + QStringLiteral(" was added to the Stock Library.")
                                 : QString::number(added) + QStringLiteral(" stocks") + file +
                                       QStringLiteral(" were added to the Stock Library."));
}

// ---------------------------------------------------------------------------------
// Printing

// The page the list prints on.
bool LibraryWindow::_FilePageSetup_Action() {
    ListBoxPrinter::PageSetupToSettings(PrinterSettings);
    return true;
}

// The stock list on paper holds its rows' figures as the review and the comparison show
// them: rows the library has still to work out are worked out first, ahead of the others,
// and the list is printed once they are.
void LibraryWindow::PrintLibrary() {
    const QVector<qint64> ids = FigureRowsOnShow();
    WhenWorkedOut(ids, [this, ids] {
        // Another view chosen meanwhile has rows of its own to wait for.
        if (FigureRowsOnShow() != ids) {
            PrintLibrary();
            return;
        }
        // Printed in steps while the window answers, with its progress and a Cancel.
        ListBoxPrinter::LibraryPrintRun::Start(this, ListOnShow(), PrintTitle(), PrintTotal(), {kNameColumn},
                                               PrinterSettings);
    });
}

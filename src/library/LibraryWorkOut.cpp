// The work-out of rows an older library stored: queued when the library opens or a library
// file is imported, and worked out a few at a time while the window answers.
#include "library/LibraryWindow.h"

#include "analysis/SSGData.h"
#include "analysis/StudyFigures.h"
#include "analysis/ssWindow.h"
#include "app/App.h"
#include "app/Database.h"
#include "framework/Controls.h"
#include "framework/HTTPSocket.h"
#include "framework/ListBox.h"
#include "library/LibraryQuery.h"
#include "library/LibraryStore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTimer>

#include <utility>

using namespace library;

namespace {
QSqlDatabase& db() { return app()->StocksDB; }

// How long one step works before the window takes its events again: short enough that
// typing and clicks go on without a pause one feels, long enough that the step's commit is
// a small part of it.
constexpr int kStepMs = 60;
// How soon a step that found another command's transaction still open (its message on
// show) tries again.
constexpr int kRetryMs = 250;

// The library rows open in analysis windows.
QSet<qint64> rowsInWindows() {
    QSet<qint64> ids;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<ssWindow*>(t); w && !w->FileID.isEmpty()) ids.insert(w->FileID.toLongLong());
    return ids;
}
}  // namespace

void LibraryWindow::ForgetWorkOutOfOtherFile() {
    // IDs name rows of one library file: another one opened has its own, and a command
    // waiting for rows of the one before waits for nothing of this one.
    const QString file = db().databaseName();
    if (m_workedOutFile == file) return;
    m_workedOut.clear();
    m_workOutQueue.clear();
    m_waitingCommands.clear();
    m_workedOutFile = file;
}

void LibraryWindow::WorkOutOlderRows() {
    ForgetWorkOutOfOtherFile();
    if (!m_cache.Refresh(db())) return;
    // Once in a session, whatever the working out gives: a row it cannot make whole (nor
    // write) is not queued again at every opening of the list.
    const qsizetype queued = m_workOutQueue.size();
    for (qint64 id : m_cache.RowsNotWorkedOut())
        if (!m_workedOut.contains(id)) {
            m_workedOut.insert(id);
            m_workOutQueue << id;
        }
    if (m_workOutQueue.size() == queued) return;
    if (!m_workOutTimer) {
        m_workOutTimer = new QTimer(this);
        connect(m_workOutTimer, &QTimer::timeout, this, [this] { WorkOutNextRows(); });
    }
    m_workOutTimer->setInterval(0);
    m_workOutTimer->start();
    ProgressWheel1()->SetVisible(true);
    STworking()->SetVisible(true);
}

void LibraryWindow::WhenWorkedOut(const QVector<qint64>& ids, std::function<void()> then) {
    ForgetWorkOutOfOtherFile();
    if (m_workOutQueue.isEmpty()) {   // nearly always: nothing to wait for
        then();
        return;
    }
    QSet<qint64> waited(ids.begin(), ids.end()), mine;
    for (const WaitingCommand& c : std::as_const(m_waitingCommands)) waited.unite(c.ids);
    // The rows of the waiting commands go first, in their order; the others follow.
    QVector<qint64> first, rest;
    for (qint64 id : std::as_const(m_workOutQueue)) {
        if (!waited.contains(id)) {
            rest << id;
            continue;
        }
        first << id;
        if (ids.contains(id)) mine.insert(id);
    }
    if (mine.isEmpty()) {
        then();
        return;
    }
    m_workOutQueue = first + rest;
    m_waitingCommands.push_back({std::move(mine), std::move(then)});
}

void LibraryWindow::WorkOutNextRows() {
    if (m_inWorkOutStep) return;
    ForgetWorkOutOfOtherFile();
    QSqlDatabase& d = db();
    // A closed window works nothing out: the program is ending.
    if (WasClosed()) m_waitingCommands.clear();
    if (m_workOutQueue.isEmpty() || WasClosed() || !d.isOpen()) {
        EndWorkOut();
        return;
    }
    // Another job that ended may have hidden them.
    ProgressWheel1()->SetVisible(true);
    STworking()->SetVisible(true);
    const QString stamp = ChangeStamp(d);
    if (BeginTransaction(d).isValid()) {
        // Another command's transaction is still open: this step waits its turn.
        m_workOutTimer->setInterval(kRetryMs);
        return;
    }
    m_workOutTimer->setInterval(0);
    m_inWorkOutStep = true;
    if (!m_studies) m_studies = std::make_unique<StudyFigures>();   // one hidden window for the run
    const QSet<qint64> inWindows = rowsInWindows();
    QSqlQuery sel(d);
    sel.prepare(QStringLiteral("SELECT SSG, HighPrice, LowPrice, Yield, CAST(SSG AS BLOB) FROM Stocks WHERE ID = ?"));
    QVector<StockRowCache::Rewritten> written;
    QSqlError failed;
    QElapsedTimer clock;
    clock.start();
    while (!m_workOutQueue.isEmpty() && clock.elapsed() < kStepMs) {
        const qint64 id = m_workOutQueue.takeFirst();
        for (WaitingCommand& c : m_waitingCommands) c.ids.remove(id);
        // A row open in a window is that window's: its save stores it worked out, and a row
        // changed under it would read as someone else's change.
        if (inWindows.contains(id)) continue;
        sel.addBindValue(id);
        if (!sel.exec()) {
            failed = sel.lastError();
            break;
        }
        if (!sel.next()) continue;   // deleted meanwhile
        const QVariant stored = sel.value(0);
        const ssg::RowFigures figures{sel.value(1).toString(), sel.value(2).toString(), sel.value(3).toString()};
        const bool nullHigh = sel.value(1).isNull();
        const QByteArray bytes = sel.value(4).toByteArray();
        sel.finish();
        // What is no study is left as it is stored, byte for byte.
        if (!IsStoredStudy(stored, bytes)) continue;
        const QString text = stored.toString();
        // Worked out meanwhile, by a quote, a re-download or a save from a window.
        if (!nullHigh && RowWorkedOut(figures.highPrice, ssg::Parse(text))) continue;
        const ssg::StoredStudy study = m_studies->Study(text);
        const ssg::RowFigures& f = study.figures();
        // A row the working out leaves as it was is not written.
        if (!nullHigh && study.text() == text && f.highPrice == figures.highPrice && f.lowPrice == figures.lowPrice &&
            f.yield == figures.yield)
            continue;
        if (!UpdateStudy(d, id, study, &failed)) break;
        const QStringList lines = ssg::Parse(study.text());
        written.push_back({id, StockFigures(lines), RowWorkedOut(f.highPrice, lines)});
    }
    if (!failed.isValid()) failed = CommitTransaction(d);
    m_inWorkOutStep = false;
    if (failed.isValid()) {
        // A library that cannot be written keeps its rows as they are; they are listed as
        // stored, and the steps before stay done.
        d.rollback();
        qWarning("Older rows of %s not worked out: %s", qPrintable(d.databaseName()), qPrintable(failed.text()));
        EndWorkOut();
        return;
    }
    m_cache.TakeRewritten(d, stamp, written);
    ShowWorkedOutRows(written);
    if (m_workOutQueue.isEmpty()) {
        EndWorkOut();
        return;
    }
    QVector<std::function<void()>> ready;
    for (qsizetype i = 0; i < m_waitingCommands.size();) {
        if (!m_waitingCommands[i].ids.isEmpty()) {
            ++i;
            continue;
        }
        ready << std::move(m_waitingCommands[i].then);
        m_waitingCommands.removeAt(i);
    }
    for (const std::function<void()>& then : ready) then();
}

void LibraryWindow::EndWorkOut() {
    m_workOutQueue.clear();
    if (m_workOutTimer) m_workOutTimer->stop();
    m_studies.reset();   // the hidden window goes with the run
    ShowWorkedOutRows({});   // a sort still to do
    m_workOutResort = false;
    // The wheel and the label stay while a download shows them.
    bool downloading = false;
    for (const HTTPSocket* s : findChildren<HTTPSocket*>()) downloading = downloading || s->IsBusy();
    if (!downloading) {
        ProgressWheel1()->SetVisible(false);
        STworking()->SetVisible(false);
    }
    // Commands still waiting take the library as it stands.
    const QVector<WaitingCommand> waiting = std::exchange(m_waitingCommands, {});
    for (const WaitingCommand& c : waiting) c.then();
}

void LibraryWindow::ShowWorkedOutRows(const QVector<StockRowCache::Rewritten>& rows) {
    QHash<qint64, const StockRowCache::Rewritten*> byId;
    for (const StockRowCache::Rewritten& r : rows) byId.insert(r.id, &r);
    ListBox* list = StockLibrary();
    const int sorted = list->SortedColumn();
    for (int r = 0; r < list->ListCount() && !byId.isEmpty(); ++r) {
        const auto it = byId.constFind(list->CellTag(r, 0).toLongLong());
        if (it == byId.constEnd()) continue;
        for (int c = 0; c < 5; ++c) {
            const QString& text = (*it)->figures[size_t(c)];
            if (list->Cell(r, 5 + c) == text) continue;
            list->SetCell(r, 5 + c, text);
            m_workOutResort = m_workOutResort || sorted == 5 + c;
        }
    }
    // Not while a button is held: a row being dragged keeps the place it was taken from.
    if (m_workOutResort && QApplication::mouseButtons() == Qt::NoButton) {
        m_workOutResort = false;
        list->Sort();
    }
}

// The work-out of rows an older library stored: queued when the library opens, a library
// file is imported or the rows read in (another program's) need it, and worked out a few at
// a time while the window answers.
#include "library/LibraryWindow.h"

#include "analysis/SSGData.h"
#include "analysis/StudyFigures.h"
#include "analysis/ssWindow.h"
#include "app/App.h"
#include "app/Database.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Files.h"
#include "framework/HTTPSocket.h"
#include "framework/ListBox.h"
#include "framework/Values.h"
#include "library/LibraryQuery.h"
#include "library/LibraryStore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <utility>

using namespace library;

namespace {
QSqlDatabase& db() { return app()->StocksDB; }

// How long one step holds the window: a frame, so that typing, clicks and timers go on as
// if nothing ran.
constexpr int kFrameMs = 16;
// How long the rows worked out over several steps take before they are written together:
// long enough that the commit is a small part of their cost; a kill loses no more.
constexpr int kCommitMs = 60;
// How soon a step that found another command's transaction still open (its message on
// show) tries again.
constexpr int kRetryMs = 250;

// The rows of the library in use open in analysis windows.
QSet<qint64> rowsInWindows() {
    QSet<qint64> ids;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<ssWindow*>(t))
            if (const QString id = w->Row.FileID(); !id.isEmpty()) ids.insert(id.toLongLong());
    return ids;
}
}  // namespace

void LibraryWindow::ForgetWorkOutOfOtherFile() {
    // IDs name rows of one library file: another one opened has its own, and a command
    // waiting for rows of the one before waits for nothing of this one.
    const QString file = db().databaseName();
    if (m_workedOutFile == file) return;
    m_workedOut.clear();
    m_workOutGivenUp.clear();
    m_workOutQueue.clear();
    m_workOutPending.clear();
    m_workOutPendingNs = 0;
    m_waitingCommands.clear();
    m_workOutPauseMs = 0;
    m_workOutFailingSince.invalidate();
    m_workOutToQueue = false;
    m_workOutPageCache.reset();
    m_workedOutFile = file;
}

QTimer* LibraryWindow::WorkOutTimer() {
    if (!m_workOutTimer) {
        m_workOutTimer = new QTimer(this);
        // Set again at the end of each step: a timer that came due during a step goes first.
        m_workOutTimer->setSingleShot(true);
        connect(m_workOutTimer, &QTimer::timeout, this, [this] { WorkOutNextRows(); });
    }
    return m_workOutTimer;
}

void LibraryWindow::WorkOutOlderRows() {
    ForgetWorkOutOfOtherFile();
    // Every read and write of the work-out meets another program's lock without waiting for
    // it (NoLockWait), and is tried again after a pause: the window goes on answering.
    QSqlError unread;
    bool read = false;
    {
        const NoLockWait noLockWait(db());
        read = m_cache.Refresh(db(), &unread);
    }
    m_workOutToQueue = !read && IsLockError(unread);
    if (m_workOutToQueue) {   // the rows are queued once the lock is gone
        WorkOutTimer()->start(NextWorkOutPause());
        return;
    }
    if (read) QueueRowsNotWorkedOut(true);
}

bool LibraryWindow::RefreshRows(QSqlError* err) {
    if (!m_cache.Refresh(db(), err)) return false;
    // Rows read in that are not worked out (another program's) are queued as an opening
    // queues them; looked for only when rows were read, not at every key typed.
    if (m_cache.Generation() != m_workOutGeneration) QueueRowsNotWorkedOut(false);
    return true;
}

void LibraryWindow::QueueRowsNotWorkedOut(bool opening) {
    ForgetWorkOutOfOtherFile();
    m_workOutGeneration = m_cache.Generation();
    // Once for each stored version of a row, whatever the working out gives: a row it cannot
    // make whole is not queued again at every refill, one stored anew is. Rows a run could
    // not write wait for the next opening (WorkOutStepFailed), or to be stored anew.
    const qsizetype queued = m_workOutQueue.size();
    // The rows of a run under way, gathered at the first row seen again: a look per row
    // stays short however many a run holds.
    QSet<qint64> underWay;
    bool underWayGathered = false;
    for (const QPair<qint64, quint64>& row : m_cache.RowsNotWorkedOut()) {
        const qint64 id = row.first;
        const quint64 digest = row.second;
        const auto done = m_workedOut.find(id);
        if (done != m_workedOut.end()) {
            if (*done == digest && !(opening && m_workOutGivenUp.contains(id))) continue;
            *done = digest;
            if (!underWayGathered) {
                underWay = QSet<qint64>(m_workOutQueue.cbegin(), m_workOutQueue.cend());
                for (const PendingRow& p : std::as_const(m_workOutPending)) underWay.insert(p.figures.id);
                underWayGathered = true;
            }
            // Still to do: its turn reads what it holds now.
            if (underWay.contains(id)) continue;
        } else {
            m_workedOut.insert(id, digest);
        }
        m_workOutGivenUp.remove(id);
        m_workOutQueue << id;
    }
    if (m_workOutQueue.size() == queued) return;
    // The rows read over several steps are written together: their pages stay at hand.
    if (!m_workOutPageCache) m_workOutPageCache = PageCacheRoom();
    WorkOutTimer()->start(0);
    ProgressWheel1()->SetVisible(true);
    STworking()->SetVisible(true);
}

void LibraryWindow::WhenWorkedOut(const QVector<qint64>& ids, std::function<void()> then) {
    ForgetWorkOutOfOtherFile();
    if (!WorkingOutRows()) {   // nearly always: nothing to wait for
        then();
        return;
    }
    // Sets, not the list: a print waits for every row of a list of many thousands.
    const QSet<qint64> asked(ids.begin(), ids.end());
    QSet<qint64> waited = asked, mine;
    for (const WaitingCommand& c : std::as_const(m_waitingCommands)) waited.unite(c.ids);
    // The rows of the waiting commands go first, in their order; the others follow.
    QVector<qint64> first, rest;
    for (qint64 id : std::as_const(m_workOutQueue)) {
        if (!waited.contains(id)) {
            rest << id;
            continue;
        }
        first << id;
        if (asked.contains(id)) mine.insert(id);
    }
    // Rows worked out and not yet written are not done either.
    for (const PendingRow& p : std::as_const(m_workOutPending))
        if (asked.contains(p.figures.id)) mine.insert(p.figures.id);
    if (mine.isEmpty()) {
        then();
        return;
    }
    m_workOutQueue = first + rest;
    m_waitingCommands.push_back({std::move(mine), std::move(then)});
}

void LibraryWindow::WorkOutNextRows() {
    // A step started from a step's own events: the step under way sets the timer again.
    if (m_inWorkOutStep) return;
    ForgetWorkOutOfOtherFile();
    QSqlDatabase& d = db();
    // A closed window works nothing more out: the program is ending. What is worked out is
    // written if it can be at once.
    if (WasClosed()) {
        m_waitingCommands.clear();
        if (!m_workOutPending.isEmpty() && d.isOpen()) WriteWorkedOutRows(false);
    }
    if (m_workOutToQueue && !WasClosed() && d.isOpen()) {
        WorkOutOlderRows();
        if (m_workOutToQueue) return;   // still locked: the timer is set for the next try
    }
    if (!WorkingOutRows() || WasClosed() || !d.isOpen()) {
        EndWorkOut();
        return;
    }
    // Nothing more goes into a library found unusable: its rows are listed as stored, and
    // worked out once it is whole again (a copy put back is opened anew).
    if (app()->LibraryUnusable()) {
        GiveUpQueuedRows();
        EndWorkOut();
        return;
    }
    // Another job that ended may have hidden them.
    ProgressWheel1()->SetVisible(true);
    STworking()->SetVisible(true);
    QElapsedTimer clock;
    clock.start();
    // The rows worked out over the last steps are written together once they are worth a
    // commit, when no row is left, or when a waiting command has its last rows among them.
    if (!m_workOutPending.isEmpty() &&
        (m_workOutQueue.isEmpty() || m_workOutPendingNs >= kCommitMs * 1000000 || PendingRowsReadyACommand())) {
        if (!WriteWorkedOutRows()) return;
        if (!WorkingOutRows()) {
            EndWorkOut();
            return;
        }
        if (RunReadyCommands()) {
            m_workOutTimer->start(0);
            return;
        }
    }
    std::optional<NoLockWait> noLockWait(std::in_place, d);
    if (m_workOutPending.isEmpty()) {
        QSqlError unread;
        m_workOutStamp = ChangeStamp(d, &unread);
        if (m_workOutStamp.isEmpty()) {
            noLockWait.reset();
            WorkOutStepFailed(unread);
            return;
        }
    }
    if (BeginTransaction(d, false).isValid()) {
        // Another command's transaction is still open: this step waits its turn.
        m_workOutTimer->start(kRetryMs);
        return;
    }
    m_inWorkOutStep = true;
    QVector<qint64> taken;
    if (!m_studies) m_studies = std::make_unique<StudyFigures>();   // one hidden window for the run
    const QSet<qint64> inWindows = rowsInWindows();
    QSqlQuery sel(d);
    sel.prepare(QStringLiteral(
        "SELECT typeof(SSG) = 'text', HighPrice, LowPrice, Yield, CAST(SSG AS BLOB), Price, PriceDate FROM Stocks "
        "WHERE ID = ?"));
    QVector<StockRowCache::Rewritten> written;
    QSqlError failed;
    // Rows while the frame has room for one more as long as the last; at least one a step.
    while (!m_workOutQueue.isEmpty() &&
           (taken.isEmpty() || clock.nsecsElapsed() + m_workOutRowNs < qint64(kFrameMs) * 1000000)) {
        const qint64 id = m_workOutQueue.takeFirst();
        const qint64 rowStart = clock.nsecsElapsed();
        taken << id;
        // A row open in a window is that window's: its save stores it worked out, and a row
        // changed under it would read as someone else's change.
        if (inWindows.contains(id)) continue;
        sel.addBindValue(id);
        if (!ExecOneRow(sel)) {
            failed = sel.lastError();
            m_workOutQueue.prepend(taken.takeLast());
            break;
        }
        if (!sel.isValid()) continue;   // deleted meanwhile
        const bool isText = sel.value(0).toBool();
        const ssg::RowFigures figures{sel.value(1).toString(), sel.value(2).toString(), sel.value(3).toString()};
        const bool nullHigh = sel.value(1).isNull();
        const QByteArray bytes = sel.value(4).toByteArray();
        const ssg::PriceQuote columns{sel.value(5).toString(), sel.value(6).toString()};
        sel.finish();
        // What is no study is left as it is stored, byte for byte.
        QString text;
        if (!IsStoredStudy(isText, bytes, &text)) continue;
        // Worked out meanwhile, by a quote, a re-download or a save from a window.
        QStringList stored = ssg::Parse(text);
        if (!nullHigh && RowWorkedOut(figures.highPrice, stored)) continue;
        // Worked out at the price its row shows, a quote's given since it was stored.
        const QString line91 = ssg::Line(stored, 91);
        const ssg::StoredStudy study =
            m_studies->Study(CarryRowPrice(stored, columns).price == line91 ? text : ssg::Join(stored));
        const ssg::RowFigures& f = study.figures();
        // A row the working out leaves as it was is not written.
        if (!nullHigh && study.text() == text && f.highPrice == figures.highPrice && f.lowPrice == figures.lowPrice &&
            f.yield == figures.yield)
            continue;
        const QStringList lines = ssg::Parse(study.text());
        written.push_back(StockRowCache::Rewritten::Figures(id, StockFigures(lines), RowWorkedOut(f.highPrice, lines)));
        m_workOutPending.push_back({study, written.last(), IsUtf8(bytes) ? QByteArray() : bytes});
        m_workOutRowNs = clock.nsecsElapsed() - rowStart;
        m_workOutPendingNs += m_workOutRowNs;
    }
    // Only read: the commit ends the read and writes nothing.
    if (!failed.isValid()) failed = CommitTransaction(d);
    // The row that could not be read went back to the head of the queue; those worked out
    // before it stay to be written.
    if (failed.isValid()) d.rollback();
    // What follows may run the commands that waited and show a message: the user's own
    // reads and writes wait for a lock as ever.
    noLockWait.reset();
    m_inWorkOutStep = false;
    // The rows left as they are are done; those to write are once they are written.
    for (qint64 id : std::as_const(taken))
        if (std::none_of(written.cbegin(), written.cend(), [id](const StockRowCache::Rewritten& r) { return r.id == id; }))
            for (WaitingCommand& c : m_waitingCommands) c.ids.remove(id);
    if (failed.isValid()) {
        WorkOutStepFailed(failed);
        return;
    }
    if (m_workOutQueue.isEmpty()) {   // the last rows: written now
        if (!WriteWorkedOutRows()) return;
        if (!WorkingOutRows()) {
            EndWorkOut();
            return;
        }
    }
    RunReadyCommands();
    m_workOutTimer->start(0);
}

bool LibraryWindow::PendingRowsReadyACommand() const {
    QSet<qint64> pending;
    for (const PendingRow& p : m_workOutPending) pending.insert(p.figures.id);
    for (const WaitingCommand& c : m_waitingCommands) {
        bool all = true;
        for (qint64 id : c.ids) all = all && pending.contains(id);
        if (all) return true;
    }
    return false;
}

bool LibraryWindow::WriteWorkedOutRows(bool retry) {
    QSqlDatabase& d = db();
    std::optional<NoLockWait> noLockWait(std::in_place, d);
    QSqlError failed;
    const QString stamp = ChangeStamp(d, &failed);
    if (stamp.isEmpty()) {   // not even read: they are written after a pause
        noLockWait.reset();
        if (retry) WorkOutStepFailed(failed);
        return false;
    }
    if (stamp != m_workOutStamp) {
        // The library was written since these rows were read (a quote, a save, another
        // program): they are read and worked out again.
        QVector<qint64> again;
        for (const PendingRow& p : std::as_const(m_workOutPending)) again << p.figures.id;
        m_workOutQueue = again + m_workOutQueue;
        m_workOutPending.clear();
        m_workOutPendingNs = 0;
        return true;
    }
    if (const QSqlError begun = BeginTransaction(d); begun.isValid()) {
        noLockWait.reset();
        // Another command's transaction still open on the connection (SQLite's plain error)
        // waits its turn; any other is the library's refusal of the write.
        if (retry && PrimaryErrorCode(begun) == 1) m_workOutTimer->start(kRetryMs);
        else if (retry) WorkOutStepFailed(begun);
        return false;
    }
    // A row opened in a window meanwhile is that window's.
    const QSet<qint64> inWindows = rowsInWindows();
    QVector<StockRowCache::Rewritten> written;
    for (const PendingRow& p : std::as_const(m_workOutPending)) {
        if (inWindows.contains(p.figures.id)) continue;
        if (!UpdateStudy(d, p.figures.id, p.study, p.stored, &failed)) break;
        written << p.figures;
    }
    if (!failed.isValid()) failed = CommitTransaction(d);
    if (failed.isValid()) {
        // Nothing of them is kept: they are written again after a pause.
        d.rollback();
        noLockWait.reset();
        if (retry) WorkOutStepFailed(failed);
        return false;
    }
    m_workOutPauseMs = 0;
    m_workOutFailingSince.invalidate();
    for (const PendingRow& p : std::as_const(m_workOutPending))
        for (WaitingCommand& c : m_waitingCommands) c.ids.remove(p.figures.id);
    m_workOutPending.clear();
    m_workOutPendingNs = 0;
    m_cache.TakeRewritten(d, stamp, written);
    noLockWait.reset();
    ShowWorkedOutRows(written);
    return true;
}

bool LibraryWindow::RunReadyCommands() {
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
    return !ready.isEmpty();
}

void LibraryWindow::WorkOutStepFailed(const QSqlError& failed) {
    // Only another program's lock clears by itself: it is waited out, up to a point.
    if (IsLockError(failed)) {
        if (!m_workOutFailingSince.isValid()) m_workOutFailingSince.start();
        if (m_workOutFailingSince.elapsed() < m_workOutRetry.giveUpMs) {
            m_workOutTimer->start(NextWorkOutPause());
            return;
        }
    }
    // A library found unusable (damaged, another file in its place) does not mend by itself:
    // told once, as every read tells it, it is written no more.
    app()->NoteLibraryFailure(failed);
    if (app()->LibraryUnusable()) {
        ReportUnreadLibraryOnce(failed);
        GiveUpQueuedRows();
        EndWorkOut();
        return;
    }
    // Any other refusal (a file that may not be written, a full disk) is told at once: its
    // rows keep what they have, are listed as stored, and are queued again when the file is
    // opened next.
    GiveUpQueuedRows();
    const qsizetype left = m_workOutQueue.size() + m_workOutPending.size();
    const QString eol = EndOfLine();
    const QString stocks = left == 1 ? QStringLiteral("1 stock") : Format(double(left), QStringLiteral("#,##0")) + " stocks";
    QString why = failed.databaseText();
    if (why.isEmpty()) why = failed.text();
    const QString library = app()->LibraryInUse();
    EndWorkOut(QStringLiteral("The figures of ") + stocks + QStringLiteral(" in the Stock Library \"") +
                   QDir::toNativeSeparators(library) + QStringLiteral("\" could not be brought up to date: ") +
                   FileFailure(library, failed, kNotLibrary, true) + QStringLiteral(".") + eol + eol + (left == 1 ? QStringLiteral("It is") : QStringLiteral("They are")) +
                   QStringLiteral(" listed as stored, and will be worked out the next time the library is opened."),
               why);
}

void LibraryWindow::GiveUpQueuedRows() {
    for (qint64 id : std::as_const(m_workOutQueue)) m_workOutGivenUp.insert(id);
    for (const PendingRow& p : std::as_const(m_workOutPending)) m_workOutGivenUp.insert(p.figures.id);
}

int LibraryWindow::NextWorkOutPause() {
    // Another program's lock mostly clears within seconds: the pause grows so that one that
    // lasts is not asked every frame.
    m_workOutPauseMs = m_workOutPauseMs == 0 ? m_workOutRetry.firstPauseMs
                                             : std::min(2 * m_workOutPauseMs, m_workOutRetry.longestPauseMs);
    return m_workOutPauseMs;
}

std::shared_ptr<RoomInPageCache> LibraryWindow::PageCacheRoom() {
    if (std::shared_ptr<RoomInPageCache> room = m_pageCacheRoom.lock(); room && room->Covers(db())) return room;
    auto room = std::make_shared<RoomInPageCache>(db());
    m_pageCacheRoom = room;
    return room;
}

void LibraryWindow::EndWorkOut(const QString& message, const QString& details) {
    m_workOutToQueue = false;
    m_workOutQueue.clear();
    m_workOutPending.clear();
    m_workOutPendingNs = 0;
    m_workOutPauseMs = 0;
    m_workOutFailingSince.invalidate();
    if (m_workOutTimer) m_workOutTimer->stop();
    m_studies.reset();   // the hidden window goes with the run
    m_workOutPageCache.reset();
    ShowWorkedOutRows({});   // a sort still to do
    m_workOutResort = false;
    HideProgressWhenIdle();
    // Commands still waiting take the library as it stands, once the user has read why.
    const QVector<WaitingCommand> waiting = std::exchange(m_waitingCommands, {});
    if (!message.isEmpty()) MsgBox(message, details);
    for (const WaitingCommand& c : waiting) c.then();
}

void LibraryWindow::HideProgressWhenIdle() {
    bool busy = WorkingOutRows() || m_quoteRun;
    for (const HTTPSocket* s : findChildren<HTTPSocket*>()) busy = busy || s->IsBusy();
    if (busy) return;
    ProgressWheel1()->SetVisible(false);
    STworking()->SetVisible(false);
}

void LibraryWindow::ShowWorkedOutRows(const QVector<StockRowCache::Rewritten>& rows) {
    QHash<qint64, const StockRowCache::Rewritten*> byId;
    for (const StockRowCache::Rewritten& r : rows) byId.insert(r.id, &r);
    ListBox* list = StockLibrary();
    const int sorted = list->SortedColumn();
    for (int r = 0; r < list->ListCount() && !byId.isEmpty(); ++r) {
        const auto it = byId.constFind(list->CellTag(r, 0).toLongLong());
        if (it == byId.constEnd()) continue;
        for (const auto& [column, text] : (*it)->cells) {
            if (list->Cell(r, column) == text) continue;
            list->SetCell(r, column, text);
            m_workOutResort = m_workOutResort || sorted == column;
        }
    }
    // Not while a button is held: a row being dragged keeps the place it was taken from.
    if (m_workOutResort && QApplication::mouseButtons() == Qt::NoButton) {
        m_workOutResort = false;
        list->Sort();
    }
}

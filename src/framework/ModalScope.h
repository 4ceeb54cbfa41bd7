#pragma once
// Nested event loops (a modal dialog, a wait for a page) run with code of some window still
// on the stack below them. Whatever runs one holds a ModalScope for as long; a window that
// closes meanwhile and is to go away is deleted only after the outermost loop has returned.
//
// Jobs a window started that end later, on their own (a page the web engine prints after
// its print dialog has closed), call back into it when they end: the window holds a
// JobHold for each, and its deletion waits for them as for the loops.

class QObject;

class ModalScope {
public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
};

// Keeps `o` from DeleteWhenNoModalLoop's deletion while it lives: the job it stands for
// can still call back into `o`. Made after the deletion was set off (a job started in the
// moment between a dialog's end and the deletion), it takes the deletion back until it ends.
class JobHold {
public:
    explicit JobHold(QObject* o);
    ~JobHold();
    JobHold(const JobHold&) = delete;
    JobHold& operator=(const JobHold&) = delete;

private:
    QObject* m_object;   // only a key once the object has gone
};

// Whether any JobHold on `o` lives.
bool HasJobs(const QObject* o);
// Runs the event loop until no JobHold lives or `timeoutMs` has passed (the program's end
// lets a print that is under way finish); false when jobs still run.
bool WaitForJobs(int timeoutMs);

// Deletes `o` once control is back in the event loop the call came from, no nested loop
// runs and no job of `o` is held: deleteLater called from inside a nested loop would delete
// it within that loop, under the feet of the code that started the loop.
void DeleteWhenNoModalLoop(QObject* o);
// Takes back a deletion DeleteWhenNoModalLoop has not carried out yet (a closed window shown
// again meanwhile); false when none was waiting.
bool KeepFromDeletion(QObject* o);

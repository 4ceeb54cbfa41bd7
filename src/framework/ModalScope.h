#pragma once
// Nested event loops (a modal dialog, a wait for a page) run with code of some window still
// on the stack below them. Whatever runs one holds a ModalScope for as long; a window that
// closes meanwhile and is to go away is deleted only after the outermost loop has returned.

class QObject;

class ModalScope {
public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
};

// Deletes `o` once control is back in the event loop the call came from, and no nested
// loop runs: deleteLater called from inside a nested loop would delete it within that loop,
// under the feet of the code that started the loop.
void DeleteWhenNoModalLoop(QObject* o);
// Takes back a deletion DeleteWhenNoModalLoop has not carried out yet (a closed window shown
// again meanwhile); false when none was waiting.
bool KeepFromDeletion(QObject* o);

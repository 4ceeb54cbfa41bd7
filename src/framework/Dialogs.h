#pragma once
// Message boxes, questions and file dialogs. All go through one hook so that a test
// answers them (and sees what was asked) without a modal dialog ever blocking.

#include <QColor>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QMessageBox;
class QWidget;

enum class DialogAnswer { OK, Cancel, Yes, No };

struct DialogRequest {
    QString kind;          // "message", "question", "open", "save", "open or new", "folder", "url"
    QString text;          // the message or the dialog's prompt
    QStringList buttons;   // button captions, default first
    QString filter;        // file dialogs: the file-type filter
    QString suggested;     // save dialog: the suggested file name; open dialog: the start folder
    QString details;       // messages: the longer text behind the box's Show Details button
    QWidget* over = nullptr;   // the window the box shows over (none: no window is active)
};

// Every box and dialog asked while one of these stands shows over `window`, which comes
// forward first: a window asked whether to close, behind others at a quit, asks over
// itself rather than over whichever window is in front.
class QuestionsOver {
public:
    explicit QuestionsOver(QWidget* window);
    ~QuestionsOver();
    QuestionsOver(const QuestionsOver&) = delete;
    QuestionsOver& operator=(const QuestionsOver&) = delete;

private:
    QPointer<QWidget> m_previous;
};

struct DialogReply {
    DialogAnswer answer = DialogAnswer::OK;
    QString path;          // file dialogs: the chosen path ("" = cancelled)
    int button = 0;        // index of the button pressed
};

// Installs a hook that answers every dialog instead of showing it; pass {} to remove.
void SetDialogHook(std::function<DialogReply(const DialogRequest&)> hook);
// Every request made since the last call while the record was kept (the hook sees them too).
// The program keeps none: a test turns the record on, so nothing grows for the life of the
// program.
void KeepDialogLog(bool on);
QStringList TakeDialogLog();

// Logs a request and answers it through the hook (or the headless default); false when
// nobody answered it and the caller should show its own dialog.
bool AnswerDialog(const DialogRequest& request, DialogReply& reply);

// A message box with an OK button. `details` (when it says more than the text) goes behind
// the box's Show Details button.
void MsgBox(const QString& text, const QString& details = QString());
// The box MsgBox shows, built and not yet shown. However long the text, the box fits the
// screen: a text that would not is cut, and the whole of it goes into the details.
std::unique_ptr<QMessageBox> NewMessageBox(const QString& text, const QString& details = QString());
// How many names a message lists before it only counts the rest.
constexpr int kMostNamed = 20;
// Names for a message: all of them, the last joined by " and ", the others by ", " ("A, B
// and C"), or the first `most` and how many more ("A, B, C and 1,478 more").
QString NameList(const QStringList& names, int most = kMostNamed);
// All the names, however many: for the details of a message.
QString WholeNameList(const QStringList& names);
// A question with Yes, No and Cancel (cancelable) or Yes and No.
DialogAnswer AskYesNoCancel(const QString& text, bool cancelable = true);
// A question with custom buttons; returns the index of the button pressed (-1 cancelled).
int AskButtons(const QString& text, const QStringList& buttons, int defaultButton = 0, int cancelButton = -1);
// File dialogs; "" when cancelled. The open dialog starts in startFolder when one is given.
QString GetOpenFilePath(const QString& prompt, const QString& filter, const QString& startFolder = QString());
QString GetSaveFilePath(const QString& prompt, const QString& suggestedName, const QString& filter);
// A file to open that need not be there yet: a file that is there is chosen as it is (nothing
// asks to replace it), a new name gives the place for a new one. Kind "open or new"; "" when
// cancelled. A name typed without an extension gets `defaultSuffix`.
QString GetOpenOrNewFilePath(const QString& prompt, const QString& filter, const QString& startFolder,
                             const QString& defaultSuffix = QString());
QString GetFolderPath(const QString& prompt);
// A modal colour chooser preset to `colour`; true with the chosen colour when confirmed.
// A hook answers kind "color" with OK and the colour as "#rrggbb" in path (empty: the preset).
bool SelectColor(QColor& colour, const QString& prompt);
// Opens a URL in the desktop's browser or mail client (through the hook in tests).
bool ShowURL(const QString& url);


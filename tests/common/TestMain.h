#pragma once
// Registration of Qt Test classes: each test file ends with ARBELO_TEST(ClassName), and
// the shared main() runs every registered class in a fresh temporary HOME with the
// offscreen platform and every dialog answered by a hook (default: the first button).

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

struct DialogRequest;
struct DialogReply;

namespace arbelotest {
using Factory = std::function<std::unique_ptr<QObject>()>;
int registerTest(const char* name, Factory f);
// A part of a test that runs in a process of its own, so that the test can kill it midway:
// the program started with "-child name args..." runs it, in its own throw-away HOME, in
// place of the tests, and ends with its result. childArguments gives the arguments that
// start it, for a QProcess of QCoreApplication::applicationFilePath().
int registerChild(const char* name, std::function<int(const QStringList& args)> f);
QStringList childArguments(const QString& name, const QStringList& args);
// Path of a fixture in tests/data.
QString dataPath(const QString& name);
// The temporary HOME of this run.
QString homePath();
// The harness's answer to every dialog: OK, or Yes (the first button) where it has buttons.
DialogReply defaultDialogReply(const DialogRequest& request);
// Puts that answer back as the dialog hook after a test has installed its own.
void restoreDialogHook();
// Answers every print dialog with `path` (the PDF to write) and every other dialog with OK
// and no path, and adds the text of each message shown to `messages` (when not null).
void answerPrintsWith(const QString& path, QStringList* messages = nullptr);
// A test before may have asked the application to quit outside its event loop (App::Quit):
// until the application's loop has run once, every local loop (a dialog's) ends at once.
// Runs it once, for tests that wait in real local loops.
void endPendingQuit();
// A print target inside `folder`: "%1" in `target` stands for the folder, which holds a
// plain file named "plain", so "%1/plain/x.pdf" is a path through a plain file.
QString printTargetIn(const QString& folder, const QString& target);
}

#define ARBELO_TEST(Class)                                                                 \
    static int arbelo_registered_##Class = arbelotest::registerTest(                       \
        #Class, [] { return std::unique_ptr<QObject>(new Class); });

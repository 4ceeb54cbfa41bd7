#pragma once
// Registration of Qt Test classes: each test file ends with ARBELO_TEST(ClassName), and
// the shared main() runs every registered class in a fresh temporary HOME with the
// offscreen platform and every dialog answered by a hook (default: the first button).

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

struct DialogRequest;
struct DialogReply;

namespace arbelotest {
using Factory = std::function<std::unique_ptr<QObject>()>;
int registerTest(const char* name, Factory f);
// Path of a fixture in tests/data.
QString dataPath(const QString& name);
// The temporary HOME of this run.
QString homePath();
// The harness's answer to every dialog: OK, or Yes (the first button) where it has buttons.
DialogReply defaultDialogReply(const DialogRequest& request);
// Puts that answer back as the dialog hook after a test has installed its own.
void restoreDialogHook();
}

#define ARBELO_TEST(Class)                                                                 \
    static int arbelo_registered_##Class = arbelotest::registerTest(                       \
        #Class, [] { return std::unique_ptr<QObject>(new Class); });

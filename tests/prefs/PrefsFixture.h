#pragma once
// Helpers for the preferences tests: a fresh application object with its library, the
// preferences file, and a dialog hook that records what was asked and answers as told.

#include "TestMain.h"
#include "../app/AppFixture.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "prefs/PrefsWindow.h"

#include <QFile>
#include <QPointer>
#include <functional>

namespace prefstest {

inline QString prefsPath() { return apptest::prefsFile(QStringLiteral("ARB3 prefs")); }

inline QByteArray prefsBytes() {
    QFile f(prefsPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file's lines (the empty piece after the last CR+LF dropped).
inline QStringList prefsLines() {
    QStringList lines = QString::fromUtf8(prefsBytes()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

// Records every dialog; `answer` decides the reply (default: OK, first button).
struct DialogRecorder {
    QList<DialogRequest> asked;
    std::function<DialogReply(const DialogRequest&)> answer;
    DialogRecorder() {
        SetDialogHook([this](const DialogRequest& r) {
            asked << r;
            return answer ? answer(r) : DialogReply{};
        });
    }
    ~DialogRecorder() {
        arbelotest::restoreDialogHook();
    }
    QStringList texts(const QString& kind) const {
        QStringList out;
        for (const DialogRequest& r : asked)
            if (r.kind == kind) out << r.text;
        return out;
    }
};

// A started application: start values, no settings file, the library open.
struct StartedApp {
    apptest::FreshApp fresh;
    explicit StartedApp(bool keepFiles = false) : fresh(keepFiles) {
        app()->ReadPreferences();
        app()->ConnectToDB();
    }
    // Going away is no quit: a quit would end every later modal loop of the run at once.
    ~StartedApp() { app()->SetAutoQuit(false); }
    App* operator->() const { return app(); }
};

}  // namespace prefstest

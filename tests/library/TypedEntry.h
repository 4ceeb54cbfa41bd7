#pragma once
// Shared by the tests of typed entries: every message shown as the real box is, which takes
// the activation (and with it the focus) from the window and gives them back when it closes,
// and the analysis window of a library row holding the steady grower.

#include "CommandFixture.h"
#include "LibraryFixture.h"
#include "TestMain.h"

#include "analysis/ssWindow.h"
#include "framework/Dialogs.h"
#include "Waiting.h"

#include <QApplication>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

namespace libtest {

// Every message kept; each one shown for a moment as a box of its own, modal as a message
// box is. Other dialogs get their default answer.
struct MessageBoxes {
    QStringList shown;
    bool focusMoved = true;
    MessageBoxes() {
        SetDialogHook([this](const DialogRequest& r) {
            if (r.kind == "message") {
                shown << r.text;
                QWidget* window = QApplication::activeWindow();
                QMessageBox box;
                box.setWindowModality(Qt::ApplicationModal);
                box.setText(r.text);
                box.show();
                box.activateWindow();
                focusMoved = focusMoved && arbelotest::waitActive(&box);
                box.close();
                if (window) {
                    window->activateWindow();
                    focusMoved = focusMoved && arbelotest::waitActive(window);
                }
            }
            return DialogReply{};
        });
    }
    ~MessageBoxes() { SetDialogHook({}); }
};

// The library started with the steady grower (every amount of it filled in; some lines
// replaced, by number) imported as its one row; false when the import fails.
inline bool importGrower(LibraryFixture& f, const QTemporaryDir& dir, const QMap<int, QString>& lines = {}) {
    LibraryWindow* lib = f.start();
    const QString path = dir.filePath("HBRI.ssg");
    QStringList text = fixtureText("steady-grower.ssg").split("\r\n");
    for (auto it = lines.begin(); it != lines.end(); ++it) text[it.key() - 1] = it.value();
    apptest::writeBytes(path, text.join("\r\n").toUtf8());
    SetDialogHook([&path](const DialogRequest&) {
        DialogReply r;
        r.path = path;
        return r;
    });
    const bool imported = lib->_ImportSSG_Action();
    arbelotest::restoreDialogHook();
    return imported;
}

// A window opened from the list on that row; null when none opens.
inline ssWindow* openGrower(LibraryFixture& f, const QTemporaryDir& dir) {
    return importGrower(f, dir) ? openFromList(f.stocks(), 0) : nullptr;
}

}  // namespace libtest

#include "framework/Dialogs.h"
#include "framework/ModalScope.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPageLayout>
#include <QPushButton>
#include <QUrl>
#include <QtDebug>

namespace {

std::function<DialogReply(const DialogRequest&)>& hook() {
    static std::function<DialogReply(const DialogRequest&)> h;
    return h;
}

QStringList& dialogLog() {
    static QStringList log;
    return log;
}

// A modal dialog on the offscreen platform would wait for a click that never comes.
bool cannotShow() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
    return QGuiApplication::platformName() == QLatin1String("offscreen")
        || QGuiApplication::platformName() == QLatin1String("minimal");
}

// Logs the request and, when a hook or the headless fallback answers it, returns true
// with the reply filled in.
bool answered(const DialogRequest& r, DialogReply& reply) {
    dialogLog().append(r.kind + ": " + r.text);
    if (hook()) {
        const ModalScope scope;   // a test's answer stands for the dialog and its loop
        reply = hook()(r);
        return true;
    }
    if (cannotShow()) {
        qWarning().noquote() << "dialog not shown (no display):" << r.kind << r.text;
        reply = DialogReply{};
        // The default: the first button, which is OK, Yes or the caller's default.
        if (r.kind == "question")
            reply.answer = DialogAnswer::Yes;
        return true;
    }
    return false;
}

QWidget* parentWindow() { return QApplication::activeWindow(); }

}  // namespace

bool AnswerDialog(const DialogRequest& request, DialogReply& reply) { return answered(request, reply); }

void SetDialogHook(std::function<DialogReply(const DialogRequest&)> h) { hook() = std::move(h); }

QStringList TakeDialogLog() {
    QStringList out;
    out.swap(dialogLog());
    return out;
}

void MsgBox(const QString& text) {
    DialogRequest r{"message", text, {"OK"}, {}, {}};
    DialogReply reply;
    if (answered(r, reply)) return;
    const ModalScope scope;
    QMessageBox::information(parentWindow(), QApplication::applicationName(), text);
}

DialogAnswer AskYesNoCancel(const QString& text, bool cancelable) {
    DialogRequest r{"question", text, cancelable ? QStringList{"Yes", "No", "Cancel"} : QStringList{"Yes", "No"},
                    {}, {}};
    DialogReply reply;
    if (answered(r, reply)) {
        // A hook may answer by button index only.
        if (reply.answer == DialogAnswer::OK) {
            if (reply.button == 1) return DialogAnswer::No;
            if (reply.button == 2 && cancelable) return DialogAnswer::Cancel;
            return DialogAnswer::Yes;
        }
        if (reply.answer == DialogAnswer::Cancel && !cancelable) return DialogAnswer::No;
        return reply.answer;
    }
    auto buttons = QMessageBox::Yes | QMessageBox::No;
    if (cancelable) buttons |= QMessageBox::Cancel;
    const ModalScope scope;
    const auto b = QMessageBox::question(parentWindow(), QApplication::applicationName(), text, buttons,
                                         QMessageBox::Yes);
    if (b == QMessageBox::Yes) return DialogAnswer::Yes;
    if (b == QMessageBox::No) return DialogAnswer::No;
    return cancelable ? DialogAnswer::Cancel : DialogAnswer::No;
}

int AskButtons(const QString& text, const QStringList& buttons, int defaultButton, int cancelButton) {
    // The default button goes first in the request, as every request lists it.
    QStringList ordered = buttons;
    if (defaultButton > 0 && defaultButton < buttons.size()) ordered.move(defaultButton, 0);
    DialogRequest r{"question", text, ordered, {}, {}};
    DialogReply reply;
    if (answered(r, reply)) {
        if (!hook()) return defaultButton;
        if (reply.answer == DialogAnswer::Cancel) return cancelButton;
        if (reply.button < 0 || reply.button >= ordered.size()) return cancelButton;
        return static_cast<int>(buttons.indexOf(ordered[reply.button]));
    }
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), text, QMessageBox::NoButton,
                    parentWindow());
    QList<QPushButton*> made;
    for (int i = 0; i < buttons.size(); ++i) {
        made.append(box.addButton(buttons[i], i == cancelButton ? QMessageBox::RejectRole
                                                                  : QMessageBox::AcceptRole));
    }
    if (defaultButton >= 0 && defaultButton < made.size()) box.setDefaultButton(made[defaultButton]);
    if (cancelButton >= 0 && cancelButton < made.size()) box.setEscapeButton(made[cancelButton]);
    const ModalScope scope;
    box.exec();
    const int i = static_cast<int>(made.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
    return i >= 0 ? i : cancelButton;
}

QString GetOpenFilePath(const QString& prompt, const QString& filter, const QString& startFolder) {
    DialogRequest r{"open", prompt, {}, filter, startFolder};
    DialogReply reply;
    if (answered(r, reply)) return reply.answer == DialogAnswer::Cancel ? QString() : reply.path;
    const ModalScope scope;
    return QFileDialog::getOpenFileName(parentWindow(), prompt, startFolder, filter);
}

QString GetSaveFilePath(const QString& prompt, const QString& suggestedName, const QString& filter) {
    DialogRequest r{"save", prompt, {}, filter, suggestedName};
    DialogReply reply;
    if (answered(r, reply)) return reply.answer == DialogAnswer::Cancel ? QString() : reply.path;
    const ModalScope scope;
    return QFileDialog::getSaveFileName(parentWindow(), prompt, suggestedName, filter);
}

QString GetFolderPath(const QString& prompt) {
    DialogRequest r{"folder", prompt, {}, {}, {}};
    DialogReply reply;
    if (answered(r, reply)) return reply.answer == DialogAnswer::Cancel ? QString() : reply.path;
    const ModalScope scope;
    return QFileDialog::getExistingDirectory(parentWindow(), prompt);
}

bool ShowURL(const QString& url) {
    DialogRequest r{"url", url, {}, {}, {}};
    DialogReply reply;
    if (answered(r, reply)) return reply.answer != DialogAnswer::Cancel;
    return QDesktopServices::openUrl(QUrl(url));
}

bool SelectColor(QColor& colour, const QString& prompt) {
    DialogRequest r{"color", prompt, {}, {}, colour.name()};
    DialogReply reply;
    if (answered(r, reply)) {
        if (reply.answer == DialogAnswer::Cancel || (!hook() && cannotShow())) return false;
        if (!reply.path.isEmpty()) colour = QColor(reply.path);
        return true;
    }
    const ModalScope scope;
    const QColor chosen = QColorDialog::getColor(colour, parentWindow(), prompt);
    if (!chosen.isValid()) return false;
    colour = chosen;
    return true;
}


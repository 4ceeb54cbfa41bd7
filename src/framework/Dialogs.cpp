#include "framework/Dialogs.h"
#include "framework/Letters.h"
#include "framework/ModalScope.h"

#include "framework/Values.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPageLayout>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QtDebug>

#include <algorithm>
#include <climits>

namespace {

std::function<DialogReply(const DialogRequest&)>& hook() {
    static std::function<DialogReply(const DialogRequest&)> h;
    return h;
}

QStringList& dialogLog() {
    static QStringList log;
    return log;
}
bool g_keepLog = false;

// A modal dialog on the offscreen platform would wait for a click that never comes.
bool cannotShow() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return true;
    return QGuiApplication::platformName() == QLatin1String("offscreen")
        || QGuiApplication::platformName() == QLatin1String("minimal");
}

QPointer<QWidget>& askingWindow() {
    static QPointer<QWidget> w;
    return w;
}

// The window a dialog shows over: the one a question is about, brought forward, else the
// active one.
QWidget* parentWindow() {
    QWidget* w = askingWindow();
    if (!w) return QApplication::activeWindow();
    if (w->isMinimized()) w->showNormal();
    else if (!w->isVisible()) w->show();
    w->raise();
    w->activateWindow();
    return w;
}

// Logs the request and, when a hook or the headless fallback answers it, returns true
// with the reply filled in.
bool answered(const DialogRequest& request, DialogReply& reply) {
    if (g_keepLog) dialogLog().append(request.kind + ": " + request.text);
    if (hook()) {
        DialogRequest r = request;
        if (!r.over) r.over = parentWindow();
        const ModalScope scope;   // a test's answer stands for the dialog and its loop
        reply = hook()(r);
        return true;
    }
    const DialogRequest& r = request;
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


// The most of a message a box shows before it cuts the text: a screenful of names is read
// by nobody, and a box taller than the screen hides its buttons.
constexpr int kMostShownCharacters = 1200;

// The height a box's text takes, wrapped as the box wraps it at its narrowest (about half
// the screen's width less the icon and the margins); a word longer than a line breaks
// anywhere there, so both ways of wrapping are measured.
int textHeight(const QFontMetrics& fm, int width, const QString& text) {
    const QRect area(0, 0, width, INT_MAX / 2);
    return std::max(fm.boundingRect(area, Qt::TextWordWrap, text).height(),
                    fm.boundingRect(area, Qt::TextWrapAnywhere, text).height());
}

// The start of `text`, `length` characters at most, ended where a name or a word ends.
QString textStart(const QString& text, qsizetype length) {
    if (length >= text.size()) return text;
    qsizetype end = length;
    for (qsizetype i = length; i > length * 3 / 4; --i)
        if (text[i].isSpace() || text[i - 1] == QLatin1Char(',')) {
            end = i;
            break;
        }
    QString start = text.left(LetterStart(text, end));
    while (!start.isEmpty() && (start.back().isSpace() || start.back() == QLatin1Char(','))) start.chop(1);
    return start + QChar(0x2026);
}

// The text with a break allowed (a zero-width space) within every word longer than a line
// of a narrow box: the box never wraps within a word, so such a word (a web address, a
// folder path) would widen it past the screen.
QString breakLongWords(const QString& text) {
    constexpr int kLongest = 40;
    QString out;
    out.reserve(text.size() + text.size() / kLongest);
    int run = 0;
    // Counted in letters, and broken only between them.
    const QList<qsizetype> cuts = LetterBoundaries(text);
    for (qsizetype k = 0; k + 1 < cuts.size(); ++k) {
        const QStringView letter = QStringView(text).mid(cuts[k], cuts[k + 1] - cuts[k]);
        run = letter.front().isSpace() ? 0 : run + 1;
        if (run > kLongest) {
            out += QChar(0x200B);
            run = 1;
        }
        out += letter;
    }
    return out;
}

// Sets the box's text so that the box fits its screen: a text too long for that shows its
// start, and the whole text goes into the details with whatever details were given.
void setFittedText(QMessageBox& box, const QString& text, const QString& details) {
    box.setTextFormat(Qt::PlainText);
    const QRect screen = box.screen() ? box.screen()->availableGeometry() : QRect(0, 0, 800, 600);
    const QFontMetrics fm(box.font());
    const int width = std::max(120, std::min(screen.width() / 2, 500) - 100);
    const int most = std::max(fm.lineSpacing() * 3, screen.height() / 3);
    QString shown = text;
    if (text.size() > kMostShownCharacters || textHeight(fm, width, text) > most) {
        const QString eol = EndOfLine();
        const QString pointer = eol + eol + QStringLiteral("Show Details gives the whole message.");
        qsizetype length = std::min<qsizetype>(text.size(), kMostShownCharacters);
        do {
            shown = textStart(text, length) + pointer;
            length = length * 3 / 4;
        } while (length > 40 && textHeight(fm, width, shown) > most);
    }
    box.setText(breakLongWords(shown));
    QString whole = details == text ? QString() : details;
    if (shown != text) whole = whole.isEmpty() ? text : text + EndOfLine() + EndOfLine() + whole;
    if (!whole.isEmpty()) box.setDetailedText(whole);
}

}  // namespace

QString NameList(const QStringList& names, int most) {
    if (names.size() <= most) {
        if (names.size() < 2) return names.join(QString());
        return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + names.last();
    }
    return names.mid(0, most).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           Format(double(names.size() - most), QStringLiteral("#,##0")) + QStringLiteral(" more");
}

QString WholeNameList(const QStringList& names) { return NameList(names, INT_MAX); }

std::unique_ptr<QMessageBox> NewMessageBox(const QString& text, const QString& details) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::Information, QApplication::applicationName(), QString(),
                                             QMessageBox::Ok, parentWindow());
    setFittedText(*box, text, details);
    return box;
}

bool AnswerDialog(const DialogRequest& request, DialogReply& reply) { return answered(request, reply); }

QuestionsOver::QuestionsOver(QWidget* window) : m_previous(askingWindow()) { askingWindow() = window; }

QuestionsOver::~QuestionsOver() { askingWindow() = m_previous; }

void SetDialogHook(std::function<DialogReply(const DialogRequest&)> h) { hook() = std::move(h); }

void KeepDialogLog(bool on) {
    g_keepLog = on;
    if (!on) dialogLog().clear();
}

QStringList TakeDialogLog() {
    QStringList out;
    out.swap(dialogLog());
    return out;
}

void MsgBox(const QString& text, const QString& details) {
    DialogRequest r{"message", text, {"OK"}, {}, {}, details == text ? QString() : details};
    DialogReply reply;
    if (answered(r, reply)) return;
    const ModalScope scope;
    NewMessageBox(text, details)->exec();
}

DialogAnswer AskYesNoCancel(const QString& text, bool cancelable) {
    DialogRequest r{"question", text, cancelable ? QStringList{"Yes", "No", "Cancel"} : QStringList{"Yes", "No"},
                    {}, {}, {}};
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
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), QString(), buttons, parentWindow());
    setFittedText(box, text, QString());
    box.setDefaultButton(QMessageBox::Yes);
    const ModalScope scope;
    const int b = box.exec();
    if (b == QMessageBox::Yes) return DialogAnswer::Yes;
    if (b == QMessageBox::No) return DialogAnswer::No;
    return cancelable ? DialogAnswer::Cancel : DialogAnswer::No;
}

int AskButtons(const QString& text, const QStringList& buttons, int defaultButton, int cancelButton) {
    // The default button goes first in the request, as every request lists it.
    QStringList ordered = buttons;
    if (defaultButton > 0 && defaultButton < buttons.size()) ordered.move(defaultButton, 0);
    DialogRequest r{"question", text, ordered, {}, {}, {}};
    DialogReply reply;
    if (answered(r, reply)) {
        if (!hook()) return defaultButton;
        if (reply.answer == DialogAnswer::Cancel) return cancelButton;
        if (reply.button < 0 || reply.button >= ordered.size()) return cancelButton;
        return static_cast<int>(buttons.indexOf(ordered[reply.button]));
    }
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), QString(), QMessageBox::NoButton,
                    parentWindow());
    setFittedText(box, text, QString());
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
    DialogRequest r{"open", prompt, {}, filter, startFolder, {}};
    DialogReply reply;
    if (answered(r, reply)) return reply.answer == DialogAnswer::Cancel ? QString() : reply.path;
    const ModalScope scope;
    return QFileDialog::getOpenFileName(parentWindow(), prompt, startFolder, filter);
}

QString GetSaveFilePath(const QString& prompt, const QString& suggestedName, const QString& filter) {
    DialogRequest r{"save", prompt, {}, filter, suggestedName, {}};
    DialogReply reply;
    if (answered(r, reply)) return reply.answer == DialogAnswer::Cancel ? QString() : reply.path;
    const ModalScope scope;
    return QFileDialog::getSaveFileName(parentWindow(), prompt, suggestedName, filter);
}

QString GetOpenOrNewFilePath(const QString& prompt, const QString& filter, const QString& startFolder,
                             const QString& defaultSuffix) {
    DialogRequest r{"open or new", prompt, {}, filter, startFolder, {}};
    DialogReply reply;
    if (answered(r, reply)) return reply.answer == DialogAnswer::Cancel ? QString() : reply.path;
    QFileDialog dialog(parentWindow(), prompt, startFolder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Choose"));
    if (!defaultSuffix.isEmpty()) dialog.setDefaultSuffix(defaultSuffix);
    const ModalScope scope;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().constFirst();
}

QString GetFolderPath(const QString& prompt) {
    DialogRequest r{"folder", prompt, {}, {}, {}, {}};
    DialogReply reply;
    if (answered(r, reply)) return reply.answer == DialogAnswer::Cancel ? QString() : reply.path;
    const ModalScope scope;
    return QFileDialog::getExistingDirectory(parentWindow(), prompt);
}

bool ShowURL(const QString& url) {
    DialogRequest r{"url", url, {}, {}, {}, {}};
    DialogReply reply;
    if (answered(r, reply)) return reply.answer != DialogAnswer::Cancel;
    return QDesktopServices::openUrl(QUrl(url));
}

bool SelectColor(QColor& colour, const QString& prompt) {
    DialogRequest r{"color", prompt, {}, {}, colour.name(), {}};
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


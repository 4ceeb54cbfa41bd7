/*
 * Supplies a progress bar and a picture button for web pages, and helpers that put page commands
 * into a window's menus. The button's mouse handlers share one flag, value, which says whether it
 * is drawn pressed: a press sets it, a drag makes it follow the pointer, and a release reads it to
 * decide whether Action runs.
 */
#include "web/WebControls.h"

#include "app/Menus.h"
#include "app/Resources.h"
#include "framework/Dialogs.h"
#include "framework/Printing.h"
#include "web/HTMLView.h"
#include "framework/Graphics.h"
#include "framework/Window.h"

ProgressBar::ProgressBar(Window* w, const QString& name, QWidget* parent)
    : QProgressBar(parent ? parent : w->Content()), Control(w, this, this, name) {
    setObjectName(name);
    setTextVisible(false);
    setRange(0, 100);
    setValue(0);
}

ButtonCanvas::ButtonCanvas(Window* w, const QString& name) : Canvas(w, name) {
    setFocusPolicy(Qt::NoFocus);
    MouseDown = [this](int x, int y) { return Event_MouseDown(x, y); };
    MouseDrag = [this](int x, int y) { Event_MouseDrag(x, y); };
    MouseUp = [this](int x, int y) { Event_MouseUp(x, y); };
    Paint = [this](Graphics& g) { Event_Paint(g); };
}

bool ButtonCanvas::Event_MouseDown(int, int) {
    value = true;
    Refresh();
    return true;
}

void ButtonCanvas::Event_MouseDrag(int x, int y) {
    const bool inside = x >= 0 && x < width() && y >= 0 && y < height();
    if (inside != value) {
        value = inside;
        Refresh();
    }
}

void ButtonCanvas::Event_MouseUp(int, int) {
    // The flag is copied and cleared before Action runs, so the button has already left its
    // pressed state whatever Action does. After a drag off the button the copy is false and
    // nothing runs.
    const bool pressed = value;
    value = false;
    Refresh();
    if (pressed && Action) Action();
}

void ButtonCanvas::Event_Paint(Graphics& g) {
    const QImage img = value ? backdown() : (myURLindex > 1 ? backon() : backoff());
    if (!img.isNull()) g.DrawPicture(img, 0, 0);
}

bool PageSetupInto(QString& settings) {
    QString setup;
    if (PageSetupDialog(setup)) settings = setup;
    return true;
}

void EnablePageCommands() {
    FilePrintPage()->Enable();
    FilePageSetup()->Enable();
}

void AddCloseCommand(Window* w) {
    w->AddMenuHandler(QStringLiteral("FileClose"), [w] {
        w->CloseWindow();
        return true;
    });
}

void AddEditCommands(Window* w, HTMLView* view) {
    for (const char* item : {"EditCut", "EditCopy", "EditPaste", "EditClear"}) {
        // Dropping the first four letters turns "EditCut" into "Cut", the name the view is given.
        const QString command = QString::fromLatin1(item).mid(4);
        w->AddMenuHandler(QString::fromLatin1(item), [view, command] { return view->Edit(command); });
    }
}

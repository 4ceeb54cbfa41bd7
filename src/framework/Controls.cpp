/*
 * Implements the concrete controls as Qt widgets that are also a Control: input arrives in Qt
 * event overrides or signals and leaves through handlers the program sets. Where a key or press
 * handler returns a value, true means the input is used up. Radio buttons and tab panels find
 * their companions by walking the window's control list. Kinds with a form state of their own wrap
 * their base's state in it and put it back without raising events. The helpers at the end fade a
 * widget's colours while its window is inactive.
 */
#include "Controls.h"

#include "Graphics.h"
#include "Letters.h"
#include "Window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QPixmap>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QTimerEvent>
#include <QValidator>
#include <QtMath>

namespace {
// A control may be made without a window; its widget then has no parent.
QWidget* contentOf(Window* w) { return w ? w->Content() : nullptr; }

Qt::Alignment horizontal(TextAlign a) {
    switch (a) {
    case TextAlign::Center: return Qt::AlignHCenter;
    case TextAlign::Right: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

// An invalid colour means "no colour of its own": the role goes back to what the application
// palette holds.
void setTextColor(QWidget* w, QPalette::ColorRole role, const QColor& c) {
    QPalette pal = w->palette();
    pal.setColor(role, c.isValid() ? c : QApplication::palette().color(role));
    w->setPalette(pal);
}

// A single-line field holds one line: each line break becomes a space.
QString withoutLineBreaks(QString t) {
    // The pair "\r\n" stands first in the pattern, so it becomes one space: "a\r\nb" gives "a b".
    // Tried one by one, its two characters would give two.
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|[\\r\\n\\x{2028}\\x{2029}]"));
    if (t.contains(QLatin1Char('\r')) || t.contains(QLatin1Char('\n')) || t.contains(QChar(0x2028)) ||
        t.contains(QChar(0x2029)))
        t.replace(breaks, QStringLiteral(" "));
    return t;
}

// Typed or pasted text passes through here before the field takes it. A field with an
// input mask also holds what is typed to the mask: each mask character after the case
// markers (">" upper case, "<" lower case, "!" ignored here) is one optional place; "a"
// takes a letter or digit, any other place any character. Only the characters an edit
// brings in are checked, against the places they land in, so deleting always works and
// text set by code (a stored ticker such as "CA:RY") stays as it is.
class FieldValidator : public QValidator {
public:
    explicit FieldValidator(TextField* field) : QValidator(field), m_field(field) {
        // The signal keeps m_last in step with text set by code as well as typed text; validate
        // compares against it to find what an edit brought in.
        m_last = field->text();
        QObject::connect(field, &QLineEdit::textChanged, this, [this](const QString& t) { m_last = t; });
    }
    // Changes the input in place and returns Acceptable or Invalid, never Intermediate. With mask
    // ">aaa" and "AB" in the field, typing "c" offers "ABc": the new span is position 2, its place
    // takes a letter or digit, and the field gets "ABC". Typing "-" instead is refused.
    State validate(QString& input, int&) const override {
        input = withoutLineBreaks(input);
        const QString mask = m_field->Mask();
        if (mask.isEmpty())
            return Acceptable;
        QVector<QChar> places;   // the place's kind
        QVector<QChar> cases;    // '>', '<' or 0 for each place
        QChar caseMark;
        // Markers take no place themselves but set the case for the places after them, so ">aa<a"
        // has three places: two upper case and one lower.
        for (QChar m : mask) {
            if (m == QLatin1Char('>') || m == QLatin1Char('<'))
                caseMark = m;
            else if (m != QLatin1Char('!')) {
                places.append(m);
                cases.append(caseMark);
            }
        }
        // The span the edit brought in: what lies between the parts it left alone.
        const qsizetype shorter = qMin(input.size(), m_last.size());
        qsizetype head = 0;
        while (head < shorter && input[head] == m_last[head])
            ++head;
        qsizetype tail = 0;
        // The tail may not reach into the head. When "AA" becomes "AAA" the head already covers
        // both old letters, so the tail stays 0 and the third letter counts as new; unbounded, the
        // two parts would overlap.
        while (tail < shorter - head && input[input.size() - 1 - tail] == m_last[m_last.size() - 1 - tail])
            ++tail;
        const qsizetype end = input.size() - tail;
        // When "ABC" becomes "AC", head and tail are 1 each and meet, so nothing is new.
        if (head == end)
            return Acceptable;   // nothing typed: a deletion, or no change
        // The length is tested only after deletions have passed, so a text set by code that is
        // longer than the mask can still be shortened by hand.
        if (!places.isEmpty() && input.size() > places.size())
            return Invalid;
        for (qsizetype i = head; i < end; ++i) {
            // A mask of markers alone, such as ">", has no places: its last marker then holds for
            // the whole field, with no limit on length from the mask.
            const QChar mark = places.isEmpty() ? caseMark : cases[i];
            if (mark == QLatin1Char('>'))
                input[i] = input[i].toUpper();
            else if (mark == QLatin1Char('<'))
                input[i] = input[i].toLower();
            if (!places.isEmpty() && places[i] == QLatin1Char('a') && !input[i].isLetterOrNumber())
                return Invalid;
        }
        return Acceptable;
    }

private:
    TextField* m_field;
    QString m_last;   // the text before the edit being checked
};
}

// --- TextField ---------------------------------------------------------------

TextField::TextField(Window* w, const QString& name, int index)
    : QLineEdit(contentOf(w)), Control(w, this, this, name, index) {
    // The validator connects to textChanged before the handler below does, so its copy of the text
    // is already up to date when TextChange runs.
    setValidator(new FieldValidator(this));
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (TextChange)
            TextChange();
    });
}

// A text too long for the field is kept in m_whole and returned as long as the field shows exactly
// the cut start of it. Once the user changes a character, the comparison fails and the shown text
// is what counts.
QString TextField::Text() const {
    const QString shown = text();
    if (!m_whole.isEmpty() && shown.size() == LetterStart(m_whole, maxLength()) && m_whole.startsWith(shown))
        return m_whole;
    return shown;
}

void TextField::SetText(const QString& t) {
    const QString v = withoutLineBreaks(m_mask.startsWith('>') ? t.toUpper() : t);
    // Compared with the whole text, not the shown part, so setting the same long text again does
    // nothing and raises no TextChange.
    if (v == Text())
        return;
    // Set before setText, because TextChange is raised from within that call and its handler may
    // ask for Text().
    m_whole = v.size() > maxLength() ? v : QString();
    m_settingText = true;
    // A text longer than the field holds shows its start in whole letters.
    setText(m_whole.isEmpty() ? v : LeftLetters(v, maxLength()));
    m_settingText = false;
}

void TextField::SetAlignment(TextAlign a) { setAlignment(horizontal(a) | Qt::AlignVCenter); }

void TextField::SetMask(const QString& mask) {
    m_mask = mask;
    // Only a leading ">" acts on text already present; other parts of the mask wait for the next
    // edit. When this alters the text, TextChange is raised.
    if (m_mask.startsWith('>') && text() != text().toUpper())
        setText(text().toUpper());
}

void TextField::SetTextColor(const QColor& c) { setTextColor(this, QPalette::Text, c); }

// Without a selection the start is the cursor position, so the pair of start and length also
// describes a plain cursor.
int TextField::SelStart() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }
int TextField::SelLength() const { return hasSelectedText() ? selectionLength() : 0; }
// Moving the cursor drops the selection, so the start has to be set before the length.
void TextField::SetSelStart(int s) { setCursorPosition(qBound(0, s, int(text().size()))); }
void TextField::SetSelLength(int n) {
    const int start = SelStart();
    // The length is held to what follows the start: with 5 characters and start 3, asking for 10
    // selects 2.
    setSelection(start, qBound(0, n, int(text().size()) - start));
}

void TextField::keyPressEvent(QKeyEvent* e) {
    const KeyInHand key(e);
    // The handler is asked before the field, so a true answer keeps the key from changing the
    // text.
    if (KeyDown && KeyDown(KeyText(e)))
        return;
    QLineEdit::keyPressEvent(e);
}

bool TextField::event(QEvent* e) {
    // Tab never reaches keyPressEvent (focus moves first); KeyDown sees it here.
    if (e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        const KeyInHand key(ke);
        // Only the Tab keys are offered here. Other keys reach KeyDown through keyPressEvent, and
        // offering them here too would report them twice.
        if ((ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) && KeyDown && KeyDown(KeyText(ke)))
            return true;
    }
    return QLineEdit::event(e);
}

void TextField::focusInEvent(QFocusEvent* e) {
    // The field finishes its own focus work first, which may include selecting all its text, so a
    // selection made by the GotFocus handler stands.
    QLineEdit::focusInEvent(e);
    if (GotFocus)
        GotFocus();
}

void TextField::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    if (LostFocus)
        LostFocus();
}

// --- TextArea ----------------------------------------------------------------

TextArea::TextArea(Window* w, const QString& name, int index)
    : QPlainTextEdit(contentOf(w)), Control(w, this, this, name, index) {
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (TextChange)
            TextChange();
    });
}

void TextArea::SetText(const QString& t) {
    // setPlainText resets the cursor and the undo history even for an equal text, so an unchanged
    // text is not set again.
    if (t != toPlainText())
        setPlainText(t);
}

void TextArea::SetTextColor(const QColor& c) { setTextColor(this, QPalette::Text, c); }

void TextArea::keyPressEvent(QKeyEvent* e) {
    const KeyInHand key(e);
    // A text area by default takes Tab as input rather than moving the focus, so Tab arrives here
    // like other keys and needs no event override as in TextField.
    if (KeyDown && KeyDown(KeyText(e)))
        return;
    QPlainTextEdit::keyPressEvent(e);
}

void TextArea::focusInEvent(QFocusEvent* e) {
    QPlainTextEdit::focusInEvent(e);
    if (GotFocus)
        GotFocus();
}

void TextArea::focusOutEvent(QFocusEvent* e) {
    QPlainTextEdit::focusOutEvent(e);
    if (LostFocus)
        LostFocus();
}

// --- Label -------------------------------------------------------------------

Label::Label(Window* w, const QString& name, int index)
    : QLabel(contentOf(w)), Control(w, this, this, name, index) {
    // Captions are plain text: a "<" in a company name must not start markup.
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The Control constructor could only run its own ApplyFont; this call brings in the label's
    // italic and underline settings.
    ApplyFont();
}

void Label::SetAlignment(TextAlign a) { setAlignment(horizontal(a) | Qt::AlignTop); }

void Label::SetTextColor(const QColor& c) {
    // The colour is kept as given, possibly invalid, so that the form state can record "no colour
    // of its own" and not the default it resolved to.
    m_color = c;
    setTextColor(this, QPalette::WindowText, c);
}

void Label::SetItalic(bool on) { m_italic = on; ApplyFont(); }
void Label::SetUnderline(bool on) { m_underline = on; ApplyFont(); }

// Starts from the common font and adds the two styles only a label has. A plain ControlFont set
// here would lose them at the next change of size or weight.
void Label::ApplyFont() {
    QFont f = ControlFont();
    f.setItalic(m_italic);
    f.setUnderline(m_underline);
    setFont(f);
}

void Label::mousePressEvent(QMouseEvent* e) {
    // Cleared at each press, so a claim left over from an earlier one cannot raise MouseUp. Only a
    // press that MouseDown answers with true is followed by MouseUp.
    m_pressed = false;
    if (MouseDown && MouseDown(e->position().toPoint().x(), e->position().toPoint().y())) {
        m_pressed = true;
        return;
    }
    QLabel::mousePressEvent(e);
}

void Label::mouseReleaseEvent(QMouseEvent* e) {
    if (m_pressed) {
        m_pressed = false;
        if (MouseUp)
            MouseUp(e->position().toPoint().x(), e->position().toPoint().y());
        return;
    }
    QLabel::mouseReleaseEvent(e);
}

void Label::enterEvent(QEnterEvent* e) {
    QLabel::enterEvent(e);
    if (MouseEnter)
        MouseEnter();
}

void Label::leaveEvent(QEvent* e) {
    QLabel::leaveEvent(e);
    if (MouseExit)
        MouseExit();
}

void Label::keyPressEvent(QKeyEvent* e) {
    const KeyInHand key(e);
    if (KeyDown && KeyDown(KeyText(e)))
        return;
    QLabel::keyPressEvent(e);
}

// A label that takes the focus shows that it has it, as a button does.
void Label::focusInEvent(QFocusEvent* e) {
    QLabel::focusInEvent(e);
    update();
}

void Label::focusOutEvent(QFocusEvent* e) {
    QLabel::focusOutEvent(e);
    update();
}

void Label::paintEvent(QPaintEvent* e) {
    QLabel::paintEvent(e);
    if (!hasFocus())
        return;
    QPainter p(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // The ring hugs the text, 2 pixels wider at each side and 1 above and below, but stays inside
    // the label. Text of 40 by 13 at the top left corner of a larger label gives a ring of 42 by
    // 14, as the parts left of and above the label are cut off.
    focus.rect = contentsRect().intersected(fontMetrics().boundingRect(contentsRect(), int(alignment()), text()).adjusted(-2, -1, 2, 1));
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
}

// --- Buttons -----------------------------------------------------------------

PushButton::PushButton(Window* w, const QString& name, int index)
    : QPushButton(contentOf(w)), Control(w, this, this, name, index) {
    // In a dialog Qt makes push buttons auto-default, which would let Return press a button the
    // program did not name as the default.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (Action)
            Action();
    });
}

BevelButton::BevelButton(Window* w, const QString& name, int index)
    : QToolButton(contentOf(w)), Control(w, this, this, name, index) {
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setAutoRaise(false);
    connect(this, &QToolButton::clicked, this, [this] {
        if (Action)
            Action();
    });
}

// A null image takes the icon away and leaves the button style as it is.
void BevelButton::SetIcon(const QImage& img) {
    if (img.isNull()) {
        setIcon(QIcon());
        return;
    }
    setIcon(QIcon(QPixmap::fromImage(img)));
    setIconSize(img.size());
    // The style follows the caption as it stands at this call: without one the icon gets the whole
    // button, otherwise the text goes under it.
    setToolButtonStyle(text().isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
}

void BevelButton::mousePressEvent(QMouseEvent* e) {
    // When the handler takes the press, Qt never sees the button go down, so no click follows and
    // Action is not raised for it.
    if (MouseDown && MouseDown(e->position().toPoint().x(), e->position().toPoint().y()))
        return;
    QToolButton::mousePressEvent(e);
}

// A button that has the focus is pressed by Return as by Space.
void BevelButton::keyPressEvent(QKeyEvent* e) {
    const bool returnKey = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Enter on the number pad carries the keypad modifier, which is therefore masked out. With
    // Shift, Ctrl or Alt held the key goes on to Qt.
    if (returnKey && !(e->modifiers() & ~Qt::KeypadModifier) && isEnabled()) {
        click();
        return;
    }
    QToolButton::keyPressEvent(e);
}

RadioButton::RadioButton(Window* w, const QString& name, int index)
    : QRadioButton(contentOf(w)), Control(w, this, this, name, index) {
    // Every control shares the content widget as parent, so Qt's own grouping would make
    // all radio buttons of a window one group; groups are kept here instead.
    setAutoExclusive(false);
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        // Turning a button off is silent, so a change of choice raises one Action, that of the
        // button turned on.
        if (!on)
            return;
        // The others go off first, so the Action handler already finds a single checked button in
        // the group.
        turnOffOthers();
        if (Action)
            Action();
    });
}

void RadioButton::SetValue(bool v) { setChecked(v); }

// With Qt's exclusive mode off, a click on a checked button would uncheck it and leave the group
// without a choice; here such a click changes nothing.
void RadioButton::nextCheckState() {
    if (!isChecked())
        setChecked(true);
}

// Finds the smallest group box on the same page that wholly contains the control, or null when
// there is none. Boxes can be nested: inside both a 300 by 200 and a 100 by 80 box, the control
// belongs to the smaller one, with area 8000 against 60000.
static GroupBox* enclosingGroup(Control* c) {
    Window* w = c->window();
    if (!w || !c->widget())
        return nullptr;
    const QRect r = c->widget()->geometry();
    GroupBox* best = nullptr;
    for (int i = 0; i < w->ControlCount(); ++i) {
        auto* g = dynamic_cast<GroupBox*>(w->ControlAt(i));
        if (!g || g->PagePanel() != c->PagePanel() || (g->PagePanel() && g->Page() != c->Page()))
            continue;
        // The geometries can be compared directly because the controls share the content widget as
        // parent.
        if (!g->geometry().contains(r))
            continue;
        if (!best || g->width() * g->height() < best->width() * best->height())
            best = g;
    }
    return best;
}

// A group name takes precedence over position. If either button has one, the names must match, so
// a named button never pairs with an unnamed one. Otherwise both must be on the same page and have
// the same enclosing box; null on both sides also matches, which groups the loose buttons of a
// page.
void RadioButton::turnOffOthers() {
    Window* w = Control::window();
    if (!w)
        return;
    GroupBox* mine = Group.isEmpty() ? enclosingGroup(this) : nullptr;
    for (int i = 0; i < w->ControlCount(); ++i) {
        auto* r = dynamic_cast<RadioButton*>(w->ControlAt(i));
        if (!r || r == this || !r->isChecked())
            continue;
        bool same;
        if (!Group.isEmpty() || !r->Group.isEmpty())
            same = Group == r->Group;
        else
            same = r->PagePanel() == PagePanel() && r->Page() == Page() && enclosingGroup(r) == mine;
        // The other button's toggled handler runs with "off" and returns at once, so this neither
        // loops back here nor raises its Action.
        if (same)
            r->setChecked(false);
    }
}

CheckBox::CheckBox(Window* w, const QString& name, int index)
    : QCheckBox(contentOf(w)), Control(w, this, this, name, index) {
    // Raised for both directions, and also when SetValue changes the state, since setChecked emits
    // toggled too.
    connect(this, &QCheckBox::toggled, this, [this] {
        if (Action)
            Action();
    });
}

void CheckBox::SetValue(bool v) { setChecked(v); }

// --- PopupMenu ---------------------------------------------------------------

PopupMenu::PopupMenu(Window* w, const QString& name, int index)
    : QComboBox(contentOf(w)), Control(w, this, this, name, index) {
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (Change)
            Change();
    });
}

void PopupMenu::AddRow(const QString& text, const QVariant& tag) {
    // Adding rows selects nothing (Qt would select the first row added).
    const bool none = currentIndex() < 0;
    // Blocks until the end of the method, so neither Qt's passing selection of the first row nor
    // its undoing below raises Change.
    const QSignalBlocker block(this);
    addItem(text, tag);
    if (none)
        setCurrentIndex(-1);
}

void PopupMenu::AddRows(const QStringList& rows) {
    for (const QString& r : rows)
        AddRow(r);
}

void PopupMenu::DeleteAllRows() {
    // Clearing also drops the selection; the blocker keeps that from raising Change.
    const QSignalBlocker block(this);
    clear();
}

void PopupMenu::SetListIndex(int i) {
    // An index outside the list means no selection: with 3 rows, 3 becomes -1. Change is raised
    // only when the index really moves.
    if (i < -1 || i >= count())
        i = -1;
    if (i != currentIndex())
        setCurrentIndex(i);
}

// --- Canvas ------------------------------------------------------------------

Canvas::Canvas(Window* w, const QString& name, int index)
    : QWidget(contentOf(w)), Control(w, this, this, name, index) {
    // Without tracking, Qt reports moves only while a button is down, and MouseMove would never be
    // raised.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

void Canvas::SetBackdrop(const QImage& img) {
    m_backdrop = img;
    update();
}

// Draws from back to front: the backdrop stretched over the whole widget, then the program's
// Paint, then the focus ring, which Paint therefore cannot cover.
void Canvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!m_backdrop.isNull())
        p.drawImage(rect(), m_backdrop);
    if (Paint) {
        Graphics g(&p, width(), height());
        Paint(g);
    }
    if (DrawFocusRing && hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), 2));
        p.setBrush(Qt::NoBrush);
        // One pixel inside the edge, so that both halves of the 2 pixel pen fall within the
        // widget.
        p.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

void Canvas::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(e);
        return;
    }
    const QPoint pt = e->position().toPoint();
    // m_pressed records that the program claimed this press. Without a MouseDown handler, or when
    // it answers false, neither MouseDrag nor MouseUp follows.
    m_pressed = MouseDown && MouseDown(pt.x(), pt.y());
}

void Canvas::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        if (MouseUp)
            MouseUp(e->position().toPoint().x(), e->position().toPoint().y());
    }
}

void Canvas::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pt = e->position().toPoint();
    // While the left button is down a move is a drag or nothing; MouseMove is not raised then. Qt
    // keeps sending moves to the pressed widget, so drag positions can be negative or beyond its
    // size.
    if (e->buttons() & Qt::LeftButton) {
        if (m_pressed && MouseDrag)
            MouseDrag(pt.x(), pt.y());
    } else if (MouseMove) {
        MouseMove(pt.x(), pt.y());
    }
}

// Qt sends the second press of a quick pair as a double click. Without a DoubleClick handler it
// counts as an ordinary press, so fast clicking loses none. With one, m_pressed stays false after
// the first release, and the second release raises no MouseUp.
void Canvas::mouseDoubleClickEvent(QMouseEvent* e) {
    if (DoubleClick)
        DoubleClick(e->position().toPoint().x(), e->position().toPoint().y());
    else
        mousePressEvent(e);
}

void Canvas::enterEvent(QEnterEvent*) {
    if (MouseEnter)
        MouseEnter();
}

void Canvas::leaveEvent(QEvent*) {
    if (MouseExit)
        MouseExit();
}

void Canvas::keyPressEvent(QKeyEvent* e) {
    if (KeyDown && KeyDown(KeyText(e)))
        return;
    QWidget::keyPressEvent(e);
}

void Canvas::contextMenuEvent(QContextMenuEvent* e) {
    // Without a handler the base ignores the event and Qt offers it to the parent widget.
    if (ContextMenu)
        ContextMenu(e->pos().x(), e->pos().y());
    else
        QWidget::contextMenuEvent(e);
}

ElasticCanvas::ElasticCanvas(Window* w, const QString& name, int index) : Canvas(w, name, index) {}

// Replaces Canvas's painting altogether, backdrop and focus ring included. Paint is asked first,
// and true means it has drawn everything; otherwise SourceImage is stretched over the control, on
// top of anything Paint drew.
void ElasticCanvas::paintEvent(QPaintEvent*) {
    QPainter p(this);
    bool handled = false;
    if (Paint) {
        Graphics g(&p, Width(), Height());
        handled = Paint(g);
    }
    if (handled || SourceImage.isNull()) return;
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(QRect(0, 0, Width(), Height()), SourceImage);
}

// --- TabPanel ----------------------------------------------------------------

TabPanel::TabPanel(Window* w, const QString& name, const QStringList& captions, int index)
    : QWidget(contentOf(w)), Control(w, this, this, name, index), m_bar(new QTabBar(this)) {
    // Control has already set the panel's object name by now, so a panel "Pages" gets a bar named
    // "Pages_bar".
    m_bar->setObjectName(objectName() + "_bar");
    m_bar->setDrawBase(false);
    m_bar->setExpanding(false);
    for (const QString& c : captions)
        m_bar->addTab(c);
    m_bar->show();   // made after the panel itself was shown
    // Connected after the tabs are added, because the first tab becomes current as it is added and
    // would otherwise raise Change during construction.
    connect(m_bar, &QTabBar::currentChanged, this, [this] {
        // The pages switch before Change is raised, so its handler sees the new page's controls
        // showing.
        UpdatePages();
        if (Change)
            Change();
    });
    placeBar();
}

int TabPanel::Value() const { return m_bar->currentIndex(); }

void TabPanel::SetValue(int page) {
    // A page outside the range is ignored and the current one stays, unlike a list index in
    // PopupMenu, which falls back to no selection.
    if (page >= 0 && page < m_bar->count() && page != m_bar->currentIndex())
        m_bar->setCurrentIndex(page);
}

int TabPanel::PageCount() const { return m_bar->count(); }
QString TabPanel::Caption(int page) const { return m_bar->tabText(page); }
void TabPanel::SetCaption(int page, const QString& caption) { m_bar->setTabText(page, caption); }

// Brings the controls on this panel's pages into line with the current page. A nested panel among
// them updates its own pages in turn, through UpdateShown.
void TabPanel::UpdatePages() {
    Window* w = Control::window();
    if (!w)
        return;
    // Qt hands the focus of a hidden widget to the next one in the chain; hiding a page
    // control by control would walk it through every field of the page, each losing it in
    // turn. The focus leaves the page once, before anything is hidden.
    if (QWidget* focus = QApplication::focusWidget()) {
        for (int i = 0; i < w->ControlCount(); ++i) {
            Control* c = w->ControlAt(i);
            QWidget* cw = c->PagePanel() == this ? c->widget() : nullptr;
            // Looks for the control that holds the focus and is about to go: its widget is not
            // hidden yet, but IsShown already says it should be. Focus on a child widget inside
            // the control counts as well.
            if (!cw || cw->isHidden() || c->IsShown() || (cw != focus && !cw->isAncestorOf(focus)))
                continue;
            // The tab bar can take the focus only while the panel itself shows. If the panel is
            // going too, the focus is simply dropped.
            if (IsShown())
                m_bar->setFocus(Qt::OtherFocusReason);
            else
                focus->clearFocus();
            break;
        }
    }
    for (int i = 0; i < w->ControlCount(); ++i) {
        Control* c = w->ControlAt(i);
        if (c->PagePanel() == this)
            c->UpdateShown();
    }
}

void TabPanel::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    placeBar();
}

// The panel can be resized while its control part is still being made (showing it on a
// shown window), before the bar exists: the bar is looked up, not read from its member.
void TabPanel::placeBar() {
    auto* bar = findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar) return;
    const QSize hint = bar->sizeHint();
    // The bar is never wider than the panel. A bar of 200 in a panel of 300 starts at 50; one that
    // wants 400 is held to 300 and starts at 0.
    const int bw = qMin(hint.width(), width());
    // Tabs sit centred on the top edge of the page frame.
    bar->setGeometry((width() - bw) / 2, 0, bw, hint.height());
}

void TabPanel::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionTabWidgetFrame opt;
    opt.initFrom(this);
    // The frame begins at half the bar's height, so the tabs straddle its top edge: with a bar 24
    // high, the frame starts at 12.
    const int top = m_bar->height() / 2;
    opt.rect = QRect(0, top, width(), height() - top);
    opt.shape = QTabBar::RoundedNorth;
    opt.tabBarSize = m_bar->size();
    opt.tabBarRect = m_bar->geometry();
    opt.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    p.drawPrimitive(QStyle::PE_FrameTabWidget, opt);
}

// --- GroupBox, Line, Separator -------------------------------------------------

GroupBox::GroupBox(Window* w, const QString& name, int index)
    : QGroupBox(contentOf(w)), Control(w, this, this, name, index) {}

Line::Line(Window* w, const QString& name, int index)
    : QWidget(contentOf(w)), Control(w, this, this, name, index) {
    // The widget spans the line's whole bounding box, which for a slanted line covers much empty
    // space; clicks there must reach the controls beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Line::SetPoints(int x1, int y1, int x2, int y2) {
    m_x1 = x1; m_y1 = y1; m_x2 = x2; m_y2 = y2;
    place();
}

void Line::SetLineColor(const QColor& c) {
    m_color = c;
    update();
}

void Line::SetBorderWidth(int w) {
    // A width below 1 would leave a horizontal or vertical line with a widget of no height or
    // width.
    m_borderWidth = qMax(1, w);
    place();
}

void Line::place() {
    // The widget covers the line's bounding box, pen included.
    const int l = qMin(m_x1, m_x2), t = qMin(m_y1, m_y2);
    // From (10, 20) to (50, 20) with width 2 the widget sits at (10, 20) and is 42 by 2. Without
    // the added pen width a level line would have height 0 and never be painted.
    setGeometry(l, t, qAbs(m_x2 - m_x1) + m_borderWidth, qAbs(m_y2 - m_y1) + m_borderWidth);
    update();
}

void Line::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Graphics g(&p, width(), height());
    g.SetForeColor(m_color);
    g.SetPenWidth(m_borderWidth);
    g.SetPenHeight(m_borderWidth);
    // Turns window coordinates into the widget's own by taking off its corner. A line from (50,
    // 40) to (10, 20) is drawn from (40, 20) to (0, 0), so its slope is kept whichever end comes
    // first.
    const int l = qMin(m_x1, m_x2), t = qMin(m_y1, m_y2);
    g.DrawLine(m_x1 - l, m_y1 - t, m_x2 - l, m_y2 - t);
}

Separator::Separator(Window* w, const QString& name, int index)
    : QFrame(contentOf(w)), Control(w, this, this, name, index) {
    setFrameShape(QFrame::HLine);
    setFrameShadow(QFrame::Sunken);
}

void Separator::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    // The direction follows the shape: 4 by 100 gives a vertical line, while a square stays
    // horizontal.
    setFrameShape(height() > width() ? QFrame::VLine : QFrame::HLine);
}

// --- ProgressWheel -----------------------------------------------------------

ProgressWheel::ProgressWheel(Window* w, const QString& name, int index)
    : QWidget(contentOf(w)), Control(w, this, this, name, index) {}

void ProgressWheel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double side = qMin(width(), height());
    const QPointF c(width() / 2.0, height() / 2.0);
    // The spokes run from 45% of the outer radius to 1 pixel short of the edge: in a 32 pixel
    // square, from 6.75 to 15.
    const double outer = side / 2.0 - 1, inner = outer * 0.45;
    constexpr int spokes = 12;
    for (int i = 0; i < spokes; ++i) {
        // The spoke at the current step is darkest; the rest fade behind it.
        const int age = (m_step - i + spokes) % spokes;
        QColor col(0, 0, 0, 255 - age * 200 / spokes);
        p.setPen(QPen(col, qMax(1.5, side / 10.0), Qt::SolidLine, Qt::RoundCap));
        // With sine for x and minus cosine for y, spoke 0 points straight up and the count runs
        // clockwise, as y grows downwards.
        const double a = 2 * M_PI * i / spokes;
        p.drawLine(c + QPointF(qSin(a) * inner, -qCos(a) * inner),
                   c + QPointF(qSin(a) * outer, -qCos(a) * outer));
    }
}

void ProgressWheel::timerEvent(QTimerEvent* e) {
    if (e->timerId() == m_timer) {
        // The 12 must equal the number of spokes in paintEvent, or the dark spoke would jump at
        // the end of a turn.
        m_step = (m_step + 1) % 12;
        update();
    }
}

void ProgressWheel::showEvent(QShowEvent*) {
    // Show events can come again without a hide between them; the test keeps a second timer from
    // starting. At 80 ms a step, a full turn takes 960 ms.
    if (!m_timer)
        m_timer = startTimer(80);
}

void ProgressWheel::hideEvent(QHideEvent*) {
    if (m_timer)
        killTimer(m_timer);
    // Zero marks the timer as stopped, which lets the next showEvent start a new one. A hidden
    // wheel thus costs no wake-ups.
    m_timer = 0;
}

// --- HTMLViewer --------------------------------------------------------------

HTMLViewer::HTMLViewer(Window* w, const QString& name, int index)
    : QTextBrowser(contentOf(w)), Control(w, this, this, name, index) {
    // A click on a link must not navigate the viewer by itself; it is only reported through
    // LinkClicked, which decides what happens.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (LinkClicked)
            LinkClicked(url.toString());
    });
}

void HTMLViewer::LoadPage(const QString& html) {
    // The source is kept as given, because Qt hands back its own rewriting of a document, which
    // would not compare equal in SetFormState.
    m_page = html;
    setHtml(html);
}

// --- Form state --------------------------------------------------------------

namespace {

// A kind's form state: its base's, then its own.
template <class Own> struct KindState {
    // States nest: an ElasticCanvas holds a Canvas state here, which in turn holds the Control
    // state.
    std::any base;
    Own own;
};

template <class Own> std::any withBase(std::any base, Own own) { return KindState<Own>{std::move(base), std::move(own)}; }

// Puts the base's part of a recorded state back and returns the kind's own part; null when
// the state is no state of this kind.
template <class Base, class Own, class Self> const Own* restoreBase(Self* self, const std::any& state) {
    // The type tested is that of the kind's own part, so kinds sharing one, such as the buttons,
    // accept each other's states. On a mismatch nothing has been changed yet.
    const auto* s = std::any_cast<KindState<Own>>(&state);
    if (!s) return nullptr;
    // Naming the base in the call bypasses virtual dispatch, which would lead back to the calling
    // override without end.
    static_cast<Base*>(self)->Base::SetFormState(s->base);
    // Points into the state passed in, so it may be used only while that state lives.
    return &s->own;
}

struct TextState {
    QString text;
    QColor color;
    bool readOnly = false;
};

struct ButtonState {
    QString caption;
    bool checkable = false;
    bool checked = false;
};

// Reads a button through its common Qt base, so the four button kinds record the same three
// values.
ButtonState buttonState(const QAbstractButton* b) { return {b->text(), b->isCheckable(), b->isChecked()}; }

template <class Button> void setButtonState(Button* b, const ButtonState& s) {
    if (b->text() != s.caption) b->setText(s.caption);
    // Must come before the checked state, because Qt ignores setChecked on a button that is not
    // checkable.
    if (b->isCheckable() != s.checkable) b->setCheckable(s.checkable);
    // Only this button's Action is silenced; the toggled signal still runs, so a radio button put
    // back on still turns off the others of its group.
    if (b->isChecked() != s.checked) WithoutEvent(b->Action, [&] { b->setChecked(s.checked); });
}

struct PopupState {
    // Rows and tags run in parallel: the tag at a position belongs to the row at the same
    // position.
    QStringList rows;
    QVariantList tags;
    int index = -1;
};

struct CanvasState {
    QImage backdrop;
};

}  // namespace

std::any TextField::FormState() const {
    // Text() gives the whole text even when the field shows only its start, so nothing is cut off
    // when the state is put back.
    return withBase(Control::FormState(), TextState{Text(), TextColor(), ReadOnly()});
}

void TextField::SetFormState(const std::any& state) {
    const auto* s = restoreBase<Control, TextState>(this, state);
    if (!s) return;
    if (Text() != s->text) WithoutEvent(TextChange, [&] { SetText(s->text); });
    if (TextColor() != s->color) SetTextColor(s->color);
    if (ReadOnly() != s->readOnly) SetReadOnly(s->readOnly);
}

std::any TextArea::FormState() const {
    // The colour comes from the widget's palette, so it is a real colour even when none was ever
    // set, unlike the label's, which may be invalid.
    return withBase(Control::FormState(), TextState{Text(), palette().color(QPalette::Text), ReadOnly()});
}

void TextArea::SetFormState(const std::any& state) {
    const auto* s = restoreBase<Control, TextState>(this, state);
    if (!s) return;
    if (Text() != s->text) WithoutEvent(TextChange, [&] { SetText(s->text); });
    if (palette().color(QPalette::Text) != s->color) SetTextColor(s->color);
    if (ReadOnly() != s->readOnly) SetReadOnly(s->readOnly);
}

// The last member is a filler: the label shares TextState with the editable fields, and
// SetFormState does not read it.
std::any Label::FormState() const { return withBase(Control::FormState(), TextState{Text(), m_color, false}); }

void Label::SetFormState(const std::any& state) {
    const auto* s = restoreBase<Control, TextState>(this, state);
    if (!s) return;
    if (Text() != s->text) SetText(s->text);
    if (m_color != s->color) SetTextColor(s->color);
}

std::any PushButton::FormState() const { return withBase(Control::FormState(), buttonState(this)); }
void PushButton::SetFormState(const std::any& state) {
    if (const auto* s = restoreBase<Control, ButtonState>(this, state)) setButtonState(this, *s);
}

std::any BevelButton::FormState() const { return withBase(Control::FormState(), buttonState(this)); }
void BevelButton::SetFormState(const std::any& state) {
    if (const auto* s = restoreBase<Control, ButtonState>(this, state)) setButtonState(this, *s);
}

std::any RadioButton::FormState() const { return withBase(Control::FormState(), buttonState(this)); }
void RadioButton::SetFormState(const std::any& state) {
    if (const auto* s = restoreBase<Control, ButtonState>(this, state)) setButtonState(this, *s);
}

std::any CheckBox::FormState() const { return withBase(Control::FormState(), buttonState(this)); }
void CheckBox::SetFormState(const std::any& state) {
    if (const auto* s = restoreBase<Control, ButtonState>(this, state)) setButtonState(this, *s);
}

std::any PopupMenu::FormState() const {
    PopupState own;
    for (int i = 0; i < count(); ++i) {
        own.rows << itemText(i);
        own.tags << itemData(i);
    }
    own.index = currentIndex();
    return withBase(Control::FormState(), own);
}

void PopupMenu::SetFormState(const std::any& state) {
    const auto* s = restoreBase<Control, PopupState>(this, state);
    if (!s) return;
    bool same = count() == s->rows.size();
    // The count is compared first, so the loop runs only when both lists are equally long and the
    // indexes are valid.
    for (int i = 0; same && i < count(); ++i) same = itemText(i) == s->rows[i] && itemData(i) == s->tags[i];
    // Rebuilding the list moves the selection several times; blocking the signals keeps all of it
    // from raising Change.
    const QSignalBlocker quiet(this);
    if (!same) {
        clear();
        for (int i = 0; i < s->rows.size(); ++i) addItem(s->rows[i], s->tags[i]);
    }
    // Set last, as adding to an empty list makes Qt select its first row.
    setCurrentIndex(s->index);
}

std::any Canvas::FormState() const { return withBase(Control::FormState(), CanvasState{m_backdrop}); }

void Canvas::SetFormState(const std::any& state) {
    const auto* s = restoreBase<Control, CanvasState>(this, state);
    // cacheKey compares the identity of the image data, not the pixels, so the test costs the same
    // for any size. An equal picture held in separate data is merely set and drawn again.
    if (s && m_backdrop.cacheKey() != s->backdrop.cacheKey()) SetBackdrop(s->backdrop);
}

// Both layers use CanvasState: the outer one holds SourceImage, the inner one, made by Canvas, the
// backdrop.
std::any ElasticCanvas::FormState() const { return withBase(Canvas::FormState(), CanvasState{SourceImage}); }

void ElasticCanvas::SetFormState(const std::any& state) {
    const auto* s = restoreBase<Canvas, CanvasState>(this, state);
    if (s && SourceImage.cacheKey() != s->backdrop.cacheKey()) {
        SourceImage = s->backdrop;
        update();
    }
}

std::any GroupBox::FormState() const { return withBase(Control::FormState(), Caption()); }

void GroupBox::SetFormState(const std::any& state) {
    const auto* s = restoreBase<Control, QString>(this, state);
    if (s && Caption() != *s) SetCaption(*s);
}

std::any HTMLViewer::FormState() const { return withBase(Control::FormState(), m_page); }

void HTMLViewer::SetFormState(const std::any& state) {
    const auto* s = restoreBase<Control, QString>(this, state);
    // An unchanged page is not loaded again, which spares the parsing and leaves the reader's
    // scroll position alone.
    if (s && m_page != *s) LoadPage(*s);
}

// --- Inactive look -----------------------------------------------------------

namespace {
// Keeps the widget's inactive colours a faded copy of its active ones, recomputed on every
// palette change (a text colour set later, a change passed down from the window).
class InactiveGrey : public QObject {
public:
    // The widget owns this object, so it goes with the widget; its name is how GreyWhenInactive
    // finds that one is already there.
    explicit InactiveGrey(QWidget* w) : QObject(w) {
        setObjectName(Name());
        apply(w);
        w->installEventFilter(this);
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        // Setting the palette in apply itself sends a PaletteChange; the flag keeps that one from
        // starting another round.
        if (e->type() == QEvent::PaletteChange && !m_applying)
            apply(static_cast<QWidget*>(o));
        // The event is only watched: the widget must still receive it to update itself.
        return false;
    }
    static QString Name() { return QStringLiteral("greyWhenInactive"); }

private:
    void apply(QWidget* w) {
        // Each foreground colour moves halfway towards the background it is drawn on.
        static const QPalette::ColorRole pairs[][2] = {
            {QPalette::WindowText, QPalette::Window}, {QPalette::Text, QPalette::Base},
            {QPalette::ButtonText, QPalette::Button}, {QPalette::PlaceholderText, QPalette::Base},
            {QPalette::Dark, QPalette::Window},       {QPalette::Mid, QPalette::Window},
            {QPalette::Shadow, QPalette::Window}};
        QPalette pal = w->palette();
        for (const auto& p : pairs) {
            // Reads only active colours and writes only inactive ones, so repeated runs give the
            // same result and do not fade further. Black text (0) on white (255) becomes 127 in
            // each channel.
            const QColor fg = pal.color(QPalette::Active, p[0]);
            const QColor bg = pal.color(QPalette::Active, p[1]);
            pal.setColor(QPalette::Inactive, p[0],
                         QColor((fg.red() + bg.red()) / 2, (fg.green() + bg.green()) / 2, (fg.blue() + bg.blue()) / 2));
        }
        m_applying = true;
        w->setPalette(pal);
        m_applying = false;
    }
    bool m_applying = false;
};
}  // namespace

namespace {
// The style keeps pictures of what it has drawn (button bevels, pop-up menu frames) in the
// pixmap cache, by the palette they were drawn with, and a control given a palette of its
// own has one no other control shares. Once its window has gone those pictures can never be
// drawn again and would only fill the cache up to its limit: the window gives them back as
// it goes (the cache holds nothing else of the program's, and the style redraws what other
// windows need).
class CachedPicturesRelease : public QObject {
public:
    explicit CachedPicturesRelease(QObject* window) : QObject(window) { setObjectName(Name()); }
    ~CachedPicturesRelease() override {
        // A window can outlive the application object at shutdown, and the pixmap cache must not
        // be used after that.
        if (QCoreApplication::instance()) QPixmapCache::clear();
    }
    static QString Name() { return QStringLiteral("cachedPicturesRelease"); }
};
}  // namespace

// May be called more than once for a widget: the search by name finds the first helper and
// returns. The widget should already be in its window, because window() is asked now and a widget
// without a parent counts as its own window.
void GreyWhenInactive(QWidget* w) {
    if (!w || w->findChild<QObject*>(InactiveGrey::Name(), Qt::FindDirectChildrenOnly)) return;
    new InactiveGrey(w);
    QWidget* window = w->window();
    // One release object serves the whole window, however many of its widgets are greyed, so the
    // cache is cleared once as the window goes.
    if (!window->findChild<QObject*>(CachedPicturesRelease::Name(), Qt::FindDirectChildrenOnly))
        new CachedPicturesRelease(window);
}

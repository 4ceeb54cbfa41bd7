#pragma once
// The control kinds of the program's windows, as thin subclasses of Qt widgets.
// Events are plain callbacks named after the event; a window binds them to its
// handlers (efTickerSymbol->TextChange = [this] { efTickerSymbol_TextChange(); }).
// Callbacks that answer (KeyDown, MouseDown, Paint) return true when handled.

#include "Control.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTextBrowser>
#include <QToolButton>
#include <QVariant>
#include <QWidget>
#include <functional>

class Graphics;

// Alignment codes used by text fields and labels: 0 default, 1 left, 2 centre, 3 right.
enum class TextAlign { Default = 0, Left = 1, Center = 2, Right = 3 };

class TextField : public QLineEdit, public Control {
    Q_OBJECT
public:
    TextField(Window* w, const QString& name, int index = -1);
    // A text set by code that is longer than the field holds comes back whole until the
    // field is edited; the field shows its start.
    QString Text() const;
    void SetText(const QString& t);          // raises TextChange when the text differs
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool r) { setReadOnly(r); }
    void SetAlignment(TextAlign a);
    // An input mask holds what the user types to it, place by place (">aaaaCaa": upper
    // case; four letters or digits, any one character, two letters or digits, each place
    // optional). Text set by code is only put in the mask's case.
    void SetMask(const QString& mask);
    QString Mask() const { return m_mask; }
    void SetTextColor(const QColor& c);
    QColor TextColor() const { return palette().color(QPalette::Text); }
    int SelStart() const;
    int SelLength() const;
    void SetSelStart(int s);
    void SetSelLength(int n);
    void SelectAll() { selectAll(); }
    void SetFocus() { setFocus(Qt::OtherFocusReason); }

    std::any FormState() const override;
    void SetFormState(const std::any& state) override;
    std::function<void()> TextChange;
    std::function<bool(const QString& key)> KeyDown;   // key: the typed text, or "\r", "\t", "\x1b", arrows as Qt names
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool event(QEvent* e) override;

private:
    QString m_mask;
    bool m_settingText = false;
    QString m_whole;   // the text set by code when the field could not hold all of it
};

class TextArea : public QPlainTextEdit, public Control {
    Q_OBJECT
public:
    TextArea(Window* w, const QString& name, int index = -1);
    QString Text() const { return toPlainText(); }
    void SetText(const QString& t);
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool r) { setReadOnly(r); }
    void SetTextColor(const QColor& c);
    void SetFocus() { setFocus(Qt::OtherFocusReason); }

    std::any FormState() const override;
    void SetFormState(const std::any& state) override;
    std::function<void()> TextChange;
    std::function<bool(const QString& key)> KeyDown;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
};

class Label : public QLabel, public Control {
    Q_OBJECT
public:
    Label(Window* w, const QString& name, int index = -1);
    QString Text() const { return text(); }
    void SetText(const QString& t) { setText(t); }
    void SetAlignment(TextAlign a);
    void SetTextColor(const QColor& c);
    QColor TextColor() const { return m_color; }
    void SetItalic(bool on);
    void SetUnderline(bool on);

    std::any FormState() const override;
    void SetFormState(const std::any& state) override;
    std::function<bool(int x, int y)> MouseDown;
    std::function<void(int x, int y)> MouseUp;
    std::function<void()> MouseEnter;
    std::function<void()> MouseExit;
    // Keys while a label that takes the focus (a command reached by Tab) has it; true keeps
    // the key from going on.
    std::function<bool(const QString& key)> KeyDown;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void ApplyFont() override;

private:
    QColor m_color;
    bool m_italic = false, m_underline = false, m_pressed = false;
};

class PushButton : public QPushButton, public Control {
    Q_OBJECT
public:
    PushButton(Window* w, const QString& name, int index = -1);
    QString Caption() const { return text(); }
    void SetCaption(const QString& c) { setText(c); }
    void Push() { click(); }
    std::any FormState() const override;
    void SetFormState(const std::any& state) override;
    std::function<void()> Action;
};

class BevelButton : public QToolButton, public Control {
    Q_OBJECT
public:
    BevelButton(Window* w, const QString& name, int index = -1);
    QString Caption() const { return text(); }
    void SetCaption(const QString& c) { setText(c); }
    void SetIcon(const QImage& img);
    bool Value() const { return isChecked(); }
    void SetValue(bool v) { setCheckable(true); setChecked(v); }
    void Push() { click(); }
    std::any FormState() const override;
    void SetFormState(const std::any& state) override;
    std::function<void()> Action;
    std::function<bool(int x, int y)> MouseDown;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

class RadioButton : public QRadioButton, public Control {
    Q_OBJECT
public:
    RadioButton(Window* w, const QString& name, int index = -1);
    QString Caption() const { return text(); }
    void SetCaption(const QString& c) { setText(c); }
    bool Value() const { return isChecked(); }
    void SetValue(bool v);   // raises Action when it turns on
    std::any FormState() const override;
    void SetFormState(const std::any& state) override;
    std::function<void()> Action;
    // Radio buttons turn each other off within one group: the same Group text when set,
    // otherwise the same innermost GroupBox around them on the same page.
    QString Group;

protected:
    // A radio button stays on when clicked again; only another button turns it off.
    void nextCheckState() override;

private:
    void turnOffOthers();
};

class CheckBox : public QCheckBox, public Control {
    Q_OBJECT
public:
    CheckBox(Window* w, const QString& name, int index = -1);
    QString Caption() const { return text(); }
    void SetCaption(const QString& c) { setText(c); }
    bool Value() const { return isChecked(); }
    void SetValue(bool v);   // raises Action when it changes
    std::any FormState() const override;
    void SetFormState(const std::any& state) override;
    std::function<void()> Action;
};

class PopupMenu : public QComboBox, public Control {
    Q_OBJECT
public:
    PopupMenu(Window* w, const QString& name, int index = -1);
    void AddRow(const QString& text, const QVariant& tag = {});
    void AddRows(const QStringList& rows);
    void DeleteAllRows();
    int ListCount() const { return count(); }
    QString List(int i) const { return itemText(i); }
    QVariant RowTag(int i) const { return itemData(i); }
    int ListIndex() const { return currentIndex(); }
    void SetListIndex(int i);   // raises Change when it differs
    QString Text() const { return currentText(); }
    std::any FormState() const override;
    void SetFormState(const std::any& state) override;
    std::function<void()> Change;
};

class Canvas : public QWidget, public Control {
    Q_OBJECT
public:
    Canvas(Window* w, const QString& name, int index = -1);
    // Picture drawn under whatever Paint draws, stretched over the canvas.
    void SetBackdrop(const QImage& img);
    QImage Backdrop() const { return m_backdrop; }
    void Invalidate() { update(); }
    void Refresh() { repaint(); }

    std::any FormState() const override;
    void SetFormState(const std::any& state) override;
    std::function<void(Graphics& g)> Paint;
    std::function<bool(int x, int y)> MouseDown;
    std::function<void(int x, int y)> MouseUp;
    std::function<void(int x, int y)> MouseDrag;
    std::function<void(int x, int y)> MouseMove;
    std::function<void()> MouseEnter;
    std::function<void()> MouseExit;
    std::function<void(int x, int y)> DoubleClick;
    std::function<bool(const QString& key)> KeyDown;
    // Contextual menu request (right click); x, y in canvas coordinates.
    std::function<void(int x, int y)> ContextMenu;
    // A frame over the canvas while it has the focus (a canvas the keys press).
    bool DrawFocusRing = false;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    QImage m_backdrop;
    bool m_pressed = false;
};

// A canvas that draws its SourceImage stretched over its whole area, aspect ratio not
// kept, unless its Paint handler says it has painted the canvas itself (returns true).
// Nothing else is drawn: no background, no frame. Setting SourceImage does not redraw.
class ElasticCanvas : public Canvas {
    Q_OBJECT
public:
    ElasticCanvas(Window* w, const QString& name, int index = -1);
    QImage SourceImage;
    std::any FormState() const override;
    void SetFormState(const std::any& state) override;
    // Raised first at every paint; this canvas's own Paint (it hides Canvas::Paint, which
    // it never calls, since the picture must know whether to draw).
    std::function<bool(Graphics& g)> Paint;
protected:
    void paintEvent(QPaintEvent* e) override;
};

// Tab pages: a tab bar over a framed page area. Controls join a page with SetPage and
// show only while their page is the current one.
class TabPanel : public QWidget, public Control {
    Q_OBJECT
public:
    TabPanel(Window* w, const QString& name, const QStringList& captions, int index = -1);
    int Value() const;                 // current page, from 0
    void SetValue(int page);           // raises Change when it differs
    int PageCount() const;
    QString Caption(int page) const;
    void SetCaption(int page, const QString& caption);
    QTabBar* Bar() const { return m_bar; }
    std::function<void()> Change;
    // Called when the current page or the panel's visibility changes.
    void UpdatePages();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void placeBar();
    QTabBar* m_bar;
};

class GroupBox : public QGroupBox, public Control {
    Q_OBJECT
public:
    GroupBox(Window* w, const QString& name, int index = -1);
    QString Caption() const { return title(); }
    void SetCaption(const QString& c) { setTitle(c); }
    std::any FormState() const override;
    void SetFormState(const std::any& state) override;
};

// A straight line between two points in window coordinates.
class Line : public QWidget, public Control {
    Q_OBJECT
public:
    Line(Window* w, const QString& name, int index = -1);
    int X1() const { return m_x1; }
    int Y1() const { return m_y1; }
    int X2() const { return m_x2; }
    int Y2() const { return m_y2; }
    void SetPoints(int x1, int y1, int x2, int y2);
    QColor LineColor() const { return m_color; }
    void SetLineColor(const QColor& c);
    int BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(int w);
protected:
    void paintEvent(QPaintEvent* e) override;
private:
    void place();
    int m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0, m_borderWidth = 1;
    QColor m_color = Qt::black;
};

class Separator : public QFrame, public Control {
    Q_OBJECT
public:
    Separator(Window* w, const QString& name, int index = -1);
protected:
    void resizeEvent(QResizeEvent* e) override;
};

// A spinning busy indicator.
class ProgressWheel : public QWidget, public Control {
    Q_OBJECT
public:
    ProgressWheel(Window* w, const QString& name, int index = -1);
protected:
    void paintEvent(QPaintEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
private:
    int m_step = 0;
    int m_timer = 0;
};

// An HTML viewer (links reported through LinkClicked, not followed by itself).
class HTMLViewer : public QTextBrowser, public Control {
    Q_OBJECT
public:
    HTMLViewer(Window* w, const QString& name, int index = -1);
    void LoadPage(const QString& html);
    std::any FormState() const override;
    void SetFormState(const std::any& state) override;
    std::function<void(const QString& url)> LinkClicked;

private:
    QString m_page;   // the page last loaded
};

// Greys a control's text, captions and frame lines while its window is not the active
// one, as inactive windows look on the desktop. The colours it shows while active stay
// its own and may change at any time; the grey follows them.
void GreyWhenInactive(QWidget* w);

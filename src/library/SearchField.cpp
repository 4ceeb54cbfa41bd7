#include "library/SearchField.h"

#include "app/Menus.h"
#include "framework/Clipboard.h"
#include "framework/Graphics.h"
#include "framework/Letters.h"
#include "framework/Values.h"
#include "framework/Window.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <QTextLayout>
#include <cmath>

const QString SearchField::NoRecentSearches = QStringLiteral("No recent searches.");
const QString SearchField::RecentSearchesTitle = QStringLiteral("Recent Searches");
const QString SearchField::ClearAllSearches = QStringLiteral("Clear all searches...");

namespace {

qint64 doubleClickTicks() {
    return qint64(QGuiApplication::styleHints()->mouseDoubleClickInterval()) * 60 / 1000;
}

// Keys that name a key rather than type a character.
bool isNamedKey(const QString& key) {
    static const QStringList named = {QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Up"),
                                      QStringLiteral("Down"), QStringLiteral("Home"),  QStringLiteral("End"),
                                      QStringLiteral("PgUp"), QStringLiteral("PgDown")};
    return named.contains(key);
}

}  // namespace

SearchField::SearchField(Window* w, const QString& name, int index)
    : QWidget(w ? w->Content() : nullptr), Control(w, this, this, name, index) {
    // Tab reaches the field; a click focuses it through its own press handling, which
    // must tell a press on an unfocused field from one on a focused field.
    setFocusPolicy(Qt::TabFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_MacShowFocusRect, false);
}

SearchField::~SearchField() = default;

// ---- set-up, focus and the caret

void SearchField::Event_Open() {
    if (m_opened)
        return;
    m_opened = true;
    SetHeight(31);
    SearchFieldSupportCore::Init();
    m_editTimer = std::make_unique<SearchFieldSupportTimer>(this);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    m_useInternalStandardMenu = false;
    DrawFocusRing = true;
    LiveSearch = false;
    m_searchMenu = std::make_unique<SearchFieldSupportContextualMenu>(this);
    m_cancelVisible = false;
    UpdateTextRectData();
    m_selLen = 0;
    m_selStart = 0;
    setAcceptDrops(true);
    if (Open)
        Open();
}

void SearchField::Event_GotFocus() {
    m_hasFocus = true;
    if (m_editTimer)
        m_editTimer->Start();
    Update();
    if (GotFocus)
        GotFocus();
}

void SearchField::Event_LostFocus() {
    m_hasFocus = false;
    if (m_editTimer)
        m_editTimer->Stop();
    m_showCaret = false;
    Update();
    if (LostFocus)
        LostFocus();
}

void SearchField::ToggleChariot() {
    m_showCaret = !m_showCaret;
    Update();
}

void SearchField::Update() {
    if (isVisible())
        repaint();
}

void SearchField::SetPlaceHolder(const QString& text) {
    m_placeHolderText = text;
    Update();
}

void SearchField::SetFocus() { setFocus(Qt::OtherFocusReason); }

void SearchField::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    // A pop-up (the search menu) takes the focus only for its own time.
    if (e->reason() != Qt::PopupFocusReason || !m_hasFocus)
        Event_GotFocus();
}

void SearchField::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    if (e->reason() != Qt::PopupFocusReason)
        Event_LostFocus();
}

bool SearchField::focusNextPrevChild(bool next) { return QWidget::focusNextPrevChild(next); }

// ---- layout and painting

void SearchField::UpdateTextRectData() {
    m_textRectHeight = 16;
    m_textRectY = 8;
    m_textRectX = HasMenu ? 30 : 20;
    m_textRectWidth = width() - m_textRectX - (HasCancelButton ? 22 : 16);
    m_textRectTextWidth = qMax(1, int(QFontMetricsF(ControlFont()).horizontalAdvance(QLatin1Char('_'))));
}

int SearchField::MaxVisibleChars() const {
    int n = int(std::ceil(double(m_textRectWidth) / qMax(1, m_textRectTextWidth)));
    if (m_cancelVisible)
        n -= 3;
    return qMax(0, n);
}

QRect SearchField::TextRect() const { return QRect(m_textRectX, m_textRectY, m_textRectWidth, m_textRectHeight); }

QColor SearchField::pGrayScaleColor(const QColor& c) {
    const int grey = int((c.red() + c.green() + c.blue()) / 3.0);
    return QColor(grey, grey, grey);
}

// How much of text, from its start, the field shows: the letters its room counts, however
// many UTF-16 units each takes, and no more than its text rectangle holds (one at least), so
// that the letter before the caret is drawn inside the field whatever the letters' widths.
qsizetype SearchField::shownLength(QStringView text) const {
    const qsizetype counted = LettersEnd(text, MaxVisibleChars());
    if (counted == 0)
        return 0;
    const qsizetype fits = FittingLetters(ControlFont(), text.first(counted), shownWidth());
    return fits > 0 ? fits : NextLetter(text, 0);
}

// The end of the letters shown from `from` on. Every key and every paint asks for it from
// the view's start and from the text's: each answer is kept until the text, the room or the
// font changes (an edit detaches the text from the copy kept here).
int SearchField::shownEnd(int from) const {
    ShownEnd& kept = m_shownEnds[from == 0 ? 0 : 1];
    const int room = MaxVisibleChars();
    if (kept.from != from || kept.room != room || kept.width != m_textRectWidth || kept.charWidth != m_textRectTextWidth ||
        kept.bold != Bold() || kept.text.size() != m_text.size() || kept.text.constData() != m_text.constData())
        kept = {m_text, from, room, m_textRectWidth, m_textRectTextWidth, Bold(),
                from + int(shownLength(QStringView(m_text).mid(from)))};
    return kept.end;
}

// The first letter of the view that shows the text up to end: the earliest from which the
// shown letters reach it.
int SearchField::viewStartFor(int end) const {
    const int from = int(LettersBefore(m_text, end, MaxVisibleChars()));
    const QFontMetricsF fm(ControlFont());
    const auto fits = [&](qsizetype start) { return fm.horizontalAdvance(m_text.mid(start, end - start)) <= shownWidth(); };
    if (from == end || fits(from))
        return from;
    // Letters wider than the nominal character: fewer of them fit, the last one at least.
    const QList<qsizetype> starts = LetterBoundaries(QStringView(m_text).mid(from, end - from));
    int reaches = int(starts.size()) - 2, fails = 0;
    while (reaches - fails > 1) {
        const int mid = (reaches + fails) / 2;
        (fits(from + starts[mid]) ? reaches : fails) = mid;
    }
    return from + int(starts[reaches]);
}

// Moves the view a letter towards the caret, as every key does (a view that shows the text's
// end goes no further); then, unless follow is -1, by whole letters until the letter at
// follow (the caret, or the end of the selection that moves) is drawn.
void SearchField::scrollView(int follow, bool step) {
    const int len = int(m_text.size());
    int base = int(LetterStart(m_text, qBound(0, m_basePos, len)));
    if (step) {
        if (m_selStart < base)
            base = int(PreviousLetter(m_text, base));
        // A caret beyond the letters shown from the text's start moves the view on.
        if (m_selStart >= shownEnd(0))
            base = int(NextLetter(m_text, base));
    }
    // The view starts no later than the one that shows the text's end.
    if (shownEnd(base) >= len)
        base = qMin(base, viewStartFor(len));
    if (follow >= 0) {
        follow = int(LetterStart(m_text, qBound(0, follow, len)));
        if (follow < base)
            base = follow;
        else if (follow > shownEnd(base))
            base = viewStartFor(follow);
    }
    m_basePos = base;
}

void SearchField::DrawTextString(Graphics& g, const QString& text, const QColor& colour) {
    drawShown(g, text.left(shownLength(text)), colour);
}

void SearchField::drawShown(Graphics& g, const QString& shown, const QColor& colour) {
    QColor c = colour;
    if (!isEnabled()) {
        float h, s, v;
        c.getHsvF(&h, &s, &v);
        c = QColor::fromHsvF(h < 0 ? 0 : h, s, v / 2);
    }
    g.SetForeColor(c);
    const int baseline = int(m_textRectY + m_textRectHeight / 2.0 + g.TextAscent() / 2.0 - 2);
    g.DrawString(shown, m_textRectX + 1, baseline);
}

void SearchField::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Graphics g(&p, width(), height());
    Event_Paint(g);
}

void SearchField::Event_Paint(Graphics& g) {
    const int W = g.Width();
    const bool enabled = isEnabled();
    const int wellRow = !enabled ? 0 : (m_hasFocus && DrawFocusRing) ? 62 : 31;
    const int arrowRow = !enabled ? 0 : (m_hasFocus && DrawFocusRing) ? 28 : 14;
    const QImage& well = SearchFieldSupportCore::SearchWellImage;
    g.DrawPicture(well, 0, 0, 14, 31, 0, wellRow, 14, 31);
    g.DrawPicture(well, 14, 0, W - 28, 31, 15, wellRow, 1, 31);
    g.DrawPicture(well, W - 14, 0, 14, 31, 16, wellRow, 14, 31);
    if (HasMenu)
        g.DrawPicture(SearchFieldSupportCore::SearchPulldownImage, 10, 9, 19, 14, 0, arrowRow, 19, 14);
    if (HasCancelButton && m_cancelVisible) {
        const int frame = m_cancelButtonPressed ? 26 : m_overCancelButton ? 13 : 0;
        g.DrawPicture(SearchFieldSupportCore::StopIcon, W - 22, 9, 13, 13, frame, 0, 13, 13);
    }
    UpdateTextRectData();

    QFont font = ControlFont();
    g.SetTextFont(font.family());
    g.SetTextSize(font.pixelSize() > 0 ? font.pixelSize() : DefaultTextSize);
    g.SetBold(Bold());
    const int base = qBound(0, m_basePos, int(m_text.size()));
    const QString shown = m_text.mid(base, shownEnd(base) - base);
    const QString prefix = m_selStart > m_basePos ? m_text.mid(m_basePos, m_selStart - m_basePos) : QString();
    bool drawCaret = false;
    if (m_text.isEmpty()) {
        if (m_hasFocus)
            drawCaret = true;
        else
            DrawTextString(g, m_placeHolderText, RGBColor(enabled ? 0x707070 : 0xD0D0D0));
    } else if (enabled) {
        if (m_selLen > 0) {
            const QColor hl = QApplication::palette().color(QPalette::Highlight);
            g.SetForeColor(m_hasFocus ? hl : pGrayScaleColor(hl));
            const int left = m_textRectX + int(g.StringWidth(prefix) + 2);
            // The selected letters the view shows, from the first of them to the selection's end.
            const int from = qMax(m_selStart, m_basePos);
            const int selWidth = int(g.StringWidth(m_text.mid(from, qMax(0, m_selStart + m_selLen - from))));
            g.FillRect(left, m_textRectY, selWidth, m_textRectHeight);
        }
        drawShown(g, shown, RGBColor(0x000000));
        drawCaret = true;
    } else {
        drawShown(g, shown, RGBColor(0x707070));
    }
    if (drawCaret && m_selLen == 0 && m_showCaret) {
        const int x = m_textRectX + int(g.StringWidth(prefix) + 1);
        g.DrawLine(x, m_textRectY, x, m_textRectY + m_textRectHeight - 1);
    }
    if (Paint)
        Paint(g);
}

// ---- text and selection

void SearchField::SetText(const QString& s) {
    m_text = s;
    // A replaced text is shown from a place it has, never from beyond its end, with the caret.
    scrollView(m_selStart, false);
    Update();
    if (TextChanged)
        TextChanged(m_text);
}

void SearchField::SetSelStart(int n) {
    if (n == m_selStart)
        return;
    m_selStart = n;
    if (SelChanged)
        SelChanged();
}

void SearchField::SetSelLen(int n) {
    if (n == m_selLen)
        return;
    m_selLen = n;
    if (SelChanged)
        SelChanged();
}

QString SearchField::SelText() const {
    if (m_selStart < 0 || m_selStart > m_text.size())
        return QString();
    return m_text.mid(m_selStart, qMax(0, m_selLen));
}

void SearchField::SetSelText(const QString& s) {
    const int start = qBound(0, m_selStart, int(m_text.size()));
    const int len = qBound(0, m_selLen, int(m_text.size()) - start);
    m_text.replace(start, len, s);
    m_selLen = 0;
    scrollView(m_selStart, false);
    if (TextChanged)
        TextChanged(m_text);
    Update();
}

bool SearchField::Enabled() const { return isEnabled(); }

void SearchField::SetEnabled(bool on) {
    if (!on) {
        if (QWidget* f = QWidget::window()->focusWidget())
            f->clearFocus();
        m_hasFocus = false;
    }
    setEnabled(on);
    Update();
}

// ---- keys

void SearchField::deleteSelectionOrChar(bool backwards) {
    if (m_selLen != 0) {
        m_text.remove(m_selStart, m_selLen);
        m_selLen = 0;
    } else if (backwards) {
        if (m_selStart > 0) {
            const int from = int(PreviousLetter(m_text, m_selStart));
            m_text.remove(from, m_selStart - from);
            m_selStart = from;
        }
    } else if (m_selStart < m_text.size()) {
        m_text.remove(m_selStart, NextLetter(m_text, m_selStart) - m_selStart);
    }
    if (LiveSearch && m_text.isEmpty())
        m_cancelVisible = false;
    if (TextChanged)
        TextChanged(m_text);
    if (LiveSearch)
        NewSearch(m_text.trimmed());
    if (m_text.isEmpty())
        m_cancelVisible = false;
}

void SearchField::typeKey(const QString& key) {
    if (m_selLen != 0) {
        m_text.replace(m_selStart, m_selLen, key);
        m_selLen = 0;
    } else {
        m_text.insert(m_selStart, key);
    }
    // The caret goes after everything typed, also when one key gives several characters.
    m_selStart += key.size();
    if (TextChanged)
        TextChanged(m_text);
    if (LiveSearch)
        NewSearch(m_text.trimmed());
}

bool SearchField::Event_KeyDown(const QString& key, bool shift, bool command) {
    if (command)
        return false;
    if (HasCancelButton)
        m_cancelVisible = true;
    // Positions a holder set out of range are brought back before they are used.
    const int len0 = m_text.size();
    m_selStart = qBound(0, m_selStart, len0);
    m_selLen = qBound(0, m_selLen, len0 - m_selStart);

    bool result = true, selChanged = false;
    const ushort code = key.isEmpty() ? 0 : key.at(0).unicode();
    if (key == QLatin1String("\r") || key == QLatin1String("\n") || key == QString(QChar(3))) {
        NewSearch(m_text.trimmed());
    } else if (key == QLatin1String("\b")) {
        deleteSelectionOrChar(true);
    } else if (key == QString(QChar(127))) {
        deleteSelectionOrChar(false);
    } else if (key == QLatin1String("Up")) {
        if (shift) {
            m_selLen = m_selStart;
            m_selStart = 0;
        } else {
            m_selStart = 0;
            m_selLen = 0;
        }
        selChanged = true;
    } else if (key == QLatin1String("Down")) {
        if (shift) {
            m_selLen = m_text.size() - m_selStart;
        } else {
            m_selStart = m_text.size();
            m_selLen = 0;
        }
        selChanged = true;
    } else if (key == QLatin1String("\x1b")) {
        m_text.clear();
        if (SearchAborted)
            SearchAborted();
        selChanged = true;
    } else if (key == QLatin1String("Left")) {
        // The caret steps over whole letters.
        const int before = int(PreviousLetter(m_text, m_selStart));
        if (shift) m_selLen += m_selStart - before;
        else m_selLen = 0;
        m_selStart = before;
        selChanged = true;
    } else if (key == QLatin1String("Right")) {
        if (shift) {
            m_selLen = int(NextLetter(m_text, m_selStart + m_selLen)) - m_selStart;
        } else {
            m_selStart = int(NextLetter(m_text, m_selStart));
            m_selLen = 0;
        }
        selChanged = true;
    } else if (code >= 32 && !isNamedKey(key)) {
        typeKey(key);
    } else {
        result = false;
    }

    const int len = m_text.size();
    m_selStart = qBound(0, m_selStart, len);
    m_selLen = qBound(0, m_selLen, len - m_selStart);
    // Up and Down take the caret to an end of the text and the view a letter towards it; any
    // other key brings the caret's letter into view (with Shift+Right, the selection's end).
    const bool toAnEnd = key == QLatin1String("Up") || key == QLatin1String("Down");
    const bool endMoves = key == QLatin1String("Right") && shift;
    scrollView(toAnEnd ? -1 : endMoves ? m_selStart + m_selLen : m_selStart, true);
    if (selChanged && SelChanged)
        SelChanged();
    Update();
    if (KeyDown)
        KeyDown(key);
    return result;
}

void SearchField::keyPressEvent(QKeyEvent* e) {
    // Select All (Ctrl+A here) takes the whole text, as in any text field; the menus have
    // no such command to take it first.
    if (e->matches(QKeySequence::SelectAll)) {
        const bool changed = m_selStart != 0 || m_selLen != m_text.size();
        m_selStart = 0;
        m_selLen = int(m_text.size());
        Update();
        if (changed && SelChanged)
            SelChanged();
        e->accept();
        return;
    }
    QString key = Control::KeyText(e);
    // Keys without a character of their own (function keys) type nothing.
    if (e->text().isEmpty() && !isNamedKey(key) && key.size() > 1)
        key.clear();
    const bool command = e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (Event_KeyDown(key, e->modifiers() & Qt::ShiftModifier, command))
        e->accept();
    else
        e->ignore();
}

// ---- mouse

bool SearchField::IsTextClick(int x, int y) const {
    return m_textRectX < x && x < m_textRectX + m_textRectWidth && m_textRectY < y && y < m_textRectY + m_textRectHeight;
}

bool SearchField::IsCancelClick(int x, int y) {
    if (!(m_cancelVisible && HasCancelButton))
        return false;
    const int W = width();
    const bool in = 10 <= y && y <= 20 && W - 23 < x && x < W - 7;
    if (in && LiveSearch)
        AddToHistory(m_text);
    return in;
}

bool SearchField::IsMenuClick(int x, int y) const { return HasMenu && 6 <= y && y <= 25 && 8 < x && x < m_textRectX; }

// The caret position nearest to x between the letters drawn (right of them, after the last),
// the shown text laid out once.
int SearchField::positionAt(int x) const {
    const int base = int(LetterStart(m_text, qBound(0, m_basePos, int(m_text.size()))));
    const QString shown = m_text.mid(base, shownEnd(base) - base);
    QTextLayout layout(shown, ControlFont());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    const double dx = x - (m_textRectX + 1);
    const int at = line.xToCursor(dx, QTextLine::CursorBetweenCharacters);
    // Qt's places may fall within a letter: the nearer end of that letter.
    const int before = int(LetterStart(shown, at));
    if (before == at)
        return base + at;
    const int after = int(NextLetter(shown, at));
    return base + (dx - line.cursorToX(before) <= line.cursorToX(after) - dx ? before : after);
}

bool SearchField::Event_MouseDown(int x, int y) {
    if (!m_hasFocus) {
        setFocus(Qt::MouseFocusReason);
        if (!m_hasFocus)   // the platform gave no focus event (a window that is not active)
            Event_GotFocus();
        return true;
    }
    if (IsMenuClick(x, y)) {
        setFocus(Qt::MouseFocusReason);
        Update();
        ShowMenu();
    } else if (IsCancelClick(x, y)) {
        m_cancelButtonPressed = true;
        Update();
    } else if (IsTextClick(x, y)) {
        m_selLen = 0;
        m_downX = x;
        m_selStart = positionAt(x);
        m_selRightmost = m_selStart;
        Update();
    }
    if (MouseDown)
        MouseDown(x, y);
    return true;
}

void SearchField::Event_MouseDrag(int x, int y) {
    if (IsTextClick(x, y)) {
        const int a = qBound(0, m_selRightmost, int(m_text.size()));
        const int p = positionAt(x);
        if (p >= a) {
            m_selStart = a;
            m_selLen = p - a;
        } else {
            m_selStart = p;
            m_selLen = a - p;
        }
        Update();
    } else {
        const bool in = IsCancelClick(x, y);
        if (in != m_cancelButtonPressed) {
            m_cancelButtonPressed = in;
            Update();
        }
    }
    if (MouseDrag)
        MouseDrag(x, y);
}

void SearchField::Event_MouseMove(int x, int y) {
    if (!isEnabled())
        return;
    if (IsTextClick(x, y))
        setCursor(Qt::IBeamCursor);
    else
        unsetCursor();
    if (HasCancelButton && m_cancelVisible) {
        const bool over = IsCancelClick(x, y);
        if (over != m_overCancelButton) {
            m_overCancelButton = over;
            Update();
        }
    }
    if (MouseMove)
        MouseMove(x, y);
}

void SearchField::Event_MouseUp(int x, int y) {
    if (IsCancelClick(x, y)) {
        if (SearchAborted)
            SearchAborted();
        m_text.clear();
        m_selLen = 0;
        m_selStart = 0;
        m_basePos = 0;
        m_cancelVisible = false;
        m_cancelButtonPressed = false;
        Update();
    }
    const qint64 now = Ticks();
    if (now - m_lastClickTicks <= doubleClickTicks() && qAbs(x - m_lastClickX) <= 5 && qAbs(y - m_lastClickY) <= 5) {
        pSelectWord();
        Update();
    }
    m_lastClickTicks = now;
    m_lastClickX = x;
    m_lastClickY = y;
    if (MouseUp)
        MouseUp(x, y);
}

void SearchField::pSelectWord() {
    const int len = m_text.size();
    const int caret = qBound(0, m_selStart, len);
    int start = caret, end = caret;
    while (start > 0 && m_text.at(start - 1) != QLatin1Char(' '))
        --start;
    while (end < len && m_text.at(end) != QLatin1Char(' '))
        ++end;
    m_selStart = start;
    SetSelLen(end - start);
    Update();
}

void SearchField::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    const QPoint p = e->position().toPoint();
    Event_MouseDown(p.x(), p.y());
}

void SearchField::mouseDoubleClickEvent(QMouseEvent* e) {
    // Double clicks are timed on the releases; the second press is an ordinary press.
    mousePressEvent(e);
}

void SearchField::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    if (m_pressed && (e->buttons() & Qt::LeftButton))
        Event_MouseDrag(p.x(), p.y());
    else
        Event_MouseMove(p.x(), p.y());
}

void SearchField::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    const QPoint p = e->position().toPoint();
    Event_MouseUp(p.x(), p.y());
}

// ---- drops and the Edit menu

void SearchField::Event_DropObject(const QMimeData* item, int) {
    if (DropObject && DropObject(item))
        return;
    if (item && item->hasText())
        SetText(item->text());
}

void SearchField::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasText())
        e->acceptProposedAction();
    else
        e->ignore();
}

void SearchField::dropEvent(QDropEvent* e) {
    Event_DropObject(e->mimeData(), int(e->dropAction()));
    e->acceptProposedAction();
}

void SearchField::Event_EnableMenuItems() {
    if (!m_hasFocus)
        return;
    const bool selection = !SelText().isEmpty();
    if (MenuItem* m = EditCopy())
        m->SetEnabled(selection);
    if (MenuItem* m = EditCut())
        m->SetEnabled(selection);
    if (MenuItem* m = EditClear())
        m->SetEnabled(selection);
    if (MenuItem* m = EditPaste())
        m->SetEnabled(Clipboard::HasText());
    if (EnableMenuItems)
        EnableMenuItems();
}

// The Edit commands reach every handler the window binds; they belong to the field only
// while it holds the focus, so another control's Paste never lands here.
// Copy and Cut with nothing selected leave the clipboard as it was, as a text field's keys do.
bool SearchField::EditCopy_Action() {
    if (m_hasFocus && !SelText().isEmpty())
        Clipboard::SetText(SelText());
    return m_hasFocus;
}

bool SearchField::EditCut_Action() {
    if (m_hasFocus && !SelText().isEmpty()) {
        Clipboard::SetText(SelText());
        SetSelText(QString());
    }
    return m_hasFocus;
}

bool SearchField::EditPaste_Action() {
    if (m_hasFocus)
        SetSelText(Clipboard::Text());
    return m_hasFocus;
}

bool SearchField::EditClear_Action() {
    if (m_hasFocus)
        SetSelText(QString());
    return m_hasFocus;
}

// ---- menu and recent searches

void SearchField::AddRow(const QString& text) {
    addRow(text, text == QLatin1String("-") ? Row::Separator : Row::Plain);
}

void SearchField::addRow(const QString& text, Row kind) {
    m_menuEntries << text;
    m_menuRows << kind;
    m_macMenuEnabled << true;
}

void SearchField::AddSeparator() { AddRow(QStringLiteral("-")); }

void SearchField::DeleteAllRows() {
    m_menuEntries.clear();
    m_menuRows.clear();
    m_macMenuEnabled.clear();
}

bool SearchField::MenuEnabled(int i) const { return i >= 0 && i < m_macMenuEnabled.size() && m_macMenuEnabled[i]; }

void SearchField::SetMenuEnabled(int i, bool on) {
    if (i >= 0 && i < m_macMenuEnabled.size())
        m_macMenuEnabled[i] = on;
}

void SearchField::AddToHistory(const QString& text) {
    if (!text.isEmpty()) {
        for (int i = Searches.size() - 1; i >= 0; --i)
            if (Searches[i].compare(text, Qt::CaseInsensitive) == 0)
                Searches.removeAt(i);
        Searches.prepend(text);
    }
    while (Searches.size() > MaxSearches)
        Searches.removeLast();
}

void SearchField::NewSearch(const QString& text) {
    const bool blank = m_text.trimmed().isEmpty();
    if (!blank) {
        if (BeginSearch && BeginSearch(text))
            return;
        if (!LiveSearch)
            AddToHistory(text);
        m_cancelVisible = true;
        Update();
    } else if (LiveSearch) {
        if (SearchAborted)
            SearchAborted();
        m_cancelVisible = false;
        Update();
    }
}

void SearchField::ShowMenu() {
    DeleteAllRows();
    if (SearchMenuOpened && SearchMenuOpened()) {
        m_useInternalStandardMenu = false;
    } else {
        m_useInternalStandardMenu = true;
        CreateStandardSearchMenu();
    }
    OpenSearchMenu();
}

void SearchField::CreateStandardSearchMenu() {
    m_useInternalStandardMenu = true;
    DeleteAllRows();
    if (Searches.isEmpty()) {
        addRow(NoRecentSearches, Row::Title);
        SetMenuEnabled(LastMenuIndex(), false);
        return;
    }
    addRow(RecentSearchesTitle, Row::Title);
    SetMenuEnabled(LastMenuIndex(), false);
    AddSeparator();
    for (const QString& s : std::as_const(Searches))
        addRow(s, Row::Search);
    AddSeparator();
    addRow(ClearAllSearches, Row::ClearAll);
    SetMenuEnabled(LastMenuIndex(), true);
}

void SearchField::OpenSearchMenu() {
    if (!m_searchMenu)
        m_searchMenu = std::make_unique<SearchFieldSupportContextualMenu>(this);
    m_searchMenu->DeleteAllRows();
    for (int i = 0; i < m_menuEntries.size(); ++i) {
        if (m_menuRows[i] == Row::Separator)
            m_searchMenu->AddSeparator();
        else
            m_searchMenu->AddRow(m_menuEntries[i]);
    }
    m_searchMenu->Popup(mapToGlobal(QPoint(10, height())));
}

void SearchField::MenuAction(const QString& item) {
    // The row chosen, by its place: two rows may read the same.
    const int row = m_searchMenu ? m_searchMenu->ChosenIndex() : -1;
    if (m_useInternalStandardMenu)
        ParseStandardSearchMenuAction(item, row);
    else if (Action)
        Action(item);
}

void SearchField::ParseStandardSearchMenuAction(const QString& item, int row) {
    switch (m_menuRows.value(row, Row::Search)) {
    case Row::ClearAll:
        Searches.clear();
        return;
    case Row::Title:
    case Row::Separator:
        return;
    case Row::Plain:
    case Row::Search:
        break;
    }
    // A recent search only fills the field: no search starts.
    m_cancelVisible = true;
    Update();
    SetText(item);
    m_selStart = m_text.size();
    m_selLen = 0;
    scrollView(m_selStart, false);
    Update();
}

/*
 * Turns Qt events into selection changes, button presses and edit requests, and draws the result.
 * The Qt handlers convert positions to whole pixels and call the Event_ methods, which find a row
 * from y and the scroll bar's value and either work its button or go through changeIdx. That
 * method moves the selected flag from the old row to the new one and calls Change. The press
 * settles who owns it (m_listPress or m_containerPress) and which row's button it hit
 * (m_actionRow), and the drag and the release follow that.
 */
#include "library/LibraryListboxList.h"

#include "framework/Control.h"
#include "framework/Graphics.h"
#include "framework/Values.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <QWheelEvent>
#include <cmath>

namespace {

// The system's double-click interval in ticks (60 per second).
qint64 doubleClickTicks() {
    // The widening to qint64 comes before the multiplication, and the division drops any fraction:
    // 500 ms gives 30 ticks, 400 ms gives 24.
    return qint64(QGuiApplication::styleHints()->mouseDoubleClickInterval()) * 60 / 1000;
}

constexpr quint32 ListBackground = 0xE7EDF6;

}  // namespace

LibraryListboxList::LibraryListboxList(QWidget* parent) : SimpleDoubleBufferCanvas(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, Qt sends moves only while a button is held, and the hover marks of the row
    // buttons would not follow a free pointer.
    setMouseTracking(true);
    Paint = [this](Graphics& g) { paintList(g); };
}

LibraryListboxList::~LibraryListboxList() = default;

void LibraryListboxList::SetHeaderHeight(int h) {
    m_headerPixHeight = qMax(0, h);
    Redraw();
}

void LibraryListboxList::SetHeaderText(const QString& t) {
    m_headerTextStr = t;
    Redraw();
}

void LibraryListboxList::SetResizeable(bool on) {
    m_resizeWidget = on;
    Redraw();
}

// A height of 0 or less is kept as given: paintList then draws no rows and mapY does not divide by
// it.
void LibraryListboxList::SetRowHeight(int h) {
    m_rowPixHeight = h;
    Redraw();
}

// An index past either end clears the selection here, while the arrow keys stop at the first or
// last row.
void LibraryListboxList::SetSelectedIndex(int i) { changeIdx(i, false); }

void LibraryListboxList::SetActiveLook(bool on) {
    if (m_activeLook == on)
        return;
    m_activeLook = on;
    Redraw();
}

// ---- rows

void LibraryListboxList::addRow(const QString& text) {
    m_rows.append(LibraryListboxRow(text));
    // Set before Update runs, so that the callback can already read the new row through LastIndex
    // and ListCount.
    m_lastAddedRow = m_rows.size() - 1;
    if (Update)
        Update();
    Redraw();
}

// The index must name an existing row, whose place the new one takes. An index equal to the row
// count, or any index in an empty list, is ignored; addRow is the way to append.
void LibraryListboxList::insertRow(int index, const QString& text) {
    if (!validRow(index))
        return;
    m_rows.insert(index, LibraryListboxRow(text));
    m_lastAddedRow = index;
    if (Update)
        Update();
    Redraw();
}

void LibraryListboxList::removeRow(int row) {
    if (!validRow(row))
        return;
    m_rows.remove(row);
    // Keeps LastIndex within the rows that remain; removing the only row gives -1.
    if (m_lastAddedRow > m_rows.size() - 1)
        m_lastAddedRow = m_rows.size() - 1;
    if (Update)
        Update();
    Redraw();
}

void LibraryListboxList::deleteAllRows() {
    m_rows.clear();
    m_lastAddedRow = -1;
    if (Update)
        Update();
    Redraw();
}

// A row out of range reads as an empty text, just as a row without text does.
QString LibraryListboxList::List(int row) const { return validRow(row) ? m_rows[row].text : QString(); }

void LibraryListboxList::SetList(int row, const QString& text) {
    if (!validRow(row))
        return;
    m_rows[row].text = text;
    Redraw();
}

std::shared_ptr<LibraryListboxRowButton> LibraryListboxList::rowButton(int row) const {
    return validRow(row) ? m_rows[row].button : nullptr;
}

void LibraryListboxList::SetRowButton(int row, std::shared_ptr<LibraryListboxRowButton> button) {
    if (!validRow(row))
        return;
    m_rows[row].button = std::move(button);
    Redraw();
}

QImage LibraryListboxList::rowPicture(int row) const { return validRow(row) ? m_rows[row].rowPicture : QImage(); }

void LibraryListboxList::SetRowPicture(int row, const QImage& picture) {
    if (!validRow(row))
        return;
    m_rows[row].rowPicture = picture;
    Redraw();
}

QVariant LibraryListboxList::rowTag(int row) const { return validRow(row) ? m_rows[row].tag : QVariant(); }

// No repaint, as the row's Paint does not read the tag.
void LibraryListboxList::SetRowTag(int row, const QVariant& tag) {
    if (validRow(row))
        m_rows[row].tag = tag;
}

// Points into m_rows, so the pointer holds only until rows are added, inserted or removed.
const LibraryListboxRow* LibraryListboxList::Row(int row) const { return validRow(row) ? &m_rows[row] : nullptr; }

// ---- selection

int LibraryListboxList::scrollValue() const { return scroller ? qMax(0, scroller->value()) : 0; }

// With clamp, an index past an end stops at that end; without it, such an index becomes -1, no
// selection. Clamping in an empty list also gives -1, because the last index is then -1 itself.
void LibraryListboxList::changeIdx(int index, bool clamp) {
    if (index == m_selectedIdx)
        return;
    const int last = m_rows.size() - 1;
    if (clamp) {
        if (index < 0)
            index = 0;
        if (index > last)
            index = last;
    } else if (index > last || index < -1) {
        index = -1;
    }
    // Compared again after the correction: Up on row 0 asks for -1, is clamped back to 0 and must
    // not report a change.
    if (index == m_selectedIdx)
        return;
    if (validRow(m_selectedIdx))
        m_rows[m_selectedIdx].selected = false;
    m_selectedIdx = index;
    if (index >= 0) {
        m_rows[index].selected = true;
        if (scroller) {
            if (index < scroller->value())
                scroller->setValue(index);
            if (m_rowPixHeight > 0) {
                // Whole rows that fit under the heading. With a height of 200, a heading of 15 and
                // rows of 18, 10 fit; selecting row 12 at scroll value 0 then sets the value to 3,
                // so that rows 3 to 12 show.
                const int fit = (height() - m_headerPixHeight) / m_rowPixHeight;
                if (fit + scroller->value() < index + 1)
                    scroller->setValue(index - fit + 1);
            }
        }
    }
    // Called once the index, the flags and the scroll value are set, so the callback sees the new
    // selection.
    if (Change)
        Change();
    Redraw();
}

// ---- painting

void LibraryListboxList::gradient(Graphics& g, int y0, int n, quint32 c1, quint32 c2, quint32 c3) {
    const QColor a = RGBColor(c1), b = RGBColor(c2);
    // n is also the divisor in mix: for 0 or less the loop is skipped and only the top line is
    // drawn.
    for (int i = 0; i <= n && n > 0; ++i) {
        // Weighted mean of the two ends: from 229 to 140 over n = 15, step 5 gives (229 * 10 + 140
        // * 5) / 15, rounded to 199.
        auto mix = [&](int p, int q) { return int(std::lround((double(p) * (n - i) + double(q) * i) / n)); };
        g.SetForeColor(QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue())));
        g.DrawLine(0, y0 + i, g.Width(), y0 + i);
    }
    g.SetForeColor(c3);
    g.DrawLine(0, y0, g.Width(), y0);
}

void LibraryListboxList::paintList(Graphics& g) {
    const int W = g.Width(), H = g.Height(), hh = m_headerPixHeight;
    const bool active = isEnabled() && m_activeLook;
    g.SetForeColor(ListBackground);
    g.FillRect(0, 0, W, H);

    gradient(g, 1, hh, 0xE5E5E5, 0x8C8C8C, 0xE9E9E9);
    g.SetForeColor(quint32(0x414141));
    g.DrawLine(0, 0, W, 0);
    g.SetForeColor(quint32(0x666666));
    g.DrawLine(0, hh + 1, W, hh + 1);

    g.SetTextFont(QStringLiteral("SmallSystem"));
    g.SetTextSize(0);
    g.SetBold(false);
    const int w = int(g.StringWidth(m_headerTextStr));
    const int titleX = qMax((W - w) / 2, 2);
    const double b = (hh + g.TextAscent()) / 2;
    const int room = W - 14;
    if (room > 0) {
        // The light copy, one pixel lower, must go first so that the title itself lies over it.
        g.SetForeColor(quint32(0xC9C9C9));
        g.DrawString(m_headerTextStr, titleX, int(b + 1), room, true);
        g.SetForeColor(active ? quint32(0x000000) : quint32(0x8F8F8F));
        g.DrawString(m_headerTextStr, titleX, int(b), room, true);
    }

    if (m_resizeWidget) {
        g.SetForeColor(quint32(0x555555));
        for (int x : {W - 11, W - 8, W - 5})
            g.DrawLine(x, 4, x, hh - 2);
        g.SetForeColor(quint32(0xDCDCDC));
        for (int x : {W - 10, W - 7, W - 4})
            g.DrawLine(x, 4, x, hh - 2);
    }

    // Leaves out a visible scroll bar's width, but stays at least 1, since an image without width
    // cannot be painted on.
    const int stripWidth = qMax(1, (scroller && scroller->isVisible()) ? W - scroller->width() : W);
    if (m_rowPixHeight > 0) {
        // One strip serves the rows in turn and cuts each off at its own edges. It is filled with
        // the background each time, or it would still show the row before.
        QImage strip(stripWidth, m_rowPixHeight, QImage::Format_ARGB32_Premultiplied);
        int y = hh + 2;
        for (int i = scrollValue(); validRow(i); ++i) {
            {
                // The painter has its own block so that it has ended before the strip is drawn
                // onto the list.
                QPainter sp(&strip);
                Graphics sg(&sp, stripWidth, m_rowPixHeight);
                sg.SetTextFont(QStringLiteral("SmallSystem"));
                sg.SetTextSize(0);
                sg.SetForeColor(ListBackground);
                sg.FillRect(0, 0, stripWidth, m_rowPixHeight);
                if (m_rows[i].selected) {
                    if (active) {
                        gradient(sg, 0, m_rowPixHeight, 0x50ABE9, 0x0075D7, 0x0F91E0);
                    } else {
                        sg.SetForeColor(quint32(0xA4B4CB));
                        sg.FillRect(0, 0, stripWidth, m_rowPixHeight);
                    }
                }
                m_rows[i].Paint(sg);
            }
            g.DrawPicture(strip, 0, y);
            y += m_rowPixHeight;
            if (y > H)
                break;
        }
    }

    // The frame comes last, so that it lies over the heading and the rows.
    g.SetForeColor(quint32(0x000000));
    g.DrawRect(0, 0, W, H);
}

// ---- mouse and keys

// Rows are located where they are drawn: from two pixels below the header height.
void LibraryListboxList::mapY(int y, int& k, int& offset) const {
    // k counts from the first row shown, so callers add scrollValue. With a heading of 15 and rows
    // of 18, y = 60 gives d = 43, k = 2 and offset = 7. Division rounds toward zero: y = 16 gives
    // k = 0 and offset = -1, which still counts as the first row shown.
    const int d = y - m_headerPixHeight - 2;
    k = m_rowPixHeight > 0 ? d / m_rowPixHeight : 0;
    offset = d - k * m_rowPixHeight;
}

int LibraryListboxList::RowAt(int x, int y) const {
    if (!(y > m_headerPixHeight && x < width() - 3))
        return -1;
    int k = 0, offset = 0;
    mapY(y, k, offset);
    const int row = k + scrollValue();
    return validRow(row) ? row : -1;
}

// False for the heading, the right edge and the space below the rows, which lets mousePressEvent
// offer the press to the container. The focus is taken in every case.
bool LibraryListboxList::Event_MouseDown(int x, int y) {
    setFocus(Qt::MouseFocusReason);
    if (!(y > m_headerPixHeight && x < width() - 3))
        return false;
    int k = 0, offset = 0;
    mapY(y, k, offset);
    const int row = k + scrollValue();
    // Without this reset, the release after a plain selection would be handled as one for the
    // button pressed earlier.
    m_actionRow = -1;
    if (!validRow(row))
        return false;
    LibraryListboxRow& r = m_rows[row];
    // A hit on a button that shows only on the selected row counts, on other rows, as a press on
    // the row and selects it. A press on a button that shows leaves the selection alone.
    if (r.MouseDown(x, offset) && r.button && (r.button->visibleWhenNotSelected || row == m_selectedIdx)) {
        m_actionRow = row;
        Redraw();
    } else {
        changeIdx(row, false);
    }
    return true;
}

void LibraryListboxList::Event_MouseDrag(int x, int y) {
    if (!validRow(m_actionRow))
        return;
    int k = 0, offset = 0;
    mapY(y, k, offset);
    // y measured from the top of the pressed row, whichever row the pointer is over now: for
    // pressed row 2 and a pointer 5 pixels into row 3, rows of 18 give 23. The button can so tell
    // that the pointer has left it.
    const int rowY = (k + scrollValue() - m_actionRow) * m_rowPixHeight + offset;
    if (m_rows[m_actionRow].MouseDrag(x, rowY))
        Redraw();
}

void LibraryListboxList::Event_MouseUp(int x, int y) {
    // The release of a button press returns before the click's time and place are recorded, so it
    // never counts toward a double click.
    if (m_actionRow >= 0) {
        if (!validRow(m_actionRow))
            return;
        int k = 0, offset = 0;
        mapY(y, k, offset);
        const int rowY = (k + scrollValue() - m_actionRow) * m_rowPixHeight + offset;
        if (m_rows[m_actionRow].MouseUp(x, rowY)) {
            if (RowButtonAction)
                RowButtonAction(m_actionRow);
        }
        Redraw();
        return;
    }
    const qint64 t = Ticks();
    if (t - m_lastClickTicks <= doubleClickTicks() && qAbs(x - m_lastClickX) <= 5 && qAbs(y - m_lastClickY) <= 5 &&
        validRow(m_selectedIdx)) {
        // The edit field stands over the row's text, in the container's coordinates.
        const int top = m_headerPixHeight + 2 + (m_selectedIdx - scrollValue()) * m_rowPixHeight + pos().y() +
                        (m_rowPixHeight - 16) / 2;
        // For a heading of 15, rows of 18, row 2 selected, scroll value 0 and the list at y = 40,
        // top is 15 + 2 + 36 + 40 + 1 = 94.
        if (StartEdit)
            StartEdit(m_selectedIdx, top);
    }
    m_lastClickTicks = t;
    m_lastClickX = x;
    m_lastClickY = y;
}

void LibraryListboxList::Event_MouseMove(int x, int y) {
    if (!(y > m_headerPixHeight && x < width() - 3))
        return;
    int k = 0, offset = 0;
    mapY(y, k, offset);
    const int row = k + scrollValue();
    if (!validRow(row))
        return;
    // (-1, -1) lies outside a button placed within its row, so this clears the hover mark on the
    // row the pointer came from.
    if (row != m_overRow && validRow(m_overRow) && m_rows[m_overRow].MouseMove(-1, -1))
        Redraw();
    LibraryListboxRow& r = m_rows[row];
    // MouseMove answers true only when the pointer crosses the button's edge, so moves within the
    // button cause no repaint.
    if (r.MouseMove(x, offset) && r.button && (r.button->visibleWhenNotSelected || row == m_selectedIdx)) {
        m_overRow = row;
        Redraw();
    }
}

void LibraryListboxList::Event_MouseExit() {
    if (validRow(m_overRow) && m_rows[m_overRow].MouseMove(-1, -1))
        Redraw();
}

// deltaY counts rows, as the scroll value is a row index.
bool LibraryListboxList::Event_MouseWheel(int, int, int, int deltaY) {
    if (scroller && scroller->isVisible())
        scroller->setValue(scroller->value() + deltaY);
    return false;
}

// Both arrows are taken even at the ends of the list, so they never go on to KeyDownUnhandled.
// With nothing selected, either one selects the first row.
bool LibraryListboxList::Event_KeyDown(const QString& key) {
    if (key == QLatin1String("Up")) {
        changeIdx(m_selectedIdx - 1, true);
        return true;
    }
    if (key == QLatin1String("Down")) {
        changeIdx(m_selectedIdx + 1, true);
        return true;
    }
    return false;
}

void LibraryListboxList::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    m_containerPress = false;
    m_listPress = false;
    if (e->button() != Qt::LeftButton)
        return;
    if (Event_MouseDown(p.x(), p.y()))
        m_listPress = true;
    else if (PassMouseDown && PassMouseDown(p.x(), p.y()))
        m_containerPress = true;
}

void LibraryListboxList::mouseDoubleClickEvent(QMouseEvent* e) {
    // The double click is timed on the releases; the second press is an ordinary press.
    mousePressEvent(e);
}

void LibraryListboxList::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    // While the left button is down, moves go to whoever took the press, and no hover mark is
    // updated.
    if (e->buttons() & Qt::LeftButton) {
        if (m_containerPress) {
            if (PassMouseDrag)
                PassMouseDrag(p.x(), p.y());
        } else if (m_listPress) {
            Event_MouseDrag(p.x(), p.y());
        }
        return;
    }
    Event_MouseMove(p.x(), p.y());
    if (PassMouseMove)
        PassMouseMove(p.x(), p.y());
}

void LibraryListboxList::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint p = e->position().toPoint();
    if (m_containerPress) {
        if (PassMouseUp)
            PassMouseUp(p.x(), p.y());
    } else if (m_listPress) {
        Event_MouseUp(p.x(), p.y());
    }
    m_containerPress = false;
    m_listPress = false;
}

void LibraryListboxList::leaveEvent(QEvent* e) {
    Event_MouseExit();
    SimpleDoubleBufferCanvas::leaveEvent(e);
}

void LibraryListboxList::wheelEvent(QWheelEvent* e) {
    // Whole notches, scrolling down for a wheel turned toward the user.
    m_wheelRest += e->angleDelta().y();
    // The rest carries over to the next event: a turn of 180 gives one notch and keeps 60.
    // Division toward zero makes this work alike in both directions.
    const int notches = m_wheelRest / 120;
    m_wheelRest -= notches * 120;
    const QPoint p = e->position().toPoint();
    if (notches != 0)
        Event_MouseWheel(p.x(), p.y(), 0, -notches);
    // Accepted even without a whole notch, so that Qt does not pass the turn on to a parent
    // widget.
    e->accept();
}

void LibraryListboxList::keyPressEvent(QKeyEvent* e) {
    const QString key = Control::KeyText(e);
    if (Event_KeyDown(key)) {
        e->accept();
        return;
    }
    if (KeyDownUnhandled && KeyDownUnhandled(key)) {
        e->accept();
        return;
    }
    // Lets Qt offer the key to the parent widget.
    e->ignore();
}

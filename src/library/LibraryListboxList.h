#pragma once
// The drawn part of the library's source list: a heading strip, rows with a picture
// and a text, the selection, a resize grip, and the mouse and keys that select rows,
// press row buttons and ask for an in-place edit. It lives inside LibraryListbox,
// which forwards its row operations here.

#include "library/DoubleBufferCanvas.h"
#include "library/LibraryListboxRow.h"

#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

class QScrollBar;

class LibraryListboxList : public SimpleDoubleBufferCanvas {
    Q_OBJECT
public:
    explicit LibraryListboxList(QWidget* parent = nullptr);
    ~LibraryListboxList() override;

    // The container's scroll bar; its value is the index of the first row shown.
    QScrollBar* scroller = nullptr;

    int HeaderHeight() const { return m_headerPixHeight; }
    void SetHeaderHeight(int h);
    QString HeaderText() const { return m_headerTextStr; }
    void SetHeaderText(const QString& t);
    int LastIndex() const { return m_lastAddedRow; }
    int ListCount() const { return m_rows.size(); }
    bool Resizeable() const { return m_resizeWidget; }
    void SetResizeable(bool on);
    int RowHeight() const { return m_rowPixHeight; }
    void SetRowHeight(int h);
    int SelectedIndex() const { return m_selectedIdx; }
    void SetSelectedIndex(int i);

    void addRow(const QString& text);
    void deleteAllRows();
    void insertRow(int index, const QString& text);
    QString List(int row) const;
    void SetList(int row, const QString& text);
    void removeRow(int row);
    std::shared_ptr<LibraryListboxRowButton> rowButton(int row) const;
    void SetRowButton(int row, std::shared_ptr<LibraryListboxRowButton> button);
    QImage rowPicture(int row) const;
    void SetRowPicture(int row, const QImage& picture);
    QVariant rowTag(int row) const;
    void SetRowTag(int row, const QVariant& tag);
    const LibraryListboxRow* Row(int row) const;

    // The row under a point in the list's own coordinates (scroll position included),
    // -1 over the heading, the right edge or below the rows.
    int RowAt(int x, int y) const;
    // Whether the list draws its active look (the container follows its window's activation).
    bool ActiveLook() const { return m_activeLook; }
    void SetActiveLook(bool on);

    // Input, in the list's own coordinates; the widget's Qt events call these.
    bool Event_MouseDown(int x, int y);
    void Event_MouseDrag(int x, int y);
    void Event_MouseUp(int x, int y);
    void Event_MouseMove(int x, int y);
    void Event_MouseExit();
    bool Event_MouseWheel(int x, int y, int deltaX, int deltaY);
    bool Event_KeyDown(const QString& key);

    // Events to the container.
    std::function<void()> Change;
    std::function<void(int row)> RowButtonAction;
    std::function<void(int row, int top)> StartEdit;
    std::function<void()> Update;
    // A key the list did not take, passed on (returns whether the holder took it).
    std::function<bool(const QString& key)> KeyDownUnhandled;
    // Mouse events the list leaves to the container, in the list's coordinates.
    std::function<bool(int x, int y)> PassMouseDown;
    std::function<void(int x, int y)> PassMouseDrag;
    std::function<void(int x, int y)> PassMouseUp;
    std::function<void(int x, int y)> PassMouseMove;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void changeIdx(int index, bool clamp);
    void paintList(Graphics& g);
    static void gradient(Graphics& g, int y0, int n, quint32 c1, quint32 c2, quint32 c3);
    bool validRow(int i) const { return i >= 0 && i < m_rows.size(); }
    int scrollValue() const;
    void mapY(int y, int& k, int& offset) const;

    int m_actionRow = -1;
    int m_headerPixHeight = 15;
    QString m_headerTextStr;
    int m_lastAddedRow = -1;
    qint64 m_lastClickTicks = -1000000;
    int m_lastClickX = 0;
    int m_lastClickY = 0;
    int m_overRow = 0;
    bool m_resizeWidget = true;
    int m_rowPixHeight = 18;
    QVector<LibraryListboxRow> m_rows;
    int m_selectedIdx = -1;
    bool m_activeLook = true;
    bool m_containerPress = false;   // the current press went to the container
    bool m_listPress = false;        // the current press was taken by the list
    int m_wheelRest = 0;             // wheel turn short of a whole notch
};

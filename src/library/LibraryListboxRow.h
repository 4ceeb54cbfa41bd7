#pragma once
// One entry of the library's source list, and the small picture button a row may carry
// at its right end. Coordinates given to rows and buttons are the row's own: origin at
// the row's top-left corner. The mouse operations answer true when something changed
// that must be repainted (for a release: when a click happened); they never repaint.

#include <QImage>
#include <QString>
#include <QVariant>
#include <memory>

class Graphics;

class LibraryListboxRowButton {
public:
    // image is drawn through one of the three masks (black shows, white hides, grey
    // partly), chosen by the button's state: normal, pressed, pointer over it.
    LibraryListboxRowButton(const QImage& image, const QImage& normalMask, const QImage& downMask,
                            const QImage& overMask);

    int height() const { return m_pic.height(); }
    int width() const { return m_pic.width(); }
    bool visible = true;
    bool visibleWhenNotSelected = false;
    int x = 0;   // placed by the row's Paint
    int y = 0;

    bool mouseDown(int x, int y);
    bool mouseDrag(int x, int y);
    bool mouseMove(int x, int y);
    bool mouseUp(int x, int y);
    void paint(Graphics& g);

    // State, for the row's painting and for tests.
    bool Clicked() const { return m_clicked; }
    bool Over() const { return m_toggle; }

private:
    bool hit(int px, int py) const;

    bool m_clicked = false;
    bool m_toggle = false;
    QImage m_downMask;
    QImage m_imgData;
    QImage m_normalMask;
    QImage m_overMask;
    QImage m_pic;
};

class LibraryListboxRow {
public:
    explicit LibraryListboxRow(const QString& text) : text(text) {}

    std::shared_ptr<LibraryListboxRowButton> button;
    QImage rowPicture;
    bool selected = false;
    QVariant tag;
    QString text;

    bool MouseDown(int x, int y);
    bool MouseDrag(int x, int y);
    bool MouseMove(int x, int y);
    bool MouseUp(int x, int y);
    // g spans exactly one row with the font chosen and the background drawn.
    void Paint(Graphics& g);
};

#include "library/LibraryListboxRow.h"
#include "framework/Graphics.h"
LibraryListboxRowButton::LibraryListboxRowButton(const QImage& image, const QImage& normalMask,
                                                 const QImage& downMask, const QImage& overMask)
    : m_downMask(downMask), m_imgData(image), m_normalMask(normalMask), m_overMask(overMask), m_pic(image) {}
bool LibraryListboxRowButton::mouseDown(int, int) { return false; }
bool LibraryListboxRowButton::mouseDrag(int, int) { return false; }
bool LibraryListboxRowButton::mouseMove(int, int) { return false; }
bool LibraryListboxRowButton::mouseUp(int, int) { return false; }
void LibraryListboxRowButton::paint(Graphics&) {}
bool LibraryListboxRowButton::hit(int, int) const { return false; }
bool LibraryListboxRow::MouseDown(int, int) { return false; }
bool LibraryListboxRow::MouseDrag(int, int) { return false; }
bool LibraryListboxRow::MouseMove(int, int) { return false; }
bool LibraryListboxRow::MouseUp(int, int) { return false; }
void LibraryListboxRow::Paint(Graphics&) {}

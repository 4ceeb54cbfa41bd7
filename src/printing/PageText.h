#pragma once
// Small text placements shared by the printed pages: right-aligned and centred strings,
// and the texts of controls that may be missing.

#include <QString>

class Graphics;
class Label;
class TextField;
class TextArea;
class PopupMenu;

namespace page {

// The printable area of an upright Letter page with quarter-inch margins, in points: the
// page the analysis window's fixed layouts are made for (PageFit fits them to others).
constexpr double kUprightWidth = 576;
constexpr double kUprightHeight = 756;

// Draws text ending at `edge` (its width made whole before subtracting); returns the x used.
int DrawRight(Graphics& g, const QString& text, int edge, int y);
// Draws text centred on x = c.
int DrawCentred(Graphics& g, const QString& text, double c, int y);
// The whole-number width of text in the current font.
int Width(Graphics& g, const QString& text);
// The width of text at `size` points, bold or not, in g's font family; g's font stays as it was.
double WidthAt(Graphics& g, const QString& text, double size, bool bold = false);
// head + text + tail in no more than `room` in the current font (Graphics::FittedString):
// head and tail whole, text shortened to its beginning and an ellipsis where it must be.
QString Fit(Graphics& g, const QString& head, const QString& text, const QString& tail, double room);

// The text a control shows, empty for a control that does not exist.
QString Text(const Label* c);
QString Text(const TextField* c);
QString Text(const TextArea* c);
QString Text(const PopupMenu* c);

// The current time of day in the desktop's short form.
QString ShortTimeNow();
// Today's date in the desktop's short form.
QString ShortDateToday();

}  // namespace page

#pragma once
// The analysis window's form as data: one record per control, in creation order (which is
// also the stacking order), built by one factory. Event bindings are made in code afterwards.
// Besides the kinds listed below, the factory also makes "RoundRectangle", "GraphCanvas",
// "ContextualMenu" and "ARBtoolbar" (the window's toolbar). For a control-array member,
// index is its index and name the name it is registered under ("rbProjection" for members
// 2 and 3). Extra keys the factory reads: see FormSpec.cpp.

#include <QImage>
#include <QString>

class Window;
class Control;

namespace form {

enum Flags : unsigned {
    None = 0,
    Bold = 1u << 0,
    Hidden = 1u << 1,       // Visible off
    Disabled = 1u << 2,     // Enabled off
    ReadOnly = 1u << 3,
    Multiline = 1u << 4,
    Italic = 1u << 5,
    Underline = 1u << 6,
    NoTabStop = 1u << 7,
    LockRight = 1u << 8,
    LockBottom = 1u << 9,
    NoLockTop = 1u << 10,
    NoLockLeft = 1u << 11,
    DefaultButton = 1u << 12,
    CancelButton = 1u << 13,
    MultiSelect = 1u << 14, // list box SelectionType 1
    NoHeading = 1u << 15,   // list box HasHeading off
    ScrollV = 1u << 16,     // vertical scroll bar
    ScrollH = 1u << 17,
};

// Text size: a point size, or DefaultTextSize for the platform default (text unit only),
// or NoText for kinds without text.
constexpr double DefaultTextSize = 0;
constexpr double NoText = -1;

struct Control {
    const char* kind;     // "TabPanel", "ListBox", "Canvas", "ElasticCanvas", "Label", "TextField",
                          // "TextArea", "Separator", "Rectangle", "PopupMenu", "RadioButton",
                          // "CheckBox", "PushButton", "BevelButton", "GroupBox", "Line",
                          // "ProgressWheel", "HTMLViewer", "Timer", "HTTPSocket"
    const char* name;
    int index;            // member index in a control array, -1 for a single control
    int left, top, width, height;   // window coordinates at 795 x 580 (a Line: x1, y1, x2, y2)
    int page;             // page of TabPanel1, 1 to 8; 0 = on the window itself
    const char* parent;   // "TabPanel1", the name of a canvas/rectangle/group/label, or "" (window)
    int tabIndex;
    const char* text;     // caption, text, or initial value; lines separated by "\n";
                          // list box: headings separated by "\t"; pop-up menu: rows by "\n"
    double textSize;      // points; DefaultTextSize or NoText
    unsigned flags;
    const char* helpTag;
    // Kind-specific settings as "key=value;key=value": align (0..3 as the kind counts it),
    // color (RRGGBB text colour), fill, border, mask, columns, widths, rows (blank rows a
    // list box starts with, each cell holding `cell`), cell, rowHeight, gridH, gridV,
    // period, mode (timers), backdrop (picture name), value (initial value), listIndex.
    const char* extra;
};

// Creates one control of the form on the window, applying every setting of the record.
::Control* Create(Window* w, const Control& spec);

// A picture of the program's resources by name, whichever image type it is stored as
// (null when there is none).
QImage ResourcePicture(const QString& name);

} // namespace form

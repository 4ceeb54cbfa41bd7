#include "FormSpec.h"

#include "analysis/ARBtoolbar.h"
#include "app/Resources.h"
#include "framework/ContextualMenu.h"
#include "framework/Controls.h"
#include "framework/Files.h"
#include "framework/HTTPSocket.h"
#include "framework/ListBox.h"
#include "framework/Rectangle.h"
#include "framework/Timer.h"
#include "framework/Window.h"

#include "charts/GraphCanvas.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QPalette>

// Settings in `extra` ("key=value;key=value"):
//   align        label: 0 left, 1 centre, 2 right; text field: 0 default, 1 left, 2 centre, 3 right
//   valign=1     label text centred top to bottom (top-aligned by default)
//   color        text colour RRGGBB (labels, text fields, text areas)
//   back         background RRGGBB (an opaque label, a text field)
//   opaque=1     label painted on its background instead of transparent
//   noborder=1   text field without its frame
//   nofocus=1    never takes the keyboard focus
//   tabstop=1    a control that is no field (a label that runs a command) is a Tab stop
//   acceptTabs=1 text area into which Tab types a tab
//   mask         text field input mask
//   list boxes:  the text's lines: first the heading row (cells by tab) unless NoHeading,
//                then one line per row (an empty line an empty row); columns=N;
//                rows=N adds N rows whose cells hold `cell` (empty by default); widths;
//                rowHeight; grid=2 thin lines both ways (gridH, gridV one way; none by default)
//   rectangles:  fill, border (colour RRGGBB), borderWidth; oval (round rectangle corners)
//   value        radio button / check box on (1), tab panel page; listIndex pop-up row
//   period, mode timers (mode 0 off, 1 single, 2 multiple)
//   backdrop     canvas picture, by name from the resource folder
//   PRTgrapher   line-chart setting
//   focusRing, autoDeactivate   recorded only; the platform draws these itself
// Every control also records its form text, page, parent and tab index as the dynamic
// properties "formText", "formPage", "formParent" and "formTabIndex", so the exact stored
// text ("&&" included) stays readable whatever the widget shows.

namespace form {
namespace {

QHash<QString, QString> parseExtra(const char* extra) {
    QHash<QString, QString> out;
    const QString s = QString::fromUtf8(extra ? extra : "");
    for (const QString& part : s.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq > 0)
            out.insert(part.left(eq).trimmed(), part.mid(eq + 1));
    }
    return out;
}

QColor hexColor(const QString& hex) {
    bool ok = false;
    const uint v = hex.toUInt(&ok, 16);
    return ok ? QColor::fromRgb((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF) : QColor();
}

// Labels show a doubled ampersand as one; buttons and group boxes do that themselves.
QString shownLabelText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == QLatin1Char('&') && i + 1 < text.size() && text[i + 1] == QLatin1Char('&'))
            ++i;
    }
    return out;
}

TextAlign labelAlign(int v) {
    switch (v) {
    case 1: return TextAlign::Center;
    case 2: return TextAlign::Right;
    default: return TextAlign::Left;
    }
}

TextAlign fieldAlign(int v) {
    switch (v) {
    case 1: return TextAlign::Left;
    case 2: return TextAlign::Center;
    case 3: return TextAlign::Right;
    default: return TextAlign::Default;
    }
}

void setupListBox(ListBox* lb, const form::Control& spec, const QHash<QString, QString>& x) {
    QStringList lines;
    if (spec.text && *spec.text)
        lines = QString::fromUtf8(spec.text).split(QLatin1Char('\n'));
    const bool heading = !(spec.flags & NoHeading);
    int columns = x.value("columns", "0").toInt();
    for (const QString& l : lines)
        columns = qMax(columns, int(l.split(QLatin1Char('\t')).size()));
    lb->SetColumnCount(qMax(1, columns));
    lb->SetHasHeading(heading);
    if (heading && !lines.isEmpty())
        lb->SetInitialValue(lines.takeFirst());
    if (x.contains("widths"))
        lb->SetColumnWidths(x.value("widths"));
    if (x.contains("rowHeight"))
        lb->SetDefaultRowHeight(x.value("rowHeight").toInt());
    const QString grid = x.value("grid", "0");
    lb->SetGridLines(x.value("gridH", grid) != "0", x.value("gridV", grid) != "0");
    lb->SetMultipleSelection(spec.flags & MultiSelect);
    lb->setVerticalScrollBarPolicy((spec.flags & ScrollV) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    lb->setHorizontalScrollBarPolicy((spec.flags & ScrollH) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // Each further line of the text is a row (an empty line an empty row); rows=N adds N
    // rows whose cells all hold `cell`.
    for (const QString& l : lines)
        lb->AddRow(l.isEmpty() ? QStringList{QString()} : l.split(QLatin1Char('\t')));
    const int rows = x.value("rows", "0").toInt();
    const QString cell = x.value("cell");
    for (int r = 0; r < rows; ++r)
        lb->AddRow(cell.isEmpty() ? QStringList{QString()} : QStringList(QVector<QString>(columns, cell)));
}

::Control* make(Window* w, const form::Control& spec, const QHash<QString, QString>& x) {
    const QString kind = QString::fromLatin1(spec.kind);
    const QString name = QString::fromLatin1(spec.name);
    const int idx = spec.index;
    if (kind == "TabPanel")
        return new TabPanel(w, name, QString::fromUtf8(spec.text).split(QLatin1Char('\n')), idx);
    if (kind == "ListBox") return new ListBox(w, name, idx);
    if (kind == "Canvas") return new Canvas(w, name, idx);
    if (kind == "ElasticCanvas") return new ElasticCanvas(w, name, idx);
    if (kind == "GraphCanvas") {
        return new GraphCanvas(w, name, idx);
    }
    if (kind == "Label") return new Label(w, name, idx);
    if (kind == "TextField") return new TextField(w, name, idx);
    if (kind == "TextArea") return new TextArea(w, name, idx);
    if (kind == "Separator") return new Separator(w, name, idx);
    if (kind == "Rectangle") return new Rectangle(w, name, idx);
    if (kind == "RoundRectangle") return new RoundRectangle(w, name, idx);
    if (kind == "PopupMenu") return new PopupMenu(w, name, idx);
    if (kind == "RadioButton") return new RadioButton(w, name, idx);
    if (kind == "CheckBox") return new CheckBox(w, name, idx);
    if (kind == "PushButton") return new PushButton(w, name, idx);
    if (kind == "BevelButton") return new BevelButton(w, name, idx);
    if (kind == "GroupBox") return new GroupBox(w, name, idx);
    if (kind == "Line") return new Line(w, name, idx);
    if (kind == "ProgressWheel") return new ProgressWheel(w, name, idx);
    if (kind == "HTMLViewer") return new HTMLViewer(w, name, idx);
    if (kind == "Timer") {
        const int mode = x.value("mode", "0").toInt();
        return new Timer(w, name, x.value("period", "1000").toInt(),
                         mode == 1 ? Timer::ModeSingle : mode == 2 ? Timer::ModeMultiple : Timer::ModeOff, idx);
    }
    if (kind == "HTTPSocket") return new HTTPSocket(w, name, idx);
    if (kind == "ContextualMenu") return new ContextualMenu(w, name, idx);
    if (kind == "ARBtoolbar") return new ARBtoolbar(w, name, idx);
    return nullptr;
}

} // namespace

QImage ResourcePicture(const QString& name) { return ResourcePictureNamed(name); }

::Control* Create(Window* w, const Control& spec) {
    const QHash<QString, QString> x = parseExtra(spec.extra);
    ::Control* c = make(w, spec, x);
    if (!c)
        qFatal("form: unknown control kind %s for %s", spec.kind, spec.name);

    const QString text = QString::fromUtf8(spec.text ? spec.text : "");
    if (QObject* o = c->object()) {
        o->setProperty("formText", text);
        o->setProperty("formPage", spec.page);
        o->setProperty("formParent", QString::fromLatin1(spec.parent ? spec.parent : ""));
        o->setProperty("formTabIndex", spec.tabIndex);
    }

    // Text size first, then the rest of the settings; events are bound by the caller.
    if (spec.textSize > 0)
        c->SetTextSize(spec.textSize);

    if (auto* line = dynamic_cast<Line*>(c))
        line->SetPoints(spec.left, spec.top, spec.width, spec.height);
    else if (c->HasRect())
        c->SetBounds(spec.left, spec.top, spec.width, spec.height);

    c->LockLeft = !(spec.flags & NoLockLeft);
    c->LockTop = !(spec.flags & NoLockTop);
    c->LockRight = spec.flags & LockRight;
    c->LockBottom = spec.flags & LockBottom;

    if (spec.flags & Bold)
        c->SetBold(true);
    if (spec.helpTag && *spec.helpTag)
        c->SetHelpTag(QString::fromUtf8(spec.helpTag));

    const QColor color = x.contains("color") ? hexColor(x.value("color")) : QColor();
    const int align = x.value("align", "0").toInt();

    if (auto* tp = dynamic_cast<TabPanel*>(c)) {
        tp->SetValue(x.value("value", "0").toInt());
    } else if (auto* lb = dynamic_cast<ListBox*>(c)) {
        setupListBox(lb, spec, x);
    } else if (auto* lab = dynamic_cast<Label*>(c)) {
        lab->SetText(shownLabelText(text));
        lab->SetAlignment(labelAlign(align));
        // The design places captions from their top edge; a figure set in a table row
        // taller than its text sits in the middle of its label ("valign=1"), clear of the
        // row's lines.
        const Qt::Alignment vertical = x.value("valign") == QLatin1String("1") ? Qt::AlignVCenter : Qt::AlignTop;
        lab->setAlignment((lab->alignment() & Qt::AlignHorizontal_Mask) | vertical);
        lab->setWordWrap(spec.flags & Multiline);
        if (color.isValid())
            lab->SetTextColor(color);
        if (spec.flags & Italic)
            lab->SetItalic(true);
        if (spec.flags & Underline)
            lab->SetUnderline(true);
        if (x.value("opaque") == "1" || x.contains("back")) {
            lab->setAutoFillBackground(true);
            if (x.contains("back")) {
                QPalette pal = lab->palette();
                pal.setColor(QPalette::Window, hexColor(x.value("back")));
                lab->setPalette(pal);
            }
        }
    } else if (auto* tf = dynamic_cast<TextField*>(c)) {
        // The mask holds typing to its places; text set by code (a stored or downloaded
        // ticker longer than the mask) stays whole.
        if (x.contains("mask"))
            tf->SetMask(x.value("mask"));
        tf->SetText(text);
        tf->SetAlignment(fieldAlign(align));
        if (x.value("noborder") == "1")
            tf->setFrame(false);
        if (x.contains("back")) {
            QPalette pal = tf->palette();
            pal.setColor(QPalette::Base, hexColor(x.value("back")));
            tf->setPalette(pal);
        }
        if (color.isValid())
            tf->SetTextColor(color);
        if (spec.flags & ReadOnly)
            tf->SetReadOnly(true);
    } else if (auto* ta = dynamic_cast<TextArea*>(c)) {
        ta->SetText(text);
        if (color.isValid())
            ta->SetTextColor(color);
        if (spec.flags & ReadOnly)
            ta->SetReadOnly(true);
        ta->setVerticalScrollBarPolicy((spec.flags & ScrollV) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        ta->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        ta->setTabChangesFocus(x.value("acceptTabs", "0") == "0");
    } else if (auto* pm = dynamic_cast<PopupMenu*>(c)) {
        if (!text.isEmpty())
            pm->AddRows(text.split(QLatin1Char('\n')));
        pm->setCurrentIndex(x.value("listIndex", x.value("value", "-1")).toInt());
    } else if (auto* rb = dynamic_cast<RadioButton*>(c)) {
        rb->SetCaption(text);
        rb->setAutoExclusive(false);   // members of one array act as a group (see below)
        rb->setChecked(x.value("value") == "1");
    } else if (auto* cb = dynamic_cast<CheckBox*>(c)) {
        cb->SetCaption(text);
        cb->setChecked(x.value("value") == "1");
    } else if (auto* pb = dynamic_cast<PushButton*>(c)) {
        pb->SetCaption(text);
        pb->setAutoDefault(false);
        pb->setDefault(spec.flags & DefaultButton);
    } else if (auto* bb = dynamic_cast<BevelButton*>(c)) {
        bb->SetCaption(text);
    } else if (auto* gb = dynamic_cast<GroupBox*>(c)) {
        gb->SetCaption(text);
    } else if (auto* r = dynamic_cast<Rectangle*>(c)) {
        if (x.contains("fill")) r->SetFillColor(hexColor(x.value("fill")));
        if (x.contains("borderWidth")) r->SetBorderWidth(x.value("borderWidth").toInt());
        if (x.contains("border")) {
            r->SetTopLeftColor(hexColor(x.value("border")));
            r->SetBottomRightColor(hexColor(x.value("border")));
        }
        if (x.contains("topLeft")) r->SetTopLeftColor(hexColor(x.value("topLeft")));
        if (x.contains("bottomRight")) r->SetBottomRightColor(hexColor(x.value("bottomRight")));
    } else if (auto* rr = dynamic_cast<RoundRectangle*>(c)) {
        if (x.contains("fill")) rr->SetFillColor(hexColor(x.value("fill")));
        if (x.contains("borderWidth")) rr->SetBorderWidth(x.value("borderWidth").toInt());
        if (x.contains("border")) rr->SetBorderColor(hexColor(x.value("border")));
        if (x.contains("oval")) rr->SetOval(x.value("oval").toInt(), x.value("oval").toInt());
    } else if (auto* sep = dynamic_cast<Separator*>(c)) {
        sep->setFrameShape(spec.width >= spec.height ? QFrame::HLine : QFrame::VLine);
        sep->setFrameShadow(QFrame::Sunken);
    } else if (auto* hv = dynamic_cast<HTMLViewer*>(c)) {
        if (!text.isEmpty())
            hv->LoadPage(text);
    }

    if (auto* cv = dynamic_cast<Canvas*>(c)) {
        if (x.contains("backdrop"))
            cv->SetBackdrop(ResourcePicture(x.value("backdrop")));
        cv->setFocusPolicy(Qt::NoFocus);
    }
    if (auto* gc = dynamic_cast<GraphCanvas*>(c); gc && x.contains("PRTgrapher"))
        gc->PRTgrapher = x.value("PRTgrapher") == "1";

    if (QWidget* wd = c->widget()) {
        if (x.value("nofocus") == "1")
            wd->setFocusPolicy(Qt::NoFocus);
        else if (x.value("tabstop") == "1")
            wd->setFocusPolicy(Qt::TabFocus);
        else if (spec.flags & NoTabStop)
            wd->setFocusPolicy(wd->focusPolicy() == Qt::NoFocus ? Qt::NoFocus : Qt::ClickFocus);
    }
    if (spec.flags & Disabled)
        c->SetEnabled(false);

    // Page and visibility last, so a hidden or off-page control never flashes up.
    if (spec.page > 0) {
        if (auto* panel = w->Find<TabPanel>(QStringLiteral("TabPanel1")))
            c->SetPage(panel, spec.page - 1);
    }
    if (spec.flags & Hidden)
        c->SetVisible(false);
    return c;
}

} // namespace form

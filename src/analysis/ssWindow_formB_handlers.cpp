// Handlers of the controls that the second half of the analysis window's form creates, and
// the binding of their events. Where a handler only hands over to a subsystem (printing,
// downloads, charts), it calls that subsystem's method of the window.

#include "analysis/ssWindow.h"
#include "analysis/FieldEntry.h"

#include "analysis/EntryKeys.h"
#include "analysis/GridWriteBack.h"
#include "analysis/SSGData.h"
#include "app/App.h"
#include "app/Menus.h"
#include "app/Resources.h"
#include "charts/GraphCanvas.h"
#include "evaluation/Section45.h"
#include "framework/Clock.h"
#include "framework/ContextualMenu.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/DropDownList.h"
#include "framework/Graphics.h"
#include "framework/ListBox.h"
#include "framework/Rectangle.h"
#include "framework/Timer.h"
#include "framework/Values.h"

#include <QCursor>
#include <QDate>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <cmath>

namespace {



// The pointer over the payout arrow and the 5-year yield line: a hand, the program's
// "click here" cursor.
void SetClickCursor(QWidget* w, bool on) {
    if (!w) return;
    if (on) w->setCursor(Qt::PointingHandCursor);
    else w->unsetCursor();
}

// Raises MouseMove and MouseExit of a list box from its viewport's mouse events, which the
// list box itself does not report.
class ListMouseFilter : public QObject {
public:
    ListMouseFilter(ListBox* list, std::function<void(int, int)> move, std::function<void()> exit)
        : QObject(list), m_list(list), m_move(std::move(move)), m_exit(std::move(exit)) {
        list->viewport()->setMouseTracking(true);
        list->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseMove && m_move) {
            const auto* me = static_cast<QMouseEvent*>(e);
            const QPoint p = m_list->viewport()->mapTo(m_list, me->position().toPoint());
            m_move(p.x(), p.y());
        } else if (e->type() == QEvent::Leave && m_exit) {
            m_exit();
        }
        return false;
    }

private:
    ListBox* m_list;
    std::function<void(int, int)> m_move;
    std::function<void()> m_exit;
};

// Shows a project picture on a canvas and records its name, which says what the canvas
// shows even where the picture files are missing.
void ShowPicture(Canvas* c, const char* name, const QImage& img) {
    if (!c) return;
    c->SetBackdrop(img);
    c->setProperty("picture", QString::fromLatin1(name));
}
#define SHOW(canvas, pic) ShowPicture(canvas, #pic, pic())

// A contextual click: the secondary button (delivered as a contextual-menu request), or
// Control held with the primary one.
bool ContextualClick = false;
bool IsContextualClick() {
    return ContextualClick || (QGuiApplication::mouseButtons() & Qt::RightButton)
        || (QGuiApplication::keyboardModifiers() & Qt::MetaModifier);
}


} // namespace

// ---------------------------------------------------------------------------------------
// Binding

void ssWindow::BindFormB() {
    // Company Data
    if (auto* c = pbFetchSSG()) c->Action = [this, c] { pbFetchSSG_Action(c); };
    if (auto* c = efDescription()) c->TextChange = [this, c] { efDescription_TextChange(c); };
    if (auto* c = pbFreeData()) c->Action = [this, c] { pbFreeData_Action(c); };
    if (auto* c = efSector()) c->TextChange = [this, c] { efSector_TextChange(c); };
    if (auto* c = efCommonIssued()) {
        c->TextChange = [this, c] { efCommonIssued_TextChange(c); };
        c->LostFocus = [this, c] { RefuseTyped(c); };
    }
    if (auto* c = RefreshDescrip()) c->MouseDown = [this, c](int x, int y) { return RefreshDescrip_MouseDown(c, x, y); };
    if (auto* c = efDividend()) {
        c->LostFocus = [this, c] { efDividend_LostFocus(c); };
        c->TextChange = [this, c] { efDividend_TextChange(c); };
        c->KeyDown = [this, c](const QString& k) { return efDividend_KeyDown(c, k); };
    }
    if (auto* c = efACEestimate()) {
        c->KeyDown = [this, c](const QString& k) { return efACEestimate_KeyDown(c, k); };
        c->LostFocus = [this, c] { efACEestimate_LostFocus(c); };
    }
    if (auto* c = efInsider()) {
        c->LostFocus = [this, c] { efInsider_LostFocus(c); };
        c->TextChange = [this, c] { efInsider_TextChange(c); };
    }
    if (auto* c = efInst()) {
        c->LostFocus = [this, c] { efInst_LostFocus(c); };
        c->TextChange = [this, c] { efInst_TextChange(c); };
    }
    if (auto* c = efBeta()) {
        c->TextChange = [this, c] { efBeta_TextChange(c); };
        // A word is no beta: emptied with its line, as a window opened on the study shows it.
        c->LostFocus = [this, c] {
            if (!RefuseTyped(c)) entry::ClearWithoutFigure(c);
        };
    }
    if (auto* c = efSIC()) c->TextChange = [this, c] { efSIC_TextChange(c); };
    if (auto* c = cPriceChart()) {
        c->Paint = [this, c](Graphics& g) { cPriceChart_Paint(c, g); };
        c->MouseMove = [this, c](int x, int y) { cPriceChart_MouseMove(c, x, y); };
        c->MouseExit = [this, c] { cPriceChart_MouseExit(c); };
    }
    if (auto* c = efDiluted()) {
        c->TextChange = [this, c] { efDiluted_TextChange(c); };
        c->LostFocus = [this, c] { RefuseTyped(c); };
    }
    if (auto* c = efNotes()) {
        c->KeyDown = [this, c](const QString& k) { return efNotes_KeyDown(c, k); };
        c->TextChange = [this, c] { efNotes_TextChange(c); };
    }
    if (auto* c = Matchlist()) {
        c->CellClick = [this, c](int r, int col, int x, int y) { return Matchlist_CellClick(c, r, col, x, y); };
        c->KeyDown = [this, c](const QString& k) { return Matchlist_KeyDown(c, k); };
        c->CellBackgroundPaint = [this, c](Graphics& g, int r, int col) { return Matchlist_CellBackgroundPaint(c, g, r, col); };
        new ListMouseFilter(c, [this, c](int x, int y) { Matchlist_MouseMove(c, x, y); },
                            [this, c] { Matchlist_MouseExit(c); });
        // It drops down from the ticker over the price fields: the keys stay in the ticker,
        // and a click meant for one of the fields hides it and gets there.
        if (TextField* ticker = efTickerSymbol()) new DropDownList(ticker, c);
    }
    // The small grey hints go under captions whose boxes reach into theirs; drawn from the
    // top of their boxes they would run across those captions, centred they read below them.
    for (Label* hint : {StaticText88(), StaticText94()})
        if (hint) hint->setAlignment((hint->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    if (auto* c = efSourceDate()) {
        c->KeyDown = [this, c](const QString& k) { return efSourceDate_KeyDown(c, k); };
        c->LostFocus = [this, c] { efSourceDate_LostFocus(c); };
        c->TextChange = [this, c] { efSourceDate_TextChange(c); };
    }

    // Graph
    auto bindScale = [](Canvas* c, auto down, auto up) {
        if (!c) return;
        c->MouseDown = [c, down](int x, int y) { return down(c, x, y); };
        c->MouseUp = [c, up](int x, int y) { up(c, x, y); };
    };
    bindScale(GraphPlus(), [this](Canvas* c, int x, int y) { return GraphPlus_MouseDown(c, x, y); },
              [this](Canvas* c, int x, int y) { GraphPlus_MouseUp(c, x, y); });
    bindScale(GraphMinus(), [this](Canvas* c, int x, int y) { return GraphMinus_MouseDown(c, x, y); },
              [this](Canvas* c, int x, int y) { GraphMinus_MouseUp(c, x, y); });
    bindScale(SalesPlus(), [this](Canvas* c, int x, int y) { return SalesPlus_MouseDown(c, x, y); },
              [this](Canvas* c, int x, int y) { SalesPlus_MouseUp(c, x, y); });
    bindScale(SalesMinus(), [this](Canvas* c, int x, int y) { return SalesMinus_MouseDown(c, x, y); },
              [this](Canvas* c, int x, int y) { SalesMinus_MouseUp(c, x, y); });
    bindScale(PretaxPlus(), [this](Canvas* c, int x, int y) { return PretaxPlus_MouseDown(c, x, y); },
              [this](Canvas* c, int x, int y) { PretaxPlus_MouseUp(c, x, y); });
    bindScale(PretaxMinus(), [this](Canvas* c, int x, int y) { return PretaxMinus_MouseDown(c, x, y); },
              [this](Canvas* c, int x, int y) { PretaxMinus_MouseUp(c, x, y); });
    bindScale(CashPlus(), [this](Canvas* c, int x, int y) { return CashPlus_MouseDown(c, x, y); },
              [this](Canvas* c, int x, int y) { CashPlus_MouseUp(c, x, y); });
    bindScale(CashMinus(), [this](Canvas* c, int x, int y) { return CashMinus_MouseDown(c, x, y); },
              [this](Canvas* c, int x, int y) { CashMinus_MouseUp(c, x, y); });
    for (int i = 0; i <= 3; ++i)
        if (auto* rb = rbprojection(i)) {
            rb->Action = [this, rb] { rbprojection_Action(rb); };
            // The captions are sized for a tight indicator gap; "Last 4 QTR EPS" is clipped
            // with the style's wider one.
            rb->setStyleSheet(QStringLiteral("QRadioButton { spacing: 2px; }"));
        }
    if (auto* c = StaticText2()) {
        c->MouseDown = [this, c](int x, int y) { return StaticText2_MouseDown(c, x, y); };
        c->KeyDown = [this, c](const QString& key) { return StaticText2_KeyDown(c, key); };
    }
    if (auto* c = stSusGrowth()) c->MouseDown = [this, c](int x, int y) { return stSusGrowth_MouseDown(c, x, y); };
    // The scale buttons and the projection choices lie inside the group boxes' frames; the
    // frames are drawn only and must not take the clicks meant for what lies under them.
    for (GroupBox* g : {GroupBox1(), GroupBox4(), GroupBox5()})
        if (g) g->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Analysis
    if (auto* c = efAvePayout()) c->KeyDown = [this, c](const QString& k) { return efAvePayout_KeyDown(c, k); };
    if (auto* c = closewidgetcanvas()) {
        c->MouseDown = [this, c](int x, int y) { return closewidgetcanvas_MouseDown(c, x, y); };
        c->MouseEnter = [this, c] { closewidgetcanvas_MouseEnter(c); };
        c->MouseExit = [this, c] { closewidgetcanvas_MouseExit(c); };
        c->MouseUp = [this, c](int x, int y) { closewidgetcanvas_MouseUp(c, x, y); };
    }
    if (auto* c = bt5yrYield()) {
        c->MouseDown = [this, c](int x, int y) { return bt5yrYield_MouseDown(c, x, y); };
        c->MouseEnter = [this, c] { bt5yrYield_MouseEnter(c); };
        c->MouseExit = [this, c] { bt5yrYield_MouseExit(c); };
        c->MouseUp = [this, c](int x, int y) { bt5yrYield_MouseUp(c, x, y); };
    }

    // Performance and Data Graphs
    // A secondary-button click reaches a canvas as its contextual-menu request rather than as
    // a press; it is the same contextual click for the chart's MouseDown.
    auto bindChart = [](GraphCanvas* g, auto paint, auto value, auto xvalue, auto down) {
        if (!g) return;
        g->Paint = [g, paint](Graphics& gr) { paint(g, gr); };
        g->FormatValue = [value](GraphCanvas& c, double v, bool f) { return value(&c, v, f); };
        g->FormatXvalue = [xvalue](GraphCanvas& c, double v, bool f) { return xvalue(&c, v, f); };
        g->MouseDown = [g, down](int x, int y) { return down(g, x, y); };
        g->ContextMenu = [g, down](int x, int y) {
            ContextualClick = true;
            down(g, x, y);
            ContextualClick = false;
        };
    };
    bindChart(GraphCanvas1(), [this](GraphCanvas* c, Graphics& g) { GraphCanvas1_Paint(c, g); },
              [this](GraphCanvas* c, double v, bool f) { return GraphCanvas1_FormatValue(c, v, f); },
              [this](GraphCanvas* c, double v, bool f) { return GraphCanvas1_FormatXvalue(c, v, f); },
              [this](GraphCanvas* c, int x, int y) { return GraphCanvas1_MouseDown(c, x, y); });
    bindChart(GraphCanvasprt2(), [this](GraphCanvas* c, Graphics& g) { GraphCanvasprt2_Paint(c, g); },
              [this](GraphCanvas* c, double v, bool f) { return GraphCanvasprt2_FormatValue(c, v, f); },
              [this](GraphCanvas* c, double v, bool f) { return GraphCanvasprt2_FormatXvalue(c, v, f); },
              [this](GraphCanvas* c, int x, int y) { return GraphCanvasprt2_MouseDown(c, x, y); });
    bindChart(GraphCanvasprt1(), [this](GraphCanvas* c, Graphics& g) { GraphCanvasprt1_Paint(c, g); },
              [this](GraphCanvas* c, double v, bool f) { return GraphCanvasprt1_FormatValue(c, v, f); },
              [this](GraphCanvas* c, double v, bool f) { return GraphCanvasprt1_FormatXvalue(c, v, f); },
              [this](GraphCanvas* c, int x, int y) { return GraphCanvasprt1_MouseDown(c, x, y); });
    if (auto* c = series()) {
        c->CellTextPaint = [this, c](Graphics& g, int r, int col, int x, int y) { return series_CellTextPaint(c, g, r, col, x, y); };
        c->CellAction = [this, c](int r, int col) { series_CellAction(c, r, col); };
        c->DoubleClick = [this, c] { series_DoubleClick(c); };
        c->CellClick = [this, c](int r, int col, int x, int y) { return series_CellClick(c, r, col, x, y); };
        c->Change = [this, c] { series_Change(c); };
    }
    if (auto* c = GraphInfo()) c->Paint = [this, c](Graphics& g) { GraphInfo_Paint(c, g); };
    if (auto* c = ChartListbox()) {
        c->CellClick = [this, c](int r, int col, int x, int y) { return ChartListbox_CellClick(c, r, col, x, y); };
        c->Change = [this, c] { ChartListbox_Change(c); };
    }

    // Reports
    if (auto* c = bbPrintReports()) c->Action = [this, c] { bbPrintReports_Action(c); };
    if (auto* c = Canvas1()) c->MouseDown = [this, c](int x, int y) { return Canvas1_MouseDown(c, x, y); };
    if (auto* c = BevelButton2()) c->Action = [this, c] { BevelButton2_Action(c); };
    if (auto* c = Canvas2()) c->MouseDown = [this, c](int x, int y) { return Canvas2_MouseDown(c, x, y); };
    if (auto* c = BevelButton3()) c->Action = [this, c] { BevelButton3_Action(c); };
    if (auto* c = Canvas3()) c->MouseDown = [this, c](int x, int y) { return Canvas3_MouseDown(c, x, y); };
    if (auto* c = Canvas4()) c->MouseDown = [this, c](int x, int y) { return Canvas4_MouseDown(c, x, y); };
    if (auto* c = BevelButton4()) c->Action = [this, c] { BevelButton4_Action(c); };
    if (auto* c = Canvas5()) c->MouseDown = [this, c](int x, int y) { return Canvas5_MouseDown(c, x, y); };
    if (auto* c = BevelButton5()) c->Action = [this, c] { BevelButton5_Action(c); };
    if (auto* c = Canvas6()) c->MouseDown = [this, c](int x, int y) { return Canvas6_MouseDown(c, x, y); };
    // Tab goes down the reports' Print buttons as they stand on the page, the Stock Summary
    // Report's at the top first.
    {
        QWidget* order[] = {BevelButton5(), bbPrintReports(), BevelButton2(), BevelButton3(), BevelButton4()};
        for (size_t i = 1; i < std::size(order); ++i)
            if (order[i - 1] && order[i]) QWidget::setTabOrder(order[i - 1], order[i]);
    }

    // Position and Extended Data
    if (auto* c = lbPRTdata()) {
        c->CellAction = [this, c](int r, int col) { lbPRTdata_CellAction(c, r, col); };
        c->HeaderPressed = [this, c](int col) { return lbPRTdata_SortColumn(c, col); };
        c->CellKeyDown = [this, c](int r, int col, const QString& k) { return lbPRTdata_CellKeyDown(c, r, col, k); };
        c->CellBackgroundPaint = [this, c](Graphics& g, int r, int col) { return lbPRTdata_CellBackgroundPaint(c, g, r, col); };
    }
    if (auto* c = BevelButton1()) c->Action = [this, c] { BevelButton1_Action(c); };
    // The note under the quarterly grid is laid over the "Add Quarter" button; it must let
    // the button's clicks through.
    if (auto* c = StaticText72()) c->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (auto* c = lbExtended()) {
        c->CellBackgroundPaint = [this, c](Graphics& g, int r, int col) { return lbExtended_CellBackgroundPaint(c, g, r, col); };
        c->HeaderPressed = [this, c](int col) { return lbExtended_SortColumn(c, col); };
        c->CellKeyDown = [this, c](int r, int col, const QString& k) { return lbExtended_CellKeyDown(c, r, col, k); };
        c->CellAction = [this, c](int r, int col) { lbExtended_CellAction(c, r, col); };
    }
    if (auto* c = lbPosition()) {
        c->CellBackgroundPaint = [this, c](Graphics& g, int r, int col) { return lbPosition_CellBackgroundPaint(c, g, r, col); };
        c->CellTextPaint = [this, c](Graphics& g, int r, int col, int x, int y) { return lbPosition_CellTextPaint(c, g, r, col, x, y); };
        c->HeaderPressed = [this, c](int col) { return lbPosition_SortColumn(c, col); };
        c->CellAction = [this, c](int r, int col) { lbPosition_CellAction(c, r, col); };
    }
    if (auto* c = lbmonthly()) {
        c->HeaderPressed = [this, c](int col) { return lbmonthly_SortColumn(c, col); };
        c->CellBackgroundPaint = [this, c](Graphics& g, int r, int col) { return lbmonthly_CellBackgroundPaint(c, g, r, col); };
        c->CellAction = [this, c](int r, int col) { lbmonthly_CellAction(c, r, col); };
    }
}

// The Open events of the second half's controls, in form order.
void ssWindow::OpenControlsB() {
    if (auto* c = lbPRTdata()) lbPRTdata_Open(c);
    if (auto* c = pbFetchSSG()) pbFetchSSG_Open(c);
    if (auto* c = pbFreeData()) pbFreeData_Open(c);
    if (auto* c = efSector()) efSector_Open(c);
    if (auto* c = stDate()) stDate_Open(c);
    if (auto* c = lbExtended()) lbExtended_Open(c);
    if (auto* c = lbPosition()) lbPosition_Open(c);
    if (auto* c = lbmonthly()) lbmonthly_Open(c);
    if (auto* c = stSusGrowth()) stSusGrowth_Open(c);
    if (auto* c = Matchlist()) Matchlist_Open(c);
}

// ---------------------------------------------------------------------------------------
// Company Data

void ssWindow::pbFetchSSG_Open(PushButton*) {}
void ssWindow::pbFreeData_Open(PushButton*) {}

// pbFetchSSG_Action and pbFreeData_Action send the window's downloads: ssWindow_online.cpp.

void ssWindow::stDate_Open(Label* sender) { sender->SetText(DateMMDDYYYY(Today())); }

void ssWindow::efSector_Open(TextField* sender) { sender->SetText(ssg::Line(ssgdata, 401)); }

void ssWindow::efSector_TextChange(TextField* sender) {
    ssg::SetLine(ssgdata, 401, sender->Text());
    TextHasChanged = true;
    ChangeTitle();
}

void ssWindow::efDescription_TextChange(TextArea*) {
    TextHasChanged = true;
    ChangeTitle();
}

// Only a change of the text the user makes is an edit: moving the caret through the notes
// is reading them, and the notes the library hands over when it opens the study are none.
bool ssWindow::efNotes_KeyDown(TextArea*, const QString&) { return false; }

void ssWindow::efNotes_TextChange(TextArea* sender) {
    if (!sender->hasFocus()) return;
    TextHasChanged = true;
    ChangeTitle();
}

void ssWindow::efCommonIssued_TextChange(TextField* sender) {
    ssg::SetLine(ssgdata, 98, sender->Text());
    TextHasChanged = true;
}

void ssWindow::efDiluted_TextChange(TextField* sender) {
    ssg::SetLine(ssgdata, 103, sender->Text());
    TextHasChanged = true;
}

// No one owns a negative share of the stock, nor one a reader would take for another figure.
void ssWindow::efInsider_LostFocus(TextField* sender) { RefuseTyped(sender); }

void ssWindow::efInsider_TextChange(TextField* sender) {
    ssg::SetLine(ssgdata, 226, sender->Text());
    TextHasChanged = true;
}

void ssWindow::efInst_TextChange(TextField* sender) {
    // Shown in millions of shares with one decimal, stored in thousands. The field showing
    // the stored holdings (as the loader fills it) is no edit: writing the rounded figure
    // back would change the document on every load. A field emptied, or holding no figure
    // yet, is no holding of 0: the line is emptied (leaving the field refuses all but a figure).
    const QString stored = ssg::Line(ssgdata, 227);
    if (sender->Text() == entry::HoldingsFieldText(stored)) return;
    const std::optional<double> typed = TypedFigure(sender->Text());
    const QString line = typed ? Format(*typed * 1000, QStringLiteral("0.000")) : QString();
    if (line == stored) return;
    ssg::SetLine(ssgdata, 227, line);
    TextHasChanged = true;
}

// Blanks left in the field are emptied, as in the other amount fields: its line is already.
void ssWindow::efInst_LostFocus(TextField* sender) {
    if (!RefuseTyped(sender)) entry::ClearWithoutFigure(sender);
}

void ssWindow::efBeta_TextChange(TextField* sender) {
    // The loader shows beta rounded to two decimals (an empty one empty); that display is
    // not an edit.
    if (gridwb::CellShowsLine(sender->Text(), ssg::Line(ssgdata, 286), {QStringLiteral("-0.00")})) return;
    ssg::SetLine(ssgdata, 286, sender->Text());
    TextHasChanged = true;
}

void ssWindow::efSIC_TextChange(TextField* sender) {
    ssg::SetLine(ssgdata, 279, sender->Text());
    TextHasChanged = true;
}

// Keys that change the text reach the change handler; Tab and the arrows are no edit.
bool ssWindow::efSourceDate_KeyDown(TextField*, const QString&) { return false; }

void ssWindow::efSourceDate_LostFocus(TextField* sender) {
    if (entry::Unchanged(sender, false)) return;
    sender->SetText(SlashedDate(sender->Text()));
}

void ssWindow::efSourceDate_TextChange(TextField* sender) {
    ssg::SetLine(ssgdata, 240, sender->Text());
    TextHasChanged = true;
}

bool ssWindow::efDividend_KeyDown(TextField* sender, const QString& key) {
    if (IsReturnKey(key)) efDividend_LostFocus(sender);
    return false;
}

void ssWindow::efDividend_LostFocus(TextField* sender) {
    if (EmptyOrBlank(sender->Text()) || RefuseTyped(sender)) return;
    // Blanks are no dividend of .000: the field and its line are emptied.
    if (entry::ClearWithoutFigure(sender)) {
        entry::Restart(sender);
        return;
    }
    if (entry::Unchanged(sender)) return;
    const QString t = Format(Val(sender->Text()), QStringLiteral("#.000"));
    sender->SetText(t);
    ssg::SetLine(ssgdata, 93, t);
    entry::Restart(sender);
}

// The commit of the analysts' growth estimate, shared by Return and leaving the field.
static bool CommitACE(ssWindow* w, TextField* f) {
    if (w->RefuseTyped(f)) return false;
    const auto c = evaluation::CommitACEestimate(f->Text());
    if (!c) {
        // Blanks are no estimate of 0: the field shows what it held before.
        if (!EmptyOrBlank(f->Text())) entry::Revert(f);
        return false;
    }
    f->SetText(c->field);
    ssg::SetLine(w->ssgdata, 229, c->line229);
    if (auto* l = w->stACEestimate()) l->SetText(c->label);
    w->TextHasChanged = true;
    w->ChangeTitle();
    return true;
}

bool ssWindow::efACEestimate_KeyDown(TextField* sender, const QString& key) {
    if (IsReturnKey(key) && !entry::Unchanged(sender) && CommitACE(this, sender)) {
        SSGdataToCompany();
        entry::Restart(sender);
    }
    return false;
}

void ssWindow::efACEestimate_LostFocus(TextField* sender) {
    if (!entry::Unchanged(sender)) CommitACE(this, sender);
}

bool ssWindow::RefreshDescrip_MouseDown(Canvas* sender, int, int) {
    if (auto* w = progresswheel3()) w->SetVisible(true);
    sender->SetVisible(false);
    if (auto* t = GetDescription()) t->SetMode(Timer::ModeSingle);
    if (auto* t = TimerProgressWheel()) t->SetMode(Timer::ModeSingle);
    return false;
}

void ssWindow::cPriceChart_Paint(Canvas*, Graphics& g) {
    g.SetForeColor(0x000000u);
    g.DrawRect(0, 0, g.Width(), g.Height());
}

void ssWindow::cPriceChart_MouseMove(Canvas* sender, int x, int y) {
    ElasticCanvas* hover = cPriceCharthover();
    if (!hover) return;
    // Half the mouse's movement, the fraction dropped.
    const double left = sender->Left() - hover->Width() + 20 + x / 2.0;
    const double top = sender->Top() - hover->Height() + 70 + y / 2.0;
    hover->SetLeft(int(std::floor(left)));
    hover->SetTop(int(std::floor(top)));
    hover->SetVisible(true);
}

void ssWindow::cPriceChart_MouseExit(Canvas*) {
    if (auto* hover = cPriceCharthover()) hover->SetVisible(false);
}

// The ticker look-up list.
void ssWindow::Matchlist_Open(ListBox* sender) { sender->SetSortedColumn(0); }

bool ssWindow::Matchlist_CellBackgroundPaint(ListBox*, Graphics& g, int, int) {
    g.SetForeColor(0xEDF3FEu);
    g.FillRect(0, 0, g.Width(), g.Height());
    return false;
}

void ssWindow::Matchlist_MouseMove(ListBox* sender, int x, int y) {
    for (int r = 0; r < sender->ListCount(); ++r) sender->SetSelected(r, false);
    const int row = sender->RowFromXY(x, y);
    if (row >= 0) sender->SetSelected(row, true);
}

void ssWindow::Matchlist_MouseExit(ListBox* sender) {
    for (int r = 0; r < sender->ListCount(); ++r) sender->SetSelected(r, false);
}

// ---------------------------------------------------------------------------------------
// Graph: scale buttons. Each press steps one setting within its range and shows the
// pressed picture (and the partner's normal one); each release shows the ghost picture at
// the end of the range, the normal one otherwise, and redraws the graph.

void ssWindow::RedrawAfterScale() {
    GraphData();
    if (auto* c = plotCanv()) RefreshCanv(0, 0, c->Width(), c->Height());
}

bool ssWindow::GraphPlus_MouseDown(Canvas* sender, int, int) {
    // At the bound a press changes nothing, not even the pictures.
    if (ExtraCycles > 2) return true;
    SHOW(sender, plus_on);
    if (auto* p = GraphMinus()) SHOW(p, minus_off);
    ExtraCycles += 1;
    return true;
}
void ssWindow::GraphPlus_MouseUp(Canvas* sender, int, int) {
    if (ExtraCycles == 3) SHOW(sender, plus_ghost);
    else SHOW(sender, plus_off);
    RedrawAfterScale();
}
bool ssWindow::GraphMinus_MouseDown(Canvas* sender, int, int) {
    if (ExtraCycles < -2) return true;
    SHOW(sender, minus_on);
    if (auto* p = GraphPlus()) SHOW(p, plus_off);
    ExtraCycles -= 1;
    return true;
}
void ssWindow::GraphMinus_MouseUp(Canvas* sender, int, int) {
    if (ExtraCycles == -3) SHOW(sender, minus_ghost);
    else SHOW(sender, minus_off);
    RedrawAfterScale();
}

bool ssWindow::SalesPlus_MouseDown(Canvas* sender, int, int) {
    SHOW(sender, plus_on);
    if (auto* p = SalesMinus()) SHOW(p, minus_off);
    sScaleFactor = (sScaleFactor == 1000) ? 100 : 10;
    return true;
}
void ssWindow::SalesPlus_MouseUp(Canvas* sender, int, int) {
    if (sScaleFactor == 10) SHOW(sender, plus_ghost);
    else SHOW(sender, plus_off);
    RedrawAfterScale();
}
bool ssWindow::SalesMinus_MouseDown(Canvas* sender, int, int) {
    SHOW(sender, minus_on);
    if (auto* p = SalesPlus()) SHOW(p, plus_off);
    sScaleFactor = (sScaleFactor == 10) ? 100 : 1000;
    return true;
}
void ssWindow::SalesMinus_MouseUp(Canvas* sender, int, int) {
    if (sScaleFactor == 1000) SHOW(sender, minus_ghost);
    else SHOW(sender, minus_off);
    RedrawAfterScale();
}

bool ssWindow::PretaxPlus_MouseDown(Canvas* sender, int, int) {
    SHOW(sender, plus_on);
    if (auto* p = PretaxMinus()) SHOW(p, minus_off);
    if (pScaleFactor >= 10) pScaleFactor /= 10;
    return true;
}
void ssWindow::PretaxPlus_MouseUp(Canvas* sender, int, int) {
    if (pScaleFactor == 1) SHOW(sender, plus_ghost);
    else SHOW(sender, plus_off);
    RedrawAfterScale();
}
bool ssWindow::PretaxMinus_MouseDown(Canvas* sender, int, int) {
    SHOW(sender, minus_on);
    if (auto* p = PretaxPlus()) SHOW(p, plus_off);
    if (pScaleFactor <= 100) pScaleFactor *= 10;
    return true;
}
void ssWindow::PretaxMinus_MouseUp(Canvas* sender, int, int) {
    if (pScaleFactor == 1000) SHOW(sender, minus_ghost);
    else SHOW(sender, minus_off);
    RedrawAfterScale();
}

bool ssWindow::CashPlus_MouseDown(Canvas* sender, int, int) {
    SHOW(sender, plus_on);
    if (auto* p = CashMinus()) SHOW(p, minus_off);
    if (cScaleFactor <= 10) cScaleFactor *= 10;
    return true;
}
void ssWindow::CashPlus_MouseUp(Canvas* sender, int, int) {
    if (cScaleFactor == 100) SHOW(sender, plus_ghost);
    else SHOW(sender, plus_off);
    if (auto* p = CashMinus()) SHOW(p, minus_off);
    RedrawAfterScale();
}
bool ssWindow::CashMinus_MouseDown(Canvas* sender, int, int) {
    SHOW(sender, minus_on);
    if (auto* p = CashPlus()) SHOW(p, plus_off);
    if (cScaleFactor >= 10) cScaleFactor /= 10;
    return true;
}
void ssWindow::CashMinus_MouseUp(Canvas* sender, int, int) {
    if (cScaleFactor == 1) SHOW(sender, minus_ghost);
    else SHOW(sender, minus_off);
    RedrawAfterScale();
}

// The projection basis chosen by a click; the graph code applies it (menus, recomputation,
// redraw, and the fall-back to the last fiscal year without quarters to plot).
void ssWindow::rbprojection_Action(RadioButton* sender) { ApplyProjectionChoice(sender->Index()); }

bool ssWindow::StaticText2_MouseDown(Label*, int, int) {
    OpenPreferredScreen();
    return false;
}

// Reached by Tab, the procedure opens by Return or Space as a button would.
bool ssWindow::StaticText2_KeyDown(Label*, const QString& key) {
    if (!IsReturnKey(key) && key != QLatin1String(" ")) return false;
    OpenPreferredScreen();
    return true;
}

void ssWindow::stSusGrowth_Open(Label* sender) {
    sender->SetText(QStringLiteral("ROE=") + (lbSection2() ? lbSection2()->Cell(1, 9) : QString()));
}

bool ssWindow::stSusGrowth_MouseDown(Label* sender, int, int) {
    stSusGrowth_Open(sender);
    return false;
}

// ---------------------------------------------------------------------------------------
// Analysis: the average-payout pop-over

void ssWindow::OpenPayoutPopover() {
    if (auto* f = efAvePayout()) f->SetVisible(true);
    if (auto* l = stAvePayoutLabel()) l->SetVisible(true);
    if (auto* r = rectAvePayout()) r->SetVisible(true);
    if (auto* c = closewidgetcanvas()) c->SetVisible(true);
    if (auto* f = efAvePayout()) {
        f->SetFocus();
        f->SelectAll();
    }
}

bool ssWindow::bt5yrYield_MouseDown(Canvas* sender, int, int) {
    OpenPayoutPopover();
    SHOW(sender, OrangeArrow_pressed);
    return true;
}
void ssWindow::bt5yrYield_MouseUp(Canvas* sender, int, int) { SHOW(sender, OrangeArrow); }
void ssWindow::bt5yrYield_MouseEnter(Canvas*) { SetClickCursor(Content(), true); }
void ssWindow::bt5yrYield_MouseExit(Canvas*) { SetClickCursor(Content(), false); }

bool ssWindow::closewidgetcanvas_MouseDown(Canvas* sender, int, int) {
    SHOW(sender, closewidget_clicked);
    return true;
}
void ssWindow::closewidgetcanvas_MouseEnter(Canvas* sender) { SHOW(sender, closewidget_hover); }
void ssWindow::closewidgetcanvas_MouseExit(Canvas* sender) { SHOW(sender, closewidget); }
void ssWindow::closewidgetcanvas_MouseUp(Canvas* sender, int, int) {
    if (auto* f = efAvePayout()) f->SetVisible(false);
    if (auto* l = stAvePayoutLabel()) l->SetVisible(false);
    if (auto* r = rectAvePayout()) r->SetVisible(false);
    sender->SetVisible(false);
}

bool ssWindow::efAvePayout_KeyDown(TextField* sender, const QString& key) {
    if (IsReturnKey(key) || key == QLatin1String("\t")) CommitAvePayout(sender);
    return false;
}

// ---------------------------------------------------------------------------------------
// Performance and Data Graphs

void ssWindow::GraphCanvas1_Paint(GraphCanvas*, Graphics& g) { g.DrawRect(0, 0, g.Width(), g.Height()); }
void ssWindow::GraphCanvasprt1_Paint(GraphCanvas*, Graphics& g) { g.DrawRect(0, 0, g.Width(), g.Height()); }
void ssWindow::GraphCanvasprt2_Paint(GraphCanvas*, Graphics& g) { g.DrawRect(0, 0, g.Width(), g.Height()); }

QString ssWindow::GraphCanvas1_FormatValue(GraphCanvas*, double value, bool) { return Format(value, QStringLiteral("-#.0#")); }
QString ssWindow::GraphCanvasprt1_FormatValue(GraphCanvas*, double value, bool) { return Format(value, QStringLiteral("-#.0#")); }
QString ssWindow::GraphCanvasprt2_FormatValue(GraphCanvas*, double value, bool) { return Format(value, QStringLiteral("-#.0#")); }
QString ssWindow::GraphCanvas1_FormatXvalue(GraphCanvas*, double value, bool) { return Format(value, QStringLiteral("#")); }
QString ssWindow::GraphCanvasprt1_FormatXvalue(GraphCanvas*, double value, bool) { return Format(value, QStringLiteral("#")); }
QString ssWindow::GraphCanvasprt2_FormatXvalue(GraphCanvas*, double value, bool) { return Format(value, QStringLiteral("#")); }

bool ssWindow::GraphCanvas1_MouseDown(GraphCanvas*, int, int) {
    if (!IsContextualClick()) return false;
    if (auto* m = ContextualMenu3()) m->Popup();
    return true;
}
bool ssWindow::GraphCanvasprt1_MouseDown(GraphCanvas*, int, int) {
    if (!IsContextualClick()) return false;
    if (auto* m = ContextualMenu1()) m->Popup();
    return true;
}
bool ssWindow::GraphCanvasprt2_MouseDown(GraphCanvas*, int, int) {
    if (!IsContextualClick()) return false;
    if (auto* m = ContextualMenu2()) m->Popup();
    return true;
}

bool ssWindow::ChartListbox_CellClick(ListBox*, int row, int, int, int) {
    BuildDataGraphChart(row);
    return false;
}
// The graph highlighted by the keys is the one shown, as a click's is.
void ssWindow::ChartListbox_Change(ListBox* sender) {
    const int row = sender->ListIndex();
    if (row >= 0 && row + 1 != Chartselected) BuildDataGraphChart(row);
}

// The series list of the data graphs: its rows carry the chart's series, which the
// data-graph code owns; until it fills the list there is nothing to act on.
bool ssWindow::series_CellTextPaint(ListBox* sender, Graphics& g, int row, int column, int, int) {
    PaintSeriesSwatch(sender, g, row, column);
    return false;
}
void ssWindow::series_CellAction(ListBox* sender, int row, int column) { SeriesCaptionEdited(sender, row, column); }
void ssWindow::series_DoubleClick(ListBox* sender) {
    const int row = sender->ListIndex();
    if (row < 0) return;
    sender->SetCellType(row, 0, ListBox::TypeEditable);
    sender->EditCell(row, 0);
}
bool ssWindow::series_CellClick(ListBox* sender, int row, int column, int, int) {
    if (column == 0) LastName = sender->Cell(row, 0);
    else if (column == 1) RecolourSeries(sender, row);
    return false;
}
void ssWindow::series_Change(ListBox*) {}

void ssWindow::GraphInfo_Paint(Canvas*, Graphics& g) { PaintGraphInfo(g); }

// ---------------------------------------------------------------------------------------
// Reports

void ssWindow::bbPrintReports_Action(BevelButton*) { Printing(); }
bool ssWindow::Canvas1_MouseDown(Canvas*, int, int) {
    Printing();
    return false;
}

void ssWindow::BevelButton2_Action(BevelButton*) { PrintBackPage(); }
bool ssWindow::Canvas2_MouseDown(Canvas*, int, int) {
    PrintBackPage();
    return false;
}
void ssWindow::BevelButton3_Action(BevelButton*) { Print2Pages(); }
bool ssWindow::Canvas3_MouseDown(Canvas*, int, int) {
    Print2Pages();
    return false;
}
bool ssWindow::Canvas4_MouseDown(Canvas*, int, int) {
    Print2Pages();
    return false;
}
void ssWindow::BevelButton4_Action(BevelButton*) { PrintPerformanceReport(); }
bool ssWindow::Canvas5_MouseDown(Canvas*, int, int) {
    PrintPerformanceReport();
    return false;
}
void ssWindow::BevelButton5_Action(BevelButton*) { PrintCompanyData(); }
bool ssWindow::Canvas6_MouseDown(Canvas*, int, int) {
    PrintCompanyData();
    return false;
}

// ---------------------------------------------------------------------------------------
// Position and Extended Data grids

void ssWindow::lbPRTdata_Open(ListBox* sender) {
    sender->SetDefaultRowHeight(sender->Height() / 21);
    entry::DeclareColumns(sender, kWindowClass);
    for (int c = 0; c <= 3; ++c) sender->SetColumnAlignment(c, 3);
}

bool ssWindow::lbPRTdata_SortColumn(ListBox* sender, int) {
    sender->SetSortedColumn(-1);
    return true;
}

// The editor moves over the figures only: the periods' labels take no typing.
bool ssWindow::lbPRTdata_CellKeyDown(ListBox* sender, int row, int column, const QString& key) {
    return MoveCellEditor(sender, row, column, key, sender->ListCount() - 1, sender->ColumnCount() - 1, 1);
}

bool ssWindow::lbPRTdata_CellBackgroundPaint(ListBox*, Graphics& g, int row, int) { return StripeGridRow(g, row); }

// The page's "Add Quarter" moves the quarter on as Data > Add 1 Quarter does: every
// quarter's figures and dividends one place back, line 255 and the labels of every grid
// with them. Shifting only this grid's rows would leave its new row misnamed and the
// lines behind every other row one quarter off.
void ssWindow::BevelButton1_Action(BevelButton*) { _DataAdd1Quarter_Action(); }

void ssWindow::lbExtended_Open(ListBox* sender) {
    sender->SetDefaultRowHeight(sender->Height() / 11);
    entry::DeclareColumns(sender, kWindowClass);
    sender->SetColumnAlignment(0, 2);
    for (int c = 1; c <= 2; ++c) sender->SetColumnAlignment(c, 3);
}

bool ssWindow::lbExtended_CellBackgroundPaint(ListBox*, Graphics& g, int row, int) { return StripeGridRow(g, row); }

bool ssWindow::lbExtended_SortColumn(ListBox* sender, int) {
    sender->SetSortedColumn(-1);
    return true;
}

// The editor moves over the figures only: the years take no typing.
bool ssWindow::lbExtended_CellKeyDown(ListBox* sender, int row, int column, const QString& key) {
    return MoveCellEditor(sender, row, column, key, sender->ListCount() - 1, sender->ColumnCount() - 1, 1);
}

void ssWindow::lbExtended_CellAction(ListBox* sender, int row, int column) {
    const entry::FigureRule rule = CellRule(sender, row, column);
    if (!rule.TakesFigure() || RefuseCell(sender, row, column, GridCellName(sender, row, column))) return;
    const QString cell = sender->Cell(row, column);
    if (!EmptyOrBlank(cell)) sender->SetCell(row, column, Format(entry::TypedValue(cell, rule), QStringLiteral("-#.0")));
    if (column == 1) ssg::SetLine(ssgdata, 165 + row, sender->Cell(row, 1));
    else if (column == 2) ssg::SetLine(ssgdata, 175 + row, sender->Cell(row, 2));
    TextHasChanged = true;
}

// The change and the cells that hold no line (interest coverage and total assets a year
// ago, the empty row) show what is worked out or nothing: they take no typing.
void ssWindow::lbPosition_Open(ListBox* sender) {
    entry::DeclareColumns(sender, kWindowClass);
    for (int c = 1; c <= 3; ++c) sender->SetColumnAlignment(c, 3);
}

bool ssWindow::lbPosition_CellBackgroundPaint(ListBox*, Graphics& g, int row, int) { return StripeGridRow(g, row); }

bool ssWindow::lbPosition_CellTextPaint(ListBox* sender, Graphics& g, int row, int column, int, int) {
    if (column == 3) g.SetForeColor(Val(sender->Cell(row, column)) < 0 ? 0xFF0000u : 0x000000u);
    return false;
}

bool ssWindow::lbPosition_SortColumn(ListBox* sender, int) {
    sender->SetSortedColumn(-1);
    return true;
}

void ssWindow::lbPosition_CellAction(ListBox* sender, int row, int column) {
    // "The Cash on Hand (Year Ago)". A cell without a line of its own is no edit.
    const QString caption = WithoutBlanks(sender->Cell(row, 0));
    const QString name = QStringLiteral("The ") + (caption.isEmpty() ? QStringLiteral("row ") + QString::number(row + 1) : caption) +
                         QStringLiteral(" (") + WithoutBlanks(sender->Heading(column)) + QLatin1Char(')');
    if (!CellRule(sender, row, column).TakesFigure() || RefuseCell(sender, row, column, name)) return;
    PositionToSSG(row, column);
}

// The months' labels and the spacer between the two blocks take no typing.
void ssWindow::lbmonthly_Open(ListBox* sender) {
    entry::DeclareColumns(sender, kWindowClass);
    for (int c = 0; c <= 4; ++c) sender->SetColumnAlignment(c, 3);
}

bool ssWindow::lbmonthly_SortColumn(ListBox* sender, int) {
    sender->SetSortedColumn(-1);
    return true;
}

bool ssWindow::lbmonthly_CellBackgroundPaint(ListBox*, Graphics& g, int row, int) { return StripeGridRow(g, row); }

void ssWindow::lbmonthly_CellAction(ListBox* sender, int row, int column) {
    // Only the edited cell goes into its line, and only when it no longer shows the line: a
    // month the grid shows empty for a word keeps the word until a figure is typed over it.
    // A price is kept as typed, a word included; a text a reader of the line would take for
    // another figure ("1,50" as 1) is refused. The months' labels hold no line: no edit.
    if (!CellRule(sender, row, column).TakesFigure()) return;
    for (auto [col, line] : {std::pair{1, 537 - row}, std::pair{4, 507 - row}}) {
        if (col != column) continue;
        const QString name = QStringLiteral("The closing price of ") + sender->Cell(row, col - 1);
        if (RefuseCell(sender, row, col, name)) return;
        const QString typed = sender->Cell(row, col);
        if (typed != HeldFigure(ssg::Line(ssgdata, line))) ssg::SetLine(ssgdata, line, typed);
    }
    TextHasChanged = true;
}

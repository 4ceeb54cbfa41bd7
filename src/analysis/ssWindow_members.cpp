// The analysis window's members on no page: hidden lists and canvases, the price chart's
// magnifier, the four contextual menus that copy a chart's picture, the toolbar, the
// sockets and the timers. Their bindings live here; the handlers whose behaviour belongs
// to other subsystems are in those subsystems' files.

#include "analysis/ssWindow.h"

#include "analysis/ARBtoolbar.h"
#include "framework/ContextualMenu.h"
#include "framework/Controls.h"
#include "framework/HTTPSocket.h"
#include "framework/ListBox.h"
#include "framework/Timer.h"

#include "charts/GraphCanvas.h"
#include "charts/SSGgraph.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace {
// The only row of each of the four menus. Their Action handlers ignore the item text for that
// reason, so a second row would need them to start telling items apart.
const QString kCopyItem = QStringLiteral("Copy to Clipboard");

// The chart's own picture when the chart control is there, else what it shows.
QImage chartPicture(Canvas* chart) {
    // A chart that was not found gives a null image, which copyPicture drops, so the menu handlers
    // need no check of their own.
    if (!chart)
        return {};
    // A canvas of another class fails the cast, and a GraphCanvas that has drawn nothing yet has a
    // null picture. Both fall through to the screen grab below.
    if (auto* gc = dynamic_cast<GraphCanvas*>(chart); gc && !gc->getPicture().isNull())
        return gc->getPicture();
    return chart->grab().toImage();
}

void copyPicture(const QImage& img) {
    // Setting a null image would lose what the user last copied, so with no picture the clipboard
    // keeps its content.
    if (!img.isNull())
        QGuiApplication::clipboard()->setImage(img);
}

// A main window has no default button of its own: Return or Enter that no control took
// (a text field passes it on; lists and text areas keep it) presses the window's default
// fetch button while it shows, as a dialog would.
class ReturnPressesDefault : public QObject {
public:
    // The button is given as a function because which one is the default, and whether it shows,
    // changes while the window lives: it is asked afresh at each key press. The parent owns the
    // filter and deletes it.
    ReturnPressesDefault(QObject* parent, std::function<PushButton*()> button)
        : QObject(parent), m_button(std::move(button)) {}

protected:
    // Returning true ends the key press here; false lets it go on as if the filter were not there.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        // Enter on the number pad carries KeypadModifier, so that bit is masked out: keypad Enter
        // leaves 0 and passes, while Shift+Return leaves the Shift bit and is not taken.
        if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || (k->modifiers() & ~Qt::KeypadModifier))
            return false;
        // The focus may be on a child of a list, such as the editor of a cell, so the whole chain
        // of parents is searched. Return there must not start a fetch.
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (qobject_cast<QAbstractItemView*>(w) || qobject_cast<QPlainTextEdit*>(w)) return false;
        PushButton* b = m_button();
        if (!b) return false;
        b->Push();
        return true;
    }

private:
    std::function<PushButton*()> m_button;
};
} // namespace

// Connects controls to their handlers. An accessor may give null, and that control is then
// skipped. Each lambda is held by the control it captures, so the pointer c does not outlive its
// control. A second call would overwrite the callbacks but install one more key filter.
void ssWindow::BindMembers() {
    if (ListBox* c = lbLastQuarter()) {
        c->HeaderPressed = [this, c](int col) { return lbLastQuarter_SortColumn(c, col); };
    }
    // This socket has an Error handler of its own, which forgets that the user asked and reports
    // the failed quote. It is therefore left out of the shared Error loop at the end of this
    // method.
    if (HTTPSocket* c = HTTPquote()) {
        c->Error = [this, c](int code) { HTTPquote_Error(c, code); };
        c->PageReceived = [this, c](const QString& url, int status, const QByteArray& content) { HTTPquote_PageReceived(c, url, status, content); };
    }
    if (HTTPSocket* c = HTTPannounce()) {
        c->PageReceived = [this, c](const QString& url, int status, const QByteArray& content) { HTTPannounce_PageReceived(c, url, status, content); };
    }
    // In a free-data fetch this page's handler asks for the income statement, whose handler asks
    // for the price history. The shared Error loop below calls the handler with status 0, outside
    // the 200 to 299 that is read, so a failed request still moves the chain on.
    if (HTTPSocket* c = HTTPMSN()) {
        c->PageReceived = [this, c](const QString& url, int status, const QByteArray& content) { HTTPMSN_PageReceived(c, url, status, content); };
    }
    if (Canvas* c = SmallGraph()) {
        c->MouseExit = [this, c] { SmallGraph_MouseExit(c); };
        c->MouseDown = [this, c](int x, int y) { return SmallGraph_MouseDown(c, x, y); };
        c->MouseMove = [this, c](int x, int y) { SmallGraph_MouseMove(c, x, y); };
        c->Paint = [this, c](Graphics& g) { SmallGraph_Paint(c, g); };
    }
    // The chart is fetched into a file, so its end arrives as DownloadComplete with a file path,
    // not as PageReceived with the content.
    if (HTTPSocket* c = PriceChartSocket()) {
        c->DownloadComplete = [this, c](const QString& url, int status, const QString& file) { PriceChartSocket_DownloadComplete(c, url, status, file); };
    }
    if (HTTPSocket* c = HistoricalQuotes()) {
        c->PageReceived = [this, c](const QString& url, int status, const QByteArray& content) { HistoricalQuotes_PageReceived(c, url, status, content); };
    }
    if (HTTPSocket* c = HTTPmsnDescrip()) {
        c->PageReceived = [this, c](const QString& url, int status, const QByteArray& content) { HTTPmsnDescrip_PageReceived(c, url, status, content); };
    }
    if (HTTPSocket* c = HTTPmsnQTR()) {
        c->PageReceived = [this, c](const QString& url, int status, const QByteArray& content) { HTTPmsnQTR_PageReceived(c, url, status, content); };
    }
    if (HTTPSocket* c = HTTPBookValue()) {
        c->PageReceived = [this, c](const QString& url, int status, const QByteArray& content) { HTTPBookValue_PageReceived(c, url, status, content); };
    }
    if (ListBox* c = values()) {
        c->CellKeyDown = [this, c](int row, int col, const QString& key) { return values_CellKeyDown(c, row, col, key); };
        c->CellAction = [this, c](int row, int col) { values_CellAction(c, row, col); };
        c->CellClick = [this, c](int row, int col, int x, int y) { return values_CellClick(c, row, col, x, y); };
        c->DoubleClick = [this, c] { values_DoubleClick(c); };
    }
    if (ListBox* c = seriesprt2()) {
        c->CellTextPaint = [this, c](Graphics& g, int row, int col, int x, int y) { return seriesprt2_CellTextPaint(c, g, row, col, x, y); };
        c->CellAction = [this, c](int row, int col) { seriesprt2_CellAction(c, row, col); };
        c->DoubleClick = [this, c] { seriesprt2_DoubleClick(c); };
        c->CellClick = [this, c](int row, int col, int x, int y) { return seriesprt2_CellClick(c, row, col, x, y); };
        c->Change = [this, c] { seriesprt2_Change(c); };
    }
    if (ListBox* c = valuesprt2()) {
        c->CellKeyDown = [this, c](int row, int col, const QString& key) { return valuesprt2_CellKeyDown(c, row, col, key); };
        c->CellAction = [this, c](int row, int col) { valuesprt2_CellAction(c, row, col); };
        c->CellClick = [this, c](int row, int col, int x, int y) { return valuesprt2_CellClick(c, row, col, x, y); };
        c->DoubleClick = [this, c] { valuesprt2_DoubleClick(c); };
    }
    if (ContextualMenu* c = ContextualMenu1()) {
        c->Action = [this, c](const QString& item) { ContextualMenu1_Action(c, item); };
    }
    if (ContextualMenu* c = ContextualMenu2()) {
        c->Action = [this, c](const QString& item) { ContextualMenu2_Action(c, item); };
    }
    if (ContextualMenu* c = ContextualMenu3()) {
        c->Action = [this, c](const QString& item) { ContextualMenu3_Action(c, item); };
    }
    if (ContextualMenu* c = ContextualMenu4()) {
        c->Action = [this, c](const QString& item) { ContextualMenu4_Action(c, item); };
    }
    if (HTTPSocket* c = HTTPmsnCash()) {
        c->PageReceived = [this, c](const QString& url, int status, const QByteArray& content) { HTTPmsnCash_PageReceived(c, url, status, content); };
    }
    if (HTTPSocket* c = HTTPMSNincome()) {
        c->PageReceived = [this, c](const QString& url, int status, const QByteArray& content) { HTTPMSNincome_PageReceived(c, url, status, content); };
    }
    if (HTTPSocket* c = HTTPmsnAnalyst()) {
        c->PageReceived = [this, c](const QString& url, int status, const QByteArray& content) { HTTPmsnAnalyst_PageReceived(c, url, status, content); };
    }
    // A failed data set request has its own Error handler, which hides the wheel and tells the
    // user. Sent through PageReceived instead, it would be classified as a reply from the service.
    if (HTTPSocket* c = HttpStockData()) {
        c->PageReceived = [this, c](const QString& url, int status, const QByteArray& content) { HttpStockData_PageReceived(c, url, status, content); };
        c->Error = [this, c](int code) { HttpStockData_Error(c, code); };
    }
    if (Timer* c = TimerForWindow()) {
        c->Action = [this, c] { TimerForWindow_Action(c); };
    }
    if (ARBtoolbar* c = ARBtoolbar1()) {
        c->Action = [this, c](ToolItem* item) { ARBtoolbar1_Action(c, item); };
    }
    // This timer's mode is also a signal: GetDescription_Action takes a running wheel timer to
    // mean that the user asked for the description, and only then is a failure outside a free-data
    // fetch told.
    if (Timer* c = TimerProgressWheel()) {
        c->Action = [this, c] { TimerProgressWheel_Action(c); };
    }
    // Takes the company page of Australian tickers; those of other tickers come through
    // HTTPmsnDescrip.
    if (HTTPSocket* c = HTTPauSocket()) {
        c->PageReceived = [this, c](const QString& url, int status, const QByteArray& content) { HTTPauSocket_PageReceived(c, url, status, content); };
    }
    if (ElasticCanvas* c = cPriceCharthover()) {
        c->Paint = [this, c](Graphics& g) { return cPriceCharthover_Paint(c, g); };
    }
    if (Timer* c = GetDescription()) {
        c->Action = [this, c] { GetDescription_Action(c); };
    }
    if (HTTPSocket* c = HTTPmsnDividends()) {
        c->PageReceived = [this, c](const QString& url, int status, const QByteArray& content) { HTTPmsnDividends_PageReceived(c, url, status, content); };
    }
    // A page that never came whole is read like an error page: nothing is taken from it,
    // and a free-data fetch counts it as done.
    for (HTTPSocket* c : {HTTPannounce(), HTTPMSN(), HistoricalQuotes(), HTTPmsnDescrip(), HTTPmsnQTR(), HTTPBookValue(),
                          HTTPmsnCash(), HTTPMSNincome(), HTTPmsnAnalyst(), HTTPauSocket(), HTTPmsnDividends()})
        if (c) c->Error = [c](int) { if (auto page = c->PageReceived) page(QString(), 0, QByteArray()); };
    // The filter sits on the window itself, so it sees a key only after the focused control has
    // passed it up.
    installEventFilter(new ReturnPressesDefault(this, [this]() -> PushButton* {
        // The SSG button is tried first. Its action clears its own default state, so the next
        // Return goes to the free-data button if that is a default, or else to nobody.
        for (PushButton* b : {pbFetchSSG(), pbFreeData()})
            if (b && b->isDefault() && b->isVisible() && b->isEnabled()) return b;
        return nullptr;
    }));
}

// Fills the menus once their controls exist. Each call adds the rows again, so it belongs to
// opening the window and not to a later refresh.
void ssWindow::OpenMembers() {
    if (ListBox* c = lbLastQuarter()) lbLastQuarter_Open(c);
    if (ContextualMenu* c = ContextualMenu1()) ContextualMenu1_Open(c);
    if (ContextualMenu* c = ContextualMenu2()) ContextualMenu2_Open(c);
    if (ContextualMenu* c = ContextualMenu3()) ContextualMenu3_Open(c);
    if (ContextualMenu* c = ContextualMenu4()) ContextualMenu4_Open(c);}

// ---- Contextual menus: one item each, which copies its chart's picture ----

void ssWindow::ContextualMenu1_Open(ContextualMenu* sender) { sender->AddRow(kCopyItem); }
void ssWindow::ContextualMenu2_Open(ContextualMenu* sender) { sender->AddRow(kCopyItem); }
void ssWindow::ContextualMenu3_Open(ContextualMenu* sender) { sender->AddRow(kCopyItem); }
void ssWindow::ContextualMenu4_Open(ContextualMenu* sender) { sender->AddRow(kCopyItem); }

// The canvas is looked up by name at each use, so the menu works on the one present now; if there
// is none, nothing is copied.
void ssWindow::ContextualMenu1_Action(ContextualMenu* sender, const QString& item) {
    copyPicture(chartPicture(Find<Canvas>(QStringLiteral("GraphCanvasprt1"), -1, Qt::CaseInsensitive)));
}

void ssWindow::ContextualMenu2_Action(ContextualMenu* sender, const QString& item) {
    copyPicture(chartPicture(Find<Canvas>(QStringLiteral("GraphCanvasprt2"), -1, Qt::CaseInsensitive)));
}

void ssWindow::ContextualMenu3_Action(ContextualMenu* sender, const QString& item) {
    copyPicture(chartPicture(Find<Canvas>(QStringLiteral("GraphCanvas1"), -1, Qt::CaseInsensitive)));
}

// The semi-log graph's off-screen picture, or what the graph canvas shows before one exists.
void ssWindow::ContextualMenu4_Action(ContextualMenu* sender, const QString& item) {
    // Once the picture object exists it is the only source: if its image is still null, nothing is
    // copied and the canvas is not tried.
    if (const Picture* graph = StudyGraph()) {
        copyPicture(graph->Image());
        return;
    }
    copyPicture(chartPicture(plotCanv()));
}

// ---- The price chart's magnifier ----

// A one-pixel black frame; the canvas then draws the chart stretched over itself.
bool ssWindow::cPriceCharthover_Paint(ElasticCanvas* sender, Graphics& g) {
    g.SetForeColor(0x000000u);
    g.SetPenWidth(1);
    g.SetPenHeight(1);
    // The size is read at each paint, so the frame follows the canvas when it is resized.
    g.DrawRect(0, 0, sender->Width(), sender->Height());
    // False leaves the chart itself to the canvas, which draws the SourceImage that
    // PriceChartSocket_DownloadComplete gave it.
    return false;
}

// ---- Timers ----

// Ends a description refresh, whether or not the answer has come: the arrow is back.
void ssWindow::TimerProgressWheel_Action(Timer* sender) {
    // Only the display is reset. The request is not cancelled, so an answer that comes later still
    // fills the description.
    if (ProgressWheel* wheel = progresswheel3())
        wheel->SetVisible(false);
    if (Canvas* arrow = RefreshDescrip())
        arrow->SetVisible(true);
}

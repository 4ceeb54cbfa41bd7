/*
 * Runs a browser window in which three menus, an address bar, a back button and a timer all end in
 * load, which hands one address to the HTML view. The view reports back through callbacks: the
 * request sets LoadedURL, the begin step sets isloading and shows the progress controls, and
 * completion hides them and appends LoadedURL to urlcache. BackbuttonPushed tells the completion
 * step that the page came from the history and must not be appended again. Controls are found by
 * name, so they have to exist before handlers or openers touch them.
 */
#include "web/WebWindow.h"

#include "app/App.h"
#include "app/Menus.h"
#include "framework/Controls.h"
#include "framework/Dialogs.h"
#include "framework/Files.h"
#include "framework/HTTPSocket.h"
#include "framework/Timer.h"
#include "web/HTMLView.h"
#include "web/WebControls.h"
#include "web/WebLinks.h"

#include <QEvent>

// The order matters: AddMenuHandlers passes HTML() to the Edit commands, and that lookup needs the
// view made by CreateControls.
WebWindow::WebWindow() {
    Layout();
    CreateControls();
    AddMenuHandlers();
    Open();
}

void WebWindow::Layout() {
    setObjectName(QStringLiteral("WebWindow"));
    InstallMenuBar(this);
    SetTitle(QStringLiteral("Untitled"));
    SetSize(798, 600);
    Content()->setMinimumSize(798, 600);
    // Qt deletes the window once a close is accepted, so the openers' callers receive a pointer
    // they must not delete or use after that.
    setAttribute(Qt::WA_DeleteOnClose, true);
}

void WebWindow::CreateControls() { _CreateControls0(); }

namespace {
Label* makeLabel(Window* w, const char* name, const char* text, int l, int t, int wd, int h) {
    auto* c = new Label(w, QString::fromLatin1(name));
    c->SetText(QString::fromLatin1(text));
    c->SetAlignment(TextAlign::Center);
    c->SetTextColor(Qt::black);
    c->SetBounds(l, t, wd, h);
    c->LockLeft = c->LockTop = true;
    return c;
}

// The rows are filled and row 0 is selected while Change is still unset. The caller assigns it
// afterwards, so building a menu does not load a page.
PopupMenu* makeMenu(Window* w, const char* name, const QStringList& rows, int l) {
    auto* m = new PopupMenu(w, QString::fromLatin1(name));
    m->SetBounds(l, 18, 125, 19);
    m->SetTextSize(9);
    m->AddRows(rows);
    m->setCurrentIndex(0);
    m->LockLeft = m->LockTop = true;
    return m;
}
}  // namespace

void WebWindow::_CreateControls0() {
    // The pointers are not stored in members. The window owns its controls under these name
    // strings, and the accessors below look them up again.
    auto* html = new HTMLView(this, QStringLiteral("HTML"), HTMLView::Kind::Web);
    html->SetBounds(0, 47, 798, 553);
    html->LockLeft = html->LockTop = html->LockRight = html->LockBottom = true;
    html->DocumentBegin = [this](const QString& u) { HTML_DocumentBegin(u); };
    html->DocumentProgressChanged = [this](const QString& u, int p) { HTML_DocumentProgressChanged(u, p); };
    html->DocumentComplete = [this](const QString& u) { HTML_DocumentComplete(u); };
    // This callback feeds the history: without it LoadedURL would stay empty and completed pages
    // would be recorded as blank entries.
    html->CancelLoad = [this](const QString& u) { return HTML_CancelLoad(u); };

    auto* chart = makeMenu(this, "ChartMenu", weblinks::ChartMenuRows(), 3);
    chart->Change = [this, chart] { ChartMenu_Change(chart); };
    makeLabel(this, "StaticText1", "Charts", 31, 0, 68, 20);
    auto* news = makeMenu(this, "NewsMenu", weblinks::NewsMenuRows(), 131);
    news->Change = [this, news] { NewsMenu_Change(news); };
    makeLabel(this, "StaticText2", "News", 159, 0, 68, 20);
    auto* data = makeMenu(this, "pmDataMenu", weblinks::ResearchMenuRows(), 260);
    data->Change = [this, data] { pmDataMenu_Change(data); };
    makeLabel(this, "StaticText3", "Data", 286, 0, 68, 20);

    auto* address = new TextField(this, QStringLiteral("efURLAddressbar"));
    address->SetBounds(509, 14, 285, 18);
    address->SetTextSize(10);
    address->LockLeft = address->LockTop = address->LockRight = true;
    address->KeyDown = [this](const QString& k) { return efURLAddressbar_KeyDown(k); };
    // A field reached with the keyboard drops its grey hint as a click does.
    address->GotFocus = [this] { efURLAddressbar_MouseDown(0, 0); };
    // Mouse presses in the field reach the window through this filter, and eventFilter uses them
    // to clear the hint.
    address->installEventFilter(this);

    auto* back = new ButtonCanvas(this, QStringLiteral("btnBackButton"));
    back->SetBounds(479, 14, 28, 24);
    back->LockLeft = back->LockTop = true;
    back->Action = [this] { btnBackButton_Action(); };

    auto* bar = new ProgressBar(this, QStringLiteral("ProgressBar1"));
    bar->SetBounds(509, 32, 283, 14);
    bar->LockLeft = bar->LockTop = bar->LockRight = true;
    bar->SetVisible(false);

    auto* wheel = new ProgressWheel(this, QStringLiteral("PWwebpage"));
    wheel->SetBounds(462, 17, 16, 16);
    wheel->SetVisible(false);

    auto* ticker = new TextField(this, QStringLiteral("eftickersymbol"));
    ticker->SetBounds(391, 15, 65, 20);
    ticker->SetTextSize(10);
    ticker->SetAlignment(TextAlign::Center);
    ticker->SetMask(QStringLiteral(">aaaaCaa"));
    ticker->LockLeft = ticker->LockTop = true;

    new HTTPSocket(this, QStringLiteral("BigChartSocket"));
    makeLabel(this, "StaticText5", "Ticker", 391, -3, 65, 20);
    auto* timer = new Timer(this, QStringLiteral("WebTimer"), 1500, Timer::ModeSingle);
    // The start page is requested from the timer's action, not while the window is still being
    // built.
    timer->Action = [this] { WebTimer_Action(); };

    // The controls' own opening steps.
    HTML_Open();
    efURLAddressbar_Open();
    pmDataMenu_Open(data);
}

// ---- Accessors ----

HTMLView* WebWindow::HTML() const { return Find<HTMLView>(QStringLiteral("HTML")); }
// The string in each accessor must match the one used in _CreateControls0. Renaming a control in
// one place compiles without complaint but breaks the lookup at run time.
PopupMenu* WebWindow::ChartMenu() const { return Find<PopupMenu>(QStringLiteral("ChartMenu")); }
Label* WebWindow::StaticText1() const { return Find<Label>(QStringLiteral("StaticText1")); }
PopupMenu* WebWindow::NewsMenu() const { return Find<PopupMenu>(QStringLiteral("NewsMenu")); }
Label* WebWindow::StaticText2() const { return Find<Label>(QStringLiteral("StaticText2")); }
PopupMenu* WebWindow::pmDataMenu() const { return Find<PopupMenu>(QStringLiteral("pmDataMenu")); }
Label* WebWindow::StaticText3() const { return Find<Label>(QStringLiteral("StaticText3")); }
TextField* WebWindow::efURLAddressbar() const { return Find<TextField>(QStringLiteral("efURLAddressbar")); }
ButtonCanvas* WebWindow::btnBackButton() const { return Find<ButtonCanvas>(QStringLiteral("btnBackButton")); }
ProgressBar* WebWindow::ProgressBar1() const { return Find<ProgressBar>(QStringLiteral("ProgressBar1")); }
ProgressWheel* WebWindow::PWwebpage() const { return Find<ProgressWheel>(QStringLiteral("PWwebpage")); }
TextField* WebWindow::eftickersymbol() const { return Find<TextField>(QStringLiteral("eftickersymbol")); }
HTTPSocket* WebWindow::BigChartSocket() const { return Find<HTTPSocket>(QStringLiteral("BigChartSocket")); }
Label* WebWindow::StaticText5() const { return Find<Label>(QStringLiteral("StaticText5")); }
Timer* WebWindow::WebTimer() const { return Find<Timer>(QStringLiteral("WebTimer")); }

// ---- Loading and the history ----

void WebWindow::load(const QString& url) {
    // Ignoring an empty address here lets the menu handlers pass on the result of a lookup without
    // checking it, so a divider or blank row leaves the current page in place.
    if (!url.isEmpty()) HTML()->LoadURL(url);
}

void WebWindow::LoadUnrecorded(const QString& url) {
    // Stored before the load starts, because completion compares LoadedURL with it and may come at
    // once.
    m_unrecordedURL = url;
    load(url);
}

void WebWindow::HTML_Open() { BackbuttonPushed = false; }

bool WebWindow::HTML_CancelLoad(const QString& url) {
    // While a page is loading, further requests leave LoadedURL alone, so the address that reaches
    // the history is the one that started the load and not that of something requested along the
    // way. The answer is false for every address.
    if (!isloading) LoadedURL = url;
    return false;
}

void WebWindow::HTML_DocumentBegin(const QString&) {
    ProgressBar1()->SetValue(0);
    ProgressBar1()->SetVisible(true);
    PWwebpage()->SetVisible(true);
    isloading = true;
}

void WebWindow::HTML_DocumentProgressChanged(const QString&, int percent) {
    // A percent of -1 means the length is unknown, and a maximum of 0 puts the bar in its busy
    // state. The maximum is set on each call, so a later 40 is again measured against 100.
    ProgressBar1()->SetMaximum(percent == -1 ? 0 : 100);
    ProgressBar1()->SetValue(percent);
}

void WebWindow::HTML_DocumentComplete(const QString&) {
    ProgressBar1()->SetVisible(false);
    PWwebpage()->SetVisible(false);
    if (!BackbuttonPushed) {
        // A page that carries the user's log-in is shown but never kept.
        if (m_unrecordedURL.isEmpty() || LoadedURL != m_unrecordedURL) urlcache.append(LoadedURL);
        // The index is that of the newest entry, or -1 for an empty history. The button paints
        // itself as available above 1, the same limit btnBackButton_Action uses, so the two must
        // change together.
        btnBackButton()->myURLindex = static_cast<int>(urlcache.size()) - 1;
        btnBackButton()->Refresh();
    } else {
        // The page the back step asked for is in: from here on pages are recorded again.
        BackbuttonPushed = false;
    }
    // From here on HTML_CancelLoad accepts a new address into LoadedURL.
    isloading = false;
}

void WebWindow::btnBackButton_Action() {
    const int last = static_cast<int>(urlcache.size()) - 1;
    // A back step needs at least three entries. With A, B, C in the history last is 2, so C is
    // dropped and B is loaded; the history is then A, B with index 1, and the button looks off. B
    // stays in the list, which is why its completion must not append it.
    if (last > 1) {
        // The history is trimmed and the flag set before the load, which may finish at once.
        const QString previous = urlcache.at(last - 1);
        urlcache.removeLast();
        BackbuttonPushed = true;
        load(previous);
    }
    // Also runs when no step was taken, and reads the size afresh in case the load above has
    // already completed.
    btnBackButton()->myURLindex = static_cast<int>(urlcache.size()) - 1;
    btnBackButton()->Refresh();
}

void WebWindow::WebTimer_Action() { load(weblinks::StartPageURL()); }

// ---- Address bar ----

void WebWindow::efURLAddressbar_Open() {
    efURLAddressbar()->SetText(QString::fromLatin1(kAddressPlaceholder));
    efURLAddressbar()->SetTextColor(QColor(0x66, 0x66, 0x66));
}

// Also called for keyboard focus and from eventFilter, so the coordinates are ignored. Comparing
// the text makes repeated calls harmless: once the hint is gone, a click leaves the user's address
// as it is.
bool WebWindow::efURLAddressbar_MouseDown(int, int) {
    TextField* f = efURLAddressbar();
    if (f->Text().compare(QLatin1String(kAddressPlaceholder), Qt::CaseInsensitive) == 0) {
        f->SetText(QString());
        f->SetTextColor(Qt::black);
    }
    return false;
}

bool WebWindow::efURLAddressbar_KeyDown(const QString& key) {
    // Tab, return, newline and character 3 all submit the address. Each path returns false,
    // whether or not a page was loaded.
    if (key != QLatin1String("\t") && key != QLatin1String("\r") && key != QLatin1String("\n")
        && key != QLatin1String("\x03"))
        return false;
    TextField* f = efURLAddressbar();
    // The grey hint is no address.
    if (f->Text().compare(QLatin1String(kAddressPlaceholder), Qt::CaseInsensitive) == 0) return false;
    const QString url = weblinks::AddressBarURL(f->Text());
    if (url.isEmpty()) return false;
    // The field is rewritten when a scheme was added, so that it shows the address actually
    // requested.
    if (url != f->Text()) f->SetText(url);
    load(url);
    return false;
}

bool WebWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && watched == efURLAddressbar())
        efURLAddressbar_MouseDown(0, 0);
    // The press is passed on to the base class, so the field still handles the click itself, such
    // as placing the cursor.
    return ElasticWindow::eventFilter(watched, event);
}

// ---- The three page menus ----

void WebWindow::ChartMenu_Change(PopupMenu* menu) {
    // Choosing a page ends any back step still marked as pending; otherwise the chosen page would
    // be taken for the back step's page and left out of the history. The news and data menus do
    // the same.
    BackbuttonPushed = false;
    const QString ticker = eftickersymbol()->Text();
    bool copy = false;
    const QString url = weblinks::ChartURL(menu->Text(), ticker, &copy);
    if (url.isEmpty()) return;
    load(url);
    // The copy is a second request for the same address, made by the socket and independent of
    // what the view displays.
    if (copy)
        BigChartSocket()->GetToFile(url, OwnTempFile(this, weblinks::ChartCopyName(ticker)));
}

void WebWindow::NewsMenu_Change(PopupMenu* menu) {
    BackbuttonPushed = false;
    load(weblinks::NewsURL(menu->Text(), eftickersymbol()->Text()));
}

void WebWindow::pmDataMenu_Open(PopupMenu* menu) {
    // The flag keeps the added rows from being appended twice if this is called again.
    if (m_dataMenuOpened) return;
    m_dataMenuOpened = true;
    menu->AddRows(weblinks::ResearchAddedRows());
}

void WebWindow::pmDataMenu_Change(PopupMenu* menu) {
    BackbuttonPushed = false;
    const QString caption = menu->Text();
    const QString ticker = eftickersymbol()->Text();
    // The two rows without a table entry are handled by caption before the general lookup, which
    // would give an empty address for them.
    if (caption.compare(QLatin1String("StkCntrl Community"), Qt::CaseInsensitive) == 0) {
        App* a = app();
        // All three account values must be present, although DataService itself does not go into
        // the address. If one is empty, or there is no application object, the user gets the
        // message and the page stays as it was.
        if (!a || a->email2.isEmpty() || a->password2.isEmpty() || a->DataService.isEmpty()) {
            MsgBox(QStringLiteral("StockCentral account information required to access the community"));
            return;
        }
        LoadUnrecorded(weblinks::CommunityURL(ticker, a->email2, a->password2));
        return;
    }
    if (caption.compare(QLatin1String("Company Website"), Qt::CaseInsensitive) == 0) {
        // Stays empty unless an opener supplied a site, and then this row does nothing.
        load(cowebsite);
        return;
    }
    load(weblinks::ResearchURL(caption, ticker));
}

// ---- Window events and menus ----

void WebWindow::AddMenuHandlers() {
    AddMenuHandler(QStringLiteral("FilePageSetup"), [this] { return _filepagesetup_Action(); });
    AddMenuHandler(QStringLiteral("FilePrintPage"), [this] { return _fileprintpage_Action(); });
    AddEditCommands(this, HTML());
    AddCloseCommand(this);
}

void WebWindow::Event_Activate() {
    // Focus is taken from whichever control held it and given to the window itself, so the address
    // bar does not become active and drop its hint merely because the window came to the front.
    if (QWidget* f = focusWidget()) f->clearFocus();
    setFocus(Qt::ActiveWindowFocusReason);
}

// The application is told about the closing window here, and false is returned whatever the reason
// for closing.
bool WebWindow::Event_CancelClose(bool) {
    if (App* a = app()) a->CloseThisWindow(this);
    return false;
}

void WebWindow::Event_EnableMenuItems() { EnablePageCommands(); }

// The confirmed setup is kept in this window's own PrinterSettings, so each web window has its
// own.
bool WebWindow::_filepagesetup_Action() { return PageSetupInto(PrinterSettings); }

bool WebWindow::_fileprintpage_Action() {
    HTML()->Print(true);
    return true;
}

// ---- Openers ----

WebWindow* OpenWebWindow() {
    auto* w = new WebWindow();
    w->SetTitle(QStringLiteral("Web Browser"));
    w->show();
    return w;
}

WebWindow* OpenWebWindow(const QString& ticker, const QString& website, int width, int height) {
    auto* w = new WebWindow();
    if (!website.isEmpty()) w->cowebsite = website;
    w->SetTitle(QStringLiteral("Web Browser"));
    // The field already exists because the constructor builds all controls. An empty ticker leaves
    // it untouched.
    if (!ticker.isEmpty()) w->eftickersymbol()->SetText(ticker);
    w->SetSize(width, height);
    // Listed after SetTitle, since the entry is made from the title the window has at this moment.
    ListWindow(w, w->Title());
    w->show();
    return w;
}

/*
 * Runs a small window that fetches one ticker's quote page and shows the price and the yearly
 * range. The constructor builds the controls and connects their callbacks; after that the Fetch
 * button starts a request, and the socket ends it through either TCPSocket1_PageReceived or
 * TCPSocket1_Error. Both ends stop the progress wheel that the button started. The methods hold no
 * pointers to the controls but look them up by name, so the names given in CreateControls and in
 * the accessors have to agree.
 */
#include "online/StockQuote.h"

#include "framework/Controls.h"
#include "framework/Files.h"
#include "framework/HTTPSocket.h"
#include "framework/Timer.h"
#include "online/Readers.h"
#include "online/Requests.h"

#include <QPointer>

namespace {
// In milliseconds, so a silent server is given up after 30 seconds.
constexpr int kTimeoutMs = 30000;

// Returns the control it was given, so creating, placing and storing fit in one expression. A text
// size of 0 leaves the control's own size alone, as for the progress wheel.
template <class T> T* place(T* c, int left, int top, int width, int height, double textSize) {
    c->SetBounds(left, top, width, height);
    if (textSize > 0) c->SetTextSize(textSize);
    return c;
}

Label* heading(Window* w, const char* name, int left, const char* text) {
    auto* l = place(new Label(w, QLatin1String(name)), left, -1, 100, 20, 10);
    l->SetText(QLatin1String(text));
    l->SetAlignment(TextAlign::Center);
    return l;
}
}

StockQuote::StockQuote() {
    setObjectName(QStringLiteral("StockQuote"));
    SetTitle(QStringLiteral("Stock Quote Tool"));
    SetSize(422, 102);
    // Fixes the size that SetSize has just set, so it has to come after it.
    setFixedSize(size());
    CreateControls();
    CloseByKeys(true);
    Open();
}

void StockQuote::CreateControls() {
    heading(this, "StaticText2", 52, "Symbol");
    heading(this, "StaticText3", 147, "Delayed Quote");
    heading(this, "stYrRange", 288, "52 Week Range");
    place(new ProgressWheel(this, QStringLiteral("progresswheel1")), 35, 23, 16, 16, 0)->SetVisible(false);
    auto* t = place(new TextField(this, QStringLiteral("ticker")), 63, 20, 67, 22, 12);
    auto* q = place(new TextField(this, QStringLiteral("QuoteText")), 142, 20, 113, 22, 12);
    auto* b = place(new PushButton(this, QStringLiteral("PushButton1")), 63, 51, 69, 20, 12);
    b->SetCaption(QStringLiteral("Fetch"));
    b->Action = [this] { PushButton1_Action(); };
    auto* note = place(new Label(this, QStringLiteral("StaticText1")), 155, 46, 260, 28, 10);
    note->setWordWrap(true);
    note->SetText(QStringLiteral("Stock quotes are delayed.\nThe accuracy of the quotes are not verified."));
    auto* r = place(new TextField(this, QStringLiteral("efYrRange")), 267, 20, 135, 22, 12);
    auto* notice = place(new Label(this, QStringLiteral("stInternetRqd")), 26, 82, 370, 15, 12);
    notice->SetText(QStringLiteral("Internet Connection Required"));
    notice->SetAlignment(TextAlign::Center);
    notice->SetTextColor(QColor(0x4C, 0xA8, 0x21));
    // Each call continues from the second control of the call before, which gives the order
    // ticker, quote, Fetch button, range. Swapping the calls would break the chain.
    setTabOrder(t, q);
    setTabOrder(q, b);
    setTabOrder(b, r);

    auto* s = new HTTPSocket(this, QStringLiteral("TCPSocket1"));
    s->SetTimeout(kTimeoutMs);
    s->PageReceived = [this](const QString& url, int status, const QByteArray& content) {
        TCPSocket1_PageReceived(url, status, content);
    };
    s->Error = [this](int code) { TCPSocket1_Error(code); };
    // The timer repeats, so Timer1_Action has to switch it off itself after the first tick.
    auto* timer = new Timer(this, QStringLiteral("Timer1"), 3000, Timer::ModeMultiple);
    timer->Action = [this] { Timer1_Action(); };
}

// These accessors search by the name given at creation. A control renamed in CreateControls but
// not here would no longer be found, and the handlers use the result without a null check.
HTTPSocket* StockQuote::TCPSocket1() const { return Find<HTTPSocket>(QStringLiteral("TCPSocket1")); }
TextField* StockQuote::ticker() const { return Find<TextField>(QStringLiteral("ticker")); }
TextField* StockQuote::QuoteText() const { return Find<TextField>(QStringLiteral("QuoteText")); }
PushButton* StockQuote::PushButton1() const { return Find<PushButton>(QStringLiteral("PushButton1")); }
ProgressWheel* StockQuote::progresswheel1() const { return Find<ProgressWheel>(QStringLiteral("progresswheel1")); }
Label* StockQuote::StaticText1() const { return Find<Label>(QStringLiteral("StaticText1")); }
Label* StockQuote::StaticText2() const { return Find<Label>(QStringLiteral("StaticText2")); }
Label* StockQuote::StaticText3() const { return Find<Label>(QStringLiteral("StaticText3")); }
TextField* StockQuote::efYrRange() const { return Find<TextField>(QStringLiteral("efYrRange")); }
Label* StockQuote::stYrRange() const { return Find<Label>(QStringLiteral("stYrRange")); }
Label* StockQuote::stInternetRqd() const { return Find<Label>(QStringLiteral("stInternetRqd")); }
Timer* StockQuote::Timer1() const { return Find<Timer>(QStringLiteral("Timer1")); }

// The old results are cleared before anything can fail, so a failed request can't leave the
// previous ticker's price beside the new symbol. The notice is hidden for the same reason: it
// should speak only of this try.
void StockQuote::PushButton1_Action() {
    QuoteText()->SetText(QString());
    efYrRange()->SetText(QString());
    stInternetRqd()->SetVisible(false);
    // Without a network the request could only fail: say so at once.
    if (!HTTPSocket::NetworkAvailable()) return TCPSocket1_Error(0);
    progresswheel1()->SetVisible(true);
    // The limit is set before Get so that it already applies to this transfer.
    TCPSocket1()->SetMaxBodySize(online::kPageMaxBytes);
    TCPSocket1()->Get(online::YahooQuotePageRequest(ticker()->Text()));
}

void StockQuote::TCPSocket1_PageReceived(const QString&, int httpStatus, const QByteArray& content) {
    // An error page is no quote, whatever it holds.
    const bool answered = httpStatus >= 200 && httpStatus <= 299;
    // Any status outside 200 to 299, a 404 for example, hands the reader an empty text in place of
    // the body. Both fields are then set from the one result, so price and range come from the
    // same page.
    const online::QuotePage page =
        online::ReadQuotePage(answered ? DecodeText(content, ByteOrderMark::SetAside) : QString());
    QuoteText()->SetText(page.quote);
    efYrRange()->SetText(page.range);
    progresswheel1()->SetVisible(false);
}

// No answer (no connection, time-out, a cut transfer): the wheel stops and the notice
// says why until the next try.
void StockQuote::TCPSocket1_Error(int) {
    progresswheel1()->SetVisible(false);
    Timer1()->SetMode(Timer::ModeOff);   // the opening notice's timer must not hide this one
    stInternetRqd()->SetVisible(true);
}

// The notice shows for the first seconds after the window opens; once hidden, only a
// failed request shows it again, and it stays.
void StockQuote::Timer1_Action() {
    stInternetRqd()->SetVisible(false);
    Timer1()->SetMode(Timer::ModeOff);
}

// Gives the one shared window. The QPointer turns null by itself when the window is destroyed on
// closing, so the next call builds a new one, while a call with the tool still open only brings it
// to the front. Callers should not keep the pointer past the window's closing.
StockQuote* StockQuoteWindow() {
    static QPointer<StockQuote> tool;
    if (!tool) {
        tool = new StockQuote;
        tool->setAttribute(Qt::WA_DeleteOnClose);
    }
    tool->show();
    tool->raise();
    tool->activateWindow();
    return tool;
}

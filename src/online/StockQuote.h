#pragma once
// The stock quote tool: a small window in which any ticker's delayed quote and 52-week
// range are read from the quote page. It touches no document and no setting; there is one
// at most, shared by every analysis window.

#include "framework/Window.h"

class HTTPSocket;
class Label;
class PushButton;
class ProgressWheel;
class TextField;
class Timer;

class StockQuote : public Window {
    Q_OBJECT
public:
    StockQuote();

    HTTPSocket* TCPSocket1() const;
    TextField* ticker() const;
    TextField* QuoteText() const;
    PushButton* PushButton1() const;
    ProgressWheel* progresswheel1() const;
    Label* StaticText1() const;
    Label* StaticText2() const;
    Label* StaticText3() const;
    TextField* efYrRange() const;
    Label* stYrRange() const;
    Label* stInternetRqd() const;
    Timer* Timer1() const;

    void PushButton1_Action();
    void TCPSocket1_PageReceived(const QString& url, int httpStatus, const QByteArray& content);
    void TCPSocket1_Error(int code);
    void Timer1_Action();

private:
    void CreateControls();
};

// The open quote tool, made (and shown) when there is none.
StockQuote* StockQuoteWindow();

#pragma once
// The program's own web browser: chart, news and research pages for the ticker in its
// ticker field, an address bar, and a back history of the pages shown.
//
// Opening: create one, set what you have (title, ticker, company web site, size) and
// show it; OpenWebWindow does the analysis window's steps in one call.

#include "app/ElasticWindow.h"

#include <QStringList>

class HTMLView;
class HTTPSocket;
class Label;
class PopupMenu;
class ProgressBar;
class ProgressWheel;
class TextField;
class Timer;
class ButtonCanvas;

class WebWindow : public ElasticWindow {
    Q_OBJECT
public:
    WebWindow();

    bool BackbuttonPushed = false;
    QString cowebsite;
    bool isloading = false;
    QString LoadedURL;
    QString PrinterSettings;
    QStringList urlcache;

    HTMLView* HTML() const;
    PopupMenu* ChartMenu() const;
    Label* StaticText1() const;
    PopupMenu* NewsMenu() const;
    Label* StaticText2() const;
    PopupMenu* pmDataMenu() const;
    Label* StaticText3() const;
    TextField* efURLAddressbar() const;
    ButtonCanvas* btnBackButton() const;
    ProgressBar* ProgressBar1() const;
    ProgressWheel* PWwebpage() const;
    TextField* eftickersymbol() const;
    HTTPSocket* BigChartSocket() const;
    Label* StaticText5() const;
    Timer* WebTimer() const;

    void HTML_DocumentBegin(const QString& url);
    void HTML_DocumentProgressChanged(const QString& url, int percent);
    void HTML_DocumentComplete(const QString& url);
    bool HTML_CancelLoad(const QString& url);
    void HTML_Open();
    void ChartMenu_Change(PopupMenu* menu);
    void NewsMenu_Change(PopupMenu* menu);
    void pmDataMenu_Change(PopupMenu* menu);
    void pmDataMenu_Open(PopupMenu* menu);
    bool efURLAddressbar_KeyDown(const QString& key);
    void efURLAddressbar_Open();
    bool efURLAddressbar_MouseDown(int x, int y);
    void btnBackButton_Action();
    void WebTimer_Action();

    void AddMenuHandlers();
    void Event_Activate() override;
    bool Event_CancelClose(bool appQuitting) override;
    void Event_EnableMenuItems() override;
    bool _filepagesetup_Action();
    bool _fileprintpage_Action();

    // The address bar's grey text while the user has not clicked it yet.
    static constexpr const char* kAddressPlaceholder = "Enter URLs Here";

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void load(const QString& url);
    void LoadUnrecorded(const QString& url);
    QString m_unrecordedURL;   // a page that must not enter the history (it carries a log-in)
    bool m_dataMenuOpened = false;
};

// The analysis window's opener: a web window with its ticker and company web site, at
// its size, listed in the Window menu. Either text may be empty.
WebWindow* OpenWebWindow(const QString& ticker, const QString& website, int width, int height);
// The library window's opener: a plain web window titled "Web Browser".
WebWindow* OpenWebWindow();

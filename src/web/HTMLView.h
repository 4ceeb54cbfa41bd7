#pragma once
// The HTML viewer control of the web window, the news reader and the help viewer. The
// control owns the window-facing side (its place, its events, printing); the page itself
// is drawn by an engine behind the small HTMLEngine interface:
//   - a local engine on QTextBrowser, which shows files on this machine only and runs no
//     scripts (the help pages and the news item page), and
//   - a web engine for real web pages, which the program registers at start-up
//     (SetWebEngineFactory). Without one, web views fall back to the local engine.
// Tests put a recording engine behind the control and raise its events themselves.

#include "framework/Control.h"

#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

class QPrinter;
class HTMLView;

class HTMLEngine {
public:
    explicit HTMLEngine(HTMLView* view) : m_view(view) {}
    virtual ~HTMLEngine() = default;
    HTMLEngine(const HTMLEngine&) = delete;
    HTMLEngine& operator=(const HTMLEngine&) = delete;

    // The widget that shows the page; the view lays it over its whole area.
    virtual QWidget* Widget() = 0;
    // Starts loading url. The engine asks the view's CancelLoad before each address it is
    // about to load (this one, links followed, redirects) and reports the load through the
    // view's Raise... functions.
    virtual void Load(const QUrl& url) = 0;
    // Prints the page on show; done(printed) comes once the printer has the pages.
    virtual void Print(QPrinter* printer, std::function<void(bool)> done) = 0;
    // The Edit menu's commands ("cut", "copy", "paste", "clear") on the page; false when
    // the engine has nothing to do for it.
    virtual bool Edit(const QString& command) { return false; }

protected:
    HTMLView* view() const { return m_view; }

private:
    HTMLView* m_view;
};

class HTMLView : public QWidget, public Control {
    Q_OBJECT
public:
    enum class Kind { Web, Local };
    HTMLView(Window* w, const QString& name, Kind kind);
    ~HTMLView() override;

    // Loads an address (a web address or a file:// one).
    void LoadURL(const QString& url);
    // Loads a file on this machine.
    void LoadFile(const QString& path);
    // Prints the page on show, after the print dialog when withDialog is set. While a print
    // of the view is still being made, another one only says so.
    void Print(bool withDialog);
    // The Edit menu's commands while the page has the keyboard focus.
    bool Edit(const QString& command);
    bool PageHasFocus() const;

    HTMLEngine* Engine() const { return m_engine.get(); }
    // Replaces the engine (tests put a recording one in).
    void SetEngine(std::unique_ptr<HTMLEngine> engine);

    // Events, raised by the engine.
    std::function<bool(const QString& url)> CancelLoad;   // true stops the load
    std::function<void(const QString& url)> DocumentBegin;
    std::function<void(const QString& url, int percent)> DocumentProgressChanged;   // -1: unknown
    std::function<void(const QString& url)> DocumentComplete;
    std::function<void(const QString& title)> TitleChanged;
    std::function<void(const QString& text)> StatusChanged;

    bool RaiseCancelLoad(const QString& url) { return CancelLoad ? CancelLoad(url) : false; }
    void RaiseDocumentBegin(const QString& url) { if (DocumentBegin) DocumentBegin(url); }
    void RaiseProgress(const QString& url, int percent) {
        if (DocumentProgressChanged) DocumentProgressChanged(url, percent);
    }
    void RaiseDocumentComplete(const QString& url) { if (DocumentComplete) DocumentComplete(url); }
    void RaiseTitleChanged(const QString& title) { if (TitleChanged) TitleChanged(title); }
    void RaiseStatusChanged(const QString& text) { if (StatusChanged) StatusChanged(text); }

    // An engine on QTextBrowser for pages on this machine (no scripts, no network).
    static std::unique_ptr<HTMLEngine> MakeLocalEngine(HTMLView* view);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    std::unique_ptr<HTMLEngine> m_engine;
    bool m_printing = false;
};

// Who renders web pages for Kind::Web views: set once at start-up by the program.
using HTMLEngineFactory = std::function<std::unique_ptr<HTMLEngine>(HTMLView*)>;
void SetWebEngineFactory(HTMLEngineFactory factory);
HTMLEngineFactory WebEngineFactory();

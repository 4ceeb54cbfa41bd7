// Real web pages for the web window, on Qt WebEngine. This file is the program's only
// link to the browser engine: it registers itself as the web engine of HTMLView when the
// program starts, so the rest of the code builds and tests without the engine.

#include "web/HTMLView.h"

#include <QPrinter>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <unistd.h>

namespace {

class Page : public QWebEnginePage {
public:
    Page(HTMLView* view, QObject* parent) : QWebEnginePage(parent), m_view(view) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        return !m_view->RaiseCancelLoad(url.toString(QUrl::FullyEncoded));
    }

private:
    HTMLView* m_view;
};

class WebEngineHTML : public HTMLEngine {
public:
    explicit WebEngineHTML(HTMLView* v) : HTMLEngine(v), m_web(new QWebEngineView(v)) {
        m_web->setPage(new Page(v, m_web));
        auto url = [this] { return m_web->url().toString(QUrl::FullyEncoded); };
        QObject::connect(m_web, &QWebEngineView::loadStarted, m_web, [this, url] { view()->RaiseDocumentBegin(url()); });
        QObject::connect(m_web, &QWebEngineView::loadProgress, m_web,
                         [this, url](int p) { view()->RaiseProgress(url(), p); });
        QObject::connect(m_web, &QWebEngineView::loadFinished, m_web,
                         [this, url](bool) { view()->RaiseDocumentComplete(url()); });
        QObject::connect(m_web, &QWebEngineView::titleChanged, m_web,
                         [this](const QString& t) { view()->RaiseTitleChanged(t); });
        QObject::connect(m_web->page(), &QWebEnginePage::linkHovered, m_web,
                         [this](const QString& link) { view()->RaiseStatusChanged(link); });
        QObject::connect(m_web, &QWebEngineView::printFinished, m_web, [this](bool ok) {
            if (m_printed) {
                auto done = std::move(m_printed);
                m_printed = nullptr;
                done(ok);
            }
        });
    }

    QWidget* Widget() override { return m_web; }
    void Load(const QUrl& url) override { m_web->load(url); }

    void Print(QPrinter* printer, std::function<void(bool)> done) override {
        if (m_printed) {   // one print at a time
            done(false);
            return;
        }
        m_printed = std::move(done);
        m_web->print(printer);
    }

    bool Edit(const QString& command) override {
        static const struct { const char* name; QWebEnginePage::WebAction action; } kActions[] = {
            {"cut", QWebEnginePage::Cut}, {"copy", QWebEnginePage::Copy},
            {"paste", QWebEnginePage::Paste}, {"clear", QWebEnginePage::Unselect}};
        for (const auto& a : kActions) {
            if (command.compare(QLatin1String(a.name), Qt::CaseInsensitive) == 0) {
                m_web->triggerPageAction(a.action);
                return true;
            }
        }
        return false;
    }

private:
    QWebEngineView* m_web;
    std::function<void(bool)> m_printed;
};

struct Registration {
    Registration() {
        // The engine's sandbox refuses to start for root; the user may still ask for it.
        if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        SetWebEngineFactory([](HTMLView* v) { return std::make_unique<WebEngineHTML>(v); });
    }
};
const Registration registration;

}  // namespace

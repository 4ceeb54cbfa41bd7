#include "web/HTMLView.h"

#include "framework/Dialogs.h"
#include "framework/Printing.h"
#include "framework/Window.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QPrinter>
#include <QTextBrowser>

namespace {

HTMLEngineFactory& webFactory() {
    static HTMLEngineFactory f;
    return f;
}

QWidget* contentOf(Window* w) { return w ? w->Content() : nullptr; }

// Pages on this machine in a QTextBrowser: it runs no scripts and fetches nothing from the
// network, so whatever a page holds stays inside the viewer. Links are not followed by
// the browser itself: each goes through the view, which asks its holder first.
class LocalEngine : public HTMLEngine {
public:
    explicit LocalEngine(HTMLView* view) : HTMLEngine(view), m_browser(new QTextBrowser(view)) {
        m_browser->setOpenLinks(false);
        m_browser->setOpenExternalLinks(false);
        m_browser->setObjectName(QStringLiteral("page"));
        QObject::connect(m_browser, &QTextBrowser::anchorClicked, m_browser, [this](const QUrl& link) {
            // Escapes stay as written: a link reaches the holder exactly as the page has it.
            this->view()->LoadURL(m_browser->source().resolved(link).toString(QUrl::FullyEncoded));
        });
        QObject::connect(m_browser, qOverload<const QUrl&>(&QTextBrowser::highlighted), m_browser,
                         [this](const QUrl& link) {
                             this->view()->RaiseStatusChanged(
                                 link.isEmpty() ? QString() : m_browser->source().resolved(link).toString());
                         });
    }
    QWidget* Widget() override { return m_browser; }

    void Load(const QUrl& url) override {
        const QString address = url.toString(QUrl::FullyEncoded);
        if (view()->RaiseCancelLoad(address)) return;
        if (!url.isLocalFile()) {
            // Nothing on the network is fetched here.
            view()->RaiseStatusChanged(QStringLiteral("Cannot open ") + address);
            return;
        }
        view()->RaiseDocumentBegin(address);
        view()->RaiseProgress(address, -1);
        if (!QFileInfo(url.toLocalFile()).isFile()) {
            m_browser->clear();
            view()->RaiseStatusChanged(QStringLiteral("Cannot open ") + address);
        } else {
            // A page shown again (the item page rewritten) is read afresh.
            if (m_browser->source() == url)
                m_browser->reload();
            else
                m_browser->setSource(url, QTextDocument::HtmlResource);
        }
        view()->RaiseProgress(address, 100);
        const QString title = m_browser->documentTitle();
        if (title != m_title) {
            m_title = title;
            view()->RaiseTitleChanged(title);
        }
        view()->RaiseDocumentComplete(address);
    }

    void Print(QPrinter* printer, std::function<void(bool)> done) override {
        m_browser->print(printer);
        done(true);
    }

    bool Edit(const QString& command) override {
        if (command.compare(QLatin1String("copy"), Qt::CaseInsensitive) != 0) return false;
        m_browser->copy();
        return true;
    }

private:
    QTextBrowser* m_browser;
    QString m_title;
};

}  // namespace

void SetWebEngineFactory(HTMLEngineFactory factory) { webFactory() = std::move(factory); }
HTMLEngineFactory WebEngineFactory() { return webFactory(); }

std::unique_ptr<HTMLEngine> HTMLView::MakeLocalEngine(HTMLView* view) { return std::make_unique<LocalEngine>(view); }

HTMLView::HTMLView(Window* w, const QString& name, Kind kind)
    : QWidget(contentOf(w)), Control(w, this, this, name) {
    setObjectName(name);
    if (kind == Kind::Web && webFactory())
        SetEngine(webFactory()(this));
    else
        SetEngine(MakeLocalEngine(this));
}

HTMLView::~HTMLView() = default;

void HTMLView::SetEngine(std::unique_ptr<HTMLEngine> engine) {
    m_engine = std::move(engine);
    if (!m_engine) return;
    if (QWidget* page = m_engine->Widget()) {
        page->setParent(this);
        page->setGeometry(rect());
        page->show();
        setFocusProxy(page);
    }
}

void HTMLView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (m_engine && m_engine->Widget()) m_engine->Widget()->setGeometry(rect());
}

void HTMLView::LoadURL(const QString& url) {
    // Addresses arrive already encoded; tolerant parsing keeps their escapes as they are.
    if (m_engine) m_engine->Load(QUrl(url, QUrl::TolerantMode));
}

void HTMLView::LoadFile(const QString& path) {
    if (m_engine) m_engine->Load(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

void HTMLView::Print(bool withDialog) {
    if (!m_engine) return;
    // The engine lays out one print of its page at a time: a second one asked for meanwhile
    // would be refused half-way, after its printer was chosen.
    if (m_printing) {
        MsgBox(QStringLiteral("This page is still being printed. Print it again once that print is done."));
        return;
    }
    PrintWithPrinter(this, withDialog, [this](QPrinter& printer, std::function<void(bool)> done) {
        m_printing = true;
        m_engine->Print(&printer, [view = QPointer<HTMLView>(this), done = std::move(done)](bool printed) {
            if (view) view->m_printing = false;
            done(printed);
        });
    });
}

bool HTMLView::PageHasFocus() const {
    const QWidget* page = m_engine ? m_engine->Widget() : nullptr;
    return page && (page->hasFocus() || page->isAncestorOf(QApplication::focusWidget()));
}

bool HTMLView::Edit(const QString& command) {
    if (!m_engine || !PageHasFocus()) return false;
    return m_engine->Edit(command);
}

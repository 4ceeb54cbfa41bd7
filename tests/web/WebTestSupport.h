#pragma once
// Shared pieces of the web tests: an engine that records what the window asks of it and
// answers each load at once (or leaves it open for the test), and host overrides that
// point the services at the loopback server.

#include "online/Hosts.h"
#include "web/HTMLView.h"

#include <QFile>
#include <QPrinter>
#include <QStringList>
#include <QTemporaryFile>
#include <QWidget>
#include <memory>

class RecordingEngine : public HTMLEngine {
public:
    explicit RecordingEngine(HTMLView* v) : HTMLEngine(v), m_widget(new QWidget(v)) {}
    QWidget* Widget() override { return m_widget; }
    // Each load asks before it begins, as a browser does; with finishLoads it also
    // completes at once.
    void Load(const QUrl& url) override {
        const QString address = url.toString(QUrl::FullyEncoded);
        asked << address;
        if (view()->RaiseCancelLoad(address)) return;
        loaded << address;
        if (!finishLoads) return;
        view()->RaiseDocumentBegin(address);
        view()->RaiseProgress(address, 100);
        view()->RaiseDocumentComplete(address);
    }
    void Print(QPrinter*, std::function<void(bool)> done) override {
        ++prints;
        done(true);
    }
    QStringList asked, loaded;
    bool finishLoads = true;
    int prints = 0;

private:
    QWidget* m_widget;
};

inline RecordingEngine* recorder(HTMLView* view) {
    auto engine = std::make_unique<RecordingEngine>(view);
    RecordingEngine* raw = engine.get();
    view->SetEngine(std::move(engine));
    return raw;
}

// Points the named services at base (the loopback server) until it goes out of scope.
class HostOverride {
public:
    HostOverride(const QStringList& names, const QString& base) {
        m_file.open();
        for (const QString& n : names) m_file.write((n + ' ' + base + '\n').toUtf8());
        m_file.flush();
        qputenv("ARBELO_HOSTS", m_file.fileName().toUtf8());
        online::ReloadHosts();
    }
    ~HostOverride() {
        qunsetenv("ARBELO_HOSTS");
        online::ReloadHosts();
    }

private:
    QTemporaryFile m_file;
};

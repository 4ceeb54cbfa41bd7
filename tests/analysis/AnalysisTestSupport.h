#pragma once
// Shared by the analysis window tests: the application object and fixture texts.

#include "TestMain.h"
#include "app/App.h"

#include <QFile>
#include <QMap>
#include <QStringList>
#include <memory>

// The application object for test classes that make analysis windows without starting
// the program: registered at the start of the class unless one is there already.

class TestAppScope {
public:
    void begin() {
        if (!app()) {
            m_app = std::make_unique<App>();
            RegisterApp(m_app.get());
        }
    }
    void end() {
        if (m_app) {
            RegisterApp(nullptr);
            m_app.reset();
        }
    }

private:
    std::unique_ptr<App> m_app;
};

// A fixture's text with some lines replaced (1-based line numbers).
inline QString fixture(const char* name, const QMap<int, QString>& lines = {}) {
    QFile f(arbelotest::dataPath(QString::fromLatin1(name)));
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList l = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        while (l.size() < it.key()) l << QString();
        l[it.key() - 1] = it.value();
    }
    return l.join(QStringLiteral("\r\n"));
}

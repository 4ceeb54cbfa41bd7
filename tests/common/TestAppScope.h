#pragma once
// The application object for test classes that make windows without starting the program:
// registered at the start of the class unless one is there already.

#include "app/App.h"

#include <memory>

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

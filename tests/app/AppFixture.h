#pragma once
// A fresh application object for one test: no settings files, no databases, no windows.

#include "app/App.h"
#include "app/FileTypes.h"
#include "app/Menus.h"
#include "app/Resources.h"
#include "framework/Dialogs.h"
#include "framework/Files.h"
#include "library/LibraryWindow.h"
#include "framework/Window.h"
#include "Waiting.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

namespace apptest {

inline QString prefsFile(const QString& name) { return QDir(PreferencesFolder()).filePath(name); }
inline QString docsFile(const QString& name) { return QDir(DocumentsFolder()).filePath(name); }

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

inline void closeAllWindows() {
    QList<QPointer<Window>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* win = qobject_cast<Window*>(w)) windows << win;
    for (const QPointer<Window>& w : windows) delete w.data();
}

inline void clearFiles() {
    for (const char* n : {"ARB3 prefs", "ARB3_window", ".velkdata", ".velk2data"}) QFile::remove(prefsFile(n));
    for (const char* n : {"StockLibrary.rsd", "StockSymbols.rsd"}) QFile::remove(docsFile(n));
}

// Opens a file with its own connection for inspection; closed when the handle goes.
class Peek {
public:
    explicit Peek(const QString& path) : m_name(QStringLiteral("peek_%1").arg(++serial())) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.open();
    }
    ~Peek() {
        { QSqlDatabase::database(m_name).close(); }
        QSqlDatabase::removeDatabase(m_name);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(m_name); }
    QStringList column(const QString& sql) const {
        QStringList out;
        QSqlQuery q(db());
        q.exec(sql);
        while (q.next()) out << q.value(0).toString();
        return out;
    }
    QString value(const QString& sql) const {
        const QStringList c = column(sql);
        return c.isEmpty() ? QString() : c.first();
    }
    bool exec(const QString& sql) const {
        QSqlQuery q(db());
        return q.exec(sql);
    }
private:
    static int& serial() { static int s = 0; return s; }
    QString m_name;
};

// The application object as start-up makes it, without the event loop.
class FreshApp {
public:
    explicit FreshApp(bool keepFiles = false) {
        closeAllWindows();
        ReleaseMenuBars();
        if (!keepFiles) clearFiles();
        ResetTextItems();
        _InitFileTypes();
        _NewAppInstance();
        _ApplicationAddMenuHandlers();
        app()->StartPauseTicks = 0;
        app()->SetStartValues();
        TakeDialogLog();
    }
    ~FreshApp() {
        closeAllWindows();
        delete app();
        RegisterApp(nullptr);
        ReleaseMenuBars();
    }
    App* operator->() const { return app(); }
};

using arbelotest::showActive;

// The window shown modally right now.
inline Window* modalWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* win = qobject_cast<Window*>(w); win && win->isVisible() && win->isModal()) return win;
    return nullptr;
}

// Calls `act` from inside the loop of the window shown modally, once it is up and active.
// The polling ends with `scope`, so nothing of a test outlives it.
inline void whenShown(QObject* scope, std::function<void(Window*)> act) {
    auto* poll = new QTimer(scope);
    QObject::connect(poll, &QTimer::timeout, scope, [poll, act] {
        Window* w = modalWindow();
        if (!w) return;
        poll->stop();
        if (arbelotest::waitActive(w)) act(w);
    });
    poll->start(10);
}

}  // namespace apptest

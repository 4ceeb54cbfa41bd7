#pragma once
// Shared by the tests that drive an analysis window: the application object, fixture texts,
// loading a fixture the way the window shows it, and a fresh library file.

#include "TestMain.h"
#include "TestAppScope.h"
#include "analysis/ssWindow.h"
#include "app/App.h"
#include "app/Database.h"
#include "framework/Controls.h"

#include <QFile>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>
#include <memory>

// Typing into a field as the user does: the text replaces the field's, key by key (nothing
// typed empties it). The field's handlers see a user's entry, not a text set by the program.
inline void typeInto(TextField* f, const QString& text) {
    f->selectAll();
    if (text.isEmpty())
        QTest::keyClick(f, Qt::Key_Backspace);
    else
        QTest::keyClicks(f, text);
}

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

// A new window with the text opened as a document, as a file handed over by the desktop is.
inline std::unique_ptr<ssWindow> openDocument(const QString& text) {
    auto w = std::make_unique<ssWindow>();
    app()->streamin = text;
    w->OpenFile();
    app()->streamin.clear();
    return w;
}

// A fixture (some lines replaced) loaded into the window as a document, then evaluated as
// showing the Analysis page does it: sections 2 and 3 worked out. False when the fixture
// cannot be read.
inline bool loadEvaluated(ssWindow* w, const char* name, const QMap<int, QString>& lines = {}) {
    const QString text = fixture(name, lines);
    if (text.isEmpty()) return false;
    w->ParseSSGdata(text);
    w->LoadSSG();
    w->FillSection2();
    w->FillSection3();
    w->CompleteSection3();
    return true;
}

// A new library file in the test home opened as `db` under `connection`, its tables made.
// False when the file cannot be opened or a table cannot be made.
inline bool openNewLibrary(QSqlDatabase& db, const QString& connection, const QString& fileName) {
    db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(arbelotest::homePath() + QLatin1Char('/') + fileName);
    if (!db.open()) return false;
    for (const QString& s : LibraryCreateStatements())
        if (!ExecSQL(db, s)) return false;
    return true;
}

// The rows of a library's stock table; -1 when it cannot be read.
inline int libraryStockRows(QSqlDatabase& db) {
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM Stocks")) && q.next() ? q.value(0).toInt() : -1;
}

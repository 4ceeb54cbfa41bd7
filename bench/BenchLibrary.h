#pragma once
// A throw-away stock library for the benchmarks: a fresh application object whose library
// database is an empty file of the program's own layout in `dir`.

#include "app/App.h"
#include "app/Database.h"
#include "app/FileTypes.h"

#include <QDir>
#include <QSqlQuery>

inline void OpenBenchLibrary(const QString& dir, const QString& connection) {
    qputenv("HOME", dir.toUtf8());
    _InitFileTypes();
    _NewAppInstance();
    App* a = app();
    a->StocksDB = QSqlDatabase::addDatabase("QSQLITE", connection);
    a->StocksDB.setDatabaseName(QDir(dir).filePath("StockLibrary.rsd"));
    a->StocksDB.open();
    for (const QString& s : LibraryCreateStatements()) QSqlQuery(a->StocksDB).exec(s);
}

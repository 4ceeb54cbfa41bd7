#pragma once
// Shared by the analysis window tests: the application object and fixture texts.

#include "TestMain.h"
#include "TestAppScope.h"
#include "app/App.h"

#include <QFile>
#include <QMap>
#include <QStringList>
#include <memory>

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

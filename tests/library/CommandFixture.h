#pragma once
// What the command tests share: fixture texts read whole.

#include "TestMain.h"

#include <QFile>
#include <QString>

namespace libtest {
inline QString fixtureText(const QString& name) {
    QFile f(arbelotest::dataPath(name));
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}
}  // namespace libtest

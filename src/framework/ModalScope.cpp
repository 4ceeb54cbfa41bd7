#include "framework/ModalScope.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>

namespace {

int g_depth = 0;

// Objects whose deletion waits for the nested loops to end.
QList<QPointer<QObject>>& waiting() {
    static QList<QPointer<QObject>> objects;
    return objects;
}

}  // namespace

ModalScope::ModalScope() { ++g_depth; }

ModalScope::~ModalScope() {
    if (--g_depth > 0) return;
    QList<QPointer<QObject>> due;
    due.swap(waiting());
    for (const QPointer<QObject>& o : due)
        if (o) o->deleteLater();
}

void DeleteWhenNoModalLoop(QObject* o) {
    if (!o) return;
    if (g_depth > 0) {
        if (!waiting().contains(o)) waiting().append(o);
        return;
    }
    o->deleteLater();
}

bool KeepFromDeletion(QObject* o) {
    if (!o) return false;
    const bool waited = waiting().removeAll(o) > 0;
    QCoreApplication::removePostedEvents(o, QEvent::DeferredDelete);
    return waited;
}

#include "framework/ModalScope.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

namespace {

int g_depth = 0;
QEventLoop* g_jobsWait = nullptr;   // WaitForJobs's loop, ended by the last job's end

// Objects whose deletion waits for the nested loops or their jobs to end.
QList<QPointer<QObject>>& waiting() {
    static QList<QPointer<QObject>> objects;
    return objects;
}

// Carries out one deletion when Qt deems a deleteLater posted now due (the loop it came
// from has returned), unless it was taken back meanwhile. A deleteLater on the object
// itself could not be taken back for good: Qt drops a second one while it thinks the first
// is still to come.
class Deletion : public QObject {
public:
    explicit Deletion(QObject* target) : m_key(target), m_target(target) {}
    ~Deletion() override;
    void TakeBack() { m_target = nullptr; }
    bool Deletes(const QObject* o) const { return m_target == o; }

private:
    const QObject* m_key;
    QPointer<QObject> m_target;
};

// The deletions posted and not yet carried out, by the object they delete.
QHash<const QObject*, Deletion*>& posted() {
    static QHash<const QObject*, Deletion*> deletions;
    return deletions;
}

Deletion::~Deletion() {
    if (posted().value(m_key) == this) posted().remove(m_key);
    if (m_target) delete m_target.data();
}

// The jobs held on each object. An object deleted under its jobs (its parent went) keeps
// its count until they end: another object at its address waits for them at worst.
QHash<const QObject*, int>& jobs() {
    static QHash<const QObject*, int> counts;
    return counts;
}

void deleteNow(QObject* o) {
    if (Deletion* d = posted().value(o)) {
        if (d->Deletes(o)) return;
        d->TakeBack();   // one for an object deleted otherwise, at the same address
    }
    auto* d = new Deletion(o);
    posted().insert(o, d);
    d->deleteLater();
}

// Takes back a posted deletion of `o`; whether there was one.
bool takeBack(const QObject* o) {
    Deletion* d = posted().take(o);
    if (d) d->TakeBack();
    return d;
}

}  // namespace

ModalScope::ModalScope() { ++g_depth; }

ModalScope::~ModalScope() {
    if (--g_depth > 0) return;
    QList<QPointer<QObject>> due;
    due.swap(waiting());
    for (const QPointer<QObject>& o : due) {
        if (!o) continue;
        if (HasJobs(o)) waiting().append(o);
        else deleteNow(o);
    }
}

JobHold::JobHold(QObject* o) : m_object(o) {
    if (!o) return;
    ++jobs()[o];
    // A deletion already posted waits for this job after all.
    if (takeBack(o) && !waiting().contains(o)) waiting().append(o);
}

JobHold::~JobHold() {
    QObject* const o = m_object;
    if (!o) return;
    auto it = jobs().find(o);
    if (it == jobs().end() || --*it > 0) return;
    jobs().erase(it);
    if (g_depth == 0 && waiting().removeAll(o) > 0) deleteNow(o);
    if (jobs().isEmpty() && g_jobsWait) g_jobsWait->quit();
}

bool HasJobs(const QObject* o) { return o && jobs().value(o) > 0; }

bool WaitForJobs(int timeoutMs) {
    if (jobs().isEmpty()) return true;
    QEventLoop loop;
    g_jobsWait = &loop;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    g_jobsWait = nullptr;
    return jobs().isEmpty();
}

void DeleteWhenNoModalLoop(QObject* o) {
    if (!o) return;
    if (g_depth > 0 || HasJobs(o)) {
        if (!waiting().contains(o)) waiting().append(o);
        return;
    }
    deleteNow(o);
}

bool KeepFromDeletion(QObject* o) {
    if (!o) return false;
    const bool waited = waiting().removeAll(o) > 0;
    return takeBack(o) || waited;
}

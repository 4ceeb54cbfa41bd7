#include "TestMain.h"

#include "framework/Clock.h"
#include "framework/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdlib>
#include <map>

namespace arbelotest {
namespace {
struct Entry { const char* name; Factory factory; };
std::vector<Entry>& registry() { static std::vector<Entry> r; return r; }
using Child = std::function<int(const QStringList&)>;
std::map<QString, Child>& children() { static std::map<QString, Child> c; return c; }
QString g_home;
}

int registerTest(const char* name, Factory f) {
    registry().push_back({name, std::move(f)});
    return static_cast<int>(registry().size());
}

int registerChild(const char* name, std::function<int(const QStringList& args)> f) {
    children()[QString::fromLatin1(name)] = std::move(f);
    return static_cast<int>(children().size());
}

QStringList childArguments(const QString& name, const QStringList& args) { return QStringList{"-child", name} + args; }

QString dataPath(const QString& name) { return QStringLiteral(ARBELO_TEST_DATA) + "/" + name; }
QString homePath() { return g_home; }

DialogReply defaultDialogReply(const DialogRequest& request) {
    DialogReply reply;
    reply.answer = request.buttons.isEmpty() ? DialogAnswer::OK : DialogAnswer::Yes;
    return reply;
}

void restoreDialogHook() { SetDialogHook(defaultDialogReply); }

void answerPrintsWith(const QString& path, QStringList* messages) {
    SetDialogHook([path, messages](const DialogRequest& r) {
        if (messages && r.kind == "message") *messages << r.text;
        DialogReply reply;
        if (r.kind == "print") reply.path = path;
        return reply;
    });
}

void endPendingQuit() {
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

QString printTargetIn(const QString& folder, const QString& target) {
    QFile plain(QDir(folder).filePath("plain"));
    if (plain.open(QIODevice::WriteOnly)) plain.close();
    return target.contains("%1") ? target.arg(folder) : target;
}
}

int main(int argc, char** argv) {
    // A throw-away HOME, so Preferences, Documents and databases are real files nobody needs.
    QTemporaryDir home;
    home.setAutoRemove(true);
    arbelotest::g_home = home.path();
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toUtf8());
    qputenv("ARBELO_RESOURCES", QByteArray(ARBELO_RESOURCES));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QDir().mkpath(home.path() + "/Documents");

    QApplication app(argc, argv);
    app.setApplicationName("Arbelo");
    app.setQuitOnLastWindowClosed(false);
    arbelotest::restoreDialogHook();
    KeepDialogLog(true);   // the tests read what each dialog said

    QStringList args = app.arguments();
    // A test child sees the day its parent holds.
    if (const QDate held = QDate::fromString(qEnvironmentVariable("ARBELO_TEST_TODAY"), Qt::ISODate); held.isValid())
        HoldToday(held);
    if (const int child = int(args.indexOf("-child")); child >= 0 && child + 1 < args.size()) {
        const auto it = arbelotest::children().find(args[child + 1]);
        return it == arbelotest::children().end() ? 2 : it->second(args.mid(child + 2));
    }
    // Optional: run only the classes named with -class Name (other arguments go to QTest).
    QString only;
    int at = args.indexOf("-class");
    if (at >= 0 && at + 1 < args.size()) { only = args[at + 1]; args.remove(at, 2); }

    // Optional: -shard K/N runs every Nth class starting with the Kth, so that CTest can run one
    // long executable as several tests side by side, each well within its time-out.
    int shard = 0, shards = 1;
    at = args.indexOf("-shard");
    if (at >= 0 && at + 1 < args.size()) {
        const QStringList kn = args[at + 1].split('/');
        if (kn.size() == 2 && kn[0].toInt() >= 1 && kn[0].toInt() <= kn[1].toInt()) {
            shard = kn[0].toInt() - 1;
            shards = kn[1].toInt();
        }
        args.remove(at, 2);
    }

    int failed = 0;
    int index = -1;
    for (auto& e : arbelotest::registry()) {
        ++index;
        if (!only.isEmpty() && only != e.name) continue;
        if (only.isEmpty() && index % shards != shard) continue;
        // Every class sees one day from its start to its end, the program and the test alike:
        // what two windows, prints or files made either side of midnight show is compared as
        // made on one day. Today() is that day; the clock's time of day runs on.
        const QDate today = QDate::currentDate();
        HoldToday(today);
        qputenv("ARBELO_TEST_TODAY", today.toString(Qt::ISODate).toUtf8());
        auto obj = e.factory();
        failed += QTest::qExec(obj.get(), args);
        HoldToday(QDate());
    }
    return failed == 0 ? 0 : 1;
}

// Saving is stable, at window level: any text opened as a study in an analysis window, its
// Graph, Analysis and Performance pages shown or not, saved to the library and exported (the
// export made before the library save as well, or not), then that export opened and saved
// the same way with the saves the other way round and the pages shown the other way round.
// The projection the library keeps for the stock is any of the four, and the data service
// of the preferences free data or another. Every export must be the first one to the byte;
// a difference prints the lines that differ and ends the run. Built by the sanitized clang
// configuration of the whole program (see Build.cmake), as it needs every folder.
#include "SaveRounds.h"

#include "analysis/ssWindow.h"
#include "app/App.h"
#include "app/Database.h"
#include "framework/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Fontconfig keeps what it loads until the process ends; that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

QString g_exportPath;
QStringList g_messages;

void fail(const char* what, const QStringList& details) {
    std::fprintf(stderr, "%s: %s\n", what, qPrintable(details.join(QStringLiteral("; "))));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // A home of its own, made before anything looks for the Preferences or Documents folder.
    static QTemporaryDir home;
    const QByteArray path = home.path().toUtf8();
    qputenv("HOME", path);
    qputenv("XDG_CONFIG_HOME", path + "/.config");
    qputenv("XDG_DATA_HOME", path + "/.local/share");
    qputenv("XDG_CACHE_HOME", path + "/.cache");
    QDir().mkpath(home.path() + QStringLiteral("/Documents"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ARBELO_RESOURCES", ARBELO_RESOURCES);
    // The application objects are kept to the end of the process: destroyed at exit they
    // would close the library after Qt's own globals are gone.
    auto* application = new QApplication(*argc, *argv);
    application->setQuitOnLastWindowClosed(false);
    App& program = *new App;
    RegisterApp(&program);
    program.StocksDB = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fuzzlibrary"));
    program.StocksDB.setDatabaseName(home.path() + QStringLiteral("/StockLibrary.rsd"));
    if (!program.StocksDB.open()) fail("the library cannot be opened", {});
    for (const QString& s : LibraryCreateStatements())
        if (!ExecSQL(program.StocksDB, s)) fail("the library's tables cannot be made", {s});

    // Nothing is asked of anybody: a question is answered No, and every message is kept,
    // since any message (a file or row not written) is a save that failed.
    SetDialogHook([](const DialogRequest& r) {
        DialogReply reply;
        if (r.kind == QLatin1String("message")) g_messages << r.text;
        reply.answer = r.buttons.isEmpty() ? DialogAnswer::OK : DialogAnswer::No;
        return reply;
    });
    g_exportPath = home.path() + QStringLiteral("/study.ssg");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    // The size chooses the order of the saves, what is shown first, the projection and the
    // data service.
    const bool exportFirst = size % 2 == 1;
    saverounds::RoundOptions options;
    options.showPages = size / 2 % 2 == 1;
    options.projection = int(size / 4 % 4);
    app()->DataService = size / 16 % 2 == 1 ? QStringLiteral("Free") : QStringLiteral("NAIC");
    const QStringList first = saverounds::SaveRound(text, g_exportPath, exportFirst, options);
    options.showPages = !options.showPages;
    const QStringList second = saverounds::SaveRound(first.last(), g_exportPath, !exportFirst, options);
    if (!g_messages.isEmpty()) fail("a save said", g_messages);
    if (first.first().isEmpty()) fail("the export was not written", {});
    for (const QString& again : first + second) {
        const QStringList diff = saverounds::DifferingLines(first.first(), again);
        if (!diff.isEmpty()) fail("saved again, the study differs", diff);
    }

    // The library stays small, and what the windows left behind is let go.
    QSqlQuery(app()->StocksDB).exec(QStringLiteral("DELETE FROM Stocks"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return 0;
}

// From process start to the event loop and back.

#include "app/App.h"
#include "app/FileTypes.h"
#include "app/Menus.h"
#include "framework/ModalScope.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include <csignal>

void IgnoreFileSizeSignal() {
#ifdef SIGXFSZ
    // The default action of a write past the limit ends the process; ignored, the write
    // fails with EFBIG and SQLite and the file writers report it like a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

void _InitFileTypes() {
    FileTypes::Init();
}

App* _NewAppInstance() {
    auto* a = new App();
    menu();   // the shared main menu bar exists before any window
    RegisterApp(a);
    return a;
}

void _ApplicationAddMenuHandlers() {
    App* a = app();
    if (!a) return;
    a->AddMenuHandler(QStringLiteral("FileAboutArbelo"), [a] { return a->_FileAboutArbelo_Action(); });
    a->AddMenuHandler(QStringLiteral("FileExportSSG"), [a] { return a->_FileExportSSG_Action(); });
    a->AddMenuHandler(QStringLiteral("FileImportSSG"), [a] { return a->_FileImportSSG_Action(); });
    a->AddMenuHandler(QStringLiteral("FileNew"), [a] { return a->_FileNew_Action(); });
    a->AddMenuHandler(QStringLiteral("FilePageSetup"), [a] { return a->_FilePageSetup_Action(); });
    a->AddMenuHandler(QStringLiteral("FileSaveAs"), [a] { return a->_FileSaveAs_Action(); });
    a->AddMenuHandler(QStringLiteral("HelpCheckforUpdates"), [a] { return a->_HelpCheckforUpdates_Action(); });
    a->AddMenuHandler(QStringLiteral("HelpVelkoWebsite"), [a] { return a->_HelpVelkoWebsite_Action(); });
    a->AddMenuHandler(QStringLiteral("HelpARBHelp"), [a] { return a->_HelpARBHelp_Action(); });
    a->AddMenuHandler(QStringLiteral("Preferences"), [a] { return a->_Preferences_Action(); });
    a->AddMenuHandler(QStringLiteral("FileClose"), [a] { return a->_FileClose_Action(); });
    a->AddMenuHandler(QStringLiteral("HelpEmailVelkoSoftware"), [a] { return a->_HelpEmailVelkoSoftware_Action(); });
    a->AddMenuHandler(QStringLiteral("HelpStockQuote"), [a] { return a->_HelpStockQuote_Action(); });
    for (const QString& item : App::LibraryCommands())
        a->AddMenuHandler(item, [a, item] { return a->LibraryCommand(item); });
}

void OpenDocumentArguments(const QStringList& args) {
    App* a = app();
    if (!a || a->Failed()) return;
    // Documents the desktop hands over arrive as file arguments.
    for (int i = 1; i < args.size(); ++i)
        if (QFileInfo(args[i]).isFile()) a->Event_OpenDocument(QFileInfo(args[i]).absoluteFilePath());
}

void StartArbelo(const QStringList& args) {
    IgnoreFileSizeSignal();
    QApplication::setQuitOnLastWindowClosed(false);   // until the library is up
    _InitFileTypes();
    _NewAppInstance();
    _ApplicationAddMenuHandlers();
    QTimer::singleShot(0, qApp, [args] {
        if (App* a = app()) a->Event_Open();
        OpenDocumentArguments(args);
    });
}

int RunArbelo(int argc, char** argv) {
    QApplication qa(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Arbelo"));
    QApplication::setOrganizationName(QStringLiteral("Velko"));
    StartArbelo(qa.arguments());
    int status = 0;
    if (App* a = app(); !(a && a->Failed())) status = qa.exec();
    // A print the browser engine is still writing ends before the program does.
    WaitForJobs(30000);
    delete app();
    RegisterApp(nullptr);
    ReleaseMenuBars();
    return status;
}

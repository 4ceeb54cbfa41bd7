// Prints that cannot be written whole: on a full disk, a PDF chosen in the print dialog or
// numbered in the print folder is reported with the system's reason and leaves no file of
// its own, a file it was to replace keeps its bytes, and the next print once there is room
// comes whole. A print still being written keeps its number in the print folder.

#include "PrintTestSupport.h"
#include "AnalysisTestSupport.h"
#include "FullDisk.h"

#include "analysis/ssWindow.h"
#include "app/App.h"
#include "framework/Dialogs.h"
#include "framework/ListBox.h"
#include "framework/Printing.h"
#include "framework/Window.h"
#include "printing/ListBoxPrinter.h"
#include "printing/ReviewPrint.h"

#include <QPainter>
#include <QPrinter>
#include <QtTest>
#include <functional>
#include <memory>

using namespace printtest;

namespace {

enum class Kind { StudyPages, LibraryList, Review };

}  // namespace

Q_DECLARE_METATYPE(Kind)

class tst_FailedPrints : public QObject {
    Q_OBJECT
    TestAppScope m_appScope;
    std::unique_ptr<Window> m_window;
    std::unique_ptr<ssWindow> m_study;
    ListBox* m_list = nullptr;
    QString m_settings;

    // One print of the kind, the way its window's command makes it.
    void print(Kind kind) {
        switch (kind) {
        case Kind::StudyPages: m_study->_FilePrintBoth_Action(); break;
        case Kind::LibraryList: ListBoxPrinter::PrintLibrary(m_list, "Stock Library", "", {1}, m_settings); break;
        case Kind::Review: ReviewPrint::PrintReview(m_list, 1, true, {}, m_settings); break;
        }
    }

private slots:
    void initTestCase() { m_appScope.begin(); }
    void cleanupTestCase() { m_appScope.end(); }
    void init() {
        m_window = std::make_unique<Window>();
        m_list = new ListBox(m_window.get(), "list");
        m_list->SetColumnCount(22);
        m_list->SetHasHeading(true);
        m_list->SetColumnWidths("10%, 30%");
        QStringList cells;
        for (int c = 0; c < 22; ++c) cells << QString("c%1").arg(c);
        for (int r = 0; r < 40; ++r) m_list->AddRow(cells);
        m_study = std::make_unique<ssWindow>();
        m_study->ParseSSGdata(fixture("steady-grower.ssg"));
        m_study->LoadSSG();
        m_settings.clear();
    }
    void cleanup() {
        m_study.reset();
        m_window.reset();
        arbelotest::restoreDialogHook();
        qunsetenv("ARBELO_PRINT_PDF");
    }

    // The file chosen in the print dialog, on a disk that fills while it is written: the
    // print says so and leaves nothing of its own, an older file there stays as it was,
    // and once there is room the same print replaces it whole.
    void dialogFileOnFullDisk_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("existing");
        const std::pair<const char*, Kind> kinds[] = {
            {"study pages", Kind::StudyPages}, {"library list", Kind::LibraryList}, {"review", Kind::Review}};
        for (const auto& [name, kind] : kinds) {
            QTest::addRow("%s, new file", name) << kind << false;
            QTest::addRow("%s, over a file", name) << kind << true;
        }
    }
    void dialogFileOnFullDisk() {
        QFETCH(Kind, kind);
        QFETCH(bool, existing);
        arbelotest::FullDisk disk;
        const QByteArray old = "%PDF-1.4 the printout of last week\n";
        const QString target = disk.file("printout.pdf", existing ? old : QByteArray());
        QStringList messages;
        arbelotest::answerPrintsWith(target, &messages);
        QVERIFY(disk.Fill(8192));
        print(kind);
        disk.Free();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0], "The printout could not be saved as \"" + target + "\": " + disk.reason() + ".");
        QCOMPARE(disk.files(), existing ? QStringList{"printout.pdf"} : QStringList{});
        if (existing) QCOMPARE(disk.read("printout.pdf"), old);

        print(kind);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(disk.files(), QStringList{"printout.pdf"});
        QVERIFY(pageCount(target) >= 1);
    }

    // The print folder on a full disk: a failed print leaves no numbered file, so the next
    // print, with room again, is the first.
    void printFolderOnFullDisk() {
        arbelotest::FullDisk disk;
        const QString folder = QDir(disk.path()).filePath("prints");
        QVERIFY(QDir().mkpath(folder));
        qputenv("ARBELO_PRINT_PDF", folder.toUtf8());
        QStringList messages;
        arbelotest::answerPrintsWith(QString(), &messages);
        QVERIFY(disk.Fill(8192));
        print(Kind::LibraryList);
        print(Kind::LibraryList);
        disk.Free();
        QCOMPARE(messages.size(), 2);
        for (const QString& m : messages)
            QCOMPARE(m, "The printout could not be saved as \"" + QDir(folder).filePath("print-0001.pdf") + "\": " + disk.reason() + ".");
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{});

        print(Kind::LibraryList);
        QCOMPARE(messages.size(), 2);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"print-0001.pdf"});
        QVERIFY(pageCount(QDir(folder).filePath("print-0001.pdf")) >= 1);
    }

    // A page whose printing ends later (a web page) keeps the number it was given: a print
    // made meanwhile takes the next one and is not replaced when the page is done.
    void printFolderWhileAPageIsWritten() {
        QTemporaryDir folder;
        qputenv("ARBELO_PRINT_PDF", folder.path().toUtf8());
        QStringList messages;
        arbelotest::answerPrintsWith(QString(), &messages);
        QPrinter* later = nullptr;
        std::function<void(bool)> finish;
        PrintWithPrinter(nullptr, false, [&](QPrinter& printer, std::function<void(bool)> done) {
            later = &printer;
            finish = std::move(done);
        });
        QVERIFY(later && finish);
        print(Kind::LibraryList);
        {
            QPainter painter(later);
            painter.drawText(72, 72, "The page printed later");
        }
        finish(true);
        QCOMPARE(messages, QStringList{});
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"print-0001.pdf", "print-0002.pdf"}));
        QVERIFY(rawText(folder.filePath("print-0001.pdf")).contains("The page printed later"));
        QVERIFY(rawText(folder.filePath("print-0002.pdf")).contains("Stock Library"));
    }
};

ARBELO_TEST(tst_FailedPrints)
#include "tst_failedprints.moc"

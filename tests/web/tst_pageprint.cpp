// Printing a help page: on the default paper, and on a disk that fills while the printer
// writes the PDF, reported with nothing broken left behind.

#include "FullDisk.h"
#include "TestMain.h"
#include "framework/Dialogs.h"
#include "web/helpWindowWeb.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class tst_PagePrint : public QObject {
    Q_OBJECT
    QTemporaryDir m_pages;

    // The help page printed as the print dialog's reply asks.
    void printHelpTo(const QString& pdf, QStringList* messages) {
        helpWindowWeb w;
        w.helpShow(m_pages.path());
        arbelotest::answerPrintsWith(pdf, messages);
        QVERIFY(w._FilePrintPage_Action());
        arbelotest::restoreDialogHook();
    }

private slots:
    void initTestCase() {
        QFile f(QDir(m_pages.path()).filePath("page.html"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        QString body;
        for (int i = 0; i < 40; ++i) body += QString("<p>Paragraph %1 of the page, with <b>bold</b> and <i>italic</i> words.</p>").arg(i);
        f.write(("<html><head><title>Page</title></head><body>" + body + "</body></html>").toUtf8());
    }

    // Pages print on the paper every other print uses: Letter.
    void defaultPaper() {
        QTemporaryDir out;
        const QString pdf = out.filePath("page.pdf");
        QStringList messages;
        printHelpTo(pdf, &messages);
        QCOMPARE(messages, QStringList{});
        QProcess p;
        p.start("pdfinfo", {pdf});
        QVERIFY(p.waitForFinished(20000));
        const auto m = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+) pts").match(QString::fromUtf8(p.readAllStandardOutput()));
        QVERIFY(m.hasMatch());
        QCOMPARE(qRound(m.captured(1).toDouble()), 612);
        QCOMPARE(qRound(m.captured(2).toDouble()), 792);
    }

    // A disk that fills while the page is written: the print says so and leaves no file of
    // its own, and a file it was to replace keeps its bytes.
    void fullDisk_data() {
        QTest::addColumn<bool>("existing");
        QTest::newRow("new file") << false;
        QTest::newRow("over a file") << true;
    }
    void fullDisk() {
        QFETCH(bool, existing);
        arbelotest::FullDisk disk;
        const QByteArray old = "%PDF-1.4 the page of last week\n";
        const QString target = disk.file("page.pdf", existing ? old : QByteArray());
        QStringList messages;
        QVERIFY(disk.Fill(8192));
        printHelpTo(target, &messages);
        disk.Free();
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].startsWith("The printout could not be saved as \"" + target + "\": "), qPrintable(messages[0]));
        QCOMPARE(disk.files(), existing ? QStringList{"page.pdf"} : QStringList{});
        if (existing) QCOMPARE(disk.read("page.pdf"), old);
    }
};

ARBELO_TEST(tst_PagePrint)
#include "tst_pageprint.moc"

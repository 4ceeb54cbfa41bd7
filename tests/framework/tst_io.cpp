// Files, dialogs, timers and HTTP against a loopback server.
#include "FullDisk.h"
#include "TestHttpServer.h"
#include "TestMain.h"

#include "framework/Dialogs.h"
#include "framework/Files.h"
#include "framework/HTTPSocket.h"
#include "framework/Timer.h"
#include "Waiting.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QNetworkReply>
#include <QPushButton>
#include <QScreen>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <unistd.h>

class TestIO : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void folders();
    void writeAndRead();
    void storedTextReadsAsItsLetters_data();
    void storedTextReadsAsItsLetters();
    void writeIntoMissingFolderFails();
    void fullDiskKeepsTheFile_data();
    void fullDiskKeepsTheFile();
    void fileIsReplacedInOneStep_data();
    void fileIsReplacedInOneStep();
    void ownTempFiles();
    void dialogHookAnswers();
    void dialogsWithoutHookDoNotBlock();
    void messageBoxFitsTheScreen_data();
    void messageBoxFitsTheScreen();
    void nameListCountsTheRest();
    void timerModes();
    void httpGet();
    void httpStatusIsAPage();
    void httpPostForm();
    void httpGetToFile();
    void httpGetToFileKeepsFileOnError();
    void httpSendSync();
    void httpCutOrOversizedIsAnError_data();
    void httpCutOrOversizedIsAnError();
    void httpSendSyncTimesOut();
    void httpConnectionRefused();
    void httpDisconnectIsSilent();
};

void TestIO::cleanup() {
    // Back to the harness's answer-everything hook.
    arbelotest::restoreDialogHook();
    TakeDialogLog();
}

void TestIO::folders() {
    const QString home = QDir(arbelotest::homePath()).canonicalPath();
    const QString prefs = PreferencesFolder();
    QVERIFY(QDir(prefs).exists());
    QVERIFY2(QDir(prefs).canonicalPath().startsWith(home), qPrintable(prefs));
    QDir(DocumentsFolder()).removeRecursively();
    const QString docs = DocumentsFolder();   // made again when missing
    QVERIFY(QDir(docs).exists());
    QVERIFY2(QDir(docs).canonicalPath().startsWith(home), qPrintable(docs));
    QCOMPARE(ResourcesFolder(), QDir::cleanPath(qEnvironmentVariable("ARBELO_RESOURCES")));
}

void TestIO::writeAndRead() {
    const QString path = PreferencesFolder() + "/io test";
    const QString text = QString::fromUtf8("line one\r\nS\xc3\xa9" "cond \xe2\x82\xac\r\n");
    QVERIFY(WriteTextFile(path, text));
    QString back;
    QVERIFY(ReadTextFile(path, back));
    QCOMPARE(back, text);   // bytes as written: CR+LF kept, UTF-8
    QVERIFY(WriteTextFile(path, "short"));
    QVERIFY(ReadTextFile(path, back));
    QCOMPARE(back, QString("short"));
    QByteArray bytes;
    QVERIFY(ReadBinaryFile(path, bytes));
    QCOMPARE(bytes, QByteArray("short"));
    // Nothing but the file itself is left in the folder.
    QCOMPARE(QDir(PreferencesFolder()).entryList({"io test*"}, QDir::Files | QDir::Hidden), QStringList{"io test"});

    QString untouched = "before";
    QVERIFY(!ReadTextFile(PreferencesFolder() + "/no such file", untouched));
    QVERIFY(!ReadBinaryFile(PreferencesFolder() + "/no such file", bytes));
}

// Stored bytes as letters, the same for a file, an answer and a library column: UTF-8 where
// the bytes are UTF-8, whatever characters they hold; else Windows-1252, whose 0x80-0x9F are
// curly quotes, dashes and the euro sign (Latin-1 would read invisible controls). A file or
// an answer loses its byte order mark, as editors and servers put it there, whatever the
// encoding of the first line after it; a library column keeps it.
void TestIO::storedTextReadsAsItsLetters_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("letters");
    QTest::addColumn<bool>("utf8");
    QTest::newRow("ASCII") << QByteArray("Acme\r\n") << QString("Acme\r\n") << true;
    QTest::newRow("UTF-8") << QByteArray("Caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x93\x88") << QString("Caf\u00e9 \u2014 \U0001F4C8")
                           << true;
    QTest::newRow("U+FFFD, U+FFFE, U+FFFF") << QByteArray("\xef\xbf\xbd\xef\xbf\xbe\xef\xbf\xbf")
                                            << QString("\ufffd\ufffe\uffff") << true;
    QTest::newRow("Latin-1") << QByteArray("Caf\xe9 na\xefve \xff") << QString("Caf\u00e9 na\u00efve \u00ff") << false;
    QTest::newRow("Windows-1252") << QByteArray("\x93" "Best\x94 \x96 \x97 \x80" "5 \x85 \x99 \x9f")
                                  << QString("\u201cBest\u201d \u2013 \u2014 \u20ac5 \u2026 \u2122 \u0178") << false;
    QTest::newRow("unassigned in Windows-1252") << QByteArray("\x81\x8d\x8f\x90\x9d")
                                                << QString("\u0081\u008d\u008f\u0090\u009d") << false;
    QTest::newRow("UTF-8 cut in a character") << QByteArray("Caf\xc3") << QString("Caf\u00c3") << false;
    QTest::newRow("a UTF-16 surrogate in UTF-8") << QByteArray("\xed\xa0\x80") << QString("\u00ed\u00a0\u20ac") << false;
    // Each line by itself, whatever its breaks: a UTF-8 line keeps its letters beside a
    // Latin-1 one, and the breaks (and empty lines) stay where they were.
    QTest::newRow("UTF-8 and Latin-1 lines")
        << QByteArray("Half Caf\xc3\xa9\r\nNa\xefve\r\n\r\n\xe2\x80\x9cQ\xe2\x80\x9d\n\x93" "Best\x94\rCaf\xc3\xa9 \xe9\r\n")
        << QString("Half Caf\u00e9\r\nNa\u00efve\r\n\r\n\u201cQ\u201d\n\u201c" "Best\u201d\rCaf\u00c3\u00a9 \u00e9\r\n") << false;
    QTest::newRow("a byte order mark on the line after a Latin-1 one")
        << QByteArray("\xe9\n\xef\xbb\xbf" "A") << QString("\u00e9\n") + QChar(0xFEFF) + QString("A") << false;
}

void TestIO::storedTextReadsAsItsLetters() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, letters);
    QFETCH(bool, utf8);
    QCOMPARE(IsUtf8(bytes), utf8);
    const QByteArray bom("\xef\xbb\xbf");
    QCOMPARE(DecodeText(bytes, ByteOrderMark::Kept), letters);
    QCOMPARE(DecodeText(bytes, ByteOrderMark::SetAside), letters);
    QCOMPARE(DecodeText(bom + bytes, ByteOrderMark::SetAside), letters);
    if (utf8) {
        // In a library column the mark is a character like any other: what was stored is read.
        QCOMPARE(DecodeText(bom + bytes, ByteOrderMark::Kept), QChar(0xFEFF) + letters);
        // Only the one that begins the text is set aside: a second is the text's own.
        QCOMPARE(DecodeText(bom + bom + bytes, ByteOrderMark::SetAside), QChar(0xFEFF) + letters);
    }
    const QString path = PreferencesFolder() + "/stored text";
    for (const QByteArray& start : {QByteArray(), bom}) {
        QVERIFY(WriteBinaryFile(path, start + bytes));
        QString read;
        QVERIFY(ReadTextFile(path, read));
        QCOMPARE(read, letters);
    }
}

void TestIO::writeIntoMissingFolderFails() {
    const QString path = arbelotest::homePath() + "/no such folder/file.txt";
    QVERIFY(!WriteTextFile(path, "x"));
    QVERIFY(!WriteBinaryFile(path, "x"));
    QVERIFY(!QFile::exists(path));
}

// A write the disk has no room for fails and leaves the file it was to replace byte for
// byte, whether nothing fits or the first 4 KB do, for bytes few enough to wait in the
// write buffer and for bytes written straight through; nothing of the attempt stays
// beside it. With room again, the same write replaces the file whole.
void TestIO::fullDiskKeepsTheFile_data() {
    QTest::addColumn<QString>("writer");
    QTest::addColumn<qint64>("room");
    QTest::addColumn<int>("size");
    for (const char* writer : {"text", "binary", "replace", "private"})
        for (qint64 room : {0, 4096})
            for (int size : {10000, 40000})
                QTest::addRow("%s, %lld bytes free, %d to write", writer, room, size) << writer << room << size;
}

void TestIO::fullDiskKeepsTheFile() {
    QFETCH(QString, writer);
    QFETCH(qint64, room);
    QFETCH(int, size);
    arbelotest::FullDisk disk;
    QByteArray old;
    for (int n = 1; old.size() < 6000; ++n) old += "old line " + QByteArray::number(n) + "\r\n";
    const QString path = disk.file("doc.ssg", old);
    QByteArray bytes;
    for (int n = 1; bytes.size() < size; ++n) bytes += "new line " + QByteArray::number(n) + "\r\n";
    QString why;
    const auto write = [&] {
        if (writer == "text") return WriteTextFile(path, QString::fromLatin1(bytes));
        if (writer == "binary") return WriteBinaryFile(path, bytes);
        if (writer == "replace") return ReplaceFile(path, bytes);
        return WritePrivateFile(path, bytes, &why);
    };
    QVERIFY(disk.Fill(room));
    QVERIFY(!write());
    QCOMPARE(disk.read("doc.ssg"), old);
    QCOMPARE(disk.files(), QStringList{"doc.ssg"});
    if (writer == "private") QCOMPARE(why, disk.reason());
    disk.Free();
    QVERIFY(write());
    QCOMPARE(disk.read("doc.ssg"), bytes);
    QCOMPARE(disk.files(), QStringList{"doc.ssg"});
    if (writer == "private")
        QCOMPARE(QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
}

// Every writer puts its new file in place by one rename: up to that moment the path holds the
// old file whole (a program stopped there loses nothing) and the new one is complete beside
// it; a rename that fails leaves the old file and nothing else. A file replaced keeps its
// permissions; the private one is its owner's only; a link leads to the file it names, but
// for the writer that replaces links.
void TestIO::fileIsReplacedInOneStep_data() {
    QTest::addColumn<QString>("writer");
    QTest::addColumn<bool>("throughLink");
    for (const char* writer : {"text", "binary", "replace", "private"})
        for (bool link : {false, true}) QTest::addRow("%s%s", writer, link ? ", through a link" : "") << writer << link;
}

void TestIO::fileIsReplacedInOneStep() {
    QFETCH(QString, writer);
    QFETCH(bool, throughLink);
    QTemporaryDir dir;
    const QString file = dir.filePath("study.ssg"), path = throughLink ? dir.filePath("link.ssg") : file;
    const QByteArray old = "old\r\n", fresh = QByteArray("new line\r\n").repeated(1000);
    QVERIFY(WriteBinaryFile(file, old));
    const auto mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(file, mode));
    if (throughLink) QVERIFY(QFile::link(file, path));
    const bool replacesLink = throughLink && writer == "replace";
    const QString target = replacesLink ? path : file;
    const auto write = [&] {
        if (writer == "text") return WriteTextFile(path, QString::fromLatin1(fresh));
        if (writer == "binary") return WriteBinaryFile(path, fresh);
        if (writer == "replace") return ReplaceFile(path, fresh);
        return WritePrivateFile(path, fresh);
    };
    auto bytesOf = [](const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
    };
    int renames = 0;
    SetFileReplacementHook([&](const QString& made, const QString& to) {
        ++renames;
        QCOMPARE(to, target);
        QCOMPARE(bytesOf(path), old);
        QCOMPARE(bytesOf(made), fresh);
        QCOMPARE(QFileInfo(made).absolutePath(), QFileInfo(target).absolutePath());
    });
    const bool written = write();
    SetFileReplacementHook({});
    QVERIFY(written);
    QCOMPARE(renames, 1);
    QCOMPARE(bytesOf(path), fresh);
    QCOMPARE(QFileInfo(path).isSymLink(), throughLink && !replacesLink);
    QCOMPARE(bytesOf(file), replacesLink ? old : fresh);
    const auto kept = writer == "private" ? QFile::ReadOwner | QFile::WriteOwner : mode;
    if (!replacesLink)   // a link has none of its own to keep
        QCOMPARE(QFile::permissions(target) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), kept);

    // A rename that fails (its new file gone) leaves the file as it was, and nothing beside.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    SetFileReplacementHook([](const QString& made, const QString&) { QFile::remove(made); });
    const bool failed = !write();
    SetFileReplacementHook({});
    QVERIFY(failed);
    QCOMPARE(bytesOf(path), fresh);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
}

// Files of the program's own in the temporary folder: an owner-only folder, one subfolder
// per window (gone with it), names that stay inside, and links replaced, never followed,
// whether they stand there before the path is handed out or before a download lands.
void TestIO::ownTempFiles() {
    const QString victim = arbelotest::homePath() + "/victim.txt";
    QVERIFY(WriteTextFile(victim, "precious"));
    auto one = std::make_unique<QObject>();
    QObject two;
    const QString a = OwnTempFile(one.get(), "chart.gif");
    QVERIFY(!a.isEmpty());
    QCOMPARE(OwnTempFile(one.get(), "chart.gif"), a);
    QVERIFY(OwnTempFile(&two, "chart.gif") != a);
    const QFileInfo folder(QFileInfo(a).absolutePath());
    const QFileInfo run(folder.absolutePath());
    QCOMPARE(run.absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    for (const QFileInfo& f : {folder, run}) {
        QVERIFY(f.isDir() && !f.isSymLink());
        QCOMPARE(f.ownerId(), uint(getuid()));
        QCOMPARE(f.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                    QFile::WriteOther | QFile::ExeOther), QFile::Permissions());
    }
    QCOMPARE(QFileInfo(OwnTempFile(one.get(), "../../x")).absolutePath(), folder.absoluteFilePath());

    // A link planted where the file goes: removed when the path is handed out ...
    QVERIFY(QFile::link(victim, a));
    QCOMPARE(OwnTempFile(one.get(), "chart.gif"), a);
    QVERIFY(!QFileInfo(a).isSymLink());
    // ... and replaced by a download that lands after it was planted.
    TestHttpServer server;
    TestHttpServer::Answer late;
    late.body = "GIF89a";
    late.delayMs = 300;
    server.setAnswer("/c.gif", late);
    HTTPSocket sock;
    int status = 0;
    sock.DownloadComplete = [&](const QString&, int s, const QString&) { status = s; };
    sock.GetToFile(server.url("/c.gif"), a);
    QVERIFY(QFile::link(victim, a));
    QTRY_COMPARE(status, 200);
    QVERIFY(!QFileInfo(a).isSymLink());
    QVERIFY(QFile::link(victim, a + ".page"));
    QVERIFY(ReplaceFile(a + ".page", "page"));
    QString text;
    QVERIFY(ReadTextFile(victim, text));
    QCOMPARE(text, QString("precious"));
    QVERIFY(ReadTextFile(a, text));
    QCOMPARE(text, QString("GIF89a"));

    one.reset();   // its folder goes with it
    QVERIFY(!QFileInfo::exists(folder.absoluteFilePath()));
}

void TestIO::dialogHookAnswers() {
    QList<DialogRequest> seen;
    SetDialogHook([&](const DialogRequest& r) {
        seen.append(r);
        DialogReply reply;
        if (r.kind == "question" && r.buttons.contains("Cancel")) reply.answer = DialogAnswer::No;
        if (r.kind == "question" && r.buttons.contains("Later")) reply.button = r.buttons.indexOf("Later");
        if (r.kind == "save") reply.path = "/tmp/chosen.ssg";
        if (r.kind == "open") reply.answer = DialogAnswer::Cancel;
        return reply;
    });
    TakeDialogLog();
    MsgBox("Hello");
    QCOMPARE(AskYesNoCancel("Save changes?"), DialogAnswer::No);
    // The default button is listed first; the answer is still the caller's index.
    QCOMPARE(AskButtons("Update now?", {"Now", "Later", "Never"}, 2, -1), 1);
    QCOMPARE(seen.last().buttons, (QStringList{"Never", "Now", "Later"}));
    QCOMPARE(GetSaveFilePath("Save as", "IBM.ssg", "*.ssg"), QString("/tmp/chosen.ssg"));
    QCOMPARE(seen.last().suggested, QString("IBM.ssg"));
    QCOMPARE(GetOpenFilePath("Open", "*.ssg"), QString());
    QVERIFY(ShowURL("https://example.com/help"));
    QCOMPARE(TakeDialogLog(), (QStringList{"message: Hello", "question: Save changes?", "question: Update now?",
                                           "save: Save as", "open: Open", "url: https://example.com/help"}));
    QCOMPARE(TakeDialogLog(), QStringList());
    QCOMPARE(seen.size(), 6);
    // The program itself keeps no record: without a test asking, nothing is kept.
    KeepDialogLog(false);
    MsgBox("Not kept");
    KeepDialogLog(true);
    QCOMPARE(TakeDialogLog(), QStringList());
    QCOMPARE(seen.last().text, QString("Not kept"));
}

void TestIO::dialogsWithoutHookDoNotBlock() {
    SetDialogHook({});
    TakeDialogLog();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("dialog not shown"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("dialog not shown"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("dialog not shown"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("dialog not shown"));
    MsgBox("Nobody sees this");
    QCOMPARE(AskYesNoCancel("Quit?"), DialogAnswer::Yes);
    QCOMPARE(AskButtons("Pick", {"A", "B"}, 1), 1);
    QCOMPARE(GetFolderPath("Where?"), QString());
    QCOMPARE(TakeDialogLog(), (QStringList{"message: Nobody sees this", "question: Quit?", "question: Pick",
                                           "folder: Where?"}));
}

// However long its text, a message box fits an 800 x 600 screen with its OK button on it,
// also with its details open; a text cut for that shows its start, and the details hold
// the whole text with what the caller gave as details.
void TestIO::messageBoxFitsTheScreen_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("details");
    QTest::addColumn<bool>("cut");
    QStringList tickers;
    for (int i = 0; i < 1500; ++i) tickers << QString("T%1").arg(i, 4, 10, QChar('0'));
    QStringList lines;
    for (int i = 1; i <= 200; ++i) lines << QString("Line %1 of a long report").arg(i);
    QTest::newRow("1,500 tickers") << "No quote was received for " + tickers.join(", ") +
                                          ". Their prices were not updated." << "" << true;
    QTest::newRow("1,500 tickers, details given") << "Names: " + tickers.join(", ") << "More about them." << true;
    QTest::newRow("one long word") << QString(9000, 'x') << "" << true;
    QTest::newRow("one long word of marked letters") << "x" + QString("e\u0301").repeated(4500) << "" << true;
    QTest::newRow("one long word outside the plane") << QString::fromUtf8("\xF0\x9D\x90\x80").repeated(4500) << "" << true;
    QTest::newRow("one long word of Indic letters and emoji") << (QString("\u0915") + QString::fromUtf8("\xF0\x9F\x98\x80")).repeated(3000) << "" << true;
    QTest::newRow("200 short lines") << lines.join("\n") << "" << true;
    QTest::newRow("short") << "Hello" << "" << false;
    QTest::newRow("short, with details") << "No quote was received for A and 3 more."
                                         << "No quote was received for A, B, C, D." << false;
}

void TestIO::messageBoxFitsTheScreen() {
    QFETCH(QString, text);
    QFETCH(QString, details);
    QFETCH(bool, cut);
    // The offscreen screen is 800 wide and at least 600 high: the box must fit 800 x 600.
    const QRect screen(0, 0, 800, 600);
    QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(screen));
    std::unique_ptr<QMessageBox> box = NewMessageBox(text, details);
    auto fitsWithItsButton = [&box, &screen] {
        const QAbstractButton* ok = box->button(QMessageBox::Ok);
        const QRect button(ok->mapTo(box.get(), QPoint(0, 0)), ok->size());
        const QRect shown = box->frameGeometry();
        return shown.width() <= screen.width() && shown.height() <= screen.height() && ok->isVisible() &&
               box->rect().contains(button);
    };
    box->show();
    QVERIFY(arbelotest::waitExposed(box.get()));
    QVERIFY2(fitsWithItsButton(), qPrintable(QString("%1 x %2").arg(box->width()).arg(box->height())));
    if (!cut) {
        QCOMPARE(box->text(), text);
        QCOMPARE(box->detailedText(), details);
        return;
    }
    // A word longer than a line may break (at a zero-width space).
    const QString start = box->text().section(QChar(0x2026), 0, 0).remove(QChar(0x200B));
    QVERIFY(start.size() > 20);
    QVERIFY(text.startsWith(start));
    // The breaks and the cut fall between letters.
    const auto joinsBefore = [](QChar c) { return c.isLowSurrogate() || c.isMark(); };
    QVERIFY(!joinsBefore(text.at(start.size())));
    const QString shown = box->text();
    for (qsizetype i = 0; i + 1 < shown.size(); ++i)
        if (shown[i] == QChar(0x200B)) QVERIFY2(!joinsBefore(shown[i + 1]), qPrintable(QString::number(i)));
    QCOMPARE(box->detailedText(), details.isEmpty() ? text : text + "\n\n" + details);
    QPushButton* showDetails = nullptr;
    for (QPushButton* b : box->findChildren<QPushButton*>())
        if (b->text().contains("Details")) showDetails = b;
    QVERIFY(showDetails);
    showDetails->click();
    QApplication::processEvents();
    QVERIFY2(fitsWithItsButton(), qPrintable(QString("%1 x %2").arg(box->width()).arg(box->height())));
}

void TestIO::nameListCountsTheRest() {
    const QStringList names{"A", "B", "C", "D"};
    QCOMPARE(NameList(names, 4), QString("A, B, C and D"));
    QCOMPARE(NameList({"BRE", "CRN"}), QString("BRE and CRN"));
    QCOMPARE(NameList({"BRE"}), QString("BRE"));
    QCOMPARE(NameList(names, 3), QString("A, B, C and 1 more"));
    QStringList many;
    for (int i = 0; i < 1498; ++i) many << QString("S%1").arg(i);
    QCOMPARE(NameList(many), QStringList(many.mid(0, 20)).join(", ") + " and 1,478 more");
}

void TestIO::timerModes() {
    Timer single(20, Timer::ModeSingle);
    int singles = 0;
    single.Action = [&] { ++singles; };
    QTRY_COMPARE(singles, 1);
    QCOMPARE(single.GetMode(), int(Timer::ModeOff));
    QTest::qWait(80);
    QCOMPARE(singles, 1);

    Timer multiple(10, Timer::ModeOff);
    int ticks = 0;
    multiple.Action = [&] {
        if (++ticks == 3) multiple.SetMode(Timer::ModeOff);
    };
    QTest::qWait(50);
    QCOMPARE(ticks, 0);   // off never fires
    multiple.SetMode(Timer::ModeMultiple);
    QTRY_COMPARE(ticks, 3);
    QTest::qWait(60);
    QCOMPARE(ticks, 3);
}

void TestIO::httpGet() {
    TestHttpServer server;
    TestHttpServer::Answer a;
    a.body = "<html>IBM 123.45</html>";
    a.headers = {{"Content-Type", "text/html"}, {"X-Quote", "fresh"}};
    server.setAnswer("/quote", a);
    HTTPSocket sock;
    sock.SetRequestHeader("Cookie", "B=abc");
    QString gotUrl;
    int gotStatus = -1;
    QByteArray gotBody;
    sock.PageReceived = [&](const QString& url, int status, const QByteArray& body) {
        gotUrl = url;
        gotStatus = status;
        gotBody = body;
        QVERIFY(!sock.IsBusy());
    };
    sock.Error = [](int code) { QFAIL(qPrintable(QString("error %1").arg(code))); };
    const QString url = server.url("/quote?s=IBM&f=sl1");
    sock.Get(url);
    QVERIFY(sock.IsBusy());
    QTRY_COMPARE(gotStatus, 200);
    QCOMPARE(gotUrl, url);
    QCOMPARE(gotBody, a.body);
    QCOMPARE(sock.HTTPStatusCode(), 200);
    QCOMPARE(sock.PageHeader("x-quote"), QString("fresh"));
    QCOMPARE(server.requests().size(), 1);
    const auto req = server.requests().first();
    QCOMPARE(req.method, QByteArray("GET"));
    QCOMPARE(req.target, QByteArray("/quote?s=IBM&f=sl1"));
    QCOMPARE(req.headers.value("cookie"), QByteArray("B=abc"));
    QVERIFY(req.headers.value("user-agent").contains("Arbelo"));
}

void TestIO::httpStatusIsAPage() {
    TestHttpServer server;
    HTTPSocket sock;
    int status = -1, errors = 0;
    QByteArray body;
    sock.PageReceived = [&](const QString&, int s, const QByteArray& b) { status = s; body = b; };
    sock.Error = [&](int) { ++errors; };
    sock.Get(server.url("/missing"));
    QTRY_COMPARE(status, 404);
    QCOMPARE(body, QByteArray("not found"));
    QCOMPARE(errors, 0);
    QCOMPARE(sock.ErrorCode(), 0);
}

void TestIO::httpPostForm() {
    TestHttpServer server;
    server.setAnswer("/login", "welcome");
    HTTPSocket sock;
    sock.SetFormData({{"user", "a&b=c d"}, {"pass", "p+w/%"}});
    QByteArray got;
    sock.PageReceived = [&](const QString&, int, const QByteArray& b) { got = b; };
    sock.Post(server.url("/login"));
    QTRY_COMPARE(got, QByteArray("welcome"));
    const auto req = server.requests().first();
    QCOMPARE(req.method, QByteArray("POST"));
    QCOMPARE(req.headers.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
    // Each value is encoded whole: the user's "&" and "=" cannot make new fields.
    QCOMPARE(req.body, QByteArray("pass=p%2Bw%2F%25&user=a%26b%3Dc%20d"));

    sock.SetPostContent("{\"q\":1}", "application/json");
    got.clear();
    sock.Post(server.url("/login"));
    QTRY_COMPARE(got, QByteArray("welcome"));
    QCOMPARE(server.requests().last().body, QByteArray("{\"q\":1}"));
    QCOMPARE(server.requests().last().headers.value("content-type"), QByteArray("application/json"));
}

void TestIO::httpGetToFile() {
    TestHttpServer server;
    const QByteArray png("\x89PNG\r\n\x1a\n\0\x01" "binary", 16);
    TestHttpServer::Answer a;
    a.body = png;
    server.setAnswer("/chart.png", a);
    HTTPSocket sock;
    const QString path = DocumentsFolder() + "/chart.png";
    QString donePath;
    int doneStatus = 0;
    bool pageRaised = false;
    sock.DownloadComplete = [&](const QString&, int status, const QString& p) {
        // The file is complete when the event comes.
        QByteArray onDisk;
        QVERIFY(ReadBinaryFile(p, onDisk));
        QCOMPARE(onDisk, png);
        donePath = p;
        doneStatus = status;
    };
    sock.PageReceived = [&](const QString&, int, const QByteArray&) { pageRaised = true; };
    sock.GetToFile(server.url("/chart.png"), path);
    QTRY_COMPARE(doneStatus, 200);
    QCOMPARE(donePath, path);
    QVERIFY(!pageRaised);
}

void TestIO::httpGetToFileKeepsFileOnError() {
    TestHttpServer server;
    server.setAnswer("/chart.png", "server error page", 500);
    const QString path = DocumentsFolder() + "/kept.png";
    QVERIFY(WriteBinaryFile(path, "good old chart"));
    HTTPSocket sock;
    int doneStatus = 0;
    sock.DownloadComplete = [&](const QString&, int status, const QString&) { doneStatus = status; };
    sock.GetToFile(server.url("/chart.png"), path);
    QTRY_COMPARE(doneStatus, 500);
    QByteArray onDisk;
    QVERIFY(ReadBinaryFile(path, onDisk));
    QCOMPARE(onDisk, QByteArray("good old chart"));

    // An unwritable target is an error, not a download.
    int error = 0;
    doneStatus = 0;
    server.setAnswer("/chart.png", "png");
    sock.Error = [&](int code) { error = code; };
    sock.GetToFile(server.url("/chart.png"), arbelotest::homePath() + "/no such folder/x.png");
    QTRY_COMPARE(error, int(HTTPSocket::FileWriteError));
    QCOMPARE(doneStatus, 0);
}

void TestIO::httpSendSync() {
    TestHttpServer server;
    server.setAnswer("/rss", "<rss/>");
    HTTPSocket sock;
    bool events = false;
    sock.PageReceived = [&](const QString&, int, const QByteArray&) { events = true; };
    QCOMPARE(sock.GetSync(server.url("/rss"), 5), QByteArray("<rss/>"));
    QCOMPARE(sock.HTTPStatusCode(), 200);
    QCOMPARE(sock.SendSync("GET", server.url("/other"), 5), QByteArray("not found"));
    QCOMPARE(sock.HTTPStatusCode(), 404);
    QTest::qWait(20);
    QVERIFY(!events);
}

void TestIO::httpCutOrOversizedIsAnError_data() {
    QTest::addColumn<int>("how");      // 0 Get, 1 GetSync, 2 GetToFile
    QTest::addColumn<int>("fault");    // 0 cut short, 1 over the cap as announced, 2 over the cap unannounced,
                                       // 3 cut short and compressed
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("error");
    const int closed = QNetworkReply::RemoteHostClosedError, big = HTTPSocket::TooLargeError;
    const char* ways[] = {"get", "sync", "file"};
    for (int how = 0; how < 3; ++how) {
        QTest::addRow("%s, cut", ways[how]) << how << 0 << 200 << closed;
        QTest::addRow("%s, cut error page", ways[how]) << how << 0 << 500 << closed;
        QTest::addRow("%s, cut compressed", ways[how]) << how << 3 << 200 << closed;
        QTest::addRow("%s, announced too long", ways[how]) << how << 1 << 200 << big;
        QTest::addRow("%s, too long", ways[how]) << how << 2 << 200 << big;
    }
}

// An answer that does not come whole, or brings more than the socket may keep, goes
// down the error path: no page, no file, whatever its status said.
void TestIO::httpCutOrOversizedIsAnError() {
    QFETCH(int, how);
    QFETCH(int, fault);
    QFETCH(int, status);
    QFETCH(int, error);
    TestHttpServer server;
    TestHttpServer::Answer a;
    a.status = status;
    a.body = QByteArray(4000, 'x');
    if (fault == 0) {
        a.cutAfter = 3996;
    } else if (fault == 3) {
        QByteArray text;
        for (int i = 0; i < 4000; ++i) text += char('a' + (i * 7) % 26);
        a.body = qCompress(text).mid(4);   // a zlib stream, as "deflate" sends it
        a.headers.append(qMakePair(QByteArray("Content-Encoding"), QByteArray("deflate")));
        a.cutAfter = int(a.body.size()) - 8;
    } else {
        a.noLength = fault == 2;
    }
    server.setAnswer("/answer", a);
    HTTPSocket sock;
    sock.SetMaxBodySize(fault == 0 || fault == 3 ? 100000 : 3000);
    int gotError = 0, pages = 0;
    sock.Error = [&](int code) { gotError = code; };
    sock.PageReceived = [&](const QString&, int, const QByteArray&) { ++pages; };
    sock.DownloadComplete = [&](const QString&, int, const QString&) { ++pages; };
    const QString path = DocumentsFolder() + "/answer.bin";
    QVERIFY(WriteBinaryFile(path, "kept"));
    if (how == 1) {
        QCOMPARE(sock.GetSync(server.url("/answer"), 5), QByteArray());
        gotError = sock.ErrorCode();
    } else {
        if (how == 0)
            sock.Get(server.url("/answer"));
        else
            sock.GetToFile(server.url("/answer"), path);
        QTRY_VERIFY(gotError != 0 || pages != 0);
    }
    QCOMPARE(gotError, error);
    QCOMPARE(sock.ErrorCode(), error);
    QCOMPARE(sock.HTTPStatusCode(), 0);
    QCOMPARE(pages, 0);
    QByteArray onDisk;
    QVERIFY(ReadBinaryFile(path, onDisk));
    QCOMPARE(onDisk, QByteArray("kept"));

    // The same socket then takes a whole answer within its cap.
    server.setAnswer("/answer", "whole");
    QCOMPARE(sock.GetSync(server.url("/answer"), 5), QByteArray("whole"));
    QCOMPARE(sock.ErrorCode(), 0);
}

void TestIO::httpSendSyncTimesOut() {
    TestHttpServer server;
    TestHttpServer::Answer slow;
    slow.body = "late";
    slow.delayMs = 4000;
    server.setAnswer("/slow", slow);
    HTTPSocket sock;
    QElapsedTimer t;
    t.start();
    QCOMPARE(sock.GetSync(server.url("/slow"), 1), QByteArray());
    QVERIFY2(t.elapsed() < 3000, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(sock.ErrorCode(), int(QNetworkReply::TimeoutError));
    QCOMPARE(sock.HTTPStatusCode(), 0);
    // The socket is usable again at once.
    server.setAnswer("/fast", "ok");
    QCOMPARE(sock.GetSync(server.url("/fast"), 5), QByteArray("ok"));
    QCOMPARE(sock.ErrorCode(), 0);
}

void TestIO::httpConnectionRefused() {
    quint16 closedPort;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    const QString url = QString("http://127.0.0.1:%1/x").arg(closedPort);
    HTTPSocket sock;
    int error = 0;
    bool page = false;
    sock.Error = [&](int code) { error = code; };
    sock.PageReceived = [&](const QString&, int, const QByteArray&) { page = true; };
    sock.Get(url);
    QTRY_COMPARE(error, int(QNetworkReply::ConnectionRefusedError));
    QVERIFY(!page);
    QCOMPARE(sock.ErrorCode(), int(QNetworkReply::ConnectionRefusedError));
    QCOMPARE(sock.GetSync(url, 5), QByteArray());
    QCOMPARE(sock.ErrorCode(), int(QNetworkReply::ConnectionRefusedError));

    // A server that hangs up without answering is an error too.
    TestHttpServer server;
    TestHttpServer::Answer drop;
    drop.drop = true;
    server.setAnswer("/drop", drop);
    error = 0;
    sock.Get(server.url("/drop"));
    QTRY_VERIFY(error != 0);
    QVERIFY(!page);
}

void TestIO::httpDisconnectIsSilent() {
    TestHttpServer server;
    TestHttpServer::Answer slow;
    slow.body = "late";
    slow.delayMs = 300;
    server.setAnswer("/slow", slow);
    server.setAnswer("/fast", "fast");
    HTTPSocket sock;
    QStringList events;
    sock.PageReceived = [&](const QString& url, int, const QByteArray& b) { events << QString::fromUtf8(b); };
    sock.Error = [&](int code) { events << QString("error %1").arg(code); };
    sock.Get(server.url("/slow"));
    sock.Disconnect();
    QVERIFY(!sock.IsBusy());
    // A new request replaces the one in flight; only its page arrives.
    sock.Get(server.url("/slow"));
    sock.Get(server.url("/fast"));
    QTest::qWait(600);
    QCOMPARE(events, QStringList{"fast"});
}

ARBELO_TEST(TestIO)
#include "tst_io.moc"

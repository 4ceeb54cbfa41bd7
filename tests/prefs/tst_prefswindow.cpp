// The preferences window: loading from App, the settings written at once and on Save,
// the preferences file, the colour and file dialogs, and the library reconnection.

#include "../library/CommandFixture.h"
#include "../library/LibraryFixture.h"
#include "FullDisk.h"
#include "HotJournal.h"
#include "LibraryLock.h"
#include "PrefsFixture.h"
#include "ReadOnlyFolder.h"
#include "TestMain.h"
#include "analysis/SSGData.h"
#include "analysis/ssWindow.h"
#include "app/Database.h"
#include "framework/Clock.h"
#include "framework/Graphics.h"
#include "framework/Rectangle.h"
#include "framework/Values.h"
#include "prefs/PrefsFile.h"
#include "Waiting.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <cerrno>
#include <optional>
#include <tuple>

using namespace prefstest;

namespace {

QString docsPath(const QString& relative) { return QDir(DocumentsFolder()).filePath(relative); }

// A library file whose absolute path is exactly `length` bytes, its folders made.
QString pathOfLength(int length) {
    QString path = docsPath(QStringLiteral("lib"));
    while (path.size() + 1 + 40 + 1 + 30 <= length) path += QStringLiteral("/") + QString(40, 'd');
    const int rest = length - int(path.size()) - 1;
    path += QStringLiteral("/") + QString(rest - 4, 'f') + QStringLiteral(".rsd");
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

// Browses to `path` in the window through the file dialog.
void browseTo(PrefsWindow* w, DialogRecorder& dialogs, const QString& path) {
    dialogs.answer = [path](const DialogRequest& r) {
        DialogReply reply;
        if (r.kind == QLatin1String("open")) reply.path = path;
        return reply;
    };
    w->PushButton4()->click();
    dialogs.answer = nullptr;
}

// The library chosen in the preferences as the user chooses it: the file browsed to (the
// default library when none is given), then Save.
void chooseLibrary(DialogRecorder& dialogs, const QString& path = QString()) {
    QPointer<PrefsWindow> p = new PrefsWindow();
    if (path.isEmpty()) p->rbDatabase(0)->click();
    else browseTo(p, dialogs, path);
    p->Apply()->click();
}

// Two libraries numbering their rows alike: the default one with Abbott (1), Xylem (2) and
// Crab (3), Abbott held as holding 10; another one, whose path is returned, with other
// stocks as 1 and 2 and its stock 1 held as holding 10. The default one in use.
QString twoLibraries(libtest::LibraryFixture& f) {
    f.addStock({1, "ABT", "Abbott Laboratories", "", "40.00", {}});
    f.addStock({2, "XAB", "Xylem", "", "", {}});
    f.addStock({3, "CRB", "Crab Holdings", "", "", {}});
    f.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Cost, Price, PriceDate, SSGid) "
           "VALUES (10, 'ABT', 'Abbott Laboratories', '10', '10', '40.00', '1/2/2024', '1')");
    f.exec("INSERT INTO InvestList VALUES (1, 'Retirement', '10')");
    const QString other = docsPath("Other.rsd");
    QFile::remove(other);   // made anew for each test
    apptest::Peek p(other);
    for (const QString& sql : LibraryCreateStatements()) p.exec(sql);
    p.exec("INSERT INTO Stocks (ID, StockTicker, Name, Price, SSG) VALUES (1, 'OTH', 'Other Co', '7.00', 'kept')");
    p.exec("INSERT INTO Stocks (ID, StockTicker, Name, Price, SSG) VALUES (2, 'OTB', 'Other Bank', '9.00', 'kept too')");
    p.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Price, SSGid) VALUES (10, 'OTH', 'Other Co', '1', '7.00', '1')");
    p.exec("INSERT INTO InvestList VALUES (1, 'Other Holdings', '10')");
    f.start();
    return other;
}

using libtest::libraryRows;

// The rows of the library file at `path` that are not among `before`; a row of `before` that
// is gone shows as "gone: " and the row.
QStringList rowsAdded(const QString& path, const QStringList& before) {
    QStringList now = libraryRows(path);
    for (const QString& row : before)
        if (!now.removeOne(row)) return {"gone: " + row};
    return now;
}

// The window the library opens on Abbott, from the stock list or from its holding.
ssWindow* openAbbott(libtest::LibraryFixture& f, bool holding) {
    if (!holding) return libtest::openFromList(f.stocks(), libtest::LibraryFixture::column(f.stocks(), 0).indexOf("ABT"));
    f.side()->SetSelectedIndex(f.rowOf("Retirement"));
    return libtest::openFromList(f.holdings(), 0);
}

// The two libraries, Abbott's window opened from the first (from its holding, or from the
// stock list), then the other library chosen in the preferences.
struct AbbottOfTheFirst {
    libtest::LibraryFixture f;
    const QString other = twoLibraries(f);
    const QString first = app()->StocksDB.databaseName();
    DialogRecorder dialogs;
    QPointer<ssWindow> w;
    explicit AbbottOfTheFirst(bool holding) : w(openAbbott(f, holding)) {
        if (w) chooseLibrary(dialogs, other);
    }
};

// Another library's stocks put in the file at `path` while it is not in use, numbered from 1
// so that its IDs name other companies: "copied over" writes a library file's bytes into it, as
// a copy onto it does; "exported over" exports the library in use (the other one) over it.
// Returns the stock that stands as 1 there now, "Company (TICKER)".
QString replaceLibraryFile(libtest::LibraryFixture& f, DialogRecorder& dialogs, const QString& path,
                           const QString& how) {
    if (how == "copied over") {
        const QString made = docsPath("Zeta.rsd");
        QFile::remove(made);
        {
            apptest::Peek p(made);
            for (const QString& sql : LibraryCreateStatements()) p.exec(sql);
            for (auto [id, ticker, name] : {std::tuple{1, "ZZZ", "Zeta Corp"}, std::tuple{2, "YYY", "Yonder Inc"}})
                p.exec(QString("INSERT INTO Stocks (ID, StockTicker, Name, Price, SSG) VALUES (%1, '%2', '%3', '5.00', "
                               "'%4')")
                           .arg(id)
                           .arg(ticker, name, libtest::makeSSG(ticker, name)));
            p.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Price, SSGid) VALUES (10, 'YYY', 'Yonder Inc', "
                   "'5', '5.00', '2')");
            p.exec("INSERT INTO InvestList VALUES (1, 'Theirs', '10')");
        }
        QFile in(made), out(path);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::ReadWrite | QIODevice::Truncate)) return QString();
        out.write(in.readAll());
    } else {
        f.side()->SetSelectedIndex(0);
        for (int r = 0; r < f.stocks()->ListCount(); ++r) f.stocks()->SetCellCheck(r, 0, true);
        dialogs.answer = [path](const DialogRequest& r) {
            DialogReply reply;
            if (r.kind == "save") reply.path = path;
            return reply;
        };
        f.win()->ExportDatabase();
        dialogs.answer = nullptr;
    }
    return apptest::Peek(path).value("SELECT Name || ' (' || StockTicker || ')' FROM Stocks WHERE ID = 1");
}

// A price typed over the window's current price as the user types it, the field left with Tab.
bool typePrice(ssWindow* w, const QString& price) {
    TextField* field = w->efCurrentPrice();
    w->TabPanel1()->SetValue(field->Page());
    w->activateWindow();
    if (!arbelotest::waitActive(w)) return false;
    QTest::mouseClick(field, Qt::LeftButton);
    if (!arbelotest::waitFor([field] { return field->hasFocus(); })) return false;
    field->selectAll();
    QTest::keyClicks(field, price);
    QTest::keyClick(field, Qt::Key_Tab);
    return field->Text() == price && w->TextHasChanged;
}

quint32 fill(Rectangle* r) { return ColorToRGB(r->FillColor()); }
quint32 textColor(Label* l) { return ColorToRGB(l->TextColor()); }

void activate(PrefsWindow* w) {
    w->Show();
    QVERIFY(arbelotest::waitActive(w));
}

// The darkest grey level of a control as drawn now: its text or frame.
int darkest(QWidget* c) {
    const QImage img = c->grab().toImage();
    int least = 255;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) least = qMin(least, qGray(img.pixel(x, y)));
    return least;
}

}  // namespace

class TestPrefsWindow : public QObject {
    Q_OBJECT
private slots:
    // The window shows App as it finds it and writes the file line for line; with nothing
    // stored it shows the 25/50/25 zoning that studies then get.
    void fileLayout_data() {
        QTest::addColumn<bool>("filled");
        QTest::newRow("new user, nothing set") << false;
        QTest::newRow("every setting, new custom library") << true;
    }
    void fileLayout() {
        QFETCH(bool, filled);
        DialogRecorder dialogs;
        StartedApp a;
        QString location = QStringLiteral("Default");
        QString expected;
        const QString date = ShortDate(Today());
        if (!filled) {
            expected = "\r\n\r\n\r\n25\r\n0\r\nNAIC\r\nNoUpdates\r\n" + date +
                       "\r\n0,124,0\r\n9,43,213\r\n245,120,30\r\n126,126,126\r\nSolid\r\nNoPlotCashFlow\r\n"
                       "DontUpdateQuote\r\n\r\n\r\n255,255,136\r\nNoTags\r\nDefault\r\n";
        } else {
            a->email = "ann@example.com";
            a->password = "s3cret";
            a->Preparer = "Ann Lee";
            a->ZoningPref = "25";
            a->chartpref = "22";
            a->DataService = "StockCentral";
            a->checkupdates = true;
            a->eColor = 0x010203;
            a->sColor = 0x040506;
            a->pColor = 0x070809;
            a->cColor = 0xFFFFFF;
            a->UseDottedLine = true;
            a->PlotCashFlow = true;
            a->updatequote = true;
            a->email2 = "scuser";
            a->password2 = "pw2";
            a->CARcolor = 0xC86432;
            a->MyHelpTag = true;
        }
        // An earlier file that anyone could read is replaced by one only the owner can.
        apptest::writeBytes(prefsPath(), "old");
        QFile::setPermissions(prefsPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                               QFileDevice::ReadOther | QFileDevice::WriteOther);
        QPointer<PrefsWindow> w = new PrefsWindow();
        if (filled) {
            // 225 bytes of path make 300 characters of base64: four lines, the last of 72.
            const QString path = pathOfLength(225);
            browseTo(w, dialogs, path);
            const QString b64 = QString::fromLatin1(path.toUtf8().toBase64());
            QCOMPARE(b64.size(), 300);
            location = b64.mid(0, 76) + "\r\n" + b64.mid(76, 76) + "\r\n" + b64.mid(152, 76) + "\r\n" + b64.mid(228);
            expected = "ann@example.com\r\nczNjcmV0\r\nAnn Lee\r\n25\r\n22\r\nStockCentral\r\nUpdates\r\n" + date +
                       "\r\n1,2,3\r\n4,5,6\r\n7,8,9\r\n255,255,255\r\nDotted\r\nPlotCashFlow\r\nUpdateQuote\r\n"
                       "scuser\r\ncHcy\r\n200,100,50\r\nHelptags\r\n" + location + "\r\n";
        }
        w->Apply()->click();
        QCOMPARE(QString::fromUtf8(prefsBytes()), expected);
        QCOMPARE(prefsLines().size(), filled ? 23 : 20);
        QCOMPARE(a->dblocation, location);
        QVERIFY(w.isNull() || !w->isVisible());
        // Only the owner may read the log-ins.
        const QFileDevice::Permissions p = QFile::permissions(prefsPath());
        QVERIFY(p & QFileDevice::ReadOwner);
        QVERIFY(!(p & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                       QFileDevice::WriteOther)));
    }

    // Every choice made in the window survives Save and a restart, and the next window
    // shows it again.
    void saveAndRestart_data() {
        QTest::addColumn<QString>("preparer");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("email2");
        QTest::addColumn<QString>("password2");
        QTest::addColumn<bool>("zoning25");
        QTest::addColumn<int>("chart");
        QTest::addColumn<bool>("freeData");
        QTest::addColumn<int>("service");
        QTest::addColumn<bool>("updates");
        QTest::addColumn<bool>("dotted");
        QTest::addColumn<bool>("cashFlow");
        QTest::addColumn<bool>("updateQuote");
        QTest::addColumn<bool>("helpTags");
        QTest::addColumn<int>("locationLength");   // 0: the default library

        QTest::newRow("empty texts and passwords") << "" << "" << "" << "" << "" << false << 11 << false << 0
                                                   << true << true << false << false << true << 0;
        QTest::newRow("StockCentral, every option flipped")
            << "Zoë O'Brien" << "ann@example.com" << "p\u00E4ss word" << "scuser" << "=pw2="
            << true << 0 << false << 1 << false << false << true << true << false << 0;
        QTest::newRow("free data wins over the chosen service")
            << "Ann" << "ann@example.com" << "x" << "scuser" << "y" << false << 17 << true << 1 << true << true
            << false << false << true << 0;
        for (int chart : {1, 5, 18, 24})
            QTest::addRow("chart row %d", chart) << "Ann" << "a@b.c" << "pw" << "" << "" << false << chart << false
                                                 << 0 << true << true << false << false << true << 0;
        QTest::newRow("short custom library") << "Ann" << "" << "" << "" << "" << false << 11 << false << 0 << true
                                              << true << false << false << true << 60;
        // Longer than eight lines of base64 (and within what SQLite opens): read back whole.
        QTest::newRow("long custom library") << "Ann" << "" << "" << "" << "" << false << 11 << false << 0 << true
                                             << true << false << false << true << 500;
    }
    void saveAndRestart() {
        QFETCH(QString, preparer);
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, email2);
        QFETCH(QString, password2);
        QFETCH(bool, zoning25);
        QFETCH(int, chart);
        QFETCH(bool, freeData);
        QFETCH(int, service);
        QFETCH(bool, updates);
        QFETCH(bool, dotted);
        QFETCH(bool, cashFlow);
        QFETCH(bool, updateQuote);
        QFETCH(bool, helpTags);
        QFETCH(int, locationLength);

        DialogRecorder dialogs;
        const QString library = locationLength ? pathOfLength(locationLength) : docsPath("StockLibrary.rsd");
        std::optional<StartedApp> a(std::in_place);
        // A new user: the start values, then everything set through the window.
        (*a)->checkupdates = !updates;
        (*a)->UseDottedLine = !dotted;
        (*a)->MyHelpTag = !helpTags;
        {
            QPointer<PrefsWindow> w = new PrefsWindow();
            activate(w);
            w->efName()->SetText(preparer);
            w->efEmail()->SetText(email);
            w->efPassword()->SetText(password);
            w->efEmail2()->SetText(email2);
            w->efPassword2()->SetText(password2);
            w->rbZoning(zoning25 ? 1 : 0)->click();
            w->pmchartpref()->SetListIndex(chart);
            w->rbDataService(service)->click();
            if (freeData) w->cbFreeData()->click();
            if (w->cbUpdates()->Value() != updates) w->cbUpdates()->click();
            w->rbDotted(dotted ? 0 : 1)->click();
            if (cashFlow) w->cbCashFlow()->click();
            if (updateQuote) w->cbupdatequote()->click();
            if (w->cbHelpTag()->Value() != helpTags) w->cbHelpTag()->click();
            if (locationLength) browseTo(w, dialogs, library);
            w->Apply()->click();
            QTRY_VERIFY(w.isNull());
        }
        QCOMPARE(prefsLines().value(5), freeData ? QString("Free") : service ? QString("StockCentral") : QString("NAIC"));
        QCOMPARE((*a)->StocksDB.databaseName(), library);

        // Restart: a new application object reads the file.
        a.reset();
        a.emplace(true);
        App* b = app();
        QCOMPARE(b->Preparer, preparer);
        QCOMPARE(b->email, email);
        QCOMPARE(b->password, password);
        QCOMPARE(b->email2, email2);
        QCOMPARE(b->password2, password2);
        QCOMPARE(b->ZoningPref, zoning25 ? QString("25") : QString("Normal"));
        QCOMPARE(b->chartpref, QString::number(chart));
        QCOMPARE(b->FreeData, freeData);
        QCOMPARE(b->DataService, freeData ? QString("Free") : service ? QString("StockCentral") : QString("NAIC"));
        QCOMPARE(b->checkupdates, updates);
        QCOMPARE(b->UseDottedLine, dotted);
        QCOMPARE(b->PlotCashFlow, cashFlow);
        QCOMPARE(b->updatequote, updateQuote);
        QCOMPARE(b->MyHelpTag, helpTags);
        QCOMPARE(b->StocksDB.databaseName(), library);

        // The next window shows it all again.
        QCOMPARE(dialogs.texts("message").size(), freeData ? 1 : 0);   // only the free-data warning
        dialogs.asked.clear();
        auto* w = PrefsWindow::ShowPreferences();
        QCOMPARE(w->efName()->Text(), preparer);
        QCOMPARE(w->efPassword()->Text(), password);
        QCOMPARE(w->efPassword2()->Text(), password2);
        QCOMPARE(w->rbZoning(1)->Value(), zoning25);
        QCOMPARE(w->pmchartpref()->ListIndex(), chart);
        QCOMPARE(w->cbFreeData()->Value(), freeData);
        QCOMPARE(w->efEmail()->isEnabled(), !freeData);
        QCOMPARE(w->rbDatabase(1)->Value(), locationLength > 0);
        if (locationLength) QCOMPARE(w->efDatabase()->Text(), library);
        else QCOMPARE(w->efDatabase()->Text(), QString("Custom Database Location"));
        QVERIFY(dialogs.texts("message").isEmpty());
        w->Cancel()->click();
    }

    // A line break pasted into a field stays in its line: the later settings keep theirs.
    void lineBreaksStayInTheirLine() {
        DialogRecorder dialogs;
        StartedApp a;
        QPointer<PrefsWindow> w = new PrefsWindow();
        w->efName()->setText("Ann\r\nLee");
        w->efEmail()->setText("ann@\nexample.com");
        w->efEmail2()->setText("sc\ruser");
        w->rbZoning(1)->click();
        w->Apply()->click();
        const QStringList lines = prefsLines();
        QCOMPARE(lines.size(), 20);
        QCOMPARE(lines[2], QString("Ann Lee"));
        QCOMPARE(lines[3], QString("25"));
        QCOMPARE(lines[15], QString("sc user"));
        QCOMPARE(lines[19], QString("Default"));
        QCOMPARE(a->Preparer, QString("Ann Lee"));
        QCOMPARE(a->email, QString("ann@ example.com"));
    }

    void presets_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QList<quint32>>("colours");   // EPS, sales, pretax, cash flow, comparison
        QTest::newRow("Default Colors") << "PushButton1"
                                        << QList<quint32>{0x007C00, 0x092BD5, 0xF5781E, 0x7E7E7E, 0x111111};
        QTest::newRow("TK Colors") << "PushButton2"
                                   << QList<quint32>{0x0000FF, 0x008000, 0xFF00FF, 0x7E7E7E, 0x111111};
        QTest::newRow("Default Color") << "PushButton3"
                                       << QList<quint32>{0x111111, 0x111111, 0x111111, 0x111111, 0xFFFF88};
    }
    void presets() {
        QFETCH(QString, button);
        QFETCH(QList<quint32>, colours);
        DialogRecorder dialogs;
        StartedApp a;
        a->eColor = a->sColor = a->pColor = a->cColor = a->CARcolor = 0x111111;
        QPointer<PrefsWindow> w = new PrefsWindow();
        w->Find<PushButton>(button)->click();
        Rectangle* swatches[4] = {w->eRectangle(), w->sRectangle(), w->pRectangle(), w->cRectangle()};
        Label* labels[4] = {w->stearnings(), w->stSales(), w->stPretax(), w->stCash()};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(fill(swatches[i]), colours[i]);
            QCOMPARE(textColor(labels[i]), colours[i]);
        }
        QCOMPARE(fill(w->CARrectangle()), colours[4]);
        QCOMPARE(a->eColor, quint32(0x111111));   // App waits for Save
        w->Apply()->click();
        QCOMPARE((QList<quint32>{a->eColor, a->sColor, a->pColor, a->cColor, a->CARcolor}), colours);
        const QStringList lines = prefsLines();
        QCOMPARE((QStringList{lines[8], lines[9], lines[10], lines[11], lines[17]}),
                 (QStringList{prefsfile::ColorText(colours[0]), prefsfile::ColorText(colours[1]),
                              prefsfile::ColorText(colours[2]), prefsfile::ColorText(colours[3]),
                              prefsfile::ColorText(colours[4])}));
    }

    // A click on a swatch asks for a colour; only a confirmed one is taken.
    void colourDialog_data() {
        QTest::addColumn<QString>("swatch");
        QTest::addColumn<QString>("label");   // "" for the comparison swatch
        QTest::addColumn<bool>("confirm");
        const char* swatches[][2] = {{"eRectangle", "stearnings"}, {"sRectangle", "stSales"},
                                     {"pRectangle", "stPretax"}, {"cRectangle", "stCash"}, {"CARrectangle", ""}};
        for (auto& s : swatches) {
            QTest::addRow("%s confirmed", s[0]) << s[0] << s[1] << true;
            QTest::addRow("%s cancelled", s[0]) << s[0] << s[1] << false;
        }
    }
    void colourDialog() {
        QFETCH(QString, swatch);
        QFETCH(QString, label);
        QFETCH(bool, confirm);
        DialogRecorder dialogs;
        dialogs.answer = [confirm](const DialogRequest& r) {
            DialogReply reply;
            if (r.kind == QLatin1String("color")) {
                reply.answer = confirm ? DialogAnswer::OK : DialogAnswer::Cancel;
                reply.path = "#123456";
            }
            return reply;
        };
        StartedApp a;
        a->eColor = a->sColor = a->pColor = a->cColor = a->CARcolor = 0xABCDEF;
        QPointer<PrefsWindow> w = new PrefsWindow();
        activate(w);
        auto* rect = w->Find<Rectangle>(swatch);
        w->TabPanel1()->SetValue(rect == w->CARrectangle() ? 3 : 2);
        QTest::mouseClick(rect, Qt::LeftButton, {}, QPoint(12, 12));
        QCOMPARE(dialogs.texts("color"), QStringList{"Select a Color"});
        const quint32 expected = confirm ? 0x123456 : 0xABCDEF;
        QCOMPARE(fill(rect), expected);
        if (!label.isEmpty()) QCOMPARE(textColor(w->Find<Label>(label)), expected);
        const quint32 props[5] = {w->myEcolor, w->myScolor, w->myPcolor, w->myCcolor, w->MyCARcolor};
        const QStringList names = {"eRectangle", "sRectangle", "pRectangle", "cRectangle", "CARrectangle"};
        for (int i = 0; i < 5; ++i) QCOMPARE(props[i], names[i] == swatch ? expected : quint32(0xABCDEF));
        w->Cancel()->click();
    }

    // Every control but the tabs fades while another window is in front of the
    // preferences, and looks as before once the preferences are in front again.
    void greyWhileInactive_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("page");
        QTest::newRow("name field") << "efName" << 0;
        QTest::newRow("grey note") << "StaticText15" << 0;
        QTest::newRow("group caption") << "GroupBox4" << 0;
        QTest::newRow("check box") << "cbUpdates" << 0;
        QTest::newRow("pop-up") << "pmchartpref" << 0;
        QTest::newRow("Save") << "Apply" << 0;
        QTest::newRow("user name") << "efEmail" << 1;
        QTest::newRow("line label in its colour") << "stearnings" << 2;
        QTest::newRow("colour preset") << "PushButton3" << 3;
    }
    void greyWhileInactive() {
        QFETCH(QString, control);
        QFETCH(int, page);
        StartedApp a;
        a->Preparer = QStringLiteral("Pat Preparer");
        a->email = QStringLiteral("pat@club.test");
        a->eColor = 0x0000C0;
        QPointer<PrefsWindow> w = new PrefsWindow();
        activate(w);
        w->TabPanel1()->SetValue(page);
        auto* c = dynamic_cast<QWidget*>(w->ControlByName(control));
        QVERIFY(c && c->isVisible());
        QTabBar* tabs = w->TabPanel1()->findChild<QTabBar*>();
        QVERIFY(tabs);
        const QImage activeLook = c->grab().toImage();
        const QImage activeTabs = tabs->grab().toImage();
        const int activeDark = darkest(c);

        // Another window comes to the front: modal itself, as the preferences block the rest.
        auto other = std::make_unique<QWidget>();
        other->setWindowModality(Qt::ApplicationModal);
        other->resize(50, 50);
        other->show();
        other->activateWindow();
        QVERIFY(arbelotest::waitActive(other.get()));
        QVERIFY(!w->isActiveWindow());
        QVERIFY2(darkest(c) >= activeDark + 40, qPrintable(QString("%1 -> %2").arg(activeDark).arg(darkest(c))));
        QCOMPARE(tabs->grab().toImage(), activeTabs);

        other.reset();
        w->activateWindow();
        QVERIFY(arbelotest::waitActive(w));
        QCOMPARE(c->grab().toImage(), activeLook);
        w->Cancel()->click();
    }

    // Cancel keeps only what the window wrote at once; the file is not touched.
    void cancelKeepsOnlyImmediateSettings() {
        DialogRecorder dialogs;
        dialogs.answer = [](const DialogRequest&) {
            DialogReply reply;
            reply.path = "#123456";
            return reply;
        };
        StartedApp a;
        a->eColor = 0xABCDEF;
        a->Preparer = "Ann";
        a->ZoningPref = "Normal";
        a->UseDottedLine = true;
        QPointer<PrefsWindow> w = new PrefsWindow();
        activate(w);
        w->TabPanel1()->SetValue(2);
        QTest::mouseClick(w->eRectangle(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(w->myEcolor, quint32(0x123456));
        w->efName()->SetText("Bob");
        w->rbZoning(1)->click();
        w->rbDotted(1)->click();
        w->cbCashFlow()->click();
        w->cbFreeData()->click();
        w->Cancel()->click();
        QTRY_VERIFY(w.isNull());
        QCOMPARE(a->eColor, quint32(0xABCDEF));
        QCOMPARE(a->Preparer, QString("Ann"));
        QCOMPARE(a->ZoningPref, QString("25"));
        QCOMPARE(a->UseDottedLine, false);
        QCOMPARE(a->PlotCashFlow, true);
        QCOMPARE(a->FreeData, true);
        QVERIFY(!QFile::exists(prefsPath()));
    }

    // Whoever opens the window, free data stays free, and the stored e-mail stays.
    void freeDataOpeners() {
        DialogRecorder dialogs;
        StartedApp a;
        a->FreeData = true;
        a->DataService = "Free";
        a->email = "ann@example.com";
        QPointer<PrefsWindow> w = new PrefsWindow();   // as the review and comparison windows open it
        QVERIFY(w->cbFreeData()->Value());
        for (QWidget* c : std::initializer_list<QWidget*>{w->efEmail(), w->efPassword(), w->efEmail2(),
                                                          w->efPassword2(), w->rbDataService(0), w->rbDataService(1)})
            QVERIFY(!c->isEnabled());
        QCOMPARE(a->email, QString("ann@example.com"));
        QVERIFY(dialogs.texts("message").isEmpty());   // not the user's doing: no warning

        activate(w);
        w->TabPanel1()->SetValue(1);
        w->cbFreeData()->click();
        QVERIFY(w->rbDataService(1)->isEnabled());
        QCOMPARE(a->FreeData, false);
        w->cbFreeData()->click();
        QCOMPARE(dialogs.texts("message").size(), 1);
        QVERIFY(dialogs.texts("message")[0].startsWith("This option retrieves data from internet web sites."));
        w->Apply()->click();
        QCOMPARE(prefsLines().value(5), QString("Free"));
        QCOMPARE(prefsLines().value(0), QString("ann@example.com"));
        QCOMPARE(a->DataService, QString("Free"));
        QCOMPARE(a->email, QString("ann@example.com"));
    }

    void showTyping() {
        DialogRecorder dialogs;
        StartedApp a;
        a->password = "stored";
        a->password2 = "";
        QPointer<PrefsWindow> w = new PrefsWindow();
        // A stored password stays hidden: its box is off limits until the field is emptied.
        QCOMPARE(w->efPassword()->echoMode(), QLineEdit::Password);
        QVERIFY(!w->cbshowtyping()->isEnabled());
        QVERIFY(w->cbshowtyping2()->isEnabled());
        QCOMPARE(w->cbshowtyping()->focusPolicy() & Qt::TabFocus, 0);
        w->efPassword()->SetText("");
        QVERIFY(w->cbshowtyping()->isEnabled());
        w->cbshowtyping()->click();
        QCOMPARE(w->efPassword()->echoMode(), QLineEdit::Normal);
        w->efPassword()->SetText("new one");
        QCOMPARE(w->efPassword()->echoMode(), QLineEdit::Normal);
        w->cbshowtyping()->click();   // off: masked again
        QCOMPARE(w->efPassword()->echoMode(), QLineEdit::Password);
        w->cbshowtyping()->click();   // on while the field holds text: refused
        QVERIFY(!w->cbshowtyping()->Value());
        QCOMPARE(w->efPassword()->echoMode(), QLineEdit::Password);
        // The second log-in's box behaves the same.
        w->efPassword2()->SetText("typed");
        w->cbshowtyping2()->click();
        QVERIFY(!w->cbshowtyping2()->Value());
        QCOMPARE(w->efPassword2()->echoMode(), QLineEdit::Password);
        w->Cancel()->click();
    }

    // Return saves from anywhere in the window; Escape does nothing.
    void returnSaves() {
        DialogRecorder dialogs;
        StartedApp a;
        QPointer<PrefsWindow> w = new PrefsWindow();
        activate(w);
        w->efName()->setFocus();
        QTest::keyClicks(w->efName(), "Ann");
        QTest::keyClick(w->efName(), Qt::Key_Escape);
        QVERIFY(w->isVisible());
        QVERIFY(!QFile::exists(prefsPath()));
        QTest::keyClick(w->efName(), Qt::Key_Return);
        QTRY_VERIFY(w.isNull());
        QCOMPARE(prefsLines().value(2), QString("Ann"));
        QCOMPARE(a->Preparer, QString("Ann"));
    }

    // On a disk without room the earlier file stays byte for byte, the user is told why, and
    // nothing is taken over; with room again the same Save writes it whole.
    void fullDiskKeepsTheFile() {
        arbelotest::FullDisk disk;
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(disk.path()));
        struct Restore {
            QByteArray config;
            ~Restore() { qputenv("XDG_CONFIG_HOME", config); }
        } restore{config};
        DialogRecorder dialogs;
        StartedApp a;
        QVERIFY(prefsPath().startsWith(disk.path()));
        a->Preparer = "Ann";
        QPointer<PrefsWindow> w = new PrefsWindow();
        w->Apply()->click();
        const QByteArray old = prefsBytes();
        QVERIFY(old.contains("\r\nAnn\r\n"));
        QVERIFY(disk.Fill(0));
        w = new PrefsWindow();
        w->efName()->SetText("Bob");
        w->Apply()->click();
        QCOMPARE(dialogs.texts("message"),
                 QStringList{"Your preferences could not be saved to the file \"ARB3 prefs\": " + disk.reason() +
                             ". None of them was changed."});
        QCOMPARE(prefsBytes(), old);
        QCOMPARE(QDir(PreferencesFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"ARB3 prefs"});
        QVERIFY(!w.isNull());
        QCOMPARE(a->Preparer, QString("Ann"));
        disk.Free();
        w->Apply()->click();
        QCOMPARE(a->Preparer, QString("Bob"));
        QCOMPARE(prefsLines().value(2), QString("Bob"));
    }

    // A file that cannot be written is reported; nothing is taken over and the window stays.
    void writeFailureIsReported() {
        DialogRecorder dialogs;
        StartedApp a;
        a->Preparer = "Ann";
        QVERIFY(QDir().mkpath(prefsPath()));   // a folder where the file should go
        QPointer<PrefsWindow> w = new PrefsWindow();
        w->efName()->SetText("Bob");
        w->Apply()->click();
        QCOMPARE(dialogs.texts("message").size(), 1);
        QVERIFY(dialogs.texts("message")[0].startsWith("Your preferences could not be saved"));
        QVERIFY(!w.isNull());
        QCOMPARE(a->Preparer, QString("Ann"));
        QVERIFY(QDir(prefsPath()).removeRecursively());
        w->Apply()->click();   // the user tries again
        QCOMPARE(a->Preparer, QString("Bob"));
        QCOMPARE(prefsLines().value(2), QString("Bob"));
    }

    // A library saved as the one to use that cannot be opened is not taken: the program goes
    // on with the library in use, its list, its windows and what was typed there, a save
    // still lands in it, and the preferences, in the program and on disk, still name it; one
    // message says why, and the window keeps the choice. Nothing is written into the chosen
    // file, nor into a WAL beside it. A file is a library by what its tables hold, not by
    // their names; one lacking tables that cannot be made in it is refused too. Held by
    // another program, the same Save takes it once it is let go.
    void unopenableLibraryIsNotTaken_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        const QString notLibrary = "it is not a library database";
        QTest::newRow("held by another program") << "held" << "it is in use by another program";
        QTest::newRow("not a database") << "not a database" << notLibrary;
        QTest::newRow("a link into a folder that is gone")
            << "link" << "it is a link to \"" + arbelotest::homePath() + "/no-such-folder/Other.rsd\", whose folder does "
                         "not exist";
        QTest::newRow("a new file, its folder not writable") << "new, read-only folder" << "its folder cannot be written";
        QTest::newRow("another program's database") << "other program" << notLibrary;
        QTest::newRow("its folder gone before Save") << "folder gone" << "its folder does not exist";
        QTest::newRow("a Stocks of other columns beside a table of its own") << "stocks beside trades" << notLibrary;
        QTest::newRow("a Stocks of other columns alone") << "stocks alone" << notLibrary;
        QTest::newRow("an index named as a library table") << "index" << notLibrary;
        QTest::newRow("a trigger named as a library table") << "trigger" << notLibrary;
        QTest::newRow("Stocks without its ID key") << "no key" << notLibrary;
        QTest::newRow("a Stocks WITHOUT ROWID") << "stocks without rowid" << notLibrary;
        QTest::newRow("an InvestList WITHOUT ROWID") << "investlist without rowid" << notLibrary;
        QTest::newRow("an ID key declared DESC, no row number") << "key desc" << notLibrary;
        QTest::newRow("another program's WAL database, its WAL beside it") << "wal" << notLibrary;
        QTest::newRow("a library lacking a table, its folder not writable")
            << "lacking, read-only folder" << "the library tables it lacks could not be made (attempt to write a readonly database)";
        QTest::newRow("an empty file, its folder not writable")
            << "empty, read-only folder" << "the library tables it lacks could not be made (attempt to write a readonly database)";
    }
    void unopenableLibraryIsNotTaken() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        libtest::LibraryFixture f;
        f.addStock({1, "KO", "Coca-Cola", "", "", {}});
        f.start();
        const QString inUse = apptest::docsFile("StockLibrary.rsd");
        DialogRecorder dialogs;
        QPointer<PrefsWindow> p = new PrefsWindow();
        p->Apply()->click();
        const QByteArray prefs = prefsBytes();
        QVERIFY(prefs.endsWith("\r\nDefault\r\n"));

        ssWindow* w = libtest::openFromList(f.stocks(), 0);
        QVERIFY(w);
        const QString note = "Buy below 40";
        libtest::typeNote(w, note);

        const QString folder = arbelotest::homePath() + "/chosen";
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        // A name SQLite would read as options, were it given as a URI unescaped.
        const QString chosen = folder + "/Other #1 ?mode=rwc.rsd";
        std::optional<arbelotest::LibraryLock> lock;
        if (kind == "held") {
            {
                apptest::Peek other(chosen);
                for (const QString& sql : LibraryCreateStatements()) other.exec(sql);
                other.exec("INSERT INTO Stocks (ID, StockTicker, Name) VALUES (1, 'PEP', 'PepsiCo')");
            }
            lock.emplace(chosen, 60000);
            QVERIFY(lock->Held());
        } else if (kind == "not a database") {
            apptest::writeBytes(chosen, QByteArray(4096, 'x'));
        } else if (kind == "link") {
            QVERIFY(QFile::link(arbelotest::homePath() + "/no-such-folder/Other.rsd", chosen));
        } else if (kind == "wal") {
            // Its tables only in the WAL, as a program killed before it folded them in leaves
            // them: a look that ignored the WAL would find an empty database.
            const QString live = folder + "/live.db";
            {
                apptest::Peek other(live);
                QVERIFY(other.exec("PRAGMA journal_mode = WAL"));
                QVERIFY(other.exec("PRAGMA wal_autocheckpoint = 0"));
                QVERIFY(other.exec("CREATE TABLE contacts (name varchar, phone varchar)"));
                QVERIFY(other.exec("INSERT INTO contacts VALUES ('Ann', '555-0100')"));
                QVERIFY(QFile::copy(live, chosen));
                QVERIFY(QFile::copy(live + "-wal", chosen + "-wal"));
            }
            for (const QString& end : {"", "-wal", "-shm"}) QFile::remove(live + end);
        } else if (kind == "empty, read-only folder") {
            apptest::writeBytes(chosen, QByteArray());
        } else if (kind != "folder gone" && kind != "new, read-only folder") {
            auto library = [](int table, const QString& from, const QString& to) {
                QStringList statements = LibraryCreateStatements();
                statements[table].replace(from, to);
                return statements;
            };
            const QMap<QString, QStringList> made = {
                {"other program", {"CREATE TABLE contacts (name varchar, phone varchar)"}},
                {"stocks beside trades",
                 {"CREATE TABLE trades (symbol text, qty integer)", "CREATE TABLE stocks (symbol text, qty integer)"}},
                {"stocks alone", {"CREATE TABLE Stocks (symbol text, qty integer)"}},
                {"index", {"CREATE TABLE contacts (name varchar, phone varchar)",
                           "CREATE INDEX investments ON contacts (name)"}},
                {"trigger", {"CREATE TABLE contacts (name varchar, phone varchar)",
                             "CREATE TRIGGER stocks AFTER INSERT ON contacts BEGIN SELECT 1; END"}},
                {"no key", {QString(kCreateStocks).replace("ID integer NOT NULL PRIMARY KEY", "ID varchar")}},
                {"lacking, read-only folder", LibraryCreateStatements().mid(0, 3)},
                {"stocks without rowid", library(0, "website varchar)", "website varchar) WITHOUT ROWID")},
                {"investlist without rowid", library(3, "IDlist varchar)", "IDlist varchar) WITHOUT ROWID")},
                {"key desc", library(0, "ID integer NOT NULL PRIMARY KEY", "ID integer PRIMARY KEY DESC")},
            };
            QVERIFY(made.contains(kind));
            apptest::Peek other(chosen);
            for (const QString& sql : made[kind]) QVERIFY2(other.exec(sql), qPrintable(sql));
            if (made[kind].first().contains("contacts")) QVERIFY(other.exec("INSERT INTO contacts VALUES ('Ann', '555-0100')"));
        }
        auto bytes = [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray chosenBytes = bytes(chosen), walBytes = bytes(chosen + "-wal");
        p = new PrefsWindow();
        p->show();
        browseTo(p, dialogs, chosen);
        if (kind == "folder gone") QVERIFY(QDir(folder).removeRecursively());   // a disk taken out
        dialogs.asked.clear();
        std::optional<arbelotest::ReadOnlyFolder> readOnly;
        if (kind.endsWith("read-only folder")) {
            readOnly.emplace(folder);
            if (!readOnly->Holds()) QSKIP("This process may write into any folder.");
        }
        p->Apply()->click();
        readOnly.reset();
        QCOMPARE(dialogs.texts("message"),
                 QStringList{"The library \"" + chosen + "\" could not be " +
                             (kind.startsWith("new") || kind == "folder gone" ? "made: " : "opened: ") + reason +
                             ".\n\nThe Stock Library in use is still \"" + inUse +
                             "\". None of your preferences was changed."});
        QCOMPARE(dialogs.asked.size(), 1);
        QVERIFY(!app()->Failed());
        QVERIFY(!p.isNull() && p->isVisible());
        QCOMPARE(app()->dblocation, QString("Default"));
        QCOMPARE(prefsBytes(), prefs);
        QCOMPARE(QFileInfo(app()->StocksDB.databaseName()), QFileInfo(inUse));
        f.win()->UpdateLibraryList();
        QCOMPARE(libtest::LibraryFixture::column(f.stocks(), 0), QStringList{"KO"});
        QCOMPARE(w->efNotes()->Text(), note);
        QVERIFY(w->Title().startsWith('*'));
        w->_SaveToLibrary_Action();
        QCOMPARE(apptest::Peek(inUse).value("SELECT Notes FROM Stocks WHERE ID = 1"), note);
        QVERIFY(!w->Title().startsWith('*'));
        QCOMPARE(dialogs.asked.size(), 1);

        if (kind != "held") {
            // Nothing was made of the chosen file, nor written into it.
            if (kind == "link") QVERIFY(QFileInfo(chosen).isSymLink());
            if (kind == "new, read-only folder") QVERIFY(!QFileInfo::exists(chosen));
            QVERIFY(!QFile::exists(arbelotest::homePath() + "/no-such-folder"));
            if (kind == "folder gone") {
                QVERIFY(!QFileInfo::exists(folder));
            } else if (kind != "link") {
                QCOMPARE(bytes(chosen), chosenBytes);
                QCOMPARE(bytes(chosen + "-wal"), walBytes);
                QCOMPARE(QFileInfo::exists(chosen + "-wal"), kind == "wal");
            }
            return;
        }
        lock->Release();
        p->Apply()->click();
        QVERIFY(p.isNull() || !p->isVisible());
        QCOMPARE(QFileInfo(app()->StocksDB.databaseName()), QFileInfo(chosen));
        QCOMPARE(libtest::LibraryFixture::column(f.stocks(), 0), QStringList{"PEP"});
        QVERIFY(app()->dblocation != "Default");
        QCOMPARE(ResolveFileReference(app()->dblocation), chosen);
        QVERIFY(!prefsBytes().endsWith("\r\nDefault\r\n"));
        QCOMPARE(dialogs.asked.size(), 1);
    }

    // A library chosen in the preferences whose file may not be written is taken, and its
    // stocks to be worked out are told of at the first refused write, not after the wait for
    // another program's lock (a minute here): they are listed as stored.
    void libraryThatMayNotBeWrittenIsToldAtTheFirstRefusedWrite() {
        libtest::LibraryFixture f;
        LibraryWindow* w = f.start();
        w->SetWorkOutRetry({50, 400, 60000});
        const QString folder = arbelotest::homePath() + "/chosen";
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        const QString chosen = folder + "/Kept.rsd";
        {
            apptest::Peek other(chosen);
            for (const QString& sql : LibraryCreateStatements()) QVERIFY(other.exec(sql));
            QSqlQuery q(other.db());
            q.prepare("INSERT INTO Stocks (ID, StockTicker, Name, UpdateDate, Price, PriceDate, SSG) "
                      "VALUES (?, ?, 'Kept Co', '1/15/2024', '25.00', '12/1/2023', ?)");
            // Studies whose figures the library has not worked out yet.
            QStringList study = libtest::fixtureText("steady-grower.ssg").split("\r\n");
            for (int id = 1; id <= 12; ++id) {
                const QString ticker = QString("K%1").arg(id);
                study[237 - 1] = ticker;
                for (const QVariant& v : {QVariant(id), QVariant(ticker), QVariant(study.join("\r\n"))}) q.addBindValue(v);
                QVERIFY(q.exec());
            }
        }
        arbelotest::HeldMode readOnly(chosen, QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup |
                                                  QFileDevice::ReadOther,
                                      {CAP_DAC_OVERRIDE});
        if (QFile probe(chosen); probe.open(QIODevice::ReadWrite)) QSKIP("This process may write any file.");
        DialogRecorder dialogs;
        QElapsedTimer clock;
        clock.start();
        chooseLibrary(dialogs, chosen);
        QCOMPARE(app()->StocksDB.databaseName(), chosen);
        const QString told = "The figures of 12 stocks in the Stock Library \"" + chosen +
                             "\" could not be brought up to date: it may not be written (" + qt_error_string(EACCES) +
                             ").\n\nThey are listed as stored, and will be worked out the next time the library is "
                             "opened.";
        QTRY_VERIFY_WITH_TIMEOUT(dialogs.texts("message").contains(told), 5000);
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed()) + " ms"));
        QCOMPARE(dialogs.texts("message"), QStringList{told});
        QVERIFY(!w->WorkingOutRows());
        QVERIFY(!w->STworking()->Visible());
        QCOMPARE(f.stocks()->ListCount(), 12);
    }

    // What may be a library is taken, and given what it lacks: an empty file and a database
    // without tables become a new library, an older library gets the tables and the column it
    // lacks keeping its rows, a library may hold a table of another program's beside its own,
    // and a library in WAL mode is read with what its WAL holds.
    void libraryByContentIsTaken_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("tickers");
        QTest::newRow("an empty file") << "empty" << QStringList{};
        QTest::newRow("a database without tables") << "no tables" << QStringList{};
        QTest::newRow("an older library lacking a table and a column") << "older" << QStringList{"KO"};
        QTest::newRow("a library with a table of its user's") << "extra table" << QStringList{"KO"};
        QTest::newRow("a library in WAL mode, its WAL beside it") << "wal" << QStringList{"KO"};
    }
    void libraryByContentIsTaken() {
        QFETCH(QString, kind);
        QFETCH(QStringList, tickers);
        DialogRecorder dialogs;
        StartedApp a;
        const QString folder = arbelotest::homePath() + "/chosen";
        QDir(folder).removeRecursively();
        QVERIFY(QDir().mkpath(folder));
        const QString chosen = folder + "/Mine.rsd";
        if (kind == "empty") {
            apptest::writeBytes(chosen, QByteArray());
        } else {
            const QString made = kind == "wal" ? folder + "/live.rsd" : chosen;
            apptest::Peek p(made);
            if (kind == "no tables") QVERIFY(p.exec("PRAGMA user_version = 7"));
            if (kind == "wal") {
                QVERIFY(p.exec("PRAGMA journal_mode = WAL"));
                QVERIFY(p.exec("PRAGMA wal_autocheckpoint = 0"));
            }
            if (kind == "older") {
                QVERIFY(p.exec(QString(kCreateStocks).remove(", website varchar")));
                QVERIFY(p.exec(kCreateInvestments));
            } else if (kind != "no tables") {
                for (const QString& sql : LibraryCreateStatements()) QVERIFY(p.exec(sql));
            }
            if (kind == "extra table") QVERIFY(p.exec("CREATE TABLE journal (day varchar, text varchar)"));
            if (kind != "no tables") QVERIFY(p.exec("INSERT INTO Stocks (ID, StockTicker, Name) VALUES (4, 'KO', 'Coca-Cola')"));
            if (kind == "wal") {
                QVERIFY(QFile::copy(made, chosen));
                QVERIFY(QFile::copy(made + "-wal", chosen + "-wal"));
            }
        }
        QPointer<PrefsWindow> w = new PrefsWindow();
        browseTo(w, dialogs, chosen);
        dialogs.asked.clear();
        w->Apply()->click();
        QCOMPARE(dialogs.asked.size(), 0);
        QCOMPARE(QFileInfo(a->StocksDB.databaseName()), QFileInfo(chosen));
        QCOMPARE(ResolveFileReference(a->dblocation), chosen);
        QCOMPARE(libtest::LibraryFixture::column(a->L->StockLibrary(), 0), tickers);
        QSqlQuery q(a->StocksDB);
        QVERIFY(q.exec("SELECT name FROM sqlite_master WHERE type = 'table' AND name IN "
                       "('Stocks', 'PortfolioList', 'Investments', 'InvestList')"));
        int tables = 0;
        while (q.next()) ++tables;
        QCOMPARE(tables, 4);
        QVERIFY(a->CheckForField("Stocks", "website"));
        if (kind == "extra table") QVERIFY(QSqlQuery(a->StocksDB).exec("SELECT day FROM journal"));
    }

    // The library is reopened only when its stored location changed.
    void reconnectOnlyOnChangedLocation() {
        DialogRecorder dialogs;
        StartedApp a;
        const QString defaultLibrary = a->StocksDB.databaseName();
        auto save = [&](const std::function<void(PrefsWindow*)>& edit) {
            const QString before = a->StocksDB.connectionName();
            QPointer<PrefsWindow> w = new PrefsWindow();
            edit(w);
            w->Apply()->click();
            return a->StocksDB.connectionName() != before;
        };
        QVERIFY(!save([](PrefsWindow*) {}));
        // The custom button without a file keeps the default.
        QVERIFY(!save([](PrefsWindow* w) { QTest::mouseClick(w->efDatabase(), Qt::LeftButton); }));
        QCOMPARE(a->dblocation, QString("Default"));

        const QString other = docsPath("Other.rsd");
        QVERIFY(save([&](PrefsWindow* w) {
            // A cancelled file dialog changes nothing.
            dialogs.answer = [](const DialogRequest&) { DialogReply r; r.answer = DialogAnswer::Cancel; return r; };
            w->PushButton4()->click();
            QVERIFY(w->dbpath.isEmpty());
            QVERIFY(w->rbDatabase(0)->Value());
            browseTo(w, dialogs, other);
            QCOMPARE(w->efDatabase()->Text(), other);
        }));
        QCOMPARE(a->StocksDB.databaseName(), other);
        QVERIFY(dialogs.texts("open").contains("Select a Database File"));
        QVERIFY(!save([](PrefsWindow*) {}));
        QVERIFY(!save([](PrefsWindow*) {}));
        QVERIFY(save([](PrefsWindow* w) { w->rbDatabase(0)->click(); }));
        QCOMPARE(a->StocksDB.databaseName(), defaultLibrary);
    }

    // A study keeps its row together with the row's library file. Another library chosen in
    // the preferences, a stock and a holding of the study's IDs deleted there, and the first
    // library chosen again: Save, and the close at Quit, update the study's own row in place
    // and the holding it came from, which still points at it; the library keeps its three
    // stocks and nothing is asked but the close's question.
    void studyKeepsItsRowAcrossLibraryChanges_data() {
        QTest::addColumn<bool>("holding");
        QTest::newRow("a stock's window") << false;
        QTest::newRow("a holding's window") << true;
    }
    void studyKeepsItsRowAcrossLibraryChanges() {
        QFETCH(bool, holding);
        AbbottOfTheFirst s(holding);
        auto& [f, other, first, dialogs, w] = s;
        QVERIFY(w);
        QCOMPARE(app()->StocksDB.databaseName(), other);
        f.win()->DeleteSSGRecord("1");
        f.win()->DeleteSSGsfromInvest("1", {10});
        QCOMPARE(apptest::Peek(other).value("SELECT COUNT(*) FROM Stocks WHERE ID = 1"), QString("0"));
        chooseLibrary(dialogs);
        QCOMPARE(app()->StocksDB.databaseName(), first);

        auto stored = [&f] {
            return QStringList{f.value("SELECT COUNT(*) FROM Stocks"), f.value("SELECT Price FROM Stocks WHERE ID = 1"),
                               ssg::Parse(f.value("SELECT SSG FROM Stocks WHERE ID = 1")).value(91),
                               f.value("SELECT SSGid || ' at ' || Price FROM Investments WHERE ID = 10")};
        };
        QVERIFY(typePrice(w, "61.50"));
        dialogs.asked.clear();
        w->_SaveToLibrary_Action();
        QCOMPARE(dialogs.asked.size(), 0);
        QVERIFY(!w->TextHasChanged);
        QCOMPARE(stored(), (QStringList{"3", "61.50", "61.50", holding ? "1 at 61.50" : "1 at 40.00"}));

        QVERIFY(typePrice(w, "62.25"));
        QVERIFY(app()->Quit(0));
        arbelotest::endPendingQuit();
        QCOMPARE(dialogs.texts("question"), QStringList{"Do you want to save changes to the Library?"});
        QCOMPARE(dialogs.asked.size(), 1);
        QCOMPARE(stored(), (QStringList{"3", "62.25", "62.25", holding ? "1 at 62.25" : "1 at 40.00"}));
        QCOMPARE(apptest::Peek(other).value("SELECT COUNT(*) FROM Stocks"), QString("1"));
    }

    // While another library is in use, a study of the first says where its save goes before
    // it saves: a new stock of the library in use, over none of its rows of the same IDs, the
    // first library untouched too. Cancel stores nothing and keeps the window changed (at
    // Quit, open); once added, the new stock is the study's row, and a save updates it.
    void studyOfAnotherLibrarySaysWhereItGoes_data() {
        QTest::addColumn<bool>("holding");
        QTest::addColumn<bool>("quit");
        QTest::newRow("a stock's window, saved") << false << false;
        QTest::newRow("a holding's window, saved") << true << false;
        QTest::newRow("a stock's window, at Quit") << false << true;
        QTest::newRow("a holding's window, at Quit") << true << true;
    }
    void studyOfAnotherLibrarySaysWhereItGoes() {
        QFETCH(bool, holding);
        QFETCH(bool, quit);
        AbbottOfTheFirst s(holding);
        auto& [f, other, first, dialogs, w] = s;
        QVERIFY(w);
        QCOMPARE(app()->StocksDB.databaseName(), other);
        const QStringList firstRows = libraryRows(first), otherRows = libraryRows(other);
        QVERIFY(typePrice(w, "61.50"));
        // The files by their own paths, however they were reached.
        const QString from = QFileInfo(first).canonicalFilePath(), to = QFileInfo(other).canonicalFilePath();

        const QString where =
            "Abbott Laboratories is a stock of the Stock Library \"" + from + "\", not of the one in use. Saving adds it "
            "to the Stock Library in use, \"" + to + "\", as a new stock; " +
            (holding ? "the stock and its holding in \"" + from + "\" stay as they are. To update them"
                     : "the stock in \"" + from + "\" stays as it is. To update it") +
            " instead, choose that library in Preferences first.";
        QStringList asked{where};
        if (quit) asked.prepend("Do you want to save changes to the Library?");
        auto save = [&] {
            dialogs.asked.clear();
            if (quit) return app()->Quit(0);
            w->_SaveToLibrary_Action();
            return !w->TextHasChanged;
        };
        dialogs.answer = [](const DialogRequest& r) {
            DialogReply reply;
            if (r.buttons.contains("Add as New Stock")) reply.answer = DialogAnswer::Cancel;
            return reply;
        };
        QVERIFY(!save());
        QCOMPARE(dialogs.texts("question"), asked);
        QCOMPARE(dialogs.asked.size(), asked.size());
        QVERIFY(w && w->isVisible() && w->TextHasChanged);
        QCOMPARE(libraryRows(other), otherRows);
        QCOMPARE(libraryRows(first), firstRows);

        dialogs.answer = [](const DialogRequest& r) {
            DialogReply reply;
            reply.button = int(r.buttons.indexOf("Add as New Stock"));
            if (reply.button < 0) reply.button = 0;
            return reply;
        };
        QVERIFY(save());
        if (quit) arbelotest::endPendingQuit();
        QCOMPARE(dialogs.texts("question"), asked);
        QCOMPARE(dialogs.asked.size(), asked.size());
        QCOMPARE(libraryRows(first), firstRows);
        const QStringList added = rowsAdded(other, otherRows);
        QCOMPARE(added.size(), 1);
        QVERIFY2(added[0].startsWith("Stocks: 3|ABT|Abbott Laboratories|1/15/2024|61.50|"), qPrintable(added[0]));
        if (quit) return;

        QCOMPARE(w->Row.FileID(), QString("3"));
        QVERIFY(typePrice(w, "62.00"));
        QVERIFY(save());
        QCOMPARE(dialogs.asked.size(), 0);
        QCOMPARE(apptest::Peek(other).column("SELECT ID || ' ' || Price FROM Stocks"),
                 (QStringList{"1 7.00", "2 9.00", "3 62.00"}));
        QCOMPARE(libraryRows(first), firstRows);

        // Back in the first library the study's row there is still its own: a save updates it
        // and the holding it came from, asking nothing, as it would have without the detour.
        chooseLibrary(dialogs);
        QCOMPARE(app()->StocksDB.databaseName(), first);
        QVERIFY(typePrice(w, "63.00"));
        QVERIFY(save());
        QCOMPARE(dialogs.asked.size(), 0);
        QCOMPARE(apptest::Peek(first).column("SELECT ID || ' ' || Price FROM Stocks"),
                 (QStringList{"1 63.00", "2 25.00", "3 25.00"}));
        QCOMPARE(f.value("SELECT SSGid || ' at ' || Price FROM Investments WHERE ID = 10"),
                 holding ? QString("1 at 63.00") : QString("1 at 40.00"));
        QCOMPARE(apptest::Peek(other).column("SELECT ID || ' ' || Price FROM Stocks"),
                 (QStringList{"1 7.00", "2 9.00", "3 62.00"}));
    }

    // The first library's file replaced while another library is in use (another library's
    // file copied over it, or the other one exported over it): its IDs name other companies.
    // Named again, a save of the window opened from it before asks nothing about "figures of
    // its study" and offers no Replace: it says the study's place holds another stock and adds
    // the study as a stock of its own. Cancel (at Quit too) writes nothing and keeps the
    // window changed; Add as New Stock leaves the other company's row and holding untouched.
    void replacedLibraryFileKeepsTheOtherStock_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("holding");
        QTest::addColumn<bool>("quit");
        QTest::newRow("copied over, a stock's window, saved") << "copied over" << false << false;
        QTest::newRow("copied over, a holding's window, at Quit") << "copied over" << true << true;
        QTest::newRow("exported over, a holding's window, saved") << "exported over" << true << false;
        QTest::newRow("exported over, a stock's window, at Quit") << "exported over" << false << true;
    }
    void replacedLibraryFileKeepsTheOtherStock() {
        QFETCH(QString, how);
        QFETCH(bool, holding);
        QFETCH(bool, quit);
        AbbottOfTheFirst s(holding);
        auto& [f, other, first, dialogs, w] = s;
        QVERIFY(w);
        QCOMPARE(app()->StocksDB.databaseName(), other);
        const QString there = replaceLibraryFile(f, dialogs, first, how);
        QVERIFY(!there.isEmpty() && !there.startsWith("Abbott"));
        chooseLibrary(dialogs);
        QCOMPARE(app()->StocksDB.databaseName(), first);
        const QStringList rows = libraryRows(first);
        QVERIFY(typePrice(w, "61.50"));

        QStringList asked{"Abbott Laboratories (ABT) is no longer in its place in the Stock Library \"" +
                          QFileInfo(first).canonicalFilePath() + "\": " + there +
                          " is there now; the library file was replaced or changed since this window last read it. "
                          "Saving adds Abbott Laboratories to the Stock Library as a new stock; " + there +
                          " stays as it is."};
        if (quit) asked.prepend("Do you want to save changes to the Library?");
        auto save = [&](const char* button) {
            dialogs.asked.clear();
            dialogs.answer = [button](const DialogRequest& r) {
                DialogReply reply;
                if (r.buttons.contains("Add as New Stock")) {
                    reply.button = int(r.buttons.indexOf(button));
                    if (reply.button != 0) reply.answer = DialogAnswer::Cancel;
                }
                return reply;
            };
            bool saved = false;
            if (quit) {
                saved = app()->Quit(0);
                if (saved) arbelotest::endPendingQuit();
            } else {
                w->_SaveToLibrary_Action();
                saved = !w->TextHasChanged;
            }
            dialogs.answer = nullptr;
            return saved;
        };
        QVERIFY(!save("Cancel"));
        QCOMPARE(dialogs.texts("question"), asked);
        QCOMPARE(dialogs.asked.size(), asked.size());
        QVERIFY(w && w->isVisible() && w->TextHasChanged);
        QCOMPARE(libraryRows(first), rows);

        QVERIFY(save("Add as New Stock"));
        QCOMPARE(dialogs.texts("question"), asked);
        QCOMPARE(dialogs.asked.size(), asked.size());
        const QStringList added = rowsAdded(first, rows);
        QCOMPARE(added.size(), 1);
        QVERIFY2(added[0].contains("|ABT|Abbott Laboratories|1/15/2024|61.50|"), qPrintable(added[0]));
        if (quit) return;

        // The new stock is the study's row: a save updates it, asking nothing.
        QVERIFY(typePrice(w, "62.00"));
        QVERIFY(save("Add as New Stock"));
        QCOMPARE(dialogs.asked.size(), 0);
        QCOMPARE(apptest::Peek(first).column("SELECT Price FROM Stocks WHERE StockTicker = 'ABT'"), QStringList{"62.00"});
        QCOMPARE(rowsAdded(first, rows).size(), 1);
    }

    // The row is checked again where nothing else can write: another stock put in its place
    // while the user answered the question about the row's changes is not written over
    // either; the save tells what stands there now and adds the study as a stock of its own.
    void rowReplacedWhileAskedIsNotWrittenOver() {
        libtest::LibraryFixture f;
        twoLibraries(f);
        DialogRecorder dialogs;
        QPointer<ssWindow> w = openAbbott(f, false);
        QVERIFY(w);
        f.exec("UPDATE Stocks SET Notes = 'Theirs' WHERE ID = 1");   // meanwhile, elsewhere
        QVERIFY(typePrice(w, "61.50"));
        const QString zeta = libtest::makeSSG("ZZZ", "Zeta Corp");
        dialogs.answer = [&](const DialogRequest& r) {
            DialogReply reply;
            if (r.buttons.contains("Replace")) {   // the file replaced while the user reads
                f.exec("UPDATE Stocks SET StockTicker = 'ZZZ', Name = 'Zeta Corp', Notes = '', SSG = '" + zeta +
                       "' WHERE ID = 1");
                reply.button = int(r.buttons.indexOf("Replace"));
            }
            return reply;   // then Add as New Stock
        };
        w->_SaveToLibrary_Action();
        const QStringList asked = dialogs.texts("question");
        QCOMPARE(asked.size(), 2);
        QVERIFY2(asked[0].contains("was changed in the Stock Library after this window read it: notes."),
                 qPrintable(asked[0]));
        QVERIFY2(asked[1].startsWith("Abbott Laboratories (ABT) is no longer in its place in the Stock Library"),
                 qPrintable(asked[1]));
        QCOMPARE(f.value("SELECT StockTicker || ' ' || SSG FROM Stocks WHERE ID = 1"), "ZZZ " + zeta);
        QCOMPARE(f.value("SELECT group_concat(ID || ' ' || Price) FROM Stocks WHERE StockTicker = 'ABT'"),
                 QString("4 61.50"));
        QVERIFY(!w->TextHasChanged);
    }

    // The row and its holding are checked again inside the save's own step against what they
    // were when the user was asked. A second copy's description saved while the "Replace?"
    // box is open is told in a question of its own, and Cancel keeps it; a holding deleted
    // and added again under its ID for another stock meanwhile takes no price of this study.
    void changeWhileAskedIsToldAgain_data() {
        QTest::addColumn<bool>("holding");
        QTest::newRow("another description") << false;
        QTest::newRow("a holding added again under its ID") << true;
    }
    void changeWhileAskedIsToldAgain() {
        QFETCH(bool, holding);
        libtest::LibraryFixture f;
        twoLibraries(f);
        DialogRecorder dialogs;
        QPointer<ssWindow> w = openAbbott(f, holding);
        QVERIFY(w);
        apptest::Peek second(app()->StocksDB.databaseName());   // the other copy of the program
        QVERIFY(second.exec("UPDATE Stocks SET Notes = 'Theirs' WHERE ID = 1"));   // so that the save asks
        QVERIFY(typePrice(w, "61.50"));
        int replaces = 0;
        dialogs.answer = [&](const DialogRequest& r) {
            DialogReply reply;
            if (!r.buttons.contains("Replace")) return reply;
            if (++replaces == 1) {   // while the user reads the question
                if (holding) {
                    second.exec("DELETE FROM Investments WHERE ID = 10");
                    second.exec("INSERT INTO Investments (ID, StockTicker, Name, Shares, Price, PriceDate, SSGid) "
                                "VALUES (10, 'XAB', 'Xylem', '3', '5.00', '1/2/2024', '2')");
                } else {
                    second.exec("UPDATE Stocks SET Description = 'Second copy''s words' WHERE ID = 1");
                }
            }
            reply.button = int(r.buttons.indexOf(holding || replaces == 1 ? "Replace" : "Cancel"));
            return reply;
        };
        w->_SaveToLibrary_Action();
        dialogs.answer = nullptr;
        const QStringList asked = dialogs.texts("question");
        QCOMPARE(asked.size(), 2);
        QVERIFY2(asked[0].endsWith("after this window read it: notes. Do you want to replace it with this window's study? "
                                   "Cancel leaves the Stock Library's as it is."),
                 qPrintable(asked[0]));
        if (holding) {
            QCOMPARE(f.value("SELECT Price FROM Stocks WHERE ID = 1"), QString("61.50"));
            QCOMPARE(f.value("SELECT SSGid || ' ' || Shares || ' ' || Price FROM Investments WHERE ID = 10"),
                     QString("2 3 5.00"));
            QVERIFY(!w->TextHasChanged);
        } else {
            QVERIFY2(asked[1].contains("after this window read it: description and notes."), qPrintable(asked[1]));
            QCOMPARE(f.value("SELECT Description || ' ' || Notes || ' ' || Price FROM Stocks WHERE ID = 1"),
                     QString("Second copy's words Theirs 40.00"));
            QVERIFY(w->TextHasChanged);
        }
    }

    // A library chosen in the preferences that a write was cut short in (SQLite's journal left
    // beside it) is taken with every stock as last saved and no box, the write rolled back as it
    // opens and the journal gone.
    void aChosenLibraryAWriteWasCutShortInIsTakenWhole() {
        libtest::LibraryFixture f;
        f.addStock({1, "KO", "Coca-Cola", "", "", {}});
        f.start();
        // A name SQLite would read as options, were it given as a URI unescaped.
        const QString chosen = docsPath("Cut #1 ?mode=ro.rsd");
        QString why;
        const QString saved = arbelotest::MakeLibraryCutShort(chosen, 120, &why);
        QVERIFY2(!saved.isEmpty(), qPrintable(why));
        DialogRecorder dialogs;
        chooseLibrary(dialogs, chosen);
        QCOMPARE(dialogs.texts("message"), QStringList());
        QCOMPARE(QFileInfo(app()->StocksDB.databaseName()), QFileInfo(chosen));
        QCOMPARE(f.stocks()->ListCount(), 120);
        QVERIFY(!QFileInfo::exists(chosen + "-journal"));
        QCOMPARE(arbelotest::StocksHeld(chosen), saved);
    }

    // A library reached through a link is named by the file it leads to on both sides, the
    // window's row and the library in use: a save through the link updates the row in place.
    // The file moved while in use takes no save (the file open is no longer where it was
    // opened): the box names the file and why, nothing is written and the study stays unsaved
    // in its window; it is never called another library than the one in use.
    void libraryThroughALinkMovedWhileInUse() {
        libtest::LibraryFixture f;
        twoLibraries(f);
        DialogRecorder dialogs;
        const QString real = app()->StocksDB.databaseName();
        const QString link = docsPath("Link.rsd");
        QFile::remove(link);
        QVERIFY(QFile::link(real, link));
        chooseLibrary(dialogs, link);
        QCOMPARE(app()->StocksDB.databaseName(), link);
        QPointer<ssWindow> w = openAbbott(f, false);
        QVERIFY(w);
        QVERIFY(typePrice(w, "61.50"));
        dialogs.asked.clear();
        w->_SaveToLibrary_Action();
        QCOMPARE(dialogs.asked.size(), 0);
        QCOMPARE(apptest::Peek(real).column("SELECT ID || ' ' || Price FROM Stocks"),
                 (QStringList{"1 61.50", "2 25.00", "3 25.00"}));

        const QString named = QFileInfo(real).canonicalFilePath();
        const QString moved = docsPath("Moved/StockLibrary.rsd");
        QVERIFY(QDir().mkpath(QFileInfo(moved).absolutePath()));
        QVERIFY(QFile::rename(real, moved));
        QVERIFY(typePrice(w, "62.25"));
        dialogs.asked.clear();
        w->_SaveToLibrary_Action();
        QCOMPARE(dialogs.texts("message"),
                 QStringList{"The Stock Library \"" + named + "\" could not be used: it was moved or removed while in "
                             "use. Nothing was saved: the study stays in its window as it is."});
        QCOMPARE(dialogs.asked.size(), 1);
        QVERIFY(w->TextHasChanged);
        QCOMPARE(apptest::Peek(moved).column("SELECT ID || ' ' || Price FROM Stocks"),
                 (QStringList{"1 61.50", "2 25.00", "3 25.00"}));
    }
};

ARBELO_TEST(TestPrefsWindow)
#include "tst_prefswindow.moc"

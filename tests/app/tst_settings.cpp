// Reading the settings files at start-up.

#include "AppFixture.h"
#include "TestMain.h"
#include "framework/Dialogs.h"
#include "framework/Values.h"

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

using namespace apptest;

namespace {
// A preferences text from its lines, each ended with CR+LF.
QByteArray prefsText(const QStringList& lines) {
    QString t;
    for (const QString& l : lines) t += l + QStringLiteral("\r\n");
    return t.toUtf8();
}

// Twenty lines in file order, so index n is line n + 1. The data rows cut this list with mid() or
// replace entries by index, so adding or moving an entry here means going through those indexes
// too. Both passwords are stored as Base64 and are expected back decoded.
QStringList fullPrefs() {
    return {"ann@example.com", EncodeBase64("s3cret"), "Ann Preparer", "Normal", "2", "NAIC", "Updates",
            "3/7/24", "1,2,3", "4,5,6", "7,8,9", "10,11,12", "Dotted", "PlotCashFlow", "UpdateQuote",
            "scuser", EncodeBase64("pw2"), "200,100,50", "Helptags", "Default"};
}
}  // namespace

// Qt Test runs a slot such as preferences() once for each row that its preferences_data() partner
// adds. The slots build their own FreshApp, so they can run in any order. Q_OBJECT in a .cpp file
// is why the .moc file has to be included at the end.
class TestSettings : public QObject {
    Q_OBJECT
private slots:
    // The values streamed into a row must follow the order and exact types of these columns, hence
    // the quint32() casts around the colours.
    void preferences_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("email2");
        QTest::addColumn<QString>("password2");
        QTest::addColumn<quint32>("eColor");
        QTest::addColumn<quint32>("sColor");
        QTest::addColumn<quint32>("CARcolor");
        QTest::addColumn<bool>("helpTag");
        QTest::addColumn<QString>("dblocation");

        // Colours are stored as decimal red, green, blue and packed one byte each: 200,100,50
        // becomes 0xC8, 0x64, 0x32, so 0xC86432.
        QTest::newRow("full file") << prefsText(fullPrefs()) << "ann@example.com" << "s3cret" << "scuser" << "pw2"
                                   << quint32(0x010203) << quint32(0x040506) << quint32(0xC86432) << true << "Default";

        QStringList shortFile = fullPrefs().mid(0, 15);
        shortFile[5] = "StockCentral";
        QTest::newRow("15 lines, StockCentral moves the log-in")
            << prefsText(shortFile) << "" << "" << "ann@example.com" << "s3cret" << quint32(0x010203)
            << quint32(0x040506) << quint32(0xFFFF88) << false << "Default";

        QStringList noColours = fullPrefs();
        noColours[8] = "";
        QTest::newRow("line 9 empty: start colours") << prefsText(noColours) << "ann@example.com" << "s3cret"
            << "scuser" << "pw2" << quint32(0x007C00) << quint32(0x092BD5) << quint32(0xC86432) << true << "Default";

        QStringList nine = fullPrefs().mid(0, 9);
        QTest::newRow("line 10 missing: black sales") << prefsText(nine) << "ann@example.com" << "s3cret" << ""
            << "" << quint32(0x010203) << quint32(0) << quint32(0xFFFF88) << false << "Default";

        QStringList blackCar = fullPrefs();
        blackCar[17] = "0,0,0";
        blackCar[18] = "NoTags";
        blackCar[19] = " ";
        QTest::newRow("black comparison colour, blank location") << prefsText(blackCar) << "ann@example.com"
            << "s3cret" << "scuser" << "pw2" << quint32(0x010203) << quint32(0x040506) << quint32(0xFFFF88) << false
            << "Default";

        // A long stored location wrapped over ten lines is read whole.
        QStringList wrapped = fullPrefs().mid(0, 19);
        QString location;
        for (int i = 0; i < 10; ++i) {
            const QString piece = QString(76, QChar('B' + i));   // 'A's would decode to NULs
            wrapped << piece;
            location += piece;
        }
        QTest::newRow("location over ten lines") << prefsText(wrapped) << "ann@example.com" << "s3cret" << "scuser"
            << "pw2" << quint32(0x010203) << quint32(0x040506) << quint32(0xC86432) << true << location;

        // A location that decodes to text with a NUL names no file the system could open.
        QStringList nul = fullPrefs();
        // The length is given because the text would otherwise end at the NUL: 8 characters before
        // it, the NUL itself and 8 after make 17.
        nul[19] = QString::fromLatin1(QByteArray("/tmp/lib\0rary.rsd", 17).toBase64());
        QTest::newRow("location with a NUL") << prefsText(nul) << "ann@example.com" << "s3cret" << "scuser" << "pw2"
            << quint32(0x010203) << quint32(0x040506) << quint32(0xC86432) << true << "Default";

        // Nothing is split at a bare CR in this file, so the whole text lands in the email and the
        // other fields get what a file without those lines gives.
        QString crOnly = fullPrefs().join("\r");
        QTest::newRow("CR-only line ends: all in line 1") << crOnly.toUtf8() << crOnly << "" << "" << ""
            << quint32(0x007C00) << quint32(0x092BD5) << quint32(0xFFFF88) << false << "Default";
    }

    void preferences() {
        QFETCH(QByteArray, file);
        FreshApp a;
        writeBytes(prefsFile("ARB3 prefs"), file);
        // The start values go in before the file is read, since some rows expect them to survive
        // where the file has no usable colour.
        a->SetStartValues();
        a->ReadPreferences();
        QTEST(a->email, "email");
        QTEST(a->password, "password");
        QTEST(a->email2, "email2");
        QTEST(a->password2, "password2");
        QTEST(a->eColor, "eColor");
        QTEST(a->sColor, "sColor");
        QTEST(a->CARcolor, "CARcolor");
        QTEST(a->MyHelpTag, "helpTag");
        QTEST(a->dblocation, "dblocation");
    }

    void noFiles() {
        FreshApp a;
        a->SetStartValues();
        a->ReadPreferences();
        a->ReadWindowSize();
        QCOMPARE(a->eColor, quint32(0x007C00));
        QCOMPARE(a->sColor, quint32(0x092BD5));
        QCOMPARE(a->pColor, quint32(0xF5781E));
        QCOMPARE(a->cColor, quint32(0x7E7E7E));
        QCOMPARE(a->dblocation, QString("Default"));
        // With no file at all this stays 0; the 0xFFFF88 of the short-file rows appears only once
        // a file has been read.
        QCOMPARE(a->CARcolor, quint32(0));
        QCOMPARE(a->winwidth, 0);
        QCOMPARE(a->winheight, 0);
        QVERIFY(a->email.isEmpty() && a->Preparer.isEmpty() && a->ZoningPref.isEmpty() && a->chartpref.isEmpty());
        QVERIFY(!a->FreeData && !a->checkupdates && !a->MyHelpTag && !a->UseDottedLine);
    }

    void oldestFileOnly() {
        FreshApp a;
        // This format does split at a bare CR, unlike "ARB3 prefs". The fourth field must not be
        // taken for a database location.
        writeBytes(prefsFile(".velkdata"), "old@example.com\r" + EncodeBase64("pw").toUtf8() + "\rOld Name\rextra");
        a->SetStartValues();
        a->ReadPreferences();
        QCOMPARE(a->email, QString("old@example.com"));
        QCOMPARE(a->password, QString("pw"));
        QCOMPARE(a->Preparer, QString("Old Name"));
        QCOMPARE(a->dblocation, QString("Default"));
    }

    // The older file is taken over and read at the same start, so nothing saved in that
    // run can replace it with the defaults.
    void olderFileTakenOverAndRead() {
        QByteArray older;
        {
            // The inner block ends the first run before the second one starts.
            FreshApp a;
            older = prefsText(fullPrefs());
            writeBytes(prefsFile(".velk2data"), older);
            a->SetStartValues();
            a->ReadPreferences();
            QVERIFY(!QFile::exists(prefsFile(".velk2data")));
            QCOMPARE(a->email, QString("ann@example.com"));
            QCOMPARE(a->password, QString("s3cret"));
        }
        // The old file is already gone by now, so the second run can get these values only from
        // what the first one left behind.
        FreshApp b(true);
        b->SetStartValues();
        b->ReadPreferences();
        QCOMPARE(b->email, QString("ann@example.com"));
        QCOMPARE(b->password, QString("s3cret"));
    }

    void windowSize_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // Sizes that fit the test screen are taken as stored; larger ones are held to it.
        const QSize screen = QGuiApplication::primaryScreen()->availableVirtualSize();
        QTest::newRow("two lines") << QByteArray("640\r\n470\r\n") << 640 << 470;
        // A missing height reads as 0, the same as text that is no number.
        QTest::newRow("one line") << QByteArray("700\r\n") << 700 << 0;
        QTest::newRow("not numbers") << QByteArray("wide\r\nhigh\r\n") << 0 << 0;
        QTest::newRow("larger than the screen") << QByteArray("100000\r\n100000\r\n") << screen.width()
                                                << screen.height();
        // 99999999999 is above the int maximum of 2147483647 and must be held to the screen width,
        // not wrap round; the negative height becomes 0.
        QTest::newRow("beyond int") << QByteArray("99999999999\r\n-5\r\n") << screen.width() << 0;
    }

    void windowSize() {
        QFETCH(QByteArray, file);
        FreshApp a;
        writeBytes(prefsFile("ARB3_window"), file);
        a->ReadWindowSize();
        QTEST(a->winwidth, "width");
        QTEST(a->winheight, "height");
    }

    // Start-up reaches the databases even when the settings file cannot be read.
    void unreadablePrefsStillConnects() {
        FreshApp a;
        QDir().mkpath(prefsFile("ARB3 prefs"));   // a folder where the file should be
        a->Event_Open();
        // Removed before the checks, because a failing QVERIFY returns at once and would leave the
        // folder in place of the settings file.
        QDir(prefsFile("ARB3 prefs")).removeRecursively();
        QVERIFY(a->StocksDB.isOpen());
        QVERIFY(a->L);
        QCOMPARE(a->dblocation, QString("Default"));
    }
};

ARBELO_TEST(TestSettings)
#include "tst_settings.moc"

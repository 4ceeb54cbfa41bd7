#pragma once
// The preferences file "ARB3 prefs": composing its lines and writing it. Start-up reads it
// back (App::ReadPreferencesText); the line order is fixed because existing files rely on it.

#include <QDate>
#include <QString>

class App;

struct PrefsFileValues {
    QString email;           // line 1
    QString password;        // line 2, stored as base64
    QString preparer;        // line 3
    bool zoningNormal = true;   // line 4: "Normal" or "25"
    int chartIndex = 11;     // line 5
    QString dataService;     // line 6: "Free", "NAIC" or "StockCentral"
    bool checkUpdates = true;   // line 7
    QDate date;              // line 8, informational
    quint32 eColor = 0, sColor = 0, pColor = 0, cColor = 0;   // lines 9 to 12
    bool dotted = true;      // line 13
    bool plotCashFlow = false;  // line 14
    bool updateQuote = false;   // line 15
    QString email2;          // line 16
    QString password2;       // line 17, stored as base64
    quint32 carColor = 0;    // line 18
    bool helpTags = true;    // line 19
    QString location;        // line 20 on: "Default" or the stored reference's base64 text
};

namespace prefsfile {

// A colour as "r,g,b" in decimal.
QString ColorText(quint32 rgb);
// A typed value as one line: every run of line breaks becomes one blank, so a pasted
// break can never push the later settings down a line.
QString OneLine(const QString& text);
// Base64 broken into lines of 76 characters joined by CR+LF.
QString WrappedBase64(const QByteArray& bytes);
// The location as the file's lines 20 on: its own line breaks normalised to CR+LF,
// empty lines dropped; "Default" when nothing is left.
QString LocationLines(const QString& location);
// The whole file, every line ended by CR+LF.
QString Text(const PrefsFileValues& v);
// "ARB3 prefs" in the Preferences folder ("" when there is no such folder).
QString FilePath();
// Replaces the file at once (never half-written), readable by the owner only since it
// holds the log-ins. False with a reason in *error when it could not be written.
bool Write(const QString& path, const QString& text, QString* error = nullptr);
// The settings the program holds, as the file stores them.
PrefsFileValues HeldValues(const App& a, const QDate& today);
// Names the program's library location (App::dblocation) in the file, every other line kept
// as stored; a file not there yet gets the settings the program holds. False with a reason
// in *error when the file could not be read or written.
bool SaveLocation(const App& a, QString* error = nullptr);

}  // namespace prefsfile

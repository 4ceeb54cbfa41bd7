/*
 * Turns settings into the lines of the preferences file and writes them. Text composes the whole
 * file from a PrefsFileValues, and Write stores it. HeldValues fills such a struct from App, while
 * SaveLocation normally keeps the stored lines and replaces only the location. The position of a
 * line is its only label, so values ahead of the location must each stay on one line.
 */
#include "prefs/PrefsFile.h"

#include "app/App.h"

#include "framework/Clock.h"
#include "framework/Files.h"
#include "framework/Values.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace prefsfile {

namespace {
const QString kCRLF = QStringLiteral("\r\n");
}

// Takes red from the highest of the three bytes: 0x092BD5 becomes "9,43,213". Bits above the 24
// colour bits are ignored.
QString ColorText(quint32 rgb) {
    return QStringLiteral("%1,%2,%3").arg((rgb >> 16) & 0xFF).arg((rgb >> 8) & 0xFF).arg(rgb & 0xFF);
}

QString OneLine(const QString& text) {
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]+"));
    return QString(text).replace(breaks, QStringLiteral(" "));
}

// For 100 bytes the encoded text has 136 characters and gives one line of 76 and one of 60. The
// last line gets no break of its own; empty input gives an empty text.
QString WrappedBase64(const QByteArray& bytes) {
    const QString all = QString::fromLatin1(bytes.toBase64());
    QStringList lines;
    for (qsizetype i = 0; i < all.size(); i += 76) lines << all.mid(i, 76);
    return lines.join(kCRLF);
}

// Splitting on runs of CR and LF accepts either style of line end.
QString LocationLines(const QString& location) {
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n]+"));
    QStringList lines = location.split(breaks, Qt::SkipEmptyParts);
    if (lines.isEmpty()) return QStringLiteral("Default");
    return lines.join(kCRLF);
}

// The order of this list is the file format. The location has to come last because it may take
// several lines, which would shift whatever followed it.
QString Text(const PrefsFileValues& v) {
    const QStringList lines = {
        OneLine(v.email),
        EncodeBase64(v.password),
        OneLine(v.preparer),
        v.zoningNormal ? QStringLiteral("Normal") : QStringLiteral("25"),
        QString::number(v.chartIndex),
        v.dataService,
        v.checkUpdates ? QStringLiteral("Updates") : QStringLiteral("NoUpdates"),
        ShortDate(v.date),
        ColorText(v.eColor),
        ColorText(v.sColor),
        ColorText(v.pColor),
        ColorText(v.cColor),
        v.dotted ? QStringLiteral("Dotted") : QStringLiteral("Solid"),
        v.plotCashFlow ? QStringLiteral("PlotCashFlow") : QStringLiteral("NoPlotCashFlow"),
        v.updateQuote ? QStringLiteral("UpdateQuote") : QStringLiteral("DontUpdateQuote"),
        OneLine(v.email2),
        EncodeBase64(v.password2),
        ColorText(v.carColor),
        v.helpTags ? QStringLiteral("Helptags") : QStringLiteral("NoTags"),
        LocationLines(v.location),
    };
    return lines.join(kCRLF) + kCRLF;
}

QString FilePath() {
    const QString folder = PreferencesFolder();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("ARB3 prefs"));
}

// An empty path is what FilePath returns without a Preferences folder, so it is reported as such.
// The error pointer may be null.
bool Write(const QString& path, const QString& text, QString* error) {
    if (path.isEmpty()) {
        if (error) *error = QStringLiteral("There is no Preferences folder.");
        return false;
    }
    return WritePrivateFile(path, text.toUtf8(), error);
}

PrefsFileValues HeldValues(const App& a, const QDate& today) {
    PrefsFileValues v;
    v.email = OneLine(a.email);
    v.password = a.password;
    v.preparer = OneLine(a.Preparer);
    // Anything other than "Normal", an empty value included, is stored as "25".
    v.zoningNormal = a.ZoningPref == QLatin1String("Normal");
    v.chartIndex = ValInt(a.chartpref);
    v.dataService = a.DataService;
    v.checkUpdates = a.checkupdates;
    v.date = today;
    v.eColor = a.eColor;
    v.sColor = a.sColor;
    v.pColor = a.pColor;
    v.cColor = a.cColor;
    v.dotted = a.UseDottedLine;
    v.plotCashFlow = a.PlotCashFlow;
    v.updateQuote = a.updatequote;
    v.email2 = OneLine(a.email2);
    v.password2 = a.password2;
    v.carColor = a.CARcolor;
    v.helpTags = a.MyHelpTag;
    v.location = a.dblocation;
    return v;
}

bool SaveLocation(const App& a, QString* error) {
    const QString path = FilePath();
    // An empty path takes this way too, since Write then supplies the reason for the failure.
    if (path.isEmpty() || !QFileInfo::exists(path)) return Write(path, Text(HeldValues(a, Today())), error);
    QString text;
    if (!ReadTextFile(path, text)) {
        if (error) *error = QStringLiteral("it could not be read");
        return false;
    }
    // The lines before the location stay as the user's last save wrote them.
    QStringList lines = text.split(kCRLF).mid(0, 19);
    while (lines.size() < 19) lines << QString();
    // Appended only after the list has exactly 19 entries. The old location is already gone,
    // because the cut at 19 drops however many lines it had.
    lines << LocationLines(a.dblocation);
    return Write(path, lines.join(kCRLF) + kCRLF, error);
}

}  // namespace prefsfile

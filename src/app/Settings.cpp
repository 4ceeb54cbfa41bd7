// App.Event_Open: start values, the pause, the settings files, then the databases.

#include "app/App.h"

#include "framework/Files.h"
#include "framework/Values.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>

namespace {

const QString kCRLF = QStringLiteral("\r\n");

constexpr quint32 kStartEPS = 0x007C00;
constexpr quint32 kStartSales = 0x092BD5;
constexpr quint32 kStartPretax = 0xF5781E;
constexpr quint32 kStartCashFlow = 0x7E7E7E;
constexpr quint32 kComparisonDefault = 0xFFFF88;

// Line n (from 1) of a text split at sep; "" beyond the end.
class Lines {
public:
    Lines(const QString& text, const QString& sep) : m_lines(text.split(sep)) {}
    QString operator()(int n) const { return (n >= 1 && n <= m_lines.size()) ? m_lines[n - 1] : QString(); }
    int Count() const { return m_lines.size(); }
private:
    QStringList m_lines;
};

// "r,g,b" with lenient numbers; missing pieces read as 0.
quint32 ColorFromText(const QString& line) {
    const QStringList parts = line.split(QLatin1Char(','));
    auto part = [&](int i) -> quint32 {
        const int v = i < parts.size() ? ValInt(parts[i]) : 0;
        return static_cast<quint32>(qBound(0, v, 255));
    };
    return (part(0) << 16) | (part(1) << 8) | part(2);
}

bool ReadFile(const QString& path, QString& text) {
    return QFileInfo::exists(path) && ReadTextFile(path, text);
}

}  // namespace

void App::Event_Open() {
    SetStartValues();
    StartPause();
    ReadPreferences();
    ReadWindowSize();
    ConnectToDB();
}

void App::SetStartValues() {
    eColor = kStartEPS;
    sColor = kStartSales;
    pColor = kStartPretax;
    cColor = kStartCashFlow;
    dblocation = QStringLiteral("Default");
}

void App::StartPause() {
    const qint64 start = Ticks();
    while (Ticks() - start < StartPauseTicks) QThread::msleep(2);
}

void App::ReadPreferences() {
    // A missing or unreadable folder or file only skips its step: start-up always goes
    // on to the databases with whatever is known so far.
    const QString folder = PreferencesFolder();
    if (folder.isEmpty()) return;
    const QDir dir(folder);
    const QString prefs = dir.filePath(QStringLiteral("ARB3 prefs"));
    QString text;
    if (QFileInfo::exists(prefs)) {
        if (ReadTextFile(prefs, text)) ReadPreferencesText(text);
        return;
    }
    const QString older = dir.filePath(QStringLiteral(".velk2data"));
    if (QFileInfo::exists(older)) {
        // Taken over under the current name and read at once: preferences saved in this
        // run must start from the user's settings, not from the defaults. The older file
        // goes only once its copy is there.
        const bool copied = QFile::copy(older, prefs);
        if (ReadTextFile(copied ? prefs : older, text)) ReadPreferencesText(text);
        if (copied) QFile::remove(older);
        return;
    }
    if (ReadFile(dir.filePath(QStringLiteral(".velkdata")), text)) {
        const Lines line(text, QStringLiteral("\r"));
        email = line(1);
        password = DecodeBase64(line(2));
        Preparer = line(3);
    }
}

void App::ReadPreferencesText(const QString& text) {
    const Lines line(text, kCRLF);
    email = line(1);
    password = DecodeBase64(line(2));
    email2 = line(16);
    password2 = DecodeBase64(line(17));

    if (line(19) == QLatin1String("Helptags")) MyHelpTag = true;
    else if (line(19) == QLatin1String("NoTags")) MyHelpTag = false;

    // The location runs from line 20 to the end of the file, however many lines a long
    // stored reference was wrapped into.
    const QString first = line(20);
    if (first == QLatin1String("Default") || first.isEmpty() || first == QLatin1String(" ")) {
        dblocation = QStringLiteral("Default");
    } else {
        QString joined;
        for (int n = 20; n <= line.Count(); ++n) joined += line(n);
        // A location that decodes to text with a NUL names no file: none is stored.
        dblocation = DecodeBase64(joined).contains(QChar(0)) ? QStringLiteral("Default") : joined;
    }

    chartpref = line(5);
    DataService = line(6);
    if (line(6) == QLatin1String("StockCentral") && line(16).isEmpty()) {
        email2 = email;
        password2 = password;
        email.clear();
        password.clear();
    }
    FreeData = line(6) == QLatin1String("Free");
    checkupdates = line(7) == QLatin1String("Updates");

    if (line(9).isEmpty()) {
        eColor = kStartEPS;
        sColor = kStartSales;
        pColor = kStartPretax;
        cColor = kStartCashFlow;
    } else {
        eColor = ColorFromText(line(9));
        sColor = ColorFromText(line(10));
        pColor = ColorFromText(line(11));
        cColor = ColorFromText(line(12));
    }

    UseDottedLine = line(13) == QLatin1String("Dotted");
    PlotCashFlow = line(14) == QLatin1String("PlotCashFlow");
    updatequote = line(15) == QLatin1String("UpdateQuote");
    Preparer = line(3);
    ZoningPref = line(4);
    CARcolor = ColorFromText(line(18));
    if (CARcolor == 0) CARcolor = kComparisonDefault;
}

void App::ReadWindowSize() {
    const QString folder = PreferencesFolder();
    if (folder.isEmpty()) return;
    QString text;
    if (!ReadFile(QDir(folder).filePath(QStringLiteral("ARB3_window")), text)) return;
    const Lines line(text, kCRLF);
    winwidth = ValInt(line(1));
    winheight = ValInt(line(2));
    // A size from another, larger screen, or from a damaged file, is held to this desktop:
    // a window far larger than any screen cannot be drawn. Below zero is no size at all.
    QSize desktop;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) desktop = screen->availableVirtualSize();
    winwidth = qMax(0, desktop.isValid() ? qMin(winwidth, desktop.width()) : winwidth);
    winheight = qMax(0, desktop.isValid() ? qMin(winheight, desktop.height()) : winheight);
}

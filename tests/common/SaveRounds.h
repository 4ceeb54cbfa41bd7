#pragma once
// One round of "saved, reopened and saved again gives the same bytes": a study opened in an
// analysis window, its Graph, Analysis and Performance pages shown (or no page but the one
// it opens on), saved to the library and exported, the export made before the library save
// as well when asked. Shared by the analysis tests and the window fuzz target; the caller
// answers the dialogs and provides the library.

#include "analysis/ssWindow.h"
#include "framework/Controls.h"

#include <QFile>
#include <QStringList>

namespace saverounds {

struct RoundOptions {
    bool showPages = true;   // the Graph, Analysis and Performance pages before the saves
    int projection = 0;      // the projection the library keeps for the stock (0 to 3)
};

// The texts of the exports the round made, in order (empty where a file was not written).
inline QStringList SaveRound(const QString& text, const QString& exportPath, bool exportFirst,
                             RoundOptions options = {}) {
    ssWindow w;
    w.RequestsOff = true;   // no chart or quote is asked for
    w.ProjectionType = options.projection;
    w.StartDocument(text);
    if (options.showPages)
        for (int page : {1, 2, 3}) w.TabPanel1()->SetValue(page);
    QStringList exports;
    auto exportStudy = [&] {
        QFile::remove(exportPath);
        w.Document = exportPath;   // Export to the file the study came from: no dialog
        w.SaveFile(false);
        QFile f(exportPath);
        exports << (f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString());
    };
    if (exportFirst) exportStudy();
    w.SaveSSGtoLibrary();
    exportStudy();
    return exports;
}

// The lines of two texts that differ, as "line n: 'a' / 'b'".
inline QStringList DifferingLines(const QString& a, const QString& b) {
    const QStringList x = a.split(QStringLiteral("\r\n")), y = b.split(QStringLiteral("\r\n"));
    QStringList out;
    for (int i = 0; i < std::max(x.size(), y.size()); ++i)
        if (x.value(i) != y.value(i))
            out << QStringLiteral("line %1: '%2' / '%3'").arg(i + 1).arg(x.value(i).left(40), y.value(i).left(40));
    return out;
}

} // namespace saverounds

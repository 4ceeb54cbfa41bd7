/*
 * Lets callers that know only Window create, recognise and change an ssWindow; the dynamic_cast
 * makes each call on another window, or on null, do nothing.
 */
#include "app/AnalysisWindows.h"

#include "analysis/ssWindow.h"

#include <QFileInfo>

Window* NewAnalysisWindow() {
    return new ssWindow();
}

bool IsAnalysisWindow(Window* w) {
    return dynamic_cast<ssWindow*>(w) != nullptr;
}

void SetAnalysisDocument(Window* w, const QString& path) {
    if (auto* s = dynamic_cast<ssWindow*>(w)) s->Document = path;
}

void SetAnalysisSSGdataLoaded(Window* w, bool loaded) {
    if (auto* s = dynamic_cast<ssWindow*>(w)) s->SSGdataLoaded = loaded;
}

void ReloadAnalysisWindow(Window* w, const QString& path) {
    // Loaddata gets the bare name: "/a/b.ssg" arrives as "b.ssg".
    if (auto* s = dynamic_cast<ssWindow*>(w)) s->Loaddata(QFileInfo(path).fileName());
}

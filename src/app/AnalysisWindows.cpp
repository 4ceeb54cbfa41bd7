#include "app/AnalysisWindows.h"

#include "app/ElasticWindow.h"

// Switched on once the analysis window class is built.
#define ARBELO_HAVE_SSWINDOW 1

#if ARBELO_HAVE_SSWINDOW
#include "analysis/ssWindow.h"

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

void ReloadAnalysisWindow(Window* w) {
    if (auto* s = dynamic_cast<ssWindow*>(w)) s->Loaddata();
}

void DetachFromLibrary(Window* w) {
    if (auto* s = dynamic_cast<ssWindow*>(w)) {
        s->FileID.clear();
        s->lbinvestID.clear();
        s->OpenedFromLibrary = false;
    }
}

#else
// Until the analysis window exists, documents get a bare self-scaling window, so the
// document commands and the Window menu already work end to end.
namespace {
class PendingAnalysisWindow : public ElasticWindow {
public:
    PendingAnalysisWindow() {
        setObjectName(QStringLiteral("ssWindow"));
        SetSize(800, 600);
        Open();
    }
};
}  // namespace

Window* NewAnalysisWindow() {
    return new PendingAnalysisWindow();
}

bool IsAnalysisWindow(Window* w) {
    return dynamic_cast<PendingAnalysisWindow*>(w) != nullptr;
}

void SetAnalysisDocument(Window*, const QString&) {}
void SetAnalysisSSGdataLoaded(Window*, bool) {}
void ReloadAnalysisWindow(Window*) {}
void DetachFromLibrary(Window*) {}
#endif

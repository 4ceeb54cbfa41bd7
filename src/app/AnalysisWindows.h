#pragma once
// What the application's document commands need of the analysis window, in one place.

#include <QString>

class Window;

// A new analysis window: built and opened (its opening step loads App.streamin), not shown.
Window* NewAnalysisWindow();
bool IsAnalysisWindow(Window* w);
// Document bookkeeping of an analysis window (no effect on other windows).
void SetAnalysisDocument(Window* w, const QString& path);
void SetAnalysisSSGdataLoaded(Window* w, bool loaded);
// Loads App.streamin into a window that is already open (File > Open... reusing it) as a
// new document: the window no longer stands for a library row or a file.
void ReloadAnalysisWindow(Window* w, const QString& path);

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
// Loads App.streamin into a window that is already open (File > Open... reusing it).
void ReloadAnalysisWindow(Window* w);
// The window's document no longer comes from the library: its next save adds a row
// instead of overwriting the row it was opened from.
void DetachFromLibrary(Window* w);

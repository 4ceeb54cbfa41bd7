#pragma once
#include "analysis/SSGData.h"

#include <QPointer>
#include <QString>

class ssWindow;

// The stored text and row figures of studies that enter the library without a window,
// worked out by one hidden window for a whole run of studies: making a window costs several
// times what loading a study into it does. The window is made at the first study, never
// shown and asks the network nothing; it goes with this object (or, should anything close
// it meanwhile, a new one is made).
class StudyFigures {
public:
    StudyFigures();
    ~StudyFigures();
    StudyFigures(const StudyFigures&) = delete;
    StudyFigures& operator=(const StudyFigures&) = delete;
    ssg::StoredStudy Study(const QString& text);

private:
    QPointer<ssWindow> m_window;
};

#pragma once
// Base of the main windows: keeps every control in proportion to the window. Each
// control's geometry and text size are recorded when the window opens; every resize
// recomputes them from the records with integer percentages, so nothing drifts.

#include "framework/Window.h"

#include <QHash>
#include <QString>
#include <QVector>

class Control;

enum class ElasticWindowResizeMode : qint32 { Mode0 = 0, Mode1 = 1, Mode2 = 2 };

// The first geometry, text size and kind of one control.
class ElasticWindowControl {
public:
    qint32 ControlType() const { return mControlType; }
    void SetControlType(qint32 v) { mControlType = v; }
    qint32 Height() const { return mHeight; }
    void SetHeight(qint32 v) { mHeight = v; }
    qint32 Left() const { return mLeft; }
    void SetLeft(qint32 v) { mLeft = v; }
    bool NotARec() const { return mNotARec; }
    void SetNotARec(bool v) { mNotARec = v; }
    qint32 TextSize() const { return mTextSize; }
    void SetTextSize(qint32 v) { mTextSize = (v == 0) ? 13 : v; }   // 0 is the default size, kept as 13
    qint32 Top() const { return mTop; }
    void SetTop(qint32 v) { mTop = v; }
    bool Visible() const { return mVisible; }
    void SetVisible(bool v) { mVisible = v; }
    qint32 Width() const { return mWidth; }
    void SetWidth(qint32 v) { mWidth = v; }

private:
    qint32 mControlType = 0;
    qint32 mHeight = 0;
    qint32 mLeft = 0;
    bool mNotARec = false;
    qint32 mTextSize = 0;
    qint32 mTop = 0;
    bool mVisible = false;
    qint32 mWidth = 0;
};

class ElasticWindow : public Window {
    Q_OBJECT
public:
    explicit ElasticWindow(QWidget* parent = nullptr);

    void Ignore(const QString& controlName, bool ignore);
    virtual bool IsBeingIgnored(const QString& controlName) const;
    void ResetSize();
    void ResizeFonts(bool on, bool applyNow);
    void ResizeMode(ElasticWindowResizeMode mode);
    QString Version() const { return QStringLiteral("2.0"); }

    // Read-only views for tests and diagnostics.
    const QVector<ElasticWindowControl>& Records() const { return m_aControls; }
    int InitialWidth() const { return m_iInitialWidth; }
    int InitialHeight() const { return m_iInitialHeight; }

    // The window's own Open, Resized and Resizing: record, raise the subclass's
    // Event_Open / Event_Resized / Event_Resizing, and scale.
    void WindowOpened() override;
    void WindowResized() override;
    void WindowResizing() override;

protected:
    void ResizeWindow(bool force);

private:
    void InitWin();
    void GrabAllWindowControls();
    void AddControl(Control* c);
    void AddBlankControl();
    void RemoveAllControls();
    void ResizeHandleError(const QString& kind, const QString& message);

    QVector<ElasticWindowControl> m_aControls;
    bool m_bResizeFonts = true;
    bool m_bVisible = false;
    QHash<QString, bool> m_dictIgnore;
    qint32 m_iInitialHeight = 0;
    qint32 m_iInitialLeft = 0;
    qint32 m_iInitialTop = 0;
    qint32 m_iInitialWidth = 0;
    ElasticWindowResizeMode m_Mode = ElasticWindowResizeMode::Mode0;
    qint32 rs_WindowHeight = 0;
    qint32 rs_WindowWidth = 0;
};

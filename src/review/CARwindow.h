#pragma once
// The Stock Comparison: up to five library stocks side by side over thirty numbered
// comparison items, the best value of each item marked in the comparison colour. Cells can
// be typed over (edit mode) or marked by hand (highlight mode); nothing is written back.

#include "framework/Window.h"
#include "review/ReviewData.h"

#include <QColor>

class CARtoolbar;
class Graphics;
class ListBox;
class ToolItem;

class CARwindow : public Window {
    Q_OBJECT
public:
    CARwindow();

    review::ReviewArray ssgdata;
    qint32 Filecount = 0;
    QColor MyColor;
    bool HighlightCells = false;
    bool isSelected = false;
    qint32 clickedrow = 0;
    qint32 ClickedColumn = 0;
    QString PrinterSettings;

    ListBox* lbCAR() const;
    CARtoolbar* CARtoolbar1() const;

    void FillTable();
    void CompareCells();
    // Whether a cell carries the best-value mark.
    bool CellMarked(int row, int column) const;

    void Event_Open() override;
    void Event_Resized() override;
    void Event_EnableMenuItems() override;
    bool Event_CancelClose(bool appQuitting) override { return false; }

    void CARtoolbar1_Action(ToolItem* item);
    bool lbCAR_CellClick(int row, int column, int x, int y);
    bool lbCAR_CellTextPaint(Graphics& g, int row, int column, int x, int y);
    bool lbCAR_CellBackgroundPaint(Graphics& g, int row, int column);
    bool lbCAR_SortColumn(int column);
    bool lbCAR_KeyDown(const QString& key);

    bool _FileClose_Action();
    bool _FilePageSetup_Action();
    bool _FilePrintPage_Action();
    bool _Preferences_Action();

private:
    void CreateControls();
    void SetMode(bool highlight);
    void FollowFocusedCell();
};

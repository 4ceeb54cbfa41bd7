#pragma once
// The Portfolio Analysis Review: one row per checked library stock with the figures of the
// review form, coloured by the review's rules, sortable, with a column key and a menu bar
// of its own. Read-only: it closes without asking and writes nothing back.

#include "app/ElasticWindow.h"
#include "review/ReviewData.h"

#include <QColor>
#include <QFont>
#include <QVector>

class Graphics;
class Label;
class ListBox;
class PARtoolbar;
class ToolItem;

class PARwindow : public ElasticWindow {
    Q_OBJECT
public:
    PARwindow();

    // Set by the opener before the window is shown; FillTable is then called once.
    qint32 Filecount = 0;
    review::ReviewArray ssgdata;
    qint32 numpages = 1;
    QString PrinterSettings;
    QVector<qint32> TT = QVector<qint32>(20, 0);   // printed form's column positions

    ListBox* lbPAR() const;
    Label* stwarning() const;
    ListBox* lbKey() const;
    PARtoolbar* PARtoolbar1() const;

    void FillTable();
    // The printed colour of a cell, by the same rules as the screen.
    QColor getcellcolor(int row, int column) const;
    // The cells of a row as shown (after any sorting).
    QStringList RowCells(int row) const;
    bool RowToggle() const { return m_rowToggle; }

    void Event_Open() override;
    void Event_Resized() override;
    void Event_EnableMenuItems() override;
    bool Event_CancelClose(bool appQuitting) override { return false; }

    void PARtoolbar1_Action(ToolItem* item);
    bool _FileClose_Action();
    bool _FilePageSetup_Action();
    bool _FilePrintPage_Action();
    bool _Preferences_Action();
    bool _ViewShowKey_Action();

    // Control handlers.
    bool lbPAR_CellTextPaint(Graphics& g, int row, int column, int x, int y);
    bool lbPAR_CellBackgroundPaint(Graphics& g, int row, int column);
    bool lbPAR_CellClick(int row, int column, int x, int y);
    bool lbPAR_CompareRows(int row1, int row2, int column, int& result);
    bool lbPAR_HeaderPressed(int column);
    bool lbKey_HeaderPressed(int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void AddMenuHandlers();
    void Print();
    void PlaceColumnKey(bool shown);
    // The table's width as the layout shares it out: in all, and the Name column's share
    // beside what the other columns' headings and figures take.
    struct TableRoom {
        int total = 0, nameShare = 0, figures = 0;
    };
    TableRoom Room() const;
    int ColumnNeed(int column) const;   // the least width a column is given
    int FigureNeed(int column) const;   // the width a column's heading and figures take
    void FitTableFont();
    int ThreeLineHeight() const;        // a row that holds three lines of the table's font
    double Scale() const;               // the window's height against its layout's
    bool m_rowToggle = false;
    // The widest figure of each column, measured once per fill and font: a review of
    // thousands of stocks is not measured again at every refit, nor when the table's font
    // goes back and forth between the window's size and the one fitted to the names.
    struct FigureWidths {
        QFont font;
        QVector<int> widths;
    };
    mutable QVector<FigureWidths> m_figureWidths;
    bool m_fittingFont = false;
};

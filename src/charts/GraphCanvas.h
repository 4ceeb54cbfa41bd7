#pragma once
// A general line chart: series (DataSet) drawn as polylines with point markers
// (GraphNode) into a back buffer, with axes, tick labels, title, captions and a legend,
// a grey crosshair under the mouse and the value label of the marker under it.
//
// Holders drive it: reset(), addSet(), set graphName/xLabel/yLabel/tickMarks, fill the
// series, then forceUpdate() (addSet alone only marks the buffer stale). Numbers become
// text through FormatValue / FormatXvalue; an unset handler or an empty answer gives the
// default text ("-#.##" for y, "-#" for x). Canvas::Paint runs at the end of every paint.

#include "charts/DataSet.h"
#include "charts/GraphNode.h"
#include "framework/Controls.h"

#include <QImage>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Graphics;

class GraphCanvas : public Canvas {
    Q_OBJECT
public:
    GraphCanvas(Window* w, const QString& name, int index = -1);

    // Public settings written directly by the holder; they force nothing.
    bool PRTgrapher = false;
    QStringList prtlabels = QStringList(QVector<QString>(17));
    qint32 tickMarks = 0;
    qint32 yposition = 0;
    // False: the x values name nothing (years of a study without a fiscal year): the x
    // axis has its ticks without texts, and a marker's label shows its y value alone.
    bool xValueLabels = true;

    std::function<QString(GraphCanvas& chart, double value, bool isY)> FormatValue;
    std::function<QString(GraphCanvas& chart, double value, bool isY)> FormatXvalue;

    void addSet(const std::shared_ptr<DataSet>& series);
    void removeSet(int index);
    void reset();
    void forceUpdate();
    // The chart as it stands (no crosshair, no hover label): the back buffer, drawn first
    // when the chart changed since it was last painted or was never painted (its page not
    // on show), so that what is copied is never an older drawing.
    const QImage& getPicture();
    const std::vector<std::shared_ptr<DataSet>>& getSets() const { return data; }
    qint32 maxCount() const { return maxItems; }

    // Draws the whole chart into g, over g's whole area (the buffer's Graphics on a paint).
    void repaint(Graphics& g);
    // Draws the chart on a printer page into the box (x, y, w, h), in the page's own
    // resolution; the screen's chart and its markers stay as they are.
    void PrintChart(Graphics& g, double x, double y, double w, double h);
    using QWidget::repaint;
    void drawSet(const DataSet& series, Graphics& g, double leastY, double greatestY, double leastX,
                 double greatestX, qint32 count, bool isLongest);
    void drawSet(const DataSet& series, Graphics& g, bool isLongest);
    static qint32 mapx(float value, qint32 extent, float least, float greatest, qint32 offset);
    static qint32 mapy(float value, qint32 extent, float least, float greatest, qint32 offset);

    QColor axisColor() const { return _axisColor; }
    void axisColor(const QColor& c) { _axisColor = c; forceUpdate(); }
    QString graphName() const { return _graphName; }
    void graphName(const QString& s) { _graphName = s; forceUpdate(); }
    QColor labelColor() const { return _labelColor; }
    void labelColor(const QColor& c) { _labelColor = c; forceUpdate(); }
    bool showCaptions() const { return _showCaptions; }
    void showCaptions(bool b) { _showCaptions = b; forceUpdate(); }
    bool showZero() const { return _showZero; }
    void showZero(bool b) { _showZero = b; forceUpdate(); }
    QString xLabel() const { return _xLabel; }
    void xLabel(const QString& s) { _xLabel = s; forceUpdate(); }
    QString yLabel() const { return _yLabel; }
    void yLabel(const QString& s) { _yLabel = s; forceUpdate(); }

    // The markers of the last drawing, in drawing order.
    const std::vector<GraphNode>& Nodes() const { return nodes; }
    // The series, the texts and the settings the holder gave: a form that starts over has
    // the chart it had before any document came in.
    std::any FormState() const override;
    void SetFormState(const std::any& state) override;

    // Mouse events as the canvas receives them (also for tests).
    void Event_MouseMove(int x, int y);
    void Event_MouseExit();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

    QImage buffer;
    std::vector<std::shared_ptr<DataSet>> data;
    qint32 maxItems = 0;
    std::vector<GraphNode> nodes;
    std::optional<GraphNode> overNode;   // a copy of the marker under the mouse
    qint32 ox = -1;
    qint32 oy = -1;
    bool shouldRepaint = true;
    QColor _axisColor = Qt::black;
    QString _graphName;
    QColor _labelColor = Qt::black;
    bool _showCaptions = true;
    bool _showZero = false;
    QString _xLabel;
    QString _yLabel;

private:
    void updateBuffer();
    QString yText(double v);
    QString xText(double v);
};

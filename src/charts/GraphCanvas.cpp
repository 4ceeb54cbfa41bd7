/*
 * Draws a line chart of several data sets into an off-screen image and lays the mouse crosshair
 * and point label over it. Changes to the data or settings mark the image stale; the next paint
 * runs repaint, which finds the common ranges and calls drawSet for each series with at least two
 * points. Drawing also collects the point markers in nodes, which the mouse handler searches.
 * Mouse moves therefore need only a copy of the image, not a new drawing. Printing runs the same
 * drawing on another surface and then puts the screen's markers back.
 */
#include "charts/GraphCanvas.h"

#include "framework/Graphics.h"
#include "framework/Values.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
// Rounds to the nearest pixel with halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3.
int ipix(double v) { return int(std::lround(v)); }

// Measures the plain font at the given size, then restores size and weight, so a caller can
// measure in the middle of drawing.
double ascentAt(Graphics& g, double size)
{
    const double oldSize = g.TextSize();
    const bool oldBold = g.Bold();
    g.SetTextSize(size);
    g.SetBold(false);
    const double a = g.TextAscent();
    g.SetTextSize(oldSize);
    g.SetBold(oldBold);
    return a;
}

// Measures in plain size 10 whatever font is set, so repaint and drawSet get the same left margin
// for the same range.
double baseWidth(Graphics& g, const QString& s)
{
    const double oldSize = g.TextSize();
    const bool oldBold = g.Bold();
    g.SetTextSize(10);
    g.SetBold(false);
    const double w = g.StringWidth(s);
    g.SetTextSize(oldSize);
    g.SetBold(oldBold);
    return w;
}
}

GraphCanvas::GraphCanvas(Window* w, const QString& name, int index) : Canvas(w, name, index)
{
    setMouseTracking(true);
    // Qt does not clear the background with this attribute, so paintEvent has to cover the whole
    // widget, which copying the buffer does.
    setAttribute(Qt::WA_OpaquePaintEvent);   // the buffer covers everything
    // At least 1 by 1, because a QImage without area is null and cannot be painted on.
    buffer = QImage(qMax(1, width()), qMax(1, height()), QImage::Format_RGB32);
    buffer.fill(Qt::white);
    shouldRepaint = true;
    // At -1 the crosshair lies just outside the picture until the mouse enters.
    ox = oy = -1;
    _showCaptions = true;
    _showZero = false;
    update();
}

void GraphCanvas::addSet(const std::shared_ptr<DataSet>& series)
{
    if (!series)
        return;
    data.push_back(series);
    // Marks the buffer stale without scheduling a paint, unlike removeSet, so several series can
    // be added before one update.
    shouldRepaint = true;
}

void GraphCanvas::removeSet(int index)
{
    if (index < 0 || index >= int(data.size()))
        return;
    data.erase(data.begin() + index);
    forceUpdate();
}

void GraphCanvas::reset()
{
    data.clear();
    xLabel(QString());
    yLabel(QString());
    graphName(QString());
    forceUpdate();
}

namespace {
// Holds the base class's state and the chart's settings. The data sets are shared pointers, so a
// saved state refers to the same series and sees later changes to their points.
struct ChartState {
    std::any base;
    std::vector<std::shared_ptr<DataSet>> data;
    QStringList prtlabels;
    qint32 tickMarks, yposition;
    bool PRTgrapher, xValueLabels, showCaptions, showZero;
    QString graphName, xLabel, yLabel;
    QColor axisColor, labelColor;
};
}  // namespace

std::any GraphCanvas::FormState() const {
    // The values are matched to ChartState by position. Neighbours of the same type, such as the
    // four flags or the three texts, would swap without an error if either order changed.
    return ChartState{Canvas::FormState(), data, prtlabels, tickMarks, yposition, PRTgrapher, xValueLabels,
                      _showCaptions, _showZero, _graphName, _xLabel, _yLabel, _axisColor, _labelColor};
}

void GraphCanvas::SetFormState(const std::any& state) {
    // The pointer form of any_cast gives null for a state of another type, and the canvas then
    // stays as it was.
    const auto* s = std::any_cast<ChartState>(&state);
    if (!s) return;
    Canvas::SetFormState(s->base);
    data = s->data;
    // Markers, hover point and item count belong to the drawing being replaced; the next repaint
    // collects the markers and count anew.
    maxItems = 0;
    nodes.clear();
    overNode.reset();
    prtlabels = s->prtlabels;
    tickMarks = s->tickMarks;
    yposition = s->yposition;
    PRTgrapher = s->PRTgrapher;
    xValueLabels = s->xValueLabels;
    _showCaptions = s->showCaptions;
    _showZero = s->showZero;
    _graphName = s->graphName;
    _xLabel = s->xLabel;
    _yLabel = s->yLabel;
    _axisColor = s->axisColor;
    _labelColor = s->labelColor;
    forceUpdate();
}

// Both steps are needed: update alone would copy the old buffer again, and the flag alone would
// wait for some other paint.
void GraphCanvas::forceUpdate()
{
    shouldRepaint = true;
    update();
}

// Maps a value linearly to a pixel column. With extent 400, range 2010 to 2020 and offset 50, the
// value 2015 gives 50 + 5 * 40 = 250.
qint32 GraphCanvas::mapx(float value, qint32 extent, float least, float greatest, qint32 offset)
{
    const float span = greatest - least;
    if (span == 0)   // an empty range puts every point on the first column
        return offset;
    const float scale = float(extent) / span;
    const float d = float(value - least) * scale;
    return ipix(double(offset) + double(d));
}

// Like mapx, but the distance is subtracted because pixel rows grow downward: 5 in a range of 0 to
// 10, with extent 200 and offset 260, gives row 160.
qint32 GraphCanvas::mapy(float value, qint32 extent, float least, float greatest, qint32 offset)
{
    const float span = greatest - least;
    if (span == 0)
        return offset;
    const float scale = float(extent) / span;
    const float d = float(value - least) * scale;
    return ipix(double(offset) - double(d));
}

QString GraphCanvas::yText(double v)
{
    // A FormatValue handler may answer with an empty text to leave a value to the default format.
    // Its last argument is true here and false for x values.
    QString s = FormatValue ? FormatValue(*this, v, true) : QString();
    return s.isEmpty() ? Format(v, "-#.##") : s;
}

QString GraphCanvas::xText(double v)
{
    // With x labels switched off the handler is not asked at all; ticks are still drawn, without
    // text.
    if (!xValueLabels)
        return QString();
    QString s = FormatXvalue ? FormatXvalue(*this, v, false) : QString();
    return s.isEmpty() ? Format(v, "-#") : s;
}

// Draws the whole chart at the size of g, for the screen buffer as well as for print. It works in
// two passes, first the ranges and longest series, then the drawing, because all series must share
// one scale.
void GraphCanvas::repaint(Graphics& g)
{
    const int W = g.Width(), H = g.Height();
    g.SetTextSize(10);
    g.SetTextFont("Arial");
    g.SetBold(false);
    // drawSet appends its markers, so the old ones have to go first.
    nodes.clear();
    g.ClearRect(0, 0, W, H);
    const double a10 = g.TextAscent();

    bool drewSomething = false;
    if (!data.empty()) {
        float greatY = 0, leastY = 0, greatX = 0, leastX = 0;
        maxItems = 0;
        int longest = 0;
        double legendWidth = 0;
        const int n = int(data.size());
        int first = 0;
        // Seeds the ranges from real series rather than from 0. Values between 20 and 30 then give
        // an axis starting at 20; the loop after this one widens the range over all drawable
        // series.
        while (first < n && data[first]->count() <= 1)
            ++first;
        for (int i = first; i < n && data[i]->count() > 1; ++i) {
            greatY = float(data[i]->maxy());
            leastY = float(data[i]->miny());
            greatX = float(data[i]->maxx());
            leastX = float(data[i]->minx());
            maxItems = data[i]->count();
            longest = i;
        }
        bool anyDrawable = false;
        for (int i = 0; i < n; ++i) {
            const DataSet& s = *data[i];
            if (s.count() > 1) {
                anyDrawable = true;
                greatY = std::max(greatY, float(s.maxy()));
                leastY = std::min(leastY, float(s.miny()));
                greatX = std::max(greatX, float(s.maxx()));
                leastX = std::min(leastX, float(s.minx()));
                // The longest series sets the number of ticks, and it alone draws the axes and
                // labels, so they appear once.
                if (s.count() > maxItems) {
                    maxItems = s.count();
                    longest = i;
                }
            }
            legendWidth = std::max(legendWidth, g.StringWidth(s.name()));
        }
        // A flat series needs some height to scale by: if all values are 15 the range becomes 15
        // to 30 and the line runs along the bottom. If all are 0 the range stays empty, which mapx
        // and mapy answer with their offset.
        if (leastX == greatX)
            greatX = 2 * leastX;
        if (leastY == greatY)
            greatY = 2 * leastY;

        // The legend sits below the top edge whether or not there is an x caption
        // (without this offset its box would start above the picture).
        const double D = a10 + 4;

        // The legend entry of a series too short to draw may come before the first drawSet, so the
        // axis place is worked out here. The formula must match the one in drawSet, or legend
        // entries and frame would not line up.
        if (anyDrawable) {
            const double S = _yLabel.trimmed().isEmpty() ? 0 : ipix(a10 + 8);
            const double L = std::max(baseWidth(g, Format(leastY, "-#.##")), baseWidth(g, Format(greatY, "-#.##"))) + 15 + S;
            yposition = ipix(L);
        }

        for (int i = 0; i < n; ++i) {
            const DataSet& s = *data[i];
            if (s.count() > 1) {
                drawSet(s, g, leastY, greatY, leastX, greatX, maxItems, i == longest);
                drewSomething = true;
            }
            // Series with fewer than two points are listed too, and each entry's row follows its
            // index in data.
            if (_showCaptions) {
                g.SetTextSize(10);
                g.SetTextFont("Arial");
                g.SetBold(false);
                const int cx = yposition + 8;
                const int cy = ipix(D - 3 + i * a10);
                g.SetForeColor(s.getColor());
                g.FillOval(cx, cy, 6, 6);
                g.SetPenWidth(1);
                g.SetPenHeight(1);
                g.SetForeColor(QColor(Qt::black));
                g.DrawOval(cx, cy, 6, 6);
                g.DrawString(s.name(), yposition + 16, ipix(D - 5 + (i + 1) * a10));
            }
        }
        // The frame comes after the loop, sized by the widest name and the number of all series.
        if (_showCaptions) {
            g.SetForeColor(QColor(Qt::black));
            g.SetPenWidth(1);
            g.SetPenHeight(1);
            g.DrawRect(yposition + 5, ipix(D - 10), ipix(legendWidth + 15), ipix(n * a10 + 10));
        }
    }

    if (!drewSomething) {
        g.SetTextSize(10);
        g.SetTextFont("Arial");
        g.SetBold(true);
        g.SetForeColor(QColor(Qt::black));
        const QString msg = QStringLiteral("Select Graph for Display.");
        g.DrawString(msg, ipix(W / 2.0 - g.StringWidth(msg) / 2), ipix(H / 2.0));
        g.SetBold(false);
    }
    // Drawn last, so the title lies over lines and legend.
    if (!_graphName.isEmpty()) {
        g.SetTextFont("Arial");
        g.SetTextSize(16);
        g.SetBold(true);
        g.SetForeColor(QColor(Qt::black));
        g.DrawString(_graphName, ipix(W / 2.0 - g.StringWidth(_graphName) / 2), ipix(g.TextAscent() + 5));
        g.SetBold(false);
        g.SetTextSize(10);
    }
}

// Scales the series by its own ranges and count, for a series drawn without others.
void GraphCanvas::drawSet(const DataSet& series, Graphics& g, bool isLongest)
{
    drawSet(series, g, series.miny(), series.maxy(), series.minx(), series.maxx(), series.count(), isLongest);
}

// Draws one series on the scale passed in, and the axes too if it is the longest. The first pass
// of the loop works out the layout that later passes use, so an empty series draws nothing. The
// count may exceed the series' own number of points: it sets the spacing shared by all series.
void GraphCanvas::drawSet(const DataSet& series, Graphics& g, double leastYd, double greatestYd, double leastXd,
                          double greatestXd, qint32 count, bool isLongest)
{
    const float leastY = float(leastYd), greatestY = float(greatestYd);
    const float leastX = float(leastXd), greatestX = float(greatestXd);
    const int W = g.Width(), H = g.Height();
    const double a10 = ascentAt(g, 10), a12 = ascentAt(g, 12);
    count = std::max(count, 1);

    double L = 0, colW = 0, X0 = 0, XR = 0, R = 0, Y0 = 0;
    int nCap = 0, S = 0, A = 0, labelStep = 1, nextLabelled = 1;
    // Right edge of the last x label drawn: a label that would run into it is left out,
    // so narrow charts with many periods stay readable.
    double lastXLabelRight = -1e9;
    double tickCol = 0, tickRow = 0, xTick = 0, yTick = 0, xStep = 0, yStep = 0;
    int prevCol = 0, prevRow = 0;

    auto column = [&](double x) { return mapx(float(x), ipix(XR - X0), leastX, greatestX, ipix(X0)); };
    // Quarterly plots label their points by period; every other chart counts whole x values.
    const bool wholeXTicks = !PRTgrapher && greatestX - leastX >= 1 && std::isfinite(greatestX - leastX);
    // The extent leaves 40 pixels at the top, so the greatest value lands on row 40.
    auto row = [&](double y) { return mapy(float(y), ipix(Y0 - 40), leastY, greatestY, ipix(Y0)); };

    for (int i = 0; i < series.count(); ++i) {
        if (i == 0) {
            nCap = _xLabel.trimmed().isEmpty() ? 0 : ipix(a10 + 2);
            S = _yLabel.trimmed().isEmpty() ? 0 : ipix(a10 + 8);
            L = std::max(baseWidth(g, Format(leastY, "-#.##")), baseWidth(g, Format(greatestY, "-#.##"))) + 15 + S;
            yposition = ipix(L);
            // One column per item, with 20 pixels free on the right. With W 420, L 60 and 10
            // items, colW is 34 and X0 is 94; nine steps on, the last tick stands at 400, which is
            // XR, where column puts the greatest x.
            colW = (W - L - 20) / count;
            X0 = L + colW;
            XR = W - 20;
            A = ipix(H - 2 * a12 - nCap);
            // The rows follow the same plan: the first tick is one R above the axis area, and the
            // last one reaches row 40, matching the greatest value.
            R = (H - 2 * a12 - 40 - nCap) / count;
            Y0 = H - 2 * a12 - R - nCap;

            if (isLongest) {
                g.SetForeColor(_axisColor);
                g.SetTextSize(12);
                g.SetBold(true);
                g.SetPenWidth(2);
                g.SetPenHeight(2);
                g.DrawLine(ipix(L), 0, ipix(L), A);
                g.DrawLine(ipix(L), A, g.Width(), A);
                // A tick count below 1 labels every row.
                labelStep = tickMarks < 1 ? 1 : int(std::ceil(double(count) / tickMarks));
                nextLabelled = 1;
                if (!_xLabel.trimmed().isEmpty()) {
                    g.SetForeColor(_labelColor);
                    g.SetTextSize(12);
                    g.SetBold(true);
                    g.DrawString(_xLabel, ipix(W / 2.0 - g.StringWidth(_xLabel) / 2), ipix(H - a12 + 7));
                }
                if (!_yLabel.trimmed().isEmpty()) {
                    g.SetForeColor(_labelColor);
                    g.SetTextSize(12);
                    g.SetBold(true);
                    const double tw = g.StringWidth(_yLabel);
                    QPainter* p = g.Painter();
                    // The rotation applies to the painter itself, so it must be undone before
                    // anything else is drawn.
                    p->save();
                    p->translate(ipix(a12 / 2 + 7), ipix(H / 2.0));
                    p->rotate(-90);   // reads upward along the axis
                    g.DrawString(_yLabel, -tw / 2, a12 / 2);
                    p->restore();
                }
                g.SetBold(false);
                g.SetTextSize(12);
            }
            if (_showZero) {
                g.SetForeColor(RGBColor(0xDDDDDD));
                // Zero is mapped like any other value, so when it lies outside the range its line
                // falls outside the plotted span.
                const int y0 = row(0), x0 = column(0);
                g.DrawLine(ipix(L), y0, W, y0);
                g.DrawLine(x0, 0, x0, A);
            }
            tickCol = X0;
            tickRow = Y0;
            xTick = leastX;
            yTick = leastY;
            // Spreads the range over count - 1 gaps so that the last tick has the greatest value;
            // a single item would divide by 0.
            xStep = count > 1 ? (greatestX - leastX) / double(count - 1) : 0;
            yStep = count > 1 ? (greatestY - leastY) / double(count - 1) : 0;

            // Numbered x values (years) get their ticks at whole values, each where its
            // points stand: a year without a point must not shift the labels off the points.
            if (isLongest && wholeXTicks) {
                g.SetTextSize(12);
                g.SetBold(true);
                const double aL = g.TextAscent();
                // Raises the step by tens until at most 100 gaps remain: a range of 250 goes to
                // step 10 with 25 gaps.
                double step = 1;
                while ((double(greatestX) - double(leastX)) / step > 100)
                    step *= 10;
                // Starts at the first multiple of the step inside the range. From 1234 to 1484
                // with step 10, that is 1240, and 24 full steps fit after it, so there are 25
                // ticks.
                const double first = std::ceil(double(leastX) / step) * step;
                const int ticks = int(std::floor((double(greatestX) - first) / step)) + 1;
                const int wholeLabelStep = tickMarks < 1 ? 1 : int(std::ceil(double(ticks) / tickMarks));
                for (int t = 0; t < ticks; ++t) {
                    const double value = first + t * step;
                    const int col = column(value);
                    g.SetForeColor(_axisColor);
                    g.DrawLine(col, A - 2, col, A);
                    const QString xt = xText(value);
                    const double xLeft = col - g.StringWidth(xt) / 2;
                    // The last tick is also a candidate for a label, but it still loses it if it
                    // would come within 2 pixels of the one before.
                    const bool labelled = t % wholeLabelStep == 0 || t == ticks - 1;
                    if (labelled && xLeft >= lastXLabelRight + 2) {
                        g.SetForeColor(_labelColor);
                        g.DrawString(xt, ipix(xLeft), ipix(H - aL + 2 - nCap));
                        lastXLabelRight = xLeft + g.StringWidth(xt);
                    }
                }
                g.SetBold(false);
            }
        }

        if (isLongest) {
            const int k = i + 1;
            // The first and last rows are labelled even when the step does not reach them.
            const bool labelled = k == nextLabelled || k == 1 || k == count;
            // Ticks by item are drawn only when whole x values were not already ticked in the
            // first pass.
            if (!wholeXTicks) {
                QString xt;
                if (PRTgrapher) {
                    xt = i < prtlabels.size() ? prtlabels[i] : QString();
                    g.SetTextSize(9);
                    g.SetBold(false);
                } else {
                    xt = xText(xTick);
                    g.SetTextSize(12);
                    g.SetBold(true);
                }
                const double aL = g.TextAscent();
                g.SetForeColor(_axisColor);
                g.DrawLine(ipix(tickCol), A - 2, ipix(tickCol), A);
                g.SetForeColor(_labelColor);
                const double xLeft = tickCol - g.StringWidth(xt) / 2;
                if (labelled && xLeft >= lastXLabelRight + 2) {
                    g.DrawString(xt, ipix(xLeft), ipix(H - aL + 2 - nCap));
                    lastXLabelRight = xLeft + g.StringWidth(xt);
                }
            } else {
                // The y label below uses the current font, which the other branch would have set.
                g.SetTextSize(12);
                g.SetBold(true);
            }
            const double aL = g.TextAscent();
            const QString yt = yText(yTick);
            g.SetForeColor(_axisColor);
            g.DrawLine(ipix(L), ipix(tickRow), ipix(L + 2), ipix(tickRow));
            g.SetForeColor(_labelColor);
            if (labelled) {
                // Centred between the strip kept for the rotated y caption, S wide, and the axis
                // at L.
                g.DrawString(yt, ipix((L - S) / 2 - g.StringWidth(yt) / 2 + S), ipix(tickRow + aL / 2));
                nextLabelled += labelStep;
            }
            g.SetBold(false);
        }

        g.SetPenWidth(2);
        g.SetPenHeight(2);
        const double x = series.xvalue(i), y = series.yvalue(i);
        const int c = column(x), r = row(y);
        g.SetForeColor(series.getColor());
        // Points are joined in the order they were added; the first has no predecessor to join to.
        if (i > 0)
            g.DrawLine(prevCol, prevRow, c, r);
        prevCol = c;
        prevRow = r;
        const QString ytext = yText(y);
        QString xtext;
        if (PRTgrapher) {
            // In this mode x is an index into prtlabels, and an index outside the list gives an
            // empty text.
            const int idx = int(x);
            xtext = idx >= 0 && idx < prtlabels.size() ? prtlabels[idx] : QString();
        } else {
            xtext = xText(x);
        }
        // The marker is 6 pixels wide and shifted by 3 to centre it on the point; the node keeps
        // both texts for the mouse label.
        nodes.emplace_back(xtext, ytext, c - 3, r - 3, 6, series.getColor());
        nodes.back().paint(g);

        // The tick's value and its pixel place advance together, upward for y and to the right for
        // x.
        yTick += yStep;
        xTick += xStep;
        tickRow -= R;
        tickCol += colW;
    }
}

// Prints into the given box by running repaint on the target instead of copying the screen image.
// A chart 600 wide on screen in a box of 300 by 200 is laid out at 600 by 400 and scaled by 0.5.
void GraphCanvas::PrintChart(Graphics& g, double x, double y, double w, double h)
{
    if (!g.Painter() || w <= 0 || h <= 0)
        return;
    // Laid out at the width the chart has on screen and the box's proportions, then
    // scaled evenly into the box: the screen's type sizes relative to the chart.
    const double layoutWidth = std::max(1, width());
    const double scale = w / layoutWidth;
    // The markers and axis place of the screen's drawing stay for the mouse.
    const std::vector<GraphNode> screenNodes = nodes;
    const qint32 screenMax = maxItems, screenY = yposition;
    DrawScaled(g, x, y, scale, scale, ipix(layoutWidth), ipix(h / scale), [this](Graphics& chart) { repaint(chart); });
    nodes = screenNodes;
    maxItems = screenMax;
    yposition = screenY;
}

// Brings the buffer up to date first. The reference is to the live buffer, so a later redraw
// changes what the caller sees unless it takes a copy.
const QImage& GraphCanvas::getPicture()
{
    updateBuffer();
    return buffer;
}

void GraphCanvas::updateBuffer()
{
    // A size change makes a new image whose contents are undefined until filled, so it also forces
    // a drawing.
    if (buffer.width() != width() || buffer.height() != height()) {
        buffer = QImage(qMax(1, width()), qMax(1, height()), QImage::Format_RGB32);
        shouldRepaint = true;
    }
    if (!shouldRepaint)
        return;
    buffer.fill(Qt::white);
    QPainter bp(&buffer);
    Graphics bg(&bp, buffer.width(), buffer.height());
    repaint(bg);
    shouldRepaint = false;
}

// Copies the finished chart, then adds what changes with the mouse. The Paint handler runs last
// and so draws over everything.
void GraphCanvas::paintEvent(QPaintEvent*)
{
    updateBuffer();
    QPainter p(this);
    Graphics g(&p, width(), height());
    g.DrawPicture(buffer, 0, 0);
    g.SetForeColor(RGBColor(0xCCCCCC));
    g.SetPenWidth(1);
    g.SetPenHeight(1);
    g.DrawLine(ox, 0, ox, height());
    g.DrawLine(0, oy, width(), oy);
    if (overNode) {
        const QImage& label = overNode->composedLabel();
        // Within 30 pixels of the right edge the label moves to the left of the pointer: at width
        // 400, position 380 puts it at 320, while position 100 puts it at 96.
        const int lx = ox > width() - 30 ? ox - 60 : ox - 4;
        g.DrawPicture(label, lx, ipix(oy - g.TextAscent() - 3));
    }
    if (Paint)
        Paint(g);
}

void GraphCanvas::Event_MouseMove(int x, int y)
{
    overNode.reset();
    // The search does not stop at the first hit, so where markers overlap the one drawn last wins.
    for (GraphNode& n : nodes)
        if (n.over(x, y))
            overNode = n;
    ox = x;
    oy = y;
    // A plain update is enough, as the chart in the buffer has not changed.
    update();
}

void GraphCanvas::Event_MouseExit()
{
    ox = oy = -1;
    update();
}

void GraphCanvas::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pt = e->position().toPoint();
    Event_MouseMove(pt.x(), pt.y());
    Canvas::mouseMoveEvent(e);   // drags still reach the holder
}

void GraphCanvas::leaveEvent(QEvent* e)
{
    Event_MouseExit();
    Canvas::leaveEvent(e);
}

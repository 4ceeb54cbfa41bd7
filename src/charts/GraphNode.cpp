/*
 * Paints a chart marker, tests it against the mouse and builds its value label. Painting and hit
 * test share one square of side w whose top left corner is (x, y), so both must change together.
 */
#include "charts/GraphNode.h"

#include "framework/Graphics.h"

#include <QPainter>

GraphNode::GraphNode(const QString& lx, const QString& ly, int x_, int y_, int w_, const QColor& colour)
    : col(colour), labelx(lx), labely(ly), w(w_), x(x_), y(y_)
{
}

bool GraphNode::over(int mx, int my)
{
    isOver = x <= mx && mx <= x + w && y <= my && my <= y + w;
    return isOver;
}

void GraphNode::paint(Graphics& g) const
{
    g.SetForeColor(col);
    g.FillOval(x, y, w, w);
    g.SetPenWidth(1);
    g.SetPenHeight(1);
    g.SetForeColor(QColor(Qt::black));
    g.DrawOval(x, y, w, w);
}

const QImage& GraphNode::composedLabel()
{
    // A null image means the label was not built yet.
    if (!composed.isNull())
        return composed;
    const QString text = labelx.isEmpty() ? labely : labelx + ", " + labely;
    int tw = 0, ascent = 0;
    {
        Picture scratch(2, 2);
        Graphics& sg = scratch.graphics();
        // Font and size must equal those used for drawing below, or the measured picture would not
        // fit the text.
        sg.SetTextSize(10);
        sg.SetTextFont("Arial");
        tw = int(sg.StringWidth(text));
        ascent = int(sg.TextAscent());
    }
    // The 4 extra pixels leave a margin of 2 on either side of the text.
    Picture pic(tw + 4, ascent + 4);
    {
        Graphics& g = pic.graphics();
        g.SetForeColor(QColor(255, 255, 230));
        g.FillRect(0, 0, pic.Width(), pic.Height());
        g.SetForeColor(QColor(Qt::black));
        g.SetTextFont("Arial");
        g.SetTextSize(10);
        g.DrawString(text, 2, pic.Height() - 2);
        g.DrawRect(0, 0, pic.Width(), pic.Height());
    }
    pic.EndDrawing();
    // The copy owns its pixels, as pic ends with this call.
    composed = pic.Image().copy();
    return composed;
}

/*
 * Draws a patterned line by turning the pattern into runs of ink, then repeating these runs along
 * the line by distance. Whole repetitions are drawn run by run, and the remainder step by step.
 */
#include "charts/DottedLine.h"

#include "framework/Graphics.h"

#include <cmath>

QVector<int> SetPattern(const QString& pattern)
{
    QVector<int> p;
    bool inRun = false;
    const int len = pattern.size();
    for (int k = 1; k <= len; ++k) {
        const bool ink = pattern[k - 1] == QLatin1Char('1');
        // Positions count from 1: "1101" opens at 1, closes at 2, then opens at 4.
        if (ink && !inRun) {
            p.append(k);
            inRun = true;
        } else if (!ink && inRun) {
            p.append(k - 1);
            inRun = false;
        }
    }
    // A run reaching the end has no blank to close it; closing it here keeps the list in pairs, so
    // "1101" gives 1, 2, 4, 4.
    if (inRun)
        p.append(len);
    return p;
}

void DottedLine(Graphics& g, int x1, int y1, int x2, int y2, const QString& pattern)
{
    const int len = pattern.size();
    // An empty pattern has nothing to repeat (and would never finish a repetition).
    if (len == 0)
        return;
    const QVector<int> p = SetPattern(pattern);
    if (p.isEmpty())
        return;
    const double dist = std::sqrt(double(y1 - y2) * (y1 - y2) + double(x1 - x2) * (x1 - x2));
    const int L = int(dist);
    if (L == 0)
        return;
    const double ux = (x2 - x1) / dist, uy = (y2 - y1) / dist;
    auto px = [&](int t) { return int(std::lround(x1 + t * ux)); };
    auto py = [&](int t) { return int(std::lround(y1 + t * uy)); };

    // A length of 10 with a pattern of 4 gives two repetitions and leaves steps 9 and 10.
    const int reps = L / len;
    for (int i = 0; i < reps; ++i) {
        const int offset = len * i;
        for (int j = 0; j + 1 < p.size(); j += 2) {
            const int a = p[j + 1] + offset, b = p[j] + offset;
            g.DrawLine(px(a), py(a), px(b), py(b));
        }
    }
    const int rest = L - reps * len;
    for (int k = 1; k <= rest; ++k) {
        if (pattern[k - 1] == QLatin1Char('1')) {
            const int t = reps * len + k;
            g.DrawLine(px(t), py(t), px(t), py(t));
        }
    }
}

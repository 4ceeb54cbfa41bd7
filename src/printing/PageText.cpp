/*
 * Measures, shortens and places strings in the current font of the Graphics passed in, and reads
 * control texts, with null giving an empty string.
 */
#include "printing/PageText.h"

#include "framework/Clock.h"
#include "framework/Controls.h"
#include "framework/Graphics.h"
#include "framework/Values.h"

#include <QDate>
#include <QLocale>
#include <QTime>

namespace page {

int Width(Graphics& g, const QString& text) { return int(g.StringWidth(text)); }

// Unlike Width, returns the unrounded width; size and weight are set only for the measurement,
// then put back.
double WidthAt(Graphics& g, const QString& text, double size, bool bold) {
    const double wasSize = g.TextSize();
    const bool wasBold = g.Bold();
    g.SetTextSize(size);
    g.SetBold(bold);
    const double w = g.StringWidth(text);
    g.SetTextSize(wasSize);
    g.SetBold(wasBold);
    return w;
}

QString Fit(Graphics& g, const QString& head, const QString& text, const QString& tail, double room) {
    return g.FittedString(head, text, tail, room);
}

int DrawRight(Graphics& g, const QString& text, int edge, int y) {
    const int x = edge - Width(g, text);
    g.DrawString(text, x, y);
    return x;
}

// Halves as a double and cuts to whole only at the end: width 41 around 300 gives 279.5, so x is
// 279.
int DrawCentred(Graphics& g, const QString& text, double c, int y) {
    const int x = int(c - Width(g, text) / 2.0);
    g.DrawString(text, x, y);
    return x;
}

QString Text(const Label* c) { return c ? c->Text() : QString(); }
QString Text(const TextField* c) { return c ? c->Text() : QString(); }
QString Text(const TextArea* c) { return c ? c->Text() : QString(); }
QString Text(const PopupMenu* c) { return c ? c->Text() : QString(); }

QString ShortTimeNow() { return QLocale().toString(QTime::currentTime(), QLocale::ShortFormat); }
QString ShortDateToday() { return ShortDate(Today()); }

}  // namespace page

#pragma once
// The desktop clipboard: text in and out, and pictures out.

#include <QImage>
#include <QString>

class Clipboard {
public:
    static void SetText(const QString& text);
    static QString Text();
    static bool HasText();
    static void SetPicture(const QImage& picture);
    static QImage Picture();
};

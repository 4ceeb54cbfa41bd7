/*
 * Passes text and pictures to and from Qt's application clipboard; where Qt gives no clipboard
 * object, setting does nothing and reading gives an empty value.
 */
#include "Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

void Clipboard::SetText(const QString& text) {
    if (auto* cb = QGuiApplication::clipboard())
        cb->setText(text);
}

QString Clipboard::Text() {
    auto* cb = QGuiApplication::clipboard();
    return cb ? cb->text() : QString();
}

bool Clipboard::HasText() {
    auto* cb = QGuiApplication::clipboard();
    // The mime data stays the clipboard's own, so it is asked here and not kept.
    const QMimeData* md = cb ? cb->mimeData() : nullptr;
    return md && md->hasText();
}

void Clipboard::SetPicture(const QImage& picture) {
    if (auto* cb = QGuiApplication::clipboard())
        cb->setImage(picture);
}

QImage Clipboard::Picture() {
    auto* cb = QGuiApplication::clipboard();
    return cb ? cb->image() : QImage();
}

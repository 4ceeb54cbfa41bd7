/*
 * Turns the two name tables of the header into functions that read pictures and texts from the
 * resource folder on demand. Picture functions and lookups by bare name meet in LoadPicture and
 * share one hash, while each text keeps its own small state record. ResetTextItems clears the text
 * records only; pictures stay cached.
 */
#include "app/Resources.h"

#include "framework/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

// Decoded pictures by file name. A window's controls hold copies of these images, which
// share the one decoded picture instead of decoding and converting it again per window.
QHash<QString, QImage>& pictures() {
    static QHash<QString, QImage> cache;
    return cache;
}

QImage LoadPicture(const QString& file) {
    QHash<QString, QImage>& cache = pictures();
    if (const auto it = cache.constFind(file); it != cache.constEnd()) return *it;
    const QString folder = ResourcesFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return {};
    const QImage img(QDir(folder).filePath(file));
    // Only a decoded picture is stored, so a null image in the hash never hides a file that
    // becomes readable later.
    if (!img.isNull()) cache.insert(file, img);
    return img;
}

struct TextItem {
    bool tried = false;
    QString text;
};

QString LoadText(TextItem& item, const char* file) {
    if (item.tried) return item.text;
    // Set before the folder check, so a missing folder also counts as the one attempt.
    item.tried = true;
    const QString folder = ResourcesFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return item.text;
    ReadTextFile(QDir(folder).filePath(QString::fromLatin1(file)), item.text);
    return item.text;
}

// One record per table row, e.g. g_text_symbolsdata; the functions and the reset below paste the
// same name.
#define ARBELO_TEXT_STATE(fn, file) TextItem g_text_##fn;
ARBELO_TEXT_ITEMS(ARBELO_TEXT_STATE)
#undef ARBELO_TEXT_STATE

}  // namespace

#define ARBELO_DEFINE_PICTURE(fn, file) \
    QImage fn() { return LoadPicture(QStringLiteral(file)); }
ARBELO_PICTURES(ARBELO_DEFINE_PICTURE)
#undef ARBELO_DEFINE_PICTURE

#define ARBELO_DEFINE_TEXT(fn, file) \
    QString fn() { return LoadText(g_text_##fn, file); }
ARBELO_TEXT_ITEMS(ARBELO_DEFINE_TEXT)
#undef ARBELO_DEFINE_TEXT

QImage ResourcePictureNamed(const QString& name) {
    if (const auto it = pictures().constFind(name); it != pictures().constEnd()) return *it;
    const QDir dir(ResourcesFolder());
    for (const char* ext : {".png", ".jpg", ".gif", ".bmp"}) {
        const QString file = name + QLatin1String(ext);
        if (!QFileInfo::exists(dir.filePath(file))) continue;
        const QImage img = LoadPicture(file);
        // A second key for the same pixels: "playlist" joins "playlist.png", skipping the
        // extension search.
        if (!img.isNull()) pictures().insert(name, img);   // found by its name next time
        // The first existing file decides: if name.png exists but fails to decode, name.jpg is not
        // tried.
        return img;
    }
    return {};
}

void ResetTextItems() {
#define ARBELO_RESET_TEXT(fn, file) g_text_##fn = TextItem();
    ARBELO_TEXT_ITEMS(ARBELO_RESET_TEXT)
#undef ARBELO_RESET_TEXT
}

#include "app/Resources.h"

#include "framework/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QImage LoadPicture(QImage& cache, const char* file) {
    if (!cache.isNull()) return cache;
    const QString folder = ResourcesFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return cache;
    cache = QImage(QDir(folder).filePath(QString::fromLatin1(file)));
    return cache;
}

struct TextItem {
    bool tried = false;
    QString text;
};

QString LoadText(TextItem& item, const char* file) {
    if (item.tried) return item.text;
    item.tried = true;
    const QString folder = ResourcesFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return item.text;
    QFile f(QDir(folder).filePath(QString::fromLatin1(file)));
    if (f.open(QIODevice::ReadOnly)) item.text = QString::fromUtf8(f.readAll());
    return item.text;
}

#define ARBELO_TEXT_STATE(fn, file) TextItem g_text_##fn;
ARBELO_TEXT_ITEMS(ARBELO_TEXT_STATE)
#undef ARBELO_TEXT_STATE

}  // namespace

#define ARBELO_DEFINE_PICTURE(fn, file) \
    QImage fn() {                       \
        static QImage cache;            \
        return LoadPicture(cache, file); \
    }
ARBELO_PICTURES(ARBELO_DEFINE_PICTURE)
#undef ARBELO_DEFINE_PICTURE

#define ARBELO_DEFINE_TEXT(fn, file) \
    QString fn() { return LoadText(g_text_##fn, file); }
ARBELO_TEXT_ITEMS(ARBELO_DEFINE_TEXT)
#undef ARBELO_DEFINE_TEXT

void ResetTextItems() {
#define ARBELO_RESET_TEXT(fn, file) g_text_##fn = TextItem();
    ARBELO_TEXT_ITEMS(ARBELO_RESET_TEXT)
#undef ARBELO_RESET_TEXT
}

#include "framework/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>

namespace {

QString ensured(const QString& path) {
    QDir().mkpath(path);
    return path;
}

bool writeAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

}  // namespace

QString PreferencesFolder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty()) base = QDir::homePath() + "/.config";
    return ensured(base + "/Arbelo");
}

QString DocumentsFolder() {
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty()) docs = QDir::homePath() + "/Documents";
    return ensured(docs);
}

QString ResourcesFolder() {
    const QString env = qEnvironmentVariable("ARBELO_RESOURCES");
    if (!env.isEmpty()) return QDir::cleanPath(env);
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/Resources");
}

bool ReadBinaryFile(const QString& path, QByteArray& bytes) {
    if (!QFileInfo(path).isFile())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    bytes = f.readAll();
    return f.error() == QFileDevice::NoError;
}

bool ReadTextFile(const QString& path, QString& text) {
    QByteArray bytes;
    if (!ReadBinaryFile(path, bytes)) return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);
    return true;
}

bool WriteTextFile(const QString& path, const QString& text) { return writeAtomically(path, text.toUtf8()); }

bool WriteBinaryFile(const QString& path, const QByteArray& bytes) { return writeAtomically(path, bytes); }

#pragma once
// The program's document types. Dialogs and drop targets name them by type name, alone
// or joined by ";" ("application/text;application/ssg").

#include <QString>
#include <QStringList>
#include <QVector>

struct FileType {
    QString Name;         // type name
    QString Extensions;   // ".ssg"
    QString MacType;
    QString MacCreator;
};

namespace FileTypes {
// Registers the four types (start-up, before the application object).
void Init();
// The registered types in order; empty before Init.
const QVector<FileType>& All();
// The shared "application/rsd" record (nullptr before Init).
const FileType* Applicationrsd();
// The extensions (without the dot) of the named types, each once.
QStringList Extensions(const QString& typeNames);
// A Qt file-dialog filter for the named types: "SSG document (*.ssg)".
QString DialogFilter(const QString& typeNames);
// Whether a file's name carries an extension of one of the named types.
bool Accepts(const QString& typeNames, const QString& path);
}  // namespace FileTypes

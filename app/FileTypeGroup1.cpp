/*
 * Keeps the SQLite file type and its one-member group in function-local statics. Init fills them
 * once per run. SQLite() runs Init itself when called first, so it never dereferences an empty
 * pointer, while All() stays empty until Init runs.
 */
#include "app/FileTypeGroup1.h"

#include <memory>

namespace {
std::unique_ptr<platform::FileType>& type() {
    static std::unique_ptr<platform::FileType> fileType;
    return fileType;
}
platform::FileTypeGroup& group() {
    static platform::FileTypeGroup all;
    return all;
}
} // namespace

void FileTypeGroup1::Init() {
    if (type())
        return; // made once per run
    // The non-null pointer doubles as the made-once flag that both Init and SQLite() check.
    type() = std::make_unique<platform::FileType>();
    platform::FileType& t = *type();
    t.Name = QStringLiteral("SQLite");
    t.Extensions = QStringLiteral(".sqlite");
    t.MacType = QString();
    t.MacCreator = QString();
    t.MIMEType = QString();
    t.Imported = true;
    t.ConformsTo = QString();
    group().Add(t);
}

const platform::FileType& FileTypeGroup1::SQLite() {
    if (!type())
        Init();
    return *type();
}

const platform::FileTypeGroup& FileTypeGroup1::All() {
    return group();
}

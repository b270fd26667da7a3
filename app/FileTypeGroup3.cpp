/*
 * Keeps the PDF file type and its one-member group in function-local statics. Init fills them once
 * per run. MyPDF() runs Init itself when called first, so it never dereferences an empty pointer;
 * All() stays empty until then.
 */
#include "app/FileTypeGroup3.h"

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

void FileTypeGroup3::Init() {
    if (type())
        return; // made once per run
    // The non-null pointer doubles as the made-once flag that both Init and MyPDF() check.
    type() = std::make_unique<platform::FileType>();
    platform::FileType& t = *type();
    t.Name = QStringLiteral("PDF");
    t.Extensions = QStringLiteral(".pdf");
    t.MacType = QString();
    t.MacCreator = QString();
    t.MIMEType = QString();
    t.Imported = true;
    t.ConformsTo = QString();
    group().Add(t);
}

const platform::FileType& FileTypeGroup3::MyPDF() {
    if (!type())
        Init();
    return *type();
}

const platform::FileTypeGroup& FileTypeGroup3::All() {
    return group();
}

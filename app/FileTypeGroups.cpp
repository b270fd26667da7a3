/*
 * One SingleFileTypeGroup holds a name, an extension, a made flag and a group. Three
 * function-local instances, for SQLite, Excel and PDF, back the static methods of FileTypeGroup1,
 * 2 and 3, and each of those methods only forwards to its instance.
 */
#include "app/FileTypeGroups.h"

SingleFileTypeGroup::SingleFileTypeGroup(const QString& name, const QString& extension)
    : m_name(name), m_extension(extension) {}

void SingleFileTypeGroup::Init() {
    if (m_made)
        return;
    // The flag is set before Add, so a repeated Init returns early and the group never gets a
    // second copy of the type.
    m_made = true;
    platform::FileType t;
    t.Name = m_name;
    t.Extensions = m_extension;
    t.Imported = true;
    m_group.Add(t);
}

const platform::FileType& SingleFileTypeGroup::type() {
    // After the first call Init does nothing, so At(0) always finds the single type, even when
    // start-up never ran Init.
    Init();
    return m_group.At(0);
}

namespace {
SingleFileTypeGroup& store() {
    // Each instance is built on the first call to its accessor and then kept for the run.
    static SingleFileTypeGroup group(QStringLiteral("SQLite"), QStringLiteral(".sqlite"));
    return group;
}
SingleFileTypeGroup& workbook() {
    static SingleFileTypeGroup group(QStringLiteral("Excel"), QStringLiteral(".xlsx"));
    return group;
}
SingleFileTypeGroup& pdf() {
    static SingleFileTypeGroup group(QStringLiteral("PDF"), QStringLiteral(".pdf"));
    return group;
}
} // namespace

void FileTypeGroup1::Init() {
    store().Init();
}
const platform::FileType& FileTypeGroup1::SQLite() {
    return store().type();
}
const platform::FileTypeGroup& FileTypeGroup1::All() {
    return store().all();
}

void FileTypeGroup2::Init() {
    workbook().Init();
}
const platform::FileType& FileTypeGroup2::Excel() {
    return workbook().type();
}
const platform::FileTypeGroup& FileTypeGroup2::All() {
    return workbook().all();
}

void FileTypeGroup3::Init() {
    pdf().Init();
}
const platform::FileType& FileTypeGroup3::MyPDF() {
    return pdf().type();
}
const platform::FileTypeGroup& FileTypeGroup3::All() {
    return pdf().all();
}

#pragma once

#include "platform/ui/FileType.h"
#include "platform/ui/FileTypeGroup.h"

// One file type of the program, made once per run, and the group that holds it: the filter of
// one save dialog. Asked for before start-up has run Init (as in a test that makes a single
// window), it runs Init first rather than hand out nothing.
class SingleFileTypeGroup {
public:
    SingleFileTypeGroup(const QString& name, const QString& extension);
    void Init(); // later calls do nothing
    const platform::FileType& type();
    // Empty before Init, then the one type.
    const platform::FileTypeGroup& all() const { return m_group; }

private:
    QString m_name, m_extension;
    bool m_made = false;
    platform::FileTypeGroup m_group;
};

// The reading store and its backups ("SQLite", ".sqlite").
class FileTypeGroup1 {
public:
    static void Init();
    static const platform::FileType& SQLite();
    static const platform::FileTypeGroup& All();
};

// The spreadsheet export ("Excel", ".xlsx").
class FileTypeGroup2 {
public:
    static void Init();
    static const platform::FileType& Excel();
    static const platform::FileTypeGroup& All();
};

// The PDF report ("PDF", ".pdf").
class FileTypeGroup3 {
public:
    static void Init();
    static const platform::FileType& MyPDF();
    static const platform::FileTypeGroup& All();
};

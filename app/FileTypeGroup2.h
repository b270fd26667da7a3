#pragma once

#include "platform/ui/FileType.h"
#include "platform/ui/FileTypeGroup.h"

// The file type of the spreadsheet export ("Excel", ".xlsx"), the filter of its save dialog.
class FileTypeGroup2 {
public:
    // Makes the group's one file type (once per run; later calls do nothing).
    static void Init();
    // The group's file type. Asked for before start-up has run Init (as in a test that makes
    // a single window), it runs Init first rather than hand out nothing.
    static const platform::FileType& Excel();
    // Every file type of the group: empty before Init, then the one type.
    static const platform::FileTypeGroup& All();
};

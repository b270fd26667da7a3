#pragma once

#include "platform/files/FolderItem.h"

namespace platform {

// The places the program finds by name: the user's Documents folder and the folder of the files that
// ship beside the program.
class SpecialFolder {
public:
    // The user's Documents folder (QStandardPaths' DocumentsLocation: ~/Documents unless the
    // user's XDG settings name another). It need not exist yet. Raises NilObjectException when
    // the system names no such place.
    static FolderItem Documents();
    // The folder of the files that ship with the program: "resources" beside the program file (as
    // the build leaves it), else share/<program name in lower case>/resources beside the program's
    // folder (as an installation under a prefix lays it out: <prefix>/bin and <prefix>/share).
    // When neither exists, the first.
    static FolderItem Resources();
    // The same for a given program folder and program name.
    static FolderItem ResourcesOf(const QString& programFolder, const QString& programName);
};

} // namespace platform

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
    // The folder "resources" beside the program file.
    static FolderItem Resources();
};

} // namespace platform

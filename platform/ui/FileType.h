#pragma once

#include "platform/ui/DialogResponder.h"

#include <QString>
#include <QStringList>

namespace platform {

// A kind of file offered by a file dialog. Extensions are written with their dot and, when
// there are several, separated by ";" (".jpg;.jpeg").
class FileType {
public:
    QString Name;
    QString Extensions;
    QString MacType;
    QString MacCreator;
    QString MIMEType;
    bool Imported = false;
    QString ConformsTo;

    // The extensions without their dots.
    QStringList extensionList() const;
    // The dialog filter for this type.
    FileTypeFilter toFilter() const;
    // The filter text a dialog shows: "SQLite (*.sqlite)".
    QString toString() const;
};

} // namespace platform

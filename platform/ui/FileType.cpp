/*
 * Parses the free-form Extensions text into bare extensions, which both the dialog filter and the
 * shown filter text are built from.
 */
#include "platform/ui/FileType.h"

#include <QRegularExpression>

namespace platform {

QStringList FileType::extensionList() const {
    QStringList list;
    // "*.jpg; .jpeg,png" gives "jpg", "jpeg", "png"; empty pieces between separators are skipped.
    for (QString part : Extensions.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts)) {
        part = part.trimmed();
        if (part.startsWith(QStringLiteral("*.")))
            part = part.mid(2);
        else if (part.startsWith(QLatin1Char('.')))
            part = part.mid(1);
        // A lone "." or "*." strips to nothing and is dropped.
        if (!part.isEmpty())
            list.append(part);
    }
    return list;
}

FileTypeFilter FileType::toFilter() const {
    return FileTypeFilter{Name, extensionList()};
}

QString FileType::toString() const {
    QStringList patterns;
    for (const QString& ext : extensionList())
        patterns.append(QStringLiteral("*.") + ext);
    // A type with no extensions shows as "Name ()".
    return Name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

} // namespace platform

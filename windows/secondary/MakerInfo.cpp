#include "windows/secondary/MakerInfo.h"

#include "platform/ui/DesktopApplication.h"

namespace MakerInfo {

QString programNameFrom(const QString& executableDisplayName) {
    const qsizetype dot = executableDisplayName.lastIndexOf(QLatin1Char('.'));
    // A leading dot names a hidden file, not an extension.
    if (dot <= 0)
        return executableDisplayName;
    return executableDisplayName.left(dot);
}

QString programName() {
    return programNameFrom(platform::DesktopApplication::ExecutableName());
}

} // namespace MakerInfo

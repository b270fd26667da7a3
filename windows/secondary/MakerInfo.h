#pragma once

#include <QString>

// Who makes the program and where to reach them, as the about and usage-terms windows show it.
// The addresses are only ever handed to the browser; the program fetches nothing.
namespace MakerInfo {

inline QString authorName() {
    return QStringLiteral("Valdren Software");
}
inline QString creditsDate() {
    return QStringLiteral("December 2026");
}
inline QString webSiteName() {
    return QStringLiteral("valdrensoftware.example");
}
inline QString webSiteAddress() {
    return QStringLiteral("http://www.valdrensoftware.example");
}
inline QString donationAddress() {
    return QStringLiteral("https://www.paypal.com/donate/?business=donate%40valdrensoftware.example");
}
inline QString supportEmail() {
    return QStringLiteral("support@valdrensoftware.example");
}

// The program's name as the user knows it: the executable's display name without its
// extension, and only when it has one ("Tidemark.exe" and "Tidemark" both give "Tidemark").
QString programName();
QString programNameFrom(const QString& executableDisplayName);

} // namespace MakerInfo

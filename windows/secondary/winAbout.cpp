/*
 * Builds the fixed-size about window. The constructor makes its labels, buttons and donation
 * picture, wires each event to a member handler through a lambda that captures this, and sets the
 * tab order. The texts come from MakerInfo and the running application when Opening fires. OK only
 * hides the window, so the instance that winAbout() hands out stays alive and is reused.
 */
#include "windows/secondary/winAbout.h"

#include "app/Pictures.h"
#include "platform/core/System.h"
#include "platform/ui/DesktopApplication.h"
#include "platform/ui/DesktopButton.h"
#include "platform/ui/DesktopImageViewer.h"
#include "platform/ui/DesktopLabel.h"
#include "windows/secondary/MakerInfo.h"
#include "windows/secondary/winLicense.h"

#include <QPointer>

using namespace platform;

namespace {
DesktopLabel* makeLabel(DesktopWindow* window, const QString& name, int left, int top, int width, int height,
                        double size, const QString& text) {
    auto* label = new DesktopLabel(window, name);
    label->SetBounds(left, top, width, height);
    label->SetFont(QStringLiteral("System"), size);
    label->SetTextColor(QColor(0, 0, 0));
    label->SetText(text);
    return label;
}

// Every button made here is a default button, 22 pixels high, in bold 12-point system type.
DesktopButton* makeButton(DesktopWindow* window, const QString& name, int left, int top, int width,
                          const QString& caption) {
    auto* button = new DesktopButton(window, name);
    button->SetBounds(left, top, width, 22);
    button->SetFont(QStringLiteral("System"), 12, true);
    button->SetCaption(caption);
    button->SetDefault(true);
    return button;
}
} // namespace

winAbout::winAbout() {
    SetTitle(QStringLiteral("About"));
    SetSize(234, 398);
    SetMinimumSize(64, 64);
    SetMaximumSize(32000, 32000);
    SetResizeable(false);
    SetTitleBarButtons(false, false, false);
    SetLocation(Locations::MainScreen);

    lblProgramName =
        makeLabel(this, QStringLiteral("lblProgramName"), 10, 7, 212, 35, 20, QStringLiteral("Program Name"));
    lblVersionNumber =
        makeLabel(this, QStringLiteral("lblVersionNumber"), 10, 54, 212, 27, 16, QStringLiteral("Version Number"));
    lblCopywrite =
        makeLabel(this, QStringLiteral("lblCopywrite"), 10, 93, 212, 59, 12, QStringLiteral("Copywrite Information\n"));
    lblCopywrite->SetMultiline(true);

    Button1 = makeButton(this, QStringLiteral("Button1"), 81, 356, 80, QStringLiteral("OK"));
    Button1->Pressed = [this] { Button1_Pressed(Button1); };

    lblLink = new DesktopLabel(this, QStringLiteral("lblLink"));
    lblLink->SetBounds(20, 198, 200, 20);
    lblLink->SetFont(QStringLiteral("System"), 0, false, false, true);
    lblLink->SetTextColor(QColor(0, 0, 255));
    lblLink->SetText(MakerInfo::webSiteName());
    lblLink->MouseDown = [this](int x, int y) { return lblLink_MouseDown(lblLink, x, y); };

    imgDonate = new DesktopImageViewer(this, QStringLiteral("imgDonate"));
    imgDonate->SetBounds(24, 239, 190, 105);
    imgDonate->SetImage(DonatePayPal());
    imgDonate->SetAllowTabStop(true);
    imgDonate->MouseDown = [this](int x, int y) { return imgDonate_MouseDown(imgDonate, x, y); };

    btnLicense = makeButton(this, QStringLiteral("btnLicense"), 52, 164, 130, QStringLiteral("License Agreement"));
    btnLicense->Pressed = [this] { btnLicense_Pressed(btnLicense); };

    int tab = 0;
    for (DesktopUIControl* control : Controls())
        control->SetTabIndex(tab++);
    lblCopywrite->SetAllowTabStop(false);

    Opening = [this] { winAbout_Opening(); };
}

// Hiding rather than closing keeps the window, so the next winAbout() call returns it with its
// texts as they were.
void winAbout::Button1_Pressed(DesktopButton*) {
    SetVisible(false);
}

// Both links hand a MakerInfo address to ShowURL; the mouse position is not used.
bool winAbout::lblLink_MouseDown(DesktopLabel*, int, int) {
    ShowURL(MakerInfo::webSiteAddress());
    return false;
}

bool winAbout::imgDonate_MouseDown(DesktopImageViewer*, int, int) {
    ShowURL(MakerInfo::donationAddress());
    return false;
}

// The factory shows a window it has just made; SetVisible(true) also brings back one that exists
// but was hidden.
void winAbout::btnLicense_Pressed(DesktopButton*) {
    ::winLicense()->SetVisible(true);
}

void winAbout::winAbout_Opening() {
    lblProgramName->SetText(MakerInfo::programName());
    // Without an application instance, the version label is left empty.
    const DesktopApplication* app = DesktopApplication::instance();
    lblVersionNumber->SetText(app ? versionText(app->MajorVersion, app->MinorVersion, app->BugVersion) : QString());
    lblCopywrite->SetText(creditsText());
}

// Plain decimal numbers with no padding: 2, 10 and 3 give 2.10.3.
QString winAbout::versionText(int major, int minor, int bug) {
    return QString::number(major) + QLatin1Char('.') + QString::number(minor) + QLatin1Char('.') + QString::number(bug);
}

QString winAbout::creditsText() {
    return QStringLiteral("Written by: ") + MakerInfo::authorName() + QLatin1Char('\n') + MakerInfo::creditsDate() +
           QLatin1Char('\n') + QStringLiteral("Copyright \u00A9 ") + MakerInfo::authorName();
}

// The QPointer empties itself when the window object is destroyed, which lets implicitInstance
// make a fresh one.
class winAbout* winAbout() {
    static QPointer<class winAbout> instance;
    return implicitInstance(instance);
}

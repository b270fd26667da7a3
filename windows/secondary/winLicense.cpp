/*
 * Builds the usage-terms window on TextWindow, without title bar buttons: a text area over most of
 * the window and an OK button below it that closes it. The terms are written into the area each
 * time the window opens, with the program name taken from the executable.
 */
#include "windows/secondary/winLicense.h"

#include "platform/ui/DesktopBevelButton.h"
#include "platform/ui/DesktopTextArea.h"
#include "windows/secondary/MakerInfo.h"

#include <QPointer>
#include <QStringList>

using namespace platform;

winLicense::winLicense() : TextWindow(QStringLiteral("License Agreement"), 600, 576, false) {
    // The area ends at 537 pixels, and the button spans 543 to 567, inside the 576-pixel window.
    txtLicense = makeTextArea(QStringLiteral("txtLicense"), 600, 537, 14);
    // The two controls have tab indices 0 and 1 but are both kept out of Tab navigation.
    txtLicense->SetTabIndex(0);
    txtLicense->SetAllowTabStop(false);

    btnOK = new DesktopBevelButton(this, QStringLiteral("btnOK"));
    btnOK->SetBounds(505, 543, 84, 24);
    btnOK->SetLocks(false, false, true, true);
    btnOK->SetFont(QStringLiteral("Consolas"), 15, true);
    btnOK->SetBackgroundColor(QColor(0x80, 0xFF, 0x80));
    btnOK->SetTextColor(QColor(0, 0, 0));
    btnOK->SetCaption(QStringLiteral("OK"));
    btnOK->SetCaptionAlignment(DesktopBevelButton::CaptionAlignments::Center);
    btnOK->SetAllowFocus(true);
    btnOK->SetTabIndex(1);
    btnOK->SetAllowTabStop(false);
    btnOK->Pressed = [this] { btnOK_Pressed(btnOK); };

    Opening = [this] { winLicense_Opening(); };
}

// Closing, not hiding: the next winLicense() call finds the window closed, makes a new one and
// shows it.
void winLicense::btnOK_Pressed(DesktopBevelButton*) {
    Close();
}

void winLicense::winLicense_Opening() {
    txtLicense->SetText(termsText(MakerInfo::programName()));
}

// Empty strings become blank lines, and join puts a line end only between entries, so the 22
// entries give 21 line ends and no trailing one.
QString winLicense::termsText(const QString& programName) {
    const QStringList lines = {
        QStringLiteral("Software License Agreement"),
        QString(),
        QStringLiteral("Software Title: ") + programName,
        QStringLiteral("Author: ") + MakerInfo::authorName(),
        QString(),
        QStringLiteral("This program is donationware: it is free to use, and donations are welcome."),
        QString(),
        QStringLiteral("By using this program you agree to the following terms."),
        QString(),
        QStringLiteral("Terms of use:"),
        QStringLiteral(" - You may use this program and copy it for your own, non-commercial use."),
        QStringLiteral(" - You may give unchanged copies to others free of charge."),
        QStringLiteral(" - You may not sell this program or include it in a product for sale."),
        QStringLiteral(" - You may not change, decompile or pass on altered copies of this program."),
        QString(),
        QStringLiteral("Disclaimer: this program is provided \"as is\", without warranty of any kind."),
        QStringLiteral("It is not a medical device; follow the advice of your doctor about your readings."),
        QString(),
        QStringLiteral("\U0001F4AC Contact"),
        QStringLiteral("For donations, commercial licensing, or inquiries, please visit:"),
        QStringLiteral("\U0001F310 ") + MakerInfo::webSiteAddress(),
        QStringLiteral("\u2709\uFE0F ") + MakerInfo::supportEmail(),
    };
    return lines.join(QLatin1Char('\n'));
}

// Unlike winAbout(), a window made here is shown at once.
class winLicense* winLicense() {
    static QPointer<class winLicense> instance;
    return shownTextWindow(instance);
}

/*
 * Builds the restore-instructions window: the constructor makes the text area and two buttons and
 * wires their handlers, the text is filled in when the window opens, and a factory keeps one live
 * instance. The store path is looked up again when the window opens and on each Copy Path press.
 */
#include "windows/secondary/winRestoreInstructions.h"

#include "app/DataFolder.h"
#include "platform/core/System.h"
#include "platform/ui/DesktopButton.h"
#include "platform/ui/DesktopTextArea.h"

#include <QPointer>

using namespace platform;

winRestoreInstructions::winRestoreInstructions() : TextWindow(QStringLiteral("Restore Instructions"), 972, 226, true) {
    TextArea1 = makeTextArea(QStringLiteral("TextArea1"), 972, 194, 12);
    TextArea1->SetTabIndex(1);

    // Both buttons share the same top, size, bottom-right locks and font; only the left edge,
    // caption and tab index differ.
    auto makeButton = [this](const QString& name, int left, const QString& caption, int tabIndex) {
        auto* button = new DesktopButton(this, name);
        button->SetBounds(left, 197, 80, 22);
        button->SetLocks(false, false, true, true);
        button->SetFont(QStringLiteral("System"), 12, true);
        button->SetCaption(caption);
        button->SetDefault(true);
        button->SetTabIndex(tabIndex);
        return button;
    };
    btnCopyPath = makeButton(QStringLiteral("btnCopyPath"), 793, QStringLiteral("Copy Path"), 2);
    btnCopyPath->Pressed = [this] { btnCopyPath_Pressed(btnCopyPath); };
    btnOk = makeButton(QStringLiteral("btnOk"), 885, QStringLiteral("OK"), 0);
    btnOk->Pressed = [this] { btnOk_Pressed(btnOk); };

    Opening = [this] { winRestoreInstructions_Opening(); };
}

QString winRestoreInstructions::storePath() {
    return TidemarkFiles::storeFile().NativePath();
}

void winRestoreInstructions::btnCopyPath_Pressed(DesktopButton*) {
    SetClipboardText(storePath());
}

void winRestoreInstructions::btnOk_Pressed(DesktopButton*) {
    Close();
}

void winRestoreInstructions::winRestoreInstructions_Opening() {
    // Each "\r\r" pair puts a blank line between the instruction, the path and the leftover-files
    // text.
    TextArea1->SetText(QStringLiteral("When the program is not running, copy your backed up data file to:") +
                       QStringLiteral("\r\r") + storePath() + QStringLiteral("\r\r") +
                       TidemarkFiles::leftoversToDeleteText());
}

class winRestoreInstructions* winRestoreInstructions() {
    // QPointer becomes null once the window is deleted, so shownTextWindow can tell a live
    // instance from a gone one.
    static QPointer<class winRestoreInstructions> instance;
    return shownTextWindow(instance);
}

#include "windows/secondary/winRestoreInstructions.h"

#include "app/DataFolder.h"
#include "platform/core/System.h"
#include "platform/ui/DesktopButton.h"
#include "platform/ui/DesktopTextArea.h"

#include <QPointer>

using namespace platform;

winRestoreInstructions::winRestoreInstructions() {
    SetTitle(QStringLiteral("Restore Instructions"));
    SetSize(972, 226);
    SetMinimumSize(64, 64);
    SetMaximumSize(32000, 32000);
    SetResizeable(true);
    SetTitleBarButtons(true, true, true);
    SetLocation(Locations::MainScreen);

    TextArea1 = new DesktopTextArea(this, QStringLiteral("TextArea1"));
    TextArea1->SetBounds(0, 0, 972, 194);
    TextArea1->SetLocks(true, true, true, true);
    TextArea1->SetFont(QStringLiteral("System"), 12);
    TextArea1->SetBackgroundColor(QColor(255, 255, 255));
    TextArea1->SetTextColor(QColor(0, 0, 0));
    TextArea1->SetHasBorder(true);
    TextArea1->SetHasVerticalScrollbar(true);
    TextArea1->SetHasHorizontalScrollbar(false);
    TextArea1->SetAllowTabs(false);
    TextArea1->SetTabIndex(1);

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
    TextArea1->SetText(QStringLiteral("When the program is not running, copy your backed up data file to:") +
                       QStringLiteral("\r\r") + storePath());
}

class winRestoreInstructions* winRestoreInstructions() {
    static QPointer<class winRestoreInstructions> instance;
    const bool made = instance.isNull() || instance->isClosed();
    class winRestoreInstructions* window = implicitInstance(instance);
    if (made)
        window->Show();
    return window;
}

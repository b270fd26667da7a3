#pragma once

#include "platform/ui/DialogResponder.h"

#include <gtest/gtest.h>

namespace testsupport {

// The responder in force whenever a test has installed none of its own: a dialog that no test
// answers fails the test that showed it, naming the dialog, and gets the answer that changes
// nothing (a message box its button, a question Cancel, a save or printer dialog cancelled),
// rather than a real modal dialog that nobody closes, which would hold the test until it times
// out. Installed again at the start and end of every test, since a test's own scoped responder
// leaves none behind.
class UnexpectedDialogs : public platform::DialogResponder, public ::testing::EmptyTestEventListener {
public:
    void showMessageBox(const QString& text) override;
    platform::MessageDialogButton showMessageDialog(const platform::MessageDialogRequest& request) override;
    std::optional<QString> showSaveFileDialog(const platform::SaveFileRequest& request) override;
    bool showPrinterDialog(QPrinter& printer) override;

    void OnTestStart(const ::testing::TestInfo&) override { platform::DialogResponder::install(this); }
    void OnTestEnd(const ::testing::TestInfo&) override { platform::DialogResponder::install(this); }
    void OnTestProgramEnd(const ::testing::UnitTest&) override { platform::DialogResponder::install(nullptr); }
};

} // namespace testsupport

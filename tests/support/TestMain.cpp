// The main of every test program: the environment the tests depend on pinned, a QApplication
// (headless, on the offscreen platform) so widgets, timers and the event loop work, then
// GoogleTest, with a dialog that no test answers failing its test.
#include "support/PinnedEnvironment.h"
#include "support/UnexpectedDialogs.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testsupport::pinThisProcess();
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    auto* dialogs = new testsupport::UnexpectedDialogs; // the listeners own it
    platform::DialogResponder::install(dialogs);
    ::testing::UnitTest::GetInstance()->listeners().Append(dialogs);
    return RUN_ALL_TESTS();
}

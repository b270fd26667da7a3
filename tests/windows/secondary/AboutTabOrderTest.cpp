// The Tab key in the about window: the OK button, the donation picture (which may take the
// focus by tab) and the License Agreement button, in the window's order; the labels never.
#include "platform/ui/DesktopButton.h"
#include "platform/ui/DesktopImageViewer.h"
#include "platform/ui/DesktopWindow.h"
#include "support/TempHome.h"
#include "windows/secondary/winAbout.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

TEST(AboutWindow, TabVisitsOkTheDonationPictureAndLicenseInTurn) {
    testsupport::TempHome home;
    class winAbout* about = winAbout();
    about->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(about->widget()));
    struct Stop {
        const char* name;
        platform::DesktopUIControl* control;
    };
    const Stop stops[] = {
        {"Button1", about->Button1}, {"imgDonate", about->imgDonate}, {"btnLicense", about->btnLicense}};
    about->Button1->widget()->setFocus(Qt::TabFocusReason);
    // Two rounds, so the order comes back round to the first stop.
    for (int round = 0; round < 2; ++round) {
        for (const Stop& stop : stops) {
            SCOPED_TRACE(stop.name);
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            EXPECT_EQ(focus, stop.control->widget()) << focus->objectName().toStdString();
            QTest::keyClick(focus, Qt::Key_Tab);
        }
    }
    about->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

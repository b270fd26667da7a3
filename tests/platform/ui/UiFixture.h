#pragma once

#include "platform/ui/DesktopWindow.h"
#include "platform/ui/ScriptedDialogResponder.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

// A shown, active window of 600 x 400 for one test, with the dialogs answered by a script.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = new platform::DesktopWindow();
        window->SetSize(600, 400);
    }
    void TearDown() override {
        delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Shows the window and waits until it has the keyboard (an event wait, not a sleep).
    void show() {
        window->Show();
        window->widget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window->widget()));
    }
    static QWidget* focused() { return QApplication::focusWidget(); }

    QPointer<platform::DesktopWindow> window;
    platform::ScriptedDialogResponder responder;
    platform::ScopedResponder scoped{responder};
};

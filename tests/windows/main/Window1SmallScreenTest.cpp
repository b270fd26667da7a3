// The readings window on a screen whose available area is smaller than the window's layout (a
// laptop at 150 %, or the offscreen platform's 800 x 800): the window opens within the screen and
// every control can be scrolled into view. CTest also runs these tests on a 1280 x 720 screen.
#include "windows/main/Window1.h"

#include "binding/commands/SearchField.h"
#include "platform/ui/DesktopTextField.h"
#include "platform/ui/ScriptedDialogResponder.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class MainWindowOnASmallScreen : public ::testing::Test {
protected:
    testsupport::TempHome home;
    platform::ScriptedDialogResponder responder;
    platform::ScopedResponder scoped{responder};
    class Window1* w = nullptr;
    QScrollArea* scroller = nullptr;

    void SetUp() override {
        ASSERT_TRUE(testsupport::copyTemplateStore(home));
        w = Window1();
        ASSERT_NE(w, nullptr);
        w->Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w->widget()));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !w->SearchReadings->Hint().isEmpty(); }, 5000));
        QCoreApplication::processEvents();
        scroller = w->widget()->findChild<QScrollArea*>();
    }
    void TearDown() override {
        if (!w)
            return;
        w->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    // Where the person sees the form: the part of the scroll area's viewport on the screen.
    QRect viewOnScreen() const {
        QWidget* view = scroller->viewport();
        return QRect(view->mapToGlobal(QPoint(0, 0)), view->size()) & screenArea();
    }
    bool inView(QWidget* widget) const {
        return viewOnScreen().contains(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
    }
    // A wheel turn over a widget, delivered to its window as the window system delivers it: the
    // window finds the widget under the pointer and the turn goes up from there.
    static void turnWheel(QWidget* over, int notches) {
        QWidget* window = over->window();
        const QPoint at = over->mapTo(window, over->rect().center());
        QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        // notify, not sendEvent, which would take the mark of a window-system event away.
        qApp->notify(window->windowHandle(), &wheel);
    }
};

TEST_F(MainWindowOnASmallScreen, WindowFitsTheScreenAndEveryControlCanBeScrolledIntoView) {
    const QRect area = screenArea();
    ASSERT_TRUE(area.width() < 867 || area.height() < 750) << "the screen holds the whole window";

    // Title bar, menu bar and content all lie on the screen.
    EXPECT_TRUE(area.contains(w->widget()->frameGeometry()))
        << "frame " << w->widget()->frameGeometry().width() << "x" << w->widget()->frameGeometry().height();
    ASSERT_NE(scroller, nullptr) << "the content does not scroll";

    // The layout is the one of the full-size window: only the view onto it is smaller.
    EXPECT_EQ(w->Width(), 867);
    EXPECT_EQ(w->Height(), 750);
    EXPECT_EQ(w->contentWidget()->size(), QSize(867, 750));
    EXPECT_EQ(w->txtName->Left(), 484);
    EXPECT_EQ(w->txtName->Top(), 678);

    // Every corner of every visible control can be brought into view, the list's too.
    for (platform::DesktopUIControl* control : w->Controls()) {
        QWidget* widget = control->widget();
        if (!widget || !widget->isVisible())
            continue;
        for (const QPoint corner : {QPoint(0, 0), QPoint(widget->width() - 1, widget->height() - 1)}) {
            SCOPED_TRACE(control->Name().toStdString());
            const QPoint inContent = widget->mapTo(w->contentWidget(), corner);
            scroller->ensureVisible(inContent.x(), inContent.y(), 1, 1);
            EXPECT_TRUE(viewOnScreen().contains(w->contentWidget()->mapToGlobal(inContent)))
                << inContent.x() << "," << inContent.y();
        }
    }
}

TEST_F(MainWindowOnASmallScreen, WheelOverTheFormAndKeyboardFocusScrollIt) {
    ASSERT_NE(scroller, nullptr);
    QScrollBar* bar = scroller->verticalScrollBar();
    QScrollBar* across = scroller->horizontalScrollBar();
    // Scroll bars only where the screen is too small in that direction.
    EXPECT_EQ(bar->isVisible(), scroller->viewport()->height() < 750);
    EXPECT_EQ(across->isVisible(), scroller->viewport()->width() < 867);
    bar->setValue(0);
    across->setValue(0);

    // The wheel over a label of the form scrolls the form down to the bottom row.
    auto* dateOfBirth = w->controlNamed(QStringLiteral("dteDOB"));
    ASSERT_NE(dateOfBirth, nullptr);
    for (int turn = 0; turn < 20 && bar->value() < bar->maximum(); ++turn)
        turnWheel(w->controlNamed(QStringLiteral("lblName"))->widget(), 1);
    EXPECT_EQ(bar->value(), bar->maximum());
    across->setValue(across->maximum());
    EXPECT_TRUE(inView(dateOfBirth->widget()));
    EXPECT_TRUE(inView(w->txtName->widget()));

    // Back at the top-left, a field that takes the keyboard focus comes into view.
    bar->setValue(0);
    across->setValue(0);
    w->txtName->SetFocus();
    EXPECT_TRUE(w->txtName->HasFocus());
    EXPECT_TRUE(inView(w->txtName->widget()));

    // And from the bottom-right the Tab key brings the first tab stop, the search field, back.
    bar->setValue(bar->maximum());
    across->setValue(across->maximum());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(w->SearchReadings->HasFocus());
    EXPECT_TRUE(inView(QApplication::focusWidget()));
}

} // namespace

/*
 * Tests the desktop controls and application objects: how locked controls move when a window is
 * resized, when Opening and Closing run and how a window refuses to close, how implicit window
 * instances are remade, tab order, restoring and placing windows, Return and Escape keys, errors
 * thrown from handlers, the application's run loop and C locale, and menus. Most tests use the
 * UiTest fixture's 600 x 400 window and its scripted dialog answers. Windows closed in a test are
 * checked for deletion by flushing DeferredDelete events and then testing a QPointer for null.
 */
#include "UiFixture.h"

#include "platform/core/RuntimeException.h"
#include "platform/core/Timer.h"
#include "platform/ui/DesktopApplication.h"
#include "platform/ui/DesktopButton.h"
#include "platform/ui/DesktopGroupBox.h"
#include "platform/ui/DesktopLabel.h"
#include "platform/ui/DesktopMenuBar.h"
#include "platform/ui/DesktopQuitMenuItem.h"
#include "platform/ui/DesktopTextField.h"
#include "support/ScopedLocale.h"

#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <langinfo.h>

using namespace platform;

namespace {

// A control's rectangle in window coordinates; the defaulted == compares all four fields, so one
// EXPECT_EQ checks a whole placement.
struct Place {
    int left, top, width, height;
    bool operator==(const Place&) const = default;
};
// Reads the control's own Left/Top/Width/Height, which stay in window coordinates even for a
// control inside a group box (see inner below).
Place placeOf(const DesktopUIControl* c) {
    return {c->Left(), c->Top(), c->Width(), c->Height()};
}
// Lets gtest print a Place in failure messages, e.g. "10,40 150x20".
std::ostream& operator<<(std::ostream& os, const Place& p) {
    return os << p.left << "," << p.top << " " << p.width << "x" << p.height;
}

} // namespace

TEST_F(UiTest, LocksKeepTheDistancesToTheirEdgesWhenTheWindowIsResized) {
    // A control placed before the window's size is set measures its edges against that size.
    auto* early = new DesktopLabel(window, QStringLiteral("early"));
    // Right-locked at 500 + 50 in a 600 wide window, it keeps 50 from the right edge; at width 700
    // its left becomes 700 - 50 - 50 = 600.
    early->SetBounds(500, 10, 50, 20);
    early->SetLocks(false, true, true, false);
    window->SetSize(600, 400);

    struct Case {
        const char* name;
        bool l, t, r, b;
        // Worked example for "stretches across": the right gap is 600 - 60 = 540, so at 700 the
        // width is 700 - 10 - 540 = 150. For "follows the bottom right": gaps 50 and 30 give left
        // 700 - 50 - 50 = 600 and top 450 - 30 - 20 = 400.
        Place design, wider; // wider: after 600x400 -> 700x450
    } cases[] = {
        {"left top", true, true, false, false, {10, 10, 50, 20}, {10, 10, 50, 20}},
        {"stretches across", true, true, true, false, {10, 40, 50, 20}, {10, 40, 150, 20}},
        {"follows the right edge", false, true, true, false, {400, 70, 50, 20}, {500, 70, 50, 20}},
        {"stretches both ways", true, true, true, true, {10, 100, 100, 100}, {10, 100, 200, 150}},
        {"follows the bottom right", false, false, true, true, {500, 350, 50, 20}, {600, 400, 50, 20}},
    };
    // Kept in the same order as cases, so controls[i] is checked against cases[i].
    QList<DesktopUIControl*> controls;
    for (const Case& c : cases) {
        auto* label = new DesktopLabel(window, QString::fromLatin1(c.name));
        label->SetBounds(c.design.left, c.design.top, c.design.width, c.design.height);
        label->SetLocks(c.l, c.t, c.r, c.b);
        controls.append(label);
    }
    // A control inside another keeps window coordinates and moves with it.
    auto* group = new DesktopGroupBox(window, QStringLiteral("group"));
    group->SetBounds(300, 200, 150, 100);
    group->SetLocks(false, true, true, false);
    // Bounds are given in window coordinates, so (310, 220) inside the group at (300, 200) becomes
    // widget geometry (10, 20).
    auto* inner = new DesktopLabel(window, QStringLiteral("inner"), group);
    inner->SetBounds(310, 220, 50, 20);
    inner->SetLocks(false, true, true, false);
    EXPECT_EQ(inner->widget()->geometry(), QRect(10, 20, 50, 20));

    show();
    window->SetSize(700, 450);
    for (int i = 0; i < controls.size(); ++i) {
        EXPECT_EQ(placeOf(controls[i]), cases[i].wider) << cases[i].name;
        // These labels sit directly in the window, so their Qt geometry must equal their window
        // place too.
        EXPECT_EQ(controls[i]->widget()->geometry(),
                  QRect(cases[i].wider.left, cases[i].wider.top, cases[i].wider.width, cases[i].wider.height))
            << cases[i].name;
    }
    EXPECT_EQ(placeOf(early), (Place{600, 10, 50, 20}));
    // The group moves 100 right with its right lock, taking inner along; the group's width is
    // unchanged, so inner's position within it stays (10, 20).
    EXPECT_EQ(placeOf(inner), (Place{410, 220, 50, 20}));
    EXPECT_EQ(inner->widget()->geometry(), QRect(10, 20, 50, 20));

    // Going back to 600 x 400 must restore every design place, so the locks keep the original
    // distances rather than drifting with each resize.
    window->SetSize(600, 400);
    for (int i = 0; i < controls.size(); ++i)
        EXPECT_EQ(placeOf(controls[i]), cases[i].design) << cases[i].name;
}

TEST_F(UiTest, OpeningRunsOnceControlsFirstAndClosingCanBeRefused) {
    QStringList log;
    auto* button = new DesktopButton(window, QStringLiteral("button"));
    auto* label = new DesktopLabel(window, QStringLiteral("label"));
    button->Opening = [&] { log << "button"; };
    label->Opening = [&] { log << "label"; };
    window->Opening = [&] { log << "window"; };
    button->Closing = [&] { log << "button closing"; };
    bool refuse = true;
    window->Closing = [&] {
        log << "asked";
        return refuse;
    };
    EXPECT_TRUE(log.isEmpty());
    // Hiding and showing again must not rerun Opening: each runs once, the controls' before the
    // window's, in creation order.
    show();
    window->Hide();
    window->Show();
    EXPECT_EQ(log, (QStringList{"button", "label", "window"}));

    log.clear();
    // A close from the title bar asks Closing; returning true keeps the window open and visible,
    // and no control's Closing runs.
    window->widget()->close(); // the title bar's close box
    EXPECT_EQ(log, QStringList{"asked"});
    EXPECT_FALSE(window->isClosed());
    EXPECT_TRUE(window->Visible());

    refuse = false;
    log.clear();
    // When the window accepts, its Closing runs first, then each control's Closing.
    window->Close();
    EXPECT_EQ(log, (QStringList{"asked", "button closing"}));
    EXPECT_TRUE(window->isClosed());
    EXPECT_FALSE(window->Visible());
    // A closed window is deleted later, so the QPointer only becomes null after the deferred
    // deletes are sent.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

namespace {
// Counts its constructions in made, and its Opening writes into the field, so the test can see
// Opening ran at construction.
class ProbeWindow : public DesktopWindow {
public:
    ProbeWindow() {
        ++made;
        field = new DesktopTextField(this, QStringLiteral("field"));
        Opening = [this] { field->SetText(QStringLiteral("opened")); };
    }
    DesktopTextField* field;
    static inline int made = 0;
};
// The test below expects this to return the window held in instance while it is open and to make a
// new one once it has closed.
ProbeWindow* probeWindow() {
    static QPointer<ProbeWindow> instance;
    return implicitInstance(instance);
}
} // namespace

TEST(ImplicitInstance, AClosedWindowIsMadeAnewOnTheNextCall) {
    const int before = ProbeWindow::made;
    ProbeWindow* first = probeWindow();
    EXPECT_EQ(probeWindow(), first);
    EXPECT_EQ(ProbeWindow::made, before + 1);
    // Made hidden, with its Opening already run.
    EXPECT_FALSE(first->Visible());
    EXPECT_EQ(first->field->Text(), QStringLiteral("opened"));

    // Watches the first window so the test can see it deleted after its deferred delete.
    QPointer<ProbeWindow> old(first);
    first->Show();
    first->Close();
    // A new window is made even though the closed one is not deleted yet.
    ProbeWindow* second = probeWindow();
    EXPECT_NE(second, first);
    EXPECT_EQ(ProbeWindow::made, before + 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(probeWindow(), second);
    // Closes and deletes the second window so it does not outlive the test.
    second->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(UiTest, TabFollowsTabIndexWithinEachContainerAndSkipsNonStops) {
    QStringList log;
    // Makes a text field with a tab index and logs its focus changes; name is captured by value
    // because the lambdas run after this call returns.
    auto field = [&](const QString& name, int tabIndex, DesktopUIControl* parent = nullptr) {
        auto* f = new DesktopTextField(window, name, parent);
        f->SetTabIndex(tabIndex);
        f->FocusReceived = [&log, name] { log << name + " in"; };
        f->FocusLost = [&log, name] { log << name + " out"; };
        return f;
    };
    // Made out of order on purpose: tab order must follow tab indexes, not creation order. The
    // group, at index 1, brings its child b in at that point; skipped shares index 1 but is no tab
    // stop; the gap up to d's 7 does not matter.
    auto* c = field(QStringLiteral("c"), 2);
    auto* a = field(QStringLiteral("a"), 0);
    auto* skipped = field(QStringLiteral("skipped"), 1);
    skipped->SetAllowTabStop(false);
    auto* group = new DesktopGroupBox(window, QStringLiteral("group"));
    group->SetTabIndex(1);
    group->SetBounds(300, 100, 200, 100);
    field(QStringLiteral("b"), 0, group)->SetBounds(310, 130, 80, 22);
    field(QStringLiteral("d"), 7);
    // Stacks the window's own controls 30 apart so each is visible and can take focus; the group
    // and b were placed above.
    for (int i = 0; i < window->Controls().size(); ++i)
        if (window->Controls()[i] != group && window->Controls()[i]->Parent() == nullptr)
            window->Controls()[i]->SetBounds(10, 10 + 30 * i, 80, 22);
    show();

    QStringList order;
    for (DesktopUIControl* control : window->tabOrder())
        order << control->Name();
    EXPECT_EQ(order, (QStringList{"a", "b", "c", "d"}));

    a->SetFocus();
    EXPECT_TRUE(a->HasFocus());
    log.clear();
    QStringList visited;
    // Four Tabs from a pass through b, c and d and wrap back to a.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(focused(), Qt::Key_Tab);
        visited << window->Focus()->Name();
    }
    EXPECT_EQ(visited, (QStringList{"b", "c", "d", "a"}));
    // The control losing focus logs before the one receiving it.
    EXPECT_EQ(log.mid(0, 4), (QStringList{"a out", "b in", "b out", "c in"}));
    // A control that is no tab stop still takes the focus when asked.
    skipped->SetFocus();
    EXPECT_TRUE(skipped->HasFocus());
    EXPECT_FALSE(c->HasFocus());
}

// A window asked for again while minimised comes back, in front, with the keyboard; one that
// was maximised before comes back maximised.
TEST_F(UiTest, ShowBringsAMinimisedWindowBack) {
    show();
    QWidget* frame = window->widget();
    for (Qt::WindowStates before : {Qt::WindowStates(Qt::WindowNoState), Qt::WindowStates(Qt::WindowMaximized)}) {
        SCOPED_TRACE(int(before));
        // Adds minimised to the earlier state so Show must undo only the minimising.
        frame->setWindowState(before | Qt::WindowMinimized);
        ASSERT_TRUE(frame->isMinimized());
        window->Show();
        // Masks everything but the minimised and maximised flags: minimised must be gone and
        // maximised kept as before.
        EXPECT_EQ(frame->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), before);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame));
    }
}

// A window centred on a screen smaller than it shows with its title bar on the screen: one
// that can be resized is made to fit whole, one of a fixed size keeps at least its top on it.
TEST(WindowPlacement, AWindowTallerThanTheScreenShowsItsTitleBarAndFitsWhenResizable) {
    // The available geometry leaves out the desktop's panels; the window is made 100 taller than
    // it.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (bool resizable : {true, false}) {
        SCOPED_TRACE(resizable ? "resizable" : "fixed size");
        DesktopWindow window;
        window.SetSize(area.width() / 2, area.height() + 100);
        window.SetResizeable(resizable);
        window.SetLocation(DesktopWindow::Locations::MainScreen);
        window.Show();
        QCoreApplication::processEvents();
        const QRect frame = window.widget()->frameGeometry();
        EXPECT_GE(frame.top(), area.top());
        EXPECT_GE(frame.left(), area.left());
        // A resizable window is shrunk to fit inside the area; a fixed one keeps its height, so
        // only its top and left are checked.
        if (resizable)
            EXPECT_TRUE(area.contains(frame)) << frame.top() << " " << frame.height();
        else
            EXPECT_EQ(window.widget()->height(), area.height() + 100);
    }
}

TEST_F(UiTest, ReturnPressesTheDefaultButtonAndEscapeTheCancelButton) {
    auto* field = new DesktopTextField(window, QStringLiteral("field"));
    auto* ok = new DesktopButton(window, QStringLiteral("ok"));
    auto* cancel = new DesktopButton(window, QStringLiteral("cancel"));
    ok->SetDefault(true);
    cancel->SetCancel(true);
    ok->SetBounds(10, 50, 80, 22);
    cancel->SetBounds(100, 50, 80, 22);
    QStringList pressed;
    ok->Pressed = [&] { pressed << "ok"; };
    cancel->Pressed = [&] { pressed << "cancel"; };
    show();
    field->SetFocus();
    QTest::keyClick(field->widget(), Qt::Key_Return);
    QTest::keyClick(field->widget(), Qt::Key_Escape);
    ok->SetEnabled(false);
    // Enter on the keypad goes to the default button too, but that button is now disabled, so no
    // third press is logged.
    QTest::keyClick(field->widget(), Qt::Key_Enter);
    EXPECT_EQ(pressed, (QStringList{"ok", "cancel"}));
}

TEST_F(UiTest, ErrorsEscapingHandlersReachTheApplicationAndTheProgramGoesOn) {
    DesktopApplication app;
    auto* button = new DesktopButton(window, QStringLiteral("button"));
    int presses = 0;
    button->Pressed = [&] {
        ++presses;
        throw RuntimeException(QStringLiteral("boom"));
    };
    show();
    // With no UnhandledException handler, the error goes to a message box that the scripted
    // responder records.
    QTest::mouseClick(button->widget(), Qt::LeftButton);
    EXPECT_EQ(responder.messageBoxTexts(), QStringList{"Unhandled error: RuntimeException: boom"});

    QStringList described;
    // A handler returning true takes the error instead: it gets the description without the
    // "Unhandled error: " prefix and no second message box appears.
    app.UnhandledException = [&](const QString& description) {
        described << description;
        return true;
    };
    QTest::mouseClick(button->widget(), Qt::LeftButton);
    // Two presses prove the button still works after the first throw.
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(described, QStringList{"RuntimeException: boom"});
    EXPECT_EQ(responder.messageBoxTexts().size(), 1);
}

TEST(DesktopApplication, RunOpensThenShowsTheDefaultWindowAndQuitEndsTheLoop) {
    DesktopApplication app;
    app.MajorVersion = 1;
    app.MinorVersion = 8;
    // The version is major.minor with a third part that is not set here, so it shows 0.
    EXPECT_EQ(app.Version(), QStringLiteral("1.8.0"));
    EXPECT_EQ(DesktopApplication::instance(), &app);

    QStringList log;
    QPointer<DesktopWindow> window = new DesktopWindow();
    window->Opening = [&] {
        log << "window opening";
        // Quitting is queued for once the event loop runs, so Run starts its loop before it ends;
        // quitting closes the window, so Closing is logged last, and Run returns 0.
        Timer::CallLater(0, [&] { app.Quit(); });
    };
    window->Closing = [&] {
        log << "window closing";
        return false;
    };
    app.Opening = [&] { log << "app opening"; };
    app.DefaultWindow = [&] {
        log << "default window";
        return window.data();
    };
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(log, (QStringList{"app opening", "default window", "window opening", "window closing"}));
    EXPECT_TRUE(app.isQuitting());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST(DesktopApplication, TheCLibrarysNumbersKeepTheirPointInEveryLanguage) {
    // The QApplication leaves the C library in the person's language; once the application
    // object is made, the libraries below the program write and read numbers with a point,
    // while the person's characters (UTF-8) stay as they were.
    for (const QString& language : testsupport::testLocales()) {
        SCOPED_TRACE(language.toStdString());
        // Sets the process locale to this language for the scope; languages the system lacks are
        // skipped.
        testsupport::ScopedLocale locale(language);
        if (!locale.ok())
            continue;
        // Making the application object must put the C library's numbers back to a decimal point.
        DesktopApplication app;
        char text[16];
        // sizeof text is 16, enough for "98.50" and its terminator.
        std::snprintf(text, sizeof text, "%.2f", 98.5);
        EXPECT_STREQ(text, "98.50");
        EXPECT_EQ(std::strtod("98.5", nullptr), 98.5);
        EXPECT_STREQ(nl_langinfo(CODESET), "UTF-8");
    }
}

TEST(DesktopApplication, QuitMenuItemClosesTheWindowsUnlessOneRefuses) {
    DesktopApplication app;
    auto* bar = new DesktopMenuBar();
    auto* file = new DesktopMenuItem(QStringLiteral("&File"));
    file->Name = QStringLiteral("FileMenu");
    bar->AddMenu(file);
    // The menu is named "FileMenu", but this looks it up as "filemenu", so the lookup must match
    // regardless of case.
    bar->Child(QStringLiteral("filemenu"))->AddMenu(new DesktopQuitMenuItem(QStringLiteral("E&xit")));
    bar->AddMenu(new DesktopMenuItem(QStringLiteral("&Help")));
    app.SetMenuBar(bar);

    // A window made later shows the application's menu bar.
    QPointer<DesktopWindow> window = new DesktopWindow();
    window->Show();
    auto* qtBar = window->widget()->findChild<QMenuBar*>();
    ASSERT_NE(qtBar, nullptr);
    // Help has no items but must still show as a menu with an empty submenu.
    ASSERT_EQ(qtBar->actions().size(), 2);
    EXPECT_EQ(qtBar->actions()[0]->text(), QStringLiteral("&File"));
    ASSERT_NE(qtBar->actions()[1]->menu(), nullptr);
    EXPECT_TRUE(qtBar->actions()[1]->menu()->actions().isEmpty());
    QAction* exitAction = qtBar->actions()[0]->menu()->actions().value(0);
    ASSERT_NE(exitAction, nullptr);
    EXPECT_EQ(exitAction->text(), QStringLiteral("E&xit"));

    bool refuse = true;
    window->Closing = [&] { return refuse; };
    // The window refuses, so the application does not quit and the window stays open.
    exitAction->trigger();
    EXPECT_FALSE(app.isQuitting());
    EXPECT_FALSE(window->isClosed());
    refuse = false;
    exitAction->trigger();
    EXPECT_TRUE(app.isQuitting());
    EXPECT_TRUE(window->isClosed());
    // Detaches the bar from the application before deleting it.
    app.SetMenuBar(nullptr);
    delete bar;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(UiTest, EditMenuItemsActOnTheFocusedTextField) {
    auto* edit = new DesktopMenuItem(QStringLiteral("&Edit"));
    auto item = [&](const char* name, const char* text, const char* shortcut) {
        auto* i = new DesktopMenuItem(QString::fromLatin1(text), QString::fromLatin1(shortcut));
        i->Name = QString::fromLatin1(name);
        edit->AddMenu(i);
        return i;
    };
    // Items with these names act on the focused text field with no handler of their own.
    DesktopMenuItem* selectAll = item("EditSelectAll", "Select &All", "Ctrl+A");
    DesktopMenuItem* cut = item("EditCut", "Cu&t", "Ctrl+X");
    DesktopMenuItem* paste = item("EditPaste", "&Paste", "Ctrl+V");
    DesktopMenuItem* separator = item("EditSeparator1", "-", "");
    EXPECT_TRUE(separator->action()->isSeparator());
    // A separator is a line only: the style draws a separator action's text, so it carries none.
    EXPECT_EQ(separator->Text(), QStringLiteral("-"));
    // The separator keeps "-" as its Text, but its action has no text.
    EXPECT_TRUE(separator->action()->text().isEmpty());
    EXPECT_EQ(cut->action()->shortcut(), QKeySequence(QStringLiteral("Ctrl+X")));

    auto* field = new DesktopTextField(window, QStringLiteral("field"));
    field->SetText(QStringLiteral("hello"));
    show();
    field->SetFocus();
    selectAll->action()->trigger();
    EXPECT_EQ(field->SelectedText(), QStringLiteral("hello"));
    cut->action()->trigger();
    EXPECT_TRUE(field->Text().isEmpty());
    paste->action()->trigger();
    EXPECT_EQ(field->Text(), QStringLiteral("hello"));
    // A handler of its own takes the item over.
    int own = 0;
    cut->MenuItemSelected = [&] {
        ++own;
        return true;
    };
    // Select All still acts on the field, while Cut now runs only its own handler, so the text
    // stays "hello" and own counts 1.
    selectAll->Activate();
    cut->Activate();
    EXPECT_EQ(own, 1);
    EXPECT_EQ(field->Text(), QStringLiteral("hello"));
    // The Edit menu was never put on a window, so it is deleted here.
    delete edit;
}

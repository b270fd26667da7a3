/*
 * Tests that a segmented navigation button moves a bound window through its query rows and enables
 * each segment by the current row. NavigationWindow builds a window with a Meal text field and a
 * button. Its four flags choose which moves are present, and it adds one segment per count. open()
 * then opens the window, binds it to the store and hands the connection every row in ID order. The
 * tests click segments at their centres and check the field text, each segment's enabled state and
 * the Pressed counter.
 */
#include "binding/controls/KitTestFixture.h"

#include "binding/commands/NavigationButton.h"
#include "binding/controls/TextField.h"
#include "platform/ui/Segment.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace BindKit;

namespace {

// IDs are assigned in insert order, so ordering by ID gives One, Two, Three.
const QStringList kReadings = {
    "CREATE TABLE Readings (ID INTEGER PRIMARY KEY, Meal TEXT)",
    "INSERT INTO Readings (Meal) VALUES ('One'), ('Two'), ('Three')",
};

struct NavigationWindow {
    // The flags are in the order first, previous, next, last, and each segment gets 60 pixels, so
    // four segments make the button 240 wide.
    NavigationWindow(std::array<bool, 4> flags, int segments) {
        window = std::make_unique<kittest::KitWindow>(QStringLiteral("Readings"));
        meal = new TextField(window.get(), QStringLiteral("Meal"));
        button = new NavigationButton(window.get(), QStringLiteral("btnMove"));
        button->FirstRow = flags[0];
        button->PreviousRow = flags[1];
        button->NextRow = flags[2];
        button->LastRow = flags[3];
        for (int i = 0; i < segments; ++i)
            button->AddSegment(new platform::Segment(QStringLiteral("S%1").arg(i)));
        button->SetBounds(10, 10, 60 * segments, 24);
        // The counter goes up on every press, even one that moves nothing, as the second test
        // relies on.
        button->Pressed = [this] { ++pressed; };
    }
    void open(kittest::Store& store) {
        window->open();
        window->bind(store.db);
        // The rows are handed over only after bind, and the field already shows the first row when
        // this returns.
        window->connection->SetQueryRows(store.db->SelectSQL("SELECT * FROM Readings ORDER BY ID"));
    }
    void click(int segment) {
        // The click lands at the centre of the segment's rectangle, so it goes through the widget
        // the way a user's would.
        QTest::mouseClick(button->widget(), Qt::LeftButton, {}, button->segmentRect(segment).center());
    }
    QList<bool> enabled() const {
        QList<bool> states;
        for (int i = 0; i < button->SegmentCount(); ++i)
            states << button->SegmentAt(i)->Enabled();
        return states;
    }
    std::unique_ptr<kittest::KitWindow> window;
    TextField* meal;
    NavigationButton* button;
    int pressed = 0;
};

} // namespace

TEST(NavigationButton, MovesThroughTheHandedRows) {
    kittest::Store store(kReadings);
    NavigationWindow w({true, true, true, true}, 4);
    w.window->ensureOpened();
    EXPECT_EQ(w.enabled(), (QList<bool>{true, true, true, true})); // opening leaves the design's states
    EXPECT_EQ(w.button->SelectionStyle(), platform::DesktopSegmentedButton::SelectionStyles::None);
    w.open(store);
    EXPECT_EQ(w.meal->Text(), "One");
    // On the first row, First and Previous have nowhere to go.
    EXPECT_EQ(w.enabled(), (QList<bool>{false, false, true, true}));
    w.click(2); // Next
    EXPECT_EQ(w.meal->Text(), "Two");
    EXPECT_EQ(w.enabled(), (QList<bool>{true, true, true, true}));
    w.click(3); // Last
    EXPECT_EQ(w.meal->Text(), "Three");
    // On the last row, Next and Last are disabled.
    EXPECT_EQ(w.enabled(), (QList<bool>{true, true, false, false}));
    w.click(1); // Previous
    EXPECT_EQ(w.meal->Text(), "Two");
    w.click(0); // First
    EXPECT_EQ(w.meal->Text(), "One");
    EXPECT_EQ(w.pressed, 4);
}

TEST(NavigationButton, SegmentsFollowThePresentMoves) {
    kittest::Store store(kReadings);
    // With First and Previous absent, segment 0 is Next, segment 1 is Last and segment 2 has no
    // move.
    NavigationWindow w({false, false, true, true}, 3); // Next, Last and one segment too many
    w.open(store);
    w.click(0); // Next
    EXPECT_EQ(w.meal->Text(), "Two");
    w.click(1); // Last
    EXPECT_EQ(w.meal->Text(), "Three");
    EXPECT_EQ(w.enabled().mid(0, 2), (QList<bool>{false, false}));
    w.click(2); // no move
    EXPECT_EQ(w.meal->Text(), "Three");
    // All three clicks count, including the one with no move.
    EXPECT_EQ(w.pressed, 3);

    NavigationWindow none({false, false, false, false}, 1);
    none.window->open();
    none.button->PressSegment(0); // nothing to move through, not even a connection
    EXPECT_EQ(none.pressed, 1);
}

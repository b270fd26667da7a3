/*
 * Tests a NavigationButton walking a TableConnection's row set. The text field shows the current
 * row and each segment's enabled state follows the position. A database error during a move is
 * reported and leaves the position unchanged, and moves without rows do nothing. A move during a
 * changed edit first asks the unsaved-changes question. NavigationForm builds its window by hand,
 * and its press sends a simulated click to a segment.
 */
#include "ConnectionTestForm.h"

#include "binding/commands/NavigationButton.h"
#include "platform/ui/Segment.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace conntest;

namespace {

// A window with a text field and a navigation button showing all four moves, walking a row set.
struct NavigationForm {
    // Members are constructed in declaration order, so the responder and its scope exist before
    // the window and its controls, and are destroyed after them.
    explicit NavigationForm(const TestStore& store) {
        connection = new BindKit::TableConnection(&window);
        connection->Table = QStringLiteral("Readings");
        connection->Connection = store.open();
        field = new BindKit::TextField(&window, QStringLiteral("txtMedication"));
        field->Column = QStringLiteral("Medication");
        field->SetBounds(10, 10, 200, 24);
        navigation = new BindKit::NavigationButton(&window, QStringLiteral("Navigation"));
        navigation->FirstRow = navigation->PreviousRow = navigation->NextRow = navigation->LastRow = true;
        for (const char* caption : {"First", "Previous", "Next", "Last"})
            navigation->AddSegment(new platform::Segment(QString::fromLatin1(caption)));
        navigation->SetBounds(10, 50, 320, 28);
        window.Show();
        connection->BindAllControls(&window);
    }
    void press(int segment) {
        QTest::mouseClick(navigation->widget(), Qt::LeftButton, {}, navigation->segmentRect(segment).center());
    }
    // Gives one digit per segment in the order First, Previous, Next, Last; for example "0011" is
    // expected on the first row.
    QString states() const {
        QString text;
        for (int i = 0; i < 4; ++i)
            text += navigation->SegmentAt(i)->Enabled() ? QLatin1Char('1') : QLatin1Char('0');
        return text;
    }

    platform::ScriptedDialogResponder responder;
    platform::ScopedResponder scope{responder};
    platform::DesktopWindow window;
    BindKit::TableConnection* connection = nullptr;
    BindKit::TextField* field = nullptr;
    BindKit::NavigationButton* navigation = nullptr;
};

// These values are the segment positions in the order the constructor adds them.
enum Segments { First = 0, Previous = 1, Next = 2, Last = 3 };

} // namespace

TEST(Navigation, MovesOverFiveRowsWithTheMovesFollowingThePosition) {
    TestStore store(5);
    NavigationForm form(store);
    // The row set goes straight to the connection, with no list in between, and its first row is
    // loaded.
    form.connection->SetQueryRows(
        form.connection->Connection->SelectSQL(QStringLiteral("SELECT * FROM Readings ORDER BY ID")));
    EXPECT_EQ(form.field->Text(), QStringLiteral("Med 1"));
    EXPECT_TRUE(form.field->ReadOnly());

    struct Step {
        int segment;
        const char* shown;
        const char* states; // First, Previous, Next, Last enabled
    };
    // On row 1 First and Previous are off ("0011"), in the middle all are on, and after Last on
    // row 5 Next and Last are off ("1100").
    const Step steps[] = {
        {First, "Med 1", "0011"},    {Next, "Med 2", "1111"}, {Next, "Med 3", "1111"},
        {Previous, "Med 2", "1111"}, {Last, "Med 5", "1100"},
    };
    for (const Step& step : steps) {
        form.press(step.segment);
        EXPECT_EQ(form.field->Text(), QString::fromLatin1(step.shown)) << step.segment;
        EXPECT_EQ(form.states(), QString::fromLatin1(step.states)) << step.segment;
    }
    EXPECT_TRUE(form.responder.shown.isEmpty());
}

TEST(Navigation, DatabaseErrorWhileMovingIsShownAndThePositionStays) {
    TestStore store(3);
    NavigationForm form(store);
    form.connection->SetQueryRows(
        form.connection->Connection->SelectSQL(QStringLiteral("SELECT * FROM Readings ORDER BY ID")));
    // Renaming through another connection makes the next read of the table fail.
    store.open()->ExecuteSQL(QStringLiteral("ALTER TABLE Readings RENAME TO Gone"));

    form.press(Next);
    ASSERT_EQ(form.responder.messageBoxTexts().size(), 1);
    EXPECT_EQ(form.field->Text(), QStringLiteral("Med 1"));
    // After the error the field and the segment states still match row 1.
    EXPECT_EQ(form.states(), QStringLiteral("0011"));
}

TEST(Navigation, MovesWithoutRowsDoNothing) {
    TestStore store(0);
    NavigationForm form(store);
    // Moves are tried both before any row set exists and with an empty one; neither may load a row
    // or show a dialog.
    form.connection->MoveToNextRow();
    form.connection->SetQueryRows(form.connection->Connection->SelectSQL(QStringLiteral("SELECT * FROM Readings")));
    form.connection->MoveToLastRow();
    EXPECT_EQ(form.states(), QStringLiteral("0000"));
    EXPECT_EQ(form.connection->CurrentRow(), nullptr);
    EXPECT_TRUE(form.responder.shown.isEmpty());
}

TEST(Navigation, MoveDuringAnEditWithAChangeAsksFirst) {
    TestStore store(3);
    NavigationForm form(store);
    form.connection->SetQueryRows(
        form.connection->Connection->SelectSQL(QStringLiteral("SELECT * FROM Readings ORDER BY ID")));
    form.connection->EditRow();
    form.field->SetText(QStringLiteral("Changed"));

    // Cancel keeps the edit and the typed text, and the position stays on row 1.
    form.responder.dialogAnswers.push_back(platform::MessageDialogButton::Cancel);
    form.press(Next);
    EXPECT_EQ(form.responder.shown.size(), 1);
    EXPECT_EQ(form.field->Text(), QStringLiteral("Changed"));
    EXPECT_TRUE(form.connection->EditingRow());
    EXPECT_EQ(form.states(), QStringLiteral("0011"));

    form.responder.dialogAnswers.push_back(platform::MessageDialogButton::Action);
    form.press(Next);
    // The count of 2 covers both questions, because the responder was not cleared between them.
    EXPECT_EQ(form.responder.shown.size(), 2);
    EXPECT_EQ(form.field->Text(), QStringLiteral("Med 2"));
    EXPECT_FALSE(form.connection->EditingRow());
    EXPECT_FALSE(form.connection->TransactionActive());
    EXPECT_EQ(store.contents(), QStringList({"101/Med 1", "102/Med 2", "103/Med 3"}));
}

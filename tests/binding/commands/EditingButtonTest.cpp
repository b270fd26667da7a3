/*
 * Tests EditingButton, a segmented button whose segments take the row commands Delete, New, Undo
 * and Edit that its flags switch on, in that order, and run them through the window's table
 * connection. ButtonWindow builds a window with a Meal field, a list of the Readings rows and such
 * a button, and counts each Pressed. Each test opens it on a Store made from kReadings, clicks
 * segments with real mouse clicks and checks the rows in the database, the segment captions and
 * enabled states, and the dialogs and beeps the ScriptedDialogResponder records.
 */
#include "binding/controls/KitTestFixture.h"

#include "binding/commands/EditingButton.h"
#include "binding/commands/QueryRowsListBox.h"
#include "binding/controls/TextField.h"
#include "platform/core/EventDispatch.h"
#include "platform/core/System.h"
#include "platform/database/DatabaseException.h"
#include "platform/ui/ScriptedDialogResponder.h"
#include "platform/ui/Segment.h"

#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace BindKit;

namespace {

// Two rows, Before with ID 1 and After with ID 2, so the delete and edit tests can tell from the
// remaining Meal which row a command touched.
const QStringList kReadings = {
    "CREATE TABLE Readings (ID INTEGER PRIMARY KEY, Meal TEXT)",
    "INSERT INTO Readings (Meal) VALUES ('Before'), ('After')",
};

// Segments beyond the switched-on commands carry no command but still raise Pressed.
struct ButtonWindow {
    // flags: Delete, New, Undo, Edit; segments: how many the design holds.
    ButtonWindow(std::array<bool, 4> flags, int segments) {
        window = new kittest::KitWindow(QStringLiteral("Readings"));
        meal = new TextField(window, QStringLiteral("Meal"));
        list = new QueryRowsListBox(window, QStringLiteral("lstReadings"));
        list->Columns = QStringLiteral("Meal");
        list->SetBounds(10, 100, 200, 100);
        button = new EditingButton(window, QStringLiteral("btnEditing"));
        button->DeleteRow = flags[0];
        button->NewRow = flags[1];
        button->UndoRowChanges = flags[2];
        button->EditRow = flags[3];
        for (int i = 0; i < segments; ++i)
            button->AddSegment(new platform::Segment(QStringLiteral("S%1").arg(i)));
        button->SetBounds(10, 10, 60 * segments, 24);
        button->Pressed = [this] { ++pressed; };
    }
    // The QPointer goes null if the window is deleted before this runs, and deleting null does
    // nothing.
    ~ButtonWindow() { delete window.data(); }
    // Binding comes after open and before the list gets its rows.
    void open(const std::shared_ptr<platform::Database>& db) {
        window->open();
        window->bind(db);
        list->SetQueryRows(db->SelectSQL("SELECT * FROM Readings ORDER BY ID"));
    }
    // A real click on a segment.
    void click(int segment) {
        QTest::mouseClick(button->widget(), Qt::LeftButton, {}, button->segmentRect(segment).center());
    }
    QStringList captions() const {
        QStringList result;
        for (int i = 0; i < button->SegmentCount(); ++i)
            result << button->SegmentAt(i)->Caption();
        return result;
    }
    QPointer<kittest::KitWindow> window;
    TextField* meal;
    QueryRowsListBox* list;
    EditingButton* button;
    int pressed = 0;
};

} // namespace

TEST(EditingButton, SegmentsMapToThePresentCommandsByPosition) {
    platform::ScriptedDialogResponder responder;
    platform::ScopedResponder scoped(responder);
    kittest::Store store(kReadings);

    // Only New and Edit are on, so New is index 0, Edit is index 1 and segment 2 is extra.
    // ButtonIndex ignores case and gives -1 for a command that is off.
    ButtonWindow w({false, true, false, true}, 3); // New, Edit and one segment too many
    EXPECT_EQ(w.button->ButtonIndex("edit"), 1);
    EXPECT_EQ(w.button->ButtonIndex("NEW"), 0);
    EXPECT_EQ(w.button->ButtonIndex("Delete"), -1);
    w.open(store.db);

    w.click(0); // New
    EXPECT_TRUE(w.window->connection->IsEnteringNewRow());
    // While a new row is being entered, the Edit segment reads Done.
    EXPECT_EQ(w.captions(), (QStringList{"S0", "Done", "S2"}));
    w.meal->SetText(QStringLiteral("Snack"));
    w.click(1); // Done saves
    EXPECT_FALSE(w.window->connection->IsEnteringNewRow());
    EXPECT_EQ(w.captions(), (QStringList{"S0", "Edit", "S2"}));
    EXPECT_EQ(
        store.db->SelectSQL("SELECT COUNT(*) AS n FROM Readings WHERE Meal = 'Snack'")->Column("n").IntegerValue(), 1);
    w.click(2); // no command of its own
    // Three clicks make three Presseds, including the click on the segment with no command.
    EXPECT_EQ(w.pressed, 3);

    ButtonWindow none({false, false, false, false}, 2);
    none.open(store.db);
    none.click(0);
    none.click(1);
    EXPECT_EQ(none.pressed, 2);
    EXPECT_EQ(none.button->ButtonIndex("Edit"), -1);
    // With every flag off, clicks still raise Pressed but start no edit.
    EXPECT_FALSE(none.window->connection->EditingRow());
}

TEST(EditingButton, OpeningAndCaptions) {
    kittest::Store store(kReadings);
    ButtonWindow all({true, true, true, true}, 4);
    bool undoOffForWindow = false;
    // Opening runs during ensureOpened, before any database is bound, and Undo (segment 2) is
    // already disabled by then.
    all.button->Opening = [&] { undoOffForWindow = !all.button->SegmentAt(2)->Enabled(); };
    all.window->ensureOpened();
    EXPECT_TRUE(undoOffForWindow);
    EXPECT_EQ(all.button->SelectionStyle(), platform::DesktopSegmentedButton::SelectionStyles::None);
    EXPECT_TRUE(all.button->SegmentAt(0)->Enabled());
    all.button->SetEditButtonCaption(QStringLiteral("Done"));
    // With all four flags on, Edit is segment 3, the only caption SetEditButtonCaption changes.
    EXPECT_EQ(all.captions(), (QStringList{"S0", "S1", "S2", "Done"}));

    // Without an Edit segment nothing changes, also when the connection drives the button.
    ButtonWindow noEdit({true, true, true, false}, 3);
    noEdit.open(store.db);
    EXPECT_TRUE(noEdit.button->SegmentAt(0)->Enabled());
    // With Edit off, there is no segment whose caption could change.
    noEdit.button->SetEditButtonCaption(QStringLiteral("Done"));
    noEdit.click(1); // New
    EXPECT_TRUE(noEdit.window->connection->IsEnteringNewRow());
    EXPECT_EQ(noEdit.captions(), (QStringList{"S0", "S1", "S2"}));
    // Segment 2 is Undo here, and it drops the new row.
    noEdit.click(2); // Undo
    EXPECT_FALSE(noEdit.window->connection->IsEnteringNewRow());
}

TEST(EditingButton, DatabaseErrorsOfACommandAreReported) {
    platform::ScriptedDialogResponder responder;
    platform::ScopedResponder scoped(responder);
    kittest::Store store(kReadings);
    ButtonWindow w({true, true, true, true}, 4);
    w.open(store.db);
    // The connection's state event runs inside its commands: a failing handler there is a
    // failure of the command.
    enum { None, Database, Other } failure = Database;
    // This handler runs inside each command, so what it throws counts as that command's failure.
    w.window->connection->ControlsStateChanged = [&](bool) {
        if (failure == Database)
            throw platform::DatabaseException(QStringLiteral("disk I/O error"));
        if (failure == Other)
            throw platform::RuntimeException(QStringLiteral("something else"));
    };

    int beeps = platform::beepCount();
    w.click(1); // New
    // With no Error handler, the command shows a built-in message, beeps once, and still raises
    // Pressed.
    EXPECT_EQ(responder.messageBoxTexts(), QStringList{"An error occurred while attempting create a row."});
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_EQ(w.pressed, 1);
    failure = None;
    // Clearing the selection and choosing row 0 again makes the connection update its state, which
    // enables Edit.
    w.list->SetSelectedRowIndex(-1);
    w.list->SetSelectedRowIndex(0);
    ASSERT_TRUE(w.button->SegmentAt(3)->Enabled());

    QStringList commands;
    QString answer;
    // Error gets the command name and returns the text to show. An empty answer shows nothing and
    // makes no beep.
    w.button->Error = [&](const QString& command) {
        commands << command;
        return answer;
    };
    failure = Database;
    responder.clear();
    beeps = platform::beepCount();
    w.click(3); // Edit
    EXPECT_EQ(commands, QStringList{"Edit"});
    EXPECT_TRUE(responder.messageBoxTexts().isEmpty());
    EXPECT_EQ(platform::beepCount(), beeps);
    EXPECT_EQ(w.pressed, 2);

    answer = QStringLiteral("Saving failed");
    w.click(3); // Done
    // The second click is reported as Edit as well, even though the segment reads Done.
    EXPECT_EQ(commands, (QStringList{"Edit", "Edit"}));
    EXPECT_EQ(responder.messageBoxTexts(), QStringList{"Saving failed"});
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_EQ(w.pressed, 3);

    // Another kind of error leaves the press: the window hears no Pressed.
    QStringList unhandled;
    platform::setUnhandledErrorHandler([&](const QString& text) { unhandled << text; });
    // A RuntimeException that is not a database error goes to the unhandled-error handler, and
    // Pressed does not fire.
    failure = Other;
    ASSERT_TRUE(w.button->SegmentAt(1)->Enabled());
    w.click(1); // New
    platform::setUnhandledErrorHandler(nullptr);
    EXPECT_EQ(unhandled.size(), 1);
    EXPECT_EQ(w.pressed, 3);
}

TEST(EditingButton, DeleteKeepsTheWindowAndClosingUndoesAnEdit) {
    platform::ScriptedDialogResponder responder;
    platform::ScopedResponder scoped(responder);
    kittest::Store store(kReadings);
    ButtonWindow w({true, true, true, true}, 4);
    w.open(store.db);

    // Delete asks first. Cancel keeps both rows, and the second click's Action deletes the
    // selected row.
    responder.dialogAnswers = {platform::MessageDialogButton::Cancel, platform::MessageDialogButton::Action};
    w.click(0);
    EXPECT_EQ(store.db->SelectSQL("SELECT COUNT(*) AS n FROM Readings")->Column("n").IntegerValue(), 2);
    w.click(0);
    EXPECT_EQ(store.db->SelectSQL("SELECT COUNT(*) AS n FROM Readings")->Column("n").IntegerValue(), 1);
    EXPECT_FALSE(w.window->isClosed());
    EXPECT_EQ(w.pressed, 2);

    w.list->SetSelectedRowIndex(0);
    w.click(3); // Edit
    w.meal->SetText(QStringLiteral("Changed"));
    ASSERT_TRUE(w.window->connection->TransactionActive());
    w.window->Close();
    EXPECT_FALSE(w.window->connection->TransactionActive());
    // The remaining row is After, so Delete removed Before. Closing while editing rolled back the
    // change to Changed.
    EXPECT_EQ(store.db->SelectSQL("SELECT Meal FROM Readings")->Column("Meal").StringValue(), "After");
}

TEST(EditingButton, BindsOnceToTheFirstConnectionOfItsTable) {
    kittest::KitWindow window(QStringLiteral("Other"));
    auto* second = new TableConnection(&window);
    second->Table = QStringLiteral("Readings");
    auto* third = new TableConnection(&window);
    third->Table = QStringLiteral("Readings");
    auto* anyTable = new EditingButton(&window, QStringLiteral("btnAny"));
    auto* named = new EditingButton(&window, QStringLiteral("btnNamed"));
    named->Table = QStringLiteral("Readings");
    // With no Table set, the button binds to the first connection given.
    anyTable->Bind({window.connection, second, third});
    named->Bind({window.connection, second, third});
    EXPECT_EQ(anyTable->Connector, window.connection);
    // A button with a Table binds to the first connection whose Table matches. The window's own
    // connection does not match, so it gets the second.
    EXPECT_EQ(named->Connector, second);
    EXPECT_EQ(second->BoundEditingButton(), named);
    // Once bound, Bind changes nothing, and the third connection gets no button.
    named->Bind({third});
    EXPECT_EQ(named->Connector, second);
    EXPECT_EQ(third->BoundEditingButton(), nullptr);
}

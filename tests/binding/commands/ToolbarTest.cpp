/*
 * Tests a toolbar that adds its Delete, New, Undo and Edit items later, from the event loop,
 * inside a window that also holds a text field and a list. Icons installs a picture source that
 * the items take their pictures from. ToolbarWindow builds the window, records each pressed
 * caption and offers lookups by item type. Each test waits for itemsAdded before touching items,
 * then clicks them and checks captions, icons, enabled states and database row counts. Tests that
 * reach the database install a scripted dialog responder first, so confirmations and error texts
 * are answered and collected rather than shown.
 */
#include "binding/controls/KitTestFixture.h"

#include "binding/commands/BackToolbarButton.h"
#include "binding/commands/DeleteToolbarButton.h"
#include "binding/commands/EditToolbarButton.h"
#include "binding/commands/KitPictures.h"
#include "binding/commands/NewToolbarButton.h"
#include "binding/commands/QueryRowsListBox.h"
#include "binding/commands/Toolbar.h"
#include "binding/commands/UndoToolbarButton.h"
#include "binding/controls/TextField.h"
#include "platform/database/DatabaseException.h"
#include "platform/ui/ScriptedDialogResponder.h"

#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

using namespace BindKit;

namespace {

// Schema and two seed rows; the row counts checked below start from 2.
const QStringList kReadings = {
    "CREATE TABLE Readings (ID INTEGER PRIMARY KEY, Meal TEXT)",
    "INSERT INTO Readings (Meal) VALUES ('Before'), ('After')",
};

// Stands in for the program's pictures: one distinct picture per name.
class Icons {
public:
    Icons() {
        // The tests compare each item's icon with the picture stored here under the matching name.
        for (const char* name : {"backicon", "minusicon", "editicon", "plusicon", "undoicon", "doneicon"})
            m_pictures.insert(QString::fromLatin1(name), platform::Picture(16, 16));
        // The lambda captures its own copy of the hash, so the installed source never reads this
        // object's member.
        auto pictures = m_pictures;
        setKitPictureSource([pictures](const QString& name) { return pictures.value(name); });
    }
    // Resets the global picture source to null so later tests do not use pictures from a destroyed
    // fixture.
    ~Icons() { setKitPictureSource(nullptr); }
    // An unknown name yields a default-constructed Picture through QHash::value.
    platform::Picture operator[](const char* name) const { return m_pictures.value(QString::fromLatin1(name)); }

private:
    QHash<QString, platform::Picture> m_pictures;
};

struct ToolbarWindow {
    // The all flag switches all four standard buttons on or off at once; false gives a toolbar
    // with no items to add.
    explicit ToolbarWindow(bool all = true) {
        window = new kittest::KitWindow(QStringLiteral("Readings"));
        meal = new TextField(window, QStringLiteral("Meal"));
        list = new QueryRowsListBox(window, QStringLiteral("lstReadings"));
        list->Columns = QStringLiteral("Meal");
        list->SetBounds(10, 100, 200, 100);
        toolbar = new Toolbar(window, QStringLiteral("tbEditing"));
        toolbar->SetBounds(0, 0, 400, 40);
        toolbar->DeleteButton = toolbar->NewButton = toolbar->UndoButton = toolbar->EditButton = all;
        // Keeps the caption an item has at the moment it is pressed, so one Edit button can show
        // up as Edit and later as Done.
        toolbar->Pressed = [this](platform::DesktopToolbarItem* item) { pressed << item->Caption(); };
    }
    // Child controls go with the window; if the window is already gone, QPointer yields null and
    // deleting null does nothing.
    ~ToolbarWindow() { delete window.data(); }
    bool waitForItems() {
        // Items arrive from the event loop, so this spins it until itemsAdded is true or
        // qWaitFor's default timeout ends.
        return QTest::qWaitFor([this] { return toolbar->itemsAdded(); });
    }
    template <class T> T* item() const {
        // Keeps the last matching item in toolbar order, or null when none matches; callers that
        // dereference the result rely on the item existing.
        T* found = nullptr;
        for (int i = 0; i < toolbar->Count(); ++i)
            if (auto* candidate = dynamic_cast<T*>(toolbar->ButtonAt(i)))
                found = candidate;
        return found;
    }
    // Simulates a left click on the widget the toolbar shows for this item.
    void click(platform::DesktopToolbarItem* item) { QTest::mouseClick(toolbar->itemWidget(item), Qt::LeftButton); }
    QStringList captions() const {
        QStringList result;
        for (int i = 0; i < toolbar->Count(); ++i)
            result << toolbar->ButtonAt(i)->Caption();
        return result;
    }
    qint64 rowCount(platform::Database& db) const {
        // Counts rows with SQL so the check does not depend on what the bound controls display.
        return db.SelectSQL("SELECT COUNT(*) AS n FROM Readings")->Column("n").IntegerValue();
    }
    QPointer<kittest::KitWindow> window;
    TextField* meal;
    QueryRowsListBox* list;
    // A QPointer, because a test lets the toolbar be deleted and then checks isNull.
    QPointer<Toolbar> toolbar;
    QStringList pressed;
};

} // namespace

TEST(Toolbar, AddsItsItemsAfterItIsMade) {
    Icons icons;
    ToolbarWindow w;
    QStringList localized;
    // Localize sees each item with its default caption; renaming Undo here shows that a changed
    // caption is kept.
    w.toolbar->Localize = [&](platform::DesktopToolbarButton* item) {
        localized << item->Caption();
        if (dynamic_cast<UndoToolbarButton*>(item))
            item->SetCaption(QStringLiteral("Rückgängig"));
    };
    // Nothing exists right after construction; the items come only once the event loop runs.
    EXPECT_EQ(w.toolbar->Count(), 0);
    ASSERT_TRUE(w.waitForItems());
    EXPECT_EQ(localized, (QStringList{"Delete", "New", "Undo", "Edit"}));
    EXPECT_EQ(w.captions(), (QStringList{"Delete", "New", "Rückgängig", "Edit"}));
    EXPECT_TRUE(w.item<NewToolbarButton>()->Enabled());
    // Undo starts disabled because nothing has changed yet, while New is enabled.
    EXPECT_FALSE(w.item<UndoToolbarButton>()->Enabled());
    EXPECT_EQ(w.item<DeleteToolbarButton>()->Icon(), icons["minusicon"]);
    EXPECT_EQ(w.item<NewToolbarButton>()->Icon(), icons["plusicon"]);
    EXPECT_EQ(w.item<UndoToolbarButton>()->Icon(), icons["undoicon"]);
    EXPECT_EQ(w.item<EditToolbarButton>()->Icon(), icons["editicon"]);
    // A standalone Back button takes its caption and picture without any toolbar.
    BackToolbarButton back;
    EXPECT_EQ(back.Caption(), "Back");
    EXPECT_EQ(back.Icon(), icons["backicon"]);
    // Setting DefaultCaption after construction leaves the caption already set unchanged.
    back.DefaultCaption = QStringLiteral("Zurück");
    EXPECT_EQ(back.Caption(), "Back");

    // With every standard button off, the wait still finishes but no item is added.
    ToolbarWindow none(false);
    ASSERT_TRUE(none.waitForItems());
    EXPECT_EQ(none.toolbar->Count(), 0);
}

TEST(Toolbar, BoundInTheWindowsOpeningItFollowsTheConnection) {
    Icons icons;
    platform::ScriptedDialogResponder responder;
    platform::ScopedResponder scoped(responder);
    kittest::Store store(kReadings);
    ToolbarWindow w;
    // The window binds before the toolbar's items exist.
    int itemsWhenBound = -1;
    // Opening runs inside open(), before any item exists, so the bind finds nothing to wire; the
    // toolbar still has to follow the connection.
    w.window->Opening = [&] {
        itemsWhenBound = w.toolbar->Count();
        w.window->bind(store.db);
    };
    w.window->open();
    ASSERT_EQ(itemsWhenBound, 0);
    ASSERT_EQ(w.toolbar->Connector, w.window->connection);
    ASSERT_TRUE(w.waitForItems());

    // New starts a row: Undo becomes available, New is disabled while entering, and Edit shows its
    // Done caption.
    w.click(w.item<NewToolbarButton>());
    EXPECT_TRUE(w.item<UndoToolbarButton>()->Enabled());
    EXPECT_FALSE(w.item<NewToolbarButton>()->Enabled());
    EXPECT_EQ(w.item<EditToolbarButton>()->Caption(), "Done");
    w.meal->SetText(QStringLiteral("Snack"));
    w.click(w.item<EditToolbarButton>()); // Done saves
    EXPECT_EQ(w.item<EditToolbarButton>()->Caption(), "Edit");
    EXPECT_EQ(w.item<EditToolbarButton>()->Icon(), icons["editicon"]);
    // Two seed rows plus the saved Snack row.
    EXPECT_EQ(w.rowCount(*store.db), 3);

    w.click(w.item<EditToolbarButton>()); // an edit of the saved row
    EXPECT_EQ(w.item<EditToolbarButton>()->Caption(), "Done");
    EXPECT_EQ(w.item<EditToolbarButton>()->Icon(), icons["doneicon"]);
    // A fresh edit has no changes, so Undo stays off until the text changes.
    EXPECT_FALSE(w.item<UndoToolbarButton>()->Enabled());
    w.meal->SetText(QStringLiteral("Supper"));
    EXPECT_TRUE(w.item<UndoToolbarButton>()->Enabled());
    w.click(w.item<UndoToolbarButton>());
    // Undo restores the saved value, Snack, rather than the Supper text typed since.
    EXPECT_EQ(w.meal->Text(), "Snack");
    EXPECT_EQ(w.pressed, (QStringList{"New", "Edit", "Done", "Undo"})); // captions at the time of Pressed
    // None of these steps should raise a dialog.
    EXPECT_TRUE(responder.messageBoxTexts().isEmpty());
}

TEST(Toolbar, DeleteBackAndOtherItems) {
    platform::ScriptedDialogResponder responder;
    platform::ScopedResponder scoped(responder);
    kittest::Store store(kReadings);
    ToolbarWindow w;
    auto* other = new platform::DesktopToolbarButton(QStringLiteral("Other"));
    ASSERT_TRUE(w.waitForItems());
    // A plain button added after the standard items; it is recorded by Pressed but has no built-in
    // action.
    w.toolbar->AddButton(other);
    w.window->open();
    w.window->bind(store.db);
    w.list->SetQueryRows(store.db->SelectSQL("SELECT * FROM Readings ORDER BY ID"));

    w.click(other);
    EXPECT_EQ(w.pressed, QStringList{"Other"});

    // The first delete confirmation is cancelled and the second confirmed, so only the second
    // click removes a row.
    responder.dialogAnswers = {platform::MessageDialogButton::Cancel, platform::MessageDialogButton::Action};
    w.click(w.item<DeleteToolbarButton>());
    EXPECT_EQ(w.rowCount(*store.db), 2);
    EXPECT_FALSE(w.window->isClosed());
    w.click(w.item<DeleteToolbarButton>());
    EXPECT_EQ(w.rowCount(*store.db), 1);
    EXPECT_TRUE(w.window->isClosed()); // a confirmed delete closes the window
    // Neither delete click, cancelled or confirmed, shows up in Pressed.
    EXPECT_EQ(w.pressed, QStringList{"Other"});

    // Back needs no database: pressing it closes the window and is recorded by Pressed.
    ToolbarWindow second;
    auto* back = new BackToolbarButton();
    second.toolbar->AddButton(back);
    second.window->open();
    second.click(back);
    EXPECT_TRUE(second.window->isClosed());
    EXPECT_EQ(second.pressed, QStringList{"Back"});
}

TEST(Toolbar, EditWithCreateNewRowClosesTheToolbarOnly) {
    kittest::Store store(kReadings);
    ToolbarWindow w;
    ASSERT_TRUE(w.waitForItems());
    w.window->open();
    w.window->bind(store.db);
    w.list->SetQueryRows(store.db->SelectSQL("SELECT * FROM Readings ORDER BY ID"));
    // With CreateNewRow set, pressing Edit is expected to close the toolbar while the window stays
    // open.
    w.window->connection->CreateNewRow = true;
    w.click(w.item<EditToolbarButton>());
    EXPECT_EQ(w.pressed.size(), 1);
    // The toolbar goes away later, from the event loop, so the test waits for its QPointer to turn
    // null.
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.toolbar.isNull(); }));
    EXPECT_FALSE(w.window->isClosed());
    // Closing the toolbar while the edit was open undid it.
    EXPECT_FALSE(w.window->connection->EditingRow());
}

TEST(Toolbar, FailedPressesShowAText) {
    platform::ScriptedDialogResponder responder;
    platform::ScopedResponder scoped(responder);
    kittest::Store store(kReadings);
    ToolbarWindow w;
    ASSERT_TRUE(w.waitForItems());
    w.window->open();
    w.window->bind(store.db);
    w.list->SetQueryRows(store.db->SelectSQL("SELECT * FROM Readings ORDER BY ID"));
    // Every press now throws a database error; each standard action is expected to catch it and
    // show its own message text instead.
    w.toolbar->Pressed = [](platform::DesktopToolbarItem*) {
        throw platform::DatabaseException(QStringLiteral("disk I/O error"));
    };
    w.click(w.item<NewToolbarButton>());
    w.click(w.item<UndoToolbarButton>());
    w.list->SetSelectedRowIndex(0);
    w.click(w.item<EditToolbarButton>());
    // The three texts appear in click order, joined here with a vertical bar.
    EXPECT_EQ(responder.messageBoxTexts().join("|"), "An error occurred while attempting create a row.|"
                                                     "An error occurred while attempting undo the changes you made.|"
                                                     "An error occurred while attempting to edit or save.");
}

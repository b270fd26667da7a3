/*
 * Tests choice controls that fill their rows from the distinct values of a column when they are
 * bound: combo boxes, popup menus and radio groups. Each test makes a Store from kSchema and a
 * KitWindow on one table, adds controls with AutoPopulate set, then opens the window. It then
 * binds the window to the store's database, which is when the filling happens. Binding again shows
 * which controls fill only once and which retry after a failure. The helpers read a control's rows
 * or captions back in order for comparison.
 */
#include "KitTestFixture.h"

#include "binding/controls/ChoiceFill.h"
#include "binding/controls/ComboBox.h"
#include "binding/controls/PopupMenu.h"
#include "binding/controls/RadioGroup.h"
#include "platform/core/System.h"
#include "platform/ui/ScriptedDialogResponder.h"

#include <gtest/gtest.h>

using namespace BindKit;

namespace {

// Readings repeats 'Before' and 'Light' so DISTINCT has something to drop; Kinds is inserted out
// of order so the sort shows; "Meal Log" has names that need quoting.
const QStringList kSchema = {
    "CREATE TABLE Readings (ID INTEGER PRIMARY KEY, Meal TEXT, Activity TEXT, Level INTEGER)",
    "INSERT INTO Readings (Meal, Activity, Level) VALUES ('Before', 'Light', 2), ('After', 'Light', 1), "
    "('Before', 'Light', 3), ('Ändern', 'Light', 3)",
    "CREATE TABLE Kinds (ID INTEGER PRIMARY KEY, Label TEXT)",
    "INSERT INTO Kinds (Label) VALUES ('Zeta'), ('Alpha')",
    "CREATE TABLE \"Meal Log\" (ID INTEGER PRIMARY KEY, \"Meal Type\" TEXT)",
    "INSERT INTO \"Meal Log\" (\"Meal Type\") VALUES ('Snack'), ('Dinner')",
};

// Row texts from index 0 up, in the order the control shows them.
QStringList rowsOf(const ComboBox& box) {
    QStringList rows;
    for (int i = 0; i < box.RowCount(); ++i)
        rows << box.RowTextAt(i);
    return rows;
}

QStringList rowsOf(const PopupMenu& menu) {
    QStringList rows;
    for (int i = 0; i < menu.RowCount(); ++i)
        rows << menu.RowTextAt(i);
    return rows;
}

QStringList captionsOf(const RadioGroup& group) {
    QStringList captions;
    for (int i = 0; i < group.Count(); ++i)
        captions << group.ItemAt(i)->Caption();
    return captions;
}

} // namespace

TEST(ChoiceControls, ComboBoxFillsFromDistinctValuesOnce) {
    kittest::Store store(kSchema);
    kittest::KitWindow window(QStringLiteral("Readings"));
    auto* combo = new ComboBox(&window, QStringLiteral("cboMeal"));
    combo->Column = QStringLiteral("Meal");
    // No AutoPopulateTable or AutoPopulateColumn is set: the fill falls back to the control's
    // Column and the window's table, and writes both back.
    combo->AutoPopulate = true;
    window.ensureOpened();
    window.bind(store.db);

    // Four rows give three distinct meals, sorted, with Ändern after the plain ASCII values.
    EXPECT_EQ(rowsOf(*combo), (QStringList{"After", "Before", "Ändern"}));
    EXPECT_EQ(combo->AutoPopulateTable, "Readings");
    EXPECT_EQ(combo->AutoPopulateColumn, "Meal");
    EXPECT_EQ(distinctValuesSQL(window.connection, "Readings", "Meal"),
              "SELECT DISTINCT Meal FROM Readings ORDER BY Meal");
    EXPECT_EQ(combo->SelectedRowIndex(), -1);

    // A new distinct value arrives after the first fill, yet rebinding leaves three rows, so a
    // filled combo box is not filled again.
    store.db->ExecuteSQL("INSERT INTO Readings (Meal) VALUES ('Late')");
    window.bind(store.db);
    EXPECT_EQ(combo->RowCount(), 3);
}

TEST(ChoiceControls, PopupMenuKeepsDesignedRowsAndReadsAnotherColumn) {
    kittest::Store store(kSchema);
    kittest::KitWindow window(QStringLiteral("Readings"));
    auto* designed = new PopupMenu(&window, QStringLiteral("popMeal"));
    designed->Column = QStringLiteral("Meal");
    designed->AutoPopulate = true;
    // Designed rows are kept: the menu is not filled and its AutoPopulate names stay empty.
    designed->AddRows({QStringLiteral("Before"), QStringLiteral("After")});
    auto* other = new PopupMenu(&window, QStringLiteral("popKind"));
    other->Column = QStringLiteral("Activity");
    other->AutoPopulate = true;
    // Filled from Kinds.Label while still bound to Activity, so the offered rows and the stored
    // column come from different tables.
    other->AutoPopulateTable = QStringLiteral("Kinds");
    other->AutoPopulateColumn = QStringLiteral("Label");
    window.ensureOpened();
    window.bind(store.db);

    EXPECT_EQ(rowsOf(*designed), (QStringList{"Before", "After"}));
    EXPECT_TRUE(designed->AutoPopulateTable.isEmpty());
    EXPECT_TRUE(designed->AutoPopulateColumn.isEmpty());
    EXPECT_EQ(rowsOf(*other), (QStringList{"Alpha", "Zeta"}));
    EXPECT_EQ(other->Column, "Activity");
    EXPECT_EQ(other->Connector, window.connection);
}

TEST(ChoiceControls, NamesAreQuotedAsIdentifiers) {
    kittest::Store store(kSchema);
    kittest::KitWindow window(QStringLiteral("Meal Log"));
    auto* combo = new ComboBox(&window, QStringLiteral("cboType"));
    combo->Column = QStringLiteral("Meal Type");
    combo->AutoPopulate = true;
    window.ensureOpened();
    window.bind(store.db);
    EXPECT_EQ(rowsOf(*combo), (QStringList{"Dinner", "Snack"}));
    EXPECT_EQ(distinctValuesSQL(window.connection, "Meal Log", "Meal Type"),
              "SELECT DISTINCT \"Meal Type\" FROM \"Meal Log\" ORDER BY \"Meal Type\"");
}

TEST(ChoiceControls, RadioGroupWithOneButtonGetsOneButtonPerValue) {
    kittest::Store store(kSchema);
    kittest::KitWindow window(QStringLiteral("Readings"));
    auto* levels = new RadioGroup(&window, QStringLiteral("rgLevel"));
    levels->Column = QStringLiteral("Level");
    levels->AutoPopulate = true;
    // A group of exactly one button is a placeholder: it becomes one button per distinct Level,
    // captioned 1, 2 and 3, while the two-button group below is left as designed.
    levels->AddItem(QStringLiteral("placeholder"));
    auto* two = new RadioGroup(&window, QStringLiteral("rgTwo"));
    two->Column = QStringLiteral("Meal");
    two->AutoPopulate = true;
    two->AddItem(QStringLiteral("A"));
    two->AddItem(QStringLiteral("B"));
    auto* single = new RadioGroup(&window, QStringLiteral("rgActivity"));
    single->Column = QStringLiteral("Activity");
    single->AutoPopulate = true;
    single->AddItem(QStringLiteral("placeholder"));
    window.ensureOpened();
    window.bind(store.db);

    EXPECT_EQ(captionsOf(*levels), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(captionsOf(*two), (QStringList{"A", "B"}));
    ASSERT_EQ(captionsOf(*single), QStringList{"Light"});

    // A group filled with a single value is filled once: the user's choice survives rebinding.
    platform::DesktopRadioButton* button = single->ItemAt(0);
    single->SetSelectedIndex(0);
    // Two more bindings must reuse the same button object and keep its selection.
    window.bind(store.db);
    window.bind(store.db);
    EXPECT_EQ(single->ItemAt(0), button);
    EXPECT_EQ(single->SelectedIndex(), 0);
}

TEST(ChoiceControls, AFailedFillIsReported) {
    platform::ScriptedDialogResponder responder;
    platform::ScopedResponder scoped(responder);
    kittest::Store store(kSchema);
    kittest::KitWindow window(QStringLiteral("Readings"));
    auto* plain = new PopupMenu(&window, QStringLiteral("popMissing"));
    plain->Column = QStringLiteral("NoSuchColumn");
    plain->AutoPopulate = true;
    auto* handled = new ComboBox(&window, QStringLiteral("cboMissing"));
    handled->Column = QStringLiteral("Missing");
    handled->AutoPopulate = true;
    int handlerCalls = 0;
    // With this handler, which returns an empty string, no message box appears for the combo; only
    // the handler's calls are counted.
    handled->Error = [&] {
        ++handlerCalls;
        return QString();
    };
    // A name is never read as SQL.
    auto* hostile = new ComboBox(&window, QStringLiteral("cboHostile"));
    // Used as one quoted identifier, this name matches no column, so the fill fails quietly
    // through its handler and the table survives.
    hostile->Column = QStringLiteral("Meal FROM Readings; DROP TABLE Readings; --");
    hostile->AutoPopulate = true;
    hostile->Error = [] { return QString(); };
    auto* group = new RadioGroup(&window, QStringLiteral("rgMissing"));
    group->Column = QStringLiteral("Nope");
    // The group's message names it by DisplayName, not by its control name.
    group->DisplayName = QStringLiteral("Nope group");
    group->AutoPopulate = true;
    group->AddItem(QStringLiteral("x"));
    window.ensureOpened();

    // Each reported failure also beeps once: two messages, two beeps.
    const int beeps = platform::beepCount();
    window.bind(store.db);
    EXPECT_EQ(responder.messageBoxTexts(),
              (QStringList{"An error occurred attempted to populate the popMissing menu.",
                           "An error occurred attempted to populate the Nope group menu."}));
    EXPECT_EQ(platform::beepCount(), beeps + 2);
    EXPECT_EQ(handlerCalls, 1);
    EXPECT_EQ(plain->RowCount(), 0);
    // The group's placeholder button is gone after the failed fill.
    EXPECT_EQ(group->Count(), 0);

    // The lists that stayed empty try again at the next binding; the group does not.
    responder.clear();
    // The popup and the handled combo are still empty and try again; the group does not, so only
    // one message follows.
    window.bind(store.db);
    EXPECT_EQ(handlerCalls, 2);
    EXPECT_EQ(hostile->Connector, window.connection);
    EXPECT_EQ(responder.messageBoxTexts(), QStringList{"An error occurred attempted to populate the popMissing menu."});
    // Still the four rows kSchema inserted: the DROP inside the hostile name never ran.
    EXPECT_EQ(store.db->SelectSQL("SELECT COUNT(*) AS n FROM Readings")->Column("n").IntegerValue(), 4);
}

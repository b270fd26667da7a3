/*
 * Tests a list box filled from query rows. It covers column tags taken from Columns when the
 * window opens, and joining a row's column values with Concatenater. It also covers filling cells
 * and row tags while selecting and loading the first row, and binding to the connection whose
 * table matches. Row 11's Meal has blanks at both ends and row 12's is empty, which the joining
 * and loading checks rely on.
 */
#include "binding/controls/KitTestFixture.h"

#include "binding/commands/QueryRowsListBox.h"
#include "binding/controls/TextField.h"
#include "platform/database/RowSet.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace BindKit;

namespace {

const QStringList kReadings = {
    "CREATE TABLE Readings (ID INTEGER PRIMARY KEY, DateTime TEXT, Reading INTEGER, Meal TEXT)",
    "INSERT INTO Readings (ID, DateTime, Reading, Meal) VALUES (11, '2024-01-01 08:00:00', 120, ' Before '), "
    "(12, '2024-01-02 09:00:00', 95, ''), (13, '2024-01-03 10:00:00', 150, 'After')",
};

// Each column's tag is read as text, in column order.
QStringList tags(const QueryRowsListBox& list) {
    QStringList result;
    for (int c = 0; c < list.ColumnCount(); ++c)
        result << list.ColumnTagAt(c).toString();
    return result;
}

} // namespace

TEST(QueryRowsListBox, ColumnsTagTheListColumnsWhenItOpens) {
    struct Case {
        int designed;
        QString columns;
        QStringList tags;
    };
    // Tags are lowercased and trimmed. The column count is the larger of the designed count and
    // the number of entries, so "Reading" over 2 columns gives one empty tag, and three entries
    // over 2 columns give 3. An empty entry tags its column with empty text.
    const QList<Case> cases = {
        {2, "DateTime,Reading", {"datetime", "reading"}},
        {2, " DateTime , Reading ", {"datetime", "reading"}},
        {2, "DateTime,Reading,Meal", {"datetime", "reading", "meal"}},
        {2, "Reading", {"reading", ""}},
        {3, "DateTime,,Meal", {"datetime", "", "meal"}},
        {2, "", {"", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns.toStdString());
        kittest::KitWindow window(QStringLiteral("Readings"));
        auto* list = new QueryRowsListBox(&window, QStringLiteral("lstReadings"));
        list->SetColumnCount(c.designed);
        list->Columns = c.columns;
        QStringList seenByOpening;
        // Opening records the tags as it sees them, which shows they are set before Opening runs.
        list->Opening = [&] { seenByOpening = tags(*list); };
        window.ensureOpened();
        EXPECT_EQ(tags(*list), c.tags);
        EXPECT_EQ(seenByOpening, c.tags);
    }
}

TEST(QueryRowsListBox, ColumnValueJoinsTheValuesOfASpec) {
    kittest::Store store(kReadings);
    kittest::KitWindow window(QStringLiteral("Readings"));
    auto* list = new QueryRowsListBox(&window, QStringLiteral("lstReadings"));
    auto rows = store.db->SelectSQL("SELECT * FROM Readings ORDER BY ID");
    EXPECT_EQ(list->ColumnValue("Meal", *rows), "Before"); // blanks at the ends go
    EXPECT_EQ(list->Concatenater, " ");
    // Names match regardless of case. Joined, the text is "120" + " " + " Before ", and only the
    // blanks at its outer end go, which leaves two spaces inside.
    EXPECT_EQ(list->ColumnValue("reading,meal", *rows), "120  Before");
    rows->MoveToNextRow();
    // The second row's Meal is empty, so the result is just "95" with no separator in front.
    EXPECT_EQ(list->ColumnValue("Meal,Reading", *rows), "95"); // no separator for an empty first value
    list->Concatenater = QStringLiteral(" | ");
    EXPECT_EQ(list->ColumnValue("DateTime,Reading", *rows), "2024-01-02 09:00:00 | 95");
}

TEST(QueryRowsListBox, QueryRowsFillsTagsSelectsAndLoads) {
    kittest::Store store(kReadings);
    kittest::KitWindow window(QStringLiteral("Readings"));
    auto* list = new QueryRowsListBox(&window, QStringLiteral("lstReadings"));
    list->Columns = QStringLiteral("DateTime,Reading");
    list->SetBounds(10, 40, 300, 200);
    auto* meal = new TextField(&window, QStringLiteral("Meal"));
    QStringList mealSeenBySelection;
    // The handler records the field's text at the moment the selection changes.
    list->SelectionChanged = [&] { mealSeenBySelection << meal->Text(); };
    window.open();

    // An empty result on an empty list selects nothing and loads nothing.
    window.bind(store.db);
    list->SetQueryRows(store.db->SelectSQL("SELECT * FROM Readings WHERE ID < 0"));
    EXPECT_EQ(list->SelectedRowIndex(), -1);
    // No row was loaded, so the connection holds no key.
    EXPECT_FALSE(window.connection->PrimaryKeyValue().isValid());

    list->SetQueryRows(store.db->SelectSQL("SELECT * FROM Readings ORDER BY ID"));
    ASSERT_EQ(list->RowCount(), 3);
    EXPECT_EQ(list->CellTextAt(2, 0), "2024-01-03 10:00:00");
    EXPECT_EQ(list->CellTextAt(2, 1), "150");
    // The row tag holds the key as a 64-bit integer, not its text.
    EXPECT_EQ(list->RowTagAt(1).typeId(), QMetaType::LongLong); // the key itself, not its text
    EXPECT_EQ(list->RowTagAt(1).toLongLong(), 12);
    EXPECT_EQ(list->SelectedRowIndex(), 0);
    EXPECT_EQ(window.connection->PrimaryKeyValue().toLongLong(), 11);
    // Loading keeps the Meal blanks that ColumnValue trims away.
    EXPECT_EQ(meal->Text(), " Before ");

    // A click on another row: the window hears of it while the old row is still shown.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->cellRect(2, 0).center());
    // The handler saw the first row's Meal, and the second clicked row was loaded after it.
    EXPECT_EQ(mealSeenBySelection.last(), " Before ");
    EXPECT_EQ(meal->Text(), "After");

    // More rows are added after those there, and the first row of the list is selected again.
    list->SetQueryRows(store.db->SelectSQL("SELECT * FROM Readings WHERE ID = 12"));
    // The list keeps its 3 rows and appends the 1 new one, giving 4, then selects row 0 again and
    // reloads key 11.
    EXPECT_EQ(list->RowCount(), 4);
    EXPECT_EQ(list->SelectedRowIndex(), 0);
    EXPECT_EQ(window.connection->PrimaryKeyValue().toLongLong(), 11);
}

TEST(QueryRowsListBox, BindsOnceToTheConnectionOfItsTable) {
    kittest::KitWindow window(QStringLiteral("Other"));
    // A second connection on the Readings table, beside the window's own connection on Other.
    auto* readings = new BindKit::TableConnection(&window);
    readings->Table = QStringLiteral("Readings");
    auto* first = new QueryRowsListBox(&window, QStringLiteral("lstFirst"));
    auto* named = new QueryRowsListBox(&window, QStringLiteral("lstNamed"));
    named->Table = QStringLiteral("Readings");
    auto* preset = new QueryRowsListBox(&window, QStringLiteral("lstPreset"));
    preset->Connector = readings;
    auto* missing = new QueryRowsListBox(&window, QStringLiteral("lstMissing"));
    missing->Table = QStringLiteral("dbo.Readings"); // compared whole

    const QList<TableConnection*> connections{window.connection, readings};
    for (QueryRowsListBox* list : {first, named, preset, missing})
        list->Bind(connections);
    // A list with no Table takes the window's connection and leaves its Table empty.
    EXPECT_EQ(first->Connector, window.connection);
    EXPECT_TRUE(first->Table.isEmpty());
    EXPECT_EQ(named->Connector, readings);
    // The list given its Connector in advance keeps it but is not the one the connection reports.
    EXPECT_EQ(readings->BoundQueryRowsListBox(), named); // the preset list never registered
    // "dbo.Readings" does not equal "Readings", so this list gets no connection.
    EXPECT_EQ(missing->Connector, nullptr);

    named->Bind({window.connection});
    // A second Bind leaves an existing connector in place.
    EXPECT_EQ(named->Connector, readings);
}

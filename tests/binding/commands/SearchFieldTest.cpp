/*
 * Tests the search field. Typing runs a parameterised search over an SQLite store and lists the
 * results in the window's list. Keys that would break a range or a comparison are refused with a
 * beep. The field binds to the window's connection and takes its hint from the columns. Failures
 * are reported through message boxes, beeps and the Error handler, and a database of an unknown
 * kind is refused. SearchWindow builds the window, with or without a list. type() clears the field
 * and then types, so each case starts from empty text.
 */
#include "binding/controls/KitTestFixture.h"

#include "binding/commands/QueryRowsListBox.h"
#include "binding/commands/SearchField.h"
#include "platform/core/System.h"
#include "platform/database/PreparedStatement.h"
#include "platform/ui/ScriptedDialogResponder.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace BindKit;

namespace {

// The IDs run 1 to 5 and the readings are 120, 95, 150, 65 and 100, so, for example, "<70" keeps
// only 65.
const QStringList kReadings = {
    "CREATE TABLE Readings (ID INTEGER PRIMARY KEY, DateTime TEXT, Reading INTEGER, Meal TEXT)",
    "INSERT INTO Readings (DateTime, Reading, Meal) VALUES ('2024-01-01 08:00:00', 120, 'Before'), "
    "('2024-01-02 09:00:00', 95, 'After'), ('2024-01-03 10:00:00', 150, 'Before'), "
    "('2024-01-04 11:00:00', 65, 'After'), ('2024-02-05 12:00:00', 100, 'Before')",
};

struct SearchWindow {
    // Without a list, list stays null, and readings() must not be called.
    explicit SearchWindow(bool withList = true) {
        window = std::make_unique<kittest::KitWindow>(QStringLiteral("Readings"));
        if (withList) {
            list = new QueryRowsListBox(window.get(), QStringLiteral("lstReadings"));
            list->Columns = QStringLiteral("DateTime,Reading");
            list->SetBounds(10, 40, 300, 200);
        }
        field = new SearchField(window.get(), QStringLiteral("srchReadings"));
        field->SetBounds(10, 10, 200, 22);
    }
    // Column 1 of each listed row holds the Reading.
    QStringList readings() const {
        QStringList shown;
        for (int r = 0; r < list->RowCount(); ++r)
            shown << list->CellTextAt(r, 1);
        return shown;
    }
    void type(const QString& text) {
        field->SetText(QString());
        QTest::keyClicks(field->widget(), text);
    }
    std::unique_ptr<kittest::KitWindow> window;
    QueryRowsListBox* list = nullptr;
    SearchField* field;
};

} // namespace

TEST(SearchField, TypedTextsSearchTheStore) {
    platform::ScriptedDialogResponder responder;
    // Message boxes are recorded rather than shown while this is in scope.
    platform::ScopedResponder scoped(responder);
    kittest::Store store(kReadings);
    SearchWindow w;
    w.field->Columns = QStringLiteral("DateTime,Reading");
    w.window->open();
    w.window->bind(store.db);

    struct Case {
        QString text;
        QString sql;
        QVariantList values;
        QStringList readings;
    };
    const QString start = QStringLiteral("SELECT * FROM Readings WHERE ");
    // On SQLite the comparison value is a number: "2024-01-0" compares Reading with 2024, the
    // number the text begins with. Its LIKE pattern matches the first four dates, which gives 120,
    // 95, 150 and 65. The quoted text reads as 0, and no row matches either condition.
    const QList<Case> cases = {
        {"120", start + "LOWER(DateTime) LIKE LOWER(?) OR Reading = ?", {"120%", 120}, {"120"}},
        {">100", start + "LOWER(DateTime) LIKE LOWER(?) OR Reading > ?", {"100%", 100}, {"120", "150"}},
        {"<70", start + "LOWER(DateTime) LIKE LOWER(?) OR Reading < ?", {"70%", 70}, {"65"}},
        {"100...150",
         start + "LOWER(DateTime) LIKE LOWER(?) OR Reading BETWEEN ? AND ?",
         {"100...150%", 100, 150},
         {"120", "150", "100"}},
        {"2024-01-0",
         start + "LOWER(DateTime) LIKE LOWER(?) OR Reading = ?",
         {"2024-01-0%", 2024},
         {"120", "95", "150", "65"}},
        {"x' OR '1'='1", start + "LOWER(DateTime) LIKE LOWER(?) OR Reading = ?", {"x' OR '1'='1%", 0}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        w.type(c.text);
        EXPECT_EQ(w.field->Text(), c.text);
        ASSERT_TRUE(w.field->preparedStatement());
        EXPECT_EQ(w.field->preparedStatement()->sql(), c.sql);
        const QVariantList sent = w.field->preparedStatement()->boundValues();
        ASSERT_EQ(sent.size(), c.values.size());
        for (int i = 0; i < sent.size(); ++i)
            EXPECT_EQ(sent[i].toString(), c.values[i].toString()) << i;
        EXPECT_EQ(w.readings(), c.readings);
    }
    EXPECT_TRUE(responder.messageBoxTexts().isEmpty());
    // After the quoted text, the store still has five rows.
    EXPECT_EQ(store.db->SelectSQL("SELECT COUNT(*) AS n FROM Readings")->Column("n").IntegerValue(), 5);

    // Emptying the field lists every row and leaves the last statement alone.
    const auto last = w.field->preparedStatement();
    w.field->SetText(QString());
    EXPECT_EQ(w.readings().size(), 5);
    // Empty text runs no new statement, so the same statement object is still held.
    EXPECT_EQ(w.field->preparedStatement(), last);
    // The first row is selected and loaded.
    EXPECT_EQ(w.list->SelectedRowIndex(), 0);
    // The first row's key is 1.
    EXPECT_EQ(w.window->connection->PrimaryKeyValue().toLongLong(), 1);
}

TEST(SearchField, KeysThatWouldBreakARangeOrAComparisonAreRefused) {
    SearchWindow w(false);
    // No connection is needed, which shows the keys are checked by the field alone.
    w.window->dropConnection(); // the keys are the field's own business
    QStringList seen;
    // The window's handler sees only the keys that passed the field. Returning true keeps the key
    // out of the text.
    w.field->KeyDown = [&](const QString& key) {
        seen << key;
        return key == QLatin1String("#"); // the window keeps this one out
    };
    w.window->open();
    struct Case {
        QString start;
        QString key;
        QString result;
        bool beeps;
    };
    // A comparison sign is refused after a range or "..", and a second dot is refused in a
    // comparison's number. A second dot in plain text is accepted, and "#" reaches the window,
    // which keeps it out without a beep.
    const QList<Case> cases = {
        {"10...50", ">", "10...50", true}, {"10..", "<", "10..", true},   {">12.5", ".", ">12.5", true},
        {"<3.1", ".", "<3.1", true},       {"12.5", ".", "12.5.", false}, {">12", ".", ">12.", false},
        {"12", "#", "12", false},          {"12", "3", "123", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.start + c.key).toStdString());
        w.field->SetText(c.start);
        seen.clear();
        const int beeps = platform::beepCount();
        QTest::keyClicks(w.field->widget(), c.key);
        EXPECT_EQ(w.field->Text(), c.result);
        EXPECT_EQ(platform::beepCount(), beeps + (c.beeps ? 1 : 0));
        // A refused key beeps once and never reaches the handler. An accepted one reaches it
        // without a beep.
        EXPECT_EQ(seen, c.beeps ? QStringList{} : QStringList{c.key}); // refused keys never reach the window
    }
    // The whole text selected does not help a comparison sign into a range.
    w.field->SetText(QStringLiteral("10...50"));
    // Ctrl+A selects the whole text before the sign is typed.
    QTest::keyClick(w.field->widget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.field->widget(), ">");
    EXPECT_EQ(w.field->Text(), "10...50");
}

TEST(SearchField, BindingAndHint) {
    kittest::Store store(kReadings);
    SearchWindow w;
    w.field->SetHint(QStringLiteral("designed"));
    w.window->ensureOpened();
    // With no binding and no columns, the designed hint stays.
    w.field->UpdateHint(); // not bound yet and no columns: unchanged
    EXPECT_EQ(w.field->Hint(), "designed");

    auto* second = new BindKit::TableConnection(w.window.get());
    second->Table = QStringLiteral("Other");
    w.window->bind(store.db);
    EXPECT_EQ(w.field->Connector, w.window->connection);
    EXPECT_EQ(w.field->Table, "Readings");
    // Binding again with another connection keeps the first one.
    w.field->Bind({second});
    EXPECT_EQ(w.field->Connector, w.window->connection);

    w.field->UpdateHint(); // the list's columns
    // The field has no Columns of its own yet, so the hint is built from the list's columns.
    EXPECT_EQ(w.field->Hint(), "Search: DateTime, Reading");
    w.field->Columns = QStringLiteral("DateTime , Reading");
    w.field->HintPrefix = QStringLiteral("Find");
    w.field->UpdateHint();
    // Blanks around the comma are normalised to ", ", and HintPrefix replaces "Search".
    EXPECT_EQ(w.field->Hint(), "Find: DateTime, Reading");
    w.type(QStringLiteral("95"));
    // The search now uses the field's own columns and finds only 95.
    EXPECT_EQ(w.readings(), QStringList{"95"});
}

TEST(SearchField, FailuresAreReported) {
    platform::ScriptedDialogResponder responder;
    platform::ScopedResponder scoped(responder);
    kittest::Store store(kReadings);

    // Not bound: a beep, then the message with a second beep.
    SearchWindow unbound(false);
    int beeps = platform::beepCount();
    unbound.field->Search();
    EXPECT_EQ(responder.messageBoxTexts(), QStringList{"The Connector is nil."});
    // With no connector, one beep comes before the message and a second with the message box.
    EXPECT_EQ(platform::beepCount(), beeps + 2);

    // A handler answering empty: the first beep alone.
    responder.clear();
    QList<int> codes;
    // The handler gets code 1 here. Answering with empty text suppresses the message box and its
    // beep.
    unbound.field->Error = [&](int code) {
        codes << code;
        return QString();
    };
    beeps = platform::beepCount();
    unbound.field->Search();
    EXPECT_TRUE(responder.messageBoxTexts().isEmpty());
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_EQ(codes, QList<int>{1});

    // Bound, but the connection has no result list.
    SearchWindow noList(false);
    noList.window->bind(store.db);
    responder.clear();
    noList.field->Search();
    // A bound connection with no list reports the missing list box instead.
    EXPECT_EQ(responder.messageBoxTexts(), QStringList{"The BoundQueryRowsListBox is nil."});

    // A database error empties the list and shows the database's message after one beep.
    SearchWindow w;
    // "Nope" is no column of the table. Empty text still lists all five rows, but typing "1" makes
    // the database report an error.
    w.field->Columns = QStringLiteral("Nope");
    w.window->open();
    w.window->bind(store.db);
    w.field->Search();
    ASSERT_EQ(w.list->RowCount(), 5);
    responder.clear();
    beeps = platform::beepCount();
    w.type(QStringLiteral("1"));
    // The error empties the list.
    EXPECT_EQ(w.list->RowCount(), 0);
    ASSERT_EQ(responder.messageBoxTexts().size(), 1);
    EXPECT_TRUE(responder.messageBoxTexts()[0].startsWith("Database Error: "));
    EXPECT_EQ(platform::beepCount(), beeps + 1);
}

namespace {
// A database of a kind the search does not know.
class OtherKindDatabase : public platform::Database {
protected:
    // The driver name is SQLite's, yet the search still refuses this database.
    QString driverName() const override { return QStringLiteral("QSQLITE"); }
    void configure(QSqlDatabase&) override {}
    // No statement can be made, and no columns or tables can be listed.
    std::shared_ptr<platform::PreparedStatement> makeStatement(const QString&) override { return nullptr; }
    std::shared_ptr<platform::RowSet> listColumns(const QString&, const QString&) override { return nullptr; }
    std::shared_ptr<platform::RowSet> listTables() override { return nullptr; }
};
} // namespace

TEST(SearchField, ADatabaseOfAnUnknownKindIsRefused) {
    platform::ScriptedDialogResponder responder;
    platform::ScopedResponder scoped(responder);
    kittest::Store store(kReadings);
    SearchWindow w;
    w.field->Columns = QStringLiteral("DateTime,Reading");
    w.window->open();
    w.window->bind(store.db);
    w.type(QStringLiteral("95"));
    const auto previous = w.field->preparedStatement();
    ASSERT_TRUE(previous);

    // Running the previous statement would show the rows of another search.
    w.window->connection->Connection = std::make_shared<OtherKindDatabase>();
    // Typing makes the text "956", which would need a new statement.
    QTest::keyClicks(w.field->widget(), QStringLiteral("6"));
    EXPECT_EQ(w.list->RowCount(), 0);
    // The old statement is kept but not run, so the list is empty and the refusal is reported.
    EXPECT_EQ(w.field->preparedStatement(), previous);
    EXPECT_EQ(responder.messageBoxTexts(), QStringList{"Database Error: This kind of database cannot be searched."});
}

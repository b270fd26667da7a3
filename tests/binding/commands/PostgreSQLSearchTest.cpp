/*
 * Runs the search field against a live PostgreSQL server described by the test servers file, and
 * skips when that server is not running. It fills a table named with the process ID and types each
 * case into a search field. It then checks the SQL with numbered $n placeholders, the values sent
 * as text and the rows listed. Finally it checks that no message box appeared and that the table
 * still holds five rows.
 */
#include "binding/controls/KitTestFixture.h"

#include "binding/commands/QueryRowsListBox.h"
#include "binding/commands/SearchField.h"
#include "platform/database/PostgreSQLDatabase.h"
#include "platform/database/PreparedStatement.h"
#include "platform/ui/ScriptedDialogResponder.h"
#include "support/TestServersFile.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace BindKit;

TEST(PostgreSQL, SearchFieldBindsEveryTypedValue) {
    // Host, port, user, password and database all come from this file.
    const auto settings = testsupport::testServersFile();
    if (settings.value("PG_STATUS") != QLatin1String("running"))
        GTEST_SKIP() << testsupport::noTestServersReason().toStdString();
    auto db = std::make_shared<platform::PostgreSQLDatabase>();
    db->Host = settings.value("PG_HOST");
    db->Port = settings.value("PG_PORT").toInt();
    db->UserName = settings.value("PG_USER");
    db->Password = settings.value("PG_PASSWORD");
    db->DatabaseName = settings.value("PG_DATABASE");
    db->Connect();

    // The process ID in the name keeps runs in different processes from sharing a table.
    const QString table = QStringLiteral("kit_search_%1").arg(QCoreApplication::applicationPid());
    db->ExecuteSQL("DROP TABLE IF EXISTS " + table);
    // DateTime is a text column and Reading an integer one, so each search gets a LIKE on the
    // first and a comparison on the second.
    db->ExecuteSQL("CREATE TABLE " + table + " (ID SERIAL PRIMARY KEY, DateTime TEXT, Reading INTEGER)");
    db->ExecuteSQL("INSERT INTO " + table +
                   " (DateTime, Reading) VALUES ('2024-01-01 08:00:00', 120), "
                   "('2024-01-02 09:00:00', 95), ('2024-01-03 10:00:00', 150), ('2024-01-04 11:00:00', 65), "
                   "('2024-02-05 12:00:00', 100)");

    platform::ScriptedDialogResponder responder;
    // While it is in scope, the responder records message box texts instead of showing them.
    platform::ScopedResponder scoped(responder);
    {
        // The window is named after the table, so the search selects from it.
        kittest::KitWindow window(table);
        auto* list = new QueryRowsListBox(&window, QStringLiteral("lstReadings"));
        list->Columns = QStringLiteral("DateTime,Reading");
        list->SetBounds(10, 40, 300, 200);
        auto* field = new SearchField(&window, QStringLiteral("srchReadings"));
        field->Columns = QStringLiteral("DateTime,Reading");
        window.open();
        window.bind(db);

        struct Case {
            QString text;
            QString where;
            QStringList values;
            int rows;
        };
        // Against the readings 120, 95, 150, 65 and 100, ">100" keeps 120 and 150 (2 rows) and
        // "100...150" keeps 120, 150 and 100 (3 rows). The quoted text is no number, so it gets
        // only the LIKE pattern, which matches nothing.
        const QList<Case> cases = {
            {"120", "LOWER(DateTime) LIKE LOWER($1) OR Reading = $2", {"120%", "120"}, 1},
            {">100", "LOWER(DateTime) LIKE LOWER($1) OR Reading > $2", {"100%", "100"}, 2},
            {"<70", "LOWER(DateTime) LIKE LOWER($1) OR Reading < $2", {"70%", "70"}, 1},
            {"100...150",
             "LOWER(DateTime) LIKE LOWER($1) OR Reading BETWEEN $2 AND $3",
             {"100...150%", "100", "150"},
             3},
            {"x' OR '1'='1", "LOWER(DateTime) LIKE LOWER($1)", {"x' OR '1'='1%"}, 0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text.toStdString());
            // Clearing the field first makes each case start from empty text.
            field->SetText(QString());
            QTest::keyClicks(field->widget(), c.text);
            ASSERT_TRUE(field->preparedStatement());
            EXPECT_EQ(field->preparedStatement()->sql(), "SELECT * FROM " + table + " WHERE " + c.where);
            QStringList sent;
            for (const QVariant& value : field->preparedStatement()->boundValues())
                sent << value.toString();
            EXPECT_EQ(sent, c.values);
            EXPECT_EQ(list->RowCount(), c.rows);
        }
        EXPECT_EQ(responder.messageBoxTexts().join("|"), "");
    }
    // The typed quotes changed nothing in the table: it still has its five rows.
    EXPECT_EQ(db->SelectSQL("SELECT COUNT(*) AS n FROM " + table)->Column("n").IntegerValue(), 5);
    db->ExecuteSQL("DROP TABLE " + table);
}

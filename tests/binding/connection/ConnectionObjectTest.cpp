/*
 * Tests a TableConnection on its own. It covers the default texts and flags, the connection being
 * counted among a window's objects, and connecting to a database file or a server, where a failure
 * adds no beep and no dialog. It also covers the static helpers that scale and compare pictures.
 * The last test exposes connections as Qt properties of a DesktopApplication subclass; new
 * connections are expected to take their database from the first one held, or from the one
 * matching their name.
 */
#include "ConnectionTestForm.h"

#include "platform/core/System.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/DesktopApplication.h"

#include <gtest/gtest.h>

using namespace conntest;

// Fixes the default confirmation and Edit-button texts, with AutoConnect on, CreateNewRow off and
// nothing connected or bound.
TEST(ConnectionObject, NewConnectionHasItsDefaults) {
    BindKit::TableConnection connection;
    EXPECT_EQ(connection.ConfirmCancel, QStringLiteral("Cancel"));
    EXPECT_EQ(connection.ConfirmContinue, QStringLiteral("Continue"));
    EXPECT_EQ(connection.ConfirmExplanation, QStringLiteral("If you continue, your changes will not be saved."));
    EXPECT_EQ(connection.ConfirmMessage, QStringLiteral("You have unsaved changes."));
    EXPECT_EQ(connection.ConfirmTitle, QStringLiteral("Unsaved Changes"));
    EXPECT_EQ(connection.DeleteConfirmContinue, QStringLiteral("Delete"));
    EXPECT_EQ(connection.DeleteConfirmExplanation, QStringLiteral("This action cannot be undone."));
    EXPECT_EQ(connection.DeleteConfirmMessage, QStringLiteral("Are you sure you want to delete this record?"));
    EXPECT_EQ(connection.DeleteConfirmTitle, QStringLiteral("Delete Record"));
    EXPECT_EQ(connection.EditButtonDoneCaption, QStringLiteral("Done"));
    EXPECT_EQ(connection.EditButtonEditCaption, QStringLiteral("Edit"));
    EXPECT_TRUE(connection.AutoConnect);
    EXPECT_FALSE(connection.CreateNewRow);
    EXPECT_TRUE(connection.Table.isEmpty());
    EXPECT_TRUE(connection.ConnectionName.isEmpty());
    EXPECT_EQ(connection.Connection, nullptr);
    EXPECT_EQ(connection.CurrentRow(), nullptr);
    EXPECT_TRUE(connection.BoundControls().isEmpty());
}

TEST(ConnectionObject, ConnectionOnAWindowIsAmongItsObjects) {
    platform::DesktopWindow window;
    auto* connection = new BindKit::TableConnection(&window);
    EXPECT_TRUE(window.Objects().contains(connection));
}

TEST(DatabaseConnections, FailedConnectDoesNotCountAsConnected) {
    TestStore store(1);
    platform::ScriptedDialogResponder responder;
    platform::ScopedResponder scope(responder);
    BindKit::TableConnection connection;
    const int beeps = platform::beepCount();

    // An empty FolderItem fails while nothing is connected, yet the same call returns true after a
    // successful connect.
    EXPECT_FALSE(connection.Connected(platform::FolderItem()));
    EXPECT_EQ(connection.Connection, nullptr);
    // A missing file fails twice, with no beep, no dialog and Connection still null.
    EXPECT_FALSE(connection.Connected(platform::FolderItem(store.path() + QStringLiteral(".missing"))));
    EXPECT_EQ(connection.Connection, nullptr);
    EXPECT_FALSE(connection.Connected(platform::FolderItem(store.path() + QStringLiteral(".missing"))));
    EXPECT_EQ(platform::beepCount(), beeps);
    EXPECT_TRUE(responder.shown.isEmpty());

    EXPECT_TRUE(connection.Connected(platform::FolderItem(store.path())));
    ASSERT_NE(connection.Connection, nullptr);
    EXPECT_TRUE(connection.Connection->IsConnected());
    EXPECT_TRUE(connection.Connected(platform::FolderItem()));
}

TEST(DatabaseConnections, ServerConnectionsFailCleanly) {
    platform::ScriptedDialogResponder responder;
    platform::ScopedResponder scope(responder);
    BindKit::TableConnection connection;
    // Nothing listens on port 1: the connect fails silently.
    EXPECT_FALSE(connection.Connected(BindKit::TableConnection::DatabaseServer::PostgreSQL, QStringLiteral("127.0.0.1"),
                                      1, QStringLiteral("db"), QStringLiteral("user"), QString()));
    EXPECT_EQ(connection.Connection, nullptr);
    EXPECT_TRUE(responder.shown.isEmpty());

    QList<int> codes;
    connection.Error = [&](int code) {
        codes << code;
        return QStringLiteral("no such server kind");
    };
    // Server kind 7 matches no listed kind; Error is asked for a text with code 3, and that text
    // is shown in a single message box.
    EXPECT_FALSE(connection.Connected(BindKit::TableConnection::DatabaseServer(7), QStringLiteral("127.0.0.1"), 1,
                                      QStringLiteral("db"), QStringLiteral("user"), QStringLiteral("secret")));
    EXPECT_EQ(codes, QList<int>({3}));
    EXPECT_EQ(responder.messageBoxTexts(), QStringList({"no such server kind"}));
    EXPECT_EQ(connection.Connection, nullptr);
}

TEST(Pictures, ScaleImageToKeepsTheProportionsInTheBox) {
    struct Case {
        int width, height, boxWidth, boxHeight, expectedWidth, expectedHeight;
    };
    // Each result keeps the aspect ratio at the smaller of the two scale factors: 640 x 480 into
    // 90 x 90 scales by 90/640, so the height is 67.5 and becomes 67; 50 x 20 into 180 x 90 scales
    // by 3.6 to 180 x 72; a 0 x 0 box still gives 1 x 1.
    const Case cases[] = {
        {640, 480, 90, 90, 90, 67}, // a 101 x 101 viewer
        {50, 20, 180, 90, 180, 72}, // a 200 x 100 viewer enlarges a small picture
        {100, 100, 0, 0, 1, 1},     // a box below one pixel
    };
    for (const Case& c : cases) {
        const platform::Picture scaled =
            BindKit::TableConnection::ScaleImageTo(platform::Picture(c.width, c.height), c.boxWidth, c.boxHeight);
        EXPECT_EQ(scaled.Width(), c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(scaled.Height(), c.expectedHeight) << c.width << "x" << c.height;
    }
}

// Pixels count as equal when each channel differs by at most 50, so 150 against 100 passes and 151
// fails; a different size or an empty picture is not identical.
TEST(Pictures, PicturesAreIdenticalWithinFiftyPerChannel) {
    platform::Picture first(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            first.SetPixel(x, y, platform::RGB(100, 100, 100));
    platform::Picture second = first.Clone();
    second.SetPixel(2, 1, platform::RGB(150, 100, 100));
    EXPECT_TRUE(BindKit::TableConnection::ArePicturesIdentical(first, second));
    second.SetPixel(2, 1, platform::RGB(151, 100, 100));
    EXPECT_FALSE(BindKit::TableConnection::ArePicturesIdentical(first, second));
    EXPECT_FALSE(BindKit::TableConnection::ArePicturesIdentical(first, platform::Picture(3, 3)));
    EXPECT_FALSE(BindKit::TableConnection::ArePicturesIdentical(first, platform::Picture()));
}

namespace {

// An application object that holds table connections, as a program may to lend its databases.
class LendingApplication : public platform::DesktopApplication {
    Q_OBJECT
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(BindKit::TableConnection* unset READ unset CONSTANT)
    Q_PROPERTY(BindKit::TableConnection* reports READ reports CONSTANT)
    Q_PROPERTY(BindKit::TableConnection* readings READ readings CONSTANT)
public:
    // A property of another type, which the lookup is expected to skip.
    QString label() const { return QStringLiteral("not a connection"); }
    // A connection property that is null, which the lookup is also expected to skip.
    BindKit::TableConnection* unset() const { return nullptr; }
    BindKit::TableConnection* reports() const { return m_reports; }
    BindKit::TableConnection* readings() const { return m_readings; }
    BindKit::TableConnection* m_reports = nullptr;
    BindKit::TableConnection* m_readings = nullptr;
};

} // namespace

TEST(ConnectionObject, ConnectionsTakeTheDatabaseLentByTheApplication) {
    TestStore store(1);
    BindKit::TableConnection reports(nullptr, QStringLiteral("Reports"));
    reports.Connection = store.open();
    BindKit::TableConnection readings(nullptr, QStringLiteral("Readings"));
    readings.Connection = store.open();
    {
        LendingApplication app;
        app.m_reports = &reports;
        app.m_readings = &readings;

        BindKit::TableConnection any;
        EXPECT_EQ(any.Connection, reports.Connection); // the first connection held, whatever its name
        // Names match regardless of case, so READINGS finds the readings connection.
        BindKit::TableConnection named(nullptr, QStringLiteral("READINGS"));
        EXPECT_EQ(named.Connection, readings.Connection);
        BindKit::TableConnection unknown(nullptr, QStringLiteral("Other"));
        EXPECT_EQ(unknown.Connection, nullptr);

        // Connect repeats the lookup with the new ConnectionName; once the application holds no
        // connections, Connection ends up null.
        named.ConnectionName = QStringLiteral("reports");
        named.Connect();
        EXPECT_EQ(named.Connection, reports.Connection);
        app.m_reports = app.m_readings = nullptr;
        named.Connect();
        EXPECT_EQ(named.Connection, nullptr);
    }
}

#include "ConnectionObjectTest.moc"

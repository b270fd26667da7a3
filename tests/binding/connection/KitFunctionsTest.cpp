/*
 * Checks the free helpers that BindKit uses: message template filling, UTF-8 conversion, and
 * case-insensitive lookups in radio groups and row sets. It also checks how BindControl matches a
 * control to a connection by table name.
 */
#include "ConnectionTestForm.h"

#include "binding/connection/KitFunctions.h"
#include "platform/database/DatabaseException.h"
#include "platform/ui/DesktopRadioButton.h"
#include "platform/ui/DesktopRadioGroup.h"

#include <gtest/gtest.h>

using namespace conntest;

TEST(KitFunctions, LocalizedMessageFillsMarkersInOrder) {
    struct Case {
        QString templateText;
        QStringList values;
        QString expected;
    };
    // The values fill the markers one after another, so an earlier value can create a later
    // marker. In the fifth case <$1> becomes "<$2>", and that is then filled with "z". Markers
    // left without a value stay as they are. <$1> does not match inside <$10>, because the closing
    // bracket has to follow the digit.
    const QList<Case> cases = {
        {"To continue <$1> must have a value.", {"Reading"}, "To continue Reading must have a value."},
        {"no markers", {}, "no markers"},
        {"<$1> and <$1>", {"x"}, "x and x"},
        {"<$1>, <$2>, <$3>", {"a", "b"}, "a, b, <$3>"},
        {"<$1>", {"<$2>", "z"}, "z"},
        {"<$10> <$1>", {"a"}, "<$10> a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BindKit::LocalizedMessage(c.templateText, c.values), c.expected) << c.templateText.toStdString();
}

TEST(KitFunctions, EncodeUTF8KeepsTextAndReadsBytesAsUTF8) {
    EXPECT_EQ(BindKit::EncodeUTF8(QStringLiteral("Grüße")), QStringLiteral("Grüße"));
    EXPECT_EQ(BindKit::EncodeUTF8(QByteArray("Gr\xc3\xbc\xc3\x9f"
                                             "e")),
              QStringLiteral("Grüße"));
    EXPECT_TRUE(BindKit::EncodeUTF8(QString()).isEmpty());
}

TEST(KitFunctions, IndexOfRadioGroupFindsFirstCaptionIgnoringCase) {
    platform::DesktopWindow window;
    auto& group = *new platform::DesktopRadioGroup(&window, QStringLiteral("rgLevel"));
    // An empty group gives -1, the same as a caption that is not found.
    EXPECT_EQ(BindKit::IndexOf(group, QStringLiteral("Low")), -1);
    group.AddItem(QStringLiteral("Low"));
    group.AddItem(QStringLiteral("High"));
    group.AddItem(QStringLiteral("high"));
    // "High" (index 1) and "high" (index 2) both match "HIGH", and the first match wins.
    EXPECT_EQ(BindKit::IndexOf(group, QStringLiteral("HIGH")), 1);
    EXPECT_EQ(BindKit::IndexOf(group, QStringLiteral("Medium")), -1);
}

TEST(KitFunctions, IndexOfRowSetGivesZeroForMissingColumn) {
    TestStore store(1);
    auto rows = store.open()->SelectSQL(QStringLiteral("SELECT ID, Reading, Meal FROM Readings"));
    EXPECT_EQ(BindKit::IndexOf(*rows, QStringLiteral("meal")), 2);
    EXPECT_EQ(BindKit::IndexOf(*rows, QStringLiteral("ID")), 0);
    // A missing column also gives 0, so 0 alone cannot tell the first column apart from no column.
    EXPECT_EQ(BindKit::IndexOf(*rows, QStringLiteral("NoSuchColumn")), 0);
}

TEST(KitFunctions, BindControlLeavesControlWithoutConnectionUnbound) {
    platform::DesktopWindow window;
    auto* connection = new BindKit::TableConnection(&window);
    connection->Table = QStringLiteral("Readings");
    auto& orphan = *new BindKit::TextField(&window, QStringLiteral("txtNotes"));
    orphan.Table = QStringLiteral("Notes");
    auto& noList = *new BindKit::TextField(&window, QStringLiteral("txtOther"));
    auto& prefixed = *new BindKit::TextField(&window, QStringLiteral("txtMedication"));
    prefixed.Table = QStringLiteral("main.readings");

    // Three cases: the table Notes has no connection, the list of connections is empty, and
    // "main.readings" is expected to match Readings once the prefix is dropped and letter case is
    // ignored.
    BindKit::BindControl(&orphan, {connection});
    BindKit::BindControl(&noList, {});
    BindKit::BindControl(&prefixed, {connection});

    EXPECT_EQ(orphan.Connector, nullptr);
    EXPECT_EQ(noList.Connector, nullptr);
    EXPECT_EQ(prefixed.Connector, connection);
    EXPECT_EQ(prefixed.Table, QStringLiteral("readings"));
    // A control that has no Column gets its own name as the column; the connection's bound list
    // holds that name in lower case.
    EXPECT_EQ(prefixed.Column, QStringLiteral("txtMedication"));
    ASSERT_EQ(connection->BoundControls().size(), 1);
    EXPECT_EQ(connection->BoundControls().first().Column, QStringLiteral("txtmedication"));
}

// An edit stores exactly what was typed and nothing else: a typed number counts as a change
// whenever it is another number (a stored NULL is not 0), a control that shows a stored value
// it cannot represent keeps that value while the person leaves it alone, and the SavingRow
// handler works on the loaded row itself.
#include "ConnectionTestForm.h"

#include "binding/controls/CheckBox.h"
#include "binding/controls/ImageViewer.h"
#include "binding/controls/RadioGroup.h"
#include "binding/controls/Slider.h"
#include "binding/controls/TextArea.h"
#include "platform/database/RowSet.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace conntest;

namespace {

// A value of row 1 as SQL writes it ('text', a number, NULL), so NULL, 0 and '0' read apart.
QString storedLiteral(const TestStore& store, const QString& column) {
    auto rows = store.open()->SelectSQL(QStringLiteral("SELECT quote(%1) FROM Readings WHERE ID = 1").arg(column));
    return rows->ColumnAt(0).StringValue();
}

template <class Control> Control* make(platform::DesktopWindow& window, const char* name, const char* column) {
    auto* control = new Control(&window, QString::fromLatin1(name));
    control->Column = QString::fromLatin1(column);
    return control;
}

void storeInRowOne(const TestStore& store, const QString& column, const QString& literal) {
    store.open()->ExecuteSQL(QStringLiteral("UPDATE Readings SET %1 = %2 WHERE ID = 1").arg(column, literal));
}

} // namespace

// The reading typed over a stored one is saved whenever it is another number, however close.
TEST(ExactChange, ATypedNumberIsSavedWhenItIsAnotherNumber) {
    struct Case {
        const char* stored; // SQL literal
        const char* typed;
        const char* saved; // quote() of the stored reading afterwards
        bool changed;      // Undo lights up while typing
    } cases[] = {
        {"NULL", "0", "0", true}, {"1234567890", "1234567891", "1234567891", true},  {"5.000000001", "5", "5", true},
        {"0", "0", "0", false},   {"1234567890", "1234567890", "1234567890", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " typed " + c.typed);
        TestStore store(2);
        storeInRowOne(store, QStringLiteral("Reading"), QString::fromLatin1(c.stored));
        TestForm form(store);
        form.numReading->Mandatory = false;
        form.open();
        form.press("Edit");
        form.typeInto(form.numReading, QString::fromLatin1(c.typed));
        EXPECT_EQ(form.segmentEnabled("Undo"), c.changed);

        form.press("Edit");
        EXPECT_TRUE(form.responder.messageBoxTexts().isEmpty());
        EXPECT_FALSE(form.connection->EditingRow());
        EXPECT_EQ(storedLiteral(store, QStringLiteral("Reading")), QString::fromLatin1(c.saved));
        EXPECT_EQ(form.numReading->Text(), QString::fromLatin1(c.typed));
    }
}

// A second edit of a row is judged against the row as the first one saved it: going back to the
// value held before that save is a change like any other. It lights Undo, leaving the row asks,
// and Done stores it; the form and the list show what the store holds.
TEST(ExactChange, AnEditBackToTheValueBeforeTheLastSaveIsSaved) {
    struct Case {
        const char* column;
        const char* loaded;
        const char* edited;
        const char* literal; // quote() of the loaded value
    } cases[] = {
        {"Reading", "101", "120", "101"},
        {"Meal", "Before", "After", "'Before'"},
        {"Medication", "Med 1", "Metformin", "'Med 1'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const QString column = QString::fromLatin1(c.column);
        TestStore store(2);
        TestForm form(store);
        BindKit::TextField* field = column == QLatin1String("Reading") ? form.numReading : form.txtMedication;
        // What a person does: types into a field, or steps through the pop-up's Before and After.
        const auto enter = [&](const QString& value) {
            if (column != QLatin1String("Meal"))
                return form.typeInto(field, value);
            form.popMeal->widget()->setFocus();
            QTest::keyClick(form.popMeal->widget(), value == QLatin1String("After") ? Qt::Key_Down : Qt::Key_Up);
        };
        const auto shown = [&]() {
            return column == QLatin1String("Meal") ? form.popMeal->SelectedRowText() : field->Text();
        };
        form.open();
        ASSERT_EQ(shown(), QString::fromLatin1(c.loaded));

        form.press("Edit");
        enter(QString::fromLatin1(c.edited));
        form.press("Edit");
        ASSERT_EQ(shown(), QString::fromLatin1(c.edited));
        ASSERT_NE(storedLiteral(store, column), QString::fromLatin1(c.literal));

        form.press("Edit");
        enter(QString::fromLatin1(c.loaded));
        ASSERT_EQ(shown(), QString::fromLatin1(c.loaded));
        EXPECT_TRUE(form.segmentEnabled("Undo"));
        form.responder.dialogAnswers.push_back(platform::MessageDialogButton::Cancel);
        form.clickRow(1);
        EXPECT_EQ(form.responder.shown.size(), 1);
        EXPECT_TRUE(form.connection->EditingRow());

        form.press("Edit");
        EXPECT_FALSE(form.connection->EditingRow());
        EXPECT_EQ(storedLiteral(store, column), QString::fromLatin1(c.literal));
        EXPECT_EQ(shown(), QString::fromLatin1(c.loaded));
        ASSERT_FALSE(store.contents().isEmpty());
        EXPECT_EQ(store.contents().first(),
                  form.list->CellTextAt(0, 0) + QLatin1Char('/') + form.list->CellTextAt(0, 1));
    }
}

// A refused save between the two leaves the typed value a change: closing asks, and the next
// Done stores it.
TEST(ExactChange, AnEditBackSurvivesARefusedSave) {
    TestStore store(2);
    TestForm form(store);
    bool allow = true;
    form.connection->SavingRow = [&](platform::RowSet*) { return allow; };
    form.open();
    form.press("Edit");
    form.typeInto(form.numReading, "120");
    form.press("Edit");
    ASSERT_EQ(storedLiteral(store, QStringLiteral("Reading")), QStringLiteral("120"));

    form.press("Edit");
    form.typeInto(form.numReading, "101");
    allow = false;
    form.press("Edit");
    ASSERT_TRUE(form.connection->EditingRow());
    form.responder.dialogAnswers.push_back(platform::MessageDialogButton::Cancel);
    EXPECT_FALSE(form.connection->confirmClosing());
    EXPECT_EQ(form.responder.shown.size(), 1);

    allow = true;
    form.press("Edit");
    EXPECT_EQ(storedLiteral(store, QStringLiteral("Reading")), QStringLiteral("101"));
}

// A 0 typed into a new row's empty reading is something to lose: leaving the entry asks.
TEST(ExactChange, AZeroTypedIntoANewRowCountsAsTyped) {
    TestStore store(2);
    TestForm form(store);
    form.open();
    form.press("New");
    form.typeInto(form.numReading, "0");
    form.responder.dialogAnswers.push_back(platform::MessageDialogButton::Cancel);
    form.clickRow(1);
    ASSERT_EQ(form.responder.shown.size(), 1);
    EXPECT_EQ(form.responder.shown.first().dialog.message, QStringLiteral("You have unsaved changes."));
    EXPECT_TRUE(form.connection->IsEnteringNewRow());

    form.press("Edit");
    EXPECT_EQ(store.contents(), QStringList({"101/Med 1", "102/Med 2", "0/"}));
}

// Values another program stored, which the form's controls cannot show as they are, survive an
// edit of another column: they neither light up Undo nor get written.
TEST(KeptValues, AStoredValueTheControlCannotShowSurvivesAnEditOfAnotherColumn) {
    struct Case {
        const char* column;
        const char* stored; // SQL literal
    } cases[] = {
        {"Meal", "'Brunch'"},
        {"Meal", "'before'"},
        {"Meal", "NULL"},
        {"DateTime", "'2024-03-02T09:30:00'"},
        {"DateTime", "'2024-03-02 09:30'"},
        {"DateTime", "'yesterday'"},
        {"DateTime", "NULL"},
        {"Medication", "NULL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " = " + c.stored);
        const QString column = QString::fromLatin1(c.column);
        TestStore store(2);
        storeInRowOne(store, column, QString::fromLatin1(c.stored));
        TestForm form(store);
        form.open();
        form.press("Edit");
        // Typing the stored reading again changes nothing, so Undo stays grey.
        form.typeInto(form.numReading, "101");
        EXPECT_FALSE(form.segmentEnabled("Undo"));

        form.typeInto(form.numReading, "150");
        EXPECT_TRUE(form.segmentEnabled("Undo"));
        form.press("Edit");
        EXPECT_TRUE(form.responder.messageBoxTexts().isEmpty());
        EXPECT_FALSE(form.connection->EditingRow());
        EXPECT_EQ(storedLiteral(store, column), QString::fromLatin1(c.stored));
        EXPECT_EQ(storedLiteral(store, QStringLiteral("Reading")), QStringLiteral("150"));
    }
}

// The Brunch row of the issue: Meal, Activity and Illness each hold a text their pop-up does not
// offer; only the reading is edited.
TEST(KeptValues, ThreePopupsKeepTheirTextsWhenOnlyTheReadingIsEdited) {
    TestStore store(1);
    storeInRowOne(store, QStringLiteral("Meal"), QStringLiteral("'Brunch'"));
    storeInRowOne(store, QStringLiteral("Activity"), QStringLiteral("'Sedentary'"));
    storeInRowOne(store, QStringLiteral("Illness"), QStringLiteral("'Maybe'"));
    TestForm form(store);
    auto popup = [&](const char* name, QStringList rows) {
        auto* menu = new BindKit::PopupMenu(form.window, QString::fromLatin1(name));
        menu->Column = QString::fromLatin1(name).mid(3);
        menu->AddRows(rows);
        return menu;
    };
    popup("popActivity", {"None", "Light", "Moderate", "Very", "Extreme"});
    popup("popIllness", {"No", "Yes"});
    form.open();
    EXPECT_EQ(form.popMeal->SelectedRowIndex(), -1);

    form.press("Edit");
    form.typeInto(form.numReading, "102");
    form.press("Edit");
    auto rows = store.open()->SelectSQL(QStringLiteral("SELECT Reading, Meal, Activity, Illness FROM Readings"));
    EXPECT_EQ(rows->RowAt(0).Column(QStringLiteral("Reading")).StringValue(), QStringLiteral("102"));
    EXPECT_EQ(rows->RowAt(0).Column(QStringLiteral("Meal")).StringValue(), QStringLiteral("Brunch"));
    EXPECT_EQ(rows->RowAt(0).Column(QStringLiteral("Activity")).StringValue(), QStringLiteral("Sedentary"));
    EXPECT_EQ(rows->RowAt(0).Column(QStringLiteral("Illness")).StringValue(), QStringLiteral("Maybe"));
}

// What the person does choose in such a control is written as usual.
TEST(KeptValues, AChoiceMadeOverAStoredValueIsWritten) {
    TestStore store(2);
    storeInRowOne(store, QStringLiteral("Meal"), QStringLiteral("'Brunch'"));
    TestForm form(store);
    form.open();
    form.press("Edit");
    form.popMeal->SetSelectedRowIndex(1);
    EXPECT_TRUE(form.segmentEnabled("Undo"));
    form.press("Edit");
    EXPECT_EQ(storedLiteral(store, QStringLiteral("Meal")), QStringLiteral("'After'"));
    EXPECT_EQ(form.popMeal->SelectedRowText(), QStringLiteral("After"));
}

// Every kind of entry control that can meet a stored value it cannot show: a check box over 2,
// radio groups over an index beyond their buttons and a caption none of them has, a slider over
// a value beyond its range, a number field over a text and an image viewer over data that is
// no picture. Untouched, each keeps the stored value; changed, each writes its own.
TEST(KeptValues, EveryKindOfControlKeepsWhatItCannotShow) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/odd.sqlite");
    {
        platform::SQLiteDatabase db{platform::FolderItem(path)};
        db.CreateDatabase();
        db.ExecuteSQL(QStringLiteral("CREATE TABLE Odd (ID INTEGER PRIMARY KEY, Note TEXT, Flag INTEGER, "
                                     "Level INTEGER, Mood TEXT, Size INTEGER, Amount REAL, Pic BLOB)"));
        db.ExecuteSQL(QStringLiteral("INSERT INTO Odd VALUES (1, 'n', 2, 7, 'Sad', 50, 'n/a', X'00010203')"));
    }
    auto stored = [&]() {
        platform::SQLiteDatabase db{platform::FolderItem(path)};
        db.Connect();
        auto rows = db.SelectSQL(QStringLiteral("SELECT quote(Note), quote(Flag), quote(Level), quote(Mood), "
                                                "quote(Size), quote(Amount), quote(Pic) FROM Odd"));
        QStringList values;
        for (int i = 0; i <= rows->LastColumnIndex(); ++i)
            values << rows->ColumnAt(i).StringValue();
        return values.join(QLatin1Char('|'));
    };

    platform::ScriptedDialogResponder responder;
    platform::ScopedResponder scope{responder};
    platform::DesktopWindow window;
    auto* connection = new BindKit::TableConnection(&window);
    connection->Table = QStringLiteral("Odd");
    auto db = std::make_shared<platform::SQLiteDatabase>(platform::FolderItem(path));
    db->Connect();
    connection->Connection = db;
    auto* note = make<BindKit::TextArea>(window, "txaNote", "Note");
    auto* flag = make<BindKit::CheckBox>(window, "chkFlag", "Flag");
    auto* level = make<BindKit::RadioGroup>(window, "rgLevel", "Level");
    for (const char* caption : {"Low", "Mid", "High"})
        level->AddItem(QString::fromLatin1(caption));
    auto* mood = make<BindKit::RadioGroup>(window, "rgMood", "Mood");
    for (const char* caption : {"Happy", "Calm"})
        mood->AddItem(QString::fromLatin1(caption));
    auto* size = make<BindKit::Slider>(window, "sldSize", "Size");
    size->SetMinimumValue(0);
    size->SetMaximumValue(10);
    auto* amount = make<BindKit::NumberField>(window, "numAmount", "Amount");
    auto* picture = make<BindKit::ImageViewer>(window, "imgPic", "Pic");
    picture->SetBounds(0, 0, 50, 50);
    connection->BindAllControls(&window);
    connection->SetQueryRows(db->SelectSQL(QStringLiteral("SELECT * FROM Odd")));

    ASSERT_TRUE(responder.messageBoxTexts().isEmpty()) << responder.messageBoxTexts().join(u'\n').toStdString();
    EXPECT_FALSE(flag->Value());
    EXPECT_EQ(level->SelectedIndex(), -1);
    EXPECT_EQ(mood->SelectedIndex(), -1);
    EXPECT_TRUE(picture->CurrentImage.IsNil());

    connection->EditRow();
    note->SetText(QStringLiteral("changed"));
    connection->EditRow();
    EXPECT_TRUE(responder.messageBoxTexts().isEmpty()) << responder.messageBoxTexts().join(u'\n').toStdString();
    EXPECT_EQ(stored(), QStringLiteral("'changed'|2|7|'Sad'|50|'n/a'|X'00010203'"));

    // Changed by the person, each control writes what it shows.
    connection->EditRow();
    flag->SetValue(true);
    level->SetSelectedIndex(2);
    mood->SetSelectedIndex(0);
    size->SetValue(4);
    amount->SetText(QStringLiteral("12"));
    connection->EditRow();
    EXPECT_EQ(stored(), QStringLiteral("'changed'|1|2|'Happy'|4|12.0|X'00010203'"));
}

// The SavingRow handler is given the loaded row, CurrentRow, holding the values of the controls,
// and what it sets there is saved with them.
TEST(SavingRowHandler, GetsTheLoadedRowAndWhatItSetsIsSaved) {
    TestStore store(2);
    TestForm form(store);
    platform::RowSet* given = nullptr;
    platform::RowSet* current = nullptr;
    QString readingSeen;
    form.connection->SavingRow = [&](platform::RowSet* row) {
        given = row;
        current = form.connection->CurrentRow();
        readingSeen = form.connection->CurrentRow()->Column(QStringLiteral("Reading")).StringValue();
        form.connection->CurrentRow()->Column(QStringLiteral("Medication")).SetValue(QStringLiteral("audited"));
        return true;
    };
    form.open();
    form.press("Edit");
    form.typeInto(form.numReading, "150");
    form.press("Edit");

    EXPECT_NE(given, nullptr);
    EXPECT_EQ(given, current);
    EXPECT_EQ(readingSeen.toDouble(), 150);
    EXPECT_TRUE(form.responder.messageBoxTexts().isEmpty());
    EXPECT_EQ(store.contents(), QStringList({"150/audited", "102/Med 2"}));
    EXPECT_EQ(form.connection->CurrentRow()->Column(QStringLiteral("Medication")).StringValue(),
              QStringLiteral("audited"));
    // The form shows the row as saved, like the list.
    EXPECT_EQ(form.txtMedication->Text(), QStringLiteral("audited"));
    EXPECT_EQ(form.list->CellTextAt(0, 1), QStringLiteral("audited"));
}

// A refused save leaves the loaded row as the store holds it, the handler's own write included;
// the next Done gives the handler the row again.
TEST(SavingRowHandler, ARefusedSaveLeavesTheLoadedRowAsStored) {
    TestStore store(2);
    TestForm form(store);
    bool allow = false;
    int calls = 0;
    form.connection->SavingRow = [&](platform::RowSet* row) {
        ++calls;
        EXPECT_EQ(row, form.connection->CurrentRow());
        EXPECT_EQ(row->Column(QStringLiteral("Medication")).StringValue(), QStringLiteral("Changed"));
        row->Column(QStringLiteral("Meal")).SetValue(QStringLiteral("After"));
        return allow;
    };
    form.open();
    form.press("Edit");
    form.typeInto(form.txtMedication, "Changed");
    form.press("Edit");

    ASSERT_EQ(calls, 1);
    ASSERT_NE(form.connection->CurrentRow(), nullptr);
    EXPECT_EQ(form.connection->CurrentRow()->Column(QStringLiteral("Medication")).StringValue(),
              QStringLiteral("Med 1"));
    EXPECT_EQ(form.connection->CurrentRow()->Column(QStringLiteral("Meal")).StringValue(), QStringLiteral("Before"));
    EXPECT_TRUE(form.connection->EditingRow());

    allow = true;
    form.press("Edit");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(store.contents(), QStringList({"101/Changed", "102/Med 2"}));
    EXPECT_EQ(storedLiteral(store, QStringLiteral("Meal")), QStringLiteral("'After'"));
}

// A new row has no loaded row: the handler gets none, and CurrentRow agrees.
TEST(SavingRowHandler, ANewRowGivesNoRow) {
    TestStore store(1);
    TestForm form(store);
    bool called = false;
    form.connection->SavingRow = [&](platform::RowSet* row) {
        called = true;
        EXPECT_EQ(row, nullptr);
        EXPECT_EQ(form.connection->CurrentRow(), nullptr);
        return true;
    };
    form.open();
    form.press("New");
    form.typeInto(form.numReading, "140");
    form.press("Edit");
    EXPECT_TRUE(called);
    EXPECT_EQ(store.contents(), QStringList({"101/Med 1", "140/"}));
}

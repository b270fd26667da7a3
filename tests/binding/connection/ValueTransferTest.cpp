/*
 * Checks that a table connection carries one row of the table Kinds into a control of each kind
 * and back again, and that a new row clears them all. KindsForm writes a throwaway SQLite file
 * holding a single row, then puts a connection and one control per column on a window and binds
 * them together. Each test gives the connection that table's query rows and reads what the
 * controls show. It then either edits and saves, or starts a new row; stored() reads the row back
 * as one '|'-joined string.
 */
#include "ConnectionTestForm.h"

#include "binding/controls/CheckBox.h"
#include "binding/controls/ComboBox.h"
#include "binding/controls/ImageViewer.h"
#include "binding/controls/Label.h"
#include "binding/controls/RadioGroup.h"
#include "binding/controls/Slider.h"
#include "binding/controls/TextArea.h"
#include "platform/database/RowSet.h"
#include "platform/graphics/Picture.h"

#include <gtest/gtest.h>

using namespace conntest;

namespace {

// One control of every kind, each bound to a column of the table Kinds.
struct KindsForm {
    KindsForm() {
        const QString path = dir.path() + QStringLiteral("/kinds.sqlite");
        {
            // The inner block ends this first handle's lifetime before the shared database below
            // is made on the same file.
            platform::SQLiteDatabase db{platform::FolderItem(path)};
            db.CreateDatabase();
            db.ExecuteSQL(QStringLiteral(
                "CREATE TABLE Kinds (ID INTEGER PRIMARY KEY, Flag INTEGER, Pct REAL, Level INTEGER, Mood TEXT, "
                "Size INTEGER, Note TEXT, Tag TEXT, Caption TEXT, Pic BLOB, Meal TEXT, Odd VARCHAR(10))"));
            // A 20 by 10 picture in one colour; the 101 by 101 viewer later shows it as 90 by 45,
            // keeping the 2 to 1 proportion.
            platform::Picture picture(20, 10);
            for (int y = 0; y < 10; ++y)
                for (int x = 0; x < 20; ++x)
                    picture.SetPixel(x, y, platform::RGB(200, 40, 40));
            // The JPEG bytes are bound to the single ? placeholder, which is the Pic column.
            db.ExecuteSQL(
                QStringLiteral("INSERT INTO Kinds VALUES (1, 2, 0.25, 1, 'Calm', 7, 'a', 'x', 'cap', ?, '', 'q')"),
                {picture.ToData(platform::Picture::Formats::JPEG)});
        }
        connection = new BindKit::TableConnection(&window);
        connection->Table = QStringLiteral("Kinds");
        // The form keeps its own share of the database so stored() can query the file the
        // connection writes to.
        db = std::make_shared<platform::SQLiteDatabase>(platform::FolderItem(path));
        db->Connect();
        connection->Connection = db;

        flag = make<BindKit::CheckBox>("chkFlag", "Flag");
        pct = make<BindKit::NumberField>("numPct", "Pct");
        // As a percentage, the stored 0.25 shows as 25.
        pct->Type = BindKit::NumberField::NumberTypes::Percentage;
        level = make<BindKit::RadioGroup>("rgLevel", "Level");
        // Level holds 1, which selects the second caption, Mid: an integer column picks by index.
        for (const char* caption : {"Low", "Mid", "High"})
            level->AddItem(QString::fromLatin1(caption));
        mood = make<BindKit::RadioGroup>("rgMood", "Mood");
        // Mood holds the text Calm, which matches the second caption, so its index is 1 too.
        for (const char* caption : {"Happy", "Calm"})
            mood->AddItem(QString::fromLatin1(caption));
        size = make<BindKit::Slider>("sldSize", "Size");
        // The minimum of 2 is where a new row puts the slider.
        size->SetMinimumValue(2);
        size->SetMaximumValue(10);
        note = make<BindKit::TextArea>("txaNote", "Note");
        tag = make<BindKit::ComboBox>("cboTag", "Tag");
        caption = make<BindKit::Label>("lblCaption", "Caption");
        picture = make<BindKit::ImageViewer>("imgPic", "Pic");
        picture->SetBounds(0, 0, 101, 101);
        meal = make<BindKit::PopupMenu>("popMeal", "Meal");
        meal->AddRows({QStringLiteral("Before"), QStringLiteral("After")});
        odd = make<BindKit::RadioGroup>("rgOdd", "Odd");
        for (const char* caption : {"p", "q"})
            odd->AddItem(QString::fromLatin1(caption));
        // Starting at index 0 lets the test see that the stored 'q' does not move this group,
        // while a new row still clears it.
        odd->SetSelectedIndex(0);
        connection->BindAllControls(&window);
    }

    template <class Control> Control* make(const char* name, const char* column) {
        auto* control = new Control(&window, QString::fromLatin1(name));
        control->Column = QString::fromLatin1(column);
        return control;
    }

    // Reads the table's one row; Pic comes back only as HasPic, 1 when the blob is not empty, so
    // the JPEG bytes never enter the string.
    QString stored() const {
        auto rows = db->SelectSQL(QStringLiteral("SELECT Flag, Pct, Level, Mood, Size, Note, Tag, Caption, Meal, Odd, "
                                                 "length(Pic) > 0 AS HasPic FROM Kinds"));
        QStringList values;
        for (int i = 0; i <= rows->LastColumnIndex(); ++i)
            values << rows->ColumnAt(i).StringValue();
        return values.join(QLatin1Char('|'));
    }

    QTemporaryDir dir;
    platform::ScriptedDialogResponder responder;
    // Installs responder for the form's lifetime, so any dialog the connection raises is recorded
    // in responder.shown, which the first test checks stays empty.
    platform::ScopedResponder scope{responder};
    platform::DesktopWindow window;
    std::shared_ptr<platform::SQLiteDatabase> db;
    BindKit::TableConnection* connection = nullptr;
    BindKit::CheckBox* flag = nullptr;
    BindKit::NumberField* pct = nullptr;
    BindKit::RadioGroup* level = nullptr;
    BindKit::RadioGroup* mood = nullptr;
    BindKit::Slider* size = nullptr;
    BindKit::TextArea* note = nullptr;
    BindKit::ComboBox* tag = nullptr;
    BindKit::Label* caption = nullptr;
    BindKit::ImageViewer* picture = nullptr;
    BindKit::PopupMenu* meal = nullptr;
    BindKit::RadioGroup* odd = nullptr;
};

} // namespace

TEST(ValueTransfer, EveryKindShowsTheRowAndSavesItBack) {
    KindsForm form;
    form.connection->SetQueryRows(form.db->SelectSQL(QStringLiteral("SELECT * FROM Kinds")));

    EXPECT_FALSE(form.flag->Value()); // 2 is not 1
    EXPECT_DOUBLE_EQ(form.pct->Number(), 25);
    EXPECT_EQ(form.level->SelectedIndex(), 1);
    EXPECT_EQ(form.mood->SelectedIndex(), 1);
    EXPECT_EQ(form.size->Value(), 7);
    EXPECT_EQ(form.note->Text(), QStringLiteral("a"));
    EXPECT_EQ(form.tag->Text(), QStringLiteral("x"));
    EXPECT_EQ(form.caption->Text(), QStringLiteral("cap"));
    EXPECT_EQ(form.picture->CurrentImage.Width(), 20);
    EXPECT_EQ(form.picture->Image().Width(), 90); // scaled into 90 % of the viewer
    EXPECT_EQ(form.picture->Image().Height(), 45);
    EXPECT_EQ(form.meal->SelectedRowIndex(), -1);
    EXPECT_EQ(form.odd->SelectedIndex(), 0); // a VARCHAR column does not drive a radio group
    EXPECT_FALSE(form.flag->Enabled());
    EXPECT_TRUE(form.note->Enabled());
    EXPECT_TRUE(form.note->ReadOnly());

    // The first call puts the row into editing, which enables the check box and lifts read-only;
    // the second ends the edit and saves.
    form.connection->EditRow();
    EXPECT_TRUE(form.flag->Enabled());
    EXPECT_FALSE(form.note->ReadOnly());
    form.connection->EditRow();

    // Nothing was changed, so the row keeps every value, the 2 the check box shows unticked too.
    EXPECT_EQ(form.stored(), QStringLiteral("2|0.25|1|Calm|7|a|x|cap||q|1"));
    EXPECT_TRUE(form.responder.shown.isEmpty());
}

TEST(ValueTransfer, NewRowClearsEveryKind) {
    KindsForm form;
    form.connection->SetQueryRows(form.db->SelectSQL(QStringLiteral("SELECT * FROM Kinds")));
    // NewRow clears the bound controls; the checks below give the cleared state per kind.
    form.connection->NewRow();

    EXPECT_FALSE(form.flag->Value());
    // Empty, not "0": a mandatory number cannot be saved as 0 by forgetting it.
    EXPECT_TRUE(form.pct->Text().isEmpty());
    EXPECT_EQ(form.level->SelectedIndex(), -1);
    EXPECT_EQ(form.mood->SelectedIndex(), -1);
    // A slider has no empty state, so it goes to its minimum, 2.
    EXPECT_EQ(form.size->Value(), 2);
    EXPECT_TRUE(form.note->Text().isEmpty());
    EXPECT_TRUE(form.tag->Text().isEmpty());
    EXPECT_TRUE(form.caption->Text().isEmpty());
    EXPECT_TRUE(form.picture->CurrentImage.IsNil());
    EXPECT_TRUE(form.picture->Image().IsNil());
    EXPECT_EQ(form.meal->SelectedRowIndex(), -1);
    // A new row clears the group even though it began at index 0.
    EXPECT_EQ(form.odd->SelectedIndex(), -1);
    // The check box, disabled while only showing a row, is enabled for the new row.
    EXPECT_TRUE(form.flag->Enabled());
}

/*
 * Tests the entry controls that a table connection binds one to one to columns. It covers how
 * binding completes each control's column and table, which controls start disabled, and when each
 * counts as holding a value. It also covers how a row is shown, edited, undone and written back.
 * Form puts one control of each kind on a KitWindow for Items, plus a list of the table's rows and
 * a four-segment editing button. A test opens the window, binds it to a Store's database and loads
 * rows into the list, which makes the controls show a row; press() then drives editing through the
 * button's segments.
 */
#include "KitTestFixture.h"

#include "binding/commands/EditingButton.h"
#include "binding/commands/QueryRowsListBox.h"
#include "binding/controls/CheckBox.h"
#include "binding/controls/ComboBox.h"
#include "binding/controls/DateTimePicker.h"
#include "binding/controls/ImageViewer.h"
#include "binding/controls/Label.h"
#include "binding/controls/NumberField.h"
#include "binding/controls/PopupMenu.h"
#include "binding/controls/RadioGroup.h"
#include "binding/controls/Slider.h"
#include "binding/controls/TextArea.h"
#include "binding/controls/TextField.h"
#include "platform/ui/ScriptedDialogResponder.h"
#include "platform/ui/Segment.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace BindKit;

namespace {

// One column per kind of control; Photo is left out of rowValues and compared as a picture
// instead.
const QStringList kItemsSchema = {
    "CREATE TABLE Items (ID INTEGER PRIMARY KEY, Name TEXT, Amount REAL, Note TEXT, Flag INTEGER, Level INTEGER, "
    "Choice TEXT, Combo TEXT, Radio INTEGER, Caption TEXT, Stamp TEXT, Photo BLOB)",
};

// A smooth picture, like a photograph: JPEG keeps it within the kit's tolerance.
platform::Picture makePicture(int width, int height) {
    // Red rises with x and green with y, so neighbouring pixels differ little; in a 40-wide
    // picture, x = 20 gives 20 * 255 / 40 = 127 in integer arithmetic.
    platform::Picture picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixel(x, y, platform::RGB(x * 255 / width, y * 255 / height, 128));
    return picture;
}

// Every kind of entry control on one window, each bound to one column of Items.
struct Form {
    explicit Form(const QString& table = QStringLiteral("Items")) {
        // Controls are configured here but the window is not opened; each test opens and binds it
        // when it needs to.
        window = std::make_unique<kittest::KitWindow>(table);
        auto* w = window.get();
        name = new TextField(w, QStringLiteral("Name")); // no Column: binds to the column of its name
        name->SetBounds(10, 10, 150, 22);
        name->SetTabIndex(1);
        amount = new NumberField(w, QStringLiteral("numAmount"));
        amount->Column = QStringLiteral("Amount");
        amount->DecimalPlaces = 2;
        amount->SetBounds(10, 40, 150, 22);
        amount->SetTabIndex(2);
        note = new TextArea(w, QStringLiteral("txtNote"));
        note->Column = QStringLiteral("Note");
        flag = new CheckBox(w, QStringLiteral("chkFlag"));
        flag->Column = QStringLiteral("Flag");
        level = new Slider(w, QStringLiteral("sldLevel"));
        level->Column = QStringLiteral("Level");
        level->SetMinimumValue(0);
        level->SetMaximumValue(10);
        choice = new PopupMenu(w, QStringLiteral("popChoice"));
        choice->Column = QStringLiteral("Choice");
        choice->AddRows({QStringLiteral("Before"), QStringLiteral("After")});
        combo = new ComboBox(w, QStringLiteral("cboCombo"));
        combo->Column = QStringLiteral("Combo");
        combo->AddRows({QStringLiteral("Red"), QStringLiteral("Green")});
        radio = new RadioGroup(w, QStringLiteral("rgRadio"));
        radio->Column = QStringLiteral("Radio");
        radio->AddItem(QStringLiteral("Low"));
        radio->AddItem(QStringLiteral("Mid"));
        radio->AddItem(QStringLiteral("High"));
        caption = new Label(w, QStringLiteral("lblCaption"));
        caption->Column = QStringLiteral("Caption");
        stamp = new DateTimePicker(w, QStringLiteral("dtpStamp"));
        stamp->Column = QStringLiteral("Stamp");
        photo = new ImageViewer(w, QStringLiteral("imgPhoto"));
        photo->Column = QStringLiteral("Photo");
        photo->SetBounds(300, 10, 100, 100);
        list = new QueryRowsListBox(w, QStringLiteral("lstItems"));
        list->Columns = QStringLiteral("Name");
        list->SetBounds(300, 200, 200, 100);
        buttons = new EditingButton(w, QStringLiteral("btnEditing"));
        // The chained assignment turns on all four actions that the segments below stand for.
        buttons->DeleteRow = buttons->NewRow = buttons->UndoRowChanges = buttons->EditRow = true;
        // Segments are added in this order, so index 0 is Delete, 1 New, 2 Undo and 3 Edit, the
        // indices that press() and undoEnabled() use.
        for (const char* caption : {"Delete", "New", "Undo", "Edit"})
            buttons->AddSegment(new platform::Segment(QString::fromLatin1(caption)));
        buttons->SetBounds(10, 400, 240, 24);
    }
    // The eleven controls the connection is expected to bind; the list and the editing button are
    // not among them.
    QList<platform::DesktopUIControl*> entries() const {
        return {name, amount, note, flag, level, choice, combo, radio, caption, stamp, photo};
    }
    void press(int segment) {
        // A real mouse click at the centre of the segment, so the button's own click handling
        // runs.
        QTest::mouseClick(buttons->widget(), Qt::LeftButton, {}, buttons->segmentRect(segment).center());
    }
    bool undoEnabled() const { return buttons->SegmentAt(2)->Enabled(); }

    std::unique_ptr<kittest::KitWindow> window;
    TextField* name;
    NumberField* amount;
    TextArea* note;
    CheckBox* flag;
    Slider* level;
    PopupMenu* choice;
    ComboBox* combo;
    RadioGroup* radio;
    Label* caption;
    DateTimePicker* stamp;
    ImageViewer* photo;
    QueryRowsListBox* list;
    EditingButton* buttons;
};

// The first row's values as QVariants, Photo excluded, for comparing the row before and after a
// save.
QVariantList rowValues(platform::Database& db) {
    auto rows =
        db.SelectSQL("SELECT ID, Name, Amount, Note, Flag, Level, Choice, Combo, Radio, Caption, Stamp FROM Items");
    QVariantList values;
    for (int i = 0; i <= rows->LastColumnIndex(); ++i)
        values << rows->ColumnAt(i).Value();
    return values;
}

} // namespace

TEST(EntryControls, BindingCompletesColumnAndTableOnce) {
    kittest::Store store(kItemsSchema);
    Form form;
    // Binding reduces main.Items to Items, so the control joins the window's connection.
    form.note->Table = QStringLiteral("main.Items"); // a schema prefix is dropped
    auto* stray = new TextField(form.window.get(), QStringLiteral("txtStray"));
    // No connection serves Other, so this control stays unbound and is not counted among the bound
    // controls.
    stray->Table = QStringLiteral("Other"); // no connection for this table
    form.window->ensureOpened();
    form.window->bind(store.db);
    // Binding twice must not add the controls a second time: the bound list still has one entry
    // per entry control.
    form.window->bind(store.db);

    EXPECT_EQ(form.name->Column, "Name");
    EXPECT_EQ(form.name->Table, "Items");
    EXPECT_EQ(form.note->Table, "Items");
    EXPECT_EQ(form.note->Connector, form.window->connection);
    EXPECT_EQ(stray->Connector, nullptr);
    const auto& bound = form.window->connection->BoundControls();
    ASSERT_EQ(bound.size(), form.entries().size());
    // The connection records columns in lower case, while the controls keep the case they were
    // given.
    EXPECT_EQ(bound[0].Column, "name");
    EXPECT_EQ(bound[1].Column, "amount");

    // With no DisplayName, the control's name is used.
    EXPECT_EQ(form.name->DisplayNameValue(), "Name");
    form.name->DisplayName = QStringLiteral("Your name");
    EXPECT_EQ(form.name->DisplayNameValue(), "Your name");
}

TEST(EntryControls, OpeningDisablesAllButTheTextFields) {
    Form form;
    bool handlerSawDisabled = false;
    // Runs while the window opens, after the check box has already been disabled; enabling it here
    // is kept.
    form.flag->Opening = [&] {
        handlerSawDisabled = !form.flag->Enabled();
        form.flag->SetEnabled(true); // the window's choice stands until the connection decides
    };
    form.window->ensureOpened();
    EXPECT_TRUE(handlerSawDisabled);
    EXPECT_TRUE(form.flag->Enabled());
    // The two text fields stay enabled through opening; the other eight controls are checked as
    // disabled below.
    EXPECT_TRUE(form.name->Enabled());
    EXPECT_TRUE(form.amount->Enabled());
    const QList<platform::DesktopUIControl*> disabled = {form.note,  form.level,   form.choice, form.combo,
                                                         form.radio, form.caption, form.stamp,  form.photo};
    for (platform::DesktopUIControl* control : disabled)
        EXPECT_FALSE(control->Enabled()) << control->Name().toStdString();
}

TEST(EntryControls, HasValueFollowsEachControlsRule) {
    Form form;
    struct Case {
        const char* what;
        std::function<void()> set;
        BindableWithData* control;
        bool expected;
    };
    // The cases run in order on the same form, each setting one control and checking only that
    // one; spaces count as a value, a slider at its minimum does not, and the date picker always
    // has one.
    const QList<Case> cases = {
        {"empty text", [&] { form.name->SetText(""); }, form.name, false},
        {"spaces", [&] { form.name->SetText("  "); }, form.name, true},
        {"empty area", [&] { form.note->SetText(""); }, form.note, false},
        {"area", [&] { form.note->SetText("x"); }, form.note, true},
        {"cleared box", [&] { form.flag->SetValue(false); }, form.flag, false},
        {"ticked box", [&] { form.flag->SetValue(true); }, form.flag, true},
        {"slider at minimum", [&] { form.level->SetValue(0); }, form.level, false},
        {"slider one above", [&] { form.level->SetValue(1); }, form.level, true},
        {"no popup row", [&] { form.choice->SetSelectedRowIndex(-1); }, form.choice, false},
        {"popup row", [&] { form.choice->SetSelectedRowIndex(1); }, form.choice, true},
        {"empty combo", [&] { form.combo->SetText(""); }, form.combo, false},
        {"combo text", [&] { form.combo->SetText("Blue"); }, form.combo, true},
        {"no radio", [&] { form.radio->SetSelectedIndex(-1); }, form.radio, false},
        {"radio", [&] { form.radio->SetSelectedIndex(0); }, form.radio, true},
        {"empty label", [&] { form.caption->SetText(""); }, form.caption, false},
        {"label", [&] { form.caption->SetText("x"); }, form.caption, true},
        {"picker", [] {}, form.stamp, true},
        {"no picture", [&] { form.photo->SetImage({}); }, form.photo, false},
        {"picture", [&] { form.photo->SetImage(makePicture(4, 4)); }, form.photo, true},
    };
    for (const Case& c : cases) {
        c.set();
        EXPECT_EQ(c.control->HasValue(), c.expected) << c.what;
    }
}

TEST(EntryControls, UnboundControlsTellOnlyTheWindow) {
    Form form;
    // The window loses its connection before it opens, so these controls end up unbound.
    form.window->dropConnection();
    int dateChanges = 0, textChanges = 0;
    form.stamp->DateChanged = [&](const QDateTime&) { ++dateChanges; };
    form.name->TextChanged = [&] { ++textChanges; };
    form.window->open();
    form.stamp->SetSelectedDate(QDateTime(QDate(2024, 1, 2), QTime(3, 4)));
    QTest::keyClicks(form.name->widget(), "ab");
    // Setting the date raised no DateChanged, while each of the two typed keys raised TextChanged.
    EXPECT_EQ(dateChanges, 0);
    EXPECT_EQ(textChanges, 2);
}

TEST(EntryControls, ShowARowAndWriteItBackUnchanged) {
    // A decimal-comma locale: the amount must come back as it went in.
    kittest::LocaleGuard locale(QLocale(QLocale::German, QLocale::Germany));
    platform::ScriptedDialogResponder responder;
    platform::ScopedResponder scoped(responder);
    kittest::Store store(kItemsSchema);
    const platform::Picture picture = makePicture(40, 20);
    // The row goes in through bound parameters, with Photo as the JPEG bytes of a 40 by 20
    // gradient.
    store.db->ExecuteSQL(
        "INSERT INTO Items (Name, Amount, Note, Flag, Level, Choice, Combo, Radio, Caption, Stamp, Photo) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {"Ann", 120.5, "line one\nline two", 1, 7, "After", "Green", 2, "Shown", "2024-03-05 14:30:00",
         picture.ToData(platform::Picture::Formats::JPEG)});
    // Captured before the form touches the row, for comparing after the untouched edit is saved.
    const QVariantList before = rowValues(*store.db);

    Form form;
    form.window->open();
    form.window->bind(store.db);
    // Handing the list its rows is what makes the bound controls show Ann's row.
    form.list->SetQueryRows(store.db->SelectSQL("SELECT * FROM Items"));

    EXPECT_EQ(form.name->Text(), "Ann");
    // The German locale shows 120.5 with a decimal comma.
    EXPECT_EQ(form.amount->Text(), "120,5");
    EXPECT_EQ(form.note->Text(), "line one\nline two");
    EXPECT_TRUE(form.flag->Value());
    EXPECT_EQ(form.level->Value(), 7);
    EXPECT_EQ(form.choice->SelectedRowText(), "After");
    EXPECT_EQ(form.combo->Text(), "Green");
    EXPECT_EQ(form.radio->SelectedIndex(), 2);
    EXPECT_EQ(form.caption->Text(), "Shown");
    EXPECT_EQ(form.stamp->SelectedDate(), QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    EXPECT_TRUE(TableConnection::ArePicturesIdentical(form.photo->CurrentImage, picture));
    // The 100 by 100 viewer gives 90 across; the 40 by 20 picture scaled to that width is 45 high.
    EXPECT_EQ(form.photo->Image().Width(), 90); // scaled to 90 % of the viewer, proportions kept
    EXPECT_EQ(form.photo->Image().Height(), 45);

    // An untouched edit: Undo stays off, and Done stores exactly what was there.
    form.press(3);
    EXPECT_EQ(form.buttons->SegmentAt(3)->Caption(), "Done");
    EXPECT_FALSE(form.undoEnabled());
    // The second press of the same segment, now Done, saves and shows Edit again.
    form.press(3);
    EXPECT_EQ(form.buttons->SegmentAt(3)->Caption(), "Edit");
    EXPECT_TRUE(responder.messageBoxTexts().isEmpty()) << responder.messageBoxTexts().join("|").toStdString();
    // Every column but Photo equals what was inserted, the amount included despite the decimal
    // comma.
    EXPECT_EQ(rowValues(*store.db), before);
    auto saved = store.db->SelectSQL("SELECT Photo FROM Items");
    EXPECT_TRUE(TableConnection::ArePicturesIdentical(
        platform::Picture::FromData(saved->Column("Photo").PictureValue()), picture));

    // A change reaches the window first, then the connection, which turns Undo on.
    form.press(3);
    QList<bool> undoSeenByWindow;
    // The window's handler records whether Undo is on when it runs; false means it ran before the
    // connection turned Undo on.
    form.name->TextChanged = [&] { undoSeenByWindow << form.undoEnabled(); };
    form.name->SetFocus();
    // The caret sits after the third letter of Ann, so the typed e is appended.
    form.name->SetSelectionStart(3);
    QTest::keyClicks(form.name->widget(), "e");
    EXPECT_EQ(undoSeenByWindow, QList<bool>{false});
    EXPECT_TRUE(form.undoEnabled());
    form.press(2); // Undo
    // Undo puts back the stored name.
    EXPECT_EQ(form.name->Text(), "Ann");
}

TEST(EntryControls, LabelUpdateTextTellsTheConnection) {
    kittest::Store store(kItemsSchema);
    store.db->ExecuteSQL("INSERT INTO Items (Name, Caption, Level) VALUES ('Bo', 'Old', 3)");
    Form form;
    form.window->open();
    form.window->bind(store.db);
    form.list->SetQueryRows(store.db->SelectSQL("SELECT * FROM Items"));
    form.press(3); // Edit
    EXPECT_FALSE(form.undoEnabled());
    // Changing a label through UpdateText during an edit counts as a change, so Undo turns on.
    form.caption->UpdateText(QStringLiteral("New"));
    EXPECT_EQ(form.caption->Text(), "New");
    EXPECT_TRUE(form.undoEnabled());
}

TEST(EntryControls, MandatoryControlsStopASaveWithoutAValue) {
    platform::ScriptedDialogResponder responder;
    platform::ScopedResponder scoped(responder);
    kittest::Store store(kItemsSchema);
    Form form;
    // A new row leaves the slider at its minimum, 0, which counts as no value, so the first save
    // is stopped.
    form.level->Mandatory = true;
    // DisplayName is the name the stop message uses.
    form.level->DisplayName = QStringLiteral("Level");
    form.stamp->Mandatory = true; // always has a value
    form.window->open();
    form.window->bind(store.db);
    form.press(1); // New
    form.name->SetText(QStringLiteral("Cy"));
    form.press(3); // Done
    // Only the slider is named, not the picker.
    EXPECT_EQ(responder.messageBoxTexts(), QStringList{"To continue Level must have a value."});
    // One step above the minimum counts as a value, so the next Done saves.
    form.level->SetValue(1);
    form.press(3);
    auto rows = store.db->SelectSQL("SELECT Name, Level FROM Items");
    ASSERT_EQ(rows->RowCount(), 1);
    EXPECT_EQ(rows->Column("Level").IntegerValue(), 1);
}

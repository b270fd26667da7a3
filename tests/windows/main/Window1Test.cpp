// The readings window, driven through its real widgets with HOME at a temporary folder and
// every dialog answered by the scripted responder.
#include "windows/main/Window1.h"

#include "binding/commands/EditingButton.h"
#include "binding/commands/QueryRowsListBox.h"
#include "binding/commands/SearchField.h"
#include "binding/connection/TableConnection.h"
#include "binding/controls/DateTimePicker.h"
#include "binding/controls/NumberField.h"
#include "binding/controls/PopupMenu.h"
#include "binding/controls/TextField.h"
#include "platform/core/Clock.h"
#include "platform/database/DatabaseException.h"
#include "platform/database/SQLiteDatabase.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/DesktopBevelButton.h"
#include "platform/ui/DesktopButton.h"
#include "platform/ui/DesktopCanvas.h"
#include "platform/ui/DesktopCustomButton.h"
#include "platform/ui/DesktopDateControl.h"
#include "platform/ui/DesktopGroupBox.h"
#include "platform/ui/DesktopLabel.h"
#include "platform/ui/DesktopRadioGroup.h"
#include "platform/ui/DesktopTextField.h"
#include "platform/ui/ScriptedDialogResponder.h"
#include "support/TempHome.h"
#include "support/TextContrast.h"
#include "windows/main/Window1ReportCommands.h"
#include "windows/secondary/winAbout.h"
#include "windows/secondary/winLicense.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <iostream>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using platform::ScriptedDialogResponder;

// Returns the whole file's bytes. A file that cannot be opened for reading gives an empty array,
// so a missing file compares the same as an empty one. The tests that need to tell the two apart
// use QFileInfo::exists instead.
QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The permission bits of a file, as ls shows them.
int modeOf(const QString& path) {
    // The stat buffer starts zeroed. The 07777 mask keeps the permission, setuid, setgid and
    // sticky bits and drops the file-type bits. For example, a regular file whose st_mode is
    // 0100600 gives 0600. A path that stat cannot read gives -1, which no expected mode equals.
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// Runs the sqlite3 shell on a file, as a user checking a backup would.
QString sqliteShell(const QString& file, const QString& sql) {
    QProcess process;
    // Runs the sqlite3 program from the PATH with the file and one SQL text or dot-command as its
    // two arguments.
    process.start(QStringLiteral("sqlite3"), {file, sql});
    // Waits at most 10 seconds. If the shell cannot start or does not finish in time, whatever it
    // wrote so far, possibly nothing, is what the caller gets, so the comparisons fail instead of
    // the test hanging.
    process.waitForFinished(10000);
    // Trimmed, so the shell's "ok\n" from an integrity check compares equal to "ok", and two dumps
    // compare without their final line ends.
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The fixture for the window tests. SetUp copies the template store into a fresh temporary home.
// The scripted responder stays installed for the whole test, so every dialog is recorded in
// responder.shown and answered from its queues. Members are destroyed in reverse order of
// declaration, so the ScopedResponder goes before the responder it refers to, and both go before
// the temporary home.
class MainWindowTest : public ::testing::Test {
protected:
    testsupport::TempHome home;
    ScriptedDialogResponder responder;
    platform::ScopedResponder scoped{responder};
    // The keyword class is needed because Window1 is also the name of a function returning the
    // window, which hides the class name. Set by openWindow and cleared by closeWindow.
    class Window1* w = nullptr;

    // ASSERT in SetUp skips the test body when the template store cannot be copied, so no test
    // runs against a missing store.
    void SetUp() override { ASSERT_TRUE(testsupport::copyTemplateStore(home)); }

    // Closes a window the test left open, so no window outlives the temporary home and its store.
    void TearDown() override { closeWindow(); }

    // Seeds the store, then makes and shows the window and waits for its connection's first
    // search to fill the list.
    void openWindow(const QStringList& readings = {}) {
        // Each string is spliced verbatim after VALUES, so it must list the eight columns in the
        // order named, e.g. "'2025-03-01 08:15:00', 110, 'Before', '', 'None', 'No', 'No', 'No'".
        // The rows go in before the window exists, so its first search already sees them.
        for (const QString& values : readings)
            exec(QStringLiteral("INSERT INTO Readings (DateTime, Reading, Meal, Medication, Activity, Illness, "
                                "Stressed, RoutineChange) VALUES (") +
                 values + QStringLiteral(")"));
        w = Window1();
        ASSERT_NE(w, nullptr);
        w->Show();
        // The search field's hint stands as the mark that the window has set itself up. If it is
        // still empty after 5000 ms, the ASSERT returns from openWindow with w already set, so
        // TearDown still closes the window.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !w->SearchReadings->Hint().isEmpty(); }, 5000));
        // Lets events posted while the list was filled, such as the selection of its first row,
        // run before the test starts pressing buttons.
        QCoreApplication::processEvents();
    }

    void closeWindow() {
        if (!w)
            return;
        QPointer<class Window1> guard(w);
        // Close may ask about unsaved changes through the responder, and a Cancel answer keeps the
        // window. Tests that need that case call Close themselves rather than this helper.
        w->Close();
        // Delivers pending deleteLater calls now, so a window scheduled for deletion is gone
        // before the test inspects files or opens the next window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Cleared so that a second closeWindow, or TearDown after one, does nothing.
        w = nullptr;
    }

    // Each call opens a new connection to the store. It is shared so a caller can keep it open, as
    // the WAL tests keep another program's connection, or let it go at the end of the statement,
    // as exec does.
    std::shared_ptr<platform::SQLiteDatabase> store() {
        auto db = std::make_shared<platform::SQLiteDatabase>(platform::FolderItem(home.storePath()));
        db->Connect();
        return db;
    }
    // The connection lives only until the end of this statement, so each exec runs on a connection
    // of its own.
    void exec(const QString& sql) { store()->ExecuteSQL(sql); }
    // Reads every row of Readings from any SQLite file in ID order, each column as its
    // StringValue. Both the store and a backup become the same shape, lists of strings, and
    // compare with ==. A table without rows gives an empty list.
    QList<QStringList> rows(const QString& file, const QString& columns) {
        platform::SQLiteDatabase db{platform::FolderItem(file)};
        db.Connect();
        QList<QStringList> result;
        auto set = db.SelectSQL(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM Readings ORDER BY ID"));
        // The row set starts on its first row; on an empty table AfterLastRow is already true and
        // the loop never runs.
        for (; !set->AfterLastRow(); set->MoveToNextRow()) {
            QStringList row;
            for (int i = 0; i < set->ColumnCount(); ++i)
                row << set->ColumnAt(i).StringValue();
            result << row;
        }
        return result;
    }
    // The default columns put DateTime first, which is why a test that cannot know the saved time
    // compares stored[0].mid(1): Reading, Meal and Activity.
    QList<QStringList> storeRows(const QString& columns = QStringLiteral("DateTime, Reading, Meal, Activity")) {
        return rows(home.storePath(), columns);
    }

    template <class T> T* control(const char* name) {
        // dynamic_cast gives null both when no control has the name and when it has another type.
        // EXPECT_NE records the name and carries on, so callers that dereference the result check
        // it themselves.
        auto* found = dynamic_cast<T*>(w->controlNamed(QString::fromLatin1(name)));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    void click(platform::DesktopUIControl* c) {
        // A left click at the centre of the control's widget, delivered as mouse events, so the
        // control's own click handling runs.
        QTest::mouseClick(c->widget(), Qt::LeftButton, {}, c->widget()->rect().center());
    }
    // Segments: 0 Delete, 1 New, 2 Undo, 3 Edit/Done.
    void pressSegment(int index) {
        // segmentRect gives the segment's rectangle in the segmented button's own coordinates.
        // Clicking its centre hits that segment alone. Index 3 acts as Edit or Done depending on
        // the form's state.
        QTest::mouseClick(w->EditingButton1->widget(), Qt::LeftButton, {},
                          w->EditingButton1->segmentRect(index).center());
    }
    // Finds the widget that takes typed keys: the control's widget when it is a line edit, else
    // the first QLineEdit inside it, as in a number field, else the widget itself.
    QWidget* editorOf(platform::DesktopUIControl* c) {
        if (auto* edit = qobject_cast<QLineEdit*>(c->widget()))
            return edit;
        if (auto* edit = c->widget()->findChild<QLineEdit*>())
            return edit;
        return c->widget();
    }
    void typeInto(platform::DesktopUIControl* c, const QString& text) {
        QWidget* editor = editorOf(c);
        editor->setFocus();
        // Selects the field's text first, so typed text replaces it. Typing "150" into a field
        // holding "110" leaves "150", not "110150". A widget that is not a line edit takes the
        // keys on top of what it has.
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            edit->selectAll();
        // Sent as key events, so the control's change handling runs just as it does for a person
        // typing.
        QTest::keyClicks(editor, text);
    }
    void clearField(platform::DesktopUIControl* c) {
        QWidget* editor = editorOf(c);
        editor->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
            edit->selectAll();
            // Backspace over the whole selection empties the field through a key event, the way a
            // person clears it. A control without a line edit is only focused.
            QTest::keyClick(editor, Qt::Key_Backspace);
        }
    }
    // Chooses a pop-up menu's row the way a user does from the keyboard.
    void choose(const char* name, const QString& rowText) {
        auto* menu = control<BindKit::PopupMenu>(name);
        // A pop-up menu is expected to be a QComboBox. Another widget stops the helper here,
        // without touching the menu.
        auto* combo = qobject_cast<QComboBox*>(menu->widget());
        ASSERT_NE(combo, nullptr);
        // findText matches the row text exactly. A missing row gives -1, and the ASSERT below ends
        // the helper.
        const int index = combo->findText(rowText);
        ASSERT_GE(index, 0);
        combo->setFocus();
        while (combo->currentIndex() != index) {
            const int before = combo->currentIndex();
            // Steps one row toward the target per key: Down while below it, Up while above. From
            // row 0 to row 2 that is two Down keys.
            QTest::keyClick(combo, combo->currentIndex() < index ? Qt::Key_Down : Qt::Key_Up);
            // A key that moves nothing, as in a disabled menu, would loop forever. The ASSERT
            // returns from the helper instead, and the test continues with the menu unchanged.
            ASSERT_NE(combo->currentIndex(), before) << "the menu does not take keys";
        }
    }
    QStringList listColumn(int column) {
        QStringList texts;
        // Reads the column top to bottom as the list shows it, so the result follows the list's
        // current sort and search.
        for (int row = 0; row < w->SearchResults->RowCount(); ++row)
            texts << w->SearchResults->CellTextAt(row, column);
        return texts;
    }
    // The Meal pop-up serves as the mark of editing: the tests show the form enabled only while a
    // reading is entered or edited.
    bool editing() { return control<BindKit::PopupMenu>("popMeal")->Enabled(); }
};

// ---- layout

TEST_F(MainWindowTest, OpensAt867By750WithEveryControlInItsPlace) {
    openWindow({QStringLiteral("'2025-03-01 08:15:00', 110, 'Before', '', 'None', 'No', 'No', 'No'"),
                QStringLiteral("'2025-03-02 19:40:00', 162, 'After', 'Metformin', 'Light', 'No', 'Yes', 'No'")});
    EXPECT_EQ(w->Width(), 867);
    EXPECT_EQ(w->Height(), 750);
    EXPECT_EQ(w->Title(), QStringLiteral("Tidemark"));

    // A control's expected rectangle in the content area's coordinates and its four edge locks. A
    // control locked left and right stretches with the window's width; one locked on the right
    // only moves with it.
    struct Expected {
        const char* name;
        int left, top, width, height;
        bool lockLeft, lockTop, lockRight, lockBottom;
    };
    // Twenty-five controls with their places; the window has more, as the count further down
    // shows, and the others are not placed here.
    const Expected expected[] = {
        {"SearchResults", 7, 35, 373, 709, true, true, true, true},
        {"EditingButton1", 455, 8, 348, 24, false, true, true, false},
        {"SearchReadings", 7, 8, 373, 22, true, true, true, false},
        {"btnAbout", 801, 718, 59, 23, false, false, true, true},
        {"btnBackupData", 748, 546, 99, 22, false, true, true, false},
        {"btnRestoreDataInstructions", 748, 580, 99, 22, false, true, true, false},
        {"lblDateTime", 458, 78, 348, 20, false, true, true, false},
        {"lblReading", 392, 304, 125, 20, false, true, true, false},
        {"lblRoutineChange", 392, 496, 125, 20, false, true, true, false},
        {"dtpDate", 458, 101, 348, 191, false, true, true, false},
        {"Canvas1", 575, 158, 114, 104, false, true, true, false},
        {"CanvasWorking", 494, 182, 276, 61, false, true, true, false},
        {"numReading", 529, 304, 95, 22, false, true, true, false},
        {"popMeal", 529, 336, 95, 22, false, true, true, false},
        {"txtMedication", 529, 368, 331, 22, false, true, true, false},
        {"popRoutineChange", 529, 498, 136, 22, false, true, true, false},
        {"btnRefresh", 560, 44, 125, 22, false, true, true, false},
        {"gbxReportTime", 392, 540, 167, 118, false, true, true, false},
        {"rgDays", 408, 564, 131, 90, false, true, true, false},
        {"lblName1", 392, 718, 80, 20, false, true, true, false},
        {"dteDOB", 484, 718, 140, 23, false, true, true, false},
        {"txtName", 484, 678, 376, 22, false, true, true, false},
        {"btnPrintReport", 573, 548, 131, 22, false, true, true, false},
        {"btnExportToExcel", 573, 618, 131, 22, false, true, true, false},
        {"btnLicensse", 730, 718, 59, 23, false, false, true, true},
    };
    for (const Expected& e : expected) {
        // ASSERT inside the loop ends the whole test at the first name that is missing or is not a
        // control.
        auto* c = control<platform::DesktopUIControl>(e.name);
        ASSERT_NE(c, nullptr);
        // The control's own numbers are checked first, then its widget's real place, so a layout
        // that reports one rectangle and draws at another fails at the second check.
        EXPECT_EQ(QRect(c->Left(), c->Top(), c->Width(), c->Height()), QRect(e.left, e.top, e.width, e.height))
            << e.name;
        EXPECT_EQ(c->LockLeft(), e.lockLeft) << e.name;
        EXPECT_EQ(c->LockTop(), e.lockTop) << e.name;
        EXPECT_EQ(c->LockRight(), e.lockRight) << e.name;
        EXPECT_EQ(c->LockBottom(), e.lockBottom) << e.name;
        // The widget lies where the layout puts it, relative to the content area.
        const QPoint origin = c->widget()->mapTo(w->contentWidget(), QPoint(0, 0));
        EXPECT_EQ(QRect(origin, c->widget()->size()), QRect(e.left, e.top, e.width, e.height)) << e.name;
    }
    // Thirty-five controls in all, counting those the table leaves out.
    EXPECT_EQ(w->Controls().size(), 35);

    // Start states: 30 days, first pop-up rows, empty name, hidden overlay, Edit caption.
    EXPECT_EQ(w->reportPeriodIndex(), 0);
    EXPECT_EQ(control<BindKit::PopupMenu>("popActivity")->SelectedRowText(), QStringLiteral("None"));
    EXPECT_TRUE(w->txtName->Text().isEmpty());
    EXPECT_FALSE(w->CanvasWorking->Visible());
    EXPECT_EQ(w->EditingButton1->SegmentAt(3)->Caption(), QStringLiteral("Edit"));
    EXPECT_EQ(w->SearchReadings->Hint(), QStringLiteral("Search: DateTime, Reading"));
    EXPECT_EQ(w->SearchResults->HeaderAt(0), QStringLiteral("Date"));
    EXPECT_EQ(w->SearchResults->HeaderAt(1), QStringLiteral("Reading"));
    EXPECT_EQ(w->SearchReadings->Tooltip(),
              QStringLiteral("With this search field, you can search on Date or Reading."));
    EXPECT_EQ(control<platform::DesktopLabel>("lblMeal")->Text(), QStringLiteral("Meal (Before/After):"));
    EXPECT_TRUE(control<platform::DesktopLabel>("lblMeal")->Bold());
    EXPECT_EQ(w->btnReportToPDF->ButtonColor(), QColor(0xF2, 0x6B, 0x3A));
    // The first reading is shown, read-only: the whole form is disabled.
    EXPECT_EQ(w->SearchResults->RowCount(), 2);
    EXPECT_EQ(w->SearchResults->SelectedRowIndex(), 0);
    EXPECT_FALSE(editing());
    EXPECT_FALSE(w->numReading->Enabled());
    EXPECT_FALSE(w->txtMedication->Enabled());

    // For review. docs/main-window.png is this picture taken under Xvfb with QT_FONT_DPI=72, where a
    // point is a pixel as the layout's sizes assume.
    w->widget()->grab().save(QStringLiteral(TIDEMARK_BINARY_DIR "/main-window.png"));

    // Wider and taller: the list and the search stretch, the form follows the right edge and
    // only About and License follow the bottom.
    w->SetSize(967, 800);
    QCoreApplication::processEvents();
    // The window grew by 100 wide and 50 tall. The list is locked on all four sides: 373 + 100 =
    // 473 wide and 709 + 50 = 759 high. numReading is locked top and right: its left goes 529 +
    // 100 = 629 and its top stays 304. About is locked right and bottom: 801 + 100 = 901 and 718 +
    // 50 = 768. txtName, locked top, keeps 678.
    EXPECT_EQ(w->SearchResults->Width(), 473);
    EXPECT_EQ(w->SearchResults->Height(), 759);
    EXPECT_EQ(w->SearchReadings->Width(), 473);
    EXPECT_EQ(w->numReading->Left(), 629);
    EXPECT_EQ(w->numReading->Top(), 304);
    EXPECT_EQ(w->btnAbout->Left(), 901);
    EXPECT_EQ(w->btnAbout->Top(), 768);
    EXPECT_EQ(w->txtName->Top(), 678);
}

// ---- entering, searching, editing, undoing and deleting readings

TEST_F(MainWindowTest, EnteredReadingIsStoredListedAndFound) {
    openWindow();
    // The template store holds no readings, so the list starts empty.
    EXPECT_EQ(w->SearchResults->RowCount(), 0);

    pressSegment(1); // New
    ASSERT_TRUE(editing());
    // While a reading is entered, segment 3 reads Done instead of Edit.
    EXPECT_EQ(w->EditingButton1->SegmentAt(3)->Caption(), QStringLiteral("Done"));
    typeInto(w->numReading, QStringLiteral("123"));
    choose("popMeal", QStringLiteral("Before"));
    choose("popActivity", QStringLiteral("Light"));
    pressSegment(3); // Done

    const auto stored = storeRows();
    ASSERT_EQ(stored.size(), 1);
    // The time is the clock's at the save, so only its shape, yyyy-MM-dd HH:mm:ss, is checked.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                    .match(stored[0][0])
                    .hasMatch())
        << stored[0][0].toStdString();
    // mid(1) drops the date and keeps Reading, Meal and Activity, the other default columns.
    EXPECT_EQ(stored[0].mid(1),
              (QStringList{QStringLiteral("123"), QStringLiteral("Before"), QStringLiteral("Light")}));

    // The saved reading is listed and selected at once, without a refresh.
    ASSERT_EQ(w->SearchResults->RowCount(), 1);
    EXPECT_EQ(w->SearchResults->SelectedRowIndex(), 0);
    EXPECT_EQ(w->SearchResults->CellTextAt(0, 1), QStringLiteral("123"));
    EXPECT_FALSE(editing());
    // Done leaves the form wholly disabled, the text fields included.
    EXPECT_FALSE(w->numReading->Enabled());
    EXPECT_FALSE(w->txtMedication->Enabled());

    typeInto(w->SearchReadings, QStringLiteral("123"));
    // The list is filtered as the search is typed. "123" matches the one reading's value.
    EXPECT_EQ(listColumn(1), QStringList{QStringLiteral("123")});
    typeInto(w->SearchReadings, QStringLiteral("999"));
    // "999" replaces "123" in the search, and no reading matches it.
    EXPECT_EQ(w->SearchResults->RowCount(), 0);

    // Refresh empties the search and lists every reading again.
    click(control<platform::DesktopButton>("btnRefresh"));
    // Refresh empties the search field as well as filling the list.
    EXPECT_TRUE(w->SearchReadings->Text().isEmpty());
    EXPECT_EQ(w->SearchResults->RowCount(), 1);
    // No dialog at all was shown during the whole sequence.
    EXPECT_TRUE(responder.shown.isEmpty());
}

TEST_F(MainWindowTest, MissingReadingIsRefusedAndTheRowStaysInEditing) {
    openWindow();
    pressSegment(1);
    clearField(w->numReading); // a new row starts at 0
    // The field must really be empty, otherwise Done would save a 0 and the refusal would never be
    // seen.
    ASSERT_TRUE(w->numReading->Text().isEmpty());
    pressSegment(3);
    // The refusal names the field by its control name, numReading.
    EXPECT_EQ(responder.messageBoxTexts(), QStringList{QStringLiteral("To continue numReading must have a value.")});
    EXPECT_TRUE(editing());
    // Nothing reached the store: the refused Done wrote no row.
    EXPECT_TRUE(storeRows().isEmpty());
    // Undo on the never-saved row ends the edit; the commands run again.
    pressSegment(2);
    EXPECT_FALSE(editing());
}

TEST_F(MainWindowTest, EditUndoAndDeleteReachListAndStore) {
    openWindow({QStringLiteral("'2025-03-01 08:15:00', 110, 'Before', '', 'None', 'No', 'No', 'No'"),
                QStringLiteral("'2025-03-02 19:40:00', 162, 'After', '', 'Light', 'No', 'No', 'No'")});
    ASSERT_EQ(w->SearchResults->SelectedRowIndex(), 0);
    // The selected row's reading as the list shows it, to compare against after Undo.
    const QString firstReading = w->SearchResults->CellTextAt(0, 1);

    // Edit, change, Undo: the store and the list keep the reading.
    pressSegment(3);
    ASSERT_TRUE(editing());
    typeInto(w->numReading, QStringLiteral("150"));
    // Undo drops the typed 150 and loads the stored reading into the form again.
    pressSegment(2);
    EXPECT_FALSE(editing());
    EXPECT_EQ(w->numReading->Text(), firstReading);
    // Both readings unchanged, in ID order, so Undo wrote nothing.
    EXPECT_EQ(storeRows(QStringLiteral("Reading")),
              (QList<QStringList>{{QStringLiteral("110")}, {QStringLiteral("162")}}));

    // Edit, change, Done: both show the new value.
    pressSegment(3);
    typeInto(w->numReading, QStringLiteral("150"));
    typeInto(w->txtMedication, QStringLiteral("Insulin"));
    pressSegment(3);
    EXPECT_FALSE(editing());
    const auto afterEdit = storeRows(QStringLiteral("Reading, Medication"));
    // contains, since the list's order decides which row was edited. Size 2 shows the edit updated
    // a row and added none.
    EXPECT_TRUE(afterEdit.contains(QStringList{QStringLiteral("150"), QStringLiteral("Insulin")}));
    EXPECT_EQ(afterEdit.size(), 2);
    EXPECT_TRUE(listColumn(1).contains(QStringLiteral("150")));

    // Delete, confirmed: the row leaves the store and the list.
    const QString shownDate = w->SearchResults->CellTextAt(w->SearchResults->SelectedRowIndex(), 0);
    // The queued answer goes to the confirmation dialog, standing for a person who confirms the
    // delete.
    responder.dialogAnswers.push_back(platform::MessageDialogButton::Action);
    pressSegment(0);
    ASSERT_FALSE(responder.shown.isEmpty());
    // The confirmation is the last dialog recorded.
    EXPECT_EQ(responder.shown.last().dialog.title, QStringLiteral("Delete Record"));
    EXPECT_EQ(storeRows(QStringLiteral("Reading")).size(), 1);
    // The edited reading of 150 is the one removed; the other reading stays in the store.
    EXPECT_FALSE(storeRows(QStringLiteral("Reading")).contains(QStringList{QStringLiteral("150")}));
    EXPECT_EQ(w->SearchResults->RowCount(), 1);
    EXPECT_FALSE(listColumn(0).contains(shownDate));
}

TEST_F(MainWindowTest, LongMedicationIsLoadedAndSavedWhole) {
    // 50,000 characters, stored by another program: shown and kept whole by an edit of the
    // reading, then replaced by a pasted text of the same length.
    openWindow({QStringLiteral("'2025-03-01 08:15:00', 110, 'Before', replace(hex(zeroblob(25000)), '0', 'a'), "
                               "'None', 'No', 'No', 'No'")});
    // SQLite's zeroblob(25000) is 25,000 zero bytes, hex() writes each byte as "00", giving 50,000
    // '0' characters, and replace turns them into 'a'. So the stored medication is 50,000 'a's.
    const QString stored(50000, QLatin1Char('a'));
    // Sizes only, so a mismatch prints two numbers and not two long texts.
    EXPECT_EQ(w->txtMedication->Text().size(), stored.size());

    pressSegment(3);
    // Only the reading is changed. The medication goes back to the store as it was loaded.
    typeInto(w->numReading, QStringLiteral("150"));
    pressSegment(3);
    ASSERT_FALSE(editing());
    // Compared whole, reported by length: a 50,000-character mismatch says nothing more.
    auto medications = storeRows(QStringLiteral("Medication"));
    ASSERT_EQ(medications.size(), 1);
    EXPECT_EQ(storeRows(QStringLiteral("Reading")), (QList<QStringList>{{QStringLiteral("150")}}));
    EXPECT_TRUE(medications[0][0] == stored) << medications[0][0].size();

    // 49,999 'b's and one é: 50,000 characters, one of them outside ASCII, so its encoding must
    // also survive the save and the read.
    const QString pasted = QString(49999, QLatin1Char('b')) + QStringLiteral("\u00e9");
    pressSegment(3);
    // SetText stands for a paste, since typing 50,000 keys would take too long.
    w->txtMedication->SetText(pasted);
    pressSegment(3);
    ASSERT_FALSE(editing());
    medications = storeRows(QStringLiteral("Medication"));
    EXPECT_TRUE(medications[0][0] == pasted) << medications[0][0].size();
    EXPECT_TRUE(responder.shown.isEmpty()) << responder.messageBoxTexts().join(u' ').toStdString();
}

TEST_F(MainWindowTest, ReadingHeaderSortsByNumberAndTheSortOutlivesSearchSaveAndRefresh) {
    openWindow({QStringLiteral("'2025-03-01 08:15:00', 100, 'Before', '', 'None', 'No', 'No', 'No'"),
                QStringLiteral("'2025-03-02 19:40:00', 65, 'After', '', 'None', 'No', 'No', 'No'"),
                QStringLiteral("'2025-03-10 07:05:00', 120, 'Before', '', 'None', 'No', 'No', 'No'"),
                QStringLiteral("'2025-03-09 12:00:00', 85, 'After', '', 'None', 'No', 'No', 'No'")});
    const QStringList ascending{QStringLiteral("65"), QStringLiteral("85"), QStringLiteral("100"),
                                QStringLiteral("120")};
    QWidget* header = w->SearchResults->headerWidget();
    // Clicks at the centre of the column's header rectangle. The click goes to the header's first
    // direct child widget when it has one, and to the header itself otherwise.
    auto clickHeader = [&](int column) {
        QWidget* target = header->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        QTest::mouseClick(target ? target : header, Qt::LeftButton, {}, w->SearchResults->headerRect(column).center());
    };

    // The first click on Reading sorts ascending by value: 65, 85, 100, 120. A sort of the texts
    // would put "100" and "120" before "65".
    clickHeader(1);
    EXPECT_EQ(listColumn(1), ascending);
    clickHeader(0); // the dates as dates: the 9th before the 10th
    EXPECT_EQ(listColumn(0),
              (QStringList{QStringLiteral("2025-03-01 08:15:00"), QStringLiteral("2025-03-02 19:40:00"),
                           QStringLiteral("2025-03-09 12:00:00"), QStringLiteral("2025-03-10 07:05:00")}));
    // Back on Reading after sorting by date, the list is ascending again.
    clickHeader(1);
    ASSERT_EQ(listColumn(1), ascending);

    // Each key of a search fills the list again in the chosen order, its first row selected.
    typeInto(w->SearchReadings, QStringLiteral("2025"));
    // "2025" matches all four readings. The list keeps the Reading order and selects its first
    // row.
    EXPECT_EQ(listColumn(1), ascending);
    EXPECT_EQ(w->SearchResults->SelectedRowIndex(), 0);
    // The selected first row, 65, is loaded into the form.
    EXPECT_EQ(w->numReading->Text(), QStringLiteral("65"));
    typeInto(w->SearchReadings, QStringLiteral(">80"));
    // ">80" leaves the readings above 80, still ascending: 85, 100, 120.
    EXPECT_EQ(listColumn(1), (QStringList{QStringLiteral("85"), QStringLiteral("100"), QStringLiteral("120")}));
    clearField(w->SearchReadings);
    // An empty search lists all four again, still in the chosen order.
    EXPECT_EQ(listColumn(1), ascending);

    // A saved reading takes its place in the order and stays selected, as does an edited one.
    pressSegment(1); // New
    typeInto(w->numReading, QStringLiteral("90"));
    choose("popMeal", QStringLiteral("Before"));
    pressSegment(3); // Done
    ASSERT_FALSE(editing());
    EXPECT_EQ(listColumn(1), (QStringList{QStringLiteral("65"), QStringLiteral("85"), QStringLiteral("90"),
                                          QStringLiteral("100"), QStringLiteral("120")}));
    // 90 lands between 85 and 100, the third row, so index 2.
    EXPECT_EQ(w->SearchResults->SelectedRowIndex(), 2);
    pressSegment(3); // Edit
    typeInto(w->numReading, QStringLiteral("130"));
    pressSegment(3); // Done
    ASSERT_FALSE(editing());
    EXPECT_EQ(listColumn(1), (QStringList{QStringLiteral("65"), QStringLiteral("85"), QStringLiteral("100"),
                                          QStringLiteral("120"), QStringLiteral("130")}));
    // Edited from 90 to 130, the reading moves to the end, index 4, and stays selected.
    EXPECT_EQ(w->SearchResults->SelectedRowIndex(), 4);
    EXPECT_EQ(w->numReading->Text(), QStringLiteral("130"));

    // Refresh lists every reading again, still in the chosen order.
    click(control<platform::DesktopButton>("btnRefresh"));
    EXPECT_EQ(listColumn(1), (QStringList{QStringLiteral("65"), QStringLiteral("85"), QStringLiteral("100"),
                                          QStringLiteral("120"), QStringLiteral("130")}));
    // The list keeps Reading as its sorting column through the refresh.
    EXPECT_EQ(w->SearchResults->SortingColumn(), 1);

    // Sorted by date, a saved reading's cells are written one by one while its row finds its
    // place: every row keeps its own date and reading.
    clickHeader(0);
    pressSegment(1); // New
    typeInto(w->numReading, QStringLiteral("77"));
    choose("popMeal", QStringLiteral("After"));
    pressSegment(3); // Done
    ASSERT_FALSE(editing());
    QList<QStringList> listed;
    for (int row = 0; row < w->SearchResults->RowCount(); ++row)
        listed << QStringList{w->SearchResults->CellTextAt(row, 0), w->SearchResults->CellTextAt(row, 1)};
    QList<QStringList> stored = storeRows(QStringLiteral("DateTime, Reading"));
    // Date texts in yyyy-MM-dd HH:mm:ss sort as text in time order. So the store's rows, sorted,
    // are the order a date sort must show.
    std::sort(stored.begin(), stored.end());
    // Each listed pair must match a stored pair. A row showing one reading's date with another's
    // value fails here.
    EXPECT_EQ(listed, stored);
    // The selected row is the saved one: its reading is 77.
    EXPECT_EQ(w->SearchResults->CellTextAt(w->SearchResults->SelectedRowIndex(), 1), QStringLiteral("77"));
    EXPECT_TRUE(responder.shown.isEmpty());
}

TEST_F(MainWindowTest, ReadingHeaderSortsNegativeDecimalAndHugeReadingsByValue) {
    QStringList readings;
    int day = 1;
    // The values are SQL literals spliced in unquoted, so each is stored as a number, integer or
    // real, and never as text.
    for (const char* value : {"-0.5", "-5", "-10", "0", "1e20", "1e21", "3", "7", "123456789012", "65.5", "100"})
        readings << QStringLiteral("'2025-03-%1 08:00:00', %2, 'Before', '', 'None', 'No', 'No', 'No'")
                        .arg(day++, 2, 10, QLatin1Char('0'))
                        .arg(QLatin1String(value));
    // Eleven readings, so eleven rows. The dates play no part in the Reading sort.
    openWindow(readings);
    QWidget* header = w->SearchResults->headerWidget();
    QWidget* target = header->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // The first click on the Reading header sorts ascending.
    QTest::mouseClick(target ? target : header, Qt::LeftButton, {}, w->SearchResults->headerRect(1).center());
    // As the list shows them, 1e20 reads "1e+20". The order is by value: -10 < -5 < -0.5 < 0, and
    // 123456789012 < 1e+20. A text sort would put "-0.5" before "-10" and "1e+20" before "3".
    const QStringList ascending{QStringLiteral("-10"),   QStringLiteral("-5"),   QStringLiteral("-0.5"),
                                QStringLiteral("0"),     QStringLiteral("3"),    QStringLiteral("7"),
                                QStringLiteral("65.5"),  QStringLiteral("100"),  QStringLiteral("123456789012"),
                                QStringLiteral("1e+20"), QStringLiteral("1e+21")};
    EXPECT_EQ(listColumn(1), ascending);
    // A second click on the same header reverses the order.
    QTest::mouseClick(target ? target : header, Qt::LeftButton, {}, w->SearchResults->headerRect(1).center());
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(listColumn(1), descending);
}

// ---- the editing guard

TEST_F(MainWindowTest, EveryGuardedCommandRefusesWhileAReadingIsEntered) {
    openWindow();
    pressSegment(1);
    ASSERT_TRUE(editing());
    // A typed reading, to check that no refusal below drops or saves it.
    typeInto(w->numReading, QStringLiteral("140"));

    const QString guard = QStringLiteral("Please complete your editing or creating a reading first");
    const QString report = QStringLiteral("A report can not be done while editing or creating a reading");
    // The report commands show the overlay while their refusal is on screen.
    const struct {
        const char* button;
        QString refusal;
        bool report;
    } commands[] = {
        {"btnBackupData", QStringLiteral("A backup can not be done while editing or creating a reading"), false},
        {"btnRefresh", QStringLiteral("The list can not be refreshed while editing or creating a reading"), false},
        {"btnAbout", guard, false},
        {"btnRestoreDataInstructions", guard, false},
        {"btnLicensse", guard, false},
        {"btnPrintReport", report, true},
        {"btnReportToPDF", report, true},
        {"btnExportToExcel", QStringLiteral("An export can not be done while editing or creating a reading"), true},
    };
    // The open windows before any command, to check that no refused command opened a window.
    const auto windowsBefore = platform::DesktopWindow::openWindows();
    for (const auto& command : commands) {
        // Cleared for each command, so shown[0] is that command's own message.
        responder.clear();
        bool overlayShownDuringMessage = false;
        // Runs while the message is on screen and records whether the overlay is visible at that
        // moment.
        responder.onMessageBox = [&](const QString&) { overlayShownDuringMessage = w->CanvasWorking->Visible(); };
        click(control<platform::DesktopUIControl>(command.button));
        ASSERT_EQ(responder.shown.size(), 1) << command.button;
        EXPECT_EQ(responder.shown[0].kind, ScriptedDialogResponder::Shown::MessageBox) << command.button;
        EXPECT_EQ(responder.shown[0].text, command.refusal) << command.button;
        EXPECT_FALSE(w->CanvasWorking->Visible()) << command.button;
        EXPECT_EQ(overlayShownDuringMessage, command.report) << command.button;
        // Each refusal leaves the form in editing.
        EXPECT_TRUE(editing()) << command.button;
    }
    EXPECT_EQ(platform::DesktopWindow::openWindows(), windowsBefore);
    // Cleared because the callback refers to a variable of the loop's body, which no longer
    // exists.
    responder.onMessageBox = nullptr;
    EXPECT_EQ(w->numReading->Text(), QStringLiteral("140"));
    // No refused command saved the typed reading.
    EXPECT_TRUE(storeRows().isEmpty());
}

TEST_F(MainWindowTest, SecondaryWindowButtonsShowOneWindowEach) {
    openWindow();
    for (const char* button : {"btnAbout", "btnRestoreDataInstructions", "btnLicensse"}) {
        const auto before = platform::DesktopWindow::openWindows();
        click(control<platform::DesktopUIControl>(button));
        // Pressed twice: the second press must not make a second window.
        click(control<platform::DesktopUIControl>(button));
        // Windows present now but not before the presses: exactly one per button.
        QList<platform::DesktopWindow*> added;
        for (auto* window : platform::DesktopWindow::openWindows())
            if (!before.contains(window))
                added << window;
        ASSERT_EQ(added.size(), 1) << button;
        EXPECT_TRUE(added[0]->Visible()) << button;
    }
    EXPECT_TRUE(responder.shown.isEmpty());

    // License from the main window and from the about window: one usage-terms window; after
    // its OK the next press makes a new one.
    auto licenseWindows = [] {
        QList<platform::DesktopWindow*> found;
        for (auto* window : platform::DesktopWindow::openWindows())
            if (dynamic_cast<class winLicense*>(window))
                found << window;
        return found;
    };
    click(control<platform::DesktopUIControl>("btnLicensse"));
    // The About window's own License button, which must show the same window as the main window's.
    click(winAbout()->btnLicense);
    ASSERT_EQ(licenseWindows().size(), 1);
    // QPointer turns null once the window is deleted, so the comparison below never reads a
    // deleted object.
    QPointer<class winLicense> first(winLicense());
    click(first->btnOK);
    // OK schedules the window's deletion; delivering DeferredDelete makes it happen now, before
    // the count.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(licenseWindows().isEmpty());
    click(control<platform::DesktopUIControl>("btnLicensse"));
    ASSERT_EQ(licenseWindows().size(), 1);
    // A new window and not the old one again.
    EXPECT_NE(licenseWindows().first(), first.data());

    // Closes every other window, so only the main window is left for TearDown.
    for (auto* window : platform::DesktopWindow::openWindows())
        if (window != w)
            window->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(MainWindowTest, BusyShowsAndHidesTheOverlay) {
    openWindow();
    w->Busy(true);
    // Two calls with true followed by one with false hide the overlay: the calls are not counted,
    // and a later false keeps it hidden.
    w->Busy(true);
    EXPECT_TRUE(w->CanvasWorking->Visible());
    w->Busy(false);
    EXPECT_FALSE(w->CanvasWorking->Visible());
    w->Busy(false);
    EXPECT_FALSE(w->CanvasWorking->Visible());
}

TEST_F(MainWindowTest, ReportButtonsRunForTheWindowAndHideTheOverlay) {
    // Readings dated today fall inside the default report period of 30 days.
    const QString today = platform::Clock::Now().toString(QStringLiteral("yyyy-MM-dd"));
    openWindow({QStringLiteral("'%1 08:00:00', 100, 'Before', '', 'None', 'No', 'No', 'No'").arg(today),
                QStringLiteral("'%1 09:00:00', 151, 'After', '', 'None', 'No', 'No', 'No'").arg(today)});
    // The export works out the period's average before its save dialog, which is cancelled here.
    click(w->btnExportToExcel);
    // The average of 100 and 151 is 125.5, which the window holds as 125.
    EXPECT_EQ(w->AverageReading, 125);
    // Only the save dialog is shown, with no message after it, since no answer is queued for it.
    ASSERT_EQ(responder.shown.size(), 1);
    EXPECT_EQ(responder.shown[0].kind, ScriptedDialogResponder::Shown::SaveFile);
    EXPECT_FALSE(w->CanvasWorking->Visible());
}

TEST_F(MainWindowTest, EverySaveDialogOpensInTheDocumentsFolder) {
    // Today's reading gives each report something to hold, so it goes on to its save dialog.
    const QString today = platform::Clock::Now().toString(QStringLiteral("yyyy-MM-dd"));
    openWindow({QStringLiteral("'%1 08:00:00', 100, 'Before', '', 'None', 'No', 'No', 'No'").arg(today)});
    // Each dialog is cancelled. The PDF's and the workbook's are asked for again after the
    // backup's, as one save dialog serves them all.
    for (platform::DesktopUIControl* button : std::initializer_list<platform::DesktopUIControl*>{
             w->btnReportToPDF, w->btnExportToExcel, w->btnBackupData, w->btnReportToPDF, w->btnExportToExcel}) {
        // Cleared per button, so shown[0] is that button's dialog.
        responder.clear();
        click(button);
        ASSERT_EQ(responder.shown.size(), 1) << button->Name().toStdString();
        ASSERT_EQ(responder.shown[0].kind, ScriptedDialogResponder::Shown::SaveFile);
        // Compared as absolute paths, so spellings that differ only in form, like a trailing
        // slash, are equal.
        EXPECT_EQ(QDir(responder.shown[0].saveFile.initialFolder).absolutePath(), QDir(home.documents()).absolutePath())
            << button->Name().toStdString();
    }
}

TEST_F(MainWindowTest, ReportSourceCarriesTheWindowAndTheProgramsPlaces) {
    openWindow();
    w->txtName->SetText(QStringLiteral("Ann"));
    w->dteDOB->SetDay(5);
    w->dteDOB->SetMonth(3);
    w->dteDOB->SetYear(2000);
    // Built from the window as it stands: not editing, with the name and date of birth set just
    // above.
    const ReportSource source = Window1ReportCommands::fromWindow(*w);
    EXPECT_FALSE(source.Editing);
    EXPECT_EQ(source.Name, QStringLiteral("Ann"));
    EXPECT_EQ((QList<int>{source.DOBDay, source.DOBMonth, source.DOBYear}), (QList<int>{5, 3, 2000}));
    // canonicalFilePath resolves links and dot parts, so two spellings of one file compare equal;
    // for a file that does not exist it is empty.
    EXPECT_EQ(QFileInfo(source.StorePath).canonicalFilePath(), QFileInfo(home.storePath()).canonicalFilePath());
    // The printer settings file's folder is compared, not the file, which need not exist yet.
    EXPECT_EQ(QFileInfo(QFileInfo(source.PrinterSettingsPath).absolutePath()).canonicalFilePath(),
              QFileInfo(testsupport::resourcesDir()).canonicalFilePath());
    EXPECT_EQ(QFileInfo(source.PrinterSettingsPath).fileName(), QStringLiteral("PrinterSetup.txt"));
    EXPECT_EQ(source.PDFFileType.Name, QStringLiteral("PDF"));
    EXPECT_EQ(source.WorkbookFileType.Name, QStringLiteral("Excel"));
    // Compared by address: the source refers to the window's own fields and list rather than
    // holding copies.
    EXPECT_EQ(source.AverageReading, &w->AverageReading);
    EXPECT_EQ(source.CalcA1C, &w->CalcA1C);
    EXPECT_EQ(source.lowValues, &w->lowValues());
}

// ---- backup

TEST_F(MainWindowTest, BackupWritesAWholeConsistentCopy) {
    openWindow({QStringLiteral("'2025-03-01 08:15:00', 110, 'Before', '', 'None', 'No', 'No', 'No'"),
                QStringLiteral("'2025-03-02 19:40:00', 162, 'After', 'Metformin', 'Light', 'No', 'Yes', 'No'")});
    // The backup goes to the home's top folder, outside the store's folder.
    const QString target = home.path() + QStringLiteral("/backup.sqlite");
    // An older backup at the chosen place is replaced.
    {
        // An older file that is longer than the backup checks that the file is replaced whole. Any
        // of its bytes left past the end would fail the integrity check and the dump.
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older, longer backup file that is not a database at all");
    }
    // The queued answer goes to the save dialog, standing for a person choosing that path.
    responder.saveFileAnswers.push_back(target);
    click(w->btnBackupData);

    // Two dialogs: the save dialog, then the success message.
    ASSERT_EQ(responder.shown.size(), 2);
    const auto& request = responder.shown[0].saveFile;
    EXPECT_EQ(request.title, QStringLiteral("Save Backup Data"));
    EXPECT_EQ(request.actionCaption, QStringLiteral("Save"));
    EXPECT_EQ(request.cancelCaption, QStringLiteral("Cancel"));
    EXPECT_EQ(request.suggestedFileName, QStringLiteral("Tidemark.sqlite"));
    EXPECT_EQ(QDir(request.initialFolder).absolutePath(), QDir(home.documents()).absolutePath());
    ASSERT_EQ(request.filters.size(), 1);
    EXPECT_EQ(request.filters[0].name, QStringLiteral("SQLite"));
    EXPECT_EQ(request.filters[0].extensions, QStringList{QStringLiteral("sqlite")});
    EXPECT_EQ(responder.shown[1].text, QStringLiteral("Data is backed up."));

    // Checked by the sqlite3 program itself, not through the program's own database classes.
    EXPECT_EQ(sqliteShell(target, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    const QString all = QStringLiteral("*");
    // All columns of all rows, in ID order.
    EXPECT_EQ(rows(target, all), rows(home.storePath(), all));
    EXPECT_EQ(rows(target, all).size(), 2);
    // The dump compares schema and data as SQL text, so a missing index or table shows up too.
    EXPECT_EQ(sqliteShell(target, QStringLiteral(".dump")), sqliteShell(home.storePath(), QStringLiteral(".dump")));
    // Only the backup is in the top folder: no temporary, journal or log file was left there.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{QStringLiteral("backup.sqlite")});
}

// A store in WAL mode keeps its latest readings in its log until a checkpoint: a copy of the
// main file alone would leave them out.
TEST_F(MainWindowTest, BackupHoldsReadingsThatLiveOnlyInTheWriteAheadLog) {
    // journal_mode=WAL is kept in the file, so every later connection, the window's included,
    // works in WAL mode.
    store()->ExecuteSQL(QStringLiteral("PRAGMA journal_mode=WAL"));
    openWindow({QStringLiteral("'2025-03-01 08:15:00', 110, 'Before', '', 'None', 'No', 'No', 'No'")});
    // Another program's connection that never checkpoints, open throughout.
    auto other = store();
    // wal_autocheckpoint=0 stops this connection from moving the log into the main file on its
    // own.
    other->ExecuteSQL(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
    for (const char* reading : {"321", "95", "204"})
        other->ExecuteSQL(QStringLiteral("INSERT INTO Readings (DateTime, Reading, Meal) VALUES "
                                         "('2025-03-02 09:00:00', %1, 'After')")
                              .arg(QLatin1String(reading)));
    // A non-empty log proves the three new readings are there and not only in the main file.
    ASSERT_GT(QFileInfo(home.storePath() + QStringLiteral("-wal")).size(), 0);
    const QString target = home.path() + QStringLiteral("/backup.sqlite");
    responder.saveFileAnswers.push_back(target);
    click(w->btnBackupData);

    EXPECT_EQ(responder.messageBoxTexts(), QStringList{QStringLiteral("Data is backed up.")});
    // A file of its own, in rollback-journal mode (the header's write and read versions are 1),
    // as the Restore Instructions take it: nothing beside it, no temporary file left.
    EXPECT_EQ(readFile(target).mid(18, 2), QByteArray("\x01\x01", 2));
    // Hidden files are listed too, so a temporary file with a leading dot would count.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("backup.sqlite")});
    EXPECT_EQ(sqliteShell(target, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
    const QString all = QStringLiteral("*");
    // The first reading from the window's opening, then the three from the other connection, in ID
    // order.
    EXPECT_EQ(rows(target, QStringLiteral("Reading")), (QList<QStringList>{{"110"}, {"321"}, {"95"}, {"204"}}));
    EXPECT_EQ(rows(target, all), rows(home.storePath(), all));
}

// Another program writing all the while: each backup is the store at one moment, every reading
// committed before the command began and none half-written.
TEST_F(MainWindowTest, BackupWhileAnotherConnectionWritesHoldsOneWholeMoment) {
    {
        auto db = store();
        db->ExecuteSQL(QStringLiteral("PRAGMA journal_mode=WAL"));
        // Seeds 20,000 readings one minute apart: i = 1 gives '2025-01-01 00:01:00' and a reading
        // of 61. Readings run from 60 to 359. The large store makes each backup take long enough
        // for the writer's inserts to fall during it.
        db->ExecuteSQL(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
            "INSERT INTO Readings (DateTime, Reading, Meal, Medication, Activity, Illness, Stressed, RoutineChange) "
            "SELECT datetime('2025-01-01', '+' || i || ' minutes'), 60 + i % 300, 'Before', 'Metformin 500 mg', "
            "'None', 'No', 'No', 'No' FROM n"));
    }
    // Must match the CTE's limit of 20,000; the template store's own rows, which openWindow did
    // not add to, are none.
    const int seeded = 20000;
    openWindow();
    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    QString writerFailure;
    std::thread writer([&] {
        try {
            platform::SQLiteDatabase db{platform::FolderItem(home.storePath())};
            db.Connect();
            // This connection never checkpoints on its own, so its rows stay in the log while the
            // backups run.
            db.ExecuteSQL(QStringLiteral("PRAGMA wal_autocheckpoint=0"));
            while (!stop) {
                db.ExecuteSQL(QStringLiteral("INSERT INTO Readings (DateTime, Reading, Meal) VALUES "
                                             "('2025-06-01 12:00:00', ?, 'After')"),
                              {written.load() % 300 + 60});
                // Counted after ExecuteSQL returns, so written counts inserts that have committed.
                ++written;
            }
        } catch (const platform::DatabaseException& e) {
            // Kept for the main thread: an exception may not leave the thread, and it would end
            // the program.
            writerFailure = e.Message;
        }
    });
    // The destructor stops and joins the writer. An ASSERT that returns early, such as a timeout
    // below, then never destroys a joinable std::thread, which would call std::terminate.
    struct Stop {
        std::atomic<bool>& stop;
        std::thread& writer;
        ~Stop() {
            stop = true;
            if (writer.joinable())
                writer.join();
        }
    } stopWriter{stop, writer};
    // Waits until the writer has committed 200 rows, so it is running before the first backup
    // starts.
    ASSERT_TRUE(QTest::qWaitFor([&] { return written >= 200; }, 10000));

    struct Backup {
        QString path;
        int committedBefore;
    };
    QList<Backup> backups;
    int writtenDuring = 0;
    for (int i = 0; i < 3; ++i) {
        // committedBefore is the number of rows the store surely holds as the backup starts: the
        // 20,000 seeded plus every insert committed so far.
        const Backup backup{home.path() + QStringLiteral("/backup-%1.sqlite").arg(i), seeded + written.load()};
        responder.clear();
        responder.saveFileAnswers.push_back(backup.path);
        const int start = written;
        click(w->btnBackupData);
        // Inserts that committed while the backup command ran.
        writtenDuring += written - start;
        EXPECT_EQ(responder.messageBoxTexts(), QStringList{QStringLiteral("Data is backed up.")});
        backups << backup;
    }
    // Stopped and joined before the store is read, so the final rows no longer change.
    stop = true;
    writer.join();
    EXPECT_EQ(writerFailure, QString());
    std::cout << "readings written during the three backups: " << writtenDuring << std::endl;
    // At least one insert must land during a backup, or the test did not test a backup under
    // writes.
    EXPECT_GT(writtenDuring, 0) << "the writer was to write while the backups ran";

    const QString columns = QStringLiteral("ID, DateTime, Reading, Meal");
    // The store as it is once the writer has ended: every row any backup could hold.
    const QList<QStringList> stored = rows(home.storePath(), columns);
    for (const Backup& backup : backups) {
        SCOPED_TRACE(backup.path.toStdString());
        EXPECT_EQ(sqliteShell(backup.path, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        // Bytes 18 and 19 of an SQLite header are its write and read versions; 1 and 1 mean a
        // rollback journal, so each backup is a file of its own.
        EXPECT_EQ(readFile(backup.path).mid(18, 2), QByteArray("\x01\x01", 2));
        const QList<QStringList> copied = rows(backup.path, columns);
        // The backup holds at least every row committed before its command began.
        EXPECT_GE(copied.size(), backup.committedBefore);
        // A copy of one moment is a prefix of the final rows in ID order. A backup of 20,450 rows
        // must equal the first 20,450 rows of the store, with none skipped or altered.
        EXPECT_TRUE(copied == stored.mid(0, copied.size())) << copied.size() << " of " << stored.size();
    }
    // Three backups and nothing else, hidden files included.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"backup-0.sqlite", "backup-1.sqlite", "backup-2.sqlite"}));
}

// A backup that would carry damage says so, and an earlier backup at the place stays as it was:
// a damaged page, which reading the rows meets, and an index out of step with its table, which
// only the check of the copy finds. Both lie in a table the window never reads, so the window
// goes on working.
TEST_F(MainWindowTest, BackupOfADamagedStoreSaysSoAndKeepsTheOlderBackup) {
    openWindow({QStringLiteral("'2025-03-01 08:15:00', 110, 'Before', '', 'None', 'No', 'No', 'No'")});
    {
        auto db = store();
        // Two tables the window never reads: Other for the damaged page, Notes with its index for
        // the index case.
        db->ExecuteSQL(QStringLiteral("CREATE TABLE Other (Note TEXT)"));
        db->ExecuteSQL(QStringLiteral("CREATE TABLE Notes (Note TEXT)"));
        db->ExecuteSQL(QStringLiteral("CREATE INDEX NotesByNote ON Notes (Note)"));
        db->ExecuteSQL(QStringLiteral("INSERT INTO Other VALUES ('kept')"));
        db->ExecuteSQL(QStringLiteral("INSERT INTO Notes VALUES ('a'), ('b'), ('c')"));
    }
    // The undamaged store's bytes, written back before each case, so the cases do not add their
    // damage up.
    const QByteArray whole = readFile(home.storePath());
    const QString target = home.path() + QStringLiteral("/backup.sqlite");
    struct Case {
        const char* name;
        std::function<void()> damage;
        QString said;
    };
    const Case cases[] = {
        {"a damaged page",
         [&] {
             auto db = store();
             // The first page of the Other table, from the schema.
             const qint64 page =
                 db->SelectSQL(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'Other'"))
                     ->ColumnAt(0)
                     .IntegerValue();
             const qint64 pageSize = db->SelectSQL(QStringLiteral("PRAGMA page_size"))->ColumnAt(0).IntegerValue();
             // Closed before the file is written directly, so no connection holds or rewrites that
             // page.
             db->Close();
             QFile file(home.storePath());
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             // Pages are numbered from 1. With rootpage 3 and 4096-byte pages the byte at offset
             // 8192 is written: the first byte of the page, which names the page's kind.
             ASSERT_TRUE(file.seek((page - 1) * pageSize));
             ASSERT_EQ(file.write(QByteArray(1, '\x01')), 1); // no page kind SQLite knows
         },
         QStringLiteral("Error writing file: Cannot read %1: database disk image is malformed").arg(home.storePath())},
        {"an index out of step",
         [&] {
             // The index holds its rows in rising order, the schema now says falling.
             auto db = store();
             // writable_schema lets sqlite_master itself be updated. Only the schema's text of the
             // index changes; the index's stored rows stay as they are.
             db->ExecuteSQL(QStringLiteral("PRAGMA writable_schema=ON"));
             db->ExecuteSQL(QStringLiteral("UPDATE sqlite_master SET sql = 'CREATE INDEX NotesByNote ON Notes (Note "
                                           "DESC)' WHERE name = 'NotesByNote'"));
         },
         QStringLiteral("Error writing file: Cannot read %1: the database is damaged (row 1 missing from index "
                        "NotesByNote; row 2 missing from index NotesByNote).")
             .arg(home.storePath())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Restores the undamaged store before this case's damage.
            QFile store(home.storePath());
            ASSERT_TRUE(store.open(QIODevice::WriteOnly));
            store.write(whole);
        }
        c.damage();
        {
            // An earlier backup at the chosen place, which a failed backup must leave as it is.
            QFile old(target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("last week's backup");
        }
        responder.clear();
        responder.saveFileAnswers.push_back(target);
        click(w->btnBackupData);

        // The exact message for each case, the store's path included.
        EXPECT_EQ(responder.messageBoxTexts(), QStringList{c.said});
        EXPECT_EQ(readFile(target), QByteArray("last week's backup"));
        // No temporary file left beside the old backup.
        EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("backup.sqlite")});
    }
}

TEST_F(MainWindowTest, NoSaveReplacesTheStoreItsCompanionsOrTheDataFile) {
    // A report, workbook, backup or printout saved over the store would leave no readings; over
    // a file SQLite keeps beside the store (its journal, or the write-ahead log and its index)
    // it would be lost or damage the store at its next write; over the data file it would
    // replace the name and date of birth. However the path is spelled, the save is refused with
    // the reason and its dialog asked again (here answered with a cancel), and nothing is written.
    const QString recent = QDateTime::currentDateTime().addDays(-1).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // A reading from yesterday, inside the default report period, so the printout has something to
    // print.
    openWindow({QStringLiteral("'%1', 110, 'Before', '', 'None', 'No', 'No', 'No'").arg(recent)});
    const QString dataFile = home.dataFolder() + QStringLiteral("/Tidemark.dta");
    {
        QFile data(dataFile);
        ASSERT_TRUE(data.open(QIODevice::WriteOnly));
        // The data file's shape: name, day, month and year separated by tabs.
        data.write("Ann\t7\t3\t1960");
    }
    const QString linked = home.path() + QStringLiteral("/linked");
    // A symbolic link to the data folder, so paths through it reach the store under another name.
    ASSERT_TRUE(QFile::link(home.dataFolder(), linked));
    const QString storeLink = home.path() + QStringLiteral("/store-link.sqlite");
    // A symbolic link to the store file itself.
    ASSERT_TRUE(QFile::link(home.storePath(), storeLink));
    const QString hardLink = home.path() + QStringLiteral("/hard.sqlite");
    // A hard link shares the store's inode and lies in another folder. No spelling of the path
    // leads to the store; only the file's identity does.
    ASSERT_EQ(::link(QFile::encodeName(home.storePath()).constData(), QFile::encodeName(hardLink).constData()), 0);
    // The store's and data file's bytes, to check that no refused save wrote to either.
    const QByteArray store = readFile(home.storePath());
    const QByteArray data = readFile(dataFile);

    const QString readings = QStringLiteral("holds your readings");
    const QString companion = QStringLiteral("keeps a file of this name beside it while it saves");
    const QString person = QStringLiteral("holds your name and date of birth");
    struct Case {
        QString path;
        QString reason;
    };
    // Six spellings of the store: its path, one with .. and ., one from ~, one through the linked
    // folder, the symbolic link and the hard link.
    const QList<Case> theStore = {
        {home.storePath(), readings},
        {home.dataFolder() + QStringLiteral("/../Tidemark/./Tidemark.sqlite"), readings},
        {QStringLiteral("~/Documents/Tidemark/Tidemark.sqlite"), readings},
        {linked + QStringLiteral("/Tidemark.sqlite"), readings},
        {storeLink, readings},
        {hardLink, readings},
    };
    // The journal, the log and its index, each by another spelling, and the data file twice.
    const QList<Case> theOthers = {
        {home.storePath() + QStringLiteral("-journal"), companion},
        {linked + QStringLiteral("/Tidemark.sqlite-wal"), companion},
        {QStringLiteral("~/Documents/Tidemark/Tidemark.sqlite-shm"), companion},
        {dataFile, person},
        {linked + QStringLiteral("/../linked/Tidemark.dta"), person},
    };
    // A name without the backup's extension is refused when the extension makes it the store's.
    const QList<Case> theStoreOnceExtended = {
        {home.dataFolder() + QStringLiteral("/Tidemark"), readings},
        {QStringLiteral("~/Documents/Tidemark/Tidemark"), readings},
        {linked + QStringLiteral("/Tidemark."), readings},
    };
    // A command that saves, its button, whether it saves through the printer dialog, and the paths
    // it must refuse.
    struct Save {
        const char* name;
        platform::DesktopUIControl* button;
        bool printer;
        QList<Case> cases;
    };
    // A report or a workbook takes its own extension, which none of these files has; a printout
    // to a file is named as chosen.
    const Save saves[] = {{"backup", w->btnBackupData, false, theStore + theStoreOnceExtended},
                          {"print to file", w->btnPrintReport, true, theStore + theOthers}};
    // The backup is tried on the store and the extensionless names; the printout on the store and
    // its companions, since a printout to a file keeps the chosen name.
    for (const Save& save : saves) {
        for (const Case& c : save.cases) {
            SCOPED_TRACE(std::string(save.name) + " " + c.path.toStdString());
            responder.clear();
            if (save.printer) {
                // The print dialog is accepted, and printerSetup then sends the output to a PDF
                // file at the case's path, as printing to a file does.
                responder.printerAnswers.push_back(true);
                responder.printerSetup = [&](QPrinter& printer) {
                    printer.setOutputFormat(QPrinter::PdfFormat);
                    printer.setOutputFileName(c.path);
                };
            } else {
                // The save dialog answers with the case's path.
                responder.saveFileAnswers.push_back(c.path);
            }
            click(save.button);
            const QStringList texts = responder.messageBoxTexts();
            // Exactly one message: the refusal, with no success or error after it.
            ASSERT_EQ(texts.size(), 1) << texts.join(" | ").toStdString();
            EXPECT_TRUE(texts[0].contains(c.reason)) << texts[0].toStdString();
            EXPECT_TRUE(texts[0].endsWith(QStringLiteral("Please choose another place or name.")));
            // The dialog came back for another name.
            ASSERT_EQ(responder.shown.size(), 3);
            // The dialog asked again is of the same kind as the first: a save dialog or a print
            // dialog.
            EXPECT_EQ(responder.shown[0].kind, responder.shown[2].kind);
            EXPECT_EQ(readFile(home.storePath()), store);
            EXPECT_EQ(readFile(dataFile), data);
        }
    }
    // Nothing was written beside the store or the data file.
    EXPECT_EQ(QDir(home.dataFolder()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("Tidemark.dta"), QStringLiteral("Tidemark.sqlite")}));
    // Only the two links are in the top folder: no PDF or backup was written under a refused name.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("hard.sqlite"), QStringLiteral("store-link.sqlite")}));

    // The same name in another folder is a save like any other.
    const QString elsewhere = home.path() + QStringLiteral("/Tidemark.sqlite");
    responder.clear();
    responder.saveFileAnswers.push_back(elsewhere);
    click(w->btnBackupData);
    // The store's file name in another folder is saved to like any other place.
    EXPECT_EQ(responder.messageBoxTexts(), QStringList{QStringLiteral("Data is backed up.")});
    EXPECT_EQ(sqliteShell(elsewhere, QStringLiteral(".dump")), sqliteShell(home.storePath(), QStringLiteral(".dump")));

    // The window still works on its store.
    pressSegment(1);
    typeInto(w->numReading, QStringLiteral("99"));
    pressSegment(3);
    // The window still saves to its store: the seeded reading and the new one.
    EXPECT_EQ(storeRows(QStringLiteral("Reading")).size(), 2);
}

TEST_F(MainWindowTest, BackupCancelledOrFailedReportsNoSuccess) {
    openWindow();
    // Cancelled: nothing shown, nothing written.
    responder.saveFileAnswers.push_back(std::nullopt);
    click(w->btnBackupData);
    // Only the save dialog: no message after a cancel.
    ASSERT_EQ(responder.shown.size(), 1);
    EXPECT_EQ(responder.shown[0].kind, ScriptedDialogResponder::Shown::SaveFile);

    // A place that cannot take the file: the error is shown, never the success.
    responder.clear();
    // The folder does not exist, so the file cannot be made there.
    responder.saveFileAnswers.push_back(home.path() + QStringLiteral("/no-such-folder/backup.sqlite"));
    click(w->btnBackupData);
    const QStringList texts = responder.messageBoxTexts();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Error writing file: "))) << texts[0].toStdString();
    // The message carries more than its prefix: the reason.
    EXPECT_GT(texts[0].size(), QStringLiteral("Error writing file: ").size());
    // Not even a partial file is left in the top folder.
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{});
}

TEST_F(MainWindowTest, ASaveNameOfNoFileIsAskedForAgainAndNothingIsWritten) {
    const QString today = platform::Clock::Now().toString(QStringLiteral("yyyy-MM-dd"));
    openWindow({QStringLiteral("'%1 08:00:00', 100, 'Before', '', 'None', 'No', 'No', 'No'").arg(today)});
    const QString documents = home.documents();
    // Every entry of the documents folder, hidden ones included, joined with |, so a failure
    // prints what was added.
    const auto entries = [&] {
        return QDir(documents)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
            .join(u'|')
            .toStdString();
    };
    // The folder's entries before any save, to compare against after each refused name.
    const std::string before = entries();
    // Each name is refused, with a message saying why (a desktop's own chooser has closed on the
    // name), and the dialog asked for again, which is then cancelled.
    const struct {
        platform::DesktopUIControl* button;
        QString fileName;
    } cases[] = {
        {w->btnBackupData, ".sqlite"},    {w->btnBackupData, " .sqlite"},   {w->btnBackupData, "\"\".sqlite"},
        {w->btnReportToPDF, ".pdf"},      {w->btnReportToPDF, "\" \".pdf"}, {w->btnExportToExcel, ".xlsx"},
        {w->btnReportToPDF, ".pdf "},     {w->btnReportToPDF, "..pdf"},     {w->btnExportToExcel, "...xlsx "},
        {w->btnBackupData, " . .sqlite"}, {w->btnBackupData, ".."},         {w->btnExportToExcel, "\"..\".xlsx"},
    };
    // Each case names no file: a name made only of dots, spaces and quotes before, or in place of,
    // the extension.
    for (const auto& c : cases) {
        SCOPED_TRACE((c.button->Name() + QLatin1Char(' ') + c.fileName).toStdString());
        responder.clear();
        // The name is placed in the documents folder, as a chooser returns it.
        responder.saveFileAnswers.push_back(documents + QLatin1Char('/') + c.fileName);
        click(c.button);
        // The save dialog, the refusal, and the save dialog again, which is cancelled.
        ASSERT_EQ(responder.shown.size(), 3);
        EXPECT_EQ(responder.shown[0].kind, ScriptedDialogResponder::Shown::SaveFile);
        EXPECT_EQ(responder.shown[1].kind, ScriptedDialogResponder::Shown::MessageBox);
        // The refusal quotes the name the person gave.
        EXPECT_TRUE(responder.shown[1].text.contains(c.fileName)) << responder.shown[1].text.toStdString();
        EXPECT_EQ(responder.shown[2].kind, ScriptedDialogResponder::Shown::SaveFile);
        EXPECT_EQ(entries(), before);
    }
    // A hidden file with a name of its own is a name like any other.
    responder.clear();
    // A leading dot followed by a name of its own is a hidden file's name and is saved like any
    // other.
    responder.saveFileAnswers.push_back(documents + QStringLiteral("/.weekly.sqlite"));
    click(w->btnBackupData);
    EXPECT_EQ(responder.messageBoxTexts(), QStringList{QStringLiteral("Data is backed up.")});
    EXPECT_TRUE(QFileInfo::exists(documents + QStringLiteral("/.weekly.sqlite")));
}

TEST_F(MainWindowTest, LoadedMedicationShowsItsStart) {
    const QString first = QStringLiteral("Metformin 1000 mg + Sitagliptin 100 mg + Empagliflozin 25 mg + Atorvastatin");
    const QString second =
        QStringLiteral("Glimepiride 4 mg + Pioglitazone 30 mg + Dapagliflozin 10 mg + Lisinopril 10");
    // Two medications, each longer than the field shows, on two days.
    openWindow({QStringLiteral("'2025-03-02 08:15:00', 110, 'Before', '") + first +
                    QStringLiteral("', 'None', 'No', 'No', 'No'"),
                QStringLiteral("'2025-03-01 08:15:00', 120, 'Before', '") + second +
                    QStringLiteral("', 'None', 'No', 'No', 'No'")});
    auto* edit = qobject_cast<QLineEdit*>(w->txtMedication->widget());
    ASSERT_NE(edit, nullptr);
    // What the field shows at its left edge once painted: the first character of the text
    // when it shows the text from its start.
    const auto shownFromStart = [&] {
        // grab paints the field, which sets the line edit's scroll position before it is read.
        edit->grab();
        const QRect inside = edit->contentsRect();
        // A point 6 pixels inside the left edge maps to position 0 only when the text's first
        // character is drawn there. A field scrolled to its end gives a later position.
        return edit->cursorPositionAt(QPoint(inside.left() + 6, inside.center().y())) == 0;
    };
    // Selects the rows one by one until the form shows the given medication, and leaves that row
    // selected. It gives -1 when no row has it.
    const auto rowOf = [&](const QString& medication) {
        for (int row = 0; row < w->SearchResults->RowCount(); ++row) {
            w->SearchResults->SetSelectedRowIndex(row);
            if (w->txtMedication->Text() == medication)
                return row;
        }
        return -1;
    };
    // The text must be wider than the field; otherwise it would show from its start whatever the
    // scroll position.
    ASSERT_GT(edit->fontMetrics().horizontalAdvance(first), edit->width()); // longer than the field

    // Loaded when the window opens, and each row selected in the list.
    ASSERT_FALSE(w->txtMedication->Text().isEmpty());
    EXPECT_TRUE(shownFromStart());
    ASSERT_GE(rowOf(second), 0);
    EXPECT_TRUE(shownFromStart());
    ASSERT_GE(rowOf(first), 0);
    EXPECT_TRUE(shownFromStart());

    // Undo of an edit that moved to the text's end loads the row again, from its start.
    pressSegment(3);
    typeInto(w->numReading, QStringLiteral("150"));
    edit->setFocus();
    // End moves the insertion point to the text's end, and the field scrolls to show it.
    QTest::keyClick(edit, Qt::Key_End);
    ASSERT_FALSE(shownFromStart());
    // Undo loads the stored row again, and its text must show from the start.
    pressSegment(2);
    EXPECT_EQ(w->txtMedication->Text(), first);
    EXPECT_TRUE(shownFromStart());
}

// ---- the data file

TEST_F(MainWindowTest, ClosingWritesNameAndDateOfBirthSeparatedByTabs) {
    const struct {
        QString typed;
        QByteArray written;
    } cases[] = {
        {QStringLiteral("Ann"), QByteArray("Ann\t5\t3\t2000")},
        {QString(), QByteArray("\t5\t3\t2000")},
        {QStringLiteral("Zoë Ünal"), QStringLiteral("Zoë Ünal\t5\t3\t2000").toUtf8()},
        // A TAB or a line end would shift the date fields, so each is written as a space.
        {QStringLiteral("A\tB\rC\nD"), QByteArray("A B C D\t5\t3\t2000")},
    };
    // An earlier, longer file is replaced, not appended to.
    {
        // A longer earlier file, to check that the new one replaces it whole rather than
        // overwriting its start.
        QFile old(home.dataFolder() + QStringLiteral("/Tidemark.dta"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("Somebody with a much longer name\t28\t12\t1950");
    }
    // Written by an earlier version, readable by everybody; name and birth date are the
    // person's own, readable and writable by the owner only.
    ASSERT_EQ(::chmod(QFile::encodeName(home.dataFolder() + QStringLiteral("/Tidemark.dta")).constData(), 0644), 0);
    // Each case opens a window and closes it again; the close writes the data file.
    for (const auto& c : cases) {
        openWindow();
        // QTest types only ASCII, and a typed TAB moves the focus instead: set those texts.
        const bool typeable = std::all_of(c.typed.begin(), c.typed.end(),
                                          [](QChar ch) { return ch.unicode() >= 0x20 && ch.unicode() < 0x7F; });
        if (!typeable) {
            w->txtName->SetText(c.typed);
        } else if (!c.typed.isEmpty()) {
            typeInto(w->txtName, c.typed);
        }
        // The same date each time, so the cases differ only in the name.
        w->dteDOB->SetDay(5);
        w->dteDOB->SetMonth(3);
        w->dteDOB->SetYear(2000);
        // Closing writes the data file.
        closeWindow();
        EXPECT_EQ(readFile(home.dataFolder() + QStringLiteral("/Tidemark.dta")), c.written);
        // Owner read and write only, whatever the mode before.
        EXPECT_EQ(modeOf(home.dataFolder() + QStringLiteral("/Tidemark.dta")), 0600);
    }
    EXPECT_TRUE(responder.shown.isEmpty());
    // No temporary file is left beside the data file.
    EXPECT_EQ(QDir(home.dataFolder()).entryList(QDir::Files),
              (QStringList{QStringLiteral("Tidemark.dta"), QStringLiteral("Tidemark.sqlite")}));
}

TEST_F(MainWindowTest, ClosingWithUnsavedChangesAsksAndContinueSavesNothingButWritesTheDataFile) {
    // Segment 3 edits the stored reading; segment 1 starts a new one. The store is kept across the
    // loop, so the second pass still holds the 110 from the first.
    for (const int segment : {3, 1}) { // Edit the shown reading, then a new one
        SCOPED_TRACE(segment == 3 ? "edit" : "new");
        responder.clear();
        // Only the edit pass seeds a reading; the new pass has none of its own.
        openWindow(segment == 3 ? QStringList{QStringLiteral("'2025-03-01 08:15:00', 110, 'Before', '', 'None', 'No', "
                                                             "'No', 'No'")}
                                : QStringList{});
        pressSegment(segment);
        ASSERT_TRUE(editing());
        typeInto(w->numReading, QStringLiteral("150"));
        typeInto(w->txtName, QStringLiteral("Ann"));
        // The window may be deleted by its close, so it is watched through a QPointer.
        QPointer<class Window1> window(w);
        closeWindow(); // the question's default answer here is Continue
        // Either deleted or marked closed: the close went ahead after the question.
        EXPECT_TRUE(!window || window->isClosed());
        ASSERT_EQ(responder.shown.size(), 1);
        EXPECT_EQ(responder.shown[0].dialog.title, QStringLiteral("Unsaved Changes"));
        // Continue saved nothing: 110 still stands, in both passes.
        EXPECT_EQ(storeRows(QStringLiteral("Reading")), (QList<QStringList>{{QStringLiteral("110")}}));
        // The data file is written even though the reading was dropped.
        EXPECT_TRUE(readFile(home.dataFolder() + QStringLiteral("/Tidemark.dta")).startsWith("Ann\t"));
    }
}

TEST_F(MainWindowTest, ClosingWithATypedReadingAsksAndCancelKeepsItForDone) {
    const QString dataFile = home.dataFolder() + QStringLiteral("/Tidemark.dta");
    const struct {
        const char* what;
        std::function<void(class Window1*)> close;
    } ways[] = {
        {"close box", [](class Window1* window) { window->widget()->close(); }},
        {"program", [](class Window1* window) { window->Close(); }},
    };
    QList<QStringList> expected;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        responder.clear();
        // Removed each time, so the check after Cancel shows that nothing wrote it.
        QFile::remove(dataFile);
        openWindow();
        pressSegment(1); // New
        typeInto(w->numReading, QStringLiteral("205"));
        typeInto(w->txtMedication, QStringLiteral("Metformin 500 mg"));
        typeInto(w->txtName, QStringLiteral("Ann"));

        // The queued Cancel answers the unsaved-changes question.
        responder.dialogAnswers.push_back(platform::MessageDialogButton::Cancel);
        way.close(w);
        ASSERT_EQ(responder.shown.size(), 1);
        const auto& asked = responder.shown[0];
        EXPECT_EQ(asked.kind, ScriptedDialogResponder::Shown::MessageDialog);
        EXPECT_EQ(asked.dialog.icon, platform::MessageDialogIcon::Caution);
        EXPECT_EQ(asked.dialog.title, QStringLiteral("Unsaved Changes"));
        EXPECT_EQ(asked.dialog.message, QStringLiteral("You have unsaved changes."));
        EXPECT_EQ(asked.dialog.explanation, QStringLiteral("If you continue, your changes will not be saved."));
        EXPECT_EQ(asked.dialog.actionCaption, QStringLiteral("Continue"));
        EXPECT_TRUE(asked.dialog.cancelVisible);
        EXPECT_EQ(asked.dialog.cancelCaption, QStringLiteral("Cancel"));
        EXPECT_TRUE(asked.dialog.cancelIsDefault);

        // Cancel: the window stays, still entering the reading as typed; nothing is written yet.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(w->isClosed());
        EXPECT_TRUE(w->Visible());
        EXPECT_TRUE(editing());
        EXPECT_EQ(w->numReading->Text(), QStringLiteral("205"));
        EXPECT_EQ(w->txtMedication->Text(), QStringLiteral("Metformin 500 mg"));
        // Cancel writes no data file: the close did not happen.
        EXPECT_FALSE(QFileInfo::exists(dataFile));

        pressSegment(3); // Done
        EXPECT_FALSE(editing());
        // The store is kept across the loop, so after the second way both saved readings are
        // expected.
        expected << QStringList{QStringLiteral("205"), QStringLiteral("Metformin 500 mg")};
        EXPECT_EQ(storeRows(QStringLiteral("Reading, Medication")), expected);

        // Saved, nothing is left to lose: the close goes ahead without a question.
        closeWindow();
        // The count is still the one question from before Done.
        EXPECT_EQ(responder.shown.size(), 1);
        EXPECT_TRUE(readFile(dataFile).startsWith("Ann\t"));
    }
}

TEST_F(MainWindowTest, ClosingWithNothingUnsavedAsksNothing) {
    const struct {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"browsing", [] {}},
        {"edit untouched", [this] { pressSegment(3); }},
        {"edit typed back",
         [this] {
             pressSegment(3);
             typeInto(w->numReading, QStringLiteral("150"));
             typeInto(w->numReading, QStringLiteral("110"));
         }},
        {"new untouched", [this] { pressSegment(1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the browsing case seeds 110. The later cases find it still in the store, which is
        // kept across the loop, and edit or add on top of it.
        openWindow(c.what == std::string("browsing")
                       ? QStringList{QStringLiteral("'2025-03-01 08:15:00', 110, 'Before', '', 'None', 'No', 'No', "
                                                    "'No'")}
                       : QStringList{});
        c.act();
        // A typed name changes the data file but is not an unsaved reading, so it brings no
        // question.
        typeInto(w->txtName, QStringLiteral("Ann"));
        QPointer<class Window1> window(w);
        closeWindow();
        EXPECT_TRUE(!window || window->isClosed());
        EXPECT_TRUE(responder.shown.isEmpty()) << responder.shown.size();
        // Editing back to 110, or leaving a new reading untouched, stored nothing.
        EXPECT_EQ(storeRows(QStringLiteral("Reading")), (QList<QStringList>{{QStringLiteral("110")}}));
        EXPECT_TRUE(readFile(home.dataFolder() + QStringLiteral("/Tidemark.dta")).startsWith("Ann\t"));
    }
}

TEST_F(MainWindowTest, DataFileThatCannotBeWrittenIsReportedOnce) {
    // A folder at the data file's path makes writing the file fail.
    ASSERT_TRUE(QDir().mkpath(home.dataFolder() + QStringLiteral("/Tidemark.dta")));
    openWindow();
    typeInto(w->txtName, QStringLiteral("Ann"));
    closeWindow();
    const QStringList texts = responder.messageBoxTexts();
    // One error message, shown once, for the failed write.
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Error writing file: "))) << texts[0].toStdString();
}

// ---- painting

TEST_F(MainWindowTest, ListRowsAreStripedAndHeadingsGreyAndBold) {
    openWindow();
    platform::Picture cell(40, 10);
    for (int row : {0, 1, 2}) {
        // Cleared before each row, so a row that paints nothing is seen as transparent and not as
        // the previous row's colour.
        cell.Graphics().ClearRectangle(0, 0, 40, 10);
        EXPECT_FALSE(w->SearchResults_PaintCellBackground(w->SearchResults, cell.Graphics(), row, 1));
        // Even rows are light cyan, odd rows are left clear.
        const QColor expected = row % 2 == 0 ? QColor(219, 255, 255) : QColor(0, 0, 0, 0);
        EXPECT_EQ(cell.Pixel(20, 5), expected) << row;
    }
    platform::Picture header(40, 10);
    platform::Graphics& g = header.Graphics();
    EXPECT_FALSE(w->SearchResults_PaintHeaderContent(w->SearchResults, g, 0));
    // The header handler leaves the graphics set to bold for the text drawn after it.
    EXPECT_TRUE(g.Bold);
    EXPECT_EQ(header.Pixel(1, 1), QColor(210, 210, 210));
}

// The window fixes its light background colours, so under a dark desktop theme, whose text is
// light, its texts must still read: at least 4.5:1 against what they are drawn on.
TEST_F(MainWindowTest, EveryTextReadsUnderADarkDesktopTheme) {
    // Kept for the whole test, so the window opens and is painted under the dark palette.
    testsupport::DesktopPalette dark(testsupport::darkDesktopPalette());
    openWindow({QStringLiteral("'2025-03-01 08:15:00', 97, 'Before', '', 'None', 'No', 'No', 'No'"),
                QStringLiteral("'2025-03-02 08:15:00', 104, 'After', '', 'None', 'No', 'No', 'No'"),
                QStringLiteral("'2025-03-03 08:15:00', 131, 'Before', '', 'None', 'No', 'No', 'No'"),
                QStringLiteral("'2025-03-04 08:15:00', 88, 'After', '', 'None', 'No', 'No', 'No'"),
                QStringLiteral("'2025-03-05 08:15:00', 120, 'Before', '', 'None', 'No', 'No', 'No'")});
    // One picture shows every text: the window at its full size, which the offscreen screen
    // (800 wide) would otherwise cut to a scrolled view.
    w->SetSize(867, 750);
    // A name in the name field, so its text can be measured.
    typeInto(w->txtName, QStringLiteral("Ann Example"));
    struct Case {
        std::string text;
        const QWidget* widget;
        QRect area; // empty: the whole widget
    };
    std::vector<Case> cases;
    // Insets a rectangle on every side: QRect(0, 0, 100, 20) inset by 2 becomes (2, 2) with a size
    // of 96 x 16. This keeps frames and borders out of the measured area.
    const auto shrunk = [](const QRect& r, int by) { return r.adjusted(by, by, -by, -by); };
    // The selected row shows the style's selection colours, the same under any theme.
    for (int row = 0; row < w->SearchResults->RowCount(); ++row)
        for (int column : {0, 1})
            if (row != w->SearchResults->SelectedRowIndex())
                cases.push_back({"list row " + std::to_string(row) + " column " + std::to_string(column),
                                 w->SearchResults->viewport(), shrunk(w->SearchResults->cellRect(row, column), 2)});
    // Both column headings are measured within their own rectangles.
    for (int column : {0, 1})
        cases.push_back({"list heading " + std::to_string(column), w->SearchResults->headerWidget(),
                         shrunk(w->SearchResults->headerRect(column), 2)});
    auto* group = qobject_cast<QGroupBox*>(control<platform::DesktopGroupBox>("gbxReportTime")->widget());
    ASSERT_NE(group, nullptr);
    // The style says where it draws the group box's caption, so only that area is measured.
    QStyleOptionGroupBox groupOption;
    groupOption.initFrom(group);
    groupOption.text = group->title();
    groupOption.subControls = QStyle::SC_GroupBoxLabel;
    cases.push_back(
        {"group box caption", group,
         group->style()->subControlRect(QStyle::CC_GroupBox, &groupOption, QStyle::SC_GroupBoxLabel, group)});
    const auto radios = control<platform::DesktopRadioGroup>("rgDays")->widget()->findChildren<QRadioButton*>();
    // The period group holds four radio buttons, each measured over its text area.
    ASSERT_EQ(radios.size(), 4);
    for (QRadioButton* radio : radios) {
        QStyleOptionButton option;
        option.initFrom(radio);
        cases.push_back({"period " + radio->text().toStdString(), radio,
                         radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio)});
    }
    for (auto* label : {w->lblDateTime, w->lblReading, w->lblMeal, w->lblRoutineChange, w->lblName, w->lblName1})
        cases.push_back({label->Name().toStdString(), label->widget(), {}});
    // The buttons are inset by 4 pixels, keeping their frames out of the measurement.
    for (auto* button : {w->btnAbout, w->btnBackupData, w->btnRestoreDataInstructions, w->btnLicensse,
                         control<platform::DesktopButton>("btnRefresh")})
        cases.push_back({button->Name().toStdString(), button->widget(), shrunk(button->widget()->rect(), 4)});
    // The name field takes typing in both states, so it is checked in both.
    cases.push_back({"name field", editorOf(w->txtName), shrunk(editorOf(w->txtName)->rect(), 3)});

    // Copies the cases and adds the editing segments enabled at that moment, since which segments
    // can be used differs between browsing and editing.
    const auto check = [&](const char* state) {
        std::vector<Case> shown = cases;
        // A command that cannot be used shows the style's disabled text, which no theme asks to read.
        for (int segment = 0; segment < 4; ++segment)
            if (w->EditingButton1->SegmentAt(segment)->Enabled())
                shown.push_back({"editing segment " + std::to_string(segment), w->EditingButton1->widget(),
                                 shrunk(w->EditingButton1->segmentRect(segment), 3)});
        // One picture of the whole window per state; each case is measured within it.
        const testsupport::WindowShot shot(w->widget());
        for (const Case& c : shown) {
            SCOPED_TRACE(std::string(state) + ": " + c.text);
            // 4.5:1 is the least contrast allowed for every measured text.
            EXPECT_GE(shot.textContrast(c.widget, c.area), 4.5);
        }
    };
    check("browsing");

    pressSegment(1); // New
    ASSERT_TRUE(editing());
    typeInto(w->numReading, QStringLiteral("97"));
    typeInto(w->txtMedication, QStringLiteral("Insulin"));
    // The reading and medication fields take input only while editing, so they join the cases for
    // the second check.
    for (platform::DesktopUIControl* field : {static_cast<platform::DesktopUIControl*>(w->numReading),
                                              static_cast<platform::DesktopUIControl*>(w->txtMedication)})
        cases.push_back({field->Name().toStdString(), editorOf(field), shrunk(editorOf(field)->rect(), 3)});
    QWidget* meal = control<BindKit::PopupMenu>("popMeal")->widget();
    cases.push_back({"meal menu", meal, shrunk(meal->rect(), 3)});
    check("editing");
}

// While browsing, the selected reading stands in controls that take no input: its values read
// on what they stand on, on a light and on a dark desktop, and the controls still look disabled.
TEST_F(MainWindowTest, ASelectedReadingsValuesReadWhileBrowsing) {
    // Light desktop first, then dark, each with a window of its own.
    for (bool darkDesktop : {false, true}) {
        SCOPED_TRACE(darkDesktop ? "dark desktop" : "light desktop");
        // Made only in the dark pass. Declared before the window opens, it is destroyed at the end
        // of the pass, after the window closes.
        std::optional<testsupport::DesktopPalette> desktop;
        if (darkDesktop)
            desktop.emplace(testsupport::darkDesktopPalette());
        // One reading, on 12 March 2025, so its day and a day without readings are both in the
        // shown month.
        openWindow({QStringLiteral("'2025-03-12 08:15:00', 97, 'Before', 'Insulin 4u', 'Moderate', 'No', 'No', 'No'")});
        // At full size every control fits in one picture.
        w->SetSize(867, 750); // every control in one picture
        ASSERT_EQ(w->SearchResults->SelectedRowIndex(), 0);
        ASSERT_FALSE(editing());
        QCoreApplication::processEvents();
        struct Case {
            std::string value;
            const QWidget* widget;
            QRect area; // empty: the whole widget
        };
        const auto shrunk = [](const QRect& r, int by) { return r.adjusted(by, by, -by, -by); };
        QWidget* picker = w->dtpDate->widget();
        std::vector<Case> cases = {
            {"reading", editorOf(w->numReading), shrunk(editorOf(w->numReading)->rect(), 3)},
            {"medication", editorOf(w->txtMedication), shrunk(editorOf(w->txtMedication)->rect(), 3)},
            {"the reading's day", picker, shrunk(w->dtpDate->dayRect(QDate(2025, 3, 12)), 2)},
            {"another day", picker, shrunk(w->dtpDate->dayRect(QDate(2025, 3, 20)), 1)},
            {"time", w->dtpDate->timeWidget(), shrunk(w->dtpDate->timeWidget()->rect(), 3)},
        };
        for (const char* name : {"popMeal", "popActivity", "popIllness"}) {
            QWidget* menu = control<BindKit::PopupMenu>(name)->widget();
            cases.push_back({name, menu, shrunk(menu->rect(), 3)});
        }
        const testsupport::WindowShot shot(w->widget());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.value);
            // Every measured control takes no input while browsing.
            EXPECT_FALSE(c.widget->isEnabled());
            EXPECT_GE(shot.textContrast(c.widget, c.area), 4.5);
        }
        // Disabled still looks disabled: greyer text on a greyer field than the name's, which
        // takes typing.
        const QPalette reading = editorOf(w->numReading)->palette();
        const QPalette name = editorOf(w->txtName)->palette();
        // The disabled text colour differs from the enabled name field's.
        EXPECT_NE(reading.color(QPalette::Disabled, QPalette::Text), name.color(QPalette::Active, QPalette::Text));
        EXPECT_NE(reading.color(QPalette::Disabled, QPalette::Base), name.color(QPalette::Active, QPalette::Base));
        // Closed inside the loop, so the next pass opens a fresh window under its own palette.
        closeWindow();
    }
}

TEST_F(MainWindowTest, OverlayPaintsRedTextCentredOnWhite) {
    openWindow();
    // The picture has the overlay's size, 276 x 61.
    platform::Picture overlay(276, 61);
    w->CanvasWorking_Paint(w->CanvasWorking, overlay.Graphics());
    // The corner is white: the background fills the whole overlay.
    EXPECT_EQ(overlay.Pixel(1, 1), QColor(255, 255, 255));
    int red = 0, left = 276, right = 0;
    for (int x = 0; x < 276; ++x) {
        for (int y = 0; y < 61; ++y) {
            const QColor c = overlay.Pixel(x, y);
            // Strongly red pixels count as text: red above 200, green and blue below 80.
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80) {
                ++red;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    EXPECT_GT(red, 100);
    // The left margin is left and the right margin is 275 - right. Text from x = 40 to x = 233
    // gives margins of 40 and 42, a difference of 2, within 4.
    EXPECT_LE(std::abs(left - (275 - right)), 4); // centred across the width
}

// ---- sorting helpers

TEST_F(MainWindowTest, SortRowsOrdersByThreeKeysAndRejectsAnUnknownKey) {
    openWindow();
    auto* list = w->SearchResults;
    // The list's own rows are cleared, so the three rows below are all it holds.
    list->RemoveAllRows();
    list->AddRow(QStringList{QStringLiteral("b"), QStringLiteral("2")});
    list->AddRow(QStringList{QStringLiteral("a"), QStringLiteral("9")});
    list->AddRow(QStringList{QStringLiteral("b"), QStringLiteral("1")});
    // With these arguments the rows are ordered by column 0, with ties broken by column 1. The two
    // "b" rows end as 1 then 2, and "a" comes first though its 9 is the largest.
    w->SortRows(list, 0, 1, 1);
    EXPECT_EQ(listColumn(0), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b")}));
    EXPECT_EQ(listColumn(1), (QStringList{QStringLiteral("9"), QStringLiteral("1"), QStringLiteral("2")}));
    // A row added without a tag still has none after the sort.
    EXPECT_FALSE(list->RowTagAt(0).isValid());
    // These arguments, 0, 0, 2, are refused with OutOfBoundsException.
    EXPECT_THROW(w->SortRows(list, 0, 0, 2), platform::OutOfBoundsException);

    list->RemoveAllRows();
    // An empty list sorts without error and stays empty.
    w->SortRows(list, 0, 1, 1);
    EXPECT_EQ(list->RowCount(), 0);
}

} // namespace

// A search replaces every row of the result list. While the form only shows a row, it keeps
// showing it until the new rows are in, then loads the list's selection once; in an edit or an
// entry every change of the selection is handled as it comes.
#include "ConnectionTestForm.h"

#include "binding/commands/SearchField.h"
#include "platform/database/RowSet.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <vector>

using namespace conntest;
using platform::MessageDialogButton;

namespace {

// The form with a search field over the list's columns, and a record of what the medication
// field showed whenever its text or enabled state changed.
struct SearchForm {
    explicit SearchForm(const TestStore& store) : form(store) {
        field = new BindKit::SearchField(form.window, QStringLiteral("srchReadings"));
        field->SetBounds(250, 320, 200, 22);
        form.connection->LoadingRow = [this](platform::RowSet* row) {
            loaded.push_back(row->Column(QStringLiteral("ID")).IntegerValue());
            return refused < 0 || row->Column(QStringLiteral("ID")).IntegerValue() != refused;
        };
        form.open();
        auto* medication = qobject_cast<QLineEdit*>(form.txtMedication->widget());
        QObject::connect(medication, &QLineEdit::textChanged, [this, medication] { note(medication); });
        watcher.medication = medication;
        watcher.owner = this;
        medication->installEventFilter(&watcher);
    }
    void search(const QString& text) {
        shown.clear();
        loaded.clear();
        field->SetText(text);
    }
    void note(QLineEdit* medication) {
        shown << (medication->isEnabled() ? QString() : QStringLiteral("disabled:")) + medication->text();
    }
    struct Watcher : QObject {
        QLineEdit* medication = nullptr;
        SearchForm* owner = nullptr;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::EnabledChange)
                owner->note(medication);
            return false;
        }
    } watcher;

    TestForm form;
    BindKit::SearchField* field = nullptr;
    QStringList shown;          // the medication field's states during the last search
    std::vector<qint64> loaded; // the keys the connection loaded during the last search (not a QList:
                                // comparing two empty ones passes memcmp a null pointer)
    qint64 refused = -1;        // a key the window refuses to load
};

} // namespace

TEST(SearchWhileBrowsing, TheShownRowStaysUntilTheNewSelectionIsLoadedOnce) {
    TestStore store(3);
    SearchForm f(store);
    ASSERT_EQ(f.form.txtMedication->Text(), QStringLiteral("Med 1"));

    struct Case {
        QString text;
        int rows;
        QString medication; // shown afterwards
        std::vector<qint64> loaded;
        QStringList shown; // every state the field passed through
    };
    const QList<Case> cases = {
        // Every row again, row 1 first: the form never changes.
        {"Med", 3, "Med 1", {1}, {}},
        // Another first row: the field goes straight from one row to the other.
        {"Med 3", 1, "Med 3", {3}, {"Med 3"}},
        // Nothing found: no row.
        {"zzz", 0, "", {}, {"disabled:Med 3", "disabled:"}},
        // From no row to row 1.
        {"", 3, "Med 1", {1}, {"", "Med 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        f.search(c.text);
        EXPECT_EQ(f.form.list->RowCount(), c.rows);
        EXPECT_EQ(f.form.txtMedication->Text(), c.medication);
        EXPECT_EQ(f.loaded, c.loaded);
        EXPECT_EQ(f.shown, c.shown);
        EXPECT_EQ(f.form.connection->CurrentRow() != nullptr, c.rows > 0);
        EXPECT_EQ(f.form.segmentEnabled("Edit"), c.rows > 0);
        EXPECT_EQ(f.form.segmentEnabled("Delete"), c.rows > 0);
    }
    EXPECT_TRUE(f.form.responder.shown.isEmpty());
}

TEST(SearchWhileBrowsing, AFailedOrRefusedLoadShowsNoRow) {
    TestStore store(3);
    SearchForm f(store);

    // The window refuses the new first row: the row shown before is not kept.
    f.refused = 2;
    f.search("Med 2");
    EXPECT_EQ(f.loaded, std::vector<qint64>{2});
    EXPECT_EQ(f.form.connection->CurrentRow(), nullptr);
    EXPECT_EQ(f.form.txtMedication->Text(), QString());
    EXPECT_FALSE(f.form.txtMedication->Enabled());
    EXPECT_FALSE(f.form.segmentEnabled("Edit"));
    f.refused = -1;
    f.search("");
    ASSERT_EQ(f.form.txtMedication->Text(), QStringLiteral("Med 1"));

    // A search the database refuses: the list is empty and the form shows no row by the time
    // the error is shown.
    f.field->Columns = QStringLiteral("Nope");
    QStringList atTheMessage;
    f.form.responder.onMessageBox = [&](const QString& text) {
        atTheMessage << text << f.form.txtMedication->Text() << QString::number(f.form.list->RowCount());
    };
    f.search("1");
    ASSERT_EQ(atTheMessage.size(), 3);
    EXPECT_TRUE(atTheMessage[0].startsWith(QStringLiteral("Database Error: ")));
    EXPECT_EQ(atTheMessage[1], QString());
    EXPECT_EQ(atTheMessage[2], QStringLiteral("0"));
    EXPECT_EQ(f.form.connection->CurrentRow(), nullptr);

    // The next search is handled as usual.
    f.form.responder.onMessageBox = nullptr;
    f.field->Columns.clear();
    f.search("Med 3");
    EXPECT_EQ(f.form.txtMedication->Text(), QStringLiteral("Med 3"));
}

TEST(SearchWhileBrowsing, AnEditWithChangesAsksBeforeASearchMovesToAnotherRow) {
    TestStore store(3);
    SearchForm f(store);
    f.form.press("Edit");
    f.form.typeInto(f.form.txtMedication, "Changed");

    // The edited row comes first again: nothing to ask, the typed text stays.
    f.search("Med");
    EXPECT_TRUE(f.form.responder.shown.isEmpty());
    EXPECT_TRUE(f.form.connection->EditingRow());
    EXPECT_EQ(f.form.txtMedication->Text(), QStringLiteral("Changed"));

    // Another row comes first: the question, and Cancel keeps the edit.
    f.form.responder.dialogAnswers.push_back(MessageDialogButton::Cancel);
    f.search("Med 2");
    ASSERT_EQ(f.form.responder.shown.size(), 1);
    EXPECT_EQ(f.form.responder.shown[0].kind, platform::ScriptedDialogResponder::Shown::MessageDialog);
    EXPECT_TRUE(f.form.connection->EditingRow());
    EXPECT_EQ(f.form.txtMedication->Text(), QStringLiteral("Changed"));
    EXPECT_EQ(store.contents(), QStringList({"101/Med 1", "102/Med 2", "103/Med 3"}));
}

TEST(SearchWhileBrowsing, AKeyTypedIntoTheSearchWhileEditingLeavesTheFieldAndTheListAgreeing) {
    // Row 2 is being edited; a key typed into the search makes it find row 3 alone. Cancel
    // keeps the edit, so the search did not happen: the field and the list are as they were.
    // Continue gives the edit up for the search.
    const struct {
        MessageDialogButton answer;
        QString field;
        QStringList listed; // the medications the list shows
        int selected;
        bool editing;
        QString medication; // the form shows
    } cases[] = {
        {MessageDialogButton::Cancel, "Med ", {"Med 1", "Med 2", "Med 3"}, 1, true, "Changed"},
        {MessageDialogButton::Action, "Med 3", {"Med 3"}, 0, false, "Med 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        TestStore store(3);
        SearchForm f(store);
        f.search("Med ");
        f.form.clickRow(1);
        f.form.press("Edit");
        f.form.typeInto(f.form.txtMedication, "Changed");

        f.form.responder.dialogAnswers.push_back(c.answer);
        QTest::keyClick(f.field->widget(), Qt::Key_3);

        ASSERT_EQ(f.form.responder.shown.size(), 1);
        EXPECT_EQ(f.form.responder.shown[0].dialog.title, QStringLiteral("Unsaved Changes"));
        EXPECT_EQ(f.field->Text().toStdString(), c.field.toStdString());
        QStringList listed;
        for (int row = 0; row < f.form.list->RowCount(); ++row)
            listed << f.form.list->CellTextAt(row, 1);
        EXPECT_EQ(listed.join(u'|').toStdString(), c.listed.join(u'|').toStdString());
        EXPECT_EQ(f.form.list->SelectedRowIndex(), c.selected);
        EXPECT_EQ(f.form.connection->EditingRow(), c.editing);
        EXPECT_EQ(f.form.txtMedication->Text(), c.medication);
        EXPECT_EQ(store.contents(), QStringList({"101/Med 1", "102/Med 2", "103/Med 3"}));

        // The field goes on searching from what it shows.
        f.form.responder.dialogAnswers.push_back(MessageDialogButton::Action);
        QTest::keyClick(f.field->widget(), Qt::Key_Backspace);
        EXPECT_EQ(f.field->Text().toStdString(), c.field.chopped(1).toStdString());
        EXPECT_EQ(f.form.list->RowCount(), 3);
    }
}

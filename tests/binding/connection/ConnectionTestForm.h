#pragma once

#include "binding/commands/EditingButton.h"
#include "binding/commands/QueryRowsListBox.h"
#include "binding/connection/TableConnection.h"
#include "binding/controls/DateTimePicker.h"
#include "binding/controls/NumberField.h"
#include "binding/controls/PopupMenu.h"
#include "binding/controls/TextField.h"
#include "platform/database/SQLiteDatabase.h"
#include "platform/ui/DesktopWindow.h"
#include "platform/ui/ScriptedDialogResponder.h"

#include <QPointer>
#include <QTemporaryDir>
#include <memory>

namespace conntest {

// A reading store in its own temporary folder: the Readings table with rows readings 101, 102, ...
class TestStore {
public:
    explicit TestStore(int rows = 5);
    QString path() const { return m_path; }
    // A fresh connection of its own to the store.
    std::shared_ptr<platform::SQLiteDatabase> open() const;
    // The store's rows as "Reading/Medication" texts ordered by key, read by a connection of its own.
    QStringList contents() const;
    int rowCount() const;
    // Whether another connection can take the write lock at once.
    bool canTakeWriteLock() const;

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// A window with a table connection on Readings, a date picker, a number field, a meal pop-up,
// a text field, the result list and an editing button showing Delete, New, Undo and Edit.
class TestForm {
public:
    explicit TestForm(const TestStore& store);
    ~TestForm();
    TestForm(const TestForm&) = delete;
    TestForm& operator=(const TestForm&) = delete;

    QPointer<platform::DesktopWindow> window;
    BindKit::TableConnection* connection = nullptr;
    BindKit::DateTimePicker* dtpDate = nullptr;
    BindKit::NumberField* numReading = nullptr;
    BindKit::PopupMenu* popMeal = nullptr;
    BindKit::TextField* txtMedication = nullptr;
    BindKit::QueryRowsListBox* list = nullptr;
    BindKit::EditingButton* editing = nullptr;
    platform::ScriptedDialogResponder responder;

    // Binds the controls and lists every row (the list then loads its first row).
    void open();
    // Clicks the segment of the editing button showing command ("Delete", "New", "Undo", "Edit").
    void press(const QString& command);
    // Clicks list row row.
    void clickRow(int row);
    // Replaces the text of a text field by typing.
    void typeInto(platform::DesktopUIControl* field, const QString& text);
    bool segmentEnabled(const QString& command) const;
    QString segmentCaption(const QString& command) const;

private:
    std::unique_ptr<platform::ScopedResponder> m_scope;
};

} // namespace conntest

#include "binding/connection/TableConnection.h"

#include "binding/commands/BackToolbarButton.h"
#include "binding/commands/DeleteToolbarButton.h"
#include "binding/commands/EditToolbarButton.h"
#include "binding/commands/EditingButton.h"
#include "binding/commands/KitPictures.h"
#include "binding/commands/NavigationButton.h"
#include "binding/commands/NewToolbarButton.h"
#include "binding/commands/QueryRowsListBox.h"
#include "binding/commands/SearchField.h"
#include "binding/commands/Toolbar.h"
#include "binding/commands/UndoToolbarButton.h"
#include "binding/connection/Bindable.h"
#include "binding/connection/BindableWithData.h"
#include "binding/connection/KitFunctions.h"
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
#include "platform/core/Clock.h"
#include "platform/core/DebugLog.h"
#include "platform/core/System.h"
#include "platform/core/Timer.h"
#include "platform/core/Values.h"
#include "platform/database/ColumnType.h"
#include "platform/database/Database.h"
#include "platform/database/DatabaseException.h"
#include "platform/database/MySQLCommunityServer.h"
#include "platform/database/PostgreSQLDatabase.h"
#include "platform/database/SQLiteDatabase.h"
#include "platform/files/FolderItem.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/DesktopApplication.h"
#include "platform/ui/DesktopButton.h"
#include "platform/ui/DesktopListBox.h"
#include "platform/ui/DesktopRadioButton.h"
#include "platform/ui/DesktopTextArea.h"
#include "platform/ui/DesktopTextField.h"
#include "platform/ui/DesktopToolbarButton.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Segment.h"

#include <QMetaProperty>
#include <cmath>
#include <cstdlib>

namespace BindKit {

using platform::DatabaseException;

namespace {

bool isWholeNumberCode(int code) {
    return code == platform::ColumnType::SmallInt || code == platform::ColumnType::Integer ||
           code == platform::ColumnType::Int64;
}

bool isTextCode(int code) {
    return code == platform::ColumnType::Char || code == platform::ColumnType::String;
}

bool isPictureCode(int code) {
    return code >= platform::ColumnType::Binary && code <= platform::ColumnType::MacPICT;
}

bool sameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A stored NULL reads as no value: an empty text, a zero, an unticked box or the first radio
// button shown for it must not count as a change.
bool isEmptyValue(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return true;
    double number = 0;
    if (platform::numericValue(value, &number))
        return number == 0;
    return value.toString().isEmpty();
}

// The caption of the dialog button the user chose.
QString chosenCaption(const platform::MessageDialog& dialog, platform::MessageDialogButton button) {
    switch (button) {
    case platform::MessageDialogButton::Action:
        return dialog.ActionButton.Caption;
    case platform::MessageDialogButton::Cancel:
        return dialog.CancelButton.Caption;
    case platform::MessageDialogButton::Alternate:
        return dialog.AlternateActionButton.Caption;
    }
    return {};
}

} // namespace

// ---------------------------------------------------------------- construction

TableConnection::TableConnection(platform::DesktopWindow* window) : QObject(window), m_window(window) {
    construct();
}

TableConnection::TableConnection(platform::DesktopWindow* window, const QString& connectionName)
    : QObject(window), m_window(window) {
    ConnectionName = connectionName;
    construct();
}

TableConnection::~TableConnection() = default;

void TableConnection::construct() {
    if (m_window)
        m_window->addObject(this);
    m_editIconImage = kitPicture(QStringLiteral("editicon"));
    m_doneIconImage = kitPicture(QStringLiteral("doneicon"));
    if (AutoConnect)
        Connection = ExistingDBConnection();
    platform::Timer::CallLater(
        100, [this]() { FireOpeningEvent(); }, this);
}

void TableConnection::FireOpeningEvent() {
    if (platform::DesktopWindow* window = ParentWindow())
        BindAllControls(window);
    if (m_searchField) {
        m_searchField->UpdateHint();
        if (m_searchField->ShowAllRowsByDefault)
            m_searchField->Search();
    }
    if (Opening)
        Opening();
}

std::shared_ptr<platform::Database> TableConnection::ExistingDBConnection() const {
    platform::DesktopApplication* app = platform::DesktopApplication::instance();
    if (!app)
        return nullptr;
    const QMetaObject* type = app->metaObject();
    for (int i = 0; i < type->propertyCount(); ++i) {
        const QMetaProperty property = type->property(i);
        const QMetaObject* propertyClass = property.metaType().metaObject();
        if (!propertyClass || !propertyClass->inherits(&TableConnection::staticMetaObject))
            continue;
        auto* source = qobject_cast<TableConnection*>(property.read(app).value<QObject*>());
        if (!source)
            continue;
        if (ConnectionName.isEmpty() || sameText(source->ConnectionName, ConnectionName))
            return source->Connection;
    }
    return nullptr;
}

platform::DesktopWindow* TableConnection::ParentWindow() const {
    platform::DesktopApplication* app = platform::DesktopApplication::instance();
    const QList<platform::DesktopWindow*> windows = app ? app->Windows() : platform::DesktopWindow::openWindows();
    for (platform::DesktopWindow* window : windows) {
        if (window && window->Objects().contains(const_cast<TableConnection*>(this)))
            return window;
    }
    return nullptr;
}

// ---------------------------------------------------------------- binding

void TableConnection::BindAllControls(platform::DesktopWindow* window) {
    if (Table.isEmpty())
        throw DatabaseException(
            QStringLiteral("The Table property for an instance of BindKit.Connector cannot be nil."));
    if (dynamic_cast<platform::PostgreSQLDatabase*>(Connection.get()))
        SetPostgreSQLSchema();
    if (!window)
        return;

    QList<TableConnection*> connections;
    for (QObject* object : window->Objects()) {
        if (auto* connection = qobject_cast<TableConnection*>(object))
            connections.append(connection);
    }

    int lowestTabIndex = 100000;
    const QList<platform::DesktopUIControl*> controls = window->Controls(); // binding may add controls
    for (platform::DesktopUIControl* control : controls) {
        if (auto* entry = dynamic_cast<BindableWithData*>(control)) {
            entry->Bind(connections);
            const bool textControl = dynamic_cast<TextField*>(control) || dynamic_cast<TextArea*>(control);
            if (textControl && control->TabIndex() < lowestTabIndex) {
                lowestTabIndex = control->TabIndex();
                m_firstControlInTabOrder = control;
            }
        } else if (auto* command = dynamic_cast<Bindable*>(control)) {
            command->Bind(connections);
        }
    }
}

void TableConnection::BindEntryControl(platform::DesktopUIControl* control, const QString& column) {
    if (!control)
        return;
    BoundControlEntry entry;
    entry.control = control;
    entry.Column = (column.isEmpty() ? control->Name() : column).toLower();
    m_boundControls.append(entry);
}

void TableConnection::BindEditButton(platform::DesktopUIControl* control) {
    m_editButton = CommandReference::control(control);
}
void TableConnection::BindEditButton(platform::DesktopToolbarButton* item) {
    m_editButton = CommandReference::toolbarButton(item);
}
void TableConnection::BindUndoButton(platform::DesktopUIControl* control) {
    m_undoButton = CommandReference::control(control);
}
void TableConnection::BindUndoButton(platform::DesktopToolbarButton* item) {
    m_undoButton = CommandReference::toolbarButton(item);
}
void TableConnection::BindDeleteButton(platform::DesktopUIControl* control) {
    m_deleteButton = CommandReference::control(control);
}
void TableConnection::BindDeleteButton(platform::DesktopToolbarButton* item) {
    m_deleteButton = CommandReference::toolbarButton(item);
}
void TableConnection::BindNewButton(platform::DesktopButton* button) {
    m_newButton = CommandReference::control(button);
}
void TableConnection::BindMoveToFirstRowButton(platform::DesktopUIControl* control) {
    m_moveToFirstRowButton = CommandReference::control(control);
}
void TableConnection::BindMoveToFirstRowButton(platform::DesktopToolbarButton* item) {
    m_moveToFirstRowButton = CommandReference::toolbarButton(item);
}
void TableConnection::BindMoveToPreviousRowButton(platform::DesktopUIControl* control) {
    m_moveToPreviousRowButton = CommandReference::control(control);
}
void TableConnection::BindMoveToPreviousRowButton(platform::DesktopToolbarButton* item) {
    m_moveToPreviousRowButton = CommandReference::toolbarButton(item);
}
void TableConnection::BindMoveToNextRowButton(platform::DesktopUIControl* control) {
    m_moveToNextRowButton = CommandReference::control(control);
}
void TableConnection::BindMoveToNextRowButton(platform::DesktopToolbarButton* item) {
    m_moveToNextRowButton = CommandReference::toolbarButton(item);
}
void TableConnection::BindMoveToLastRowButton(platform::DesktopUIControl* control) {
    m_moveToLastRowButton = CommandReference::control(control);
}
void TableConnection::BindMoveToLastRowButton(platform::DesktopToolbarButton* item) {
    m_moveToLastRowButton = CommandReference::toolbarButton(item);
}

void TableConnection::BindListBoxColumn(platform::DesktopListBox* list, int column, const QString& name) {
    if (list)
        list->SetColumnTagAt(column, name.toLower());
}

void TableConnection::BindListBoxControl(QueryRowsListBox* list) {
    m_boundListBox = list;
}

void TableConnection::BindNavigationButton(platform::DesktopSegmentedButton* button) {
    m_navigationButton = button;
}

void TableConnection::BindSearchField(SearchField* field) {
    m_searchField = field;
}

void TableConnection::BindEditingButton(EditingButton* button) {
    m_editingButton = button;
    if (!button)
        return;
    if (button->DeleteRow)
        m_deleteButton = CommandReference::segment(button, button->ButtonIndex(QStringLiteral("Delete")));
    if (button->NewRow)
        m_newButton = CommandReference::segment(button, button->ButtonIndex(QStringLiteral("New")));
    if (button->UndoRowChanges)
        m_undoButton = CommandReference::segment(button, button->ButtonIndex(QStringLiteral("Undo")));
    if (button->EditRow)
        m_editButton = CommandReference::segment(button, button->ButtonIndex(QStringLiteral("Edit")));
}

void TableConnection::BindToolbar(Toolbar* toolbar) {
    // The same toolbar again: its items were made after its first binding.
    const bool again = toolbar && m_toolbar == toolbar;
    m_toolbar = toolbar;
    if (!toolbar)
        return;
    for (int i = 0; i < toolbar->Count(); ++i) {
        platform::DesktopToolbarItem* item = toolbar->ButtonAt(i);
        if (dynamic_cast<BackToolbarButton*>(item))
            m_backButton = CommandReference::toolbarButton(item);
        else if (dynamic_cast<DeleteToolbarButton*>(item))
            m_deleteButton = CommandReference::toolbarButton(item);
        else if (dynamic_cast<EditToolbarButton*>(item))
            m_editButton = CommandReference::toolbarButton(item);
        else if (dynamic_cast<NewToolbarButton*>(item))
            m_newButton = CommandReference::toolbarButton(item);
        else if (dynamic_cast<UndoToolbarButton*>(item))
            m_undoButton = CommandReference::toolbarButton(item);
    }
    if (again)
        applyCommandStates();
}

// Brings the commands in line with the row state, for commands bound after the state was set.
void TableConnection::applyCommandStates() {
    const bool editing = m_editingRow;
    const bool entering = m_newRow != nullptr;
    const bool loaded = m_currentRow != nullptr;
    SetButtonEnabledState(m_newButton, !editing);
    SetButtonEnabledState(m_editButton, loaded || entering);
    SetButtonEnabledState(m_deleteButton, loaded && !entering);
    SetButtonEnabledState(m_undoButton, editing);
    SetEditButtonCaption(editing ? EditButtonDoneCaption : EditButtonEditCaption);
    SetEditButtonIcon(editing && !entering ? m_doneIconImage : m_editIconImage);
}

bool TableConnection::HasBoundListBox() const {
    return m_boundListBox != nullptr;
}

QueryRowsListBox* TableConnection::BoundQueryRowsListBox() const {
    return m_boundListBox;
}

Toolbar* TableConnection::BoundToolbar() const {
    return m_toolbar;
}

EditingButton* TableConnection::BoundEditingButton() const {
    return m_editingButton;
}

SearchField* TableConnection::BoundSearchField() const {
    return m_searchField;
}

platform::DesktopSegmentedButton* TableConnection::BoundNavigationButton() const {
    return m_navigationButton;
}

void TableConnection::SetFocusToFirstControl() {
    if (m_firstControlInTabOrder)
        m_firstControlInTabOrder->SetFocus();
}

void TableConnection::rebindParentWindow() {
    if (platform::DesktopWindow* window = ParentWindow())
        BindAllControls(window);
}

QList<BoundControlEntry> TableConnection::boundEntries() const {
    QList<BoundControlEntry> entries;
    for (const BoundControlEntry& entry : m_boundControls) {
        if (entry.control)
            entries.append(entry);
    }
    return entries;
}

// ---------------------------------------------------------------- failures and events

platform::Database& TableConnection::database() const {
    if (!Connection)
        throw DatabaseException(QStringLiteral("The table connection for %1 has no database.").arg(Table));
    return *Connection;
}

void TableConnection::reportError(int code, const QString& defaultText) {
    if (Error) {
        const QString text = Error(code);
        if (text.isEmpty())
            return;
        platform::Beep();
        platform::MessageBox(text);
        return;
    }
    platform::Beep();
    platform::MessageBox(defaultText);
}

void TableConnection::raiseControlsStateChanged(bool editable) {
    if (ControlsStateChanged)
        ControlsStateChanged(editable);
}

// ---------------------------------------------------------------- schema

QString TableConnection::PrimaryKeyColumn() {
    if (!m_primaryKeyColumnName.isEmpty())
        return m_primaryKeyColumnName;
    if (Table.isEmpty())
        throw DatabaseException(QStringLiteral("The primary key cannot be found without a Table."));
    try {
        // PostgreSQL lists the named schema only when it is given; elsewhere the bare name
        // finds the table in the connection's own database.
        const bool postgres = dynamic_cast<platform::PostgreSQLDatabase*>(Connection.get()) != nullptr;
        std::shared_ptr<platform::RowSet> columns =
            database().TableColumns(postgres ? Table : TableNameWithoutSchema());
        for (const platform::DatabaseRow& row : *columns) {
            if (row.Column(QStringLiteral("IsPrimary")).BooleanValue()) {
                m_primaryKeyColumnName = row.Column(QStringLiteral("ColumnName")).StringValue();
                return m_primaryKeyColumnName;
            }
        }
        throw DatabaseException(QStringLiteral("The ") + Table + QStringLiteral(" table has no primary key column."));
    } catch (const DatabaseException&) {
        platform::MessageBox(QStringLiteral("Error: The primary key for ") + Table +
                             QStringLiteral(" could not be determined."));
        return {};
    }
}

QString TableConnection::TableNameWithoutSchema() const {
    const qsizetype dot = Table.indexOf(QLatin1Char('.'));
    return dot < 0 ? Table : Table.mid(dot + 1);
}

void TableConnection::CacheTableColumnInfo() {
    try {
        const bool sqlite = dynamic_cast<platform::SQLiteDatabase*>(Connection.get()) != nullptr;
        std::shared_ptr<platform::RowSet> columns = database().TableColumns(Table);
        for (const platform::DatabaseRow& row : *columns) {
            TableColumnEntry entry;
            entry.ColumnName = row.Column(QStringLiteral("ColumnName")).StringValue();
            entry.FieldType = row.Column(QStringLiteral("FieldType")).IntegerValue();
            entry.IsPrimary = row.Column(QStringLiteral("IsPrimary")).BooleanValue();
            entry.NotNull = row.Column(QStringLiteral("NotNull")).BooleanValue();
            entry.Length = row.Column(QStringLiteral("Length")).IntegerValue();
            if (sqlite) {
                entry.cid = row.Column(QStringLiteral("cid")).StringValue();
                entry.hasCid = true;
            }
            m_tableColumns.append(entry);
        }
    } catch (const DatabaseException&) {
        platform::MessageBox(QStringLiteral("Error getting table columns."));
    }
}

qint64 TableConnection::TableColumnType(const QString& column) {
    if (m_tableColumns.isEmpty())
        CacheTableColumnInfo();
    for (const TableColumnEntry& entry : std::as_const(m_tableColumns)) {
        if (sameText(entry.ColumnName, column))
            return entry.FieldType;
    }
    return 0;
}

// ---------------------------------------------------------------- value transfer

void TableConnection::SetControlValue(platform::DesktopUIControl* control, const QString& column,
                                      platform::RowSet* row) {
    try {
        QString rowText;
        if (row)
            rowText = EncodeUTF8(row->Column(column).StringValue());

        if (auto* checkBox = dynamic_cast<CheckBox*>(control)) {
            checkBox->SetValue(row ? row->Column(column).IntegerValue() == 1 : false);
        } else if (auto* comboBox = dynamic_cast<ComboBox*>(control)) {
            comboBox->SetText(row ? rowText : QString());
        } else if (auto* picker = dynamic_cast<DateTimePicker*>(control)) {
            picker->SetSelectedDate(row ? row->Column(column).DateTimeValue() : platform::Clock::Now());
        } else if (auto* viewer = dynamic_cast<ImageViewer*>(control)) {
            platform::Picture picture;
            if (row)
                picture = platform::Picture::FromData(row->Column(column).PictureValue());
            if (!picture.IsNil()) {
                viewer->CurrentImage = picture;
                viewer->SetImage(ScaleImageTo(picture, qint64(viewer->Width() * 0.9), qint64(viewer->Height() * 0.9)));
            } else {
                viewer->SetImage(platform::Picture());
                viewer->CurrentImage = platform::Picture();
            }
        } else if (auto* label = dynamic_cast<Label*>(control)) {
            label->SetText(row ? rowText : QString());
        } else if (auto* numberField = dynamic_cast<NumberField*>(control)) {
            if (row)
                numberField->ShowColumnValue(row->Column(column).Value());
            else
                numberField->ShowColumnValue(QVariant());
        } else if (auto* popup = dynamic_cast<PopupMenu*>(control)) {
            if (!row || rowText.isEmpty())
                popup->SetSelectedRowIndex(-1);
            else
                popup->SelectRowWithText(rowText);
        } else if (auto* group = dynamic_cast<RadioGroup*>(control)) {
            if (!row) {
                group->SetSelectedIndex(-1);
            } else {
                const int code = row->ColumnType(int(IndexOf(*row, column)));
                if (isWholeNumberCode(code))
                    group->SetSelectedIndex(int(row->Column(column).IntegerValue()));
                else if (isTextCode(code))
                    group->SetSelectedIndex(int(IndexOf(*group, rowText)));
            }
        } else if (auto* slider = dynamic_cast<Slider*>(control)) {
            slider->SetValue(row ? int(row->Column(column).IntegerValue()) : slider->MinimumValue());
        } else if (auto* area = dynamic_cast<TextArea*>(control)) {
            area->SetText(row ? rowText : QString());
        } else if (auto* field = dynamic_cast<TextField*>(control)) {
            field->SetText(row ? rowText : QString());
        }
    } catch (const DatabaseException& error) {
        platform::MessageBox(QStringLiteral("Error: The value of the control ") + control->Name() +
                             QStringLiteral(" could not be set. Message: ") + error.Message);
    }
}

TableConnection::ControlValue TableConnection::readControlValue(platform::DesktopUIControl* control,
                                                                const std::function<int()>& columnTypeCode) {
    ControlValue result;
    result.present = true;
    if (auto* viewer = dynamic_cast<ImageViewer*>(control)) {
        result.isPicture = true;
        result.picture = viewer->CurrentImage;
    } else if (auto* label = dynamic_cast<Label*>(control)) {
        result.value = label->Text();
    } else if (auto* numberField = dynamic_cast<NumberField*>(control)) {
        result.value = numberField->ColumnValue();
    } else if (auto* slider = dynamic_cast<Slider*>(control)) {
        result.value = qint64(slider->Value());
    } else if (auto* area = dynamic_cast<TextArea*>(control)) {
        result.value = area->Text();
    } else if (auto* field = dynamic_cast<TextField*>(control)) {
        result.value = field->Text();
    } else if (auto* picker = dynamic_cast<DateTimePicker*>(control)) {
        // A date-only picker stores the date; the others the whole date and time it holds.
        const QDateTime value = picker->SelectedDate();
        if (picker->DisplayMode() == platform::DesktopDateTimePicker::DisplayModes::DateOnly)
            result.value = value.date().toString(QStringLiteral("yyyy-MM-dd"));
        else
            result.value = value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    } else if (auto* checkBox = dynamic_cast<CheckBox*>(control)) {
        result.value = qint64(checkBox->Value() ? 1 : 0);
    } else if (auto* comboBox = dynamic_cast<ComboBox*>(control)) {
        result.value = comboBox->Text();
    } else if (auto* popup = dynamic_cast<PopupMenu*>(control)) {
        result.value = popup->SelectedRowText();
    } else if (auto* group = dynamic_cast<RadioGroup*>(control)) {
        const int code = columnTypeCode();
        if (isWholeNumberCode(code)) {
            result.value = qint64(group->SelectedIndex());
        } else if (isTextCode(code)) {
            // No button chosen stores no value.
            platform::DesktopRadioButton* selected = group->SelectedItem();
            result.value = selected ? QVariant(selected->Caption()) : QVariant();
        } else {
            result.present = false;
        }
    } else {
        result.present = false;
    }
    return result;
}

void TableConnection::SetColumnValue(platform::DatabaseRow* newRow, platform::RowSet* rows, const QString& column,
                                     const ControlValue& value) {
    try {
        platform::DatabaseColumn target = newRow ? newRow->Column(column) : rows->Column(column);
        if (value.isPicture) {
            if (value.picture.IsNil())
                target.SetValue(QVariant());
            else
                target.SetPictureValue(value.picture.ToData(platform::Picture::Formats::JPEG));
        } else {
            target.SetValue(value.value);
        }
    } catch (const DatabaseException&) {
        reportError(ErrorColumnAccess, QStringLiteral("Error: The column could not be set. Column: ") + column);
    }
}

platform::Picture TableConnection::ScaleImageTo(const platform::Picture& picture, qint64 width, qint64 height) {
    if (picture.IsNil() || picture.Width() <= 0 || picture.Height() <= 0)
        return picture.Clone();
    const double ratioWidth = double(width) / picture.Width();
    const double ratioHeight = double(height) / picture.Height();
    const double ratio = ratioHeight > ratioWidth ? ratioWidth : ratioHeight;
    // A box below one pixel still gets a one-pixel picture.
    const int newWidth = std::max(1, int(picture.Width() * ratio));
    const int newHeight = std::max(1, int(picture.Height() * ratio));
    platform::Picture scaled(newWidth, newHeight);
    scaled.Graphics().DrawPicture(picture, 0, 0, newWidth, newHeight, 0, 0, picture.Width(), picture.Height());
    return scaled;
}

bool TableConnection::ArePicturesIdentical(const platform::Picture& first, const platform::Picture& second) {
    if (first.IsNil() || second.IsNil())
        return false;
    if (first.Width() != second.Width() || first.Height() != second.Height())
        return false;
    for (int y = 0; y < first.Height(); ++y) {
        for (int x = 0; x < first.Width(); ++x) {
            const platform::Color a = first.Pixel(x, y);
            const platform::Color b = second.Pixel(x, y);
            if (std::abs(a.red() - b.red()) > 50 || std::abs(a.green() - b.green()) > 50 ||
                std::abs(a.blue() - b.blue()) > 50 || std::abs(a.alpha() - b.alpha()) > 50)
                return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- change detection

void TableConnection::CheckForRowChange() {
    if (!m_allowCheckForRowChange)
        return;
    if (!m_undoButton.isNone() && !m_newRow)
        SetButtonEnabledState(m_undoButton, CurrentRowChanged());
}

bool TableConnection::CurrentRowChanged() {
    if (m_newRow)
        return true;
    if (!m_currentRow)
        return false; // nothing loaded: nothing can differ
    for (const BoundControlEntry& entry : boundEntries()) {
        const ControlValue value = readControlValue(entry.control, [this, &entry]() {
            return m_currentRow ? m_currentRow->ColumnType(int(IndexOf(*m_currentRow, entry.Column))) : 0;
        });
        if (value.present && ColumnValueChanged(entry.Column, value))
            return true;
    }
    raiseControlsStateChanged(false);
    return false;
}

bool TableConnection::ColumnValueChanged(const QString& column, const ControlValue& value) {
    if (m_newRow || !m_currentRow)
        return false;
    try {
        const int code = m_currentRow->ColumnType(int(IndexOf(*m_currentRow, column)));
        const platform::DatabaseColumn stored = m_currentRow->Column(column);
        if (isPictureCode(code) || value.isPicture) {
            if (!value.isPicture || value.picture.IsNil())
                return false;
            return !ArePicturesIdentical(value.picture, platform::Picture::FromData(stored.PictureValue()));
        }
        if (value.value.typeId() == QMetaType::QString)
            return value.value.toString() != stored.StringValue(); // letter case counts here
        const QVariant storedValue = stored.Value();
        if (!storedValue.isValid() || storedValue.isNull())
            return !isEmptyValue(value.value);
        return !platform::valuesEqual(value.value, storedValue);
    } catch (const DatabaseException&) {
        reportError(ErrorColumnAccess,
                    QStringLiteral("Determining if the value of column has changed could not be completed because the "
                                   "column could not be accessed. Column: ") +
                        column);
        return false;
    }
}

// The confirmation shape both questions share: a beep, the caution icon, and Cancel as the
// default button. Returns the caption of the button pressed.
QString TableConnection::askToContinue(const QString& title, const QString& message, const QString& explanation,
                                       const QString& continueCaption) const {
    platform::Beep();
    platform::MessageDialog dialog;
    dialog.IconType = platform::MessageDialogIcon::Caution;
    dialog.Title = title;
    dialog.Message = message;
    dialog.Explanation = explanation;
    dialog.ActionButton.Caption = continueCaption;
    dialog.ActionButton.Default = false;
    dialog.CancelButton.Caption = ConfirmCancel;
    dialog.CancelButton.Visible = true;
    dialog.CancelButton.Default = true;
    return chosenCaption(dialog, dialog.ShowModal());
}

void TableConnection::ConfirmUnsavedChanges(const NoParameters& onContinue, const NoParameters& onCancel) {
    const QString caption = askToContinue(ConfirmTitle, ConfirmMessage, ConfirmExplanation, ConfirmContinue);
    if (sameText(caption, ConfirmContinue)) {
        if (onContinue)
            onContinue();
    } else if (sameText(caption, ConfirmCancel) && onCancel) {
        onCancel();
    }
}

// ---------------------------------------------------------------- row life cycle

platform::RowSet* TableConnection::CurrentRow() const {
    return m_currentRow.get();
}

std::shared_ptr<platform::RowSet> TableConnection::selectRowByKey(const QVariant& key) {
    const bool postgres = dynamic_cast<platform::PostgreSQLDatabase*>(Connection.get()) != nullptr;
    platform::Database& db = database();
    const QString sql = QStringLiteral("SELECT * FROM ") + db.quoteIdentifier(Table) + QStringLiteral(" WHERE ") +
                        db.quoteIdentifier(PrimaryKeyColumn()) +
                        (postgres ? QStringLiteral(" = $1") : QStringLiteral(" = ?"));
    return db.SelectSQL(sql, {key});
}

void TableConnection::TransactionBegin() {
    database().BeginTransaction();
    m_transactionActive = true;
}

void TableConnection::TransactionEnd(bool commit) {
    if (m_transactionActive) {
        if (commit)
            database().CommitTransaction();
        else
            database().RollbackTransaction();
    }
    m_transactionActive = false;
}

// Abandons an edit or a new entry: the edit's transaction is rolled back and the Edit command
// reads Edit again. The controls are left to the caller.
void TableConnection::endEdit() {
    m_editingRow = false;
    m_newRow = nullptr;
    TransactionEnd(false);
    SetEditButtonCaption(EditButtonEditCaption);
    SetEditButtonIcon(m_editIconImage);
}

int TableConnection::RowWithPrimaryKey() const {
    return m_boundListBox ? m_boundListBox->RowWithTag(m_primaryKeyValue) : -1;
}

void TableConnection::LoadRow() {
    m_allowCheckForRowChange = false;
    rebindParentWindow();
    for (const BoundControlEntry& entry : boundEntries()) {
        SetEntryControlState(entry.control, false);
        SetControlValue(entry.control, entry.Column, m_currentRow.get());
    }
    SetEditButtonCaption(EditButtonEditCaption);
    raiseControlsStateChanged(false);
    m_allowCheckForRowChange = true;
}

void TableConnection::NoRowSelected() {
    m_allowCheckForRowChange = false;
    for (const BoundControlEntry& entry : boundEntries()) {
        entry.control->SetEnabled(false);
        SetControlValue(entry.control, QString(), nullptr);
    }
    raiseControlsStateChanged(false);
    m_currentRow = nullptr;
    SetButtonEnabledState(m_editButton, false);
    SetButtonEnabledState(m_undoButton, false);
    SetButtonEnabledState(m_deleteButton, false);
    SetButtonEnabledState(m_newButton, true);
}

void TableConnection::LoadSelectedRow() {
    if (!m_boundListBox)
        return;
    const bool changed = m_editingRow && m_allowCheckForRowChange && CurrentRowChanged();
    if (!changed) {
        LoadSelectedRowContinue();
        return;
    }
    if (m_boundListBox->SelectedRowIndex() == RowWithPrimaryKey())
        return;
    ConfirmUnsavedChanges([this]() { LoadSelectedRowContinue(); }, [this]() { LoadSelectedRowCancel(); });
}

void TableConnection::LoadSelectedRowContinue() {
    QueryRowsListBox* list = m_boundListBox;
    if (!list)
        return;
    try {
        if (list->SelectedRowCount() != 1) {
            // Leaving an edit for no row abandons it, so its transaction does not stay open.
            if (m_editingRow)
                endEdit();
            NoRowSelected();
            return;
        }
        const QVariant key = list->RowTagAt(list->SelectedRowIndex());
        std::shared_ptr<platform::RowSet> row = selectRowByKey(key);
        const bool wasEditing = m_editingRow;
        if (m_editingRow)
            endEdit();
        if (LoadingRow && !LoadingRow(row.get())) {
            // The refused row is not taken: the row shown before stays the loaded row, so a
            // later edit changes the row the controls show. An edit that was left is over.
            if (wasEditing) {
                if (m_currentRow) {
                    m_currentRow = selectRowByKey(m_primaryKeyValue); // without the abandoned values
                    LoadRow();
                    SetButtonEnabledState(m_undoButton, false);
                    SetButtonEnabledState(m_newButton, true);
                } else {
                    NoRowSelected();
                }
            }
            return;
        }
        m_primaryKeyValue = key;
        m_currentRow = row;
        m_newRow = nullptr;
        LoadRow();
        SetButtonEnabledState(m_deleteButton, true);
        SetButtonEnabledState(m_editButton, true);
        SetButtonEnabledState(m_undoButton, false);
        SetButtonEnabledState(m_newButton, true);
    } catch (const DatabaseException& error) {
        platform::MessageBox(error.Message);
    }
}

void TableConnection::LoadSelectedRowCancel() {
    if (m_boundListBox)
        m_boundListBox->SetSelectedRowIndex(RowWithPrimaryKey());
}

void TableConnection::NewRow() {
    if (m_allowCheckForRowChange && CurrentRowChanged())
        ConfirmUnsavedChanges([this]() { NewRowContinue(); }, {});
    else
        NewRowContinue();
}

void TableConnection::NewRowContinue() {
    // An edit of a loaded row in progress is abandoned, so its transaction does not stay open.
    if (m_transactionActive) {
        try {
            TransactionEnd(false);
        } catch (const DatabaseException& error) {
            platform::MessageBox(QStringLiteral("Error: ") + error.Message);
            return;
        }
    }
    m_allowCheckForRowChange = false;
    m_editingRow = true;
    m_newRow = std::make_shared<platform::DatabaseRow>();
    m_currentRow = nullptr;
    for (const BoundControlEntry& entry : boundEntries()) {
        entry.control->SetEnabled(true);
        SetEntryControlState(entry.control, true);
        SetControlValue(entry.control, QString(), nullptr);
    }
    SetFocusToFirstControl();
    SetButtonEnabledState(m_newButton, false);
    SetButtonEnabledState(m_editButton, true);
    SetEditButtonCaption(EditButtonDoneCaption);
    SetButtonEnabledState(m_deleteButton, false);
    SetButtonEnabledState(m_undoButton, true);
    raiseControlsStateChanged(true);
    m_allowCheckForRowChange = true;
}

void TableConnection::UndoRowChanges() {
    try {
        if (!m_currentRow) {
            NoRowSelected();
            if (m_boundListBox)
                m_boundListBox->SetSelectedRowIndex(-1);
        } else {
            const QVariant key = m_currentRow->Column(PrimaryKeyColumn()).Value();
            m_currentRow = selectRowByKey(key);
            LoadRow();
        }
        m_editingRow = false;
        TransactionEnd(false);
        if (m_editingButton && m_editingButton->ButtonIndex(QStringLiteral("Undo")) >= 0)
            SetButtonEnabledState(
                CommandReference::segment(m_editingButton, m_editingButton->ButtonIndex(QStringLiteral("Undo"))),
                false);
        else
            SetButtonEnabledState(m_undoButton, false);
        SetButtonEnabledState(m_newButton, true);
        if (!m_editButton.isNone() || m_editingButton)
            SetEditButtonCaption(EditButtonEditCaption);
        SetEditButtonIcon(m_editIconImage);
        m_newRow = nullptr;
    } catch (const DatabaseException& error) {
        platform::MessageBox(QStringLiteral("Error: The row changes could not be undone. Message: ") + error.Message);
    }
}

void TableConnection::Close() {
    if (m_editingRow)
        UndoRowChanges();
}

// ---------------------------------------------------------------- editing and saving

void TableConnection::EditRow() {
    const bool wasAllowed = m_allowCheckForRowChange;
    m_allowCheckForRowChange = false;
    bool editRefused = false;
    if (m_editingRow) {
        if (SaveRow() == SaveOutcome::Saved) {
            SetEditButtonIcon(m_editIconImage);
            SetButtonEnabledState(m_newButton, true);
        }
    } else {
        if (!m_currentRow) {
            // Nothing is loaded, so there is nothing to edit.
            m_allowCheckForRowChange = wasAllowed;
            return;
        }
        m_editingRow = true;
        SetButtonEnabledState(m_newButton, false);
        try {
            m_currentRow->EditRow();
            TransactionBegin();
            rebindParentWindow();
            for (const BoundControlEntry& entry : boundEntries())
                SetEntryControlState(entry.control, true);
            SetEditButtonCaption(EditButtonDoneCaption);
            SetEditButtonIcon(m_doneIconImage);
            SetFocusToFirstControl();
        } catch (const DatabaseException&) {
            // The edit does not start: the row stays shown read-only and no transaction stays open.
            m_editingRow = false;
            try {
                TransactionEnd(false);
            } catch (const DatabaseException&) {
            }
            for (const BoundControlEntry& entry : boundEntries())
                SetEntryControlState(entry.control, false);
            SetEditButtonCaption(EditButtonEditCaption);
            SetEditButtonIcon(m_editIconImage);
            SetButtonEnabledState(m_newButton, true);
            editRefused = true;
            reportError(ErrorEdit, QStringLiteral("The row cannot be edited due to an error."));
        }
    }
    // Raised after every press; it carries False only when an edit could not start.
    raiseControlsStateChanged(!editRefused);
    m_allowCheckForRowChange = true;
}

// A save that did not happen leaves the form as it was before Done: the values stay in the
// controls, which are editable again, nothing of the save stays in the database, Done can be
// pressed again and Undo discards.
void TableConnection::backToEditing() {
    try {
        TransactionEnd(false);
    } catch (const DatabaseException& error) {
        m_transactionActive = false;
        platform::MessageBox(QStringLiteral("Error: ") + error.Message);
    }
    for (const BoundControlEntry& entry : boundEntries())
        SetEntryControlState(entry.control, true);
    SetEditButtonCaption(EditButtonDoneCaption);
    SetButtonEnabledState(m_undoButton, true);
}

qint64 TableConnection::insertedRowKey() {
    platform::Database& db = database();
    if (dynamic_cast<platform::PostgreSQLDatabase*>(&db)) {
        std::shared_ptr<platform::RowSet> rows = db.SelectSQL(QStringLiteral("SELECT lastval()"));
        return rows->ColumnAt(0).Value().toLongLong();
    }
    if (auto* mysql = dynamic_cast<platform::MySQLCommunityServer*>(&db))
        return mysql->LastInsertedRowID();
    if (auto* sqlite = dynamic_cast<platform::SQLiteDatabase*>(&db))
        return sqlite->LastRowID();
    return 0;
}

TableConnection::SaveOutcome TableConnection::SaveRow() {
    std::shared_ptr<platform::DatabaseRow> newRow = m_newRow;
    std::shared_ptr<platform::RowSet> rows = m_currentRow;
    if (!newRow && !rows) {
        m_editingRow = false; // an edit with no row behind it has nothing to save
        return SaveOutcome::Saved;
    }
    rebindParentWindow();

    const QList<BoundControlEntry> entries = boundEntries();
    for (const BoundControlEntry& entry : entries) {
        auto* bindable = dynamic_cast<BindableWithData*>(entry.control.data());
        if (!bindable || !bindable->IsMandatory() || bindable->HasValue())
            continue;
        platform::Beep();
        if (Error) {
            const QString text = Error(ErrorMandatoryValue);
            if (!text.isEmpty())
                platform::MessageBox(text);
        } else {
            platform::MessageBox(LocalizedMessage(QStringLiteral("To continue <$1> must have a value."),
                                                  {bindable->DisplayNameValue()}));
        }
        return SaveOutcome::NotSaved;
    }

    for (const BoundControlEntry& entry : entries) {
        platform::DesktopUIControl* control = entry.control;
        control->SetEnabled(false);
        const ControlValue value = readControlValue(control, [&]() -> int {
            if (newRow)
                return int(TableColumnType(entry.Column));
            return rows->ColumnType(int(IndexOf(*rows, entry.Column)));
        });
        if (value.present)
            SetColumnValue(newRow.get(), rows.get(), entry.Column, value);
        if (auto* text = dynamic_cast<platform::DesktopTextControl*>(control)) {
            text->SetReadOnly(true);
            text->SetEnabled(true);
        }
    }

    if (SavingRow && !SavingRow(newRow ? nullptr : rows.get())) {
        backToEditing();
        return SaveOutcome::NotSaved;
    }

    bool written = false;
    try {
        std::shared_ptr<platform::RowSet> target;
        if (newRow) {
            TransactionBegin();
            database().AddRow(Table, *newRow);
            TransactionEnd(true);
            written = true;
            m_primaryKeyValue = insertedRowKey();
            m_currentRow = selectRowByKey(m_primaryKeyValue);
            target = m_currentRow;
        } else {
            if (!m_transactionActive)
                TransactionBegin();
            rows->SaveRow();
            TransactionEnd(true);
            written = true;
            target = rows;
        }

        if (QueryRowsListBox* list = m_boundListBox) {
            if (newRow) {
                list->AddRow();
                m_primaryKeyValue = target->Column(PrimaryKeyColumn()).StringValue();
                list->SetRowTagAt(list->LastAddedRowIndex(), m_primaryKeyValue);
            }
            const int row = RowWithPrimaryKey();
            if (row >= 0) {
                list->SetSelectedRowIndex(row);
                for (int i = 0; i < list->ColumnCount(); ++i)
                    list->SetCellTextAt(row, i, list->ColumnValue(list->ColumnTagAt(i).toString(), *target));
            }
        }

        target->Close();
        m_currentRow = selectRowByKey(m_primaryKeyValue);
        SetEditButtonCaption(EditButtonEditCaption);
        SetEditButtonIcon(m_editIconImage);
        SetButtonEnabledState(m_undoButton, false);
    } catch (const DatabaseException& error) {
        platform::MessageBox(QStringLiteral("Error: ") + error.Message);
        if (!written) {
            backToEditing();
            return SaveOutcome::NotSaved;
        }
        // The row is in the database; only showing it again failed.
        SetEditButtonCaption(EditButtonEditCaption);
        SetButtonEnabledState(m_undoButton, false);
    }
    m_editingRow = false;
    m_newRow = nullptr;
    return SaveOutcome::Saved;
}

// ---------------------------------------------------------------- deleting

void TableConnection::ConfirmDeleteRow(platform::DesktopWindow* window) {
    const QString caption =
        askToContinue(DeleteConfirmTitle, DeleteConfirmMessage, DeleteConfirmExplanation, DeleteConfirmContinue);
    if (!sameText(caption, DeleteConfirmContinue))
        return;
    RemoveSelectedRow();
    if (window)
        window->Close();
}

void TableConnection::RemoveSelectedRow() {
    if (m_newRow) {
        // A new entry is only discarded.
        m_newRow = nullptr;
        m_editingRow = false;
        SetEditButtonCaption(EditButtonEditCaption);
        NoRowSelected();
        return;
    }
    if (!m_currentRow)
        return; // no row is loaded, so none is deleted
    rebindParentWindow();
    const bool wasEditing = m_editingRow;
    try {
        // The edit of the row is abandoned first, so the delete is not undone by its rollback.
        if (m_editingRow)
            endEdit();
        const bool postgres = dynamic_cast<platform::PostgreSQLDatabase*>(Connection.get()) != nullptr;
        platform::Database& db = database();
        db.ExecuteSQL(QStringLiteral("DELETE FROM ") + db.quoteIdentifier(Table) + QStringLiteral(" WHERE ") +
                          db.quoteIdentifier(PrimaryKeyColumn()) +
                          (postgres ? QStringLiteral(" = $1") : QStringLiteral(" = ?")),
                      {m_primaryKeyValue});
        if (QueryRowsListBox* list = m_boundListBox) {
            const int row = RowWithPrimaryKey();
            if (row != -1)
                list->RemoveRowAt(row);
            // The list may move its selection to a neighbour of the removed row; the
            // connection shows no row afterwards, so the list shows none selected either.
            if (list->SelectedRowCount() > 0)
                list->SetSelectedRowIndex(-1);
        }
        NoRowSelected();
    } catch (const DatabaseException&) {
        if (wasEditing && !m_editingRow && m_currentRow) {
            // The edit was abandoned: show the stored row again, read-only.
            try {
                m_currentRow = selectRowByKey(m_primaryKeyValue);
            } catch (const DatabaseException&) {
            }
            LoadRow();
            SetButtonEnabledState(m_undoButton, false);
            SetButtonEnabledState(m_newButton, true);
        }
        reportError(ErrorRemove, QStringLiteral("Error: The selected row could not be removed. Table: ") + Table);
    }
}

// ---------------------------------------------------------------- command control states

void TableConnection::SetEditButtonCaption(const QString& caption) {
    if (auto* button = dynamic_cast<platform::DesktopButton*>(m_editButton.asControl())) {
        button->SetCaption(caption);
        return;
    }
    if (auto* item = dynamic_cast<EditToolbarButton*>(m_editButton.asToolbarButton())) {
        item->SetCaption(caption);
        return;
    }
    if (m_editingButton && m_editingButton->ButtonIndex(QStringLiteral("Edit")) >= 0)
        m_editingButton->SetEditButtonCaption(caption);
}

void TableConnection::SetButtonEnabledState(const CommandReference& button, bool enabled) {
    button.setEnabled(enabled);
}

void TableConnection::SetEditButtonIcon(const platform::Picture& icon) {
    if (icon.IsNil())
        return;
    if (auto* item = dynamic_cast<platform::DesktopToolbarButton*>(m_editButton.asToolbarButton()))
        item->SetIcon(icon);
}

void TableConnection::SetEntryControlState(platform::DesktopUIControl* control, bool editable) {
    if (!control)
        return;
    if (auto* text = dynamic_cast<platform::DesktopTextControl*>(control)) {
        text->SetReadOnly(!editable);
        text->SetEnabled(true);
    } else {
        control->SetEnabled(editable);
    }
}

// ---------------------------------------------------------------- navigation

void TableConnection::SetQueryRows(std::shared_ptr<platform::RowSet> rows) {
    m_rows = std::move(rows);
    m_lastRowIndex = m_rows ? m_rows->RowCount() - 1 : -1;
    // A new row set is walked from its first row.
    m_currentRowIndex = 0;
    if (m_rows && m_lastRowIndex >= 0) {
        try {
            m_rows->MoveToFirstRow();
            LoadCurrentRow();
        } catch (const DatabaseException& error) {
            platform::MessageBox(error.Message);
        }
    }
    SetMoveButtonStates();
}

void TableConnection::MoveToFirstRow() {
    move(MoveLocations::First);
}

void TableConnection::MoveToPreviousRow() {
    move(MoveLocations::Previous);
}

void TableConnection::MoveToNextRow() {
    move(MoveLocations::Next);
}

void TableConnection::MoveToLastRow() {
    move(MoveLocations::Last);
}

void TableConnection::move(MoveLocations location) {
    m_moveLocation = location;
    if (m_allowCheckForRowChange && CurrentRowChanged())
        ConfirmUnsavedChanges([this]() { MoveToRow(); }, {});
    else
        MoveToRow();
}

// Puts the cursor of the row set on the row at index.
void TableConnection::positionRowsAt(qint64 index) {
    m_rows->MoveToFirstRow();
    for (qint64 i = 0; i < index; ++i)
        m_rows->MoveToNextRow();
}

void TableConnection::MoveToRow() {
    if (m_rows && m_lastRowIndex >= 0) {
        const qint64 before = m_currentRowIndex;
        try {
            switch (m_moveLocation) {
            case MoveLocations::First:
                m_currentRowIndex = 0;
                m_rows->MoveToFirstRow();
                LoadCurrentRow();
                break;
            case MoveLocations::Previous:
                if (m_currentRowIndex != 0) {
                    m_currentRowIndex -= 1;
                    m_rows->MoveToPreviousRow();
                    LoadCurrentRow();
                }
                break;
            case MoveLocations::Next:
                if (m_currentRowIndex != m_lastRowIndex) {
                    m_currentRowIndex += 1;
                    m_rows->MoveToNextRow();
                    LoadCurrentRow();
                }
                break;
            case MoveLocations::Last:
                m_currentRowIndex = m_lastRowIndex;
                m_rows->MoveToLastRow();
                LoadCurrentRow();
                break;
            case MoveLocations::None:
                break;
            }
        } catch (const DatabaseException& error) {
            // The row shown stays, and so does the position.
            m_currentRowIndex = before;
            try {
                positionRowsAt(before);
            } catch (const DatabaseException&) {
            }
            platform::MessageBox(error.Message);
        }
    }
    SetMoveButtonStates();
}

void TableConnection::LoadCurrentRow() {
    const QVariant key = m_rows->Column(PrimaryKeyColumn()).Value();
    std::shared_ptr<platform::RowSet> row = selectRowByKey(key);
    if (m_editingRow || m_newRow)
        endEdit();
    m_currentRow = row;
    m_primaryKeyValue = m_currentRow->Column(PrimaryKeyColumn()).Value();
    m_newRow = nullptr;
    LoadRow();
    SetButtonEnabledState(m_deleteButton, true);
    SetButtonEnabledState(m_editButton, true);
    SetButtonEnabledState(m_newButton, true);
    SetButtonEnabledState(m_undoButton, false);
}

void TableConnection::SetMoveButtonStates() {
    // Without rows to walk every move is off.
    const bool haveRows = m_rows && m_lastRowIndex >= 0;
    const bool backward = haveRows && m_currentRowIndex != 0;
    const bool forward = haveRows && m_currentRowIndex != m_lastRowIndex;
    SetButtonEnabledState(m_moveToFirstRowButton, backward);
    SetButtonEnabledState(m_moveToNextRowButton, forward);
    SetButtonEnabledState(m_moveToPreviousRowButton, backward);
    SetButtonEnabledState(m_moveToLastRowButton, forward);
    auto* navigation = dynamic_cast<NavigationButton*>(m_navigationButton.data());
    if (!navigation)
        return;
    int position = 0;
    const bool shown[4] = {navigation->FirstRow, navigation->PreviousRow, navigation->NextRow, navigation->LastRow};
    const bool enabled[4] = {backward, backward, forward, forward};
    for (int i = 0; i < 4; ++i) {
        if (!shown[i])
            continue;
        SetButtonEnabledState(CommandReference::segment(navigation, position), enabled[i]);
        ++position;
    }
}

// ---------------------------------------------------------------- database connections

bool TableConnection::Connected(const platform::FolderItem& file) {
    if (Connection || file.isNull())
        return Connection && Connection->IsConnected();
    try {
        auto sqlite = std::make_shared<platform::SQLiteDatabase>();
        sqlite->DatabaseFile = file;
        return connectAndKeep(sqlite);
    } catch (const DatabaseException&) {
        Connection = nullptr;
        reportError(ErrorConnection, QStringLiteral("Error: No connection to the database could be made."));
        return false;
    }
}

bool TableConnection::connectAndKeep(const std::shared_ptr<platform::Database>& database) {
    Connection = database;
    try {
        database->Connect();
        return true;
    } catch (const DatabaseException&) {
        // A database that never connected is not kept: a later call tries again.
        Connection = nullptr;
        return false;
    }
}

bool TableConnection::Connected(DatabaseServer kind, const QString& host, qint64 port, const QString& databaseName,
                                const QString& userName, const QString& password) {
    if (Connection)
        return Connection->IsConnected();
    try {
        std::shared_ptr<platform::Database> server;
        switch (kind) {
        case DatabaseServer::MySQL: {
            auto mysql = std::make_shared<platform::MySQLCommunityServer>();
            server = mysql;
            mysql->Host = host;
            mysql->Port = int(port);
            break;
        }
        case DatabaseServer::PostgreSQL: {
            auto postgres = std::make_shared<platform::PostgreSQLDatabase>();
            server = postgres;
            postgres->Host = host;
            postgres->Port = int(port);
            break;
        }
        }
        if (!server) {
            platform::DebugLog(QStringLiteral("BindKit: unknown database server kind %1").arg(qint64(kind)));
            throw DatabaseException(QStringLiteral("Unknown database server kind %1.").arg(qint64(kind)));
        }
        server->DatabaseName = databaseName;
        server->UserName = userName;
        server->Password = password;
        return connectAndKeep(server);
    } catch (const DatabaseException&) {
        Connection = nullptr;
        reportError(ErrorConnection, QStringLiteral("Error: No connection to the database could be made."));
        return false;
    }
}

void TableConnection::Connect() {
    Connection = ExistingDBConnection();
}

void TableConnection::SetPostgreSQLSchema() {
    const qsizetype dot = Table.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return;
    const QString schema = Table.left(dot);
    Table = Table.mid(dot + 1);
    // The schema is written as an identifier: a plain name as it stands, anything else quoted.
    database().ExecuteSQL(QStringLiteral("SET search_path TO ") + database().quoteIdentifier(schema) +
                          QStringLiteral(";"));
}

} // namespace BindKit

#pragma once

#include "binding/connection/BoundControlEntry.h"
#include "binding/connection/CommandReference.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/DesktopSegmentedButton.h"
#include "platform/ui/DesktopWindow.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace platform {
class Database;
class DatabaseRow;
class DesktopButton;
class DesktopListBox;
class DesktopSegmentedButton;
class DesktopToolbarButton;
class DesktopUIControl;
class FolderItem;
class RowSet;
} // namespace platform

namespace BindKit {

class EditingButton;
class QueryRowsListBox;
class SearchField;
class Toolbar;

// Ties one database table to the controls of one window: the bound entry controls, the result
// list, the search field and the editing, navigation and toolbar commands. It loads, saves,
// creates, deletes and undoes rows with their confirmations and moves through a handed row set.
//
// Row states: No row, Browsing (a loaded row, read-only), Editing (the loaded row inside one
// database transaction from the Edit press to Done or abandonment), New entry (a new row being
// typed; its insert brackets a transaction of its own).
//
// Made on a window, it registers itself in the window's Objects and schedules its opening
// 100 ms later: it binds the window's controls again, sets the search field's hint, runs the
// first search and raises Opening.
class TableConnection : public QObject {
    Q_OBJECT
public:
    // The server kind of a connection made from login data.
    enum class DatabaseServer : qint64 { MySQL = 0, PostgreSQL = 1 };
    // The navigation targets; 0 is no target.
    enum class MoveLocations : qint64 { None = 0, First = 1, Previous = 2, Next = 3, Last = 4 };
    // The continue and cancel steps handed to the unsaved-changes confirmation.
    using NoParameters = std::function<void()>;

    // The error codes of the Error event.
    static constexpr int ErrorColumnAccess = 0;
    static constexpr int ErrorMandatoryValue = 2;
    static constexpr int ErrorConnection = 3;
    static constexpr int ErrorEdit = 4;
    static constexpr int ErrorRemove = 5;

    // window: the window that holds the connection (it is added to the window's Objects and
    // becomes its QObject child); may be nullptr for a free connection.
    explicit TableConnection(platform::DesktopWindow* window = nullptr);
    // The same, taking its database from the application's connection of that name.
    TableConnection(platform::DesktopWindow* window, const QString& connectionName);
    ~TableConnection() override;

    // ---- public properties
    std::shared_ptr<platform::Database> Connection; // the database every statement goes to
    QString Table;                                  // the bound table; "schema.table" on PostgreSQL
    bool CreateNewRow = false;                      // read by the toolbar after its Edit press
    QString ConfirmCancel = QStringLiteral("Cancel");
    QString ConfirmContinue = QStringLiteral("Continue");
    QString ConfirmExplanation = QStringLiteral("If you continue, your changes will not be saved.");
    QString ConfirmMessage = QStringLiteral("You have unsaved changes.");
    QString ConfirmTitle = QStringLiteral("Unsaved Changes");
    QString DeleteConfirmContinue = QStringLiteral("Delete");
    QString DeleteConfirmExplanation = QStringLiteral("This action cannot be undone.");
    QString DeleteConfirmMessage = QStringLiteral("Are you sure you want to delete this record?");
    QString DeleteConfirmTitle = QStringLiteral("Delete Record");
    QString EditButtonDoneCaption = QStringLiteral("Done");
    QString EditButtonEditCaption = QStringLiteral("Edit");
    QString ConnectionName;
    bool AutoConnect = true;

    // ---- events (empty: no handler)
    std::function<void()> Opening;
    std::function<void()> Closing; // declared for windows; the connection never raises it
    // Given the loaded row (nullptr while a new row is entered); false abandons the save.
    std::function<bool(platform::RowSet* row)> SavingRow;
    // Given the row just read; false leaves it unshown.
    std::function<bool(platform::RowSet* row)> LoadingRow;
    std::function<void(bool editable)> ControlsStateChanged;
    // Given the error code; the returned text replaces the default text, empty shows nothing.
    std::function<QString(int code)> Error;

    // ---- public operations
    // Opens the database file as an SQLite database when no database is set. A null item
    // stands for no file. False when there is no file or connecting failed (the unconnected
    // database is dropped again, so a later call tries anew). With a database already set the
    // answer is whether it is connected.
    bool Connected(const platform::FolderItem& file);
    // Connects to a server of the given kind when no database is set; as above otherwise. A
    // kind outside DatabaseServer is reported through Error with code 3.
    bool Connected(DatabaseServer kind, const QString& host, qint64 port, const QString& databaseName,
                   const QString& userName, const QString& password);
    // Takes the database lent by a table connection that the application object holds.
    void Connect();

    // Binding. BindAllControls hands the window's connections to every kit control of window.
    void BindAllControls(platform::DesktopWindow* window);
    void BindEntryControl(platform::DesktopUIControl* control, const QString& column);
    void BindEditButton(platform::DesktopUIControl* control);
    void BindEditButton(platform::DesktopToolbarButton* item);
    void BindUndoButton(platform::DesktopUIControl* control);
    void BindUndoButton(platform::DesktopToolbarButton* item);
    void BindDeleteButton(platform::DesktopUIControl* control);
    void BindDeleteButton(platform::DesktopToolbarButton* item);
    void BindNewButton(platform::DesktopButton* button);
    void BindMoveToFirstRowButton(platform::DesktopUIControl* control);
    void BindMoveToFirstRowButton(platform::DesktopToolbarButton* item);
    void BindMoveToPreviousRowButton(platform::DesktopUIControl* control);
    void BindMoveToPreviousRowButton(platform::DesktopToolbarButton* item);
    void BindMoveToNextRowButton(platform::DesktopUIControl* control);
    void BindMoveToNextRowButton(platform::DesktopToolbarButton* item);
    void BindMoveToLastRowButton(platform::DesktopUIControl* control);
    void BindMoveToLastRowButton(platform::DesktopToolbarButton* item);
    void BindListBoxColumn(platform::DesktopListBox* list, int column, const QString& name);
    void BindListBoxControl(QueryRowsListBox* list);
    void BindNavigationButton(platform::DesktopSegmentedButton* button);
    void BindSearchField(SearchField* field);
    void BindEditingButton(EditingButton* button);
    // Records the toolbar and the kit items it holds now. Safe to call again: a toolbar whose
    // items are made after its first binding calls it again once they exist.
    void BindToolbar(Toolbar* toolbar);
    bool HasBoundListBox() const;
    QueryRowsListBox* BoundQueryRowsListBox() const;

    // Schema.
    QString PrimaryKeyColumn();
    qint64 TableColumnType(const QString& column);

    // Rows.
    void CheckForRowChange(); // every bound entry control calls it when its value changes
    void LoadSelectedRow();   // the result list calls it on every selection change
    // The result list calls it once its rows have all been replaced while this connection only
    // showed a row (it is not told of the changes in between): loads the list's selection, and
    // shows no row where no row is loaded (none selected, the row refused or unreadable).
    void LoadSelectionOfReplacedRows();
    void NewRow();
    void UndoRowChanges();
    void EditRow(); // Edit or Done
    void ConfirmDeleteRow(platform::DesktopWindow* window);
    void RemoveSelectedRow();
    void Close(); // the command controls call it when they close with their window
    // Before the window closes: when the row being entered or edited has unsaved changes, asks
    // the unsaved-changes question. True when closing may go on (nothing to lose, or the user
    // chose to continue); false when the user cancelled, and the row stays as it is. A window
    // that asks where continuing does not close it gives the explanation that is true there in
    // place of ConfirmExplanation.
    bool confirmClosing(const QString& explanation = QString());
    platform::RowSet* CurrentRow() const;

    // Navigation over a handed row set.
    void SetQueryRows(std::shared_ptr<platform::RowSet> rows); // write-only QueryRows
    void MoveToFirstRow();
    void MoveToPreviousRow();
    void MoveToNextRow();
    void MoveToLastRow();

    // ---- picture helpers (pure)
    // The whole picture scaled by the smaller of the two ratios to fit width x height.
    static platform::Picture ScaleImageTo(const platform::Picture& picture, qint64 width, qint64 height);
    // Same size and no channel of any pixel differs by more than 50; false when either is nil.
    static bool ArePicturesIdentical(const platform::Picture& first, const platform::Picture& second);

    // ---- read-only views of the state, for the window and for tests
    const QList<BoundControlEntry>& BoundControls() const { return m_boundControls; }
    bool EditingRow() const { return m_editingRow; }
    // How many times the person has answered Cancel when a newly selected row was to replace
    // an edit with changes: a search reads it to learn that it was not let happen.
    int cancelledLoads() const { return m_cancelledLoads; }
    bool IsEnteringNewRow() const { return m_newRow != nullptr; }
    bool TransactionActive() const { return m_transactionActive; }
    QVariant PrimaryKeyValue() const { return m_primaryKeyValue; }
    platform::DesktopUIControl* FirstControlInTabOrder() const { return m_firstControlInTabOrder; }
    const CommandReference& EditButton() const { return m_editButton; }
    const CommandReference& UndoButton() const { return m_undoButton; }
    const CommandReference& DeleteButton() const { return m_deleteButton; }
    const CommandReference& NewButton() const { return m_newButton; }
    const CommandReference& BackButton() const { return m_backButton; }
    Toolbar* BoundToolbar() const;
    EditingButton* BoundEditingButton() const;
    SearchField* BoundSearchField() const;
    platform::DesktopSegmentedButton* BoundNavigationButton() const;

private:
    QString askToContinue(const QString& title, const QString& message, const QString& explanation,
                          const QString& continueCaption) const;
    // Makes database the connection when it connects; otherwise keeps none (raising nothing).
    bool connectAndKeep(const std::shared_ptr<platform::Database>& database);
    // A control's value as saving writes it and change detection compares it.
    struct ControlValue {
        bool present = false;   // false: the control gives no value (nothing written or compared)
        bool isPicture = false; // picture holds the value, else value does
        bool tooLarge = false;  // a whole number beyond what a whole-number column holds
        QVariant value;
        platform::Picture picture;
    };
    enum class SaveOutcome { Saved, NotSaved };
    // What a control shows, in its own terms (a text, a selected index, a date, a picture):
    // what tells whether the person changed the control since a row was shown in it. A control
    // of no kit class shows nothing: its state stays empty.
    struct ShownState {
        QVariant value;
        platform::Picture picture;
        bool operator==(const ShownState& other) const = default;
    };

    void construct();
    // Row life cycle.
    void LoadRow();
    void showLoadedRow();
    SaveOutcome SaveRow();
    void NoRowSelected();
    void FireOpeningEvent();
    bool CurrentRowChanged();
    void ConfirmUnsavedChanges(const NoParameters& onContinue, const NoParameters& onCancel);
    void SetColumnValue(platform::DatabaseRow* newRow, platform::RowSet* rows, const QString& column,
                        const ControlValue& value);
    bool ColumnValueChanged(const QString& column, const ControlValue& value);
    void SetControlValue(platform::DesktopUIControl* control, const QString& column, platform::RowSet* row);
    int RowWithPrimaryKey() const;
    void NewRowContinue();
    void LoadSelectedRowContinue();
    void LoadSelectedRowCancel();
    void SetEditButtonCaption(const QString& caption);
    void SetButtonEnabledState(const CommandReference& button, bool enabled);
    void SetEditButtonIcon(const platform::Picture& icon);
    void SetEntryControlState(platform::DesktopUIControl* control, bool editable);
    void SetFocusToFirstControl();
    std::shared_ptr<platform::Database> ExistingDBConnection() const;
    void SetPostgreSQLSchema();
    platform::DesktopWindow* ParentWindow() const;
    void LoadCurrentRow();
    void SetMoveButtonStates();
    void MoveToRow();
    QString TableNameWithoutSchema() const;
    void CacheTableColumnInfo();
    void TransactionBegin();
    void TransactionEnd(bool commit);

    // Our own helpers.
    platform::Database& database() const; // Connection, or a DatabaseException when none is set
    void rebindParentWindow();
    void reportError(int code, const QString& defaultText);
    void raiseControlsStateChanged(bool editable);
    QList<BoundControlEntry> boundEntries() const;
    ControlValue readControlValue(platform::DesktopUIControl* control, const std::function<int()>& columnTypeCode);
    ShownState shownState(platform::DesktopUIControl* control) const;
    void rememberShownState(platform::DesktopUIControl* control);
    void forgetShownState(platform::DesktopUIControl* control);
    // The control still shows what it showed when the row was shown or the controls cleared.
    bool untouchedSinceShown(platform::DesktopUIControl* control) const;
    bool newRowTouched();
    std::shared_ptr<platform::RowSet> selectRowByKey(const QVariant& key);
    qint64 insertedRowKey();
    void endEdit();
    void backToEditing();
    void move(MoveLocations location);
    void applyCommandStates();
    void positionRowsAt(qint64 index);

    struct TableColumnEntry {
        QString ColumnName;
        qint64 FieldType = 0;
        bool IsPrimary = false;
        bool NotNull = false;
        qint64 Length = 0;
        QString cid; // SQLite only
        bool hasCid = false;
    };

    QPointer<platform::DesktopWindow> m_window; // the window the connection was made on
    QList<BoundControlEntry> m_boundControls;
    std::shared_ptr<platform::RowSet> m_currentRow;
    std::shared_ptr<platform::DatabaseRow> m_newRow;
    QVariant m_primaryKeyValue;
    bool m_allowCheckForRowChange = false;
    bool m_editingRow = false;
    int m_cancelledLoads = 0;
    bool m_transactionActive = false;
    platform::Picture m_editIconImage;
    platform::Picture m_doneIconImage;
    QPointer<platform::DesktopUIControl> m_firstControlInTabOrder;

    CommandReference m_editButton, m_undoButton, m_deleteButton, m_newButton;
    CommandReference m_moveToFirstRowButton, m_moveToPreviousRowButton, m_moveToNextRowButton, m_moveToLastRowButton;
    CommandReference m_backButton;
    QPointer<QueryRowsListBox> m_boundListBox;
    QPointer<platform::DesktopSegmentedButton> m_navigationButton;
    QPointer<SearchField> m_searchField;
    QPointer<Toolbar> m_toolbar;
    QPointer<EditingButton> m_editingButton;

    // What each bound control showed when the loaded row was shown in it, or when it was
    // cleared for a new row. A control still showing that was not changed by the person: it
    // counts as unchanged and an edit does not write its column, even where it cannot show the
    // stored value as it is (a text a pop-up does not offer, a check box over 2). A new row
    // whose controls all still show it has nothing to lose.
    // It always stands for what the store holds now: every reading of the loaded row that
    // follows a change in the store shows the row again (showLoadedRow), a save included; a
    // save that failed or was refused changed nothing there, so what was taken before it holds.
    QList<QPair<QPointer<platform::DesktopUIControl>, ShownState>> m_shownStates;
    // The deferred opening's first search is filling the list.
    bool m_openingSearch = false;

    std::shared_ptr<platform::RowSet> m_rows;
    qint64 m_currentRowIndex = 0;
    qint64 m_lastRowIndex = 0;
    MoveLocations m_moveLocation = MoveLocations::None;

    QString m_primaryKeyColumnName;
    QList<TableColumnEntry> m_tableColumns;
};

} // namespace BindKit

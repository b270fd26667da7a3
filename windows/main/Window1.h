#pragma once

#include "platform/ui/DesktopWindow.h"

#include <QList>
#include <QMap>
#include <QString>
#include <cstdint>
#include <memory>

namespace platform {
class DesktopButton;
class DesktopLabel;
class DesktopCanvas;
class DesktopGroupBox;
class DesktopRadioGroup;
class DesktopDateControl;
class DesktopTextField;
class DesktopCustomButton;
class Graphics;
class SQLiteDatabase;
} // namespace platform

namespace BindKit {
class TableConnection;
class QueryRowsListBox;
class EditingButton;
class SearchField;
class DateTimePicker;
class NumberField;
class PopupMenu;
class TextField;
} // namespace BindKit

// The readings window: the program's main and default window. Its form is bound to the table
// Readings through ReadingsConnection; it backs up the store, writes the data file Tidemark.dta
// when it closes, and carries the busy overlay the long commands show.
class Window1 : public platform::DesktopWindow {
public:
    Window1();
    ~Window1() override;

    // Values of the last spreadsheet export.
    double AverageReading = 0;
    double CalcA1C = 0.0;

    // Controls, in creation order.
    BindKit::TableConnection* ReadingsConnection = nullptr;
    BindKit::QueryRowsListBox* SearchResults = nullptr;
    BindKit::EditingButton* EditingButton1 = nullptr;
    BindKit::SearchField* SearchReadings = nullptr;
    platform::DesktopButton* btnAbout = nullptr;
    platform::DesktopButton* btnBackupData = nullptr;
    platform::DesktopButton* btnRestoreDataInstructions = nullptr;
    platform::DesktopLabel* lblDateTime = nullptr;
    platform::DesktopLabel* lblReading = nullptr;
    platform::DesktopLabel* lblMeal = nullptr;
    platform::DesktopLabel* lblMedication = nullptr;
    platform::DesktopLabel* lblActivity = nullptr;
    platform::DesktopLabel* lblIllness = nullptr;
    platform::DesktopLabel* lblStressed = nullptr;
    platform::DesktopLabel* lblRoutineChange = nullptr;
    BindKit::DateTimePicker* dtpDate = nullptr;
    platform::DesktopCanvas* CanvasWorking = nullptr;
    BindKit::NumberField* numReading = nullptr;
    BindKit::TextField* txtMedication = nullptr;
    platform::DesktopLabel* lblName = nullptr;
    platform::DesktopLabel* lblName1 = nullptr;
    platform::DesktopDateControl* dteDOB = nullptr;
    platform::DesktopTextField* txtName = nullptr;
    platform::DesktopCustomButton* btnPrintReport = nullptr;
    platform::DesktopCustomButton* btnReportToPDF = nullptr;
    platform::DesktopCustomButton* btnExportToExcel = nullptr;
    platform::DesktopButton* btnLicensse = nullptr;

    // Shows the busy overlay (true) or hides it (false).
    void Busy(bool on);
    // A reading is being entered or edited exactly while the meal pop-up is enabled; the
    // window's commands refuse to run then.
    bool isEditing() const;

    // The report period chosen in rgDays: 0, 1, 2, 3 for 30, 60, 90 and 365 days.
    int reportPeriodIndex() const;

    // Hourly statistics, one entry per hour of the day once they have run.
    QList<double>& lowValues() { return m_lowValues; }
    QList<double>& highValues() { return m_highValues; }

    // Handlers, attached to their controls while the window makes them.
    void ReadingsConnection_ControlsStateChanged(BindKit::TableConnection* sender, bool editing);
    bool SearchResults_PaintCellBackground(BindKit::QueryRowsListBox* sender, platform::Graphics& g, int row,
                                           int column);
    bool SearchResults_PaintHeaderContent(BindKit::QueryRowsListBox* sender, platform::Graphics& g, int column);
    void btnAbout_Pressed(platform::DesktopButton* sender);
    void btnBackupData_Pressed(platform::DesktopButton* sender);
    void btnRestoreDataInstructions_Pressed(platform::DesktopButton* sender);
    void CanvasWorking_Paint(platform::DesktopCanvas* sender, platform::Graphics& g);
    void btnRefresh_Pressed(platform::DesktopButton* sender);
    void btnPrintReport_Pressed(platform::DesktopCustomButton* sender);
    void btnReportToPDF_Pressed(platform::DesktopCustomButton* sender);
    void btnExportToExcel_Pressed(platform::DesktopCustomButton* sender);
    void btnLicensse_Pressed(platform::DesktopButton* sender);
    void Window1_Opening();
    // With a reading being entered or edited that has unsaved changes, asks whether to close
    // and refuses the close (true) on Cancel; nothing is asked while the application ends
    // without asking. Otherwise writes Tidemark.dta and asks the application to quit.
    bool Window1_Closing();
    // The desktop session asks for the data (a checkpoint or a logout): writes Tidemark.dta and
    // leaves the form as it is, a reading being typed too; where the session lets it, asks as
    // Window1_Closing does (true on Cancel, which stops a logout). The window stays open.
    bool Window1_SessionEnding(bool mayAsk);
    // Writes the name and date of birth to the data file; a failure is shown.
    void writeDataFile();

    // List sorting by up to three columns. A row record maps each column index to the cell's
    // text; a key missing from a record raises OutOfBoundsException.
    using RowRecord = QMap<int, QString>;
    void SortRows(BindKit::QueryRowsListBox* list, int key1, int key2, int key3);
    int CompareRows(const RowRecord& a, const RowRecord& b, int key1, int key2, int key3);

private:
    platform::DesktopCanvas* Canvas1 = nullptr;
    BindKit::PopupMenu* popMeal = nullptr;
    BindKit::PopupMenu* popActivity = nullptr;
    BindKit::PopupMenu* popIllness = nullptr;
    BindKit::PopupMenu* popStressed = nullptr;
    BindKit::PopupMenu* popRoutineChange = nullptr;
    platform::DesktopButton* btnRefresh = nullptr;
    platform::DesktopGroupBox* gbxReportTime = nullptr;
    platform::DesktopRadioGroup* rgDays = nullptr;

    void makeControls();
    // What the About, Restore Data and License buttons open.
    void showAboutWindow();
    void showRestoreInstructionsWindow();
    void showLicenseWindow();
    // True (after showing text) while a reading is being entered or edited.
    bool refuseWhileEditing(const QString& text);

    QList<double> m_lowValues;
    QList<double> m_highValues;
};

// The window's single live instance, made on first use and made anew after it has closed.
Window1* Window1();

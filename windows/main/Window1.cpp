#include "windows/main/Window1.h"

#include "app/DataFolder.h"
#include "app/FileTypeGroups.h"
#include "app/Pictures.h"
#include "binding/commands/EditingButton.h"
#include "binding/commands/QueryRowsListBox.h"
#include "binding/commands/SearchField.h"
#include "binding/connection/TableConnection.h"
#include "binding/controls/DateTimePicker.h"
#include "binding/controls/NumberField.h"
#include "binding/controls/PopupMenu.h"
#include "binding/controls/TextField.h"
#include "platform/core/RuntimeException.h"
#include "platform/core/Timer.h"
#include "platform/database/DatabaseException.h"
#include "platform/database/SQLiteDatabase.h"
#include "platform/files/FolderItem.h"
#include "platform/files/IOException.h"
#include "platform/files/StandardFolders.h"
#include "platform/files/TextOutputStream.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/DesktopApplication.h"
#include "platform/ui/DesktopButton.h"
#include "platform/ui/DesktopCanvas.h"
#include "platform/ui/DesktopCustomButton.h"
#include "platform/ui/DesktopDateControl.h"
#include "platform/ui/DesktopGroupBox.h"
#include "platform/ui/DesktopLabel.h"
#include "platform/ui/DesktopRadioGroup.h"
#include "platform/ui/DesktopTextField.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SaveFileDialog.h"
#include "platform/ui/Segment.h"
#include "windows/main/Window1ReportCommands.h"
#include "windows/secondary/winAbout.h"
#include "windows/secondary/winLicense.h"
#include "windows/secondary/winRestoreInstructions.h"

#include <QPointer>
#include <exception>

using platform::HexColor;

namespace {

const QString kEditingRefusal = QStringLiteral("Please complete your editing or creating a reading first");
// The session asks the same at a checkpoint, after which the program goes on with the reading
// still in the form, as at a logout, after which it is lost: words true of both.
const QString kSessionExplanation =
    QStringLiteral("If you continue, your changes stay here unsaved, and they are lost if the session ends.");

using TidemarkFiles::dataFile;
using TidemarkFiles::storeFile;

struct Place {
    int left, top, width, height;
    bool lockLeft, lockTop, lockRight, lockBottom;
    int tabIndex;
    bool tabStop;
};

void place(platform::DesktopUIControl* control, const Place& p) {
    control->SetBounds(p.left, p.top, p.width, p.height);
    control->SetLocks(p.lockLeft, p.lockTop, p.lockRight, p.lockBottom);
    control->SetTabIndex(p.tabIndex);
    control->SetAllowTabStop(p.tabStop);
}

// Locks of the form's controls: top and right, so they follow the window's right edge.
constexpr bool L = true, T = true, R = true, B = true, no = false;

void styleLabel(platform::DesktopLabel* label, const QString& text, double size,
                platform::DesktopLabel::TextAlignments alignment) {
    label->SetTextColor(HexColor(0x000000));
    label->SetText(text);
    label->SetFont(QStringLiteral("System"), size, true);
    label->SetTextAlignment(alignment);
    label->SetMultiline(false);
    label->SetSelectable(false);
}

void styleTextField(platform::DesktopTextField* field) {
    field->SetBackgroundColor(HexColor(0xFFFFFF));
    field->SetTextColor(HexColor(0x000000));
    field->SetFont(QStringLiteral("System"), 12);
    field->SetHasBorder(true);
    field->SetPassword(false);
    field->SetReadOnly(false);
    field->SetMaximumCharactersAllowed(0);
    field->SetFormat(QString());
    field->SetHint(QString());
}

void styleReportButton(platform::DesktopCustomButton* button, const QString& caption) {
    button->SetCaption(caption);
    button->SetButtonColor(HexColor(0xF26B3A));
    button->SetButtonDownColor(HexColor(0xF68962));
    button->SetButtonHoverColor(HexColor(0xF85C24));
    button->SetHasHoverColor(false);
    button->SetDisabledButtonColor(HexColor(0xB0B0B0));
    button->SetTextColor(HexColor(0xFFFFFF));
    button->SetDisabledTextColor(HexColor(0xE0E0E0));
    button->SetHasBorder(false);
    button->SetBorderColor(HexColor(0x000000));
    button->SetArcSize(8.0);
    button->SetAcceptFocus(false);
    button->SetFont(QStringLiteral("System"), 12, true);
}

void stylePopup(BindKit::PopupMenu* menu, const QString& column, const QStringList& rows) {
    menu->Table = QStringLiteral("Readings");
    menu->Column = column;
    menu->SetFont(QStringLiteral("System"), 12);
    menu->AddRows(rows);
    menu->SetSelectedRowIndex(0);
}

// Runs a handler's work so that an error never leaves the window: it is shown, and the
// window, with everything typed into it, stays as it was.
template <class F> void guarded(F&& work) {
    try {
        work();
    } catch (const platform::DatabaseException& e) {
        platform::DatabaseErrorBox(e.ErrorNumber, e.Message);
    } catch (const platform::IOException& e) {
        platform::MessageBox(QStringLiteral("Error: ") + e.Message);
    } catch (const platform::RuntimeException& e) {
        platform::MessageBox(QStringLiteral("Error: ") + e.Message);
    } catch (const std::exception& e) {
        platform::MessageBox(QStringLiteral("Error: ") + QString::fromLocal8Bit(e.what()));
    }
}

// Hides the busy overlay when a command ends, however it ends.
class OverlayOff {
public:
    explicit OverlayOff(class Window1& window) : m_window(window) {}
    ~OverlayOff() { m_window.Busy(false); }
    OverlayOff(const OverlayOff&) = delete;
    OverlayOff& operator=(const OverlayOff&) = delete;

private:
    class Window1& m_window;
};

} // namespace

Window1::Window1() {
    SetBackgroundColor(HexColor(0xC0C0C0));
    SetTitle(QStringLiteral("Tidemark"));
    SetSize(867, 750);
    SetMinimumSize(64, 64);
    SetMaximumSize(32000, 32000);
    SetResizeable(true);
    // On a screen smaller than the layout (a laptop at 150 %), the window opens within the
    // screen and its content scrolls, so the menu bar and the bottom row stay within reach.
    SetScrollable();
    SetTitleBarButtons(true, true, true);
    SetLocation(Locations::MainScreen);

    makeControls();

    Opening = [this] { guarded([this] { Window1_Opening(); }); };
    Closing = [this] { return Window1_Closing(); };
    SessionEnding = [this](bool mayAsk) { return Window1_SessionEnding(mayAsk); };
}

Window1::~Window1() = default;

void Window1::makeControls() {
    using Align = platform::DesktopLabel::TextAlignments;

    // The connection comes first: its constructor looks for a database the application lends
    // and schedules its opening, which binds the controls made below.
    ReadingsConnection = new BindKit::TableConnection(this);
    ReadingsConnection->Table = QStringLiteral("Readings");
    ReadingsConnection->ControlsStateChanged = [this](bool editable) {
        ReadingsConnection_ControlsStateChanged(ReadingsConnection, editable);
    };

    SearchResults = new BindKit::QueryRowsListBox(this, QStringLiteral("SearchResults"));
    place(SearchResults, {7, 35, 373, 709, L, T, R, B, 0, no});
    SearchResults->Table = QStringLiteral("Readings");
    SearchResults->Columns = QStringLiteral("DateTime,Reading");
    SearchResults->Concatenater = QString();
    SearchResults->SetFont(QStringLiteral("System"), 12);
    SearchResults->SetTooltip(QStringLiteral(
        "Readings List and search list. You can sort this list by clicking on a header.  By using the search, you "
        "can both search and sort at the same time."));
    SearchResults->SetColumnCount(2);
    SearchResults->SetHasHeader(true);
    SearchResults->SetHeaderAt(0, QStringLiteral("Date"));
    SearchResults->SetHeaderAt(1, QStringLiteral("Reading"));
    SearchResults->SetColumnWidths(QStringLiteral("66%,33%"));
    SearchResults->SetSortingColumn(platform::DesktopListBox::NoSortColumn);
    SearchResults->SetGridLineStyle(platform::DesktopListBox::GridLineStyles::Both);
    SearchResults->SetDefaultRowHeight(-1);
    SearchResults->SetAllowResizableColumns(false);
    SearchResults->SetRowSelectionType(platform::DesktopListBox::RowSelectionTypes::Single);
    SearchResults->SetHasBorder(true);
    SearchResults->PaintCellBackground = [this](platform::Graphics& g, int row, int column) {
        return SearchResults_PaintCellBackground(SearchResults, g, row, column);
    };
    SearchResults->PaintHeaderContent = [this](platform::Graphics& g, int column) {
        return SearchResults_PaintHeaderContent(SearchResults, g, column);
    };

    EditingButton1 = new BindKit::EditingButton(this, QStringLiteral("EditingButton1"));
    place(EditingButton1, {455, 8, 348, 24, no, T, R, no, 1, no});
    EditingButton1->Table = QStringLiteral("Readings");
    EditingButton1->DeleteRow = true;
    EditingButton1->NewRow = true;
    EditingButton1->UndoRowChanges = true;
    EditingButton1->EditRow = true;
    EditingButton1->SetTooltip(QStringLiteral("This is for managing the readings."));
    EditingButton1->SetSelectionStyle(platform::DesktopSegmentedButton::SelectionStyles::Single);
    // The button maps a pressed segment to its command by position: Delete, New, Undo, Edit.
    for (const QString& caption :
         {QStringLiteral("Delete"), QStringLiteral("New"), QStringLiteral("Undo"), QStringLiteral("Edit")}) {
        auto* segment = new platform::Segment();
        segment->SetCaption(caption);
        segment->SetWidth(83);
        EditingButton1->AddSegment(segment);
    }
    EditingButton1->ResizeSegmentsToFit();

    SearchReadings = new BindKit::SearchField(this, QStringLiteral("SearchReadings"));
    place(SearchReadings, {7, 8, 373, 22, L, T, R, no, 2, true});
    SearchReadings->Table = QStringLiteral("Readings");
    SearchReadings->Columns = QStringLiteral("DateTime,Reading");
    SearchReadings->ShowAllRowsByDefault = true;
    SearchReadings->HintPrefix = QStringLiteral("Search");
    SearchReadings->SetText(QString());
    SearchReadings->SetHint(QString());
    SearchReadings->SetTooltip(QStringLiteral("With this search field, you can search on Date or Reading."));

    auto makeButton = [this](const QString& name, const QString& caption, const Place& p, bool bold) {
        auto* button = new platform::DesktopButton(this, name);
        place(button, p);
        button->SetCaption(caption);
        button->SetFont(QStringLiteral("System"), 12, bold);
        button->SetDefault(false);
        button->SetCancel(false);
        return button;
    };
    btnAbout =
        makeButton(QStringLiteral("btnAbout"), QStringLiteral("About"), {801, 718, 59, 23, no, no, R, B, 4, no}, true);
    btnAbout->Pressed = [this] { btnAbout_Pressed(btnAbout); };
    btnBackupData = makeButton(QStringLiteral("btnBackupData"), QStringLiteral("Backup Data"),
                               {748, 546, 99, 22, no, T, R, no, 5, no}, true);
    btnBackupData->Pressed = [this] { btnBackupData_Pressed(btnBackupData); };
    btnRestoreDataInstructions =
        makeButton(QStringLiteral("btnRestoreDataInstructions"), QStringLiteral("Restore Data"),
                   {748, 580, 99, 22, no, T, R, no, 6, no}, true);
    btnRestoreDataInstructions->Pressed = [this] { btnRestoreDataInstructions_Pressed(btnRestoreDataInstructions); };

    auto makeLabel = [this](const QString& name, const QString& text, const Place& p, Align alignment,
                            double size = 12) {
        auto* label = new platform::DesktopLabel(this, name);
        place(label, p);
        styleLabel(label, text, size, alignment);
        return label;
    };
    lblDateTime = makeLabel(QStringLiteral("lblDateTime"), QStringLiteral("Date and Time of reading."),
                            {458, 78, 348, 20, no, T, R, no, 7, no}, Align::Left);
    lblReading = makeLabel(QStringLiteral("lblReading"), QStringLiteral("Reading (mg/dL):"),
                           {392, 304, 125, 20, no, T, R, no, 9, no}, Align::Right);
    lblMeal = makeLabel(QStringLiteral("lblMeal"), QStringLiteral("Meal (Before/After):"),
                        {392, 336, 125, 20, no, T, R, no, 10, no}, Align::Right);
    lblMedication = makeLabel(QStringLiteral("lblMedication"), QStringLiteral("Medication:"),
                              {392, 368, 125, 20, no, T, R, no, 11, no}, Align::Right);
    lblActivity = makeLabel(QStringLiteral("lblActivity"), QStringLiteral("Activity:"),
                            {392, 400, 125, 20, no, T, R, no, 12, no}, Align::Right);
    lblIllness = makeLabel(QStringLiteral("lblIllness"), QStringLiteral("Illness:"),
                           {392, 432, 125, 20, no, T, R, no, 13, no}, Align::Right);
    lblStressed = makeLabel(QStringLiteral("lblStressed"), QStringLiteral("Stressed:"),
                            {392, 464, 125, 20, no, T, R, no, 14, no}, Align::Right);
    lblRoutineChange = makeLabel(QStringLiteral("lblRoutineChange"), QStringLiteral("Routine Change:"),
                                 {392, 496, 125, 20, no, T, R, no, 15, no}, Align::Right);

    dtpDate = new BindKit::DateTimePicker(this, QStringLiteral("dtpDate"));
    place(dtpDate, {458, 101, 348, 191, no, T, R, no, 3, true});
    dtpDate->Table = QStringLiteral("Readings");
    dtpDate->Column = QStringLiteral("DateTime");
    dtpDate->Mandatory = true;
    dtpDate->SetGraphicalDisplay(true);
    dtpDate->SetDisplayMode(platform::DesktopDateTimePicker::DisplayModes::DateAndTime);
    dtpDate->SetDisplaySeconds(false);
    dtpDate->SetTwentyFourHourClock(true);

    Canvas1 = new platform::DesktopCanvas(this, QStringLiteral("Canvas1"), dtpDate);
    place(Canvas1, {575, 158, 114, 104, no, T, R, no, 1, no});
    Canvas1->SetBackdrop(Tidemark100());
    Canvas1->SetTransparent(true);
    Canvas1->SetAllowFocus(false);

    CanvasWorking = new platform::DesktopCanvas(this, QStringLiteral("CanvasWorking"), dtpDate);
    place(CanvasWorking, {494, 182, 276, 61, no, T, R, no, 0, true});
    CanvasWorking->SetTransparent(false);
    CanvasWorking->SetAllowFocus(false);
    CanvasWorking->SetVisible(false);
    CanvasWorking->Paint = [this](platform::Graphics& g, const QList<QRect>&) {
        CanvasWorking_Paint(CanvasWorking, g);
    };

    numReading = new BindKit::NumberField(this, QStringLiteral("numReading"));
    place(numReading, {529, 304, 95, 22, no, T, R, no, 17, no});
    styleTextField(numReading);
    numReading->Table = QStringLiteral("Readings");
    numReading->Column = QStringLiteral("Reading");
    numReading->Mandatory = true;
    numReading->Type = BindKit::NumberField::NumberTypes::PlainNumber;
    numReading->ThousandsSeparator = false;
    numReading->DecimalPlaces = 0;
    numReading->MinimumValue = 0.0;
    numReading->MaximumValue = 0.0;
    // A reading is a count of mg/dL: a pasted sign or decimal separator would store another one.
    numReading->DigitsOnly = true;

    popMeal = new BindKit::PopupMenu(this, QStringLiteral("popMeal"));
    place(popMeal, {529, 336, 95, 22, no, T, R, no, 18, no});
    stylePopup(popMeal, QStringLiteral("Meal"), {QStringLiteral("Before"), QStringLiteral("After")});

    txtMedication = new BindKit::TextField(this, QStringLiteral("txtMedication"));
    place(txtMedication, {529, 368, 331, 22, no, T, R, no, 19, no});
    styleTextField(txtMedication);
    txtMedication->Table = QStringLiteral("Readings");
    txtMedication->Column = QStringLiteral("Medication");

    const QStringList noYes{QStringLiteral("No"), QStringLiteral("Yes")};
    popActivity = new BindKit::PopupMenu(this, QStringLiteral("popActivity"));
    place(popActivity, {529, 400, 136, 22, no, T, R, no, 20, no});
    stylePopup(popActivity, QStringLiteral("Activity"),
               {QStringLiteral("None"), QStringLiteral("Light"), QStringLiteral("Moderate"), QStringLiteral("Very"),
                QStringLiteral("Extreme")});
    popIllness = new BindKit::PopupMenu(this, QStringLiteral("popIllness"));
    place(popIllness, {529, 432, 136, 22, no, T, R, no, 21, no});
    stylePopup(popIllness, QStringLiteral("Illness"), noYes);
    popStressed = new BindKit::PopupMenu(this, QStringLiteral("popStressed"));
    place(popStressed, {529, 464, 136, 22, no, T, R, no, 22, no});
    stylePopup(popStressed, QStringLiteral("Stressed"), noYes);
    popRoutineChange = new BindKit::PopupMenu(this, QStringLiteral("popRoutineChange"));
    place(popRoutineChange, {529, 498, 136, 22, no, T, R, no, 23, no});
    stylePopup(popRoutineChange, QStringLiteral("RoutineChange"), noYes);

    btnRefresh = makeButton(QStringLiteral("btnRefresh"), QStringLiteral("Refresh The List"),
                            {560, 44, 125, 22, no, T, R, no, 24, no}, false);
    btnRefresh->Pressed = [this] { btnRefresh_Pressed(btnRefresh); };

    gbxReportTime = new platform::DesktopGroupBox(this, QStringLiteral("gbxReportTime"));
    place(gbxReportTime, {392, 540, 167, 118, no, T, R, no, 29, true});
    gbxReportTime->SetCaption(QStringLiteral("Report and Export Time"));
    gbxReportTime->SetFont(QStringLiteral("System"), 12, true);

    rgDays = new platform::DesktopRadioGroup(this, QStringLiteral("rgDays"), gbxReportTime);
    place(rgDays, {408, 564, 131, 90, no, T, R, no, 0, no});
    rgDays->SetOrientation(platform::DesktopRadioGroup::Orientations::Vertical);
    rgDays->SetFont(QStringLiteral("System"), 12, true);
    for (const QString& caption :
         {QStringLiteral("30 Days"), QStringLiteral("60 Days"), QStringLiteral("90 Days"), QStringLiteral("1 year")})
        rgDays->AddItem(caption);
    rgDays->SetSelectedIndex(0);

    lblName = makeLabel(QStringLiteral("lblName"), QStringLiteral("Name:"), {392, 678, 80, 20, no, T, R, no, 30, no},
                        Align::Right);
    lblName1 = makeLabel(QStringLiteral("lblName1"), QStringLiteral("Date of Birth:"),
                         {392, 718, 80, 20, no, T, R, no, 32, no}, Align::Right, 0);

    dteDOB = new platform::DesktopDateControl(this, QStringLiteral("dteDOB"));
    place(dteDOB, {484, 718, 140, 23, no, T, R, no, 33, no});
    dteDOB->SetFont(QStringLiteral("System"), 10);
    dteDOB->SetDay(0);
    dteDOB->SetMonth(0);
    dteDOB->SetYear(0);

    txtName = new platform::DesktopTextField(this, QStringLiteral("txtName"));
    place(txtName, {484, 678, 376, 22, no, T, R, no, 34, no});
    styleTextField(txtName);

    btnPrintReport = new platform::DesktopCustomButton(this, QStringLiteral("btnPrintReport"));
    place(btnPrintReport, {573, 548, 131, 22, no, T, R, no, 38, no});
    styleReportButton(btnPrintReport, QStringLiteral("Print Report"));
    btnPrintReport->Pressed = [this] { btnPrintReport_Pressed(btnPrintReport); };

    btnReportToPDF = new platform::DesktopCustomButton(this, QStringLiteral("btnReportToPDF"));
    place(btnReportToPDF, {573, 582, 131, 22, no, T, R, no, 39, no});
    styleReportButton(btnReportToPDF, QStringLiteral("Report To PDF"));
    btnReportToPDF->Pressed = [this] { btnReportToPDF_Pressed(btnReportToPDF); };

    btnExportToExcel = new platform::DesktopCustomButton(this, QStringLiteral("btnExportToExcel"));
    place(btnExportToExcel, {573, 618, 131, 22, no, T, R, no, 40, no});
    styleReportButton(btnExportToExcel, QStringLiteral("Export To Excel"));
    btnExportToExcel->Pressed = [this] { btnExportToExcel_Pressed(btnExportToExcel); };

    btnLicensse = makeButton(QStringLiteral("btnLicensse"), QStringLiteral("License"),
                             {730, 718, 59, 23, no, no, R, B, 42, no}, true);
    btnLicensse->Pressed = [this] { btnLicensse_Pressed(btnLicensse); };
}

// ---- state

void Window1::Busy(bool on) {
    CanvasWorking->SetVisible(on);
}

bool Window1::isEditing() const {
    return popMeal->Enabled();
}

int Window1::reportPeriodIndex() const {
    return rgDays->SelectedIndex();
}

bool Window1::refuseWhileEditing(const QString& text) {
    if (!isEditing())
        return false;
    platform::MessageBox(text);
    return true;
}

// ---- window events

void Window1::Window1_Opening() {
    auto database = std::make_shared<platform::SQLiteDatabase>(storeFile());
    database->Connect();
    ReadingsConnection->Connection = database;
    ReadingsConnection->BindAllControls(this);
}

bool Window1::Window1_Closing() {
    // A reading being entered or edited is not saved by closing: with unsaved changes the
    // person is asked first, and Cancel keeps the window open with what was typed. When the
    // program ends without asking (a signal, a session end that may not ask), it goes on as
    // if the person had chosen to continue.
    auto* app = platform::DesktopApplication::instance();
    bool mayClose = true;
    if (!app || app->mayAsk())
        guarded([this, &mayClose] { mayClose = ReadingsConnection->confirmClosing(); });
    if (!mayClose)
        return true;
    writeDataFile();
    // The main window's close ends the program. Quitting closes the other windows, so it runs
    // once this close is over. The call belongs to this application object: one that ends
    // before the call runs takes it along, and a later application object is not quit by it.
    if (app && !app->isQuitting()) {
        const auto quit = [app] { app->Quit(); };
        platform::Timer::CallLater(0, quit, app);
    }
    return false;
}

bool Window1::Window1_SessionEnding(bool mayAsk) {
    // The session asks this both at a checkpoint, after which the program goes on, and at a
    // logout, and does not say which: nothing here may change the form. The name and date of
    // birth are kept now; a reading being typed stays as it is. Where the session lets the
    // program ask, the unsaved-changes question comes, as a person about to log out expects:
    // Cancel stops the logout to finish the reading (at a checkpoint the session manager notes
    // that not everything was saved, which is so), Continue lets the session go on. The end
    // that follows a logout asks nothing and gives the reading up, as a signal's end does.
    writeDataFile();
    bool goOn = true;
    if (mayAsk)
        guarded([this, &goOn] { goOn = ReadingsConnection->confirmClosing(kSessionExplanation); });
    return !goOn;
}

void Window1::writeDataFile() {
    guarded([this] {
        // The file has no escaping: a TAB or line end in the name would shift the date fields.
        QString name = txtName->Text();
        for (QChar& c : name) {
            if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
                c = QLatin1Char(' ');
        }
        const QString line = name + QLatin1Char('\t') + QString::number(dteDOB->Day()) + QLatin1Char('\t') +
                             QString::number(dteDOB->Month()) + QLatin1Char('\t') + QString::number(dteDOB->Year());
        try {
            platform::TextOutputStream::WriteAllAtomically(dataFile(), line);
        } catch (const platform::IOException& e) {
            platform::MessageBox(QStringLiteral("Error writing file: ") + e.Message);
        }
    });
}

// ---- connection and list

void Window1::ReadingsConnection_ControlsStateChanged(BindKit::TableConnection*, bool) {
    // The connection leaves text fields enabled but read-only while a row is only shown; the
    // form is meant to look wholly disabled then.
    if (dtpDate->Enabled())
        return;
    txtMedication->SetEnabled(false);
    numReading->SetEnabled(false);
}

bool Window1::SearchResults_PaintCellBackground(BindKit::QueryRowsListBox*, platform::Graphics& g, int row, int) {
    if (row % 2 == 0) {
        g.DrawingColor = platform::RGB(219, 255, 255);
        g.FillRectangle(0, 0, g.Width(), g.Height());
    }
    return false;
}

bool Window1::SearchResults_PaintHeaderContent(BindKit::QueryRowsListBox*, platform::Graphics& g, int) {
    // The list draws the heading text after this with the context's font, bold from here.
    g.Bold = true;
    g.DrawingColor = platform::RGB(210, 210, 210);
    g.FillRectangle(0, 0, g.Width(), g.Height());
    return false;
}

void Window1::CanvasWorking_Paint(platform::DesktopCanvas*, platform::Graphics& g) {
    const QString text = QStringLiteral("Working, Please Wait");
    g.ClearRectangle(0, 0, g.Width(), g.Height());
    g.DrawingColor = platform::RGB(255, 255, 255);
    g.FillRectangle(0, 0, g.Width(), g.Height());
    g.FontSize = 26;
    g.Bold = true;
    g.DrawingColor = platform::RGB(255, 0, 0);
    const int ascent = int(g.TextAscent());
    const int width = int(g.TextWidth(text));
    const int x = int(g.Width() - width) / 2;
    const int y = int(g.Height() + ascent) / 2;
    g.DrawText(text, x, y);
}

// ---- commands

void Window1::btnBackupData_Pressed(platform::DesktopButton*) {
    guarded([this] {
        if (refuseWhileEditing(QStringLiteral("A backup can not be done while editing or creating a reading")))
            return;

        platform::SaveFileDialog dialog;
        dialog.ActionButtonCaption = QStringLiteral("Save");
        dialog.CancelButtonCaption = QStringLiteral("Cancel");
        dialog.InitialFolder = platform::SpecialFolder::Documents().NativePath();
        dialog.Filter = {FileTypeGroup1::SQLite()};
        dialog.SuggestedFileName = QStringLiteral("Tidemark.sqlite");
        dialog.Title = QStringLiteral("Save Backup Data");
        // Replacing the store with itself would cut the open connection off from its file, and
        // SQLite removes or overwrites a file under the name of its journal at its next write.
        dialog.Protected = TidemarkFiles::protectedFiles();
        const QString chosen = dialog.ShowModal();
        if (chosen.isEmpty())
            return;

        const platform::FolderItem target(chosen);
        const platform::FolderItem source = storeFile();
        // The file on disk alone is not the whole store: in WAL mode, which a person or another
        // program may have switched it to, the latest readings live in its log until a
        // checkpoint, and another program may be writing. SQLite's own backup copies what is
        // committed at one moment, on a connection of its own, to a temporary file beside the
        // target that replaces it only once checked, so an earlier backup survives a failed one.
        try {
            platform::SQLiteDatabase store(source);
            try {
                store.Connect();
            } catch (const platform::DatabaseException& e) {
                throw platform::IOException(QStringLiteral("Cannot read %1: %2").arg(source.NativePath(), e.Message),
                                            e.ErrorNumber);
            }
            store.BackupTo(target);
        } catch (const platform::IOException& e) {
            platform::MessageBox(QStringLiteral("Error writing file: ") + e.Message);
            return;
        }
        platform::MessageBox(QStringLiteral("Data is backed up."));
    });
}

void Window1::btnRefresh_Pressed(platform::DesktopButton*) {
    guarded([this] {
        if (refuseWhileEditing(QStringLiteral("The list can not be refreshed while editing or creating a reading")))
            return;
        SearchReadings->SetText(QString());
        SearchReadings->Search();
        Refresh(false);
    });
}

void Window1::btnPrintReport_Pressed(platform::DesktopCustomButton*) {
    OverlayOff overlay(*this);
    guarded([this] { Window1ReportCommands::PrintReport(*this); });
}

void Window1::btnReportToPDF_Pressed(platform::DesktopCustomButton*) {
    OverlayOff overlay(*this);
    guarded([this] { Window1ReportCommands::ReportToPDF(*this); });
}

void Window1::btnExportToExcel_Pressed(platform::DesktopCustomButton*) {
    OverlayOff overlay(*this);
    guarded([this] { Window1ReportCommands::ExportToExcel(*this); });
}

void Window1::btnAbout_Pressed(platform::DesktopButton*) {
    guarded([this] {
        if (!refuseWhileEditing(kEditingRefusal))
            showAboutWindow();
    });
}

void Window1::btnRestoreDataInstructions_Pressed(platform::DesktopButton*) {
    guarded([this] {
        if (!refuseWhileEditing(kEditingRefusal))
            showRestoreInstructionsWindow();
    });
}

void Window1::btnLicensse_Pressed(platform::DesktopButton*) {
    guarded([this] {
        if (!refuseWhileEditing(kEditingRefusal))
            showLicenseWindow();
    });
}

// Each shows its window's single instance, non-modally and without a parent; a window already
// open is shown again, never made twice.
void Window1::showAboutWindow() {
    winAbout()->Show();
}
void Window1::showRestoreInstructionsWindow() {
    winRestoreInstructions()->Show();
}
void Window1::showLicenseWindow() {
    winLicense()->Show();
}

// ---- sorting

void Window1::SortRows(BindKit::QueryRowsListBox* list, int key1, int key2, int key3) {
    QList<RowRecord> records;
    const int columns = list->ColumnCount();
    for (int row = 0; row < list->RowCount(); ++row) {
        RowRecord record;
        for (int column = 0; column < columns; ++column)
            record.insert(column, list->CellTextAt(row, column));
        records.append(record);
    }
    for (int i = 0; i + 1 < records.size(); ++i) {
        for (int k = i + 1; k < records.size(); ++k) {
            if (CompareRows(records[i], records[k], key1, key2, key3) > 0)
                records.swapItemsAt(i, k);
        }
    }
    list->RemoveAllRows();
    for (const RowRecord& record : records) {
        list->AddRow(QString());
        for (int column = 0; column < columns; ++column)
            list->SetCellTextAt(list->LastAddedRowIndex(), column, record.value(column));
    }
    list->Refresh(false);
}

int Window1::CompareRows(const RowRecord& a, const RowRecord& b, int key1, int key2, int key3) {
    auto text = [](const RowRecord& record, int key) {
        const auto found = record.constFind(key);
        if (found == record.constEnd())
            throw platform::OutOfBoundsException(QStringLiteral("No column %1 in the row").arg(key));
        return *found;
    };
    auto compare = [&](int key) { return QString::compare(text(a, key), text(b, key), Qt::CaseInsensitive); };
    if (const int result = compare(key1); result != 0)
        return result;
    if (const int result = compare(key2); result != 0)
        return result;
    return compare(key3);
}

// ---- the implicit instance

class Window1* Window1() {
    static QPointer<class Window1> instance;
    return platform::implicitInstance(instance);
}

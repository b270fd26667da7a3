// Value transfer between the loaded row and the bound entry controls: showing a column's value
// in each kind of control (or clearing it), reading a control's value back as saving writes it
// and change detection compares it, writing a value into a row's column, and the two picture
// helpers (scaling into a box, comparing with a tolerance).
#include "binding/connection/TableConnection.h"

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
#include "platform/database/ColumnType.h"
#include "platform/database/DatabaseException.h"
#include "platform/database/RowSet.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/DesktopRadioButton.h"
#include "platform/ui/MessageBox.h"

#include <cstdlib>

namespace BindKit {

using platform::DatabaseException;

namespace {

// SmallInt, Integer and Int64 columns count as whole-number columns. For these, a radio group
// reads and stores its button index, and a number field's whole text is stored as an exact
// integer.
bool isWholeNumberCode(int code) {
    return code == platform::ColumnType::SmallInt || code == platform::ColumnType::Integer ||
           code == platform::ColumnType::Int64;
}

// Char and String columns count as text columns. For these, a radio group is matched by text and
// stores the chosen button's caption.
bool isTextCode(int code) {
    return code == platform::ColumnType::Char || code == platform::ColumnType::String;
}

} // namespace

// Shows the row's column in the control. With a null row, it clears the control to that kind's
// empty state: unticked, empty text, the current time, no picture, no selection, or the slider
// minimum. Only the first class that matches is used, so NumberField, a TextField subclass, must
// be tested before TextField. The state shown is then remembered so untouchedSinceShown can later
// tell whether the person changed it.
void TableConnection::SetControlValue(platform::DesktopUIControl* control, const QString& column,
                                      platform::RowSet* row) {
    try {
        QString rowText;
        // The column's text is read once, before the kind is known, and the text-showing branches
        // share it. A column that cannot be read therefore fails here for every kind.
        if (row)
            rowText = EncodeUTF8(row->Column(column).StringValue());

        if (auto* checkBox = dynamic_cast<CheckBox*>(control)) {
            // Only exactly 1 ticks the box, so 2 or -1 show unticked. readControlValue writes 1 or
            // 0 back.
            checkBox->SetValue(row ? row->Column(column).IntegerValue() == 1 : false);
        } else if (auto* comboBox = dynamic_cast<ComboBox*>(control)) {
            comboBox->SetText(row ? rowText : QString());
        } else if (auto* picker = dynamic_cast<DateTimePicker*>(control)) {
            // A picker always holds a date, so with no row it shows the current time rather than
            // nothing.
            picker->SetSelectedDate(row ? row->Column(column).DateTimeValue() : platform::Clock::Now());
        } else if (auto* viewer = dynamic_cast<ImageViewer*>(control)) {
            platform::Picture picture;
            if (row)
                picture = platform::Picture::FromData(row->Column(column).PictureValue());
            // With no row, or with data that gives a nil picture, both the shown image and
            // CurrentImage are cleared.
            if (!picture.IsNil()) {
                viewer->CurrentImage = picture;
                // CurrentImage keeps the full-size picture for saving, while the shown copy fits
                // 90% of the viewer. A 200 by 100 viewer gives a 180 by 90 box.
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
            numberField->SetSelectionStart(0); // a loaded value is shown from its start
        } else if (auto* popup = dynamic_cast<PopupMenu*>(control)) {
            // Empty text selects no row, the same as having no row, instead of looking for an
            // empty-text entry.
            if (!row || rowText.isEmpty())
                popup->SetSelectedRowIndex(-1);
            else
                popup->SelectRowWithText(rowText);
        } else if (auto* group = dynamic_cast<RadioGroup*>(control)) {
            if (!row) {
                group->SetSelectedIndex(-1);
            } else {
                // The column's type decides how the group reads it. For any type other than whole
                // number or text, the group's selection is left as it was.
                const int code = row->ColumnType(int(IndexOf(*row, column)));
                if (isWholeNumberCode(code)) {
                    // An index beyond the buttons selects none.
                    const qint64 index = row->Column(column).IntegerValue();
                    // With 3 buttons, index 3 or -1 selects none, and index 2 selects the last
                    // button.
                    group->SetSelectedIndex(index >= 0 && index < group->Count() ? int(index) : -1);
                } else if (isTextCode(code))
                    group->SetSelectedIndex(int(IndexOf(*group, rowText)));
            }
        } else if (auto* slider = dynamic_cast<Slider*>(control)) {
            // With no row, the slider rests at its minimum, since it has no empty position.
            slider->SetValue(row ? int(row->Column(column).IntegerValue()) : slider->MinimumValue());
        } else if (auto* area = dynamic_cast<TextArea*>(control)) {
            area->SetText(row ? rowText : QString());
        } else if (auto* field = dynamic_cast<TextField*>(control)) {
            field->SetText(row ? rowText : QString());
            // Assigned text leaves the insertion point at its end, and a text longer than the
            // field would show only its end ("00 mg + Sitagliptin…" for "Metformin 1000 mg…").
            field->SetSelectionStart(0);
        }
        // The snapshot is taken after the value is shown, so it holds exactly what the person saw.
        rememberShownState(control);
    } catch (const DatabaseException& error) {
        // A control that could not show its column is compared and written as usual.
        forgetShownState(control);
        platform::MessageBox(QStringLiteral("Error: The value of the control ") + control->Name() +
                             QStringLiteral(" could not be set. Message: ") + error.Message);
    }
}

// Captures, per control kind, what the person can change, in a form that compares with ==. An
// unmatched kind gives a default state.
TableConnection::ShownState TableConnection::shownState(platform::DesktopUIControl* control) const {
    ShownState state;
    if (auto* viewer = dynamic_cast<ImageViewer*>(control)) {
        state.picture = viewer->CurrentImage; // the same picture object, not merely a like one
    } else if (auto* label = dynamic_cast<Label*>(control)) {
        state.value = label->Text();
    } else if (auto* slider = dynamic_cast<Slider*>(control)) {
        state.value = slider->Value();
    } else if (auto* area = dynamic_cast<TextArea*>(control)) {
        state.value = area->Text();
    } else if (auto* field = dynamic_cast<TextField*>(control)) {
        state.value = field->Text(); // a number field too: its text, not the number read from it
    } else if (auto* picker = dynamic_cast<DateTimePicker*>(control)) {
        state.value = picker->SelectedDate();
    } else if (auto* checkBox = dynamic_cast<CheckBox*>(control)) {
        state.value = checkBox->Value();
    } else if (auto* comboBox = dynamic_cast<ComboBox*>(control)) {
        state.value = comboBox->Text();
    } else if (auto* popup = dynamic_cast<PopupMenu*>(control)) {
        // The index and the text are both kept, so a change in either counts as a change.
        state.value = QVariantList{popup->SelectedRowIndex(), popup->SelectedRowText()};
    } else if (auto* group = dynamic_cast<RadioGroup*>(control)) {
        state.value = group->SelectedIndex();
    }
    return state;
}

// The old entry is removed first, so each control has at most one snapshot.
void TableConnection::rememberShownState(platform::DesktopUIControl* control) {
    forgetShownState(control);
    m_shownStates.append({control, shownState(control)});
}

// Also drops what was kept for controls that are gone.
void TableConnection::forgetShownState(platform::DesktopUIControl* control) {
    m_shownStates.removeIf([control](const auto& shown) { return !shown.first || shown.first == control; });
}

// True only when a snapshot exists and the control still matches it. A control never shown, or
// whose show failed, counts as changed.
bool TableConnection::untouchedSinceShown(platform::DesktopUIControl* control) const {
    for (const auto& shown : m_shownStates) {
        if (shown.first == control)
            return shownState(control) == shown.second;
    }
    return false;
}

// Reads the control's value in the form saving writes it. columnTypeCode is only called for number
// fields and radio groups, whose form depends on the column. present is false for a radio group on
// a column that is neither whole-number nor text, and for any control kind not listed. NumberField
// is tested before TextField, since it is a subclass.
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
        // A whole number goes to a whole-number column exactly, not through a Double.
        qint64 whole = 0;
        const NumberField::WholeNumber form = numberField->wholeNumber(&whole);
        // Whole text in a whole-number column goes through qint64. Text beyond its range, such as
        // twenty nines, gives a null value with tooLarge set. Any other case, including a
        // percentage or a decimal, uses ColumnValue's double.
        if (form != NumberField::WholeNumber::NotWhole && isWholeNumberCode(columnTypeCode())) {
            result.tooLarge = form == NumberField::WholeNumber::TooLarge;
            result.value = result.tooLarge ? QVariant() : QVariant(whole);
        } else {
            result.value = numberField->ColumnValue();
        }
    } else if (auto* slider = dynamic_cast<Slider*>(control)) {
        result.value = qint64(slider->Value());
    } else if (auto* area = dynamic_cast<TextArea*>(control)) {
        result.value = area->Text();
    } else if (auto* field = dynamic_cast<TextField*>(control)) {
        result.value = field->Text();
    } else if (auto* picker = dynamic_cast<DateTimePicker*>(control)) {
        // A date-only picker stores the date; the others the whole date and time it holds.
        const QDateTime value = picker->SelectedDate();
        // A date-only picker gives yyyy-MM-dd text, and the other modes add HH:mm:ss.
        if (picker->DisplayMode() == platform::DesktopDateTimePicker::DisplayModes::DateOnly)
            result.value = value.date().toString(QStringLiteral("yyyy-MM-dd"));
        else
            result.value = value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    } else if (auto* checkBox = dynamic_cast<CheckBox*>(control)) {
        // 1 or 0 matches SetControlValue, which ticks only for 1.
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
            // A radio group on a column of another type has no form to save in.
            result.present = false;
        }
    } else {
        result.present = false;
    }
    return result;
}

// Writes into newRow when one is given, else into the row set's column. A picture value stores
// null when it is nil, else its JPEG data. A column that cannot be set is reported through
// reportError instead of the exception propagating.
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

// Fits the picture inside the box while keeping its proportions, by using the smaller of the two
// ratios; it may enlarge as well as shrink. A 400 by 100 picture in a 180 by 90 box gives ratios
// 0.45 and 0.9, so 0.45 is used and the result is 180 by 45. A nil or zero-sized picture is
// returned as a clone, unscaled.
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
    // The whole source rectangle is drawn into the whole new picture.
    scaled.Graphics().DrawPicture(picture, 0, 0, newWidth, newHeight, 0, 0, picture.Width(), picture.Height());
    return scaled;
}

// Compares the two pictures pixel by pixel with a tolerance of 50 on each of red, green, blue and
// alpha. A red of 100 against 150 passes, but against 151 fails. The answer is false when either
// picture is nil, even both, and when the sizes differ.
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

} // namespace BindKit

#pragma once

#include "binding/controls/TextField.h"

#include <QLocale>
#include <QVariant>
#include <functional>

namespace BindKit {

// A text field for numbers: a display format chosen by Type (set once when it opens), a key
// filter that lets only a number be typed, a range check when the focus leaves, and Number,
// the shown text read back as a number. Numbers are shown and read with one locale
// (numberLocale), so a value survives a round trip whatever the decimal separator.
class NumberField : public TextField {
public:
    enum class NumberTypes { PlainNumber = 0, CurrencyAmount = 1, Percentage = 2, CustomFormat = 3 };

    NumberField(platform::DesktopWindow* window, const QString& name, platform::DesktopUIControl* parent = nullptr);

    NumberTypes Type = NumberTypes::PlainNumber;
    bool ThousandsSeparator = false;
    int DecimalPlaces = 0; // decimals in the format and the limit on typed decimals
    double MinimumValue = 0;
    double MaximumValue = 0; // equal to MinimumValue: no range check
    // Digits alone, typed or pasted: no sign and no decimal separator. A paste or drop that would
    // bring anything else is refused whole, so the number a text says is never changed into
    // another by dropping its sign or its decimal separator.
    bool DigitsOnly = false;

    // Declared for windows; the field never raises it (its key filter decides alone).
    std::function<bool(const QString& key)> KeyDown;
    std::function<void()> Opening;
    std::function<void()> FocusLost;
    // Given 2 (below MinimumValue) or 1 (above MaximumValue); the text replaces the message,
    // an empty text shows nothing.
    std::function<QString(int code)> Error;

    // The display format pattern for the settings ("#" digit when needed, "0" digit always,
    // "\" literal next character, ";" between the positive and negative sections); the field
    // takes it as its Format when it opens.
    QString NumericTypeFormat() const;

    // The shown text as a number: its digits (each decimal digit of any script as its value),
    // minus signs and decimal separators, read in numberLocale; 0 for a text without any.
    double Number() const;

    // The value transfer with the connection. ShowColumnValue shows a column value as a number
    // in numberLocale (times 100 for Percentage); a null value (a new row, no row) empties the
    // field, and a value that does not read as a number is shown as it is. ColumnValue is what
    // saving stores and what the change check compares: Number, divided by 100 for Percentage.
    void ShowColumnValue(const QVariant& value);
    double ColumnValue() const;

    // The shown text read exactly as a whole number, without the rounding of a Double: Fits with
    // value set when it is one (digits, a minus sign first at most) that a 64-bit integer holds,
    // TooLarge when it is one beyond that, NotWhole for any other text (or a Percentage field).
    enum class WholeNumber { NotWhole, Fits, TooLarge };
    WholeNumber wholeNumber(qint64* value = nullptr) const;

    // A text that does not read as a number (no digits at all) is no value.
    bool HasValue() const override;

    // Sets the text as it is (the text of a stored value is shown unfiltered).
    void SetText(const QString& text) override;

    // The locale numbers are shown and read in: the current default locale.
    static QLocale numberLocale();

    // The key filter, given the typed key as a one-character text: true keeps the key out. A
    // digit is any decimal digit, in whichever script the person's keyboard types it.
    bool filterKey(const QString& key);

protected:
    bool handleKeyDown(const QString& key) override;
    void handleOpening() override;
    void handleFocusLost() override;
    // A change that did not come through the key filter (a paste, a drop) keeps only what
    // typing could have entered.
    void handleTextChanged() override;

private:
    // text without the characters the key filter never lets through.
    QString typeableText(const QString& text) const;

    bool m_settingText = false;
    QString m_keptText; // the text after the last change the field let stand
};

} // namespace BindKit

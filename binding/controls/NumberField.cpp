#include "binding/controls/NumberField.h"

#include "binding/connection/KitFunctions.h"
#include "platform/core/Digits.h"
#include "platform/core/System.h"
#include "platform/ui/MessageBox.h"

namespace BindKit {

namespace {

// Any kept text gives a number: the number it begins with, else 0 (as "1-2" reads 1).
double leadingNumber(const QLocale& locale, const QString& text) {
    bool ok = false;
    for (qsizetype length = text.size(); length > 0; --length) {
        const double value = locale.toDouble(text.left(length), &ok);
        if (ok)
            return value;
    }
    return 0;
}

// A bound as text without a locale: no grouping, a point before decimals.
QString boundText(double value) {
    return QString::number(value, 'g', 15);
}

} // namespace

NumberField::NumberField(platform::DesktopWindow* window, const QString& name, platform::DesktopUIControl* parent)
    : TextField(window, name, parent) {}

QLocale NumberField::numberLocale() {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale;
}

QString NumberField::NumericTypeFormat() const {
    const QLocale locale = numberLocale();
    QString pattern;
    if (ThousandsSeparator) {
        const QString group = locale.groupSeparator();
        pattern = QStringLiteral("###") + group + QStringLiteral("###") + group + QStringLiteral("###") + group +
                  QStringLiteral("###") + group + QStringLiteral("##0");
    } else {
        pattern = QStringLiteral("##############0");
    }
    const QString zeros = DecimalPlaces > 0 ? QString(DecimalPlaces, QLatin1Char('0')) : QString();
    if (!zeros.isEmpty())
        pattern += locale.decimalPoint() + zeros;

    QString section;
    switch (Type) {
    case NumberTypes::CurrencyAmount:
        section = QStringLiteral("\\") + locale.currencySymbol() + pattern;
        break;
    case NumberTypes::Percentage:
        section = pattern + QStringLiteral("\\%");
        break;
    case NumberTypes::CustomFormat:
        section = Format();
        break;
    case NumberTypes::PlainNumber:
    default:
        section = pattern;
        break;
    }
    return section + QStringLiteral(";\\-") + section;
}

namespace {

// The shown text reduced to digits 0-9, minus signs and decimal points. Every decimal digit
// counts with its value, the locale's own (ShowColumnValue writes them: Arabic-Indic digits in
// Arabic) and those the person's keyboard types alike, and so does the locale's own minus sign
// ("−12" in Swedish), so a shown or typed value reads back.
QString numberCharacters(const QString& text, const QString& separator) {
    const QString latin = platform::withLatinDigits(text);
    QString number;
    for (qsizetype i = 0; i < latin.size(); ++i) {
        const QChar ch = latin.at(i);
        if (ch >= u'0' && ch <= u'9')
            number += ch;
        else if (ch == u'-' || ch == u'\u2212')
            number += u'-';
        else if (QStringView(latin).mid(i).startsWith(separator))
            number += u'.';
    }
    return number;
}

} // namespace

double NumberField::Number() const {
    const QString number = numberCharacters(Text(), numberLocale().decimalPoint());
    if (number.isEmpty())
        return 0;
    return leadingNumber(QLocale::c(), number);
}

NumberField::WholeNumber NumberField::wholeNumber(qint64* value) const {
    if (Type == NumberTypes::Percentage)
        return WholeNumber::NotWhole;
    const QString number = numberCharacters(Text(), numberLocale().decimalPoint());
    const qsizetype digitsFrom = number.startsWith(u'-') ? 1 : 0;
    if (number.size() == digitsFrom)
        return WholeNumber::NotWhole;
    for (qsizetype i = digitsFrom; i < number.size(); ++i) {
        if (number.at(i) < u'0' || number.at(i) > u'9')
            return WholeNumber::NotWhole;
    }
    bool ok = false;
    const qint64 whole = number.toLongLong(&ok);
    if (!ok)
        return WholeNumber::TooLarge;
    if (value)
        *value = whole;
    return WholeNumber::Fits;
}

bool NumberField::HasValue() const {
    const QString number = numberCharacters(Text(), numberLocale().decimalPoint());
    for (const QChar ch : number) {
        if (ch.isDigit())
            return true;
    }
    return false;
}

void NumberField::SetText(const QString& text) {
    const bool wasSetting = m_settingText;
    m_settingText = true;
    TextField::SetText(text);
    m_settingText = wasSetting;
    m_keptText = Text();
}

void NumberField::ShowColumnValue(const QVariant& value) {
    QString text;
    bool ok = false;
    double number = value.isNull() || !value.isValid() ? 0 : value.toDouble(&ok);
    if (value.isNull() || !value.isValid()) {
        text.clear();
    } else if (!ok) {
        // Not a number in the program's own form: show what the column holds.
        text = value.toString();
    } else if (Type != NumberTypes::Percentage &&
               (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)) {
        // A whole number as it is: a Double would round one beyond 2^53.
        text = numberLocale().toString(value.toLongLong());
    } else {
        if (Type == NumberTypes::Percentage)
            number *= 100;
        // Fifteen significant digits drop the noise of the scaling (0.07 * 100), and the
        // shortest fixed form has no exponent, which Number could not read back.
        const double rounded = QString::number(number, 'g', 15).toDouble();
        text = numberLocale().toString(rounded, 'f', QLocale::FloatingPointShortest);
    }
    SetText(text);
}

double NumberField::ColumnValue() const {
    const double number = Number();
    return Type == NumberTypes::Percentage ? number / 100 : number;
}

bool NumberField::filterKey(const QString& key) {
    if (key.size() == 1) {
        const ushort code = key.at(0).unicode();
        if (code == 8 || code == 9 || (code >= 28 && code <= 31))
            return false;
    }
    if (key == QLatin1String("-") && SelectionStart() == 0)
        return DigitsOnly;

    const QString separator = numberLocale().decimalPoint();
    const QString text = Text();
    if (key == separator)
        return DigitsOnly || DecimalPlaces == 0 || text.contains(separator);

    // A digit is any decimal digit, whichever script the keyboard types it in.
    if (platform::digitOf(key) < 0)
        return true;

    if (DecimalPlaces > 0) {
        const qsizetype at = text.indexOf(separator);
        if (at >= 0 && SelectionStart() > at + DecimalPlaces)
            return true;
    }
    return false;
}

QString NumberField::typeableText(const QString& text) const {
    // Only characters are dropped: what stays is what Number reads (the locale's digits and
    // minus sign included), so a shown value being edited keeps its form.
    const QString separator = numberLocale().decimalPoint();
    QString kept;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype units = 1;
        const QChar ch = text.at(i);
        if (platform::digitAt(text, i, &units) >= 0 || ch == u'-' || ch == u'\u2212') {
            kept += QStringView(text).mid(i, units);
        } else if (QStringView(text).mid(i).startsWith(separator)) {
            kept += separator;
            units = separator.size();
        }
        i += units;
    }
    return kept;
}

namespace {

qsizetype nonDigits(const QString& text) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype units = 1;
        if (platform::digitAt(text, i, &units) < 0)
            ++count;
        i += units;
    }
    return count;
}

} // namespace

void NumberField::handleTextChanged() {
    if (!m_settingText && DigitsOnly) {
        // White space around a pasted number (a line end copied with it) is no part of it.
        const QString text = Text();
        const QString trimmed = text.trimmed();
        if (nonDigits(trimmed) > nonDigits(m_keptText)) {
            platform::Beep();
            SetText(m_keptText);
            return;
        }
        if (trimmed != text) {
            SetText(trimmed);
            return;
        }
    }
    if (!m_settingText) {
        const QString kept = typeableText(Text());
        if (kept != Text()) {
            SetText(kept); // tells the window and the connection of the kept text
            return;
        }
    }
    m_keptText = Text();
    TextField::handleTextChanged();
}

bool NumberField::handleKeyDown(const QString& key) {
    return filterKey(key);
}

void NumberField::handleOpening() {
    SetFormat(NumericTypeFormat());
    if (Opening)
        Opening();
}

void NumberField::handleFocusLost() {
    if (MinimumValue != MaximumValue) {
        const double number = Number();
        int code = 0;
        QString message;
        if (number < MinimumValue) {
            code = 2;
            message = LocalizedMessage(QStringLiteral("The value of <$1> cannot be less than <$2>."),
                                       {DisplayNameValue(), boundText(MinimumValue)});
        } else if (number > MaximumValue) {
            code = 1;
            message = LocalizedMessage(QStringLiteral("The value of <$1> cannot be greater than <$2>."),
                                       {DisplayNameValue(), boundText(MaximumValue)});
        }
        if (code != 0) {
            if (Error)
                message = Error(code);
            if (!message.isEmpty()) {
                platform::Beep();
                platform::MessageBox(message);
            }
            SetText(Text());
            SetFocus();
        }
    }
    if (FocusLost)
        FocusLost();
}

} // namespace BindKit

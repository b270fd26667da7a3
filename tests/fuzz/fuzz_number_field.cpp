// Keys typed into the number field, through real key events on its widget. The input's first
// bytes choose the field's settings and the locale; the rest is the keys (UTF-8), where a few
// control bytes stand for editing keys.
//
// Checked after every input: the text holds only what the key filter lets through, Number is
// a finite number, and a value shown by the field reads back as the same value.
#include "binding/controls/NumberField.h"
#include "binding/controls/TextField.h"
#include "platform/ui/DesktopWindow.h"
#include "platform/ui/ScriptedDialogResponder.h"

#include <QApplication>
#include <QLocale>
#include <QString>
#include <QTest>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using BindKit::NumberField;

namespace {

[[noreturn]] void fail(const char* what, const QString& detail) {
    std::fprintf(stderr, "number field fault: %s\n  %s\n", what, detail.toUtf8().constData());
    std::abort();
}

// Decimal comma, grouping by point or apostrophe or blank, non-ASCII minus signs, and digits
// other than 0 to 9.
const QLocale kLocales[] = {
    QLocale::c(),
    QLocale(QLocale::English, QLocale::UnitedStates),
    QLocale(QLocale::German, QLocale::Germany),
    QLocale(QLocale::French, QLocale::France),
    QLocale(QLocale::German, QLocale::Switzerland),
    QLocale(QLocale::Swedish, QLocale::Sweden),
    QLocale(QLocale::Arabic, QLocale::Egypt),
};

struct Form {
    platform::DesktopWindow window;
    NumberField* field;
    BindKit::TextField* other; // takes the focus away, which runs the range check
    platform::ScriptedDialogResponder responder;

    Form() {
        window.SetSize(300, 100);
        field = new NumberField(&window, QStringLiteral("numReading"));
        field->SetBounds(10, 10, 200, 22);
        other = new BindKit::TextField(&window, QStringLiteral("txtOther"));
        other->SetBounds(10, 40, 200, 22);
        platform::DialogResponder::install(&responder);
        window.Show();
        window.widget()->activateWindow();
        if (!QTest::qWaitForWindowActive(window.widget()))
            fail("the form's window did not become active", window.Title());
    }
};

Form* form = nullptr;

void press(QWidget* widget, uint8_t byte, const QString& character) {
    switch (byte) {
    case 0x01:
        QTest::keyClick(widget, Qt::Key_Left);
        break;
    case 0x02:
        QTest::keyClick(widget, Qt::Key_Right);
        break;
    case 0x03:
        QTest::keyClick(widget, Qt::Key_Home);
        break;
    case 0x04:
        QTest::keyClick(widget, Qt::Key_End);
        break;
    case 0x05:
        QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
        break;
    case 0x06: // the focus leaves and comes back
        form->other->SetFocus();
        QApplication::processEvents();
        form->field->SetFocus();
        QApplication::processEvents();
        break;
    case 0x08:
        QTest::keyClick(widget, Qt::Key_Backspace);
        break;
    case 0x7f:
        QTest::keyClick(widget, Qt::Key_Delete);
        break;
    case 0xff: // a character beyond ASCII, as an input method delivers it
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, character, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, character, Qt::NoModifier);
        break;
    default:
        if (byte >= 0x20 && byte < 0x7f)
            QTest::keyClick(widget, char(byte));
        break; // other control bytes stand for no key
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);
    form = new Form;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3)
        return 0;
    const QLocale locale = kLocales[data[1] % (sizeof(kLocales) / sizeof(kLocales[0]))];
    QLocale::setDefault(locale);

    NumberField* field = form->field;
    field->DecimalPlaces = data[0] % 5;
    field->Type = static_cast<NumberField::NumberTypes>((data[0] >> 3) % 3); // plain, currency, percentage
    field->ThousandsSeparator = (data[0] & 0x80) != 0;
    field->MinimumValue = data[2] & 0x80 ? 0 : -50;
    field->MaximumValue = data[2] & 0x80 ? 0 : 600; // equal bounds: no range check
    field->SetFormat(field->NumericTypeFormat());
    field->SetText(QString());
    form->responder.clear();
    field->SetFocus();

    // Keys: the rest of the input, a character at a time (a control byte is one key).
    const QString keys = QString::fromUtf8(reinterpret_cast<const char*>(data + 3), qsizetype(size - 3));
    QWidget* widget = field->widget();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QChar c = keys.at(i);
        QString character(c);
        if (c.isHighSurrogate() && i + 1 < keys.size())
            character += keys.at(++i);
        press(widget, c.unicode() < 0x80 ? uint8_t(c.unicode()) : 0xff, character);
    }

    const QString separator = NumberField::numberLocale().decimalPoint();
    const QString text = field->Text();
    // A digit is any decimal digit, in whichever script the keyboard types it.
    for (const uint c : text.toUcs4()) {
        const char32_t character = c;
        if (QChar::category(character) != QChar::Number_DecimalDigit && character != U'-' &&
            QString::fromUcs4(&character, 1) != separator)
            fail("the key filter let a character through", text);
    }
    if (text.count(separator) > (field->DecimalPlaces > 0 ? 1 : 0))
        fail("more decimal separators than the field allows", text);

    const double number = field->Number();
    if (!std::isfinite(number))
        fail("Number is not a finite number", text);

    // The value as saving stores it, shown again as loading shows it, reads back the same.
    const double stored = field->ColumnValue();
    field->ShowColumnValue(stored);
    const double again = field->ColumnValue();
    const double tolerance = 1e-13 * std::max(1.0, std::fabs(stored));
    if (std::fabs(again - stored) > tolerance)
        fail("a shown value does not read back", QStringLiteral("%1 -> \"%2\" -> %3 (locale %4, type %5)")
                                                     .arg(stored, 0, 'g', 17)
                                                     .arg(field->Text())
                                                     .arg(again, 0, 'g', 17)
                                                     .arg(locale.name())
                                                     .arg(int(field->Type)));

    // A negative value shown in the locale reads back too (its minus sign may not be '-').
    field->ShowColumnValue(-std::fabs(stored) - 1);
    const double negative = field->ColumnValue();
    if (std::fabs(negative - (-std::fabs(stored) - 1)) > tolerance + 1e-13)
        fail("a negative value does not read back", QStringLiteral("%1 -> \"%2\" -> %3 (locale %4)")
                                                        .arg(-std::fabs(stored) - 1, 0, 'g', 17)
                                                        .arg(field->Text())
                                                        .arg(negative, 0, 'g', 17)
                                                        .arg(locale.name()));
    return 0;
}

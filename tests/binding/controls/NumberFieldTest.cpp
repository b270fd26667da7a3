/*
 * Exercises the number field through real key events, the clipboard and focus changes, with the
 * default locale pinned for each test. Each case builds a fresh FieldWindow, which holds the field
 * plus a text field that takes the focus away from it. The tests cover the display format fixed
 * when the window opens and the filter on typed and pasted characters. They also cover reading the
 * shown text as a number and column values round-tripped through decimal-comma locales. Last come
 * the range check on losing focus, with its message, beep and Error handler, and digits typed in
 * other scripts.
 */
#include "KitTestFixture.h"

#include "binding/controls/NumberField.h"
#include "binding/controls/TextField.h"
#include "platform/core/System.h"
#include "platform/ui/ScriptedDialogResponder.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using BindKit::NumberField;
using Type = BindKit::NumberField::NumberTypes;

namespace {

// These locales are pinned through LocaleGuard, so separators and currency signs do not depend on
// the machine running the tests.
const QLocale kUS(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

// Each instance is a new window, so every case starts from empty text, default settings and an
// unopened window.
struct FieldWindow {
    FieldWindow() {
        window = std::make_unique<kittest::KitWindow>(QStringLiteral("Items"));
        field = new NumberField(window.get(), QStringLiteral("numAmount"));
        field->SetBounds(10, 10, 120, 22);
        other = new BindKit::TextField(window.get(), QStringLiteral("txtOther"));
        other->SetBounds(10, 40, 120, 22);
    }
    // The field's widget is the target of the key events sent by type().
    QWidget* input() const { return field->widget(); }
    void type(const QString& keys) { QTest::keyClicks(input(), keys); }
    std::unique_ptr<kittest::KitWindow> window;
    NumberField* field;
    BindKit::TextField* other;
};

} // namespace

TEST(NumberField, FormatIsSetOnceWhenItOpens) {
    kittest::LocaleGuard locale(kUS);
    struct Case {
        Type type;
        bool thousands;
        int decimals;
        QString format;
    };
    // Each format has a positive and a negative section split by ';', with the minus escaped; a
    // '$' or '%' is escaped inside both sections, and grouping or decimals change the digit
    // pattern.
    const QList<Case> cases = {
        {Type::PlainNumber, false, 0, "##############0;\\-##############0"},
        {Type::PlainNumber, true, 2, "###,###,###,###,##0.00;\\-###,###,###,###,##0.00"},
        {Type::CurrencyAmount, false, 2, "\\$##############0.00;\\-\\$##############0.00"},
        {Type::Percentage, false, 1, "##############0.0\\%;\\-##############0.0\\%"},
    };
    for (const Case& c : cases) {
        FieldWindow w;
        w.field->Type = c.type;
        w.field->ThousandsSeparator = c.thousands;
        w.field->DecimalPlaces = c.decimals;
        // The format is built here, at opening, from Type, ThousandsSeparator and DecimalPlaces.
        w.window->ensureOpened();
        EXPECT_EQ(w.field->Format(), c.format);
        // Later changes leave the format alone.
        w.field->DecimalPlaces = 5;
        EXPECT_EQ(w.field->Format(), c.format);
    }

    FieldWindow custom;
    custom.field->Type = Type::CustomFormat;
    custom.field->SetFormat(QStringLiteral("#0.0#"));
    custom.window->ensureOpened();
    // A custom format also gets the negative section: an escaped minus before the same pattern.
    EXPECT_EQ(custom.field->Format(), "#0.0#;\\-#0.0#");
    // The number field is not disabled when it opens.
    EXPECT_TRUE(custom.field->Enabled());
}

TEST(NumberField, TypedKeysAreFiltered) {
    kittest::LocaleGuard locale(kUS);
    struct Case {
        int decimals;
        QString start;
        int caret;
        QString keys;
        QString result;
    };
    // Trace of the 1.2.55 case: 1 and the first '.' pass, the second '.' is refused, 2 and 5 fill
    // the two decimal places, and the last 5 would be a third, so it is refused, leaving 1.25.
    const QList<Case> cases = {
        {0, "", 0, "12.5", "125"},                              // no separator without decimal places
        {0, "", 0, "1a2b", "12"},                               // letters refused
        {2, "", 0, "1.2.55", "1.25"},                           // one separator; no third decimal at the end
        {2, "1.25", 2, "9", "1.925"},                           // the limit follows the insertion point
        {2, "1.25", 4, "9", "1.25"},  {0, "-5", 0, "-", "--5"}, // "-" at the very start always passes
        {0, "5", 1, "-", "5"},                                  // anywhere else it is refused
        {0, "", 0, "+ $%", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.start + "|" + c.keys).toStdString());
        FieldWindow w;
        w.field->DecimalPlaces = c.decimals;
        // open() makes the window the active one, so the key clicks below reach the field.
        w.window->open();
        w.field->SetText(c.start);
        w.field->SetSelectionStart(c.caret);
        w.type(c.keys);
        EXPECT_EQ(w.field->Text(), c.result);
    }

    // Backspace and the arrows pass; other control keys (Delete, Home) are refused.
    FieldWindow w;
    w.window->open();
    w.field->SetText(QStringLiteral("123"));
    w.field->SetSelectionStart(3);
    // From caret 3 in 123, Left moves the caret to 2 and Backspace deletes the 2, giving 13;
    // Delete at caret 1 would remove the 3, but it is refused.
    QTest::keyClick(w.input(), Qt::Key_Left);
    QTest::keyClick(w.input(), Qt::Key_Backspace);
    EXPECT_EQ(w.field->Text(), "13");
    QTest::keyClick(w.input(), Qt::Key_Delete);
    EXPECT_EQ(w.field->Text(), "13");
    // filterKey is also called directly: tab and the character with code 1 get opposite results.
    EXPECT_FALSE(w.field->filterKey(QString(QChar(9))));
    EXPECT_TRUE(w.field->filterKey(QString(QChar(1))));
}

TEST(NumberField, PasteKeepsOnlyWhatTheKeysLetThroughAndANonNumberIsNoValue) {
    kittest::LocaleGuard locale(kUS);
    // With two decimal places, -4.5e3 keeps -4.5, drops the e, then takes the 3 as the second
    // decimal; tabs, spaces and letters are dropped.
    const QList<std::pair<QString, QString>> pastes = {
        {"abc", ""}, {"12 mg/dL", "12"}, {"-4.5e3", "-4.53"}, {"\t98\n", "98"}};
    for (const auto& [pasted, kept] : pastes) {
        SCOPED_TRACE(pasted.toStdString());
        FieldWindow w;
        w.field->DecimalPlaces = 2;
        w.window->open();
        QGuiApplication::clipboard()->setText(pasted);
        w.input()->setFocus();
        // Pasted with Ctrl+V into the focused widget, the clipboard text passes through the same
        // filter as typed keys.
        QTest::keyClick(w.input(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(w.field->Text(), kept);
        EXPECT_EQ(w.field->HasValue(), !kept.isEmpty());
    }

    // A text set by the program is shown as it is; without a digit it is no value.
    FieldWindow w;
    // SetText bypasses the key filter, so each text is shown unchanged; HasValue becomes true once
    // a digit is present, so 1-2 counts although it is not a well-formed number.
    const QList<std::pair<QString, bool>> texts = {
        {"abc", false}, {"-", false}, {".", false}, {"1-2", true}, {"0", true}};
    for (const auto& [text, hasValue] : texts) {
        w.field->SetText(text);
        EXPECT_EQ(w.field->Text(), text);
        EXPECT_EQ(w.field->HasValue(), hasValue) << text.toStdString();
    }
}

TEST(NumberField, NumberReadsTheShownText) {
    kittest::LocaleGuard locale(kUS);
    FieldWindow w;
    const QList<std::pair<QString, double>> cases = {
        {"$1,234.50", 1234.5}, {"12.5%", 12.5}, {"", 0}, {"abc", 0}, {"-7", -7}, {"1 000", 1000}};
    for (const auto& [text, number] : cases) {
        w.field->SetText(text);
        EXPECT_DOUBLE_EQ(w.field->Number(), number) << text.toStdString();
    }
}

TEST(NumberField, ValuesSurviveAnUntouchedEditInADecimalCommaLocale) {
    kittest::LocaleGuard locale(kGerman);
    FieldWindow w;
    // The column value is shown with the German decimal comma and read back as the same double.
    w.field->ShowColumnValue(120.5);
    EXPECT_EQ(w.field->Text(), "120,5");
    EXPECT_DOUBLE_EQ(w.field->ColumnValue(), 120.5);

    w.field->Type = Type::Percentage;
    // A percentage shows the stored fraction times 100: 0.125 as 12,5 and 0.07 as 7, with no
    // decimals; ColumnValue divides by 100 again.
    w.field->ShowColumnValue(0.125);
    EXPECT_EQ(w.field->Text(), "12,5");
    EXPECT_DOUBLE_EQ(w.field->ColumnValue(), 0.125);
    w.field->ShowColumnValue(0.07);
    EXPECT_EQ(w.field->Text(), "7");
    EXPECT_DOUBLE_EQ(w.field->ColumnValue(), 0.07);

    // A locale that writes its own minus sign reads it back.
    {
        // The inner guard switches to Swedish for this block only; German is restored when it
        // ends.
        kittest::LocaleGuard swedish(QLocale(QLocale::Swedish, QLocale::Sweden));
        w.field->Type = Type::PlainNumber;
        w.field->ShowColumnValue(-12.25);
        EXPECT_DOUBLE_EQ(w.field->ColumnValue(), -12.25);
    }

    // The user's decimal separator is the one the filter lets through.
    w.field->Type = Type::PlainNumber;
    w.field->DecimalPlaces = 1;
    // With one decimal place in German, the '.' is refused and the ',' taken, so typing 98.,6
    // gives 98,6, which reads as 98.6.
    w.window->open();
    w.field->SetText(QString());
    w.type(QStringLiteral("98.,6"));
    EXPECT_EQ(w.field->Text(), "98,6");
    EXPECT_DOUBLE_EQ(w.field->ColumnValue(), 98.6);

    // No value (a new row) leaves the field empty, so a mandatory field has no value.
    w.field->Mandatory = true;
    w.field->ShowColumnValue(QVariant());
    EXPECT_EQ(w.field->Text(), "");
    EXPECT_FALSE(w.field->HasValue());
}

TEST(NumberField, RangeIsCheckedWhenTheFocusLeaves) {
    kittest::LocaleGuard locale(kUS);
    platform::ScriptedDialogResponder responder;
    platform::ScopedResponder scoped(responder);

    struct Case {
        double minimum, maximum;
        QString text;
        QString message; // empty: no message
    };
    // Equal bounds turn the check off: in the 7, 7 case, 5 is below 7 yet passes. With the minimum
    // above the maximum, every value fails one side: 2 is below 2.5, while 3 passes the minimum
    // and then exceeds 1, so the minimum is checked first.
    const QList<Case> cases = {
        {0, 0, "5", ""}, // equal bounds: no check
        {7, 7, "5", ""},
        {1, 10, "", "The value of numAmount cannot be less than 1."}, // empty reads 0
        {1, 10, "1", ""},                                             // equal to a bound passes
        {1, 10, "10", ""},
        {1, 10, "10.5", "The value of numAmount cannot be greater than 10."},
        {2.5, 1, "2", "The value of numAmount cannot be less than 2.5."}, // min above max: all fail
        {2.5, 1, "3", "The value of numAmount cannot be greater than 1."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        FieldWindow w;
        w.field->MinimumValue = c.minimum;
        w.field->MaximumValue = c.maximum;
        w.field->DecimalPlaces = 1;
        int focusLost = 0;
        w.field->FocusLost = [&] { ++focusLost; };
        w.window->open();
        w.field->SetFocus();
        w.field->SetText(c.text);
        // Earlier messages are cleared and the beep count is noted here, so only what leaving the
        // field causes is counted.
        responder.clear();
        const int beeps = platform::beepCount();
        // Moving the focus to the other field fires FocusLost once and runs the range check.
        w.other->SetFocus();
        EXPECT_EQ(focusLost, 1);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(responder.messageBoxTexts().isEmpty());
            EXPECT_EQ(platform::beepCount(), beeps);
        } else {
            EXPECT_EQ(responder.messageBoxTexts(), QStringList{c.message});
            EXPECT_EQ(platform::beepCount(), beeps + 1);
            EXPECT_EQ(w.field->Text(), c.text); // left for the user to correct
            // After a failed check the focus is given back to the field.
            EXPECT_TRUE(w.field->HasFocus());
        }
    }
}

TEST(NumberField, ErrorHandlerReplacesTheRangeMessage) {
    kittest::LocaleGuard locale(kUS);
    platform::ScriptedDialogResponder responder;
    platform::ScopedResponder scoped(responder);
    FieldWindow w;
    w.field->MinimumValue = 10;
    w.field->MaximumValue = 20;
    w.field->DisplayName = QStringLiteral("Amount");
    QList<int> codes;
    QString answer;
    // Error receives a code for the bound that failed and returns the message to show: 5 below 10
    // gives code 2, and 25 above 20 gives code 1.
    w.field->Error = [&](int code) {
        codes << code;
        return answer;
    };
    int focusLost = 0;
    w.field->FocusLost = [&] { ++focusLost; };
    w.window->open();

    // An empty answer: nothing shown, no beep, the focus still goes back.
    w.field->SetFocus();
    w.field->SetText(QStringLiteral("5"));
    int beeps = platform::beepCount();
    w.other->SetFocus();
    EXPECT_EQ(codes, QList<int>{2});
    EXPECT_TRUE(responder.messageBoxTexts().isEmpty());
    EXPECT_EQ(platform::beepCount(), beeps);
    EXPECT_TRUE(w.field->HasFocus());
    EXPECT_EQ(focusLost, 1);

    answer = QStringLiteral("Too big");
    // The field still holds the focus returned after the first failure, so only the text is
    // changed before the focus leaves again.
    w.field->SetText(QStringLiteral("25"));
    beeps = platform::beepCount();
    w.other->SetFocus();
    EXPECT_EQ(codes, (QList<int>{2, 1}));
    EXPECT_EQ(responder.messageBoxTexts(), QStringList{"Too big"});
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_EQ(focusLost, 2);
}

// A digit is any decimal digit, in whichever script the person's keyboard types it: typed into
// the field it stays as typed and reads as its value, in the field's own language or another.
TEST(NumberField, DigitsOfEveryScriptAreTypedAndReadAsTheirValue) {
    struct Case {
        const char* locale;
        QString typed;
        double number;
    };
    const QList<Case> cases = {
        {"ar_EG", QStringLiteral("\u0661\u0662\u0663"), 123},  // Arabic-Indic
        {"fa_IR", QStringLiteral("\u06F1\u06F2\u06F3"), 123},  // Persian
        {"bn_BD", QStringLiteral("\u09E7\u09E8\u09E9"), 123},  // Bengali
        {"my_MM", QStringLiteral("\u1041\u1042\u1043"), 123},  // Myanmar
        {"mr_IN", QStringLiteral("\u0967\u0968\u0969"), 123},  // Devanagari
        {"ne_NP", QStringLiteral("\u0967\u0968\u0969"), 123},  // Devanagari
        {"en_US", QStringLiteral("\u0661\u0662\u0663"), 123},  // an Arabic keyboard in English
        {"ar_EG", QStringLiteral("\u06F4\u06F5"), 45},         // a Persian keyboard in Arabic
        {"ar_EG", QStringLiteral("-\u0669x\u0668"), -98},      // a minus at the start, no letters
        {"en_US", QStringLiteral("\U0001D7D0\U0001D7D7"), 29}, // digits beyond 16 bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.typed.toStdString());
        kittest::LocaleGuard locale{QLocale(QString::fromLatin1(c.locale))};
        FieldWindow w;
        w.window->open();
        w.field->SetText(QString());
        w.input()->setFocus();
        // toUcs4 splits the text into code points, so each digit from U+1D7D0 up, two UTF-16 units
        // long, is sent as one key whose text is a surrogate pair.
        for (const uint code : c.typed.toUcs4()) {
            const char32_t ch = code;
            const QString key = QString::fromUcs4(&ch, 1);
            // The key code is the code point itself, and the character is the event's text, for
            // both press and release.
            QTest::sendKeyEvent(QTest::Press, w.input(), Qt::Key(code), key, Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, w.input(), Qt::Key(code), key, Qt::NoModifier);
        }
        // The x is the only character refused; the minus stays because it is at the very start.
        QString kept = c.typed;
        kept.remove(QLatin1Char('x'));
        EXPECT_EQ(w.field->Text(), kept);
        EXPECT_TRUE(w.field->HasValue());
        EXPECT_DOUBLE_EQ(w.field->Number(), c.number);
    }
}

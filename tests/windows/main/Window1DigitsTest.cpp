// The readings window in languages whose digits are not 0-9, and with keyboards that type another
// script's digits: every field that takes a number reads each typed digit as its value.
#include "windows/main/Window1.h"

#include "binding/commands/EditingButton.h"
#include "binding/commands/QueryRowsListBox.h"
#include "binding/commands/SearchField.h"
#include "binding/controls/DateTimePicker.h"
#include "binding/controls/NumberField.h"
#include "platform/database/SQLiteDatabase.h"
#include "platform/ui/DesktopDateControl.h"
#include "platform/ui/ScriptedDialogResponder.h"
#include "support/ScopedLocale.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The locale the program shows numbers in for the test's lifetime, as LANG gives it to a person.
class DefaultLocale {
public:
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(m_saved); }
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;

private:
    QLocale m_saved;
};

// The ten digits of a script, from its zero, as a keyboard of that script types them.
QString digits(char32_t zero, const QString& latin) {
    QString text;
    for (const QChar c : latin) {
        if (c >= u'0' && c <= u'9') {
            const char32_t digit = zero + char32_t(c.unicode() - u'0');
            text += QString::fromUcs4(&digit, 1);
        } else {
            text += c;
        }
    }
    return text;
}

// Types text as a keyboard does, a key press with its character at a time: a key of another
// script's digit comes with that digit as its text (and, as from X11, its code point as key).
void typeKeys(QWidget* widget, const QString& text) {
    for (const uint code : text.toUcs4()) {
        const char32_t c = code;
        const QString character = QString::fromUcs4(&c, 1);
        const Qt::Key key = Qt::Key(c);
        QTest::sendKeyEvent(QTest::Press, widget, key, character, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, character, Qt::NoModifier);
    }
}

QLineEdit* lineOf(QWidget* widget) {
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return line;
    return widget->findChild<QLineEdit*>();
}

// Gives the field the keyboard with its text selected, so what is typed replaces it.
QLineEdit* focusAndSelect(QWidget* widget) {
    QLineEdit* line = lineOf(widget);
    widget->setFocus();
    if (line)
        line->selectAll();
    return line;
}

} // namespace

TEST(Window1Digits, EveryNumberFieldReadsTheDigitsTheKeyboardTypes) {
    struct Case {
        const char* locale;    // the person's language
        char32_t keyboardZero; // the zero of the digits the keyboard types
    };
    const Case cases[] = {
        {"ar_EG", U'\u0660'}, // Arabic-Indic
        {"fa_IR", U'\u06F0'}, // Persian (extended Arabic-Indic)
        {"bn_BD", U'\u09E6'}, // Bengali
        {"my_MM", U'\u1040'}, // Myanmar
        {"mr_IN", U'\u0966'}, // Devanagari
        {"ne_NP", U'\u0966'}, // Devanagari
        {"de_DE", U'\u0660'}, // an Arabic keyboard where the program shows 0-9
        {"ar_EG", U'\u06F0'}, // a Persian keyboard where the program shows Arabic-Indic digits
        {"fa_IR", U'0'},      // 0-9 where the program shows Persian digits
        // Digits outside the Basic Multilingual Plane, two code units each: an Adlam keyboard's,
        // and the mathematical ones a paste brings.
        {"de_DE", U'\U0001E950'},
        {"ar_EG", U'\U0001D7CE'},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.locale);
        SCOPED_TRACE(
            (name + QStringLiteral(", keyboard digits from U+") + QString::number(uint(c.keyboardZero), 16).toUpper())
                .toStdString());
        testsupport::ScopedLocale cLibrary(name + QStringLiteral(".UTF-8"));
        DefaultLocale locale{QLocale(name)};
        testsupport::TempHome home;
        ASSERT_TRUE(testsupport::copyTemplateStore(home));
        platform::ScriptedDialogResponder responder;
        platform::ScopedResponder scoped(responder);

        class Window1* w = Window1();
        ASSERT_NE(w, nullptr);
        w->Show();
        ASSERT_TRUE(QTest::qWaitFor([w] { return !w->SearchReadings->Hint().isEmpty(); }, 5000));
        auto pressSegment = [w](int segment) { // 1 New, 3 Done
            QTest::mouseClick(w->EditingButton1->widget(), Qt::LeftButton, {},
                              w->EditingButton1->segmentRect(segment).center());
        };

        // A new reading: its value and the hour of its time.
        pressSegment(1);
        focusAndSelect(w->numReading->widget());
        typeKeys(w->numReading->widget(), digits(c.keyboardZero, QStringLiteral("123")));
        EXPECT_TRUE(w->numReading->HasValue()) << w->numReading->Text().toStdString();
        EXPECT_EQ(w->numReading->Number(), 123);
        QWidget* time = w->dtpDate->timeWidget();
        auto* timeEdit = qobject_cast<QDateTimeEdit*>(time);
        ASSERT_NE(timeEdit, nullptr);
        focusAndSelect(time);
        timeEdit->setSelectedSection(QDateTimeEdit::HourSection);
        typeKeys(lineOf(time), digits(c.keyboardZero, QStringLiteral("07")));
        timeEdit->setSelectedSection(QDateTimeEdit::MinuteSection);
        typeKeys(lineOf(time), digits(c.keyboardZero, QStringLiteral("45")));
        EXPECT_EQ(w->dtpDate->SelectedDate().time().hour(), 7);
        EXPECT_EQ(w->dtpDate->SelectedDate().time().minute(), 45);
        pressSegment(3);
        EXPECT_EQ(responder.messageBoxTexts(), QStringList());

        platform::SQLiteDatabase store{platform::FolderItem(home.storePath())};
        store.Connect();
        auto rows = store.SelectSQL(QStringLiteral("SELECT Reading, substr(DateTime, 12, 5) FROM Readings"));
        ASSERT_FALSE(rows->AfterLastRow());
        EXPECT_EQ(rows->ColumnAt(0).Value().toInt(), 123);
        EXPECT_EQ(rows->ColumnAt(1).StringValue(), QStringLiteral("07:45"));

        // The search by value finds it, and a range over it too; another value finds nothing.
        for (const auto& [typed, found] :
             {std::pair{QStringLiteral("123"), 1}, std::pair{QStringLiteral("100...150"), 1},
              std::pair{QStringLiteral(">124"), 0}}) {
            focusAndSelect(w->SearchReadings->widget());
            typeKeys(lineOf(w->SearchReadings->widget()), digits(c.keyboardZero, typed));
            EXPECT_EQ(w->SearchResults->RowCount(), found) << typed.toStdString();
        }

        // The date of birth: a day, a month and a year.
        const int expected[] = {5, 3, 1990};
        const QString dateParts[] = {QStringLiteral("5"), QStringLiteral("3"), QStringLiteral("1990")};
        for (int part = 0; part < 3; ++part) {
            QWidget* field = w->dteDOB->partWidget(part);
            focusAndSelect(field);
            typeKeys(lineOf(field), digits(c.keyboardZero, dateParts[part]));
        }
        EXPECT_EQ(w->dteDOB->Day(), expected[0]);
        EXPECT_EQ(w->dteDOB->Month(), expected[1]);
        EXPECT_EQ(w->dteDOB->Year(), expected[2]);

        QPointer<class Window1> guard(w);
        w->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

namespace {

// A readings window over a fresh store, shown, for one case.
struct ReadingsWindow {
    ReadingsWindow() {
        EXPECT_TRUE(testsupport::copyTemplateStore(home));
        w = Window1();
        w->Show();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !w->SearchReadings->Hint().isEmpty(); }, 5000));
    }
    ~ReadingsWindow() {
        w->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void press(int segment) { // 1 New, 3 Done
        QTest::mouseClick(w->EditingButton1->widget(), Qt::LeftButton, {},
                          w->EditingButton1->segmentRect(segment).center());
    }
    // The readings stored, each as its value, its type in the store and its time.
    QStringList stored() const {
        platform::SQLiteDatabase store{platform::FolderItem(home.storePath())};
        store.Connect();
        auto rows = store.SelectSQL(QStringLiteral(
            "SELECT Reading || ' ' || typeof(Reading) || ' ' || substr(DateTime, 12, 5) FROM Readings ORDER BY ID"));
        QStringList found;
        for (; !rows->AfterLastRow(); rows->MoveToNextRow())
            found << rows->ColumnAt(0).StringValue();
        return found;
    }
    testsupport::TempHome home;
    platform::ScriptedDialogResponder responder;
    platform::ScopedResponder scoped{responder};
    class Window1* w = nullptr;
};

void paste(QWidget* focused, const QString& text) {
    QApplication::clipboard()->setText(text);
    QTest::keyClick(focused, Qt::Key_V, Qt::ControlModifier);
}

} // namespace

// The time typed over the hour, selected as a person selects it (a click into the field, Home,
// Shift+Right twice), or over the whole time (a click, Ctrl+A) is the time stored, whatever plane
// of Unicode its digits lie in.
TEST(Window1Digits, TheTimeTypedOrPastedOverTheHourIsTheTimeStored) {
    enum Over { Hour, WholeTime };
    const struct Case {
        const char* what;
        QString text;
        bool pasted;
        Over over;
        QString shown;
    } cases[] = {
        {"Adlam, typed", QStringLiteral("𞥐𞥗𞥔𞥕"), false, Hour, QStringLiteral("07:45")},
        {"Adlam, pasted", QStringLiteral("𞥐𞥗𞥔𞥕"), true, Hour, QStringLiteral("07:45")},
        {"mathematical and Latin, typed", QStringLiteral("𝟎𝟕45"), false, Hour, QStringLiteral("07:45")},
        {"mathematical, pasted", QStringLiteral("𝟎𝟕𝟒𝟓"), true, Hour, QStringLiteral("07:45")},
        {"Latin, pasted", QStringLiteral("0745"), true, Hour, QStringLiteral("07:45")},
        {"Latin, typed over the whole time", QStringLiteral("21:40"), false, WholeTime, QStringLiteral("21:40")},
        {"Adlam, typed over all", QStringLiteral("𞥒𞥑:𞥔𞥐"), false, WholeTime, QStringLiteral("21:40")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReadingsWindow r;
        r.press(1);
        focusAndSelect(r.w->numReading->widget());
        typeKeys(r.w->numReading->widget(), QStringLiteral("123"));
        // An hour other than the one typed, whenever the test runs.
        r.w->dtpDate->SetSelectedDate(QDateTime(r.w->dtpDate->SelectedDate().date(), QTime(8, 12)));
        QLineEdit* time = lineOf(r.w->dtpDate->timeWidget());
        QTest::mouseClick(time, Qt::LeftButton, {}, QPoint(time->width() - 4, time->height() / 2));
        QWidget* field = QApplication::focusWidget();
        if (c.over == WholeTime) {
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            ASSERT_EQ(time->selectedText(), QStringLiteral("08:12"));
        } else {
            QTest::keyClick(field, Qt::Key_Home);
            QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
            QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
            ASSERT_EQ(time->selectedText().size(), 2);
        }
        if (c.pasted)
            paste(field, c.text);
        else
            typeKeys(field, c.text);
        EXPECT_EQ(time->text(), c.shown);
        r.press(3);
        EXPECT_EQ(r.responder.messageBoxTexts(), QStringList());
        EXPECT_EQ(r.stored(), QStringList{QStringLiteral("123 integer ") + c.shown});
    }
}

// The Reading field holds digits alone, typed or pasted, and a number the store cannot keep
// whole is refused at Done with the typed text kept, nothing stored.
TEST(Window1Digits, TheReadingPastedIsTheReadingStoredOrRefused) {
    const QString tooLarge = QStringLiteral("The value of numReading is too large to be stored.");
    const struct Case {
        QString pasted;
        QString shown;  // the field's text after the paste
        QString stored; // empty: refused at Done
    } cases[] = {
        // A paste with anything but digits is refused whole: dropping its sign or separator
        // would make another number of it.
        {QStringLiteral("-５٠"), QStringLiteral("7"), QStringLiteral("7 integer")},
        {QStringLiteral("5.5"), QStringLiteral("7"), QStringLiteral("7 integer")},
        {QStringLiteral("120 mg/dL"), QStringLiteral("7"), QStringLiteral("7 integer")},
        {QStringLiteral("１２０"), QStringLiteral("１２０"), QStringLiteral("120 integer")},
        {QStringLiteral(" 98\t"), QStringLiteral("98"), QStringLiteral("98 integer")},
        {QStringLiteral("9007199254740993"), QStringLiteral("9007199254740993"),
         QStringLiteral("9007199254740993 integer")},
        {QStringLiteral("9223372036854775807"), QStringLiteral("9223372036854775807"),
         QStringLiteral("9223372036854775807 integer")},
        {QStringLiteral("9223372036854775808"), QStringLiteral("9223372036854775808"), QString()},
        {QStringLiteral("123456789012345678901"), QStringLiteral("123456789012345678901"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted.toStdString());
        ReadingsWindow r;
        r.press(1);
        QWidget* field = r.w->numReading->widget();
        focusAndSelect(field);
        typeKeys(field, QStringLiteral("-7")); // the minus key is refused
        ASSERT_EQ(r.w->numReading->Text(), QStringLiteral("7"));
        lineOf(field)->selectAll();
        paste(field, c.pasted);
        EXPECT_EQ(r.w->numReading->Text(), c.shown);
        r.press(3);
        if (c.stored.isEmpty()) {
            EXPECT_EQ(r.responder.messageBoxTexts(), QStringList{tooLarge});
            EXPECT_EQ(r.stored(), QStringList());
            EXPECT_EQ(r.w->numReading->Text(), c.shown);
        } else {
            EXPECT_EQ(r.responder.messageBoxTexts(), QStringList());
            ASSERT_EQ(r.stored().size(), 1);
            EXPECT_TRUE(r.stored().constFirst().startsWith(c.stored + u' ')) << r.stored().constFirst().toStdString();
            // The form shows the number stored, not one a Double rounds it to.
            EXPECT_EQ(r.w->numReading->Text(), c.stored.section(u' ', 0, 0));
        }
    }
}

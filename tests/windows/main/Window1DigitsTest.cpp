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

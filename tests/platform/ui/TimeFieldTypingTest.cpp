// Typing a time into the picker's time field after a click: the part clicked is the part that
// the typed digits replace, wherever in that part the click lands.
#include "UiFixture.h"

#include "platform/ui/DesktopDateTimePicker.h"

#include <QClipboard>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <algorithm>

using namespace platform;

namespace {

QLineEdit* lineOf(QWidget* field) {
    return field->findChild<QLineEdit*>();
}

// The pixel of the line that clicks on character `index` of its text, on the character's left
// half (the insertion point goes before it) or on its right half (after it). The line's own
// reading of a click decides, so the test follows the font and the centring of the text.
QPoint onCharacter(QLineEdit* line, int index, bool rightHalf) {
    const int y = line->height() / 2;
    // The first pixel that puts the insertion point after the character is the middle of it.
    for (int x = 0; x < line->width(); ++x)
        if (line->cursorPositionAt(QPoint(x, y)) > index)
            return QPoint(rightHalf ? x + 1 : x - 2, y);
    ADD_FAILURE() << "no pixel after character " << index;
    return {};
}

std::string shown(const QDateTime& value) {
    return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

// Types text as a keyboard does, a key press and release for each character, the character as
// the key's text (two code units for one outside the Basic Multilingual Plane).
void typeKeys(QWidget* widget, const QString& text) {
    for (const uint code : text.toUcs4()) {
        const char32_t c = code;
        const QString character = QString::fromUcs4(&c, 1);
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key(c), character, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key(c), character, Qt::NoModifier);
    }
}

struct Click {
    int character; // in the text the field shows
    bool rightHalf;
};

} // namespace

TEST_F(UiTest, TimeFieldClickedIntoTakesTheTypedPartWholeWhereverTheClickLands) {
    auto* picker = new DesktopDateTimePicker(window, QStringLiteral("dtpDate"));
    picker->SetBounds(10, 10, 348, 191);
    const QDate day(2026, 12, 13);
    const QDateTime start(day, QTime(13, 7));
    show();
    QWidget* field = picker->timeWidget();
    QLineEdit* line = lineOf(field);
    ASSERT_NE(line, nullptr);

    // The field shows "13:07": characters 0 and 1 are the hours, 3 and 4 the minutes.
    struct Case {
        const char* what;
        QList<Click> clicks; // on a field that did not have the keyboard before the first
        QString typed;
        QTime stored;
    } cases[] = {
        {"on the first hour digit", {{0, false}}, "07:15", QTime(7, 15)},
        {"between the hour digits", {{0, true}}, "07:15", QTime(7, 15)},
        {"on the second hour digit", {{1, false}}, "07:15", QTime(7, 15)},
        {"just after the hour digits", {{1, true}}, "07:15", QTime(7, 15)},
        {"the hours alone", {{0, true}}, "9", QTime(9, 7)},
        {"just before the minutes", {{3, false}}, "45", QTime(13, 45)},
        {"on the minutes", {{3, true}}, "45", QTime(13, 45)},
        {"after the minutes", {{4, true}}, "45", QTime(13, 45)},
        {"the minutes, then the hours", {{4, false}, {0, false}}, "08", QTime(8, 7)},
        // A double-click selects as it did.
        {"a double-click on the minutes", {{3, true}, {3, true}}, "30", QTime(13, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        picker->SetSelectedDate(start);
        picker->calendarWidget()->setFocus();
        for (int i = 0; i < c.clicks.size(); ++i) {
            const QPoint at = onCharacter(line, c.clicks[i].character, c.clicks[i].rightHalf);
            if (i > 0 && c.clicks[i].character == c.clicks[i - 1].character)
                QTest::mouseDClick(line, Qt::LeftButton, {}, at);
            else
                QTest::mouseClick(line, Qt::LeftButton, {}, at);
        }
        ASSERT_TRUE(field->hasFocus());
        QTest::keyClicks(focused(), c.typed);
        EXPECT_EQ(shown(picker->SelectedDate()), shown(QDateTime(day, c.stored)));
    }

    // Tab into the field from the calendar starts at the hours, as before.
    picker->SetSelectedDate(start);
    picker->calendarWidget()->setFocus();
    QTest::keyClick(picker->calendarWidget(), Qt::Key_Tab);
    ASSERT_TRUE(field->hasFocus());
    QTest::keyClicks(focused(), QStringLiteral("07:15"));
    EXPECT_EQ(shown(picker->SelectedDate()), shown(QDateTime(day, QTime(7, 15))));
}

TEST_F(UiTest, CompactDateAndTimeFieldClickedIntoTakesTheTypedPartWhole) {
    auto* picker = new DesktopDateTimePicker(window, QStringLiteral("dtpDate"));
    picker->SetGraphicalDisplay(false);
    picker->SetBounds(10, 10, 220, 24);
    const QDateTime start(QDate(2026, 12, 13), QTime(13, 7));
    show();
    QLineEdit* line = lineOf(picker->timeWidget());
    ASSERT_NE(line, nullptr);

    // "2026-12-13 13:07"
    const struct {
        const char* what;
        int character;
        QString typed;
        QDateTime stored;
    } cases[] = {
        {"the day", 9, "05", QDateTime(QDate(2026, 12, 5), QTime(13, 7))},
        {"the month", 5, "03", QDateTime(QDate(2026, 3, 13), QTime(13, 7))},
        {"the minutes", 14, "45", QDateTime(QDate(2026, 12, 13), QTime(13, 45))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        picker->SetSelectedDate(start);
        window->widget()->setFocus();
        QTest::mouseClick(line, Qt::LeftButton, {}, onCharacter(line, c.character, false));
        QTest::keyClicks(focused(), c.typed);
        EXPECT_EQ(shown(picker->SelectedDate()), shown(c.stored));
    }
}

// The digits typed over the hour, each a key, or pasted there, fill the hours and then the
// minutes, in whichever script and plane of Unicode they are written; so do the digits typed over
// the whole time, selected with Ctrl+A, as they replace it whole.
TEST_F(UiTest, TimeFieldTakesTheDigitsOfEveryScriptTypedOrPastedOverTheHour) {
    auto* picker = new DesktopDateTimePicker(window, QStringLiteral("dtpDate"));
    picker->SetBounds(10, 10, 348, 191);
    const QDate day(2026, 12, 13);
    show();
    QLineEdit* line = lineOf(picker->timeWidget());
    ASSERT_NE(line, nullptr);

    struct Case {
        QString text;
        QString shown;
    };
    // Arabic-Indic digits are shown in the program's 0-9; Adlam and the mathematical digits lie
    // outside the Basic Multilingual Plane. One case a line, which clang-format's versions would
    // each lay out otherwise, as they count these characters' widths differently.
    // clang-format off
    const Case cases[] = {
        {"0745", "07:45"},
        {"21:40", "21:40"},
        {"٠٧٤٥", "07:45"},
        {"٢١:٤٠", "21:40"},
        {"𞥐𞥗𞥔𞥕", "07:45"},
        {"𞥑𞥑𞥓𞥓", "11:33"},
        {"𝟏𝟎𝟏𝟎", "10:10"},
        {"𝟎𝟕45", "07:45"},
        {"07𝟒𝟓", "07:45"},
        {"𞥐𞥗:𞥔𞥕", "07:45"},
        {"０７：４５", "07:45"},
    };
    // clang-format on
    enum class Way { TypedOverTheHour, PastedOverTheHour, TypedOverTheWholeTime };
    for (const Way way : {Way::TypedOverTheHour, Way::PastedOverTheHour, Way::TypedOverTheWholeTime}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(
                (QStringList{"typed over the hour", "pasted over the hour", "typed over the whole time"}[int(way)] +
                 QLatin1Char(' ') + c.text)
                    .toStdString());
            picker->SetSelectedDate(QDateTime(day, QTime(12, 34)));
            picker->calendarWidget()->setFocus();
            QTest::mouseClick(line, Qt::LeftButton, {}, onCharacter(line, 4, true));
            if (way == Way::TypedOverTheWholeTime) {
                QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
                ASSERT_EQ(line->selectedText(), QStringLiteral("12:34"));
            } else {
                // The hour selected as a person selects it: a click, Home, Shift+Right twice.
                QTest::keyClick(focused(), Qt::Key_Home);
                QTest::keyClick(focused(), Qt::Key_Right, Qt::ShiftModifier);
                QTest::keyClick(focused(), Qt::Key_Right, Qt::ShiftModifier);
                ASSERT_EQ(line->selectedText(), QStringLiteral("12"));
            }
            if (way == Way::PastedOverTheHour) {
                QGuiApplication::clipboard()->setText(c.text);
                QTest::keyClick(focused(), Qt::Key_V, Qt::ControlModifier);
            } else {
                typeKeys(focused(), c.text);
            }
            EXPECT_EQ(line->text(), c.shown);
            EXPECT_EQ(shown(picker->SelectedDate()),
                      shown(QDateTime(day, QTime::fromString(c.shown, QStringLiteral("HH:mm")))));
        }
    }

    // A whole time pasted over the whole text replaces it.
    picker->SetSelectedDate(QDateTime(day, QTime(12, 34)));
    line->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("𝟎𝟕:𝟒𝟓"));
    QTest::keyClick(focused(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(shown(picker->SelectedDate()), shown(QDateTime(day, QTime(7, 45))));
}

// A whole value typed over the whole text of each of the picker's fields (Ctrl+A, then the value
// as a person types it, separators included) is the value held. A section that fills moves the
// field on by itself, and the separator typed after it must not move it on again; one typed where
// the section is not yet full moves it on. The AM/PM section takes the locale's texts.
TEST_F(UiTest, EveryLayoutOfThePickerTakesTheWholeValueTypedOverItsWholeText) {
    using Mode = DesktopDateTimePicker::DisplayModes;
    enum Layout { Clock, Compact };
    const QDateTime morning(QDate(2025, 7, 21), QTime(8, 12, 33));
    const QDateTime evening(QDate(2025, 7, 21), QTime(20, 12, 33));
    const QDate day = morning.date();
    struct Case {
        const char* what;
        Layout layout;
        Mode mode;
        bool seconds;
        bool twentyFour;
        const char* locale; // the field's language; null for the program's own
        QDateTime start;
        QString typed;
        QString shown; // the field's text afterwards
        QDateTime held;
    };
    // One case a line, which clang-format's versions would each lay out otherwise, as they count
    // the widths of these characters differently.
    // clang-format off
    const Case cases[] = {
        {"compact date and time", Compact, Mode::DateAndTime, false, true, nullptr, morning, "2026-12-05 08:30", "2026-12-05 08:30", QDateTime(QDate(2026, 12, 5), QTime(8, 30, 33))},
        {"compact date and time, month and day not as before", Compact, Mode::DateAndTime, false, true, nullptr, morning, "2026-03-05 21:40", "2026-03-05 21:40", QDateTime(QDate(2026, 3, 5), QTime(21, 40, 33))},
        {"compact, a month and an hour of one digit", Compact, Mode::DateAndTime, false, true, nullptr, morning, "2026-1-5 9:05", "2026-01-05 09:05", QDateTime(QDate(2026, 1, 5), QTime(9, 5, 33))},
        {"compact with seconds", Compact, Mode::DateAndTime, true, true, nullptr, morning, "2026-03-05 21:40:15", "2026-03-05 21:40:15", QDateTime(QDate(2026, 3, 5), QTime(21, 40, 15))},
        {"compact, 12-hour", Compact, Mode::DateAndTime, false, false, nullptr, morning, "2026-03-05 9:05 PM", "2026-03-05 9:05 PM", QDateTime(QDate(2026, 3, 5), QTime(21, 5, 33))},
        {"compact, 12-hour with seconds", Compact, Mode::DateAndTime, true, false, nullptr, evening, "2026-03-05 11:05:07 AM", "2026-03-05 11:05:07 AM", QDateTime(QDate(2026, 3, 5), QTime(11, 5, 7))},
        {"compact date", Compact, Mode::DateOnly, false, true, nullptr, morning, "2026-03-05", "2026-03-05", QDateTime(QDate(2026, 3, 5), morning.time())},
        {"compact date, a month of one digit", Compact, Mode::DateOnly, false, true, nullptr, morning, "2026-1-15", "2026-01-15", QDateTime(QDate(2026, 1, 15), morning.time())},
        {"compact time", Compact, Mode::TimeOnly, false, true, nullptr, morning, "21:40", "21:40", QDateTime(day, QTime(21, 40, 33))},
        {"HH:mm", Clock, Mode::DateAndTime, false, true, nullptr, morning, "21:40", "21:40", QDateTime(day, QTime(21, 40, 33))},
        {"HH:mm, an hour of one digit that fills it", Clock, Mode::DateAndTime, false, true, nullptr, morning, "9:05", "09:05", QDateTime(day, QTime(9, 5, 33))},
        {"HH:mm, an hour of one digit that does not", Clock, Mode::DateAndTime, false, true, nullptr, morning, "1:05", "01:05", QDateTime(day, QTime(1, 5, 33))},
        {"time with seconds", Clock, Mode::DateAndTime, true, true, nullptr, morning, "21:40:15", "21:40:15", QDateTime(day, QTime(21, 40, 15))},
        {"time only, with seconds", Clock, Mode::TimeOnly, true, true, nullptr, morning, "07:08:09", "07:08:09", QDateTime(day, QTime(7, 8, 9))},
        {"12-hour time", Clock, Mode::DateAndTime, false, false, nullptr, morning, "9:05 PM", "9:05 PM", QDateTime(day, QTime(21, 5, 33))},
        {"12-hour time, in lower case", Clock, Mode::DateAndTime, false, false, nullptr, morning, "10:05 pm", "10:05 PM", QDateTime(day, QTime(22, 5, 33))},
        {"12-hour time, midnight", Clock, Mode::DateAndTime, false, false, nullptr, evening, "12:30 AM", "12:30 AM", QDateTime(day, QTime(0, 30, 33))},
        {"12-hour time with seconds", Clock, Mode::DateAndTime, true, false, nullptr, evening, "1:02:03 AM", "1:02:03 AM", QDateTime(day, QTime(1, 2, 3))},
        {"Arabic-Indic digits, compact", Compact, Mode::DateAndTime, false, true, nullptr, morning, "٢٠٢٦-٠٣-٠٥ ٢١:٤٠", "2026-03-05 21:40", QDateTime(QDate(2026, 3, 5), QTime(21, 40, 33))},
        {"Arabic-Indic digits, 12-hour", Clock, Mode::DateAndTime, false, false, nullptr, morning, "٩:٠٥ PM", "9:05 PM", QDateTime(day, QTime(21, 5, 33))},
        {"fullwidth, with seconds", Clock, Mode::DateAndTime, true, true, nullptr, morning, "２１：４０：１５", "21:40:15", QDateTime(day, QTime(21, 40, 15))},
        {"fullwidth, an hour of one digit", Clock, Mode::DateAndTime, false, true, nullptr, morning, "１：０５", "01:05", QDateTime(day, QTime(1, 5, 33))},
        {"fullwidth, compact", Compact, Mode::DateAndTime, false, true, nullptr, morning, "２０２６－０３－０５　２１：４０", "2026-03-05 21:40", QDateTime(QDate(2026, 3, 5), QTime(21, 40, 33))},
        {"Arabic, 12-hour in the locale's digits and texts", Clock, Mode::DateAndTime, false, false, "ar_EG", morning, "٩:٠٥ م", "٩:٠٥ م", QDateTime(day, QTime(21, 5, 33))},
        {"Arabic, compact 12-hour typed in 0-9", Compact, Mode::DateAndTime, false, false, "ar_EG", evening, "2026-03-05 9:05 ص", "٢٠٢٦-٠٣-٠٥ ٩:٠٥ ص", QDateTime(QDate(2026, 3, 5), QTime(9, 5, 33))},
        {"Japanese, 12-hour", Clock, Mode::DateAndTime, false, false, "ja_JP", morning, "9:05 午後", "9:05 午後", QDateTime(day, QTime(21, 5, 33))},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* picker = new DesktopDateTimePicker(window, QStringLiteral("dtpDate"));
        picker->SetBounds(10, 10, 348, 191);
        if (c.locale)
            picker->widget()->setLocale(QLocale(QString::fromLatin1(c.locale)));
        picker->SetGraphicalDisplay(c.layout == Clock);
        picker->SetDisplayMode(c.mode);
        picker->SetDisplaySeconds(c.seconds);
        picker->SetTwentyFourHourClock(c.twentyFour);
        picker->SetSelectedDate(c.start);
        show();
        QLineEdit* line = lineOf(picker->timeWidget());
        ASSERT_NE(line, nullptr);
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(line->width() / 2, line->height() / 2));
        ASSERT_EQ(focused(), picker->timeWidget());
        QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
        ASSERT_EQ(line->selectedText(), line->text());
        const QList<uint> codes = c.typed.toUcs4();
        if (std::all_of(codes.begin(), codes.end(), [](uint code) { return code < 0x80; }))
            QTest::keyClicks(focused(), c.typed);
        else
            typeKeys(focused(), c.typed);
        EXPECT_EQ(line->text().toStdString(), c.shown.toStdString());
        EXPECT_EQ(shown(picker->SelectedDate()), shown(c.held));
        delete picker;
    }
}

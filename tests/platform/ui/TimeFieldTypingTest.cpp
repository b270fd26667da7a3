// Typing a time into the picker's time field after a click: the part clicked is the part that
// the typed digits replace, wherever in that part the click lands.
#include "UiFixture.h"

#include "platform/ui/DesktopDateTimePicker.h"

#include <QClipboard>
#include <QDateTimeEdit>
#include <QLineEdit>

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

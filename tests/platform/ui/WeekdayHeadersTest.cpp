// The date-time picker's calendar heads its seven columns with the days' names: each a different
// day, in every language.
#include "UiFixture.h"

#include "platform/ui/DesktopDateTimePicker.h"

#include <QImage>
#include <QLocale>
#include <QSet>
#include <algorithm>

using namespace platform;

// What the calendar draws above each column, compared as pixels: seven different pictures. The
// languages are those the tests' fonts draw (DejaVu Sans: Latin, Cyrillic, Arabic).
TEST_F(UiTest, TheCalendarDrawsADifferentHeaderAboveEachColumn) {
    for (const char* name : {"ar_EG", "fa_IR", "en_US", "de_DE", "fr_FR", "ru_RU"}) {
        SCOPED_TRACE(name);
        window->widget()->setLocale(QLocale(QString::fromLatin1(name)));
        auto* picker = new DesktopDateTimePicker(window, QStringLiteral("dtpDate"));
        picker->SetBounds(10, 10, 348, 191);
        picker->SetSelectedDate(QDateTime(QDate(2026, 3, 10), QTime(8, 0)));
        show();
        QWidget* calendar = picker->calendarWidget();
        ASSERT_NE(calendar, nullptr);
        const QImage drawn = calendar->grab().toImage();
        // The headers lie in the band right above the first row of days, one over each column;
        // the first seven days of the month fill the seven columns.
        QSet<QByteArray> pictures;
        for (int day = 1; day <= 7; ++day) {
            const QRect cell = picker->dayRect(QDate(2026, 3, day)).translated(-calendar->pos());
            const QRect first = picker->dayRect(QDate(2026, 3, 1)).translated(-calendar->pos());
            const QImage header = drawn.copy(QRect(cell.left(), first.top() - 12, cell.width(), 12));
            pictures.insert(QByteArray(reinterpret_cast<const char*>(header.constBits()), header.sizeInBytes()));
        }
        EXPECT_EQ(pictures.size(), 7);
        delete picker;
    }
}

// Every language Qt knows: seven headers, none empty, none only a number, no two alike, and in the narrow form where
// that tells the days apart (ن ث ر خ ج س ح for Arabic rather than ال seven times).
TEST_F(UiTest, WeekdayHeadersAreSevenDifferentDaysInEveryLanguage) {
    const QList<QLocale> all =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    ASSERT_GT(all.size(), 300);
    ASSERT_TRUE(all.contains(QLocale::c()));
    for (const QLocale& each : all) {
        SCOPED_TRACE(each.bcp47Name().toStdString());
        window->widget()->setLocale(each);
        DesktopDateTimePicker picker(window, QStringLiteral("dtpDate"));
        const QStringList headers = picker.weekdayHeaders();
        ASSERT_EQ(headers.size(), 7);
        EXPECT_FALSE(headers.contains(QString()));
        for (const QString& header : headers)
            EXPECT_FALSE(std::all_of(header.begin(), header.end(), [](QChar c) { return c.isDigit(); }))
                << "a number in place of a day's name: " << header.toStdString();
        EXPECT_EQ(QSet<QString>(headers.begin(), headers.end()).size(), 7) << headers.join(u' ').toStdString();
    }
    const struct {
        const char* name;
        QString headers;
    } known[] = {
        {"ar_EG", QStringLiteral("\u0646 \u062B \u0631 \u062E \u062C \u0633 \u062D")},
        {"fa_IR", QStringLiteral("\u062F \u0633 \u0686 \u067E \u062C \u0634 \u06CC")},
        {"en_US", QStringLiteral("Mo Tu We Th Fr Sa Su")},
        {"C", QStringLiteral("Mo Tu We Th Fr Sa Su")},
        {"de_DE", QStringLiteral("Mo Di Mi Do Fr Sa So")},
        {"fr_FR", QStringLiteral("lu ma me je ve sa di")},
        {"ja_JP", QStringLiteral("\u6708 \u706B \u6C34 \u6728 \u91D1 \u571F \u65E5")},
        {"zh_CN", QStringLiteral("\u4E00 \u4E8C \u4E09 \u56DB \u4E94 \u516D \u65E5")},
    };
    for (const auto& k : known) {
        window->widget()->setLocale(QLocale(QString::fromLatin1(k.name)));
        DesktopDateTimePicker picker(window, QStringLiteral("dtpDate"));
        EXPECT_EQ(picker.weekdayHeaders().join(u' '), k.headers) << k.name;
    }
}

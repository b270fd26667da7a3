// The readings window as a person uses it from day to day: every day of the date picker can be
// seen and clicked past the logo, the Tab key visits only the controls that take part in
// tabbing, fields that take no input look it, and on a screen smaller than the window's layout
// (a laptop at 150 %, or the offscreen platform's 800 x 800) the window opens within the screen
// and every control can be scrolled into view. CTest runs the small-screen tests once more on a
// 1280 x 720 screen.
#include "windows/main/Window1.h"

#include "binding/commands/EditingButton.h"
#include "binding/commands/QueryRowsListBox.h"
#include "binding/commands/SearchField.h"
#include "binding/controls/DateTimePicker.h"
#include "binding/controls/NumberField.h"
#include "binding/controls/PopupMenu.h"
#include "binding/controls/TextField.h"
#include "platform/database/SQLiteDatabase.h"
#include "platform/ui/DesktopCanvas.h"
#include "platform/ui/DesktopDateControl.h"
#include "platform/ui/DesktopTextField.h"
#include "platform/ui/ScriptedDialogResponder.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class MainWindowDailyUse : public ::testing::Test {
protected:
    testsupport::TempHome home;
    platform::ScriptedDialogResponder responder;
    platform::ScopedResponder scoped{responder};
    class Window1* w = nullptr;

    void SetUp() override { ASSERT_TRUE(testsupport::copyTemplateStore(home)); }
    void TearDown() override {
        if (!w)
            return;
        w->Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void openWindow(const QString& dateTime = QString()) {
        if (!dateTime.isEmpty()) {
            platform::SQLiteDatabase db{platform::FolderItem(home.storePath())};
            db.Connect();
            db.ExecuteSQL(QStringLiteral("INSERT INTO Readings (DateTime, Reading, Meal) VALUES (?, 128, 'Before')"),
                          {dateTime});
        }
        w = Window1();
        ASSERT_NE(w, nullptr);
        w->Show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w->widget()));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !w->SearchReadings->Hint().isEmpty(); }, 5000));
        QCoreApplication::processEvents();
    }
    void pressNew() {
        QTest::mouseClick(w->EditingButton1->widget(), Qt::LeftButton, {}, w->EditingButton1->segmentRect(1).center());
        ASSERT_TRUE(control("popMeal")->Enabled());
    }
    // The widget of the window that lies on top at a point of the picker: what a click there hits.
    QWidget* topmostAt(const QPoint& inPicker, QPoint* local) {
        QWidget* content = w->contentWidget();
        const QPoint at = w->dtpDate->widget()->mapTo(content, inPicker);
        QWidget* hit = content->childAt(at);
        if (hit && local)
            *local = hit->mapFrom(content, at);
        return hit;
    }
    platform::DesktopUIControl* control(const char* name) {
        platform::DesktopUIControl* found = w->controlNamed(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QColor pixel(QWidget* widget, const QPoint& at) { return widget->grab().toImage().pixelColor(at); }
};

TEST_F(MainWindowDailyUse, EveryDayOfTheMonthCanBeClickedPastTheLogo) {
    openWindow(QStringLiteral("2026-12-10 08:15:00"));
    pressNew();
    const QRect logo = control("Canvas1")->widget()->geometry();
    // December 2026 as reported, a February of four whole weeks and a month of six rows.
    for (const QDate& month : {QDate(2026, 12, 1), QDate(2027, 2, 1), QDate(2026, 8, 1)}) {
        w->dtpDate->SetSelectedDate(QDateTime(month, QTime(9, 30)));
        for (int day = 1; day <= month.daysInMonth(); ++day) {
            const QDate date(month.year(), month.month(), day);
            SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
            const QRect cell = w->dtpDate->dayRect(date);
            ASSERT_FALSE(cell.isEmpty());
            EXPECT_FALSE(cell.intersects(logo));
            QPoint local;
            QWidget* hit = topmostAt(cell.center(), &local);
            ASSERT_NE(hit, nullptr);
            EXPECT_EQ(hit, w->dtpDate->calendarWidget());
            QTest::mouseClick(hit, Qt::LeftButton, {}, local);
            EXPECT_EQ(w->dtpDate->SelectedDate(), QDateTime(date, QTime(9, 30)));
        }
    }
    // The logo covers none of the picker's parts, and the time is set in its own field.
    for (QWidget* part : {w->dtpDate->calendarWidget(), w->dtpDate->clockWidget(), w->dtpDate->timeWidget()})
        EXPECT_FALSE(part->geometry().intersects(logo)) << part->metaObject()->className();
    EXPECT_TRUE(control("Canvas1")->widget()->isVisible());
}

TEST_F(MainWindowDailyUse, BrowsedReadingShowsItsDayHighlighted) {
    openWindow(QStringLiteral("2026-12-10 08:15:00"));
    ASSERT_FALSE(control("popMeal")->Enabled());
    EXPECT_EQ(w->dtpDate->SelectedDate(), QDateTime(QDate(2026, 12, 10), QTime(8, 15)));
    EXPECT_EQ(w->dtpDate->shownMonth(), QDate(2026, 12, 1));
    const QRect cell = w->dtpDate->dayRect(QDate(2026, 12, 10));
    QPoint local;
    ASSERT_EQ(topmostAt(cell.center(), &local), w->dtpDate->calendarWidget());
    // The chosen day's cell is filled with the window's highlight (disabled while browsing).
    const QColor highlight = w->contentWidget()->palette().color(QPalette::Disabled, QPalette::Highlight);
    EXPECT_EQ(pixel(w->dtpDate->calendarWidget(), local + QPoint(-5, -5)), highlight);
    const QRect other = w->dtpDate->dayRect(QDate(2026, 12, 11));
    EXPECT_NE(
        pixel(w->dtpDate->calendarWidget(), other.center() - w->dtpDate->calendarWidget()->pos() + QPoint(-5, -5)),
        highlight);
}

TEST_F(MainWindowDailyUse, CalendarShowsTheLoadedReadingsMonthWithItsDay) {
    {
        platform::SQLiteDatabase db{platform::FolderItem(home.storePath())};
        db.Connect();
        db.ExecuteSQL(QStringLiteral("INSERT INTO Readings (DateTime, Reading, Meal) VALUES "
                                     "('2026-12-13 19:30:00', 140, 'After')"));
    }
    openWindow(QStringLiteral("2026-12-13 08:15:00"));
    const QDate day(2026, 12, 13);
    const auto select = [&](const QTime& time) {
        for (int row = 0; row < w->SearchResults->RowCount(); ++row) {
            w->SearchResults->SetSelectedRowIndex(row);
            if (w->dtpDate->SelectedDate() == QDateTime(day, time))
                return;
        }
        FAIL() << "no reading at " << time.toString().toStdString();
    };
    const auto pressSegment = [&](int index) {
        QTest::mouseClick(w->EditingButton1->widget(), Qt::LeftButton, {},
                          w->EditingButton1->segmentRect(index).center());
    };
    // Edit (a reading typed when Undo is to be pressed), then "‹": the calendar turns to
    // November, where the reading's day is not shown.
    const auto editAndTurnBack = [&](bool typeAReading) {
        pressSegment(3);
        ASSERT_TRUE(control("popMeal")->Enabled());
        if (typeAReading) {
            QWidget* reading = w->numReading->widget();
            reading->setFocus();
            QTest::keyClick(reading, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(reading, QStringLiteral("150"));
        }
        QTest::mouseClick(w->dtpDate->calendarWidget(), Qt::LeftButton, {}, QPoint(4, 4));
        ASSERT_EQ(w->dtpDate->shownMonth(), QDate(2026, 11, 1));
        ASSERT_TRUE(w->dtpDate->dayRect(day).isEmpty());
    };
    const auto showsTheDay = [&] {
        EXPECT_EQ(w->dtpDate->shownMonth(), QDate(2026, 12, 1));
        EXPECT_FALSE(w->dtpDate->dayRect(day).isEmpty());
        EXPECT_EQ(w->dtpDate->SelectedDate().date(), day);
    };

    select(QTime(8, 15));
    {
        SCOPED_TRACE("undo");
        editAndTurnBack(true);
        pressSegment(2); // Undo
        ASSERT_FALSE(control("popMeal")->Enabled());
        showsTheDay();
    }
    {
        SCOPED_TRACE("done");
        editAndTurnBack(false);
        pressSegment(3); // Done, nothing changed
        ASSERT_FALSE(control("popMeal")->Enabled());
        showsTheDay();
    }
    {
        SCOPED_TRACE("another reading of the same day");
        editAndTurnBack(false);
        select(QTime(19, 30));
        ASSERT_FALSE(control("popMeal")->Enabled());
        showsTheDay();
    }
    EXPECT_TRUE(responder.shown.isEmpty());
}

TEST_F(MainWindowDailyUse, FieldsThatTakeNoInputLookDisabled) {
    openWindow(QStringLiteral("2026-12-10 08:15:00"));
    const QColor disabledBase = QApplication::palette().color(QPalette::Disabled, QPalette::Base);
    ASSERT_NE(disabledBase, QColor(Qt::white));
    auto background = [](platform::DesktopUIControl* field) {
        return pixel(field->widget(), QPoint(field->widget()->width() - 4, field->widget()->height() / 2));
    };
    // Browsing: the form is disabled and looks it.
    EXPECT_EQ(background(w->numReading), disabledBase);
    EXPECT_EQ(background(w->txtMedication), disabledBase);
    // Entering: the fields take typing and show their own white.
    pressNew();
    EXPECT_EQ(background(w->numReading), QColor(Qt::white));
    EXPECT_EQ(background(w->txtMedication), QColor(Qt::white));
}

TEST_F(MainWindowDailyUse, TabVisitsOnlyTheTabStopsInTheirOrder) {
    openWindow(QStringLiteral("2026-12-10 08:15:00"));
    struct Case {
        const char* state;
        bool editing;
        QList<QWidget*> stops; // one round, from the search field
    };
    QWidget* search = w->SearchReadings->widget()->focusProxy() ? w->SearchReadings->widget()->focusProxy()
                                                                : w->SearchReadings->widget();
    const Case cases[] = {
        {"browsing", false, {search}},
        // The time field takes the key twice: for its hours, then for its minutes.
        {"entering", true, {search, w->dtpDate->calendarWidget(), w->dtpDate->timeWidget(), w->dtpDate->timeWidget()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        if (c.editing)
            pressNew();
        search->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), search);
        // Two rounds: the order, then that it comes back round to the search field.
        QList<QWidget*> expected = c.stops + c.stops + QList<QWidget*>{search};
        QList<QWidget*> seen{QApplication::focusWidget()};
        for (qsizetype i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            seen << QApplication::focusWidget();
        }
        QStringList names;
        for (QWidget* widget : seen)
            names << (widget ? widget->objectName() + QLatin1Char(':') +
                                   QString::fromLatin1(widget->metaObject()->className())
                             : QStringLiteral("none"));
        EXPECT_EQ(seen, expected) << names.join(QStringLiteral(", ")).toStdString();
    }
    QList<QString> order;
    for (platform::DesktopUIControl* control : w->tabOrder())
        order << control->Name();
    EXPECT_EQ(order, (QList<QString>{QStringLiteral("SearchReadings"), QStringLiteral("dtpDate")}));
}

// The date of birth is no tab stop, yet once clicked into it takes a date typed as a person
// types one: the day, Tab, the month, Tab, the year; nothing goes into the search.
TEST_F(MainWindowDailyUse, DateOfBirthTakesADateTypedPartByPartWithTab) {
    openWindow(QStringLiteral("2026-12-10 08:15:00"));
    const int rows = w->SearchResults->RowCount();
    ASSERT_GT(rows, 0);
    auto* day = w->dteDOB->partWidget(0)->findChild<QLineEdit*>();
    ASSERT_NE(day, nullptr);
    // Left of the centred 0, where the insertion point went before it.
    QTest::mouseClick(day, Qt::LeftButton, {}, QPoint(2, day->height() / 2));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("14"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1960"));
    EXPECT_EQ(w->dteDOB->Day(), 14);
    EXPECT_EQ(w->dteDOB->Month(), 3);
    EXPECT_EQ(w->dteDOB->Year(), 1960);
    EXPECT_TRUE(w->SearchReadings->Text().isEmpty());
    EXPECT_EQ(w->SearchResults->RowCount(), rows);
    // From the year, Tab goes on to the window's next stop: round to the search field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(w->SearchReadings->HasFocus());
}

TEST_F(MainWindowDailyUse, AtItsFullSizeTheFormNeitherScrollsNorMoves) {
    openWindow();
    w->SetSize(867, 750);
    QCoreApplication::processEvents();
    QWidget* frame = w->widget();
    QWidget* content = w->contentWidget();
    // The form fills the window below the menu bar, edge to edge, at its own size.
    EXPECT_EQ(frame->width(), 867);
    EXPECT_EQ(content->size(), QSize(867, 750));
    EXPECT_EQ(content->mapTo(frame, QPoint(0, 0)), QPoint(0, frame->height() - 750));
    for (const QScrollBar* bar : frame->findChildren<QScrollBar*>()) {
        if (!w->SearchResults->widget()->isAncestorOf(bar)) {
            EXPECT_FALSE(bar->isVisible());
        }
    }
    // The window's grey shows between the controls.
    const QPoint gap = content->mapTo(frame, QPoint(420, 20));
    EXPECT_EQ(frame->grab().toImage().pixelColor(gap), QColor(0xC0, 0xC0, 0xC0));
}

// The window as the tests above open it, with the view onto its form.
class MainWindowOnASmallScreen : public MainWindowDailyUse {
protected:
    QScrollArea* scroller = nullptr;

    void SetUp() override {
        MainWindowDailyUse::SetUp();
        openWindow();
        scroller = w->widget()->findChild<QScrollArea*>();
    }

    static QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    // Where the person sees the form: the part of the scroll area's viewport on the screen.
    QRect viewOnScreen() const {
        QWidget* view = scroller->viewport();
        return QRect(view->mapToGlobal(QPoint(0, 0)), view->size()) & screenArea();
    }
    bool inView(QWidget* widget) const {
        return viewOnScreen().contains(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
    }
    // A wheel turn over a widget, delivered to its window as the window system delivers it: the
    // window finds the widget under the pointer and the turn goes up from there.
    static void turnWheel(QWidget* over, int notches) {
        QWidget* window = over->window();
        const QPoint at = over->mapTo(window, over->rect().center());
        QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        // notify, not sendEvent, which would take the mark of a window-system event away.
        qApp->notify(window->windowHandle(), &wheel);
    }
};

TEST_F(MainWindowOnASmallScreen, WindowFitsTheScreenAndEveryControlCanBeScrolledIntoView) {
    const QRect area = screenArea();
    ASSERT_TRUE(area.width() < 867 || area.height() < 750) << "the screen holds the whole window";

    // Title bar, menu bar and content all lie on the screen.
    EXPECT_TRUE(area.contains(w->widget()->frameGeometry()))
        << "frame " << w->widget()->frameGeometry().width() << "x" << w->widget()->frameGeometry().height();
    ASSERT_NE(scroller, nullptr) << "the content does not scroll";

    // The layout is the one of the full-size window: only the view onto it is smaller.
    EXPECT_EQ(w->Width(), 867);
    EXPECT_EQ(w->Height(), 750);
    EXPECT_EQ(w->contentWidget()->size(), QSize(867, 750));
    EXPECT_EQ(w->txtName->Left(), 484);
    EXPECT_EQ(w->txtName->Top(), 678);

    // Every corner of every visible control can be brought into view, the list's too.
    for (platform::DesktopUIControl* control : w->Controls()) {
        QWidget* widget = control->widget();
        if (!widget || !widget->isVisible())
            continue;
        for (const QPoint corner : {QPoint(0, 0), QPoint(widget->width() - 1, widget->height() - 1)}) {
            SCOPED_TRACE(control->Name().toStdString());
            const QPoint inContent = widget->mapTo(w->contentWidget(), corner);
            scroller->ensureVisible(inContent.x(), inContent.y(), 1, 1);
            EXPECT_TRUE(viewOnScreen().contains(w->contentWidget()->mapToGlobal(inContent)))
                << inContent.x() << "," << inContent.y();
        }
    }
}

TEST_F(MainWindowOnASmallScreen, WheelOverTheFormAndKeyboardFocusScrollIt) {
    ASSERT_NE(scroller, nullptr);
    QScrollBar* bar = scroller->verticalScrollBar();
    QScrollBar* across = scroller->horizontalScrollBar();
    // Scroll bars only where the screen is too small in that direction.
    EXPECT_EQ(bar->isVisible(), scroller->viewport()->height() < 750);
    EXPECT_EQ(across->isVisible(), scroller->viewport()->width() < 867);
    bar->setValue(0);
    across->setValue(0);

    // The wheel over a label of the form scrolls the form down to the bottom row.
    auto* dateOfBirth = w->controlNamed(QStringLiteral("dteDOB"));
    ASSERT_NE(dateOfBirth, nullptr);
    for (int turn = 0; turn < 20 && bar->value() < bar->maximum(); ++turn)
        turnWheel(w->controlNamed(QStringLiteral("lblName"))->widget(), 1);
    EXPECT_EQ(bar->value(), bar->maximum());
    across->setValue(across->maximum());
    EXPECT_TRUE(inView(dateOfBirth->widget()));
    EXPECT_TRUE(inView(w->txtName->widget()));

    // Back at the top-left, a field that takes the keyboard focus comes into view.
    bar->setValue(0);
    across->setValue(0);
    w->txtName->SetFocus();
    EXPECT_TRUE(w->txtName->HasFocus());
    EXPECT_TRUE(inView(w->txtName->widget()));

    // And from the bottom-right the Tab key brings the first tab stop, the search field, back.
    bar->setValue(bar->maximum());
    across->setValue(across->maximum());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(w->SearchReadings->HasFocus());
    EXPECT_TRUE(inView(QApplication::focusWidget()));
}

// Coming back to the window (a dialog answered and closed) finds the form scrolled as the
// person left it, with the focus where it was: the buttons they scrolled back to stay in view.
TEST_F(MainWindowOnASmallScreen, TheFocusComingBackWithTheWindowDoesNotScrollTheForm) {
    ASSERT_NE(scroller, nullptr);
    QScrollBar* down = scroller->verticalScrollBar();
    QScrollBar* across = scroller->horizontalScrollBar();
    ASSERT_GT(down->maximum() + across->maximum(), 0) << "nothing scrolls";
    // A field at the bottom right has the focus (the one the view at the top left leaves out);
    // the person scrolls back to the top left, where the buttons are.
    down->setValue(0);
    across->setValue(0);
    platform::DesktopUIControl* field =
        inView(w->txtName->widget()) ? w->controlNamed(QStringLiteral("dteDOB")) : w->txtName;
    ASSERT_FALSE(inView(field->widget()));
    field->SetFocus();
    ASSERT_TRUE(field->HasFocus());
    down->setValue(0);
    across->setValue(0);
    const bool buttonsInView = inView(w->EditingButton1->widget());

    // Another window takes the focus and closes, as a dialog does.
    QWidget dialog;
    dialog.resize(200, 100);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.close();
    w->widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w->widget()));
    QCoreApplication::processEvents();

    EXPECT_TRUE(field->HasFocus());
    EXPECT_EQ(down->value(), 0);
    EXPECT_EQ(across->value(), 0);
    EXPECT_EQ(inView(w->EditingButton1->widget()), buttonsInView);
}

} // namespace

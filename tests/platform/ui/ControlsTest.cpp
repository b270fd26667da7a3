/*
 * Exercises the remaining desktop controls and the save dialog through UiTest's window. Each test
 * wires callbacks to record events, drives the control through setters and, after show(), through
 * QTest key and mouse input. It then checks both the platform-level state (Text, Value,
 * SelectedDate, bounds) and the Qt widget the control wraps. The save-dialog tests use no real
 * chooser: the fixture's responder hands out scripted answers and records every dialog shown, so
 * the order and content of prompts can be checked. Controls are parented to the window, and the
 * last test deletes the window itself to see how controls are freed.
 */
#include "UiFixture.h"

#include "platform/core/Clock.h"
#include "platform/core/RuntimeException.h"
#include "platform/ui/DesktopBevelButton.h"
#include "platform/ui/DesktopCanvas.h"
#include "platform/ui/DesktopCheckBox.h"
#include "platform/ui/DesktopCustomButton.h"
#include "platform/ui/DesktopDateTimePicker.h"
#include "platform/ui/DesktopImageViewer.h"
#include "platform/ui/DesktopLabel.h"
#include "platform/ui/DesktopSearchField.h"
#include "platform/ui/DesktopSlider.h"
#include "platform/ui/DesktopTextArea.h"
#include "platform/ui/DesktopTextField.h"
#include "platform/ui/DesktopToolbar.h"
#include "platform/ui/DesktopToolbarButton.h"
#include "platform/ui/SaveFileDialog.h"

#include <QFile>
#include <QFontDatabase>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QUrl>
#include <algorithm>
#include <cstdlib>

using namespace platform;

TEST_F(UiTest, TextFieldKeyDownSeesEachKeyBeforeTheText) {
    auto* field = new DesktopTextField(window, QStringLiteral("numReading"));
    QStringList keys;
    int changes = 0;
    // A KeyDown handler that returns true swallows the key. Here only "x" is swallowed, so typing
    // "axb" leaves "ab".
    field->KeyDown = [&](const QString& key) {
        keys << key;
        return key == QStringLiteral("x"); // true keeps the key out
    };
    field->TextChanged = [&] { ++changes; };
    show();
    field->SetFocus();
    QTest::keyClicks(field->widget(), QStringLiteral("axb"));
    EXPECT_EQ(field->Text(), QStringLiteral("ab"));
    // Backspace reaches KeyDown as character 8 and the left arrow as character 28. Ctrl+A is a
    // command and is not passed to KeyDown at all.
    QTest::keyClick(field->widget(), Qt::Key_Backspace);
    QTest::keyClick(field->widget(), Qt::Key_Left);
    QTest::keyClick(field->widget(), Qt::Key_A, Qt::ControlModifier); // a command, not a typed key
    EXPECT_EQ(keys, (QStringList{"a", "x", "b", QString(QChar(8)), QString(QChar(28))}));
    EXPECT_EQ(field->Text(), QStringLiteral("a"));
    // The three changes are "a", "b" and the backspace. The swallowed "x" and the cursor moves
    // change nothing.
    EXPECT_EQ(changes, 3);

    // Assigning the same text twice counts as one change, bringing the total to 4.
    field->SetText(QStringLiteral("120"));
    field->SetText(QStringLiteral("120"));
    EXPECT_EQ(changes, 4);
    // On "120", a selection starting at 1 with length 2 covers "20".
    field->SetSelectionStart(1);
    EXPECT_EQ(field->SelectionStart(), 1);
    field->SetSelectionLength(2);
    EXPECT_EQ(field->SelectedText(), QStringLiteral("20"));
    // Read-only blocks typing but leaves the field enabled.
    field->SetReadOnly(true);
    QTest::keyClicks(field->widget(), QStringLiteral("9"));
    EXPECT_EQ(field->Text(), QStringLiteral("120"));
    EXPECT_TRUE(field->Enabled());
}

TEST_F(UiTest, SearchFieldReportsTextKeysAndReturn) {
    auto* search = new DesktopSearchField(window, QStringLiteral("SearchReadings"));
    int changes = 0;
    int presses = 0;
    search->TextChanged = [&] { ++changes; };
    search->Pressed = [&] { ++presses; };
    // ">" is swallowed, so "1>0" gives "10" and only two text changes.
    search->KeyDown = [&](const QString& key) { return key == QStringLiteral(">"); };
    search->SetHint(QStringLiteral("Search: DateTime, Reading"));
    show();
    search->SetFocus();
    QTest::keyClicks(search->widget(), QStringLiteral("1>0"));
    // Return raises Pressed once and adds nothing to the text.
    QTest::keyClick(search->widget(), Qt::Key_Return);
    EXPECT_EQ(search->Text(), QStringLiteral("10"));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(presses, 1);
    // Clearing the text in code counts as a change.
    search->SetText(QString());
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(search->Hint(), QStringLiteral("Search: DateTime, Reading"));
}

TEST_F(UiTest, TextAreaGivesBackTheTextAsAssigned) {
    auto* area = new DesktopTextArea(window, QStringLiteral("TextArea1"));
    area->SetBounds(0, 0, 300, 100);
    int changes = 0;
    QString seenInHandler;
    area->TextChanged = [&] {
        ++changes;
        seenInHandler = area->Text();
    };
    // The text carries carriage-return characters. Text() must give back exactly what was
    // assigned, with no line-ending conversion.
    const QString text = QStringLiteral("copy your data file to:") + QChar(13) + QChar(13) + QStringLiteral("/home/x");
    area->SetText(text);
    EXPECT_EQ(area->Text(), text);
    // By the time the handler runs, Text() already returns the new value.
    EXPECT_EQ(seenInHandler, text);
    EXPECT_EQ(changes, 1);
    show();
    area->SetFocus();
    // Ctrl+End puts the cursor after the last character, so the typed "!" is appended.
    QTest::keyClick(area->widget(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(area->widget(), QStringLiteral("!"));
    EXPECT_TRUE(area->Text().endsWith(QStringLiteral("/home/x!")));
    // Tab moves the focus and types nothing.
    QTest::keyClick(area->widget(), Qt::Key_Tab);
    EXPECT_FALSE(area->Text().contains(QLatin1Char('\t')));
}

// A one-line label laid out for a smaller font shows its text whole in a larger one (a desktop
// theme's font): it grows away from its alignment, so a right-aligned label keeps its right edge
// beside the field it names; a text that fits keeps the label's bounds.
TEST_F(UiTest, LabelShowsItsTextWholeInAFontLargerThanItsBounds) {
    using Align = DesktopLabel::TextAlignments;
    struct Case {
        const char* name;
        Align alignment;
        double fontSize;
        bool fits;
    };
    // Three alignments are tried with a font too large for 80 pixels, and one with a font small
    // enough to fit.
    const Case cases[] = {
        {"right, larger font", Align::Right, 20, false},
        {"left, larger font", Align::Left, 20, false},
        {"centred, larger font", Align::Center, 20, false},
        {"right, small font", Align::Right, 6, true},
    };
    // The window is shown before the labels are made, so each label is laid out as it appears on
    // screen.
    show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* label = new DesktopLabel(window, QString::fromLatin1(c.name));
        label->SetBounds(200, 10, 80, 20);
        label->SetText(QStringLiteral("Date of Birth:"));
        label->SetTextAlignment(c.alignment);
        // The third argument turns bold on, which widens the text further.
        label->SetFont(QStringLiteral("System"), c.fontSize, true);
        const QRect shown = label->widget()->geometry();
        // The width is measured with the widget's own font metrics, that is, in the font actually
        // applied.
        const int textWidth = label->widget()->fontMetrics().horizontalAdvance(QStringLiteral("Date of Birth:"));
        // Text that fits leaves the widget exactly at the program's bounds.
        if (c.fits) {
            EXPECT_EQ(shown, QRect(200, 10, 80, 20));
            continue;
        }
        // Only the width grows. Top and height stay at the bounds set.
        EXPECT_GE(shown.width(), textWidth);
        EXPECT_EQ(shown.top(), 10);
        EXPECT_EQ(shown.height(), 20);
        // A right-aligned label keeps its right edge at 279, the last pixel of 200 plus 80. A
        // left-aligned one keeps 200. A centred one keeps its centre within one pixel, because the
        // growth can be an odd number of pixels.
        if (c.alignment == Align::Right)
            EXPECT_EQ(shown.right(), QRect(200, 10, 80, 20).right());
        else if (c.alignment == Align::Left)
            EXPECT_EQ(shown.left(), 200);
        else
            EXPECT_LE(std::abs(shown.center().x() - QRect(200, 10, 80, 20).center().x()), 1);
        // The bounds the program reads stay as it set them.
        EXPECT_EQ(label->Left(), 200);
        // The widget may be wider, but Width() still reports the 80 that was set.
        EXPECT_EQ(label->Width(), 80);
    }
}

// Reports print emoji in a font of outlines; with one installed, the system would fall back on it
// in the windows too, and the emoji there would turn black and white.
TEST_F(UiTest, EmojiShowInColourInControlsThoughAnOutlineEmojiFontIsInstalled) {
    // The check only means something when a colour emoji family is installed, so the test is
    // skipped otherwise.
    if (!QFontDatabase::hasFamily(QStringLiteral("Noto Color Emoji")))
        GTEST_SKIP() << "no colour emoji font (Debian package fonts-noto-color-emoji)";
    show();
    // Emoji drawn mostly in colour (a globe, a pill, an apple), so a black and white one shows.
    for (const char* emoji : {"\U0001F310", "\U0001F48A", "\U0001F34E"}) {
        SCOPED_TRACE(emoji);
        // Each emoji gets a fresh label, which is deleted at the end of its pass so the next grab
        // sees only one.
        auto* label = new DesktopLabel(window, QStringLiteral("lblEmoji"));
        label->SetBounds(10, 10, 60, 40);
        label->SetFont(QStringLiteral("System"), 24);
        label->SetText(QString::fromUtf8(emoji));
        const QImage shot = label->widget()->grab().toImage();
        int colourful = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // A pixel counts as coloured when its strongest and weakest channels differ by
                // more than 60. Greys, black and white have near-equal channels and never count.
                if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 60)
                    ++colourful;
            }
        // More than 20 such pixels shows the glyph was drawn in colour.
        EXPECT_GT(colourful, 20);
        delete label;
    }
}

TEST_F(UiTest, CheckBoxAndSliderReportEveryChangeOfValue) {
    auto* box = new DesktopCheckBox(window, QStringLiteral("box"));
    auto* slider = new DesktopSlider(window, QStringLiteral("slider"));
    slider->SetBounds(10, 50, 200, 22);
    int boxChanges = 0;
    int sliderChanges = 0;
    box->ValueChanged = [&] { ++boxChanges; };
    slider->ValueChanged = [&] { ++sliderChanges; };
    show();
    // The click lands five pixels from the left at mid-height, on the check mark's box, and turns
    // the value on.
    QTest::mouseClick(box->widget(), Qt::LeftButton, {}, QPoint(5, box->widget()->height() / 2));
    EXPECT_TRUE(box->Value());
    box->SetValue(false);
    // The click and the SetValue(false) give two changes.
    EXPECT_EQ(boxChanges, 2);

    slider->SetMinimumValue(10);
    slider->SetMaximumValue(20);
    slider->SetValue(15);
    slider->SetValue(99);
    // 99 is clamped to the maximum of 20.
    EXPECT_EQ(slider->Value(), 20);
    EXPECT_EQ(sliderChanges, 3); // the minimum pulled the value up to 10 first
}

TEST_F(UiTest, DateTimePickerReportsAssignedAndPickedDates) {
    // The clock is fixed only while the picker is built, so its initial value is a known instant,
    // seconds included. Clearing it at once keeps the fixed time from leaking into later code.
    Clock::setFixedNow(QDateTime(QDate(2025, 3, 1), QTime(8, 30, 15)));
    auto* picker = new DesktopDateTimePicker(window, QStringLiteral("dtpDate"));
    Clock::clearFixedNow();
    picker->SetBounds(10, 10, 348, 191);
    EXPECT_EQ(picker->SelectedDate(), QDateTime(QDate(2025, 3, 1), QTime(8, 30, 15)));
    QList<QDateTime> changes;
    picker->DateChanged = [&](const QDateTime& value) { changes << value; };

    const QDateTime value(QDate(2024, 2, 29), QTime(23, 59, 5));
    // Assigning the same value a second time raises no event.
    picker->SetSelectedDate(value);
    picker->SetSelectedDate(value);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0], value);

    show();
    // The user picks a day in the calendar and a time in the time field; the seconds,
    // which the field does not show, stay.
    QTest::keyClick(picker->calendarWidget(), Qt::Key_PageDown); // to 29 March
    EXPECT_EQ(picker->shownMonth(), QDate(2024, 3, 1));
    QWidget* calendar = picker->calendarWidget();
    // dayRect is in picker coordinates. Subtracting the calendar's position turns it into a point
    // inside the calendar widget.
    QTest::mouseClick(calendar, Qt::LeftButton, {}, picker->dayRect(QDate(2024, 3, 4)).center() - calendar->pos());
    // Picking a day keeps the time of day that was there before.
    EXPECT_EQ(picker->SelectedDate(), QDateTime(QDate(2024, 3, 4), QTime(23, 59, 5)));
    // The time field shows no seconds, so setting it to hours and minutes keeps the earlier
    // seconds value of 5.
    static_cast<QTimeEdit*>(picker->timeWidget())->setTime(QTime(7, 15));
    EXPECT_EQ(picker->SelectedDate(), QDateTime(QDate(2024, 3, 4), QTime(7, 15, 5)));
    // The four changes are the assignment, the page key, the day click and the time edit.
    EXPECT_EQ(changes.size(), 4);

    // Controls made inside the picker lie over it, also after it rebuilds its parts.
    auto* overlay = new DesktopCanvas(window, QStringLiteral("CanvasWorking"), picker);
    overlay->SetBounds(50, 60, 100, 40);
    EXPECT_EQ(overlay->widget()->parentWidget(), picker->widget());
    // Bounds are given in window coordinates, and the picker sits at (10, 10), so (50, 60) becomes
    // (40, 50) inside the picker.
    EXPECT_EQ(overlay->widget()->geometry(), QRect(40, 50, 100, 40));
    // Switching to date only hides the time field and rebuilds the picker's parts. The value and
    // the overlay's place on top must both survive.
    picker->SetDisplayMode(DesktopDateTimePicker::DisplayModes::DateOnly);
    EXPECT_FALSE(picker->timeWidget()->isVisible());
    EXPECT_EQ(picker->SelectedDate(), QDateTime(QDate(2024, 3, 4), QTime(7, 15, 5)));
    // (90, 70) in picker coordinates falls inside the overlay's 40 to 139 by 50 to 89 area, so the
    // overlay, not a calendar part, is the top child there.
    EXPECT_EQ(picker->widget()->childAt(QPoint(90, 70)), overlay->widget());
}

TEST_F(UiTest, DateTimePickerAssignedShowsTheDatesMonthAfterTheMonthWasTurned) {
    auto* picker = new DesktopDateTimePicker(window, QStringLiteral("dtpDate"));
    picker->SetBounds(10, 10, 348, 191);
    const QDateTime value(QDate(2026, 12, 13), QTime(8, 15));
    picker->SetSelectedDate(value);
    QList<QDateTime> changes;
    picker->DateChanged = [&](const QDateTime& changed) { changes << changed; };
    show();
    QWidget* calendar = picker->calendarWidget();
    // (4, 4) in the calendar's top-left corner hits the button that turns to the previous month.
    const QPoint previousArrow(4, 4);
    const struct {
        const char* what;
        QDateTime assigned;
    } cases[] = {
        {"the same value", value},
        {"another time of the same day", QDateTime(QDate(2026, 12, 13), QTime(19, 30))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each pass turns the shown month back by one before assigning.
        QTest::mouseClick(calendar, Qt::LeftButton, {}, previousArrow);
        ASSERT_EQ(picker->shownMonth(), QDate(2026, 11, 1));
        // Assigning must bring the shown month back to the value's month even when the value
        // itself is unchanged.
        picker->SetSelectedDate(c.assigned);
        EXPECT_EQ(picker->shownMonth(), QDate(2026, 12, 1));
        // An empty rect would mean the assigned day is not visible in the shown month.
        EXPECT_FALSE(picker->dayRect(QDate(2026, 12, 13)).isEmpty());
        EXPECT_EQ(picker->SelectedDate(), c.assigned);
    }
    // Only the value that changed is reported.
    EXPECT_EQ(changes, QList<QDateTime>{cases[1].assigned});

    // Disabled, the picker takes no input that could turn the calendar back: it shows the day.
    QTest::mouseClick(calendar, Qt::LeftButton, {}, previousArrow);
    ASSERT_EQ(picker->shownMonth(), QDate(2026, 11, 1));
    // Disabling the picker alone returns the calendar to the month of the selected day.
    picker->SetEnabled(false);
    EXPECT_EQ(picker->shownMonth(), QDate(2026, 12, 1));
}

TEST_F(UiTest, CanvasPaintsBackdropThenPaintEventAndTakesMousePresses) {
    auto* canvas = new DesktopCanvas(window, QStringLiteral("canvas"));
    canvas->SetBounds(10, 10, 60, 40);
    // The backdrop is a 10 by 10 blue square placed at the canvas's top-left.
    Picture backdrop(10, 10);
    backdrop.Graphics().DrawingColor = RGB(0, 0, 255);
    backdrop.Graphics().FillRectangle(0, 0, 10, 10);
    canvas->SetBackdrop(backdrop);
    // Paint runs after the backdrop is drawn and fills from x = 20 to the right edge in red. So
    // (5, 5) shows the backdrop's blue and (30, 30) shows the painted red.
    canvas->Paint = [](Graphics& g, const QList<QRect>&) {
        g.DrawingColor = RGB(255, 0, 0);
        g.FillRectangle(20, 0, g.Width() - 20, g.Height());
    };
    QStringList mouse;
    canvas->MouseDown = [&](int x, int y) {
        mouse << QStringLiteral("down %1,%2").arg(x).arg(y);
        return true;
    };
    canvas->MouseUp = [&](int x, int y) { mouse << QStringLiteral("up %1,%2").arg(x).arg(y); };
    show();
    const QImage image = canvas->widget()->grab().toImage();
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(30, 30), QColor(Qt::red));
    QTest::mouseClick(canvas->widget(), Qt::LeftButton, {}, QPoint(7, 8));
    // Both handlers get coordinates in the canvas's own space: the click at (7, 8) comes back as
    // 7,8 for the press and the release.
    EXPECT_EQ(mouse, (QStringList{"down 7,8", "up 7,8"}));

    // A label takes presses the same way.
    auto* link = new DesktopLabel(window, QStringLiteral("lblLink"));
    link->SetBounds(10, 100, 200, 20);
    bool pressed = false;
    // The comma expression records the press and then returns false from the handler.
    link->MouseDown = [&](int, int) { return pressed = true, false; };
    QTest::mouseClick(link->widget(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(pressed);
}

TEST_F(UiTest, CustomButtonPaintsItsStatesAndPresses) {
    auto* button = new DesktopCustomButton(window, QStringLiteral("btnPrintReport"));
    button->SetBounds(10, 10, 131, 22);
    button->SetCaption(QStringLiteral("Print Report"));
    int presses = 0;
    button->Pressed = [&] { ++presses; };
    show();
    // The normal fill colour is checked both as reported and as a pixel in the grabbed image, left
    // of the caption at mid-height.
    EXPECT_EQ(button->currentFillColor(), QColor(0xF2, 0x6B, 0x3A));
    EXPECT_EQ(button->widget()->grab().toImage().pixelColor(5, 11), QColor(0xF2, 0x6B, 0x3A));
    // The fill colour changes while the button is held down, and Pressed fires only on release.
    QTest::mousePress(button->widget(), Qt::LeftButton);
    EXPECT_EQ(button->currentFillColor(), QColor(0xF6, 0x89, 0x62));
    QTest::mouseRelease(button->widget(), Qt::LeftButton);
    EXPECT_EQ(presses, 1);
    // Disabled, the button shows grey and ignores clicks, so presses stays at 1.
    button->SetEnabled(false);
    EXPECT_EQ(button->currentFillColor(), QColor(0xB0, 0xB0, 0xB0));
    QTest::mouseClick(button->widget(), Qt::LeftButton);
    EXPECT_EQ(presses, 1);
    // The button is not reachable with Tab.
    EXPECT_FALSE(button->widget()->focusPolicy() & Qt::TabFocus);

    // The bevel button: its own background colour and a press.
    auto* ok = new DesktopBevelButton(window, QStringLiteral("btnOK"));
    ok->SetBounds(200, 10, 84, 24);
    ok->SetCaption(QStringLiteral("OK"));
    ok->SetBackgroundColor(QColor(0x80, 0xFF, 0x80));
    int okPresses = 0;
    ok->Pressed = [&] { ++okPresses; };
    QTest::mouseClick(ok->widget(), Qt::LeftButton);
    EXPECT_EQ(okPresses, 1);
    // The pixel sampled away from the caption shows the assigned background colour.
    EXPECT_EQ(ok->widget()->grab().toImage().pixelColor(8, 12), QColor(0x80, 0xFF, 0x80));
}

TEST_F(UiTest, ToolbarRaisesPressedWithTheItem) {
    auto* toolbar = new DesktopToolbar(window, QStringLiteral("toolbar"));
    toolbar->SetBounds(0, 0, 600, 40);
    auto* plus = new DesktopToolbarButton(QStringLiteral("New"));
    Picture icon(16, 16);
    plus->SetIcon(icon);
    auto* undo = new DesktopToolbarButton(QStringLiteral("Undo"));
    undo->SetEnabled(false); // set before the item is added, as an item's constructor does
    toolbar->AddButton(plus);
    toolbar->AddButton(undo);
    EXPECT_EQ(toolbar->Count(), 2);
    EXPECT_EQ(toolbar->ButtonAt(1), undo);
    // AddButton records the toolbar on each item it takes.
    EXPECT_EQ(plus->Toolbar(), toolbar);
    EXPECT_TRUE(plus->Icon() == icon);
    EXPECT_THROW(toolbar->ButtonAt(2), OutOfBoundsException);
    QList<DesktopToolbarItem*> pressed;
    toolbar->Pressed = [&](DesktopToolbarItem* item) { pressed << item; };
    show();
    // The click on the disabled "Undo" is ignored. After it is enabled and renamed, its press is
    // reported, so "undo" appears only once after "plus".
    QTest::mouseClick(toolbar->itemWidget(plus), Qt::LeftButton);
    QTest::mouseClick(toolbar->itemWidget(undo), Qt::LeftButton);
    undo->SetEnabled(true);
    undo->SetCaption(QStringLiteral("Done"));
    QTest::mouseClick(toolbar->itemWidget(undo), Qt::LeftButton);
    EXPECT_EQ(pressed, (QList<DesktopToolbarItem*>{plus, undo}));
    EXPECT_EQ(undo->Caption(), QStringLiteral("Done"));
}

TEST_F(UiTest, ImageViewerTakesDroppedPicturesAndJpegFiles) {
    auto* viewer = new DesktopImageViewer(window, QStringLiteral("img"));
    viewer->SetBounds(10, 10, 100, 100);
    QList<std::pair<bool, QString>> drops;
    viewer->DropObject = [&](DragItem& item, DragItem::Types) {
        drops << std::make_pair(item.PictureAvailable(), item.FilePath());
    };
    QTemporaryDir dir;
    Picture picture(4, 4);
    const QString jpeg = dir.filePath(QStringLiteral("p.jpg"));
    const QString png = dir.filePath(QStringLiteral("p.png"));
    // The same picture is saved as JPEG and as PNG, so only the file type tells the two drops
    // apart.
    ASSERT_TRUE(picture.Save(jpeg, Picture::Formats::JPEG));
    ASSERT_TRUE(picture.Save(png));
    QMimeData pictureData;
    pictureData.setImageData(picture.toImage());
    QMimeData jpegFile;
    jpegFile.setUrls({QUrl::fromLocalFile(jpeg)});
    QMimeData pngFile;
    pngFile.setUrls({QUrl::fromLocalFile(png)});

    // A new viewer refuses every drop until a kind is accepted.
    EXPECT_FALSE(viewer->acceptsDrop(pictureData)); // nothing is accepted until asked
    viewer->AcceptPictureDrop();
    // File drops are accepted only for the JPEG MIME type, which is why the PNG file is refused.
    viewer->AcceptFileDrop(QStringLiteral("image/jpeg"));
    EXPECT_TRUE(viewer->acceptsDrop(pictureData));
    EXPECT_TRUE(viewer->acceptsDrop(jpegFile));
    EXPECT_FALSE(viewer->acceptsDrop(pngFile));

    show();
    const QPoint at(50, 50);
    // A real drag-enter and drop go through Qt's event dispatch. The picture drop is then
    // delivered directly through receiveDrop.
    QDragEnterEvent enter(at, Qt::CopyAction, &jpegFile, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewer->widget(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &jpegFile, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewer->widget(), &drop);
    viewer->receiveDrop(pictureData);
    ASSERT_EQ(drops.size(), 2);
    // A file drop offers no picture but gives the file path. A picture drop gives the picture and
    // an empty path.
    EXPECT_EQ(drops[0], std::make_pair(false, jpeg));
    EXPECT_EQ(drops[1], std::make_pair(true, QString()));

    viewer->SetImage(picture);
    EXPECT_TRUE(viewer->Image() == picture);
}

TEST_F(UiTest, SaveFileDialogAsksThroughTheResponder) {
    FileType sqlite;
    sqlite.Name = QStringLiteral("SQLite");
    sqlite.Extensions = QStringLiteral(".sqlite");
    // The file type's string form puts the name before a wildcard pattern built from the
    // extension.
    EXPECT_EQ(sqlite.toString(), QStringLiteral("SQLite (*.sqlite)"));
    SaveFileDialog dialog;
    dialog.Title = QStringLiteral("Save Backup Data");
    dialog.ActionButtonCaption = QStringLiteral("Save");
    dialog.CancelButtonCaption = QStringLiteral("Cancel");
    dialog.InitialFolder = QStringLiteral("/home/user/Documents");
    dialog.Filter = {sqlite};
    dialog.SuggestedFileName = QStringLiteral("Tidemark.sqlite");
    // The responder answers each chooser with the next queued path instead of opening a real one.
    responder.saveFileAnswers.push_back(QStringLiteral("/tmp/backup.sqlite"));
    EXPECT_EQ(dialog.ShowModal(), QStringLiteral("/tmp/backup.sqlite"));
    // With no queued answer left, the chooser counts as cancelled and ShowModal returns an empty
    // string.
    EXPECT_TRUE(dialog.ShowModal().isEmpty()); // no answer left: cancelled
    ASSERT_EQ(responder.shown.size(), 2);
    const SaveFileRequest& asked = responder.shown[0].saveFile;
    EXPECT_EQ(asked.title, QStringLiteral("Save Backup Data"));
    EXPECT_EQ(asked.actionCaption, QStringLiteral("Save"));
    EXPECT_EQ(asked.cancelCaption, QStringLiteral("Cancel"));
    EXPECT_EQ(asked.initialFolder, QStringLiteral("/home/user/Documents"));
    EXPECT_EQ(asked.suggestedFileName, QStringLiteral("Tidemark.sqlite"));
    ASSERT_EQ(asked.filters.size(), 1);
    EXPECT_EQ(asked.filters[0].name, QStringLiteral("SQLite"));
    // The extension reaches the request without its leading dot: ".sqlite" becomes "sqlite".
    EXPECT_EQ(asked.filters[0].extensions, QStringList{"sqlite"});
}

TEST_F(UiTest, ASaveNameNotEndingInTheTypesExtensionGetsIt) {
    const FileTypeFilter pdf{QStringLiteral("PDF"), {QStringLiteral("pdf")}};
    const FileTypeFilter pictures{QStringLiteral("JPEG"), {QStringLiteral("jpg"), QStringLiteral("jpeg")}};
    // The cases show what withExtension requires. The match against the type's extension ignores
    // case. Blanks around the file name are trimmed, but the folder's are kept. A trailing dot
    // takes the extension. Only the last suffix of the file name counts, never the folder's. A
    // type with several extensions adds its first, "jpg". A type with none leaves the name alone.
    const struct Case {
        FileTypeFilter type;
        QString path, written;
    } cases[] = {
        {pdf, "/d/Bericht", "/d/Bericht.pdf"},
        {pdf, "/d/Bericht 15.12.2026", "/d/Bericht 15.12.2026.pdf"},
        {pdf, "/d/Bericht.pdf", "/d/Bericht.pdf"},
        {pdf, "/d/Bericht.PDF", "/d/Bericht.PDF"}, // a PDF in any case
        {pdf, "/d/REPORT.PDF", "/d/REPORT.PDF"},   // as KDE's chooser now gives it back
        {pdf, "/d/Bericht.Pdf", "/d/Bericht.Pdf"},
        {pdf, "/d/r2.pdf   ", "/d/r2.pdf"}, // blanks around the name come off first
        {pdf, "/d/ r2 ", "/d/r2.pdf"},
        {pdf, "/d /r2.pdf\t", "/d /r2.pdf"}, // the folder's blanks are its own
        {pdf, "/d/Bericht.", "/d/Bericht.pdf"},
        {pdf, "/d/Bericht.pdf.txt", "/d/Bericht.pdf.txt.pdf"},
        {pdf, "/d/Bericht.xpdf", "/d/Bericht.xpdf.pdf"},
        {pdf, "/d/Tidemark.sqlite", "/d/Tidemark.sqlite.pdf"},
        {pdf, "/d.pdf/Bericht", "/d.pdf/Bericht.pdf"}, // the folder's name is not the file's
        {pdf, "~/Bericht", "~/Bericht.pdf"},
        {pictures, "/d/Foto.jpeg", "/d/Foto.jpeg"},
        {pictures, "/d/Foto.JPG", "/d/Foto.JPG"},
        {FileTypeFilter{QStringLiteral("SQLite"), {QStringLiteral("sqlite")}}, "/d/BACKUP.SQLITE", "/d/BACKUP.SQLITE"},
        {FileTypeFilter{QStringLiteral("Excel"), {QStringLiteral("xlsx")}}, "/d/REPORT.XLSX", "/d/REPORT.XLSX"},
        {pictures, "/d/Foto 1.5", "/d/Foto 1.5.jpg"},
        {FileTypeFilter{QStringLiteral("Any"), {}}, "/d/Notiz 1.5", "/d/Notiz 1.5"},
    };
    // The filter on its own and a request offering only that filter must produce the same name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(c.type.withExtension(c.path), c.written);
        SaveFileRequest request;
        request.filters = {c.type};
        EXPECT_EQ(request.withExtension(c.path), c.written);
    }
    // A save offering several types keeps a name in any of theirs and gives others the first.
    SaveFileRequest both;
    both.filters = {pdf, pictures};
    EXPECT_EQ(both.withExtension(QStringLiteral("/d/Foto.jpeg")), QStringLiteral("/d/Foto.jpeg"));
    EXPECT_EQ(both.withExtension(QStringLiteral("/d/Foto 1.5")), QStringLiteral("/d/Foto 1.5.pdf"));
    EXPECT_EQ(SaveFileRequest{}.withExtension(QStringLiteral("/d/Notiz 1.5")), QStringLiteral("/d/Notiz 1.5"));
}

TEST_F(UiTest, TheReplaceQuestionAndTheProtectionSeeTheNameWithItsExtension) {
    // A desktop's chooser asks about replacing the name it read, not the one written once the
    // extension is added: the program asks about that one, and refuses it when it is protected.
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString folder = temp.path();
    // Both files exist beforehand with known bytes, so the end of the test can prove neither was
    // overwritten.
    const QString there = folder + QStringLiteral("/Sicherung 15.12.2026.sqlite");
    const QString store = folder + QStringLiteral("/Store.sqlite");
    for (const QString& path : {there, store}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    SaveFileDialog dialog;
    dialog.Title = QStringLiteral("Save Backup Data");
    FileType sqlite;
    sqlite.Name = QStringLiteral("SQLite");
    sqlite.Extensions = QStringLiteral(".sqlite");
    dialog.Filter = {sqlite};
    // Choosing the protected path is refused with the given message instead of being saved over.
    dialog.Protected.Add(store, QStringLiteral("That file holds your readings."));

    // The name read has no file; the name written has: asked, No, and the dialog again with the
    // name written offered in its folder; then Yes.
    responder.saveFileAnswers = {folder + QStringLiteral("/Sicherung 15.12.2026"),
                                 folder + QStringLiteral("/Sicherung 15.12.2026")};
    // Cancel answers No to replacing the file and Action answers Yes. The four dialogs are the
    // chooser, the question, the chooser again and the question again.
    responder.dialogAnswers = {MessageDialogButton::Cancel, MessageDialogButton::Action};
    // The returned path carries the added extension.
    EXPECT_EQ(dialog.ShowModal(), there);
    ASSERT_EQ(responder.shown.size(), 4);
    EXPECT_EQ(responder.shown[1].kind, ScriptedDialogResponder::Shown::MessageDialog);
    EXPECT_EQ(responder.shown[1].text,
              QStringLiteral("Sicherung 15.12.2026.sqlite already exists.\nDo you want to replace it?"));
    EXPECT_EQ(responder.shown[1].dialog.title, QStringLiteral("Save Backup Data"));
    // The replace question makes Cancel its default button.
    EXPECT_TRUE(responder.shown[1].dialog.cancelIsDefault);
    EXPECT_EQ(responder.shown[2].kind, ScriptedDialogResponder::Shown::SaveFile);
    // The repeat chooser opens in the same folder, offering the full name with its extension.
    EXPECT_EQ(responder.shown[2].saveFile.initialFolder, folder);
    EXPECT_EQ(responder.shown[2].saveFile.suggestedFileName, QStringLiteral("Sicherung 15.12.2026.sqlite"));
    EXPECT_EQ(responder.shown[3].kind, ScriptedDialogResponder::Shown::MessageDialog);

    // A name that is there as read and kept whole was asked about by the dialog itself.
    responder.clear();
    responder.saveFileAnswers = {there};
    // This name already ends in the extension and exists as typed, so the program asks nothing and
    // only the chooser is shown.
    EXPECT_EQ(dialog.ShowModal(), there);
    EXPECT_EQ(responder.shown.size(), 1);

    // A name that becomes the protected file's is refused and asked for again, here cancelled.
    responder.clear();
    // "Store" becomes Store.sqlite, the protected file. The refusal message is shown and the
    // chooser opens again, and with no answer left it counts as cancelled.
    responder.saveFileAnswers = {folder + QStringLiteral("/Store")};
    EXPECT_TRUE(dialog.ShowModal().isEmpty());
    EXPECT_EQ(responder.messageBoxTexts(), QStringList{QStringLiteral("That file holds your readings.")});
    // The three dialogs are the chooser, the refusal message and the second chooser.
    ASSERT_EQ(responder.shown.size(), 3);
    EXPECT_EQ(responder.shown[2].kind, ScriptedDialogResponder::Shown::SaveFile);
    // Neither existing file was written to.
    for (const QString& path : {there, store}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("kept"));
    }
}

TEST_F(UiTest, ControlsKeepTheirOwnStateAndLeaveTheWindowWhenClosed) {
    auto* label = new DesktopLabel(window, QStringLiteral("lblName"));
    label->SetFont(QStringLiteral("System"), 12, true);
    label->SetTooltip(QStringLiteral("tip"));
    label->SetTextAlignment(DesktopLabel::TextAlignments::Right);
    EXPECT_EQ(label->FontSize(), 12);
    EXPECT_TRUE(label->Bold());
    EXPECT_EQ(label->Tooltip(), QStringLiteral("tip"));
    label->SetEnabled(false);
    // Disabled and hidden before the window is shown, the label stays that way after show().
    label->SetVisible(false);
    show();
    EXPECT_FALSE(label->Enabled());
    EXPECT_FALSE(label->Visible());
    // The window finds a control by the name it was created with.
    EXPECT_EQ(window->controlNamed(QStringLiteral("lblName")), label);

    bool closing = false;
    label->Closing = [&] { closing = true; };
    // QPointer turns null once the label is deleted, so the guard can tell when that happens.
    QPointer<DesktopLabel> guard(label);
    // Close runs the Closing callback and removes the label from the window's name lookup.
    label->Close();
    EXPECT_TRUE(closing);
    EXPECT_EQ(window->controlNamed(QStringLiteral("lblName")), nullptr);
    // Deleted with its window when that goes first.
    auto* other = new DesktopLabel(window, QStringLiteral("other"));
    QPointer<DesktopLabel> otherGuard(other);
    other->Close();
    // Deleting the window frees the closed label that was still its child, so that guard is null
    // at once.
    delete window.data();
    EXPECT_TRUE(otherGuard.isNull());
    // The first label's guard is checked only after pending deferred deletions have been
    // delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

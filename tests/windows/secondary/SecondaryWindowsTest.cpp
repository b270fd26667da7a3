#include "platform/core/System.h"
#include "platform/ui/DesktopApplication.h"
#include "platform/ui/DesktopBevelButton.h"
#include "platform/ui/DesktopButton.h"
#include "platform/ui/DesktopImageViewer.h"
#include "platform/ui/DesktopLabel.h"
#include "platform/ui/DesktopTextArea.h"
#include "platform/ui/DesktopWindow.h"
#include "support/TempHome.h"
#include "support/TextContrast.h"
#include "windows/secondary/MakerInfo.h"
#include "windows/secondary/winAbout.h"
#include "windows/secondary/winLicense.h"
#include "windows/secondary/winRestoreInstructions.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// Closes every window a test left open, so each test starts without instances.
void closeAllWindows() {
    for (DesktopWindow* w : DesktopWindow::openWindows())
        w->Close();
    // Sending the posted DeferredDelete events destroys objects whose deletion was deferred, which
    // a processEvents call from here would not do by itself.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Counts the open windows that are a W or derive from it, so a test can prove that pressing two
// different buttons yields one window, not two.
template <class W> int openWindowsOf() {
    int count = 0;
    for (DesktopWindow* w : DesktopWindow::openWindows())
        if (dynamic_cast<W*>(w))
            ++count;
    return count;
}

class SecondaryWindows : public ::testing::Test {
protected:
    // TearDown runs before the members are destroyed, so the windows close while the temporary
    // home still exists.
    void TearDown() override { closeAllWindows(); }
    testsupport::TempHome home;
};

} // namespace

TEST(MakerInfo, ProgramNameDropsOnlyARealExtension) {
    struct Case {
        const char* displayName;
        const char* expected;
    } cases[] = {
        {"Tidemark.exe", "Tidemark"},
        {"Tidemark", "Tidemark"},
        {"Tide.mark.exe", "Tide.mark"},
        {".hidden", ".hidden"},
        {"Gl\u00fckszahl.exe", "Gl\u00fckszahl"},
    };
    // Only a final ".exe" suffix is dropped: "Tide.mark.exe" gives "Tide.mark", a name that is all
    // suffix such as ".hidden" stays whole, and non-ASCII letters pass through unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(MakerInfo::programNameFrom(QString::fromUtf8(c.displayName)), QString::fromUtf8(c.expected))
            << c.displayName;
}

// The Debian package's copyright file carries the same terms of use, as that format writes a
// licence's text: each line indented by one space, an empty line as " .".
TEST_F(SecondaryWindows, PackageCopyrightCarriesTheTermsOfUse) {
    // TIDEMARK_SOURCE_DIR is joined to the path by literal concatenation, so the file is read from
    // the source tree, not from the build output.
    QFile file(QStringLiteral(TIDEMARK_SOURCE_DIR "/packaging/copyright"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString copyright = QString::fromUtf8(file.readAll());
    // The two leading newlines require the licence heading to open its own paragraph after a blank
    // line.
    const QString heading = QStringLiteral("\n\nLicense: Tidemark-donationware\n");
    const qsizetype start = copyright.indexOf(heading);
    ASSERT_GE(start, 0) << "no stand-alone licence paragraph";
    QStringList terms;
    // Reading stops at the first line not starting with a space, which ends the paragraph. For
    // example, " Terms" becomes "Terms" and " ." becomes an empty line.
    for (const QString& line : copyright.mid(start + heading.size()).split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1Char(' ')))
            break;
        terms << (line == QStringLiteral(" .") ? QString() : line.mid(1));
    }
    // The joined lines carry no trailing newline, which matches termsText.
    EXPECT_EQ(terms.join(QLatin1Char('\n')), winLicense::termsText(QStringLiteral("Tidemark")));
}

TEST_F(SecondaryWindows, TermsTextHasItsTwentyTwoLines) {
    const QString text = winLicense::termsText(QStringLiteral("Tidemark"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 22);
    // The numbers are 1-based line numbers, hence the index empty - 1.
    for (int empty : {2, 5, 7, 9, 15, 18})
        EXPECT_TRUE(lines[empty - 1].isEmpty()) << "line " << empty;
    EXPECT_EQ(lines[2], QStringLiteral("Software Title: Tidemark"));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("Author: ")));
    for (int term = 11; term <= 14; ++term)
        EXPECT_TRUE(lines[term - 1].startsWith(QStringLiteral(" - "))) << "line " << term;
    EXPECT_EQ(lines[18], QStringLiteral("\U0001F4AC Contact"));
    EXPECT_EQ(lines[19], QStringLiteral("For donations, commercial licensing, or inquiries, please visit:"));
    EXPECT_EQ(lines[20], QStringLiteral("\U0001F310 ") + MakerInfo::webSiteAddress());
    EXPECT_EQ(lines[21], QStringLiteral("\u2709\uFE0F ") + MakerInfo::supportEmail());
    // Without a trailing newline, split gives exactly 22 parts rather than a 23rd empty one.
    EXPECT_FALSE(text.endsWith(QLatin1Char('\n')));
}

TEST_F(SecondaryWindows, OneUsageTermsWindowFromBothButtonsAndANewOneAfterOK) {
    class winLicense* first = winLicense();
    EXPECT_TRUE(first->Visible());
    first->txtLicense->SetText(QStringLiteral("edited"));

    // The about window's License Agreement button reaches the same instance.
    class winAbout* about = winAbout();
    about->btnLicense->Press();
    EXPECT_EQ(winLicense(), first);
    EXPECT_EQ(openWindowsOf<class winLicense>(), 1);

    // The QPointer turns null if the window object is deleted, so the check accepts either a
    // deleted window or one that is closed but still alive.
    QPointer<class winLicense> watch(first);
    first->btnOK->Press();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    class winLicense* second = winLicense();
    EXPECT_TRUE(watch.isNull() || watch->isClosed());
    EXPECT_NE(second, watch.data());
    EXPECT_TRUE(second->Visible());
    // Fresh terms text, not "edited", shows that this is a new instance built from scratch.
    EXPECT_EQ(second->txtLicense->Text(), winLicense::termsText(MakerInfo::programName()));
    EXPECT_EQ(openWindowsOf<class winLicense>(), 1);
}

TEST_F(SecondaryWindows, AboutShowsNameVersionAndCreditsOnceAndHidesOnOK) {
    // Parts are joined with dots and no zero padding: (10, 0, 12) gives "10.0.12".
    EXPECT_EQ(winAbout::versionText(1, 8, 0), QStringLiteral("1.8.0"));
    EXPECT_EQ(winAbout::versionText(10, 0, 12), QStringLiteral("10.0.12"));

    class winAbout* about = winAbout();
    EXPECT_FALSE(about->Visible()); // made hidden; the main window shows it
    about->Show();
    EXPECT_EQ(about->lblProgramName->Text(), MakerInfo::programName());
    const QStringList credits = about->lblCopywrite->Text().split(QLatin1Char('\n'));
    ASSERT_EQ(credits.size(), 3);
    EXPECT_EQ(credits[0], QStringLiteral("Written by: ") + MakerInfo::authorName());
    EXPECT_TRUE(credits[2].contains(MakerInfo::authorName()));

    // The label change is made so the later Show can prove the same widgets survived the OK press.
    about->lblProgramName->SetText(QStringLiteral("changed"));
    about->Button1->Press();
    EXPECT_FALSE(about->Visible());
    EXPECT_EQ(winAbout(), about);
    about->Show();
    // Hidden, not closed: the instance and its texts stay, and Opening did not run again.
    EXPECT_EQ(about->lblProgramName->Text(), QStringLiteral("changed"));
}

TEST_F(SecondaryWindows, LinkAndDonationPictureOpenTheirAddressesOnThePress) {
    QStringList opened;
    // URLs are collected instead of opened. The handler is reset before the check because the
    // lambda captures opened by reference.
    setShowURLHandler([&](const QString& url) { opened << url; });
    class winAbout* about = winAbout();
    about->Show();
    // A press alone, without a release, is enough; the expected list follows the order of the two
    // presses.
    QTest::mousePress(about->lblLink->widget(), Qt::LeftButton, {}, QPoint(150, 10));
    QTest::mousePress(about->imgDonate->widget(), Qt::LeftButton, {}, QPoint(5, 5));
    setShowURLHandler(nullptr);
    EXPECT_EQ(opened, (QStringList{MakerInfo::webSiteAddress(), MakerInfo::donationAddress()}));
}

TEST_F(SecondaryWindows, RestoreInstructionsShowAndCopyTheStorePath) {
    class winRestoreInstructions* window = winRestoreInstructions();
    const QString path = home.storePath();
    EXPECT_EQ(winRestoreInstructions::storePath(), path);
    // The files SQLite may have left beside the store would be applied to the backup: the
    // instructions name them.
    EXPECT_EQ(window->TextArea1->Text(),
              QStringLiteral("When the program is not running, copy your backed up data file to:\r\r") + path +
                  QStringLiteral("\r\rBefore copying, delete Tidemark.sqlite-journal, Tidemark.sqlite-wal and "
                                 "Tidemark.sqlite-shm from that folder if they are there."));

    // Emptying the text area first shows that Copy Path takes the path from storePath, not from
    // the displayed text.
    window->TextArea1->SetText(QString());
    window->btnCopyPath->Press();
    EXPECT_EQ(ClipboardText(), path);
}

TEST_F(SecondaryWindows, RestoreInstructionsStretchWithTheWindow) {
    class winRestoreInstructions* window = winRestoreInstructions();
    window->SetSize(1200, 400);
    // processEvents lets the resize reach the controls' locks before positions are read.
    QCoreApplication::processEvents();
    // At 1200×400 the text area fills the width and leaves a 32-pixel strip below it. OK's right
    // and bottom edges sit 7 pixels from the window's edges, and Copy Path's right edge sits 99
    // pixels from the right.
    EXPECT_EQ(window->TextArea1->Left(), 0);
    EXPECT_EQ(window->TextArea1->Width(), 1200);
    EXPECT_EQ(window->TextArea1->Height(), 400 - 32);
    EXPECT_EQ(window->btnOk->Left() + window->btnOk->Width(), 1200 - 7);
    EXPECT_EQ(window->btnCopyPath->Left() + window->btnCopyPath->Width(), 1200 - 99);
    EXPECT_EQ(window->btnOk->Top() + window->btnOk->Height(), 400 - 7);
}

// The small windows fix some of their colours (black labels, white text areas, a green button):
// under a dark desktop theme every text still reads at 4.5:1 on what it is drawn on.
TEST_F(SecondaryWindows, EveryTextReadsUnderADarkDesktopTheme) {
    testsupport::DesktopPalette dark(testsupport::darkDesktopPalette());
    struct Case {
        std::string text;
        const QWidget* widget;
        QRect area; // empty: the whole widget
    };
    // For a 100×22 button this gives QRect(4, 4, 92, 14), so only the rectangle 4 pixels inside
    // each edge is measured.
    const auto inner = [](const DesktopUIControl* control) { return control->widget()->rect().adjusted(4, 4, -4, -4); };
    // The first lines of a text area, inside its frame.
    const auto firstLines = [](const DesktopTextArea* area) {
        // Text areas draw inside the scroll area's viewport, found by Qt's object name; 40 pixels
        // covers their first lines.
        const QWidget* viewport = area->widget()->findChild<QWidget*>(QStringLiteral("qt_scrollarea_viewport"));
        return std::pair{viewport, QRect(2, 2, viewport->width() - 4, 40)};
    };

    class winAbout* about = winAbout();
    about->Show();
    about->lblVersionNumber->SetText(winAbout::versionText(1, 8, 0)); // no application object here
    class winLicense* license = winLicense();
    license->Show();
    class winRestoreInstructions* restore = winRestoreInstructions();
    restore->Show();
    // Pending events are handled so all three windows are laid out before they are captured.
    QCoreApplication::processEvents();
    const auto [licenseText, licenseLines] = firstLines(license->txtLicense);
    const auto [restoreText, restoreLines] = firstLines(restore->TextArea1);
    const std::vector<std::pair<DesktopWindow*, std::vector<Case>>> windows = {
        {about,
         {{"program name", about->lblProgramName->widget(), {}},
          {"version", about->lblVersionNumber->widget(), {}},
          {"credits", about->lblCopywrite->widget(), {}},
          {"link", about->lblLink->widget(), {}},
          {"OK", about->Button1->widget(), inner(about->Button1)},
          {"License Agreement", about->btnLicense->widget(), inner(about->btnLicense)}}},
        {license, {{"terms", licenseText, licenseLines}, {"OK", license->btnOK->widget(), inner(license->btnOK)}}},
        {restore,
         {{"instructions", restoreText, restoreLines},
          {"Copy Path", restore->btnCopyPath->widget(), inner(restore->btnCopyPath)},
          {"OK", restore->btnOk->widget(), inner(restore->btnOk)}}},
    };
    for (const auto& [window, cases] : windows) {
        // One capture per window serves all its cases; textContrast measures the given widget's
        // area within it, or the whole widget when the area is empty.
        const testsupport::WindowShot shot(window->widget());
        for (const Case& c : cases) {
            SCOPED_TRACE(window->Title().toStdString() + ": " + c.text);
            EXPECT_GE(shot.textContrast(c.widget, c.area), 4.5);
        }
    }
}

// The application object's version data, the menu bar, the file types and the pictures.
#include "AppTestFixture.h"

#include "app/FileTypeGroups.h"
#include "app/MainMenuBar.h"
#include "app/Pictures.h"
#include "app/ShippedPicture.h"
#include "binding/commands/KitPictures.h"

#include "platform/ui/DesktopQuitMenuItem.h"

#include <QApplication>
#include <QIcon>
#include <QTemporaryDir>

#include <algorithm>

// App() must return the very object makeApp stored, and the same one on every call.
TEST_F(AppTest, ApplicationObjectCarriesTheVersionDataAndTheMenuBar) {
    makeApp();
    EXPECT_EQ(App(), app.get());
    EXPECT_EQ(App(), App());
    EXPECT_EQ(app->MajorVersion, 1);
    EXPECT_EQ(app->MinorVersion, 8);
    EXPECT_EQ(app->BugVersion, 0);
    EXPECT_EQ(app->NonReleaseVersion, 0);
    EXPECT_EQ(app->StageCode, platform::DesktopApplication::StageCodes::Final);
    EXPECT_EQ(app->LongVersion, QStringLiteral("Valdren Software"));
    EXPECT_EQ(app->ShortVersion, QStringLiteral("1.8.0.0"));
    EXPECT_EQ(app->PackageInfo, QStringLiteral("Logging tool for finger stick glucose"));
    EXPECT_EQ(app->MenuBar(), MainMenuBar());
    // The window icon: the logo at each size of the program file's icon group.
    QList<int> sides;
    // Only widths are collected, so each icon size is taken as square; sorting below makes the
    // order the icon reports its sizes in irrelevant.
    for (const QSize& size : QApplication::windowIcon().availableSizes())
        sides.append(size.width());
    std::sort(sides.begin(), sides.end());
    EXPECT_EQ(sides, (QList<int>{16, 32, 48, 256}));
}

// No application is made here: MainMenuBar() alone must yield the bar, and a second call the same
// object.
TEST_F(AppTest, MenuBarHoldsFileEditAndHelpWithTheirItems) {
    class MainMenuBar* bar = MainMenuBar();
    EXPECT_EQ(MainMenuBar(), bar);

    struct Entry {
        const char* name;
        const char* text;
        const char* shortcut;
    };
    // An ASSERT inside this lambda returns only from the lambda, so a wrong count ends that one
    // menu's check while the test goes on with the others.
    auto check = [](platform::DesktopMenuItem* menu, const QList<Entry>& expected) {
        // Checked first so the loop never reads items past the expected list.
        ASSERT_EQ(menu->Count(), expected.size());
        for (int i = 0; i < menu->Count(); ++i) {
            platform::DesktopMenuItem* item = menu->MenuAt(i);
            // Names the item in any failure below, since the index alone is hard to match to a
            // menu entry.
            SCOPED_TRACE(expected[i].name);
            EXPECT_EQ(item->Name, QString::fromLatin1(expected[i].name));
            EXPECT_EQ(item->Text(), QString::fromLatin1(expected[i].text));
            EXPECT_EQ(item->Shortcut(), QString::fromLatin1(expected[i].shortcut));
            EXPECT_TRUE(item->AutoEnabled);
            EXPECT_TRUE(item->Visible());
        }
    };
    // The bar itself is checked as a menu whose items are the three top-level menus.
    check(bar, {{"FileMenu", "&File", ""}, {"EditMenu", "&Edit", ""}, {"HelpMenu", "&Help", ""}});
    check(bar->Child(QStringLiteral("FileMenu")), {{"FileQuit", "E&xit", ""}});
    // Exit must be the platform's quit item type, not just an item with the right text.
    EXPECT_NE(dynamic_cast<platform::DesktopQuitMenuItem*>(bar->Child(QStringLiteral("FileMenu"))->MenuAt(0)), nullptr);
    check(bar->Child(QStringLiteral("EditMenu")), {{"EditUndo", "&Undo", "Ctrl+Z"},
                                                   {"EditSeparator1", "-", ""},
                                                   {"EditCut", "Cu&t", "Ctrl+X"},
                                                   {"EditCopy", "&Copy", "Ctrl+C"},
                                                   {"EditPaste", "&Paste", "Ctrl+V"},
                                                   {"EditClear", "&Delete", ""},
                                                   {"EditSeparator2", "-", ""},
                                                   {"EditSelectAll", "Select &All", "Ctrl+A"}});
    // Separators carry the text "-"; this also checks that the first one is flagged as a
    // separator.
    EXPECT_TRUE(bar->Child(QStringLiteral("EditMenu"))->MenuAt(1)->IsSeparator());
    // An empty list means the Help menu holds no items at all.
    check(bar->Child(QStringLiteral("HelpMenu")), {});
}

TEST_F(AppTest, FileTypesAreMadeOnceWithTheirNamesAndExtensions) {
    // The second Init must add nothing: the count below stays at one.
    FileTypeGroup1::Init();
    FileTypeGroup1::Init();
    FileTypeGroup2::Init();
    FileTypeGroup3::Init();
    EXPECT_EQ(FileTypeGroup1::All().Count(), 1);
    // Each accessor returns the same object every time, not a new copy.
    EXPECT_EQ(&FileTypeGroup1::SQLite(), &FileTypeGroup1::SQLite());
    struct Case {
        const platform::FileType& type;
        const char* name;
        const char* extension;
    };
    for (const Case& c :
         {Case{FileTypeGroup1::SQLite(), "SQLite", ".sqlite"}, Case{FileTypeGroup2::Excel(), "Excel", ".xlsx"},
          Case{FileTypeGroup3::MyPDF(), "PDF", ".pdf"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.type.Name, QString::fromLatin1(c.name));
        EXPECT_EQ(c.type.Extensions, QString::fromLatin1(c.extension));
        // All three types are marked imported and carry no Mac, MIME or conformance data.
        EXPECT_TRUE(c.type.Imported);
        EXPECT_TRUE(c.type.MacType.isEmpty() && c.type.MacCreator.isEmpty() && c.type.MIMEType.isEmpty() &&
                    c.type.ConformsTo.isEmpty());
    }
}

TEST_F(AppTest, PicturesLoadOnceAndAreShared) {
    struct Case {
        const char* name;
        platform::Picture (*accessor)();
        int width, height;
    };
    // Each accessor with the pixel size its shipped file must have.
    const Case cases[] = {{"Tidemark100", Tidemark100, 100, 100}, {"DonatePayPal", DonatePayPal, 190, 105},
                          {"minusicon", minusicon, 32, 32},       {"undoicon", undoicon, 32, 32},
                          {"plusicon", plusicon, 32, 32},         {"editicon", editicon, 32, 32},
                          {"doneicon", doneicon, 32, 32},         {"backicon", backicon, 32, 32}};
    makeApp(); // hands the kit its icons
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::Picture picture = c.accessor();
        ASSERT_FALSE(picture.IsNil());
        EXPECT_EQ(picture.Width(), c.width);
        EXPECT_EQ(picture.Height(), c.height);
        EXPECT_EQ(c.accessor(), picture); // the same picture object, not a second load
        // Looking a picture up by name yields the same object as its accessor.
        EXPECT_EQ(pictureNamed(QString::fromLatin1(c.name)), picture);
    }
    // The kit's pictures are the ones the application handed over in makeApp.
    EXPECT_EQ(BindKit::kitPicture(QStringLiteral("editicon")), editicon());
    EXPECT_EQ(BindKit::kitPicture(QStringLiteral("doneicon")), doneicon());
    // An unknown name gives a nil picture rather than an error.
    EXPECT_TRUE(pictureNamed(QStringLiteral("nosuchicon")).IsNil());
}

TEST_F(AppTest, MissingPictureIsLoadedOnceItAppears) {
    QTemporaryDir resources;
    // An empty folder stands in for the resources, so the picture file is absent at first; the
    // fixture's destructor resets the folder.
    TidemarkFiles::setResourcesFolderForTesting(platform::FolderItem(resources.path()));
    ShippedPicture picture(QStringLiteral("plusicon.png"));
    EXPECT_TRUE(picture.get().IsNil());
    ASSERT_TRUE(QFile::copy(testsupport::resourcesDir() + QStringLiteral("/plusicon.png"),
                            resources.path() + QStringLiteral("/plusicon.png")));
    // A nil result is not kept: once the file exists, the next get loads it.
    const platform::Picture loaded = picture.get();
    ASSERT_FALSE(loaded.IsNil());
    // Once loaded it is kept, even when the file goes away.
    QFile::remove(resources.path() + QStringLiteral("/plusicon.png"));
    EXPECT_EQ(picture.get(), loaded);
}

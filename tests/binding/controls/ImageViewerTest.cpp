/*
 * Drives an image viewer bound to the Photo column of a Photos table through simulated drag and
 * drop. PictureForm builds one window with a name field, the viewer, a list and an editing button,
 * all on one table connection. drop() delivers a drag-enter and then a drop to the viewer's
 * widget. gradient() makes pictures that the tests tell apart by width. The first test checks
 * which dropped data the viewer takes; the second saves a dropped JPEG through New and Done, then
 * reloads it in a second window bound to the same store.
 */
#include "KitTestFixture.h"

#include "binding/commands/EditingButton.h"
#include "binding/commands/QueryRowsListBox.h"
#include "binding/controls/ImageViewer.h"
#include "binding/controls/TextField.h"
#include "platform/ui/ScriptedDialogResponder.h"
#include "platform/ui/Segment.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

using namespace BindKit;

namespace {

// Red rises with x, green with y, and blue is fixed; each call in the tests uses a different
// width, so a width identifies the picture shown.
platform::Picture gradient(int width, int height, int blue) {
    platform::Picture picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.SetPixel(x, y, platform::RGB(x * 255 / width, y * 255 / height, blue));
    return picture;
}

// Drops data on the viewer's widget the way a drag from another program ends.
void drop(ImageViewer* viewer, QMimeData& data) {
    // The drag-enter is sent before the drop, in the order a real drag delivers them, at the same
    // point and with the same copy action.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewer->widget(), &enter);
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewer->widget(), &event);
}

struct PictureForm {
    PictureForm() {
        window = std::make_unique<kittest::KitWindow>(QStringLiteral("Photos"));
        name = new TextField(window.get(), QStringLiteral("Name"));
        viewer = new ImageViewer(window.get(), QStringLiteral("imgPhoto"));
        viewer->Column = QStringLiteral("Photo");
        viewer->SetBounds(200, 10, 200, 100);
        list = new QueryRowsListBox(window.get(), QStringLiteral("lstPhotos"));
        list->Columns = QStringLiteral("Name");
        list->SetBounds(10, 200, 200, 100);
        buttons = new EditingButton(window.get(), QStringLiteral("btnEditing"));
        // Three segments are added, so indexes 0, 1 and 2 are New, Undo and Edit; the tests expect
        // Edit's caption to read Done while a row is edited.
        buttons->NewRow = buttons->UndoRowChanges = buttons->EditRow = true;
        for (const char* caption : {"New", "Undo", "Edit"})
            buttons->AddSegment(new platform::Segment(QString::fromLatin1(caption)));
    }
    std::unique_ptr<kittest::KitWindow> window;
    TextField* name;
    ImageViewer* viewer;
    QueryRowsListBox* list;
    EditingButton* buttons;
};

} // namespace

TEST(ImageViewer, TakesTheFirstDroppedPictureOrJpegFile) {
    QTemporaryDir dir;
    const platform::Picture fromFile = gradient(30, 20, 40);
    const QString jpeg = dir.path() + "/photo.jpg";
    ASSERT_TRUE(fromFile.Save(jpeg, platform::Picture::Formats::JPEG));
    const QString png = dir.path() + "/photo.png";
    ASSERT_TRUE(fromFile.Save(png, platform::Picture::Formats::PNG));

    PictureForm form;
    form.window->ensureOpened();
    // The viewer starts disabled once the window has opened, and it is enabled before any drop.
    EXPECT_FALSE(form.viewer->Enabled());
    form.viewer->SetEnabled(true);
    QList<bool> currentSetWhenWindowHeard;
    // On each DropObject call, records whether CurrentImage was already set at that moment.
    form.viewer->DropObject = [&](platform::DragItem&, platform::DragItem::Types) {
        currentSetWhenWindowHeard << !form.viewer->CurrentImage.IsNil();
    };

    // A JPEG file becomes the picture, shown at full size.
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(jpeg)});
    drop(form.viewer, file);
    ASSERT_FALSE(form.viewer->CurrentImage.IsNil());
    EXPECT_EQ(form.viewer->CurrentImage.Width(), 30);
    EXPECT_EQ(form.viewer->Image(), form.viewer->CurrentImage);
    EXPECT_TRUE(form.viewer->HasValue());

    // A picture and a file together: the picture wins.
    QMimeData both;
    // It is 12 wide, unlike the 30-wide JPEG, so the width shows which of the two was taken.
    both.setImageData(gradient(12, 8, 200).toImage());
    both.setUrls({QUrl::fromLocalFile(jpeg)});
    drop(form.viewer, both);
    EXPECT_EQ(form.viewer->CurrentImage.Width(), 12);

    // Several files: only the first counts.
    const QString second = dir.path() + "/second.jpg";
    ASSERT_TRUE(gradient(50, 50, 0).Save(second, platform::Picture::Formats::JPEG));
    QMimeData two;
    // second.jpg (50 wide) is listed before photo.jpg (30 wide).
    two.setUrls({QUrl::fromLocalFile(second), QUrl::fromLocalFile(jpeg)});
    drop(form.viewer, two);
    EXPECT_EQ(form.viewer->CurrentImage.Width(), 50);

    // Other file types are not taken.
    QMimeData other;
    other.setUrls({QUrl::fromLocalFile(png)});
    drop(form.viewer, other);
    EXPECT_EQ(form.viewer->CurrentImage.Width(), 50);
    // The handler ran three times, each after CurrentImage was set; the refused PNG drop raised no
    // DropObject.
    EXPECT_EQ(currentSetWhenWindowHeard, (QList<bool>{true, true, true}));
}

TEST(ImageViewer, ADroppedJpegIsSavedAndShownAgain) {
    platform::ScriptedDialogResponder responder;
    platform::ScopedResponder scoped(responder);
    kittest::Store store({"CREATE TABLE Photos (ID INTEGER PRIMARY KEY, Name TEXT, Photo BLOB)"});
    QTemporaryDir dir;
    const QString jpeg = dir.path() + "/photo.jpg";
    ASSERT_TRUE(gradient(60, 30, 90).Save(jpeg, platform::Picture::Formats::JPEG));
    // The comparison below is against the JPEG as read back from disk, not the gradient, because
    // JPEG compression alters pixels.
    const platform::Picture dropped = platform::Picture::Open(jpeg);

    PictureForm form;
    form.window->open();
    form.window->bind(store.db);
    form.buttons->PressSegment(0); // New
    form.name->SetText(QStringLiteral("Sea"));
    QMimeData file;
    file.setUrls({QUrl::fromLocalFile(jpeg)});
    drop(form.viewer, file);
    form.buttons->PressSegment(2); // Done
    EXPECT_TRUE(responder.messageBoxTexts().isEmpty()) << responder.messageBoxTexts().join("|").toStdString();

    // Loaded again in a fresh window: the same picture, scaled to 90 % of the viewer.
    PictureForm again;
    again.window->open();
    again.window->bind(store.db);
    // Once the rows are set, the form shows the stored row: its name in the field and its picture
    // in the viewer.
    again.list->SetQueryRows(store.db->SelectSQL("SELECT * FROM Photos"));
    EXPECT_EQ(again.name->Text(), "Sea");
    EXPECT_TRUE(TableConnection::ArePicturesIdentical(again.viewer->CurrentImage, dropped));
    // The viewer is 200 by 100, so 90 % is 180 by 90; the 60 by 30 picture has the same 2:1 shape,
    // so it fills that box exactly.
    EXPECT_EQ(again.viewer->Image().Width(), 180);
    EXPECT_EQ(again.viewer->Image().Height(), 90);

    // An untouched edit of the row keeps Undo off.
    again.buttons->PressSegment(2); // Edit
    EXPECT_EQ(again.buttons->SegmentAt(2)->Caption(), "Done");
    EXPECT_FALSE(again.buttons->SegmentAt(1)->Enabled());
    again.buttons->PressSegment(1); // Undo, though disabled: nothing happens
    again.buttons->PressSegment(2); // Done
    // Still one row: the unchanged edit neither added a row nor lost one.
    EXPECT_EQ(store.db->SelectSQL("SELECT COUNT(*) AS n FROM Photos")->Column("n").IntegerValue(), 1);
}

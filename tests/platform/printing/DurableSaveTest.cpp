// The PDF and the workbook replace an earlier file of the same name only once they are on
// the disk, and their new name follows them there.
#include "platform/graphics/Graphics.h"
#include "platform/printing/PDFDocument.h"
#include "platform/printing/SheetWriterWorkbook.h"
#include "platform/printing/SheetWriterWorksheet.h"
#include "support/DiskSyncRecorder.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

// Each case writes its file through the library over an existing file at the target, and then
// checks both the result and the order of disk operations on that name.
TEST(DurableSave, PdfAndWorkbookReachTheDiskBeforeTheirNameDoes) {
    QTemporaryDir dir;
    // Each case has a label for the failure trace, the target path, and a writer that produces the
    // file at the path it is given.
    const struct {
        const char* what;
        QString target;
        std::function<void(const QString&)> write;
    } cases[] = {
        {"pdf", dir.filePath(QStringLiteral("Tidemark.pdf")),
         [](const QString& path) {
             // The page size is in points, the same 578 x 758 the printing tests use for the
             // printable area of a Letter page.
             platform::PDFDocument pdf(578, 758);
             pdf.Graphics().DrawText(QStringLiteral("Readings"), 50, 50);
             pdf.Save(path);
         }},
        {"workbook", dir.filePath(QStringLiteral("Tidemark.xlsx")),
         [](const QString& path) {
             platform::SheetWriterWorkbook workbook(path);
             workbook.AddWorksheet(QStringLiteral("Readings"))->SetCellText(0, 0, QStringLiteral("Reading"));
             workbook.Close();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The three-byte "old" file means the save has to replace an existing name, and a size
            // above three bytes afterwards shows that the new content took its place.
            QFile old(c.target);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
        }
        // The recorder is set up before the write so that it sees every sync and rename on the
        // target; its check, by name, requires a data sync, then a rename onto the target, then a
        // sync of the folder.
        testsupport::DiskSyncRecorder syncs(c.target);
        c.write(c.target);
        EXPECT_GT(QFile(c.target).size(), 3);
        EXPECT_TRUE(syncs.syncedThenRenamedThenFolderSynced()) << syncs.describe().toStdString();
    }
}

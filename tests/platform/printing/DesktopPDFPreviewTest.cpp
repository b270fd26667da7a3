#include "platform/printing/DesktopPDFPreview.h"
#include "platform/graphics/Graphics.h"
#include "platform/printing/PDFDocument.h"
#include "platform/ui/DesktopWindow.h"

#include <QFile>
#include <QPdfDocument>
#include <QPdfView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

TEST(DesktopPDFPreview, ShowsAPDFAndRefusesWhatIsNone) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tidemark.pdf"));
    {
        PDFDocument pdf(578, 758);
        pdf.Graphics().DrawText(QStringLiteral("one"), 50, 50);
        pdf.Graphics().NextPage();
        pdf.Graphics().DrawText(QStringLiteral("two"), 50, 50);
        pdf.Save(path);
    }
    const QString text = dir.filePath(QStringLiteral("notes.pdf"));
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a PDF at all");
    notes.close();

    DesktopWindow window;
    window.SetSize(800, 648);
    auto* preview = new DesktopPDFPreview(&window, QStringLiteral("PDFViewer"));
    preview->SetBounds(0, 0, 800, 648);
    window.Show();
    EXPECT_EQ(preview->widget(), preview->view());
    EXPECT_EQ(preview->PageCount(), 0);

    ASSERT_TRUE(preview->LoadFile(path));
    EXPECT_EQ(preview->PageCount(), 2);
    EXPECT_EQ(preview->FilePath(), path);
    EXPECT_EQ(preview->view()->document()->status(), QPdfDocument::Status::Ready);

    EXPECT_FALSE(preview->LoadFile(text));
    EXPECT_EQ(preview->PageCount(), 0);
    EXPECT_TRUE(preview->FilePath().isEmpty());
    EXPECT_FALSE(preview->LoadFile(dir.filePath(QStringLiteral("missing.pdf"))));

    // The file is only read: it stays as it was.
    ASSERT_TRUE(preview->LoadFile(path));
    EXPECT_EQ(preview->PageCount(), 2);
}

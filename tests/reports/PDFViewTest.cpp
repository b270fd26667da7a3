// The PDF viewer window: one instance, made anew after it closes; its preview fills it.
#include "platform/graphics/Graphics.h"
#include "platform/printing/DesktopPDFPreview.h"
#include "platform/printing/PDFDocument.h"
#include "reports/window_PDFView.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString writePdf(const QString& path, int pages) {
    platform::PDFDocument pdf(578, 758);
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            pdf.NextPage();
        pdf.Graphics().DrawText(QStringLiteral("page %1").arg(i + 1), 50, 50);
    }
    pdf.Save(path);
    return path;
}

} // namespace

TEST(PDFView, OneViewerShowsTheLastFile) {
    QTemporaryDir dir;
    const QString first = writePdf(dir.filePath(QStringLiteral("one.pdf")), 1);
    const QString second = writePdf(dir.filePath(QStringLiteral("two.pdf")), 3);

    auto* viewer = window_PDFView();
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->Visible()) << "a new viewer is visible at once";
    EXPECT_EQ(viewer->Title(), QStringLiteral("PDF View"));
    // Made 800 x 648: a screen with room for that width and a frame beside it keeps it (CTest
    // runs this on a desktop's 1920-wide screen too), and one without (the offscreen screen is
    // 800 wide) has the viewer fitted to it, frame and all.
    const int screenWidth = QApplication::primaryScreen()->availableGeometry().width();
    if (screenWidth >= 820)
        EXPECT_EQ(viewer->Width(), 800) << "on a screen " << screenWidth << " wide";
    else
        EXPECT_TRUE(viewer->Width() < screenWidth && viewer->Width() >= screenWidth - 20) << viewer->Width();
    EXPECT_EQ(viewer->Height(), 648);
    EXPECT_FALSE(viewer->PDFViewer()->AllowTabStop());

    viewer->LoadPDF(platform::FolderItem(first));
    EXPECT_EQ(viewer->PDFViewer()->PageCount(), 1);
    viewer->LoadPDF(platform::FolderItem()); // nothing given: nothing changes
    EXPECT_EQ(viewer->PDFViewer()->FilePath(), platform::FolderItem(first).NativePath());
    EXPECT_EQ(viewer->PDFViewer()->PageCount(), 1);

    EXPECT_EQ(window_PDFView(), viewer);
    window_PDFView()->LoadPDF(platform::FolderItem(second));
    EXPECT_EQ(viewer->PDFViewer()->PageCount(), 3);

    // The preview follows the window's size on all four edges.
    viewer->SetSize(500, 300);
    QApplication::processEvents();
    EXPECT_EQ(viewer->PDFViewer()->Width(), 500);
    EXPECT_EQ(viewer->PDFViewer()->Height(), 300);

    // Closed, the next use makes a new, empty viewer.
    QPointer<QObject> closed(viewer);
    viewer->Close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    auto* fresh = window_PDFView();
    EXPECT_TRUE(fresh->PDFViewer()->FilePath().isEmpty());
    delete fresh;
}

/*
 * Tests PDFDocument by saving into temporary folders and reading the files back with outside
 * tools: document info, the text of each page, and a structure check by qpdf. The first test draws
 * two pages and checks the page size, the title and author (non-ASCII text included) and the page
 * count. It also checks that the folder holds only the saved file. The second test checks that a
 * save into a missing folder fails with an IOException naming the path and leaves nothing behind.
 * It also checks that the document saves elsewhere afterwards but refuses more drawing, and that
 * an empty document gives one page.
 */
#include "platform/printing/PDFDocument.h"
#include "platform/core/RuntimeException.h"
#include "platform/files/IOException.h"
#include "platform/graphics/Graphics.h"
#include "support/PdfTools.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Hidden files are listed too, so that a dot-named file left over from a save would break the
// equality checks below.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

TEST(PDFDocument, PagesTitleAndAuthorAsPdfinfoReadsThem) {
    struct Case {
        double width, height;
        QString title, author, pageSize;
    };
    // The second case swaps width and height for a landscape page, and uses accented and
    // non-Latin-1 characters to check that the metadata comes back unchanged from pdfinfo.
    const QList<Case> cases = {
        {578, 758, QStringLiteral("Tidemark PDF Report"), QStringLiteral("Tidemark"), QStringLiteral("578 x 758 pts")},
        {758, 578, QStringLiteral("Blutzucker – Übersicht"), QStringLiteral("Zoë (Tidemark)"),
         QStringLiteral("758 x 578 pts")},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tidemark.pdf"));
        PDFDocument pdf(c.width, c.height);
        pdf.Title = c.title;
        pdf.Author = c.author;
        Graphics& g = pdf.Graphics();
        // The drawing area is the whole page given to the constructor; no margin is taken off.
        EXPECT_EQ(g.Width(), c.width);
        EXPECT_EQ(g.Height(), c.height);
        g.DrawText(QStringLiteral("first"), 50, 50);
        g.NextPage();
        g.DrawText(QStringLiteral("second"), 50, 50);
        EXPECT_EQ(pdf.PageCount(), 2);
        pdf.Save(path);

        const auto info = testsupport::pdfInfo(path);
        EXPECT_EQ(info.value(QStringLiteral("Title")), c.title);
        EXPECT_EQ(info.value(QStringLiteral("Author")), c.author);
        EXPECT_EQ(info.value(QStringLiteral("Pages")), QStringLiteral("2"));
        EXPECT_EQ(info.value(QStringLiteral("Page size")), c.pageSize);
        const QStringList pages = testsupport::pdfPageTexts(path);
        ASSERT_EQ(pages.size(), 2);
        EXPECT_EQ(pages[0].trimmed(), QStringLiteral("first"));
        EXPECT_EQ(pages[1].trimmed(), QStringLiteral("second"));
        // A reader that checks the structure finds nothing to repair.
        int exitCode = 0;
        testsupport::runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}, &exitCode);
        // An exit code of -1 is taken to mean qpdf did not run, so the check is skipped rather
        // than failed on machines without it.
        if (exitCode != -1) {
            EXPECT_EQ(exitCode, 0);
        }
        // Only the target may remain, so any temporary file used while saving must be gone.
        EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("Tidemark.pdf")});
    }
}

TEST(PDFDocument, FailedSaveLeavesNoFileAndAFinishedDocumentTakesNoDrawing) {
    QTemporaryDir dir;
    PDFDocument pdf(578, 758);
    pdf.Graphics().DrawText(QStringLiteral("text"), 10, 10);
    const QString missing = dir.filePath(QStringLiteral("no such folder/Tidemark.pdf"));
    try {
        pdf.Save(missing);
        // FAIL returns from the test, so reaching it means Save did not throw.
        FAIL() << "saved into a folder that does not exist";
    } catch (const IOException& error) {
        // The error has to name the full path that could not be written.
        EXPECT_TRUE(error.Message.contains(missing)) << error.Message.toStdString();
    }
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());

    // The finished document still saves elsewhere, and takes no more pages.
    const QString path = dir.filePath(QStringLiteral("ok.pdf"));
    pdf.Save(path);
    EXPECT_EQ(testsupport::pdfInfo(path).value(QStringLiteral("Pages")), QStringLiteral("1"));
    // After Save, even a failed one first, the document is finished: drawing or adding a page
    // throws.
    EXPECT_THROW(pdf.Graphics(), UnsupportedOperationException);
    EXPECT_THROW(pdf.NextPage(), UnsupportedOperationException);

    // Nothing drawn: one empty page, still a good PDF.
    PDFDocument empty(578, 758);
    const QString blank = dir.filePath(QStringLiteral("blank.pdf"));
    empty.Save(blank);
    EXPECT_EQ(testsupport::pdfInfo(blank).value(QStringLiteral("Pages")), QStringLiteral("1"));

    // A zero or negative dimension is refused when the document is constructed.
    EXPECT_THROW(PDFDocument(0, 758), UnsupportedOperationException);
    EXPECT_THROW(PDFDocument(578, -1), UnsupportedOperationException);
}

/*
 * Tests for DesktopPDFPreview that write a real two-page PDF with PDFDocument, then load it, a
 * non-PDF file and a missing path. They check the page count, the file path and the view's
 * document status after each load. The second test also checks that making, loading and ending
 * viewers emits no Qt warnings. QtWarningLog catches those warnings by swapping in its own Qt
 * message handler and putting the previous one back when it is destroyed.
 */
#include "platform/printing/DesktopPDFPreview.h"
#include "platform/graphics/Graphics.h"
#include "platform/printing/PDFDocument.h"
#include "platform/ui/DesktopWindow.h"

#include <QCoreApplication>
#include <QFile>
#include <QPdfDocument>
#include <QPdfView>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// NextPage between the two texts is what makes the file two pages, so the tests expect PageCount
// to be 2.
void writeTwoPages(const QString& path) {
    PDFDocument pdf(578, 758);
    pdf.Graphics().DrawText(QStringLiteral("one"), 50, 50);
    pdf.Graphics().NextPage();
    pdf.Graphics().DrawText(QStringLiteral("two"), 50, 50);
    pdf.Save(path);
}

// Keeps the warnings Qt writes while it lives, rather than letting them reach the console.
class QtWarningLog {
public:
    // The handler and its state are static and process-wide, so only one log should live at a
    // time. s_warnings is never cleared, so it keeps what earlier logs caught.
    QtWarningLog() { s_previous = qInstallMessageHandler(&QtWarningLog::record); }
    ~QtWarningLog() { qInstallMessageHandler(s_previous); }
    QStringList warnings() const { return s_warnings; }

private:
    static void record(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        // Only warnings and criticals are kept, each prefixed by its category or by an empty one.
        // Other messages go on to the previous handler, if there was one.
        if (type == QtWarningMsg || type == QtCriticalMsg)
            s_warnings.append(QString::fromLatin1(context.category ? context.category : "") + QStringLiteral(": ") +
                              message);
        else if (s_previous)
            s_previous(type, context, message);
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_warnings;
};

} // namespace

TEST(DesktopPDFPreview, ShowsAPDFAndRefusesWhatIsNone) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tidemark.pdf"));
    writeTwoPages(path);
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

    // A failed load does not keep the earlier file: the count drops to 0 and the path is emptied.
    EXPECT_FALSE(preview->LoadFile(text));
    EXPECT_EQ(preview->PageCount(), 0);
    EXPECT_TRUE(preview->FilePath().isEmpty());
    EXPECT_FALSE(preview->LoadFile(dir.filePath(QStringLiteral("missing.pdf"))));

    // The file is only read: it stays as it was.
    ASSERT_TRUE(preview->LoadFile(path));
    EXPECT_EQ(preview->PageCount(), 2);
}

// A viewer made, filled and ended, on its own or with its window, leaves nothing on the console.
TEST(DesktopPDFPreview, ComesAndGoesWithoutWarnings) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tidemark.pdf"));
    writeTwoPages(path);
    // The window is shown first: the headless platform itself warns that it cannot raise it.
    auto window = std::make_unique<DesktopWindow>();
    window->SetSize(800, 648);
    window->Show();
    // The log starts after Show, so only warnings raised by the viewers themselves are counted.
    QtWarningLog log;
    auto* alone = new DesktopPDFPreview(window.get(), QStringLiteral("First"));
    auto* withWindow = new DesktopPDFPreview(window.get(), QStringLiteral("Second"));
    ASSERT_TRUE(alone->LoadFile(path));
    ASSERT_TRUE(withWindow->LoadFile(path));
    // Pending events are run between steps so that work queued by loading or deleting reports its
    // warnings while the log is still installed.
    QCoreApplication::processEvents();
    delete alone;
    QCoreApplication::processEvents();
    // withWindow is never deleted directly; this is the case of a viewer ending along with its
    // window.
    window.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(log.warnings().join(QLatin1Char('\n')).toStdString(), "");
}

// The print job through Qt's own print dialog, on a machine with a default print queue (a CUPS
// server of the test's own).
#include "platform/files/ProtectedFiles.h"
#include "platform/graphics/Graphics.h"
#include "platform/printing/PrinterJob.h"
#include "platform/printing/PrinterSetup.h"
#include "platform/ui/ScriptedDialogResponder.h"
#include "support/CupsServer.h"
#include "support/PdfTools.h"
#include "support/TempHome.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

using namespace platform;

namespace {

// Answers the modal dialogs that show opens, one step for each, in turn: a step is given the
// dialog once it is up. A step acts through posted events, so the dialog it answers can open
// another in its turn (which may be over the one answered), or answers one it opens itself
// with answerInTurn before it returns.
using Step = std::function<void(QWidget*)>;
void answerInTurn(const std::function<void()>& show, std::deque<Step> steps) {
    QList<QPointer<QWidget>> answered;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible() || answered.contains(dialog) || steps.empty())
            return;
        answered << dialog;
        const auto step = std::move(steps.front());
        steps.pop_front();
        poll.stop();
        step(dialog);
        poll.start();
    });
    poll.start();
    show();
    EXPECT_TRUE(steps.empty()) << steps.size() << " dialogs expected were not shown";
}

template <class Child> Child* part(QWidget* dialog, const char* name) {
    auto* child = dialog->findChild<Child*>(QString::fromLatin1(name));
    if (!child)
        ADD_FAILURE() << "the dialog has no " << name;
    return child;
}

void post(QAbstractButton* button) {
    if (button)
        QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
}

QAbstractButton* okButton(QWidget* dialog) {
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    if (!buttons)
        ADD_FAILURE() << "the dialog has no buttons";
    return buttons ? buttons->button(QDialogButtonBox::Ok) : nullptr;
}

// What the print dialog shows of the choices the test makes, and the paper its Properties
// show (the printer's, which the dialog gives back to the printer when it is accepted).
struct Shown {
    QString printer;
    bool fileEnabled = false;
    QString file;
    int copies = 0;
    bool rangeChosen = false;
    int from = 0, to = 0;
    QPageLayout paper;
};

// The print dialog's fields the test reads and sets.
struct Fields {
    explicit Fields(QWidget* dialog)
        : printers(part<QComboBox>(dialog, "printers")), file(part<QLineEdit>(dialog, "filename")),
          copies(part<QSpinBox>(dialog, "copies")), range(part<QRadioButton>(dialog, "printRange")),
          from(part<QSpinBox>(dialog, "from")), to(part<QSpinBox>(dialog, "to")) {}
    bool found() const { return printers && file && copies && range && from && to; }

    QComboBox* printers;
    QLineEdit* file;
    QSpinBox* copies;
    QRadioButton* range;
    QSpinBox* from;
    QSpinBox* to;
};

Shown read(QWidget* dialog) {
    Shown shown;
    const Fields fields(dialog);
    auto* print = qobject_cast<QPrintDialog*>(dialog);
    if (!fields.found() || !print)
        return shown;
    shown.printer = fields.printers->currentText();
    shown.fileEnabled = fields.file->isEnabled();
    shown.file = fields.file->text();
    shown.copies = fields.copies->value();
    shown.rangeChosen = fields.range->isChecked();
    shown.from = fields.from->value();
    shown.to = fields.to->value();
    shown.paper = print->printer()->pageLayout();
    return shown;
}

// Chooses the paper in the print dialog's Properties, turned to landscape.
void chooseLandscapePaper(QWidget* dialog, QPageSize::PageSizeId paper) {
    auto* properties = part<QAbstractButton>(dialog, "properties");
    if (!properties)
        return;
    const Step choose = [&](QWidget* page) {
        auto* sizes = part<QComboBox>(page, "pageSizeCombo");
        auto* across = part<QRadioButton>(page, "landscape");
        if (sizes && across) {
            sizes->setCurrentIndex(sizes->findText(QPageSize(paper).name()));
            across->click();
        }
        post(okButton(page));
    };
    answerInTurn([&] { properties->click(); }, {choose});
}

} // namespace

// Printing to a file that is refused (the program's store, after Qt's own question whether to
// replace it) shows the print dialog again on Print to File, with the refused name to change and
// every other choice as it was: on a machine with a default print queue it came back on that
// queue, with the name greyed, and Print sent the job there. The queue offers Letter alone, which
// the paper chosen for the file must not come back as.
TEST(PrintDialog, ARefusedFileIsAskedForAgainWithPrintToFileAndTheOtherChoicesKept) {
    testsupport::TempHome home;
    testsupport::CupsServer cups;
    TIDEMARK_NEED_CUPS(cups);
    const QString queue = QStringLiteral("Office");
    ASSERT_TRUE(cups.addQueue(queue, testsupport::fixturePath(QStringLiteral("printers/letter-only.ppd"))))
        << cups.reason().toStdString();

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString store = folder.filePath(QStringLiteral("Tidemark.sqlite"));
    const QByteArray kept("the store's readings");
    {
        QFile file(store);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kept);
    }
    ProtectedFiles protectedFiles;
    protectedFiles.Add(store, QStringLiteral("That is the program's own data file."));
    const QString fresh = folder.filePath(QStringLiteral("Report.pdf"));

    QtDialogResponder qt;
    ScopedResponder scope(qt);
    PrinterSetup setup;
    Shown first, again;
    QString question, refusal;
    std::unique_ptr<PrinterJob> job;
    const Step chooseAndPrint = [&](QWidget* dialog) {
        first = read(dialog);
        const Fields fields(dialog);
        if (!fields.found()) {
            qobject_cast<QDialog*>(dialog)->reject();
            return;
        }
        fields.printers->setCurrentIndex(fields.printers->count() - 1); // Print to File (PDF)
        fields.file->setText(store);
        chooseLandscapePaper(dialog, QPageSize::A5);
        fields.copies->setValue(3);
        fields.range->setChecked(true);
        fields.from->setValue(2);
        fields.to->setValue(3);
        post(okButton(dialog));
    };
    const Step replace = [&](QWidget* box) { // Qt's own question: the file is there
        auto* message = qobject_cast<QMessageBox*>(box);
        ASSERT_NE(message, nullptr);
        question = message->text();
        post(message->button(QMessageBox::Yes));
    };
    const Step refused = [&](QWidget* box) { // the program's: the file is refused
        auto* message = qobject_cast<QMessageBox*>(box);
        ASSERT_NE(message, nullptr);
        refusal = message->text();
        post(message->buttons().value(0));
    };
    const Step renameAndPrint = [&](QWidget* dialog) {
        again = read(dialog);
        if (auto* file = part<QLineEdit>(dialog, "filename"))
            file->setText(fresh);
        post(okButton(dialog));
    };
    answerInTurn([&] { job = PrinterJob::ShowPrinterDialog(setup, QStringLiteral("Readings"), protectedFiles); },
                 {chooseAndPrint, replace, refused, renameAndPrint});

    EXPECT_EQ(first.printer, queue) << "the machine's default queue is offered first";
    EXPECT_TRUE(question.contains(QStringLiteral("already exists"))) << question.toStdString();
    EXPECT_EQ(refusal, QStringLiteral("That is the program's own data file."));
    EXPECT_EQ(again.printer.toStdString(), "Print to File (PDF)");
    EXPECT_TRUE(again.fileEnabled);
    EXPECT_EQ(again.file, store);
    EXPECT_EQ(again.copies, 3);
    EXPECT_TRUE(again.rangeChosen);
    EXPECT_EQ(again.from, 2);
    EXPECT_EQ(again.to, 3);
    EXPECT_EQ(again.paper.pageSize().id(), QPageSize::A5);
    EXPECT_EQ(again.paper.orientation(), QPageLayout::Landscape);

    // The fresh name prints there, as chosen, and nothing reaches the queue.
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->printer().outputFileName().toStdString(), fresh.toStdString());
    EXPECT_EQ(job->printer().copyCount(), 3);
    EXPECT_EQ(setup.PaperName().toStdString(), "A5");
    EXPECT_TRUE(setup.Landscape());
    for (int page = 1; page <= 3; ++page) {
        if (page > 1)
            job->Graphics().NextPage();
        job->Graphics().DrawText(QStringLiteral("page %1").arg(page), 50, 50);
    }
    job->End();
    EXPECT_EQ(cups.jobCount(queue), 0);
    EXPECT_EQ(job->PrintedPageCount(), 2);
    const QStringList pages = testsupport::pdfPageTexts(fresh);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("page 2")));
    const QString size = testsupport::pdfInfo(fresh).value(QStringLiteral("Page size"));
    EXPECT_TRUE(size.startsWith(QStringLiteral("595")) && size.endsWith(QStringLiteral("(A5)"))) << size.toStdString();
    QFile file(store);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), kept);
}

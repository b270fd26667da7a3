// The Qt dialogs the real responder shows. These tests are about the dialogs themselves, so they
// show them (offscreen) and close each one from the event loop as soon as it is up.
#include "platform/ui/DialogResponder.h"
#include "support/TempHome.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

struct SeenBox {
    QString title;
    int width = 0;
};

// Runs show, which opens a modal dialog of type Dialog, and hands the dialog to act once it is up.
template <class Dialog> void whileShown(const std::function<void()>& show, const std::function<void(Dialog*)>& act) {
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        act(dialog);
    });
    poll.start();
    show();
}

// Runs show, which opens a modal message box, and takes the box's title and width once it is up.
SeenBox whileShown(const std::function<void()>& show) {
    SeenBox seen;
    whileShown<QMessageBox>(show, [&](QMessageBox* box) {
        seen.title = box->windowTitle();
        seen.width = box->width();
        box->reject();
    });
    return seen;
}

// The width a window manager's title bar needs to show a title whole: the title in a bold face
// of the program's font, and beside it the window's icon and its minimise, maximise and close
// buttons with the bar's margins, each about as wide as a bar of two lines is high. A box sized
// for "Data is backed up." alone is 155 pixels wide, which cut "Tidemark" short.
int titleBarNeeds(const QString& title) {
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    return metrics.horizontalAdvance(title) + 5 * 2 * metrics.height();
}

} // namespace

TEST(QtDialogs, MessageBoxesAreWideEnoughForTheirWholeTitle) {
    const QString displayName = QApplication::applicationDisplayName();
    QApplication::setApplicationDisplayName(QStringLiteral("Tidemark"));
    platform::QtDialogResponder responder;

    const SeenBox box = whileShown([&] { responder.showMessageBox(QStringLiteral("Data is backed up.")); });
    EXPECT_EQ(box.title, QStringLiteral("Tidemark"));
    EXPECT_GE(box.width, titleBarNeeds(box.title));

    platform::MessageDialogRequest request;
    request.title = QStringLiteral("Unsaved Changes");
    request.message = QStringLiteral("OK?");
    request.actionCaption = QStringLiteral("Go");
    const SeenBox dialog = whileShown([&] { responder.showMessageDialog(request); });
    EXPECT_EQ(dialog.title, request.title);
    // The desktop shows the program's name after a title that does not end with it.
    EXPECT_GE(dialog.width, titleBarNeeds(dialog.title + QStringLiteral(" \u2014 Tidemark")));

    QApplication::setApplicationDisplayName(displayName);
}

TEST(QtDialogs, ASaveNameWhollyInQuotesIsTheNameInsideAndAnyOtherIsTakenWhole) {
    // The file dialog reads double quotes as marks around several names. A name wholly in one
    // pair of them is the name inside, wherever it leads; any other name with a quote is one
    // name, and the file goes where the person named it, quotes and all.
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    ASSERT_TRUE(QDir(temp.path()).mkpath(QStringLiteral("target")));
    const QString inFolder = temp.path() + QStringLiteral("/target/my \"weekly\" backup.sqlite");
    const QString elsewhere = temp.path() + QStringLiteral("/target/weekly.sqlite");
    const struct {
        QString typed;
        QString chosen;
    } cases[] = {
        {QLatin1Char('"') + elsewhere + QLatin1Char('"'), elsewhere},
        {QStringLiteral("\"my backup.sqlite\""), temp.path() + QStringLiteral("/my backup.sqlite")},
        {QStringLiteral("\"weekly\""), temp.path() + QStringLiteral("/weekly.sqlite")},
        {QStringLiteral(" \"spaced\" "), temp.path() + QStringLiteral("/spaced.sqlite")},
        {inFolder, inFolder},
        {QStringLiteral("my \"weekly\" backup"), temp.path() + QStringLiteral("/my \"weekly\" backup.sqlite")},
        {QStringLiteral("\"a\" \"b\""), temp.path() + QStringLiteral("/\"a\" \"b\".sqlite")},
        {QStringLiteral("plain"), temp.path() + QStringLiteral("/plain.sqlite")},
    };
    platform::QtDialogResponder responder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        platform::SaveFileRequest request;
        request.initialFolder = temp.path();
        request.suggestedFileName = QStringLiteral("Tidemark.sqlite");
        request.filters = {platform::FileTypeFilter{QStringLiteral("SQLite"), {QStringLiteral("sqlite")}}};
        std::optional<QString> chosen;
        whileShown<QFileDialog>([&] { chosen = responder.showSaveFileDialog(request); },
                                [&](QFileDialog* dialog) {
                                    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                                    ASSERT_NE(name, nullptr);
                                    name->setText(c.typed);
                                    QMetaObject::invokeMethod(dialog, "accept");
                                });
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(QDir::cleanPath(*chosen).toStdString(), QDir::cleanPath(c.chosen).toStdString());
    }
}

TEST(QtDialogs, ASaveNameOfQuotesAndBlanksAloneIsRefusedAsAnEmptyOneIs) {
    // The dialog would read "" as an empty name inside quotes and save the hidden file
    // ".sqlite". Such a name is refused as an empty one is: the dialog stays open, and the name
    // typed next is taken.
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString typedNames[] = {"",        "\"\"",        "\" \"",        "  \"\"  ", " ",
                                  ".sqlite", "\"\".sqlite", "\" .SQLite\"", ".sqlite ", "..sqlite"};
    platform::QtDialogResponder responder;
    for (const QString& typed : typedNames) {
        SCOPED_TRACE(typed.toStdString());
        platform::SaveFileRequest request;
        request.initialFolder = temp.path();
        request.suggestedFileName = QStringLiteral("Tidemark.sqlite");
        request.filters = {platform::FileTypeFilter{QStringLiteral("SQLite"), {QStringLiteral("sqlite")}}};
        std::optional<QString> chosen;
        bool stayedOpen = false, saveGreyed = false;
        whileShown<QFileDialog>([&] { chosen = responder.showSaveFileDialog(request); },
                                [&](QFileDialog* dialog) {
                                    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                                    ASSERT_NE(name, nullptr);
                                    name->setText(typed);
                                    QPushButton* save =
                                        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save);
                                    saveGreyed = !save->isEnabled();
                                    QMetaObject::invokeMethod(dialog, "accept");
                                    stayedOpen = dialog->isVisible() && name->text() == typed;
                                    name->setText(QStringLiteral("kept"));
                                    QMetaObject::invokeMethod(dialog, "accept");
                                });
        EXPECT_TRUE(stayedOpen);
        EXPECT_TRUE(saveGreyed);
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(QDir::cleanPath(*chosen), temp.path() + QStringLiteral("/kept.sqlite"));
    }
    EXPECT_TRUE(QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

TEST(QtDialogs, ANameNotEndingInTheTypesExtensionGetsItBeforeTheReplaceQuestion) {
    // Qt's dialog adds the type's extension only to a name without a dot: "Sicherung 15.12.2026"
    // was saved as it stands. Any name not ending in the type's extension gets it, and a file
    // the name then names is asked about under that name before it is replaced.
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString there = temp.path() + QStringLiteral("/Sicherung 15.12.2026.sqlite");
    {
        QFile file(there);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const platform::FileTypeFilter sqlite{QStringLiteral("SQLite"), {QStringLiteral("sqlite")}};
    const platform::FileTypeFilter pdf{QStringLiteral("PDF"), {QStringLiteral("pdf")}};
    const struct {
        platform::FileTypeFilter type;
        QString typed; // empty: the name offered, as it stands
        QString saved;
        QStringList answers; // to the replace questions, in turn: No then Yes
    } cases[] = {
        {pdf, "", "Tidemark.pdf", {}},
        {pdf, "Bericht 15.12.2026", "Bericht 15.12.2026.pdf", {}},
        {pdf, "Bericht.PDF", "Bericht.PDF", {}},
        {pdf, "Bericht.", "Bericht.pdf", {}},
        {pdf, "r2.pdf   ", "r2.pdf", {}},
        {sqlite, "  Sicherung 15.12.2026.sqlite  ", "Sicherung 15.12.2026.sqlite", {"No", "Yes"}},
        {sqlite, "Sicherung 15.12.2026", "Sicherung 15.12.2026.sqlite", {"No", "Yes"}},
        {sqlite, "\"Sicherung 15.12.2026\"", "Sicherung 15.12.2026.sqlite", {"No", "Yes"}},
        {sqlite, "x \"y\" 1.5", "x \"y\" 1.5.sqlite", {}},
    };
    platform::QtDialogResponder responder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        platform::SaveFileRequest request;
        request.initialFolder = temp.path();
        request.suggestedFileName = QStringLiteral("Tidemark.") + c.type.extensions.first();
        request.filters = {c.type};
        std::optional<QString> chosen;
        QStringList asked;
        bool stayedOpenAfterNo = true;
        whileShown<QFileDialog>([&] { chosen = responder.showSaveFileDialog(request); },
                                [&](QFileDialog* dialog) {
                                    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                                    ASSERT_NE(name, nullptr);
                                    for (const QString& answer : c.answers.isEmpty() ? QStringList{""} : c.answers) {
                                        if (!c.typed.isEmpty())
                                            name->setText(c.typed);
                                        const auto accept = [&] { QMetaObject::invokeMethod(dialog, "accept"); };
                                        if (answer.isEmpty()) {
                                            accept();
                                            continue;
                                        }
                                        whileShown<QMessageBox>(accept, [&](QMessageBox* box) {
                                            asked << box->text();
                                            for (QAbstractButton* button : box->buttons())
                                                if (button->text().remove(u'&') == answer)
                                                    button->click();
                                        });
                                        if (answer == QStringLiteral("No"))
                                            stayedOpenAfterNo = dialog->isVisible();
                                    }
                                    if (dialog->isVisible())
                                        dialog->reject();
                                });
        EXPECT_TRUE(stayedOpenAfterNo);
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(QDir::cleanPath(*chosen), temp.path() + QLatin1Char('/') + c.saved);
        EXPECT_EQ(asked.size(), c.answers.size());
        for (const QString& question : asked)
            EXPECT_TRUE(question.startsWith(c.saved + QStringLiteral(" already exists."))) << question.toStdString();
    }
}

TEST(QtDialogs, ACompletionThatArrivesAfterTheSaveDialogClosedShowsNothing) {
    // The name field completes paths from folder listings read in the background. A dialog closed
    // while a listing is still on its way must not pop up a completion list once it arrives: the
    // list would lie over the next window and take the keys meant for it, and a Return there
    // accepted the closed dialog once more.
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString folder = temp.path() + QStringLiteral("/reports");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* name : {"readings-june.xlsx", "readings-july.xlsx", "report.pdf"}) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QCompleter* completer = nullptr;
    std::unique_ptr<QSignalSpy> listed;
    platform::QtDialogResponder responder;
    platform::SaveFileRequest request;
    request.initialFolder = temp.path();
    request.suggestedFileName = QStringLiteral("Tidemark.xlsx");
    request.filters = {platform::FileTypeFilter{QStringLiteral("Excel"), {QStringLiteral("xlsx")}}};
    std::optional<QString> chosen;
    const auto typeAndClose = [&](QFileDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* model = dialog->findChild<QFileSystemModel*>();
        ASSERT_TRUE(name && model && name->completer());
        completer = name->completer();
        completer->popup(); // the list exists, as once anything has been completed
        listed = std::make_unique<QSignalSpy>(model, &QFileSystemModel::directoryLoaded);
        name->clear();
        QTest::keyClicks(name, folder + QStringLiteral("/readings"));
        dialog->reject();
        // What the dialog chose is read once it has closed, as the program reads it; reading it
        // lists the typed name's folders in the background.
        (void)dialog->selectedFiles();
    };
    whileShown<QFileDialog>([&] { chosen = responder.showSaveFileDialog(request); }, typeAndClose);
    EXPECT_FALSE(chosen.has_value());
    ASSERT_TRUE(completer && listed);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const QList<QVariant>& signal : std::as_const(*listed))
                if (QDir::cleanPath(signal.value(0).toString()) == folder)
                    return true;
            return false;
        },
        10000))
        << "the typed folder was never listed";
    QCoreApplication::processEvents();
    EXPECT_FALSE(completer->popup()->isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST(QtDialogs, EachSaveOpensAsTheFirstDidWhateverTheLastOneWasLeftWith) {
    // A save opens with its suggested name selected in the Name field, which has the focus, and
    // its own file type; the name typed is the name saved. The save before it was left with the
    // focus in the file list, another file clicked there and a name half typed, then cancelled.
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    for (const char* name : {"Old.sqlite", "Older.sqlite"}) {
        QFile file(temp.path() + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const auto saveOf = [&](const QString& type, const QString& extension, const QString& suggested) {
        platform::SaveFileRequest request;
        request.initialFolder = temp.path();
        request.suggestedFileName = suggested;
        request.filters = {platform::FileTypeFilter{type, {extension}}};
        return request;
    };
    struct Opened {
        QString focus, name, selected, type;
    };
    const auto opened = [](QFileDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QWidget* focus = dialog->focusWidget();
        return Opened{focus ? focus->objectName() : QString(), name ? name->text() : QString(),
                      name ? name->selectedText() : QString(), dialog->selectedNameFilter()};
    };
    platform::QtDialogResponder responder;
    const platform::SaveFileRequest backup =
        saveOf(QStringLiteral("SQLite"), QStringLiteral("sqlite"), QStringLiteral("Tidemark.sqlite"));
    const platform::SaveFileRequest pdf =
        saveOf(QStringLiteral("PDF"), QStringLiteral("pdf"), QStringLiteral("Tidemark"));

    // A save left in the file list: a file clicked, a letter typed there, then Cancel.
    std::optional<QString> chosen;
    whileShown<QFileDialog>([&] { chosen = responder.showSaveFileDialog(backup); },
                            [&](QFileDialog* dialog) {
                                auto* list = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
                                ASSERT_NE(list, nullptr);
                                list->setFocus();
                                dialog->selectFile(temp.path() + QStringLiteral("/Old.sqlite"));
                                QTest::keyClick(list, Qt::Key_O);
                                QPushButton* cancel =
                                    dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
                                cancel->setFocus(Qt::MouseFocusReason); // as a click gives it
                                QTest::mouseClick(cancel, Qt::LeftButton);
                            });
    EXPECT_FALSE(chosen.has_value());

    const struct {
        const char* what;
        platform::SaveFileRequest request;
        QString typed, saved;
        QString type;
    } saves[] = {
        {"a backup after the cancelled one", backup, QStringLiteral("B2"), QStringLiteral("B2.sqlite"),
         QStringLiteral("SQLite (*.sqlite)")},
        {"a PDF after a backup", pdf, QStringLiteral("AAA"), QStringLiteral("AAA.pdf"), QStringLiteral("PDF (*.pdf)")},
        {"a backup after a PDF", backup, QStringLiteral("B3"), QStringLiteral("B3.sqlite"),
         QStringLiteral("SQLite (*.sqlite)")},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.what);
        Opened seen;
        chosen.reset();
        whileShown<QFileDialog>([&] { chosen = responder.showSaveFileDialog(save.request); },
                                [&](QFileDialog* dialog) {
                                    seen = opened(dialog);
                                    // Typed as a person types: into whatever has the focus.
                                    QWidget* focus = dialog->focusWidget();
                                    ASSERT_NE(focus, nullptr);
                                    QTest::keyClicks(focus, save.typed);
                                    QTest::keyClick(focus, Qt::Key_Return);
                                    if (dialog->isVisible())
                                        dialog->reject(); // the typed name went nowhere
                                });
        EXPECT_EQ(seen.focus, QStringLiteral("fileNameEdit"));
        EXPECT_EQ(seen.name, save.request.suggestedFileName);
        EXPECT_EQ(seen.selected, save.request.suggestedFileName);
        EXPECT_EQ(seen.type, save.type);
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(QDir::cleanPath(*chosen), temp.path() + QLatin1Char('/') + save.saved);
    }
}

TEST(QtDialogs, PrintToFileIsOfferedInTheDocumentsFolderWithoutBeingChosen) {
    // Qt's print dialog would name the file after the folder the program was started from.
    testsupport::TempHome home;
    const QString started = QDir::currentPath();
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("clone")));
    QDir::setCurrent(home.path() + QStringLiteral("/clone"));
    platform::QtDialogResponder responder;
    QPrinter printer;
    printer.setDocName(QStringLiteral("Tidemark Report"));
    QString offered;
    bool toFile = true; // the printer was set to print to a file
    whileShown<QPrintDialog>([&] { responder.showPrinterDialog(printer); },
                             [&](QPrintDialog* dialog) {
                                 if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename")))
                                     offered = name->text();
                                 toFile = !dialog->printer()->outputFileName().isEmpty();
                                 dialog->reject();
                             });
    QDir::setCurrent(started);
    EXPECT_EQ(QFileInfo(offered).absolutePath(), QDir(home.documents()).absolutePath()) << offered.toStdString();
    EXPECT_TRUE(offered.endsWith(QStringLiteral(".pdf"))) << offered.toStdString();
    EXPECT_FALSE(toFile);
}

// Printing to a file writes a PDF, named as the program's other saves of a PDF are: a name chosen
// with the print dialog's "..." chooser (which offers no file type) or typed takes ".pdf" unless
// it ends in it, in any case, and a file that name then names is replaced only when the person
// says so.
TEST(QtDialogs, PrintToFileGivesTheNameChosenThePDFExtensionAndAsksBeforeReplacing) {
    testsupport::TempHome home;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString chosen = folder.filePath(QStringLiteral("Bericht 15.12.2026"));
    QFile existing(chosen + QStringLiteral(".pdf"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    platform::QtDialogResponder responder;
    QPrinter printer;
    printer.setDocName(QStringLiteral("Tidemark Report"));

    // Through the chooser, then Print: the dialog asks about the file the name now names.
    QString named, question;
    bool printed = false;
    whileShown<QPrintDialog>([&] { printed = responder.showPrinterDialog(printer); },
                             [&](QPrintDialog* dialog) {
                                 auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
                                 auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
                                 auto* browse = dialog->findChild<QAbstractButton*>(QStringLiteral("fileBrowser"));
                                 auto* buttons = dialog->findChild<QDialogButtonBox*>();
                                 if (!printers || !name || !browse || !buttons) {
                                     ADD_FAILURE() << "the print dialog's widgets are not found";
                                     dialog->reject();
                                     return;
                                 }
                                 printers->setCurrentIndex(printers->count() - 1); // Print to File (PDF)
                                 whileShown<QFileDialog>([&] { browse->click(); },
                                                         [&](QFileDialog* chooser) {
                                                             chooser->selectFile(chosen);
                                                             QMetaObject::invokeMethod(chooser, "accept");
                                                         });
                                 named = name->text();
                                 whileShown<QMessageBox>([&] { buttons->button(QDialogButtonBox::Ok)->click(); },
                                                         [&](QMessageBox* box) {
                                                             question = box->text();
                                                             box->button(QMessageBox::Yes)->click();
                                                         });
                             });
    EXPECT_EQ(named.toStdString(), (chosen + QStringLiteral(".pdf")).toStdString());
    EXPECT_TRUE(question.startsWith(chosen + QStringLiteral(".pdf already exists"))) << question.toStdString();
    EXPECT_TRUE(printed);
    EXPECT_EQ(printer.outputFileName().toStdString(), (chosen + QStringLiteral(".pdf")).toStdString());

    // A name typed, then Return.
    const struct {
        QString typed, written;
    } names[] = {
        {QStringLiteral("Typed"), QStringLiteral("Typed.pdf")},
        {QStringLiteral("Werte 15.12.2026"), QStringLiteral("Werte 15.12.2026.pdf")},
        {QStringLiteral("REPORT.PDF"), QStringLiteral("REPORT.PDF")},
        {QStringLiteral("r2.pdf   "), QStringLiteral("r2.pdf")},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.typed.toStdString());
        printed = false;
        whileShown<QPrintDialog>([&] { printed = responder.showPrinterDialog(printer); },
                                 [&](QPrintDialog* dialog) {
                                     auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
                                     if (!name) {
                                         dialog->reject();
                                         return;
                                     }
                                     name->setFocus();
                                     name->setText(folder.filePath(n.typed));
                                     QTest::keyClick(name, Qt::Key_Return);
                                 });
        EXPECT_TRUE(printed);
        EXPECT_EQ(printer.outputFileName().toStdString(), folder.filePath(n.written).toStdString());
    }
}

// The pages typed in the dialog's "Pages" field are the printer's range, which the print job
// honours, also when printing to a file: Qt hands the field to the print queue alone, and a
// printer writing a PDF file dropped it, printing every page.
TEST(QtDialogs, ThePagesFieldIsThePrintersRangeWhenPrintingToAFile) {
    testsupport::TempHome home;
    platform::QtDialogResponder responder;
    QPrinter printer;
    bool printed = false;
    whileShown<QPrintDialog>([&] { printed = responder.showPrinterDialog(printer); },
                             [&](QPrintDialog* dialog) {
                                 auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
                                 auto* chosen = dialog->findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"));
                                 auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("pagesLineEdit"));
                                 auto* buttons = dialog->findChild<QDialogButtonBox*>();
                                 if (!printers || !chosen || !field || !buttons) {
                                     ADD_FAILURE() << "the print dialog's widgets are not found";
                                     dialog->reject();
                                     return;
                                 }
                                 printers->setCurrentIndex(printers->count() - 1); // Print to File (PDF)
                                 chosen->setChecked(true);
                                 field->setText(QStringLiteral("2-3,5"));
                                 // Qt 6.4's dialog refuses every text in the field; a later one
                                 // takes it, as the dialog is taken here after the refusal.
                                 bool refused = false;
                                 whileShown<QMessageBox>([&] { buttons->button(QDialogButtonBox::Ok)->click(); },
                                                         [&](QMessageBox* box) {
                                                             refused = true;
                                                             box->accept();
                                                         });
                                 if (refused)
                                     dialog->done(QDialog::Accepted);
                             });
    EXPECT_TRUE(printed);
    EXPECT_EQ(printer.printRange(), QPrinter::PageRange);
    EXPECT_EQ(printer.pageRanges().toString().toStdString(), "2-3,5");
}

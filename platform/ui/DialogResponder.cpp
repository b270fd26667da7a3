#include "platform/ui/DialogResponder.h"

#include "platform/core/RuntimeException.h"
#include "platform/files/StandardFolders.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QPageRanges>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <algorithm>

namespace platform {

namespace {
DialogResponder*& installed() {
    static DialogResponder* responder = nullptr;
    return responder;
}

// A pattern that matches ext in any letter case: "*.[pP][dD][fF]" for "pdf".
QString anyCasePattern(const QString& ext) {
    QString pattern = QStringLiteral("*.");
    for (const QChar c : ext) {
        if (c.toLower() == c.toUpper())
            pattern += c;
        else
            pattern += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
    }
    return pattern;
}

// The dialog's file types. Qt's own dialog matches its patterns in any letter case; GTK's chooser,
// the desktop portal's and KDE's match them as written, and would hide REPORT.PDF under "PDF
// (*.pdf)". They are given patterns of both cases of each letter, which all of them read as shell
// patterns do. KDE's chooser also adds the extension of a plain pattern to any name that does not
// end in it in the same case (REPORT.PDF became REPORT.PDF.pdf); from such a pattern it takes no
// extension to add, and SaveFileDialog adds the type's to a name without it once the chooser has
// closed, as it does for every desktop's chooser.
QString filterText(const QList<FileTypeFilter>& filters, bool anyCase) {
    QStringList parts;
    for (const auto& f : filters) {
        QStringList patterns;
        for (const auto& ext : f.extensions)
            patterns << (anyCase ? anyCasePattern(ext) : QStringLiteral("*.") + ext);
        parts << f.name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return parts.join(QStringLiteral(";;"));
}

// The title the window manager shows: on the X11 and Wayland desktops Qt adds the program's
// name after a window's own title ("Unsaved Changes — Tidemark"), unless the title ends with it.
QString shownTitle(const QString& title) {
    const QString name = QGuiApplication::applicationDisplayName();
    if (name.isEmpty() || title.endsWith(name))
        return title;
    return title.isEmpty() ? name : title + QStringLiteral(" \u2014 ") + name;
}

// A message box sizes itself for its texts and buttons, and a short text leaves the window
// manager's title bar too narrow for the title beside the window's icon and buttons: it showed
// "Tid… rk". The title bar's font is the desktop's, not ours, so the room is reckoned with
// margin: the title in a bold face a quarter larger than the program's font, and five squares
// of two lines' height for the icon, the minimise, maximise and close buttons and the margins.
void leaveRoomForTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    QFont bold = box.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int wanted = metrics.horizontalAdvance(shownTitle(box.windowTitle())) * 5 / 4 + 5 * 2 * metrics.height();
    const QMargins margins = grid->contentsMargins();
    // A row of no height under everything else, as wide as the title needs: the box takes its
    // width from its layout's minimum when it is shown.
    grid->addItem(new QSpacerItem(qMax(0, wanted - margins.left() - margins.right()), 0, QSizePolicy::Minimum,
                                  QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}
} // namespace

bool SaveFileRequest::namesNoFile(const QString& fileName) const {
    // Blanks around the name come off first: ".pdf " is the extension alone.
    QString name = fileName.trimmed();
    // One extension comes off, as the dialog adds one.
    const auto withoutExtension = [&name](const QString& extension) {
        if (!name.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive))
            return false;
        name.chop(extension.size() + 1);
        return true;
    };
    for (const FileTypeFilter& filter : filters)
        if (std::any_of(filter.extensions.cbegin(), filter.extensions.cend(), withoutExtension))
            break;
    name.remove(QLatin1Char('"'));
    name = name.trimmed();
    // "." and ".." are the folder and its parent, and a name of more dots alone is no name
    // either: each would be saved as a hidden file ("..pdf").
    return std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c == QLatin1Char('.'); });
}

namespace {
// Whether a file name ends in one of extensions (without their dots), in any case.
bool endsInOneOf(const QString& fileName, const QStringList& extensions) {
    return std::any_of(extensions.cbegin(), extensions.cend(), [&fileName](const QString& extension) {
        return fileName.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive);
    });
}

// The path with the blanks around its file name taken off: "r2.pdf   " is r2.pdf, whose extension
// is there, and not a name to add one to.
QString withNameTrimmed(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return path.left(slash + 1) + path.mid(slash + 1).trimmed();
}
} // namespace

QString FileTypeFilter::withExtension(const QString& path) const {
    const QString trimmed = withNameTrimmed(path);
    if (extensions.isEmpty() || endsInOneOf(QFileInfo(trimmed).fileName(), extensions))
        return trimmed;
    return trimmed + (trimmed.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".")) + extensions.first();
}

QString SaveFileRequest::withExtension(const QString& path) const {
    const QString trimmed = withNameTrimmed(path);
    const QString name = QFileInfo(trimmed).fileName();
    if (filters.isEmpty() || std::any_of(filters.cbegin(), filters.cend(), [&name](const FileTypeFilter& filter) {
            return endsInOneOf(name, filter.extensions);
        }))
        return trimmed;
    return filters.first().withExtension(trimmed);
}

DialogResponder& DialogResponder::current() {
    static QtDialogResponder qtResponder;
    return installed() ? *installed() : qtResponder;
}

void DialogResponder::install(DialogResponder* responder) {
    installed() = responder;
}

void QtDialogResponder::showMessageBox(const QString& text) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    leaveRoomForTitle(box);
    box.exec();
}

MessageDialogButton QtDialogResponder::showMessageDialog(const MessageDialogRequest& request) {
    QMessageBox box(QApplication::activeWindow());
    switch (request.icon) {
    case MessageDialogIcon::Note:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageDialogIcon::Caution:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageDialogIcon::Stop:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageDialogIcon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    box.setWindowTitle(request.title);
    box.setText(request.message);
    box.setInformativeText(request.explanation);
    QPushButton* action = box.addButton(request.actionCaption, QMessageBox::AcceptRole);
    QPushButton* cancel = nullptr;
    QPushButton* alternate = nullptr;
    if (request.alternateVisible)
        alternate = box.addButton(request.alternateCaption, QMessageBox::DestructiveRole);
    if (request.cancelVisible) {
        cancel = box.addButton(request.cancelCaption, QMessageBox::RejectRole);
        box.setEscapeButton(cancel);
    }
    box.setDefaultButton(request.cancelIsDefault && cancel ? cancel : action);
    leaveRoomForTitle(box);
    box.exec();
    if (box.clickedButton() == action)
        return MessageDialogButton::Action;
    if (alternate && box.clickedButton() == alternate)
        return MessageDialogButton::Alternate;
    return MessageDialogButton::Cancel;
}

namespace {

// The line the name is typed in. Qt offers no public reading of what was typed (selectedFiles()
// has already split the name at its quotes), so it is found by the name Qt gives it.
QLineEdit* nameField(const QFileDialog* dialog) {
    return dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// A name wholly in one pair of double quotes, blanks outside them aside: the file dialog reads it
// as the name inside, which is what the person meant.
bool isOneQuotedName(const QString& typed) {
    const QString name = typed.trimmed();
    return name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')) &&
           name.count(QLatin1Char('"')) == 2;
}

// What a typed name names: the name inside the quotes where the dialog reads it so.
QString unquoted(const QString& typed) {
    return isOneQuotedName(typed) ? typed.trimmed().mid(1, typed.trimmed().size() - 2) : typed;
}

// A file that is there is replaced only when the person says so, in the words of Qt's own dialog.
bool mayReplace(QFileDialog* dialog, const QFileInfo& info) {
    if (!info.exists() || dialog->testOption(QFileDialog::DontConfirmOverwrite))
        return true;
    return QMessageBox::warning(dialog->isVisible() ? dialog : dialog->parentWidget(), dialog->windowTitle(),
                                QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(info.fileName()),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

// The file dialog reads double quotes in a typed name as marks around several names ("a" "b"),
// and would save under the first quoted word alone, in the folder shown. A save has one name: a
// name wholly in one pair of quotes is the name inside, as the dialog reads it; any other name
// with a double quote is taken whole, as the person typed it.
class SaveFileDialogWidget : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // The file named by a typed name taken whole; empty when the dialog's own reading of the
    // name stands.
    QString typedPath;
    // The request shown, whose file types tell a name from an extension alone.
    SaveFileRequest request;

    void accept() override {
        typedPath.clear();
        QLineEdit* edit = nameField(this);
        // A chooser of the desktop's own (GTK's, KDE's, the desktop portal's) stands in for this
        // dialog's widgets, which are then not on screen: it has closed on the name it read, and
        // that name is answered once the dialog has returned it. Refusing it here would leave this
        // dialog modal with no window to answer.
        if (!edit || testAttribute(Qt::WA_DontShowOnScreen)) {
            if (selectedUrls().isEmpty())
                QDialog::reject(); // the file dialog would stay open on it, with nothing shown
            else
                QFileDialog::accept();
            return;
        }
        const QString typed = edit->text();
        // A name that names no file is refused as the dialog refuses an empty one: the dialog
        // stays open with the name for mending.
        if (refuses(typed))
            return;
        const bool takenWhole = typed.contains(QLatin1Char('"')) && !isOneQuotedName(typed);
        QString path;
        if (takenWhole) {
            path = QDir::cleanPath(directory().absoluteFilePath(QDir::fromNativeSeparators(typed)));
            if (QFileInfo(path).isDir()) {
                setDirectory(path);
                edit->clear();
                return;
            }
        } else {
            const QStringList files = selectedFiles();
            // A folder is the dialog's own to go into.
            if (files.isEmpty() || QFileInfo(files.first()).isDir()) {
                QFileDialog::accept();
                return;
            }
            path = files.first();
        }
        // The dialog adds the type's extension only to a name without a dot, and would save
        // "Bericht 15.12.2026" as it stands: the extension is added to any name that does not
        // end in one of the type's, before the dialog asks about replacing the file it names.
        const QString target = chosenType().withExtension(path);
        if (!takenWhole && target == path) {
            QFileDialog::accept();
            return;
        }
        if (!mayReplace(this, QFileInfo(target)))
            return;
        typedPath = target;
        QDialog::accept();
    }

    // The file type chosen in the dialog.
    FileTypeFilter chosenType() const {
        const qsizetype index = nameFilters().indexOf(selectedNameFilter());
        if (index >= 0 && index < request.filters.size())
            return request.filters.at(index);
        return request.filters.isEmpty() ? FileTypeFilter{} : request.filters.first();
    }

    // A typed name that names no file. A folder typed to go to is the dialog's own.
    bool refuses(const QString& typed) const {
        const QString named = unquoted(typed);
        return !named.endsWith(QLatin1Char('/')) && request.namesNoFile(named.section(QLatin1Char('/'), -1));
    }

    // Save is greyed for such a name, as the dialog greys it for an empty one; the dialog has
    // already set the button for the new text when this runs.
    void greySaveForRefusedName() {
        QLineEdit* edit = nameField(this);
        auto* buttons = findChild<QDialogButtonBox*>();
        QPushButton* save = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
        if (edit && save && refuses(edit->text()))
            save->setEnabled(false);
    }

    // The name field completes from folder listings read in the background, and reading the
    // chosen file after the dialog closed starts more of them. A completion arriving then would
    // pop its list up over the next window and take the keys meant for it (a Return there
    // accepted this hidden dialog once more), so the closed dialog's completion is ended.
    void done(int result) override {
        QFileDialog::done(result);
        QLineEdit* edit = nameField(this);
        if (QCompleter* completer = edit ? edit->completer() : nullptr) {
            completer->setCompletionPrefix(QString());
            completer->popup()->hide();
        }
    }
};

// The dialog's title for a request that names none: Qt names its own dialog, a desktop's chooser
// it leaves untitled.
QString titleFor(const SaveFileRequest& request, const QFileDialog& dialog) {
    if (!request.title.isEmpty())
        return request.title;
    return dialog.windowTitle().isEmpty() ? QFileDialog::tr("Save As") : dialog.windowTitle();
}

// The dialog of the last save, hidden, until the next save or the end of the run. Taking a file
// dialog down writes Qt's file dialog settings (the folder last visited, the history, the view,
// which the next dialog reads) and syncs them to disk, which would hold up the file just asked
// for; the next save takes it down before its own dialog opens.
QPointer<SaveFileDialogWidget>& lastSaveDialog() {
    static QPointer<SaveFileDialogWidget> dialog;
    return dialog;
}

// A dialog of its own for each save, as Qt's static functions make one. A desktop's chooser kept
// from one save to the next keeps what the last one left: KDE's its focus (after a click on
// Cancel, on that button, so the name typed next went nowhere and Return saved under the name
// offered) and its file type, the desktop portal's the name saved last time, offered again in
// place of the one asked for.
SaveFileDialogWidget* newSaveDialog(const SaveFileRequest& request, const QString& extension) {
    // Over the window in front, which may still be the last save's dialog for a moment.
    QWidget* parent = QApplication::activeWindow();
    while (parent && (dynamic_cast<SaveFileDialogWidget*>(parent) || !parent->isVisible()))
        parent = parent->parentWidget();
    delete lastSaveDialog().data();
    auto* dialog = new SaveFileDialogWidget(parent);
    lastSaveDialog() = dialog;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, dialog, &QObject::deleteLater);
    dialog->request = request;
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setWindowTitle(titleFor(request, *dialog));
    if (!request.initialFolder.isEmpty())
        dialog->setDirectory(request.initialFolder);
    // Qt's own dialog, whose name field is there; otherwise a desktop's chooser stands in for it.
    QLineEdit* name = nameField(dialog);
    dialog->setNameFilters(filterText(request.filters, !name).split(QStringLiteral(";;"), Qt::SkipEmptyParts));
    if (!request.actionCaption.isEmpty())
        dialog->setLabelText(QFileDialog::Accept, request.actionCaption);
    if (!request.cancelCaption.isEmpty())
        dialog->setLabelText(QFileDialog::Reject, request.cancelCaption);
    // A desktop's chooser (no name field of Qt's) asks before replacing the name it read, but the
    // extension Qt adds to that name after it has closed would replace a file nobody was asked
    // about ("backup" typed, backup.sqlite there). With such a chooser SaveFileDialog adds the
    // extension after it has closed, and asks about a file it then names.
    dialog->setDefaultSuffix(name ? extension : QString());
    if (!request.suggestedFileName.isEmpty())
        dialog->selectFile(request.suggestedFileName);
    if (name)
        QObject::connect(name, &QLineEdit::textChanged, dialog, [dialog] { dialog->greySaveForRefusedName(); });
    return dialog;
}

} // namespace

std::optional<QString> QtDialogResponder::showSaveFileDialog(const SaveFileRequest& request) {
    const QString extension = !request.filters.isEmpty() && !request.filters.first().extensions.isEmpty()
                                  ? request.filters.first().extensions.first()
                                  : QString();
    const QPointer<SaveFileDialogWidget> dialog = newSaveDialog(request, extension);
    if (dialog->exec() != QDialog::Accepted || !dialog)
        return std::nullopt;
    if (!dialog->typedPath.isEmpty())
        return dialog->typedPath;
    if (dialog->selectedFiles().isEmpty())
        return std::nullopt;
    // A desktop's chooser gives the name as it read it: SaveFileDialog adds the type's extension
    // and asks about the file that then names.
    return dialog->selectedFiles().first();
}

namespace {

// Qt's print dialog names the file to print to after the folder the program was started from
// (when that is inside the home folder), which is rarely where a person keeps a report: it
// names it in the Documents folder, where the program's other saves open. Only the name is set,
// so printing to a file is still the person's choice.
void printToFileInDocuments(QPrintDialog& dialog, const QPrinter& printer) {
    if (!printer.outputFileName().isEmpty())
        return;
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!name)
        return;
    QString documents;
    try {
        documents = SpecialFolder::Documents().NativePath();
    } catch (const RuntimeException&) {
        return; // no Documents folder: Qt's own choice stands
    }
    QString file = QFileInfo(name->text()).fileName();
    if (file.isEmpty())
        file = (printer.docName().isEmpty() ? QStringLiteral("print") : printer.docName()) + QStringLiteral(".pdf");
    name->setText(QDir(documents).filePath(file));
}

// The file printed to is a PDF, and is named as the program's saves of a PDF name theirs: a name
// chosen with the dialog's "..." chooser (which offers no file type) or typed takes ".pdf" unless
// it ends in it ("Bericht 15.12.2026" is not a PDF's name). It is added as soon as the name is
// chosen or typed, before the dialog asks whether a file that is there may be replaced, so the
// question, and the protection of the program's own files, are about the file written.
void printToFileAsPDF(QPrintDialog& dialog) {
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!name)
        return;
    auto addExtension = [name] {
        const QString text = name->text().trimmed();
        if (!name->isEnabled() || text.isEmpty())
            return;
        if (QFileInfo(text).isDir())
            return; // a folder is the dialog's own to refuse
        const QString file = FileTypeFilter{QStringLiteral("PDF"), {QStringLiteral("pdf")}}.withExtension(text);
        if (file != name->text())
            name->setText(file);
    };
    // After the dialog's own handling of each: the chooser has set the name, the typing is done.
    if (auto* browse = dialog.findChild<QAbstractButton*>(QStringLiteral("fileBrowser")))
        QObject::connect(browse, &QAbstractButton::clicked, name, addExtension);
    QObject::connect(name, &QLineEdit::editingFinished, name, addExtension);
}

// Qt's dialog hands the pages typed in its "Pages" field to the print queue as a queue option,
// which a printer writing a PDF file drops: the whole report went into the file. The pages are
// taken from the field into the printer's range, which the print job honours for every printer.
void takePagesField(const QPrintDialog& dialog, QPrinter& printer) {
    const auto* chosen = dialog.findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"));
    const auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("pagesLineEdit"));
    if (!chosen || !field || !chosen->isChecked())
        return;
    const QPageRanges ranges = QPageRanges::fromString(field->text());
    if (ranges.isEmpty())
        return;
    printer.setPrintRange(QPrinter::PageRange);
    printer.setPageRanges(ranges);
}

// Qt's print dialog, as it is made, turns a printer that names no queue to the machine's default
// queue, and opens there: a printer set to print to a file (shown again after its file was
// refused) came back on that queue with the name greyed, and Print sent the job to the queue.
// The queue's print engine may also drop a paper or a setting it does not offer. What the printer
// was set to is taken before the dialog is made and given back after, so the dialog opens on
// Print to File with the name, paper, copies and pages as they were.
class PrintToFileChoices {
public:
    explicit PrintToFileChoices(const QPrinter& printer)
        : m_toFile(printer.outputFormat() == QPrinter::PdfFormat), m_file(printer.outputFileName()),
          m_layout(printer.pageLayout()), m_resolution(printer.resolution()), m_copies(printer.copyCount()),
          m_collate(printer.collateCopies()), m_duplex(printer.duplex()), m_color(printer.colorMode()),
          m_order(printer.pageOrder()) {}

    void giveBack(QPrinter& printer) const {
        if (!m_toFile)
            return;
        printer.setOutputFormat(QPrinter::PdfFormat);
        // An empty name would turn the printer back to a queue.
        if (!m_file.isEmpty())
            printer.setOutputFileName(m_file);
        printer.setPageLayout(m_layout);
        printer.setResolution(m_resolution);
        printer.setCopyCount(m_copies);
        printer.setCollateCopies(m_collate);
        printer.setDuplex(m_duplex);
        printer.setColorMode(m_color);
        printer.setPageOrder(m_order);
    }

private:
    bool m_toFile;
    QString m_file;
    QPageLayout m_layout;
    int m_resolution;
    int m_copies;
    bool m_collate;
    QPrinter::DuplexMode m_duplex;
    QPrinter::ColorMode m_color;
    QPrinter::PageOrder m_order;
};

} // namespace

bool QtDialogResponder::showPrinterDialog(QPrinter& printer) {
    const PrintToFileChoices chosen(printer);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    chosen.giveBack(printer);
    // The pages chosen come back in the printer's range, which the print job honours.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    printToFileInDocuments(dialog, printer);
    printToFileAsPDF(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    takePagesField(dialog, printer);
    return true;
}

} // namespace platform

#include "platform/ui/DialogResponder.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace platform {

namespace {
DialogResponder*& installed() {
    static DialogResponder* responder = nullptr;
    return responder;
}

QString filterText(const QList<FileTypeFilter>& filters) {
    QStringList parts;
    for (const auto& f : filters) {
        QStringList patterns;
        for (const auto& ext : f.extensions)
            patterns << QStringLiteral("*.") + ext;
        parts << f.name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return parts.join(QStringLiteral(";;"));
}
} // namespace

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
    box.exec();
    if (box.clickedButton() == action)
        return MessageDialogButton::Action;
    if (alternate && box.clickedButton() == alternate)
        return MessageDialogButton::Alternate;
    return MessageDialogButton::Cancel;
}

std::optional<QString> QtDialogResponder::showSaveFileDialog(const SaveFileRequest& request) {
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.initialFolder, filterText(request.filters));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (!request.actionCaption.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, request.actionCaption);
    if (!request.cancelCaption.isEmpty())
        dialog.setLabelText(QFileDialog::Reject, request.cancelCaption);
    if (!request.suggestedFileName.isEmpty())
        dialog.selectFile(request.suggestedFileName);
    if (!request.filters.isEmpty() && !request.filters.first().extensions.isEmpty())
        dialog.setDefaultSuffix(request.filters.first().extensions.first());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

bool QtDialogResponder::showPrinterDialog(QPrinter& printer) {
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    // The pages chosen come back in the printer's range, which the print job honours.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace platform

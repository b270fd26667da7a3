// A helper program for the fault tests. It saves readings into the store named on its command
// line the way the readings window does: a table connection on Readings with bound entry
// controls, New, the values put into the controls, Done. It prints one line once a save has
// come back done (after its commit), and now and then edits the reading just saved:
//     saved <key> <reading> <medication>
//     edited <key> <medication>
// It runs until it is killed. A message box (a failed save) is printed to stderr and ends it
// with exit code 3.
#include "binding/connection/TableConnection.h"
#include "binding/controls/DateTimePicker.h"
#include "binding/controls/NumberField.h"
#include "binding/controls/PopupMenu.h"
#include "binding/controls/TextField.h"
#include "platform/database/SQLiteDatabase.h"
#include "platform/files/FolderItem.h"
#include "platform/ui/DesktopWindow.h"
#include "platform/ui/DialogResponder.h"

#include <QApplication>
#include <QDateTime>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Ends the program at the first message box: a save that needed one did not succeed.
class FailOnMessage : public platform::DialogResponder {
public:
    void showMessageBox(const QString& text) override { fail(text); }
    platform::MessageDialogButton showMessageDialog(const platform::MessageDialogRequest& request) override {
        fail(request.message);
    }
    std::optional<QString> showSaveFileDialog(const platform::SaveFileRequest&) override { return std::nullopt; }
    bool showPrinterDialog(QPrinter&) override { return false; }

private:
    [[noreturn]] static void fail(const QString& text) {
        std::fprintf(stderr, "message: %s\n", text.toUtf8().constData());
        std::fflush(stderr);
        std::_Exit(3);
    }
};

void report(const QString& line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <store file> <label>\n", argv[0]);
        return 2;
    }
    const QString storePath = QString::fromLocal8Bit(argv[1]);
    const QString label = QString::fromLocal8Bit(argv[2]);
    FailOnMessage responder;
    platform::DialogResponder::install(&responder);

    platform::DesktopWindow window;
    window.SetSize(400, 200);
    auto* connection = new BindKit::TableConnection(&window);
    connection->Table = QStringLiteral("Readings");
    auto* dtpDate = new BindKit::DateTimePicker(&window, QStringLiteral("dtpDate"));
    dtpDate->Column = QStringLiteral("DateTime");
    dtpDate->Mandatory = true;
    auto* numReading = new BindKit::NumberField(&window, QStringLiteral("numReading"));
    numReading->Column = QStringLiteral("Reading");
    numReading->Mandatory = true;
    auto* popMeal = new BindKit::PopupMenu(&window, QStringLiteral("popMeal"));
    popMeal->Column = QStringLiteral("Meal");
    popMeal->AddRows({QStringLiteral("Before"), QStringLiteral("After")});
    auto* txtMedication = new BindKit::TextField(&window, QStringLiteral("txtMedication"));
    txtMedication->Column = QStringLiteral("Medication");

    auto database = std::make_shared<platform::SQLiteDatabase>(platform::FolderItem(storePath));
    database->Connect();
    connection->Connection = database;
    window.Show();
    connection->BindAllControls(&window);

    const QDateTime start = QDateTime::currentDateTime().addDays(-2);
    for (qint64 i = 0;; ++i) {
        const int reading = 60 + int((i * 37) % 300);
        const QString medication = QStringLiteral("%1-%2").arg(label).arg(i);

        connection->NewRow();
        dtpDate->SetSelectedDate(start.addSecs(i * 60));
        numReading->SetText(QString::number(reading));
        popMeal->SetSelectedRowIndex(int(i % 2));
        txtMedication->SetText(medication);
        connection->EditRow(); // Done
        if (connection->IsEnteringNewRow() || connection->EditingRow()) {
            std::fprintf(stderr, "the save of %s did not end\n", qPrintable(medication));
            return 4;
        }
        const qint64 key = connection->PrimaryKeyValue().toLongLong();
        report(QStringLiteral("saved %1 %2 %3").arg(key).arg(reading).arg(medication));

        if (i % 3 == 2) {
            connection->EditRow(); // Edit: the row's transaction begins
            txtMedication->SetText(medication + QStringLiteral("-edited"));
            connection->EditRow(); // Done: it is committed
            if (connection->EditingRow()) {
                std::fprintf(stderr, "the edit of %s did not end\n", qPrintable(medication));
                return 4;
            }
            report(QStringLiteral("edited %1 %2-edited").arg(key).arg(medication));
        }
        QCoreApplication::processEvents(); // deferred calls run as in the program
    }
}

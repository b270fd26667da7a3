// Any bytes as the data file Tidemark.dta, read by the application's Opening handler as at
// every start (the reading is part of that handler, so the whole handler runs: store check,
// data file, prune of old readings). The home folder is a temporary one.
//
// Checked after every input: no message is shown (the file is readable), the name and date of
// birth are taken exactly when the file has four TAB-separated fields, the name field shows
// the name, plain day, month and year numbers reach the date control, and the store is whole.
#include "app/DataFolder.h"
#include "app/FileTypeGroups.h"
#include "app/Tidemark.h"
#include "windows/main/Window1.h"

#include "platform/database/SQLiteDatabase.h"
#include "platform/ui/DesktopDateControl.h"
#include "platform/ui/DesktopTextField.h"
#include "platform/ui/ScriptedDialogResponder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what, const QString& detail) {
    std::fprintf(stderr, "data file fault: %s\n  %s\n", what, detail.toUtf8().constData());
    std::abort();
}

QTemporaryDir* home = nullptr;
Tidemark* app = nullptr;
platform::ScriptedDialogResponder* responder = nullptr;

QString dataFilePath() {
    return home->path() + QStringLiteral("/Documents/Tidemark/Tidemark.dta");
}

// A plain decimal field that fits the date control's numbers.
bool plainNumber(const QString& field, qint64* value) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (!digits.match(field).hasMatch())
        return false;
    *value = field.toLongLong();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    home = new QTemporaryDir;
    // libFuzzer ends the process with exit(), which runs no destructors of objects left on the heap.
    std::atexit([] { home->remove(); });
    qputenv("HOME", home->path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home->path() + QStringLiteral("/.config")).toUtf8());
    qunsetenv("XDG_DOCUMENTS_DIR");
    new QApplication(*argc, *argv);
    TidemarkFiles::setResourcesFolderForTesting(platform::FolderItem(QStringLiteral(TIDEMARK_RESOURCES_DIR)));
    responder = new platform::ScriptedDialogResponder;
    platform::DialogResponder::install(responder);
    FileTypeGroup1::Init();
    FileTypeGroup2::Init();
    FileTypeGroup3::Init();
    app = new Tidemark;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QDir().mkpath(home->path() + QStringLiteral("/Documents/Tidemark"));
        QFile file(dataFilePath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            std::abort();
    }
    // Marks that show whether the reading filled anything.
    const QString unset = QStringLiteral("\x01unset");
    app->myName = unset;
    app->myDOB = unset;
    class Window1* window = Window1();
    window->txtName->SetText(unset);
    window->dteDOB->SetDay(-77);
    window->dteDOB->SetMonth(-77);
    window->dteDOB->SetYear(-77);
    responder->clear();

    app->Opening();

    if (!responder->shown.isEmpty())
        fail("a message was shown", responder->messageBoxTexts().join(QStringLiteral(" | ")));

    // UTF-8, or Windows-1252 (through Qt's own codec) for bytes that are not UTF-8.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QStringDecoder("windows-1252")(bytes);
    const QStringList fields = text.split(QLatin1Char('\t'));
    if (fields.size() < 4) {
        if (app->myName != unset || app->myDOB != unset || window->txtName->Text() != unset ||
            window->dteDOB->Day() != -77)
            fail("a file of fewer than four fields filled something", app->myName);
    } else {
        if (app->myName != fields[0])
            fail("the name is not the first field", app->myName);
        if (app->myDOB != fields[1] + QLatin1Char('/') + fields[2] + QLatin1Char('/') + fields[3])
            fail("the date of birth is not the fields as read", app->myDOB);
        if (window->txtName->Text() != fields[0])
            fail("the name field does not show the name", window->txtName->Text());
        qint64 expected = 0;
        if (plainNumber(fields[1], &expected) && window->dteDOB->Day() != expected)
            fail("the day did not reach the date control", fields[1]);
        if (plainNumber(fields[2], &expected) && window->dteDOB->Month() != expected)
            fail("the month did not reach the date control", fields[2]);
        if (plainNumber(fields[3], &expected) && window->dteDOB->Year() != expected)
            fail("the year did not reach the date control", fields[3]);
    }

    // The store is untouched by whatever the data file held.
    platform::SQLiteDatabase db(TidemarkFiles::storeFile());
    db.Connect();
    const auto check = db.SelectSQL(QStringLiteral("PRAGMA integrity_check"));
    if (check->AfterLastRow() || check->ColumnAt(0).StringValue() != QStringLiteral("ok"))
        fail("the store is damaged", QString());
    return 0;
}

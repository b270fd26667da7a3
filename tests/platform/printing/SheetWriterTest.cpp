/*
 * Exercises the workbook writer end to end: each test builds a SheetWriterWorkbook, adds
 * worksheets and formats, writes cells, and then either closes the workbook or drops it before
 * checking the file system. Content is checked by running an openpyxl script through the Python
 * helper and parsing the JSON it prints, so the result is judged by a separate reader. The tests
 * require that nothing reaches disk before Close and that a failed or skipped Close leaves no
 * stray file and keeps what was there. Refused calls must throw SheetWriterException carrying the
 * writer's message, and the workbook must still write afterwards.
 */
#include "platform/printing/SheetWriterException.h"
#include "platform/printing/SheetWriterWorkbook.h"
#include "support/PdfTools.h"
#include "support/ScopedLocale.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using platform::SheetWriterException;
using platform::SheetWriterFormat;
using platform::SheetWriterWorkbook;
using platform::SheetWriterWorksheet;

namespace {

// Reads a workbook back with openpyxl: sheet names, and for the first sheet its cells (value,
// kind, bold, border styles, horizontal alignment) and column widths.
QJsonObject readBack(const QString& path) {
    // The script skips cells with neither a value nor a style, so a formatted blank still appears
    // while an untouched cell does not. Borders are listed in left, top, right, bottom order, with
    // None for a side that has no border. Only columns flagged customWidth are reported, which is
    // how a set width is told apart from the default.
    static const QString script = QStringLiteral(R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
cells = {}
for row in ws.iter_rows():
    for c in row:
        if c.value is None and not c.has_style:
            continue
        b = c.border
        cells[c.coordinate] = {
            "value": c.value, "type": c.data_type, "bold": bool(c.font.b),
            "borders": [b.left.style, b.top.style, b.right.style, b.bottom.style],
            "align": c.alignment.horizontal}
widths = {k: v.width for k, v in ws.column_dimensions.items() if v.customWidth}
print(json.dumps({"sheets": wb.sheetnames, "cells": cells, "widths": widths}))
)");
    // A non-zero exit is reported, but parsing still goes ahead. Output that is not JSON gives an
    // empty object, so the later lookups fail as plain mismatches rather than crashing.
    int exitCode = 0;
    const QString output = testsupport::python(script, {path}, &exitCode);
    EXPECT_EQ(exitCode, 0) << "openpyxl could not read " << path.toStdString();
    return QJsonDocument::fromJson(output.toUtf8()).object();
}

// Hidden files are listed too, so a leftover temporary file whose name starts with a dot still
// breaks the "no temporary file" checks.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

TEST(SheetWriter, WritesCellsFormatsAndWidthsThatReadBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tidemark.xlsx"));
    {
        SheetWriterWorkbook workbook(path);
        SheetWriterWorksheet* sheet = workbook.AddWorksheet(QStringLiteral("Readings"));
        // Width ranges take a first and a last zero-based column: 0 to 0 is column A alone, and 4
        // to 6 is E through G. Only A and E are read back. B is never set and must report no
        // custom width.
        sheet->SetColumnWidth(0, 0, 22);
        sheet->SetColumnWidth(4, 6, 10);
        SheetWriterFormat* header = workbook.AddFormat();
        // The header format combines the all-sides mask, the thick style and bold, which A1 must
        // show on every side.
        header->SetBorder(SheetWriterFormat::BorderAll, SheetWriterFormat::BorderThick);
        header->SetBold(true);
        SheetWriterFormat* data = workbook.AddFormat();
        // These are raw mask, style and alignment values rather than named constants. The
        // assertions below expect them to read back as a thin border on all four sides and left
        // alignment.
        data->SetBorder(15, 1);
        data->SetHorizontalAlignment(1);
        SheetWriterFormat* leftOnly = workbook.AddFormat();
        leftOnly->SetBorder(SheetWriterFormat::BorderLeft | SheetWriterFormat::BorderBottom,
                            SheetWriterFormat::BorderThin);

        // Cells are addressed column first, then row, both counted from zero: (0, 0) is A1, (9, 0)
        // is J1 and (0, 1) is A2.
        sheet->SetCellText(0, 0, QStringLiteral("Date/Time"), header);
        // The accented letters must come back unchanged through the file and the reader.
        sheet->SetCellText(9, 0, QStringLiteral("Name: Zoë Ångström"), header);
        sheet->SetCellText(0, 1, QStringLiteral("2025-05-30 08:15"), data);
        // The number 154 must be stored with numeric type "n", unlike the date-like text in A2,
        // which stays a string of type "s".
        sheet->SetCellNumericValue(1, 1, 154, data);
        // No format is passed here, so C2 carries only its value.
        sheet->SetCellNumericValue(2, 1, 6.9);
        // Both ways of making a blank, the explicit call and an empty text, must give a cell with
        // no value that still has the data format's borders.
        sheet->SetCellBlank(3, 1, data);
        sheet->SetCellText(4, 1, QString(), data); // an empty text is a blank cell
        // The leftOnly format sets only the left and bottom sides. The other two must read back
        // unset.
        sheet->SetCellText(5, 1, QStringLiteral("x"), leftOnly);
        // Output is held until Close, so a target path stays untouched while cells are being
        // written.
        EXPECT_FALSE(QFile::exists(path)) << "nothing is written before Close";
        workbook.Close();
    }
    ASSERT_TRUE(QFile::exists(path));
    // A temporary file may only exist while Close is running; afterwards the folder holds just the
    // target.
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("Tidemark.xlsx")}) << "no temporary file stays";

    const QJsonObject book = readBack(path);
    EXPECT_EQ(book.value(QStringLiteral("sheets")).toArray(), QJsonArray{QStringLiteral("Readings")});
    const QJsonObject cells = book.value(QStringLiteral("cells")).toObject();
    auto cell = [&](const char* name) { return cells.value(QLatin1String(name)).toObject(); };
    const QJsonArray thick{QStringLiteral("thick"), QStringLiteral("thick"), QStringLiteral("thick"),
                           QStringLiteral("thick")};
    const QJsonArray thin{QStringLiteral("thin"), QStringLiteral("thin"), QStringLiteral("thin"),
                          QStringLiteral("thin")};

    EXPECT_EQ(cell("A1").value(QStringLiteral("value")).toString(), QStringLiteral("Date/Time"));
    EXPECT_TRUE(cell("A1").value(QStringLiteral("bold")).toBool());
    EXPECT_EQ(cell("A1").value(QStringLiteral("borders")).toArray(), thick);
    EXPECT_EQ(cell("J1").value(QStringLiteral("value")).toString(), QStringLiteral("Name: Zoë Ångström"));

    EXPECT_EQ(cell("A2").value(QStringLiteral("value")).toString(), QStringLiteral("2025-05-30 08:15"));
    EXPECT_EQ(cell("A2").value(QStringLiteral("type")).toString(), QStringLiteral("s"));
    EXPECT_FALSE(cell("A2").value(QStringLiteral("bold")).toBool());
    EXPECT_EQ(cell("A2").value(QStringLiteral("borders")).toArray(), thin);
    EXPECT_EQ(cell("A2").value(QStringLiteral("align")).toString(), QStringLiteral("left"));
    EXPECT_EQ(cell("B2").value(QStringLiteral("type")).toString(), QStringLiteral("n"));
    EXPECT_EQ(cell("B2").value(QStringLiteral("value")).toDouble(), 154);
    // EXPECT_DOUBLE_EQ allows a few units of rounding in the last place, which a decimal like 6.9
    // can pick up on its way through the file's text form.
    EXPECT_DOUBLE_EQ(cell("C2").value(QStringLiteral("value")).toDouble(), 6.9);
    // Both blank cells are present only because they carry a style, since the script drops cells
    // with no value and no style.
    for (const char* blank : {"D2", "E2"}) {
        EXPECT_TRUE(cell(blank).value(QStringLiteral("value")).isNull()) << blank;
        EXPECT_EQ(cell(blank).value(QStringLiteral("borders")).toArray(), thin) << blank;
    }
    // Unset sides come back from the script as JSON null, so the expected array holds empty values
    // for top and right.
    const QJsonArray leftBottom{QStringLiteral("thin"), QJsonValue(), QJsonValue(), QStringLiteral("thin")};
    EXPECT_EQ(cell("F2").value(QStringLiteral("borders")).toArray(), leftBottom);

    // The stored width carries the writer's padding of a fraction of a character.
    const QJsonObject widths = book.value(QStringLiteral("widths")).toObject();
    // The tolerance of one character absorbs the padding the writer adds to each width.
    EXPECT_NEAR(widths.value(QStringLiteral("A")).toDouble(), 22, 1);
    EXPECT_NEAR(widths.value(QStringLiteral("E")).toDouble(), 10, 1);
    // Column B was never given a width, so it must not be flagged as custom.
    EXPECT_FALSE(widths.contains(QStringLiteral("B")));
}

TEST(SheetWriter, SheetNamesThatDifferOnlyInCaseAreOneNameInEveryLanguage) {
    // Spreadsheets take sheet names without regard to case and refuse a file with two alike;
    // in Turkish the C library gives "i" and "I" no common case.
    for (const QString& language : QStringList{QStringLiteral("C")} + testsupport::testLocales()) {
        SCOPED_TRACE(language.toStdString());
        testsupport::ScopedLocale locale(language);
        if (!locale.ok())
            continue;
        QTemporaryDir dir;
        SheetWriterWorkbook workbook(dir.filePath(QStringLiteral("t.xlsx")));
        workbook.AddWorksheet(QStringLiteral("Readings"));
        // Both an all-capitals and an all-lowercase spelling must be refused. Reaching ADD_FAILURE
        // means AddWorksheet accepted a name that collides with "Readings".
        for (const QString& name : {QStringLiteral("READINGS"), QStringLiteral("readings")}) {
            try {
                workbook.AddWorksheet(name);
                ADD_FAILURE() << name.toStdString() << " went in beside Readings";
            } catch (const SheetWriterException& error) {
                EXPECT_EQ(error.Message, QStringLiteral("Worksheet name is already in use."));
            }
        }
    }
}

TEST(SheetWriter, FailedCloseLeavesNoFileAndKeepsWhatWasThere) {
    QTemporaryDir dir;
    // A folder that does not exist: the writer cannot create the file.
    const QString missing = dir.filePath(QStringLiteral("no such folder/Tidemark.xlsx"));
    {
        SheetWriterWorkbook workbook(missing);
        workbook.AddWorksheet(QStringLiteral("Readings"))->SetCellText(0, 0, QStringLiteral("Date/Time"));
        // FAIL is fatal and returns from the test, so reaching it means Close did not throw.
        try {
            workbook.Close();
            FAIL() << "Close wrote into a folder that does not exist";
        } catch (const SheetWriterException& error) {
            EXPECT_EQ(error.Message, QStringLiteral("Error creating output xlsx file. Usually a permissions error."));
            // kindName must report the exception's own class name.
            EXPECT_EQ(error.kindName(), QStringLiteral("SheetWriterException"));
        }
        // A Close that throws still marks the workbook as closed.
        EXPECT_TRUE(workbook.IsClosed());
    }
    // Neither the target nor a temporary file may remain after the failure.
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());

    // The workbook is complete but cannot take the target's place (a folder stands there):
    // the folder stays and the temporary file goes.
    const QString folder = dir.filePath(QStringLiteral("taken.xlsx"));
    // A folder with the target's name sits where the finished file would have to go, so the final
    // replace step is what fails.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.xlsx")));
    SheetWriterWorkbook blocked(folder);
    blocked.AddWorksheet(QStringLiteral("Readings"));
    EXPECT_THROW(blocked.Close(), SheetWriterException);
    // The folder must survive the failed Close, and the temporary file must be gone.
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());
}

TEST(SheetWriter, WorkbookDroppedWithoutCloseWritesNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.xlsx"));
    {
        // The file is filled with known bytes so the later read can prove they survived.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the user's earlier file");
    }
    {
        // The workbook gets content but is dropped without Close. Its destruction must neither
        // write nor replace the file.
        SheetWriterWorkbook workbook(path);
        workbook.AddWorksheet(QStringLiteral("Readings"))->SetCellNumericValue(1, 1, 120);
    }
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("the user's earlier file"));
    // No temporary file may remain after the dropped workbook either.
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("old.xlsx")});

    // A closed workbook replaces it.
    SheetWriterWorkbook workbook(path);
    // Closing this time replaces the earlier bytes. openpyxl reads 120 back as a number, which
    // equals QJsonValue(120) once parsed from JSON.
    workbook.AddWorksheet(QStringLiteral("Readings"))->SetCellNumericValue(1, 1, 120);
    workbook.Close();
    EXPECT_EQ(readBack(path)
                  .value(QStringLiteral("cells"))
                  .toObject()
                  .value(QStringLiteral("B2"))
                  .toObject()
                  .value(QStringLiteral("value")),
              QJsonValue(120));
}

TEST(SheetWriter, RefusedCallsRaiseTheWritersMessage) {
    QTemporaryDir dir;
    SheetWriterWorkbook workbook(dir.filePath(QStringLiteral("t.xlsx")));
    SheetWriterWorksheet* sheet = workbook.AddWorksheet(QStringLiteral("Readings"));

    // Each case pairs a refused call with its expected message. An empty message accepts any text,
    // but the text must still not be empty.
    struct Case {
        const char* what;
        std::function<void()> call;
        QString message; // empty: any message
    };
    const QString outOfRange = QStringLiteral("Worksheet row or column index out of range.");
    const QList<Case> cases = {
        {"sheet name in use", [&] { workbook.AddWorksheet(QStringLiteral("Readings")); },
         QStringLiteral("Worksheet name is already in use.")},
        {"sheet name with a colon", [&] { workbook.AddWorksheet(QStringLiteral("a:b")); },
         QStringLiteral("Worksheet name cannot contain invalid characters: '[ ] : * ? / \\'")},
        {"sheet name of 32 characters", [&] { workbook.AddWorksheet(QString(32, QLatin1Char('x'))); },
         QStringLiteral("Worksheet name exceeds Excel's limit of 31 characters.")},
        {"empty sheet name", [&] { workbook.AddWorksheet(QString()); }, QString()},
        {"negative row", [&] { sheet->SetCellText(0, -1, QStringLiteral("x")); }, outOfRange},
        {"negative column", [&] { sheet->SetCellNumericValue(-1, 0, 1); }, outOfRange},
        {"column past the sheet", [&] { sheet->SetCellBlank(16384, 0); }, outOfRange},
        {"row past the sheet", [&] { sheet->SetCellText(0, 1048576, QStringLiteral("x")); }, outOfRange},
        {"width of columns past the sheet", [&] { sheet->SetColumnWidth(0, 16384, 10); }, outOfRange},
        {"text too long for a cell", [&] { sheet->SetCellText(0, 0, QString(32768, QLatin1Char('x'))); },
         QStringLiteral("String exceeds Excel's limit of 32,767 characters.")},
        {"not a number", [&] { sheet->SetCellNumericValue(0, 0, std::nan("")); }, QString()},
        {"infinity", [&] { sheet->SetCellNumericValue(0, 0, std::numeric_limits<double>::infinity()); }, QString()},
        {"unknown border style", [&] { workbook.AddFormat()->SetBorder(15, 99); }, QString()},
        {"unknown alignment", [&] { workbook.AddFormat()->SetHorizontalAlignment(42); }, QString()},
    };
    // A call that returns normally is counted as a failure. An exception of another type escapes
    // the try block and fails the test.
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const SheetWriterException& error) {
            EXPECT_FALSE(error.Message.isEmpty()) << c.what;
            if (!c.message.isEmpty()) {
                EXPECT_EQ(error.Message, c.message) << c.what;
            }
        }
    }

    // The refused calls did no harm: the workbook still writes.
    sheet->SetCellText(0, 0, QStringLiteral("ok"));
    workbook.Close();
    // After Close, every further call on the workbook or its sheets throws, including a second
    // Close.
    EXPECT_THROW(workbook.Close(), SheetWriterException);
    EXPECT_THROW(sheet->SetCellText(0, 0, QStringLiteral("late")), SheetWriterException);
    EXPECT_THROW(workbook.AddFormat(), SheetWriterException);
    // The refused sheet names must not have added sheets: the file holds only "Readings".
    EXPECT_EQ(readBack(dir.filePath(QStringLiteral("t.xlsx"))).value(QStringLiteral("sheets")).toArray(),
              QJsonArray{QStringLiteral("Readings")});
}

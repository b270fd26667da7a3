/*
 * Runs poppler's command-line tools and python3 through runTool, which starts a program and waits
 * for it. runTool then either hands the exit code to the caller or fails the current GoogleTest
 * test. The PDF readers parse each tool's output: pdfinfo's "Key: value" lines become a map, and
 * pdftotext's form-feed-separated text becomes one entry per page. pdftotext -bbox XHTML becomes
 * positioned words, and pdftoppm's PNG files, written in a temporary folder, become images. A
 * failed tool yields empty output, so each reader returns an empty result.
 */
#include "support/PdfTools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace testsupport {

QString runTool(const QString& program, const QStringList& arguments, int* exitCode) {
    QProcess process;
    process.start(program, arguments);
    // Up to 10 seconds to start and 30 to finish; a timeout leaves finished false, and code
    // becomes -1.
    const bool finished = process.waitForStarted(10000) && process.waitForFinished(30000);
    // A crash also gives -1, whatever exit code the process reported.
    const int code = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    if (exitCode) {
        *exitCode = code;
    } else if (code != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QMap<QString, QString> pdfInfo(const QString& path) {
    QMap<QString, QString> fields;
    const QString output = runTool(QStringLiteral("pdfinfo"), {path});
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // Split at the first colon, so a value with colons keeps them: "CreationDate: Mon Jan 1
        // 10:11:12" gives the key "CreationDate". Lines with no colon, or one at the start, are
        // skipped.
        if (colon > 0)
            fields.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    return fields;
}

QStringList pdfPageTexts(const QString& path) {
    // Compatibility forms folded, so a ligature the font shaped ("fi") reads as its letters.
    QStringList pages = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
                            .normalized(QString::NormalizationForm_KC)
                            .split(QLatin1Char('\f'));
    // pdftotext ends the last page with a form feed too.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QList<PdfWord> pdfWords(const QString& path) {
    QList<PdfWord> words;
    QXmlStreamReader xml(runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")}));
    // Starts at -1 so the first page element makes it 0; a word before any page element would get
    // -1.
    int page = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            // An attribute that is missing or not a number reads as 0.
            const auto at = [&](const char* name) { return xml.attributes().value(QLatin1String(name)).toDouble(); };
            PdfWord word;
            word.page = page;
            word.box = QRectF(QPointF(at("xMin"), at("yMin")), QPointF(at("xMax"), at("yMax")));
            // Reads the word's text and moves the reader past its end element.
            word.text = xml.readElementText();
            words.append(word);
        }
    }
    return words;
}

QList<QImage> pdfPageImages(const QString& path, int dpi) {
    QTemporaryDir dir;
    // Output files are named from the prefix dir/page; when the tool fails, none are written and
    // the list comes back empty.
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), path,
                                         dir.filePath(QStringLiteral("page"))});
    QList<QImage> pages;
    // page-1.png ..., with as many digits as the last page number takes: sorted by name they
    // are in page order.
    for (const QString& name : QDir(dir.path()).entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name))
        pages.append(QImage(dir.filePath(name)).convertToFormat(QImage::Format_RGB32));
    return pages;
}

QStringList words(const QString& text) {
    // Leading or trailing whitespace would give empty parts; SkipEmptyParts drops them, so "  a  b
    // " gives ["a", "b"].
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

QString python(const QString& script, const QStringList& arguments, int* exitCode) {
    // The system's interpreter, which has the Debian modules (openpyxl), rather than whatever
    // python3 comes first on the PATH.
    const QString interpreter = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                  : QStringLiteral("python3");
    return runTool(interpreter, QStringList{QStringLiteral("-c"), script} + arguments, exitCode);
}

} // namespace testsupport

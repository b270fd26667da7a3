#include "PrintingTestTools.h"

#include "platform/core/RuntimeException.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace printingtest {

QString runTool(const QString& program, const QStringList& arguments, int* exitCode) {
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForStarted(10000) && process.waitForFinished(30000);
    if (exitCode)
        *exitCode = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return QString::fromUtf8(process.readAllStandardOutput());
}

QMap<QString, QString> pdfInfo(const QString& path) {
    QMap<QString, QString> fields;
    const QString output = runTool(QStringLiteral("pdfinfo"), {path});
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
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

QStringList words(const QString& text) {
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

QString python(const QString& script, const QStringList& arguments, int* exitCode) {
    // The system's interpreter, which has the Debian modules (openpyxl), rather than whatever
    // python3 comes first on the PATH.
    const QString interpreter = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                  : QStringLiteral("python3");
    return runTool(interpreter, QStringList{QStringLiteral("-c"), script} + arguments, exitCode);
}

QString ListDataset::Field(const QString& name) const {
    const qsizetype column = m_columns.indexOf(name);
    if (column < 0)
        throw platform::RuntimeException(QStringLiteral("No column %1").arg(name));
    return m_rows.at(m_row).at(column);
}

} // namespace printingtest

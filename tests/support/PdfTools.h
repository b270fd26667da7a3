#pragma once

#include <QImage>
#include <QList>
#include <QMap>
#include <QRectF>
#include <QString>
#include <QStringList>

// The command-line tools the tests read their output with: poppler's pdfinfo, pdftotext and
// pdftoppm, and the system's python3.
namespace testsupport {

// Runs a program to its end and returns what it wrote to standard output. With exitCode, the
// caller judges the outcome: it receives the exit code (-1 when the program could not be
// started or did not finish). Without it the program must succeed: anything else fails the
// test, with what the program wrote to standard error, and gives an empty text.
QString runTool(const QString& program, const QStringList& arguments, int* exitCode = nullptr);

// pdfinfo's fields ("Pages", "Title", "Author", "Page size", ...).
QMap<QString, QString> pdfInfo(const QString& path);
// pdftotext -layout, one entry per page.
QStringList pdfPageTexts(const QString& path);
// A word as pdftotext -bbox finds it: its page (from 0) and its box in points from the page's
// top-left.
struct PdfWord {
    int page = 0;
    QString text;
    QRectF box;
};
QList<PdfWord> pdfWords(const QString& path);
// Every page rendered by pdftoppm at the given resolution.
QList<QImage> pdfPageImages(const QString& path, int dpi = 72);

// The words of a text, in order, whatever the spacing between them.
QStringList words(const QString& text);

// Runs a python3 script with the given arguments as runTool runs a program; returns its
// standard output.
QString python(const QString& script, const QStringList& arguments, int* exitCode = nullptr);

} // namespace testsupport

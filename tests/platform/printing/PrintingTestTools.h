#pragma once

#include "platform/printing/ReportDataset.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace printingtest {

// Runs a program to its end and returns what it wrote to standard output; exitCode receives
// its exit code (-1 when it could not be started).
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

// Runs a python3 script with the given arguments; returns its standard output.
QString python(const QString& script, const QStringList& arguments, int* exitCode = nullptr);

// Rows held in lists of texts, for running reports without a database.
class ListDataset : public platform::ReportDataset {
public:
    ListDataset(QStringList columns, QList<QStringList> rows)
        : m_columns(std::move(columns)), m_rows(std::move(rows)) {}

    void Rewind() override { m_row = 0; }
    bool AtEnd() const override { return m_row >= m_rows.size(); }
    void NextRecord() override { ++m_row; }
    QString Field(const QString& name) const override;

private:
    QStringList m_columns;
    QList<QStringList> m_rows;
    int m_row = 0;
};

} // namespace printingtest

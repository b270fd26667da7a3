/*
 * Holds page settings in points: a paper (named from a small table, or custom), an orientation and
 * four margins, with defaults set by reset. SetPaper and SetMargins check each change. SetSettings
 * parses the key=value text into a fresh PrinterSetup, runs it through those same setters, and
 * copies it over only when every step passes; otherwise it resets to the defaults. Settings writes
 * that form back, applyTo turns the settings into a QPageLayout for a QPrinter, and takeFrom reads
 * the printer's page back. Paper width and height are stored portrait and are swapped only by
 * PageWidth and PageHeight.
 */
#include "platform/printing/PrinterSetup.h"

#include <QFile>
#include <QHash>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <optional>

namespace platform {

namespace {

// Paper beyond 200 inches a side is no paper any printer or PDF reader takes.
constexpr double kLargestPaper = 14400;

struct Paper {
    const char* name;
    QPageSize::PageSizeId id;
};

const Paper kPapers[] = {
    {"Letter", QPageSize::Letter}, {"Legal", QPageSize::Legal},         {"A4", QPageSize::A4},
    {"A5", QPageSize::A5},         {"Executive", QPageSize::Executive},
};

const QString kCustom = QStringLiteral("Custom");

// Names compare case-insensitively, so "a4" gives QPageSize::A4; "Custom" and unknown names give
// nullopt.
std::optional<QPageSize::PageSizeId> paperId(const QString& name) {
    for (const Paper& paper : kPapers)
        if (name.compare(QLatin1String(paper.name), Qt::CaseInsensitive) == 0)
            return paper.id;
    return std::nullopt;
}

// An id outside the table, such as a paper picked in the printer dialog, maps to Custom, so
// Settings then writes its width and height.
QString paperName(QPageSize::PageSizeId id) {
    for (const Paper& paper : kPapers)
        if (paper.id == id)
            return QLatin1String(paper.name);
    return kCustom;
}

// Empty text fails, so a Custom paper without a width or height key is refused; infinities and NaN
// are refused as well.
std::optional<double> number(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// QPageSize gives sizes in points rounded to whole points; the definition is exact.
QSizeF exactPoints(QPageSize::PageSizeId id) {
    const QPageSize size(id);
    const QSizeF defined = size.definitionSize();
    switch (size.definitionUnits()) {
    case QPageSize::Millimeter:
        // A4 is defined as 210 x 297 mm, which gives 595.28 x 841.89 points here, where
        // size(Point) would round to 595 x 842.
        return defined * (72.0 / 25.4);
    case QPageSize::Inch:
        return defined * 72.0;
    default:
        return size.size(QPageSize::Point);
    }
}

QString numberText(double value) {
    // QString::number ignores the locale, so the decimal separator is always "."; 12 significant
    // digits write 17 as "17" and 595.275590551 close enough for SetSettings to read back.
    return QString::number(value, 'g', 12);
}

} // namespace

PrinterSetup::PrinterSetup() {
    reset();
}

void PrinterSetup::reset() {
    m_paper = QStringLiteral("Letter");
    m_paperWidth = 612;
    m_paperHeight = 792;
    m_landscape = false;
    m_marginLeft = m_marginTop = m_marginRight = m_marginBottom = 17;
}

double PrinterSetup::PageWidth() const {
    // The stored size is portrait, so Letter in landscape is 792 wide.
    return m_landscape ? m_paperHeight : m_paperWidth;
}

double PrinterSetup::PageHeight() const {
    return m_landscape ? m_paperWidth : m_paperHeight;
}

bool PrinterSetup::SetPaper(const QString& name, double width, double height) {
    // Any case of "custom" is accepted but stored as "Custom". NaN sides fail because every
    // comparison with them is false.
    if (name.compare(kCustom, Qt::CaseInsensitive) == 0) {
        if (!(width > 0 && height > 0 && width <= kLargestPaper && height <= kLargestPaper))
            return false;
        m_paper = kCustom;
        m_paperWidth = width;
        m_paperHeight = height;
        return true;
    }
    const auto id = paperId(name);
    if (!id)
        return false;
    // A named paper ignores the width and height arguments.
    const QSizeF size = exactPoints(*id);
    m_paper = paperName(*id);
    m_paperWidth = size.width();
    m_paperHeight = size.height();
    return true;
}

bool PrinterSetup::SetMargins(double left, double top, double right, double bottom) {
    if (left < 0 || top < 0 || right < 0 || bottom < 0)
        return false;
    // This is checked against the current paper and orientation, so set those first. On Letter
    // portrait, left 300 and right 312 leave 0 points and are refused.
    if (PageWidth() - left - right < 1 || PageHeight() - top - bottom < 1)
        return false;
    m_marginLeft = left;
    m_marginTop = top;
    m_marginRight = right;
    m_marginBottom = bottom;
    return true;
}

QString PrinterSetup::Settings() const {
    QStringList lines;
    lines << QStringLiteral("paper=") + m_paper;
    // Width and height are written only for Custom, because SetSettings refuses them with a named
    // paper.
    if (m_paper == kCustom) {
        lines << QStringLiteral("width=") + numberText(m_paperWidth);
        lines << QStringLiteral("height=") + numberText(m_paperHeight);
    }
    lines << QStringLiteral("orientation=") + (m_landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"));
    lines << QStringLiteral("margin-left=") + numberText(m_marginLeft);
    lines << QStringLiteral("margin-top=") + numberText(m_marginTop);
    lines << QStringLiteral("margin-right=") + numberText(m_marginRight);
    lines << QStringLiteral("margin-bottom=") + numberText(m_marginBottom);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool PrinterSetup::SetSettings(const QString& text) {
    static const QStringList keys = {QStringLiteral("paper"),        QStringLiteral("width"),
                                     QStringLiteral("height"),       QStringLiteral("orientation"),
                                     QStringLiteral("margin-left"),  QStringLiteral("margin-top"),
                                     QStringLiteral("margin-right"), QStringLiteral("margin-bottom")};
    // Resetting on every refusal means a bad text never leaves the settings partly changed.
    auto refuse = [this] {
        reset();
        return false;
    };
    QHash<QString, QString> values;
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            return refuse();
        // Keys are case-insensitive; a repeated key is refused even when both values are equal.
        const QString key = line.left(equals).trimmed().toLower();
        if (!keys.contains(key) || values.contains(key))
            return refuse();
        values.insert(key, line.mid(equals + 1).trimmed());
    }

    // The result starts from the defaults, so an omitted key takes its default rather than the
    // current value, and this object changes only after every check has passed.
    PrinterSetup result;
    // Orientation is set before the margins because SetMargins checks them against the oriented
    // page.
    if (values.contains(QStringLiteral("orientation"))) {
        const QString orientation = values.value(QStringLiteral("orientation")).toLower();
        if (orientation == QLatin1String("landscape"))
            result.m_landscape = true;
        else if (orientation != QLatin1String("portrait"))
            return refuse();
    }
    const QString paper = values.value(QStringLiteral("paper"), QStringLiteral("Letter"));
    const bool custom = paper.compare(kCustom, Qt::CaseInsensitive) == 0;
    const bool sized = values.contains(QStringLiteral("width")) || values.contains(QStringLiteral("height"));
    if (custom) {
        const auto width = number(values.value(QStringLiteral("width")));
        const auto height = number(values.value(QStringLiteral("height")));
        if (!width || !height || !result.SetPaper(kCustom, *width, *height))
            return refuse();
    } else if (sized || !result.SetPaper(paper)) {
        return refuse();
    }
    double margins[4] = {result.m_marginLeft, result.m_marginTop, result.m_marginRight, result.m_marginBottom};
    const char* marginKeys[4] = {"margin-left", "margin-top", "margin-right", "margin-bottom"};
    for (int i = 0; i < 4; ++i) {
        const QString key = QLatin1String(marginKeys[i]);
        if (!values.contains(key))
            continue;
        const auto value = number(values.value(key));
        if (!value)
            return refuse();
        margins[i] = *value;
    }
    // All four margins are checked together against the final page. For example, margin-left=600
    // passes on landscape Letter (792 wide) but is refused on portrait (612 wide).
    if (!result.SetMargins(margins[0], margins[1], margins[2], margins[3]))
        return refuse();
    *this = result;
    return true;
}

bool PrinterSetup::LoadSettingsFile(const QString& path) {
    QFile file(path);
    // An unopenable file gives the defaults too, just like a refused text.
    if (!file.open(QIODevice::ReadOnly)) {
        reset();
        return false;
    }
    // The file holds ASCII keys and numbers; anything else is refused by SetSettings.
    return SetSettings(QString::fromUtf8(file.readAll()));
}

void PrinterSetup::applyTo(QPrinter& printer) const {
    const auto id = paperId(m_paper);
    // Custom paper is given its exact point size with ExactMatch, so Qt does not swap it for a
    // nearby standard size.
    const QPageSize size =
        id ? QPageSize(*id)
           : QPageSize(QSizeF(m_paperWidth, m_paperHeight), QPageSize::Point, kCustom, QPageSize::ExactMatch);
    // Passing zero minimum margins lets the layout keep margins down to 0 points.
    const QPageLayout layout(size, m_landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(m_marginLeft, m_marginTop, m_marginRight, m_marginBottom), QPageLayout::Point,
                             QMarginsF(0, 0, 0, 0));
    printer.setPageLayout(layout);
}

void PrinterSetup::takeFrom(const QPrinter& printer) {
    const QPageLayout layout = printer.pageLayout();
    const QPageSize size = layout.pageSize();
    const QSizeF points = size.size(QPageSize::Point);
    // The size is the printer's own (Qt's printers work in whole points), so a report laid
    // out on these settings fills exactly the area the print job draws on.
    m_paper = paperName(size.id());
    m_paperWidth = points.width();
    m_paperHeight = points.height();
    // The page size is orientation-free, so landscape is read from the layout and the stored width
    // and height stay portrait.
    m_landscape = layout.orientation() == QPageLayout::Landscape;
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    m_marginLeft = margins.left();
    m_marginTop = margins.top();
    m_marginRight = margins.right();
    m_marginBottom = margins.bottom();
}

} // namespace platform

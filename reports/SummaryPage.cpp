#include "reports/SummaryPage.h"

#include "platform/core/RuntimeException.h"
#include "platform/graphics/Graphics.h"
#include "reports/ReadingStatistics.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <utility>

using platform::Graphics;
using platform::RGB;

namespace {

const platform::Color Black = RGB(0, 0, 0);
const platform::Color White = RGB(255, 255, 255);
const platform::Color Green = RGB(0, 128, 0);
const platform::Color Orange = RGB(255, 128, 0);
const platform::Color Red = RGB(255, 0, 0);
const platform::Color FootnoteGrey = RGB(102, 102, 102);
const platform::Color GridGrey = RGB(208, 208, 208);
const platform::Color Gold = RGB(255, 215, 0);

// Chart geometry: the plot box starts at (Margin, PlotTop); room is left on the right for
// the legend and at the bottom for the hour labels.
const int Margin = 40;
const int RightAllowance = 100;
const int BottomAllowance = 30;
const int PlotTop = Margin + BottomAllowance;

// A number with one decimal, in the user's locale, without grouping.
QString oneDecimal(double value) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', 1);
}

QString hourLabel(int hour) {
    if (hour == 0 || hour == 24)
        return QStringLiteral("12 AM");
    if (hour == 12)
        return QStringLiteral("12 PM");
    if (hour < 12)
        return QString::number(hour) + QStringLiteral(" AM");
    return QString::number(hour - 12) + QStringLiteral(" PM");
}

platform::Color categoryColor(const QString& category) {
    if (category == QLatin1String("Normal"))
        return Green;
    if (category == QLatin1String("Prediabetes"))
        return Orange;
    if (category == QLatin1String("Diabetes"))
        return Red;
    return Black;
}

} // namespace

SummaryPage::SummaryPage(QString store, QDateTime now, QList<double>& lowValues, QList<double>& highValues)
    : m_store(std::move(store)), m_now(std::move(now)), m_lowValues(lowValues), m_highValues(highValues) {}

void SummaryPage::AddSummaryPageToDocument(Graphics& g, int days, double average, double a1c, int count) {
    if (!ReadingStatistics::GetHourlyDataForButton(m_store, days, m_now, m_lowValues, m_highValues, &m_readingsPerHour,
                                                   &m_averages))
        return;
    g.NextPage();

    const int W = int(g.Width());
    const int H = int(g.Height());
    const int C = int(H * 0.6);

    Graphics chart = g.Clip(0, 0, W, C);
    try {
        DrawChartForSummary(&chart, QString::number(days));
    } catch (const std::exception&) {
        // A chart that cannot be drawn ends where it failed; the statistics still follow.
    }

    // Left column: the period and the average.
    const int labelX = 50;
    const int valueX = 170;
    int y = C + 40;
    g.DrawingColor = Black;
    g.Bold = true;
    g.FontSize = 16;
    g.DrawText(QStringLiteral("Summary Statistics"), labelX, y);
    g.Bold = false;
    g.FontSize = 12;
    y += 40;
    g.DrawText(QStringLiteral("Reporting Period:"), labelX, y);
    g.DrawText(QString::number(days) + QStringLiteral(" days"), valueX, y);
    y += 25;
    g.DrawText(QStringLiteral("Total Readings:"), labelX, y);
    g.DrawText(QString::number(count), valueX, y);
    y += 25;
    g.DrawText(QStringLiteral("Average Reading:"), labelX, y);
    g.DrawText(std::isfinite(average) ? oneDecimal(average) + QStringLiteral(" mg/dL")
                                      : ReadingStatistics::notComputedText(),
               valueX, y);
    y += 35;
    const int leftEnd = y;

    // Right column: the A1C estimate, its category and the reference ranges.
    const int D = int(W / 2.0 + 50);
    int ry = C + 80;
    g.Bold = true;
    g.FontSize = 14;
    g.DrawText(QStringLiteral("Estimated A1C Analysis"), D, ry);
    g.Bold = false;
    g.FontSize = 12;
    ry += 35;
    g.DrawText(QStringLiteral("Estimated A1C:"), D, ry);
    g.Bold = true;
    g.DrawText(std::isfinite(a1c) ? oneDecimal(a1c) + QStringLiteral("%") : ReadingStatistics::notComputedText(),
               D + 100, ry);
    g.Bold = false;
    ry += 25;
    g.DrawText(QStringLiteral("Category:"), D, ry);
    const QString category = ReadingStatistics::GetA1CCategory(a1c);
    g.DrawingColor = categoryColor(category);
    g.Bold = true;
    g.DrawText(category, D + 100, ry);
    g.Bold = false;
    g.DrawingColor = Black;
    ry += 35;
    g.FontSize = 10;
    g.DrawText(QStringLiteral("Reference Ranges:"), D, ry);
    ry += 20;
    g.DrawText(QStringLiteral("• Normal: < 5.7%"), D + 10, ry);
    ry += 15;
    g.DrawText(QStringLiteral("• Prediabetes: 5.7% - 6.4%"), D + 10, ry);
    ry += 15;
    g.DrawText(QStringLiteral("• Diabetes: ≥ 6.5%"), D + 10, ry);
    const int rightEnd = ry;

    const int F = std::max(leftEnd, rightEnd) + 20;
    g.FontSize = 9;
    g.DrawingColor = FootnoteGrey;
    g.DrawText(QStringLiteral("* Estimated A1C is calculated from average glucose using the ADAG formula."), labelX, F);
    g.DrawText(QStringLiteral("* This is an estimate only. Consult your healthcare provider for actual A1C testing."),
               labelX, F + 15);
}

void SummaryPage::DrawChartForSummary(Graphics* g, const QString& days) {
    if (!g)
        return;
    const double W = g->Width();
    const double H = g->Height();
    const int P = int(W - 3 * Margin - RightAllowance);
    const int Q = int(H - 2 * Margin - BottomAllowance);
    const double plotRight = Margin + P;
    const double plotBottom = PlotTop + Q;

    g->DrawingColor = White;
    g->FillRectangle(0, 0, W, H);
    g->DrawingColor = Black;
    g->Bold = true;
    g->FontSize = 14;
    g->DrawText(QStringLiteral("This graph shows your data averaged over ") + days + QStringLiteral(" days in mg/dL"),
                Margin, Margin);
    g->Bold = false;
    g->FontSize = 12;
    g->DrawingColor = Black;
    g->DrawRectangle(0, 0, W - 1, H - 1);

    if (m_lowValues.isEmpty() || m_highValues.isEmpty())
        return;

    // Only the hours that had readings are drawn and scaled on: the 100 and 120 an empty hour
    // holds are no reading, and a band drawn from them would read as one.
    QList<int> hours;
    for (int i = 0; i < 24 && i < m_lowValues.size() && i < m_highValues.size() && i < m_averages.size(); ++i) {
        if (i < m_readingsPerHour.size() && m_readingsPerHour[i] > 0)
            hours.append(i);
    }

    // Scale: the lowest and highest of the bands and the averages, with a tenth of the range to
    // spare at both ends; a flat chart gets a range of 100. An average lies outside its band
    // when a few readings stand far from the rest (145, 155 and 250: the band 145 to 155, the
    // average 183.3), and its dot stays on the chart all the same. Without readings there is
    // nothing to scale, and the chart keeps its frame, title, axes and legend alone.
    double min = 0;
    double max = 0;
    double span = 0;
    if (!hours.isEmpty()) {
        max = m_highValues[hours.first()];
        min = m_lowValues[hours.first()];
        for (int i : hours) {
            max = std::max({max, m_highValues[i], m_averages[i]});
            min = std::min({min, m_lowValues[i], m_averages[i]});
        }
        double range = max - min;
        if (range == 0)
            range = 100;
        // The spare tenth below never takes the scale under 0 for readings that are not: a
        // negative figure on the axis of positive readings is a wrong figure.
        min = min >= 0 ? std::max(0.0, min - range * 0.1) : min - range * 0.1;
        max += range * 0.1;
        span = max - min;
        // Readings so far apart that no double holds their range give no scale to draw on.
        if (!std::isfinite(span) || span <= 0)
            return;
    }
    auto yOf = [&](double v) { return plotBottom - ((v - min) / span) * Q; };

    // Value grid with its labels.
    if (!hours.isEmpty()) {
        g->DrawingColor = GridGrey;
        for (int j = 0; j <= 5; ++j) {
            const int y = int(PlotTop + (j * double(Q)) / 5);
            g->DrawLine(Margin, y, plotRight, y);
            g->DrawingColor = Black;
            g->DrawText(oneDecimal(max - span * (j / 5.0)), 2, y - 7);
            g->DrawingColor = GridGrey;
        }
    }

    // Hour lines every three hours with their labels, each centred under its line.
    g->DrawingColor = GridGrey;
    for (int h = 0; h <= 24; h += 3) {
        const double x = Margin + (h * double(P)) / 24;
        g->DrawLine(x, PlotTop, x, plotBottom);
        g->DrawingColor = Black;
        const QString label = hourLabel(h);
        g->DrawText(label, x - g->TextWidth(label) / 2, plotBottom + 25);
        g->DrawingColor = GridGrey;
    }

    g->DrawingColor = Black;
    g->DrawLine(Margin, PlotTop, Margin, plotBottom);
    g->DrawLine(Margin, plotBottom, plotRight, plotBottom);
    g->DrawRectangle(Margin, PlotTop, W - 220, Q);

    // One bar per hour with readings over the middle 80 % of its slot, and the dot of its
    // average. The line joins the averages of neighbouring hours only: across an hour without
    // readings it would draw values that nobody measured.
    const double slot = P / 24.0;
    const double barWidth = slot * 0.8;
    int previousHour = -2;
    double previousX = 0;
    double previousAverage = 0;
    for (int i : hours) {
        const double x = Margin + (P * double(i)) / 24 + slot * 0.1;
        const double yLow = yOf(m_lowValues[i]);
        const double yHigh = yOf(m_highValues[i]);
        g->DrawingColor = Gold;
        if (yLow > yHigh)
            g->FillRectangle(x, yHigh, barWidth, yLow - yHigh);
        const double yAverage = yOf(m_averages[i]);
        if (previousHour == i - 1) {
            g->DrawingColor = Black;
            g->PenSize = 1;
            g->DrawLine(previousX + barWidth / 2, previousAverage, x + barWidth / 2, yAverage);
        }
        g->DrawingColor = Black;
        g->FillOval(x + barWidth / 2 - 2, yAverage - 2, 4, 4);
        previousHour = i;
        previousX = x;
        previousAverage = yAverage;
    }

    // Legend.
    g->PenSize = 1;
    const int Lx = int(W - RightAllowance - Margin - 20);
    const int Ly = PlotTop + 50;
    g->DrawingColor = Gold;
    g->FillRectangle(Lx + 10, Ly, 20, 55);
    g->DrawingColor = Black;
    g->DrawText(QStringLiteral("75TH PERCENTILE"), Lx + 40, Ly + 10);
    g->DrawText(QStringLiteral("to"), Lx + 80, Ly + 30);
    g->DrawText(QStringLiteral("15TH PERCENTILE"), Lx + 40, Ly + 50);
    g->DrawingColor = Black;
    g->FillOval(Lx + 15, Ly + 75, 10, 10);
    g->DrawText(QStringLiteral("Avg"), Lx + 40, Ly + 85);
}

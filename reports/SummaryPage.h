#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace platform {
class Graphics;
}

// The last page of the printed and PDF reports: in its top 60 % a chart of the readings by
// hour of day (for each hour that had readings the band from the 15th to the 75th percentile,
// a dot at the average of its readings, and a line joining the dots of neighbouring such
// hours), below it the period's statistics and the A1C estimate with its category in colour.
class SummaryPage {
public:
    // The page reads the hourly percentiles of store at now into lowValues and highValues,
    // which it keeps (the window's arrays), and the hourly averages, and draws them.
    SummaryPage(QString store, QDateTime now, QList<double>& lowValues, QList<double>& highValues);

    // Starts a new page on g and draws the summary onto it. Adds nothing when the hourly
    // statistics cannot be read (the store is missing or fails).
    void AddSummaryPageToDocument(platform::Graphics& g, int days, double average, double a1c, int count);

    // Draws the chart into g (the clipped chart area) from lowValues, highValues and the
    // averages, for the hours that had readings when AddSummaryPageToDocument read them; days
    // is the period's length as text, for the title.
    void DrawChartForSummary(platform::Graphics* g, const QString& days);

private:
    QString m_store;
    QDateTime m_now;
    QList<double>& m_lowValues;
    QList<double>& m_highValues;
    // The number of readings behind each hour's values. An hour without any holds stand-in
    // values in lowValues and highValues that are no reading, so the chart leaves it empty.
    QList<int> m_readingsPerHour;
    // The average of each hour's readings, read with the percentiles.
    QList<double> m_averages;
};

// The statistics, the PDF report and the workbook export over the "1 year" period, which
// takes in every reading of the store.
#include "BenchEnv.h"
#include "BenchUi.h"
#include "Scenario.h"

#include "app/Tidemark.h"
#include "reports/ReadingStatistics.h"
#include "reports/ReportCommands.h"
#include "reports/ReportSource.h"

#include "platform/core/Clock.h"
#include "platform/ui/ScriptedDialogResponder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <chrono>

namespace {

const int OneYear = 3; // rgDays: 30, 60, 90 days, 1 year

class Statistics : public Scenario {
public:
    explicit Statistics(int readings) : m_readings(readings) {}

    void setUp() override { bench::placeStore(bench::yearStore(m_readings)); }
    void prepare() override { bench::responder().clear(); }
    // What a report computes: the average with its count, the estimated A1C and its category,
    // and the hourly percentiles of the summary chart.
    void run() override {
        const auto started = std::chrono::steady_clock::now();
        m_count = 0;
        const double average = ReadingStatistics::GetAverageReadingForDaysWithCount(bench::storePath(), 365, m_count,
                                                                                    platform::Clock::Now());
        m_a1c = ReadingStatistics::CalculateA1CFromAverage(average, QStringLiteral("mg/dL"));
        m_category = ReadingStatistics::GetA1CCategory(m_a1c);
        const auto averaged = std::chrono::steady_clock::now();
        m_hourly =
            ReadingStatistics::GetHourlyDataForButton(bench::storePath(), 365, platform::Clock::Now(), m_low, m_high);
        parts[QStringLiteral("average")] = std::chrono::duration<double>(averaged - started).count();
        parts[QStringLiteral("hourly")] =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - averaged).count();
    }
    void check() override {
        expect(bench::responder().shown.isEmpty(), QStringLiteral("the statistics showed a message"));
        expect(m_count == m_readings, QStringLiteral("the statistics counted %1 readings").arg(m_count));
        expect(m_a1c > 0 && m_category != QStringLiteral("Invalid"), QStringLiteral("no A1C estimate"));
        expect(m_hourly && m_low.size() == 24 && m_high.size() == 24, QStringLiteral("no hourly percentiles"));
    }

private:
    int m_readings;
    int m_count = 0;
    double m_a1c = -1;
    QString m_category;
    bool m_hourly = false;
    QList<double> m_low, m_high;
};

// A report command as the main window runs it: the window's values handed over in a
// ReportSource, the save dialog answered with a file in the scratch folder.
class ReportCommand : public Scenario {
public:
    enum class Kind { Pdf, Workbook };
    ReportCommand(int readings, Kind kind) : m_readings(readings), m_kind(kind) {}

    void setUp() override {
        bench::placeStore(bench::yearStore(m_readings));
        m_app = std::make_unique<Tidemark>();
        m_target = bench::scratchDir() +
                   (m_kind == Kind::Pdf ? QStringLiteral("/Tidemark.pdf") : QStringLiteral("/Tidemark.xlsx"));
    }

    void prepare() override {
        QFile::remove(m_target);
        bench::responder().clear();
        bench::responder().saveFileAnswers.clear();
        bench::responder().saveFileAnswers.push_back(m_target);
        m_source = ReportSource();
        m_source.PeriodIndex = OneYear;
        m_source.StorePath = bench::storePath();
        m_source.Name = QStringLiteral("Ann Example");
        m_source.DOBDay = 7;
        m_source.DOBMonth = 3;
        m_source.DOBYear = 1960;
        m_source.lowValues = &m_low;
        m_source.highValues = &m_high;
        m_source.AverageReading = &m_average;
        m_source.CalcA1C = &m_a1c;
    }

    void run() override {
        if (m_kind == Kind::Pdf)
            ReportCommands::ReportToPDF(m_source);
        else
            ReportCommands::ExportToExcel(m_source);
        // The PDF viewer shows the saved file at the next turn of the event loop.
        QCoreApplication::processEvents();
    }

    void check() override {
        const QStringList shown = bench::responder().messageBoxTexts();
        const QStringList expected =
            m_kind == Kind::Pdf ? QStringList() : QStringList{QStringLiteral("Export completed successfully")};
        expect(shown == expected, QStringLiteral("the command showed: ") + shown.join(QStringLiteral(" | ")));
        expect(QFileInfo(m_target).size() > 0, QStringLiteral("nothing was written to ") + m_target);
    }

    void tearDown() override {
        bench::deleteAllWindows();
        m_app.reset();
    }

private:
    int m_readings;
    Kind m_kind;
    std::unique_ptr<Tidemark> m_app;
    QString m_target;
    ReportSource m_source;
    QList<double> m_low, m_high;
    double m_average = 0;
    double m_a1c = 0;
};

const bool registered =
    registerScenario({50, QStringLiteral("Statistics"),
                      QStringLiteral("Statistics (average, count, A1C, hourly percentiles)"),
                      [](int readings) { return std::make_unique<Statistics>(readings); }, 40, 15, QString()}) &&
    registerScenario({60, QStringLiteral("PdfReport"), QStringLiteral("PDF report, saved and shown"),
                      [](int readings) { return std::make_unique<ReportCommand>(readings, ReportCommand::Kind::Pdf); },
                      8, 4, QString()}) &&
    registerScenario(
        {70, QStringLiteral("Workbook"), QStringLiteral("Workbook export"),
         [](int readings) { return std::make_unique<ReportCommand>(readings, ReportCommand::Kind::Workbook); }, 15, 8,
         QString()});

} // namespace

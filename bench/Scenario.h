#pragma once

#include <QMap>
#include <QString>
#include <functional>
#include <memory>

// One operation of the program as the benchmarks time it, on a store of a given size. The
// runner calls setUp once, then for every timed run prepare (untimed), run (timed), check and
// cleanUp (untimed), and tearDown at the end. A step that finds something wrong throws
// std::runtime_error, which stops the benchmark with that message.
class Scenario {
public:
    virtual ~Scenario() = default;
    virtual void setUp() {}
    virtual void prepare() {}
    virtual void run() = 0;
    virtual void check() {}
    virtual void cleanUp() {}
    virtual void tearDown() {}

    // Seconds spent in named parts of the last run, where the scenario tells them apart.
    QMap<QString, double> parts;
};

struct ScenarioInfo {
    // Orders the benchmarks and the rows of the report.
    int order = 0;
    // The benchmark's name ("Startup") and what it measures, for the report.
    QString name;
    QString title;
    std::function<std::unique_ptr<Scenario>(int readings)> make;
    // Timed runs on the small and the large store.
    int smallRuns = 10;
    int largeRuns = 5;
    // The scenario whose recorded SQL the sqlite3 shell runs for the comparison: empty for the
    // scenario's own, "-" for none.
    QString sqlOf;
};

// Called from a static object in each scenario's file.
bool registerScenario(const ScenarioInfo& info);
// Registers every scenario with Google Benchmark: the program's runs
// ("Tidemark/<name>/<readings>"), each followed by the sqlite3 shell's run of the same SQL
// ("Sqlite3/<name>/<readings>").
void registerBenchmarks();

// Throws std::runtime_error with the message when condition is false.
void expect(bool condition, const QString& message);

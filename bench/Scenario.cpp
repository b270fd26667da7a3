/*
 * Keeps the list of scenarios that each scenario's static object adds, and turns it into Google
 * Benchmark registrations. Each program benchmark builds a fresh scenario and runs the setUp,
 * prepare, run, check, cleanUp cycle, timing only run, then reports the median and fastest runs
 * and the median of each named part. Each shell benchmark first runs the scenario once under
 * SqlRecorder, saving its SQL and a copy of the store as run found it. It then times the sqlite3
 * shell on that script minus a shell run with an empty script. Any std::exception becomes a
 * skipped benchmark carrying its message.
 */
#include "Scenario.h"

#include "BenchEnv.h"
#include "SqlRecorder.h"
#include "Sqlite3Shell.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <vector>

// Under callgrind (--collect-atstart=no) only the timed part of each run is counted.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
// Toggling collection on both sides of run() counts only the timed part; the two calls must stay
// paired or the counted region is inverted.
#define TIMED_PART_BEGINS() CALLGRIND_TOGGLE_COLLECT
#define TIMED_PART_ENDS() CALLGRIND_TOGGLE_COLLECT
#else
// Without the callgrind header the markers expand to nothing and the timed loop is unchanged.
#define TIMED_PART_BEGINS()
#define TIMED_PART_ENDS()
#endif

namespace {

// Pairs of shell runs (without and with the script) behind each sqlite3 figure.
const int ShellRuns = 25;

// A function-local static, so scenarios registering from static objects in other files find the
// list built whatever the order of static initialisation.
QList<ScenarioInfo>& registry() {
    static QList<ScenarioInfo> all;
    return all;
}

// Linear search that returns the first scenario with the name, or null when none has it.
const ScenarioInfo* scenarioNamed(const QString& name) {
    for (const ScenarioInfo& info : registry())
        if (info.name == name)
            return &info;
    return nullptr;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs the scenario's tearDown however the benchmark ends.
class ScenarioGuard {
public:
    explicit ScenarioGuard(Scenario& scenario) : m_scenario(scenario) {}
    // Exceptions from tearDown are swallowed because a destructor that throws while another
    // exception unwinds would terminate the process; events still posted are then delivered so
    // they do not spill into the next benchmark.
    ~ScenarioGuard() {
        try {
            m_scenario.tearDown();
        } catch (...) {
        }
        QCoreApplication::sendPostedEvents(nullptr, 0);
    }
    ScenarioGuard(const ScenarioGuard&) = delete;
    ScenarioGuard& operator=(const ScenarioGuard&) = delete;

private:
    Scenario& m_scenario;
};

// Times are taken here with steady_clock and passed through SetIterationTime because the benchmark
// uses manual time, so prepare, check and cleanUp stay out of the figure.
void programRuns(benchmark::State& state, const ScenarioInfo& info, int readings) {
    try {
        std::unique_ptr<Scenario> scenario = info.make(readings);
        ScenarioGuard guard(*scenario);
        scenario->setUp();
        std::vector<double> times;
        QMap<QString, std::vector<double>> parts;
        for (auto _ : state) {
            scenario->prepare();
            // Cleared before each run so a part reported only now and then does not have the
            // previous run's value counted again.
            scenario->parts.clear();
            const auto started = std::chrono::steady_clock::now();
            TIMED_PART_BEGINS();
            scenario->run();
            TIMED_PART_ENDS();
            const double seconds = secondsSince(started);
            state.SetIterationTime(seconds);
            times.push_back(seconds);
            for (auto part = scenario->parts.cbegin(); part != scenario->parts.cend(); ++part)
                parts[part.key()].push_back(part.value());
            scenario->check();
            scenario->cleanUp();
        }
        // With TIDEMARK_BENCH_SAMPLES=1 every run is printed in milliseconds, e.g. a run of 0.0123
        // s appears as 12.30.
        if (qEnvironmentVariableIntValue("TIDEMARK_BENCH_SAMPLES") == 1) {
            std::fprintf(stderr, "%s/%d runs (ms):", qPrintable(info.name), readings);
            for (const double seconds : times)
                std::fprintf(stderr, " %.2f", seconds * 1000);
            std::fprintf(stderr, "\n");
        }
        state.counters["median_ms"] = bench::median(times) * 1000;
        state.counters["min_ms"] = *std::min_element(times.begin(), times.end()) * 1000;
        // Each part becomes its own counter, a part named load giving load_ms, and its median
        // covers only the runs that reported it.
        for (auto part = parts.cbegin(); part != parts.cend(); ++part)
            state.counters[(part.key() + QStringLiteral("_ms")).toStdString()] = bench::median(part.value()) * 1000;
    } catch (const std::exception& error) {
        // The guard has already run tearDown by the time this executes, so a failing scenario is
        // still torn down before the next benchmark.
        state.SkipWithError(error.what());
    }
}

// The statements one run of the scenario sends to SQLite, and the store as it was before them.
struct Recording {
    QString script;
    QString store;
    int statements = 0;
};

// Runs the scenario once, untimed. The store is copied after prepare, so the copy matches what run
// starts from, and recording begins only then, so prepare's SQL is left out.
Recording record(const ScenarioInfo& info, int readings) {
    std::unique_ptr<Scenario> scenario = info.make(readings);
    ScenarioGuard guard(*scenario);
    scenario->setUp();
    scenario->prepare();
    Recording recording;
    // File names carry scenario and size, e.g. Startup with 1000 readings gives
    // sql-Startup-1000.sqlite and sql-Startup-1000.sql.
    const QString base = bench::scratchDir() + QStringLiteral("/sql-%1-%2").arg(info.name).arg(readings);
    recording.store = base + QStringLiteral(".sqlite");
    bench::copyFile(bench::storePath(), recording.store);
    SqlRecorder::start();
    // Recording is stopped before rethrowing, so a failed run does not leave the trace collecting
    // statements from later benchmarks.
    try {
        scenario->run();
    } catch (...) {
        SqlRecorder::stop();
        throw;
    }
    const QStringList statements = SqlRecorder::stop();
    scenario->check();
    scenario->cleanUp();
    // An empty recording would leave the shell nothing to time, so it is an error.
    expect(!statements.isEmpty(), QStringLiteral("no SQL was recorded for ") + info.name);
    recording.statements = int(statements.size());
    recording.script = base + QStringLiteral(".sql");
    QFile file(recording.script);
    expect(file.open(QIODevice::WriteOnly | QIODevice::Truncate), QStringLiteral("cannot write ") + recording.script);
    file.write(SqlRecorder::script(statements).toUtf8());
    return recording;
}

void shellRuns(benchmark::State& state, const ScenarioInfo& info, int readings) {
    try {
        const Recording recording = record(info, readings);
        // An empty script makes the shell only start, open the store and exit; that cost is
        // subtracted from the runs with the script.
        const QString empty = bench::scratchDir() + QStringLiteral("/empty.sql");
        {
            QFile file(empty);
            expect(file.open(QIODevice::WriteOnly | QIODevice::Truncate), QStringLiteral("cannot write ") + empty);
        }
        // Every run gets a fresh copy of the store, so statements that write find it as the
        // program did, and the run without a script opens the same file.
        const QString copy = bench::scratchDir() + QStringLiteral("/shell-store.sqlite");
        std::vector<double> withScript, withoutScript;
        // Runs without and with the script alternate so drift in the machine's state affects both
        // series alike.
        for (int i = 0; i < ShellRuns; ++i) {
            bench::copyFile(recording.store, copy);
            withoutScript.push_back(runSqlite3Shell(copy, empty));
            bench::copyFile(recording.store, copy);
            withScript.push_back(runSqlite3Shell(copy, recording.script));
        }
        // Net time is the difference of the medians, floored at 1e-7 s so it is never zero or
        // negative; e.g. medians of 12 ms and 9 ms give 3 ms.
        const double net = std::max(bench::median(withScript) - bench::median(withoutScript), 1e-7);
        // The shell figures are already measured, so the single registered iteration only reports
        // net.
        for (auto _ : state)
            state.SetIterationTime(net);
        state.counters["median_ms"] = net * 1000;
        state.counters["process_ms"] = bench::median(withScript) * 1000;
        state.counters["empty_process_ms"] = bench::median(withoutScript) * 1000;
        state.counters["statements"] = recording.statements;
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

} // namespace

// Returns a value so a static initialiser can call it; registration order does not matter since
// registerBenchmarks sorts.
bool registerScenario(const ScenarioInfo& info) {
    registry().append(info);
    return true;
}

void registerBenchmarks() {
    // Stable, so scenarios with equal order keep their registration order. Sorting must come
    // before the lambdas below capture references and pointers into the list, and the list must
    // not change afterwards.
    std::stable_sort(registry().begin(), registry().end(),
                     [](const ScenarioInfo& a, const ScenarioInfo& b) { return a.order < b.order; });
    // For profiling: every program benchmark makes this many timed runs.
    const int runsOverride = qEnvironmentVariableIntValue("TIDEMARK_BENCH_RUNS");
    // Each program run is followed at once by the shell's run of the same SQL, so both meet the
    // machine in much the same state (the disk's sync latency above all, which other work on
    // the machine changes from minute to minute).
    for (const ScenarioInfo& info : registry()) {
        // A scenario may borrow another's SQL through sqlOf; source is null when no scenario has
        // that name, and then no shell benchmark is registered.
        const ScenarioInfo* source = info.sqlOf.isEmpty() ? &info : scenarioNamed(info.sqlOf);
        for (const int readings : {bench::SmallStore, bench::LargeStore}) {
            const std::string name = QStringLiteral("Tidemark/%1/%2").arg(info.name).arg(readings).toStdString();
            // Runs come from TIDEMARK_BENCH_RUNS when it is positive, otherwise from smallRuns or
            // largeRuns for the store size, e.g. 10 on the small store by default.
            benchmark::RegisterBenchmark(
                name.c_str(), [&info, readings](benchmark::State& state) { programRuns(state, info, readings); })
                ->Iterations(runsOverride > 0                ? runsOverride
                             : readings == bench::SmallStore ? info.smallRuns
                                                             : info.largeRuns)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
            if (info.sqlOf == QStringLiteral("-") || !source)
                continue;
            const std::string shellName = QStringLiteral("Sqlite3/%1/%2").arg(info.name).arg(readings).toStdString();
            // Registered straight after the program benchmark of the same scenario and size so the
            // two run back to back.
            benchmark::RegisterBenchmark(
                shellName.c_str(), [source, readings](benchmark::State& state) { shellRuns(state, *source, readings); })
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
}

void expect(bool condition, const QString& message) {
    if (!condition)
        throw std::runtime_error(message.toStdString());
}

// Start-up to a filled list: the application object with its store housekeeping (the prune
// and the compaction), the main window, and the table connection's deferred first search
// that fills the list with every reading. Timed in this process and as a whole new process.
#include "BenchEnv.h"
#include "BenchUi.h"
#include "Scenario.h"
#include "StartupChild.h"

#include "app/FileTypeGroups.h"
#include "app/Tidemark.h"
#include "binding/commands/QueryRowsListBox.h"
#include "windows/main/Window1.h"

#include "platform/ui/ScriptedDialogResponder.h"

#include <QCoreApplication>
#include <chrono>

namespace {

double secondsBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

class Startup : public Scenario {
public:
    explicit Startup(int readings) : m_readings(readings) {}

    void setUp() override { m_store = bench::yearStore(m_readings); }
    void prepare() override {
        bench::placeStore(m_store);
        bench::responder().clear();
    }

    void run() override {
        using clock = std::chrono::steady_clock;
        const auto started = clock::now();
        FileTypeGroup1::Init();
        FileTypeGroup2::Init();
        FileTypeGroup3::Init();
        m_app = std::make_unique<Tidemark>();
        m_app->Opening();
        const auto opened = clock::now();
        m_window = Window1();
        m_window->Show();
        const auto shown = clock::now();
        bench::waitForFilledList(m_window);
        const auto filled = clock::now();
        parts[QStringLiteral("opening")] = secondsBetween(started, opened);
        parts[QStringLiteral("window")] = secondsBetween(opened, shown);
        // The connection fills the list from a call it defers by 100 ms when it is made,
        // which is early in the window's making: what follows that moment is the fill itself.
        parts[QStringLiteral("fill_after_delay")] = secondsBetween(opened, filled) - 0.100;
    }

    void check() override {
        expect(bench::responder().shown.isEmpty(),
               QStringLiteral("start-up showed: ") + bench::responder().messageBoxTexts().join(QStringLiteral(" | ")));
        expect(m_window->SearchResults->RowCount() == m_readings,
               QStringLiteral("start-up listed %1 readings").arg(m_window->SearchResults->RowCount()));
    }

    void cleanUp() override {
        bench::deleteAllWindows();
        m_window = nullptr;
        m_app.reset();
    }
    void tearDown() override { cleanUp(); }

private:
    int m_readings;
    QString m_store;
    std::unique_ptr<Tidemark> m_app;
    class Window1* m_window = nullptr;
};

class StartupProcess : public Scenario {
public:
    explicit StartupProcess(int readings) : m_readings(readings) {}

    void setUp() override { m_store = bench::yearStore(m_readings); }
    void prepare() override { bench::placeStore(m_store); }
    void run() override { m_listed = startupChildRun(m_pid); }
    void check() override {
        startupChildReap(m_pid);
        expect(m_listed == m_readings, QStringLiteral("the started program listed %1 readings").arg(m_listed));
    }

private:
    int m_readings;
    QString m_store;
    int m_listed = -1;
    int m_pid = 0;
};

const bool registered =
    registerScenario({10, QStringLiteral("Startup"), QStringLiteral("Start-up to a filled list (in process)"),
                      [](int readings) { return std::make_unique<Startup>(readings); }, 15, 8, QString()}) &&
    registerScenario({11, QStringLiteral("StartupProcess"), QStringLiteral("Start-up to a filled list (new process)"),
                      [](int readings) { return std::make_unique<StartupProcess>(readings); }, 15, 8,
                      QStringLiteral("-")});

} // namespace

// The start-up housekeeping on its own: the application's Opening on a store that holds a
// year of readings and as many again from the year before, which it deletes before it
// compacts the file.
#include "BenchEnv.h"
#include "BenchUi.h"
#include "Scenario.h"

#include "app/Tidemark.h"

#include "platform/ui/ScriptedDialogResponder.h"

#include <QFileInfo>

namespace {

class PruneAndCompact : public Scenario {
public:
    explicit PruneAndCompact(int readings) : m_readings(readings) {}

    void setUp() override { m_store = bench::pruneStore(m_readings); }
    void prepare() override {
        bench::placeStore(m_store);
        m_sizeBefore = QFileInfo(bench::storePath()).size();
        m_app = std::make_unique<Tidemark>();
        bench::responder().clear();
    }
    void run() override { m_app->Opening(); }
    void check() override {
        expect(bench::responder().shown.isEmpty(),
               QStringLiteral("the prune showed: ") + bench::responder().messageBoxTexts().join(QStringLiteral(" | ")));
        const long long left = bench::countReadings(bench::storePath());
        expect(left == m_readings, QStringLiteral("the prune left %1 readings").arg(left));
        expect(QFileInfo(bench::storePath()).size() < m_sizeBefore, QStringLiteral("the store was not compacted"));
    }
    void cleanUp() override { m_app.reset(); }
    void tearDown() override { cleanUp(); }

private:
    int m_readings;
    QString m_store;
    qint64 m_sizeBefore = 0;
    std::unique_ptr<Tidemark> m_app;
};

const bool registered =
    registerScenario({40, QStringLiteral("PruneAndCompact"), QStringLiteral("Prune and compaction at start"),
                      [](int readings) { return std::make_unique<PruneAndCompact>(readings); }, 15, 8, QString()});

} // namespace

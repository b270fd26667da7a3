/*
 * Builds a benchmark store by copying the template database and inserting synthetic readings in
 * one transaction through a single prepared statement. make opens the copy and prepares the
 * insert, then one ReadingMaker fills two spans: the older readings first, then the recent ones.
 * Both spans draw from one random sequence, so the values depend only on the seed and the counts.
 * Statement finalizes the prepared statement when it leaves scope, and any failure closes the
 * database and rethrows.
 */
#include "StoreGenerator.h"

#include "BenchEnv.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <random>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace {

const qint64 Day = 24 * 3600;

// Owns a prepared statement; sqlite3_finalize accepts a null handle, so a failed prepare needs no
// special case.
struct Statement {
    sqlite3_stmt* handle = nullptr;
    ~Statement() { sqlite3_finalize(handle); }
};

// SQLITE_DONE passes because sqlite3_step returns it for a finished INSERT; any other code,
// SQLITE_ROW included, throws with the connection's message.
void check(sqlite3* db, int result, const char* what) {
    if (result != SQLITE_OK && result != SQLITE_DONE)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

class ReadingMaker {
public:
    ReadingMaker(unsigned seed, bool regimens) : m_random(seed), m_regimens(regimens) {}

    // Readings at even steps from first to last (seconds since the epoch), in time order, as
    // they were logged.
    void insert(sqlite3* db, sqlite3_stmt* insert, int count, qint64 first, qint64 last) {
        if (count <= 0)
            return;
        // Each reading sits at the middle of its step, moved by at most 30% of a step either way,
        // so neighbours never swap: first 0, last 1000 and count 4 give step 250, centres 125,
        // 375, 625 and 875, each within ±75.
        const double step = double(last - first) / count;
        std::uniform_real_distribution<double> jitter(-0.3 * step, 0.3 * step);
        for (int i = 0; i < count; ++i) {
            // The clamp keeps every time inside [first, last] after the jitter.
            const qint64 at = std::clamp(qint64(first + step * (i + 0.5) + jitter(m_random)), first, last);
            // fromSecsSinceEpoch gives local time, which is why make leaves a margin of days
            // around the one-year cut-off.
            const std::string dateTime =
                QDateTime::fromSecsSinceEpoch(at).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
            const bool after = chance(0.5);
            // Readings after a meal are drawn around 152 with a spread of 34 and those before
            // around 112 with 22, then rounded and clamped to 40..400.
            std::normal_distribution<double> value(after ? 152.0 : 112.0, after ? 34.0 : 22.0);
            const int reading = std::clamp(int(std::lround(value(m_random))), 40, 400);
            // 30% Metformin; of the rest 15% insulin, about 10.5% overall; otherwise an empty
            // medication.
            const char* medication = chance(0.3) ? "Metformin 500 mg" : chance(0.15) ? "Insulin 6 units" : "";
            if (m_regimens) {
                const char* regimens[] = {
                    "Metformin XR 750 mg, Empagliflozin 10 mg",
                    "Metformin XR 750 mg twice daily, Empagliflozin 10 mg, Sitagliptin 100 mg at noon",
                    "Insulin glargine 18 units at bedtime, insulin lispro 6 units with meals",
                    "Metformin 1000 mg + Sitagliptin 100 mg"};
                // With regimens, 45% of readings take one of the four long regimens, chosen
                // uniformly, in place of the simple choice, which was still drawn first and so
                // still consumed its random numbers.
                medication = chance(0.45) ? regimens[std::uniform_int_distribution<int>(0, 3)(m_random)] : medication;
            }
            const char* activities[] = {"None", "Light", "Moderate", "Very", "Extreme"};
            const double activityWeights[] = {40, 30, 20, 8, 2};
            // Weights out of 100: None 40%, Light 30%, Moderate 20%, Very 8%, Extreme 2%.
            std::discrete_distribution<int> activity(std::begin(activityWeights), std::end(activityWeights));

            // reset lets the one prepared statement run again; the date text is bound with
            // SQLITE_TRANSIENT because dateTime dies at the end of each turn, while the string
            // literals can be SQLITE_STATIC.
            sqlite3_reset(insert);
            sqlite3_bind_text(insert, 1, dateTime.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 2, reading);
            sqlite3_bind_text(insert, 3, after ? "After" : "Before", -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 4, medication, -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 5, activities[activity(m_random)], -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 6, chance(0.03) ? "Yes" : "No", -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 7, chance(0.10) ? "Yes" : "No", -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 8, chance(0.07) ? "Yes" : "No", -1, SQLITE_STATIC);
            check(db, sqlite3_step(insert), "insert a reading");
        }
    }

private:
    // Draws a fresh number on every call, so the order of the chance calls fixes which random
    // number each field gets.
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_random) < p; }
    std::mt19937 m_random;
    bool m_regimens;
};

} // namespace

void StoreGenerator::make(const QString& path, int readings, int olderReadings, bool regimens) {
    bench::copyFile(bench::templatePath(), path);
    sqlite3* db = nullptr;
    // sqlite3_open_v2 can fail and still hand back a handle carrying the message, which has to be
    // closed; a null handle means the allocation itself failed.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + path.toStdString() + ": " + message);
    }
    try {
        Statement insert;
        check(db,
              sqlite3_prepare_v2(db,
                                 "INSERT INTO Readings (DateTime, Reading, Meal, Medication, Activity, Illness, "
                                 "Stressed, RoutineChange) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                                 -1, &insert.handle, nullptr),
              "prepare the insert");
        // One transaction around every insert; without it each insert would commit on its own.
        check(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr), "begin");
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        // Seeded from the reading count, so one size always gets the same data and two sizes get
        // different data.
        ReadingMaker maker(20240615u + unsigned(readings), regimens);
        // Two days of margin on each side keep every reading on its side of the one-year
        // cut-off whatever the time zone.
        maker.insert(db, insert.handle, olderReadings, now - 729 * Day, now - 367 * Day);
        // The recent readings run from 363 days ago up to ten minutes ago, so none of them lies in
        // the future.
        maker.insert(db, insert.handle, readings, now - 363 * Day, now - 600);
        check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), "commit");
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
}

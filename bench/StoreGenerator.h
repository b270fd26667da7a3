#pragma once

#include <QString>

// Makes a store as a year of use leaves it: the shipped template (so the real schema) filled
// with readings at even steps over the last 364 days, each moved a little off its step, with
// values, meals, medications and the rest drawn as a person logging their readings would
// enter them. The same numbers come out on every run; only the dates follow today.
class StoreGenerator {
public:
    // readings within the last year, plus olderReadings spread over the year before (older than
    // a year, so the start-up prune deletes them). Throws std::runtime_error on failure.
    // With regimens, the medications are those of a person on several drugs: close to half of
    // them a regimen of two or three drugs with doses and times, longer than a report's
    // medication column is wide.
    static void make(const QString& path, int readings, int olderReadings = 0, bool regimens = false);
};

#pragma once

#include <QString>
#include <vector>

// Where the benchmarks keep their files. main() points HOME at a fresh temporary folder before
// anything else runs, so the program's Documents folder, its store and every file written lie
// under it and go with it.
namespace bench {

// The two store sizes: a reading every ~2.4 hours for a year, and ten times as many.
constexpr int SmallStore = 3650;
constexpr int LargeStore = 35000;

// Makes the temporary home and points HOME (and with it Documents) at it. Call once, before
// the QApplication exists.
void setUpHome();
QString homeDir();
// A folder for the benchmarks' own files (generated stores, scripts, outputs).
QString scratchDir();

// The program's store: Documents/Tidemark/Tidemark.sqlite.
QString storePath();
// Documents/Tidemark/Tidemark.dta.
QString dataFilePath();
// The template the program ships: resources/Tidemark.sqlite beside the executable.
QString templatePath();

// A generated store of readings within the last year (made once per run and cached).
QString yearStore(int readings);
// The same with medications that are long regimens (see StoreGenerator).
QString regimenStore(int readings);
// The same readings plus as many again from the year before, which the start-up prune removes.
QString pruneStore(int readings);

// Copies source over the program's store and removes the data file, as before a start.
void placeStore(const QString& source);
// Copies a file, replacing the target; throws std::runtime_error on failure.
void copyFile(const QString& source, const QString& target);

// Number of rows in Readings of a store file (read directly, not through the program).
long long countReadings(const QString& store);

// The middle of the values (the mean of the two middle ones for an even count); 0 for none.
double median(std::vector<double> values);

} // namespace bench

#pragma once

// What the program's operations cannot beat, each run as a process of its own so its memory is
// its own. The PDF and workbook floors print one line: "<milliseconds> <peak resident KB>".
namespace floors {

// A bare QLineEdit in a window titled "Line edit floor", on the display of $DISPLAY.
int lineEditMain(int argc, char** argv);

// QPdfWriter with one painter drawing the year's readings of the store as a plain table: the
// report's page size, columns, rules and text sizes, with no report engine in between.
int pdfMain(int argc, char** argv, const char* store, const char* target);

// libxlsxwriter writing the workbook's cells (header, name, average, every reading) from the
// same rows.
int workbookMain(const char* store, const char* target);

// The peak resident memory of a process (VmHWM in /proc/<pid>/status, "self" for this one),
// in KB; -1 when it cannot be read.
long long peakResidentKb(const char* pid);
long long residentKb(const char* pid);

} // namespace floors

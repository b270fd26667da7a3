#pragma once

// The whole program started as a new process: the benchmark program runs itself with
// "--startup-child", which starts Tidemark exactly as its main() does and reports on its
// output once the main window's list has been filled and painted.

// In the child: starts the program and ends the process once the list is filled.
int startupChildMain(int argc, char** argv);

// In the benchmark: starts the child on the store in place, waits for its report and returns
// the number of readings it listed; pid receives the child's process id. Throws
// std::runtime_error when it fails.
int startupChildRun(int& pid);
// Waits for the child to end.
void startupChildReap(int pid);

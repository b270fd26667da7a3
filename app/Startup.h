#pragma once

// Starts the program once the QApplication exists: the file types, the application object
// with its version data and menu bar, then the application's run (Opening, the main window
// as the default window, the event loop). Returns the exit code.
int runTidemark();

// Process-wide settings that must be made before the QApplication exists.
void prepareProcess();

/*
 * Prepares the process before the Qt application exists, then runs the program.
 */
#include "app/Startup.h"

#include <QApplication>

int main(int argc, char** argv) {
    prepareProcess();
    QApplication application(argc, argv);
    return runTidemark();
}

#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace testsupport {

// The settings the tests depend on, the same whatever the desktop of the person running them
// sets (tests/support/pinned-environment.txt): no screen, desktop session, platform theme or
// scaling of theirs; the C.UTF-8 language and UTC; the fonts of tests/support/fonts.conf; and a
// home of the test's own, so nothing is written in the person's.

// This process's environment with those settings, for a program a test starts with home as its
// home folder (made, with its private runtime folder, if missing). A test that means to try a
// setting (a language, a desktop) inserts it afterwards.
QProcessEnvironment pinnedEnvironment(const QString& home);

// Sets this process's own environment so, with a temporary home that goes when the process
// ends. The main of every test program calls it before Qt starts.
void pinThisProcess();

} // namespace testsupport

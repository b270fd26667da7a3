# Checks of the set-up scripts and the Debian package (tests/packaging/CheckPackaging.cmake).
set(_check ${CMAKE_CURRENT_SOURCE_DIR}/tests/packaging/CheckPackaging.cmake)

# The set-up scripts, run as on a fresh machine with stand-ins for apt-get, the build and CTest.
# Running installs what building, running and packaging the program need (cpack -G DEB runs
# dpkg-shlibdeps and file), and builds the program alone; what only the tests need, and the
# database servers' system services, it leaves out.
set(_run_packages cmake,ninja-build,g++,qt6-base-dev,libqt6sql6-sqlite,libsqlite3-dev,sqlite3,libxlsxwriter-dev,libminizip-dev,fonts-liberation2,fonts-dejavu-core,fonts-noto-color-emoji,fonts-symbola,dpkg-dev,file)
set(_test_only_packages postgresql,postgresql-99,mariadb-server,mariadb-server-core,cups,libgtest-dev,libbenchmark-dev,clang,clang-format,poppler-utils,xdotool,xvfb,lintian)
function(tidemark_setup_check name check)
  add_test(NAME packaging.${name} COMMAND ${CMAKE_COMMAND} -DCHECK=${check} -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR}
    -DWORK=${CMAKE_BINARY_DIR}/setup-check-${check} ${ARGN} -P ${_check})
endfunction()
tidemark_setup_check(RunInstallsAndBuildsOnlyWhatTheProgramNeeds run
  -DPACKAGES=${_run_packages} -DABSENT=${_test_only_packages})
# The release's own versions (its stand-in apt-cache names postgresql-99), never one written in;
# the database servers come without the packages that run them as services.
tidemark_setup_check(TestInstallsTheReleasesOwnVersionsOfVersionedPackages test
  -DPACKAGES=postgresql-99,libclang-rt-dev,mariadb-server-core,libgtest-dev,desktop-file-utils,lintian
  -DABSENT=postgresql,mariadb-server,postgresql-15,libclang-rt-14-dev)
tidemark_setup_check(TestServersMakeNoClusterAndNoServiceOfTheirOwnAndAFailedInstallLeavesNoSettings servers)
tidemark_setup_check(RunAllowsWarningsAndTestMakesThemErrorsInTheSameBuild werror)
tidemark_setup_check(DatabaseServersStopLeavesNoFolder dbservers)
tidemark_setup_check(RunWithoutADisplaySaysHowToStartItAndFails no-display)
tidemark_setup_check(TestOutputNamesEachSkippedTestWithItsReason skipped)
tidemark_setup_check(DepsWithoutSudoNamesItselfAsWhatToRunAsRoot deps-without-sudo)
tidemark_setup_check(DatabaseServersWhoseFolderCannotBeMadeFailAtOnce dbservers-folder)
set_tests_properties(packaging.DatabaseServersWhoseFolderCannotBeMadeFailAtOnce PROPERTIES TIMEOUT 120)
# What runs in the root ends with it: when the window never comes and when it is interrupted.
tidemark_setup_check(TryReleaseEndsWhatItRunsWhenItFailsOrIsInterrupted try-release)
set_tests_properties(packaging.TryReleaseEndsWhatItRunsWhenItFailsOrIsInterrupted PROPERTIES TIMEOUT 240)
# Its user in the root has ids no account or process of the machine has: such an account would own
# what runs in the root.
tidemark_setup_check(TryReleasesUserHasIdsNoAccountGroupOrProcessOfTheMachineHas try-release-ids)
# A person's machine: in another language, its package manager in use by another program, its
# desktop writing in the home meanwhile, a run cancelled.
tidemark_setup_check(DepsFindsTheReleasesServerInAnotherLanguage deps-language -DLOCALES=${TIDEMARK_TEST_LOCALES})
set_tests_properties(packaging.DepsFindsTheReleasesServerInAnotherLanguage PROPERTIES SKIP_RETURN_CODE 77)
tidemark_setup_check(DepsWaitsForABusyPackageManagerAndTakesHalfConfiguredPackagesAsThere deps-busy)
tidemark_setup_check(TestCatchesATestWritingInTheAccountsHomeAndNotTheDesktopAndRunsEveryStage test-home)
set_tests_properties(packaging.TestCatchesATestWritingInTheAccountsHomeAndNotTheDesktopAndRunsEveryStage
  PROPERTIES SKIP_RETURN_CODE 77)
tidemark_setup_check(TestGoesOnPastAFailedFormatCheckAndStopsAtAFailedBuild stages)
tidemark_setup_check(InterruptedTestRunsEndAllTheyStartedAndLeaveNoFolder interrupt)
set_tests_properties(packaging.InterruptedTestRunsEndAllTheyStartedAndLeaveNoFolder PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77)
# Killed outright, the desktop pass still ends the suite, its display, the CUPS server it started
# and the busy loops, and removes its queue and its folder.
tidemark_setup_check(KilledDesktopPassLeavesNoProcessQueueOrFolder killed-pass)
set_tests_properties(packaging.KilledDesktopPassLeavesNoProcessQueueOrFolder PROPERTIES TIMEOUT 300)
# Only the account running the tests enters the test servers it started: another account,
# through the sockets or TCP, is refused, and cannot read the passwords.
tidemark_setup_check(AnotherAccountCannotEnterTheTestServersOrReadTheirPasswords dbservers-private)
set_tests_properties(packaging.AnotherAccountCannotEnterTheTestServersOrReadTheirPasswords
  PROPERTIES SKIP_RETURN_CODE 77 FIXTURES_REQUIRED dbservers)
# Nothing another account makes at a name the scripts are given in a shared folder (a link, given
# with a trailing slash or re-pointed after the scripts' check, a folder of its own with a count of
# runs that is a command) changes what they do, and it cannot write in the run's folders.
tidemark_setup_check(AnotherAccountsPlantsInSharedFoldersChangeNothingTheScriptsDo plants)
set_tests_properties(packaging.AnotherAccountsPlantsInSharedFoldersChangeNothingTheScriptsDo
  PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
# No secret the test servers are made with is on a command line, where any account reads it, and
# their superusers take no login over TCP.
tidemark_setup_check(NoPasswordOfTheTestServersIsOnACommandLineAndNoSuperuserLogsInOverTCP secrets)
set_tests_properties(packaging.NoPasswordOfTheTestServersIsOnACommandLineAndNoSuperuserLogsInOverTCP
  PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
# A person's umask is theirs: Debian 13's login umask 0002 leaves their folders writable by their
# own group, which the scripts take as theirs; a group another account is in, they do not.
tidemark_setup_check(FoldersOfTheAccountsOwnGroupAreItsOwnAndOfAGroupWithOthersNot private-group)
set_tests_properties(packaging.FoldersOfTheAccountsOwnGroupAreItsOwnAndOfAGroupWithOthersNot
  PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
tidemark_setup_check(ShellScriptsHaveNoErrorsAndHideNoFailedCommand shell)
set_tests_properties(packaging.ShellScriptsHaveNoErrorsAndHideNoFailedCommand PROPERTIES SKIP_RETURN_CODE 77)

add_test(NAME packaging.DesktopEntryValidates COMMAND ${CMAKE_COMMAND} -DCHECK=desktop
  -DENTRY=${CMAKE_BINARY_DIR}/tidemark.desktop -P ${_check})
set_tests_properties(packaging.DesktopEntryValidates PROPERTIES SKIP_RETURN_CODE 77)

# The package as it is built: a font with Helvetica's widths comes with it, so an installed
# copy lays out its labels whole, the desktop's plain sans-serif face for the rest, and the
# emoji fonts of the License window and the PDF report; each
# package is named once, and lintian finds no error.
add_test(NAME packaging.DebianPackageDependsOnTheFontsAndValidates COMMAND ${CMAKE_COMMAND} -DCHECK=deb
  -DCONFIG=${CMAKE_BINARY_DIR}/CPackConfig.cmake -DWORK=${CMAKE_BINARY_DIR}/packaging-check
  -DPACKAGES=fonts-liberation2,fonts-dejavu-core,fonts-noto-color-emoji,fonts-symbola,libqt6sql6-sqlite,libsqlite3-0
  -P ${_check})
set_tests_properties(packaging.DebianPackageDependsOnTheFontsAndValidates PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)

# A check that cannot run here is skipped, saying why: exit 77 where CMake can end a script with a
# code of its own, or else an error with this text (CheckPackaging.cmake's skip_check).
get_property(_tests DIRECTORY PROPERTY TESTS)
list(FILTER _tests INCLUDE REGEX "^packaging\\.")
set_tests_properties(${_tests} PROPERTIES SKIP_REGULAR_EXPRESSION "this check is skipped")

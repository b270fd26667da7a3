# Checks of the set-up scripts and the Debian package (tests/packaging/CheckPackaging.cmake).
set(_check ${CMAKE_CURRENT_SOURCE_DIR}/tests/packaging/CheckPackaging.cmake)

# The set-up scripts, run as on a fresh machine with stand-ins for apt-get, the build and CTest.
# Running installs what building and running the program need, and builds the program alone;
# what only the tests need, and the database servers' system services, it leaves out.
set(_run_packages cmake,ninja-build,g++,qt6-base-dev,libqt6sql6-sqlite,libsqlite3-dev,sqlite3,libxlsxwriter-dev,fonts-liberation2,fonts-dejavu-core)
set(_test_only_packages postgresql,postgresql-15,mariadb-server,mariadb-server-core,libgtest-dev,libbenchmark-dev,clang,clang-format,poppler-utils,xdotool,xvfb,lintian,dpkg-dev)
function(tidemark_setup_check name check)
  add_test(NAME packaging.${name} COMMAND ${CMAKE_COMMAND} -DCHECK=${check} -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR}
    -DWORK=${CMAKE_BINARY_DIR}/setup-check-${check} ${ARGN} -P ${_check})
endfunction()
tidemark_setup_check(RunInstallsAndBuildsOnlyWhatTheProgramNeeds run
  -DPACKAGES=${_run_packages} -DABSENT=${_test_only_packages})
# What building the package needs (dpkg-shlibdeps, and file, which CPack's DEB generator runs)
# and what checks it; the database servers come without the packages that run them as services.
tidemark_setup_check(DepsInstallWhatPackagingNeeds test
  -DPACKAGES=dpkg-dev,file,desktop-file-utils,lintian,fonts-liberation2,libgtest-dev,postgresql-15,mariadb-server-core
  -DABSENT=postgresql,mariadb-server)
tidemark_setup_check(TestServersMakeNoClusterAndNoServiceOfTheirOwn servers)
tidemark_setup_check(RunAndTestConfigureTheBuildAlike build-once)
tidemark_setup_check(RunWithoutADisplaySaysHowToStartItAndFails no-display)
tidemark_setup_check(TestOutputNamesEachSkippedTestWithItsReason skipped)

add_test(NAME packaging.DesktopEntryValidates COMMAND ${CMAKE_COMMAND} -DCHECK=desktop
  -DENTRY=${CMAKE_BINARY_DIR}/tidemark.desktop -P ${_check})
set_tests_properties(packaging.DesktopEntryValidates PROPERTIES SKIP_RETURN_CODE 77)

# The package as it is built: a font with Helvetica's widths comes with it, so an installed
# copy lays out its labels whole, and the desktop's plain sans-serif face for the rest; each
# package is named once, and lintian finds no error.
add_test(NAME packaging.DebianPackageDependsOnTheFontsAndValidates COMMAND ${CMAKE_COMMAND} -DCHECK=deb
  -DCONFIG=${CMAKE_BINARY_DIR}/CPackConfig.cmake -DWORK=${CMAKE_BINARY_DIR}/packaging-check
  -DPACKAGES=fonts-liberation2,fonts-dejavu-core,libqt6sql6-sqlite,libsqlite3-0 -P ${_check})
set_tests_properties(packaging.DebianPackageDependsOnTheFontsAndValidates PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)

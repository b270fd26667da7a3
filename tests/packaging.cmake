# Checks of the set-up script and the Debian package (tests/packaging/CheckPackaging.cmake).
set(_check ${CMAKE_CURRENT_SOURCE_DIR}/tests/packaging/CheckPackaging.cmake)

# What building the package needs (dpkg-shlibdeps, and file, which CPack's DEB generator runs)
# and what checks it, installed by scripts/deps.
add_test(NAME packaging.DepsInstallWhatPackagingNeeds COMMAND ${CMAKE_COMMAND} -DCHECK=deps
  -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/scripts/deps -DPACKAGES=dpkg-dev,file,desktop-file-utils,fonts-liberation2
  -P ${_check})

add_test(NAME packaging.DesktopEntryValidates COMMAND ${CMAKE_COMMAND} -DCHECK=desktop
  -DENTRY=${CMAKE_BINARY_DIR}/tidemark.desktop -P ${_check})
set_tests_properties(packaging.DesktopEntryValidates PROPERTIES SKIP_RETURN_CODE 77)

# The package as it is built: a font with Helvetica's widths comes with it, so an installed
# copy lays out its labels whole, and the desktop's plain sans-serif face for the rest.
add_test(NAME packaging.DebianPackageDependsOnTheFontsAndValidates COMMAND ${CMAKE_COMMAND} -DCHECK=deb
  -DCONFIG=${CMAKE_BINARY_DIR}/CPackConfig.cmake -DWORK=${CMAKE_BINARY_DIR}/packaging-check
  -DPACKAGES=fonts-liberation2,fonts-dejavu-core,libqt6sql6-sqlite -P ${_check})
set_tests_properties(packaging.DebianPackageDependsOnTheFontsAndValidates PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)

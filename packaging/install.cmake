# Installing the program and packaging it for Debian. Included from the top-level CMakeLists.txt once
# the Tidemark executable, the tidemark_app library and the resources folder are defined.
#
#   <prefix>/bin/Tidemark
#   <prefix>/share/tidemark/resources/        the pictures and the template store
#   <prefix>/share/applications/tidemark.desktop
#   <prefix>/share/icons/hicolor/NxN/apps/tidemark.png
#
# The program looks for its resources beside itself first (the build folder) and then in
# ../share/tidemark/resources relative to its own folder, so an installed copy works under any prefix.

include(GNUInstallDirs)

set(TIDEMARK_NAME "Tidemark")
set(TIDEMARK_VENDOR "Valdren Software")
set(TIDEMARK_MAINTAINER "${TIDEMARK_VENDOR} <support@valdrensoftware.example>")
set(TIDEMARK_PACKAGE_INFO "Logging tool for finger stick glucose")
set(TIDEMARK_SHORT_VERSION "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0")
set(TIDEMARK_ICON_SIZES 16 32 48 256)

# The window icon travels inside the program, as the icon group of a Windows program file does.
set(_icon_files)
foreach(_size ${TIDEMARK_ICON_SIZES})
  list(APPEND _icon_files ${CMAKE_CURRENT_SOURCE_DIR}/packaging/icons/tidemark-${_size}.png)
endforeach()
qt_add_resources(tidemark_app tidemark_icons PREFIX "/icons" BASE ${CMAKE_CURRENT_SOURCE_DIR}/packaging/icons
  FILES ${_icon_files})

install(TARGETS Tidemark RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${TIDEMARK_RESOURCES_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tidemark/resources
  FILES_MATCHING PATTERN "*.png" PATTERN "*.sqlite")

set(TIDEMARK_EXEC "Tidemark")
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/packaging/tidemark.desktop.in ${CMAKE_BINARY_DIR}/tidemark.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/tidemark.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(_size ${TIDEMARK_ICON_SIZES})
  install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/icons/tidemark-${_size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps RENAME tidemark.png)
endforeach()

# The terms of use (as the usage-terms window shows them) in Debian's machine-readable copyright
# format, and the changelog, compressed as Debian keeps it: gzip -9, without name or time.
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tidemark)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
execute_process(COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/packaging/changelog RESULT_VARIABLE _gzip_rc)
if(NOT _gzip_rc EQUAL 0)
  message(FATAL_ERROR "gzip could not compress ${CMAKE_BINARY_DIR}/packaging/changelog")
endif()
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tidemark)

# --- Debian package (cpack -G DEB), made from the install rules above
set(CPACK_PACKAGE_NAME "tidemark")
set(CPACK_PACKAGE_VENDOR "${TIDEMARK_VENDOR}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${TIDEMARK_PACKAGE_INFO}")
# In lines that, indented by one space, stay within 80 characters, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION "Tidemark keeps finger-stick blood-glucose readings in an SQLite store,
searches them and prints, exports as PDF or writes as a spreadsheet a report
over the last 30, 60 or 90 days or one year.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TIDEMARK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The shared libraries the program links (Qt 6, libxlsxwriter, SQLite, ...) come from
# dpkg-shlibdeps; the SQLite driver plug-in that Qt loads at run time is named here. The windows
# and reports are laid out for Helvetica's widths: Liberation Sans has them, where a wider
# stand-in such as DejaVu Sans would cut the labels. DejaVu stays the desktop's plain sans-serif
# face (menus, calendar, hints): without it fontconfig, given only the Liberation fonts, hands
# out Liberation Mono for sans-serif. Neither has emoji: the License window draws them in colour
# (Noto Color Emoji), and a PDF report draws them in a monochrome font it can embed (Symbola).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libqt6sql6-sqlite, fonts-liberation2, fonts-dejavu-core, fonts-noto-color-emoji, fonts-symbola")
include(CPack)

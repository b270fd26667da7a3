# Checks of the set-up and the Debian package, run by CTest as `cmake -DCHECK=<what> ... -P` this file.
# PACKAGES is a comma-separated list.
#   CHECK=deps      scripts/deps (SCRIPT) names every package in PACKAGES
#   CHECK=desktop   desktop-file-validate finds nothing to say about the desktop entry (ENTRY);
#                   skipped (exit 77) when the tool is not installed
#   CHECK=deb       cpack -G DEB with the build's CONFIG into WORK makes a package whose Depends
#                   holds every package in PACKAGES, and whose desktop entry validates
cmake_minimum_required(VERSION 3.20)
string(REPLACE "," ";" PACKAGES "${PACKAGES}")

function(validate_entry entry)
  find_program(_validate desktop-file-validate)
  if(NOT _validate)
    message("desktop-file-validate is not installed (Debian package desktop-file-utils): skipped")
    cmake_language(EXIT 77)
  endif()
  execute_process(COMMAND ${_validate} ${entry} RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  if(NOT _rc EQUAL 0 OR _out MATCHES "(error|warning):")
    message(FATAL_ERROR "desktop-file-validate ${entry} (exit ${_rc}):\n${_out}")
  endif()
endfunction()

if(CHECK STREQUAL "deps")
  file(READ ${SCRIPT} _script)
  string(REGEX REPLACE "#[^\n]*" "" _script "${_script}") # comments may hold brackets
  string(REGEX MATCH "PACKAGES=\\(([^)]*)\\)" _list "${_script}")
  string(REGEX REPLACE "[ \t\n]+" ";" _listed "${CMAKE_MATCH_1}")
  foreach(_package IN LISTS PACKAGES)
    if(NOT _package IN_LIST _listed)
      message(FATAL_ERROR "${SCRIPT} does not install ${_package}")
    endif()
  endforeach()
elseif(CHECK STREQUAL "desktop")
  validate_entry(${ENTRY})
elseif(CHECK STREQUAL "deb")
  file(REMOVE_RECURSE ${WORK})
  execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${CONFIG} -B ${WORK}
    RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  file(GLOB _debs ${WORK}/*.deb)
  if(NOT _rc EQUAL 0 OR NOT _debs)
    message(FATAL_ERROR "cpack -G DEB failed (exit ${_rc}):\n${_out}")
  endif()
  list(GET _debs 0 _deb)
  execute_process(COMMAND dpkg-deb -f ${_deb} Depends OUTPUT_VARIABLE _depends RESULT_VARIABLE _rc)
  string(STRIP "${_depends}" _depends)
  message("Depends: ${_depends}")
  string(REGEX REPLACE "[ \t]*\\([^)]*\\)" "" _names "${_depends}")
  string(REGEX REPLACE "[ \t]*[,|][ \t]*" ";" _names "${_names}")
  foreach(_package IN LISTS PACKAGES)
    if(NOT _package IN_LIST _names)
      message(FATAL_ERROR "${_deb} does not depend on ${_package}: Depends: ${_depends}")
    endif()
  endforeach()
  execute_process(COMMAND dpkg-deb -x ${_deb} ${WORK}/contents RESULT_VARIABLE _rc)
  validate_entry(${WORK}/contents/usr/share/applications/tidemark.desktop)
  file(REMOVE_RECURSE ${WORK})
else()
  message(FATAL_ERROR "unknown CHECK '${CHECK}'")
endif()

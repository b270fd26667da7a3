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

# Fails unless every package in PACKAGES is in the list `names`; `missing` says what lacks it.
function(require_packages names missing)
  foreach(_package IN LISTS PACKAGES)
    if(NOT _package IN_LIST names)
      message(FATAL_ERROR "${missing} ${_package}")
    endif()
  endforeach()
endfunction()

if(CHECK STREQUAL "deps")
  file(READ ${SCRIPT} _script)
  string(REGEX REPLACE "#[^\n]*" "" _script "${_script}") # comments may hold brackets
  string(REGEX MATCH "PACKAGES=\\(([^)]*)\\)" _list "${_script}")
  string(REGEX REPLACE "[ \t\n]+" ";" _listed "${CMAKE_MATCH_1}")
  require_packages("${_listed}" "${SCRIPT} does not install")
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
  require_packages("${_names}" "${_deb} (Depends: ${_depends}) does not depend on")
  execute_process(COMMAND dpkg-deb -x ${_deb} ${WORK}/contents RESULT_VARIABLE _rc)
  validate_entry(${WORK}/contents/usr/share/applications/tidemark.desktop)
  file(REMOVE_RECURSE ${WORK})
else()
  message(FATAL_ERROR "unknown CHECK '${CHECK}'")
endif()

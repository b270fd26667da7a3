# cmake -DLANGUAGE=de_DE -DFOLDER=<folder> -P MakeLocale.cmake
# Makes the locale LANGUAGE in UTF-8 into FOLDER with localedef. The locale's sources come
# with Debian's `locales` package; without them, or when localedef fails, the build stops
# saying what is missing and leaves no half-made locale behind (the build then tries again).
set(_sources /usr/share/i18n)
find_program(LOCALEDEF localedef)
if(NOT LOCALEDEF)
  message(FATAL_ERROR "Cannot make the test locale ${LANGUAGE}.UTF-8: localedef is not installed "
    "(Debian's libc-bin).")
endif()
if(NOT EXISTS ${_sources}/locales/${LANGUAGE} OR NOT EXISTS ${_sources}/charmaps/UTF-8.gz)
  message(FATAL_ERROR "Cannot make the test locale ${LANGUAGE}.UTF-8: its sources "
    "(${_sources}/locales/${LANGUAGE}, ${_sources}/charmaps/UTF-8.gz) are missing. "
    "Install Debian's `locales` package: scripts/deps --tests")
endif()

file(REMOVE_RECURSE ${FOLDER})
get_filename_component(_parent ${FOLDER} DIRECTORY)
file(MAKE_DIRECTORY ${_parent})
execute_process(COMMAND ${LOCALEDEF} -i ${LANGUAGE} -f UTF-8 ${FOLDER}
  RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
if(NOT _result EQUAL 0)
  file(REMOVE_RECURSE ${FOLDER})
  message(FATAL_ERROR "Cannot make the test locale ${LANGUAGE}.UTF-8: "
    "localedef -i ${LANGUAGE} -f UTF-8 ${FOLDER} failed (${_result}):\n${_output}")
endif()

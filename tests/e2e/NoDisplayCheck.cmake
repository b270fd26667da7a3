# The end-to-end run where Xvfb can listen on no display (as when /tmp/.X11-unix is not
# writable), run as `cmake -DE2E=<test program> -DWORK=<folder> -P` this file: a stand-in Xvfb
# on the PATH writes what the real one does, a set of lines for each of ~970 displays, and ends.
# Under CI=true the tests fail, elsewhere they are skipped; either way the reason is one short
# line and the server's flood stays out of the output.
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/bin)
file(WRITE ${WORK}/bin/Xvfb [=[#!/bin/sh
yes '_XSERVTransSocketUNIXCreateListener: ...SocketCreateListener() failed' | head -n 300000 >&2
printf '(EE) \nFatal server error:\n(EE) Failed to find a socket to listen on(EE) \n' >&2
exit 1
]=])
file(WRITE ${WORK}/bin/xdotool "#!/bin/sh\nexit 1\n")
file(CHMOD ${WORK}/bin/Xvfb ${WORK}/bin/xdotool PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

foreach(_ci true "")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "PATH=${WORK}/bin:/usr/bin:/bin" "CI=${_ci}" QT_QPA_PLATFORM=offscreen
      ${E2E} --gtest_filter=EndToEnd.*
    RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  string(LENGTH "${_out}" _length)
  if(_length GREATER 20000)
    string(SUBSTRING "${_out}" 0 2000 _start)
    message(FATAL_ERROR "CI=${_ci}: ${_length} characters of output, starting:\n${_start}")
  endif()
  message("CI=${_ci} (exit ${_rc}):\n${_out}")
  if(NOT _out MATCHES "no X display for the end-to-end run: Xvfb could not start a display: Failed to find a socket to listen on")
    message(FATAL_ERROR "CI=${_ci}: the reason is not given in one line")
  endif()
  if(_ci STREQUAL "true" AND (_rc EQUAL 0 OR NOT _out MATCHES "\\[  FAILED  \\] EndToEnd\\."))
    message(FATAL_ERROR "CI=true: the end-to-end run without a display does not fail")
  elseif(_ci STREQUAL "" AND (NOT _rc EQUAL 0 OR NOT _out MATCHES "\\[  SKIPPED \\] EndToEnd\\."))
    message(FATAL_ERROR "outside CI the end-to-end run without a display is not skipped")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})

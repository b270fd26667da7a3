# Checks of the set-up scripts and the Debian package, run by CTest as `cmake -DCHECK=<what> ... -P`
# this file. PACKAGES and ABSENT are comma-separated lists of Debian packages.
#
# The set-up checks run a copy of scripts/ (SOURCE) in WORK as on a machine where no package is
# installed, with stand-ins on the PATH that only write down how they were called: sudo (for
# apt-get and whatever else needs root), cmake, ctest, xvfb-run and the built program. CTest's
# stand-in reports one skipped test, with its reason, in the JUnit file it is asked for.
#   CHECK=run        scripts/run on a display installs every package in PACKAGES and none in
#                    ABSENT, and builds the program alone
#   CHECK=test       scripts/test installs every package in PACKAGES and none in ABSENT
#   CHECK=servers    scripts/test, installing PostgreSQL afresh, first tells it to make no main
#                    cluster of its own, and disables its service afterwards; when the install
#                    fails, those settings are as they were before
#   CHECK=werror     scripts/run and scripts/test configure ./build alike, but scripts/run with
#                    warnings allowed and scripts/test with warnings as errors
#   CHECK=dbservers  scripts/dbservers stop leaves no folder behind
#   CHECK=no-display scripts/run without a display says so and how to start it on Xvfb, fails,
#                    and installs, builds and starts nothing
#   CHECK=skipped    the output of scripts/test names the skipped test with its reason
#   CHECK=deps-without-sudo  scripts/deps, for an ordinary user without sudo, names itself as the
#                    command to run as root (its own update, options and settings come with it),
#                    fails and installs nothing
#   CHECK=dbservers-folder   scripts/dbservers, whose folder cannot be made, fails at once with a
#                    line or two saying so
#   CHECK=try-release scripts/try-release ends, and ends what it runs in the root, when ./scripts/run
#                    never shows its window and when it is sent SIGTERM or Ctrl+C's SIGINT
#   CHECK=try-release-ids  scripts/try-release gives its user in the root a user and a group id that
#                    no account, group or process of the machine has, nor an account or group of
#                    the root, when the first ones are taken
#   CHECK=deps-language  scripts/deps, in French (LOCALES: the test locales), finds the release's
#                    PostgreSQL server through the real apt-cache (skipped without package lists)
#   CHECK=deps-busy  scripts/deps waits for the package manager's lock, saying so once, and gives up
#                    with a line saying so only past its time; a package with only its triggers
#                    left to run is not installed again
#   CHECK=test-home  scripts/test catches a test writing in the account's home, in a folder that
#                    was there, and not a desktop session writing there meanwhile; the stages after
#                    the failed check still run (skipped without nss_wrapper)
#   CHECK=stages     scripts/test, its format check failed, still builds and runs every stage of
#                    tests, and fails naming the format check; its build failed, it fails at once
#                    and runs no tests
#   CHECK=interrupt  scripts/test-desktop-terminal sent SIGTERM (or, as CHECK=killed-pass, in a
#                    folder of its own, SIGKILL alone, with the machine's CUPS started and its queue
#                    made by it), and scripts/test sent SIGTERM or
#                    Ctrl+C's SIGINT in each of its stages (with the real test servers running,
#                    after the checks that stop servers of their own, while they start and while
#                    they stop), end the tests and what they started, servers and their shared
#                    memory included, and leave no folder (the cases with servers skipped, exit 77,
#                    without them; under CI=true they fail instead)
#   CHECK=dbservers-private  another account (nobody) reaches neither test server, through its
#                    socket or TCP, without the password made for the run, nor reads servers.env;
#                    the account running the tests does (skipped, exit 77, without the servers
#                    or another account to try from; under CI=true failed instead)
#   CHECK=plants     another account (nobody) plants links and folders of its own at the names the
#                    scripts are given in a shared folder (a link with a trailing slash, a link above
#                    the folder re-pointed after the scripts' check), and tries to write in the run's
#                    folders: the person's files, the plants and the system stay as they were, and
#                    nothing of the other account's runs (skipped, exit 77, without another account)
#   CHECK=secrets    while scripts/dbservers starts servers, no process's command line (/proc, ps)
#                    holds a password of servers.env, and PostgreSQL's superuser and MariaDB's root
#                    do not get in over TCP, without a password or with any word read there
#                    (skipped, exit 77, without the servers installed; under CI=true failed instead)
#   CHECK=private-group  scripts/dbservers and scripts/try-release take a folder that only the
#                    account and its own group may write in (a login's umask 0002) as the account's,
#                    and refuse one whose group another account is in (skipped, exit 77, where
#                    neither can be made)
#   CHECK=shell      ShellCheck finds no error in the shell scripts and no command substitution
#                    whose failure an export or a local hides (skipped, exit 77, without it)
#
#   CHECK=desktop    desktop-file-validate finds nothing to say about the desktop entry (ENTRY);
#                    skipped (exit 77) when the tool is not installed
#   CHECK=deb        cpack -G DEB with the build's CONFIG into WORK makes a package whose Depends
#                    holds every package in PACKAGES, each package once, whose desktop entry
#                    validates and in which lintian finds no error (skipped, exit 77, without
#                    desktop-file-validate or lintian)
cmake_minimum_required(VERSION 3.20)
string(REPLACE "," ";" PACKAGES "${PACKAGES}")
string(REPLACE "," ";" ABSENT "${ABSENT}")

# Ends the check as skipped, saying why. CMake ends a script with a code of its own (77, each
# check's SKIP_RETURN_CODE) only from 3.29 on; Debian 12's 3.25 has no cmake_language(EXIT), and
# there the script stops with an error whose text each check's SKIP_REGULAR_EXPRESSION takes for
# a skip (tests/packaging.cmake). The reason is the last line that ends in ": skipped", which
# scripts/skipped-tests reports.
macro(skip_check reason)
  message("${reason}: skipped")
  if(CMAKE_VERSION VERSION_GREATER_EQUAL 3.29)
    cmake_language(EXIT 77)
  endif()
  message(FATAL_ERROR "this check is skipped")
endmacro()

# Runs a check's own script with bash and the given arguments, and prints what it says. Its exit
# 77 is a skip, unless ci_must_run is set and CI=true (the check must run in CI); any other
# failure fails the check, saying `why`.
function(run_check_script ci_must_run why)
  execute_process(COMMAND bash ${ARGN} RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  string(STRIP "${_out}" _out)
  if(_rc EQUAL 77 AND NOT (ci_must_run AND "$ENV{CI}" STREQUAL "true"))
    skip_check("${_out}")
  endif()
  message("${_out}")
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${why} (exit ${_rc})")
  endif()
endfunction()

function(require_tool var program package)
  find_program(${var} ${program})
  if(NOT ${var})
    skip_check("${program} is not installed (Debian package ${package})")
  endif()
endfunction()

function(validate_entry entry)
  require_tool(_validate desktop-file-validate desktop-file-utils)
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

# Writes a stand-in command into ${WORK}/bin that notes its name and arguments in ${WORK}/calls
# and then runs `body` (shell).
function(stand_in name body)
  file(WRITE ${WORK}/bin/${name} "#!/bin/sh\necho \"${name} $*\" >>'${WORK}/calls'\n${body}\n")
  file(CHMOD ${WORK}/bin/${name} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()

# Makes a copy of SOURCE/scripts in ${WORK}/tree and the stand-ins in ${WORK}/bin. The stand-in
# CTest also runs CTEST_DOES (shell) when given.
function(prepare_tree)
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK}/bin ${WORK}/tree/build)
  file(COPY ${SOURCE}/scripts DESTINATION ${WORK}/tree)
  foreach(_slow format-check fuzz dbservers)
    file(WRITE ${WORK}/tree/scripts/${_slow} "#!/bin/sh\necho \"${_slow} $*\" >>'${WORK}/calls'\nexit 0\n")
  endforeach()
  # The format check fails when STAND_IN_FORMAT_FAILS is set.
  file(WRITE ${WORK}/tree/scripts/format-check
    "#!/bin/sh\necho \"format-check $*\" >>'${WORK}/calls'\n[ -z \"$STAND_IN_FORMAT_FAILS\" ]\n")
  # As on a fresh machine: nothing installed, an ordinary user who installs through sudo.
  stand_in(dpkg-query "exit 1")
  stand_in(id "[ \"$1\" = -u ] && { echo 1000; exit 0; }; exec /usr/bin/id \"$@\"")
  # The release's packages: its PostgreSQL server carries a version no release has, so a name
  # written into the scripts shows.
  stand_in(apt-cache "[ \"$1 $2\" = 'depends postgresql' ] && printf 'postgresql\\n  Depends: postgresql-99\\n'; exit 0")
  # As root: apt-get and services are only noted, and an install fails when APT_INSTALL_FAILS
  # is set; other commands act on a stand-in /etc in ${WORK}/root (holding SETTINGS_BEFORE as
  # the PostgreSQL cluster settings when given), and apt-get install notes those settings.
  if(DEFINED SETTINGS_BEFORE)
    file(WRITE ${WORK}/root/etc/postgresql-common/createcluster.conf "${SETTINGS_BEFORE}")
  endif()
  set(_install_rc 0)
  if(APT_INSTALL_FAILS)
    set(_install_rc 100)
  endif()
  stand_in(sudo "root='${WORK}/root'
if [ \"$1\" = env ]; then
  case \" $* \" in *' apt-get install '*)
    echo \"settings at install: $(cat \"$root/etc/postgresql-common/createcluster.conf\" 2>/dev/null)\" >>'${WORK}/calls'
    exit ${_install_rc} ;;
  esac
  exit 0
fi
case \"$1\" in systemctl|update-rc.d) exit 0 ;; esac
n=$#
while [ $n -gt 0 ]; do
  a=$1; shift; n=$((n - 1))
  case \"$a\" in /etc/*) a=\"$root$a\" ;; esac
  set -- \"$@\" \"$a\"
done
exec \"$@\"")
  # CMake scripts (-P) run; configuring and building do not, and building fails when
  # STAND_IN_BUILD_FAILS is set.
  stand_in(cmake "case \" $* \" in
  *\" -P \"*) exec '${CMAKE_COMMAND}' \"$@\" ;;
  *\" --build \"*) [ -z \"$STAND_IN_BUILD_FAILS\" ] ;;
esac")
  stand_in(xvfb-run "exit 0")
  set(_ctest [=[
while [ $# -gt 0 ]; do
  if [ "$1" = --output-junit ]; then
    mkdir -p "$(dirname "$2")"
    cat >"$2" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<testsuite name="build" tests="2" failures="0" disabled="0" skipped="1">
	<testcase name="Faults.FillsTheDisk" classname="Faults.FillsTheDisk" time="0.01" status="notrun">
		<skipped message="SKIP_REGULAR_EXPRESSION_MATCHED"/>
		<system-out>[ RUN      ] Faults.FillsTheDisk
FaultsTest.cpp:30: Skipped
no small file system can be mounted here to fill: mounting needs root

[  SKIPPED ] Faults.FillsTheDisk (0 ms)
</system-out>
	</testcase>
	<testcase name="Faults.Passes" classname="Faults.Passes" time="0.01" status="run">
		<system-out>[       OK ] Faults.Passes (0 ms)</system-out>
	</testcase>
</testsuite>
XML
  fi
  shift
done]=])
  stand_in(ctest "${_ctest}\n${CTEST_DOES}\nexit 0")
  file(WRITE ${WORK}/tree/build/Tidemark "#!/bin/sh\necho \"Tidemark $*\" >>'${WORK}/calls'\n")
  file(CHMOD ${WORK}/tree/build/Tidemark PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()

# A copy of SOURCE/scripts in ${WORK}/tree with stand-ins in ${WORK}/bin for the tools scripts/try-release
# makes and enters the root with and for the display: the window never comes. unshare's ignores
# SIGINT and SIGTERM, as unshare --fork does while it waits for its child, and hangs for good in
# the step STAND_IN_HANGS names (list: listing the packages, run: ./scripts/run), noting its pid
# in ${WORK}/hanging.
function(try_release_stand_ins)
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK}/bin ${WORK}/tree ${WORK}/var)
  file(COPY ${SOURCE}/scripts DESTINATION ${WORK}/tree)
  stand_in(id "[ \"$1\" = -u ] && { echo 0; exit 0; }; exec /usr/bin/id \"$@\"")
  # A fresh root's accounts and groups, and a group of a number a normal account's would have.
  stand_in(mmdebstrap [=[
for a; do case "$a" in */root) root=$a ;; esac; done
mkdir -p "$root/etc/sudoers.d"
printf '%s\n' root:x:0:0:root:/root:/bin/bash _apt:x:42:65534::/nonexistent:/usr/sbin/nologin \
  nobody:x:65534:65534:nobody:/nonexistent:/usr/sbin/nologin >"$root/etc/passwd"
printf '%s\n' root:x:0: sudo:x:27: staff:x:1006: nogroup:x:65534: >"$root/etc/group"]=])
  stand_in(chroot [=[
shift
[ "$1" = env ] && shift 2
case "$1" in
  getent) echo "$3:x:1000:1000::/home/$3:/bin/bash" ;;
  id) /usr/bin/id "$2" ;;
  dpkg-query) echo ii ;;
  apt-cache) echo '  Candidate: 1.0' ;;
esac
exit 0]=])
  stand_in(git [=[
case "$1" in
  rev-parse) echo 0123456789abcdef0123456789abcdef01234567 ;;
  clone) for a; do folder=$a; done; mkdir -p "$folder" ;;
esac
exit 0]=])
  foreach(_quiet cp chown dpkg hostname import apt-get)
    stand_in(${_quiet} "exit 0")
  endforeach()
  # Files given to the root's user: an account that is not root cannot give them away, and keeps them.
  stand_in(install [=[
[ "$(/usr/bin/id -u)" -eq 0 ] && exec /usr/bin/install "$@"
skip= started=
for a; do
  [ -n "$started" ] || { set --; started=1; }
  if [ -n "$skip" ]; then skip=; continue; fi
  case "$a" in -o | -g) skip=1; continue ;; esac
  set -- "$@" "$a"
done
exec /usr/bin/install "$@"]=])
  stand_in(Xvfb "echo \"\${1#:}\" >&3; exec 3>&-; exec sleep 300")
  stand_in(openbox "exec sleep 300")
  stand_in(xdotool "exit 1")
  stand_in(unshare "for a; do command=$a; done
case \"$command\" in *--list*) step=list ;; *scripts/run*) step=run ;; *) step=other ;; esac
if [ \"$step\" = \"$STAND_IN_HANGS\" ]; then
  echo $$ >>'${WORK}/hanging'
  trap '' INT TERM
  while :; do sleep 0.1; done
fi
[ \"$step\" = list ] && echo cmake
exit 0")
endfunction()

# Runs scripts/<script> of a copy of SOURCE/scripts in ${WORK}/tree with the stand-ins first on
# the PATH and the environment entries `ARGN` (NAME=value or --unset=NAME). Sets `calls`,
# `output` (stdout and stderr) and `rc` in the caller.
function(run_script script)
  prepare_tree()
  # The package manager's locks are files of the check's own, which nothing holds.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "PATH=${WORK}/bin:$ENV{PATH}" TIDEMARK_LOCK_FILES=${WORK}/lock ${ARGN}
      bash ${WORK}/tree/scripts/${script}
    INPUT_FILE /dev/null RESULT_VARIABLE _rc OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
  set(_calls "")
  if(EXISTS ${WORK}/calls)
    file(READ ${WORK}/calls _calls)
  endif()
  set(calls "${_calls}" PARENT_SCOPE)
  set(output "${_output}" PARENT_SCOPE)
  set(rc "${_rc}" PARENT_SCOPE)
endfunction()

# The packages the script installed (every `apt-get install` it ran, options left out).
function(installed_packages out)
  string(REGEX MATCHALL "apt-get install [^\n]*" _lines "${calls}")
  set(_names)
  foreach(_line IN LISTS _lines)
    separate_arguments(_words UNIX_COMMAND "${_line}")
    list(FILTER _words EXCLUDE REGEX "^-|^apt-get$|^install$")
    list(APPEND _names ${_words})
  endforeach()
  set(${out} "${_names}" PARENT_SCOPE)
endfunction()

# The configure calls for ./build, each as one line.
function(configure_calls out)
  string(REGEX MATCHALL "cmake -S \\. -B build [^\n]*" _lines "${calls}")
  set(${out} "${_lines}" PARENT_SCOPE)
endfunction()

function(require_packages_absent names what)
  foreach(_package IN LISTS ABSENT)
    if(_package IN_LIST names)
      message(FATAL_ERROR "${what} installs ${_package}, which only the tests need or which runs a service")
    endif()
  endforeach()
endfunction()

if(CHECK STREQUAL "run")
  run_script(run DISPLAY=:0)
  installed_packages(_names)
  message("scripts/run installs: ${_names}")
  require_packages("${_names}" "scripts/run does not install")
  require_packages_absent("${_names}" "scripts/run")
  string(REGEX MATCHALL "cmake --build [^\n]*" _builds "${calls}")
  if(NOT _builds STREQUAL "cmake --build build --target Tidemark")
    message(FATAL_ERROR "scripts/run builds more than the program: ${_builds}")
  endif()
elseif(CHECK STREQUAL "test")
  run_script(test)
  installed_packages(_names)
  message("scripts/test installs: ${_names}")
  require_packages("${_names}" "scripts/test does not install")
  require_packages_absent("${_names}" "scripts/test")
elseif(CHECK STREQUAL "servers")
  set(_settings ${WORK}/root/etc/postgresql-common/createcluster.conf)
  # Installing goes through: the settings are in place while the packages are configured and
  # stay, and the service is disabled afterwards.
  run_script(test)
  string(FIND "${calls}" "settings at install: create_main_cluster = false\n" _install)
  string(FIND "${calls}" "postgresql.service" _disable)
  if(rc OR _install EQUAL -1 OR _disable LESS _install OR NOT EXISTS ${_settings})
    message(FATAL_ERROR "scripts/test does not keep PostgreSQL from making a cluster and running a service "
      "of its own (exit ${rc}); it ran:\n${calls}")
  endif()
  # Installing fails: the settings are as they were before, whether there were none or some
  # written by hand.
  set(APT_INSTALL_FAILS ON)
  foreach(_before "" "create_main_cluster = true\n")
    if(_before STREQUAL "")
      unset(SETTINGS_BEFORE)
    else()
      set(SETTINGS_BEFORE "${_before}")
    endif()
    run_script(test)
    if(EXISTS ${_settings})
      file(READ ${_settings} _after)
    else()
      set(_after "(none)")
    endif()
    string(REGEX MATCH "settings at install: .*" _at_install "${calls}")
    if(NOT _at_install MATCHES "create_main_cluster = false" OR rc EQUAL 0)
      message(FATAL_ERROR "the failing install was not tried with the settings in place (exit ${rc}):\n${calls}")
    endif()
    if(_before STREQUAL "" AND (EXISTS ${_settings} OR EXISTS ${WORK}/root/etc/postgresql-common))
      message(FATAL_ERROR "a failed install leaves PostgreSQL cluster settings behind: ${_after}")
    elseif(NOT _before STREQUAL "" AND NOT _after STREQUAL _before)
      message(FATAL_ERROR "a failed install changed the PostgreSQL cluster settings from '${_before}' to '${_after}'")
    endif()
    file(GLOB _saved ${WORK}/root/etc/postgresql-common/*)
    list(REMOVE_ITEM _saved ${_settings})
    if(_saved)
      message(FATAL_ERROR "a failed install leaves files behind: ${_saved}")
    endif()
  endforeach()
elseif(CHECK STREQUAL "werror")
  # Both configure ./build alike but for warnings: a person's build never stops on one, the
  # tests' build makes each an error.
  run_script(run DISPLAY=:0)
  configure_calls(_run)
  run_script(test)
  configure_calls(_test)
  string(REPLACE "-DTIDEMARK_WERROR=OFF" "-DTIDEMARK_WERROR=ON" _run_as_test "${_run}")
  if(NOT _run MATCHES "-DTIDEMARK_WERROR=OFF" OR NOT _test MATCHES "-DTIDEMARK_WERROR=ON"
     OR NOT _run_as_test STREQUAL _test)
    message(FATAL_ERROR "scripts/run must configure ./build as scripts/test does, but with warnings allowed:\n"
      "  run:  ${_run}\n  test: ${_test}")
  endif()
elseif(CHECK STREQUAL "dbservers")
  # Stopping the servers removes their folder, even when nothing was running.
  file(REMOVE_RECURSE ${WORK})
  # Servers of the check's own: the mark of the run this check is part of is none of its business.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=TIDEMARK_DBSERVERS_MARK TIDEMARK_DBSERVERS_DIR=${WORK}/servers
      bash ${SOURCE}/scripts/dbservers stop RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  if(NOT _rc EQUAL 0 OR EXISTS ${WORK}/servers)
    message(FATAL_ERROR "scripts/dbservers stop (exit ${_rc}) leaves ${WORK}/servers behind:\n${_out}")
  endif()
elseif(CHECK STREQUAL "no-display")
  run_script(run --unset=DISPLAY --unset=WAYLAND_DISPLAY)
  message("${output}")
  if(rc EQUAL 0 OR NOT output MATCHES "needs a display" OR NOT output MATCHES "xvfb-run [^\n]*scripts/run")
    message(FATAL_ERROR "scripts/run without a display ended with ${rc} and did not say how to start it on "
      "Xvfb")
  endif()
  if(calls MATCHES "apt-get|cmake|xvfb-run|Tidemark")
    message(FATAL_ERROR "scripts/run without a display still ran:\n${calls}")
  endif()
elseif(CHECK STREQUAL "skipped")
  run_script(test)
  if(NOT output MATCHES "Faults\\.FillsTheDisk: no small file system can be mounted here to fill: mounting needs root")
    message(FATAL_ERROR "the output of scripts/test does not name the skipped test with its reason:\n${output}")
  endif()
elseif(CHECK STREQUAL "deps-without-sudo")
  # Only the stand-ins and a few plain tools on the PATH: no sudo.
  set(_path ${WORK}/bin)
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK}/bin)
  foreach(_tool bash env grep sed sort tail head)
    find_program(_found_${_tool} ${_tool} REQUIRED)
    file(CREATE_LINK ${_found_${_tool}} ${WORK}/bin/${_tool} SYMBOLIC)
  endforeach()
  stand_in(dpkg-query "exit 1")
  stand_in(id "[ \"$1\" = -u ] && { echo 1000; exit 0; }; exec /usr/bin/id \"$@\"")
  stand_in(apt-cache "[ \"$1 $2\" = 'depends postgresql' ] && printf 'postgresql\\n  Depends: postgresql-99\\n'; exit 0")
  stand_in(apt-get "exit 0")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env PATH=${_path} bash ${SOURCE}/scripts/deps --tests
    INPUT_FILE /dev/null RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  message("${_out}")
  if(_rc EQUAL 0 OR NOT _out MATCHES "as root run: [^\n]*scripts/deps --tests\n")
    message(FATAL_ERROR "scripts/deps without sudo (exit ${_rc}) does not name itself as what to run as root")
  endif()
  if(EXISTS ${WORK}/calls)
    file(READ ${WORK}/calls _calls)
    if(_calls MATCHES "apt-get")
      message(FATAL_ERROR "scripts/deps without sudo still ran:\n${_calls}")
    endif()
  endif()
elseif(CHECK STREQUAL "dbservers-folder")
  # A plain file where the folder goes.
  file(REMOVE_RECURSE ${WORK})
  file(WRITE ${WORK}/servers "")
  foreach(_command start stop)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=TIDEMARK_DBSERVERS_MARK TIDEMARK_DBSERVERS_DIR=${WORK}/servers
        bash ${SOURCE}/scripts/dbservers ${_command} TIMEOUT 30
      RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
    string(REGEX MATCHALL "\n" _breaks "${_out}")
    list(LENGTH _breaks _lines)
    if(NOT _rc MATCHES "^[1-9][0-9]*$" OR _lines GREATER 2 OR NOT _out MATCHES "${WORK}/servers")
      string(SUBSTRING "${_out}" 0 2000 _out)
      message(FATAL_ERROR "scripts/dbservers ${_command} without its folder ended with '${_rc}' after ${_lines} "
        "lines:\n${_out}")
    endif()
    message("${_command}: ${_out}")
  endforeach()
elseif(CHECK STREQUAL "try-release")
  foreach(_case "run;;did not show the window" "list;TERM;" "list;INT;")
    list(GET _case 0 _hangs)
    list(GET _case 1 _signal)
    list(GET _case 2 _says)
    try_release_stand_ins()
    # Started as a job of its own; Ctrl+C is SIGINT to that whole job, SIGTERM goes to the script.
    execute_process(COMMAND bash -c [=[
work=$1 hangs=$2 signal=$3
. "$4"
set -m
STAND_IN_HANGS=$hangs TRY_RELEASE_WINDOW_SECONDS=2 TRY_RELEASE_DIR=$work/var PATH=$work/bin:$PATH \
  bash "$work/tree/scripts/try-release" --out "$work/out" trixie >"$work/output" 2>&1 </dev/null &
pid=$!
if [ -n "$signal" ]; then
  for _ in $(seq 300); do [ -s "$work/hanging" ] && break; sleep 0.1; done
  if [ "$signal" = INT ]; then kill -INT -- "-$pid"; else kill -TERM "$pid"; fi
fi
ended=false
for _ in $(seq 300); do kill -0 "$pid" 2>/dev/null || { ended=true; break; }; sleep 0.1; done
if [ -f "$work/hanging" ]; then
  while read -r p; do
    if kill -0 "$p" 2>/dev/null; then echo "left running in the root: $p"; kill -KILL "$p"; fi
  done <"$work/hanging"
fi
if [ "$ended" = true ]; then
  rc=0; wait "$pid" || rc=$?; echo "ended with $rc"
else
  echo "still running after 30 s"; kill -KILL -- "-$pid"
fi
for _ in $(seq 50); do [ -z "$(ls -A "$work/var")" ] && break; sleep 0.1; done
ls -A "$work/var" | sed 's/^/left behind: /']=] _ ${WORK} ${_hangs} "${_signal}"
      ${CMAKE_CURRENT_LIST_DIR}/end-job-on-signal.sh
      RESULT_VARIABLE _rc OUTPUT_VARIABLE _result ERROR_VARIABLE _result)
    file(READ ${WORK}/output _output)
    message("hangs in ${_hangs}, signal '${_signal}': ${_result}${_output}")
    if(NOT _result MATCHES "ended with [1-9]" OR _result MATCHES "left"
       OR NOT _output MATCHES "${_says}")
      message(FATAL_ERROR "scripts/try-release, with ${_hangs} hanging and signal '${_signal}', did not end and "
        "end what it ran:\n${_result}${_output}")
    endif()
  endforeach()
elseif(CHECK STREQUAL "try-release-ids")
  # The machine's accounts and processes hold the first ids a root's useradd would give: accounts
  # 1000 and 1001, a group 1002 (the name service's stand-in), a process with only its saved user
  # id 1003, one with only its file-system group id 1004, one with the supplementary group 1005
  # (ps's stand-in); the root has a group 1006. The rest is this machine's own.
  try_release_stand_ins()
  stand_in(getent [=[
case "$1 $2" in
  "passwd 1000" | "passwd 1001") echo "$2:x:$2:$2::/home/someone:/bin/bash" ;;
  "group 1002") echo "people:x:1002:" ;;
  *) exec /usr/bin/getent "$@" ;;
esac]=])
  file(WRITE ${WORK}/bin/ps [=[#!/bin/bash
/usr/bin/ps "$@" || exit
format=""
while [ $# -gt 0 ]; do [ "$1" = -o ] && format+=,$2; shift; done
IFS=, read -r -a fields <<<"${format//=/}"
for process in suid:1003 fsgid:1004 supgid:5,1005; do
  line=""
  for field in "${fields[@]}"; do
    case "$field" in uid) field=euid ;; gid) field=egid ;; svuid) field=suid ;; svgid) field=sgid ;; esac
    [ -n "$field" ] || continue
    if [ "$field" = "${process%%:*}" ]; then value=${process#*:}; elif [ "$field" = supgid ]; then value=-; else value=0; fi
    line+=" $value"
  done
  echo "$line"
done
]=])
  file(CHMOD ${WORK}/bin/ps PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TRY_RELEASE_WINDOW_SECONDS=1 TRY_RELEASE_DIR=${WORK}/var
      PATH=${WORK}/bin:$ENV{PATH} bash ${WORK}/tree/scripts/try-release --out ${WORK}/out trixie
    INPUT_FILE /dev/null RESULT_VARIABLE _rc OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
  file(READ ${WORK}/calls _calls)
  string(REGEX MATCH "chroot [^\n]*/root groupadd --gid ([0-9]+) dev\n" _group "${_calls}")
  set(_gid "${CMAKE_MATCH_1}")
  string(REGEX MATCH "chroot [^\n]*/root useradd --uid ([0-9]+) --gid ([0-9]+) [^\n]* dev\n" _user "${_calls}")
  set(_uid "${CMAKE_MATCH_1}")
  if(NOT _group OR NOT _user OR NOT CMAKE_MATCH_2 STREQUAL _gid)
    message(FATAL_ERROR "scripts/try-release did not make its user with a user and group id of its choice:\n"
      "${_calls}\n${_output}")
  endif()
  # Taken here, by the stand-ins, or by this machine itself: an account, a group, a subordinate
  # range, or a process's ids (read from /proc, not through ps).
  execute_process(COMMAND bash -c [=[
for id in "$1" "$2"; do
  if [ "$id" -ge 1000 ] && [ "$id" -le 1006 ]; then echo "$id is taken by the stand-ins"; fi
  getent passwd "$id" && echo "$id is an account's"
  getent group "$id" && echo "$id is a group's"
  awk -F: -v id="$id" '$2 <= id && id < $2 + $3 { print id, "is in", FILENAME, "for", $1 }' \
    /etc/subuid /etc/subgid 2>/dev/null
  awk -v id="$id" '/^(Uid|Gid|Groups):/ { for (i = 2; i <= NF; i++) if ($i == id) print id, "is in", FILENAME, $1 }' \
    /proc/[0-9]*/status 2>/dev/null
done
true]=] _ ${_uid} ${_gid} OUTPUT_VARIABLE _taken ERROR_VARIABLE _taken)
  message("the user dev in the root: user id ${_uid}, group id ${_gid}")
  if(NOT _taken STREQUAL "")
    message(FATAL_ERROR "scripts/try-release gave its user in the root an id of this machine's:\n${_taken}")
  endif()
elseif(CHECK STREQUAL "deps-language")
  # The release's own apt-cache, in French, on a machine without a PostgreSQL server.
  if(NOT EXISTS ${LOCALES}/fr_FR.UTF-8/LC_CTYPE)
    skip_check("no French test locale in ${LOCALES}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C apt-cache depends postgresql OUTPUT_VARIABLE _english
    ERROR_QUIET)
  if(NOT _english MATCHES "Depends: postgresql-[0-9]+")
    skip_check("the package lists name no PostgreSQL server (apt-get update has not run)")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LOCPATH=${LOCALES} LANG=fr_FR.UTF-8 apt-cache depends postgresql
    OUTPUT_VARIABLE _french ERROR_QUIET)
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK}/bin)
  stand_in(dpkg-query "exit 1")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "PATH=${WORK}/bin:$ENV{PATH}" LOCPATH=${LOCALES} LANG=fr_FR.UTF-8
      bash ${SOURCE}/scripts/deps --list --tests
    INPUT_FILE /dev/null RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  if(NOT _rc EQUAL 0 OR NOT _out MATCHES "\npostgresql-[0-9]+\n")
    message(FATAL_ERROR "scripts/deps --list --tests in French (exit ${_rc}) names no PostgreSQL server; apt-cache "
      "says in French:\n${_french}\nscripts/deps says:\n${_out}")
  endif()
  message("apt-cache in French:\n${_french}")
elseif(CHECK STREQUAL "deps-busy")
  # Another program holds the package manager's lock (a stand-in file here): until scripts/deps
  # says that it waits for it ("said"), or for good ("never"); scripts/deps may wait WAIT seconds.
  # Installed are all but two packages: cmake with only its triggers left to run, which is there,
  # and lintian, of which only settings are left.
  foreach(_case "said;600" "never;4")
    list(GET _case 0 _release)
    list(GET _case 1 _wait)
    file(REMOVE_RECURSE ${WORK})
    file(MAKE_DIRECTORY ${WORK}/bin)
    stand_in(id "[ \"$1\" = -u ] && { echo 1000; exit 0; }; exec /usr/bin/id \"$@\"")
    stand_in(sudo "exec \"$@\"")
    stand_in(apt-get "exit 0")
    stand_in(dpkg-query [=[
for last; do :; done
case "$*" in
  *'${Package}'*) echo "postgresql-99 install ok triggers-pending" ;;
  *) case "$last" in
       cmake) echo "install ok triggers-pending" ;;
       lintian) echo "deinstall ok config-files" ;;
       *) echo "install ok installed" ;;
     esac ;;
esac]=])
    execute_process(COMMAND bash -c [=[
work=$1 source=$2 release=$3 wait=$4
mkfifo "$work/held" "$work/said"
# As apt and dpkg lock: fcntl on the whole file. The holder says once it holds the lock, then
# reads what scripts/deps says; it gives the lock up when scripts/deps says that it waits
# (release=said) or when scripts/deps has ended, noting it in the calls first.
perl -e '
  use Fcntl;
  my ($release, $path, $work) = @ARGV;
  open(my $file, ">>", $path) or die "$path: $!";
  my $lock = pack("s s x4 q q l x4", F_WRLCK, 0, 0, 0, 0);
  fcntl($file, F_SETLKW, $lock) or die "locking: $!";
  sub give_up { open(my $calls, ">>", "$work/calls"); print $calls "lock given up\n"; close($calls); close($file); }
  open(my $held, ">", "$work/held") or die; print $held "held\n"; close($held);
  open(my $said, "<", "$work/said") or die;
  open(my $copy, ">", "$work/output") or die;
  my $holding = 1;
  while (my $line = <$said>) {
    print $copy $line;
    if ($holding && $release eq "said" && $line =~ /waiting for the package manager/) { give_up(); $holding = 0; }
  }
  give_up() if $holding;' "$release" "$work/lock" "$work" &
holder=$!
read -r _ <"$work/held"
rc=0
PATH=$work/bin:$PATH TIDEMARK_LOCK_FILES=$work/lock TIDEMARK_LOCK_WAIT_SECONDS=$wait bash "$source/scripts/deps" --tests \
  </dev/null >"$work/said" 2>&1 || rc=$?
wait "$holder"
cat "$work/output"
echo "exit $rc"]=] _ ${WORK} ${SOURCE} ${_release} ${_wait} RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
    file(READ ${WORK}/calls _calls)
    message("lock given up: ${_release}, waiting up to ${_wait} s:\n${_out}")
    string(REGEX MATCHALL "deps: waiting for the package manager, in use by perl \\(process [0-9]+\\), which holds ${WORK}/lock"
      _said "${_out}")
    list(LENGTH _said _times)
    if(NOT _times EQUAL 1)
      message(FATAL_ERROR "scripts/deps said ${_times} times that it waits for the package manager held by the "
        "stand-in (once expected)")
    endif()
    if(_release STREQUAL "said")
      string(REGEX MATCHALL "\napt-get install [^\n]*" _installs "${_calls}")
      string(FIND "${_calls}" "lock given up" _given_up)
      string(FIND "${_calls}" "apt-get update" _update)
      if(NOT _out MATCHES "exit 0" OR _given_up EQUAL -1 OR _update LESS _given_up
         OR NOT _installs MATCHES "^\napt-get install -y -q --no-install-recommends lintian -oDPkg::Lock::Timeout=[0-9]+$")
        message(FATAL_ERROR "scripts/deps did not wait for the lock and then install lintian alone "
          "(a package with its triggers left to run is there):\n${_calls}")
      endif()
    elseif(NOT _out MATCHES "gave up after [^\n]* still in use by perl [^\n]*; run [^\n]*scripts/deps --tests again"
           OR _out MATCHES "exit 0" OR _calls MATCHES "apt-get")
      message(FATAL_ERROR "scripts/deps, the lock held past its wait, did not give up with a line saying so:\n"
        "${_calls}")
    endif()
  endforeach()
elseif(CHECK STREQUAL "test-home")
  # The account's home, as the password database names it, is ${WORK}/home, where a desktop
  # session writes meanwhile; a test writes in ~/.config, a folder that was there before.
  find_file(_wrapper libnss_wrapper.so PATHS /usr/lib/x86_64-linux-gnu /usr/lib/aarch64-linux-gnu /usr/lib)
  if(NOT _wrapper)
    skip_check("nss_wrapper is not installed (Debian package libnss-wrapper)")
  endif()
  set(_account ${WORK}-account)
  file(REMOVE_RECURSE ${_account})
  file(MAKE_DIRECTORY ${_account}/home/.config)
  execute_process(COMMAND getent passwd OUTPUT_VARIABLE _passwd)
  execute_process(COMMAND getent group OUTPUT_VARIABLE _group)
  file(WRITE ${_account}/passwd "dev:x:1000:1000::${_account}/home:/bin/bash\n${_passwd}")
  file(WRITE ${_account}/group "dev:x:1000:\n${_group}")
  set(CTEST_DOES [=[
home=$(getent passwd "$(id -u)" | cut -d: -f6)
mkdir -p "$home/.config"
echo test >"$home/.config/tidemark-test-wrote-this"
echo session >"$ACCOUNT_HOME/.sm-address"]=])
  # Every stage, also when the run this check is part of is a quick one.
  run_script(test --unset=TIDEMARK_QUICK ACCOUNT_HOME=${_account}/home LD_PRELOAD=libnss_wrapper.so NSS_WRAPPER_PASSWD=${_account}/passwd
    NSS_WRAPPER_GROUP=${_account}/group)
  file(REMOVE_RECURSE ${_account})
  string(REGEX MATCHALL "(^|\n)ctest " _ctest_runs "${calls}")
  list(LENGTH _ctest_runs _runs)
  message("${output}")
  if(rc EQUAL 0 OR NOT output MATCHES "wrote in the home[^\n]*\n(\\./[^\n]*\n)*\\./\\.config/tidemark-test-wrote-this"
     OR output MATCHES "sm-address")
    message(FATAL_ERROR "scripts/test (exit ${rc}) does not catch exactly the test's write in ~/.config")
  endif()
  if(NOT _runs EQUAL 2 OR NOT calls MATCHES "\nfuzz")
    message(FATAL_ERROR "scripts/test, its first check failed, skipped stages after it:\n${calls}")
  endif()
elseif(CHECK STREQUAL "stages")
  foreach(_case format build)
    if(_case STREQUAL "format")
      run_script(test --unset=TIDEMARK_QUICK STAND_IN_FORMAT_FAILS=1)
    else()
      run_script(test --unset=TIDEMARK_QUICK STAND_IN_BUILD_FAILS=1)
    endif()
    string(REGEX MATCHALL "(^|\n)ctest " _ctest_runs "${calls}")
    list(LENGTH _ctest_runs _runs)
    string(REGEX MATCH "test: failed: [^\n]*" _failed "${output}")
    message("${_case} failed: exit ${rc}, ${_runs} CTest runs, '${_failed}'")
    if(_case STREQUAL "format" AND (rc EQUAL 0 OR NOT _runs EQUAL 2 OR NOT calls MATCHES "\nfuzz"
                                    OR NOT _failed STREQUAL "test: failed: format"))
      message(FATAL_ERROR "scripts/test, its format check failed, did not build and run every stage of tests and "
        "then fail naming the format check:\n${calls}\n${output}")
    elseif(_case STREQUAL "build" AND (rc EQUAL 0 OR NOT _runs EQUAL 0 OR NOT _failed MATCHES "build"))
      message(FATAL_ERROR "scripts/test, its build failed, ran tests or did not fail saying so:\n${calls}\n${output}")
    endif()
  endforeach()
elseif(CHECK STREQUAL "interrupt" OR CHECK STREQUAL "killed-pass")
  # The run hangs in one of its stages (HANGS: the format check, the build, or CTest), with a
  # child of its own (a test, a display) and a test's temporary folder; the script is sent
  # SIGTERM, or Ctrl+C's SIGINT to its whole job. In CTest, it hangs with the real test servers
  # running (servers), started as CTest's fixture starts them and after the checks of this file
  # that run scripts/dbservers for folders of their own have run, as CTest runs them; or while
  # the servers start (starting: PostgreSQL is up, MariaDB's set-up hangs), or while CTest's end
  # stops them (stopping: PostgreSQL has stopped, MariaDB runs still). Nothing it started
  # may be left: no process, no server, no shared memory of PostgreSQL's, no folder.
  set(_hang [=[
sleep 300 &
echo "$! $$" >>"$WORK_STARTED"
echo hung >"$WORK_HUNG"
wait]=])
  set(_cases test-desktop-terminal:TERM:ctest test:TERM:format test:INT:build test:TERM:ctest test:INT:ctest)
  file(GLOB _initdb /usr/lib/postgresql/*/bin/initdb)
  find_program(_mariadbd mariadbd PATHS /usr/sbin)
  find_program(_install_db mariadb-install-db)
  if(CHECK STREQUAL "killed-pass")
    set(_cases test-desktop-terminal:KILL:ctest)
  elseif(_initdb AND _mariadbd AND _install_db)
    list(APPEND _cases test:TERM:servers test:INT:servers test:TERM:starting test:TERM:stopping)
  elseif("$ENV{CI}" STREQUAL "true")
    message(FATAL_ERROR "PostgreSQL or MariaDB is not installed (scripts/deps --tests installs them): CI=true needs "
      "the checks with the servers running")
  else()
    set(_skipped "the cases with the servers, as PostgreSQL or MariaDB is not installed (scripts/deps --tests)")
  endif()
  foreach(_case IN LISTS _cases)
    string(REPLACE ":" ";" _case "${_case}")
    list(GET _case 0 _script)
    list(GET _case 1 _signal)
    list(GET _case 2 _hangs)
    if(_hangs STREQUAL "servers")
      set(CTEST_DOES "scripts/dbservers start
for check in dbservers dbservers-folder; do
  cmake -DCHECK=$check -DSOURCE=\"$PWD\" -DWORK=\"$WORK_NESTED/$check\" -P '${CMAKE_CURRENT_LIST_FILE}' >/dev/null 2>&1
done
${_hang}")
    elseif(_hangs STREQUAL "starting")
      set(CTEST_DOES "scripts/dbservers start")
    elseif(_hangs STREQUAL "stopping")
      set(CTEST_DOES "scripts/dbservers start\nscripts/dbservers stop")
    else()
      set(CTEST_DOES "mkdir \"\${TMPDIR:-/tmp}/tidemark-test-home-of-a-test\"\n${_hang}")
    endif()
    prepare_tree()
    # The machine's own id, for the real scripts/dbservers, and no installing.
    file(REMOVE ${WORK}/bin/id)
    file(WRITE ${WORK}/tree/scripts/deps "#!/bin/sh\nexit 0\n")
    file(COPY ${SOURCE}/scripts/dbservers DESTINATION ${WORK}/tree/scripts)
    stand_in(Xvfb "echo \"$$\" >>'${WORK}/started'; echo 99 >&3; exec 3>&-; exec sleep 300")
    stand_in(localedef "exit 0")
    if(_signal STREQUAL "KILL")
      # A machine whose CUPS, not running, has no default queue, the script as root: it starts the
      # CUPS server (through systemd where it runs) and makes its queue.
      stand_in(id "[ \"$1\" = -u ] && { echo 0; exit 0; }; exec /usr/bin/id \"$@\"")
      stand_in(lpstat "[ \"$1\" = -r ] || exit 0
if [ -e '${WORK}/cupsd.pid' ]; then echo 'scheduler is running'; else echo 'scheduler is not running'; fi")
      stand_in(lpinfo "echo 'drv:///sample.drv/generpcl.ppd Generic PCL Laser Printer'")
      stand_in(lpadmin "exit 0")
      stand_in(cupsd "echo \"$$\" >>'${WORK}/started'; echo \"$$\" >'${WORK}/cupsd.pid'; exec sleep 300")
      stand_in(systemctl "case \"$1\" in
  start) cupsd -f </dev/null >/dev/null 2>&1 & for _ in $(seq 50); do [ -e '${WORK}/cupsd.pid' ] && break; sleep 0.1; done ;;
  stop) kill \"$(cat '${WORK}/cupsd.pid')\" ;;
esac")
    else()
      # A machine whose CUPS has a default queue: scripts/test-desktop-terminal leaves it as it is.
      stand_in(lpstat "echo 'system default destination: Office'")
    endif()
    if(_hangs STREQUAL "format")
      file(WRITE ${WORK}/tree/scripts/format-check "#!/bin/sh\n${_hang}\n")
    elseif(_hangs STREQUAL "build")
      stand_in(cmake "case \" $* \" in *\" -P \"*) exec '${CMAKE_COMMAND}' \"$@\" ;; *\" --build \"*) ${_hang} ;; esac")
    elseif(_hangs STREQUAL "starting")
      stand_in(mariadb-install-db "${_hang}")
    elseif(_hangs STREQUAL "stopping")
      # CTest's stop of the servers cut short once PostgreSQL has stopped, MariaDB still running
      # (the start removes a PostgreSQL folder too, but one that is not there yet).
      stand_in(rm "if [ \"$1\" = -rf ] && [ -d \"$2\" ] && [ ! -e '${WORK}/rm-hung' ]; then
  case \"$2\" in */servers/pg) : >'${WORK}/rm-hung'; ${_hang} ;; esac
fi
exec /bin/rm \"$@\"")
    endif()
    # The servers' files must be within reach of their own accounts when this runs as root: in
    # a folder of the temporary folder, not in the build's.
    execute_process(COMMAND mktemp -d OUTPUT_VARIABLE _tmp OUTPUT_STRIP_TRAILING_WHITESPACE)
    file(CHMOD ${_tmp} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
      WORLD_READ WORLD_EXECUTE)
    execute_process(COMMAND bash -c [=[
work=$1 script=$2 signal=$3 tmp=$4
. "$5"
free_port() {
  local port=$1
  while LC_ALL=C ss -Htln | awk '{print $4}' | grep -q ":$port\$"; do port=$((port + 1)); done
  echo "$port"
}
servers=$tmp/servers
mkdir "$tmp/run" "$work/nested"
mkfifo "$work/hung"
exec 3<>"$work/hung"
set -m
PATH=$work/bin:$PATH TMPDIR=$tmp/run TIDEMARK_LOCK_FILES=$work/lock WORK_STARTED=$work/started WORK_HUNG=$work/hung \
  WORK_NESTED=$work/nested TIDEMARK_BUSY_LOOPS=2 TIDEMARK_DBSERVERS_DIR=$servers TIDEMARK_PG_PORT=$(free_port 54339) \
  TIDEMARK_MYSQL_PORT=$(free_port 33079) bash "$work/tree/scripts/$script" >"$work/output" 2>&1 </dev/null 3>&- &
pid=$!
set +m
reached=false
for _ in $(seq 600); do
  if read -r -t 1 _ <&3; then reached=true; break; fi
  kill -0 "$pid" 2>/dev/null || break
done
[ "$reached" = true ] || echo "did not reach the stage it hangs in"
# What the servers run now: the postmaster and its shared memory, MariaDB's server.
server_pids=() segments=()
for file in "$servers/pg/data/postmaster.pid" "$servers/mariadb/mariadbd.pid"; do
  if [ -r "$file" ]; then server_pids+=("$(head -n 1 "$file")"); fi
done
for p in "${server_pids[@]}"; do
  for q in "$p" $(LC_ALL=C ps -o pid= --ppid "$p"); do cat "/proc/$q/maps"; done 2>/dev/null
done | grep -o '/dev/shm/PostgreSQL\.[0-9]*' | sort -u >"$work/segments"
mapfile -t segments <"$work/segments"
[ ${#server_pids[@]} -eq 0 ] || echo "servers running: ${server_pids[*]} ${segments[*]}"
case $signal in INT) kill -INT -- "-$pid" ;; *) kill "-$signal" "$pid" ;; esac
ended=false
for _ in $(seq 1200); do kill -0 "$pid" 2>/dev/null || { ended=true; break; }; sleep 0.1; done
if [ "$ended" = true ]; then rc=0; wait "$pid" || rc=$?; echo "ended with $rc"; else echo "still running after 2 minutes"; kill -KILL -- "-$pid"; fi
# An ended process whose parent is gone stays a zombie where nothing reaps orphans (a PID
# namespace whose first process is not an init): not running.
for p in $(cat "$work/started") "${server_pids[@]}"; do
  for _ in $(seq 100); do
    state=$(sed 's/.*) //' "/proc/$p/stat" 2>/dev/null | cut -d' ' -f1)
    if [ -z "$state" ] || [ "$state" = Z ]; then break; fi
    sleep 0.1
  done
  if [ -n "$state" ] && [ "$state" != Z ]; then
    echo "left running: $p $(tr '\0' ' ' <"/proc/$p/cmdline")"
    kill -KILL "$p"
  fi
done
for segment in "${segments[@]}"; do
  if [ -e "$segment" ]; then echo "left behind: $segment"; rm -f "$segment"; fi
done
if [ -e "$servers" ]; then
  echo "left behind: the servers' folder: $(ls -A "$servers" | tr '\n' ' ')"
  TIDEMARK_DBSERVERS_DIR=$servers bash "$work/tree/scripts/dbservers" stop --force >/dev/null 2>&1
fi
for _ in $(seq 100); do [ -z "$(ls -A "$tmp/run")" ] && break; sleep 0.1; done
ls -A "$tmp/run" | sed 's/^/left behind: /'
if [ "$signal" = KILL ] && ! grep -qx 'lpadmin -x tidemark-desktop-printer' "$work/calls"; then
  echo "left behind: the print queue"
fi
rm -rf "$tmp"]=] _ ${WORK} ${_script} ${_signal} ${_tmp} ${CMAKE_CURRENT_LIST_DIR}/end-job-on-signal.sh
      RESULT_VARIABLE _rc OUTPUT_VARIABLE _result ERROR_VARIABLE _result)
    file(READ ${WORK}/output _output)
    message("scripts/${_script}, signal ${_signal}, hanging in ${_hangs}: ${_result}")
    if(NOT _result MATCHES "ended with [1-9]" OR _result MATCHES "left|did not reach")
      message(FATAL_ERROR "scripts/${_script}, sent SIG${_signal} while hanging in ${_hangs}, did not end all it "
        "started and remove its folders:\n${_result}${_output}")
    endif()
  endforeach()
  if(_skipped)
    skip_check("${_skipped}")
  endif()
elseif(CHECK STREQUAL "dbservers-private")
  # The test servers of this run (scripts/dbservers, started by CTest's fixture), tried from
  # another account: nobody, through runuser as root, or else through sudo -n, which an ordinary
  # user in the sudo group may be allowed without a password. Without another account, or
  # without the servers, skipped (exit 77), but under CI=true failed.
  execute_process(COMMAND bash -c [=[
# The folder scripts/dbservers uses (without TIDEMARK_DBSERVERS_DIR, one it checks is the account's alone).
dir=${TIDEMARK_DBSERVERS_DIR:-${XDG_RUNTIME_DIR:+$XDG_RUNTIME_DIR/tidemark-dbservers}}
settings=${dir:-/nonexistent}/servers.env
value() { sed -n "s/^$1=//p" "$settings" | head -n 1; }
if [ "$(value PG_STATUS)" != running ] || [ "$(value MYSQL_STATUS)" != running ]; then
  echo "the test servers are not running (scripts/dbservers start): cannot try them"
  exit 77
fi
if [ "$(id -u)" -eq 0 ]; then
  as_other=(runuser -u nobody --)
elif sudo -n -u nobody true >/dev/null 2>&1; then
  as_other=(sudo -n -u nobody --)
else
  echo "no other account to try them from: not root, and sudo -n -u nobody is not allowed"
  exit 77
fi
echo "another account: ${as_other[*]}"
pg_port=$(value PG_PORT) pg_user=$(value PG_USER) pg_database=$(value PG_DATABASE)
my_port=$(value MYSQL_PORT) my_user=$(value MYSQL_USER)
psql=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | LC_ALL=C sort -V | tail -n 1)/psql
[ -x "$psql" ] || psql=$(command -v psql)
mariadb=$(command -v mariadb || command -v mysql)
# The other account with nothing of this one's: no password in its environment, no home.
other() { "${as_other[@]}" env -i PATH=/usr/bin:/bin HOME=/nonexistent LC_ALL=C "$@"; }
got_in=0
try() {
  local what=$1 out rc=0
  shift
  out=$(other "$@" 2>&1) || rc=$?
  # Its answer: the first line that is not a warning of the client's own.
  echo "$what: exit $rc: $(printf '%s\n' "$out" | grep -v '^WARNING: ' | head -n 1)"
  if [ "$rc" -eq 0 ]; then echo "  got in"; got_in=1; fi
}
pg() { try "$1" "$psql" -w -X -A -t -c 'SELECT current_user' "${@:2}"; }
pg "PostgreSQL, socket, superuser" -h "$dir/pg" -p "$pg_port" -U postgres -d postgres
pg "PostgreSQL, socket, test user" -h "$dir/pg" -p "$pg_port" -U "$pg_user" -d "$pg_database"
pg "PostgreSQL, TCP, superuser" -h 127.0.0.1 -p "$pg_port" -U postgres -d postgres
pg "PostgreSQL, TCP, test user" -h 127.0.0.1 -p "$pg_port" -U "$pg_user" -d "$pg_database"
try "PostgreSQL, TCP, test user, the former fixed password" env PGPASSWORD=tidemark-test-only \
  "$psql" -w -X -c 'SELECT 1' -h 127.0.0.1 -p "$pg_port" -U "$pg_user" -d "$pg_database"
my() { try "$1" "$mariadb" --no-defaults -N -e 'SELECT current_user()' "${@:2}"; }
my "MariaDB, socket, root" -S "$dir/mariadb/mariadbd.sock" -u root
my "MariaDB, socket, test user" -S "$dir/mariadb/mariadbd.sock" -u "$my_user"
my "MariaDB, TCP, root" -h 127.0.0.1 -P "$my_port" -u root
my "MariaDB, TCP, its own name" -h 127.0.0.1 -P "$my_port" -u nobody
my "MariaDB, TCP, test user" -h 127.0.0.1 -P "$my_port" -u "$my_user"
my "MariaDB, TCP, test user, the former fixed password" -h 127.0.0.1 -P "$my_port" -u "$my_user" -ptidemark-test-only
try "reading servers.env" cat "$settings"
try "listing the servers' folder" ls "$dir"
# The account running the tests gets in with the password made for the run: the refusals above
# are the servers', not a fault of theirs.
if ! PGPASSWORD=$(value PG_PASSWORD) "$psql" -w -X -q -c 'SELECT 1' -h 127.0.0.1 -p "$pg_port" -U "$pg_user" \
    -d "$pg_database" >/dev/null; then
  echo "the account running the tests cannot reach PostgreSQL with its password"; got_in=1
fi
if ! MYSQL_PWD=$(value MYSQL_PASSWORD) "$mariadb" --no-defaults -e 'SELECT 1' -h 127.0.0.1 -P "$my_port" \
    -u "$my_user" >/dev/null; then
  echo "the account running the tests cannot reach MariaDB with its password"; got_in=1
fi
exit "$got_in"]=] RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  string(STRIP "${_out}" _out)
  if(_rc EQUAL 77 AND NOT "$ENV{CI}" STREQUAL "true")
    skip_check("${_out}")
  endif()
  message("${_out}")
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "another account reached the test servers or their settings, or they could not be tried "
      "(exit ${_rc})")
  endif()
elseif(CHECK STREQUAL "plants")
  # Another account's links and folders at the names the scripts are given in a shared folder, and
  # its writes into the run's folders (another-account-plants.sh). scripts/test runs with the real
  # scripts/dbservers, its CTest's stand-in starting and stopping the servers and letting the other
  # account (AS_OTHER) try to write in the run's temporary folder, the run's own folder and the
  # servers' folder meanwhile, noting each in ATTEMPTS.tried, and in ATTEMPTS each one it wrote in.
  set(_base ${WORK})
  file(REMOVE_RECURSE ${_base})
  set(WORK ${_base}/test)
  set(CTEST_DOES [=[
scripts/dbservers start
servers=${TIDEMARK_DBSERVERS_DIR:-/tmp/tidemark-dbservers-$(id -u)}
for folder in "$TMPDIR" "${TMPDIR%/*}" "$servers"; do
  echo "$folder" >>"$ATTEMPTS.tried"
  if $AS_OTHER sh -c ': >"$1/planted-by-another-account"' _ "$folder" 2>/dev/null; then echo "$folder" >>"$ATTEMPTS"; fi
done
scripts/dbservers stop]=])
  prepare_tree()
  # The machine's own id, for the real scripts/dbservers, and no installing.
  file(REMOVE ${WORK}/bin/id)
  file(WRITE ${WORK}/tree/scripts/deps "#!/bin/sh\nexit 0\n")
  file(COPY ${SOURCE}/scripts/dbservers DESTINATION ${WORK}/tree/scripts)
  set(WORK ${_base}/try)
  try_release_stand_ins()
  run_check_script(FALSE "another account's plants changed what the scripts did, or it wrote in the run's folders"
    ${CMAKE_CURRENT_LIST_DIR}/another-account-plants.sh ${_base})
  file(REMOVE_RECURSE ${_base})
elseif(CHECK STREQUAL "secrets")
  # The command lines of every process while the test servers start, and their superusers over TCP
  # (secrets-on-command-lines.sh). Without the servers installed, skipped (exit 77), but under
  # CI=true failed.
  run_check_script(TRUE "a password of the test servers was on a command line, or a superuser got in over TCP, or \
the check could not run" ${CMAKE_CURRENT_LIST_DIR}/secrets-on-command-lines.sh ${WORK} ${SOURCE})
  file(REMOVE_RECURSE ${WORK})
elseif(CHECK STREQUAL "private-group")
  # Folders writable by the account's own group, as a login's umask 0002 makes them, and by a
  # group another account is in (private-group-folders.sh).
  set(_base ${WORK})
  file(REMOVE_RECURSE ${_base})
  set(WORK ${_base}/try)
  try_release_stand_ins()
  run_check_script(FALSE "the scripts took a folder other accounts may write in, or refused one only the account \
and its own group may write in" ${CMAKE_CURRENT_LIST_DIR}/private-group-folders.sh ${_base} ${SOURCE})
  file(REMOVE_RECURSE ${_base})
elseif(CHECK STREQUAL "shell")
  require_tool(_shellcheck shellcheck shellcheck)
  file(GLOB _candidates ${SOURCE}/scripts/* ${SOURCE}/.ci/*)
  set(_scripts)
  foreach(_file IN LISTS _candidates)
    file(STRINGS ${_file} _first LIMIT_COUNT 1)
    if(_first MATCHES "^#!.*[/ ](ba)?sh$")
      list(APPEND _scripts ${_file})
    endif()
  endforeach()
  # SC2155: `export NAME=$(command)` or `local NAME=$(command)` succeeds whatever the command did.
  foreach(_options "--severity=error" "--include=SC2155")
    execute_process(COMMAND ${_shellcheck} ${_options} ${_scripts} RESULT_VARIABLE _rc OUTPUT_VARIABLE _out
      ERROR_VARIABLE _out)
    if(NOT _rc EQUAL 0)
      message(FATAL_ERROR "shellcheck ${_options}:\n${_out}")
    endif()
  endforeach()
  list(LENGTH _scripts _count)
  message("shellcheck: ${_count} scripts")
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
  set(_once ${_names})
  list(REMOVE_DUPLICATES _once)
  if(NOT _once STREQUAL _names)
    message(FATAL_ERROR "${_deb} names a package twice in Depends: ${_depends}")
  endif()
  require_tool(_lintian lintian lintian)
  # Its temporary files in a folder of the check's own: lintian of Debian 12 leaves some behind.
  file(MAKE_DIRECTORY ${WORK}/tmp)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${WORK}/tmp ${_lintian} ${_deb}
    OUTPUT_VARIABLE _lintian_out ERROR_VARIABLE _lintian_out)
  message("lintian:\n${_lintian_out}")
  if(_lintian_out MATCHES "(^|\n)E: ")
    message(FATAL_ERROR "lintian finds errors in ${_deb}")
  endif()
  execute_process(COMMAND dpkg-deb -x ${_deb} ${WORK}/contents RESULT_VARIABLE _rc)
  validate_entry(${WORK}/contents/usr/share/applications/tidemark.desktop)
  file(REMOVE_RECURSE ${WORK})
else()
  message(FATAL_ERROR "unknown CHECK '${CHECK}'")
endif()

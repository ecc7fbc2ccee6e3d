# Run after each build of the test program (cmake -P): writes a file for ctest that makes
# one test of every real-display suite (every suite named Real…), each on an X server,
# window manager and input method of its own (run-ime-tests.sh), so that ctest runs them
# side by side and each entry's limit bounds a hang of that suite alone, never the length
# of all of them together.
#   -D PROGRAM=<test program> -D RUNNER=<run-ime-tests.sh> -D OUTPUT=<file> -D LIMIT=<s>
cmake_minimum_required(VERSION 3.25)
execute_process(
  COMMAND "${PROGRAM}" --gtest_list_tests --gtest_filter=Real*
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE status
  TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "The real-display suites could not be listed (${status}):\n${listing}")
endif()
# A suite's line ends with its dot; its cases' lines are indented beneath it.
string(REGEX MATCHALL "(^|\n)Real[^ \n]*\\." suites "${listing}")
# The runner stops the suite a minute before ctest would, so that its output says where
# it hung.
math(EXPR cap "${LIMIT} - 60")
# Where windows come up, and which of them has the keyboard, is the window manager's to
# say: the suites of launched and started windows (every start suite, RealStart/…), and of
# keys typed while windows come and go, run under a second one as well. The suite of a
# display server whose clock has passed half its span runs only in the time namespace the
# runner makes for it.
set(second_manager RealLaunch RealLaunchElsewhere RealClockPastHalf RealStartupNotification RealKeysAndWindows
  RealMinimisedDocument/RealMinimisedDocument)
set(content "")
function(add_suite name suite)
  set(environment "ZELVO_REAL_CAP=${cap}" ${ARGN})
  string(APPEND content
    "add_test([==[${name}]==] [==[${RUNNER}]==] [==[${PROGRAM}]==] [==[${suite}.*]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES TIMEOUT ${LIMIT} ENVIRONMENT [==[${environment}]==])\n")
  set(content "${content}" PARENT_SCOPE)
endfunction()
foreach(suite IN LISTS suites)
  string(STRIP "${suite}" suite)
  string(REGEX REPLACE "\\.$" "" suite "${suite}")
  set(clock "")
  if(suite STREQUAL "RealClockPastHalf")
    set(clock "ZELVO_REAL_CLOCK=past-half")
  endif()
  add_suite("${suite}" "${suite}" ${clock})
  if(suite IN_LIST second_manager OR suite MATCHES "^RealStart/")
    add_suite("${suite}@metacity" "${suite}" ${clock} "ZELVO_REAL_WM=metacity")
  endif()
endforeach()
file(WRITE "${OUTPUT}" "${content}")

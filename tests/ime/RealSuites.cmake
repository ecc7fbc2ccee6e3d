# Run after each build of the test program (cmake -P): writes a file for ctest that makes
# one test of every real-display suite (every suite named Real…), each on an X server,
# window manager and input method of its own (run-ime-tests.sh), so that ctest runs them
# side by side and each entry's limit bounds a hang of that suite alone, never the length
# of all of them together.
#   -D PROGRAM=<test program> -D RUNNER=<run-ime-tests.sh> -D OUTPUT=<file> -D LIMIT=<s>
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
set(content "")
foreach(suite IN LISTS suites)
  string(STRIP "${suite}" suite)
  string(REGEX REPLACE "\\.$" "" suite "${suite}")
  string(APPEND content
    "add_test([==[${suite}]==] [==[${RUNNER}]==] [==[${PROGRAM}]==] [==[${suite}.*]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES TIMEOUT ${LIMIT} ENVIRONMENT ZELVO_REAL_CAP=${cap})\n")
endforeach()
file(WRITE "${OUTPUT}" "${content}")

# Runs cmake/CheckLayers.cmake on the fixture tree layers/upward and passes when the check fails with
# exactly the faults listed in layers/upward.expected (file, line, include and reason), in that order.
#
#   cmake -P cmake/tests/CheckUpwardFixture.cmake
cmake_minimum_required(VERSION 3.22)

set(here "${CMAKE_CURRENT_LIST_DIR}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" "-DROOT=${here}/layers/upward" -P "${here}/../CheckLayers.cmake"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with upward includes:\n${output}")
endif()

string(REGEX MATCHALL "[^\n]+:[0-9]+: #include [^\n]+" found "${output}")
file(STRINGS "${here}/layers/upward.expected" expected)
if(NOT found STREQUAL expected)
  list(JOIN found "\n" found_text)
  list(JOIN expected "\n" expected_text)
  message(FATAL_ERROR "the check reported\n${found_text}\ninstead of\n${expected_text}\n(whole output:\n${output})")
endif()

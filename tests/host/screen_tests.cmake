# Writes CTest's per-screen tests from the game's own screen table:
#   cmake -DLUMO_SALON=<lumo-salon> -DOUT=<file> -DWORKDIR=<dir> -P screen_tests.cmake
# Runs `lumo-salon --list-screens` (value and name, one a line) and writes, for each value,
# host.monkey_from_screen_<value>: the monkey from that screen, 2000 events, seeded with
# the value, in a small window (touches land in window pixels at any size), so each run
# takes seconds on CI's two cores. CTest reads OUT when it runs (TEST_INCLUDE_FILES).

# Listing is no leak check (under the asan preset the program still runs sanitized).
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
execute_process(COMMAND ${LUMO_SALON} --list-screens
  OUTPUT_VARIABLE listed RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "lumo-salon --list-screens failed (${rc}): ${err}")
endif()
string(REPLACE "\n" ";" lines "${listed}")
set(content "# Written by tests/host/screen_tests.cmake from lumo-salon --list-screens.\n")
set(count 0)
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^(-?[0-9]+) [a-z0-9-]+$")
    message(FATAL_ERROR "lumo-salon --list-screens: '${line}' is not 'value name'")
  endif()
  set(v ${CMAKE_MATCH_1})
  string(APPEND content
    "add_test([=[host.monkey_from_screen_${v}]=] [=[${LUMO_SALON}]=] --headless --screen ${v} --monkey 2000 --seed ${v} --size 96x128)\n"
    "set_tests_properties([=[host.monkey_from_screen_${v}]=] PROPERTIES TIMEOUT 120 WORKING_DIRECTORY [=[${WORKDIR}]=])\n")
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "lumo-salon --list-screens printed no screen")
endif()
file(WRITE ${OUT} "${content}")

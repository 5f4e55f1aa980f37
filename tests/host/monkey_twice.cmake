# Runs the monkey twice with the same seed on the real game and checks that both runs report
# the same events, screens and frames.
#   cmake -DLUMO_SALON=path -DEVENTS=n -DSEED=s -P monkey_twice.cmake
foreach(run IN ITEMS 1 2)
  execute_process(COMMAND ${LUMO_SALON} --headless --monkey ${EVENTS} --seed ${SEED}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out${run} ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "monkey run ${run} failed (exit code ${rc}):\n${out${run}}${err}")
  endif()
endforeach()
string(REGEX MATCH "monkey: [^\n]*" report1 "${out1}")
string(REGEX MATCH "monkey: [^\n]*" report2 "${out2}")
if(NOT report1)
  message(FATAL_ERROR "the monkey printed no report:\n${out1}")
endif()
if(NOT report1 STREQUAL report2)
  message(FATAL_ERROR "two runs with seed ${SEED} differ:\n${report1}\n${report2}")
endif()
message(STATUS "${report1}")

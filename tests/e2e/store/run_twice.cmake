# Runs two play scripts one after the other on one fresh data folder.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA})
foreach(script IN ITEMS ${FIRST} ${SECOND})
  execute_process(COMMAND ${FIXTURE} --headless --assets ${ASSETS} --data-dir ${DATA}
                          --seed 5 --script ${script}
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${script} failed (exit ${rc})")
  endif()
endforeach()

# Runs FIRST on a fresh data folder in WORK, then SECOND as a new process on the same folder.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(script ${FIRST} ${SECOND})
  execute_process(COMMAND ${LUMO_SALON} --headless --size 768x1024 --seed 5
                          --data-dir ${WORK}/data --script ${script}
                  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${script} failed (exit ${rc})")
  endif()
endforeach()

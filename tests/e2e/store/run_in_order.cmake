# Runs play scripts one after the other on one fresh data folder, in the folder OUT, or
# OUT/WxH for a run at another window size (where their shots go). RUNS holds "script" or
# "script@WxH" entries.
file(REMOVE_RECURSE ${DATA})
file(MAKE_DIRECTORY ${DATA} ${OUT})
foreach(run IN LISTS RUNS)
  string(REPLACE "@" ";" parts "${run}")
  list(GET parts 0 script)
  set(size)
  set(dir ${OUT})
  list(LENGTH parts n)
  if(n GREATER 1)
    list(GET parts 1 s)
    set(size --size ${s})
    set(dir ${OUT}/${s})
    file(MAKE_DIRECTORY ${dir})
  endif()
  execute_process(COMMAND ${FIXTURE} --headless --assets ${ASSETS} --data-dir ${DATA} --seed 5
                          ${size} --script ${script}
                  WORKING_DIRECTORY ${dir}
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${script} ${size} failed (exit ${rc})")
  endif()
endforeach()

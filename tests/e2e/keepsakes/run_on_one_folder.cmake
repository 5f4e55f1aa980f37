# Runs play scripts one after the other on one fresh data folder, each a new process (a
# restart), with the screenshots in OUT.
#   cmake -DFIXTURE=exe -DASSETS=dir -DSIZE=WxH -DOUT=dir -DSCRIPTS="a.play;b.play"
#         [-DSEED=n] -P run_on_one_folder.cmake
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/data)
set(seed)
if(DEFINED SEED)
  set(seed --seed ${SEED})
endif()
foreach(script IN LISTS SCRIPTS)
  execute_process(COMMAND ${FIXTURE} --headless --assets ${ASSETS} --size ${SIZE} ${seed}
                          --data-dir ${OUT}/data --script ${script}
                  WORKING_DIRECTORY ${OUT} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${script} failed (exit ${rc})")
  endif()
endforeach()

# The whole game played through on a fresh data folder (whole-game.play), then a new process
# on the same folder (whole-game-restart.play) that finds the progress as it was left. The
# screenshots stay in test-output/e2e.whole.
if(NOT TARGET lumo-salon)
  return()
endif()
set(dir ${CMAKE_BINARY_DIR}/test-output/e2e.whole)
add_test(NAME e2e.whole-game
  COMMAND ${CMAKE_COMMAND} -DLUMO_SALON=$<TARGET_FILE:lumo-salon> -DWORK=${dir}
          -DFIRST=${CMAKE_CURRENT_LIST_DIR}/whole-game.play
          -DSECOND=${CMAKE_CURRENT_LIST_DIR}/whole-game-restart.play
          -P ${CMAKE_CURRENT_LIST_DIR}/run_twice.cmake)
set_tests_properties(e2e.whole-game PROPERTIES TIMEOUT 120)

# The album and trophy play scripts: lumo-keepsake-fixture is the headless game with a
# stand-in for the girl's spa tool tray (which is not in the game yet) on the real spa
# screen; the rest is the real game. Every script runs at 768 x 1024 and
# at 540 x 960, writing its screenshots into test-output/e2e.keepsakes; at 768 x 1024
# trophies_restart.play follows on the same data folder, as a new process.
if(NOT TARGET lumo_host_common)
  return()
endif()
add_executable(lumo-keepsake-fixture
  ${CMAKE_CURRENT_LIST_DIR}/KeepsakeFixtureMain.cpp ${CMAKE_CURRENT_LIST_DIR}/KeepsakeFixtureView.cpp)
target_link_libraries(lumo-keepsake-fixture PRIVATE lumo_host_common)
if(TARGET lumo_package)
  add_dependencies(lumo-keepsake-fixture lumo_package)
endif()

set(keepsake_out ${CMAKE_BINARY_DIR}/test-output/e2e.keepsakes)
foreach(size 768x1024 540x960)
  set(scripts ${CMAKE_CURRENT_LIST_DIR}/trophies_${size}.play)
  if(size STREQUAL 768x1024)
    string(APPEND scripts "$<SEMICOLON>${CMAKE_CURRENT_LIST_DIR}/trophies_restart.play")
  endif()
  add_test(NAME e2e.keepsakes.trophies_${size}
    COMMAND ${CMAKE_COMMAND} -DFIXTURE=$<TARGET_FILE:lumo-keepsake-fixture>
            -DASSETS=${CMAKE_BINARY_DIR}/package -DSIZE=${size}
            -DOUT=${keepsake_out}/trophies_${size} -DSCRIPTS=${scripts}
            -P ${CMAKE_CURRENT_LIST_DIR}/run_on_one_folder.cmake)
  add_test(NAME e2e.keepsakes.cards_${size}
    COMMAND ${CMAKE_COMMAND} -DFIXTURE=$<TARGET_FILE:lumo-keepsake-fixture>
            -DASSETS=${CMAKE_BINARY_DIR}/package -DSIZE=${size} -DSEED=7
            -DOUT=${keepsake_out}/cards_${size}
            -DSCRIPTS=${CMAKE_CURRENT_LIST_DIR}/cards.play
            -P ${CMAKE_CURRENT_LIST_DIR}/run_on_one_folder.cmake)
  set_tests_properties(e2e.keepsakes.trophies_${size} e2e.keepsakes.cards_${size}
    PROPERTIES TIMEOUT 240)
endforeach()

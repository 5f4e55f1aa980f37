# The girl's spa played from the map at the two window sizes screenshots are looked at in;
# the pictures stay in test-output/e2e.spa-<size>. Seed 5: no card found at random pops up
# over the step end (the other screenshots wait for a card to fly off).
foreach(size IN ITEMS 768x1024 540x960)
  set(dir ${CMAKE_BINARY_DIR}/test-output/e2e.spa-${size})
  file(MAKE_DIRECTORY ${dir})
  add_test(NAME e2e.spa-${size}
    COMMAND $<TARGET_FILE:lumo-salon> --headless --size ${size} --seed 5
            --script ${CMAKE_CURRENT_LIST_DIR}/girl_spa.play
    WORKING_DIRECTORY ${dir})
  set_tests_properties(e2e.spa-${size} PROPERTIES TIMEOUT 120)
endforeach()

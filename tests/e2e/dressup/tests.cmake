# The girl from her make-up screen through the dress-up and the show to the screenshot
# panel, at the two window sizes screenshots are looked at in; the pictures stay in
# test-output/e2e.dressup-<size>. Seed 8: no card found at random covers a list while the
# script chooses from it.
foreach(size IN ITEMS 768x1024 540x960)
  set(dir ${CMAKE_BINARY_DIR}/test-output/e2e.dressup-${size})
  file(MAKE_DIRECTORY ${dir})
  add_test(NAME e2e.dressup-${size}
    COMMAND $<TARGET_FILE:lumo-salon> --headless --size ${size} --screen 5 --seed 8
            --script ${CMAKE_CURRENT_LIST_DIR}/dressup.play
    WORKING_DIRECTORY ${dir})
  set_tests_properties(e2e.dressup-${size} PROPERTIES TIMEOUT 120)
endforeach()

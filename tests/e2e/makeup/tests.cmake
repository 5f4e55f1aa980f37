# The girl's make-up walked through at the two window sizes screenshots are looked at in;
# the pictures stay in test-output/e2e.makeup-<size>.
foreach(size IN ITEMS 768x1024 540x960)
  set(dir ${CMAKE_BINARY_DIR}/test-output/e2e.makeup-${size})
  file(MAKE_DIRECTORY ${dir})
  add_test(NAME e2e.makeup-${size}
    COMMAND $<TARGET_FILE:lumo-salon> --headless --size ${size} --screen 5
            --script ${CMAKE_CURRENT_LIST_DIR}/makeup-${size}.play
    WORKING_DIRECTORY ${dir})
  set_tests_properties(e2e.makeup-${size} PROPERTIES TIMEOUT 120)
endforeach()

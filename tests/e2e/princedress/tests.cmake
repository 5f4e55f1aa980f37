# The prince's dress-up played from the map through its step gate (lumo-prince-dress-fixture:
# the game with his dress-up not bought yet), at the two window sizes screenshots are looked
# at in; the pictures stay in test-output/e2e.princedress-<size>.
if(NOT TARGET lumo_host_desktop)
  return()
endif()
add_executable(lumo-prince-dress-fixture ${CMAKE_CURRENT_LIST_DIR}/PrinceDressFixtureMain.cpp)
target_link_libraries(lumo-prince-dress-fixture PRIVATE lumo_host_desktop)
if(TARGET lumo_package)
  add_dependencies(lumo-prince-dress-fixture lumo_package)
endif()
foreach(size IN ITEMS 768x1024 540x960)
  set(dir ${CMAKE_BINARY_DIR}/test-output/e2e.princedress-${size})
  file(MAKE_DIRECTORY ${dir})
  add_test(NAME e2e.princedress-${size}
    COMMAND lumo-prince-dress-fixture --headless --assets ${CMAKE_BINARY_DIR}/package
            --size ${size} --seed 5 --script ${CMAKE_CURRENT_LIST_DIR}/prince_dress.play
    WORKING_DIRECTORY ${dir})
  set_tests_properties(e2e.princedress-${size} PROPERTIES TIMEOUT 120)
endforeach()

# The prince's spa played from the map through its step gate (lumo-prince-spa-fixture: the
# game with the prince's spa not bought yet), at the two window sizes screenshots are looked
# at in; the pictures stay in test-output/e2e.princespa-<size>.
if(NOT TARGET lumo_host_desktop)
  return()
endif()
add_executable(lumo-prince-spa-fixture ${CMAKE_CURRENT_LIST_DIR}/PrinceSpaFixtureMain.cpp)
target_link_libraries(lumo-prince-spa-fixture PRIVATE lumo_host_desktop)
if(TARGET lumo_package)
  add_dependencies(lumo-prince-spa-fixture lumo_package)
endif()
foreach(size IN ITEMS 768x1024 540x960)
  set(dir ${CMAKE_BINARY_DIR}/test-output/e2e.princespa-${size})
  file(MAKE_DIRECTORY ${dir})
  add_test(NAME e2e.princespa-${size}
    COMMAND lumo-prince-spa-fixture --headless --assets ${CMAKE_BINARY_DIR}/package
            --size ${size} --seed 5 --script ${CMAKE_CURRENT_LIST_DIR}/prince_spa.play
    WORKING_DIRECTORY ${dir})
  set_tests_properties(e2e.princespa-${size} PROPERTIES TIMEOUT 120)
endforeach()

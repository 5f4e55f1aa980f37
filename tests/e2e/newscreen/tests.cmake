# A new screen through the screen table alone (lumo-newscreen-fixture): --list-screens
# shows it, --screen reaches it with the arrival calls of its line, and a value the table
# does not have is still refused.
if(NOT TARGET lumo_host_desktop)
  return()
endif()
add_executable(lumo-newscreen-fixture ${CMAKE_CURRENT_LIST_DIR}/NewScreenMain.cpp)
target_link_libraries(lumo-newscreen-fixture PRIVATE lumo_host_desktop)
if(TARGET lumo_package)
  add_dependencies(lumo-newscreen-fixture lumo_package)
endif()
add_test(NAME e2e.newscreen.listed COMMAND lumo-newscreen-fixture --list-screens)
set_tests_properties(e2e.newscreen.listed PROPERTIES
  PASS_REGULAR_EXPRESSION "11 trophies\n12 fixture\n")
add_test(NAME e2e.newscreen.reached
  COMMAND lumo-newscreen-fixture --headless --assets ${CMAKE_BINARY_DIR}/package --screen 12
          --script ${CMAKE_CURRENT_LIST_DIR}/new_screen.play)
set_tests_properties(e2e.newscreen.reached PROPERTIES TIMEOUT 120)
add_test(NAME e2e.newscreen.unknown_refused COMMAND lumo-newscreen-fixture --headless --screen 13
          --script ${CMAKE_CURRENT_LIST_DIR}/new_screen.play)
set_tests_properties(e2e.newscreen.unknown_refused PROPERTIES
  PASS_REGULAR_EXPRESSION "--screen: '13' is not a screen \\(1 to 12\\)")

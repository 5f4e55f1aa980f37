# lumo_unbought_step_script(FIXTURE STEP NAME SCRIPT): a fixture host FIXTURE that is the game
# with map step STEP not bought yet, and the play script SCRIPT run on it from the map through
# that step's gate, at the two window sizes screenshots are looked at in, as e2e.NAME-<size>;
# the pictures stay in test-output/e2e.NAME-<size>. A script whose path holds "<size>" is one
# script per size (offsets in window pixels differ), the size put in its place.
function(lumo_unbought_step_script fixture step name script)
  if(NOT TARGET lumo_host_desktop)
    return()
  endif()
  add_executable(${fixture} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/UnboughtStepMain.cpp)
  target_link_libraries(${fixture} PRIVATE lumo_host_desktop)
  target_compile_definitions(${fixture} PRIVATE
    LUMO_UNBOUGHT_STEP=${step} LUMO_FIXTURE_NAME="${fixture}")
  if(TARGET lumo_package)
    add_dependencies(${fixture} lumo_package)
  endif()
  foreach(size IN ITEMS 768x1024 540x960)
    set(dir ${CMAKE_BINARY_DIR}/test-output/e2e.${name}-${size})
    file(MAKE_DIRECTORY ${dir})
    string(REPLACE "<size>" "${size}" sized_script "${script}")
    add_test(NAME e2e.${name}-${size}
      COMMAND ${fixture} --headless --assets ${CMAKE_BINARY_DIR}/package
              --size ${size} --seed 5 --script ${sized_script}
      WORKING_DIRECTORY ${dir})
    set_tests_properties(e2e.${name}-${size} PROPERTIES TIMEOUT 120)
  endforeach()
endfunction()

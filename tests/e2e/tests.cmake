# Play scripts of whole screens, run by the headless host.
if(NOT TARGET lumo-salon)
  return()
endif()
foreach(script IN ITEMS logo_to_home)
  add_test(NAME e2e.${script}
    COMMAND $<TARGET_FILE:lumo-salon> --headless --script ${CMAKE_CURRENT_LIST_DIR}/${script}.play)
  set_tests_properties(e2e.${script} PROPERTIES TIMEOUT 60)
endforeach()

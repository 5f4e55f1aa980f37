# Play scripts of whole screens, run by the headless host: every tests/e2e/*.play is one
# CTest entry e2e.<name>. A script that needs more than a plain run (a second run on the same
# data folder, another window size) lives in a subfolder with a tests.cmake of its own.
if(NOT TARGET lumo-salon)
  return()
endif()
file(GLOB lumo_e2e_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.play)
foreach(path IN LISTS lumo_e2e_scripts)
  get_filename_component(script ${path} NAME_WE)
  add_test(NAME e2e.${script}
    COMMAND $<TARGET_FILE:lumo-salon> --headless --script ${path})
  set_tests_properties(e2e.${script} PROPERTIES TIMEOUT 120)
endforeach()
file(GLOB lumo_e2e_extra CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*/tests.cmake)
foreach(extra IN LISTS lumo_e2e_extra)
  include(${extra})
endforeach()

# The include check of the layers (docs/layers.md) over the source tree, and over a small
# tree of wrong includes that it must catch, every one of them.
add_test(NAME layers.includes
  COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DTABLE=${PROJECT_SOURCE_DIR}/docs/layers.md
    -P ${CMAKE_CURRENT_LIST_DIR}/LayerCheck.cmake)
add_test(NAME layers.catches_wrong_includes
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_CURRENT_LIST_DIR}/fixture
    -DTABLE=${PROJECT_SOURCE_DIR}/docs/layers.md -P ${CMAKE_CURRENT_LIST_DIR}/LayerCheck.cmake)
# Nineteen wrong includes: three in app/, two in the engine, four in the screens, one in
# the tools, and one or two in each of state/, bridge/, locks/, framework/, economy/ and
# scenes/ (each a lower folder reaching a higher one); the backend's sqlite3.h and every
# allowed include pass.
set_tests_properties(layers.catches_wrong_includes PROPERTIES
  PASS_REGULAR_EXPRESSION "layers: 19 includes break the table")

# The linker's half: each game folder linked alone against its row (built with everything).
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/linkcheck ${CMAKE_BINARY_DIR}/layers-linkcheck)

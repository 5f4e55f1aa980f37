# The GPU renderer (OpenGL ES 2, here Mesa's software driver through EGL, no display)
# against the CPU compositor: the whole screen gallery drawn by both at 192 x 256 and
# compared channel by channel, and the girl's dress-up, show and screenshot panel played by
# both, which must pass the same checks of host calls and stored values, keep the same
# stored progress and take the same screenshots. See docs/rendering.md for the tolerance.
if(TARGET engine_gl)
  add_executable(render_gl_compare ${CMAKE_CURRENT_LIST_DIR}/gl_compare.cpp)
  target_link_libraries(render_gl_compare PRIVATE engine engine_sqlite)
  add_test(NAME render.gl_matches_cpu
    COMMAND ${CMAKE_COMMAND} -DLUMO_SALON=$<TARGET_FILE:lumo-salon>
            -DCOMPARE=$<TARGET_FILE:render_gl_compare>
            -DSCRIPT=${PROJECT_SOURCE_DIR}/tests/e2e/dressup/dressup.play
            -DOUT=${CMAKE_BINARY_DIR}/test-output/render.gl_matches_cpu
            -DTOLERANCE=6
            -P ${CMAKE_CURRENT_LIST_DIR}/gl_matches_cpu.cmake)
  set_tests_properties(render.gl_matches_cpu PROPERTIES TIMEOUT 300)
endif()

# The GPU renderer asked for where there is no GL driver.
add_test(NAME render.gl_without_a_driver
  COMMAND ${CMAKE_COMMAND} -DLUMO_SALON=$<TARGET_FILE:lumo-salon>
          -DOUT=${CMAKE_BINARY_DIR}/test-output/render.gl_without_a_driver
          -P ${CMAKE_CURRENT_LIST_DIR}/gl_without_driver.cmake)
set_tests_properties(render.gl_without_a_driver PROPERTIES TIMEOUT 120)

# Tests of lumo-salon as a program: a real window under Xvfb, and the headless demo.
# Included once from tests/CMakeLists.txt (the folder holds no GoogleTest sources itself).
if(NOT TARGET lumo-salon)
  return()
endif()

# Reads the display picture xwd takes; a tool of the window test, not a test itself.
add_executable(host_xwd_check ${CMAKE_CURRENT_LIST_DIR}/xwd_check.cpp)
target_link_libraries(host_xwd_check PRIVATE engine_core)

if(LUMO_RUN_DISPLAY_TESTS)
  find_program(LUMO_XVFB_RUN xvfb-run)
  find_program(LUMO_XWD xwd)
  # Sends a key to the window, as a player at the keyboard (F11 without a window manager).
  pkg_check_modules(LUMO_TEST_X11 QUIET IMPORTED_TARGET x11)
  set(lumo_x_key "")
  if(LUMO_TEST_X11_FOUND)
    add_executable(host_x_key ${CMAKE_CURRENT_LIST_DIR}/x_key.cpp)
    target_link_libraries(host_x_key PRIVATE PkgConfig::LUMO_TEST_X11)
    set(lumo_x_key $<TARGET_FILE:host_x_key>)
  endif()
  if(LUMO_XVFB_RUN AND LUMO_XWD)
    add_test(NAME host.xvfb_window
      COMMAND ${CMAKE_CURRENT_LIST_DIR}/xvfb_window.sh $<TARGET_FILE:lumo-salon>
              $<TARGET_FILE:host_xwd_check> ${CMAKE_BINARY_DIR}/test-output/host.xvfb_window
              ${lumo_x_key})
    # One X server at a time: two display tests in parallel slow each other into timeouts.
    set_tests_properties(host.xvfb_window PROPERTIES TIMEOUT 90 LABELS display RUN_SERIAL TRUE)
    if(LUMO_SANITIZED)
      set_tests_properties(host.xvfb_window PROPERTIES ENVIRONMENT "${LUMO_DISPLAY_SANITIZER_ENV}")
    endif()
    # The recorder: a session in the window, replayed headless to the same state.
    find_program(LUMO_XDOTOOL xdotool)
    if(lumo_x_key AND LUMO_XDOTOOL)
      add_test(NAME host.xvfb_record
        COMMAND ${CMAKE_CURRENT_LIST_DIR}/xvfb_record.sh $<TARGET_FILE:lumo-salon>
                ${CMAKE_BINARY_DIR}/test-output/host.xvfb_record ${lumo_x_key})
      set_tests_properties(host.xvfb_record PROPERTIES TIMEOUT 90 LABELS display RUN_SERIAL TRUE)
      if(LUMO_SANITIZED)
        set_tests_properties(host.xvfb_record PROPERTIES ENVIRONMENT "${LUMO_DISPLAY_SANITIZER_ENV}")
      endif()
    endif()
  else()
    message(WARNING "xvfb-run or xwd not found: host.xvfb_window is not run "
                    "(./scripts/setup test installs them)")
  endif()
endif()

add_test(NAME host.demo
  COMMAND ${CMAKE_COMMAND} -DLUMO_SALON=$<TARGET_FILE:lumo-salon>
          -DOUT=${CMAKE_BINARY_DIR}/test-output/host.demo
          -P ${PROJECT_SOURCE_DIR}/tests/e2e/demo/check_demo.cmake)
set_tests_properties(host.demo PROPERTIES TIMEOUT 120)

# The monkey on the real game: the same seed gives the same run. Under the asan preset this
# is also a soak of the whole game. Sixty events reach the home screen, the map and the
# trophies and keep the two runs within CI's time for one test; long soaks run by hand.
add_test(NAME host.monkey_repeatable
  COMMAND ${CMAKE_COMMAND} -DLUMO_SALON=$<TARGET_FILE:lumo-salon> -DEVENTS=60 -DSEED=11
          -P ${CMAKE_CURRENT_LIST_DIR}/monkey_twice.cmake)
set_tests_properties(host.monkey_repeatable PROPERTIES TIMEOUT 300)

# End-to-end play scripts of the first screens.
add_test(NAME host.first_screens
  COMMAND lumo-salon --script ${PROJECT_SOURCE_DIR}/tests/e2e/demo/first_screens.play)
set_tests_properties(host.first_screens PROPERTIES TIMEOUT 120)

add_test(NAME host.exit_codes
  COMMAND ${CMAKE_COMMAND} -DLUMO_SALON=$<TARGET_FILE:lumo-salon>
          -DWORK=${CMAKE_BINARY_DIR}/test-output/host.exit_codes
          -P ${CMAKE_CURRENT_LIST_DIR}/exit_codes.cmake)

# A bad $TMPDIR, a file-size limit, a FIFO without a reader, a data folder that cannot be
# made, paths with control bytes: a clear exit code, never a crash or a wait.
add_test(NAME host.io_faults
  COMMAND ${CMAKE_COMMAND} -DLUMO_SALON=$<TARGET_FILE:lumo-salon>
          -DWORK=${CMAKE_BINARY_DIR}/test-output/host.io_faults
          -P ${CMAKE_CURRENT_LIST_DIR}/io_faults.cmake)
set_tests_properties(host.io_faults PROPERTIES TIMEOUT 300)

# The screen gallery at 384 x 512 and 360 x 780 against the reference pictures in
# tests/gallery/<size>/. A new screen without a reference is reported and passes; a real
# difference fails, with a difference picture beside it in test-output/host.gallery/<size>/.
# Refresh the references with (for each of the two sizes)
#   build/default/host/lumo-salon --headless --gallery tests/gallery/384x512 --size 384x512
add_executable(host_gallery_compare ${CMAKE_CURRENT_LIST_DIR}/gallery_compare.cpp)
target_link_libraries(host_gallery_compare PRIVATE engine)
add_test(NAME host.gallery
  COMMAND ${CMAKE_COMMAND} -DLUMO_SALON=$<TARGET_FILE:lumo-salon>
          -DCOMPARE=$<TARGET_FILE:host_gallery_compare>
          -DREFERENCES=${PROJECT_SOURCE_DIR}/tests/gallery
          -DOUT=${CMAKE_BINARY_DIR}/test-output/host.gallery
          -P ${CMAKE_CURRENT_LIST_DIR}/gallery_check.cmake)
set_tests_properties(host.gallery PROPERTIES TIMEOUT 180)

# The monkey from every screen of the game's table, 2000 events each (host.monkey_from_screen_N,
# written by screen_tests.cmake from `lumo-salon --list-screens` whenever lumo-salon is
# built, and read by CTest when it runs). The long soaks (200000 events from launch, 20000
# under asan) run by hand; see the README.
set(lumo_screen_tests ${CMAKE_CURRENT_BINARY_DIR}/host_screen_tests.cmake)
add_custom_command(OUTPUT ${lumo_screen_tests}
  COMMAND ${CMAKE_COMMAND} -DLUMO_SALON=$<TARGET_FILE:lumo-salon> -DOUT=${lumo_screen_tests}
          -DWORKDIR=${CMAKE_CURRENT_BINARY_DIR} -P ${CMAKE_CURRENT_LIST_DIR}/screen_tests.cmake
  DEPENDS lumo-salon ${CMAKE_CURRENT_LIST_DIR}/screen_tests.cmake
  COMMENT "CTest's per-screen tests from lumo-salon --list-screens")
add_custom_target(host_screen_tests ALL DEPENDS ${lumo_screen_tests})
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/host_screen_tests_include.cmake
  "if(EXISTS [=[${lumo_screen_tests}]=])\n"
  "  include([=[${lumo_screen_tests}]=])\n"
  "else()\n"
  "  add_test(host.monkey_from_screen_NOT_BUILT host_screen_tests_NOT_BUILT)\n"
  "endif()\n")
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES
  ${CMAKE_CURRENT_BINARY_DIR}/host_screen_tests_include.cmake)

# The layout check over the gallery at a small window of each phone and tablet shape (see
# tests/layout/layout_check.cmake), and its fixtures, one per rule.
if(TARGET lumo-layout-check)
  add_test(NAME gallery.layout_check
    COMMAND ${CMAKE_COMMAND} -DLUMO_SALON=$<TARGET_FILE:lumo-salon>
            -DCHECK=$<TARGET_FILE:lumo-layout-check>
            -DRULES=${PROJECT_SOURCE_DIR}/tests/layout/rules.txt
            "-DSIZES=384x512;360x640;360x780;360x800"
            -DOUT=${CMAKE_BINARY_DIR}/test-output/gallery.layout_check
            -P ${PROJECT_SOURCE_DIR}/tests/layout/layout_check.cmake)
  set_tests_properties(gallery.layout_check PROPERTIES TIMEOUT 180)
  add_test(NAME gallery.layout_check_fixtures
    COMMAND ${CMAKE_COMMAND} -DCHECK=$<TARGET_FILE:lumo-layout-check>
            -DFIXTURES=${PROJECT_SOURCE_DIR}/tests/layout/fixtures
            -DOUT=${CMAKE_BINARY_DIR}/test-output/gallery.layout_check_fixtures
            -P ${PROJECT_SOURCE_DIR}/tests/layout/layout_check_fixtures.cmake)
endif()

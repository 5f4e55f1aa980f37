# lumo-salon's exit codes as a program: 0 for a passing script, 1 at a failed line, 2 for a
# malformed script, an unreadable one or a bad command line.
#   cmake -DLUMO_SALON=path -DWORK=dir -P exit_codes.cmake
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/pass.play "wait 0.1\nexpect scene 1\n")
file(WRITE ${WORK}/fail.play "wait 0.1\nexpect scene 9\n")
file(WRITE ${WORK}/malformed.play "wait 0.1\nwait\n")

function(expect_code code)
  execute_process(COMMAND ${LUMO_SALON} ${ARGN} RESULT_VARIABLE rc ERROR_VARIABLE err
    OUTPUT_QUIET)
  if(NOT rc EQUAL code)
    message(FATAL_ERROR "lumo-salon ${ARGN}: exit code ${rc}, expected ${code}\n${err}")
  endif()
  set(last_err "${err}" PARENT_SCOPE)
endfunction()

expect_code(0 --script ${WORK}/pass.play)
expect_code(1 --script ${WORK}/fail.play)
if(NOT last_err MATCHES "fail.play:2: expect scene 9: found 1")
  message(FATAL_ERROR "a failed line must name file, line and what was found:\n${last_err}")
endif()
expect_code(2 --script ${WORK}/malformed.play)
if(NOT last_err MATCHES "malformed.play:2: malformed: usage: wait SECONDS")
  message(FATAL_ERROR "a malformed line must name file and line:\n${last_err}")
endif()
expect_code(2 --script ${WORK}/missing.play)
expect_code(2 --headless)
expect_code(2 --size huge)
expect_code(0 --version)
expect_code(0 --help)

# Paths that are not what they must be are refused before anything runs.
file(MAKE_DIRECTORY ${WORK}/empty-assets ${WORK}/not-a-package)
file(WRITE ${WORK}/not-a-package/a.png "x")
file(WRITE ${WORK}/players-file "the player's own file")
expect_code(2 --script ${WORK})
if(NOT last_err MATCHES "is a folder, not a play script")
  message(FATAL_ERROR "--script DIR must be refused as a folder:\n${last_err}")
endif()
expect_code(2 --script ${WORK}/pass.play --assets ${WORK}/missing-assets)
expect_code(2 --script ${WORK}/pass.play --assets ${WORK}/empty-assets)
expect_code(2 --script ${WORK}/pass.play --assets ${WORK}/not-a-package)
expect_code(2 --script ${WORK}/pass.play --data-dir ${WORK}/players-file)
file(READ ${WORK}/players-file kept)
if(NOT kept STREQUAL "the player's own file" OR EXISTS ${WORK}/players-file.damaged)
  message(FATAL_ERROR "--data-dir FILE touched the file")
endif()
# A screenshot onto a full device is a failed line, and the device stays a device.
if(EXISTS /dev/full)
  file(WRITE ${WORK}/full.play "shot /dev/full\n")
  expect_code(1 --script ${WORK}/full.play)
endif()

# --screen N: straight to the map with its arrival calls (the banner), and the logo's own
# change to home never comes.
file(WRITE ${WORK}/screen.play "expect scene 3\nexpect called showAdmobJNI 1\nwait 3\nexpect scene 3\n")
expect_code(0 --screen 3 --script ${WORK}/screen.play)
expect_code(2 --screen 12 --script ${WORK}/screen.play)
# The demo is one walk from the logo with its pictures numbered along it: with --screen it is
# refused before a picture is written.
file(REMOVE_RECURSE ${WORK}/demo-from-map)
expect_code(2 --screen 3 --demo ${WORK}/demo-from-map)
if(NOT last_err MATCHES "cannot start at --screen 3")
  message(FATAL_ERROR "--screen with --demo must say why it is refused:\n${last_err}")
endif()
file(GLOB_RECURSE written ${WORK}/demo-from-map/*)
if(written)
  message(FATAL_ERROR "a refused demo wrote ${written}")
endif()

# A damaged package fails a headless run with the name of the file that cannot be read; the
# picture is decoded once however often it is used.
get_filename_component(bin_dir ${LUMO_SALON} DIRECTORY)
if(EXISTS ${bin_dir}/../package/.lumo-package)
  file(REMOVE_RECURSE ${WORK}/damaged-package)
  file(COPY ${bin_dir}/../package/ DESTINATION ${WORK}/damaged-package)
  file(GLOB_RECURSE logos ${WORK}/damaged-package/*logo.png)
  foreach(l IN LISTS logos)
    file(WRITE ${l} "this is not a picture")
  endforeach()
  expect_code(1 --assets ${WORK}/damaged-package --script ${WORK}/pass.play)
  if(NOT last_err MATCHES "logo.png: missing \\(cannot decode the picture\\)")
    message(FATAL_ERROR "a damaged picture must fail the run by name:\n${last_err}")
  endif()
  string(REGEX MATCHALL "cannot decode \"[^\"]*logo.png\"" decoded "${last_err}")
  list(LENGTH decoded times)
  if(NOT times EQUAL 1)
    message(FATAL_ERROR "the damaged picture was decoded ${times} times:\n${last_err}")
  endif()
endif()

# A relative --assets folder finds its pictures (strict headless runs would fail otherwise).
if(EXISTS ${bin_dir}/../package/.lumo-package)
  execute_process(COMMAND ${LUMO_SALON} --assets package --script ${WORK}/pass.play
    WORKING_DIRECTORY ${bin_dir}/.. RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "--assets with a relative folder: exit code ${rc}\n${err}")
  endif()
endif()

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

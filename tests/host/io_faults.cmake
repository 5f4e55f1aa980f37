# lumo-salon against a hostile machine: a bad $TMPDIR, a file-size limit, a FIFO nobody
# reads, a data folder that cannot be made, paths with control bytes. Each case is one row:
# what the run is given and the exit code (and message) it must end with, never a crash or
# a wait for ever.
#   cmake -DLUMO_SALON=path -DWORK=dir -P io_faults.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/tmp-ok ${WORK}/limit ${WORK}/cwd/relative-tmp)
file(WRITE ${WORK}/pass.play "wait 0.1\nexpect scene 1\n")
file(WRITE ${WORK}/a-file "not a folder")
file(WRITE ${WORK}/limit/shot.play "wait 0.1\nshot ${WORK}/limit/big.png\n")
find_program(BASH bash REQUIRED)
find_program(MKFIFO mkfifo REQUIRED)
string(ASCII 27 esc)

set(failures "")
# run(NAME CODE PATTERN ENV COMMAND...): one row. ENV is a list of VAR=VALUE ("-" for none);
# PATTERN must match standard error ("-" for any).
function(run name code pattern envs)
  set(prefix "")
  if(NOT envs STREQUAL "-")
    set(prefix ${CMAKE_COMMAND} -E env ${envs})
  endif()
  execute_process(COMMAND ${prefix} ${ARGN} RESULT_VARIABLE rc ERROR_VARIABLE err
    OUTPUT_QUIET TIMEOUT 60 WORKING_DIRECTORY ${WORK}/cwd)
  if(NOT rc STREQUAL "${code}")
    set(failures "${failures}\n${name}: exit ${rc}, expected ${code}\n${err}" PARENT_SCOPE)
  elseif(NOT pattern STREQUAL "-" AND NOT err MATCHES "${pattern}")
    set(failures "${failures}\n${name}: the message does not say \"${pattern}\":\n${err}" PARENT_SCOPE)
  endif()
  set(last_err "${err}" PARENT_SCOPE)
endfunction()

# The temporary folder: anything but an absolute folder falls back to /tmp.
foreach(row
    "missing|TMPDIR=${WORK}/no-such-folder"
    "a file|TMPDIR=${WORK}/a-file"
    "relative|TMPDIR=relative-tmp"
    "empty|TMPDIR="
    "a good folder|TMPDIR=${WORK}/tmp-ok")
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 what)
  list(GET row 1 env)
  run("TMPDIR ${what}" 0 - "${env}" ${LUMO_SALON} --script ${WORK}/pass.play)
endforeach()
file(GLOB left ${WORK}/tmp-ok/*)
if(left)
  set(failures "${failures}\nthe run folder was left in TMPDIR: ${left}")
endif()

# A file-size limit of 8 KiB: the write that meets it fails (exit 1), the process is not
# killed (153) and no temporary file stays behind.
file(WRITE ${WORK}/limited.sh "ulimit -f \"$1\"\nshift\nexec \"$@\"\n")
set(limit ${BASH} ${WORK}/limited.sh 8 ${LUMO_SALON})
run("ulimit: shot" 1 "File too large" - ${limit} --script ${WORK}/limit/shot.play)
run("ulimit: gallery" 1 "File too large" - ${limit} --headless --gallery ${WORK}/limit/gallery --size 384x512)
run("ulimit: demo" 1 "File too large" - ${limit} --headless --demo ${WORK}/limit/demo --size 384x512)
run("ulimit: monkey" 0 - - ${BASH} ${WORK}/limited.sh 0 ${LUMO_SALON} --headless --screen 3 --monkey 300 --seed 3 --size 96x128)
file(GLOB_RECURSE temps ${WORK}/limit/.*.XXXXXX ${WORK}/limit/.*.png.* ${WORK}/limit/*/.*.png.*)
if(temps)
  set(failures "${failures}\ntemporary files left after a short write: ${temps}")
endif()

# A FIFO with no reader is a failed line at once, for pictures and dumps alike.
execute_process(COMMAND ${MKFIFO} ${WORK}/fifo)
foreach(cmd shot dump)
  file(WRITE ${WORK}/fifo-${cmd}.play "wait 0.1\n${cmd} ${WORK}/fifo\n")
  run("${cmd} to a FIFO without a reader" 1 "nothing is reading from it" -
      ${LUMO_SALON} --script ${WORK}/fifo-${cmd}.play)
endforeach()

# A data folder that cannot be made refuses the run (exit 2), naming it with its control
# bytes escaped.
# (Relative names: a message cuts a long path at 80 characters, as it cuts script text.)
run("--data-dir under a file" 2 "--data-dir: '../a-file/progress' cannot be made" -
    ${LUMO_SALON} --script ${WORK}/pass.play --data-dir ../a-file/progress)
run("--data-dir with control bytes" 2 "'../a-file/red\\\\x1b\\[31m\\\\x0a' cannot be made" -
    ${LUMO_SALON} --script ${WORK}/pass.play --data-dir "../a-file/red${esc}[31m\n")
if(last_err MATCHES "${esc}")
  set(failures "${failures}\nan escape byte reached the terminal:\n${last_err}")
endif()
# A picture that cannot be written names its path escaped too.
file(MAKE_DIRECTORY "${WORK}/cwd/d${esc}[2J")
file(WRITE ${WORK}/ctl.play "wait 0.1\nshot d${esc}[2J\n")
run("shot with control bytes" 1 "it is a folder" - ${LUMO_SALON} --script ${WORK}/ctl.play)
if(last_err MATCHES "${esc}")
  set(failures "${failures}\nan escape byte reached the terminal:\n${last_err}")
endif()

# A bitmap font whose glyphs all went to a page it does not have fails a strict run by name.
get_filename_component(bin_dir ${LUMO_SALON} DIRECTORY)
if(EXISTS ${bin_dir}/../package/fonts/num.fnt)
  file(COPY ${bin_dir}/../package/ DESTINATION ${WORK}/font-package)
  file(READ ${WORK}/font-package/fonts/num.fnt fnt)
  string(REPLACE "page=0" "page=99" fnt "${fnt}")
  file(WRITE ${WORK}/font-package/fonts/num.fnt "${fnt}")
  run("a font with every glyph on page 99" 1 "cannot read fonts/num.fnt" -
      ${LUMO_SALON} --headless --assets ${WORK}/font-package --gallery ${WORK}/font-gallery --size 96x128)
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()

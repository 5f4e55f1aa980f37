# --renderer gl where EGL finds no driver: a clear line, and the CPU compositor draws the
# gallery as ever (exit 0, every picture written).
file(REMOVE_RECURSE ${OUT})
set(ENV{__EGL_VENDOR_LIBRARY_FILENAMES} /nonexistent/egl-vendor.json)
execute_process(
  COMMAND ${LUMO_SALON} --headless --renderer gl --gallery ${OUT} --size 96x128 --seed 1
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "exit ${rc} without a GL driver:\n${out}\n${err}")
endif()
if(NOT err MATCHES "--renderer gl: [^\n]*; drawing with the CPU compositor")
  message(FATAL_ERROR "no line saying the CPU compositor draws:\n${err}")
endif()
file(GLOB pictures ${OUT}/*.png)
list(LENGTH pictures n)
if(n LESS 30)
  message(FATAL_ERROR "only ${n} pictures written:\n${out}\n${err}")
endif()
message("${err}${n} pictures drawn by the CPU compositor")

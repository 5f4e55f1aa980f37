# Whether this build runs under the address sanitizer (the asan preset), and what programs
# that are not ours (the JVM, a real window's system libraries) need to run under it.
string(FIND "${CMAKE_CXX_FLAGS}" "-fsanitize=address" _lumo_asan_at)
if(_lumo_asan_at EQUAL -1)
  set(LUMO_SANITIZED OFF)
  return()
endif()
set(LUMO_SANITIZED ON)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
  OUTPUT_VARIABLE _lumo_asan OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libubsan.so
  OUTPUT_VARIABLE _lumo_ubsan OUTPUT_STRIP_TRAILING_WHITESPACE)
# A java launcher is not built with the sanitizer, so its runtime is preloaded; the JVM
# uses SIGSEGV itself and never frees its heap at exit.
set(LUMO_JVM_SANITIZER_ENV
  "LD_PRELOAD=${_lumo_asan}:${_lumo_ubsan}"
  "ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1")
# SDL's video and D-Bus libraries keep allocations until exit that are not ours; memory
# errors are still caught, and the headless monkey checks the game's own leaks.
set(LUMO_DISPLAY_SANITIZER_ENV "ASAN_OPTIONS=detect_leaks=0")

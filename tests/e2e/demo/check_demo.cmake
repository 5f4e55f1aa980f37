# Runs `lumo-salon --demo OUT` headless and checks that every screenshot of the demo exists,
# is a PNG and differs from every other one.
#   cmake -DLUMO_SALON=path -DOUT=dir -P check_demo.cmake
set(shots 01-logo.png 02-loading.png 03-home.png 04-home-after-back.png 05-map.png
  06-map-settings.png 07-select-game.png 08-mole.png 09-mole-over.png 10-fruit.png
  11-fruit-over.png 12-bottle.png 13-bottle-over.png 14-trophies.png 15-album.png
  16-spa-start.png 17-spa-foam-and-rinse.png 18-spa-hair-done.png 19-spa-face-wash.png 20-spa-spots.png 21-spa-face-mask.png
  22-spa-step-end.png 23-prince-spa-start.png 24-prince-spa-shaving.png 25-prince-spa-trimmed.png
  26-prince-spa-cream.png 27-prince-spa-shaved.png 28-prince-spa-rinsed.png
  32-prince-makeup-start.png 33-prince-makeup-done.png)

file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${LUMO_SALON} --demo ${OUT}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "demo exit code ${rc}\n${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the demo failed (exit code ${rc})")
endif()

set(seen)
foreach(shot IN LISTS shots)
  set(f ${OUT}/${shot})
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "the demo wrote no ${shot}")
  endif()
  file(READ ${f} sig LIMIT 8 HEX)
  if(NOT sig STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${shot} is not a PNG")
  endif()
  file(SHA256 ${f} hash)
  list(FIND seen ${hash} same)
  if(NOT same EQUAL -1)
    list(GET shots ${same} other)
    message(FATAL_ERROR "${shot} is the same picture as ${other}")
  endif()
  list(APPEND seen ${hash})
endforeach()
message(STATUS "the demo wrote ${OUT}: every picture differs")

# The gallery at a small window of each shape, every picture's scene dump beside it, then
# the layout check over them all. The rules are checked in design units, so 384x512 stands
# for 576x768, 768x1024 and 1536x2048 (3:4), 360x640 for 720x1280 (9:16), 360x780 for
# 1080x2340 (9:19.5) and 360x800 for 1440x3200 (9:20).
file(REMOVE_RECURSE ${OUT})
set(dirs "")
foreach(size ${SIZES})
  file(MAKE_DIRECTORY ${OUT}/${size})
  execute_process(COMMAND ${LUMO_SALON} --headless --gallery ${OUT}/${size} --size ${size}
                          --seed 1 --gallery-dumps
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the gallery was not written at ${size} (exit ${rc})")
  endif()
  list(APPEND dirs ${OUT}/${size})
endforeach()
execute_process(COMMAND ${CHECK} ${RULES} ${dirs} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the layout check found faults (above)")
endif()

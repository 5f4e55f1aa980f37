# Writes the gallery at a small window of each of the two shapes CI keeps references for,
# 384x512 (3:4, the tablets) and 360x780 (9:19.5, a tall phone), into OUT/<size> and
# compares each with REFERENCES/<size>.
file(REMOVE_RECURSE ${OUT})
foreach(size 384x512 360x780)
  file(MAKE_DIRECTORY ${OUT}/${size})
  execute_process(COMMAND ${LUMO_SALON} --headless --gallery ${OUT}/${size} --size ${size}
                          --seed 1
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the gallery was not written at ${size} (exit ${rc})")
  endif()
  execute_process(COMMAND ${COMPARE} ${REFERENCES}/${size} ${OUT}/${size} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the gallery at ${size} differs from its references (above)")
  endif()
endforeach()

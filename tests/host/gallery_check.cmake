# Writes the gallery at 384 x 512 into OUT and compares it with the references.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${LUMO_SALON} --headless --gallery ${OUT} --size 384x512 --seed 1
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the gallery was not written (exit ${rc})")
endif()
execute_process(COMMAND ${COMPARE} ${REFERENCES} ${OUT} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the gallery differs from its references (above)")
endif()

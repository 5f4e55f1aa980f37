# Runs the gallery and a play script with --renderer cpu and --renderer gl and compares
# what they give. Difference pictures are left in OUT/*-diff/.
file(REMOVE_RECURSE ${OUT})
foreach(r IN ITEMS cpu gl)
  file(MAKE_DIRECTORY ${OUT}/gallery-${r} ${OUT}/script-${r}/shots)
  execute_process(
    COMMAND ${LUMO_SALON} --headless --renderer ${r} --gallery ${OUT}/gallery-${r}
            --size 192x256 --seed 1
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the ${r} gallery failed (${rc}):\n${out}\n${err}")
  endif()
  if(r STREQUAL "gl" AND NOT err MATCHES "drawing with OpenGL ES 2")
    message(FATAL_ERROR "the gl gallery did not draw with OpenGL ES 2:\n${err}")
  endif()
  execute_process(
    COMMAND ${LUMO_SALON} --headless --renderer ${r} --size 540x960 --screen 5 --seed 8
            --data-dir ${OUT}/script-${r}/data --script ${SCRIPT}
    WORKING_DIRECTORY ${OUT}/script-${r}/shots
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the play script failed with --renderer ${r} (${rc}):\n${out}\n${err}")
  endif()
endforeach()

set(failed "")
execute_process(
  COMMAND ${COMPARE} ${OUT}/gallery-cpu ${OUT}/gallery-gl ${OUT}/gallery-diff ${TOLERANCE}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out)
message("${out}")
if(NOT rc EQUAL 0)
  string(APPEND failed "the gallery differs; ")
endif()
execute_process(
  COMMAND ${COMPARE} ${OUT}/script-cpu/shots ${OUT}/script-gl/shots ${OUT}/script-diff
          ${TOLERANCE}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out)
message("${out}")
if(NOT rc EQUAL 0)
  string(APPEND failed "the script's screenshots differ; ")
endif()
execute_process(
  COMMAND ${COMPARE} --stores ${OUT}/script-cpu/data/settings.db ${OUT}/script-gl/data/settings.db
  RESULT_VARIABLE rc OUTPUT_VARIABLE out)
message("${out}")
if(NOT rc EQUAL 0)
  string(APPEND failed "the stored progress differs; ")
endif()
if(failed)
  message(FATAL_ERROR "${failed}difference pictures in ${OUT}")
endif()

# Each fixture breaks one rule of the layout check: the check must fail on it, naming the
# rule and the node; the clean fixture (every rule kept, with a meant overlap, a hit area,
# a skipped shadow, a hidden node, a page off the tray and a node outside a clip) passes.
set(cases
  "off-window|button#1: off-window"
  "overlap|button#1: overlap: overlaps button#2"
  "overlap-on-page|tool/tool1/comb#1: overlap: overlaps tool/tool1/comb#2"
  "text-clipped|title: text-clipped"
  "too-small|tool/tool1/comb#2: too-small: 150 x 70 design units")
foreach(case ${cases})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 rule)
  list(GET parts 1 expected)
  execute_process(COMMAND ${CHECK} ${FIXTURES}/rules.txt ${FIXTURES}/${rule}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out)
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "${rule}: the check exited ${rc}, not 1:\n${out}")
  endif()
  string(FIND "${out}" "screen (384x512): ${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${rule}: no \"${expected}\" in:\n${out}")
  endif()
endforeach()
execute_process(COMMAND ${CHECK} ${FIXTURES}/rules.txt ${FIXTURES}/clean
  RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "clean: the check exited ${rc}:\n${out}")
endif()
# A damaged dump or rules file is refused, not passed.
file(WRITE ${OUT}/bad/screen.dump "not a dump\n")
execute_process(COMMAND ${CHECK} ${FIXTURES}/rules.txt ${OUT}/bad
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "not a scene dump")
  message(FATAL_ERROR "a damaged dump: exit ${rc}, ${err}")
endif()

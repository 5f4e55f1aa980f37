# The prince's make-up and dress-up played from the map through the make-up's step gate, on
# the game with his make-up (map step 5) not bought yet; one script per window size.
include(${CMAKE_CURRENT_LIST_DIR}/../gate/gate.cmake)
lumo_unbought_step_script(lumo-prince-makeup-fixture 5 princemakeup
  ${CMAKE_CURRENT_LIST_DIR}/prince_makeup-<size>.play)

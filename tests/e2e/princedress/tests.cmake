# The prince's dress-up played from the map through its step gate, on the game with his
# dress-up (map step 6) not bought yet.
include(${CMAKE_CURRENT_LIST_DIR}/../gate/gate.cmake)
lumo_unbought_step_script(lumo-prince-dress-fixture 6 princedress ${CMAKE_CURRENT_LIST_DIR}/prince_dress.play)

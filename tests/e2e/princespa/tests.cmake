# The prince's spa played from the map through its step gate, on the game with the prince's
# spa (map step 4) not bought yet.
include(${CMAKE_CURRENT_LIST_DIR}/../gate/gate.cmake)
lumo_unbought_step_script(lumo-prince-spa-fixture 4 princespa ${CMAKE_CURRENT_LIST_DIR}/prince_spa.play)

# The coin games from the map: every script runs at 768 x 1024 and at 540 x 960 with the seed
# its moves were chosen for, writing its screenshots into test-output/e2e.minigames/<size>.
if(NOT TARGET lumo-salon)
  return()
endif()
set(minigame_seeds mole 1 fruit 8 bottle 7)
foreach(size 768x1024 540x960)
  set(out ${CMAKE_BINARY_DIR}/test-output/e2e.minigames/${size})
  file(MAKE_DIRECTORY ${out})
  set(pairs ${minigame_seeds})
  while(pairs)
    list(POP_FRONT pairs game seed)
    add_test(NAME e2e.minigames.${game}_${size}
      COMMAND $<TARGET_FILE:lumo-salon> --headless --size ${size} --seed ${seed}
              --script ${CMAKE_CURRENT_LIST_DIR}/${game}.play
      WORKING_DIRECTORY ${out})
    set_tests_properties(e2e.minigames.${game}_${size} PROPERTIES TIMEOUT 120)
  endwhile()
endforeach()

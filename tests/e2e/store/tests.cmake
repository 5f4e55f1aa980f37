# The store's play scripts: lumo-store-fixture is the headless game with a fixture screen of
# locked items (the real item lists come with the make-up and dress-up screens). Every
# *.play here is a test e2e.store.<name>; buy_with_coins runs with
# the restart and the screenshot scripts on one data folder.
if(NOT TARGET lumo_host_desktop)
  return()
endif()
add_executable(lumo-store-fixture
  ${CMAKE_CURRENT_LIST_DIR}/StoreFixtureMain.cpp ${CMAKE_CURRENT_LIST_DIR}/StoreFixtureView.cpp)
target_link_libraries(lumo-store-fixture PRIVATE lumo_host_desktop)
target_compile_definitions(lumo-store-fixture PRIVATE LUMO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
if(TARGET lumo_package)
  add_dependencies(lumo-store-fixture lumo_package)
endif()

set(store_e2e_out ${CMAKE_BINARY_DIR}/test-output/e2e.store)
foreach(script video_unlock video_screen_change store_gate)
  add_test(NAME e2e.store.${script}
    COMMAND lumo-store-fixture --headless --assets ${CMAKE_BINARY_DIR}/package
            --script ${CMAKE_CURRENT_LIST_DIR}/${script}.play)
  set_tests_properties(e2e.store.${script} PROPERTIES TIMEOUT 120)
endforeach()
# Coins earned and spent, then a restart on the same data folder finds the items open; then
# the screenshots of badges and dialogs at both sizes, with the coins left.
set(store_dir ${CMAKE_CURRENT_LIST_DIR})
add_test(NAME e2e.store.buy_with_coins
  COMMAND ${CMAKE_COMMAND} -DFIXTURE=$<TARGET_FILE:lumo-store-fixture>
          -DASSETS=${CMAKE_BINARY_DIR}/package -DDATA=${store_e2e_out}/data -DOUT=${store_e2e_out}
          "-DRUNS=${store_dir}/buy_with_coins.play;${store_dir}/buy_with_coins_restart.play;${store_dir}/store_shots.play@768x1024;${store_dir}/store_shots.play@540x960"
          -P ${store_dir}/run_in_order.cmake)
set_tests_properties(e2e.store.buy_with_coins PROPERTIES TIMEOUT 240)

# The tests open the database file next to the store to check its mode and hold its lock.
find_package(SQLite3 QUIET)
if(SQLite3_FOUND)
  target_link_libraries(${exe} PRIVATE SQLite::SQLite3)
else()
  pkg_check_modules(SQLITE3_T REQUIRED IMPORTED_TARGET sqlite3)
  target_link_libraries(${exe} PRIVATE PkgConfig::SQLITE3_T)
endif()

# The damage run (by hand, not a CTest): store_damage [scratch folder].
if(NOT TARGET store_damage)
  add_executable(store_damage ${CMAKE_CURRENT_LIST_DIR}/StoreDamage.cpp)
  target_link_libraries(store_damage PRIVATE engine_sqlite engine_core)
  if(SQLite3_FOUND)
    target_link_libraries(store_damage PRIVATE SQLite::SQLite3)
  else()
    target_link_libraries(store_damage PRIVATE PkgConfig::SQLITE3_T)
  endif()
endif()

# The tests open the database file next to the store to check its mode and hold its lock.
find_package(SQLite3 QUIET)
if(SQLite3_FOUND)
  target_link_libraries(${exe} PRIVATE SQLite::SQLite3)
else()
  pkg_check_modules(SQLITE3_T REQUIRED IMPORTED_TARGET sqlite3)
  target_link_libraries(${exe} PRIVATE PkgConfig::SQLITE3_T)
endif()

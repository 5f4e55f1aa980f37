# Included twice by tests/CMakeLists.txt: inside the folder's test function (where ${exe} is
# assets_tests) and once more at the top level, where the package checks are added.
if(DEFINED exe)
  target_link_libraries(${exe} PRIVATE lumo_assetgen_core lumo_assetverify_core)
  target_compile_definitions(${exe} PRIVATE
    LUMO_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets"
    LUMO_PACKAGE_DIR="${CMAKE_BINARY_DIR}/package")
  if(TARGET lumo_package)
    add_dependencies(${exe} lumo_package)
  endif()
elseif(TARGET assetverify AND TARGET assetgen)
  # The package the build wrote matches every screen's asset table.
  add_test(NAME assets.verify COMMAND assetverify ${CMAKE_BINARY_DIR}/package)
  # Two runs of the generator on a sample of every kind of asset give the same bytes.
  add_test(NAME assets.deterministic
    COMMAND ${CMAKE_COMMAND}
      -DASSETGEN=$<TARGET_FILE:assetgen>
      -DASSETS=${PROJECT_SOURCE_DIR}/assets
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/assets-deterministic
      -P ${CMAKE_CURRENT_SOURCE_DIR}/assets/Deterministic.cmake)
endif()

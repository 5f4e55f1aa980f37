# Writes the verifier's list of asset tables from the tree: every *Assets.h of the game's
# folders (and of the verifier's own) that declares a `ScreenNeeds k<Name>`. A new screen's
# table file is found by the glob at the next build; an edited table file re-runs the
# configure step, so a table added to an existing file is found as well.
#   lumo_asset_registry(<output .cpp>)
function(lumo_asset_registry out)
  set(folders app state framework paint economy screens minigames scenes tools/assetverify)
  set(globs)
  foreach(f IN LISTS folders)
    list(APPEND globs ${PROJECT_SOURCE_DIR}/${f}/*Assets.h)
  endforeach()
  file(GLOB_RECURSE files RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS ${globs})
  list(SORT files)
  set(includes "")
  set(entries "")
  foreach(rel IN LISTS files)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${rel})
    file(STRINGS ${PROJECT_SOURCE_DIR}/${rel} decls REGEX "ScreenNeeds[ \t]+k[A-Za-z0-9_]+")
    if(NOT decls)
      continue()
    endif()
    string(APPEND includes "#include \"${rel}\"\n")
    foreach(d IN LISTS decls)
      string(REGEX MATCH "ScreenNeeds[ \t]+(k[A-Za-z0-9_]+)" _ "${d}")
      string(APPEND entries "    &lumo::assets::${CMAKE_MATCH_1},  // ${rel}\n")
    endforeach()
  endforeach()
  get_filename_component(dir ${out} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(CONFIGURE OUTPUT ${out} @ONLY CONTENT [=[
// Written by the build (tools/assetverify/Registry.cmake) from every *Assets.h of the tree.
#include "tools/assetverify/Registry.h"

@includes@
namespace assetverify {

namespace {
constexpr const lumo::assets::ScreenNeeds* kScreens[] = {
@entries@};
}  // namespace

std::span<const lumo::assets::ScreenNeeds* const> allScreens() {
    return kScreens;
}

}  // namespace assetverify
]=])
endfunction()

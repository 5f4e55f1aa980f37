#pragma once
// Draws layout files of a package as the game would place them in the design frame (sprites,
// text, embedded layouts; the first key frame of each track), stacked in the order given, so
// whole screens can be looked at without the game (assetgen --preview-layout).
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

// `layers` are package names of layouts, or of skeletons ("…/x.json", drawn at their first
// frame with the armature's centre in the middle of the frame). Design frame `width` x `height`.
void writeScreenPreview(const std::filesystem::path& package,
                        const std::vector<std::string>& layers, const std::filesystem::path& out,
                        int width = 768, int height = 1024);

}  // namespace assetgen

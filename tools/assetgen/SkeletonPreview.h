#pragma once
// Draws a generated skeleton at one frame of its first animation onto a picture, so the pack's
// animations can be looked at without the game (assetgen --preview-skeleton).
#include <filesystem>

namespace assetgen {

// `skeleton` is "<dir>/<name>.json" with "texture.json" and "texture.png" beside it. The
// armature's origin is put at the middle of a `width` x `height` picture.
void writeSkeletonPreview(const std::filesystem::path& skeleton, double frame,
                          const std::filesystem::path& out, int width = 768, int height = 1024,
                          bool transparent = false);

}  // namespace assetgen

#pragma once
// The writers of each kind of asset. Each takes one expanded recipe item (Recipes.h) and
// writes its files into the package; all throw std::runtime_error on a bad item.
#include <cairo.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "tools/assetgen/Package.h"

namespace assetgen {

// Renders {"size": [w, h], "ops": [...]} into a new RGBA surface (caller destroys it).
cairo_surface_t* renderPicture(const nlohmann::json& item);

void writePicture(const nlohmann::json& item, Package& package);
void writeParticle(const nlohmann::json& item, Package& package);
void writeFont(const nlohmann::json& item, Package& package);
void writeSkeleton(const nlohmann::json& item, Package& package);
// Synthesises the sound and encodes it as MP3 (libsndfile); `tempDir` holds the file
// until it goes into the package.
void writeSound(const nlohmann::json& item, Package& package, const std::filesystem::path& tempDir);

}  // namespace assetgen

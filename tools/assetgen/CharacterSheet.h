#pragma once
// The character sheet (assets/characters.json): the princess's and the prince's hair, eyes,
// skin and outline in one place. Every colour in it becomes a recipe colour "@path", the
// keys joined by dots ("@girl.hair.lit"), so every screen's pictures of a character take
// the same colours from one source.
#include <filesystem>

namespace assetgen {

// Reads the sheet and defines its colours; a missing file defines none. Throws
// std::runtime_error naming the file and the key when the file is not a sheet.
void loadCharacterSheet(const std::filesystem::path& file);

}  // namespace assetgen

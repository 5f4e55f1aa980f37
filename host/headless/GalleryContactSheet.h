#pragma once
// The gallery's contact sheet: every picture the gallery wrote, small, in rows, each with its
// name under it, as DIR/contact-sheet.png, so the whole game can be seen at a glance.

#include <filesystem>
#include <string>
#include <vector>

namespace lumo::host {

// Reads DIR/<item>.png for each item and writes DIR/contact-sheet.png. Pictures that cannot be
// read are left out and named in `error`; false when the sheet itself could not be written
// or no picture could be read.
bool writeContactSheet(const std::filesystem::path& dir, const std::vector<std::string>& items,
                       std::string& error);

}  // namespace lumo::host

// The verifier's list of asset tables is written by the build from the tree: every table the
// sources declare must be on it, whatever folder or file it lives in.
#include "tools/assetverify/Registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Scans the headers in the listed source folders for table declarations and compares their number
// with the tables that allScreens() returns. Only counts are compared, so a mismatch prints every
// declaration found, each with its header path, to show which one is absent from the list.
TEST(AssetRegistry, HoldsEveryTableTheSourcesDeclare) {
    const fs::path root = LUMO_SOURCE_DIR;
    const std::regex decl(R"(ScreenNeeds\s+(k\w+)\s*\{)");
    std::vector<std::string> declared;
    for (const char* folder :
         {"app", "state", "framework", "paint", "economy", "screens", "minigames", "scenes",
          "tools"}) {
        if (!fs::is_directory(root / folder))
            continue;
        for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
            if (!e.is_regular_file() || e.path().extension() != ".h")
                continue;
            std::ifstream in(e.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string s = text.str();
            // The whole file is matched as one text, so a line break between type, name and brace
            // does not hide a declaration.
            for (std::sregex_iterator it(s.begin(), s.end(), decl), end; it != end; ++it)
                declared.push_back(fs::relative(e.path(), root).string() + ": " + (*it)[1].str());
        }
    }
    // Without this, a scan that found nothing would agree with an empty registry, 0 to 0.
    ASSERT_FALSE(declared.empty());
    // Sets drop repeats: a list of A, A, B gives 2 and cannot pass for three tables.
    std::set<const lumo::assets::ScreenNeeds*> distinct;
    std::set<std::string_view> names;
    for (const auto* s : assetverify::allScreens()) {
        distinct.insert(s);
        names.insert(s->screen);
    }
    std::string list;
    for (const auto& d : declared)
        list += "\n  " + d;
    EXPECT_EQ(distinct.size(), declared.size()) << "tables in the sources:" << list;
    EXPECT_EQ(names.size(), declared.size()) << "two tables carry one screen name";
}

}  // namespace

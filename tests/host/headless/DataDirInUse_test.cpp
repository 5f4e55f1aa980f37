// A headless run on a data folder another running game holds stops at once with exit 2 and
// one line, and leaves that game's progress as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/storage/sqlite/SqliteStore.h"
#include "host/common/HostOptions.h"
#include "host/headless/HeadlessHost.h"
#include "host/headless/ScriptRunner.h"

namespace {
namespace fs = std::filesystem;
using namespace lumo::host;

TEST(DataDirInUse, ASecondRunOnTheSameFolderExitsTwoAndWritesNothing) {
    const fs::path dir = fs::temp_directory_path() / ("lumo-in-use-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path script = dir / "earn.play";
    std::ofstream(script) << "wait 0.1\n";

    engine::SqliteStore first;  // the game already running on the folder
    ASSERT_TRUE(first.open((dir / "data").string()));
    first.setInteger("coin", 15);

    ParsedOptions p = parseOptions({"--headless", "--data-dir", (dir / "data").string(), "--script",
                                    script.string()});
    ASSERT_EQ(p.error, "");
    std::ostringstream out, err;
    const int rc = runHeadless(p.options, out, err);
    EXPECT_EQ(rc, kExitMalformed);
    const std::string said = err.str();
    EXPECT_NE(said.find("in use by another running game"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

    first.setInteger("coin", 25);
    first.close();
    engine::SqliteStore later;
    ASSERT_TRUE(later.open((dir / "data").string()));
    EXPECT_EQ(later.getInteger("coin"), 25);
    later.close();
    fs::remove_all(dir);
}

}  // namespace

// Asset lookup through the root and the appended search folders.

#include "engine/core/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace {
namespace fs = std::filesystem;
using engine::FileUtils;

// Gives each test a small folder tree of its own on disk. The file lookup and the log sink are
// shared by the whole process, so both are set up before a test and put back after it.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("lumo_files_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left this folder behind, and its old files would
        // change what the lookups find.
        fs::remove_all(root_);
        fs::create_directories(root_ / "common");
        fs::create_directories(root_ / "sound");
        write(root_ / "top.txt", "top");
        write(root_ / "common" / "a.txt", "common a");
        write(root_ / "sound" / "a.txt", "sound a");
        write(root_ / "sound" / "click.mp3", "mp3");
        // The reset comes first so that search folders added by earlier tests are gone. The order
        // of the two folders added below decides which a.txt wins.
        files().reset();
        files().setAssetRoot(root_.string());
        files().addSearchPath("common");
        files().addSearchPath("sound");
        oldSink_ = engine::setLogSink(
            [this](engine::LogLevel, std::string_view tag, std::string_view msg) {
                lines_.push_back(std::string(tag) + ": " + std::string(msg));
            });
    }
    void TearDown() override {
        // The sink captures this fixture, so the old one must be back before the fixture goes
        // away.
        engine::setLogSink(oldSink_);
        files().reset();
        fs::remove_all(root_);
    }
    // The folder must already exist, as ofstream creates none. The temporary stream closes at the
    // end of the statement, so the content is on disk when this returns.
    static void write(const fs::path& p, const std::string& s) { std::ofstream(p) << s; }
    static FileUtils& files() { return FileUtils::getInstance(); }

    fs::path root_;
    engine::LogSink oldSink_;
    std::vector<std::string> lines_;
};

TEST_F(FileUtilsTest, RootFirstThenSearchFoldersInOrder) {
    EXPECT_EQ(files().fullPath("top.txt"), (root_ / "top.txt").string());
    // A missing file would turn into "" here, which cannot be mistaken for the expected content.
    EXPECT_EQ(files().readAll("a.txt").value_or(""), "common a");  // "common" comes first
    EXPECT_EQ(files().readAll("click.mp3").value_or(""), "mp3");
    EXPECT_TRUE(files().exists("sound/a.txt"));
    EXPECT_TRUE(lines_.empty());
}

TEST_F(FileUtilsTest, MissingNameIsLoggedWithEveryFolderTried) {
    EXPECT_EQ(files().fullPath("nothere.png"), "");
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("nothere.png"), std::string::npos);
    EXPECT_NE(lines_[0].find((root_ / "common" / "nothere.png").string()), std::string::npos);
    EXPECT_NE(lines_[0].find((root_ / "sound" / "nothere.png").string()), std::string::npos);
    EXPECT_FALSE(files().readAll("nothere.png").has_value());
    // The failed read above may have logged as well; clearing here makes the check below measure
    // exists() alone.
    lines_.clear();
    EXPECT_FALSE(files().exists("nothere.png"));  // exists is silent
    EXPECT_TRUE(lines_.empty());
}

TEST_F(FileUtilsTest, FoldersAndEmptyNamesAreNotFiles) {
    // The path is there on disk, but as a folder, so it is not enough for a path to exist: it has
    // to be a file.
    EXPECT_FALSE(files().exists("common"));
    EXPECT_FALSE(files().exists(""));
    EXPECT_FALSE(files().readAll("").has_value());
}

}  // namespace

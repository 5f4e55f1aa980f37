/*
 * Script files written to a temporary directory are loaded to check how include lines are
 * followed. loadPlayScript() merges included commands into one list in running order, while each
 * command and error keeps the file and line it came from. A bad include or an unreadable file ends
 * up in the script's errors.
 */
#include "host/common/PlayScriptFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace lumo::host {
namespace {
namespace fs = std::filesystem;

class PlayScriptFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name joins the process id, as the tests of one process would otherwise share
        // a directory. Leftovers of an earlier run are cleared first.
        dir_ = fs::temp_directory_path() /
               ("lumo-include-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "parts");
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path write(const std::string& name, const std::string& text) {
        const fs::path p = dir_ / name;
        // Binary mode keeps the bytes as given, and the stream closes with the statement, so the
        // file is complete when its path is returned.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    // "source@file-name:line" of every command, to compare order and origin at once.
    static std::vector<std::string> trace(const PlayScript& s) {
        std::vector<std::string> out;
        for (const Command& c : s.commands)
            out.push_back(c.source + "@" + fs::path(c.file).filename().string() + ":" +
                          std::to_string(c.line));
        return out;
    }

    fs::path dir_;
};

TEST_F(PlayScriptFileTest, IncludedLinesRunInPlaceAndKeepTheirOwnFileAndLine) {
    write("parts/inner.play", "wait 0.3\n");
    write("parts/spa.play",
          "# the spa\nwait 0.1\ninclude inner.play   # relative to parts/\nwait 0.2\n");
    const fs::path main = write(
        "main.play", "\xEF\xBB\xBFwait 1\ninclude parts/spa.play\nwait 2\ninclude parts/inner.play\n");
    const PlayScript s = loadPlayScript(main);
    ASSERT_TRUE(s.ok()) << s.errors.front().message;
    EXPECT_EQ(trace(s), (std::vector<std::string>{
                            "wait 1@:1", "wait 0.1@spa.play:2", "wait 0.3@inner.play:1",
                            "wait 0.2@spa.play:4", "wait 2@:3", "wait 0.3@inner.play:1"}));
    EXPECT_EQ(s.name, main.string());
}

TEST_F(PlayScriptFileTest, ABadIncludeIsMalformedAtItsLine) {
    write("self.play", "wait 0.1\ninclude self.play\n");
    // These two include each other. Starting from a.play, the loop closes in b.play, and that is
    // where the error is expected.
    write("a.play", "include b.play\n");
    write("b.play", "include a.play\n");
    write("bad-inner.play", "wait\n");
    struct Case {
        const char* script;
        int line;
        const char* message;
        const char* file;  // the file the error is reported in; empty: the script itself
    } cases[] = {
        {"wait 1\ninclude missing.play\n", 2, "cannot read the included", ""},
        {"include\n", 1, "include takes one file", ""},
        {"include a.play b.play\n", 1, "include takes one file", ""},
        {"include self.play\n", 2, "cannot include itself", "self.play"},
        {"include a.play\n", 1, "cannot include itself", "b.play"},
        {"wait 1\ninclude bad-inner.play\n", 1, "usage: wait", "bad-inner.play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const PlayScript s = loadPlayScript(write("main.play", c.script));
        ASSERT_EQ(s.errors.size(), 1u);
        EXPECT_EQ(s.errors[0].line, c.line);
        EXPECT_NE(s.errors[0].message.find(c.message), std::string::npos) << s.errors[0].message;
        // The filename of an empty path is empty too, so the same comparison serves errors in the
        // main script.
        EXPECT_EQ(fs::path(s.errors[0].file).filename().string(), c.file);
    }
}

TEST_F(PlayScriptFileTest, AFileThatCannotBeReadIsOneErrorOnLineZero) {
    const PlayScript s = loadPlayScript(dir_ / "nothing.play");
    ASSERT_EQ(s.errors.size(), 1u);
    // Line numbers start at 1, so 0 marks an error that belongs to no line.
    EXPECT_EQ(s.errors[0].line, 0);
}

}  // namespace
}  // namespace lumo::host

/*
 * Checks the host's command line in its two steps: parseOptions() turns words into options or an
 * error text, and checkPaths() then judges the paths it let through. In both, an empty error text
 * means success. Tests that need the usual screens go through parse(), which adds a table of
 * eleven; the others call parseOptions() with their own table or none. The last test works on real
 * files, in a temporary folder it makes and removes.
 */
#include "host/common/HostOptions.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "host/common/Paths.h"

namespace lumo::host {
namespace {

// The values of the game's screen table, as lumo-salon passes them.
const std::vector<int> kScreens = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

// The table is what lets the expected messages say "1 to 11"; without one the parser knows no
// upper end.
ParsedOptions parse(std::vector<std::string> args) {
    return parseOptions(args, kScreens);
}

TEST(HostOptions, DefaultsOpenAWindow) {
    const auto p = parse({});
    EXPECT_EQ(p.error, "");
    EXPECT_FALSE(p.options.headless);
    EXPECT_FALSE(p.options.size);
}

TEST(HostOptions, ValuesAreReadInBothSpellings) {
    // Mixes "--name value" with "--name=value" and puts flags in between, so an option that took
    // one word too many or too few would spoil its neighbour.
    const auto p = parse({"--size", "540x960", "--data-dir=/tmp/d", "--seed", "42", "--mute",
                          "--assets", "pkg", "--quit-after", "2.5", "--frame-stats", "--ads",
                          "--renderer=gl"});
    // Stops the test on an error, because the lines below dereference optionals that would then be
    // empty.
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(*p.options.size, engine::Size(540, 960));
    EXPECT_EQ(p.options.dataDir->string(), "/tmp/d");
    EXPECT_EQ(*p.options.seed, 42);
    EXPECT_TRUE(p.options.mute);
    EXPECT_EQ(p.options.assets->string(), "pkg");
    EXPECT_DOUBLE_EQ(*p.options.quitAfter, 2.5);
    EXPECT_TRUE(p.options.frameStats);
    EXPECT_TRUE(p.options.ads);
    EXPECT_FALSE(parse({}).options.ads) << "the window shows no ads unless asked";
    EXPECT_EQ(p.options.renderer, "gl");
    // Unset: the window chooses by its driver, headless runs draw on the CPU.
    EXPECT_FALSE(parse({}).options.renderer.has_value());
}

TEST(HostOptions, ScriptsDemoAndMonkeyRunHeadless) {
    EXPECT_TRUE(parse({"--script", "a.play"}).options.headless);
    EXPECT_TRUE(parse({"--demo", "shots"}).options.headless);
    // Here --headless is accepted because --monkey gives the run something to do; alone it is
    // refused in the table below.
    const auto m = parse({"--headless", "--monkey", "300", "--seed", "3"});
    ASSERT_EQ(m.error, "");
    EXPECT_EQ(*m.options.monkeyEvents, 300);
    // --screen goes with every way of running, and does not make a run headless.
    EXPECT_EQ(parse({"--screen", "3"}).options.screen, 3);
    EXPECT_FALSE(parse({"--screen=3"}).options.headless);
    // 11 is the last value in kScreens and passes; 12 is refused below.
    EXPECT_EQ(parse({"--monkey", "5", "--screen", "11"}).options.screen, 11);
}

TEST(HostOptions, BadCommandLinesAreExplained) {
    // Each row holds a fragment that the message must contain, so the rest of its wording may
    // change. Some values have the right form and fail on range, such as 0x100 with its zero
    // width.
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--size", "big"}, "not WIDTHxHEIGHT"},
        {{"--size", "0x100"}, "not WIDTHxHEIGHT"},
        {{"--size"}, "needs WIDTHxHEIGHT"},
        {{"--seed", "x"}, "not a whole number"},
        {{"--monkey", "-3"}, "not a number of events"},
        {{"--headless"}, "--headless needs"},
        {{"--script", "a", "--demo", "b"}, "cannot be combined"},
        {{"--fly"}, "unknown option '--fly'"},
        {{"--mute=yes"}, "takes no value"},
        {{"--quit-after", "-1"}, "not a number of seconds"},
        {{"--screen", "0"}, "not a screen (1 to 11)"},
        {{"--screen", "12"}, "not a screen (1 to 11)"},
        {{"--screen", "map"}, "not a screen"},
        {{"--screen"}, "needs a screen number"},
        {{"--list-screens=all"}, "takes no value"},
        {{"--renderer", "vulkan"}, "--renderer: 'vulkan' is not cpu or gl"},
        {{"--renderer"}, "needs cpu or gl"},
    };
    for (const auto& c : cases) {
        const auto p = parse(c.args);
        EXPECT_NE(p.error.find(c.says), std::string::npos) << c.args[0] << " -> " << p.error;
    }
}

TEST(HostOptions, ScreenNumbersComeFromTheGamesTable) {
    // A table with a gap names its values; a value it has passes whatever its number.
    const std::vector<int> table = {1, 2, 5, 40};
    // 3 lies between the smallest and largest values but is not in the table, so checking the
    // range alone would let it pass. With gaps, the message lists the values instead of "1 to 11".
    EXPECT_NE(parseOptions({"--screen", "3"}, table).error.find("not a screen (1, 2, 5, 40)"),
              std::string::npos);
    EXPECT_EQ(parseOptions({"--screen", "40"}, table).options.screen, 40);
    // Without a table the game itself reports a value it does not have.
    EXPECT_EQ(parseOptions({"--screen", "12"}).options.screen, 12);
    // Even without a table, 0 is refused by the parser itself.
    EXPECT_NE(parseOptions({"--screen", "0"}).error, "");
    // --list-screens runs nothing else, so it needs no way of running with --headless.
    EXPECT_EQ(parse({"--headless", "--list-screens"}).error, "");
    EXPECT_TRUE(parse({"--list-screens"}).options.listScreens);
}

TEST(HostOptions, SizesAreWidthByHeight) {
    EXPECT_EQ(*parseSize("1536x2048"), engine::Size(1536, 2048));
    EXPECT_FALSE(parseSize("1536"));
    // Well formed but too large: the width limit lies somewhere from 2048, accepted above, to
    // below 20000.
    EXPECT_FALSE(parseSize("20000x10"));
    EXPECT_FALSE(parseSize("x100"));
}

}  // namespace
}  // namespace lumo::host

namespace lumo::host {
namespace {

// Paths that would run nothing, play blank screens or put a database over a file.
TEST(HostOptions, WrongPathsAreRefusedBeforeAnythingRuns) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("lumo-paths-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "empty");
    fs::create_directories(dir / "pictures");
    std::ofstream(dir / "pictures" / "a.png") << "x";
    fs::create_directories(dir / "package");
    // The marker file is what sets this folder apart from "pictures", which has content but is
    // refused.
    std::ofstream(dir / "package" / kPackageMarker) << "package\n";
    std::ofstream(dir / "settings.db") << "the player's file";
    std::ofstream(dir / "ok.play") << "wait 1\n";
    // x.play is never created, yet rows using it are accepted: checkPaths() does not report a
    // missing script. A data folder that does not exist yet, like "new", passes too, while a
    // missing asset folder is an error.
    const struct {
        std::vector<std::string> args;
        const char* error;  // empty: accepted
    } cases[] = {
        {{"--script", (dir / "ok.play").string()}, ""},
        {{"--script", dir.string()}, "is a folder, not a play script"},
        {{"--script", "x.play", "--assets", (dir / "package").string()}, ""},
        {{"--script", "x.play", "--assets", (dir / "missing").string()}, "does not exist"},
        {{"--script", "x.play", "--assets", (dir / "empty").string()}, "is empty"},
        {{"--script", "x.play", "--assets", (dir / "pictures").string()}, "is not an asset package"},
        {{"--script", "x.play", "--assets", (dir / "ok.play").string()}, "is not a folder"},
        {{"--script", "x.play", "--data-dir", (dir / "settings.db").string()}, "is a file, not a folder"},
        {{"--script", "x.play", "--data-dir", (dir / "new").string()}, ""},
        {{"--demo", (dir / "ok.play").string()}, "is a file, not a folder"},
    };
    for (const auto& c : cases) {
        const ParsedOptions p = parseOptions(c.args);
        // The parser must accept even the bad paths, since judging them is left to checkPaths().
        ASSERT_TRUE(p.error.empty()) << p.error;
        const std::string error = checkPaths(p.options);
        // Tests the first character: an empty string marks a row that must be accepted.
        if (*c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.args[1] << ": " << error;
        } else {
            EXPECT_EQ(error, "") << c.args.back();
        }
    }
    // The 17 bytes written above are still there, so refusing the path did not truncate or replace
    // the file.
    EXPECT_EQ(fs::file_size(dir / "settings.db"), 17u);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace lumo::host

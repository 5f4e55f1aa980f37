#pragma once
// The command line of lumo-salon, read with CLI11. Every option is one line of the option
// table in HostOptions.cpp (optionTable): its name, what its value is, and how it is read
// into HostOptions; add a field here and a line to usageText() beside it.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace lumo::host {

struct HostOptions {
    bool help = false;
    bool version = false;
    bool listScreens = false;  // print the game's screen table and exit
    bool headless = false;  // also implied by --script, --demo, --monkey and --gallery
    std::optional<engine::Size> size;
    std::optional<std::filesystem::path> assets;
    std::optional<std::filesystem::path> dataDir;
    bool mute = false;
    std::optional<long long> seed;
    std::optional<std::filesystem::path> script;
    // Headless: run the script this many times, each in a new game in the same process,
    // printing the memory in use after each (a leak check).
    int repeat = 1;
    std::optional<std::filesystem::path> demoDir;
    std::optional<long long> monkeyEvents;
    // Headless: one screenshot of every screen, dialog, panel and mini-game into DIR.
    std::optional<std::filesystem::path> galleryDir;
    // With the gallery: each picture's scene dump beside it, as NAME.dump.
    bool galleryDumps = false;
    // Desktop: write what the player does as a play script.
    std::optional<std::filesystem::path> record;
    // Desktop: leave after this many seconds (tests, measurements).
    std::optional<double> quitAfter;
    // Desktop: print frame statistics when leaving.
    bool frameStats = false;
    // Desktop: show the phone's ad placeholders (banner strip, interstitials, video countdown).
    bool ads = false;
    int threads = 1;  // compositor threads
    // "cpu" (the compositor) or "gl" (OpenGL ES 2); unset: gl in a window whose OpenGL is
    // a hardware one, cpu elsewhere and headless.
    std::optional<std::string> renderer;
    // Developer start: straight to this screen after start-up (window and headless).
    std::optional<int> screen;
};

struct ParsedOptions {
    HostOptions options;
    std::string error;  // empty when the command line was good
};

// `screens`: the values of the game's screen table, which --screen must name; empty, any
// whole number from 1 passes here and the game reports a value it does not have.
ParsedOptions parseOptions(const std::vector<std::string>& args,
                           const std::vector<int>& screens = {});

// The paths of a parsed command line checked against the disk before anything runs: a
// script that is a folder, an asset folder that is missing, empty or not a package, a data
// folder or demo folder that is a file, a data folder that cannot be made (a missing one is
// made here). Empty when they are fine; else the message (the program then exits 2).
std::string checkPaths(const HostOptions& options);

// "WxH" with both between 16 and 16384.
std::optional<engine::Size> parseSize(const std::string& text);

std::string usageText();
std::string versionText();

inline constexpr engine::Size kDesktopSize{576, 768};
inline constexpr engine::Size kHeadlessSize{768, 1024};

}  // namespace lumo::host

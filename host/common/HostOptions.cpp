/*
 * Turns the command line into HostOptions, or into one message saying what is wrong with it. A
 * table describes the options; parseOptions lets CLI11 split the arguments by it, runs the table's
 * setters on the values and then checks how the options combine. checkPaths is a separate step for
 * after a good parse, because it looks at the disk and may create the data folder. The help and
 * version texts are plain strings for the host to print.
 */
#include "host/common/HostOptions.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <functional>
#include <cmath>
#include <limits>
#include <system_error>

#include "host/common/Paths.h"
#include "host/common/PlayScript.h"

#ifndef LUMO_VERSION
// Stands in when the build defines no version.
#define LUMO_VERSION "0.0.0"
#endif

namespace lumo::host {
namespace {

// Reads a decimal whole number that must fill the entire text: "12x", " 5" and the empty text give
// nullopt, and so does a number too large for long long. A minus is accepted, so callers check the
// range themselves.
std::optional<long long> parseWhole(const std::string& s) {
    long long v = 0;
    const char* b = s.data();
    const char* e = b + s.size();
    // std::from_chars takes a minus sign but no plus, so a leading plus is stepped over by hand.
    if (b != e && *b == '+')
        ++b;
    auto [p, ec] = std::from_chars(b, e, v);
    if (b == e || ec != std::errc() || p != e)
        return std::nullopt;
    return v;
}

// Like parseWhole, wants the whole text used, but takes fractions and exponents: "1.5" and "1e3"
// are good. std::from_chars also reads "inf" and "nan", which is why the result must be finite;
// negative times are refused too.
std::optional<double> parseSeconds(const std::string& s) {
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v) || v < 0)
        return std::nullopt;
    return v;
}

// "1 to 11" for values without a gap, else "1, 2, 5".
std::string describeScreens(const std::vector<int>& screens) {
    // The list must not be empty, since front() and back() are read unchecked; the caller tests
    // that first. It is sorted as a copy, leaving the caller's order alone.
    std::vector<int> v = screens;
    std::sort(v.begin(), v.end());
    // Works for distinct values: 1, 2, 3 span 3 - 1 + 1 = 3, the size, so they read "1 to 3",
    // while 1, 2, 5 span 5 and are listed one by one.
    if (v.back() - v.front() + 1 == static_cast<int>(v.size()))
        return std::to_string(v.front()) + " to " + std::to_string(v.back());
    std::string out;
    for (int s : v)
        out += (out.empty() ? "" : ", ") + std::to_string(s);
    return out;
}

}  // namespace

std::optional<engine::Size> parseSize(const std::string& text) {
    // Splits at the first x of either case. In "1x2x3" the second half is "2x3", which parseWhole
    // refuses, so a further x is an error.
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos)
        return std::nullopt;
    auto w = parseWhole(text.substr(0, x));
    auto h = parseWhole(text.substr(x + 1));
    // The limits are tested on the whole numbers before the conversion to float, which holds
    // values up to 16384 exactly.
    if (!w || !h || *w < 16 || *h < 16 || *w > 16384 || *h > 16384)
        return std::nullopt;
    return engine::Size(static_cast<float>(*w), static_cast<float>(*h));
}

namespace {

// One option of the command line. A flag takes no value; any other option takes one (as
// "--name VALUE" or "--name=VALUE"), and `set` reads it into the options: the empty string
// when the value is good, else the message (without the program's name).
struct CommandLineFlag {
    // The first name is the one used in messages and when errors are matched back to the table, so
    // the long form must come first.
    std::string names;  // CLI11 form: "--help,-h"
    const char* needs;  // what the value is, for "--size needs WIDTHxHEIGHT"; null: a flag
    // For a flag the value passed is the empty string and can be ignored.
    std::function<std::string(HostOptions&, const std::string& value)> set;
};

using Set = std::function<std::string(HostOptions&, const std::string&)>;

// A folder or file option: any text but the empty one.
Set path(std::optional<std::filesystem::path> HostOptions::*field, const char* flag,
         const char* needs) {
    // The lambda outlives this call and copies the two char pointers, not their text, so they must
    // point to string literals or other lasting storage. The member pointer selects which field of
    // the options is written.
    return [=](HostOptions& o, const std::string& v) -> std::string {
        if (v.empty())
            return std::string(flag) + " needs " + needs;
        o.*field = v;
        return {};
    };
}

// Every option of lumo-salon. A new one is a line here, a field of HostOptions and a line of
// usageText(); what it means is checked after the loop in parseOptions when it combines with
// others.
std::vector<CommandLineFlag> optionTable(const std::vector<int>& screens) {
    // The order here is also the order in which parseOptions runs the setters, whatever the order
    // on the command line.
    return {
        {"--help,-h", nullptr, [](HostOptions& o, const std::string&) { o.help = true; return std::string(); }},
        {"--version", nullptr, [](HostOptions& o, const std::string&) { o.version = true; return std::string(); }},
        {"--list-screens", nullptr,
         [](HostOptions& o, const std::string&) { o.listScreens = true; return std::string(); }},
        {"--headless", nullptr, [](HostOptions& o, const std::string&) { o.headless = true; return std::string(); }},
        {"--mute", nullptr, [](HostOptions& o, const std::string&) { o.mute = true; return std::string(); }},
        {"--ads", nullptr, [](HostOptions& o, const std::string&) { o.ads = true; return std::string(); }},
        {"--renderer", "cpu or gl",
         [](HostOptions& o, const std::string& v) {
             if (v != "cpu" && v != "gl")
                 return "--renderer: '" + v + "' is not cpu or gl";
             o.renderer = v;
             return std::string();
         }},
        {"--frame-stats", nullptr,
         [](HostOptions& o, const std::string&) { o.frameStats = true; return std::string(); }},
        {"--size", "WIDTHxHEIGHT",
         [](HostOptions& o, const std::string& v) {
             o.size = parseSize(v);
             return o.size ? std::string()
                           : "--size: '" + v + "' is not WIDTHxHEIGHT (16 to 16384 each)";
         }},
        {"--assets", "a folder", path(&HostOptions::assets, "--assets", "a folder")},
        {"--data-dir", "a folder", path(&HostOptions::dataDir, "--data-dir", "a folder")},
        {"--seed", "a number",
         [](HostOptions& o, const std::string& v) {
             // Negative seeds are accepted; the range is that of long long.
             o.seed = parseWhole(v);
             return o.seed ? std::string() : "--seed: '" + v + "' is not a whole number";
         }},
        {"--script", "a file", path(&HostOptions::script, "--script", "a file")},
        {"--demo", "a folder", path(&HostOptions::demoDir, "--demo", "a folder")},
        {"--repeat", "a number of runs",
         [](HostOptions& o, const std::string& v) {
             auto n = parseWhole(v);
             // Checked before the cast, so the number is known to fit an int.
             if (!n || *n < 1 || *n > 1000)
                 return "--repeat: '" + v + "' is not 1 to 1000";
             o.repeat = static_cast<int>(*n);
             return std::string();
         }},
        {"--gallery", "a folder", path(&HostOptions::galleryDir, "--gallery", "a folder")},
        {"--gallery-dumps", nullptr,
         [](HostOptions& o, const std::string&) { o.galleryDumps = true; return std::string(); }},
        {"--record", "a file", path(&HostOptions::record, "--record", "a file")},
        {"--monkey", "a number of events",
         [](HostOptions& o, const std::string& v) {
             o.monkeyEvents = parseWhole(v);
             // Zero events is a valid request and still leaves monkeyEvents set, which
             // parseOptions counts as a headless job.
             if (!o.monkeyEvents || *o.monkeyEvents < 0)
                 return "--monkey: '" + v + "' is not a number of events";
             return std::string();
         }},
        {"--quit-after", "seconds",
         [](HostOptions& o, const std::string& v) {
             o.quitAfter = parseSeconds(v);
             return o.quitAfter ? std::string() : "--quit-after: '" + v + "' is not a number of seconds";
         }},
        {"--screen", "a screen number",
         [screens](HostOptions& o, const std::string& v) {
             auto n = parseWhole(v);
             // With an empty screen table there is nothing to compare with, so any number from 1
             // that fits an int passes. A text that is no number makes this false through the
             // leading test of n, and the dereference further down is not reached.
             const bool known =
                 screens.empty()
                     ? n && *n >= 1 && *n <= std::numeric_limits<int>::max()
                     : n && std::find(screens.begin(), screens.end(), *n) != screens.end();
             if (!known && !screens.empty())
                 return "--screen: '" + v + "' is not a screen (" + describeScreens(screens) + ")";
             if (!known)
                 return "--screen: '" + v + "' is not a screen";
             o.screen = static_cast<int>(*n);
             return std::string();
         }},
        {"--threads", "a number",
         [](HostOptions& o, const std::string& v) {
             auto t = parseWhole(v);
             if (!t || *t < 1 || *t > 64)
                 return "--threads: '" + v + "' is not 1 to 64";
             o.threads = static_cast<int>(*t);
             return std::string();
         }},
    };
}

// "--help,-h" -> "--help".
std::string firstName(const std::string& names) {
    // Without a comma, find gives npos and substr returns the whole text, so "--mute" comes back
    // unchanged.
    return names.substr(0, names.find(','));
}

}  // namespace

// Stops at the first problem and returns its message in error; the options filled in until then
// come back with it and should not be used. The screens are the values --screen may take, empty
// when there is no table to check against.
ParsedOptions parseOptions(const std::vector<std::string>& args, const std::vector<int>& screens) {
    ParsedOptions out;
    HostOptions& o = out.options;
    auto fail = [&](std::string message) {
        out.error = std::move(message);
        return out;
    };
    const std::vector<CommandLineFlag> table = optionTable(screens);

    // A flag written with a value ("--mute=yes") is refused before CLI11 reads it as one.
    for (const std::string& arg : args) {
        // For "--mute=yes" the part before the sign is "--mute", a flag, so it is refused.
        // "--size=540x960" passes, as that option has a needs text.
        const size_t eq = arg.find('=');
        if (arg.rfind("--", 0) != 0 || eq == std::string::npos)
            continue;
        for (const CommandLineFlag& flag : table) {
            if (!flag.needs && firstName(flag.names) == arg.substr(0, eq))
                return fail(arg.substr(0, eq) + " takes no value");
        }
    }

    CLI::App app("lumo-salon");
    app.set_help_flag();  // --help is one of ours: usageText() is the help
    // Unknown arguments are collected in remaining() instead of thrown, so the message about them
    // can be worded below.
    app.allow_extras();
    // Pairs table entries with CLI11's options by pointer. This holds because the table is const
    // and both it and app live until the function returns.
    std::vector<std::pair<const CommandLineFlag*, CLI::Option*>> given;
    for (const CommandLineFlag& flag : table) {
        // An option given twice is no error and the last value wins: "--seed 1 --seed 2" leaves 2.
        CLI::Option* opt = flag.needs ? app.add_option(flag.names)
                                            ->expected(1)
                                            ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
                                      : app.add_flag(flag.names);
        given.emplace_back(&flag, opt);
    }
    try {
        // CLI11 takes the arguments last first.
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        // The one error CLI11 finds itself: an option at the end, or before another option,
        // without its value ("--size: 1 required TEXT missing").
        const std::string what = e.what();
        // Cuts the option's name out of CLI11's message, so "--size: 1 required TEXT missing"
        // becomes "--size needs WIDTHxHEIGHT". This leans on the name standing before the first
        // colon; a message of another form is returned as it is.
        const std::string name = what.substr(0, what.find(':'));
        for (const CommandLineFlag& flag : table) {
            if (flag.needs && firstName(flag.names) == name)
                return fail(name + " needs " + flag.needs);
        }
        return fail(what);
    }
    // Stray words land here as well as unknown options, because the table has no positional
    // arguments.
    if (!app.remaining().empty())
        return fail("unknown option '" + app.remaining().front() + "'");
    // Options that were not given are skipped, so their fields keep the defaults of HostOptions.
    // With two bad values, the one earlier in the table is reported.
    for (const auto& [flag, opt] : given) {
        if (opt->count() == 0)
            continue;
        const std::string value = flag->needs ? opt->as<std::string>() : std::string();
        if (std::string error = flag->set(o, value); !error.empty())
            return fail(error);
    }

    // Tests whether each option is present, not what it holds, so "--monkey 0" counts as a job.
    const int jobs = (o.script ? 1 : 0) + (o.demoDir ? 1 : 0) + (o.monkeyEvents ? 1 : 0) +
                     (o.galleryDir ? 1 : 0);
    if (jobs > 1)
        return fail("--script, --demo, --monkey and --gallery cannot be combined");
    // Must come before the --record check below, which then also refuses a recording combined with
    // a script, demo, monkey or gallery run.
    if (jobs == 1)
        o.headless = true;
    // With no job, headless can be true here just because --headless itself was given. Help,
    // version and the screen list are let through, as they need no job.
    if (o.headless && jobs == 0 && !o.help && !o.version && !o.listScreens)
        return fail("--headless needs --script FILE, --demo DIR, --monkey N or --gallery DIR");
    // "--repeat 1" asks for nothing extra and passes without a script.
    if (o.repeat > 1 && !o.script)
        return fail("--repeat runs a play script again; it needs --script FILE");
    if (o.record && o.headless)
        return fail("--record writes what a player does in the window; it takes no headless run");
    return out;
}

// Returns the first problem found, or the empty string. Call it once the options have parsed, and
// expect a missing data folder to be created by it.
std::string checkPaths(const HostOptions& o) {
    namespace fs = std::filesystem;
    // With an error code, the file system calls do not throw; a query that fails answers false. A
    // script that does not exist therefore passes the folder test here.
    std::error_code ec;
    auto name = [](const fs::path& p) { return quote(p.string()); };
    if (o.script && fs::is_directory(*o.script, ec))
        return "--script: " + name(*o.script) + " is a folder, not a play script";
    if (o.assets) {
        // The tests go from general to specific, so the message names the nearest cause: missing,
        // not a folder, empty, or lacking the marker file.
        if (!fs::exists(*o.assets, ec))
            return "--assets: " + name(*o.assets) + " does not exist";
        if (!fs::is_directory(*o.assets, ec))
            return "--assets: " + name(*o.assets) + " is not a folder";
        if (fs::is_empty(*o.assets, ec))
            return "--assets: " + name(*o.assets) + " is empty, not an asset package";
        if (!isAssetPackage(*o.assets))
            return "--assets: " + name(*o.assets) + " is not an asset package (it has no " +
                   kPackageMarker + ", which the asset generator writes)";
    }
    // A path that does not exist yet is no error here, since the next step makes the folder.
    if (o.dataDir && fs::exists(*o.dataDir, ec) && !fs::is_directory(*o.dataDir, ec))
        return "--data-dir: " + name(*o.dataDir) + " is a file, not a folder";
    // Made now, so that a folder that cannot be made stops the run before it plays
    // progress that could not be kept.
    if (o.dataDir && !fs::is_directory(*o.dataDir, ec)) {
        // Makes missing parent folders too. The error code decides, not the return value, which is
        // also false when the folder already existed.
        fs::create_directories(*o.dataDir, ec);
        if (ec)
            return "--data-dir: " + name(*o.dataDir) + " cannot be made: " + ec.message();
    }
    // A missing demo or gallery folder is accepted and, unlike the data folder, not made here.
    if (o.demoDir && fs::exists(*o.demoDir, ec) && !fs::is_directory(*o.demoDir, ec))
        return "--demo: " + name(*o.demoDir) + " is a file, not a folder";
    if (o.galleryDir && fs::exists(*o.galleryDir, ec) && !fs::is_directory(*o.galleryDir, ec))
        return "--gallery: " + name(*o.galleryDir) + " is a file, not a folder";
    // An existing file passes; just a folder in its place is refused.
    if (o.record && fs::is_directory(*o.record, ec))
        return "--record: " + name(*o.record) + " is a folder, not a file";
    return {};
}

// Written by hand and not built from optionTable, so a changed range, default or value name has to
// be changed here as well. Descriptions start after 21 characters, and continuation lines are
// indented by the same 21.
std::string usageText() {
    return "Usage: lumo-salon [OPTION]...\n"
           "Lumo Royal Salon: look after a princess and a prince through spa, make-up and\n"
           "dress-up. Without options the game opens in a window.\n"
           "\n"
           "Window:\n"
           "  --size WxH         window size in pixels (default 576x768; e.g. 540x960,\n"
           "                     768x1024, 1536x2048); F11 toggles full screen\n"
           "  --mute             no sound\n"
           "  --data-dir DIR     keep progress in DIR (default $XDG_DATA_HOME/lumo-salon)\n"
           "  --assets DIR       the asset package (default: found next to the program)\n"
           "  --quit-after S     leave after S seconds\n"
           "  --frame-stats      print frame times when leaving\n"
           "  --ads              show the phone's ads as placeholders (a banner strip,\n"
           "                     interstitials, a video countdown); by default the window\n"
           "                     shows none\n"
           "  --record FILE      write what the player does as a play script that replays\n"
           "                     the game headless (steps of exactly 1/60 s while recording)\n"
           "\n"
           "Headless (no window, no sound, steps of exactly 1/60 s, default size 768x1024):\n"
           "  --headless         run without a window; --script, --demo, --monkey and\n"
           "                     --gallery imply it\n"
           "  --script FILE      run a play script; exit 0 when every line passed, 1 at the\n"
           "                     first failed line, 2 for a malformed script\n"
           "  --demo DIR         run the built-in demo and write its screenshots into DIR\n"
           "  --monkey N         send N random touches and back presses, then report\n"
           "  --repeat N         with --script: run it N times, each in a new game in the\n"
           "                     same process, printing the memory in use after each\n"
           "  --gallery DIR      write one screenshot of every screen, dialog, panel and\n"
           "                     mini-game into DIR\n"
           "  --gallery-dumps    with --gallery: each picture's scene dump (world boxes\n"
           "                     and scales) beside it as NAME.dump\n"
           "  --seed N           seed the random numbers (lrand48) and the monkey\n"
           "  --data-dir DIR     keep progress in DIR (default: in memory only)\n"
           "\n"
           "  --screen N         go straight to screen N after start-up (1 logo, 2 home,\n"
           "                     3 map, ... 11 trophies), in the window and headless\n"
           "  --threads N        composite frames on N threads (default 1)\n"
           "  --list-screens     print the screen table (value and name, one a line) and exit\n"
           "  --renderer cpu|gl  draw with the CPU compositor or OpenGL ES 2 (default: gl in\n"
           "                     a window with a hardware GL driver, cpu otherwise)\n"
           "  --help             show this help and exit\n"
           "  --version          show the version and exit\n"
           "\n"
           "Mouse: the left button is the finger. Esc is the back key.\n"
           "Set LUMO_LOG=debug to see every call the game makes to its host.\n";
}

std::string versionText() {
    return std::string("lumo-salon ") + LUMO_VERSION + "\n";
}

}  // namespace lumo::host

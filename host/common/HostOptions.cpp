#include "host/common/HostOptions.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "host/common/Paths.h"
#include "host/common/PlayScript.h"

#ifndef LUMO_VERSION
#define LUMO_VERSION "0.0.0"
#endif

namespace lumo::host {
namespace {

std::optional<long long> parseWhole(const std::string& s) {
    long long v = 0;
    const char* b = s.data();
    const char* e = b + s.size();
    if (b != e && *b == '+')
        ++b;
    auto [p, ec] = std::from_chars(b, e, v);
    if (b == e || ec != std::errc() || p != e)
        return std::nullopt;
    return v;
}

std::optional<double> parseSeconds(const std::string& s) {
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v) || v < 0)
        return std::nullopt;
    return v;
}

}  // namespace

std::optional<engine::Size> parseSize(const std::string& text) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos)
        return std::nullopt;
    auto w = parseWhole(text.substr(0, x));
    auto h = parseWhole(text.substr(x + 1));
    if (!w || !h || *w < 16 || *h < 16 || *w > 16384 || *h > 16384)
        return std::nullopt;
    return engine::Size(static_cast<float>(*w), static_cast<float>(*h));
}

ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions out;
    HostOptions& o = out.options;
    auto fail = [&](std::string message) {
        out.error = std::move(message);
        return out;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> inlineValue;
        if (arg.rfind("--", 0) == 0) {
            if (const size_t eq = arg.find('='); eq != std::string::npos) {
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        auto value = [&](std::string& into) -> bool {
            if (inlineValue) {
                into = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size())
                return false;
            into = args[++i];
            return true;
        };
        std::string v;
        auto needs = [&](const char* what) { return fail(arg + " needs " + what); };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--mute") {
            o.mute = true;
        } else if (arg == "--frame-stats") {
            o.frameStats = true;
        } else if (arg == "--size") {
            if (!value(v))
                return needs("WIDTHxHEIGHT");
            o.size = parseSize(v);
            if (!o.size)
                return fail("--size: '" + v + "' is not WIDTHxHEIGHT (16 to 16384 each)");
        } else if (arg == "--assets") {
            if (!value(v) || v.empty())
                return needs("a folder");
            o.assets = v;
        } else if (arg == "--data-dir") {
            if (!value(v) || v.empty())
                return needs("a folder");
            o.dataDir = v;
        } else if (arg == "--seed") {
            if (!value(v))
                return needs("a number");
            o.seed = parseWhole(v);
            if (!o.seed)
                return fail("--seed: '" + v + "' is not a whole number");
        } else if (arg == "--script") {
            if (!value(v) || v.empty())
                return needs("a file");
            o.script = v;
        } else if (arg == "--demo") {
            if (!value(v) || v.empty())
                return needs("a folder");
            o.demoDir = v;
        } else if (arg == "--repeat") {
            if (!value(v))
                return needs("a number of runs");
            auto n = parseWhole(v);
            if (!n || *n < 1 || *n > 1000)
                return fail("--repeat: '" + v + "' is not 1 to 1000");
            o.repeat = static_cast<int>(*n);
        } else if (arg == "--gallery") {
            if (!value(v) || v.empty())
                return needs("a folder");
            o.galleryDir = v;
        } else if (arg == "--record") {
            if (!value(v) || v.empty())
                return needs("a file");
            o.record = v;
        } else if (arg == "--monkey") {
            if (!value(v))
                return needs("a number of events");
            o.monkeyEvents = parseWhole(v);
            if (!o.monkeyEvents || *o.monkeyEvents < 0)
                return fail("--monkey: '" + v + "' is not a number of events");
        } else if (arg == "--quit-after") {
            if (!value(v))
                return needs("seconds");
            o.quitAfter = parseSeconds(v);
            if (!o.quitAfter)
                return fail("--quit-after: '" + v + "' is not a number of seconds");
        } else if (arg == "--screen") {
            if (!value(v))
                return needs("a screen number");
            auto n = parseWhole(v);
            if (!n || *n < kFirstScreen || *n > kLastScreen)
                return fail("--screen: '" + v + "' is not a screen (" + std::to_string(kFirstScreen) +
                            " to " + std::to_string(kLastScreen) + ")");
            o.screen = static_cast<int>(*n);
        } else if (arg == "--renderer") {
            if (!value(v))
                return needs("cpu or gl");
            if (v != "cpu" && v != "gl")
                return fail("--renderer: '" + v + "' is not cpu or gl");
            o.renderer = v;
        } else if (arg == "--threads") {
            if (!value(v))
                return needs("a number");
            auto t = parseWhole(v);
            if (!t || *t < 1 || *t > 64)
                return fail("--threads: '" + v + "' is not 1 to 64");
            o.threads = static_cast<int>(*t);
        } else {
            return fail("unknown option '" + args[i] + "'");
        }
        if (inlineValue && (arg == "--help" || arg == "--version" || arg == "--headless" ||
                            arg == "--mute" || arg == "--frame-stats")) {
            return fail(arg + " takes no value");
        }
    }
    const int jobs = (o.script ? 1 : 0) + (o.demoDir ? 1 : 0) + (o.monkeyEvents ? 1 : 0) +
                     (o.galleryDir ? 1 : 0);
    if (jobs > 1)
        return fail("--script, --demo, --monkey and --gallery cannot be combined");
    if (jobs == 1)
        o.headless = true;
    if (o.headless && jobs == 0 && !o.help && !o.version)
        return fail("--headless needs --script FILE, --demo DIR, --monkey N or --gallery DIR");
    if (o.repeat > 1 && !o.script)
        return fail("--repeat runs a play script again; it needs --script FILE");
    if (o.record && o.headless)
        return fail("--record writes what a player does in the window; it takes no headless run");
    return out;
}

std::string checkPaths(const HostOptions& o) {
    namespace fs = std::filesystem;
    std::error_code ec;
    auto name = [](const fs::path& p) { return quote(p.string()); };
    if (o.script && fs::is_directory(*o.script, ec))
        return "--script: " + name(*o.script) + " is a folder, not a play script";
    if (o.assets) {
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
    if (o.dataDir && fs::exists(*o.dataDir, ec) && !fs::is_directory(*o.dataDir, ec))
        return "--data-dir: " + name(*o.dataDir) + " is a file, not a folder";
    if (o.demoDir && fs::exists(*o.demoDir, ec) && !fs::is_directory(*o.demoDir, ec))
        return "--demo: " + name(*o.demoDir) + " is a file, not a folder";
    if (o.galleryDir && fs::exists(*o.galleryDir, ec) && !fs::is_directory(*o.galleryDir, ec))
        return "--gallery: " + name(*o.galleryDir) + " is a file, not a folder";
    if (o.record && fs::is_directory(*o.record, ec))
        return "--record: " + name(*o.record) + " is a folder, not a file";
    return {};
}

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
           "  --seed N           seed the random numbers (lrand48) and the monkey\n"
           "  --data-dir DIR     keep progress in DIR (default: in memory only)\n"
           "\n"
           "  --screen N         go straight to screen N after start-up (1 logo, 2 home,\n"
           "                     3 map, ... 11 trophies), in the window and headless\n"
           "  --threads N        composite frames on N threads (default 1)\n"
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

// lumo-layout-check [--list] RULES DIR...: checks every scene dump (NAME.dump, as the gallery writes
// them with --gallery-dumps) in the folders against the layout rules; see LayoutCheck.h.
// Exit 0 when nothing is found, 1 with one line per finding, 2 for unreadable input. With
// --list, every control checked is named too ("PICTURE (WxH): PATH: checked").
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "tools/layoutcheck/LayoutCheck.h"

namespace fs = std::filesystem;
using namespace lumo::layoutcheck;

namespace {
// Reads the whole file in one go; binary mode keeps its bytes as they are on disk. When the file
// cannot be opened, out keeps its old content.
bool readFile(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    bool list = argc > 1 && std::string(argv[1]) == "--list";
    if (list) {
        // Dropping the flag shifts the arguments by one, so argv[1] is RULES and the folders start
        // at argv[2] with or without --list.
        --argc;
        ++argv;
    }
    if (argc < 3) {
        std::cerr << "usage: lumo-layout-check [--list] RULES DIR...\n";
        return 2;
    }
    std::string text, error;
    Rules rules;
    // The || parses only what was read, so an empty error means the file could not be opened. The
    // dumps reuse error the same way, so it must still be empty after a successful parse.
    if (!readFile(argv[1], text) || !parseRules(text, rules, error)) {
        std::cerr << argv[1] << ": " << (error.empty() ? "cannot be read" : error) << "\n";
        return 2;
    }
    int pictures = 0, findings = 0;
    size_t controls = 0;
    for (int i = 2; i < argc; ++i) {
        std::error_code ec;
        std::vector<fs::path> dumps;
        // With ec, a folder that cannot be opened gives an empty range instead of an exception,
        // which is why ec is tested after the loop.
        for (const auto& e : fs::directory_iterator(argv[i], ec)) {
            if (e.path().extension() == ".dump")
                dumps.push_back(e.path());
        }
        if (ec) {
            std::cerr << argv[i] << ": " << ec.message() << "\n";
            return 2;
        }
        // Without this, a wrong folder would count as a run with no findings and exit 0.
        if (dumps.empty()) {
            std::cerr << argv[i] << ": no scene dumps (NAME.dump) in it\n";
            return 2;
        }
        // Directory order is unspecified; sorting keeps the output the same from run to run.
        std::sort(dumps.begin(), dumps.end());
        for (const fs::path& p : dumps) {
            Dump dump;
            if (!readFile(p, text) || !parseDump(text, dump, error)) {
                std::cerr << p.string() << ": " << (error.empty() ? "cannot be read" : error)
                          << "\n";
                return 2;
            }
            ++pictures;
            const std::string picture = p.stem().string();
            std::vector<std::string> checked;
            const auto found = checkDump(picture, dump, rules, &checked);
            controls += checked.size();
            // Without --list this walks an empty temporary, while the total above still counts the
            // controls.
            for (const std::string& c : list ? checked : std::vector<std::string>{}) {
                std::cout << picture << " (" << dump.width << "x" << dump.height << "): " << c
                          << ": checked\n";
            }
            for (const Finding& f : found) {
                ++findings;
                std::cout << f.picture << " (" << dump.width << "x" << dump.height
                          << "): " << f.node << ": " << f.rule << ": " << f.detail << "\n";
            }
        }
    }
    std::cout << "layout check: " << pictures << " pictures, " << controls << " controls, "
              << findings << " findings\n";
    return findings == 0 ? 0 : 1;
}

// assetgen: writes the app package from the recipes under assets/.
//
//   assetgen --assets DIR --out DIR [--font TTF] [--only TEXT]...
//   assetgen --contact-sheet DIR [--sheet FILE]
//   assetgen --contact-sheets PACKAGE --sheet OUTDIR
//   assetgen --preview-skeleton SKELETON.json [--frame N] --sheet FILE
//   assetgen --preview-screen PACKAGE --layer NAME... [--narrow] --sheet FILE
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/assetgen/ContactSheet.h"
#include "tools/assetgen/Generator.h"
#include "tools/assetgen/LayoutPreview.h"
#include "tools/assetgen/Painter.h"
#include "tools/assetgen/SkeletonPreview.h"

namespace fs = std::filesystem;

namespace {
// Returns the exit code for a wrong command line, so callers can write `return usage()`. Failures
// during the work itself exit with 1 instead.
int usage() {
    std::fprintf(
        stderr,
        "usage: assetgen --assets DIR --out DIR [--font TTF] [--only TEXT]...\n"
        "       assetgen --contact-sheet DIR [--sheet FILE]\n"
        "       assetgen --preview-skeleton SKELETON.json [--frame N] --sheet FILE\n"
        "       assetgen --preview-screen PACKAGE --layer NAME... [--narrow] --sheet FILE\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    assetgen::GeneratorOptions options;
    fs::path sheetDir, sheetFile, skeleton;
    double frame = 0;
    fs::path screenPackage;
    std::vector<std::string> layers;
    bool narrow = false;
    fs::path sheetsPackage;
    // Only collects settings; which mode runs is decided after the loop. --only and --layer add to
    // a list each time they appear, while a repeated path option keeps its last value.
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Captures `i` by reference and steps it, so the loop does not read the value as an option
        // of its own. It takes the next argument as it is, even one that starts with dashes, and
        // ends the program with code 2 when there is none.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "assetgen: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--assets")
            options.assetsDir = value();
        else if (a == "--out")
            options.outDir = value();
        else if (a == "--only")
            options.only.push_back(value());
        else if (a == "--font")
            assetgen::FontFace::setFile(value());
        else if (a == "--temp")
            options.tempDir = value();
        else if (a == "--contact-sheet")
            sheetDir = value();
        else if (a == "--sheet")
            sheetFile = value();
        else if (a == "--preview-skeleton")
            skeleton = value();
        else if (a == "--frame")
            frame = std::stod(value());
        else if (a == "--preview-screen")
            screenPackage = value();
        else if (a == "--layer")
            layers.push_back(value());
        else if (a == "--narrow")
            narrow = true;
        else if (a == "--contact-sheets")
            sheetsPackage = value();
        else
            return usage();
    }
    // The first mode found set wins and returns, in this order: contact sheets of a package,
    // screen preview, skeleton preview, contact sheet of one folder, and last the generation
    // itself. Exceptions from any of them end in the handler below.
    try {
        if (!sheetsPackage.empty()) {
            // In this mode --sheet names the folder for the sheets, not a single file.
            if (sheetFile.empty())
                return usage();
            int n = assetgen::writeContactSheets(sheetsPackage, sheetFile);
            std::printf("assetgen: %d contact sheets in %s\n", n, sheetFile.c_str());
            return 0;
        }
        if (!screenPackage.empty()) {
            // At least one layer is needed. The layers are passed on in command-line order.
            if (sheetFile.empty() || layers.empty())
                return usage();
            assetgen::writeScreenPreview(screenPackage, layers, sheetFile, narrow ? 680 : 768);
            return 0;
        }
        if (!skeleton.empty()) {
            if (sheetFile.empty())
                return usage();
            assetgen::writeSkeletonPreview(skeleton, frame, sheetFile);
            return 0;
        }
        if (!sheetDir.empty()) {
            // The one mode where --sheet may be left out: the folder "out/ui" gives
            // "out/ui-sheet.png" beside it.
            if (sheetFile.empty())
                sheetFile = sheetDir.string() + "-sheet.png";
            int n = assetgen::writeContactSheet(sheetDir, sheetFile);
            std::printf("assetgen: %d pictures on %s\n", n, sheetFile.c_str());
            return 0;
        }
        // Reached when no preview or sheet mode was chosen, so generation is the default and needs
        // both folders.
        if (options.assetsDir.empty() || options.outDir.empty())
            return usage();
        // A steady clock, so a change of the system time during the run cannot distort the
        // duration.
        auto t0 = std::chrono::steady_clock::now();
        auto result = assetgen::generate(options);
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // generate() hands back a list of problems, so one run can show them all before it fails.
        for (const auto& e : result.errors)
            std::fprintf(stderr, "assetgen: %s\n", e.c_str());
        // Any problem gives exit code 1, so a calling script does not take the partial package for
        // a finished one.
        if (!result.errors.empty()) {
            std::fprintf(stderr, "assetgen: %zu problem(s); the package is incomplete\n",
                         result.errors.size());
            return 1;
        }
        std::printf("assetgen: %d files in %s (%d stale removed) in %.1f s\n", result.written,
                    options.outDir.c_str(), result.removed, seconds);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
}

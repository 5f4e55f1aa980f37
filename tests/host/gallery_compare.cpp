// Compares a screen gallery with its reference pictures: a pixel differs when one of its
// channels is off by more than TOLERANCE (rounding in scaling and blending stays within it);
// a picture fails when more than a few pixels differ, and a difference picture
// (NAME.diff.png: the differing pixels red over a faded reference) is written beside it.
// A gallery picture without a reference (a screen that landed after the references were
// made) is reported and passes; a reference without a picture (a screen that went) fails.
//
// Usage: host_gallery_compare REFERENCE_DIR GALLERY_DIR [TOLERANCE]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Image.h"

namespace fs = std::filesystem;

namespace {

// Of every thousand pixels, this many may differ (a moving sparkle's edge).
constexpr long kAllowedPerMille = 2;

bool load(const fs::path& p, int& w, int& h, std::vector<uint8_t>& rgba) {
    std::ifstream in(p, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    std::string error;
    return !bytes.empty() && engine::decodePNG(bytes.data(), bytes.size(), w, h, rgba, error);
}

std::set<std::string> pictures(const fs::path& dir) {
    std::set<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        const std::string name = e.path().filename().string();
        if (e.path().extension() == ".png" && name.find(".diff.") == std::string::npos)
            out.insert(name);
    }
    return out;
}

// True when they match; else writes the difference picture and says why.
bool compare(const fs::path& ref, const fs::path& got, int tolerance) {
    int rw = 0, rh = 0, gw = 0, gh = 0;
    std::vector<uint8_t> r, g;
    if (!load(ref, rw, rh, r) || !load(got, gw, gh, g)) {
        std::printf("FAIL %s: cannot read the picture or its reference\n", got.filename().c_str());
        return false;
    }
    if (rw != gw || rh != gh) {
        std::printf("FAIL %s: %dx%d, the reference is %dx%d\n", got.filename().c_str(), gw, gh, rw,
                    rh);
        return false;
    }
    std::vector<uint8_t> diff(r.size());
    long differing = 0;
    for (size_t i = 0; i < r.size(); i += 4) {
        int worst = 0;
        for (int c = 0; c < 4; ++c)
            worst = std::max(worst, std::abs(int(r[i + c]) - int(g[i + c])));
        const bool off = worst > tolerance;
        differing += off ? 1 : 0;
        for (int c = 0; c < 3; ++c)
            diff[i + c] = off ? (c == 0 ? 255 : 0) : static_cast<uint8_t>(128 + r[i + c] / 4);
        diff[i + 3] = 255;
    }
    const long total = long(rw) * rh;
    if (differing * 1000 <= total * kAllowedPerMille)
        return true;
    fs::path diffFile = got;
    diffFile.replace_extension(".diff.png");
    if (engine::Image* img = engine::Image::createWithRGBA(rw, rh, diff.data())) {
        img->retain();
        img->saveToFile(diffFile.string());
        img->release();
    }
    std::printf("FAIL %s: %ld of %ld pixels differ by more than %d; see %s\n",
                got.filename().c_str(), differing, total, tolerance, diffFile.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: host_gallery_compare REFERENCE_DIR GALLERY_DIR [TOLERANCE]\n");
        return 2;
    }
    const fs::path refDir = argv[1], galDir = argv[2];
    const int tolerance = argc == 4 ? std::atoi(argv[3]) : 6;
    const std::set<std::string> refs = pictures(refDir), got = pictures(galDir);
    if (got.empty()) {
        std::printf("FAIL: the gallery in %s is empty\n", galDir.c_str());
        return 1;
    }
    bool ok = true;
    for (const std::string& name : got) {
        if (!refs.count(name)) {
            std::printf("NEW  %s: no reference yet (refresh the references to keep it)\n",
                        name.c_str());
            continue;
        }
        if (compare(refDir / name, galDir / name, tolerance))
            std::printf("ok   %s\n", name.c_str());
        else
            ok = false;
    }
    for (const std::string& name : refs) {
        if (!got.count(name)) {
            std::printf("FAIL %s: in the references but no longer in the gallery\n", name.c_str());
            ok = false;
        }
    }
    return ok ? 0 : 1;
}

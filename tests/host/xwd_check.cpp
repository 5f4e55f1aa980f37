// Reads an X window dump (as `xwd -root` writes it), writes it as a PNG for people to look at,
// and checks that the middle of the screen is not blank: enough pixels differ from the most
// common colour and there are enough distinct colours. Exit 0 when it is not blank.
//
// Usage: host_xwd_check SCREEN.xwd OUT.png

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Image.h"

namespace {

// The header fields of an XWD file, in the order they are stored (32-bit words).
enum Field {
    kHeaderSize = 0,
    kFileVersion = 1,
    kDepth = 3,
    kWidth = 4,
    kHeight = 5,
    kByteOrder = 7,
    kBitsPerPixel = 11,
    kBytesPerLine = 12,
    kRedMask = 14,
    kGreenMask = 15,
    kBlueMask = 16,
    kColormapEntries = 18,
    kNColors = 19,
    kFieldCount = 25,
};

uint32_t word(const std::vector<uint8_t>& d, size_t at, bool big) {
    const uint8_t* p = d.data() + at;
    return big ? (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3])
               : (uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
}

int shiftOf(uint32_t mask) {
    int s = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++s;
    }
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: host_xwd_check SCREEN.xwd OUT.png\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)), {});
    if (d.size() < kFieldCount * 4) {
        std::cerr << argv[1] << ": not an X window dump (too short)\n";
        return 1;
    }
    // The header is written in the writer's byte order; the version (7) tells which.
    const bool big = word(d, kFileVersion * 4, true) == 7;
    auto h = [&](Field f) { return word(d, static_cast<size_t>(f) * 4, big); };
    if (h(kFileVersion) != 7) {
        std::cerr << argv[1] << ": not an X window dump (version)\n";
        return 1;
    }
    const uint32_t w = h(kWidth), ht = h(kHeight), bpp = h(kBitsPerPixel), bpl = h(kBytesPerLine);
    const size_t offset = size_t(h(kHeaderSize)) + size_t(h(kNColors)) * 12;
    if ((bpp != 24 && bpp != 32) || w == 0 || ht == 0 || w > 20000 || ht > 20000 ||
        bpl < w * (bpp / 8) || d.size() < offset + size_t(bpl) * ht) {
        std::cerr << argv[1] << ": unsupported dump (" << w << "x" << ht << ", " << bpp
                  << " bits per pixel)\n";
        return 1;
    }
    const bool pixelsBig = h(kByteOrder) == 1;
    const uint32_t rm = h(kRedMask), gm = h(kGreenMask), bm = h(kBlueMask);
    const int rs = shiftOf(rm), gs = shiftOf(gm), bs = shiftOf(bm);
    const size_t bytes = bpp / 8;

    std::vector<uint8_t> rgba(size_t(w) * ht * 4);
    std::map<uint32_t, size_t> counts;  // colours in the middle half of the screen
    size_t middle = 0;
    for (uint32_t y = 0; y < ht; ++y) {
        for (uint32_t x = 0; x < w; ++x) {
            const uint8_t* p = d.data() + offset + size_t(y) * bpl + size_t(x) * bytes;
            uint32_t v = 0;
            for (size_t i = 0; i < bytes; ++i)
                v |= uint32_t(p[i]) << (pixelsBig ? 8 * (bytes - 1 - i) : 8 * i);
            const uint8_t r = uint8_t((v & rm) >> rs), g = uint8_t((v & gm) >> gs),
                          b = uint8_t((v & bm) >> bs);
            uint8_t* o = rgba.data() + (size_t(y) * w + x) * 4;
            o[0] = r;
            o[1] = g;
            o[2] = b;
            o[3] = 255;
            if (x >= w / 4 && x < w * 3 / 4 && y >= ht / 4 && y < ht * 3 / 4) {
                ++counts[uint32_t(r) << 16 | uint32_t(g) << 8 | b];
                ++middle;
            }
        }
    }
    if (engine::Image* img = engine::Image::createWithRGBA(int(w), int(ht), rgba.data())) {
        img->retain();
        if (!img->saveToFile(argv[2]))
            std::cerr << "cannot write " << argv[2] << "\n";
        img->release();
    }
    size_t common = 0;
    for (const auto& [c, n] : counts)
        common = std::max(common, n);
    const double differing = middle ? double(middle - common) / double(middle) : 0;
    std::cout << "screen " << w << "x" << ht << ": " << counts.size() << " colours in the middle, "
              << differing * 100 << "% of its pixels differ from the most common colour\n";
    if (counts.size() < 8 || differing < 0.01) {
        std::cerr << "the screen is blank\n";
        return 1;
    }
    return 0;
}

/*
 * Turns recipe colour text into Rgba values, choosing the form by prefix first, then by fixed
 * word, then by length. The "@" form reads a process-wide table that defineNamedColour fills and
 * clearNamedColours empties, so a name must be defined before it is parsed. Text that fits no form
 * ends in a std::runtime_error.
 */
#include "tools/assetgen/Color.h"

#include <array>
#include <map>
#include <stdexcept>
#include <string>

namespace assetgen {

namespace {

constexpr std::array<unsigned, 12> kPalette = {
    0xff8fb1, 0x7ec8e3, 0xffd166, 0x95d5b2, 0xc3a6ff, 0xffa07a,
    0x6fa8dc, 0xf4a6d7, 0xb5e48c, 0xf9c74f, 0x90e0ef, 0xe5989b,
};

Rgba fromHex(unsigned v, double a = 1) {
    return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0, a};
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::map<std::string, Rgba, std::less<>>& namedColours() {
    // The transparent comparator std::less<> lets parseColor look up a string_view without
    // building a std::string.
    static std::map<std::string, Rgba, std::less<>> colours;
    return colours;
}

}  // namespace

void defineNamedColour(const std::string& name, const Rgba& colour) {
    namedColours()[name] = colour;
}

void clearNamedColours() {
    namedColours().clear();
}

Rgba Rgba::lighter(double t) const {
    return {r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a};
}

Rgba Rgba::darker(double t) const {
    return {r * (1 - t), g * (1 - t), b * (1 - t), a};
}

Rgba paletteColor(int n) {
    // The second +12 and % keep the index in 0..11 for zero and negative n, since % keeps the sign
    // in C++: 13 gives 0, and 0 gives -1, then 11.
    int i = ((n - 1) % 12 + 12) % 12;
    return fromHex(kPalette[static_cast<size_t>(i)]);
}

Rgba parseColor(std::string_view text) {
    if (text.starts_with("@")) {
        // "@girl.hair.lit" or, with an opacity in hex, "@girl.hair.lit/80".
        std::string_view name = text.substr(1);
        // -1 means no opacity was given, so "/00" still counts as a real opacity of 0.
        double alpha = -1;
        if (auto slash = name.find('/'); slash != std::string_view::npos) {
            std::string_view a = name.substr(slash + 1);
            // Anything but exactly two characters after the slash becomes -1 and is rejected
            // below.
            int hi = a.size() == 2 ? hexDigit(a[0]) : -1, lo = a.size() == 2 ? hexDigit(a[1]) : -1;
            if (hi < 0 || lo < 0)
                throw std::runtime_error("bad opacity in colour: " + std::string(text));
            alpha = (hi * 16 + lo) / 255.0;
            name = name.substr(0, slash);
        }
        auto it = namedColours().find(name);
        if (it == namedColours().end())
            throw std::runtime_error("no character colour named " + std::string(text) +
                                     " (assets/characters.json)");
        // A given opacity replaces the stored one; the two are not multiplied.
        return alpha < 0 ? it->second : it->second.withAlpha(alpha);
    }
    if (text.starts_with("pal:")) {
        int n = 0;
        for (char c : text.substr(4)) {
            if (c < '0' || c > '9')
                throw std::runtime_error("bad palette colour: " + std::string(text));
            n = n * 10 + (c - '0');
        }
        return paletteColor(n);
    }
    if (text == "white")
        return {1, 1, 1, 1};
    if (text == "black")
        return {0, 0, 0, 1};
    if (text == "none" || text == "transparent")
        return {0, 0, 0, 0};
    if (text.size() == 7 || text.size() == 9) {
        if (text[0] == '#') {
            unsigned v = 0;
            for (size_t i = 1; i < text.size(); ++i) {
                int d = hexDigit(text[i]);
                if (d < 0)
                    throw std::runtime_error("bad colour: " + std::string(text));
                v = v * 16 + static_cast<unsigned>(d);
            }
            if (text.size() == 7)
                return fromHex(v);
            // Eight digits fill 32 bits with the opacity lowest: "#ff000080" gives 0xff0000 after
            // the shift and 0x80 / 255, about 0.5, as opacity.
            return fromHex(v >> 8, (v & 0xff) / 255.0);
        }
    }
    throw std::runtime_error("bad colour: " + std::string(text));
}

}  // namespace assetgen

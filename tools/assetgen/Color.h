#pragma once
// Colours of the recipes: "#rrggbb", "#rrggbbaa", "pal:N" (the shared soft palette, 1-based,
// wrapping), "@name" or "@name/aa" (a colour of the character sheet, optionally with an
// opacity in hex) or a few names. Components are 0..1 as cairo takes them.
#include <string>
#include <string_view>

namespace assetgen {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
    [[nodiscard]] Rgba lighter(double t) const;  // mixed towards white by t (0..1)
    [[nodiscard]] Rgba darker(double t) const;   // mixed towards black by t (0..1)
    [[nodiscard]] Rgba withAlpha(double alpha) const { return {r, g, b, alpha}; }
};

// Throws std::runtime_error naming the text when it is not a colour.
Rgba parseColor(std::string_view text);

// The character sheet's colours that "@name" finds; the generator fills them before drawing.
void defineNamedColour(const std::string& name, const Rgba& colour);
void clearNamedColours();

// The twelve soft colours numbered items cycle through, so item 3 of every family looks alike.
Rgba paletteColor(int n);

}  // namespace assetgen

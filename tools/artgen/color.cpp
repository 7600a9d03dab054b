/*
 * Turns hex colour text into channel values and blends colours channel by channel; looking up a
 * palette name that was not set throws instead of yielding a default.
 */
#include "color.h"

#include <stdexcept>

namespace artgen {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Rgba> ParseHex(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    // Alpha keeps its 1 when only six digits come: "#FF8000" gives 1, 128/255 = 0.502, 0 and 1.
    double channels[4] = {1, 1, 1, 1};
    for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
        int hi = HexDigit(text[i]);
        int lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[k] = (hi * 16 + lo) / 255.0;
    }
    return Rgba{channels[0], channels[1], channels[2], channels[3]};
}

// t is not clamped: 0 gives a, 1 gives b, and values outside that range extrapolate.
Rgba Mix(Rgba a, Rgba b, double t) {
    return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                a.a + (b.a - a.a) * t};
}

Rgba Palette::operator[](const std::string& name) const {
    auto it = mColours.find(name);
    if (it == mColours.end()) throw std::runtime_error("palette has no colour \"" + name + "\"");
    return it->second;
}

}  // namespace artgen

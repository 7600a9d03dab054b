#pragma once
// How a text is set: size, colour, alignment, spacing, wrapping and markup. Shared by layout,
// measurement and the text cache, which keys on it.
//
// Units: fontSize and every width and height at the text engine's API are in the caller's units
// (canvas units for UI). The caller also passes a pixel scale (canvas scale x display density);
// fonts are opened at round(size x scale) pixels so glyphs stay crisp, and sizes come back divided
// by the scale.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>

#include "engine/core/math.h"

namespace engine::text {

enum class HAlign : uint8_t { Left, Center, Right };
enum class VAlign : uint8_t { Top, Middle, Bottom };

struct TextStyle {
    // Font size in units (the font's em; a line takes about 1.45 em with the CJK face).
    float fontSize = 28;
    // Glyph colour; colour tags replace its red, green and blue, and their alpha is multiplied by
    // this alpha, so fading a text fades its coloured words too.
    Color color;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    // Multiplies the font's line skip; 1 is the font's own spacing.
    float lineSpacing = 1;
    // Breaks lines at the box width (CJK between characters, latin at spaces). A box width of 0
    // or less means no limit.
    bool wrap = true;
    // Reads <color=...>, <b> and <size=N> tags; off draws every character as written.
    bool richText = true;
    bool bold = false;
    // Outline around every glyph, drawn under the fill: width in units (0: none) and colour.
    // Colour tags do not change it. Its alpha multiplies the fill's own coverage and alpha, so a
    // faded text fades its outline with it.
    float outlineWidth = 0;
    Color outlineColor{0, 0, 0, 1};
    // Drop shadow of the filled and outlined glyphs, drawn under both: offset in units, x to the
    // right and y DOWNWARDS as everywhere in the text engine ({0, 0}: none), and colour, whose
    // alpha multiplies the glyphs' coverage as the outline's does.
    Vec2 shadowOffset;
    Color shadowColor{0, 0, 0, 0.5f};

    bool operator==(const TextStyle&) const = default;
};

// Fraction of the free space that goes before the text: 0 left/top, 0.5 centre, 1 right/bottom.
constexpr float AlignFactor(HAlign a) {
    return a == HAlign::Left ? 0.0f : a == HAlign::Center ? 0.5f : 1.0f;
}
constexpr float AlignFactor(VAlign a) {
    return a == VAlign::Top ? 0.0f : a == VAlign::Middle ? 0.5f : 1.0f;
}

// Font size in whole pixels for a size in units at a pixel scale; at least 1, and capped so a
// stray value cannot ask for a glyph atlas the size of a poster.
constexpr int kMaxFontPixels = 1024;
inline int FontPixels(float size, float scale) {
    const float px = std::round(size * scale);
    if (!(px >= 1)) return 1;
    return px > kMaxFontPixels ? kMaxFontPixels : int(px);
}

// A box or wrap width in units as whole pixels; the small slack keeps a width that came from a
// measured preferred width (pixels / scale) from rounding down below the pixels it measured.
inline int BoxPixels(float units, float scale) {
    const float px = units * scale;
    if (!(px > 0)) return 0;
    return px > 1e8f ? 100000000 : int(std::floor(px + 1e-3f));
}

namespace detail {

inline void HashMix(size_t& seed, size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2);
}

inline size_t HashFloat(float f) {
    if (f == 0) return 0;  // 0 and -0 compare equal, so they must hash alike
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

}  // namespace detail

inline size_t HashStyle(const TextStyle& s) {
    size_t h = detail::HashFloat(s.fontSize);
    for (float f : {s.color.r, s.color.g, s.color.b, s.color.a, s.lineSpacing})
        detail::HashMix(h, detail::HashFloat(f));
    for (float f : {s.outlineWidth, s.shadowOffset.x, s.shadowOffset.y, s.outlineColor.r,
                    s.outlineColor.g, s.outlineColor.b, s.outlineColor.a, s.shadowColor.r,
                    s.shadowColor.g, s.shadowColor.b, s.shadowColor.a})
        detail::HashMix(h, detail::HashFloat(f));
    detail::HashMix(h, size_t(s.hAlign) | size_t(s.vAlign) << 2 | size_t(s.wrap) << 4 |
                           size_t(s.richText) << 5 | size_t(s.bold) << 6);
    return h;
}

}  // namespace engine::text

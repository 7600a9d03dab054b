#pragma once
// Colours of the art generator: straight (not premultiplied) RGBA in 0..1, named through the
// palette of the sprite manifest so that every sprite shares one set of hues.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace artgen {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

// "#RRGGBB" or "#RRGGBBAA"; nothing for anything else.
std::optional<Rgba> ParseHex(std::string_view text);

Rgba Mix(Rgba a, Rgba b, double t);
inline Rgba Lighten(Rgba c, double t) {
    return Mix(c, Rgba{1, 1, 1, c.a}, t);
}
inline Rgba Darken(Rgba c, double t) {
    return Mix(c, Rgba{0.16, 0.08, 0.22, c.a}, t);
}
inline Rgba Alpha(Rgba c, double a) {
    return Rgba{c.r, c.g, c.b, a};
}

class Palette {
public:
    void Set(const std::string& name, Rgba colour) { mColours[name] = colour; }
    bool Has(const std::string& name) const { return mColours.count(name) != 0; }
    // A name missing from the palette is a recipe fault: it throws, naming the colour.
    Rgba operator[](const std::string& name) const;

private:
    std::map<std::string, Rgba> mColours;
};

}  // namespace artgen

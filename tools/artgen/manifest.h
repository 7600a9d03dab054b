#pragma once
// The sprite manifest (assets/art/manifest.json): the palette and, for each sprite, its resource
// path, the recipe that draws it, its size in reference units, its pixel scale, its nine-slice
// borders and the recipe's parameters. The shell reads the same file's runtime copy.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

#include "color.h"

namespace artgen {

struct Slice {
    double left = 0, top = 0, right = 0, bottom = 0;
};

struct SpriteDef {
    std::string path;
    std::string recipe;
    double width = 0, height = 0;  // reference units
    double scale = 1;              // pixels per unit
    std::optional<Slice> slice;    // units, from each edge
    nlohmann::json params = nlohmann::json::object();
    std::string label;  // the contact sheet's caption; the path when empty


    int PixelWidth() const;
    int PixelHeight() const;
};

struct Manifest {
    Palette palette;
    std::vector<SpriteDef> sprites;
};

// Reads and checks the manifest. Throws std::runtime_error naming the file and the JSON path of
// the first fault: unreadable JSON, a bad colour, a bad or repeated resource path, a size that is
// not positive, nine-slice borders that do not leave a middle.
//
// "pictureSets" adds many sprites of one kind kept in files of their own (the idiom game's level
// pictures): each set gives a path prefix, a recipe, a size and a scale, and names files, beside
// the manifest, whose "pictures" each give an "id" (appended to the prefix), a "level" (the
// caption), a reviewer's "why" line, and the recipe's parameters.
Manifest LoadManifest(const std::string& file);

// True for a resource path the runtime can name: non-empty segments of letters, digits, '_' and
// '-', separated by '/', and no file extension.
bool IsValidResourcePath(const std::string& path);

// The runtime sprite table: for every sprite its unit size, pixel size and nine-slice borders.
// The engine's per-sprite metadata (<path>.sprite.json): pixels per world unit and the
// nine-slice border in image pixels, as [left, bottom, right, top].
nlohmann::json SpriteMeta(const SpriteDef& sprite);
nlohmann::json RuntimeTable(const Manifest& manifest);

}  // namespace artgen

/*
 * Reads the sprite manifest and the files it refers to into one checked list, and produces the
 * JSON that describes the results. Plain sprite lists and picture sets are parsed differently, but
 * both end in AddSprite, which holds the rules common to all sprites. One set of seen paths runs
 * through the whole load, so a path may not repeat even across files. The first fault ends the
 * load with an exception that names the file and mostly the place inside it.
 */
#include "manifest.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>

namespace artgen {

namespace {

// Builds messages such as "m.json: /sprites/3/size/0: expected a positive number". Being marked
// noreturn, it lets the callers read a value straight after its check without an else branch.
[[noreturn]] void Fail(const std::string& file, const std::string& where, const std::string& what) {
    throw std::runtime_error(file + ": " + where + ": " + what);
}

// Integers and fractions both pass; zero does not, as it would leave a sprite without extent.
double PositiveNumber(const nlohmann::json& v, const std::string& file, const std::string& where) {
    if (!v.is_number() || !(v.get<double>() > 0)) Fail(file, where, "expected a positive number");
    return v.get<double>();
}

// Borders are in sprite units, and the sprite's width and height must already be set because they
// are compared here.
Slice ParseSlice(const nlohmann::json& v, const SpriteDef& s, const std::string& file,
                 const std::string& where) {
    if (!v.is_array() || v.size() != 4) {
        Fail(file, where, "expected [left, top, right, bottom]");
    }
    for (size_t i = 0; i < 4; ++i) {
        if (!v[i].is_number() || v[i].get<double>() < 0) {
            Fail(file, where + "/" + std::to_string(i), "expected a number >= 0");
        }
    }
    Slice slice{v[0].get<double>(), v[1].get<double>(), v[2].get<double>(), v[3].get<double>()};
    // The middle must be larger than zero: in a sprite 100 wide, 50 + 50 is refused while 49 + 50
    // leaves 1 unit and passes.
    if (slice.left + slice.right >= s.width || slice.top + slice.bottom >= s.height) {
        Fail(file, where, "borders leave no middle in a sprite of that size");
    }
    return slice;
}

// Syntax errors from the parser carry no file name, so they are rethrown with it in front.
nlohmann::json ReadJson(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file + ": cannot be read");
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(file + ": " + e.what());
    }
}

std::string NeedText(const nlohmann::json& o, const char* key, const std::string& file,
                     const std::string& where) {
    // The order matters: reading a missing key from a const JSON object is undefined, so contains
    // has to come first.
    if (!o.contains(key) || !o[key].is_string() || o[key].get<std::string>().empty()) {
        Fail(file, where + "/" + key, "expected a non-empty text");
    }
    return o[key].get<std::string>();
}

// The last gate for each sprite. The position passed in points at the entry in its own file, so a
// repeated path is reported where it occurs the second time.
void AddSprite(Manifest& m, std::set<std::string>& seen, SpriteDef s, const std::string& file,
               const std::string& where) {
    if (!IsValidResourcePath(s.path)) {
        Fail(file, where + "/path", "\"" + s.path + "\" is not a resource path");
    }
    if (!seen.insert(s.path).second) Fail(file, where + "/path", "repeats " + s.path);
    // The limit applies to pixels after scaling: 2100 units at scale 2 make 4200 and are refused.
    if (s.PixelWidth() > 4096 || s.PixelHeight() > 4096) {
        Fail(file, where + "/size", "larger than 4096 pixels");
    }
    m.sprites.push_back(std::move(s));
}

// Expands each set into one sprite per picture found in its files. Recipe, size and scale come
// from the set, while path, label and parameters come from the picture.
void LoadPictureSets(const nlohmann::json& sets, const std::string& manifestFile, Manifest& m,
                     std::set<std::string>& seen) {
    if (!sets.is_array()) Fail(manifestFile, "/pictureSets", "expected an array");
    // File names are relative to the manifest's directory, not to the working directory.
    const std::filesystem::path dir = std::filesystem::path(manifestFile).parent_path();
    for (size_t i = 0; i < sets.size(); ++i) {
        const std::string where = "/pictureSets/" + std::to_string(i);
        const auto& set = sets[i];
        if (!set.is_object()) Fail(manifestFile, where, "expected an object");
        // Holds what the pictures of this set share; each of them starts as a copy.
        SpriteDef base;
        const std::string prefix = NeedText(set, "prefix", manifestFile, where);
        base.recipe = NeedText(set, "recipe", manifestFile, where);
        if (!set.contains("size") || !set["size"].is_array() || set["size"].size() != 2) {
            Fail(manifestFile, where + "/size", "expected [width, height]");
        }
        base.width = PositiveNumber(set["size"][0], manifestFile, where + "/size/0");
        base.height = PositiveNumber(set["size"][1], manifestFile, where + "/size/1");
        if (set.contains("scale"))
            base.scale = PositiveNumber(set["scale"], manifestFile, where + "/scale");
        if (!set.contains("files") || !set["files"].is_array()) {
            Fail(manifestFile, where + "/files", "expected an array of file names");
        }
        for (const auto& name : set["files"]) {
            if (!name.is_string()) Fail(manifestFile, where + "/files", "expected file names");
            const std::string file = (dir / name.get<std::string>()).string();
            const nlohmann::json doc = ReadJson(file);
            if (!doc.contains("pictures") || !doc["pictures"].is_array()) {
                Fail(file, "/pictures", "expected an array");
            }
            for (size_t k = 0; k < doc["pictures"].size(); ++k) {
                const std::string at = "/pictures/" + std::to_string(k);
                const auto& p = doc["pictures"][k];
                if (!p.is_object()) Fail(file, at, "expected an object");
                SpriteDef s = base;
                // Prefix and id are joined as they are, so a folder prefix has to bring its own
                // slash: "levels/" and "cat" give "levels/cat".
                s.path = prefix + NeedText(p, "id", file, at);
                // Called just for its check: the text must be present, but its value is not kept.
                NeedText(p, "why", file, at);
                if (!p.contains("level") || !p["level"].is_number_integer()) {
                    Fail(file, at + "/level", "expected a level number");
                }
                // The contact sheet shows this label in place of the path.
                s.label = "Level " + std::to_string(p["level"].get<int>());
                // The picture object itself serves as the recipe's parameters, minus the three
                // keys used up here; any other key reaches the recipe.
                s.params = p;
                for (const char* key : {"id", "level", "why"}) s.params.erase(key);
                AddSprite(m, seen, std::move(s), file, at);
            }
        }
    }
}

// Serves the manifest's own list as well as those in separate sprite files. The caller must have
// made sure that the list is an array.
void LoadSprites(const nlohmann::json& list, const std::string& file, Manifest& m,
                 std::set<std::string>& seen) {
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string where = "/sprites/" + std::to_string(i);
        const auto& e = list[i];
        if (!e.is_object()) Fail(file, where, "expected an object");
        SpriteDef s;
        if (!e.contains("path") || !e["path"].is_string()) Fail(file, where + "/path", "missing");
        s.path = e["path"].get<std::string>();
        if (!e.contains("recipe") || !e["recipe"].is_string()) {
            Fail(file, where + "/recipe", "missing");
        }
        s.recipe = e["recipe"].get<std::string>();
        if (!e.contains("size") || !e["size"].is_array() || e["size"].size() != 2) {
            Fail(file, where + "/size", "expected [width, height]");
        }
        s.width = PositiveNumber(e["size"][0], file, where + "/size/0");
        s.height = PositiveNumber(e["size"][1], file, where + "/size/1");
        if (e.contains("scale")) s.scale = PositiveNumber(e["scale"], file, where + "/scale");
        // Comes after the size, which ParseSlice needs for its comparison.
        if (e.contains("slice")) s.slice = ParseSlice(e["slice"], s, file, where + "/slice");
        if (e.contains("params")) {
            if (!e["params"].is_object()) Fail(file, where + "/params", "expected an object");
            s.params = e["params"];
        }
        AddSprite(m, seen, std::move(s), file, where);
    }
}

}  // namespace

// Rounds to the nearest pixel, so 33.3 units at scale 1.5 make 49.95 and become 50. The drawing
// surface, the size limit and the runtime table all use this result and therefore agree.
int SpriteDef::PixelWidth() const {
    return static_cast<int>(std::lround(width * scale));
}
int SpriteDef::PixelHeight() const {
    return static_cast<int>(std::lround(height * scale));
}

// Accepts names of ASCII letters, digits, "_" and "-" joined by single slashes. Dots are refused,
// which rules out ".." and file extensions; the program appends the extensions itself.
bool IsValidResourcePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    size_t segment = 0;
    for (char c : path) {
        if (c == '/') {
            // The count of characters since the last slash exposes an empty part, as in
            // "ui//button".
            if (segment == 0) return false;
            segment = 0;
            continue;
        }
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
        ++segment;
    }
    return true;
}

// Sprites keep the order of loading: the manifest's own list, then the sprite files, then the
// picture sets. Drawing and the contact sheet follow that order.
Manifest LoadManifest(const std::string& file) {
    const nlohmann::json doc = ReadJson(file);
    Manifest m;
    std::set<std::string> seen;
    if (!doc.contains("palette") || !doc["palette"].is_object()) {
        Fail(file, "/palette", "expected an object of colours");
    }
    for (const auto& [name, value] : doc["palette"].items()) {
        // A value that is not text becomes an empty result, so it fails with the same message as a
        // malformed colour.
        auto colour = value.is_string() ? ParseHex(value.get<std::string>()) : std::nullopt;
        if (!colour) Fail(file, "/palette/" + name, "expected \"#RRGGBB\" or \"#RRGGBBAA\"");
        m.palette.Set(name, *colour);
    }
    if (!doc.contains("sprites") || !doc["sprites"].is_array()) {
        Fail(file, "/sprites", "expected an array");
    }
    LoadSprites(doc["sprites"], file, m, seen);
    if (doc.contains("spriteFiles")) {
        // More sprites in files of their own beside the manifest (a toy's pieces, say), in the
        // manifest's own form: {"sprites": [...]}.
        if (!doc["spriteFiles"].is_array()) Fail(file, "/spriteFiles", "expected file names");
        const std::filesystem::path dir = std::filesystem::path(file).parent_path();
        for (const auto& name : doc["spriteFiles"]) {
            if (!name.is_string()) Fail(file, "/spriteFiles", "expected file names");
            const std::string part = (dir / name.get<std::string>()).string();
            // Just the "sprites" list of such a file is read; a palette in it would have no
            // effect.
            const nlohmann::json more = ReadJson(part);
            if (!more.contains("sprites") || !more["sprites"].is_array()) {
                Fail(part, "/sprites", "expected an array");
            }
            LoadSprites(more["sprites"], part, m, seen);
        }
    }
    if (doc.contains("pictureSets")) LoadPictureSets(doc["pictureSets"], file, m, seen);
    return m;
}

// Describes one picture in pixels. At scale 2 the density is 200 pixels per unit.
nlohmann::json SpriteMeta(const SpriteDef& s) {
    nlohmann::json e;
    e["pixelsPerUnit"] = 100.0 * s.scale;
    // The order here is left, bottom, right, top, unlike the manifest's left, top, right, bottom:
    // a slice of 10, 20, 30, 40 at scale 2 becomes 20, 80, 60, 40.
    if (s.slice)
        e["border"] = {s.slice->left * s.scale, s.slice->bottom * s.scale,
                       s.slice->right * s.scale, s.slice->top * s.scale};
    return e;
}

// Gathers all sprites under their paths, which AddSprite has kept unique, so no entry overwrites
// another. Starting from an explicit object makes an empty manifest give {} rather than null.
nlohmann::json RuntimeTable(const Manifest& manifest) {
    nlohmann::json sprites = nlohmann::json::object();
    for (const SpriteDef& s : manifest.sprites) {
        nlohmann::json e;
        e["size"] = {s.width, s.height};
        e["pixels"] = {s.PixelWidth(), s.PixelHeight()};
        // Borders stay in sprite units here, in the manifest's order, whereas SpriteMeta scales
        // them to pixels.
        if (s.slice) e["slice"] = {s.slice->left, s.slice->top, s.slice->right, s.slice->bottom};
        sprites[s.path] = e;
    }
    return nlohmann::json{{"version", 1}, {"sprites", sprites}};
}

}  // namespace artgen

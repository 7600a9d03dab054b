// artgen: draws every sprite of the sprite manifest from its recipe and writes it as PNG at its
// resource path under the asset root, plus the runtime sprite table; optionally a contact sheet.

#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "contact_sheet.h"
#include "fonts.h"
#include "manifest.h"
#include "recipe.h"

namespace fs = std::filesystem;
using namespace artgen;

namespace {

struct Options {
    std::string manifest;
    std::string out;
    std::string sheet;
    std::string only;  // draw only paths starting with this
    FontPaths fonts;
};

const char* kUsage =
    "usage: artgen --manifest FILE [--out DIR] [--contact-sheet FILE.png] [--only PREFIX]\n"
    "              --font-cjk FILE [--font-cjk-bold FILE] [--cjk-family NAME] --font-emoji FILE\n";

// Fills the options from flag and value pairs and returns false with a message at the first fault.
// The error text must be empty on entry, since the result at the end is read from it. An option
// needs just one entry in the map, and a repeated flag keeps its last value.
bool ParseArgs(int argc, char** argv, Options& o, std::string& error) {
    const std::map<std::string, std::string*> flags = {
        {"--manifest", &o.manifest},      {"--out", &o.out},
        {"--contact-sheet", &o.sheet},    {"--only", &o.only},
        {"--font-cjk", &o.fonts.cjk},     {"--font-cjk-bold", &o.fonts.cjkBold},
        {"--font-emoji", &o.fonts.emoji}, {"--cjk-family", &o.fonts.cjkFamily},
    };
    for (int i = 1; i < argc; ++i) {
        auto it = flags.find(argv[i]);
        if (it == flags.end()) {
            error = std::string("unknown argument ") + argv[i];
            return false;
        }
        // Whatever follows a flag is taken as its value, even if it looks like another flag:
        // "--out --only" sets the output directory to "--only".
        if (i + 1 >= argc) {
            error = it->first + " needs a value";
            return false;
        }
        *it->second = argv[++i];
    }
    // An empty value counts the same as a flag not given.
    if (o.manifest.empty()) {
        error = "--manifest is required";
    } else if (o.out.empty() && o.sheet.empty()) {
        error = "nothing to do: give --out or --contact-sheet";
    } else if (o.fonts.cjk.empty() || o.fonts.emoji.empty()) {
        error = "--font-cjk and --font-emoji are required";
    }
    return error.empty();
}

// A font that is not there is the most likely set-up fault: say which setting points at it.
void CheckFont(const std::string& path, const char* setting, const char* package) {
    // The setting is just quoted in the message; the path itself came from the command line.
    if (!fs::is_regular_file(path)) {
        throw std::runtime_error("font not found: '" + path + "' (install " + package + " or set " +
                                 setting + ")");
    }
}

// Renders one sprite into a new surface that the caller must destroy. On each failure the surface
// is released here and the exception carries the sprite's path, so the user sees which entry is at
// fault.
cairo_surface_t* Draw(const SpriteDef& s, const Manifest& m, const Fonts& fonts) {
    auto it = AllRecipes().find(s.recipe);
    if (it == AllRecipes().end()) {
        throw std::runtime_error(s.path + ": unknown recipe \"" + s.recipe + "\"");
    }
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s.PixelWidth(), s.PixelHeight());
    cairo_t* cr = cairo_create(surface);
    // Recipes draw in sprite units and the scale turns these into pixels: a width of 100 at scale
    // 2 fills 200 pixels.
    cairo_scale(cr, s.scale, s.scale);
    RecipeContext ctx{cr, s, m.palette, fonts, s.width, s.height};
    try {
        it->second(ctx);
    } catch (const std::exception& e) {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        throw std::runtime_error(s.path + ": " + e.what());
    }
    // Cairo errors stick to the context, so this one check after the recipe covers every drawing
    // call before it, and a surface that could not be created too. It must be read before the
    // context is destroyed.
    const cairo_status_t st = cairo_status(cr);
    cairo_destroy(cr);
    if (st != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        throw std::runtime_error(s.path + ": drawing failed: " + cairo_status_to_string(st));
    }
    // Finishes pending drawing so that the pixels are complete for whoever reads the surface next.
    cairo_surface_flush(surface);
    return surface;
}

// Writes through a temporary name so that an interrupted run never leaves a truncated PNG.
void WritePng(cairo_surface_t* surface, const fs::path& file) {
    fs::create_directories(file.parent_path());
    // The temporary file lies in the target's own directory, so the rename stays within one file
    // system and replaces an older file in one step. A failed write throws first and leaves the
    // old file as it was.
    const fs::path tmp = file.string() + ".tmp";
    const cairo_status_t st = cairo_surface_write_to_png(surface, tmp.c_str());
    if (st != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("cannot write '" + tmp.string() +
                                 "': " + cairo_status_to_string(st));
    }
    fs::rename(tmp, file);
}

void WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    const fs::path tmp = file.string() + ".tmp";
    {
        // The inner block closes the stream, and so flushes it, before the rename.
        std::ofstream out(tmp);
        out << text;
        if (!out) throw std::runtime_error("cannot write '" + tmp.string() + "'");
    }
    fs::rename(tmp, file);
}

}  // namespace

// Exit codes are 2 for a wrong command line, 1 for a failure during the run and 0 for success.
// Fonts and manifest are checked before the first sprite is drawn.
int main(int argc, char** argv) {
    Options opt;
    std::string error;
    if (!ParseArgs(argc, argv, opt, error)) {
        std::fprintf(stderr, "artgen: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    // Declared outside the try block so that the error path can release the surfaces too.
    std::vector<DrawnSprite> drawn;
    try {
        CheckFont(opt.fonts.cjk, "QUOVA_FONT_CJK", "fonts-noto-cjk");
        if (!opt.fonts.cjkBold.empty()) {
            CheckFont(opt.fonts.cjkBold, "QUOVA_FONT_CJK_BOLD", "fonts-noto-cjk");
        }
        CheckFont(opt.fonts.emoji, "QUOVA_FONT_EMOJI", "fonts-noto-color-emoji");
        const Manifest manifest = LoadManifest(opt.manifest);
        // Looks at every recipe name first, including sprites that --only leaves out, so a
        // misspelt one stops the run before anything is written.
        for (const SpriteDef& s : manifest.sprites) {
            if (AllRecipes().count(s.recipe) == 0) {
                throw std::runtime_error(s.path + ": unknown recipe \"" + s.recipe + "\"");
            }
        }
        const Fonts fonts(opt.fonts);
        for (const SpriteDef& s : manifest.sprites) {
            // rfind from position 0 can match just at the start, which makes this a prefix test
            // without searching the whole path.
            if (!opt.only.empty() && s.path.rfind(opt.only, 0) != 0) continue;
            // Keeps a pointer into manifest.sprites, so that list must not change while drawn is
            // in use.
            drawn.push_back({&s, Draw(s, manifest, fonts)});
            if (!opt.out.empty()) {
                const fs::path base = fs::path(opt.out) / "resources" / s.path;
                WritePng(drawn.back().surface, base.string() + ".png");
                WriteText(base.string() + ".sprite.json", SpriteMeta(s).dump() + "\n");
            }
            // Only the contact sheet needs the pictures again; 134 level pictures alone would
            // otherwise hold some 180 MB until the end.
            if (opt.sheet.empty()) {
                cairo_surface_destroy(drawn.back().surface);
                drawn.pop_back();
            }
        }
        // A run limited by --only leaves the existing table alone.
        if (!opt.out.empty() && opt.only.empty()) {
            WriteText(fs::path(opt.out) / "sprites.json", RuntimeTable(manifest).dump(2) + "\n");
        }
        // The sheet shows just the sprites drawn in this run; with a prefix that matches none it
        // has a header and no cells.
        if (!opt.sheet.empty() && !WriteContactSheet(opt.sheet, drawn, fonts, error)) {
            throw std::runtime_error(error);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        for (DrawnSprite& d : drawn) cairo_surface_destroy(d.surface);
        return 1;
    }
    // The manifest went out of scope with the try block, so def must not be followed here; only
    // the surfaces are still valid.
    for (DrawnSprite& d : drawn) cairo_surface_destroy(d.surface);
    return 0;
}

#pragma once
// A recipe draws one sprite onto a transparent surface whose matrix is already set to reference
// units (0..w, 0..h). Recipes are registered by name; the manifest names them.

#include <cairo.h>

#include <functional>
#include <map>
#include <string>

#include "color.h"
#include "fonts.h"
#include "manifest.h"

namespace artgen {

struct RecipeContext {
    cairo_t* cr;
    const SpriteDef& def;
    const Palette& palette;
    const Fonts& fonts;
    double w, h;

    Rgba Colour(const std::string& name) const { return palette[name]; }
    // A parameter colour: a palette name or "#RRGGBB[AA]"; `fallback` names a palette colour.
    Rgba ParamColour(const char* key, const std::string& fallback) const;
    double Num(const char* key, double fallback) const;
    std::string Text(const char* key, const std::string& fallback) const;
    bool Flag(const char* key, bool fallback) const;
    // The warm tint all shadows share.
    Rgba Shadow(double alpha) const { return Alpha(palette["shadow"], alpha); }
};

using Recipe = std::function<void(RecipeContext&)>;
using RecipeTable = std::map<std::string, Recipe>;

void AddWidgetRecipes(RecipeTable& table);    // panels, buttons, stars, switch, level buttons
void AddScreenRecipes(RecipeTable& table);    // backgrounds, launcher, gold, top bar, bonus
void AddFlagRecipes(RecipeTable& table);      // region flags
void AddIconRecipes(RecipeTable& table);      // dashboard icons, first half
void AddIconRecipesMore(RecipeTable& table);  // dashboard icons, second half
void AddPictureRecipes(RecipeTable& table);   // illustrated scenes (the idiom game's levels)

// A recipe file of its own (a toy's pieces, say) registers its recipes without an edit here, by
// defining one of these at namespace scope:  const RecipeFile kWoodCube(AddWoodCubeRecipes);
struct RecipeFile {
    explicit RecipeFile(void (*add)(RecipeTable&));
};

const RecipeTable& AllRecipes();

}  // namespace artgen

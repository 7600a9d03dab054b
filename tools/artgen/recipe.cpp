/*
 * Reads typed sprite parameters and builds the table of recipes by name. A missing parameter gives
 * the caller's fallback, while a value of the wrong JSON type throws std::runtime_error. The table
 * is built once, in the first AllRecipes call: the fixed groups add their recipes, then the
 * functions queued by RecipeFile constructors run. A RecipeFile constructed after that call
 * therefore has no effect on the table.
 */
#include "recipe.h"

#include <stdexcept>
#include <vector>

namespace artgen {

Rgba RecipeContext::ParamColour(const char* key, const std::string& fallback) const {
    if (!def.params.contains(key)) return palette[fallback];
    const auto& v = def.params[key];
    if (!v.is_string()) throw std::runtime_error(std::string("parameter ") + key + " is no colour");
    const std::string s = v.get<std::string>();
    // Hex is tried first; text that does not parse as hex is looked up as a palette name.
    if (auto hex = ParseHex(s)) return *hex;
    return palette[s];
}

double RecipeContext::Num(const char* key, double fallback) const {
    if (!def.params.contains(key)) return fallback;
    const auto& v = def.params[key];
    if (!v.is_number()) throw std::runtime_error(std::string("parameter ") + key + " is no number");
    return v.get<double>();
}

std::string RecipeContext::Text(const char* key, const std::string& fallback) const {
    if (!def.params.contains(key)) return fallback;
    const auto& v = def.params[key];
    if (!v.is_string()) throw std::runtime_error(std::string("parameter ") + key + " is no text");
    return v.get<std::string>();
}

bool RecipeContext::Flag(const char* key, bool fallback) const {
    if (!def.params.contains(key)) return fallback;
    const auto& v = def.params[key];
    if (!v.is_boolean()) throw std::runtime_error(std::string("parameter ") + key + " is no flag");
    return v.get<bool>();
}

namespace {

// A function-local static, so the list exists before any RecipeFile constructor pushes to it,
// whatever the initialisation order of globals across source files.
std::vector<void (*)(RecipeTable&)>& RecipeFiles() {
    static std::vector<void (*)(RecipeTable&)> files;
    return files;
}

}  // namespace

RecipeFile::RecipeFile(void (*add)(RecipeTable&)) {
    RecipeFiles().push_back(add);
}

const RecipeTable& AllRecipes() {
    static const RecipeTable table = [] {
        RecipeTable t;
        AddWidgetRecipes(t);
        AddScreenRecipes(t);
        AddFlagRecipes(t);
        AddIconRecipes(t);
        AddIconRecipesMore(t);
        AddPictureRecipes(t);
        for (auto add : RecipeFiles()) add(t);
        return t;
    }();
    return table;
}

}  // namespace artgen

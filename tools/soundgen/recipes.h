#pragma once
// Sound recipes: a named generator plus parameters from assets/sound/sounds.json. One-shot
// effects are mono; the music loop is stereo.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "dsp.h"

namespace soundgen {

struct SoundDef {
    std::string path;
    std::string recipe;
    std::string format = "wav";  // "wav" or "ogg"
    uint64_t seed = 1;
    double peakDb = -3;
    bool loop = false;  // the sound is meant to be played looping
    nlohmann::json params = nlohmann::json::object();

    double Num(const char* key, double fallback) const;
};

struct Sound {
    Stereo audio;
    int channels = 1;  // 1: only audio.left is used
    bool loop = false;
};

struct RecipeEnv {
    double rate = 44100;
    std::string recipeDir;  // where score files and other recipe data live
};

using SoundRecipe = std::function<Sound(const SoundDef&, const RecipeEnv&)>;

const std::map<std::string, SoundRecipe>& SoundRecipes();

// The background music loop (music.cpp): reads the score file named by the entry's "score".
Sound RenderMusic(const SoundDef& def, const RecipeEnv& env);

}  // namespace soundgen

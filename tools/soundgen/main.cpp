// soundgen: renders every sound of assets/sound/sounds.json with its recipe and writes it at its
// resource path under the asset root; --report prints the level statistics of each sound.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "audio_file.h"
#include "effects.h"
#include "recipes.h"

namespace fs = std::filesystem;
using namespace soundgen;

namespace {

const char* kUsage = "usage: soundgen --recipes DIR --out DIR [--only PREFIX] [--report]\n";

// Dots are not accepted, so a path can hold neither ".." nor an extension; main appends the format
// as the extension. An empty path, a slash at either end and a double slash are refused too.
bool IsResourcePath(const std::string& p) {
    if (p.empty() || p.front() == '/' || p.back() == '/' || p.find("//") != std::string::npos) {
        return false;
    }
    for (char c : p) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '/';
        if (!ok) return false;
    }
    return true;
}

// Checks every entry before main renders anything, so a mistake in the last one stops the run with
// no sound written. The rate comes back through the reference, and errors give the entry's index
// from 0.
std::vector<SoundDef> LoadSpecs(const std::string& file, double& rate) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file + ": cannot be read");
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(file + ": " + e.what());
    }
    rate = doc.value("sampleRate", 44100.0);
    if (!doc.contains("sounds") || !doc["sounds"].is_array()) {
        throw std::runtime_error(file + ": /sounds: expected an array");
    }
    std::vector<SoundDef> specs;
    std::set<std::string> seen;
    for (size_t i = 0; i < doc["sounds"].size(); ++i) {
        const auto& e = doc["sounds"][i];
        const std::string where = file + ": /sounds/" + std::to_string(i);
        SoundDef s;
        // at() throws when path or recipe is missing, while value() falls back only for an absent
        // key: a value of the wrong type still ends in the catch below.
        try {
            s.path = e.at("path").get<std::string>();
            s.recipe = e.at("recipe").get<std::string>();
            s.format = e.value("format", "wav");
            s.seed = e.value("seed", 1ull);
            s.peakDb = e.value("peakDb", -3.0);
            s.loop = e.value("loop", false);
            if (e.contains("params")) s.params = e.at("params");
        } catch (const nlohmann::json::exception& ex) {
            throw std::runtime_error(where + ": " + ex.what());
        }
        if (!IsResourcePath(s.path))
            throw std::runtime_error(where + ": bad resource path " + s.path);
        // Only the path is compared, so the same path listed once as wav and once as ogg is also a
        // repeat.
        if (!seen.insert(s.path).second) throw std::runtime_error(where + ": repeats " + s.path);
        // With the name checked here, the at() lookup in main can't fail.
        if (SoundRecipes().count(s.recipe) == 0) {
            throw std::runtime_error(where + ": unknown recipe \"" + s.recipe + "\"");
        }
        if (s.format != "wav" && s.format != "ogg") {
            throw std::runtime_error(where + ": format must be wav or ogg");
        }
        if (s.peakDb > 0) throw std::runtime_error(where + ": peakDb above 0 dBFS would clip");
        specs.push_back(std::move(s));
    }
    return specs;
}

}  // namespace

// Returns 2 for a bad command line, 1 when loading, rendering or writing fails, and 0 otherwise.
// The first failing sound ends the run; those written before it stay on disk.
int main(int argc, char** argv) {
    std::string recipes, out, only;
    bool report = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that needs a value but comes last fails this test and is reported as an
        // unknown argument.
        if ((a == "--recipes" || a == "--out" || a == "--only") && i + 1 < argc) {
            (a == "--recipes" ? recipes : a == "--out" ? out : only) = argv[++i];
        } else if (a == "--report") {
            report = true;
        } else {
            std::fprintf(stderr, "soundgen: unknown argument %s\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    if (recipes.empty() || out.empty()) {
        std::fprintf(stderr, "soundgen: --recipes and --out are required\n%s", kUsage);
        return 2;
    }
    try {
        double rate = 44100;
        const std::vector<SoundDef> specs = LoadSpecs(recipes + "/sounds.json", rate);
        const RecipeEnv env{rate, recipes};
        if (report)
            std::printf("%-40s %7s %8s %8s %9s %8s\n", "sound", "seconds", "peak dB", "rms dB",
                        "dc", "join");
        for (const SoundDef& s : specs) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test: "ui/" selects "ui/tap" but not "menu/ui/tap". Skipped entries have still been
            // validated.
            if (!only.empty() && s.path.rfind(only, 0) != 0) continue;
            Sound sound;
            try {
                // Recipe errors may not say which sound they belong to, so the path is put in
                // front.
                sound = SoundRecipes().at(s.recipe)(s, env);
            } catch (const std::exception& e) {
                throw std::runtime_error(s.path + ": " + e.what());
            }
            if (sound.audio.size() == 0)
                throw std::runtime_error(s.path + ": recipe made no samples");
            if (sound.channels == 1) {
                // A mono sound lives in the left channel alone; levels, statistics and the file
                // are all taken from there.
                sound.audio.right.clear();
                NormalisePeak(sound.audio.left, s.peakDb);
            } else {
                NormalisePeak(sound.audio, s.peakDb);
            }
            // With out "build", path "ui/tap" and format "wav" this gives
            // build/resources/ui/tap.wav.
            const fs::path file = fs::path(out) / "resources" / (s.path + "." + s.format);
            WriteSound(file.string(), sound, static_cast<int>(rate), s.format);
            if (report) {
                // Measured after normalising, so the peak column should show the requested peakDb.
                // The figures describe the samples in memory, not what an Ogg decoder would
                // return.
                const Stats st =
                    sound.channels == 1 ? Measure(sound.audio.left) : Measure(sound.audio);
                std::printf("%-40s %7.3f %8.2f %8.2f %9.5f %8.5f\n", s.path.c_str(),
                            st.frames / rate, st.peakDb, st.rmsDb, st.dc, st.joinStep);
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}

#pragma once
// Headless runs of the real shell scene through the fixture program, and look-ups in the dumps
// they write. Each Shell has a fresh data folder, removed afterwards.

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace shelltest {

namespace fs = std::filesystem;
using nlohmann::json;

struct Shell {
    fs::path dir = fs::temp_directory_path() /
                   ("quova-shell-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    static inline int counter = 0;
    std::string log;
    Shell() { fs::create_directories(dir); }
    ~Shell() { fs::remove_all(dir); }

    // Off: the shipped games alone, for a game whose path a fixture stands in for (Mini/Pea).
    bool withFixtureGames = true;

    // Runs the fixture program on the shell scene with the fixture games beside the real ones.
    int Play(const std::string& script, const std::string& extra = "") {
        std::ofstream(dir / "s.txt") << script;
        const std::string resources =
            withFixtureGames ? std::string(" --resources ") + QUOVA_FIXTURES + "/shell" : "";
        const std::string cmd = std::string(QUOVA_FIXTURE_BIN) + " --headless" + resources +
                                " --data-dir " + dir.string() + " --script " +
                                (dir / "s.txt").string() + " " + extra + " > " +
                                (dir / "out.txt").string() + " 2>&1";
        const int status = std::system(cmd.c_str());
        std::ifstream in(dir / "out.txt");
        std::stringstream text;
        text << in.rdbuf();
        log = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Puts the stand-in game (it calls TryShowTVFirst on its first frame, as the idiom game does)
    // at the template path of the catalogue game TYPE/NAME; returns the option that finds it.
    std::string StandIn(const std::string& typeName) const {
        const fs::path folder = dir / "overlay/resources/Games" / typeName / "Prefab";
        fs::create_directories(folder);
        fs::copy_file(std::string(QUOVA_FIXTURES) +
                          "/shell/resources/Games/Challenge/Fixture/Prefab/Game.json",
                      folder / "Game.json", fs::copy_options::overwrite_existing);
        return "--resources " + (dir / "overlay").string();
    }
    std::string File(const std::string& name) const { return (dir / name).string(); }
    json Json(const std::string& name) const {
        std::ifstream in(dir / name);
        return json::parse(in);
    }
};

inline const json* Find(const json& list, const std::string& path) {
    const size_t slash = path.find('/', 1);
    const std::string name =
        path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
    for (const json& o : list) {
        if (o["name"] != name) continue;
        if (slash == std::string::npos) return &o;
        return Find(o["children"], path.substr(slash));
    }
    return nullptr;
}

inline bool Active(const json& dump, const std::string& path) {
    const json* o = Find(dump, path);
    return o && (*o)["active"].get<bool>();
}

inline const json& Component(const json& object, const std::string& type) {
    for (const json& c : object["components"])
        if (c["type"] == type) return c;
    static const json none;
    return none;
}

inline std::string DumpAt(std::initializer_list<int> frames, const Shell& s) {
    std::string script;
    int at = 0;
    for (int f : frames) {
        script += "wait " + std::to_string(f - at) + "\ndump-scene " +
                  s.File("f" + std::to_string(f) + ".json") + "\n";
        at = f;
    }
    return script;
}

// The audio lines of a run's log, in order, without the volume and pitch ("play Sounds/UI/Tap").
inline std::vector<std::string> AudioLines(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find("audio: ");
        if (at == std::string::npos) continue;
        std::string what = line.substr(at + 7);
        what = what.substr(0, what.find(" volume="));
        lines.push_back(what);
    }
    return lines;
}

}  // namespace shelltest

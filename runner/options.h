#pragma once
// The command line of the program: parsed into RunnerOptions, or one line naming the problem.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace runner {

struct RunnerOptions {
    bool headless = false;
    std::optional<long> frames;
    float dt = 1.0f / 60.0f;  // seconds, 0.0001 to 1
    int screenWidth = 750;
    int screenHeight = 1334;
    bool screenGiven = false;
    std::string dataDir;  // empty: $XDG_DATA_HOME/quova
    std::string lang;     // empty: from the environment
    std::optional<uint64_t> seed;
    std::string scriptFile;
    std::string logFile;
    bool logDebug = false;  // diagnostic lines too (Log::Debug)
    std::string frameTimesFile;  // empty: no frame-time record
    std::string entryDevice;
    std::string entry;    // "TYPE/NAME" or "*"
    std::string scene = "Shell";
    std::string assetDir;  // empty: the build's asset folder
    std::vector<std::string> resourceDirs;  // searched before the asset folder
    bool mouseTouch = true;
    bool fps = false;       // the frame-rate readout over the scene
    std::optional<uint64_t> monkeySeed;  // --monkey: the random-input soak's seed
    double monkeyMinutes = 0;            // --minutes: its wall time
    std::optional<double> monkeyFrameLimitMs;  // --frame-limit: a steady frame's CPU ms at most
    bool help = false;
};

// Parses argv (without the program name). On error returns nullopt and sets `error`.
std::optional<RunnerOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);

// What --help prints: the usage, every option, the script commands and the exit status.
std::string HelpText();

// The language the system reports: --lang, else LC_ALL / LC_MESSAGES / LANG ("zh_CN.UTF-8"
// gives "zh_CN"), else "en_US".
std::string SystemLanguage(const std::string& override);

// Where stored settings live: --data-dir, else (on Android) the app's internal storage, else
// $XDG_DATA_HOME/quova, else ~/.local/share/quova.
std::string DataDir(const std::string& override);

}  // namespace runner

/*
 * Takes the program from its arguments to its exit status: it reads options and script, registers
 * types, opens the window if there is one, builds the engine, loads the scene and runs frames
 * until something ends the loop. In each frame the soak or the script feeds its input first, then
 * window events are pumped, the engine runs, and the costs are recorded. The signal handlers share
 * only gStopRequested with the loop. The engine shuts down before the soak's end checks, which
 * look at the store after its last flush.
 */
#include "runner/runner.h"

#include <chrono>
#include <csignal>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "engine/platform/frame_capture.h"
#include "engine/platform/sdl/sdl_window.h"
#include "engine/platform/system.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"
#include "runner/frame_times.h"
#include "runner/options.h"
#include "runner/script.h"

namespace runner {
namespace {

// Ctrl-C or a polite kill ends the run like a normal quit, so the settings are flushed.
volatile std::sig_atomic_t gStopRequested = 0;
// A handler may do very little, so it only sets the flag. The loop reads it between frames, so the
// frame in progress is finished first.
void OnStopSignal(int) { gStopRequested = 1; }

// The calling thread's CPU time in ms: a frame's cost without the time others took the core.
double ThreadCpuMs() {
    // Only the difference between two readings taken on the same thread means anything. 2 s and
    // 500000 ns give 2000.5.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// Hands `code` back so that a caller can print the line and return in one statement.
int Problem(const std::string& line, int code) {
    std::fprintf(stderr, "quova: %s\n", line.c_str());
    return code;
}

std::string SceneFile(const RunnerOptions& o, const std::string& assetRoot) {
    // The size test keeps size() - 5 from wrapping on short names, where compare would throw.
    // "Shell" becomes <root>/scenes/Shell.json, while "test/a.json" is used as it stands, relative
    // to the working folder.
    if (o.scene.size() > 5 && o.scene.compare(o.scene.size() - 5, 5, ".json") == 0) return o.scene;
    return assetRoot + "/scenes/" + o.scene + ".json";
}

// The frame-rate readout of --fps, a behaviour of the game layer found by its registered name.
constexpr const char* kFpsDisplayType = "App.FPSDisplay";

// Needs the game's types registered and the scene loaded, as it looks the type up by name and adds
// an object to the current scene. An unknown type and a failed Create both end as a null `display`
// and the same error.
bool AddFpsDisplay(engine::Engine& eng, std::string& error) {
    const engine::TypeInfo* type = engine::TypeRegistry::Global().Find(kFpsDisplayType);
    std::unique_ptr<engine::Component> display =
        type ? engine::TypeRegistry::Global().Create(*type) : nullptr;
    if (!display) {
        error = std::string("--fps needs the behaviour ") + kFpsDisplayType +
                ", which this program does not register";
        return false;
    }
    eng.GetScene().CreateObject("FPSDisplay")->AddComponent(std::move(display));
    return true;
}

// The option wins over the environment, and the environment over the folder fixed at build time.
// An empty variable counts as not set.
std::string AssetRoot(const RunnerOptions& o) {
    if (!o.assetDir.empty()) return o.assetDir;
    if (const char* env = std::getenv("QUOVA_ASSETS"); env && *env) return env;
    return QUOVA_DEFAULT_ASSET_DIR;
}

}  // namespace

int RunMain(int argc, char** argv, const GameHooks& hooks) {
    // Taken before anything else, so the load and launch times written later include the parsing
    // and all the setup.
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    std::optional<RunnerOptions> parsed = ParseOptions(args, error);
    if (!parsed) return Problem(error, 2);
    const RunnerOptions& o = *parsed;
    // Looked at only after a successful parse, so a bad argument beside --help still ends with
    // status 2.
    if (o.help) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    std::optional<Script> script;
    // The script is parsed before a log, window or engine exists, so a mistake in it ends the run
    // with nothing to undo.
    if (!o.scriptFile.empty()) {
        std::optional<std::string> text = engine::Resources::ReadFile(o.scriptFile, error);
        if (!text) return Problem(error.empty() ? "cannot read script " + o.scriptFile : error, 2);
        script = ParseScript(*text, o.scriptFile, error);
        if (!script) return Problem(error, 2);
    }
    engine::Log::SetDebug(o.logDebug);
    if (!o.logFile.empty() && !engine::Log::OpenFile(o.logFile))
        return Problem("cannot write the log file " + o.logFile, 2);
    FrameTimes frameTimes;
    if (!o.frameTimesFile.empty() && !frameTimes.Open(o.frameTimesFile)) {
        engine::Log::CloseFile();
        return Problem("cannot write the frame-time file " + o.frameTimesFile, 2);
    }

    engine::RegisterEngineTypes();
    if (hooks.registerTypes) hooks.registerTypes();
    // Runs before the hooks.landscape call below, because the default screen shape depends on the
    // entry device handed over here.
    if (hooks.applyEntry && !hooks.applyEntry(o.entryDevice, o.entry, error)) {
        engine::Log::CloseFile();
        return Problem(error, 2);
    }

    // The build's shape picks the screen's unless --screen says otherwise.
    const bool landscape = o.screenGiven ? o.screenWidth > o.screenHeight
                                         : (hooks.landscape && hooks.landscape());
    // Declared before the engine, so it is destroyed after it; the render device is made from this
    // window's handle. Headless runs leave it empty, and the code below tests it to tell the two
    // modes apart.
    std::optional<engine::SdlWindow> window;
    if (!o.headless) {
        engine::WindowConfig wc;
        wc.landscape = landscape;
        wc.mouseAsTouch = o.mouseTouch;
        window.emplace();
        if (!window->Open(wc, error)) {
            engine::Log::CloseFile();
            return Problem(error + "; run with --headless to play without a window", 2);
        }
    }

    engine::EngineConfig config;
    config.assetRoot = AssetRoot(o);
    config.overlayRoots = o.resourceDirs;
    config.settingsPath = DataDir(o.dataDir) + "/settings.sqlite";
    config.language = SystemLanguage(o.lang);
    // The platform's preference counts only in a window without --lang, so a headless run's
    // language depends on the option and the environment alone.
    if (window && o.lang.empty()) {
        const std::string preferred = engine::system::PreferredLanguage();
        if (!preferred.empty()) config.language = preferred;
    }
    config.headless = o.headless;
    config.screenWidth = o.screenWidth;
    config.screenHeight = o.screenHeight;
    // Turns the default 750x1334 into 1334x750. A size from --screen is not swapped, as it already
    // has the shape asked for. With a window, the next line replaces either with the real drawable
    // size.
    if (!o.screenGiven && landscape) std::swap(config.screenWidth, config.screenHeight);
    if (window) window->DrawableSize(config.screenWidth, config.screenHeight);
    if (o.seed) {
        config.seeded = true;
        config.seed = *o.seed;
    }
    if (!o.entry.empty()) config.launchOptions["entry"] = o.entry;
    if (!o.entryDevice.empty()) config.launchOptions["entry-device"] = o.entryDevice;

    engine::Engine eng(config);
    // Every frame is drawn, so a screenshot shows what a player would see.
    engine::RenderSystem& renderSystem = eng.GetSubsystem<engine::RenderSystem>();
    if (window) {
        renderSystem.UseDevice(engine::RenderDevice::CreateForWindow(window->Handle(), true));
        if (renderSystem.Device()) window->SetVsyncActive(renderSystem.Device()->VsyncActive());
    }
    if (!renderSystem.Device()) {
        eng.Shutdown();
        return Problem("cannot draw: no renderer could be made", 1);
    }
    if (!engine::LoadSceneFile(eng, SceneFile(o, config.assetRoot))) {
        eng.Shutdown();
        engine::Log::CloseFile();
        return 1;
    }

    if (o.fps && !AddFpsDisplay(eng, error)) {
        eng.Shutdown();
        engine::Log::CloseFile();
        return Problem(error, 2);
    }

    frameTimes.WriteLoaded(started);

    engine::FrameCapture capture(eng);
    std::optional<ScriptPlayer> player;
    ScriptHooks scriptHooks;
    // The hooks hold references to the engine, the capture and the render system. The player that
    // keeps them is declared after all three, so it is destroyed first.
    scriptHooks.click = [&eng](const std::string& path, std::string& err) {
        return eng.GetSubsystem<engine::UISystem>().Click(path, err);
    };
    scriptHooks.clickText = [&eng](const std::string& path, const std::string& label,
                                   std::string& err) {
        return eng.GetSubsystem<engine::UISystem>().ClickByText(path, label, err);
    };
    if (window) {
        // A presented window frame cannot be read back: the next frame is captured as it is drawn.
        scriptHooks.screenshot = [&capture](const std::string& file, std::string&) {
            capture.Request(file);
            return true;
        };
        scriptHooks.screenshotWritten = [&capture](std::string& err) {
            return capture.Written(err);
        };
    } else {
        // Headless, the frame is saved during the call and errors come back at once, so
        // screenshotWritten stays unset.
        scriptHooks.screenshot = [&renderSystem](const std::string& file, std::string& err) {
            return renderSystem.Device()->SavePng(file, err);
        };
    }
    if (script) player.emplace(std::move(*script), eng, std::move(scriptHooks), o.dt);
    // At most one of `player` and `monkey` is filled, since ParseOptions refuses both together.
    std::optional<Monkey> monkey;
    if (o.monkeySeed)
        monkey.emplace(*o.monkeySeed, o.monkeyMinutes, eng, hooks.monkey, hooks.tv && hooks.tv(),
                       o.monkeyFrameLimitMs.value_or(FrameBudget::kBudgetMs));

    // Set only now, so Ctrl-C during loading still ends the program at once, while during the
    // shutdown it only sets the flag and does not cut the flush short.
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
    int code = 0;
    for (long frame = 0; !gStopRequested; ++frame) {
        // The script's commands that take no frame run even when the frame budget is spent.
        if (monkey && !monkey->BeforeFrame()) break;
        if (player && !player->BeforeFrame()) {
            // False from the player means either a normal end of the script or a failure; only the
            // failure changes the exit status.
            if (player->Failed()) {
                engine::Log::Error(player->Error());
                code = 1;
            }
            break;
        }
        // A screenshot waiting for its frame gets it, so the file is written before the end.
        if (o.frames && frame >= *o.frames && !(player && player->ScreenshotWaiting())) break;
        if (window && !window->PumpEvents(eng)) break;  // the window was closed: a normal quit
        // The two readings enclose RunFrame alone, so event pumping and the frame-time file do not
        // count against the soak's limit.
        const double cpuBefore = monkey ? ThreadCpuMs() : 0;
        eng.RunFrame(window ? window->Pace(eng.GetTime().targetFrameRate) : o.dt);
        if (monkey) monkey->AfterFrame(ThreadCpuMs() - cpuBefore);
        frameTimes.Write(eng.LastFrame());
        if (frame == 0) frameTimes.WriteLaunch(started);
        // Tested after the frame was recorded, so the last frame is in the figures too. A quit
        // ends a normal run with status 0 but is reported to the soak, which counts it as a
        // failure.
        if (eng.QuitRequested()) {
            if (monkey) monkey->QuitRequested();
            break;
        }
    }
    // Copied now because the settings are reached through the engine, which is shut down next.
    const std::string storePath = eng.Settings().Path();
    eng.Shutdown();
    // After the last flush, the soak's end checks and its summary, on stdout and in the log.
    if (monkey) {
        if (!monkey->Finish(storePath)) code = 1;
        const std::string summary = monkey->Summary();
        std::fputs(summary.c_str(), stdout);
        std::fflush(stdout);
        // Into the log file only: the lines are on stdout already.
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        size_t from = 0;
        // Logs one entry per line: "ab\ncd\n" gives "ab" from 0 and "cd" from 3, then the search
        // from 6 finds nothing. Only text ended by a newline is logged.
        for (size_t nl; (nl = summary.find('\n', from)) != std::string::npos; from = nl + 1)
            engine::Log::Info(summary.substr(from, nl - from));
        engine::Log::SetSink(nullptr);
        if (code != 0) {
            // The two arms differ in type, so the result is a temporary string, which the const
            // reference keeps alive to the end of the block. Error() is empty when only the end
            // checks failed, hence the fixed text.
            const std::string& why = monkey->Failed() ? monkey->Error() : "monkey: FAIL";
            std::fprintf(stderr, "quova: %s\n", why.c_str());
        }
    }
    engine::Log::CloseFile();
    // Closing reports whether the record was written. A failure turns a good status into 1 but
    // leaves an earlier failure's code alone.
    if (!frameTimes.Close()) {
        std::fprintf(stderr, "quova: cannot write the frame times to %s\n",
                     o.frameTimesFile.c_str());
        if (code == 0) code = 1;
    }
    return code;
}

}  // namespace runner

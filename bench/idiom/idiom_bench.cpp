// The idiom game's playing screen at 750x1334 in the software renderer: the engine's drawing of
// one frame beside the bare SDL calls a plain program would make for the same copies (recorded
// from that frame and replayed on the same renderer and textures), and the time from the start
// button's click (onClickStartGame) to the end of the first frame that draws the level.
//
//   idiom_bench [--frames N] [--starts N]

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "bench/bench_stats.h"
#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"

namespace {

using bench::Now;
using bench::Percentile;

namespace fs = std::filesystem;

const std::string kScreens = "/GameContainer/Game(Clone)/Canvas/";

bool Click(engine::Engine& eng, const std::string& path) {
    std::string error;
    if (eng.GetSubsystem<engine::UISystem>().Click(path, error)) return true;
    std::fprintf(stderr, "idiom_bench: %s\n", error.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 300, starts = 20;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
            frames = std::max(1, std::atoi(argv[++i]));
        } else if (!std::strcmp(argv[i], "--starts") && i + 1 < argc) {
            starts = std::max(1, std::atoi(argv[++i]));
        } else {
            std::fprintf(stderr, "usage: idiom_bench [--frames N] [--starts N]\n");
            return 2;
        }
    }
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    std::string error;
    if (!game::ApplyEntryOverride("PhonePortrait", "Challenge/RavedOdoDaded", error)) return 1;
    const fs::path dir =
        fs::temp_directory_path() / ("quova-idiom-bench-" + std::to_string(getpid()));
    fs::create_directories(dir);
    int code = 0;
    {
        engine::Engine eng(engine::EngineConfig{.assetRoot = QUOVA_DEFAULT_ASSET_DIR,
                                                .settingsPath = (dir / "settings.sqlite").string(),
                                                .seeded = true,
                                                .seed = 1});
        if (!engine::LoadSceneFile(eng,
                                   std::string(QUOVA_DEFAULT_ASSET_DIR) + "/scenes/Shell.json"))
            return 1;
        const float dt = 1.0f / 60.0f;
        for (int f = 0; f < 70; ++f) eng.RunFrame(dt);
        if (!Click(eng, "/Canvas/TVFirst/Panel/Agree")) return 1;
        for (int f = 0; f < 10; ++f) eng.RunFrame(dt);

        // From the start button to the level drawn, again and again (Quit leads back to it).
        std::vector<double> toDrawn, clickOnly;
        int drawnLate = 0;
        for (int s = 0; s < starts; ++s) {
            const double t0 = Now();
            if (!Click(eng, kScreens + "MainMenu/BtnStart")) return 1;
            const double t1 = Now();
            const engine::SceneObject* grid =
                eng.GetScene().Find(kScreens + "Game/IdiomPanel/CharBox");
            // The level is drawn in this frame when its screen and grid are there before it runs.
            if (!grid || grid->ChildCount() < 24) ++drawnLate;
            eng.RunFrame(dt);
            toDrawn.push_back(Now() - t0);
            clickOnly.push_back(t1 - t0);
            for (int f = 0; f < 20; ++f) eng.RunFrame(dt);
            if (s + 1 < starts && !Click(eng, kScreens + "Game/BtnGroup/Quit")) return 1;
            for (int f = 0; f < 10; ++f) eng.RunFrame(dt);
        }

        // The playing screen, settled: the engine's frame and the same copies on bare SDL.
        for (int f = 0; f < 60; ++f) eng.RunFrame(dt);
        engine::RenderDevice& device = *eng.GetSubsystem<engine::RenderSystem>().Device();
        std::vector<engine::RenderDevice::RecordedCopy> copies;
        copies.reserve(1024);
        device.RecordCopies(&copies);
        eng.RunFrame(dt);
        device.RecordCopies(nullptr);
        SDL_Renderer* r = device.Renderer();
        auto rawFrame = [&]() {
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            SDL_RenderClear(r);
            for (const auto& c : copies) {
                SDL_SetTextureBlendMode(c.texture, c.blend);
                SDL_SetTextureColorMod(c.texture, c.mod.r, c.mod.g, c.mod.b);
                SDL_SetTextureAlphaMod(c.texture, c.mod.a);
                SDL_RenderCopyF(r, c.texture, &c.src, &c.dst);
            }
            SDL_RenderPresent(r);
        };
        std::vector<double> ours, raw;
        for (int f = 0; f < frames; ++f) {
            eng.RunFrame(dt);
            ours.push_back(eng.LastFrame().drawing);
            const double a = Now();
            rawFrame();
            raw.push_back(Now() - a);
        }
        // The raw replay changed the textures' modes; the engine sets them again on every copy.
        eng.RunFrame(dt);

        const double om = Percentile(ours, 0.5), rm = Percentile(raw, 0.5);
        std::printf("idiom_bench: playing screen of level 1 at 750x1334, software renderer\n");
        std::printf("  copies in the frame            %zu\n", copies.size());
        std::printf("  engine drawing     median %7.3f ms   p99 %7.3f ms\n", om * 1e3,
                    Percentile(ours, 0.99) * 1e3);
        std::printf("  bare SDL replay    median %7.3f ms   p99 %7.3f ms\n", rm * 1e3,
                    Percentile(raw, 0.99) * 1e3);
        std::printf("  engine / bare SDL  %.2f (goal within 1.30)\n", rm > 0 ? om / rm : 0.0);
        std::printf("start button to the level drawn, %d starts:\n", starts);
        std::printf("  click (onClickStartGame)   median %7.3f ms   worst %7.3f ms\n",
                    Percentile(clickOnly, 0.5) * 1e3, Percentile(clickOnly, 1.0) * 1e3);
        std::printf("  click and the next frame   median %7.3f ms   worst %7.3f ms\n",
                    Percentile(toDrawn, 0.5) * 1e3, Percentile(toDrawn, 1.0) * 1e3);
        std::printf("  level drawn in the frame after the click: %d of %d\n", starts - drawnLate,
                    starts);
        if (drawnLate) code = 1;
    }
    fs::remove_all(dir);
    return code;
}

// Remote navigation on the real shell scene in a TV build: how many frames pass between a key
// press and the highlight's first move (the goal is none: it moves in the frame of the press),
// and what that frame costs beside a frame without a key.
//
//   tv_bench [--presses N]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "bench/bench_stats.h"
#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "engine/ui/rect_transform.h"
#include "tv/tv_focus_manager.h"

using bench::Now;
using bench::Percentile;

// Drives the engine with a fixed 1/60 s step and reads the highlight's rectangle before each press
// and after every frame that follows it. Even presses send Right and odd ones Left, so moves that
// succeed go out and back between two neighbours. The first frame after a press is timed as the
// key frame, and the twenty frames after the move supply the plain timings. Bad arguments return 2
// and a failed setup returns 1.
int main(int argc, char** argv) {
    int presses = 200;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--presses") && i + 1 < argc) {
            presses = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: tv_bench [--presses N]\n");
            return 2;
        }
    }
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    std::string error;
    if (!game::ApplyEntryOverride("TV", "*", error)) return 1;
    engine::Engine eng(engine::EngineConfig{.assetRoot = QUOVA_DEFAULT_ASSET_DIR,
                                            .seeded = true,
                                            .seed = 1,
                                            .screenWidth = 1334,
                                            .screenHeight = 750});
    if (!engine::LoadSceneFile(eng, std::string(QUOVA_DEFAULT_ASSET_DIR) + "/scenes/Shell.json"))
        return 1;
    const float dt = 1.0f / 60.0f;
    // Past the launcher, with the dashboard's table on the stack and the highlight settled.
    for (int f = 0; f < 120; ++f) eng.RunFrame(dt);
    App::TVFocusManager* focus = App::TVFocusManager::instance;
    if (!focus || !focus->mTVFocus || focus->FocusedPath().empty()) {
        std::fprintf(stderr, "tv_bench: nothing is focused on the shell scene\n");
        return 1;
    }
    // The pointer is taken once and read through the whole run, so the highlight object must stay
    // alive until the last press has been measured.
    engine::RectTransform* highlight = focus->mTVFocus.Get();

    std::vector<double> keyFrames, plainFrames, keyLogic, plainLogic;
    std::vector<int> lag;
    for (int i = 0; i < presses; ++i) {
        // Taken before the key goes in, so a move made within the very next frame still shows as a
        // difference.
        const engine::Vec2 before = highlight->CanvasRect().Center();
        eng.GetInput().PressKey(i % 2 ? engine::Key::Left : engine::Key::Right);
        int frames = 0;
        double cost = 0;
        // The break skips the increment, so a move in the first frame leaves 0, a move one frame
        // later leaves 1, and a highlight that stays put for the whole window leaves 30.
        for (; frames < 30; ++frames) {
            const double a = Now();
            eng.RunFrame(dt);
            // Only the frame that receives the key is timed, and the clock is read before the
            // rectangle is compared, so that check is not part of the cost.
            if (frames == 0) {
                cost = Now() - a;
                keyLogic.push_back(eng.LastFrame().logic);
            }
            if (!(highlight->CanvasRect().Center() == before)) break;
        }
        lag.push_back(frames);
        keyFrames.push_back(cost);
        // Let it land, timing frames without a key.
        for (int f = 0; f < 20; ++f) {
            // Each press adds one key sample and twenty plain ones: the default 200 presses give
            // 200 against 4000. The plain samples include the frames in which the highlight is
            // still travelling.
            const double a = Now();
            eng.RunFrame(dt);
            plainFrames.push_back(Now() - a);
            plainLogic.push_back(eng.LastFrame().logic);
        }
    }
    const int worstLag = *std::max_element(lag.begin(), lag.end());
    const long sameFrame = std::count(lag.begin(), lag.end(), 0);
    std::printf("%d presses between %s and its neighbour\n", presses, focus->FocusedPath().c_str());
    std::printf("highlight moved in the frame of the press: %ld of %d (worst: %d frames later)\n",
                sameFrame, presses, worstLag);
    // Times are scaled by 1e3 from seconds to milliseconds.
    std::printf("frame with a key press   median %8.3f ms   worst %8.3f ms\n",
                Percentile(keyFrames, 0.5) * 1e3, Percentile(keyFrames, 1) * 1e3);
    std::printf("frame without a key      median %8.3f ms   worst %8.3f ms\n",
                Percentile(plainFrames, 0.5) * 1e3, Percentile(plainFrames, 1) * 1e3);
    std::printf("  logic, key press       median %8.3f ms   worst %8.3f ms\n",
                Percentile(keyLogic, 0.5) * 1e3, Percentile(keyLogic, 1) * 1e3);
    std::printf("  logic, no key          median %8.3f ms   worst %8.3f ms\n",
                Percentile(plainLogic, 0.5) * 1e3, Percentile(plainLogic, 1) * 1e3);
    // A slow or late highlight does not change the exit code; the numbers are only reported.
    return 0;
}

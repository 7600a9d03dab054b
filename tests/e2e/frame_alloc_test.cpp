// A steady frame of the shell makes no heap allocation: this program replaces the global
// operator new and delete with counting ones and runs the real shell scene in this process past
// the launcher. When it fails it prints the call stacks of the first allocations.

#include <execinfo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <memory>
#include <string>

#include "app/game_types.h"
#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "engine/engine_types.h"
#include "engine/input/input.h"
#include "engine/physics2d/body2d.h"
#include "engine/physics2d/joints2d.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_system.h"
#include "games/mini/MiniLotus/lotus.h"
#include "games/mini/MiniPea/pea.h"
#include "games/mini/MiniBubbleWrap/game.h"
#include "engine/core/log.h"
#include <vector>
#include "games/mini/MiniFirework/rocket.h"
#include "support/fps_display.h"

#if defined(__SANITIZE_ADDRESS__)
#define QUOVA_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUOVA_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef QUOVA_COUNT_ALLOCATIONS
#define QUOVA_COUNT_ALLOCATIONS 1
#endif

#if QUOVA_COUNT_ALLOCATIONS

namespace {

// Only the thread that asks counts: the frame runs on it.
thread_local bool tCounting = false;
thread_local bool tInHook = false;
std::atomic<long> gAllocations{0};
constexpr int kKept = 5, kDepth = 32;
void* gStacks[kKept][kDepth];
int gDepths[kKept];

void NoteAllocation() {
    if (!tCounting || tInHook) return;
    tInHook = true;
    const long n = gAllocations++;
    if (n < kKept) gDepths[n] = backtrace(gStacks[n], kDepth);
    tInHook = false;
}

void* Allocate(std::size_t size) {
    NoteAllocation();
    return std::malloc(size ? size : 1);
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    NoteAllocation();
    void* p = nullptr;
    const std::size_t a = std::max(sizeof(void*), std::size_t(align));
    return posix_memalign(&p, a, size ? size : 1) == 0 ? p : nullptr;
}

void* OrThrow(void* p) {
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

void* operator new(std::size_t n) { return OrThrow(Allocate(n)); }
void* operator new[](std::size_t n) { return OrThrow(Allocate(n)); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new(std::size_t n, std::align_val_t a) { return OrThrow(AllocateAligned(n, a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return OrThrow(AllocateAligned(n, a)); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return AllocateAligned(n, a);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

namespace fs = std::filesystem;

// Counts the allocations of this thread while alive.
struct CountedSpan {
    CountedSpan() {
        gAllocations = 0;
        tCounting = true;
    }
    ~CountedSpan() { tCounting = false; }
    long Count() const { return gAllocations; }
};

void PrintFirstStacks(long count) {
    for (long i = 0; i < std::min<long>(count, kKept); ++i) {
        std::fprintf(stderr, "allocation %ld of %ld:\n", i + 1, count);
        backtrace_symbols_fd(gStacks[i], gDepths[i], STDERR_FILENO);
    }
}

}  // namespace

#endif

namespace {

TEST(FrameAllocations, SteadyShellFramesMakeNoHeapAllocation) {
#if !QUOVA_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the address sanitizer's allocator replaces operator new in this build";
#else
    // The first call of backtrace loads its unwinder, which allocates.
    void* warm[4];
    (void)backtrace(warm, 4);
    {
        CountedSpan probe;
        delete new int(1);
        ASSERT_EQ(probe.Count(), 1) << "the counting operator new is not in use";
    }

    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    // The dashboard, and the entry game as a fresh start shows it (its main menu under the
    // first-run consent), then its playing screen.
    const struct {
        const char* entry;
        const char* click;  // after the launcher, before counting; empty for none
    } kCases[] = {
        {"*", ""},
        {"Challenge/RavedOdoDaded", ""},
        {"Challenge/RavedOdoDaded", "/GameContainer/Game(Clone)/Canvas/MainMenu/BtnStart"},
    };
    for (const auto& c : kCases) {
        const fs::path dir =
            fs::temp_directory_path() / ("quova-alloc-" + std::to_string(getpid()));
        fs::create_directories(dir);
        std::string error;
        ASSERT_TRUE(game::ApplyEntryOverride("PhonePortrait", c.entry, error)) << error;
        long steadyAllocations = 0;
        {
            engine::Engine eng(
                engine::EngineConfig{.assetRoot = QUOVA_DEFAULT_ASSET_DIR,
                                     .settingsPath = (dir / "settings.sqlite").string(),
                                     .seeded = true,
                                     .seed = 1});
            ASSERT_TRUE(engine::LoadSceneFile(eng, std::string(QUOVA_DEFAULT_ASSET_DIR) +
                                                       "/scenes/Shell.json"));
            // Past the launcher (52 frames) and the next screen's first showing.
            for (int f = 0; f < 70; ++f) eng.RunFrame(1.0f / 60.0f);
            if (*c.click) {
                ASSERT_TRUE(eng.GetSubsystem<engine::UISystem>().Click(
                    "/Canvas/TVFirst/Panel/Agree", error))
                    << error;
                ASSERT_TRUE(eng.GetSubsystem<engine::UISystem>().Click(c.click, error)) << error;
            }
            for (int f = 0; f < 50; ++f) eng.RunFrame(1.0f / 60.0f);
            {
                CountedSpan span;
                for (int f = 0; f < 100; ++f) eng.RunFrame(1.0f / 60.0f);
                steadyAllocations = span.Count();
            }
        }
        fs::remove_all(dir);
        if (steadyAllocations) PrintFirstStacks(steadyAllocations);
        EXPECT_EQ(steadyAllocations, 0)
            << "heap allocations in 100 steady frames of " << c.entry << " " << c.click;
    }
#endif
}

#if QUOVA_COUNT_ALLOCATIONS
// The shell opened on the toy `entry` ("Mini/SteelBall") in portrait, past its launcher, with a
// settings folder of its own that goes with it.
class ToyShell {
public:
    explicit ToyShell(const std::string& entry)
        : mDir(fs::temp_directory_path() /
               ("quova-alloc-toy-" + std::to_string(getpid()) + "-" + std::to_string(sCount++))) {
        fs::create_directories(mDir);
        std::string error;
        if (!game::ApplyEntryOverride("PhonePortrait", entry, error)) {
            ADD_FAILURE() << error;
            return;
        }
        mEngine = std::make_unique<engine::Engine>(
            engine::EngineConfig{.assetRoot = QUOVA_DEFAULT_ASSET_DIR,
                                 .settingsPath = (mDir / "settings.sqlite").string(),
                                 .seeded = true,
                                 .seed = 1});
        if (!engine::LoadSceneFile(*mEngine,
                                   std::string(QUOVA_DEFAULT_ASSET_DIR) + "/scenes/Shell.json")) {
            ADD_FAILURE() << "the shell scene did not load";
            mEngine.reset();
            return;
        }
        Frames(70);
    }
    ~ToyShell() {
        mEngine.reset();
        fs::remove_all(mDir);
    }
    // Null when the toy could not be opened (the failure is recorded).
    engine::Engine* Engine() { return mEngine.get(); }
    void Frames(int n) {
        for (int f = 0; f < n; ++f) mEngine->RunFrame(1.0f / 60.0f);
    }

private:
    static inline int sCount = 0;
    fs::path mDir;
    std::unique_ptr<engine::Engine> mEngine;
};

void PrepareCounting() {
    void* warm[4];
    (void)backtrace(warm, 4);
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
}

#endif

// The fidget spinner while the finger is at work: turning it round by an arm (the drag joint),
// carrying it by the hub (the pin), and spinning free with its whirr and blur following.
TEST(FrameAllocations, SteadySpinnerFramesMakeNoHeapAllocationOnceTheFingerIsAtWork) {
#if !QUOVA_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the address sanitizer's allocator replaces operator new in this build";
#else
    PrepareCounting();
    // Portrait pixels: the hub at (375, 667), 121 pixels a unit; the upper arm 175 pixels up.
    const struct {
        const char* what;
        float radius;  // pixels from the hub where the finger starts and circles
        bool lift;     // let go before counting: the free spin
    } kCases[] = {{"turning it by an arm", 175, false},
                  {"carrying it by the hub", 0, false},
                  {"spinning free", 175, true}};
    for (const auto& c : kCases) {
        long steadyAllocations = 0;
        {
            ToyShell shell("Mini/FidgetSpinner");
            ASSERT_NE(shell.Engine(), nullptr);
            engine::Engine& eng = *shell.Engine();
            engine::Input& input = eng.GetInput();
            // The finger goes round the hub, a turn every two seconds; the carried hub follows a
            // circle of its own.
            int step = 0;
            auto finger = [&] {
                const float a = 1.5707964f - 0.0523599f * float(step++);
                const float r = c.radius > 0 ? c.radius : 120;
                const float cx = 375, cy = c.radius > 0 ? 667 : 547;
                return engine::Vec2{cx + r * std::cos(a), cy - r * std::sin(a)};
            };
            input.PointerDown({375, 667 - c.radius});
            eng.RunFrame(1.0f / 60.0f);
            for (int f = 0; f < 50; ++f) {
                input.PointerMove(finger());
                eng.RunFrame(1.0f / 60.0f);
            }
            if (c.lift) {
                input.PointerUp(finger());
                for (int f = 0; f < 10; ++f) eng.RunFrame(1.0f / 60.0f);
            }
            {
                CountedSpan span;
                for (int f = 0; f < 100; ++f) {
                    if (!c.lift) input.PointerMove(finger());
                    eng.RunFrame(1.0f / 60.0f);
                }
                steadyAllocations = span.Count();
            }
        }
        if (steadyAllocations) PrintFirstStacks(steadyAllocations);
        EXPECT_EQ(steadyAllocations, 0) << "heap allocations in 100 frames " << c.what;
    }
#endif
}

// A toy's frames while the finger drags a piece: the drag joint is made at the touch, then each
// frame steers it, steps the bodies and draws them without touching the heap.
TEST(FrameAllocations, DraggingInTheWindChimesMakesNoHeapAllocation) {
#if !QUOVA_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the address sanitizer's allocator replaces operator new in this build";
#else
    PrepareCounting();
    long steadyAllocations = 0;
    {
        ToyShell shell("Mini/BambooWindChimes");
        ASSERT_NE(shell.Engine(), nullptr);
        engine::Engine& eng = *shell.Engine();
        // The middle tube, swung a little to and fro, clear of its neighbours.
        const auto at = [](int f) { return engine::Vec2{375 + 20 * std::sin(f * 0.05f), 742}; };
        eng.GetInput().PointerDown(at(0));
        int f = 0;
        for (; f < 60; ++f) {
            eng.GetInput().PointerMove(at(f));
            eng.RunFrame(1.0f / 60.0f);
        }
        const engine::SceneObject* tube =
            eng.GetScene().Find("/GameContainer/Game(Clone)/Tubes/Tube3");
        ASSERT_NE(tube, nullptr);
        ASSERT_NE(tube->GetComponent<engine::DragJoint2D>(), nullptr) << "the finger holds it";
        {
            CountedSpan span;
            for (int n = 0; n < 100; ++n, ++f) {
                eng.GetInput().PointerMove(at(f));
                eng.RunFrame(1.0f / 60.0f);
            }
            steadyAllocations = span.Count();
        }
        eng.GetInput().PointerUp(at(f));
        eng.RunFrame(1.0f / 60.0f);
    }
    if (steadyAllocations) PrintFirstStacks(steadyAllocations);
    EXPECT_EQ(steadyAllocations, 0) << "heap allocations in 100 frames of a drag";
#endif
}

}  // namespace

namespace {

// A drag that is under way costs nothing either: the steel-ball toy with a ball held and swept to
// and fro through the free band above the rows while the frames are counted. (Headless runs log
// every sound that starts, and those lines are strings; so the counted sweep stays clear of the
// other balls.)
TEST(FrameAllocations, ASteelBallDragUnderWayMakesNoHeapAllocation) {
#if !QUOVA_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the address sanitizer's allocator replaces operator new in this build";
#else
    PrepareCounting();
    long steadyAllocations = 0;
    {
        ToyShell shell("Mini/SteelBall");
        ASSERT_NE(shell.Engine(), nullptr);
        engine::Engine& eng = *shell.Engine();
        engine::SceneObject* toy = eng.GetScene().Find("/GameContainer/Game(Clone)");
        ASSERT_NE(toy, nullptr);
        const auto* camera = toy->FindChild("Camera")->GetComponent<engine::Camera>();
        engine::SceneObject* balls = toy->FindChild("Tray/Balls");
        ASSERT_GT(balls->ChildCount(), 0u);
        auto screen = [&](float x, float y) {
            const engine::Vec3 s = camera->WorldToScreenPoint({x, y, 0});
            return engine::Vec2{s.x, s.y};
        };
        // The last ball is in the top row.
        engine::SceneObject* held = balls->Child(balls->ChildCount() - 1);
        const engine::Vec3 at = held->Position();
        engine::Input& input = eng.GetInput();
        input.PointerDown(screen(at.x, at.y));
        eng.RunFrame(1.0f / 60.0f);
        ASSERT_NE(held->GetComponent<engine::DragJoint2D>(), nullptr);
        // Up into the band between the top row and the rim (y 2.62 to 4.7 in the tray, which
        // sits 0.3 below the middle), then to and fro along it.
        const float band = 3.3f;
        auto sweep = [&](int frame) {
            input.PointerMove(screen(2.4f * std::sin(static_cast<float>(frame) * 0.05f), band));
            eng.RunFrame(1.0f / 60.0f);
        };
        for (int f = 0; f < 90; ++f) sweep(0);
        for (int f = 0; f < 30; ++f) sweep(f);
        {
            CountedSpan span;
            for (int f = 30; f < 130; ++f) sweep(f);
            steadyAllocations = span.Count();
        }
        ASSERT_NE(held->GetComponent<engine::DragJoint2D>(), nullptr) << "still held";
        EXPECT_NEAR(held->Position().y, band, 0.2f);
        input.PointerUp(screen(0, 0));
        eng.RunFrame(1.0f / 60.0f);
    }
    if (steadyAllocations) PrintFirstStacks(steadyAllocations);
    EXPECT_EQ(steadyAllocations, 0) << "heap allocations in 100 frames of a steel-ball drag";
#endif
}

// The lotus pond while a leaf is pushed gently round in open water: the joint steered, the leaf
// and its shadow moved, the water's texture scrolled each physics step and redrawn.
TEST(FrameAllocations, PushingALeafRoundThePondMakesNoHeapAllocation) {
#if !QUOVA_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the address sanitizer's allocator replaces operator new in this build";
#else
    PrepareCounting();
    long steadyAllocations = 0;
    {
        ToyShell shell("Mini/Lotus");
        ASSERT_NE(shell.Engine(), nullptr);
        engine::Engine& eng = *shell.Engine();
        engine::SceneObject* toy = eng.GetScene().Find("/GameContainer/Game(Clone)");
        ASSERT_NE(toy, nullptr);
        const auto* camera = toy->FindChild("Camera")->GetComponent<engine::Camera>();
        auto screen = [&](float x, float y) {
            const engine::Vec3 s = camera->WorldToScreenPoint({x, y, 0});
            return engine::Vec2{s.x, s.y};
        };
        engine::SceneObject* held = toy->FindChild("Pond/Holder4/Lotus");
        ASSERT_NE(held, nullptr);
        const engine::Vec3 at = held->Position();
        engine::Input& input = eng.GetInput();
        input.PointerDown(screen(at.x, at.y));
        eng.RunFrame(1.0f / 60.0f);
        ASSERT_NE(held->GetComponent<engine::DragJoint2D>(), nullptr);
        // A small circle about where the leaf was, clear of the edge.
        auto circle = [&](int frame) {
            const float a = static_cast<float>(frame) * 0.06f;
            input.PointerMove(screen(at.x + 0.5f * std::sin(a), at.y + 0.5f * std::cos(a) - 0.5f));
            eng.RunFrame(1.0f / 60.0f);
        };
        for (int f = 0; f < 60; ++f) circle(f);
        // Another leaf meets the edge meanwhile and grows back, its collider rebuilt each frame.
        auto* other = toy->FindChild("Pond/Holder1/Lotus")->GetComponent<MiniLotus::Lotus>();
        ASSERT_NE(other, nullptr);
        {
            CountedSpan span;
            for (int f = 60; f < 160; ++f) {
                if (f == 100) other->ResetStatus();
                circle(f);
            }
            steadyAllocations = span.Count();
        }
        EXPECT_GE(other->Owner().LocalScale().x, 1.0f) << "grown back";
        ASSERT_NE(held->GetComponent<engine::DragJoint2D>(), nullptr) << "still held";
        input.PointerUp(screen(0, 0));
        eng.RunFrame(1.0f / 60.0f);
    }
    if (steadyAllocations) PrintFirstStacks(steadyAllocations);
    EXPECT_EQ(steadyAllocations, 0) << "heap allocations in 100 frames of a leaf pushed round";
#endif
}

}  // namespace

namespace {

// The love-letter pile while the finger shoves the top envelope round in circles over the others
// (paper slides over paper, so nothing meets and no sound starts while the frames are counted).
TEST(FrameAllocations, ShovingAnEnvelopeOverTheLoveLetterPileMakesNoHeapAllocation) {
#if !QUOVA_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the address sanitizer's allocator replaces operator new in this build";
#else
    PrepareCounting();
    long steadyAllocations = 0;
    {
        ToyShell shell("Mini/FindLoveLetters");
        ASSERT_NE(shell.Engine(), nullptr);
        engine::Engine& eng = *shell.Engine();
        engine::SceneObject* toy = eng.GetScene().Find("/GameContainer/Game(Clone)");
        ASSERT_NE(toy, nullptr);
        ASSERT_EQ(toy->FindChild("Letters")->ChildCount(), 100u);
        engine::SceneObject* top = toy->FindChild("Letters/Letter99");
        ASSERT_NE(top, nullptr);
        const auto* camera = toy->FindChild("Camera")->GetComponent<engine::Camera>();
        auto screen = [&](float x, float y) {
            const engine::Vec3 s = camera->WorldToScreenPoint({x, y, 0});
            return engine::Vec2{s.x, s.y};
        };
        // Round a circle of 1.2 units about the middle of the pile, a turn every two seconds.
        auto circle = [&](int frame) {
            const float a = static_cast<float>(frame) * 0.0523599f;
            return screen(1.2f * std::cos(a), -0.3f + 1.2f * std::sin(a));
        };
        engine::Input& input = eng.GetInput();
        input.PointerDown(screen(top->Position().x, top->Position().y));
        eng.RunFrame(1.0f / 60.0f);
        ASSERT_NE(top->GetComponent<engine::DragJoint2D>(), nullptr) << "the finger holds it";
        int f = 0;
        for (; f < 60; ++f) {
            input.PointerMove(circle(f));
            eng.RunFrame(1.0f / 60.0f);
        }
        {
            CountedSpan span;
            for (int n = 0; n < 100; ++n, ++f) {
                input.PointerMove(circle(f));
                eng.RunFrame(1.0f / 60.0f);
            }
            steadyAllocations = span.Count();
        }
        ASSERT_NE(top->GetComponent<engine::DragJoint2D>(), nullptr) << "still held";
        input.PointerUp(circle(f));
        eng.RunFrame(1.0f / 60.0f);
    }
    if (steadyAllocations) PrintFirstStacks(steadyAllocations);
    EXPECT_EQ(steadyAllocations, 0) << "heap allocations in 100 frames of a love-letter shove";
#endif
}

// The balancing toy with a stone carried to and fro through the open middle of the view, after
// it has passed the new-stone zone (the successor is made before the frames are counted) and
// clear of the base and the hovering stone, so no knock is logged.
TEST(FrameAllocations, CarryingABalanceStoneMakesNoHeapAllocation) {
#if !QUOVA_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the address sanitizer's allocator replaces operator new in this build";
#else
    PrepareCounting();
    long steadyAllocations = 0;
    {
        ToyShell shell("Mini/Balance");
        ASSERT_NE(shell.Engine(), nullptr);
        engine::Engine& eng = *shell.Engine();
        engine::SceneObject* toy = eng.GetScene().Find("/GameContainer/Game(Clone)");
        ASSERT_NE(toy, nullptr);
        const auto* camera = toy->FindChild("Camera")->GetComponent<engine::Camera>();
        engine::SceneObject* stones = toy->FindChild("Stones");
        for (int f = 0; f < 400 && stones->ChildCount() == 0; ++f) shell.Frames(1);
        ASSERT_EQ(stones->ChildCount(), 1u) << "the first stone, once the base has sunk";
        auto screen = [&](float x, float y) {
            const engine::Vec3 s = camera->WorldToScreenPoint({x, y, 0});
            return engine::Vec2{s.x, s.y};
        };
        engine::SceneObject* held = stones->Child(0);
        const engine::Vec3 at = held->Position();
        engine::Input& input = eng.GetInput();
        input.PointerDown(screen(at.x, at.y));
        shell.Frames(1);
        ASSERT_NE(held->GetComponent<engine::DragJoint2D>(), nullptr);
        auto sweep = [&](int frame) {
            input.PointerMove(screen(1.6f * std::sin(static_cast<float>(frame) * 0.05f), 0));
            eng.RunFrame(1.0f / 60.0f);
        };
        for (int f = 0; f < 60; ++f) sweep(0);
        ASSERT_EQ(stones->ChildCount(), 2u) << "the successor hovers at the top";
        for (int f = 0; f < 30; ++f) sweep(f);
        {
            CountedSpan span;
            for (int f = 30; f < 130; ++f) sweep(f);
            steadyAllocations = span.Count();
        }
        ASSERT_NE(held->GetComponent<engine::DragJoint2D>(), nullptr) << "still held";
        EXPECT_NEAR(held->Position().y, 0, 0.2f);
        input.PointerUp(screen(0, 0));
        eng.RunFrame(1.0f / 60.0f);
    }
    if (steadyAllocations) PrintFirstStacks(steadyAllocations);
    EXPECT_EQ(steadyAllocations, 0) << "heap allocations in 100 frames of carrying a stone";
#endif
}

// The ping-pong cup while the finger carries the ball to and fro below the release line, clear
// of the table, so nothing knocks (a sound's headless log line would be a string).
TEST(FrameAllocations, CarryingThePingPongBallMakesNoHeapAllocation) {
#if !QUOVA_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the address sanitizer's allocator replaces operator new in this build";
#else
    PrepareCounting();
    long steadyAllocations = 0;
    {
        ToyShell shell("Mini/PingPongCup");
        ASSERT_NE(shell.Engine(), nullptr);
        engine::Engine& eng = *shell.Engine();
        engine::SceneObject* toy = eng.GetScene().Find("/GameContainer/Game(Clone)");
        ASSERT_NE(toy, nullptr);
        const auto* camera = toy->FindChild("Camera")->GetComponent<engine::Camera>();
        engine::SceneObject* ball = toy->FindChild("Ball");
        auto screen = [&](float x, float y) {
            const engine::Vec3 s = camera->WorldToScreenPoint({x, y, 0});
            return engine::Vec2{s.x, s.y};
        };
        engine::Input& input = eng.GetInput();
        const engine::Vec3 at = ball->Position();
        input.PointerDown(screen(at.x, at.y));
        eng.RunFrame(1.0f / 60.0f);
        ASSERT_NE(ball->GetComponent<engine::DragJoint2D>(), nullptr);
        // Lifted a little off the table (its top is at -3.86), then swept sideways.
        const float band = -2.8f;
        auto sweep = [&](int frame) {
            input.PointerMove(screen(1.6f * std::sin(static_cast<float>(frame) * 0.05f), band));
            eng.RunFrame(1.0f / 60.0f);
        };
        for (int f = 0; f < 60; ++f) sweep(0);
        for (int f = 0; f < 30; ++f) sweep(f);
        {
            CountedSpan span;
            for (int f = 30; f < 130; ++f) sweep(f);
            steadyAllocations = span.Count();
        }
        ASSERT_NE(ball->GetComponent<engine::DragJoint2D>(), nullptr) << "still held";
        EXPECT_NEAR(ball->Position().y, band, 0.2f);
        input.PointerUp(screen(0, band));
        eng.RunFrame(1.0f / 60.0f);
    }
    if (steadyAllocations) PrintFirstStacks(steadyAllocations);
    EXPECT_EQ(steadyAllocations, 0) << "heap allocations in 100 frames of carrying the ball";
#endif
}

// The pea toy once play is under way: a pea popped (its loose pea made, flown and gone), then the
// finger swept to and fro over the empty place and the cloth beside the pods, entering and
// leaving the popped pea's trigger, while the frames are counted.
TEST(FrameAllocations, APeaSwipeOverPoppedPlacesMakesNoHeapAllocation) {
#if !QUOVA_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the address sanitizer's allocator replaces operator new in this build";
#else
    PrepareCounting();
    long steadyAllocations = 0;
    {
        ToyShell shell("Mini/Pea");
        ASSERT_NE(shell.Engine(), nullptr);
        engine::Engine& eng = *shell.Engine();
        engine::SceneObject* toy = eng.GetScene().Find("/GameContainer/Game(Clone)");
        ASSERT_NE(toy, nullptr);
        const auto* camera = toy->FindChild("Camera")->GetComponent<engine::Camera>();
        auto screen = [&](float x, float y) {
            const engine::Vec3 s = camera->WorldToScreenPoint({x, y, 0});
            return engine::Vec2{s.x, s.y};
        };
        // The top pea of the upright pod (place 1, x 0.59) is at y 5.25; the sweep stays right
        // of the other pod's peas and above the second pea.
        const float y = 5.5f;
        engine::Input& input = eng.GetInput();
        input.PointerDown(screen(1.65f, y));
        eng.RunFrame(1.0f / 60.0f);
        auto sweep = [&](int frame) {
            input.PointerMove(screen(1.2f + 0.45f * std::cos(static_cast<float>(frame) * 0.1f), y));
            eng.RunFrame(1.0f / 60.0f);
        };
        int f = 0;
        for (; f < 100; ++f) sweep(f);  // pops the top pea; its loose pea goes after a second
        engine::SceneObject* pea = toy->FindChild("PeaGroup1/Pea0");
        ASSERT_NE(pea, nullptr);
        ASSERT_TRUE(pea->GetComponent<MiniPea::Pea>()->isBroken) << "the sweep popped it";
        ASSERT_EQ(toy->FindChild("PeaGroup1")->ChildCount(), 6u) << "the loose pea is gone";
        {
            CountedSpan span;
            for (int n = 0; n < 100; ++n, ++f) sweep(f);
            steadyAllocations = span.Count();
        }
        input.PointerUp(screen(1.65f, y));
        eng.RunFrame(1.0f / 60.0f);
    }
    if (steadyAllocations) PrintFirstStacks(steadyAllocations);
    EXPECT_EQ(steadyAllocations, 0) << "heap allocations in 100 frames of a pea swipe";
#endif
}

// The smiley while the finger pulls it: the face rebuilt as a teardrop every frame, in and out of
// the break distance so the faces swap and the stretch swells and fades; and the face at rest.
TEST(FrameAllocations, PullingTheSmileyMakesNoHeapAllocation) {
#if !QUOVA_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the address sanitizer's allocator replaces operator new in this build";
#else
    PrepareCounting();
    const struct {
        const char* what;
        bool pull;
    } kCases[] = {{"pulling it round", true}, {"at rest", false}};
    for (const auto& c : kCases) {
        long steadyAllocations = 0;
        {
            ToyShell shell("Mini/SmileyBoomBoom");
            ASSERT_NE(shell.Engine(), nullptr);
            engine::Engine& eng = *shell.Engine();
            engine::SceneObject* toy = eng.GetScene().Find("/GameContainer/Game(Clone)");
            ASSERT_NE(toy, nullptr);
            const auto* camera = toy->FindChild("Camera")->GetComponent<engine::Camera>();
            // Round the face, the pull swelling from 1.6 to 4 units and back.
            auto finger = [&](int frame) {
                const float a = 0.07f * float(frame),
                            r = 2.8f + 1.2f * std::sin(0.11f * float(frame));
                const engine::Vec3 s =
                    camera->WorldToScreenPoint({r * std::cos(a), r * std::sin(a), 0});
                return engine::Vec2{s.x, s.y};
            };
            engine::Input& input = eng.GetInput();
            int f = 0;
            if (c.pull) {
                input.PointerDown(finger(f));
                for (; f < 60; ++f) {
                    input.PointerMove(finger(f));
                    eng.RunFrame(1.0f / 60.0f);
                }
            } else {
                shell.Frames(60);
            }
            {
                CountedSpan span;
                for (int n = 0; n < 100; ++n, ++f) {
                    if (c.pull) input.PointerMove(finger(f));
                    eng.RunFrame(1.0f / 60.0f);
                }
                steadyAllocations = span.Count();
            }
            if (c.pull) {
                const engine::SceneObject* hand = toy->FindChild("Hand");
                EXPECT_GT(hand->Position().XY().Length(), 1.5f) << "the finger still pulls";
                input.PointerCancel();
                eng.RunFrame(1.0f / 60.0f);
            }
        }
        if (steadyAllocations) PrintFirstStacks(steadyAllocations);
        EXPECT_EQ(steadyAllocations, 0) << "heap allocations in 100 frames " << c.what;
    }
#endif
}

// A swipe over bubble wrap: the finger's trigger runs to and fro along one row of the sheet,
// entering and leaving bubbles every few frames. Once the row is popped (the pops start sounds,
// which headless runs log as strings), the same swipe goes on over the flattened bubbles.
TEST(FrameAllocations, SwipingOverBubbleWrapMakesNoHeapAllocation) {
#if !QUOVA_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the address sanitizer's allocator replaces operator new in this build";
#else
    PrepareCounting();
    long steadyAllocations = 0;
    {
        ToyShell shell("Mini/BubbleWrap");
        ASSERT_NE(shell.Engine(), nullptr);
        engine::Engine& eng = *shell.Engine();
        engine::SceneObject* toy = eng.GetScene().Find("/GameContainer/Game(Clone)");
        ASSERT_NE(toy, nullptr);
        const auto* camera = toy->FindChild("Camera")->GetComponent<engine::Camera>();
        ASSERT_EQ(toy->FindChild("Box")->ChildCount(), 83u);
        auto screen = [&](float x, float y) {
            const engine::Vec3 s = camera->WorldToScreenPoint({x, y, 0});
            return engine::Vec2{s.x, s.y};
        };
        // Row 5, the middle one: y = -0.1, bubbles from -3.75 to 3.75.
        engine::Input& input = eng.GetInput();
        auto sweep = [&](int frame) {
            input.PointerMove(screen(4.2f * std::sin(static_cast<float>(frame) * 0.06f), -0.1f));
            eng.RunFrame(1.0f / 60.0f);
        };
        input.PointerDown(screen(0, -0.1f));
        eng.RunFrame(1.0f / 60.0f);
        int f = 0;
        for (; f < 240; ++f) sweep(f);
        {
            CountedSpan span;
            for (int n = 0; n < 100; ++n, ++f) sweep(f);
            steadyAllocations = span.Count();
        }
        const auto* game = toy->GetComponent<MiniBubbleWrap::Game>();
        EXPECT_EQ(game->mBrokenTotal, 7) << "the whole row popped, and nothing more";
        input.PointerUp(screen(0, -0.1f));
        eng.RunFrame(1.0f / 60.0f);
    }
    if (steadyAllocations) PrintFirstStacks(steadyAllocations);
    EXPECT_EQ(steadyAllocations, 0) << "heap allocations in 100 frames of a swipe";
#endif
}

}  // namespace

namespace {

// The switches toy with a finger resting on a switch and rubbing round on it: the hand is put
// under the finger each frame and keeps pressing (no new contact, so no sound starts while the
// frames are counted), first on a lever held on, then on a button held down.
TEST(FrameAllocations, HoldingASwitchDownMakesNoHeapAllocation) {
#if !QUOVA_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the address sanitizer's allocator replaces operator new in this build";
#else
    PrepareCounting();
    long steadyAllocations = 0;
    {
        ToyShell shell("Mini/SwitchesAndButtons");
        ASSERT_NE(shell.Engine(), nullptr);
        engine::Engine& eng = *shell.Engine();
        engine::SceneObject* toy = eng.GetScene().Find("/GameContainer/Game(Clone)");
        ASSERT_NE(toy, nullptr);
        const auto* camera = toy->FindChild("Camera")->GetComponent<engine::Camera>();
        engine::Input& input = eng.GetInput();
        const struct {
            const char* path;
            const char* held;  // the animator's parameter that is true while pressed
        } kSwitches[] = {{"Board/Levers/Lever2", "TurnStatus"},
                         {"Board/Buttons/Button1", "Pressed"}};
        for (const auto& [path, held] : kSwitches) {
            SCOPED_TRACE(path);
            engine::SceneObject* target = toy->FindChild(path);
            ASSERT_NE(target, nullptr);
            const engine::Vec3 at = target->Position();
            auto finger = [&](int frame) {
                const float a = 0.08f * static_cast<float>(frame);
                const engine::Vec3 s = camera->WorldToScreenPoint(
                    {at.x + 0.3f * std::cos(a), at.y + 0.3f * std::sin(a), 0});
                return engine::Vec2{s.x, s.y};
            };
            input.PointerDown(finger(0));
            int f = 0;
            for (; f < 60; ++f) {
                input.PointerMove(finger(f));
                eng.RunFrame(1.0f / 60.0f);
            }
            {
                CountedSpan span;
                for (int n = 0; n < 100; ++n, ++f) {
                    input.PointerMove(finger(f));
                    eng.RunFrame(1.0f / 60.0f);
                }
                steadyAllocations += span.Count();
            }
            const engine::Vec3 hand = toy->FindChild("Hand")->Position();
            EXPECT_LT(std::abs(hand.x - at.x), 0.5f) << "the hand is on the switch";
            const auto* animator = target->GetComponent<engine::Animator>();
            ASSERT_NE(animator, nullptr);
            EXPECT_TRUE(animator->GetBool(held)) << "pressed all along";
            input.PointerUp(finger(f));
            for (int n = 0; n < 30; ++n) eng.RunFrame(1.0f / 60.0f);
        }
    }
    if (steadyAllocations) PrintFirstStacks(steadyAllocations);
    EXPECT_EQ(steadyAllocations, 0) << "heap allocations in 200 frames of a finger on a switch";
#endif
}

// The psychedelic swing playing by itself: the clock swinging, the arm and the ring turning, the
// links going round and topped up at F2. Headless runs log each sound that starts as a string,
// so frames that log a line (a tick or a top-up) are set apart; every other frame counts.
TEST(FrameAllocations, SteadySwingFramesMakeNoHeapAllocation) {
#if !QUOVA_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the address sanitizer's allocator replaces operator new in this build";
#else
    PrepareCounting();
    long steadyAllocations = 0;
    int counted = 0;
    {
        ToyShell shell("Mini/PsychedelicSwing");
        ASSERT_NE(shell.Engine(), nullptr);
        engine::Engine& eng = *shell.Engine();
        ASSERT_NE(eng.GetScene().Find("/GameContainer/Game(Clone)/Links/Link1"), nullptr);
        shell.Frames(120);  // every sound has played once
        int lines = 0;
        engine::Log::SetSink([&lines](engine::LogLevel, std::string_view) { ++lines; });
        for (int f = 0; f < 300; ++f) {
            const int before = lines;
            long n = 0;
            {
                CountedSpan span;
                eng.RunFrame(1.0f / 60.0f);
                n = span.Count();
            }
            if (lines != before) continue;
            steadyAllocations += n;
            ++counted;
        }
        engine::Log::SetSink(nullptr);
    }
    if (steadyAllocations) PrintFirstStacks(steadyAllocations);
    EXPECT_GT(counted, 240) << "most frames start no sound";
    EXPECT_EQ(steadyAllocations, 0) << "heap allocations in " << counted << " swing frames";
#endif
}

// The fireworks with every letter on: rockets rising with their trails, bursts of sparks and
// glitter falling and fading, hundreds of particles at a time. A burst starts its sound, and a
// headless run logs each play as a line of text, so the frames with a burst are counted apart.
TEST(FrameAllocations, FiveFireworksAtOnceMakeNoHeapAllocationBetweenBursts) {
#if !QUOVA_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the address sanitizer's allocator replaces operator new in this build";
#else
    PrepareCounting();
    long steadyAllocations = 0, steadyFrames = 0, burstFrames = 0;
    {
        ToyShell shell("Mini/Firework");
        ASSERT_NE(shell.Engine(), nullptr);
        engine::Engine& eng = *shell.Engine();
        engine::SceneObject* toy = eng.GetScene().Find("/GameContainer/Game(Clone)");
        ASSERT_NE(toy, nullptr);
        // Tap the five letters, as a player does (portrait: the row 270 pixels up, 132 apart).
        engine::Input& input = eng.GetInput();
        for (int i = 0; i < 5; ++i) {
            const engine::Vec2 at{375.0f + float(i - 2) * 132.0f, 1334.0f - 270.0f};
            input.PointerDown(at);
            eng.RunFrame(1.0f / 60.0f);
            input.PointerUp(at);
            eng.RunFrame(1.0f / 60.0f);
        }
        std::vector<const MiniFirework::Rocket*> rockets;
        for (int i = 0; i < 5; ++i) {
            const engine::SceneObject* f = toy->FindChild("Fireworks/Firework" + std::to_string(i));
            ASSERT_NE(f, nullptr);
            ASSERT_TRUE(f->ActiveSelf()) << "letter " << i << " is on";
            rockets.push_back(f->GetComponent<MiniFirework::Rocket>());
        }
        auto bursts = [&] {
            int n = 0;
            for (const auto* r : rockets) n += r->BurstCount();
            return n;
        };
        shell.Frames(400);  // every firework has burst more than once
        ASSERT_GE(bursts(), 10);
        bool printed = false;
        for (int n = 0; n < 300; ++n) {
            const int before = bursts();
            long made = 0;
            {
                CountedSpan span;
                eng.RunFrame(1.0f / 60.0f);
                made = span.Count();
            }
            if (bursts() != before) {
                ++burstFrames;
                continue;
            }
            ++steadyFrames;
            steadyAllocations += made;
            if (made > 0 && !printed) {
                PrintFirstStacks(made);
                printed = true;
            }
        }
    }
    EXPECT_GE(burstFrames, 5) << "the fireworks went on bursting";
    EXPECT_GE(steadyFrames, 250);
    EXPECT_EQ(steadyAllocations, 0) << "heap allocations in " << steadyFrames
                                    << " frames of five fireworks without a burst";
#endif
}

// The xylophone's mallet played to and fro inside one key once the strikes of the way there
// have faded: the kinematic 3D move and its sweep, the keys and the background drawn, no heap.
// (Each strike logs its note and makes an effect, so the counted frames stay inside the key.)
TEST(FrameAllocations, PlayingTheXylophoneMalletInsideAKeyMakesNoHeapAllocation) {
#if !QUOVA_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the address sanitizer's allocator replaces operator new in this build";
#else
    PrepareCounting();
    long steadyAllocations = 0;
    {
        ToyShell shell("Mini/Xylophone");
        ASSERT_NE(shell.Engine(), nullptr);
        engine::Engine& eng = *shell.Engine();
        engine::SceneObject* toy = eng.GetScene().Find("/GameContainer/Game(Clone)");
        ASSERT_NE(toy, nullptr);
        const auto* camera = toy->FindChild("Camera")->GetComponent<engine::Camera>();
        const engine::SceneObject* key = toy->FindChild("Keys/Key4");
        const engine::SceneObject* ball = toy->FindChild("Ball");
        ASSERT_NE(key, nullptr);
        ASSERT_NE(ball, nullptr);
        const float x = key->Position().x;
        auto finger = [&](int frame) {
            const float t = 0.13f * float(frame);
            const engine::Vec3 s = camera->WorldToScreenPoint(
                {x + 0.1f * std::sin(t), 0.3f + 1.2f * std::sin(0.3f * t), 0});
            return engine::Vec2{s.x, s.y};
        };
        engine::Input& input = eng.GetInput();
        int f = 0;
        input.PointerDown(finger(f));
        for (; f < 90; ++f) {  // the way there strikes a few keys; their effects go after 1 s
            input.PointerMove(finger(f));
            eng.RunFrame(1.0f / 60.0f);
        }
        ASSERT_EQ(toy->FindChild("Keys")->ChildCount(), 8u) << "no effect left";
        {
            CountedSpan span;
            for (int n = 0; n < 100; ++n, ++f) {
                input.PointerMove(finger(f));
                eng.RunFrame(1.0f / 60.0f);
            }
            steadyAllocations = span.Count();
        }
        EXPECT_NEAR(ball->Position().x, x, 0.2f) << "the mallet is still on the key";
        input.PointerUp(finger(f));
        eng.RunFrame(1.0f / 60.0f);
    }
    if (steadyAllocations) PrintFirstStacks(steadyAllocations);
    EXPECT_EQ(steadyAllocations, 0) << "heap allocations in 100 frames of play";
#endif
}

// The frame-rate label over the dashboard once its figures have settled: formatted into its own
// buffer and drawn from the text cache, every frame.
TEST(FrameAllocations, TheFrameRateLabelMakesNoHeapAllocationOnceSettled) {
#if !QUOVA_COUNT_ALLOCATIONS
    GTEST_SKIP() << "the address sanitizer's allocator replaces operator new in this build";
#else
    PrepareCounting();
    long steadyAllocations = 0;
    {
        ToyShell shell("*");
        ASSERT_NE(shell.Engine(), nullptr);
        engine::Engine& eng = *shell.Engine();
        auto* display = eng.GetScene().CreateObject("FPSDisplay")->AddComponent<App::FPSDisplay>();
        shell.Frames(200);
        ASSERT_EQ(display->Label(), "16.7 ms (60 fps)");
        {
            CountedSpan span;
            shell.Frames(100);
            steadyAllocations = span.Count();
        }
    }
    if (steadyAllocations) PrintFirstStacks(steadyAllocations);
    EXPECT_EQ(steadyAllocations, 0) << "heap allocations in 100 frames with the frame-rate label";
#endif
}

}  // namespace

/*
 * Builds the services and the scene, then drives them frame by frame on two clocks: time moves by
 * the scaled delta, and fixedTime follows it in whole physics steps. Subsystems are owned in one
 * sorted list, but phases walk a copy of it.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// The scene receives this engine before the body runs, so the seed, overlays and screen size are
// not yet applied at that point.
Engine::Engine(EngineConfig config)
    : mConfig(std::move(config)),
      mResources(mConfig.assetRoot),
      mSettings(mConfig.settingsPath.empty() ? std::make_unique<StoredSettings>()
                                             : std::make_unique<StoredSettings>(mConfig.settingsPath)),
      mScheduler(mTime),
      mScene(std::make_unique<Scene>(*this)) {
    if (mConfig.seeded) mRandom.Seed(mConfig.seed);
    for (const std::string& overlay : mConfig.overlayRoots) mResources.AddOverlayRoot(overlay);
    mScreenWidth = mConfig.screenWidth;
    mScreenHeight = mConfig.screenHeight;
}

Engine::~Engine() { Shutdown(); }

void Engine::Shutdown() {
    if (mShutDown) return;
    // Set first, so a Shutdown called from a destroy callback returns at once. Clearing before the
    // flush lets settings changed in those callbacks reach the file.
    mShutDown = true;
    mScene->Clear();
    mSettings->Flush();
}

void Engine::AddSubsystem(std::type_index type, std::unique_ptr<Subsystem> s) {
    mSubsystemByType[type] = s.get();
    mSubsystems.push_back(std::move(s));
    // Equal orders keep their creation order. Sorting moves only the owning pointers, so the raw
    // ones in the map stay valid.
    std::stable_sort(mSubsystems.begin(), mSubsystems.end(),
                     [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
}

void Engine::RunFrame(float unscaledDelta) {
    const double t0 = Now();
    const float delta = unscaledDelta * mTime.timeScale;
    // The first frame leaves both clocks at their starting values.
    if (mTime.frameCount > 0) {
        mTime.time += delta;
        mTime.unscaledTime += unscaledDelta;
    }
    mTime.deltaTime = delta;
    mTime.unscaledDeltaTime = unscaledDelta;
    ++mTime.frameCount;
    mInput.BeginFrame();
    // Phases may make new subsystems (a click that shows the first camera), so walk a copy.
    mSubsystemWalk.clear();
    for (auto& s : mSubsystems) mSubsystemWalk.push_back(s.get());
    for (Subsystem* s : mSubsystemWalk) s->BeforeFrame();

    // Physics: every fixed step that has come due, but no more than maximumDeltaTime's worth;
    // beyond that the simulation drops time rather than spiral.
    mStats.physicsSteps = 0;
    // Rounds to the nearest count: a maximum of 0.1 with a step of 0.02 gives 5, even if the
    // division lands just below it.
    const int maxSteps = std::max(1, int(mTime.maximumDeltaTime / mTime.fixedDeltaTime + 0.5f));
    const double fixedStep = mTime.fixedDeltaTime;
    // The tolerance keeps rounding error from delaying a step that is due now.
    while (mTime.fixedTime + fixedStep <= mTime.time + 1e-6) {
        if (mStats.physicsSteps == maxSteps) {
            // Drops the backlog, so the next frame does not inherit it.
            mTime.fixedTime = mTime.time;
            break;
        }
        mTime.fixedTime += fixedStep;
        mScene->RunPhysicsHooks();
        for (Subsystem* s : mSubsystemWalk) s->PhysicsStep(mTime.fixedDeltaTime);
        ++mStats.physicsSteps;
    }
    const double t1 = Now();

    mScene->RunStarts();
    mScene->RunFrames();
    mScheduler.RunDue();
    for (Subsystem* s : mSubsystemWalk) s->AfterFrame(delta);
    mScene->FlushDestroys();
    const double t2 = Now();

    // Copied again so that subsystems made during this frame are drawn in it.
    mSubsystemWalk.clear();
    for (auto& s : mSubsystems) mSubsystemWalk.push_back(s.get());
    for (Subsystem* s : mSubsystemWalk) s->Draw();
    const double t3 = Now();

    mStats.physics = t1 - t0;
    mStats.logic = t2 - t1;
    mStats.drawing = t3 - t2;
    mStats.total = t3 - t0;
}

}  // namespace engine

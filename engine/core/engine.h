#pragma once
// The engine: owner of the scene and the services behaviours use, and the one place where the
// order of a frame is written down.
//
// One frame (RunFrame):
//   1. time advances; input fed since the last frame becomes this frame's state; subsystems'
//      BeforeFrame (UI presses and button clicks)
//   2. physics steps due at the fixed step, each: OnPhysicsStep, then every subsystem's
//      PhysicsStep (world step, contact and trigger callbacks); catch-up is bounded
//   3. OnStart of behaviours that have not started (repeated for those made meanwhile)
//   4. OnFrame
//   5. routines and delayed calls that are due
//   6. subsystems' AfterFrame (animation)
//   7. end-of-frame destroys
//   8. subsystems' Draw (world, then canvas); the platform presents

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "engine/core/stored_settings.h"
#include "engine/core/subsystem.h"
#include "engine/core/time.h"
#include "engine/input/input.h"

namespace engine {

struct EngineConfig {
    // Folder with scenes/ and resources/ (the build tree's assets folder by default).
    std::string assetRoot;
    // Folders searched for resources before the asset root.
    std::vector<std::string> overlayRoots;
    // The settings file; empty keeps the settings in memory only.
    std::string settingsPath;
    // Seeds the random generator when set.
    bool seeded = false;
    uint64_t seed = 0;
    // The system language the game sees ("zh_CN", "en_US").
    std::string language = "en_US";
    // No window and no sound card: drawing goes to an offscreen surface and sounds are logged.
    bool headless = true;
    // Screen size in pixels.
    int screenWidth = 750;
    int screenHeight = 1334;
    // Options for the game layer that the engine passes on untouched ("entry", "entry-device").
    std::map<std::string, std::string> launchOptions;
};

// Wall-clock cost of the last frame's parts, in seconds.
struct FrameStats {
    double total = 0;    // the whole RunFrame
    double logic = 0;    // starts, frames, routines, animation, destroys
    double physics = 0;  // physics hooks and world steps
    double drawing = 0;
    int physicsSteps = 0;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineConfig& Config() const { return mConfig; }
    // Screen (window drawable) size in pixels; the platform updates it when the window resizes.
    int ScreenWidth() const { return mScreenWidth; }
    int ScreenHeight() const { return mScreenHeight; }
    void SetScreenSize(int width, int height) {
        mScreenWidth = width;
        mScreenHeight = height;
    }
    Scene& GetScene() { return *mScene; }
    Time& GetTime() { return mTime; }
    Input& GetInput() { return mInput; }
    StoredSettings& Settings() { return *mSettings; }
    Resources& GetResources() { return mResources; }
    Random& GetRandom() { return mRandom; }
    Scheduler& GetScheduler() { return mScheduler; }

    // The subsystem of type T, made on first use.
    template <class T>
    T& GetSubsystem();
    template <class T>
    T* FindSubsystem() const;

    // Runs one frame of `unscaledDelta` real seconds (see the order above).
    void RunFrame(float unscaledDelta);
    const FrameStats& LastFrame() const { return mStats; }

    // Ends the run after this frame (the quit of the system menu or the script).
    void RequestQuit() { mQuitRequested = true; }
    bool QuitRequested() const { return mQuitRequested; }

    // Normal quit: flushes the settings and destroys the scene with its callbacks. Safe to call
    // twice; the destructor calls it.
    void Shutdown();

private:
    void AddSubsystem(std::type_index type, std::unique_ptr<Subsystem> s);

    EngineConfig mConfig;
    Time mTime;
    Input mInput;
    Random mRandom;
    Resources mResources;
    std::unique_ptr<StoredSettings> mSettings;
    Scheduler mScheduler;
    std::map<std::type_index, Subsystem*> mSubsystemByType;
    std::vector<std::unique_ptr<Subsystem>> mSubsystems;  // sorted by Order()
    std::vector<Subsystem*> mSubsystemWalk;               // the phase's copy of the list
    std::unique_ptr<Scene> mScene;                        // destroyed before the services
    FrameStats mStats;
    int mScreenWidth = 0;
    int mScreenHeight = 0;
    bool mQuitRequested = false;
    bool mShutDown = false;
};

template <class T>
T& Engine::GetSubsystem() {
    if (T* s = FindSubsystem<T>()) return *s;
    auto owned = std::make_unique<T>(*this);
    T* raw = owned.get();
    AddSubsystem(std::type_index(typeid(T)), std::move(owned));
    return *raw;
}

template <class T>
T* Engine::FindSubsystem() const {
    auto it = mSubsystemByType.find(std::type_index(typeid(T)));
    return it == mSubsystemByType.end() ? nullptr : static_cast<T*>(it->second);
}

}  // namespace engine

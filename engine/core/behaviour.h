#pragma once
// A Behaviour is a component with an enabled flag and lifecycle hooks run by the engine.
//
// Lifecycle, per behaviour:
//   OnCreate     once, when its object is first active in the hierarchy (at once when the object
//                is created active, or later when it is first shown)
//   OnEnable     after OnCreate, and each time it becomes active and enabled again
//   OnStart      once, before its first OnFrame, in the start phase of a frame
//   OnFrame      each frame while active and enabled
//   OnPhysicsStep each fixed physics step (0.02 s) while active and enabled
//   OnDisable    when it stops being active and enabled (also before OnDestroy)
//   OnDestroy    when destroyed, if OnCreate ran
// Behaviours of one phase run by their type's run order (lower first), then by creation order.

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {

struct Time;
class Input;
class StoredSettings;
class Resources;
class Random;
struct Contact2D;
class Collider2D;
class Collider3D;

class Behaviour : public Component {
public:
    bool IsBehaviour() const final { return true; }

    bool IsEnabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Calls this behaviour's registered method `method` once, `seconds` of scaled time from now.
    // Never cancelled: it runs even if the object is hidden or the behaviour disabled by then; only
    // destroying the behaviour drops it. An unknown method is an error line and no call.
    void CallLater(std::string_view method, float seconds);

    // Runs `routine` at once up to its first wait; the engine resumes it after each wait. It stops
    // when this object is deactivated or destroyed.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    // Services of the engine this behaviour lives in.
    const engine::Time& GetTime() const;
    engine::Input& GetInput() const;
    StoredSettings& Settings() const;
    engine::Resources& GetResources() const;
    engine::Random& GetRandom() const;
    Scene& GetScene() const;

    void Dump(nlohmann::json& out) const override;

    // Lifecycle hooks; see the table above.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Physics events, delivered after the step that produced them.
    virtual void OnContactBegin(const Contact2D&) {}
    virtual void OnContactEnd(const Contact2D&) {}
    virtual void OnTriggerEnter(Collider2D&) {}
    virtual void OnTriggerExit(Collider2D&) {}
    virtual void OnTriggerEnter3D(Collider3D&) {}
    virtual void OnTriggerExit3D(Collider3D&) {}

protected:
    Behaviour() = default;

private:
    friend class Scene;
    bool mEnabled = true;
    bool mCreated = false;    // OnCreate has run
    bool mStarted = false;    // OnStart has run
    bool mStartQueued = false;
    bool mEnableSent = false; // OnEnable was the last of OnEnable/OnDisable sent
    bool mInFrameList = false;
    bool mInPhysicsList = false;
    int mRunOrder = 0;
    uint64_t mSequence = 0;   // creation order, for ties in run order
};

}  // namespace engine

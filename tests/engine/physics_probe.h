/*
 * Logs the 2D and 3D contact and trigger callbacks its object receives, each as a kind and the
 * other object's name, in one list that keeps their order. Tests compare or count the entries
 * afterwards, and can set a hook to act in the middle of a callback. RegisterPhysicsTestTypes puts
 * the probe and the engine's physics types in the registry.
 */
#pragma once
// A behaviour that records the physics events it receives, for the physics tests.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/physics2d/body2d.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/contact2d.h"
#include "engine/physics2d/register_physics.h"
#include "engine/physics3d/collider3d.h"

namespace enginetest {

class PhysicsProbe : public engine::Behaviour {
public:
    std::vector<std::string> events;  // "enter:Gate", "begin:Floor", ...
    std::vector<engine::Vec2> impactVelocities;
    // Filled only when the contact has a body, so its indices need not match those of
    // impactVelocities.
    std::vector<engine::Vec2> velocitiesInCallback;  // own body's velocity read in the callback
    std::function<void(PhysicsProbe&, const engine::Contact2D&)> onBegin;
    std::function<void(PhysicsProbe&, engine::Collider2D&)> onEnter;
    std::function<void(PhysicsProbe&, engine::Collider3D&)> onEnter3D, onExit3D;

    // Compares whole strings, so asking for "enter3d:Gate1" would not count "enter3d:Gate10".
    int Count(const std::string& e) const {
        int n = 0;
        for (const auto& x : events) n += x == e;
        return n;
    }

    void OnContactBegin(const engine::Contact2D& c) override {
        events.push_back("begin:" + c.otherCollider->GetObject()->Name());
        impactVelocities.push_back(c.relativeVelocity);
        if (c.body) velocitiesInCallback.push_back(c.body->Velocity());
        if (onBegin) onBegin(*this, c);
    }
    void OnContactEnd(const engine::Contact2D& c) override {
        events.push_back("end:" + c.otherCollider->GetObject()->Name());
    }
    void OnTriggerEnter(engine::Collider2D& other) override {
        events.push_back("enter:" + other.GetObject()->Name());
        if (onEnter) onEnter(*this, other);
    }
    void OnTriggerExit(engine::Collider2D& other) override {
        events.push_back("exit:" + other.GetObject()->Name());
    }
    void OnTriggerEnter3D(engine::Collider3D& other) override {
        events.push_back("enter3d:" + other.GetObject()->Name());
        // The hook comes last, after the event is logged: it may destroy this probe's own object,
        // so no member should be touched afterwards.
        if (onEnter3D) onEnter3D(*this, other);
    }
    void OnTriggerExit3D(engine::Collider3D& other) override {
        events.push_back("exit3d:" + other.GetObject()->Name());
        if (onExit3D) onExit3D(*this, other);
    }
};

inline void RegisterPhysicsTestTypes() {
    engine::RegisterPhysicsTypes();
    engine::TypeRegistry::Global().Add<PhysicsProbe>("Test.PhysicsProbe");
}

}  // namespace enginetest

#pragma once
// A component is a piece of data or behaviour attached to a scene object. Plain components hold
// data (a transform-like rectangle, a mesh); Behaviour (behaviour.h) adds the lifecycle.

#include <cstdint>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/object.h"

namespace engine {

class SceneObject;
class Scene;
class Engine;
struct TypeInfo;

// Where a registered type's info is found from code (AddComponent<T>, GetType<T>); set by
// TypeRegistry::Add<T>.
template <class T>
struct TypeSlot {
    static inline const TypeInfo* info = nullptr;
};

class Component : public Object {
public:
    ~Component() override = default;

    SceneObject* GetObject() const { return mObject; }
    SceneObject& Owner() const { return *mObject; }
    Engine& GetEngine() const;
    // The registered type; nullptr for a type never registered.
    const TypeInfo* Type() const { return mType; }
    const char* TypeName() const;

    // Writes this component for dump-scene: {"type": ..., registered fields...}. Behaviours nest
    // their fields under "fields"; drawable and UI components add what they show.
    virtual void Dump(nlohmann::json& out) const;

    // Whether this is a Behaviour (cheaper than a dynamic_cast in the lifecycle walks).
    virtual bool IsBehaviour() const { return false; }

    // The kinds the canvas's draw walk looks for, set by their constructors, so the walk tests a
    // bit instead of a dynamic_cast per component and frame.
    enum Role : uint8_t { kRoleGraphic = 1, kRoleRectMask = 2, kRoleRectTransform = 4 };
    bool HasRole(Role r) const { return (mRoles & r) != 0; }

protected:
    Component() = default;
    void AddRole(Role r) { mRoles = uint8_t(mRoles | r); }

private:
    friend class SceneObject;
    friend class Scene;
    friend class TypeRegistry;
    SceneObject* mObject = nullptr;
    const TypeInfo* mType = nullptr;
    uint8_t mRoles = 0;
};

}  // namespace engine

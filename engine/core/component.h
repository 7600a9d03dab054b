#pragma once
// A component is a piece of data or behaviour attached to a scene object. Plain components hold
// data (a transform-like rectangle, a mesh); Behaviour (behaviour.h) adds the lifecycle.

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

protected:
    Component() = default;

private:
    friend class SceneObject;
    friend class Scene;
    friend class TypeRegistry;
    SceneObject* mObject = nullptr;
    const TypeInfo* mType = nullptr;
};

}  // namespace engine

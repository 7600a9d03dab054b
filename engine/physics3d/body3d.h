#pragma once
// A kinematic 3D body: its colliders (on its object and children, down to the next Body3D) move
// with it and are swept on the way, so they report every trigger they pass through. It is moved
// by MoveTo or by setting its object's transform; nothing pushes it.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace engine {

class Body3D : public Behaviour {
public:
    // Arrives at `position` (world) at the end of the next physics step, sweeping its colliders
    // along the way.
    void MoveTo(Vec3 position);
    bool MovePending() const { return mMovePending; }

    void Dump(nlohmann::json& out) const override;

private:
    friend class Physics3D;
    bool mMovePending = false;
    Vec3 mTarget;
};

// Registers Body3D and the 3D colliders (called by RegisterPhysicsTypes).
class TypeRegistry;
void RegisterPhysics3DTypes(TypeRegistry& r);

}  // namespace engine

#pragma once
// The string a tube hangs on, drawn by the sprite renderer on this object: each frame the sprite
// (upright, its pivot at its centre) is turned and stretched along its length so that it runs
// from the joint's fixed end (a world point, or a point of the connected body) to the joint's
// anchor on the tube. Its width and z stay as set. The object's parent must be unrotated and
// unscaled (the toy's root), since the stretch is a local scale.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics2d/joints2d.h"

namespace MiniBambooWindChimes {

class HangingString : public engine::Behaviour {
public:
    // The tube's string joint; while it is empty or without a body the string stays put.
    engine::Ref<engine::SpringJoint2D> mJoint;

    void OnFrame() override;

    // The two ends of the string now, in world x and y: `top` the fixed end, `bottom` the tube's.
    // False when there is no joint or it holds no body.
    bool Ends(engine::Vec2& top, engine::Vec2& bottom) const;

    static void Register();
};

}  // namespace MiniBambooWindChimes

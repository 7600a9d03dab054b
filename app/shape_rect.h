#pragma once
// Places a UI rectangle by the build's shape: in landscape builds (landscape phones and TV) its
// sizeDelta becomes mLandscapeSizeDelta and its object's scale mLandscapeScale in x and y;
// portrait builds keep what the scene gives. So one scene lays a list out for both shapes (a
// viewport that need not clear the top bar, smaller tiles on a low screen).

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace App {

class ShapeRect : public engine::Behaviour {
public:
    // Canvas units, as RectTransform::sizeDelta.
    engine::Vec2 mLandscapeSizeDelta;
    float mLandscapeScale = 1;

    // Runs when the object is first shown, before its first frame.
    void OnCreate() override;

    static void Register();
};

}  // namespace App

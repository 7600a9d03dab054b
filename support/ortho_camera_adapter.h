#pragma once
// Fits an orthographic camera to the screen's shape, once, when its object is created. Scenes
// are laid out for a portrait design 750 pixels wide at 100 pixels a world unit, with the camera
// centred on the world origin.
//
// With r = screen height / screen width (pixels, single precision):
//   r > 1.7777 (compared in double precision): half height H = r * 7.5 * 0.5, so the view is
//                                              always 7.5 units wide (half width 3.75);
//   otherwise:                                 H = 6.57 (13.14 units high), half width 6.57 / r.
// Sprite2DAlign and the balance toy use the same rule through HalfHeight and HalfWidth.
//
// Needs a Camera on its own object; without one it does nothing. A later change of the screen's
// size is not followed.

#include "engine/core/behaviour.h"

namespace App {

class OrthoCameraAdapter : public engine::Behaviour {
public:
    static constexpr double kTallRatio = 1.7777;
    static constexpr float kDesignWidth = 7.5f;  // world units
    static constexpr float kShortHalfHeight = 6.57f;

    // Half the visible height, world units, on a screen of `width` x `height` pixels. A screen
    // without a size (either side 0 or less) is taken as the 750 x 1334 design.
    static float HalfHeight(int width, int height);
    // Half the visible width, world units, by the same rule.
    static float HalfWidth(int width, int height);

    void OnCreate() override { Adaptation(); }

    static void Register();

private:
    // Sets the camera's orthographic size to HalfHeight of the current screen.
    void Adaptation();
};

}  // namespace App

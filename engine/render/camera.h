#pragma once
// A camera looks down its object's +z axis (a camera at z = -10 sees the 2D world at z = 0).
// Orthographic: `orthographicSize` is half the visible height in world units. Perspective:
// `fieldOfView` is the vertical angle in degrees.
//
// Screen points are pixels from the top left of the screen; their z is the distance in front of
// the camera along its view axis.

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace engine {

class Camera : public Behaviour {
public:
    bool orthographic = true;
    float orthographicSize = 5.0f;
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Color background{0.1f, 0.1f, 0.12f, 1.0f};
    // Cameras draw in increasing depth; the lowest-depth camera clears the screen.
    int depth = 0;

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // Screen size in pixels and its width / height.
    float PixelWidth() const;
    float PixelHeight() const;
    float Aspect() const { return PixelWidth() / PixelHeight(); }
    // World units per screen pixel at distance `z` (orthographic: everywhere).
    float UnitsPerPixel(float z = 10.0f) const;

    // The enabled camera with the lowest depth, or nullptr.
    static Camera* Main(Engine& engine);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

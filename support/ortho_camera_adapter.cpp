/*
 * Works out half the view's height and width from the screen's pixel size and, on creation, writes
 * the half height to the camera beside it.
 */
#include "support/ortho_camera_adapter.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/platform/system.h"
#include "engine/render/camera.h"

namespace App {

namespace {

// Height over width in single precision, as the rule is defined; a sizeless screen is the
// design's.
float Ratio(int width, int height) {
    if (width <= 0 || height <= 0) return 1334.0f / 750.0f;
    return static_cast<float>(height) / static_cast<float>(width);
}

}  // namespace

float OrthoCameraAdapter::HalfHeight(int width, int height) {
    const float r = Ratio(width, height);
    // A 750 x 1334 screen has r = 1.77867, just over the limit, so H = 1.77867 * 3.75 = 6.67.
    if (static_cast<double>(r) > kTallRatio) return r * kDesignWidth * 0.5f;
    return kShortHalfHeight;
}

float OrthoCameraAdapter::HalfWidth(int width, int height) {
    // On tall screens r cancels out and leaves 3.75.
    return HalfHeight(width, height) / Ratio(width, height);
}

void OrthoCameraAdapter::Adaptation() {
    engine::Camera* camera = Owner().GetComponent<engine::Camera>();
    if (!camera) return;
    camera->orthographicSize = HalfHeight(engine::system::ScreenWidth(GetEngine()),
                                          engine::system::ScreenHeight(GetEngine()));
}

void OrthoCameraAdapter::Register() {
    engine::TypeRegistry::Global().Add<OrthoCameraAdapter>("App.OrthoCameraAdapter");
}

}  // namespace App

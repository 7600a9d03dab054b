#pragma once
// Picks the picture of an Image by the build's shape: the portrait or the landscape one, so a
// background is never a portrait picture stretched across a landscape screen.

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/render/sprite.h"

namespace App {

class ShapeSprite : public engine::Behaviour {
public:
    std::shared_ptr<engine::Sprite> mPortrait;
    std::shared_ptr<engine::Sprite> mLandscape;

    // Sets the Image on this object; runs when the object is first shown.
    void OnCreate() override;

    static void Register();
};

}  // namespace App

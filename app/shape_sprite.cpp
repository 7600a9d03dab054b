/*
 * Swaps the sprite of the Image on its object once, choosing by GamesData::isLandscape.
 */
#include "app/shape_sprite.h"

#include "app/games_data.h"
#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"

namespace App {

void ShapeSprite::OnCreate() {
    auto* image = Owner().GetComponent<engine::Image>();
    const auto& sprite = QuovaApp::GamesData::isLandscape() ? mLandscape : mPortrait;
    // With no picture set for the current shape, the other is not tried and the image keeps its
    // sprite.
    if (image && sprite) image->SetSprite(sprite);
}

void ShapeSprite::Register() {
    engine::TypeRegistry::Global()
        .Add<ShapeSprite>("App.ShapeSprite")
        .Field("mPortrait", &ShapeSprite::mPortrait)
        .Field("mLandscape", &ShapeSprite::mLandscape);
}

}  // namespace App

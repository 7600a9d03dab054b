/*
 * Runs a pea's pop as one straight sequence from the trigger event to the score. The pod is told
 * before the score goes up, so on a pod's last pea the replacement is requested before the counter
 * changes.
 */
#include "games/mini/MiniPea/pea.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "games/mini/MiniPea/game.h"
#include "games/mini/MiniPea/pea_drop.h"
#include "games/mini/MiniPea/pea_group.h"

namespace MiniPea {

void Pea::Pop() {
    if (isBroken) return;
    // Set before any other step, so a repeated call returns at once and the pea is counted once.
    isBroken = true;
    engine::SceneObject& self = Owner();
    if (auto* sprite = self.GetComponent<engine::SpriteRenderer>()) sprite->SetSprite(mPeaBroken);
    if (mPeaDropPrefab) {
        // Summed in the parent's space, because the drop is made under the same parent and
        // PlaceAndRun sets a local position. Without a circle collider the object's own position
        // serves.
        engine::Vec2 centre{self.LocalPosition().x, self.LocalPosition().y};
        if (auto* circle = self.GetComponent<engine::CircleCollider2D>())
            centre = centre + circle->Offset();
        if (engine::SceneObject* drop =
                engine::Instantiate(GetEngine(), *mPeaDropPrefab, self.Parent())) {
            if (auto* run = drop->GetComponent<PeaDrop>()) run->PlaceAndRun(centre.x, centre.y);
        }
    }
    if (PeaGroup* group = mPeaGroup.Get()) group->OnPeaDrop();
    if (Game::Instance) Game::Instance->OnScoreAdd();
}

void Pea::OnTriggerEnter(engine::Collider2D& /*other*/) {
    Pop();
}

void Pea::Register() {
    engine::TypeRegistry::Global()
        .Add<Pea>("MiniPea.Pea")
        .Field("mPeaGroup", &Pea::mPeaGroup)
        .Field("mPeaBroken", &Pea::mPeaBroken)
        .Field("mPeaDropPrefab", &Pea::mPeaDropPrefab)
        .Field("isBroken", &Pea::isBroken)
        .Method("Pop", &Pea::Pop);
}

}  // namespace MiniPea

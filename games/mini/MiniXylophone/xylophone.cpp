/*
 * Answers a collider entering the key with a sound and a freshly made effect. The two are
 * independent: a missing audio source does not stop the effect, nor a missing template the sound.
 */
#include "games/mini/MiniXylophone/xylophone.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/physics3d/collider3d.h"

namespace MiniXylophone {

void Xylophone::OnStart() {
    mAudio = engine::Ref<engine::AudioSource>(Owner().GetComponent<engine::AudioSource>());
}

void Xylophone::OnTriggerEnter3D(engine::Collider3D& other) {
    if (engine::AudioSource* audio = mAudio.Get()) audio->Play();
    if (!mFx) return;
    const engine::Vec3 at = other.Owner().Position();
    // Made beside the key rather than under it, so the effect does not take on the key's own
    // transform.
    engine::SceneObject* fx = engine::Instantiate(GetEngine(), *mFx, Owner().Parent());
    if (fx) fx->SetPosition({at.x, kFxHeight, at.z});
}

void Xylophone::Register() {
    engine::TypeRegistry::Global()
        .Add<Xylophone>("MiniXylophone.Xylophone")
        .Field("mFx", &Xylophone::mFx)
        .Field("mAudio", &Xylophone::mAudio);
}

}  // namespace MiniXylophone

/*
 * Carries out the consent panel's three button actions and registers them by name, together with
 * the reference to the reader.
 */
#include "tv/tv_first.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/core/stored_settings.h"
#include "engine/platform/system.h"

namespace App {

void TVFirst::OnAgree() {
    Settings().SetInt(kStoredKey, kAgreed);
    // Flushed before the panel hides, so the answer does not depend on a later save.
    Settings().Flush();
    Owner().SetActive(false);
}

void TVFirst::OnQuit() {
    engine::system::Quit(GetEngine());
}

void TVFirst::onPrivacy() {
    // An unset reference makes the button do nothing.
    if (engine::SceneObject* reader = mTVPrivacy.Get()) reader->SetActive(true);
}

void TVFirst::Register() {
    engine::TypeRegistry::Global()
        .Add<TVFirst>("App.TVFirst")
        .Field("mTVPrivacy", &TVFirst::mTVPrivacy)
        .Method("OnAgree", &TVFirst::OnAgree)
        .Method("OnQuit", &TVFirst::OnQuit)
        .Method("onPrivacy", &TVFirst::onPrivacy);
}

}  // namespace App

/*
 * Handles the language panel's buttons: a picked region goes to the language manager, and both
 * paths end by deactivating the scene object.
 */
#include "i18n/language.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "i18n/language_manager.h"

namespace App {

void Language::OnSelectRegion(const std::string& region) {
    // `instance` is null before the manager starts and after it is destroyed; the panel still
    // closes.
    if (LanguageManager* manager = LanguageManager::instance) manager->SetRegion(region);
    OnClose();
}

void Language::OnClose() {
    Owner().SetActive(false);
}

void Language::Register() {
    engine::TypeRegistry::Global()
        .Add<Language>("App.Language")
        .Method("OnSelectRegion", &Language::OnSelectRegion)
        .Method("OnClose", &Language::OnClose);
}

}  // namespace App

/*
 * Adds the localisation types to the engine's type registry in one call.
 */
#include "i18n/register_i18n.h"

#include "i18n/i18n_text.h"
#include "i18n/language.h"
#include "i18n/language_manager.h"

namespace game {

void RegisterI18nTypes() {
    App::LanguageManager::Register();
    App::i18n_Text::Register();
    App::Language::Register();
}

}  // namespace game

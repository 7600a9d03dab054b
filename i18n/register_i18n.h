#pragma once
// The localisation types: the language manager, localised texts and the language panel.

namespace game {

// Registers them by name with the engine; safe to call once per engine.
void RegisterI18nTypes();

}  // namespace game

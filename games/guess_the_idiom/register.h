#pragma once
// Registers the idiom game's component types with engine::TypeRegistry::Global(). Both the
// portrait and the TV layout of the game use these types.

namespace RavedOdoDaded {

void Register();

}  // namespace RavedOdoDaded

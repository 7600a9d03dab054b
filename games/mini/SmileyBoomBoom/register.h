#pragma once
// Registers the smiley toy's component types with engine::TypeRegistry::Global().

namespace SmileyBoomBoom {

void Register();

}  // namespace SmileyBoomBoom

#pragma once
// Registers the sliding-block game's component types with engine::TypeRegistry::Global().

namespace UnblockPuzzleEscape {

void Register();

}  // namespace UnblockPuzzleEscape

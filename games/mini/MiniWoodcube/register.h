#pragma once
// Registers the wood-cube toy's component types with engine::TypeRegistry::Global().

namespace MiniWoodcube {

void Register();

}  // namespace MiniWoodcube

#pragma once
// Registers the pea toy's component types with engine::TypeRegistry::Global().

namespace MiniPea {

void Register();

}  // namespace MiniPea

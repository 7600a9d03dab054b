#pragma once
// Registers the firework toy's component types with engine::TypeRegistry::Global().

namespace MiniFirework {

void Register();

}  // namespace MiniFirework

#pragma once
// Registers the balancing toy's component types with engine::TypeRegistry::Global().

namespace MiniBalance {

void Register();

}  // namespace MiniBalance

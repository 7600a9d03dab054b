#pragma once
// Registers the lotus pond's component types with engine::TypeRegistry::Global().

namespace MiniLotus {

void Register();

}  // namespace MiniLotus

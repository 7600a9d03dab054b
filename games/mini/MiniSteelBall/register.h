#pragma once
// Registers the steel-ball toy's component types with engine::TypeRegistry::Global().

namespace MiniSteelBall {

void Register();

}  // namespace MiniSteelBall

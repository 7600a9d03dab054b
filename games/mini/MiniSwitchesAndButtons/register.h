#pragma once
// Registers the switches toy's component types with engine::TypeRegistry::Global().

namespace MiniSwitchesAndButtons {

void Register();

}  // namespace MiniSwitchesAndButtons

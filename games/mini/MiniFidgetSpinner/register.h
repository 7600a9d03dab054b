#pragma once
// Registers the fidget spinner toy's component types with engine::TypeRegistry::Global().

namespace MiniFidgetSpinner {

void Register();

}  // namespace MiniFidgetSpinner

#pragma once
// Registers the xylophone's component types with engine::TypeRegistry::Global().

namespace MiniXylophone {

void Register();

}  // namespace MiniXylophone

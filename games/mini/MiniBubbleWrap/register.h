#pragma once
// Registers the bubble-wrap toy's component types with engine::TypeRegistry::Global().

namespace MiniBubbleWrap {

void Register();

}  // namespace MiniBubbleWrap

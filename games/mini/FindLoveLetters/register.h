#pragma once
// Registers the love-letter toy's component types with engine::TypeRegistry::Global().

namespace FindLoveLetters {

void Register();

}  // namespace FindLoveLetters

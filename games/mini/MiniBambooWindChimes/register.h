#pragma once
// Registers the bamboo wind chimes' component types with engine::TypeRegistry::Global().

namespace MiniBambooWindChimes {

void Register();

}  // namespace MiniBambooWindChimes

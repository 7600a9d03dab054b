#pragma once
// Registers the psychedelic swing's component types with engine::TypeRegistry::Global().

namespace PsychedelicSwing {

void Register();

}  // namespace PsychedelicSwing

#pragma once
// Registers the ping-pong cup toy's component types with engine::TypeRegistry::Global().

namespace MiniPingPongCup {

void Register();

}  // namespace MiniPingPongCup

/*
 * Looks up the Ball on the entering collider's owner and ends its drag through ReleaseMouseForce;
 * the ball's velocity is not touched here.
 */
#include "games/mini/MiniPingPongCup/line.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/physics2d/collider2d.h"
#include "games/mini/MiniPingPongCup/ball.h"

namespace MiniPingPongCup {

void Line::OnTriggerEnter(engine::Collider2D& other) {
    if (Ball* ball = other.Owner().GetComponent<Ball>()) ball->ReleaseMouseForce();
}

void Line::Register() {
    engine::TypeRegistry::Global().Add<Line>("MiniPingPongCup.Line");
}

}  // namespace MiniPingPongCup

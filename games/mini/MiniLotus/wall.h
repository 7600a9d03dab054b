#pragma once
// The pond's edge: a collider (without a body) along one side of the view. A leaf that touches
// it, an object named "Lotus" with a MiniLotus::Lotus, is reset and grows back at its holder;
// anything else that touches it is left alone.

#include "engine/core/behaviour.h"

namespace MiniLotus {

class Wall : public engine::Behaviour {
public:
    // The object name of the leaves the edge resets.
    static constexpr const char* kLeafName = "Lotus";

    void OnContactBegin(const engine::Contact2D& contact) override;

    static void Register();
};

}  // namespace MiniLotus

#pragma once
// Clips the drawing and pressing of everything below its object to its rectangle (scroll views).

#include "engine/core/behaviour.h"

namespace engine {

class RectMask : public Behaviour {
public:
    RectMask() { AddRole(kRoleRectMask); }
};

}  // namespace engine

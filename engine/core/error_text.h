#pragma once
// Pieces of error lines, so every subsystem names things the same way: a component by its
// object's path (quoted, cut short, one line) and numbers as they would be written in a file.

#include <string>

#include "engine/core/math.h"

namespace engine {

class SceneObject;

// "Body2D on '/Path/To/Object'".
std::string Named(const char* type, const SceneObject& o);
// "1e+39", "(inf, 0)", "(1, 2, 3)".
std::string Shown(float v);
std::string Shown(Vec2 v);
std::string Shown(Vec3 v);

}  // namespace engine

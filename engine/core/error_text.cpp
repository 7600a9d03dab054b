/*
 * Builds the pieces of text that error lines are made of; the vector forms print each component
 * through the float one.
 */
#include "engine/core/error_text.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace engine {

std::string Named(const char* type, const SceneObject& o) {
    return std::string(type) + " on " + Quoted(o.Path());
}

std::string Shown(float v) {
    char buf[32];
    // %g keeps six significant digits, so 0.1f prints as 0.1.
    std::snprintf(buf, sizeof buf, "%g", double(v));
    return buf;
}

std::string Shown(Vec2 v) { return "(" + Shown(v.x) + ", " + Shown(v.y) + ")"; }

std::string Shown(Vec3 v) {
    return "(" + Shown(v.x) + ", " + Shown(v.y) + ", " + Shown(v.z) + ")";
}

}  // namespace engine

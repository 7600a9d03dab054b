/*
 * Converts between quaternions and Euler angles in degrees. ToEuler depends on the order in which
 * FromEuler multiplies, so the two must change together.
 */
#include "engine/core/math.h"

#include <algorithm>

namespace engine {

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    const float len = axis.Length();
    if (len == 0) return {};
    const float half = degrees * kDegToRad * 0.5f;
    // Dividing by the length here lets callers pass an axis that is not unit length.
    const float s = std::sin(half) / len;
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

Quat Quat::FromEuler(Vec3 d) {
    return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

Vec3 Quat::ToEuler() const {
    // Inverse of FromEuler's y * x * z order.
    const float sinX = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
    Vec3 e;
    e.x = std::asin(sinX);
    if (std::abs(sinX) < 0.9999f) {
        e.y = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        e.z = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    } else {
        // With x near 90 or -90, y and z turn about the same line, so y takes the whole turn.
        e.y = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        e.z = 0;
    }
    auto wrap = [](float rad) {
        float deg = rad * kRadToDeg;
        if (deg < 0) deg += 360.0f;
        // A tiny negative angle plus 360 can round to exactly 360, which becomes 0 here.
        if (deg >= 360.0f) deg -= 360.0f;
        return deg;
    };
    return {wrap(e.x), wrap(e.y), wrap(e.z)};
}

}  // namespace engine

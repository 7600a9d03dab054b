#pragma once
// Colour checks for tests that read pixels back from the headless renderer.

#include <gtest/gtest.h>

#include "engine/core/math.h"

namespace enginetest {

inline void ExpectColor(engine::Color c, float r, float g, float b, const char* where) {
    EXPECT_NEAR(c.r, r, 0.02f) << where;
    EXPECT_NEAR(c.g, g, 0.02f) << where;
    EXPECT_NEAR(c.b, b, 0.02f) << where;
}

}  // namespace enginetest

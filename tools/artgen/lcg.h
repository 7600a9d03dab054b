#pragma once
// A fixed-seed generator, so that grain, felt, stars and other scattered detail land in the same
// places on every build.

#include <cstdint>

namespace artgen {

struct Lcg {
    uint32_t state;
    // The next number in [0, 1).
    double Next() {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0;
    }
};

}  // namespace artgen

#pragma once
// The engine's random generator. Seeded from the clock unless the runner's --seed fixes it, so
// that tests and recorded runs repeat exactly.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = std::random_device{}()) : mGen(seed) {}
    void Seed(uint64_t seed) { mGen.seed(seed); }
    // 0 .. max-1; 0 when max <= 0.
    int Below(int max) {
        if (max <= 0) return 0;
        return std::uniform_int_distribution<int>(0, max - 1)(mGen);
    }
    // min .. max inclusive.
    int Range(int min, int max) {
        if (max < min) return min;
        return std::uniform_int_distribution<int>(min, max)(mGen);
    }
    // min .. max, max excluded.
    float Range(float min, float max) {
        if (!(max > min)) return min;
        return std::uniform_real_distribution<float>(min, max)(mGen);
    }
    float Value01() { return Range(0.0f, 1.0f); }

private:
    std::mt19937_64 mGen;
};

}  // namespace engine

#pragma once
// The shared random source of the toys: one generator for the whole shell, so draws from
// different callers interleave in one sequence.
//
// `instance` is set when the behaviour is constructed (as the scene loads, before any creation
// callback), so every later caller finds it; it is cleared when that behaviour is destroyed.
//
// The generator is seeded once, from the engine's random generator, at creation or at the first
// draw if that comes earlier. The engine's generator differs from run to run unless the program
// is started with a fixed seed, which then makes the toys' choices repeat too. A Utils that is
// not part of any engine seeds from the system's random device.
//
// Main thread only.

#include <random>

#include "engine/core/behaviour.h"

namespace App {

class Utils : public engine::Behaviour {
public:
    static Utils* instance;

    // Non-negative integers below 2^31 - 1, uniformly.
    std::minstd_rand mRandom;

    Utils();
    ~Utils() override;

    // One of the 100 values 0.01, 0.02, ..., 1.00: (n mod 100 + 1) / 100 in single precision.
    float GetRandom();
    // 0 .. max - 1. A max below 1 is a caller's fault: one error line, 0, and nothing drawn.
    int GetRandomInt(int max);

    void OnCreate() override;

    static void Register();

private:
    unsigned Next();
    void SeedOnce();
    bool mSeeded = false;
};

}  // namespace App

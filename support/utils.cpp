#include "support/utils.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/reflection.h"

namespace App {

Utils* Utils::instance = nullptr;

Utils::Utils() {
    instance = this;
}

Utils::~Utils() {
    if (instance == this) instance = nullptr;
}

void Utils::OnCreate() {
    SeedOnce();
}

void Utils::SeedOnce() {
    if (mSeeded) return;
    mSeeded = true;
    // The engine is out of reach in the constructor, hence the seeding here.
    // Behaviour::GetRandom is the engine's generator (this class's GetRandom hides it).
    constexpr int kMaxSeed = static_cast<int>(std::minstd_rand::modulus - 1);
    if (GetObject())
        mRandom.seed(static_cast<unsigned>(Behaviour::GetRandom().Range(1, kMaxSeed)));
    else
        mRandom.seed(std::random_device{}());
}

unsigned Utils::Next() {
    SeedOnce();
    return static_cast<unsigned>(mRandom());
}

float Utils::GetRandom() {
    return static_cast<float>(Next() % 100 + 1) / 100.0f;
}

int Utils::GetRandomInt(int max) {
    if (max < 1) {
        engine::Log::Error("Utils.GetRandomInt needs a max of at least 1, not " +
                           std::to_string(max));
        return 0;
    }
    return static_cast<int>(Next() % static_cast<unsigned>(max));
}

void Utils::Register() {
    engine::TypeRegistry::Global().Add<Utils>("App.Utils");
}

}  // namespace App

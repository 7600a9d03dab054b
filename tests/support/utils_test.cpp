// The shared random source and the host call.

#include "support/utils.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "support/host_bridge.h"
#include "support/native_handler.h"

namespace {

using App::Utils;

// Checks the ranges and the repeatability of the random draws in Utils, and what
// NativeHandler::CallNative logs and returns with and without a host bridge. Utils is a component,
// so each test first builds an engine and adds it to the scene; the engine's seed then decides the
// numbers. Utils::instance and the current HostBridge are shared by the whole process, so a test
// that sets one has to let it go again before checking the state without it.
engine::EngineConfig Seeded(uint64_t seed) {
    engine::EngineConfig config;
    config.seeded = true;
    config.seed = seed;
    return config;
}

class UtilsTest : public ::testing::Test {
protected:
    void SetUp() override { game::RegisterGameTypes(); }
    Utils* AddUtils(engine::Engine& engine) {
        return engine.GetScene().CreateObject("Utils")->AddComponent<Utils>();
    }
};

TEST_F(UtilsTest, GetRandomYieldsOnlyTheHundredStepsAndReachesOne) {
    engine::Engine engine;
    Utils* utils = AddUtils(engine);
    std::set<float> allowed;
    // The set is searched for exact floats, so the expected values come from one float division
    // each. A step reached by other arithmetic could round differently and miss its entry.
    for (int k = 1; k <= 100; ++k) allowed.insert(static_cast<float>(k) / 100.0f);
    std::set<float> seen;
    // With even odds each of the 100 steps turns up about 200 times in 20000 draws, so a step that
    // is never seen means it cannot be drawn.
    for (int i = 0; i < 20000; ++i) {
        const float r = utils->GetRandom();
        ASSERT_TRUE(allowed.count(r)) << r;
        seen.insert(r);
    }
    EXPECT_TRUE(seen.count(1.0f));
    EXPECT_EQ(seen.size(), 100u);
}

TEST_F(UtilsTest, GetRandomIntStaysBelowMaxAndRefusesNoList) {
    engine::Engine engine;
    Utils* utils = AddUtils(engine);
    std::set<int> seen;
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(utils->GetRandomInt(1), 0);
        const int v = utils->GetRandomInt(7);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 7);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 7u);

    engine::LogCapture log;
    EXPECT_EQ(utils->GetRandomInt(0), 0);
    EXPECT_EQ(utils->GetRandomInt(-3), 0);
    EXPECT_EQ(log.ErrorCount(), 2) << log.Text();
}

// Both operations draw from one generator seeded from the engine's: with the engine's seed fixed,
// alternating callers see consecutive values of one sequence, and the run repeats.
TEST_F(UtilsTest, CallersShareOneSequenceThatTheEngineSeedRepeats) {
    std::vector<int> stream;
    {
        engine::Engine engine(Seeded(7));
        Utils* utils = AddUtils(engine);
        EXPECT_EQ(Utils::instance, utils) << "set at construction";
        for (int i = 0; i < 40; ++i) stream.push_back(utils->GetRandomInt(100));
    }
    EXPECT_EQ(Utils::instance, nullptr);

    engine::Engine engine(Seeded(7));
    AddUtils(engine);
    std::vector<int> alternating;
    // GetRandom gives k / 100 with k from 1 to 100, and GetRandomInt(100) gives 0 to 99. Scaling
    // by 100, adding 0.5 against a product just under k, truncating and taking 1 off turns the
    // first into the second: 0.37 becomes 37.5, then 37, then 36.
    for (int i = 0; i < 20; ++i) {
        // A toy choosing a threshold, then another choosing an index.
        alternating.push_back(static_cast<int>(Utils::instance->GetRandom() * 100.0f + 0.5f) - 1);
        alternating.push_back(Utils::instance->GetRandomInt(100));
    }
    EXPECT_EQ(alternating, stream);

    // The earlier engine is still alive here, so the draws go through the returned pointer and not
    // through Utils::instance.
    engine::Engine other(Seeded(8));
    Utils* reseeded = AddUtils(other);
    std::vector<int> otherStream;
    for (int i = 0; i < 40; ++i) otherStream.push_back(reseeded->GetRandomInt(100));
    EXPECT_NE(otherStream, stream);
}

class AnsweringBridge : public App::HostBridge {
public:
    std::vector<std::string> calls;
    std::string Call(const std::string& type, const std::string& param) override {
        calls.push_back(type + "|" + param);
        return "ok";
    }
};

TEST(NativeHandlerTest, CallNativeLogsTheCallAndTheAnswer) {
    AnsweringBridge bridge;
    App::HostBridge::SetCurrent(&bridge);
    {
        engine::LogCapture log;
        EXPECT_EQ(App::NativeHandler::CallNative("LevelNum", "12"), "ok");
        EXPECT_EQ(log.Text(),
                  "info: CallNative, type = LevelNum, param=12\n"
                  "info: CallNative, return=ok\n");
    }
    // The bridge is held by address and lives on this stack frame, so it is taken out before the
    // test ends. The next call must not reach it, which the unchanged size of calls confirms.
    App::HostBridge::SetCurrent(nullptr);
    EXPECT_EQ(bridge.calls, std::vector<std::string>{"LevelNum|12"});

    // The desktop has no host: both lines still, and an empty answer.
    engine::LogCapture log;
    EXPECT_EQ(App::NativeHandler::CallNative("LevelNum", "13"), "");
    EXPECT_EQ(log.Text(),
              "info: CallNative, type = LevelNum, param=13\n"
              "info: CallNative, return=\n");
    EXPECT_EQ(bridge.calls.size(), 1u);
}

}  // namespace

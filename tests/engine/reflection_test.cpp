// Registration mistakes that would leave a component without its type, and calling registered
// methods by name.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/engine/test_types.h"

namespace enginetest {
namespace {

using engine::SceneObject;
using engine::TypeRegistry;

class Unlisted : public engine::Behaviour {
public:
    int frames = 0;
    void OnFrame() override { ++frames; }
};

class FirstOwner : public engine::Component {};
class SecondClaimant : public engine::Component {
public:
    int mValue = 0;
};

struct ReflectionTest : ::testing::Test, EngineFixture {};

TEST_F(ReflectionTest, AddingAnUnregisteredTypeIsOneErrorNamingTheFixAndStillAddsIt) {
    engine::LogCapture log;
    SceneObject* o = scene.CreateObject("Holder");
    auto* u = o->AddComponent<Unlisted>();
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(o->GetComponent<Unlisted>(), u);
    EXPECT_EQ(u->Type(), nullptr);
    EXPECT_EQ(log.Text(),
              "error: AddComponent on /Holder: C++ type 'enginetest::(anonymous "
              "namespace)::Unlisted' is not registered, so it gets no per-frame calls; register "
              "it with TypeRegistry::Global().Add<enginetest::(anonymous "
              "namespace)::Unlisted>(\"Namespace.Name\") before use\n");

    o->AddComponent<Recorder>();  // registered: silent
    Frames(2);
    EXPECT_EQ(log.ErrorCount(), 1) << log.Text();
    EXPECT_EQ(u->frames, 0);
}

TEST_F(ReflectionTest, NameTakenByAnotherTypeIsOneErrorAndTheFirstRegistrationStays) {
    TypeRegistry& r = TypeRegistry::Global();
    engine::LogCapture log;
    r.Add<FirstOwner>("Test.Contested");
    r.Add<FirstOwner>("Test.Contested");  // registration run again by a second engine
    EXPECT_EQ(log.ErrorCount(), 0) << log.Text();

    r.Add<SecondClaimant>("Test.Contested").Field("mValue", &SecondClaimant::mValue);
    EXPECT_EQ(log.Text(),
              "error: type name 'Test.Contested' is already registered by C++ type "
              "'enginetest::(anonymous namespace)::FirstOwner'; choose another name for C++ type "
              "'enginetest::(anonymous namespace)::SecondClaimant'\n");

    const engine::TypeInfo* type = r.Find("Test.Contested");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(engine::GetType<FirstOwner>(), type);
    EXPECT_EQ(engine::GetType<SecondClaimant>(), nullptr);
    EXPECT_EQ(type->FindField("mValue"), nullptr) << "the second type's fields stay out";
    EXPECT_NE(dynamic_cast<FirstOwner*>(r.Create(*type).get()), nullptr);
}

// One object with an unregistered component, two field holders and a recorder: which one a call
// by name reaches, and what it reports.
TEST_F(ReflectionTest, CallMethodReachesTheFirstComponentThatRegistersTheMethod) {
    engine::LogCapture log;  // the unregistered component's error line
    SceneObject* o = scene.CreateObject("O");
    auto* unlisted = o->AddComponent<Unlisted>();
    auto* first = o->AddComponent<FieldHolder>();
    auto* second = o->AddComponent<FieldHolder>();
    auto* recorder = o->AddComponent<Recorder>();
    recorder->mLabel = "R";

    auto state = [&] {
        return std::to_string(first->mInt) + "," + first->mText + " " +
               std::to_string(second->mInt) + "," + second->mText +
               " pings=" + std::to_string(Journal().size());
    };
    struct Case {
        const char* method;
        engine::Json argument;
        const char* typeName;
        bool found;
        const char* after;
    };
    const Case cases[] = {
        {"SetInt", 5, "", true, "5, 0, pings=0"},
        {"SetInt", 5, "Test.FieldHolder", true, "5, 0, pings=0"},
        {"SetText", "hi", "", true, "0,hi 0, pings=0"},
        {"SetInt", nullptr, "", true, "0, 0, pings=0"},  // no argument: 0
        {"SetInt", "five", "", true, "0, 0, pings=0"},   // wrong kind: 0
        {"Ping", nullptr, "", true, "0, 0, pings=1"},
        {"Ping", nullptr, "Test.FieldHolder", false, "0, 0, pings=0"},
        {"SetInt", 5, "Test.Recorder", false, "0, 0, pings=0"},
        {"SetInt", 5, "Test.Nowhere", false, "0, 0, pings=0"},
        {"Nope", nullptr, "", false, "0, 0, pings=0"},
    };
    for (const Case& c : cases) {
        for (FieldHolder* h : {first, second}) {
            h->mInt = 0;
            h->mText.clear();
        }
        Journal().clear();
        EXPECT_EQ(engine::CallMethod(*o, c.method, c.argument, c.typeName), c.found)
            << c.method << " on " << c.typeName;
        EXPECT_EQ(state(), c.after) << c.method << " on " << c.typeName;
    }

    // On one component: its own type only, and nothing on a type that never registered.
    EXPECT_TRUE(engine::CallMethod(*second, "SetInt", 8));
    EXPECT_EQ(second->mInt, 8);
    EXPECT_FALSE(engine::CallMethod(*recorder, "SetInt", 8));
    EXPECT_FALSE(engine::CallMethod(*unlisted, "SetInt", 8));

    // A destroyed component is passed over for the next one that has the method.
    scene.DestroyNow(first);
    EXPECT_FALSE(engine::CallMethod(*first, "SetInt", 3));
    EXPECT_TRUE(engine::CallMethod(*o, "SetInt", 3));
    EXPECT_EQ(second->mInt, 3);
    EXPECT_EQ(log.ErrorCount(), 1) << log.Text();
}

}  // namespace
}  // namespace enginetest

namespace enginetest {
namespace {

// Whatever number a file binds, a method's int or float argument is one the type can hold.
TEST(ReflectionArguments, NumbersFromFilesBecomeUsableArguments) {
    struct Case {
        const char* json;
        int asInt;
        float asFloat;
    };
    const Case cases[] = {
        {"7", 7, 7.0f},           {"-3", -3, -3.0f},          {"2.9", 2, 2.9f},
        {"1e30", 0, 1e30f},       {"-1e300", 0, 0.0f},        {"18446744073709551615", 0, 1.8446744e19f},
        {"2147483648", 0, 2147483648.0f}, {"\"5\"", 0, 0.0f}, {"null", 0, 0.0f},
    };
    for (const Case& c : cases) {
        const engine::Json j = engine::Json::parse(c.json);
        EXPECT_EQ(engine::detail::IntArgument(j), c.asInt) << c.json;
        EXPECT_FLOAT_EQ(engine::detail::FloatArgument(j), c.asFloat) << c.json;
    }
}

}  // namespace
}  // namespace enginetest

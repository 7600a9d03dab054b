// Registration mistakes that would leave a component without its type.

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

}  // namespace
}  // namespace enginetest

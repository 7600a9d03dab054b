// The JNI host bridge against a desktop JVM started in this process with -Xcheck:jni, which
// reports misuse (a call with an exception pending, a leaked local reference past the frame's
// capacity) on its own output; that output is captured and must stay empty.

#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "support/jni/jni_host_bridge.h"
#include "support/native_handler.h"

namespace {

std::string& JvmOutput() {
    static std::string text;
    return text;
}

jint JNICALL CaptureJvmOutput(FILE*, const char* format, va_list args) {
    char line[1024];
    const int n = std::vsnprintf(line, sizeof line, format, args);
    if (n > 0) JvmOutput() += line;
    return n;
}

JNIEnv* Env() {
    static JavaVM* vm = nullptr;
    static JNIEnv* env = nullptr;
    if (!vm) {
        std::string classPath = std::string("-Djava.class.path=") + QUOVA_JNI_CLASSES;
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("-Xint"), nullptr},  // no compiler threads: a short test starts fast
            {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&CaptureJvmOutput)},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = jint(std::size(options));
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) {
            vm = nullptr;
            env = nullptr;
        }
    }
    return env;
}

// A Java object of `className`, made with its no-argument constructor (a global reference).
jobject NewHost(const char* className) {
    JNIEnv* env = Env();
    jclass cls = env->FindClass(className);
    if (!cls) return nullptr;
    jobject local = env->NewObject(cls, env->GetMethodID(cls, "<init>", "()V"));
    jobject global = env->NewGlobalRef(local);
    env->DeleteLocalRef(local);
    env->DeleteLocalRef(cls);
    return global;
}

// The bridge as the game would have it: the activity handed out as a fresh local reference,
// which is what SDL_AndroidGetActivity returns.
App::JniAccess AccessTo(jobject host) {
    return {[] { return Env(); }, [host] { return Env()->NewLocalRef(host); }};
}

class JniHostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(Env(), nullptr) << "the JVM did not start";
        JvmOutput().clear();
    }
    void TearDown() override {
        EXPECT_FALSE(Env()->ExceptionCheck()) << "an exception was left pending";
        EXPECT_EQ(JvmOutput(), "") << "the JVM's checks reported misuse";
    }
};

TEST_F(JniHostBridgeTest, TextReachesJavaAndComesBackUnchanged) {
    jobject host = NewHost("BridgeHost");
    ASSERT_NE(host, nullptr);
    App::JniHostBridge bridge(AccessTo(host));
    ASSERT_TRUE(bridge.Usable());
    using namespace std::string_literals;
    const struct {
        std::string type, param, answer;
    } cases[] = {
        {"LevelNum", "12", "LevelNum=12"},
        {"Echo", "plain ASCII", "11/11:plain ASCII"},
        {"Echo", "画蛇添足", "4/4:画蛇添足"},
        // Beyond the BMP: two UTF-16 units, one code point.
        {"Echo", "\U0001F600", "2/1:\U0001F600"},
        {"Echo", "第12关 \U0001F389!", "8/7:第12关 \U0001F389!"},
        {"Echo", "a\0b"s, "3/3:a\0b"s},
        {"Echo", "", "0/0:"},
        // Bytes that are not UTF-8 arrive as replacement characters.
        {"Echo", "x\xFFy", "3/3:x\uFFFDy"},
        {"Null", "", ""},
        {"Broken", "", "a\uFFFDb\uFFFD"},
        {"成语", "一心一意", "成语=一心一意"},
    };
    engine::LogCapture log;
    for (const auto& c : cases) EXPECT_EQ(bridge.Call(c.type, c.param), c.answer) << c.type;
    EXPECT_EQ(log.ErrorCount(), 0) << log.Text();

    // The game's own path to the host reaches the same method.
    App::HostBridge::SetCurrent(&bridge);
    EXPECT_EQ(App::NativeHandler::CallNative("LevelNum", "13"), "LevelNum=13");
    App::HostBridge::SetCurrent(nullptr);
    Env()->DeleteGlobalRef(host);
}

TEST_F(JniHostBridgeTest, AThrowingMethodIsOneErrorLineAndAnEmptyAnswer) {
    jobject host = NewHost("BridgeHost");
    ASSERT_NE(host, nullptr);
    App::JniHostBridge bridge(AccessTo(host));
    {
        engine::LogCapture log;
        EXPECT_EQ(bridge.Call("Throw", "7"), "");
        EXPECT_EQ(log.ErrorCount(), 1);
        EXPECT_TRUE(log.Contains("java.lang.IllegalStateException: no level 7")) << log.Text();
    }
    EXPECT_FALSE(Env()->ExceptionCheck());
    // The bridge goes on working.
    EXPECT_EQ(bridge.Call("LevelNum", "8"), "LevelNum=8");
    Env()->DeleteGlobalRef(host);
}

TEST_F(JniHostBridgeTest, AnActivityWithoutTheMethodGivesEmptyAnswersAndErrorLines) {
    jobject host = NewHost("NoBridgeHost");
    ASSERT_NE(host, nullptr);
    engine::LogCapture log;
    App::JniHostBridge bridge(AccessTo(host));
    EXPECT_FALSE(bridge.Usable());
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("no method callNative")) << log.Text();
    EXPECT_FALSE(Env()->ExceptionCheck()) << "the lookup's NoSuchMethodError is cleared";
    EXPECT_EQ(bridge.Call("LevelNum", "1"), "");
    EXPECT_EQ(log.ErrorCount(), 2);

    // No environment or no activity: the same, never a crash.
    App::JniHostBridge noEnv({[]() -> JNIEnv* { return nullptr; }, [] { return jobject{}; }});
    App::JniHostBridge noActivity({[] { return Env(); }, [] { return jobject{}; }});
    EXPECT_EQ(noEnv.Call("LevelNum", "1"), "");
    EXPECT_EQ(noActivity.Call("LevelNum", "1"), "");
    EXPECT_EQ(log.ErrorCount(), 6);
    Env()->DeleteGlobalRef(host);
}

TEST_F(JniHostBridgeTest, ManyCallsLeaveNoLocalReferenceBehind) {
    JNIEnv* env = Env();
    jobject host = NewHost("BridgeHost");
    ASSERT_NE(host, nullptr);
    App::JniHostBridge bridge(AccessTo(host));
    // In this thread's own frame, which holds 32 references before the JVM's check speaks: one
    // reference left behind per call would be heard within the first calls.
    engine::LogCapture log;  // the throwing calls' error lines
    constexpr int kCalls = 3000;
    int wrong = 0;
    for (int i = 0; i < kCalls; ++i) {
        // Every hundredth call throws, so the error path is part of the run.
        const std::string n = std::to_string(i);
        const bool throws = i % 100 == 0;
        wrong += bridge.Call(throws ? "Throw" : "LevelNum", n) != (throws ? "" : "LevelNum=" + n);
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(log.ErrorCount(), kCalls / 100);
    EXPECT_EQ(JvmOutput(), "") << "local references grew over the calls";

    jclass cls = env->GetObjectClass(host);
    EXPECT_EQ(env->GetIntField(host, env->GetFieldID(cls, "calls", "I")), kCalls);
    env->DeleteLocalRef(cls);
    env->DeleteGlobalRef(host);

    // The check does speak: a deliberate leak in the same frame.
    for (int i = 0; i < 40; ++i) env->NewStringUTF("leak");
    EXPECT_NE(JvmOutput().find("local refs"), std::string::npos)
        << "the JVM's local-reference check is silent: the run above proves nothing";
    JvmOutput().clear();
}

}  // namespace

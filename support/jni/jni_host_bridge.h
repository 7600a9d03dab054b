#pragma once
// The Android host bridge: calls the activity's
//     public String callNative(String type, String param)
// through JNI and returns its answer.
//
// The JNIEnv and the activity come from two injected functions: on Android SDL's
// SDL_AndroidGetJNIEnv and SDL_AndroidGetActivity, in tests a desktop JVM. The activity function
// may return a local reference; it is released after each use.
//
// Made on the thread that will call it (SDL's main thread): the constructor takes the activity's
// class (kept as a global reference until destruction) and looks the method up once. Without the
// method, or without an environment or activity, the bridge is unusable: one error line when
// made, and each call answers "" with one error line.
//
// A call converts its strings through UTF-16 (NewString, GetStringChars), so Chinese text, emoji
// and U+0000 reach Java and come back unchanged; bytes that are not UTF-8 arrive as U+FFFD. A
// Java exception thrown by the method is cleared after one error line naming it, and the answer
// is "". A null answer is "". Every local reference made by a call is freed before it returns.

#include <jni.h>

#include <functional>
#include <string>

#include "support/host_bridge.h"

namespace App {

struct JniAccess {
    std::function<JNIEnv*()> env;       // the calling thread's environment
    std::function<jobject()> activity;  // the object whose callNative is called
};

class JniHostBridge : public HostBridge {
public:
    explicit JniHostBridge(JniAccess access);
    ~JniHostBridge() override;
    JniHostBridge(const JniHostBridge&) = delete;
    JniHostBridge& operator=(const JniHostBridge&) = delete;

    // Whether the method was found when the bridge was made.
    bool Usable() const { return mMethod != nullptr; }

    std::string Call(const std::string& type, const std::string& param) override;

private:
    JniAccess mAccess;
    jclass mClass = nullptr;  // global reference
    jmethodID mMethod = nullptr;
};

}  // namespace App

/*
 * Finds one Java instance method by name and signature at construction and forwards calls to it
 * through JNI. The method ID and the global class reference are kept between calls, while the
 * environment and the activity are fetched afresh each time. Call turns both strings into UTF-16,
 * calls the method, then turns the answer back into UTF-8. Constructor and Call each work inside a
 * pushed local frame, so each path after a successful push must reach the pop.
 */
#include "support/jni/jni_host_bridge.h"

#include <optional>
#include <utility>

#include "engine/core/log.h"
#include "support/utf16_text.h"

namespace App {
namespace {

constexpr const char* kMethod = "callNative";
// The JNI descriptor for two String parameters and a String result; the lookup succeeds only if
// the Java declaration matches it exactly.
constexpr const char* kSignature = "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;";
// Locals of one call: the activity, two arguments, the answer, and an exception with its text.
constexpr jint kLocalsPerCall = 8;

// The string's UTF-16 as UTF-8; nullopt when the JVM cannot give its characters.
std::optional<std::string> ReadJavaString(JNIEnv* env, jstring s) {
    // The length is asked for separately because the characters need not end in a zero and may
    // contain U+0000 themselves.
    const jsize length = env->GetStringLength(s);
    const jchar* chars = env->GetStringChars(s, nullptr);
    if (!chars) return std::nullopt;
    std::string utf8 =
        Utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(chars), size_t(length)));
    env->ReleaseStringChars(s, chars);
    return utf8;
}

// Clears a pending exception and returns its toString(), for the error line.
std::string TakeException(JNIEnv* env) {
    // Holds the exception as a local reference before clearing it: FindClass and the other lookups
    // below must not run while one is pending.
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown) return "";
    env->ExceptionClear();
    std::string text = "a Java exception";
    jclass throwable = env->FindClass("java/lang/Throwable");
    jmethodID toString =
        throwable ? env->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
    if (toString) {
        auto s = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        // The exception's own toString is Java code and can throw as well; that second exception
        // is dropped and the general text stays.
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        } else if (s) {
            text = ReadJavaString(env, s).value_or(text);
            env->DeleteLocalRef(s);
        }
    } else {
        env->ExceptionClear();  // the lookup's own NoSuchMethodError, should it come
    }
    // Freed by hand, because a caller whose PushLocalFrame failed has no frame of its own to pop.
    if (throwable) env->DeleteLocalRef(throwable);
    env->DeleteLocalRef(thrown);
    return text;
}

jstring NewJavaString(JNIEnv* env, const std::string& utf8) {
    static_assert(sizeof(jchar) == sizeof(char16_t));
    const std::u16string utf16 = Utf8ToUtf16(utf8);
    // Passing the length lets U+0000 through. When memory runs out the result is null and an
    // exception is pending.
    return env->NewString(reinterpret_cast<const jchar*>(utf16.data()), jsize(utf16.size()));
}

}  // namespace

JniHostBridge::JniHostBridge(JniAccess access) : mAccess(std::move(access)) {
    JNIEnv* env = mAccess.env ? mAccess.env() : nullptr;
    if (!env) {
        engine::Log::Error("host bridge: no Java environment; calls to the host answer \"\"");
        return;
    }
    // A failed push leaves an exception pending and no frame, hence the return without a pop.
    if (env->PushLocalFrame(kLocalsPerCall) != 0) {
        engine::Log::Error("host bridge: out of Java memory (" + TakeException(env) + ")");
        return;
    }
    jobject activity = mAccess.activity ? mAccess.activity() : nullptr;
    if (!activity) {
        engine::Log::Error("host bridge: no activity; calls to the host answer \"\"");
    } else {
        // The activity's own class: FindClass on this native thread would see only the system
        // class loader, not the application's.
        jclass local = env->GetObjectClass(activity);
        mMethod = env->GetMethodID(local, kMethod, kSignature);
        if (!mMethod) {
            const std::string thrown = TakeException(env);
            engine::Log::Error(std::string("host bridge: the activity has no method ") + kMethod +
                               kSignature + " (" + thrown + "); calls to the host answer \"\"");
        } else {
            // A method ID holds only while its class stays loaded, and the local reference ends
            // with the frame, so a global one is kept.
            mClass = static_cast<jclass>(env->NewGlobalRef(local));
        }
    }
    env->PopLocalFrame(nullptr);
}

JniHostBridge::~JniHostBridge() {
    if (!mClass) return;
    if (JNIEnv* env = mAccess.env ? mAccess.env() : nullptr) env->DeleteGlobalRef(mClass);
}

std::string JniHostBridge::Call(const std::string& type, const std::string& param) {
    // A method found at construction also proves that both access functions are set, so they are
    // called below without a test.
    if (!mMethod) {
        engine::Log::Error("host bridge: no callNative to call; \"" + type + "\" answers \"\"");
        return "";
    }
    JNIEnv* env = mAccess.env();
    if (!env) {
        engine::Log::Error("host bridge: no Java environment; \"" + type + "\" answers \"\"");
        return "";
    }
    if (env->PushLocalFrame(kLocalsPerCall) != 0) {
        engine::Log::Error("host bridge: out of Java memory (" + TakeException(env) + ")");
        return "";
    }
    std::string answer;
    jobject activity = mAccess.activity();
    jstring jtype = NewJavaString(env, type);
    // The second string is not attempted after the first fails, since NewString must not be called
    // with an exception pending.
    jstring jparam = jtype ? NewJavaString(env, param) : nullptr;
    if (!activity) {
        engine::Log::Error("host bridge: no activity; \"" + type + "\" answers \"\"");
    } else if (!jtype || !jparam) {
        engine::Log::Error("host bridge: cannot make the call's strings (" + TakeException(env) +
                           ")");
    } else {
        auto result = static_cast<jstring>(env->CallObjectMethod(activity, mMethod, jtype, jparam));
        // Checked before the result is looked at, because a call that threw has no usable return
        // value.
        if (env->ExceptionCheck()) {
            engine::Log::Error("host bridge: callNative(\"" + type + "\") threw " +
                               TakeException(env) + "; answering \"\"");
        } else if (result) {
            if (std::optional<std::string> read = ReadJavaString(env, result)) {
                answer = std::move(*read);
            } else {
                engine::Log::Error("host bridge: cannot read the answer (" + TakeException(env) +
                                   ")");
            }
        }
    }
    // Frees the activity's reference, the arguments and the answer at once.
    env->PopLocalFrame(nullptr);
    return answer;
}

}  // namespace App

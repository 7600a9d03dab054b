/*
 * Supplies behaviours whose effects tests can check, along with their registration. Recorders
 * append a line to a shared journal whenever a hook runs, so a test can compare order and count,
 * while FieldHolder just stores what a loader or a named method puts into it. JSON files can name
 * these types only after RegisterTestTypes has run. The journal outlives any single test, so
 * fixtures empty it first.
 */
#pragma once
// Behaviours used by the engine tests: they record their lifecycle in one shared journal.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/template.h"

namespace enginetest {

// A static inside an inline function is one object for the whole program, so every source file
// including this header sees the same journal.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Records "<name>.<Hook>" for each lifecycle hook; optional actions run inside hooks.
class Recorder : public engine::Behaviour {
public:
    std::string mLabel;
    int mCount = 0;
    // Both may stay empty, and calling an empty std::function throws, hence the checks in the
    // hooks. The journal line is written before the action, so entries the action causes come
    // after it.
    std::function<void(Recorder&)> onStart, onFrame;

    void OnCreate() override { Note("Create"); }
    void OnEnable() override { Note("Enable"); }
    void OnStart() override {
        Note("Start");
        if (onStart) onStart(*this);
    }
    void OnFrame() override {
        Note("Frame");
        if (onFrame) onFrame(*this);
    }
    void OnDisable() override { Note("Disable"); }
    void OnDestroy() override { Note("Destroy"); }
    // Adds the frame number, as in "A.Ping@3", so a test can tell in which frame a call by name
    // arrived.
    void Ping() { Note("Ping@" + std::to_string(GetTime().frameCount)); }

    void Note(const std::string& hook) {
        // The label wins over the object's name, which keeps recorders on one object or on
        // same-named objects apart.
        Journal().push_back((mLabel.empty() ? GetObject()->Name() : mLabel) + "." + hook);
    }
};

// The same, but with an earlier run order (a "manager").
class EarlyRecorder : public Recorder {};

// Fields of every supported kind, for loader tests.
class FieldHolder : public engine::Behaviour {
public:
    int mInt = 0;
    float mFloat = 0;
    bool mBool = false;
    std::string mText;
    engine::Vec3 mVec;
    engine::Color mColor;
    engine::Ref<engine::SceneObject> mTarget;
    engine::Ref<Recorder> mRecorder;
    std::vector<int> mList;
    std::shared_ptr<engine::Template> mTemplate;

    void SetInt(int v) { mInt = v; }
    void SetText(const std::string& v) { mText = v; }
    void Toggle(bool v) { mBool = v; }
    // Scale has no storage of its own: it is twice mFloat, and SetScale halves, so setting 3
    // stores 1.5 and reads back 3.
    float Scale() const { return mFloat * 2; }
    void SetScale(float v) { mFloat = v / 2; }
};

inline void RegisterTestTypes() {
    auto& r = engine::TypeRegistry::Global();
    r.Add<Recorder>("Test.Recorder").Field("mLabel", &Recorder::mLabel).Method("Ping", &Recorder::Ping);
    // The run order of -100 is the difference from Recorder. The label belongs to the base class,
    // so its pointer is a Recorder member and the field type is spelled out.
    r.Add<EarlyRecorder>("Test.EarlyRecorder")
        .RunOrder(-100)
        .Field<std::string>("mLabel", &Recorder::mLabel)
        .Method("Ping", &Recorder::Ping);
    // The strings are the keys used in JSON files, error paths and dumps, so renaming one breaks
    // the test data.
    r.Add<FieldHolder>("Test.FieldHolder")
        .Field("mInt", &FieldHolder::mInt)
        .Field("mFloat", &FieldHolder::mFloat)
        .Field("mBool", &FieldHolder::mBool)
        .Field("mText", &FieldHolder::mText)
        .Field("mVec", &FieldHolder::mVec)
        .Field("mColor", &FieldHolder::mColor)
        .Field("mTarget", &FieldHolder::mTarget)
        .Field("mRecorder", &FieldHolder::mRecorder)
        .Field("mList", &FieldHolder::mList)
        .Field("mTemplate", &FieldHolder::mTemplate)
        .Property("scale", &FieldHolder::Scale, &FieldHolder::SetScale)
        .Method("SetInt", &FieldHolder::SetInt)
        .Method("SetText", &FieldHolder::SetText)
        .Method("Toggle", &FieldHolder::Toggle);
}

// An engine with the test types registered and an empty journal.
struct EngineFixture {
    EngineFixture() {
        RegisterTestTypes();
        Journal().clear();
    }
    engine::Engine engine;
    // Must follow engine, since it is bound to that engine's scene during construction.
    engine::Scene& scene = engine.GetScene();
    void Frames(int n) {
        // Steps by a fixed 1/60 second, so 30 frames advance about half a second regardless of
        // real time.
        for (int i = 0; i < n; ++i) engine.RunFrame(1.0f / 60.0f);
    }
};

}  // namespace enginetest
